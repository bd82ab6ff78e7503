// Stable identifiers of a contact's multi-value rows (phones, messaging,
// e-mail, URLs, social accounts in three locations, and the joint names).
// Slots are positions that move up when a row is deleted; these ids stay with
// their rows, so the Contacts sync can recognise rows it paired before. The
// card editor inserts an id when a row is added and removes it with the row;
// the sync and an exchange of address locations clear them all.
#pragma once

#include "SyncIdArchive.h"
#include "SyncMultiValueIdsBase.h"

#include <QRecursiveMutex>

#include <optional>

class SyncMultiValueIds : public SyncMultiValueIdsBase {
public:
    // One list of ids per target: home, office, other (joint names: one).
    using Ids = SyncIdArchive::IdLists;

    // The contact's object, created and linked when it has none; null for no contact.
    static SyncMultiValueIds *syncMultiValueIdsForContact(ContactXMLItem *contact);
    // The contact's object when it has one (the card edits only existing ids).
    static SyncMultiValueIds *existingForContact(const ContactXMLItem *contact);
    // The target of a location prefix: "home" 0, "office" 1, "etc" 2; -1 else.
    static int targetForLocation(const QString &location);
    // The attribute holding the ids of the object's kind ("phoneIds", ...);
    // empty for an object of no kind.
    static QString propertyNameForMultiValueItem(const vp::ManagedObject *item);

    // Helpers on a structure; out-of-range targets and indexes change nothing.
    static QList<qint64> multivalueIdsForTarget(int target, const Ids &ids);
    static void removeMultivalueIdForTargetAtIndex(int target, Ids &ids, int index);
    static void removeMultivalueIdForTargetOfId(int target, Ids &ids, qint64 id);
    static void addMultivalueIdForTarget(int target, Ids &ids, qint64 id);
    static void insertMultivalueIdForTarget(int target, Ids &ids, qint64 id, int index);

    // The structure of item's kind: decoded when stored, else built from the
    // contact's rows and stored. Nothing for an unreadable attribute or no kind.
    std::optional<Ids> idsForMultiValueItem(const vp::ManagedObject *item);
    QList<qint64> multiValueIdsForTarget(int target, const vp::ManagedObject *item);
    std::optional<qint64> multiValueIdForTarget(int target, const vp::ManagedObject *item, int index);
    bool hasMultiValueId(std::optional<qint64> id, int target, const vp::ManagedObject *item);
    bool hasMultiValueId(std::optional<qint64> id, const vp::ManagedObject *item);

    // Row edits of the card: a new id at a row (the id is used up even when
    // the index is out of range), a new id at the end, removal by row or id.
    void insertNewMultiValueIdForTarget(int target, const vp::ManagedObject *item, int index);
    void addMultiValueIdForTarget(int target, const vp::ManagedObject *item);
    void removeMultiValueIdForTargetAtIndex(int target, const vp::ManagedObject *item, int index);
    void removeMultiValueIdForTargetOfId(int target, const vp::ManagedObject *item, qint64 id);

    // Stores the structure (none clears the kind's attribute).
    void updateIdsForMultiValueItem(const vp::ManagedObject *item, const std::optional<Ids> &ids);
    std::optional<Ids> buildIdsForObject(const vp::ManagedObject *item);
    QList<qint64> newIdsWithCount(int count);
    qint64 nextId();
    void resetIdsForMultiValueItem(const vp::ManagedObject *item);
    void resetIds();

private:
    // The kind of an object: the attribute and the slot relationship suffix
    // ("PhoneItems"; empty for joint names). Null name for no kind.
    struct Kind {
        QString attribute;
        QString itemsSuffix;
    };
    static std::optional<Kind> kindOf(const vp::ManagedObject *item);
    Ids buildIds(const Kind &kind);

    QRecursiveMutex m_lock;
};
