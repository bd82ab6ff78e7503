// Stored attributes are answered first, then the keys that other libraries
// register (the list, the search, the card) from one table, then the derived
// keys; setters stamp the last update unless stamping is off, and derived
// names are computed on first use and kept per contact.

#include "ContactXMLItem.h"

#include "EventItem.h"
#include "GroupAndListItem.h"
#include "GroupInfItem.h"
#include "KTCMModelSupport.h"
#include "KTCMTextUtil.h"
#include "OccupationHistory.h"
#include "PhoneItem.h"

#include "Classes/JapaneseText/KTStringUtil.h"
#include "Classes/JapaneseText/KTTextConversion.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"

#include <QDate>
#include <QHash>
#include <QSet>

using namespace KTCMModel;

namespace {

const char *const LocationPrefixes[3] = {"home", "office", "etc"};

QString textOf(const QVariant &v)
{
    return v.isValid() ? v.toString() : QString();
}

const QSet<QString> &stampingKeys()
{
    static const QSet<QString> keys = [] {
        QSet<QString> k;
        for (const char *n : {"lastName", "firstName", "middleName", "lastNamePronunciation", "firstNamePronunciation",
                              "middleNamePronunciation", "nickName", "formerName", "maidenName",
                              "maidenNamePronunciation", "honorificName", "organizationName",
                              "organizationNamePronunciation", "departmentLine1", "departmentLine2", "jobTitle",
                              "occupationToPrint", "personality", "hobby", "picture", "imageRegisterData", "checkMark",
                              "printStatus", "senderNumber", "jointNameItems", "historyItem", "varnoModeCustomIndex",
                              "aisatsujoModeCustomIndex", "giftModeCustomIndex", "appointmentModeCustomIndex",
                              "communicationLogModeCustomIndex", "sex", "bloodType", "defaultPrintTargetLocation"})
            k.insert(QString::fromLatin1(n));
        for (int i = 1; i <= 5; ++i)
            k.insert(QStringLiteral("memoLine%1").arg(i));
        for (int i = 1; i <= 3; ++i)
            k.insert(QStringLiteral("appendixInf%1").arg(i));
        for (const char *p : LocationPrefixes) {
            const QString P = QString::fromLatin1(p);
            for (const char *s : {"PostCode", "AddressLine1", "AddressLine2", "AddressLine3", "Country",
                                  "NearestStation", "SpecialNum", "ContactItemsOrder", "PhoneItems", "EMailItems",
                                  "InstantMessageItems", "UrlItems", "SocialItems"})
                k.insert(P + QString::fromLatin1(s));
        }
        return k;
    }();
    return keys;
}

struct LengthRule {
    const char *key;
    int limit;
    const char *label;
};

const LengthRule LengthRules[] = {
    {"lastNamePronunciation", 15, "姓かな"}, {"firstNamePronunciation", 15, "名かな"},
    {"lastName", 15, "姓"}, {"firstName", 15, "名"},
    {"middleName", 30, "ミドルネーム"}, {"middleNamePronunciation", 30, "ミドルネームかな"},
    {"nickName", 15, "ニックネーム"}, {"formerName", 15, "旧姓"}, {"honorificName", 6, "敬称"},
    {"organizationNamePronunciation", 60, "会社名かな"}, {"organizationName", 60, "会社名"},
    {"departmentLine1", 60, "部署１"}, {"departmentLine2", 60, "部署２"}, {"jobTitle", 60, "役職名"},
    {"homePostCode", 13, "自宅郵便番号"}, {"officePostCode", 13, "会社郵便番号"},
    {"etcPostCode", 13, "その他郵便番号"},
    {"homeAddressLine1", 40, "自宅住所１"}, {"homeAddressLine2", 40, "自宅住所２"},
    {"homeAddressLine3", 40, "自宅住所３"}, {"officeAddressLine1", 40, "会社住所１"},
    {"officeAddressLine2", 40, "会社住所２"}, {"officeAddressLine3", 40, "会社住所３"},
    {"etcAddressLine1", 40, "その他住所１"}, {"etcAddressLine2", 40, "その他住所２"},
    {"etcAddressLine3", 40, "その他住所３"},
    {"memoLine1", 30, "メモ１"}, {"memoLine2", 30, "メモ２"}, {"memoLine3", 30, "メモ３"},
    {"memoLine4", 30, "メモ４"}, {"memoLine5", 30, "メモ５"},
    {"appendixInf1", 250, "備考１"}, {"appendixInf2", 250, "備考２"}, {"appendixInf3", 250, "備考３"},
    {"personality", 30, "性格"}, {"hobby", 30, "趣味"},
};

QString joinParts(const QString &a, const QString &b, const QString &sep)
{
    const bool ha = !a.isEmpty(), hb = !b.isEmpty();
    if (ha && hb)
        return a + sep + b;
    return ha ? a : (hb ? b : QString(QLatin1String("")));
}

} // namespace

