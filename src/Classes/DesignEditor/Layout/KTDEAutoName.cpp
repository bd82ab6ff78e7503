// The recipient name item.
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"

#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Classes/DesignEditor/Layout/KTDEAutoItemArchive.h"
#include "Classes/DesignEditor/Layout/KTDEContactFields.h"
#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "Classes/DesignEditor/Layout/KTDENameText.h"
#include "Platform/Foundation/UserDefaults.h"

using namespace KTDEAutoItemArchive;

// Translates a contact and the item's stored settings into the text buffer and numeric codes that
// the layout engine reads. A single table, indexed by Setting, supplies the initial values,
// property names and stored keys, so editing, saving and loading loop over the same rows. Settings
// are kept as menu indexes and become engine codes only in fillEngine, which the base class calls
// before each layout. Edits pass through setSetting, which normalizes the value, records undo and
// requests a new layout, whereas loading writes the array directly and raises the layout flag at
// the end.
KTDE_REGISTER_ITEM(KTDEAutoName)

namespace {

// One row per Setting. The row number is cast to and from the enum, so the rows must stay in enum
// order; a row moved on its own would silently swap two settings.
struct SettingInfo {
    const char *property;
    const char *plistKey;
    // A maximum of 1 also marks the row as a flag: setSetting and loading fold its value to 0 or
    // 1, and valueForKey returns it as a bool.
    qint64 initial, minimum, maximum;
};
// In the order of the stored form.
const SettingInfo kSettings[KTDEAutoName::SettingCount] = {
    {"isOrganizationSizeSmall", "AutoNameIsOrganizationSizeSmall", 1, 0, 1},
    {"isOrganizationNameConvert", "AutoNameIsOrganizationNameConvert", 0, 0, 1},
    {"organizationNameThreshold", "AutoNameOrganizationNameThreshold", 20, 0, 99},
    {"isDepartmentSizeSmall", "AutoNameIsDepartmentSizeSmall", 0, 0, 1},
    {"depertmentArrangement", "AutoNameDepertmentArrangement", 0, 0, 3},
    {"positionNameArrangement", "AutoNamePositionNameArrangement", 2, 0, 3},
    {"isHonorificTitleSizeSmall", "AutoNameIsHonorificTitleSizeSmall", 0, 0, 1},
    {"isNameHonorific", "AutoNameIsNameHonorific", 0, 0, 1},
    {"nameArangement", "AutoNameNameArangement", 0, 0, 2},
    {"isJointNameJoinSingleLine", "AutoNameIsJointNameJoinSingleLine", 0, 0, 1},
    {"jointNameSingleSize", "AutoNameJointNameSingleSize", 0, 0, 1},
    {"jointNamejoinSize", "AutoNameJointNamejoinSize", 0, 0, 1},
    {"nameAlignment", "AutoNameNameAlignment", 3, 0, 3},
    {"nameAlignmentOnlyLastName", "AutoNameNameAlignmentOnlyLastName", 1, 0, 1},
};

// Menu index to engine code; a value outside the table leaves the field.
void mapIndex(qint64 v, std::initializer_list<qint16> codes, qint16 &field)
{
    // With the codes {2, 1, 4, 3}, index 2 writes 4, while index 7 or -1 writes nothing and the
    // field keeps the value the engine's parameters already had.
    if (v >= 0 && v < qint64(codes.size()))
        field = *(codes.begin() + v);
}

} // namespace

QString KTDEAutoName::propertyName(Setting s) { return QString::fromLatin1(kSettings[s].property); }

// The preferred font is looked up once, at construction; when it is not available the item starts
// with the system font's name instead. The size starts at 100 percent.
KTDEAutoName::KTDEAutoName()
    : KTDEAutoLayoutItem(KTDELayoutCore::RecipientName,
                         KTDEFonts::fontWithName(QStringLiteral("MorvekScriptL1"), 12)
                             ? QStringLiteral("MorvekScriptL1")
                             : KTDEFonts::systemFontOfSize(12).postScriptName(),
                         100)
{
    // A tall box writes vertically.
    setEditing(
        std::make_unique<KTDEItemCreationSteps>(*this, KTDEItemCreationSteps::verticalWhenTall(*this, m_isVertical)));
    // Loading skips absent keys, so these initial values also serve for stored items that lack a
    // setting.
    for (int i = 0; i < SettingCount; ++i)
        m_settings[i] = kSettings[i].initial;
    // The honorific defaults live in the settings.
    m_settingObserver = vp::ScopedObserver(QStringLiteral("KTCMSettingDidChange"), nullptr,
                                           [this](const vp::Notification &) {
                                               setNeedsLayout();
                                               if (KTDEDesignViewInterface *v = link().designView())
                                                   v->setNeedsDisplay();
                                           });
}

