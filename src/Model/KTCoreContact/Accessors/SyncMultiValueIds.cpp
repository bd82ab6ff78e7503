// The slot-identifier object of a contact: building ids from the filled rows,
// handing out new ones, and keeping the stored byte form in step.
#include "SyncMultiValueIds.h"

#include "ContactXMLItem.h"
#include "EMailItem.h"
#include "InstantMessageItem.h"
#include "JointNameItem.h"
#include "PhoneItem.h"
#include "SocialItem.h"
#include "URLItem.h"

#include <QMutexLocker>

namespace {

// Keeps, for each kind of multi-value row, lists of ids that parallel the contact's filled rows.
// An item passed in only selects the kind; the rows counted come from the linked contact. Reads go
// through idsForMultiValueItem, which decodes the stored bytes or builds and stores fresh ids.
// Edits fetch that structure, change the copy and store it again with updateIdsForMultiValueItem.
// All kinds draw new ids from the one counter behind nextId. The array order here fixes the target
// numbers 0, 1 and 2.
const char *const kLocations[] = {"home", "office", "etc"};

// The count of filled fields of a location's slot object.
int filledFields(const vp::ManagedObject *rowObject)
{
    // Each class is tried in turn to reach its own count; null or another class falls through to
    // 0.
    if (auto *o = dynamic_cast<const PhoneItem *>(rowObject))
        return o->numberOfNonBlankField();
    if (auto *o = dynamic_cast<const EMailItem *>(rowObject))
        return o->numberOfNonBlankField();
    if (auto *o = dynamic_cast<const URLItem *>(rowObject))
        return o->numberOfNonBlankField();
    if (auto *o = dynamic_cast<const InstantMessageItem *>(rowObject))
        return o->numberOfNonBlankField();
    if (auto *o = dynamic_cast<const SocialItem *>(rowObject))
        return o->numberOfNonBlankField();
    return 0;
}

bool validTarget(int target, const SyncMultiValueIds::Ids &ids)
{
    // Measured against the structure, not a fixed 3: joint names have one list, so targets 1 and 2
    // are invalid for them.
    return target >= 0 && target < ids.size();
}

} // namespace

SyncMultiValueIds *SyncMultiValueIds::syncMultiValueIdsForContact(ContactXMLItem *contact)
{
    if (!contact)
        return nullptr;
    if (SyncMultiValueIds *existing = existingForContact(contact))
        return existing;
    auto *created = dynamic_cast<SyncMultiValueIds *>(insertInManagedObjectContext(contact->managedObjectContext()));
    // The link matters beyond the lookup: buildIds counts rows through contactXMLItem(), and
    // without a contact it would store empty lists.
    if (created)
        created->setContactXMLItem(contact);
    return created;
}

SyncMultiValueIds *SyncMultiValueIds::existingForContact(const ContactXMLItem *contact)
{
    return contact ? dynamic_cast<SyncMultiValueIds *>(contact->toOne(QStringLiteral("syncMultiValueIds"))) : nullptr;
}

int SyncMultiValueIds::targetForLocation(const QString &location)
{
    for (int i = 0; i < 3; ++i)
        if (location == QLatin1String(kLocations[i]))
            return i;
    return -1;
}

// A null item has no kind either, since dynamic_cast of null gives null.
std::optional<SyncMultiValueIds::Kind> SyncMultiValueIds::kindOf(const vp::ManagedObject *item)
{
    // The kind follows the exact class, so any location's slot object of a
    // kind selects the same attribute.
    if (dynamic_cast<const JointNameItem *>(item))
        return Kind{QStringLiteral("jointNameIds"), QString()};
    // The suffix is joined to a location to form a relationship key, here "homeUrlItems", so its
    // spelling counts and differs from the class name.
    if (dynamic_cast<const URLItem *>(item))
        return Kind{QStringLiteral("urlIds"), QStringLiteral("UrlItems")};
    if (dynamic_cast<const EMailItem *>(item))
        return Kind{QStringLiteral("emailIds"), QStringLiteral("EMailItems")};
    if (dynamic_cast<const InstantMessageItem *>(item))
        return Kind{QStringLiteral("imIds"), QStringLiteral("InstantMessageItems")};
    if (dynamic_cast<const PhoneItem *>(item))
        return Kind{QStringLiteral("phoneIds"), QStringLiteral("PhoneItems")};
    if (dynamic_cast<const SocialItem *>(item))
        return Kind{QStringLiteral("socialIds"), QStringLiteral("SocialItems")};
    return std::nullopt;
}