// What the contact works out and keeps for showing and printing it: made on
// first use, so that a contact nobody looked at holds none of it.
struct ContactXMLItem::Caches {
    QString nameBuffers[4];
    QString addressBuffers[3];
    std::optional<QString> constellation, eto;
    QUuid uuid;
    std::optional<QList<vp::ManagedObject *>> historyItemCache = QList<vp::ManagedObject *>();
    std::optional<QList<vp::ManagedObject *>> historyItemPrintCache = QList<vp::ManagedObject *>();
};

ContactXMLItem::ContactXMLItem() = default;
ContactXMLItem::~ContactXMLItem() = default;

ContactXMLItem::Caches &ContactXMLItem::caches() const
{
    if (!m_caches)
        m_caches = std::make_unique<Caches>();
    return *m_caches;
}

const ContactXMLItem::Caches &ContactXMLItem::cachesOrNone() const
{
    static const Caches none;
    return m_caches ? *m_caches : none;
}

std::optional<QList<vp::ManagedObject *>> ContactXMLItem::historyItemCache() const
{
    return cachesOrNone().historyItemCache;
}

void ContactXMLItem::setHistoryItemCache(const std::optional<QList<vp::ManagedObject *>> &cache)
{
    caches().historyItemCache = cache;
}

std::optional<QList<vp::ManagedObject *>> ContactXMLItem::historyItemPrintCache() const
{
    return cachesOrNone().historyItemPrintCache;
}

void ContactXMLItem::setHistoryItemPrintCache(const std::optional<QList<vp::ManagedObject *>> &cache)
{
    caches().historyItemPrintCache = cache;
}

bool ContactXMLItem::enableUpdateLastUpdate()
{
    return KTCMModel::enableUpdateLastUpdate();
}

void ContactXMLItem::setEnableUpdateLastUpdate(bool enable)
{
    KTCMModel::setEnableUpdateLastUpdate(enable);
}

void ContactXMLItem::updateLastUpdate()
{
    if (!enableUpdateLastUpdate())
        return;
    // An undo or redo puts back values, the stamp among them (the edit
    // registered the stamp's own undo step): stamping now would leave the
    // contact with the time of the undo instead of the one it had.
    const vp::ManagedObjectContext *context = managedObjectContext();
    const vp::UndoManager *undo = context ? context->undoManager() : nullptr;
    if (undo && (undo->isUndoing() || undo->isRedoing()))
        return;
    setLastUpdate(vp::Clock::now());
}

namespace {
struct TransientKey {
    ContactXMLItem::TransientGetter getter;
    ContactXMLItem::TransientSetter setter;
};

QHash<QString, TransientKey> &transientKeys()
{
    static QHash<QString, TransientKey> keys;
    return keys;
}

const TransientKey *transientKey(const QString &key)
{
    const auto &keys = transientKeys();
    const auto it = keys.constFind(key);
    return it == keys.cend() ? nullptr : &it.value();
}

bool isDuplicateNameKey(const QString &key)
{
    return key == QLatin1String("duplicateName");
}
} // namespace

void ContactXMLItem::registerTransientKey(const QString &key, TransientGetter getter, TransientSetter setter)
{
    transientKeys().insert(key, {std::move(getter), std::move(setter)});
}

bool ContactXMLItem::isStampingKey(const QString &key)
{
    return stampingKeys().contains(key);
}