std::shared_ptr<KTDEObject> KTDEAutoName::copy() const
{
    auto c = std::make_shared<KTDEAutoName>();
    KTDECopyItemBase(*this, *c);
    c->m_contents = m_contents;
    return c;
}

void KTDEAutoName::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0001")); }

void KTDEAutoName::setSetting(Setting s, qint64 value)
{
    // Normalizing comes before the comparison, so a threshold of 150 becomes 99, and writing 5 to
    // a flag that is already 1 counts as no change and leaves no undo step. Other settings pass
    // through unchanged and are checked against their code tables in fillEngine.
    if (s == OrganizationNameThreshold)
        value = std::clamp<qint64>(value, 0, 99);
    else if (kSettings[s].maximum == 1)
        value = value != 0 ? 1 : 0;
    if (value == m_settings[s])
        return;
    const qint64 old = m_settings[s];
    // Both the setting and its old value are captured by value; the undo action runs this setter
    // again and so registers its own reverse.
    KTDEItemUndo::registerUndo<KTDEAutoName>(this, [s, old](KTDEAutoName &o) { o.setSetting(s, old); });
    m_settings[s] = value;
    changed();
}

void KTDEAutoName::honorificDefaults(QString *name, QString *company, QString *jobTitle)
{
    const QVariantMap input = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputSettings"));
    auto value = [&](const char *key, const QString &factory) {
        const QString k = QString::fromLatin1(key);
        // The test is for the key, not for text: an honorific the user has stored as empty stays
        // empty, and the built-in one is used only when the key is absent.
        return input.contains(k) ? input.value(k).toString() : factory;
    };
    *name = value("HonorificName", QStringLiteral("様"));
    *company = value("HonorificCompany", QStringLiteral("御中"));
    *jobTitle = value("HonorificJobTitle", QStringLiteral("殿"));
}

