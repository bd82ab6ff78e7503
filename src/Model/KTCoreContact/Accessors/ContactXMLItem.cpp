// Stored attributes are answered first, then the keys that other libraries
// register (the list, the search, the card) from one table, then the derived
// keys; setters stamp the last update unless stamping is off, and the parts
// are made on first use and kept per contact.

#include "ContactXMLItem.h"

#include "ContactBirthReadings.h"
#include "ContactLocations.h"
#include "ContactNames.h"
#include "ContactPrintLocation.h"
#include "ContactShownItems.h"
#include "EventItem.h"
#include "GroupAndListItem.h"
#include "GroupInfItem.h"
#include "KTCMModelSupport.h"
#include "KTCMTextUtil.h"
#include "OccupationHistory.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QThread>

#include <optional>

using namespace KTCMModel;

namespace {

// The keys whose successful write through setValueForKey stamps the last update. Dates are not
// listed, since their setters do their own stamping, so a new stored key has to be added here for
// its edits to count. The set is built on first use and shared by all contacts.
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
        // Each location adds its keys under its prefix, the contact item relationships and the
        // item order among them, so replacing a location's phone items stamps just as editing its
        // address does.
        for (int i = 0; i < 3; ++i) {
            const QString P = ContactLocations::locationPrefix(i);
            for (const char *s : {"PostCode", "AddressLine1", "AddressLine2", "AddressLine3", "Country",
                                  "NearestStation", "SpecialNum", "ContactItemsOrder", "PhoneItems", "EMailItems",
                                  "InstantMessageItems", "UrlItems", "SocialItems"})
                k.insert(P + QString::fromLatin1(s));
        }
        return k;
    }();
    return keys;
}

// The limit is counted by KTCMTextUtil::numOfChars, not by the length of the QString, and the
// label is what the user's report shows for the key.
struct LengthRule {
    const char *key;
    int limit;
    const char *label;
};

// checkLength walks this table from top to bottom, so the order here is the order of the labels in
// its report.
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

} // namespace

// What the contact works out and keeps for showing and printing it. The
// parts speak for the contact; the print location's setters write through
// it, which only the contact's non-const accessor hands out.
struct ContactXMLItem::Caches {
    // The parts keep a reference to the contact they are given, so a Caches must not outlive its
    // contact. The same constructor serves the kept caches and the temporary ones in valueForKey.
    explicit Caches(const ContactXMLItem &c)
        : names(c), birthReadings(c), printLocation(const_cast<ContactXMLItem &>(c)), historyCache(c)
    {
    }
    ContactNames names;
    ContactBirthReadings birthReadings;
    ContactPrintLocation printLocation;
    ContactHistoryCache historyCache;
    // Null until uuid() is first called.
    QUuid uuid;
};

// Constructor and destructor are defined here because Caches must be a complete type where its
// owning pointer is destroyed.
ContactXMLItem::ContactXMLItem() = default;
ContactXMLItem::~ContactXMLItem() = default;

ContactXMLItem::Caches &ContactXMLItem::caches() const
{
    // Made without a lock: like the contact, its caches belong to the thread
    // of its context, the main one. A worker (a print preview's render) gets
    // plain values read there instead.
    Q_ASSERT_X(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
               "ContactXMLItem::caches", "a contact's caches are used on the main thread only");
    // The first use makes all the parts together, whichever one was asked for.
    if (!m_caches)
        m_caches = std::make_unique<Caches>(*this);
    return *m_caches;
}

// Calling any of these accessors makes the caches if there are none. Code that has something to
// reset or clear tests m_caches first, so that it does not make parts just to empty them.
const ContactNames &ContactXMLItem::names() const { return caches().names; }
const ContactBirthReadings &ContactXMLItem::birthReadings() const { return caches().birthReadings; }
const ContactPrintLocation &ContactXMLItem::printLocation() const { return caches().printLocation; }
ContactPrintLocation &ContactXMLItem::printLocation() { return caches().printLocation; }
const ContactHistoryCache &ContactXMLItem::historyCache() const { return caches().historyCache; }
ContactHistoryCache &ContactXMLItem::historyCache() { return caches().historyCache; }

