// The sender block item.
#include "Classes/DesignEditor/Layout/KTDESender.h"

#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoItemArchive.h"
#include "Classes/DesignEditor/Layout/KTDEAutoItemSupport.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "Classes/DesignEditor/Layout/KTDENameText.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/AttributedString.h"

using namespace KTDEAutoItemArchive;

// Lays out a sender's address block from a record in the user defaults and a table of settings.
// getSenderData copies the record of the current sender ID into m_cached, and a contact with its
// own sender is served from the defaults instead. For a layout, fillEngine writes the record into
// the engine's text buffer and translates the settings into engine codes. Edits go through
// setSenderID and setSetting, which register undo and report the change, while loading and font
// repair write the fields directly. The table from initialSettings decides which setting keys
// exist.
KTDE_REGISTER_ITEM(KTDESender)

namespace {

// The index is the part number used throughout: 0 post code, 1 address, 2 name, 3 contact.
// fillEngine hands the same numbers to the engine, so both tables must keep this order.
const char *const kFontKeys[4] = {"fontAttributePostCode", "fontAttributeAddress", "fontAttributeName",
                                  "fontAttributeContact"};
const char *const kSizeKeys[4] = {"detailFontSizePostCode", "detailFontSizeAddress", "detailFontSizeName",
                                  "detailFontSizeContact"};

// Makes the stored form of a part's font. The size 12 is a placeholder in it: fillEngine takes
// just the name and color from here and the size from the detailFontSize settings.
QVariantMap fontDictionary(const QString &fontName, const vp::Color &color)
{
    vp::TextAttributes a;
    // When the lookup finds nothing, a font is made from the name itself, so the dictionary still
    // has a font entry.
    a.font = KTDEFonts::fontWithName(fontName, 12).value_or(vp::Font::named(fontName, 12));
    a.foregroundColor = color;
    vp::ParagraphStyle p;
    p.alignment = vp::TextAlignment::Center;
    a.paragraphStyle = p;
    return vp::AttributedString::attributeDictionary(a);
}

struct Initial {
    const char *key;
    QVariant value;
};

// The defaults, and also the list of valid keys: setSetting ignores a key that is not in here. A
// new setting needs an entry in settingKeys as well, otherwise it is written to the stored form
// but not read back.
QVariantMap initialSettings()
{
    const QString system = KTDEFonts::systemFontOfSize(12).postScriptName();
    // The script font is used only where it can be found; elsewhere those parts start with the
    // system font.
    const QString script =
        KTDEFonts::fontWithName(QStringLiteral("MorvekScriptL1"), 12) ? QStringLiteral("MorvekScriptL1") : system;
    QVariantMap s;
    const Initial values[] = {
        {"senderLayout1", 0},           {"senderLayout2", 0},
        {"isPrintOrganizationLayout1", true}, {"isPrintOrganizationLayout2", true},
        {"isPrintPronunciation", false}, {"isPostCodePlaced", true},
        {"isPostCodePlacedAboveAddress", false}, {"postCodeType", 0},
        {"isPostCodeMark", false},      {"isSingleLinedPostCode", false},
        {"isSideArrange1", false},      {"isSideArrange2", false},
        {"isSideArrange3", false},      {"isSideArrange4", false},
        {"isContactLine12Join", false}, {"isContactLine34Join", false},
        {"isVertical", false},          {"isAllFontAttribute", false},
        {"fontAttributePostCode", fontDictionary(system, vp::Color::black())},
        {"fontAttributeAddress", fontDictionary(script, vp::Color::black())},
        {"fontAttributeName", fontDictionary(script, vp::Color::black())},
        {"fontAttributeContact", fontDictionary(script, vp::Color::black())},
        {"detailFontSizePostCode", 100}, {"detailFontSizeAddress", 100},
        {"detailFontSizeName", 100},    {"detailFontSizeContact", 100},
        {"address1ConvertType", 0},     {"address2ConvertType", 0},
        {"address3ConvertType", 0},     {"contactConvertType", 0},
        {"addressConvertHyphen", 0},    {"contactConvertHyphen", 0},
        {"isAddress23SizeSmall", 0},    {"isPlexNumberHyphen", false},
        {"isPrefectureDisplay", false}, {"isOrganizationSizeSmall", true},
        {"isOrganizationNameConvert", false}, {"organizationNameThreshold", 20},
        {"isDepartmentSizeSmall", false}, {"depertmentArrangement", 0},
        {"positionNameArrangement", 2}, {"nameArangement", 0},
        {"isJointNameJoinSingleLine", false}, {"jointNameSingleSize", 0},
        {"jointNamejoinSize", 0},       {"nameAlignment", 3},
        {"nameAlignmentOnlyLastName", 1}, {"isPrintfamilyRelation", false},
        {"isfamilyRelationPrintNextLine", false},
    };
    for (const Initial &v : values)
        s.insert(QString::fromLatin1(v.key), v.value);
    return s;
}

// The engine's flags are 1 for yes and 2 for no, so a bool must not be assigned to them directly.
qint16 yesNo(const QVariant &v) { return v.toBool() ? 1 : 2; }

// A 0-based choice to an engine code; values outside the table leave the field.
void mapIndex(const QVariant &v, std::initializer_list<qint16> codes, qint16 &field)
{
    // With the codes {4, 1, 2, 3}, choice 0 gives 4 and choice 3 gives 3, while -1 or 4 changes
    // nothing. A value that is no number reads as 0 and so takes the first code.
    const qint64 i = v.toLongLong();
    if (i >= 0 && i < qint64(codes.size()))
        field = *(codes.begin() + i);
}

// A missing key gives an empty text, which fillBuffer treats like a field left blank.
QString recordText(const QVariantMap &r, const char *key)
{
    return KTDELayoutText::stripSeparators(r.value(QString::fromLatin1(key)).toString());
}

} // namespace

