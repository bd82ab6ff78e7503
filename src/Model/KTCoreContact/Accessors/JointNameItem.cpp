// The twenty slots share one set of field names with the slot number
// appended, made once per slot; birthdays are stored as seconds (the older
// field names are read too), and imported texts are parsed into the slots.

#include "JointNameItem.h"

#include "ContactXMLItem.h"
#include "EventItem.h"
#include "KTCMModelSupport.h"
#include "KTCMTextUtil.h"

#include "Classes/JapaneseText/KTTextConversion.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"

#include "Platform/Store/SortDescriptor.h"
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

using namespace KTCMModel;

namespace {
QString field(const char *f, int slot)
{
    return QString::fromLatin1(f) + QString::number(slot);
}
// Slot number of a key "dateOfBirth<n>" / "age<n>", or 0.
int slotOf(const QString &key, const char *prefix)
{
    const QString p = QString::fromLatin1(prefix);
    if (!key.startsWith(p))
        return 0;
    bool ok = false;
    const int n = key.mid(p.size()).toInt(&ok);
    return ok && n >= 1 && n <= JointNameItem::SlotCount ? n : 0;
}
} // namespace

const QStringList &JointNameItem::propNameCacheForIndex(int slot)
{
    static const QList<QStringList> table = [] {
        QList<QStringList> t;
        for (int i = 1; i <= SlotCount; ++i)
            t.append({field("name", i), field("namePronunciation", i), field("honorificName", i),
                      field("isToPrint", i), field("dateOfBirth", i), field("dateOfBirthData", i)});
        return t;
    }();
    static const QStringList empty;
    return slot >= 1 && slot <= SlotCount ? table.at(slot - 1) : empty;
}

QString JointNameItem::text(const char *f, int slot) const
{
    const QVariant v = primitiveValueForKey(field(f, slot));
    return v.isValid() ? v.toString() : QString();
}

void JointNameItem::stamp()
{
    if (auto *c = contactXMLItem())
        c->updateLastUpdate();
}

QVariant JointNameItem::valueForKey(const QString &key) const
{
    if (entity() && entity()->attributeIndex(key) < 0) {
        if (const int n = slotOf(key, "dateOfBirth")) {
            const QDateTime d = dateOfBirthAtIndex(n);
            return d.isValid() ? QVariant(d) : QVariant();
        }
        if (const int n = slotOf(key, "age")) {
            const auto a = ageAtIndex(n);
            return a ? QVariant(*a) : QVariant();
        }
    }
    return JointNameItemBase::valueForKey(key);
}

bool JointNameItem::setValueForKey(const QVariant &value, const QString &key)
{
    if (entity() && entity()->attributeIndex(key) < 0) {
        if (const int n = slotOf(key, "dateOfBirth")) {
            setDateOfBirthAtIndexValue(n, value.toDateTime());
            return true;
        }
    }
    const bool ok = JointNameItemBase::setValueForKey(value, key);
    if (ok && key != QLatin1String("events"))
        stamp();
    return ok;
}

void JointNameItem::awakeFromInsert()
{
    if (!entity() || !entity()->attribute(dateOfBirthDataNameAtIndex(1)))
        return;
    for (int i = 1; i <= SlotCount; ++i)
        setPrimitiveValueForKey(NoDate, dateOfBirthDataNameAtIndex(i));
}

QDateTime JointNameItem::dateOfBirthAtIndex(int slot) const
{
    if (slot < 1 || slot > SlotCount)
        return {};
    const QString plain = dateOfBirthNameAtIndexPreV22(slot);
    const vp::AttributeDescription *a = entity() ? entity()->attribute(plain) : nullptr;
    if (a && a->type == vp::AttributeType::Date)
        return primitiveValueForKey(plain).toDateTime();
    return dateFromInt64(primitiveValueForKey(dateOfBirthDataNameAtIndex(slot)).toLongLong());
}

void JointNameItem::setDateOfBirthAtIndexValue(int slot, const QDateTime &date)
{
    if (slot < 1 || slot > SlotCount)
        return;
    setInt64Date(this, date, dateOfBirthDataNameAtIndex(slot), dateOfBirthNameAtIndexPreV22(slot));
    stamp();
}

QString JointNameItem::dateOfBirthDataNameAtIndex(int slot)
{
    return propNameCacheForIndex(slot).value(5);
}

QString JointNameItem::dateOfBirthNameAtIndexPreV22(int slot)
{
    return field("dateOfBirth", slot);
}

std::optional<int> JointNameItem::ageAtIndex(int slot) const
{
    const QDateTime b = dateOfBirthAtIndex(slot);
    if (!b.isValid())
        return std::nullopt;
    return KTCMTextUtil::ageOf(b.toLocalTime().date(), vp::Clock::now().toLocalTime().date());
}

void JointNameItem::addEventsObject(EventItem *event)
{
    JointNameItemBase::addEventsObject(event);
    stamp();
}

void JointNameItem::removeEventsObject(EventItem *event)
{
    JointNameItemBase::removeEventsObject(event);
}