QVariant ContactXMLItem::valueForKey(const QString &key) const
{
    if (entity() && (entity()->attributeIndex(key) >= 0 || entity()->relationshipIndex(key) >= 0)) {
        if (isDuplicateNameKey(key)) {
            const TransientKey *t = transientKey(key);
            return t && t->getter ? t->getter(this) : QVariant();
        }
        return vp::ManagedObject::valueForKey(key);
    }
    if (const TransientKey *t = transientKey(key); t && t->getter)
        return t->getter(this);
    auto date = [](const QDateTime &d) { return d.isValid() ? QVariant(d) : QVariant(); };
    auto text = [](const QString &s) { return s.isNull() ? QVariant() : QVariant(s); };
    if (key == QLatin1String("dateOfBirth"))
        return date(dateOfBirth());
    if (key == QLatin1String("dateOfCreation"))
        return date(dateOfCreation());
    if (key == QLatin1String("lastUpdate"))
        return date(lastUpdate());
    if (key == QLatin1String("compName"))
        return compName();
    if (key == QLatin1String("compNamePronunciation"))
        return compNamePronunciation();
    if (key == QLatin1String("compNameNonSpace"))
        return compNameNonSpace();
    if (key == QLatin1String("compNamePronunciationNonSpace"))
        return compNamePronunciationNonSpace();
    if (key == QLatin1String("fullnameAndOrganization"))
        return text(fullnameAndOrganization());
    if (key == QLatin1String("age")) {
        const auto a = age();
        return a ? QVariant(*a) : QVariant();
    }
    if (key == QLatin1String("constellation"))
        return text(constellation());
    if (key == QLatin1String("eto"))
        return text(eto());
    if (key == QLatin1String("uniqueID"))
        return text(uniqueID());
    if (key == QLatin1String("recordNumber"))
        return recordNumber();
    if (key == QLatin1String("groupCount"))
        return groupCount();
    if (key == QLatin1String("postCode"))
        return text(postCode());
    if (key == QLatin1String("addressLine1"))
        return text(addressLine1());
    if (key == QLatin1String("addressLine2"))
        return text(addressLine2());
    if (key == QLatin1String("addressLine3"))
        return text(addressLine3());
    if (key == QLatin1String("address"))
        return text(address());
    if (key == QLatin1String("homeAddress"))
        return homeAddress();
    if (key == QLatin1String("officeAddress"))
        return officeAddress();
    if (key == QLatin1String("etcAddress"))
        return etcAddress();
    if (key == QLatin1String("specialNum"))
        return specialNum();
    if (key == QLatin1String("phoneItems"))
        return vp::objectValue(phoneItems());
    if (key == QLatin1String("eMailItems"))
        return vp::objectValue(eMailItems());
    if (key == QLatin1String("instantMessageItems"))
        return vp::objectValue(instantMessageItems());
    if (key == QLatin1String("urlItems"))
        return vp::objectValue(urlItems());
    if (key == QLatin1String("socialItems"))
        return vp::objectValue(socialItems());
    if (key == QLatin1String("defaultFax"))
        return defaultFax();
    if (key == QLatin1String("homeFax"))
        return homeFax();
    if (key == QLatin1String("officeFax"))
        return officeFax();
    if (key == QLatin1String("etcFax"))
        return etcFax();
    if (isPrintHistoryFieldName(key))
        return printHistoryValueForKey(key);
    if (isHistoryFieldName(key))
        return historyValueForKey(key);
    return vp::ManagedObject::valueForKey(key);
}

int ContactXMLItem::storedAttributeIndex(const QString &key) const
{
    // The list's transient marker answers under the stored attribute's key.
    if (isDuplicateNameKey(key))
        return -1;
    return ContactXMLItemBase::storedAttributeIndex(key);
}

bool ContactXMLItem::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("dateOfBirth")) {
        setDateOfBirth(value.toDateTime());
        return true;
    }
    if (key == QLatin1String("dateOfCreation")) {
        setDateOfCreation(value.toDateTime());
        return true;
    }
    if (key == QLatin1String("lastUpdate")) {
        setLastUpdate(value.toDateTime());
        return true;
    }
    if (key == QLatin1String("uniqueID")) {
        setUniqueID(value.toString());
        return true;
    }
    if (isDuplicateNameKey(key)) {
        if (const TransientKey *t = transientKey(key); t && t->setter)
            t->setter(this, value);
        return true;
    }
    if (key == QLatin1String("postCode") || key == QLatin1String("addressLine1") ||
        key == QLatin1String("addressLine2") || key == QLatin1String("addressLine3")) {
        QString k = key;
        k[0] = k[0].toUpper();
        const QString real = prefixed(k.toLatin1().constData());
        return real.isEmpty() ? true : setValueForKey(value, real);
    }
    if ((key == QLatin1String("sex") || key == QLatin1String("bloodType")) &&
        value.toString() == multipleValuesPlaceholder())
        return true;
    if (key == QLatin1String("defaultPrintTargetLocation") && value.toString() == QStringLiteral("会社") &&
        !occupationToPrintValue())
        setValueForKey(true, QStringLiteral("occupationToPrint"));
    const bool ok = vp::ManagedObject::setValueForKey(value, key);
    if (ok && isStampingKey(key))
        updateLastUpdate();
    return ok;
}

void ContactXMLItem::setValueForKeyUndoRegistration(const QVariant &value, const QString &key, bool registerUndo)
{
    if (registerUndo && managedObjectContext() && managedObjectContext()->undoManager()) {
        const QVariant old = valueForKey(key);
        managedObjectContext()->undoManager()->registerUndo(
            this, [this, old, key] { setValueForKeyUndoRegistration(old, key, true); });
    }
    setValueForKey(value, key);
}

void ContactXMLItem::swapValueForKeyForValueForKey(const QString &a, const QString &b, bool registerUndo)
{
    const QVariant va = valueForKey(a), vb = valueForKey(b);
    setValueForKeyUndoRegistration(vb, a, registerUndo);
    setValueForKeyUndoRegistration(va, b, registerUndo);
}

QDateTime ContactXMLItem::dateOfBirth() const
{
    return int64Date(this, QStringLiteral("dateOfBirthData"), QStringLiteral("dateOfBirth"));
}

void ContactXMLItem::setDateOfBirth(const QDateTime &date)
{
    setInt64Date(this, date, QStringLiteral("dateOfBirthData"), QStringLiteral("dateOfBirth"));
    if (m_caches) {
        m_caches->constellation.reset();
        m_caches->eto.reset();
    }
    updateLastUpdate();
}