// The record fields that getSenderData copies, built once on first use. A field missing from this
// list does not reach m_cached, even if the stored record has it.
const QStringList &KTDESender::recordKeys()
{
    static const QStringList keys = [] {
        QStringList k = {QStringLiteral("PostCode"), QStringLiteral("Address1"), QStringLiteral("Address2"),
                         QStringLiteral("Address3"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                         QStringLiteral("LastNamePronunciation"), QStringLiteral("FirstNamePronunciation"),
                         QStringLiteral("CompanyName"), QStringLiteral("OfficeName"), QStringLiteral("JobTitle")};
        // Five joint names and four contacts are also the limits of the loops in fillBuffer; the
        // numbers have to change together.
        for (int i = 1; i <= 5; ++i)
            k << QStringLiteral("JointName%1").arg(i) << QStringLiteral("JointNamePronunciation%1").arg(i)
              << QStringLiteral("Continuation%1").arg(i);
        for (int i = 1; i <= 4; ++i)
            k << QStringLiteral("Contact%1").arg(i) << QStringLiteral("ContactTitle%1").arg(i);
        return k;
    }();
    return keys;
}

// The keys that loading reads back. They are listed by hand because a QVariantMap sorts its keys
// and would lose the stored order; the check against the defaults drops a name that has no initial
// value.
const QStringList &KTDESender::settingKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        const QVariantMap s = initialSettings();
        // The stored order: the table's.
        for (const char *key :
             {"senderLayout1", "senderLayout2", "isPrintOrganizationLayout1", "isPrintOrganizationLayout2",
              "isPrintPronunciation", "isPostCodePlaced", "isPostCodePlacedAboveAddress", "postCodeType",
              "isPostCodeMark", "isSingleLinedPostCode", "isSideArrange1", "isSideArrange2", "isSideArrange3",
              "isSideArrange4", "isContactLine12Join", "isContactLine34Join", "isVertical", "isAllFontAttribute",
              "fontAttributePostCode", "fontAttributeAddress", "fontAttributeName", "fontAttributeContact",
              "detailFontSizePostCode", "detailFontSizeAddress", "detailFontSizeName", "detailFontSizeContact",
              "address1ConvertType", "address2ConvertType", "address3ConvertType", "contactConvertType",
              "addressConvertHyphen", "contactConvertHyphen", "isAddress23SizeSmall", "isPlexNumberHyphen",
              "isPrefectureDisplay", "isOrganizationSizeSmall", "isOrganizationNameConvert",
              "organizationNameThreshold", "isDepartmentSizeSmall", "depertmentArrangement",
              "positionNameArrangement", "nameArangement", "isJointNameJoinSingleLine", "jointNameSingleSize",
              "jointNamejoinSize", "nameAlignment", "nameAlignmentOnlyLastName", "isPrintfamilyRelation",
              "isfamilyRelationPrintNextLine"})
            if (s.contains(QString::fromLatin1(key)))
                k << QString::fromLatin1(key);
        return k;
    }();
    return keys;
}