bool ContactXMLItem::enableUpdateLastUpdate()
{
    // The switch belongs to the model and not to a contact, so turning it off holds for the other
    // contacts as well.
    return KTCMModel::enableUpdateLastUpdate();
}

void ContactXMLItem::setEnableUpdateLastUpdate(bool enable)
{
    KTCMModel::setEnableUpdateLastUpdate(enable);
}

// Called after a change has been made. It sets the date through setLastUpdate, which does not call
// back here, so stamping cannot recurse.
void ContactXMLItem::updateLastUpdate()
{
    if (!enableUpdateLastUpdate())
        return;
    // An undo or redo puts back values, the stamp among them (the edit
    // registered the stamp's own undo step): stamping now would leave the
    // contact with the time of the undo instead of the one it had.
    const vp::ManagedObjectContext *context = managedObjectContext();
    // A contact outside a context, or in one without an undo manager, cannot be in the middle of
    // an undo and is stamped normally.
    const vp::UndoManager *undo = context ? context->undoManager() : nullptr;
    if (undo && (undo->isUndoing() || undo->isRedoing()))
        return;
    setLastUpdate(vp::Clock::now());
}

namespace {
// Either function may be empty, so users test it before the call.
struct TransientKey {
    ContactXMLItem::TransientGetter getter;
    ContactXMLItem::TransientSetter setter;
};

QHash<QString, TransientKey> &transientKeys()
{
    // A static inside the function exists from the first call on, so keys can be registered while
    // other static objects are still being set up.
    static QHash<QString, TransientKey> keys;
    return keys;
}

// The pointer leads into the table and is good for immediate use; a later registration may move
// the entries.
const TransientKey *transientKey(const QString &key)
{
    const auto &keys = transientKeys();
    const auto it = keys.constFind(key);
    return it == keys.cend() ? nullptr : &it.value();
}

// For this key the registered functions take the place of the stored attribute in reading, writing
// and the attribute index, so all three places ask here.
bool isDuplicateNameKey(const QString &key)
{
    return key == QLatin1String("duplicateName");
}
} // namespace

void ContactXMLItem::registerTransientKey(const QString &key, TransientGetter getter, TransientSetter setter)
{
    // Registering a key again replaces its earlier functions. Apart from "duplicateName", a getter
    // registered under the name of a stored attribute or relationship is not reached, because
    // valueForKey answers those first.
    transientKeys().insert(key, {std::move(getter), std::move(setter)});
}