QString SyncMultiValueIds::propertyNameForMultiValueItem(const vp::ManagedObject *item)
{
    const std::optional<Kind> kind = kindOf(item);
    return kind ? kind->attribute : QString();
}

QList<qint64> SyncMultiValueIds::multivalueIdsForTarget(int target, const Ids &ids)
{
    return validTarget(target, ids) ? ids.at(target) : QList<qint64>();
}

void SyncMultiValueIds::removeMultivalueIdForTargetAtIndex(int target, Ids &ids, int index)
{
    if (validTarget(target, ids) && index >= 0 && index < ids[target].size())
        ids[target].removeAt(index);
}

void SyncMultiValueIds::removeMultivalueIdForTargetOfId(int target, Ids &ids, qint64 id)
{
    // Drops every occurrence of the id and does nothing when it is absent.
    if (validTarget(target, ids))
        ids[target].removeAll(id);
}

void SyncMultiValueIds::addMultivalueIdForTarget(int target, Ids &ids, qint64 id)
{
    if (validTarget(target, ids))
        ids[target].append(id);
}

void SyncMultiValueIds::insertMultivalueIdForTarget(int target, Ids &ids, qint64 id, int index)
{
    // An index equal to the size is allowed and appends; removal by index must stay below the
    // size.
    if (validTarget(target, ids) && index >= 0 && index <= ids[target].size())
        ids[target].insert(index, id);
}

// A read can change the object: with nothing stored it builds ids, advances the counter and writes
// the attribute. The query methods below share this effect.
std::optional<SyncMultiValueIds::Ids> SyncMultiValueIds::idsForMultiValueItem(const vp::ManagedObject *item)
{
    const std::optional<Kind> kind = kindOf(item);
    if (!kind)
        return std::nullopt;
    const QVariant stored = valueForKey(kind->attribute);
    // Stored bytes that fail to decode give nothing and are left in place rather than rebuilt
    // here.
    if (stored.isValid() && !stored.isNull())
        return SyncIdArchive::decode(stored.toByteArray());
    return buildIdsForObject(item);
}

QList<qint64> SyncMultiValueIds::multiValueIdsForTarget(int target, const vp::ManagedObject *item)
{
    const std::optional<Ids> ids = idsForMultiValueItem(item);
    return ids ? multivalueIdsForTarget(target, *ids) : QList<qint64>();
}

std::optional<qint64> SyncMultiValueIds::multiValueIdForTarget(int target, const vp::ManagedObject *item, int index)
{
    const QList<qint64> list = multiValueIdsForTarget(target, item);
    if (index < 0 || index >= list.size())
        return std::nullopt;
    return list.at(index);
}

bool SyncMultiValueIds::hasMultiValueId(std::optional<qint64> id, int target, const vp::ManagedObject *item)
{
    return id && multiValueIdsForTarget(target, item).contains(*id);
}

bool SyncMultiValueIds::hasMultiValueId(std::optional<qint64> id, const vp::ManagedObject *item)
{
    if (!id)
        return false;
    const std::optional<Ids> ids = idsForMultiValueItem(item);
    if (!ids)
        return false;
    // Joint names have no lists 1 and 2; the helper answers those with an empty list.
    for (int target = 0; target < 3; ++target)
        if (multivalueIdsForTarget(target, *ids).contains(*id))
            return true;
    return false;
}

void SyncMultiValueIds::insertNewMultiValueIdForTarget(int target, const vp::ManagedObject *item, int index)
{
    // Fetched before nextId() is called, so that if this builds the lists, the inserted id is
    // newer than all of theirs.
    std::optional<Ids> ids = idsForMultiValueItem(item);
    if (!ids)
        return;
    insertMultivalueIdForTarget(target, *ids, nextId(), index);
    updateIdsForMultiValueItem(item, ids);
}

void SyncMultiValueIds::addMultiValueIdForTarget(int target, const vp::ManagedObject *item)
{
    // With an unreadable attribute no id is used up and the stored bytes stay as they are, unlike
    // the removals below.
    std::optional<Ids> ids = idsForMultiValueItem(item);
    if (!ids)
        return;
    addMultivalueIdForTarget(target, *ids, nextId());
    updateIdsForMultiValueItem(item, ids);
}