QDateTime ContactXMLItem::dateOfCreation() const
{
    return int64Date(this, QStringLiteral("dateOfCreationData"), QStringLiteral("dateOfCreation"));
}

void ContactXMLItem::setDateOfCreation(const QDateTime &date)
{
    setInt64Date(this, date, QStringLiteral("dateOfCreationData"), QStringLiteral("dateOfCreation"));
    updateLastUpdate();
}

QDateTime ContactXMLItem::lastUpdate() const
{
    return int64Date(this, QStringLiteral("lastUpdateData"), QStringLiteral("lastUpdate"));
}

void ContactXMLItem::setLastUpdate(const QDateTime &date)
{
    const vp::AttributeDescription *plain = entity() ? entity()->attribute(QStringLiteral("lastUpdate")) : nullptr;
    if (!plain || plain->type != vp::AttributeType::Date) {
        const QVariant stored = primitiveValueForKey(QStringLiteral("lastUpdateData"));
        if (stored.isValid() && stored.toLongLong() == int64FromDate(date))
            return;
    }
    setInt64Date(this, date, QStringLiteral("lastUpdateData"), QStringLiteral("lastUpdate"));
}

QString ContactXMLItem::uniqueID() const
{
    return textOf(primitiveValueForKey(QStringLiteral("uniqueID")));
}

void ContactXMLItem::setUniqueID(const QString &uniqueID)
{
    if (!entity() || !entity()->attribute(QStringLiteral("uniqueID")) || !this->uniqueID().isEmpty())
        return;
    vp::ManagedObject::setValueForKey(uniqueID.isNull() ? QVariant() : QVariant(uniqueID),
                                      QStringLiteral("uniqueID"));
}

QByteArray ContactXMLItem::imageRegisterData() const
{
    return primitiveValueForKey(QStringLiteral("imageRegisterData")).toByteArray();
}

void ContactXMLItem::setImageRegisterData(const QByteArray &data)
{
    setValueForKey(data.isNull() ? QVariant() : QVariant(data), QStringLiteral("imageRegisterData"));
}

void ContactXMLItem::addGroupAndListItemsObject(GroupAndListItem *item)
{
    ContactXMLItemBase::addGroupAndListItemsObject(item);
    updateLastUpdate();
}

void ContactXMLItem::removeGroupAndListItemsObject(GroupAndListItem *item)
{
    ContactXMLItemBase::removeGroupAndListItemsObject(item);
    updateLastUpdate();
}

void ContactXMLItem::addOccupationHistoryObject(OccupationHistory *item)
{
    ContactXMLItemBase::addOccupationHistoryObject(item);
    updateLastUpdate();
}

void ContactXMLItem::removeOccupationHistoryObject(OccupationHistory *item)
{
    ContactXMLItemBase::removeOccupationHistoryObject(item);
    updateLastUpdate();
}

void ContactXMLItem::addEventItemsObject(EventItem *item)
{
    ContactXMLItemBase::addEventItemsObject(item);
    updateLastUpdate();
}

void ContactXMLItem::removeEventItemsObject(EventItem *item)
{
    ContactXMLItemBase::removeEventItemsObject(item);
}

QString ContactXMLItem::checkLength()
{
    QString report;
    for (const LengthRule &r : LengthRules) {
        const QString key = QString::fromLatin1(r.key);
        const QString value = textOf(vp::ManagedObject::valueForKey(key));
        if (KTCMTextUtil::numOfChars(value) > r.limit) {
            if (!report.isEmpty())
                report += QLatin1Char(',');
            report += QString::fromUtf8(r.label);
            setValueForKey(KTCMTextUtil::substringWithNumOfChars(value, r.limit), key);
        }
    }
    return report;
}

bool ContactXMLItem::hasIndivisualSender() const
{
    const QVariant v = primitiveValueForKey(QStringLiteral("senderNumber"));
    return v.isValid() && v.toLongLong() >= 0;
}

void ContactXMLItem::setAsBlankSender()
{
    setValueForKey(-1, QStringLiteral("senderNumber"));
}

int ContactXMLItem::groupCount() const
{
    int n = 0;
    for (GroupAndListItem *m : groupAndListItems()) {
        GroupInfItem *g = m->groupInfo();
        if (g && g->groupTypeIDValue() == 40)
            ++n;
    }
    return n;
}

QUuid ContactXMLItem::uuid() const
{
    if (caches().uuid.isNull())
        caches().uuid = QUuid::createUuid();
    return caches().uuid;
}

ContactXMLItem *ContactXMLItem::contactWithHashInContacts(quint64 hash, const QList<ContactXMLItem *> &contacts)
{
    for (ContactXMLItem *c : contacts)
        if (c && c->hashValue() == hash)
            return c;
    return nullptr;
}

const QString &ContactXMLItem::compName() const
{
    caches().nameBuffers[0] = joinParts(lastName(), firstName(), QStringLiteral(" "));
    return caches().nameBuffers[0];
}