namespace {
QDateTime parseBirthDay(const QString &text)
{
    if (text.isEmpty() || text.contains(QLatin1String("0000-")))
        return {};
    // "yyyy/MM/dd HH:mm:ss z" in the POSIX locale; the zone is an offset or a name.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})/(\\d{2})/(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2}) (\\S+)$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !t.isValid())
        return {};
    QString z = m.captured(7);
    QTimeZone zone;
    static const QRegularExpression off(QStringLiteral("^(?:GMT|UTC)?([+-])(\\d{1,2}):?(\\d{2})?$"));
    if (z == QLatin1String("GMT") || z == QLatin1String("UTC"))
        zone = QTimeZone::utc();
    else if (const auto om = off.match(z); om.hasMatch())
        zone = QTimeZone((om.captured(1) == QLatin1String("-") ? -1 : 1) *
                         (om.captured(2).toInt() * 3600 + om.captured(3).toInt() * 60));
    else if (z == QLatin1String("JST"))
        zone = QTimeZone(QByteArrayLiteral("Asia/Tokyo"));
    else
        zone = QTimeZone(z.toLatin1());
    if (!zone.isValid())
        return {};
    return QDateTime(d, t, zone);
}
} // namespace

bool JointNameItem::setJointNameHonPrintFlagBirthDay(const QString &name, const QString &hon, bool printFlag,
                                                     const QString &birthDay)
{
    const QDateTime birth = parseBirthDay(birthDay);
    for (int i = 1; i <= SlotCount; ++i) {
        if (!text("name", i).isEmpty() || !text("honorificName", i).isEmpty())
            continue;
        if (!name.isEmpty())
            setValueForKey(name, field("name", i));
        if (!hon.isEmpty())
            setValueForKey(hon, field("honorificName", i));
        setDateOfBirthAtIndexValue(i, birth);
        setValueForKey(printFlag, field("isToPrint", i));
        return true;
    }
    return false;
}

bool JointNameItem::setJointNameRelationString(const QString &name, const QString &relation)
{
    for (int i = 1; i <= SlotCount; ++i) {
        if (!text("name", i).isEmpty() || !text("honorificName", i).isEmpty())
            continue;
        setValueForKey(name.isNull() ? QVariant() : QVariant(name), field("name", i));
        setValueForKey(QVariant(), field("honorificName", i));
        setValueForKey(QVariant(), field("isToPrint", i));
        setDateOfBirthAtIndexValue(i, {});
        setValueForKey(relation.isNull() ? QVariant() : QVariant(relation), field("relation", i));
        return true;
    }
    return false;
}

QDateTime JointNameItem::searchJointNameHonorificNameToFind(const QString &name, const QString &hon) const
{
    for (int i = 1; i <= SlotCount; ++i)
        if (text("name", i) == name && text("honorificName", i) == hon)
            return dateOfBirthAtIndex(i);
    return {};
}

void JointNameItem::setJointNamePrintMarkFlag(int index, bool flag)
{
    if (index < 0 || index >= SlotCount || text("name", index + 1).isEmpty())
        return;
    setValueForKey(flag ? 1 : 0, field("isToPrint", index + 1));
}

bool JointNameItem::isToPrintAtIndex(int index) const
{
    if (index < 0 || index >= SlotCount)
        return false;
    return primitiveValueForKey(field("isToPrint", index + 1)).toBool();
}

QString JointNameItem::itemString(int index) const
{
    if (index < 0 || index >= SlotCount || !primitiveValueForKey(field("name", index + 1)).isValid())
        return QString(QLatin1String(""));
    return QStringLiteral("%1 %2").arg(text("name", index + 1), text("honorificName", index + 1));
}

QString JointNameItem::itemStringWithSuffix(int index, bool withSuffix) const
{
    if (index < 0 || index >= SlotCount || !primitiveValueForKey(field("name", index + 1)).isValid())
        return QString(QLatin1String(""));
    return withSuffix ? itemString(index) : text("name", index + 1);
}

QString JointNameItem::flattendJointName() const
{
    QString out(QLatin1String(""));
    for (int i = 1; i <= SlotCount; ++i) {
        const QString n = text("name", i);
        if (n.isEmpty())
            break;
        const QString entry = QStringLiteral("%1 %2").arg(n, text("honorificName", i));
        out = i == 1 ? entry : out + QLatin1Char(',') + entry;
    }
    return out;
}

QStringList JointNameItem::allJointName() const
{
    QStringList out;
    for (int i = 1; i <= SlotCount; ++i)
        if (!text("name", i).isEmpty())
            out << text("name", i);
    return out;
}

QString JointNameItem::displayingString() const
{
    QStringList kept;
    for (int i = 0; i < SlotCount; ++i) {
        const QString n = itemStringWithSuffix(i, false);
        if (!n.isEmpty() && isToPrintAtIndex(i))
            kept << n;
    }
    return kept.join(vp::localizedString(QStringLiteral("JointNameItemDisplayingStringSeparator")));
}