// Sets the defaults and the sender ID but does not read the record. m_cached stays empty until the
// item is created in an editor, made a template, given a document or another ID, loaded with a
// stored ID, or told that the settings changed.
KTDESender::KTDESender()
    : KTDEAutoLayoutItem(KTDELayoutCore::SenderBlock, KTDEFonts::systemFontOfSize(12).postScriptName(), 100),
      m_settings(initialSettings())
{
    // A tall box writes vertically; the new item reads the sender.
    setEditing(std::make_unique<KTDESenderItemEditing>(*this, [this](bool created) {
        if (created) {
            // A square box stays horizontal, since the height must be greater than the width. The
            // value goes straight into the table, so it makes no undo step of its own.
            m_settings.insert(QStringLiteral("isVertical"), bounds().height() > bounds().width());
            getSenderData();
        }
    }));
    initSenderID();
    // The sender list may have changed, so the cached record is read again before the new layout.
    // This goes past setSenderID and registers no undo step. The handler captures the item itself,
    // which is why the observer is a member and must not outlive it.
    m_settingObserver = vp::ScopedObserver(QStringLiteral("KTCMSettingDidChange"), nullptr,
                                           [this](const vp::Notification &) {
                                               getSenderData();
                                               setNeedsLayout();
                                               link().didChange();
                                               if (KTDEDesignViewInterface *v = link().designView())
                                                   v->setNeedsDisplay();
                                           });
}

std::shared_ptr<KTDEObject> KTDESender::copy() const
{
    auto c = std::make_shared<KTDESender>();
    KTDECopyItemBase(*this, *c);
    c->m_contents = m_contents;
    return c;
}

void KTDESender::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0007")); }

// Sets just the index; the cached record still belongs to the earlier sender until getSenderData
// runs.
void KTDESender::initSenderID()
{
    m_senderID = vp::UserDefaults::standard().integerForKey(QStringLiteral("KTDefaultSender"));
}

void KTDESender::initAsTemplate()
{
    // The ID has to be set first, because getSenderData looks the record up by it.
    initSenderID();
    getSenderData();
}

// The document's sender replaces the item's own. The base call comes first, so that setSenderID
// runs on an item that already has its document. A null document keeps the current sender.
void KTDESender::setDocument(KTDEDocument *document)
{
    KTDEAutoLayoutItem::setDocument(document);
    if (document)
        setSenderID(document->sender().senderID());
}

// Undo calls this method with the old ID, which registers the opposite step and so gives redo.
// There is no early return for an unchanged ID: the record is read again in any case.
void KTDESender::setSenderID(qint64 id)
{
    const qint64 old = m_senderID;
    KTDEItemUndo::registerUndo<KTDESender>(this, [old](KTDESender &o) { o.setSenderID(old); });
    m_senderID = id;
    getSenderData();
    changed();
}