// Writes only to the engine and buffer it is given, never to the item, because the same code
// serves the cached layout and the one-off engine of drawForContact. Fields it skips rely on the
// buffer arriving cleared.
void KTDEAutoName::fillEngine(KTDEAutoLayout &engine, AtLayChar &b, const ContactXMLItem *contact) const
{
    const KTDEContactFields f = KTDEContactFields::fromContact(contact);
    QString defName, defCompany, defTitle;
    honorificDefaults(&defName, &defCompany, &defTitle);
    QString name;
    // The separating space appears only when both parts exist, so a lone last or first name gets
    // no stray blank.
    if (!f.lastName.isEmpty() && !f.firstName.isEmpty())
        name = f.lastName + QLatin1Char(' ') + f.firstName;
    else
        name = f.lastName.isEmpty() ? f.firstName : f.lastName;
    AtLayChar::put(b.name, name, AtLayChar::NameLength);
    // An honorific is written only beside a name; the contact's own one wins over the default.
    if (!b.name.isEmpty())
        AtLayChar::put(b.keisho, f.honorificName.isEmpty() ? defName : f.honorificName, AtLayChar::KeishoLength);
    if (f.occupationToPrint) {
        AtLayChar::put(b.kaisha, f.organizationName, AtLayChar::KaishaLength);
        AtLayChar::put(b.busho1, f.departmentLine1, AtLayChar::KaishaLength);
        AtLayChar::put(b.busho2, f.departmentLine2, AtLayChar::KaishaLength);
        AtLayChar::put(b.yakushoku, f.jobTitle, AtLayChar::KaishaLength);
    }
    // Joint names travel as one string: each entry is name, honorific mark and honorific, entries
    // are separated by the end mark, and the count mark with the number of entries closes the
    // string. Two names give name, mark, honorific, end mark, name, mark, honorific, count mark,
    // "2".
    if (!f.jointNames.isEmpty()) {
        QString ren;
        for (qsizetype i = 0; i < f.jointNames.size(); ++i) {
            if (i)
                ren += QChar(KTDENameText::kEntryEnd);
            // value() returns an empty string past the end of the list, so a shorter list of
            // honorifics falls back to the default for the remaining names.
            const QString hon = f.jointHonorificNames.value(i);
            ren += f.jointNames[i] + QChar(KTDENameText::kHonorificMark) + (hon.isEmpty() ? defName : hon);
        }
        ren += QChar(KTDENameText::kCountMark) + QString::number(f.jointNames.size());
        // Cut by whole entries: a cut inside the count part would lose it.
        if (ren.size() >= AtLayChar::RenmeiLength) {
            QString kept;
            int n = 0;
            for (qsizetype i = 0; i < f.jointNames.size(); ++i) {
                const QString hon = f.jointHonorificNames.value(i);
                const QString entry = (i ? QString(QChar(KTDENameText::kEntryEnd)) : QString()) + f.jointNames[i] +
                                      QChar(KTDENameText::kHonorificMark) + (hon.isEmpty() ? defName : hon);
                // The extra 4 leaves room for the count part appended after the loop; with 12
                // entries kept, that is the mark and two digits. The loop stops at the first entry
                // that does not fit, so the kept names are always the leading ones in their
                // original order.
                if (kept.size() + entry.size() + 4 >= AtLayChar::RenmeiLength)
                    break;
                kept += entry;
                ++n;
            }
            // The count must be that of the entries kept, not of all joint names. If even the
            // first entry does not fit, the string is empty and carries no count part.
            ren = n ? kept + QChar(KTDENameText::kCountMark) + QString::number(n) : QString();
        }
        AtLayChar::put(b.renmei, ren, AtLayChar::RenmeiLength);
    }
    AtLayParam &p = engine.getLayoutParamBuf();
    engine.setLayoutFont(fontName(), -1);
    // The setter does not limit the percentage, so it is clamped here, before the narrowing to
    // qint16 could wrap a large value.
    engine.setLayoutSize(qint16(std::clamp<qint64>(detailFontSize(), 1, 1000)), -1);
    engine.setLayoutColor(fontColor(), -1);
    p.mNameDisp.nameKeisho = KTDELayoutText::cutAtCharacterBoundary(defName, 8);
    p.mNameDisp.kaishaKeisho = KTDELayoutText::cutAtCharacterBoundary(defCompany, 8);
    p.mNameDisp.yakuKeisho = KTDELayoutText::cutAtCharacterBoundary(defTitle, 8);
    auto &kd = p.mKaishaDisp;
    auto &nd = p.mNameDisp;
    auto &rd = p.mRenmeiDisp.adrs;
    const qint64 *s = m_settings;
    // On and off become 1 and 2 here, so a flag never reaches the engine as 0.
    kd.kaishaSize = s[IsOrganizationSizeSmall] ? 1 : 2;
    kd.ryakugo = s[IsOrganizationNameConvert] ? 1 : 2;
    // Loading takes the threshold as stored, so it can lie outside the 0 to 99 that setSetting
    // enforces; this clamp keeps it within qint16.
    kd.ryakuNum = qint16(std::clamp<qint64>(s[OrganizationNameThreshold], 0, 32000));
    kd.bushoSize = s[IsDepartmentSizeSmall] ? 1 : 2;
    // Menu order and engine codes differ, so the indexes cannot be passed on directly. The initial
    // department index 0 becomes code 2, and the initial position index 2 becomes code 3.
    mapIndex(s[DepertmentArrangement], {2, 1, 4, 3}, kd.unionBusho);
    mapIndex(s[PositionNameArrangement], {2, 1, 3, 4}, kd.yakuPos);
    nd.keishoSize = s[IsHonorificTitleSizeSmall] ? 1 : 2;
    nd.keishoPos = s[IsNameHonorific] ? 1 : 2;
    mapIndex(s[NameArangement], {1, 2, 3}, rd.printLine);
    rd.unionType = s[IsJointNameJoinSingleLine] ? 1 : 2;
    mapIndex(s[JointNameSingleSize], {1, 2}, rd.onlyLine);
    mapIndex(s[JointNamejoinSize], {1, 2}, rd.unionLine);
    // The last two codes are swapped against the menu: index 2 gives 4, and the initial index 3
    // gives 3.
    mapIndex(s[NameAlignment], {1, 2, 4, 3}, rd.renmeiPos);
    mapIndex(s[NameAlignmentOnlyLastName], {1, 2}, rd.OnlySei);
}

