// Internal: the state of a managed-object context and the graph changes that
// the context, its fetches, ContextAccess and ManagedObject's members share.
#pragma once

#include "Platform/Store/ManagedObjectContext.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/BlockArena.h"
#include "ContextAccess.h"
#include "KeyTable.h"
#include "Platform/Store/StoreErrors.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <future>
#include <optional>
#include <typeinfo>

namespace vp {

struct ManagedObjectContext::Impl {
    ManagedObjectContext *q = nullptr;
    std::vector<std::unique_ptr<ManagedObject>> owned;
    // Fetchable objects per entity index, in registration order (may hold
    // unregistered objects until compacted).
    std::vector<std::vector<ManagedObject *>> byEntity;
    KeyTable<ManagedObject> permanent;
    KeyTable<ManagedObject> temporary;
    qint64 nextTemporary = 1;
    // Objects changed since the last save, in the order they first changed.
    std::vector<ManagedObject *> changed;
    // Since the last processPendingChanges.
    std::vector<ManagedObject *> pending;
    // The objects a store load made since the last finish, which awake
    // then.
    std::vector<ManagedObject *> loadedSinceFinish;
    // The objects a worker made, taken in since the last finish: each has
    // its ID and awakes as its rows are taken in, and fetches find them,
    // per entity index, once the load is finished (see
    // ContextAccess::adoptLoadedObject).
    std::vector<ManagedObject *> adoptedSinceFinish;
    std::vector<std::vector<ManagedObject *>> unlisted;
    // Where a store load places the objects it makes and their blocks; made
    // by the load's first object, dropped when the load ends (the chunks
    // stay as long as their blocks).
    std::unique_ptr<BlockArena> loadArena;
    bool notificationScheduled = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    int undoSuppressed = 0;
    QVariantMap pendingMetadata;
    bool metadataChanged = false;
    QHash<int, KeyObserver> keyObservers;
    int nextObserver = 1;
    bool inRollback = false;
    // Rows left in the file at open: the deferred entities by index, the
    // relationships (by entity and relationship index) that may lead to
    // them, the error of a failed read of them, and what runs after it.
    std::vector<char> deferredEntity;
    std::vector<std::vector<char>> relationLeadsToDeferred;
    std::optional<Error> deferredError;
    std::function<void()> afterDeferredLoad;
    // The read of those rows running on a worker thread, if one was started,
    // and the flag that stops it (see ReadCancel).
    std::optional<std::future<PersistentStore::DeferredRows>> backgroundRows;
    std::shared_ptr<std::atomic<bool>> backgroundCancelled;
    // The worker's rows once there, taken in a slice per turn of the event
    // loop until the last (see ManagedObjectContext::takeInBackgroundRows).
    std::optional<PersistentStore::DeferredRows> takingIn;
    // Set when a slice took the last of those rows in: the read's finish
    // (making the objects fetchable, the load handler) is a slice of its own.
    bool takenInWhole = false;
    // Set while such a take-in finishes: its worker gave the memory its
    // read left free back already.
    bool memoryGivenBack = false;
    // Told on the context's thread once the worker's rows are there, before
    // they are taken in (see whenBackgroundRowsRead).
    std::vector<std::function<void()>> rowsReadWaiters;
    // The thread the context was made on, the only one that may use it.
    QThread *thread = nullptr;

    // Before an object changes its relationships (or is deleted): the rows
    // they may lead to are read first, even under a hold.
    void needForChange(const ManagedObject *o) const
    {
        if (q->m_deferredPending && o)
            q->loadDeferredForChange(o->entity());
    }

    // The class of each entity, looked up once per context (a store read
    // makes tens of thousands of objects of a handful of entities).
    struct FactorySlot {
        bool resolved = false;
        ManagedObjectFactory factory;
    };
    std::vector<FactorySlot> factories;
    // The default value of each attribute, by entity index: the values a new
    // object starts with, set in one step.
    std::vector<std::vector<QVariant>> defaults;

    const QVariant *defaultValues(const EntityDescription *entity)
    {
        if (entity->model() != q->m_model.get() || entity->index() < 0)
            return nullptr;
        const size_t ei = size_t(entity->index());
        if (ei >= defaults.size())
            defaults.resize(ei + 1);
        std::vector<QVariant> &values = defaults[ei];
        const auto &attrs = entity->attributes();
        if (values.size() != attrs.size()) {
            values.clear();
            values.reserve(attrs.size());
            for (const auto &a : attrs)
                values.push_back(a.defaultValue);
        }
        return values.data();
    }