// Refreshes m_cached from the defaults. An ID outside the list is replaced for good by the default
// sender: with three senders, ID 5 and default 1, m_senderID becomes 1 and is stored that way
// later.
void KTDESender::getSenderData()
{
    const vp::UserDefaults &d = vp::UserDefaults::standard();
    const QVariantList senders = d.arrayForKey(QStringLiteral("KTSenders"));
    if (m_senderID < 0 || m_senderID >= senders.size())
        m_senderID = d.integerForKey(QStringLiteral("KTDefaultSender"));
    // The default may lie outside the list too, for example when there are no senders. The record
    // is then empty and the loop below fills each key with an empty text.
    const QVariantMap record = m_senderID >= 0 && m_senderID < senders.size() ? senders.at(m_senderID).toMap()
                                                                                : QVariantMap();
    m_cached.clear();
    for (const QString &k : recordKeys())
        m_cached.insert(k, record.value(k).toString());
}

// Picks the record to print for a contact. An individual sender is read from the defaults at the
// time of the call; a null contact or one without its own sender gets the cached record.
QVariantMap KTDESender::senderRecordForContact(const ContactXMLItem *contact) const
{
    if (contact && contact->hasIndivisualSender()) {
        const qint64 index = contact->senderNumber().toLongLong();
        const QVariantList senders = vp::UserDefaults::standard().arrayForKey(QStringLiteral("KTSenders"));
        // An individual sender past the list falls back to the item's own.
        if (index >= 0 && index < senders.size())
            return senders.at(index).toMap();
    }
    return m_cached;
}

void KTDESender::setSetting(const QString &key, const QVariant &value)
{
    // Keeps the table to its initial keys, so a misspelled key cannot add an entry.
    if (!m_settings.contains(key))
        return;
    QVariant v = value;
    // Limited before the comparison: asking for 150 when the value is already 99 counts as no
    // change and leaves no undo step.
    if (key == QLatin1String("organizationNameThreshold"))
        v = std::clamp<qint64>(value.toLongLong(), 0, 99);
    if (m_settings.value(key) == v)
        return;
    // The old value must be taken before the insert. Undo comes back through this method, which
    // registers the redo step.
    const QVariant old = m_settings.value(key);
    KTDEItemUndo::registerUndo<KTDESender>(this, [key, old](KTDESender &o) { o.setSetting(key, old); });
    m_settings.insert(key, v);
    changed();
}

// Gives an empty name for a part outside 0 to 3 or a dictionary without a font; for the latter,
// fillEngine uses the item's own font.
QString KTDESender::partFontName(int part) const
{
    if (part < 0 || part > 3)
        return {};
    const vp::TextAttributes a =
        vp::AttributedString::attributesFromDictionary(m_settings.value(QString::fromLatin1(kFontKeys[part])).toMap());
    return a.font ? a.font->postScriptName() : QString();
}

void KTDESender::setPartFontName(int part, const QString &name)
{
    if (part < 0 || part > 3)
        return;
    // The dictionary is replaced as a whole, so the color is read first and carried over.
    const vp::TextAttributes a =
        vp::AttributedString::attributesFromDictionary(m_settings.value(QString::fromLatin1(kFontKeys[part])).toMap());
    setSetting(QString::fromLatin1(kFontKeys[part]), fontDictionary(name, a.foregroundColor.value_or(vp::Color::black())));
    // With one font for all, the post code part leads and the other three follow. The recursion
    // stops after one level because it passes parts 1 to 3, which do not spread further.
    if (part == 0 && m_settings.value(QStringLiteral("isAllFontAttribute")).toBool())
        for (int p = 1; p < 4; ++p)
            setPartFontName(p, name);
}

// A part outside the range answers 100, the same percentage the settings start with.
qint64 KTDESender::partDetailSize(int part) const
{
    return part < 0 || part > 3 ? 100 : m_settings.value(QString::fromLatin1(kSizeKeys[part])).toLongLong();
}

void KTDESender::setPartDetailSize(int part, qint64 percent)
{
    if (part >= 0 && part <= 3)
        setSetting(QString::fromLatin1(kSizeKeys[part]), percent);
}

vp::Color KTDESender::partFontColor(int part) const
{
    if (part < 0 || part > 3)
        return vp::Color::black();
    const vp::TextAttributes a =
        vp::AttributedString::attributesFromDictionary(m_settings.value(QString::fromLatin1(kFontKeys[part])).toMap());
    return a.foregroundColor.value_or(vp::Color::black());
}

