// History entries and their copy dictionaries.
#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"

#include "ContactXMLItem.h"
#include "KTCMModelSupport.h"
#include "Platform/Store/ManagedObjectContext.h"

#include "Platform/Foundation/Clock.h"

#include <QDateTime>

// The value under this key names the entity, and objectFromDictionary makes no entry from a
// dictionary that lacks it or holds a name outside historyEntities().
const QString KTCMHistoryItemUtil::ClassNameKey = QStringLiteral("kKTCMAbstractHistoryClassNameKey");
const QString KTCMHistoryItemUtil::ParentCopiedKey = QStringLiteral("kKTCMAbstractHistoryItemParentCopiedKey");
// This key is not among the copy properties, so objectFromDictionary does not read it; linking the
// category is left to the caller.
const QString KTCMHistoryItemUtil::CategoryNameKey = QStringLiteral("CategoryName");

namespace {
const QString Greeting = QStringLiteral("HistoryGreetingItem");
// The two date keys are handed to KTCMModel as a pair. Where an entity has no "date" attribute,
// "date" serves as a virtual property over the stored "dateData".
const QString DateKey = QStringLiteral("date");
const QString DateDataKey = QStringLiteral("dateData");

// A null object or one without an entity gives an empty name, which is in none of the entity
// lists, so the membership tests below need no null check of their own.
QString entityOf(const vp::ManagedObject *o)
{
    return o && o->entity() ? o->entity()->name() : QString();
}

// Copy values are numbers, texts and dates; anything else in a pasted
// dictionary is dropped.
bool isCopyValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QDateTime:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}
} // namespace

const QStringList &KTCMHistoryItemUtil::datedEntities()
{
    // The order is relied on: entityForHistoryType() picks entries 0 to 3 by index for the types 2
    // to 5, so a kind inserted in the middle would shift the types after it.
    static const QStringList l = {QStringLiteral("HistoryGiftItem"), QStringLiteral("HistoryAppointmentItem"),
                                  QStringLiteral("HistoryInvitationItem"),
                                  QStringLiteral("HistoryCommunicationLogItem")};
    return l;
}

const QStringList &KTCMHistoryItemUtil::historyEntities()
{
    static const QStringList l = QStringList(datedEntities()) << Greeting;
    return l;
}

bool KTCMHistoryItemUtil::isDatedHistoryItem(const vp::ManagedObject *object)
{
    return datedEntities().contains(entityOf(object));
}

bool KTCMHistoryItemUtil::isHistoryItem(const vp::ManagedObject *object)
{
    return historyEntities().contains(entityOf(object));
}

QString KTCMHistoryItemUtil::entityForHistoryType(int type)
{
    // Type 1 is the greeting entry and the dated kinds follow one place lower in their list: type
    // 3 gives index 1, "HistoryAppointmentItem".
    switch (type) {
    case 1:
        return Greeting;
    case 2:
        return datedEntities()[0];
    case 3:
        return datedEntities()[1];
    case 4:
        return datedEntities()[2];
    case 5:
        return datedEntities()[3];
    default:
        return {};
    }
}

QString KTCMHistoryItemUtil::contactRelationshipForEntity(const QString &entity)
{
    static const QHash<QString, QString> map = {
        {Greeting, QStringLiteral("historyGreetingItems")},
        {QStringLiteral("HistoryGiftItem"), QStringLiteral("historyGiftItems")},
        {QStringLiteral("HistoryAppointmentItem"), QStringLiteral("historyAppointmentItems")},
        {QStringLiteral("HistoryInvitationItem"), QStringLiteral("historyInvitationItems")},
        {QStringLiteral("HistoryCommunicationLogItem"), QStringLiteral("historyCommunicationLogItems")}};
    return map.value(entity);
}

QString KTCMHistoryItemUtil::pasteBoardType(const QString &entity)
{
    // These strings have to match exactly between the copying and the pasting side. The gift type
    // ends in "PasteBoard", the other three in "PasteBoardType".
    static const QHash<QString, QString> map = {
        {QStringLiteral("HistoryGiftItem"), QStringLiteral("KTCMHistoryGiftItemPasteBoard")},
        {QStringLiteral("HistoryAppointmentItem"), QStringLiteral("KTCMHistoryAppointmentItemPasteBoardType")},
        {QStringLiteral("HistoryInvitationItem"), QStringLiteral("KTCMHistoryInvitationItemPasteBoardType")},
        {QStringLiteral("HistoryCommunicationLogItem"),
         QStringLiteral("KTCMHistoryCommunicationLogItemPasteBoardType")}};
    return map.value(entity);
}