    // The same defaults as one block of values, which a new object copies
    // (a copy of bytes and shared texts) rather than building its own.
    std::vector<std::unique_ptr<AttributeValues>> defaultBlocks;

    const AttributeValues *defaultBlock(const EntityDescription *entity)
    {
        const QVariant *values = defaultValues(entity);
        if (!values)
            return nullptr;
        const size_t ei = size_t(entity->index());
        if (ei >= defaultBlocks.size())
            defaultBlocks.resize(ei + 1);
        std::unique_ptr<AttributeValues> &block = defaultBlocks[ei];
        const qsizetype n = qsizetype(entity->attributes().size());
        if (!block || block->size() != n) {
            block = std::make_unique<AttributeValues>();
            block->assign(values, n);
        }
        return block.get();
    }

    // The store's identifier, made once and shared by the IDs of its objects.
    ObjectID::StoreIdentifier storeIdentifier;
    const ObjectID::StoreIdentifier &sharedIdentifier(const QString &text)
    {
        if (storeIdentifier.text() != text)
            storeIdentifier = ObjectID::StoreIdentifier(text);
        return storeIdentifier;
    }

    // A new object of the entity: its attributes empty, or the entity's
    // attribute values when given (one for each attribute).
    ManagedObject *make(const EntityDescription *entity, const QVariant *values = nullptr,
                        const AttributeValues *start = nullptr)
    {
        ManagedObject *o = nullptr;
        if (entity->model() == q->m_model.get() && entity->index() >= 0) {
            const size_t ei = size_t(entity->index());
            if (ei >= factories.size())
                factories.resize(ei + 1);
            FactorySlot &slot = factories[ei];
            if (!slot.resolved) {
                slot.factory = managedObjectClass(entity->model()->name(), entity->name());
                slot.resolved = true;
            }
            o = construct(slot.factory, entity, values, start);
        } else {
            o = construct(managedObjectClass(entity->model()->name(), entity->name()), entity, values, start);
        }
        owned.emplace_back(o);
        o->m_context = q;
        return o;
    }

    // An object of entity's class (a plain one without a factory) with its
    // values, in no context yet: this touches nothing of a context, so a
    // worker thread may make objects for one.
    static ManagedObject *construct(const ManagedObjectFactory &factory, const EntityDescription *entity,
                                    const QVariant *values, const AttributeValues *start = nullptr)
    {
        ManagedObject *o = factory ? factory() : nullptr;
        if (!o)
            o = new ManagedObject;
        o->setEntity(entity);
        if (start)
            o->m_attributes = *start;
        else if (values)
            o->m_attributes.assign(values, qsizetype(entity->attributes().size()));
        else
            o->m_attributes.reset(qsizetype(entity->attributes().size()));
        o->m_relations = ManagedObject::Relations(entity->relationships().size());
        return o;
    }

    void registerObject(ManagedObject *o)
    {
        if (o->m_registered)
            return;
        o->m_registered = true;
        byEntity[size_t(o->entity()->index())].push_back(o);
    }

    void scheduleNotification()
    {
        if (notificationScheduled)
            return;
        notificationScheduled = true;
        if (QCoreApplication::instance()) {
            std::weak_ptr<bool> weak = alive;
            ManagedObjectContext *ctx = q;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [weak, ctx] {
                    if (weak.lock())
                        ctx->processPendingChanges();
                },
                Qt::QueuedConnection);
        }
    }

    void markPending(ManagedObject *o)
    {
        if (!(o->m_pendingInsert || o->m_pendingUpdate || o->m_pendingDelete))
            pending.push_back(o);
    }

    void noteChanged(ManagedObject *o)
    {
        if (!o->m_inserted && !o->m_deleted && !o->m_updated && !o->m_committed)
            changed.push_back(o);
    }

    // What a change touches: attributes (each saves its own value, see
    // saveAttribute) or relationships.
    enum Parts { AttributeParts = 1, RelationParts = 2, AllParts = 3 };