const QString &ContactXMLItem::compNamePronunciation() const
{
    caches().nameBuffers[1] = joinParts(lastNamePronunciation(), firstNamePronunciation(), QStringLiteral(" "));
    return caches().nameBuffers[1];
}

const QString &ContactXMLItem::compNameNonSpace() const
{
    caches().nameBuffers[2] = joinParts(lastName(), firstName(), QString());
    return caches().nameBuffers[2];
}

const QString &ContactXMLItem::compNamePronunciationNonSpace() const
{
    caches().nameBuffers[3] = joinParts(lastNamePronunciation(), firstNamePronunciation(), QString());
    return caches().nameBuffers[3];
}

QString ContactXMLItem::fullnameAndOrganization() const
{
    const QString n = compName();
    return n.isEmpty() ? organizationName() : n;
}

QString ContactXMLItem::organizationNamePronunciationWithoutCompanyTitle() const
{
    const QString r = organizationNamePronunciation();
    if (r.isNull())
        return {};
    using C = KTTextConversion;
    return C::ktTrimCompanyTitleKana(C::ktSeionValue(C::ktOogakiValue(C::ktHiraganaToKatakana(C::ktZenkakuValue(r)))));
}

int ContactXMLItem::localizedStandardSpaceSweepingCompare(const ContactXMLItem *other) const
{
    using C = KTTextConversion;
    auto norm = [](const QString &s) {
        return C::ktFilterItemCompanyTitleValue(C::ktFilterItemValue(C::ktTrimWhiteSpaces(s)));
    };
    const int c = KTCMTextUtil::localizedStandardSpaceSweepingCompare(norm(organizationName()),
                                                                       norm(other->organizationName()));
    if (c != 0)
        return c;
    return KTCMTextUtil::localizedStandardSpaceSweepingCompare(organizationNamePronunciation(),
                                                                other->organizationNamePronunciation());
}

std::optional<int> ContactXMLItem::age() const
{
    const QDateTime b = dateOfBirth();
    if (!b.isValid())
        return std::nullopt;
    return KTCMTextUtil::ageOf(b.toLocalTime().date(), vp::Clock::now().toLocalTime().date());
}

QString ContactXMLItem::constellation() const
{
    if (!caches().constellation) {
        const QDateTime b = dateOfBirth();
        if (!b.isValid())
            return {};
        const QDate d = b.toLocalTime().date();
        if (!d.isValid())
            return {};
        caches().constellation = KTCMTextUtil::constellationString(d.month(), d.day());
    }
    return *caches().constellation;
}

QString ContactXMLItem::eto() const
{
    if (!caches().eto) {
        const QDateTime b = dateOfBirth();
        if (!b.isValid())
            return {};
        const int y = b.toLocalTime().date().year();
        if (y < 0)
            return {};
        static const char *const animals[12] = {"申", "酉", "戌", "亥", "子", "丑", "寅", "卯", "辰", "巳", "午", "未"};
        caches().eto = QString::fromUtf8(animals[y % 12]);
    }
    return *caches().eto;
}

QStringList ContactXMLItem::locationTypes()
{
    static const QStringList types = [] {
        const QStringList fromInfo = vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("LocationType"))
                                         .toStringList();
        if (fromInfo.size() == 3)
            return fromInfo;
        return QStringList{QStringLiteral("自宅"), QStringLiteral("会社"), QStringLiteral("その他")};
    }();
    return types;
}

QString ContactXMLItem::locationTypeStr(int index)
{
    const QStringList t = locationTypes();
    return index >= 0 && index < t.size() ? t.at(index) : QString();
}

QString ContactXMLItem::itemsOrderKeyFromLocation(const QString &location)
{
    const int i = int(locationTypes().indexOf(location));
    return i < 0 ? QString() : itemsOrderKey(i);
}

const QString &ContactXMLItem::itemsOrderKey(int location)
{
    // Made once: every contact's lists are read and written by these keys.
    static const QString keys[3] = {QStringLiteral("homeContactItemsOrder"), QStringLiteral("officeContactItemsOrder"),
                                    QStringLiteral("etcContactItemsOrder")};
    return keys[location];
}

int ContactXMLItem::locationType() const
{
    return int(locationTypes().indexOf(defaultPrintTargetLocation()));
}

QString ContactXMLItem::prefixed(const char *suffix) const
{
    const int i = locationType();
    if (i < 0)
        return {};
    return QString::fromLatin1(LocationPrefixes[i]) + QString::fromLatin1(suffix);
}

#define VP_LOCATION_TEXT(getter, setter, suffix)                                                                    \
    QString ContactXMLItem::getter() const                                                                         \
    {                                                                                                              \
        const QString k = prefixed(suffix);                                                                        \
        return k.isEmpty() ? QString() : textOf(vp::ManagedObject::valueForKey(k));                                \
    }                                                                                                              \
    void ContactXMLItem::setter(const QString &v)                                                                  \
    {                                                                                                              \
        const QString k = prefixed(suffix);                                                                        \
        if (!k.isEmpty())                                                                                          \
            setValueForKey(v.isNull() ? QVariant() : QVariant(v), k);                                              \
    }