QVariant ContactXMLItem::valueForKey(const QString &key) const
{
    // Stored attributes and relationships come first, so a derived key below is reached only when
    // the entity has nothing of that name. The duplicate marker is the exception: it is asked from
    // the table even when stored, and is empty when nobody registered it.
    if (entity() && (entity()->attributeIndex(key) >= 0 || entity()->relationshipIndex(key) >= 0)) {
        if (isDuplicateNameKey(key)) {
            const TransientKey *t = transientKey(key);
            return t && t->getter ? t->getter(this) : QVariant();
        }
        return vp::ManagedObject::valueForKey(key);
    }
    // A key registered without a getter goes on to the derived keys.
    if (const TransientKey *t = transientKey(key); t && t->getter)
        return t->getter(this);
    // Both helpers turn "nothing" into an empty variant, since a variant made from an invalid date
    // or a null string would still report itself valid.
    auto date = [](const QDateTime &d) { return d.isValid() ? QVariant(d) : QVariant(); };
    auto text = [](const QString &s) { return s.isNull() ? QVariant() : QVariant(s); };
    // Composed names, birth readings and print-location values are read
    // through the contact's parts when it has them and through temporary
    // ones when not: reading every contact of a book (a printout, a sort, an
    // export) makes no parts on the contacts. History values read the
    // entries the contact keeps.
    std::optional<Caches> scratch;
    // The temporary parts are made at most once per call, and only for a key that needs them. They
    // end with the call, so results must leave as values.
    const auto parts = [this, &scratch]() -> const Caches & {
        if (m_caches)
            return *m_caches;
        return scratch ? *scratch : scratch.emplace(*this);
    };
    if (key == QLatin1String("dateOfBirth"))
        return date(dateOfBirth());
    if (key == QLatin1String("dateOfCreation"))
        return date(dateOfCreation());
    if (key == QLatin1String("lastUpdate"))
        return date(lastUpdate());
    // The getter returns a reference to a buffer, perhaps one of the temporary parts; the variant
    // takes its own copy before those go. Unlike the values passed through text(), a composed name
    // is valid even when it is null.
    if (key == QLatin1String("compName"))
        return parts().names.compName();
    if (key == QLatin1String("compNamePronunciation"))
        return parts().names.compNamePronunciation();
    if (key == QLatin1String("compNameNonSpace"))
        return parts().names.compNameNonSpace();
    if (key == QLatin1String("compNamePronunciationNonSpace"))
        return parts().names.compNamePronunciationNonSpace();
    if (key == QLatin1String("fullnameAndOrganization"))
        return text(parts().names.fullnameAndOrganization());
    if (key == QLatin1String("age")) {
        // Zero is a real age, so a missing one is told apart by the optional and becomes an empty
        // variant.
        const auto a = parts().birthReadings.age();
        return a ? QVariant(*a) : QVariant();
    }
    if (key == QLatin1String("constellation"))
        return text(parts().birthReadings.constellation());
    if (key == QLatin1String("eto"))
        return text(parts().birthReadings.eto());
    if (key == QLatin1String("uniqueID"))
        return text(uniqueID());
    if (key == QLatin1String("recordNumber"))
        return recordNumber();
    if (key == QLatin1String("groupCount"))
        return groupCount();
    if (key == QLatin1String("postCode"))
        return text(parts().printLocation.postCode());
    if (key == QLatin1String("addressLine1"))
        return text(parts().printLocation.addressLine1());
    if (key == QLatin1String("addressLine2"))
        return text(parts().printLocation.addressLine2());
    if (key == QLatin1String("addressLine3"))
        return text(parts().printLocation.addressLine3());
    if (key == QLatin1String("address"))
        return text(parts().printLocation.address());
    if (key == QLatin1String("homeAddress"))
        return parts().printLocation.homeAddress();
    if (key == QLatin1String("officeAddress"))
        return parts().printLocation.officeAddress();
    if (key == QLatin1String("etcAddress"))
        return parts().printLocation.etcAddress();
    if (key == QLatin1String("specialNum"))
        return parts().printLocation.specialNum();
    if (key == QLatin1String("phoneItems"))
        return vp::objectValue(parts().printLocation.phoneItems());
    if (key == QLatin1String("eMailItems"))
        return vp::objectValue(parts().printLocation.eMailItems());
    if (key == QLatin1String("instantMessageItems"))
        return vp::objectValue(parts().printLocation.instantMessageItems());
    if (key == QLatin1String("urlItems"))
        return vp::objectValue(parts().printLocation.urlItems());
    if (key == QLatin1String("socialItems"))
        return vp::objectValue(parts().printLocation.socialItems());
    if (key == QLatin1String("defaultFax"))
        return parts().printLocation.defaultFax();
    if (key == QLatin1String("homeFax"))
        return parts().printLocation.homeFax();
    if (key == QLatin1String("officeFax"))
        return parts().printLocation.officeFax();
    if (key == QLatin1String("etcFax"))
        return parts().printLocation.etcFax();
    // A key that both tests accept goes to the print history. Unlike the parts above, these values
    // use the contact's own history cache and make the caches if needed, which ties them to the
    // main thread.
    if (ContactHistoryCache::isPrintHistoryFieldName(key))
        return historyCache().printHistoryValueForKey(key);
    if (ContactHistoryCache::isHistoryFieldName(key))
        return historyCache().historyValueForKey(key);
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
    // Dates are sent to their setters, which know the pair of keys behind each date. Setting the
    // birth or creation date stamps the contact; setting the last update just stores the given
    // date.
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
    // This reports success even when setUniqueID leaves an existing identifier in place.
    if (key == QLatin1String("uniqueID")) {
        setUniqueID(value.toString());
        return true;
    }
    if (isDuplicateNameKey(key)) {
        // Without a registered setter the value is dropped, and the stored attribute is not
        // written in its stead.
        if (const TransientKey *t = transientKey(key); t && t->setter)
            t->setter(this, value);
        return true;
    }
    if (key == QLatin1String("postCode") || key == QLatin1String("addressLine1") ||
        key == QLatin1String("addressLine2") || key == QLatin1String("addressLine3")) {
        QString k = key;
        // The location's key needs a capital: "postCode" becomes "PostCode" and, for an office
        // contact, "officePostCode". The write then comes back through this method under the
        // stored key, which is where it is stamped. With no listed location the value is dropped
        // and the call still returns true.
        k[0] = k[0].toUpper();
        const QString real = printLocation().prefixed(k);
        return real.isEmpty() ? true : setValueForKey(value, real);
    }
    // The placeholder stands for differing values and is not one itself, so the stored value is
    // left alone.
    if ((key == QLatin1String("sex") || key == QLatin1String("bloodType")) &&
        value.toString() == multipleValuesPlaceholder())
        return true;
    // Choosing the office as print location also turns on the printing of the occupation when it
    // is off. This goes through the full setter before the location itself is written. Choosing
    // another location does not turn it off again.
    if (key == QLatin1String("defaultPrintTargetLocation") && value.toString() == QStringLiteral("会社") &&
        !occupationToPrintValue())
        setValueForKey(true, QStringLiteral("occupationToPrint"));
    // The call names the base class, because a plain setValueForKey would enter this method again.
    // The stamp follows only when the write succeeded.
    const bool ok = vp::ManagedObject::setValueForKey(value, key);
    if (ok && stampingKeys().contains(key))
        updateLastUpdate();
    return ok;
}