QString KTCMHistoryItemUtil::pasteBoardTypeForViewType(int viewType)
{
    return viewType >= 2 && viewType <= 5 ? pasteBoardType(entityForHistoryType(viewType)) : QString();
}

QStringList KTCMHistoryItemUtil::allPasteBoardTypes()
{
    QStringList out;
    for (const QString &e : datedEntities())
        out << pasteBoardType(e);
    return out;
}

QStringList KTCMHistoryItemUtil::propertyNamesToCopy(const QString &entity)
{
    // Both directions of copying walk these lists. value() checks that an attribute exists, but
    // objectFromDictionary writes with setValueForKey directly, so a name added here must be an
    // attribute of its entity, "date" excepted. "recieved" is the spelling of the key itself.
    static const QHash<QString, QStringList> map = {
        {QStringLiteral("HistoryGiftItem"),
         {u"amount"_qs, u"category"_qs, u"date"_qs, u"memo"_qs, u"name"_qs, u"subtype"_qs, u"eventName"_qs}},
        {QStringLiteral("HistoryAppointmentItem"),
         {u"date"_qs, u"memo"_qs, u"eventName"_qs, u"recieved"_qs, u"sent"_qs, u"result"_qs}},
        {QStringLiteral("HistoryInvitationItem"),
         {u"date"_qs, u"eventName"_qs, u"materialName"_qs, u"memo"_qs, u"quantity"_qs}},
        {QStringLiteral("HistoryCommunicationLogItem"), {u"date"_qs, u"eventName"_qs, u"memo"_qs}},
        {Greeting, {u"year"_qs, u"memo"_qs, u"memoRecieved"_qs, u"recieved"_qs, u"sent"_qs}}};
    return map.value(entity);
}

ContactXMLItem *KTCMHistoryItemUtil::contactOf(const vp::ManagedObject *item)
{
    // The cast also gives null when the relationship is unset, so callers have one test for an
    // entry without a contact.
    return item ? dynamic_cast<ContactXMLItem *>(item->toOne(QStringLiteral("contactXMLItem"))) : nullptr;
}