    // Before any change of a stored object: mark it changed and keep its
    // relationships as last saved when the change touches them (once, on
    // their first change).
    void willModify(ManagedObject *o, int parts)
    {
        if (!o->m_inserted) {
            if (!o->m_committed) {
                noteChanged(o);
                o->m_committed = std::make_unique<ManagedObject::Snapshot>();
            }
            ManagedObject::Snapshot &snap = *o->m_committed;
            if ((parts & RelationParts) && !snap.savedRelations()) {
                snap.relations = o->m_relations;
                snap.hasRelations = true;
                snap.deletedWith.reset();
            }
        }
        if (!o->m_inserted && !o->m_deleted) {
            if (!o->m_updated) {
                o->m_updated = true;
            }
            if (!o->m_pendingUpdate) {
                markPending(o);
                o->m_pendingUpdate = true;
            }
        }
        scheduleNotification();
    }

    // Whether registerUndo would pass an action on now.
    bool recordsUndo() const { return !undoSuppressed && q->m_undoManager && !inRollback; }

    // The action is made into a std::function (an allocation for most
    // captures) only when the undo manager will keep it.
    template <typename Action>
    void registerUndo(Action &&action)
    {
        if (undoSuppressed || !q->m_undoManager || inRollback || !q->m_undoManager->isUndoRegistrationEnabled())
            return;
        q->m_undoManager->registerUndo(q, std::function<void()>(std::forward<Action>(action)));
    }

    // Changes of an object inserted in the innermost open undo group need no
    // undo step of their own: undoing that group deletes the object, and redo
    // brings it back with the values and links it had. An import that fills
    // many new contacts would otherwise keep a step for every value.
    template <typename Action>
    void registerUndoFor(ManagedObject *o, Action &&action)
    {
        if (o->m_insertUndoGroup != 0 && q->m_undoManager && !q->m_undoManager->isUndoing()
            && !q->m_undoManager->isRedoing() && o->m_insertUndoGroup == q->m_undoManager->openGroupSerial())
            return;
        registerUndo(std::forward<Action>(action));
    }

    void notifyKey(ManagedObject *o, const QString &key)
    {
        if (keyObservers.isEmpty())
            return;
        const auto observers = keyObservers; // observers may remove themselves
        for (const auto &obs : observers)
            obs(o, key);
    }

    // --- attributes ---

    void setAttribute(ManagedObject *o, int index, const QVariant &value, bool notify)
    {
        QVariant old = o->m_attributes.at(index);
        if (old.metaType() == value.metaType() && valuesEqual(old, value))
            return;
        const QString &key = o->entity()->attributes()[size_t(index)].name;
        if (notify)
            o->willChangeValueForKey(key);
        const bool transient = o->entity()->attributes()[size_t(index)].transient;
        if (!transient)
            willModify(o, AttributeParts);
        // Transient values are kept once the object has changed otherwise, so
        // that a rollback restores them with the rest.
        if (o->m_committed && !o->m_committed->savedAttribute(index))
            o->m_committed->attributes.emplace_back(index, old);
        o->m_attributes.set(index, value);
        if (notify) {
            registerUndoFor(o, [o, key, old] { o->setValueForKey(old, key); });
            o->didChangeValueForKey(key);
        }
    }

    // --- relationships ---

    const RelationshipDescription &rel(ManagedObject *o, int index) const
    {
        return o->entity()->relationships()[size_t(index)];
    }

    int inverseIndex(ManagedObject *target, const RelationshipDescription &r) const
    {
        if (!r.inverse || !target)
            return -1;
        return target->entity()->relationshipIndex(r.inverse->name);
    }

    // Changes only this side, with change tracking and notification.
    void rawSetOne(ManagedObject *o, int index, ManagedObject *target)
    {
        auto &slot = o->m_relations[size_t(index)];
        if (slot.one == target)
            return;
        const QString &key = rel(o, index).name;
        o->willChangeValueForKey(key);
        willModify(o, RelationParts);
        slot.one = target;
        o->didChangeValueForKey(key);
    }

    // knownAbsent: the caller knows member is not in the list, which spares
    // the membership test (and the index a large list builds for it).
    void rawAddMany(ManagedObject *o, int index, ManagedObject *member, int position = -1, bool knownAbsent = false)
    {
        auto &slot = o->m_relations[size_t(index)];
        if (!knownAbsent && slot.many.contains(member))
            return;
        const QString &key = rel(o, index).name;
        o->willChangeValueForKey(key);
        willModify(o, RelationParts);
        if (position < 0 || position > slot.many.size())
            slot.many.append(member);
        else
            slot.many.insert(position, member);
        o->didChangeValueForKey(key);
    }