QStringList JointNameItem::jointNameForPrintIsPrintHonorificName(int limit, bool withHonorific) const
{
    QStringList out;
    for (int i = 1; i <= SlotCount; ++i) {
        const QString n = text("name", i);
        if (n.isEmpty() || !isToPrintAtIndex(i - 1))
            continue;
        const QString h = text("honorificName", i);
        out << (withHonorific && !h.isEmpty() ? QStringLiteral("%1 %2").arg(n, h) : n);
        if (out.size() >= limit)
            break;
    }
    return out;
}

bool JointNameItem::isValidSlot(int slot) const
{
    return !text("name", slot).isEmpty() || !text("honorificName", slot).isEmpty() ||
           !text("namePronunciation", slot).isEmpty() || dateOfBirthAtIndex(slot).isValid();
}

int JointNameItem::numberOfValidItems(bool *hasGap) const
{
    int n = 0;
    bool passedInvalid = false, gap = false;
    for (int i = 1; i <= SlotCount; ++i) {
        if (isValidSlot(i)) {
            ++n;
            if (passedInvalid)
                gap = true;
        } else {
            passedInvalid = true;
        }
    }
    if (hasGap)
        *hasGap = gap;
    return n;
}

QList<int> JointNameItem::effectiveJointNameIndexs() const
{
    QList<int> out;
    for (int i = 1; i <= SlotCount; ++i)
        if (isValidSlot(i))
            out << i;
    return out;
}

namespace {
QString orEmpty(const QString &s)
{
    return s.isEmpty() ? QString(QLatin1String("")) : s;
}
QString orOther(const QString &s)
{
    return s.isEmpty() ? KTCMOtherLabel() : s;
}
} // namespace

KTCMMultiValue JointNameItem::getMultiValue() const
{
    KTCMMultiValue mv;
    const int n = numberOfValidItems();
    for (int i = 1; i <= n; ++i)
        mv.addValueWithLabel(orEmpty(text("name", i)), orOther(text("relation", i)));
    return mv;
}

KTCMMultiValue JointNameItem::getMultiValueHon() const
{
    KTCMMultiValue mv;
    const int n = numberOfValidItems();
    for (int i = 1; i <= n; ++i)
        mv.addValueWithLabel(orEmpty(text("honorificName", i)), orOther(text("name", i)));
    return mv;
}

KTCMMultiValue JointNameItem::getMultiValueNamePronunciation() const
{
    KTCMMultiValue mv;
    const int n = numberOfValidItems();
    for (int i = 1; i <= n; ++i)
        mv.addValueWithLabel(orEmpty(text("namePronunciation", i)), orOther(text("name", i)));
    return mv;
}

KTCMMultiValue JointNameItem::getMultiValueBir() const
{
    KTCMMultiValue mv;
    const int n = numberOfValidItems();
    for (int i = 1; i <= n; ++i) {
        const QDateTime d = dateOfBirthAtIndex(i);
        mv.addValueWithLabel(d.isValid() ? QVariant(d) : QVariant::fromValue(nullptr), orOther(text("name", i)));
    }
    return mv;
}

void JointNameItem::setMultiValue(const KTCMMultiValue &mv)
{
    for (int i = 0; i < mv.count() && i < SlotCount; ++i) {
        setValueForKey(mv.valueAtIndex(i), field("name", i + 1));
        setValueForKey(mv.labelAtIndex(i), field("relation", i + 1));
    }
}

void JointNameItem::setMultiValueHon(const KTCMMultiValue &mv)
{
    for (int i = 0; i < mv.count() && i < SlotCount; ++i)
        setValueForKey(mv.valueAtIndex(i), field("honorificName", i + 1));
}

void JointNameItem::setMultiValueBir(const KTCMMultiValue &mv)
{
    for (int i = 0; i < mv.count() && i < SlotCount; ++i) {
        const QVariant v = mv.valueAtIndex(i);
        if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid())
            setDateOfBirthAtIndexValue(i + 1, v.toDateTime());
    }
}

QString JointNameItem::checkLength()
{
    struct Rule {
        const char *field;
        int limit;
        const char *label;
    };
    static const Rule rules[] = {{"name", 15, "連名"}, {"honorificName", 6, "連名敬称"},
                                 {"namePronunciation", 15, "連名ふりがな"}};
    QStringList report;
    for (const Rule &r : rules) {
        for (int i = 1; i <= SlotCount; ++i) {
            const QString v = text(r.field, i);
            if (KTCMTextUtil::numOfChars(v) <= r.limit)
                continue;
            setValueForKey(KTCMTextUtil::substringWithNumOfChars(v, r.limit), field(r.field, i));
            report << QString::fromUtf8(r.label) + KTTextConversion::ktZenkakuValue(QString::number(i));
        }
    }
    return report.join(QLatin1Char(','));
}

int JointNameItem::compare(const JointNameItem *other) const
{
    const int c = displayingString().compare(other->displayingString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int JointNameItem::localizedCompare(const JointNameItem *other) const
{
    return vp::localizedCompare(displayingString(), other->displayingString());
}
