// Deleting many objects at once (ManagedObjectContext::deleteObjects): the
// delete rules of every object reached, applied in passes over all of them,
// and one undo step that keeps each object's relationships as they were
// (moved out of the object, not copied) and the links the objects that stay
// lost. Its undo puts those back in one pass and registers the deletion again.
//
// The relationships taken are kept once: an object whose relationships were
// as last saved lends them to its snapshot too (ManagedObject::
// DeletedRelations), so a rollback finds them there, and the undo that gives
// them back leaves the object as if they had never changed. A deleted object
// is left with shared empty slots (Relations::emptyShared): a deletion of a
// big book's contacts reaches a million objects, and one allocation, copy or
// free for each of them is what such a deletion would otherwise spend.
#include "ManagedObjectContextImpl.h"

#include <QSet>

#include <memory>
#include <utility>

namespace vp {

struct ManagedObjectContext::Impl::DeletedBatch {
    // A to-one link that an object staying had to one deleted.
    struct StayerLink {
        ManagedObject *stayer;
        int index;
        ManagedObject *gone;
    };
    // The deleted members of a list of an object staying, with the
    // positions they had (ascending), so that the list comes back in order.
    struct StayerList {
        ManagedObject *stayer;
        int index;
        std::vector<std::pair<qsizetype, ManagedObject *>> removed;
    };
    // The objects asked for that this deletion deleted (a redo asks again).
    QList<ManagedObject *> roots;
    // Every object deleted, in the order deleted, and its relationships then.
    std::vector<ManagedObject *> objects;
    std::shared_ptr<ManagedObject::DeletedRelations> relations;
    // Whether the object's snapshot keeps its relationships as last saved
    // in relations (they were those when it was deleted).
    std::vector<bool> lent;
    // The indexes of objects with each after what it cascaded to.
    std::vector<quint32> undoOrder;
    std::vector<StayerLink> links;
    std::vector<StayerList> lists;
};

namespace {

// The object's first lines (its class, identity and the marks a deletion
// reads and writes).
void prefetchObject(const ManagedObject *o)
{
    __builtin_prefetch(o, 1);
    __builtin_prefetch(reinterpret_cast<const char *>(o) + 64, 1);
}

} // namespace

void ManagedObjectContext::Impl::prefetchRelations(const ManagedObject *o)
{
    if (const auto *first = o->m_relations.begin())
        __builtin_prefetch(first);
    if (o->m_committed)
        __builtin_prefetch(o->m_committed.get(), 1);
}

bool ManagedObjectContext::Impl::deletableInBatch(const EntityDescription *entity)
{
    if (entity->model() != q->m_model.get() || entity->index() < 0)
        return false;
    const size_t e = size_t(entity->index());
    if (e >= batchDeletable.size())
        batchDeletable.resize(e + 1, 0);
    if (!batchDeletable[e]) {
        bool plain = true;
        for (const auto &r : entity->relationships())
            plain = plain && (r.deleteRule == DeleteRule::Cascade || r.deleteRule == DeleteRule::Nullify);
        batchDeletable[e] = plain ? 1 : 2;
    }
    return batchDeletable[e] == 1;
}

void ManagedObjectContext::Impl::unlinkStayer(ManagedObject *gone, size_t index, ManagedObject *stayer,
                                              DeletedBatch *batch, StayerLists &lists)
{
    const int inv = inverseIndex(stayer, rel(gone, int(index)));
    if (inv < 0)
        return;
    if (rel(stayer, inv).toMany) {
        // Its list loses every deleted member in one pass, later.
        const std::pair<ManagedObject *, int> key {stayer, inv};
        if (!lists.seen.contains(key)) {
            lists.seen.insert(key);
            lists.order.push_back(key);
        }
        return;
    }
    if (stayer->m_relations[size_t(inv)].one != gone)
        return;
    rawSetOne(stayer, inv, nullptr);
    if (batch)
        batch->links.push_back({stayer, inv, gone});
}

void ManagedObjectContext::Impl::dropDeletedMembers(const StayerLists &lists, DeletedBatch *batch, quint8 mark)
{
    for (const auto &[stayer, index] : lists.order) {
        auto &slot = stayer->m_relations[size_t(index)];
        std::vector<std::pair<qsizetype, ManagedObject *>> removed;
        const QList<ManagedObject *> &members = slot.many.list();
        for (qsizetype i = 0; i < members.size(); ++i)
            if (members[i]->m_deletionMark == mark)
                removed.emplace_back(i, members[i]);
        if (removed.empty())
            continue;
        const QString &key = rel(stayer, index).name;
        stayer->willChangeValueForKey(key);
        willModify(stayer, RelationParts);
        slot.many.removeIf([mark](ManagedObject *m) { return m->m_deletionMark == mark; });
        stayer->didChangeValueForKey(key);
        if (batch)
            batch->lists.push_back({stayer, index, std::move(removed)});
    }
}

bool ManagedObjectContext::Impl::deleteBatch(const QList<ManagedObject *> &roots)
{
    if (++deletionSerial == 0) {
        for (const auto &o : owned)
            o->m_deletionMark = 0;
        deletionSerial = 1;
    }
    const quint8 mark = deletionSerial;
    const auto deletable = [this, mark](ManagedObject *o) {
        return o && !o->m_deleted && o->m_registered && o->m_context == q && o->m_deletionMark != mark;
    };
    // The objects reached, in the order deleteObject visits them: each
    // object, then what it cascades to, depth first.
    // Each object's index in that order, the object after what it cascades
    // to (the order deleteObject registers their undo steps in).
    std::vector<ManagedObject *> order;
    std::vector<quint32> after;
    QList<ManagedObject *> deletedRoots;
    // The objects to visit and, once visited, to place after what they reach.
    std::vector<std::pair<ManagedObject *, qint64>> stack;
    bool plain = true;
    // Objects lie far apart in memory: each pass asks for those a few
    // places ahead (the objects, then their relationship blocks).
    constexpr qsizetype Ahead = 8;
    order.reserve(size_t(roots.size()));
    after.reserve(size_t(roots.size()));
    for (qsizetype r = 0; r < roots.size(); ++r) {
        ManagedObject *root = roots[r];
        if (r + Ahead < roots.size())
            prefetchObject(roots[r + Ahead]);
        if (r + Ahead / 2 < roots.size())
            prefetchRelations(roots[r + Ahead / 2]);
        if (!deletable(root))
            continue;
        deletedRoots.append(root);
        stack.emplace_back(root, -1);
        while (plain && !stack.empty()) {
            const auto [o, visited] = stack.back();
            stack.pop_back();
            if (visited >= 0) {
                after.push_back(quint32(visited));
                continue;
            }
            if (!deletable(o))
                continue;
            needForChange(o);
            if (!deletableInBatch(o->entity())) {
                plain = false;
                break;
            }
            o->m_deletionMark = mark;
            stack.emplace_back(o, qint64(order.size()));
            order.push_back(o);
            const auto &rels = o->entity()->relationships();
            for (size_t i = rels.size(); i-- > 0;) {
                if (rels[i].deleteRule != DeleteRule::Cascade)
                    continue;
                const auto &slot = o->m_relations[i];
                if (!rels[i].toMany) {
                    if (slot.one)
                        stack.emplace_back(slot.one, -1);
                    continue;
                }
                const QList<ManagedObject *> &members = slot.many.list();
                for (qsizetype k = members.size(); k-- > 0;) {
                    prefetchObject(members[k]);
                    stack.emplace_back(members[k], -1);
                }
            }
        }
        if (!plain)
            break;
    }
    if (!plain)
        return false;
    pending.reserve(pending.size() + order.size());
    changed.reserve(changed.size() + order.size());
    const bool undoable = recordsUndo() && q->m_undoManager->isUndoRegistrationEnabled();
    std::shared_ptr<DeletedBatch> batch = undoable ? std::make_shared<DeletedBatch>() : nullptr;
    auto taken = std::make_shared<ManagedObject::DeletedRelations>();
    taken->relations.reserve(order.size());
    if (batch)
        batch->lent.resize(order.size());
    StayerLists lists;
    const bool observed = !keyObservers.isEmpty();
    scheduleNotification();
    // Each object in turn: marked deleted, its values as last saved kept
    // for a rollback (its relationships lent from taken when they are
    // those), its relationships leaving it whole, and the objects that stay
    // losing their links to it. Links among the deleted objects need nothing
    // more: each of them leaves its own. An object prepares for its deletion
    // with its own links in place (those of the objects deleted before it
    // are gone).
    for (size_t k = 0; k < order.size(); ++k) {
        ManagedObject *o = order[k];
        if (k + Ahead < order.size())
            prefetchObject(order[k + Ahead]);
        if (k + Ahead / 2 < order.size())
            prefetchRelations(order[k + Ahead / 2]);
        o->prepareForDeletion();
        if (lendSaved(o, taken, k) && batch)
            batch->lent[k] = true;
        o->m_deleted = true;
        if (!o->m_pendingDelete) {
            markPending(o);
            o->m_pendingDelete = true;
        }
        o->m_updated = false;
        const auto &rels = o->entity()->relationships();
        taken->relations.push_back(
            std::exchange(o->m_relations, ManagedObject::Relations::emptyShared(rels.size())));
        const ManagedObject::Relations &before = taken->relations.back();
        for (size_t i = 0; i < rels.size(); ++i) {
            const auto &slot = before[i];
            if (rels[i].toMany ? slot.many.isEmpty() : !slot.one)
                continue;
            if (observed) {
                o->willChangeValueForKey(rels[i].name);
                o->didChangeValueForKey(rels[i].name);
            }
            if (!rels[i].toMany) {
                if (slot.one->m_deletionMark != mark)
                    unlinkStayer(o, i, slot.one, batch.get(), lists);
                continue;
            }
            for (ManagedObject *t : slot.many)
                if (t->m_deletionMark != mark)
                    unlinkStayer(o, i, t, batch.get(), lists);
        }
    }
    dropDeletedMembers(lists, batch.get(), mark);
    if (batch) {
        batch->roots = std::move(deletedRoots);
        batch->objects = std::move(order);
        batch->relations = std::move(taken);
        batch->undoOrder = std::move(after);
        registerUndo([this, batch] { undeleteBatch(*batch); });
    }
    return true;
}

bool ManagedObjectContext::Impl::lendSaved(ManagedObject *o, const std::shared_ptr<ManagedObject::DeletedRelations> &taken,
                                           size_t k)
{
    // What willModify(o, AllParts) does, the relationships lent rather
    // than copied.
    if (o->m_inserted)
        return false;
    if (!o->m_committed) {
        noteChanged(o);
        o->m_committed = std::make_unique<ManagedObject::Snapshot>();
    }
    if (!o->m_pendingUpdate) {
        markPending(o);
        o->m_pendingUpdate = true;
    }
    ManagedObject::Snapshot &snap = *o->m_committed;
    if (snap.savedRelations())
        return false;
    snap.deletedWith = taken;
    snap.deletedAt = quint32(k);
    return true;
}

void ManagedObjectContext::Impl::undeleteBatch(DeletedBatch &batch)
{
    const bool observed = !keyObservers.isEmpty();
    ManagedObject::DeletedRelations &taken = *batch.relations;
    ++undoSuppressed;
    scheduleNotification();
    // Back in the order deleteObject's undo steps run: each object before
    // what it cascaded to, the last deleted first.
    constexpr size_t Ahead = 8;
    for (auto at = batch.undoOrder.rbegin(); at != batch.undoOrder.rend(); ++at) {
        const size_t k = *at;
        if (size_t(batch.undoOrder.rend() - at) > Ahead)
            prefetchObject(batch.objects[*(at + Ahead)]);
        ManagedObject *o = batch.objects[k];
        ManagedObject::Relations &before = taken.relations[k];
        const bool wasDeleted = o->m_deleted;
        if (wasDeleted && o->m_registered && batch.lent[k]) {
            // What undeleteObject does; its snapshot lends its relationships
            // from taken still, given back below, so it is not read.
            needForChange(o);
            o->m_deleted = false;
            o->m_updated = true;
            if (!o->m_pendingUpdate) {
                markPending(o);
                o->m_pendingUpdate = true;
            }
            o->m_pendingDelete = false;
        } else {
            q->undeleteObject(o);
        }
        const ManagedObject::Relations &now = o->m_relations;
        const bool untouched = wasDeleted && (now.isEmptyShared() || std::all_of(now.begin(), now.end(), [](const auto &s) {
            return !s.one && s.many.isEmpty();
        }));
        const auto &rels = o->entity()->relationships();
        if (!untouched) {
            // Linked again since its deletion: each relationship is set as it
            // was, its inverses following.
            for (size_t i = 0; i < rels.size(); ++i) {
                if (rels[i].toMany)
                    setMany(o, int(i), std::as_const(before)[i].many);
                else
                    setOne(o, int(i), std::as_const(before)[i].one);
            }
            before = ManagedObject::Relations();
            continue;
        }
        o->m_relations = std::move(before);
        if (observed)
            for (size_t i = 0; i < rels.size(); ++i) {
                const auto &slot = std::as_const(o->m_relations)[i];
                if (rels[i].toMany ? slot.many.isEmpty() : !slot.one)
                    continue;
                o->willChangeValueForKey(rels[i].name);
                o->didChangeValueForKey(rels[i].name);
            }
    }
    // The objects that lent their relationships have them back as they were
    // last saved.
    taken.givenBack = true;
    for (auto it = batch.links.rbegin(); it != batch.links.rend(); ++it)
        rawSetOne(it->stayer, it->index, it->gone);
    for (auto it = batch.lists.rbegin(); it != batch.lists.rend(); ++it) {
        // The members go back to their places among those that stayed.
        auto &slot = it->stayer->m_relations[size_t(it->index)];
        const QList<ManagedObject *> &now = slot.many.list();
        QList<ManagedObject *> merged;
        merged.reserve(now.size() + qsizetype(it->removed.size()));
        qsizetype next = 0;
        for (const auto &[at, member] : it->removed) {
            while (merged.size() < at && next < now.size())
                merged.append(now[next++]);
            merged.append(member);
        }
        while (next < now.size())
            merged.append(now[next++]);
        const QString &key = rel(it->stayer, it->index).name;
        it->stayer->willChangeValueForKey(key);
        willModify(it->stayer, RelationParts);
        slot.many = std::move(merged);
        it->stayer->didChangeValueForKey(key);
    }
    --undoSuppressed;
    registerUndo([this, roots = batch.roots] { q->deleteObjects(roots); });
}

void ManagedObjectContext::deleteObjects(const QList<ManagedObject *> &objects)
{
    if (d->deleteBatch(objects))
        return;
    for (ManagedObject *o : objects)
        deleteObject(o);
}

} // namespace vp