    void rawRemoveMany(ManagedObject *o, int index, ManagedObject *member)
    {
        auto &slot = o->m_relations[size_t(index)];
        if (!slot.many.contains(member))
            return;
        const QString &key = rel(o, index).name;
        o->willChangeValueForKey(key);
        willModify(o, RelationParts);
        // After willModify: its snapshot keeps the list as it was.
        slot.many.removeOne(member);
        o->didChangeValueForKey(key);
    }

    // Links o -> target on the inverse side of relationship index.
    void linkInverse(ManagedObject *o, int index, ManagedObject *target)
    {
        const int inv = inverseIndex(target, rel(o, index));
        if (inv < 0)
            return;
        const RelationshipDescription &ir = rel(target, inv);
        if (ir.toMany) {
            // An object inserted since the last save gained every link through
            // these paired changes: it is in target's list only when its own
            // side names target already, which setOne has ruled out. Filling
            // a new book's entries appends millions of them this way.
            rawAddMany(target, inv, o, -1, o->m_inserted);
        } else {
            ManagedObject *previous = target->m_relations[size_t(inv)].one;
            if (previous && previous != o) {
                // The target moves away from its previous owner.
                const int back = inverseIndex(previous, ir);
                if (back >= 0) {
                    if (rel(previous, back).toMany)
                        rawRemoveMany(previous, back, target);
                    else if (previous->m_relations[size_t(back)].one == target)
                        rawSetOne(previous, back, nullptr);
                }
            }
            rawSetOne(target, inv, o);
        }
    }

    void unlinkInverse(ManagedObject *o, int index, ManagedObject *target)
    {
        const int inv = inverseIndex(target, rel(o, index));
        if (inv < 0)
            return;
        if (rel(target, inv).toMany)
            rawRemoveMany(target, inv, o);
        else if (target->m_relations[size_t(inv)].one == o)
            rawSetOne(target, inv, nullptr);
    }

    void setOne(ManagedObject *o, int index, ManagedObject *target)
    {
        needForChange(o);
        ManagedObject *old = o->m_relations[size_t(index)].one;
        if (old == target)
            return;
        const QString key = rel(o, index).name;
        if (old)
            unlinkInverse(o, index, old);
        if (target) {
            // For a one-to-many inverse, the target gains o; for one-to-one, the
            // target's previous partner loses it.
            linkInverse(o, index, target);
        }
        rawSetOne(o, index, target);
        registerUndoFor(o, [o, key, old] { o->setToOne(key, old); });
    }

    void addMany(ManagedObject *o, int index, ManagedObject *member, int position = -1)
    {
        needForChange(o);
        if (o->m_relations[size_t(index)].many.contains(member))
            return;
        const int inv = inverseIndex(member, rel(o, index));
        if (inv >= 0 && !rel(member, inv).toMany) {
            ManagedObject *previous = member->m_relations[size_t(inv)].one;
            if (previous && previous != o) {
                const int back = inverseIndex(previous, rel(member, inv));
                if (back >= 0)
                    rawRemoveMany(previous, back, member);
            }
            rawSetOne(member, inv, o);
        } else if (inv >= 0) {
            rawAddMany(member, inv, o);
        }
        rawAddMany(o, index, member, position);
    }

    void removeMany(ManagedObject *o, int index, ManagedObject *member)
    {
        needForChange(o);
        if (!o->m_relations[size_t(index)].many.contains(member))
            return;
        unlinkInverse(o, index, member);
        rawRemoveMany(o, index, member);
    }

    void setMany(ManagedObject *o, int index, const QList<ManagedObject *> &wanted)
    {
        needForChange(o);
        const QList<ManagedObject *> old = o->m_relations[size_t(index)].many;
        QList<ManagedObject *> target;
        QSet<ManagedObject *> targetSet;
        target.reserve(wanted.size());
        for (ManagedObject *m : wanted)
            if (m && !targetSet.contains(m)) {
                targetSet.insert(m);
                target.append(m);
            }
        if (old == target)
            return;
        const QSet<ManagedObject *> oldSet(old.begin(), old.end());
        ++undoSuppressed;
        for (ManagedObject *m : old)
            if (!targetSet.contains(m))
                removeMany(o, index, m);
        for (ManagedObject *m : target)
            if (!oldSet.contains(m))
                addMany(o, index, m);
        --undoSuppressed;
        if (rel(o, index).ordered && o->m_relations[size_t(index)].many != target) {
            const QString &key = rel(o, index).name;
            o->willChangeValueForKey(key);
            willModify(o, RelationParts);
            o->m_relations[size_t(index)].many = target;
            o->didChangeValueForKey(key);
        }
        const QString key = rel(o, index).name;
        registerUndo([o, key, old] { o->setToMany(key, old); });
    }