QVariant KTCMHistoryItemUtil::value(const vp::ManagedObject *item, const QString &property)
{
    if (!item || !item->entity())
        return {};
    // The stored attribute is preferred when the entity has one; otherwise the date is worked out
    // from "dateData". An invalid date becomes an invalid variant, which dictionaryToCopy then
    // leaves out.
    if (property == DateKey && item->entity()->attributeIndex(DateKey) < 0) {
        const QDateTime d = KTCMModel::int64Date(item, DateDataKey, DateKey);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (item->entity()->attributeIndex(property) < 0)
        return {};
    return item->valueForKey(property);
}

// Compares first, writes second and stamps last, so setting a value that is already there leaves
// both the entry and the contact's last update alone.
bool KTCMHistoryItemUtil::setValue(vp::ManagedObject *item, const QString &property, const QVariant &v)
{
    if (!item || !item->entity())
        return false;
    const QVariant before = value(item, property);
    // Invalid, null and empty text count as the same nothing: clearing a memo that was never
    // filled in is no change. The number 0 is not empty, so 0 over a missing value is written.
    const auto empty = [](const QVariant &x) {
        return !x.isValid() || x.isNull() || (x.typeId() == QMetaType::QString && x.toString().isEmpty());
    };
    if ((empty(before) && empty(v)) || (!empty(before) && !empty(v) && before == v))
        return false;
    if (property == DateKey && item->entity()->attributeIndex(DateKey) < 0) {
        // A date may arrive in another type, such as text, which the comparison above does not
        // find equal to a QDateTime; it is converted and compared once more before anything is
        // written.
        const QDateTime d = v.toDateTime();
        if (before.toDateTime() == d)
            return false;
        KTCMModel::setInt64Date(item, d, DateDataKey, DateKey);
    } else if (item->entity()->attributeIndex(property) >= 0) {
        item->setValueForKey(v, property);
    } else {
        return false;
    }
    // Reached after a real write. An entry without a contact is still changed and reported as
    // such, with nothing to stamp.
    if (ContactXMLItem *c = contactOf(item))
        c->updateLastUpdate();
    return true;
}

QVariantMap KTCMHistoryItemUtil::dictionaryToCopy(const vp::ManagedObject *item)
{
    QVariantMap d;
    const QString entity = entityOf(item);
    const QStringList props = propertyNamesToCopy(entity);
    // Null and objects of other entities have no copy properties and give an empty dictionary,
    // without even the class name.
    if (props.isEmpty())
        return d;
    for (const QString &p : props) {
        const QVariant v = value(item, p);
        if (v.isValid() && !v.isNull())
            d.insert(p, v);
    }
    d.insert(ClassNameKey, entity);
    if (entity == Greeting) {
        // The category travels by name because the entry may be pasted into a book where the
        // category is a different object.
        if (const vp::ManagedObject *cat = item->toOne(QStringLiteral("historyGreetingCategory")))
            d.insert(CategoryNameKey, cat->valueForKey(QStringLiteral("name")));
    }
    return d;
}

vp::ManagedObject *KTCMHistoryItemUtil::objectFromDictionary(const QVariantMap &dictionary, ContactXMLItem *contact)
{
    const QString entity = dictionary.value(ClassNameKey).toString();
    // All checks come before the insertion, so a refused dictionary leaves no half-made entry in
    // the context.
    if (!contact || !contact->managedObjectContext() || !historyEntities().contains(entity))
        return nullptr;
    vp::ManagedObject *item = contact->managedObjectContext()->insertNewObject(entity);
    if (!item)
        return nullptr;
    item->setToOne(QStringLiteral("contactXMLItem"), contact);
    for (const QString &p : propertyNamesToCopy(entity)) {
        const QVariant v = dictionary.value(p);
        // A property that is missing or of a type outside isCopyValue() is skipped by itself; the
        // rest of the entry is still made and that attribute stays as the insertion left it.
        if (!v.isValid() || !isCopyValue(v))
            continue;
        if (p == DateKey && item->entity()->attributeIndex(DateKey) < 0)
            KTCMModel::setInt64Date(item, v.toDateTime(), DateDataKey, DateKey);
        else
            item->setValueForKey(v, p);
    }
    return item;
}

vp::ManagedObject *KTCMHistoryItemUtil::newItem(const QString &entity, ContactXMLItem *contact)
{
    // Greeting entries are refused here, since datedEntities() does not hold them.
    if (!contact || !contact->managedObjectContext() || !datedEntities().contains(entity))
        return nullptr;
    vp::ManagedObject *item = contact->managedObjectContext()->insertNewObject(entity);
    if (!item)
        return nullptr;
    // These defaults are written directly and not through setValue(), so its stamping of the
    // contact's last update does not take place here.
    KTCMModel::setInt64Date(item, vp::Clock::now(), DateDataKey, DateKey);
    // One list serves the four kinds; the attribute check passes over the names a kind does not
    // have, such as "materialName" on a gift.
    for (const char *k : {"eventName", "memo", "name", "materialName"})
        if (item->entity()->attributeIndex(QString::fromLatin1(k)) >= 0)
            item->setValueForKey(QString(QLatin1String("")), QString::fromLatin1(k));
    if (entity == QLatin1String("HistoryGiftItem")) {
        item->setValueForKey(0, QStringLiteral("category"));
        item->setValueForKey(0, QStringLiteral("amount"));
        // Without a readable subtype list the gift is still made, and its subtype is left unset.
        if (const QStringList subtypes = giftSubTypes(); !subtypes.isEmpty())
            item->setValueForKey(subtypes.first(), QStringLiteral("subtype"));
    } else if (entity == QLatin1String("HistoryAppointmentItem")) {
        item->setValueForKey(false, QStringLiteral("sent"));
        item->setValueForKey(false, QStringLiteral("recieved"));
        item->setValueForKey(0, QStringLiteral("result"));
    } else if (entity == QLatin1String("HistoryInvitationItem")) {
        item->setValueForKey(1, QStringLiteral("quantity"));
    }
    item->setToOne(QStringLiteral("contactXMLItem"), contact);
    return item;
}

QStringList KTCMHistoryItemUtil::giftSubTypes()
{
    static QStringList subtypes;
    // An empty list doubles as the mark for "not read yet". Once a reading has found a subtype the
    // file is not opened again; a missing, unreadable or empty one is tried anew on the next call.
    if (subtypes.isEmpty()) {
        const QString path = vp::Bundle::mainBundle().pathForResource(QStringLiteral("KTCMHistoryGiftSubTypes"),
                                                                      QStringLiteral("plist"));
        if (!path.isEmpty())
            if (const auto list = vp::PropertyList::readFile(path); list.ok())
                for (const QVariant &v : list.value().toList())
                    if (v.typeId() == QMetaType::QString)
                        subtypes << v.toString();
    }
    return subtypes;
}