VP_LOCATION_TEXT(postCode, setPostCode, "PostCode")
VP_LOCATION_TEXT(addressLine1, setAddressLine1, "AddressLine1")
VP_LOCATION_TEXT(addressLine2, setAddressLine2, "AddressLine2")
VP_LOCATION_TEXT(addressLine3, setAddressLine3, "AddressLine3")
#undef VP_LOCATION_TEXT

QString ContactXMLItem::address() const
{
    switch (locationType()) {
    case 0: return homeAddress();
    case 1: return officeAddress();
    case 2: return etcAddress();
    default: return {};
    }
}

QVariant ContactXMLItem::specialNum() const
{
    const QString k = prefixed("SpecialNum");
    return k.isEmpty() ? QVariant() : vp::ManagedObject::valueForKey(k);
}

namespace {
QString joinedLines(const vp::ManagedObject *o, const char *prefix)
{
    const QString p = QString::fromLatin1(prefix);
    QString s;
    for (int i = 1; i <= 3; ++i)
        s += textOf(o->primitiveValueForKey(p + QStringLiteral("AddressLine%1").arg(i)));
    return s;
}
} // namespace

const QString &ContactXMLItem::homeAddress() const
{
    caches().addressBuffers[0] = joinedLines(this, "home");
    return caches().addressBuffers[0];
}

const QString &ContactXMLItem::officeAddress() const
{
    caches().addressBuffers[1] = joinedLines(this, "office");
    return caches().addressBuffers[1];
}

const QString &ContactXMLItem::etcAddress() const
{
    caches().addressBuffers[2] = joinedLines(this, "etc");
    return caches().addressBuffers[2];
}

QStringList ContactXMLItem::addressesWithin(const char *prefix, unsigned n) const
{
    const QString p = QString::fromLatin1(prefix);
    QString l[3];
    for (int i = 0; i < 3; ++i)
        l[i] = textOf(primitiveValueForKey(p + QStringLiteral("AddressLine%1").arg(i + 1)));
    switch (n) {
    case 0: return {};
    case 1: return {l[0] + l[1] + l[2]};
    case 2: return {l[0], l[1] + l[2]};
    default: return {l[0], l[1], l[2]};
    }
}

QStringList ContactXMLItem::homeAddressesWithin(unsigned n) const { return addressesWithin("home", n); }
QStringList ContactXMLItem::officeAddressesWithin(unsigned n) const { return addressesWithin("office", n); }
QStringList ContactXMLItem::etcAddressesWithin(unsigned n) const { return addressesWithin("etc", n); }

QStringList ContactXMLItem::addressesWithin(unsigned n) const
{
    const int i = locationType();
    return i < 0 ? QStringList() : addressesWithin(LocationPrefixes[i], n);
}

QStringList ContactXMLItem::departmentsWithin(unsigned n) const
{
    const QString d1 = departmentLine1(), d2 = departmentLine2();
    if (n == 0)
        return {};
    if (n == 1)
        return {d1 + QLatin1Char(' ') + d2};
    return {d1.isNull() ? QStringLiteral("") : d1, d2.isNull() ? QStringLiteral("") : d2};
}

#define VP_LOCATION_OBJECT(getter, suffix)                                                                          \
    vp::ManagedObject *ContactXMLItem::getter() const                                                              \
    {                                                                                                              \
        const QString k = prefixed(suffix);                                                                        \
        return k.isEmpty() ? nullptr : toOne(k);                                                                   \
    }
VP_LOCATION_OBJECT(phoneItems, "PhoneItems")
VP_LOCATION_OBJECT(eMailItems, "EMailItems")
VP_LOCATION_OBJECT(instantMessageItems, "InstantMessageItems")
VP_LOCATION_OBJECT(urlItems, "UrlItems")
VP_LOCATION_OBJECT(socialItems, "SocialItems")
#undef VP_LOCATION_OBJECT

QString ContactXMLItem::faxOf(vp::ManagedObject *phone) const
{
    auto *p = dynamic_cast<PhoneItem *>(phone);
    return p ? p->faxDisplayingString() : QString();
}

QString ContactXMLItem::defaultFax() const { return faxOf(phoneItems()); }
QString ContactXMLItem::homeFax() const { return faxOf(toOne(QStringLiteral("homePhoneItems"))); }
QString ContactXMLItem::officeFax() const { return faxOf(toOne(QStringLiteral("officePhoneItems"))); }
QString ContactXMLItem::etcFax() const { return faxOf(toOne(QStringLiteral("etcPhoneItems"))); }

QVariantMap ContactXMLItem::faxPhoneDictionary()
{
    return {{QStringLiteral("defaultFax"), QStringLiteral("phoneItems")},
            {QStringLiteral("homeFax"), QStringLiteral("homePhoneItems")},
            {QStringLiteral("officeFax"), QStringLiteral("officePhoneItems")},
            {QStringLiteral("etcFax"), QStringLiteral("etcPhoneItems")}};
}