    // --- deletion ---

    void deleteObject(ManagedObject *o)
    {
        if (!o || o->m_deleted || !o->m_registered || o->m_context != q)
            return;
        needForChange(o);
        o->prepareForDeletion();
        willModify(o, AllParts);
        // Keep every relationship for undo before the rules change them, and
        // where the object stands in the ordered lists of the objects it
        // points to, so that an undo puts it back in its place.
        ManagedObject::Relations before = o->m_relations;
        std::vector<std::pair<int, qsizetype>> positions = orderedPositions(o);
        o->m_deleted = true;
        if (!o->m_pendingDelete) {
            markPending(o);
            o->m_pendingDelete = true;
        }
        o->m_updated = false;
        const auto &rels = o->entity()->relationships();
        // Cascaded deletions first, while their links are intact, so each
        // records (for undo) the link back to this object.
        // (before is this call's own copy: what the deletions change leaves it
        // as it is.)
        for (size_t i = 0; i < rels.size(); ++i) {
            if (rels[i].deleteRule != DeleteRule::Cascade)
                continue;
            if (!rels[i].toMany) {
                if (before[i].one)
                    deleteObject(before[i].one);
                continue;
            }
            for (ManagedObject *t : before[i].many)
                deleteObject(t);
        }
        ++undoSuppressed;
        for (size_t i = 0; i < rels.size(); ++i) {
            const RelationshipDescription &r = rels[i];
            if (r.deleteRule == DeleteRule::Deny || r.deleteRule == DeleteRule::NoAction)
                continue;
            if (!r.toMany) {
                if (o->m_relations[i].one)
                    setOne(o, int(i), nullptr);
                continue;
            }
            const QList<ManagedObject *> targets = o->m_relations[i].many.list();
            for (ManagedObject *t : targets)
                removeMany(o, int(i), t);
        }
        --undoSuppressed;
        // The undo step keeps before and positions themselves (no copy).
        registerUndo([this, o, before = std::move(before), positions = std::move(positions)] {
            q->undeleteObject(o);
            ++undoSuppressed;
            const auto &rels = o->entity()->relationships();
            for (size_t i = 0; i < rels.size(); ++i) {
                if (rels[i].toMany)
                    setMany(o, int(i), before[i].many);
                else
                    setOne(o, int(i), before[i].one);
            }
            for (const auto &[index, at] : positions)
                moveInInverse(o, index, before[size_t(index)].one, at);
            --undoSuppressed;
            registerUndo([this, o] { deleteObject(o); });
        });
    }

    // The deletion of many objects at once (ContextBatchDelete.cpp): false
    // when an object it reaches has a relationship whose delete rule leaves
    // links in place (deny, no action), which deleteObject handles one by one.
    bool deleteBatch(const QList<ManagedObject *> &roots);
    struct DeletedBatch;
    void undeleteBatch(DeletedBatch &batch);
    // Marks o changed before its deletion, its relationships as last saved
    // lent from taken's k-th when they are its own now (true then).
    bool lendSaved(ManagedObject *o, const std::shared_ptr<ManagedObject::DeletedRelations> &taken, size_t k);
    bool deletableInBatch(const EntityDescription *entity);
    // Asks for o's relationship block and snapshot (o itself read already).
    static void prefetchRelations(const ManagedObject *o);
    // The lists of objects staying that lose deleted members, each once.
    struct StayerLists {
        QSet<std::pair<ManagedObject *, int>> seen;
        std::vector<std::pair<ManagedObject *, int>> order;
    };
    void unlinkStayer(ManagedObject *gone, size_t index, ManagedObject *stayer, DeletedBatch *batch,
                      StayerLists &lists);
    void dropDeletedMembers(const StayerLists &lists, DeletedBatch *batch, quint8 mark);
    // Per entity index: 1 when every relationship cascades or nullifies, 2
    // when not, 0 while not looked at.
    std::vector<char> batchDeletable;
    // The serial of the deletion of many objects under way (1 to 255): the
    // objects it holds bear it. Past 255 every object's mark is cleared.
    quint8 deletionSerial = 0;