// Keeps the part's font name. Unlike a font change, a color set on part 0 stays there even with
// one font for all.
void KTDESender::setPartFontColor(int part, const vp::Color &color)
{
    if (part >= 0 && part <= 3)
        setSetting(QString::fromLatin1(kFontKeys[part]), fontDictionary(partFontName(part), color));
}

// Gives the name shared by the four parts, or an empty text when they differ.
QString KTDESender::allFontName() const
{
    const QString first = partFontName(0);
    for (int p = 1; p < 4; ++p)
        if (partFontName(p) != first)
            return {};
    return first;
}

void KTDESender::setAllFontName(const QString &name)
{
    // Writes the settings directly instead of calling setPartFontName, which for part 0 could
    // already spread the name to the others. Each part keeps its own color.
    for (int p = 0; p < 4; ++p)
        setSetting(QString::fromLatin1(kFontKeys[p]), fontDictionary(name, partFontColor(p)));
}

std::optional<vp::Color> KTDESender::allFontColor() const
{
    const vp::Color first = partFontColor(0);
    for (int p = 1; p < 4; ++p)
        if (!(partFontColor(p) == first))
            return std::nullopt;
    return first;
}

void KTDESender::setAllFontColor(const vp::Color &color)
{
    for (int p = 0; p < 4; ++p)
        setPartFontColor(p, color);
}

// Returns -1 when the parts differ, which cannot be mistaken for a usable percentage.
qint64 KTDESender::allDetailFontSize() const
{
    const qint64 first = partDetailSize(0);
    for (int p = 1; p < 4; ++p)
        if (partDetailSize(p) != first)
            return -1;
    return first;
}

void KTDESender::setAllDetailFontSize(qint64 percent)
{
    for (int p = 0; p < 4; ++p)
        setPartDetailSize(p, percent);
}

// One failing part fails the whole item. Any check other than Installed asks for more than a known
// name: the font must be found and belong to an available family.
bool KTDESender::passesFontCheck(KTDEFontCheck check) const
{
    if (check == KTDEFontCheck::Installed) {
        for (int p = 0; p < 4; ++p)
            if (!KTDEFonts::isInstalledFont(partFontName(p)))
                return false;
        return true;
    }
    for (int p = 0; p < 4; ++p) {
        const auto f = KTDEFonts::fontWithName(partFontName(p), 12);
        if (!f || !KTDEFonts::isContainedAvailableFontFamiliesFont(*f))
            return false;
    }
    return true;
}

void KTDESender::useSystemFontIfNeed()
{
    const QString system = KTDEFonts::systemFontOfSize(12).postScriptName();
    for (int p = 0; p < 4; ++p) {
        const QString name = partFontName(p);
        const auto f = KTDEFonts::fontWithName(name, 12);
        // A font must pass both of the checks in passesFontCheck to be kept, so after a
        // replacement the part uses the system font under its old color.
        if (!KTDEFonts::isInstalledFont(name) || !f || !KTDEFonts::isContainedAvailableFontFamiliesFont(*f)) {
            const vp::TextAttributes a = vp::AttributedString::attributesFromDictionary(
                m_settings.value(QString::fromLatin1(kFontKeys[p])).toMap());
            // Written directly into the table: the repair registers no undo step and does not
            // report a change, it just asks for a new layout.
            m_settings.insert(QString::fromLatin1(kFontKeys[p]),
                              fontDictionary(system, a.foregroundColor.value_or(vp::Color::black())));
            setNeedsLayout();
        }
    }
}

// ---------------------------------------------------------------- engine