void ContactXMLItem::setValueForKeyUndoRegistration(const QVariant &value, const QString &key, bool registerUndo)
{
    if (registerUndo && managedObjectContext() && managedObjectContext()->undoManager()) {
        // The old value must be read before the write below. The undo step calls this method with
        // registration on, so undoing registers the opposite step, which the undo manager can use
        // for redo.
        const QVariant old = valueForKey(key);
        managedObjectContext()->undoManager()->registerUndo(
            this, [this, old, key] { setValueForKeyUndoRegistration(old, key, true); });
    }
    setValueForKey(value, key);
}

void ContactXMLItem::swapValueForKeyForValueForKey(const QString &a, const QString &b, bool registerUndo)
{
    // Both values are read before either is written; otherwise the second write would put back
    // what the first had just stored. With registration on, the swap leaves two undo steps, one
    // for each key.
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
    // The kept readings, such as the age, were worked out from the old date. Without caches there
    // is nothing to reset, because temporary parts read the date anew.
    if (m_caches)
        m_caches->birthReadings.reset();
    updateLastUpdate();
}

QDateTime ContactXMLItem::dateOfCreation() const
{
    return int64Date(this, QStringLiteral("dateOfCreationData"), QStringLiteral("dateOfCreation"));
}

void ContactXMLItem::setDateOfCreation(const QDateTime &date)
{
    setInt64Date(this, date, QStringLiteral("dateOfCreationData"), QStringLiteral("dateOfCreation"));
    // Setting the creation date also moves the last update, and a new contact gets its first stamp
    // this way.
    updateLastUpdate();
}

QDateTime ContactXMLItem::lastUpdate() const
{
    return int64Date(this, QStringLiteral("lastUpdateData"), QStringLiteral("lastUpdate"));
}

void ContactXMLItem::setLastUpdate(const QDateTime &date)
{
    const vp::AttributeDescription *plain = entity() ? entity()->attribute(QStringLiteral("lastUpdate")) : nullptr;
    // When the entity has no plain date attribute, the date is compared in its stored integer form
    // and an equal one is not written again, so several edits within one unit of that form cause a
    // single write. The validity test is needed because a missing value would read as 0 and could
    // pass for a real date.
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
    // The identifier can be set once: a contact that has one keeps it, and the new value is
    // ignored without a sign to the caller.
    if (!entity() || !entity()->attribute(QStringLiteral("uniqueID")) || !this->uniqueID().isEmpty())
        return;
    // This must call the base class, since the contact's own setValueForKey sends "uniqueID" back
    // to this method and the two would call each other without end.
    vp::ManagedObject::setValueForKey(uniqueID.isNull() ? QVariant() : QVariant(uniqueID),
                                      QStringLiteral("uniqueID"));
}