QStringList ContactXMLItem::displayAddressItemList(int location) const
{
    if (location < 0 || location > 2)
        return {};
    const QVariant v = primitiveValueForKey(itemsOrderKey(location));
    if (!v.isValid())
        return {};
    const QByteArray archived = v.toByteArray();
    // Nearly every contact of a book stores one of a few orders ("phone",
    // "email" in most): each thread keeps the last orders it read, and the
    // lists of contacts that store the same order share one copy until one
    // of them is changed.
    struct ReadOrder {
        QByteArray archived;
        QStringList list;
        bool used = false;
    };
    thread_local ReadOrder recent[4];
    thread_local unsigned next = 0;
    for (const ReadOrder &r : recent)
        if (r.used && r.archived == archived)
            return r.list;
    QStringList list = unarchive(archived, {QStringLiteral("NSArray"), QStringLiteral("NSString")}).toStringList();
    // The lists share one copy of each kind's text too.
    static const QStringList kinds{QStringLiteral("phone"), QStringLiteral("email"), QStringLiteral("url"),
                                   QStringLiteral("im"), QStringLiteral("social")};
    for (QString &item : list)
        for (const QString &kind : kinds)
            if (item == kind) {
                item = kind;
                break;
            }
    recent[next++ % 4] = {archived, list, true};
    return list;
}

void ContactXMLItem::setDisplayAddressItemList(int location, const std::optional<QStringList> &list)
{
    if (location < 0 || location > 2)
        return;
    const QString &key = itemsOrderKey(location);
    if (!list) {
        setValueForKey(QVariant(), key);
        return;
    }
    // Contacts given the same list store one copy of its archive.
    struct WrittenOrder {
        QStringList list;
        QByteArray archived;
    };
    thread_local WrittenOrder recent[4];
    thread_local unsigned next = 0;
    for (const WrittenOrder &w : recent)
        if (!w.archived.isNull() && w.list == *list) {
            setValueForKey(w.archived, key);
            return;
        }
    QByteArray archived = archive(QVariant(*list));
    archived.squeeze();
    recent[next++ % 4] = {*list, archived};
    setValueForKey(archived, key);
}

void ContactXMLItem::loadRealData(vp::ManagedObjectContext *context)
{
    // The whole graph is in memory once a store is added: nothing to load ahead.
    (void)context;
}

void ContactXMLItem::awakeFromInsert()
{
    m_attachments.objectDidAwake();
    if (entity() && entity()->attribute(QStringLiteral("dateOfBirthData")))
        setPrimitiveValueForKey(NoDate, QStringLiteral("dateOfBirthData"));
    setDateOfCreation(vp::Clock::now());
}

void ContactXMLItem::awakeFromFetch()
{
    m_attachments.objectDidAwake();
}

void ContactXMLItem::prepareForDeletion()
{
    m_attachments.objectWillBeDeleted();
    caches().historyItemCache.reset();
}