void KTDESender::fillBuffer(AtLayChar &b, const QVariantMap &r) const
{
    // Fills the text fields of the engine's buffer. Fields that are skipped below, such as an
    // empty name, keep what the buffer held, so it has to arrive blank.
    AtLayChar::put(b.zip, recordText(r, "PostCode"), AtLayChar::ZipLength);
    AtLayChar::put(b.adrs1, recordText(r, "Address1"), AtLayChar::AdrsLength);
    AtLayChar::put(b.adrs2, recordText(r, "Address2"), AtLayChar::AdrsLength);
    AtLayChar::put(b.adrs3, recordText(r, "Address3"), AtLayChar::AdrsLength);
    const QString last = recordText(r, "LastName"), first = recordText(r, "FirstName");
    // The space is written even when one half is missing, so a first name "Ken" alone becomes "
    // Ken" and is not taken for a last name.
    if (!last.isEmpty() || !first.isEmpty())
        AtLayChar::put(b.name, last + QLatin1Char(' ') + first, AtLayChar::NameLength);
    // A reading is used only together with its half of the name; one left over from a deleted name
    // is dropped.
    const QString lastKana = last.isEmpty() ? QString() : recordText(r, "LastNamePronunciation");
    const QString firstKana = first.isEmpty() ? QString() : recordText(r, "FirstNamePronunciation");
    if (!lastKana.isEmpty() || !firstKana.isEmpty())
        AtLayChar::put(b.nameKana, lastKana + QLatin1Char(' ') + firstKana, AtLayChar::NameLength);
    // Packs the joint names into one text. An entry is the name, the honorific mark, its
    // continuation, the reading mark and the reading; entries are parted by the end mark, and the
    // count mark with the number of entries closes the text. With names 1 and 3 set, there are two
    // entries, one end mark and a final 2.
    QString ren;
    int n = 0;
    for (int i = 1; i <= 5; ++i) {
        const QString name = recordText(r, QStringLiteral("JointName%1").arg(i).toLatin1().constData());
        if (name.isEmpty())
            continue;
        if (n)
            ren += QChar(KTDENameText::kEntryEnd);
        ren += name + QChar(KTDENameText::kHonorificMark) +
               recordText(r, QStringLiteral("Continuation%1").arg(i).toLatin1().constData()) +
               QChar(KTDENameText::kReadingMark) +
               recordText(r, QStringLiteral("JointNamePronunciation%1").arg(i).toLatin1().constData());
        ++n;
    }
    if (n)
        AtLayChar::put(b.renmei, ren + QChar(KTDENameText::kCountMark) + QString::number(n), AtLayChar::RenmeiLength);
    // With this setting off, the company, office and job title are left out of the buffer
    // altogether.
    if (m_settings.value(QStringLiteral("isPrintOrganizationLayout1")).toBool()) {
        AtLayChar::put(b.kaisha, recordText(r, "CompanyName"), AtLayChar::KaishaLength);
        AtLayChar::put(b.busho1, recordText(r, "OfficeName"), AtLayChar::KaishaLength);
        AtLayChar::put(b.yakushoku, recordText(r, "JobTitle"), AtLayChar::KaishaLength);
    }
    // Contacts move up over empty ones: with Contact1 blank, Contact2 goes to tel[0]. Its title
    // and side arrangement still come from number 2, which is why both i and k are needed.
    int k = 0;
    for (int i = 1; i <= 4; ++i) {
        const QString text = recordText(r, QStringLiteral("Contact%1").arg(i).toLatin1().constData());
        if (text.isEmpty())
            continue;
        AtLayChar::put(b.tel[k].title, recordText(r, QStringLiteral("ContactTitle%1").arg(i).toLatin1().constData()),
                       AtLayChar::TelTitleLength);
        AtLayChar::put(b.tel[k].text, text, AtLayChar::TelTextLength);
        b.tel[k].sideArrange = yesNo(m_settings.value(QStringLiteral("isSideArrange%1").arg(i)));
        ++k;
    }
    b.telJoin12 = yesNo(m_settings.value(QStringLiteral("isContactLine12Join")));
    b.telJoin34 = yesNo(m_settings.value(QStringLiteral("isContactLine34Join")));
}