QByteArray ContactXMLItem::imageRegisterData() const
{
    return primitiveValueForKey(QStringLiteral("imageRegisterData")).toByteArray();
}

void ContactXMLItem::setImageRegisterData(const QByteArray &data)
{
    // Null data clears the picture data, while empty but non-null data is stored. The write
    // stamps, as the key is among the stamping keys.
    setValueForKey(data.isNull() ? QVariant() : QVariant(data), QStringLiteral("imageRegisterData"));
}

// Changes to this relationship do not pass through setValueForKey, so the stamp is made here,
// after the base class has changed the set.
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

// Cuts texts that are too long and returns the labels of those it cut, separated by commas; an
// empty result means that nothing was changed. A family name of 17 characters is cut to its limit
// of 15 and reported as "姓"; if the given name is too long as well, the report reads "姓,名".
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
            // The cut text is written through the contact's setter, so a check that shortens
            // something also stamps the last update.
            setValueForKey(KTCMTextUtil::substringWithNumOfChars(value, r.limit), key);
        }
    }
    return report;
}

bool ContactXMLItem::hasIndivisualSender() const
{
    const QVariant v = primitiveValueForKey(QStringLiteral("senderNumber"));
    // A missing number and a negative one both mean that the contact has no sender of its own; 0
    // is a valid number.
    return v.isValid() && v.toLongLong() >= 0;
}

void ContactXMLItem::setAsBlankSender()
{
    // Stores -1 instead of clearing the number, so a blank sender stays distinct from a number
    // that was never set, though hasIndivisualSender answers false for both.
    setValueForKey(-1, QStringLiteral("senderNumber"));
}

// Counts memberships in groups of type 40. A membership without a group, or with a group of
// another type, is left out.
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
    // The identifier is made on first request and kept with the caches, not in the store, so it
    // holds for this object in memory and is unrelated to uniqueID. Asking for it makes the caches
    // and so belongs on the main thread.
    if (caches().uuid.isNull())
        caches().uuid = QUuid::createUuid();
    return caches().uuid;
}

ContactXMLItem *ContactXMLItem::contactWithHashInContacts(quint64 hash, const QList<ContactXMLItem *> &contacts)
{
    // The list is searched in order and the first match wins; null entries are passed over.
    for (ContactXMLItem *c : contacts)
        if (c && c->hashValue() == hash)
            return c;
    return nullptr;
}

void ContactXMLItem::loadRealData(vp::ManagedObjectContext *context)
{
    // The whole graph is in memory once a store is added: nothing to load ahead.
    (void)context;
}

void ContactXMLItem::awakeFromInsert()
{
    m_attachments.objectDidAwake();
    // A new contact starts with the marker for no birth date, written as a primitive value so that
    // neither the setter nor its stamp is involved.
    if (entity() && entity()->attribute(QStringLiteral("dateOfBirthData")))
        setPrimitiveValueForKey(NoDate, QStringLiteral("dateOfBirthData"));
    // Through the setter this also stamps the last update, unless stamping is off.
    setDateOfCreation(vp::Clock::now());
}

void ContactXMLItem::awakeFromFetch()
{
    // A fetched contact keeps its stored dates, so nothing is set or stamped here.
    m_attachments.objectDidAwake();
}

void ContactXMLItem::prepareForDeletion()
{
    m_attachments.objectWillBeDeleted();
    // A contact never read has no caches to clear (none made for it here).
    if (m_caches)
        m_caches->historyCache.setHistoryItemCache(std::nullopt);
}

// Clears just the values worked out for printing; the history entries are left to
// clearHistoryItemCache.
void ContactXMLItem::clearHistoryPrintCache()
{
    if (m_caches)
        m_caches->historyCache.clearPrintCache();
}

void ContactXMLItem::clearHistoryItemCache()
{
    // No value, rather than an empty list, marks the entries as not cached.
    if (m_caches)
        m_caches->historyCache.setHistoryItemCache(std::nullopt);
}

bool ContactXMLItem::isLastHistoryItemInCache(const vp::ManagedObject *entry) const
{
    // A contact without caches has no cached entries, so the answer is false and no caches are
    // made for the question.
    return m_caches && m_caches->historyCache.isLastHistoryItemInCache(entry);
}