namespace {
ContactXMLItem::GreetingColumnResolver g_greetingResolver;

QString historyRelationshipFor(const QString &entryEntity)
{
    if (entryEntity == QLatin1String("HistoryGiftItem"))
        return QStringLiteral("historyGiftItems");
    if (entryEntity == QLatin1String("HistoryInvitationItem"))
        return QStringLiteral("historyInvitationItems");
    if (entryEntity == QLatin1String("HistoryCommunicationLogItem"))
        return QStringLiteral("historyCommunicationLogItems");
    if (entryEntity == QLatin1String("HistoryAppointmentItem"))
        return QStringLiteral("historyAppointmentItems");
    return {};
}

QVariant entryProperty(const vp::ManagedObject *entry, const QString &property)
{
    if (property == QLatin1String("date") && entry->entity()->attributeIndex(property) < 0) {
        const QDateTime d = KTCMModel::int64Date(entry, QStringLiteral("dateData"), QStringLiteral("date"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    return entry->valueForKey(property);
}
} // namespace

std::optional<QList<vp::ManagedObject *>>
ContactXMLItem::historyItemForCacheFilterPredicate(const QString &entryEntity, const vp::Predicate &filter) const
{
    const QString rel = historyRelationshipFor(entryEntity);
    if (rel.isEmpty())
        return std::nullopt;
    QList<vp::ManagedObject *> out;
    for (vp::ManagedObject *e : toMany(rel))
        if (filter.isNull() || filter.evaluate(vp::objectValue(e)))
            out << e;
    return out;
}

void ContactXMLItem::buildHistoryItemCache(const QString &entryEntity, const QList<vp::SortDescriptor> &,
                                           const vp::Predicate &filter)
{
    if (caches().historyItemCache)
        caches().historyItemCache->clear();
    const auto entries = historyItemForCacheFilterPredicate(entryEntity, filter);
    if (!entries)
        return;
    if (!caches().historyItemCache)
        caches().historyItemCache = QList<vp::ManagedObject *>();
    *caches().historyItemCache += *entries;
}

void ContactXMLItem::buildHistoryItemPrintCache(const QString &entryEntity, const QList<vp::SortDescriptor> &sort,
                                                const vp::Predicate &filter)
{
    if (caches().historyItemPrintCache)
        caches().historyItemPrintCache->clear();
    const auto entries = historyItemForCacheFilterPredicate(entryEntity, filter);
    if (!entries)
        return;
    if (!caches().historyItemPrintCache)
        caches().historyItemPrintCache = QList<vp::ManagedObject *>();
    *caches().historyItemPrintCache += *entries;
    vp::sortObjects(*caches().historyItemPrintCache, sort);
}

void ContactXMLItem::clearCacheOfClass(const QString &)
{
    if (caches().historyItemCache)
        caches().historyItemCache->clear();
}

void ContactXMLItem::updateCacheOfClassObjects(const QString &, const QList<vp::ManagedObject *> &entries)
{
    if (caches().historyItemCache)
        *caches().historyItemCache += entries;
}

void ContactXMLItem::deleteHistoryItemFromCache(const QList<vp::ManagedObject *> &entries)
{
    if (!caches().historyItemCache || caches().historyItemCache->isEmpty())
        return;
    for (vp::ManagedObject *e : entries)
        caches().historyItemCache->removeAll(e);
}

bool ContactXMLItem::isLastHistoryItemInCache(const vp::ManagedObject *entry) const
{
    const auto &cache = cachesOrNone().historyItemCache;
    return cache && !cache->isEmpty() && entry && cache->last() == entry;
}

void ContactXMLItem::clearPrintCache()
{
    if (caches().historyItemPrintCache)
        caches().historyItemPrintCache->clear();
}

const QVariantMap &ContactXMLItem::historyPropertyNameDictionary()
{
    static const QVariantMap table = [] {
        QVariantMap m;
        const char *rows[][2] = {
            {"appointmentDate", "date"}, {"appointmentEventName", "eventName"}, {"appointmentSent", "sent"},
            {"appointmentReceived", "recieved"}, {"appointmentResult", "result"}, {"appointmentMemo", "memo"},
            {"communicationLogDate", "date"}, {"communicationLogEventName", "eventName"},
            {"communicationLogMemo", "memo"}, {"giftDate", "date"}, {"giftEventName", "eventName"},
            {"giftCategory", "category"}, {"giftName", "name"}, {"giftAmount", "amount"}, {"giftMemo", "memo"},
            {"invitationDate", "date"}, {"invitationEventName", "eventName"},
            {"invitationMaterialName", "materialName"}, {"invitationQuantity", "quantity"},
            {"invitationMemo", "memo"}};
        for (auto &r : rows)
            m.insert(QString::fromLatin1(r[0]), QString::fromLatin1(r[1]));
        return m;
    }();
    return table;
}

const QVariantMap &ContactXMLItem::printHistoryPropertyNameDictionary()
{
    static const QVariantMap table = [] {
        QVariantMap m;
        const QVariantMap &h = historyPropertyNameDictionary();
        for (auto it = h.begin(); it != h.end(); ++it)
            m.insert(it.key() + QStringLiteral("print"), it.value());
        return m;
    }();
    return table;
}

bool ContactXMLItem::isHistoryFieldName(const QString &key)
{
    return historyPropertyNameDictionary().contains(key) || key.startsWith(QLatin1String("greeting"));
}

bool ContactXMLItem::isPrintHistoryFieldName(const QString &key)
{
    return printHistoryPropertyNameDictionary().contains(key) ||
           (key.startsWith(QLatin1String("greeting")) && key.endsWith(QLatin1String("print")));
}

QVariant ContactXMLItem::historyValueForKey(const QString &key) const
{
    const QVariantMap &table = historyPropertyNameDictionary();
    if (table.contains(key)) {
        if (!cachesOrNone().historyItemCache || cachesOrNone().historyItemCache->isEmpty())
            return {};
        return entryProperty(cachesOrNone().historyItemCache->first(), table.value(key).toString());
    }
    if (key.startsWith(QLatin1String("greeting")))
        return g_greetingResolver ? g_greetingResolver(this, key) : QVariant();
    return {};
}

QVariant ContactXMLItem::printHistoryValueForKey(const QString &key) const
{
    const QVariantMap &table = printHistoryPropertyNameDictionary();
    if (table.contains(key)) {
        if (!cachesOrNone().historyItemPrintCache || cachesOrNone().historyItemPrintCache->isEmpty())
            return {};
        return entryProperty(cachesOrNone().historyItemPrintCache->first(), table.value(key).toString());
    }
    if (key.startsWith(QLatin1String("greeting"))) {
        QString shortened = key;
        shortened.remove(QStringLiteral("print"));
        return g_greetingResolver ? g_greetingResolver(this, shortened) : QVariant();
    }
    return {};
}

void ContactXMLItem::setGreetingColumnResolver(GreetingColumnResolver resolver)
{
    g_greetingResolver = std::move(resolver);
}