QVariantMap KTDEAutoName::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    const QByteArray text = KTDETextStorage::archivedData(vp::AttributedString(m_contents));
    // If archiving yields no data the key is left out, and loading then keeps the text the item
    // already has.
    if (!text.isEmpty())
        d.insert(QStringLiteral("AutoName"), text);
    putArchived(d, QStringLiteral("AutoNameIsVertical"), m_isVertical);
    putArchived(d, QStringLiteral("AutoNameFontAttr"), fontAttribute());
    putArchived(d, QStringLiteral("AutoNameDetailFontSize"), detailFontSize());
    for (int i = 0; i < SettingCount; ++i)
        putArchived(d, QString::fromLatin1(kSettings[i].plistKey), m_settings[i]);
    return d;
}

void KTDEAutoName::loadPropertyListRepresentation(const QVariantMap &p)
{
    KTDEObject::loadPropertyListRepresentation(p);
    // The type is checked before decoding; an entry that is not a byte array, or whose data gives
    // no text, leaves m_contents as it was.
    if (p.value(QStringLiteral("AutoName")).typeId() == QMetaType::QByteArray)
        if (auto t = KTDETextStorage::textFromArchivedData(p.value(QStringLiteral("AutoName")).toByteArray()))
            m_contents = t->string();
    if (auto v = archivedInteger(p, QStringLiteral("AutoNameIsVertical")))
        m_isVertical = *v != 0;
    loadFontAttribute(p, QStringLiteral("AutoNameFontAttr"));
    if (auto v = archivedInteger(p, QStringLiteral("AutoNameDetailFontSize")))
        setDetailFontSize(*v);
    for (int i = 0; i < SettingCount; ++i) {
        const QString key = QString::fromLatin1(kSettings[i].plistKey);
        if (!p.contains(key))
            continue;
        // A number that cannot be read counts as 0; the threshold is taken as stored.
        const qint64 v = archivedInteger(p, key).value_or(0);
        // Flags are folded to 0 or 1, while the other values are kept even when out of range;
        // fillEngine then clamps the threshold and ignores indexes outside its code tables.
        m_settings[i] = kSettings[i].maximum == 1 ? (v != 0 ? 1 : 0) : v;
    }
    // The text, direction and settings were assigned without their setters, so the layout has to
    // be requested here.
    setNeedsLayout();
}

QVariant KTDEAutoName::valueForKey(const QString &key) const
{
    if (key == QLatin1String("isVertical"))
        return m_isVertical;
    if (key == QLatin1String("contents"))
        return m_contents;
    for (int i = 0; i < SettingCount; ++i)
        if (key == QLatin1String(kSettings[i].property))
            return kSettings[i].maximum == 1 ? QVariant(m_settings[i] != 0) : QVariant(m_settings[i]);
    return KTDEAutoLayoutItem::valueForKey(key);
}

bool KTDEAutoName::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("isVertical")) {
        setVertical(value.toBool());
        return true;
    }
    if (key == QLatin1String("contents")) {
        setContents(value.toString());
        return true;
    }
    for (int i = 0; i < SettingCount; ++i)
        if (key == QLatin1String(kSettings[i].property)) {
            // Using setSetting gives edits by key the same limits, undo step and change report as
            // direct calls. A value that cannot be converted to a number arrives as 0.
            setSetting(Setting(i), value.toLongLong());
            return true;
        }
    // The font name and size keys are handled by the base class, which passes anything else
    // further up.
    return KTDEAutoLayoutItem::setValueForKey(value, key);
}