void SyncMultiValueIds::removeMultiValueIdForTargetAtIndex(int target, const vp::ManagedObject *item, int index)
{
    // An unreadable structure is stored as none: the next read builds anew.
    std::optional<Ids> ids = idsForMultiValueItem(item);
    if (ids)
        removeMultivalueIdForTargetAtIndex(target, *ids, index);
    updateIdsForMultiValueItem(item, ids);
}

void SyncMultiValueIds::removeMultiValueIdForTargetOfId(int target, const vp::ManagedObject *item, qint64 id)
{
    std::optional<Ids> ids = idsForMultiValueItem(item);
    if (ids)
        removeMultivalueIdForTargetOfId(target, *ids, id);
    updateIdsForMultiValueItem(item, ids);
}

void SyncMultiValueIds::updateIdsForMultiValueItem(const vp::ManagedObject *item, const std::optional<Ids> &ids)
{
    const std::optional<Kind> kind = kindOf(item);
    if (!kind)
        return;
    setValueForKey(ids ? QVariant(SyncIdArchive::encode(*ids)) : QVariant(), kind->attribute);
}

SyncMultiValueIds::Ids SyncMultiValueIds::buildIds(const Kind &kind)
{
    const ContactXMLItem *contact = contactXMLItem();
    // An empty suffix marks joint names, which have a single list and no locations.
    if (kind.itemsSuffix.isEmpty()) {
        const auto *joint = contact ? dynamic_cast<const JointNameItem *>(contact->toOne(QStringLiteral("jointNameItems")))
                                    : nullptr;
        return Ids{newIdsWithCount(joint ? joint->numberOfValidItems() : 0)};
    }
    // Home, office, other, slot by slot: each id greater than the last.
    Ids ids;
    // With lastId 4, two filled home rows, no office rows and one other row, the result is {{5,
    // 6}, {}, {7}}. A missing slot object still adds an empty list, so the later targets keep
    // their places.
    for (const char *location : kLocations) {
        const vp::ManagedObject *rowObject =
            contact ? contact->toOne(QString::fromLatin1(location) + kind.itemsSuffix) : nullptr;
        ids.append(newIdsWithCount(rowObject ? filledFields(rowObject) : 0));
    }
    return ids;
}

std::optional<SyncMultiValueIds::Ids> SyncMultiValueIds::buildIdsForObject(const vp::ManagedObject *item)
{
    const std::optional<Kind> kind = kindOf(item);
    if (!kind)
        return std::nullopt;
    const Ids ids = buildIds(*kind);
    // Stored at once, so the next read returns these same ids instead of drawing new ones.
    updateIdsForMultiValueItem(item, ids);
    return ids;
}

QList<qint64> SyncMultiValueIds::newIdsWithCount(int count)
{
    QList<qint64> ids;
    for (int i = 0; i < count; ++i)
        ids.append(nextId());
    return ids;
}

qint64 SyncMultiValueIds::nextId()
{
    // Held over the read and the write of lastId, so that two callers cannot draw the same number.
    QMutexLocker locker(&m_lock);
    const QVariant stored = lastId();
    // Only an unset lastId yields id 0; resetIds stores 0 instead, so the first id after a reset
    // is 1.
    if (!stored.isValid() || stored.isNull()) {
        setLastIdValue(0);
        return 0;
    }
    const qint64 last = stored.toLongLong();
    // A stored 7 gives 8 and -1 gives 0, while anything below -1 restarts at 1.
    const qint64 next = last >= -1 ? last + 1 : 1;
    setLastIdValue(next);
    return lastIdValue();
}

// Clears one kind only and leaves lastId alone, so the ids built at the next read continue the
// count.
void SyncMultiValueIds::resetIdsForMultiValueItem(const vp::ManagedObject *item)
{
    updateIdsForMultiValueItem(item, std::nullopt);
}

void SyncMultiValueIds::resetIds()
{
    QMutexLocker locker(&m_lock);
    // Through the notifying setter, so that undoing the edit that cleared the
    // ids brings back lastId with them and no id is handed out twice.
    setLastIdValue(0);
    // Must name every attribute that kindOf can return: ids left behind could be handed out again
    // once the counter restarts.
    for (const char *key : {"socialIds", "imIds", "emailIds", "urlIds", "phoneIds", "jointNameIds"})
        setValueForKey(QVariant(), QString::fromLatin1(key));
}