    // For each to-one relationship of o whose inverse is an ordered list:
    // the relationship's index and o's position in its target's list.
    std::vector<std::pair<int, qsizetype>> orderedPositions(ManagedObject *o) const
    {
        std::vector<std::pair<int, qsizetype>> out;
        const auto &rels = o->entity()->relationships();
        for (size_t i = 0; i < rels.size(); ++i) {
            ManagedObject *t = rels[i].toMany ? nullptr : o->m_relations[i].one;
            const int inv = inverseIndex(t, rels[i]);
            if (inv >= 0 && rel(t, inv).toMany && rel(t, inv).ordered)
                out.emplace_back(int(i), t->m_relations[size_t(inv)].many.indexOf(o));
        }
        return out;
    }

    // Moves o to the position in target's inverse list of relationship index
    // (to its end when the list is shorter now).
    void moveInInverse(ManagedObject *o, int index, ManagedObject *target, qsizetype at)
    {
        const int inv = inverseIndex(target, rel(o, index));
        if (inv < 0 || at < 0)
            return;
        const auto &list = target->m_relations[size_t(inv)].many;
        const qsizetype now = list.indexOf(o);
        if (now < 0 || now == std::min(at, list.size() - 1))
            return;
        rawRemoveMany(target, inv, o);
        rawAddMany(target, inv, o, int(at), true);
    }

    bool validate(Error *error)
    {
        QVariantList details;
        auto add = [&](long code, ManagedObject *o, const QString &key, const QString &what) {
            details.append(QVariant::fromValue(
                Error(QString::fromLatin1(CocoaErrorDomain), code, what,
                      {{QString::fromLatin1(ValidationObjectErrorKey), objectValue(o)},
                       {QString::fromLatin1(ValidationKeyErrorKey), key}})));
        };
        for (ManagedObject *o : changed) {
            if (o->m_deleted) {
                if (o->m_inserted)
                    continue;
                const auto &rels = o->entity()->relationships();
                for (size_t i = 0; i < rels.size(); ++i) {
                    if (rels[i].deleteRule != DeleteRule::Deny)
                        continue;
                    bool any = false;
                    if (rels[i].toMany) {
                        for (ManagedObject *t : o->m_relations[i].many)
                            any = any || !t->m_deleted;
                    } else {
                        any = o->m_relations[i].one && !o->m_relations[i].one->m_deleted;
                    }
                    if (any)
                        add(StoreError::ValidationRelationshipDeniedDelete, o, rels[i].name,
                            QStringLiteral("%1 cannot be deleted while its %2 is not empty.")
                                .arg(o->entity()->name(), rels[i].name));
                }
                continue;
            }
            const auto &attrs = o->entity()->attributes();
            for (size_t i = 0; i < attrs.size(); ++i)
                if (!attrs[i].optional && !attrs[i].transient && !o->m_attributes.isValid(qsizetype(i)))
                    add(StoreError::ValidationMissingMandatoryProperty, o, attrs[i].name,
                        QStringLiteral("%1.%2 is required.").arg(o->entity()->name(), attrs[i].name));
            const auto &rels = o->entity()->relationships();
            for (size_t i = 0; i < rels.size(); ++i)
                if (!rels[i].optional && (rels[i].toMany ? o->m_relations[i].many.isEmpty() : !o->m_relations[i].one))
                    add(StoreError::ValidationMissingMandatoryProperty, o, rels[i].name,
                        QStringLiteral("%1.%2 is required.").arg(o->entity()->name(), rels[i].name));
        }
        if (details.isEmpty())
            return true;
        if (details.size() == 1)
            return setError(error, details.first().value<Error>());
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), StoreError::ValidationMultipleErrors,
                                     QStringLiteral("Multiple validation errors occurred."),
                                     {{QString::fromLatin1(DetailedErrorsKey), details}}));
    }

    // Set when an object leaves the fetchable lists; compact() walks the
    // lists only then (a save of one change must not visit every object).
    bool needsCompact = false;

    void compact()
    {
        if (!needsCompact)
            return;
        needsCompact = false;
        for (auto &list : byEntity)
            list.erase(std::remove_if(list.begin(), list.end(), [](ManagedObject *o) { return !o->m_registered; }),
                       list.end());
    }

    void clearChangeState(ManagedObject *o)
    {
        o->m_committed.reset();
        o->m_inserted = false;
        o->m_updated = false;
    }
};

} // namespace vp