// The sender record is the one input of fillEngine that depends on the contact; everything else
// comes from the item's settings.
QVariant KTDESender::contactLayoutInputs(const ContactXMLItem *contact) const
{
    return senderRecordForContact(contact);
}

// Hands the engine all it needs for one contact: first the texts, then the settings as engine
// codes. A choice outside its table leaves the parameter as the engine had it.
void KTDESender::fillEngine(KTDEAutoLayout &engine, AtLayChar &buffer, const ContactXMLItem *contact) const
{
    fillBuffer(buffer, senderRecordForContact(contact));
    AtLayParam &p = engine.getLayoutParamBuf();
    const auto &s = m_settings;
    auto v = [&](const char *key) { return s.value(QString::fromLatin1(key)); };
    mapIndex(v("senderLayout1"), {1, 2, 3, 4, 5}, p.jSendPattern);
    p.jSendPatOffice = yesNo(v("isPrintOrganizationLayout1"));
    p.mRenmeiDisp.printKana = yesNo(v("isPrintPronunciation"));
    // The placed post code wins over the one above the address: both set gives 2, only the second
    // gives 3, neither gives 1.
    p.sendZipPos = v("isPostCodePlaced").toBool() ? 2 : v("isPostCodePlacedAboveAddress").toBool() ? 3 : 1;
    mapIndex(v("postCodeType"), {1, 2}, p.sendZipPat);
    p.zipMark = yesNo(v("isPostCodeMark"));
    p.fntSendSameFont = yesNo(v("isAllFontAttribute"));
    for (int part = 0; part < 4; ++part) {
        const vp::TextAttributes a =
            vp::AttributedString::attributesFromDictionary(s.value(QString::fromLatin1(kFontKeys[part])).toMap());
        engine.setLayoutFont(a.font ? a.font->postScriptName() : fontName(), part);
        // The limits keep the cast to 16 bits from overflowing: 0 becomes 1 and 70000 becomes
        // 1000.
        engine.setLayoutSize(qint16(std::clamp<qint64>(partDetailSize(part), 1, 1000)), part);
        engine.setLayoutColor(a.foregroundColor.value_or(vp::Color::black()), part);
    }
    auto &an = p.mAdrsNumDisp;
    // The codes do not follow the choices: choice 0 is code 4, and choices 1 to 3 are codes 1 to
    // 3.
    mapIndex(v("address1ConvertType"), {4, 1, 2, 3}, an.adrs1Num);
    mapIndex(v("address2ConvertType"), {4, 1, 2, 3}, an.adrs2Num);
    mapIndex(v("address3ConvertType"), {4, 1, 2, 3}, an.adrs3Num);
    // Contacts have three choices, so a 3, valid for the address lines, changes nothing here.
    mapIndex(v("contactConvertType"), {4, 1, 2}, an.telFaxNum);
    mapIndex(v("addressConvertHyphen"), {4, 1, 2, 3}, an.adrsHyphen);
    mapIndex(v("isAddress23SizeSmall"), {2, 1, 3}, an.adrs23Siz);
    an.numHyphen = yesNo(v("isPlexNumberHyphen"));
    an.prefDisp = yesNo(v("isPrefectureDisplay"));
    auto &kd = p.mKaishaDisp;
    kd.kaishaSize = yesNo(v("isOrganizationSizeSmall"));
    kd.ryakugo = yesNo(v("isOrganizationNameConvert"));
    // The same range that setSetting and loading keep, so the value fits the 16-bit field.
    kd.ryakuNum = qint16(std::clamp<qint64>(v("organizationNameThreshold").toLongLong(), 0, 99));
    kd.bushoSize = yesNo(v("isDepartmentSizeSmall"));
    mapIndex(v("depertmentArrangement"), {2, 3}, kd.unionBusho);
    mapIndex(v("positionNameArrangement"), {2, 1, 3, 4}, kd.yakuPos);
    auto &sd = p.mRenmeiDisp.send;
    mapIndex(v("nameArangement"), {1, 2, 3}, sd.printLine);
    sd.unionType = yesNo(v("isJointNameJoinSingleLine"));
    mapIndex(v("jointNameSingleSize"), {1, 2}, sd.onlyLine);
    mapIndex(v("jointNamejoinSize"), {1, 2}, sd.unionLine);
    // The last two codes are swapped: choice 2 gives 4, and the initial choice 3 gives 3.
    mapIndex(v("nameAlignment"), {1, 2, 4, 3}, sd.renmeiPos);
    mapIndex(v("nameAlignmentOnlyLastName"), {1, 2}, sd.OnlySei);
    p.mRenmeiDisp.printZok = yesNo(v("isPrintfamilyRelation"));
    p.mRenmeiDisp.nextZok = yesNo(v("isfamilyRelationPrintNextLine"));
}

