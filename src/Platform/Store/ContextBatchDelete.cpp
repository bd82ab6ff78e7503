// Deleting many objects at once (ManagedObjectContext::deleteObjects): the
// delete rules of every object reached, applied in passes over all of them,
// and one undo step that keeps each object's relationships as they were
// (moved out of the object, not copied) and the links the objects that stay
// lost. Its undo puts those back in one pass and registers the deletion again.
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
    std::vector<ManagedObject::Relations> relations;
    // The indexes of objects with each after what it cascaded to.
    std::vector<quint32> undoOrder;
    std::vector<StayerLink> links;
    std::vector<StayerList> lists;
};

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
    for (ManagedObject *root : roots) {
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
                for (qsizetype k = members.size(); k-- > 0;)
                    stack.emplace_back(members[k], -1);
            }
        }
        if (!plain)
            break;
    }
    if (!plain)
        return false;
    pending.reserve(pending.size() + order.size());
    changed.reserve(changed.size() + order.size());
    // Marked deleted, with their values and links as last saved kept for a
    // rollback, before any link changes.
    for (ManagedObject *o : order) {
        o->prepareForDeletion();
        willModify(o, AllParts);
        o->m_deleted = true;
        if (!o->m_pendingDelete) {
            markPending(o);
            o->m_pendingDelete = true;
        }
        o->m_updated = false;
    }
    // Each object's relationships leave it whole; the objects that stay
    // lose their links to it. Links among the deleted objects need nothing
    // more: each of them leaves its own.
    const bool undoable = recordsUndo() && q->m_undoManager->isUndoRegistrationEnabled();
    std::shared_ptr<DeletedBatch> batch = undoable ? std::make_shared<DeletedBatch>() : nullptr;
    if (batch)
        batch->relations.reserve(order.size());
    StayerLists lists;
    const bool observed = !keyObservers.isEmpty();
    for (ManagedObject *o : order) {
        const auto &rels = o->entity()->relationships();
        ManagedObject::Relations before = std::exchange(o->m_relations, ManagedObject::Relations(rels.size()));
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
        if (batch)
            batch->relations.push_back(std::move(before));
    }
    dropDeletedMembers(lists, batch.get(), mark);
    if (batch) {
        batch->roots = std::move(deletedRoots);
        batch->objects = std::move(order);
        batch->undoOrder = std::move(after);
        registerUndo([this, batch] { undeleteBatch(*batch); });
    }
    return true;
}

void ManagedObjectContext::Impl::undeleteBatch(DeletedBatch &batch)
{
    const bool observed = !keyObservers.isEmpty();
    ++undoSuppressed;
    // Back in the order deleteObject's undo steps run: each object before
    // what it cascaded to, the last deleted first.
    for (auto at = batch.undoOrder.rbegin(); at != batch.undoOrder.rend(); ++at) {
        const size_t k = *at;
        ManagedObject *o = batch.objects[k];
        ManagedObject::Relations &before = batch.relations[k];
        const bool wasDeleted = o->m_deleted;
        q->undeleteObject(o);
        const bool untouched = wasDeleted && std::all_of(o->m_relations.begin(), o->m_relations.end(), [](const auto &s) {
            return !s.one && s.many.isEmpty();
        });
        const auto &rels = o->entity()->relationships();
        if (!untouched) {
            // Linked again since its deletion: each relationship is set as it
            // was, its inverses following.
            for (size_t i = 0; i < rels.size(); ++i) {
                if (rels[i].toMany)
                    setMany(o, int(i), before[i].many);
                else
                    setOne(o, int(i), before[i].one);
            }
            continue;
        }
        o->m_relations = std::move(before);
        if (observed)
            for (size_t i = 0; i < rels.size(); ++i) {
                const auto &slot = o->m_relations[i];
                if (rels[i].toMany ? slot.many.isEmpty() : !slot.one)
                    continue;
                o->willChangeValueForKey(rels[i].name);
                o->didChangeValueForKey(rels[i].name);
            }
    }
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