// ---------------------------------------------------------------- stored form

QVariantMap KTDESender::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    const QByteArray text = KTDETextStorage::archivedData(vp::AttributedString(m_contents));
    if (!text.isEmpty())
        d.insert(QStringLiteral("Sender"), text);
    // A copy takes the sender ID, so that "senderID" does not become a key of m_settings, where
    // setSetting would accept it. loadPropertyListRepresentation takes it out again separately.
    QVariantMap settings = m_settings;
    settings.insert(QStringLiteral("senderID"), m_senderID);
    putArchived(d, QStringLiteral("SenderSettingKey"), settings);
    return d;
}

// Restores the stored form without registering undo steps. Parts that are missing or of the wrong
// type are passed over and leave the current values.
void KTDESender::loadPropertyListRepresentation(const QVariantMap &p)
{
    KTDEObject::loadPropertyListRepresentation(p);
    // Text that cannot be read from the archive leaves m_contents as it was.
    if (p.value(QStringLiteral("Sender")).typeId() == QMetaType::QByteArray)
        if (auto t = KTDETextStorage::textFromArchivedData(p.value(QStringLiteral("Sender")).toByteArray()))
            m_contents = t->string();
    const QVariant v = archivedValue(p, QStringLiteral("SenderSettingKey"));
    if (v.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap s = v.toMap();
    // The record is fetched at once, so m_cached matches the loaded ID. If that ID is outside the
    // sender list, getSenderData puts the default in its place.
    if (s.contains(QStringLiteral("senderID"))) {
        m_senderID = s.value(QStringLiteral("senderID")).toLongLong();
        getSenderData();
    }
    // Goes through the known keys rather than the stored ones, so unknown entries are dropped and
    // absent ones keep their present value.
    for (const QString &key : settingKeys())
        if (s.contains(key)) {
            const QVariant value = s.value(key);
            // Dictionaries must stay dictionaries; a damaged entry keeps the default.
            if (key.startsWith(QLatin1String("fontAttribute")) && value.typeId() != QMetaType::QVariantMap)
                continue;
            // This insert bypasses setSetting, so the threshold has to be limited here as well.
            m_settings.insert(key, key == QLatin1String("organizationNameThreshold")
                                       ? QVariant(std::clamp<qint64>(value.toLongLong(), 0, 99))
                                       : value);
        }
    setNeedsLayout();
}

// The sender ID and the contents are fields of their own and are looked up before the settings; a
// key found in neither place goes to the base class.
QVariant KTDESender::valueForKey(const QString &key) const
{
    if (key == QLatin1String("senderID"))
        return m_senderID;
    if (key == QLatin1String("contents"))
        return m_contents;
    if (m_settings.contains(key))
        return m_settings.value(key);
    return KTDEAutoLayoutItem::valueForKey(key);
}

bool KTDESender::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("senderID")) {
        setSenderID(value.toLongLong());
        return true;
    }
    if (key == QLatin1String("contents")) {
        setContents(value.toString());
        return true;
    }
    // The answer is true for a known setting even when the value was the same and nothing changed.
    // The check here also lets other keys reach the base class, since setSetting would drop them
    // silently.
    if (m_settings.contains(key)) {
        setSetting(key, value);
        return true;
    }
    return KTDEAutoLayoutItem::setValueForKey(value, key);
}
