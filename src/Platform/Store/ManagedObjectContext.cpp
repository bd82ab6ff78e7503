// The object graph: changes of objects with inverse maintenance, change
// tracking, undo registration, delete rules, fetching, saving and rollback.
#include "Platform/Store/ManagedObjectContext.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/BlockArena.h"
#include "Platform/Store/ContextAccess.h"
#include "Platform/Store/StoreErrors.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QUuid>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <optional>
#include <typeinfo>

namespace vp {

namespace {

// Objects by key. Keys are mostly small and dense (temporary keys count up
// from 1, a store's keys from 1 as objects were first saved), so they go to a
// table indexed by key while it stays within a few times the number of
// objects; far-off keys go to a hash.
class KeyTable {
public:
    void insert(qint64 key, ManagedObject *o)
    {
        if (key >= 0 && key < qint64(m_dense.size())) {
            if (!m_dense[size_t(key)])
                ++m_denseCount;
            m_dense[size_t(key)] = o;
            return;
        }
        if (key >= 0 && key < 2 * (m_denseCount + qint64(m_sparse.size())) + 1024) {
            m_dense.resize(std::max(size_t(key) + 1, m_dense.size() * 2));
            m_dense[size_t(key)] = o;
            ++m_denseCount;
            // Keys that now fall inside the table move into it.
            for (auto it = m_sparse.begin(); it != m_sparse.end();) {
                if (it.key() >= 0 && it.key() < qint64(m_dense.size())) {
                    m_dense[size_t(it.key())] = it.value();
                    ++m_denseCount;
                    it = m_sparse.erase(it);
                } else {
                    ++it;
                }
            }
            return;
        }
        m_sparse.insert(key, o);
    }
    void remove(qint64 key)
    {
        if (key >= 0 && key < qint64(m_dense.size())) {
            if (m_dense[size_t(key)]) {
                m_dense[size_t(key)] = nullptr;
                if (--m_denseCount == 0 && m_dense.size() > 4096)
                    m_dense = {}; // e.g. every temporary key after a save
            }
            return;
        }
        m_sparse.remove(key);
    }
    ManagedObject *value(qint64 key) const
    {
        if (key >= 0 && key < qint64(m_dense.size()))
            return m_dense[size_t(key)];
        return m_sparse.value(key);
    }
    // Makes room for keys below limit up front (a store about to be read
    // knows its next key); a limit far beyond any real store is ignored and
    // the table grows as keys come.
    void reserveBelow(qint64 limit)
    {
        constexpr qint64 MostReserved = qint64(1) << 22;
        if (limit > qint64(m_dense.size()) && limit <= MostReserved)
            m_dense.resize(size_t(limit));
    }
    void clear()
    {
        m_dense.clear();
        m_denseCount = 0;
        m_sparse.clear();
    }

private:
    std::vector<ManagedObject *> m_dense;
    qint64 m_denseCount = 0;
    QHash<qint64, ManagedObject *> m_sparse;
};

} // namespace

struct ManagedObjectContext::Impl {
    ManagedObjectContext *q = nullptr;
    std::vector<std::unique_ptr<ManagedObject>> owned;
    // Fetchable objects per entity index, in registration order (may hold
    // unregistered objects until compacted).
    std::vector<std::vector<ManagedObject *>> byEntity;
    KeyTable permanent;
    KeyTable temporary;
    qint64 nextTemporary = 1;
    // Objects changed since the last save, in the order they first changed.
    std::vector<ManagedObject *> changed;
    // Since the last processPendingChanges.
    std::vector<ManagedObject *> pending;
    std::vector<ManagedObject *> loadedSinceFinish;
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
    ManagedObject *make(const EntityDescription *entity, const QVariant *values = nullptr)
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
            if (slot.factory)
                o = slot.factory();
        } else if (ManagedObjectFactory f = managedObjectClass(entity->model()->name(), entity->name())) {
            o = f();
        }
        if (!o)
            o = new ManagedObject;
        owned.emplace_back(o);
        o->setEntity(entity);
        o->m_context = q;
        if (values)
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
            if ((parts & RelationParts) && !snap.hasRelations) {
                snap.relations = o->m_relations;
                snap.hasRelations = true;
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
            registerUndo([o, key, old] { o->setValueForKey(old, key); });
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
        const qsizetype at = slot.many.indexOf(member);
        if (at < 0)
            return;
        const QString &key = rel(o, index).name;
        o->willChangeValueForKey(key);
        willModify(o, RelationParts);
        slot.many.removeAt(at);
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
        registerUndo([o, key, old] { o->setToOne(key, old); });
    }

    void addMany(ManagedObject *o, int index, ManagedObject *member, int position = -1)
    {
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
        if (!o->m_relations[size_t(index)].many.contains(member))
            return;
        unlinkInverse(o, index, member);
        rawRemoveMany(o, index, member);
    }

    void setMany(ManagedObject *o, int index, const QList<ManagedObject *> &wanted)
    {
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
        o->prepareForDeletion();
        willModify(o, AllParts);
        // Keep every relationship for undo before the rules change them.
        const ManagedObject::Relations before = o->m_relations;
        o->m_deleted = true;
        if (!o->m_pendingDelete) {
            markPending(o);
            o->m_pendingDelete = true;
        }
        o->m_updated = false;
        const auto &rels = o->entity()->relationships();
        // Cascaded deletions first, while their links are intact, so each
        // records (for undo) the link back to this object.
        for (size_t i = 0; i < rels.size(); ++i) {
            if (rels[i].deleteRule != DeleteRule::Cascade)
                continue;
            const QList<ManagedObject *> targets = rels[i].toMany
                ? before[i].many.list()
                : (before[i].one ? QList<ManagedObject *>{before[i].one} : QList<ManagedObject *>{});
            for (ManagedObject *t : targets)
                deleteObject(t);
        }
        ++undoSuppressed;
        for (size_t i = 0; i < rels.size(); ++i) {
            const RelationshipDescription &r = rels[i];
            if (r.deleteRule == DeleteRule::Deny || r.deleteRule == DeleteRule::NoAction)
                continue;
            const QList<ManagedObject *> targets = r.toMany
                ? o->m_relations[i].many.list()
                : (o->m_relations[i].one ? QList<ManagedObject *>{o->m_relations[i].one} : QList<ManagedObject *>{});
            for (ManagedObject *t : targets) {
                if (r.toMany)
                    removeMany(o, int(i), t);
                else
                    setOne(o, int(i), nullptr);
            }
        }
        --undoSuppressed;
        registerUndo([this, o, before] {
            q->undeleteObject(o);
            ++undoSuppressed;
            const auto &rels = o->entity()->relationships();
            for (size_t i = 0; i < rels.size(); ++i) {
                if (rels[i].toMany)
                    setMany(o, int(i), before[i].many);
                else
                    setOne(o, int(i), before[i].one);
            }
            --undoSuppressed;
            registerUndo([this, o] { deleteObject(o); });
        });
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

ManagedObjectContext::ManagedObjectContext(std::shared_ptr<const ObjectModel> model)
    : m_model(std::move(model)), d(std::make_unique<Impl>())
{
    d->q = this;
    d->byEntity.resize(m_model->entities().size());
}

ManagedObjectContext::~ManagedObjectContext()
{
    *d->alive = false;
    if (m_undoManager)
        m_undoManager->removeAllActionsWithTarget(this);
}

// --- store ---

bool ManagedObjectContext::addStore(StoreType type, const QString &path, const StoreOptions &options, Error *error)
{
    if (m_store)
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), StoreError::PersistentStoreOperation,
                                     QStringLiteral("The context already has a store.")));
    auto store = PersistentStore::create(type, path, options);
    if (store->fileExists()) {
        if (!store->load(*this, error)) {
            ContextAccess::abortLoading(*this);
            return false;
        }
        // The store is the context's before the objects awake, so that
        // their IDs carry its identifier.
        m_store = std::move(store);
        ContextAccess::finishLoading(*this);
        d->metadataChanged = false;
        return true;
    }
    if (options.readOnly)
        return setError(error, storeFileError(FileNoSuchFileError,
                                              QStringLiteral("The file “%1” does not exist.").arg(path), path));
    store->m_identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    store->m_metadata = d->pendingMetadata;
    d->metadataChanged = true;
    m_store = std::move(store);
    // Objects already in the context keep their temporary identifiers until
    // the first save writes them.
    return true;
}

bool ManagedObjectContext::migrateStore(const QString &path, StoreType type, const StoreOptions &options, Error *error)
{
    if (QFileInfo::exists(path))
        return setError(error, storeFileError(FileWriteUnknownError,
                                              QStringLiteral("A file already exists at “%1”.").arg(path), path));
    auto store = PersistentStore::create(type, path, options);
    store->m_identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    store->m_metadata = metadata();
    StoreSaveRequest request;
    for (const auto &list : d->byEntity)
        for (ManagedObject *o : list)
            if (o->m_registered && !o->m_deleted)
                request.all.push_back(o);
    qint64 next = m_store ? m_store->m_nextKey : 1;
    QHash<ManagedObject *, qint64> assigned;
    for (ManagedObject *o : request.all)
        if (o->m_id.isTemporaryID())
            assigned.insert(o, 0);
    // New keys only for objects that never had one; stored objects keep theirs.
    for (ManagedObject *o : request.all)
        if (!o->m_id.isTemporaryID())
            next = std::max(next, o->m_id.key() + 1);
    const std::vector<ObjectID> previousIDs = [&] {
        std::vector<ObjectID> ids;
        for (ManagedObject *o : request.all)
            ids.push_back(o->m_id);
        return ids;
    }();
    for (ManagedObject *o : request.all)
        if (o->m_id.isTemporaryID())
            o->m_id = ObjectID(o->entity(), next++, false, d->sharedIdentifier(store->m_identifier));
        else
            o->m_id = ObjectID(o->entity(), o->m_id.key(), false, d->sharedIdentifier(store->m_identifier));
    store->m_nextKey = next;
    request.inserted = request.all;
    request.metadata = store->m_metadata;
    request.metadataChanged = true;
    if (!store->save(*this, request, error)) {
        for (size_t i = 0; i < request.all.size(); ++i)
            request.all[i]->m_id = previousIDs[i];
        QFile::remove(path); // the partial new file; nothing was there before
        return false;
    }
    // The new file holds the whole graph: nothing is pending any more.
    d->temporary.clear();
    d->permanent.clear();
    for (ManagedObject *o : request.all) {
        d->permanent.insert(o->m_id.key(), o);
        d->clearChangeState(o);
        o->m_pendingInsert = o->m_pendingUpdate = o->m_pendingDelete = false;
    }
    for (ManagedObject *o : d->changed)
        if (o->m_deleted) {
            o->m_registered = false;
            d->needsCompact = true;
            d->clearChangeState(o);
        }
    d->changed.clear();
    d->pending.clear();
    d->compact();
    m_store = std::move(store);
    d->metadataChanged = false;
    return true;
}

QVariantMap ManagedObjectContext::metadata() const
{
    return m_store ? m_store->m_metadata : d->pendingMetadata;
}

void ManagedObjectContext::setMetadata(const QVariantMap &metadata)
{
    if (m_store)
        m_store->m_metadata = metadata;
    else
        d->pendingMetadata = metadata;
    d->metadataChanged = true;
}

void ManagedObjectContext::setMetadataValue(const QString &key, const QVariant &value)
{
    QVariantMap m = metadata();
    if (value.isValid())
        m.insert(key, value);
    else
        m.remove(key);
    setMetadata(m);
}

// --- objects ---

ManagedObject *ManagedObjectContext::insertNewObject(const QString &entityName)
{
    const EntityDescription *entity = m_model->entity(entityName);
    if (!entity || entity->isAbstract())
        return nullptr;
    const QVariant *defaults = d->defaultValues(entity);
    ManagedObject *o = d->make(entity, defaults);
    const qint64 key = d->nextTemporary++;
    o->m_id = ObjectID(entity, key, true, m_store ? d->sharedIdentifier(m_store->identifier()) : ObjectID::StoreIdentifier());
    d->temporary.insert(key, o);
    if (!defaults) {
        const auto &attrs = entity->attributes();
        for (size_t i = 0; i < attrs.size(); ++i)
            o->m_attributes.set(qsizetype(i), attrs[i].defaultValue);
    }
    o->m_inserted = true;
    d->changed.push_back(o);
    d->registerObject(o);
    d->markPending(o);
    o->m_pendingInsert = true;
    d->scheduleNotification();
    o->awakeFromInsert();
    d->registerUndo([this, o] { deleteObject(o); });
    return o;
}

void ManagedObjectContext::deleteObject(ManagedObject *object)
{
    d->deleteObject(object);
}

void ManagedObjectContext::undeleteObject(ManagedObject *o)
{
    if (!o || !o->m_deleted || o->m_context != this)
        return;
    o->m_deleted = false;
    if (!o->m_registered)
        d->registerObject(o);
    if (!o->m_inserted)
        d->willModify(o, Impl::AllParts);
    if (o->m_pendingDelete) {
        o->m_pendingDelete = false;
    } else if (!o->m_pendingInsert && o->m_inserted) {
        d->markPending(o);
        o->m_pendingInsert = true;
    }
    if (std::find(d->changed.begin(), d->changed.end(), o) == d->changed.end())
        d->changed.push_back(o);
}

ManagedObject *ManagedObjectContext::objectWithID(const ObjectID &id) const
{
    if (id.isNull())
        return nullptr;
    ManagedObject *o = id.isTemporaryID() ? d->temporary.value(id.key()) : d->permanent.value(id.key());
    return o && o->entity() == id.entity() ? o : nullptr;
}

ManagedObject *ManagedObjectContext::objectWithURI(const QString &uri) const
{
    // x-vpstore://<store>/<Entity>/<t|p><key>
    const QStringList parts = uri.split(QLatin1Char('/'));
    if (parts.size() != 5 || parts[0] != QLatin1String("x-vpstore:") || parts[4].size() < 2)
        return nullptr;
    const EntityDescription *e = m_model->entity(parts[3]);
    bool ok = false;
    const qint64 key = parts[4].mid(1).toLongLong(&ok);
    if (!e || !ok)
        return nullptr;
    const bool temp = parts[4].startsWith(QLatin1Char('t'));
    ManagedObject *o = temp ? d->temporary.value(key) : d->permanent.value(key);
    if (!o || o->entity() != e)
        return nullptr;
    if (!temp && m_store && parts[2] != m_store->identifier())
        return nullptr;
    return o;
}

namespace {

// Objects of a large book lie far apart in memory, and reading one value of
// an object is a chain of dependent loads: the object, its attribute block,
// the value's slot, the text's characters. A scan asks for each link a few
// objects ahead of the one it evaluates, each stage once the previous link
// has had time to arrive, so that many objects' loads are under way at once.
constexpr size_t ObjectAhead = 16;
constexpr size_t CellsAhead = 12;
constexpr size_t SlotAhead = 8;
constexpr size_t TextAhead = 4;

} // namespace

Result<QList<ManagedObject *>> ManagedObjectContext::executeFetchRequest(const FetchRequest &request) const
{
    const EntityDescription *entity = m_model->entity(request.entityName);
    if (!entity)
        return Error(QString::fromLatin1(CocoaErrorDomain), StoreError::PersistentStoreOperation,
                     QStringLiteral("The model %1 has no entity named “%2”.").arg(m_model->name(), request.entityName));
    std::vector<const EntityDescription *> entities = request.includesSubentities
        ? entity->selfAndDescendants()
        : std::vector<const EntityDescription *>{entity};
    QList<ManagedObject *> out;
    const bool sorted = !request.sortDescriptors.isEmpty();
    const qsizetype wanted = request.fetchLimit > 0 && !sorted
        ? qsizetype(request.fetchLimit) + std::max(0, request.fetchOffset)
        : -1;
    const bool filtered = !request.predicate.isNull();
    auto selectable = [&](const ManagedObject *o) {
        return o->m_registered && !o->m_deleted && (request.includesPendingChanges || !o->m_inserted);
    };
    for (const EntityDescription *e : entities) {
        const std::vector<ManagedObject *> &list = d->byEntity[size_t(e->index())];
        if (list.empty())
            continue;
        // The keys the entity's class answers with stored values are resolved
        // once; objects of another class (should a factory change) are asked.
        const ManagedObject *first = list.front();
        const std::type_info &boundClass = typeid(*first);
        std::optional<ScanPredicate> scan;
        if (filtered) {
            scan.emplace(request.predicate, [first](const QString &key) { return first->storedAttributeIndex(key); });
            if (scan->storedAttributes().empty())
                scan.reset();
        }
        const int leading = scan ? scan->leadingAttribute() : -1;
        for (size_t i = 0; i < list.size(); ++i) {
            const size_t n = list.size();
            if (i + ObjectAhead < n) {
                const ManagedObject *ahead = list[i + ObjectAhead];
                __builtin_prefetch(ahead);
                __builtin_prefetch(&ahead->m_attributes);
                __builtin_prefetch(&ahead->m_registered);
            }
            // Only the value read for every object: the others are read for
            // some objects only, and their loads would compete with its loads.
            if (leading >= 0) {
                if (i + CellsAhead < n)
                    list[i + CellsAhead]->m_attributes.prefetchCell(leading);
                if (i + SlotAhead < n)
                    list[i + SlotAhead]->m_attributes.prefetchEntry(leading);
                if (i + TextAhead < n)
                    list[i + TextAhead]->m_attributes.prefetchText(leading);
            }
            ManagedObject *o = list[i];
            if (!selectable(o))
                continue;
            if (filtered) {
                const QVariant object = QVariant::fromValue(o);
                const bool match = scan && typeid(*o) == boundClass ? scan->evaluate(object, o->m_attributes)
                                                                     : request.predicate.evaluate(object);
                if (!match)
                    continue;
            }
            out.append(o);
            if (wanted >= 0 && out.size() >= wanted)
                break;
        }
        if (wanted >= 0 && out.size() >= wanted)
            break;
    }
    if (sorted)
        sortObjects(out, request.sortDescriptors);
    if (request.fetchOffset > 0)
        out = request.fetchOffset >= out.size() ? QList<ManagedObject *>{} : out.mid(request.fetchOffset);
    if (request.fetchLimit > 0 && out.size() > request.fetchLimit)
        out.resize(request.fetchLimit);
    return out;
}

QList<ManagedObject *> ManagedObjectContext::fetch(const QString &entityName, const Predicate &predicate,
                                                   const QList<SortDescriptor> &sort) const
{
    auto r = executeFetchRequest(FetchRequest(entityName, predicate, sort));
    return r ? *r : QList<ManagedObject *>{};
}

Result<int> ManagedObjectContext::countForFetchRequest(const FetchRequest &request) const
{
    FetchRequest plain = request;
    plain.sortDescriptors.clear();
    auto r = executeFetchRequest(plain);
    if (!r)
        return r.error();
    return int(r->size());
}

QList<ManagedObject *> ManagedObjectContext::registeredObjects() const
{
    QList<ManagedObject *> out;
    for (const auto &list : d->byEntity)
        for (ManagedObject *o : list)
            if (o->m_registered && !o->m_deleted)
                out.append(o);
    return out;
}

// --- changes ---

bool ManagedObjectContext::hasChanges() const
{
    for (ManagedObject *o : d->changed)
        if ((o->m_inserted && !o->m_deleted) || (o->m_deleted && !o->m_inserted) || o->m_updated)
            return true;
    return d->metadataChanged && m_store && m_store->m_created;
}

QList<ManagedObject *> ManagedObjectContext::insertedObjects() const
{
    QList<ManagedObject *> out;
    for (ManagedObject *o : d->changed)
        if (o->m_inserted && !o->m_deleted)
            out.append(o);
    return out;
}

QList<ManagedObject *> ManagedObjectContext::updatedObjects() const
{
    QList<ManagedObject *> out;
    for (ManagedObject *o : d->changed)
        if (o->m_updated && !o->m_inserted && !o->m_deleted)
            out.append(o);
    return out;
}

QList<ManagedObject *> ManagedObjectContext::deletedObjects() const
{
    QList<ManagedObject *> out;
    for (ManagedObject *o : d->changed)
        if (o->m_deleted && !o->m_inserted)
            out.append(o);
    return out;
}

void ManagedObjectContext::processPendingChanges()
{
    d->notificationScheduled = false;
    if (d->pending.empty())
        return;
    QVariantList inserted, updated, deleted;
    const std::vector<ManagedObject *> pending = std::move(d->pending);
    d->pending.clear();
    for (ManagedObject *o : pending) {
        if (o->m_pendingDelete && !o->m_pendingInsert)
            deleted.append(QVariant::fromValue(o));
        else if (o->m_pendingInsert && !o->m_pendingDelete)
            inserted.append(QVariant::fromValue(o));
        else if (o->m_pendingUpdate && !o->m_pendingInsert && !o->m_pendingDelete)
            updated.append(QVariant::fromValue(o));
        o->m_pendingInsert = o->m_pendingUpdate = o->m_pendingDelete = false;
    }
    if (inserted.isEmpty() && updated.isEmpty() && deleted.isEmpty())
        return;
    QVariantMap info;
    if (!inserted.isEmpty())
        info.insert(QString::fromLatin1(InsertedObjectsKey), inserted);
    if (!updated.isEmpty())
        info.insert(QString::fromLatin1(UpdatedObjectsKey), updated);
    if (!deleted.isEmpty())
        info.insert(QString::fromLatin1(DeletedObjectsKey), deleted);
    notificationCenter().postNotification(QString::fromLatin1(ManagedObjectContextObjectsDidChangeNotification), this,
                                          info);
}

bool ManagedObjectContext::save(Error *error)
{
    processPendingChanges();
    if (!m_store)
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), StoreError::PersistentStoreSave,
                                     QStringLiteral("The objects cannot be saved: the context has no store.")));
    if (m_store->isReadOnly())
        return setError(error, storeFileError(FileWriteNoPermissionError,
                                              QStringLiteral("The store “%1” is read-only.").arg(m_store->path()),
                                              m_store->path()));
    const bool anyObjects = std::any_of(d->changed.begin(), d->changed.end(), [](ManagedObject *o) {
        return (o->m_inserted && !o->m_deleted) || (o->m_deleted && !o->m_inserted) || o->m_updated;
    });
    if (!anyObjects && !d->metadataChanged && m_store->m_created) {
        // Nothing to write; drop bookkeeping of changes that cancelled out.
        for (ManagedObject *o : d->changed) {
            if (o->m_deleted) {
                o->m_registered = false;
                d->needsCompact = true;
            }
            d->clearChangeState(o);
        }
        d->changed.clear();
        d->compact();
        return true;
    }
    if (!d->validate(error))
        return false;
    notificationCenter().postNotification(QString::fromLatin1(ManagedObjectContextWillSaveNotification), this);
    {
        // willSave may change objects; those changes join this save.
        const std::vector<ManagedObject *> changedNow = d->changed;
        for (ManagedObject *o : changedNow)
            if (!o->m_deleted)
                o->willSave();
        processPendingChanges();
    }

    StoreSaveRequest request;
    std::vector<std::pair<ManagedObject *, ObjectID>> renamed;
    const qint64 nextBefore = m_store->m_nextKey;
    for (ManagedObject *o : d->changed) {
        if (o->m_inserted && !o->m_deleted) {
            renamed.emplace_back(o, o->m_id);
            o->m_id = ObjectID(o->entity(), m_store->m_nextKey++, false, d->sharedIdentifier(m_store->identifier()));
            request.inserted.push_back(o);
        } else if (o->m_deleted && !o->m_inserted) {
            request.deleted.push_back(o);
        } else if (o->m_updated && !o->m_deleted) {
            request.updated.push_back(o);
        }
    }
    // The binary store writes the whole graph; so does the SQLite store when
    // its file vanished since it was read (nothing is lost then).
    if (m_store->type() == StoreType::Binary || (m_store->m_created && !m_store->fileExists()))
        for (const auto &list : d->byEntity)
            for (ManagedObject *o : list)
                if (o->m_registered && !o->m_deleted)
                    request.all.push_back(o);
    request.metadata = m_store->m_metadata;
    request.metadataChanged = d->metadataChanged || !m_store->m_created;
    if (!m_store->save(*this, request, error)) {
        for (auto &[o, id] : renamed)
            o->m_id = id;
        m_store->m_nextKey = nextBefore;
        return false;
    }
    m_store->m_created = true;
    for (auto &[o, id] : renamed) {
        d->temporary.remove(id.key());
        d->permanent.insert(o->m_id.key(), o);
    }
    QVariantList inserted, updated, deleted;
    for (ManagedObject *o : request.inserted)
        inserted.append(QVariant::fromValue(o));
    for (ManagedObject *o : request.updated)
        updated.append(QVariant::fromValue(o));
    for (ManagedObject *o : request.deleted)
        deleted.append(QVariant::fromValue(o));
    for (ManagedObject *o : d->changed) {
        if (o->m_deleted) {
            o->m_registered = false;
            d->needsCompact = true;
            d->permanent.remove(o->m_id.key());
            if (o->m_id.isTemporaryID())
                d->temporary.remove(o->m_id.key());
        }
        d->clearChangeState(o);
    }
    const std::vector<ManagedObject *> saved = std::move(d->changed);
    d->changed.clear();
    d->metadataChanged = false;
    d->compact();
    for (ManagedObject *o : saved)
        if (!o->m_deleted)
            o->didSave();
    QVariantMap info;
    info.insert(QString::fromLatin1(InsertedObjectsKey), inserted);
    info.insert(QString::fromLatin1(UpdatedObjectsKey), updated);
    info.insert(QString::fromLatin1(DeletedObjectsKey), deleted);
    notificationCenter().postNotification(QString::fromLatin1(ManagedObjectContextDidSaveNotification), this, info);
    return true;
}

void ManagedObjectContext::rollback()
{
    d->inRollback = true;
    const std::vector<ManagedObject *> changed = std::move(d->changed);
    d->changed.clear();
    for (ManagedObject *o : changed) {
        if (o->m_inserted) {
            // Never saved: it leaves the context.
            o->m_registered = false;
            d->needsCompact = true;
            o->m_deleted = true;
            o->m_inserted = false;
            d->temporary.remove(o->m_id.key());
            continue;
        }
        if (o->m_committed) {
            for (const auto &[index, saved] : o->m_committed->attributes)
                o->m_attributes.set(index, saved);
            if (o->m_committed->hasRelations)
                o->m_relations = std::move(o->m_committed->relations);
        }
        o->m_deleted = false;
        if (!o->m_registered)
            d->registerObject(o);
        d->clearChangeState(o);
    }
    // Relationships of restored objects may still name objects that left.
    for (ManagedObject *o : changed) {
        if (!o->m_registered)
            continue;
        for (auto &slot : o->m_relations) {
            if (slot.one && !slot.one->m_registered)
                slot.one = nullptr;
            slot.many.removeIf([](ManagedObject *m) { return !m->m_registered; });
        }
    }
    for (ManagedObject *o : changed)
        o->m_pendingInsert = o->m_pendingUpdate = o->m_pendingDelete = false;
    d->pending.clear();
    d->compact();
    if (m_store)
        d->metadataChanged = false;
    d->inRollback = false;
    if (m_undoManager)
        m_undoManager->removeAllActionsWithTarget(this);
}

void ManagedObjectContext::setNotificationCenter(NotificationCenter *center)
{
    m_center = center;
}

NotificationCenter &ManagedObjectContext::notificationCenter() const
{
    return m_center ? *m_center : NotificationCenter::defaultCenter();
}

int ManagedObjectContext::addKeyObserver(KeyObserver observer)
{
    const int token = d->nextObserver++;
    d->keyObservers.insert(token, std::move(observer));
    return token;
}

void ManagedObjectContext::removeKeyObserver(int token)
{
    d->keyObservers.remove(token);
}

// --- ContextAccess ---

// Loads of at least this many objects give malloc's free memory back when they end.
constexpr size_t TrimAfterLoading = 10000;

ManagedObject *ContextAccess::makeLoadedObject(ManagedObjectContext &context, const EntityDescription *entity, qint64 key,
                                               const QVariant *values)
{
    auto *d = context.d.get();
    if (!d->loadArena)
        d->loadArena = std::make_unique<BlockArena>();
    ManagedObject *o = nullptr;
    {
        const BlockArena::Scope placed(d->loadArena.get());
        o = d->make(entity, values);
    }
    // The store's identifier joins the ID once the load is finished.
    o->m_id = ObjectID(entity, key, false);
    d->permanent.insert(key, o);
    d->registerObject(o);
    d->loadedSinceFinish.push_back(o);
    return o;
}

void ContextAccess::finishLoading(ManagedObjectContext &context)
{
    auto *d = context.d.get();
    const std::vector<ManagedObject *> loaded = std::move(d->loadedSinceFinish);
    d->loadedSinceFinish.clear();
    d->loadArena.reset();
    const ObjectID::StoreIdentifier store =
        context.m_store ? d->sharedIdentifier(context.m_store->identifier()) : ObjectID::StoreIdentifier();
    for (ManagedObject *o : loaded)
        o->m_id = ObjectID(o->entity(), o->m_id.key(), false, store);
    // The tables grew by doubling while the store was read; a book's objects
    // stay for as long as it is open.
    d->owned.shrink_to_fit();
    for (auto &list : d->byEntity)
        list.shrink_to_fit();
    ++d->undoSuppressed;
    for (ManagedObject *o : loaded)
        o->awakeFromFetch();
    --d->undoSuppressed;
#ifdef __GLIBC__
    // What the read needed only while it ran (the file's pages, the links
    // waiting for their objects, the tables' earlier sizes) left free memory
    // between the texts that stay; the objects themselves lie in chunks, so
    // nothing fills it: it goes back to the system.
    if (loaded.size() >= TrimAfterLoading)
        malloc_trim(0);
#endif
}

ManagedObject *ContextAccess::storedObject(const ManagedObjectContext &context, qint64 key)
{
    return context.d->permanent.value(key);
}

void ContextAccess::expectKeysBelow(ManagedObjectContext &context, qint64 keyLimit)
{
    context.d->permanent.reserveBelow(keyLimit);
}

void ContextAccess::abortLoading(ManagedObjectContext &context)
{
    auto *d = context.d.get();
    for (ManagedObject *o : d->loadedSinceFinish) {
        o->m_registered = false;
        d->needsCompact = true;
        d->permanent.remove(o->m_id.key());
    }
    d->loadedSinceFinish.clear();
    d->loadArena.reset();
    d->compact();
}

std::vector<std::unique_ptr<ManagedObject>> ContextAccess::takeObjects(ManagedObjectContext &context,
                                                                       std::shared_ptr<const ObjectModel> model)
{
    auto *d = context.d.get();
    std::vector<std::unique_ptr<ManagedObject>> objects = std::move(d->owned);
    d->owned.clear();
    context.m_store.reset();
    context.m_model = std::move(model);
    d->byEntity.assign(context.m_model->entities().size(), {});
    d->factories.clear();
    d->permanent.clear();
    d->temporary.clear();
    d->nextTemporary = 1;
    d->changed.clear();
    d->pending.clear();
    d->loadedSinceFinish.clear();
    d->pendingMetadata.clear();
    d->metadataChanged = false;
    d->needsCompact = false;
    return objects;
}

void ContextAccess::adoptInserted(ManagedObjectContext &context, std::unique_ptr<ManagedObject> object,
                                  const EntityDescription *entity)
{
    auto *d = context.d.get();
    ManagedObject *o = object.get();
    d->owned.push_back(std::move(object));
    o->setEntity(entity);
    o->m_context = &context;
    const qint64 key = d->nextTemporary++;
    o->m_id = ObjectID(entity, key, true);
    d->temporary.insert(key, o);
    o->m_committed.reset();
    o->m_inserted = true;
    o->m_deleted = o->m_updated = false;
    o->m_registered = false;
    o->m_pendingInsert = o->m_pendingUpdate = o->m_pendingDelete = false;
    d->changed.push_back(o);
    d->registerObject(o);
    d->markPending(o);
    o->m_pendingInsert = true;
    d->scheduleNotification();
}

bool ContextAccess::retypeInOrder(ManagedObjectContext &context, std::shared_ptr<const ObjectModel> model,
                                  const std::function<void(ManagedObject *)> &each)
{
    auto *d = context.d.get();
    if (d->needsCompact || model->entities().size() != d->byEntity.size())
        return false;
    // Objects lie far apart in memory: each pass asks for those a few places ahead.
    constexpr size_t Ahead = 8;
    // Every object is as read or as inserted, and nothing else changed.
    // When the last retyping left the context as it is (nothing inserted
    // since), keys and the change list stay as they are.
    size_t objects = 0, inserted = 0;
    bool keysInPlace = !context.m_store;
    for (const auto &list : d->byEntity)
        for (size_t i = 0; i < list.size(); ++i) {
            ManagedObject *o = list[i];
            if (i + Ahead < list.size())
                __builtin_prefetch(list[i + Ahead]);
            if (!o->m_registered || o->m_deleted || o->m_updated || o->m_committed)
                return false;
            ++objects;
            inserted += o->m_inserted ? 1 : 0;
            keysInPlace = keysInPlace && o->m_inserted && o->m_id.isTemporaryID() && o->m_id.key() == qint64(objects) &&
                          objects <= d->changed.size() && d->changed[objects - 1] == o;
        }
    if (inserted != d->changed.size())
        return false;
    keysInPlace = keysInPlace && d->nextTemporary == qint64(objects) + 1;
    context.m_store.reset();
    context.m_model = std::move(model);
    d->factories.clear();
    d->pending.clear();
    d->loadedSinceFinish.clear();
    d->pendingMetadata.clear();
    d->metadataChanged = false;
    d->pending.reserve(objects);
    if (!keysInPlace) {
        d->permanent.clear();
        d->temporary.clear();
        d->changed.clear();
        d->changed.reserve(objects);
    }
    const auto &entities = context.m_model->entities();
    qint64 key = 0;
    for (size_t e = 0; e < d->byEntity.size(); ++e) {
        const auto &list = d->byEntity[e];
        for (size_t i = 0; i < list.size(); ++i) {
            ManagedObject *o = list[i];
            if (i + Ahead < list.size())
                __builtin_prefetch(list[i + Ahead]);
            o->setEntity(entities[e].get());
            o->m_id = ObjectID(o->entity(), ++key, true);
            o->m_inserted = true;
            o->m_pendingInsert = o->m_pendingUpdate = o->m_pendingDelete = false;
            d->markPending(o);
            o->m_pendingInsert = true;
            if (keysInPlace) {
                // Keys are final already: fit each object as it comes.
                if (each)
                    each(o);
            } else {
                d->temporary.insert(key, o);
                d->changed.push_back(o);
            }
        }
    }
    d->nextTemporary = key + 1;
    d->scheduleNotification();
    if (!keysInPlace && each)
        for (const auto &list : d->byEntity)
            for (ManagedObject *o : list)
                each(o);
    return true;
}

void ContextAccess::setToOne(ManagedObject *o, int relationship, ManagedObject *target)
{
    o->m_context->d->setOne(o, relationship, target);
}

void ContextAccess::setToMany(ManagedObject *o, int relationship, const QList<ManagedObject *> &members)
{
    o->m_context->d->setMany(o, relationship, members);
}

// --- ManagedObject: the parts that change the graph ---

ManagedObject::ManagedObject() = default;
ManagedObject::~ManagedObject() = default;

void ManagedObject::willChangeValueForKey(const QString &) {}

void ManagedObject::didChangeValueForKey(const QString &key)
{
    if (m_context)
        m_context->d->notifyKey(this, key);
}

QVariant ManagedObject::valueForKey(const QString &key) const
{
    if (!entity())
        return QVariant();
    const int a = entity()->attributeIndex(key);
    if (a >= 0)
        return m_attributes.at(a);
    const int r = entity()->relationshipIndex(key);
    if (r >= 0) {
        const RelationSlot &slot = m_relations[size_t(r)];
        if (entity()->relationships()[size_t(r)].toMany)
            return objectValues(slot.many);
        return objectValue(slot.one);
    }
    if (key == QLatin1String("self") || key == QLatin1String("SELF"))
        return QVariant::fromValue(const_cast<ManagedObject *>(this));
    if (key == QLatin1String("objectID"))
        return m_id.uriRepresentation();
    if (key == QLatin1String("entityName"))
        return entity()->name();
    return QVariant();
}

bool ManagedObject::setValueForKey(const QVariant &value, const QString &key)
{
    if (!entity() || !m_context)
        return false;
    const int a = entity()->attributeIndex(key);
    if (a >= 0) {
        bool ok = true;
        const QVariant v = entity()->attributes()[size_t(a)].coerce(value, &ok);
        if (!ok)
            return false;
        m_context->d->setAttribute(this, a, v, true);
        return true;
    }
    const int r = entity()->relationshipIndex(key);
    if (r < 0)
        return false;
    if (entity()->relationships()[size_t(r)].toMany) {
        QList<ManagedObject *> objects;
        for (const QVariant &v : toList(value)) {
            ManagedObject *o = managedObject(v);
            if (!o)
                return false;
            objects.append(o);
        }
        return setToMany(key, objects);
    }
    if (value.isValid() && !managedObject(value))
        return false;
    return setToOne(key, managedObject(value));
}

QVariant ManagedObject::primitiveValueForKey(const QString &key) const
{
    return ManagedObject::valueForKey(key);
}

void ManagedObject::setPrimitiveValueForKey(const QVariant &value, const QString &key)
{
    if (!entity() || !m_context)
        return;
    const int a = entity()->attributeIndex(key);
    if (a >= 0) {
        bool ok = true;
        const QVariant v = entity()->attributes()[size_t(a)].coerce(value, &ok);
        if (ok)
            m_context->d->setAttribute(this, a, v, false);
        return;
    }
    const int r = entity()->relationshipIndex(key);
    if (r < 0)
        return;
    // Primitive relationship values change only this side.
    m_context->d->willModify(this, ManagedObjectContext::Impl::RelationParts);
    if (entity()->relationships()[size_t(r)].toMany) {
        QList<ManagedObject *> objects;
        for (const QVariant &v : toList(value))
            if (ManagedObject *o = managedObject(v))
                objects.append(o);
        m_relations[size_t(r)].many = objects;
    } else {
        m_relations[size_t(r)].one = managedObject(value);
    }
}

namespace {

bool checkMember(const ManagedObject *self, const RelationshipDescription *r, const ManagedObject *o)
{
    return o && o->managedObjectContext() == self->managedObjectContext()
        && o->entity()->isKindOfEntity(r->destination);
}

} // namespace

ManagedObject *ManagedObject::toOne(const QString &key) const
{
    const int r = entity() ? entity()->relationshipIndex(key) : -1;
    if (r < 0 || entity()->relationships()[size_t(r)].toMany)
        return nullptr;
    return m_relations[size_t(r)].one;
}

bool ManagedObject::setToOne(const QString &key, ManagedObject *object)
{
    const int r = entity() ? entity()->relationshipIndex(key) : -1;
    if (r < 0 || !m_context)
        return false;
    const RelationshipDescription &rd = entity()->relationships()[size_t(r)];
    if (rd.toMany || (object && !checkMember(this, &rd, object)))
        return false;
    m_context->d->setOne(this, r, object);
    return true;
}

QList<ManagedObject *> ManagedObject::toMany(const QString &key) const
{
    const int r = entity() ? entity()->relationshipIndex(key) : -1;
    if (r < 0 || !entity()->relationships()[size_t(r)].toMany)
        return {};
    return m_relations[size_t(r)].many;
}

bool ManagedObject::setToMany(const QString &key, const QList<ManagedObject *> &objects)
{
    const int r = entity() ? entity()->relationshipIndex(key) : -1;
    if (r < 0 || !m_context)
        return false;
    const RelationshipDescription &rd = entity()->relationships()[size_t(r)];
    if (!rd.toMany)
        return false;
    for (ManagedObject *o : objects)
        if (!checkMember(this, &rd, o))
            return false;
    m_context->d->setMany(this, r, objects);
    return true;
}

bool ManagedObject::addToMany(const QString &key, ManagedObject *object)
{
    return addToMany(key, QList<ManagedObject *>{object});
}

bool ManagedObject::removeFromMany(const QString &key, ManagedObject *object)
{
    return removeFromMany(key, QList<ManagedObject *>{object});
}

bool ManagedObject::addToMany(const QString &key, const QList<ManagedObject *> &objects)
{
    const int r = entity() ? entity()->relationshipIndex(key) : -1;
    if (r < 0 || !m_context || !entity()->relationships()[size_t(r)].toMany)
        return false;
    const RelationshipDescription &rd = entity()->relationships()[size_t(r)];
    for (ManagedObject *o : objects)
        if (!checkMember(this, &rd, o))
            return false;
    // Member by member, so adding to a large relationship stays linear. Adds
    // only grow this list, so its size tells whether it changed; the list as
    // it was is kept only when an undo action will hold it.
    auto *d = m_context->d.get();
    const bool undoable = d->recordsUndo();
    const QList<ManagedObject *> old = undoable ? m_relations[size_t(r)].many.list() : QList<ManagedObject *>{};
    const qsizetype before = m_relations[size_t(r)].many.size();
    ++d->undoSuppressed;
    for (ManagedObject *o : objects)
        d->addMany(this, r, o);
    --d->undoSuppressed;
    if (undoable && m_relations[size_t(r)].many.size() != before)
        d->registerUndo([this, key, old] { setToMany(key, old); });
    return true;
}

bool ManagedObject::removeFromMany(const QString &key, const QList<ManagedObject *> &objects)
{
    const int r = entity() ? entity()->relationshipIndex(key) : -1;
    if (r < 0 || !m_context || !entity()->relationships()[size_t(r)].toMany)
        return false;
    // Removals only shrink this list (see addToMany).
    auto *d = m_context->d.get();
    const bool undoable = d->recordsUndo();
    const QList<ManagedObject *> old = undoable ? m_relations[size_t(r)].many.list() : QList<ManagedObject *>{};
    const qsizetype before = m_relations[size_t(r)].many.size();
    ++d->undoSuppressed;
    for (ManagedObject *o : objects)
        if (o)
            d->removeMany(this, r, o);
    --d->undoSuppressed;
    if (undoable && m_relations[size_t(r)].many.size() != before)
        d->registerUndo([this, key, old] { setToMany(key, old); });
    return true;
}

bool ManagedObject::insertInMany(const QString &key, ManagedObject *object, int index)
{
    const int r = entity() ? entity()->relationshipIndex(key) : -1;
    if (r < 0 || !m_context || !entity()->relationships()[size_t(r)].toMany || !object)
        return false;
    if (!checkMember(this, &entity()->relationships()[size_t(r)], object))
        return false;
    QList<ManagedObject *> list = m_relations[size_t(r)].many;
    if (list.contains(object)) {
        list.removeAll(object);
        if (index < 0 || index > list.size())
            return false;
        list.insert(index, object);
        return setToMany(key, list); // a move within the relationship
    }
    if (index < 0 || index > list.size())
        return false;
    auto *d = m_context->d.get();
    ++d->undoSuppressed;
    d->addMany(this, r, object, index);
    --d->undoSuppressed;
    d->registerUndo([this, key, list] { setToMany(key, list); });
    return true;
}

bool ManagedObject::removeFromManyAtIndex(const QString &key, int index)
{
    const int r = entity() ? entity()->relationshipIndex(key) : -1;
    if (r < 0 || !m_context || !entity()->relationships()[size_t(r)].toMany)
        return false;
    QList<ManagedObject *> list = m_relations[size_t(r)].many;
    if (index < 0 || index >= list.size())
        return false;
    list.removeAt(index);
    return setToMany(key, list);
}

bool ManagedObject::replaceInManyAtIndex(const QString &key, int index, ManagedObject *object)
{
    const int r = entity() ? entity()->relationshipIndex(key) : -1;
    if (r < 0 || !m_context || !entity()->relationships()[size_t(r)].toMany || !object)
        return false;
    QList<ManagedObject *> list = m_relations[size_t(r)].many;
    if (index < 0 || index >= list.size())
        return false;
    const qsizetype existing = list.indexOf(object);
    if (existing >= 0 && existing != index)
        return false; // already a member elsewhere
    list[index] = object;
    return setToMany(key, list);
}

int ManagedObject::countOfMany(const QString &key) const
{
    const int r = entity() ? entity()->relationshipIndex(key) : -1;
    if (r < 0 || !entity()->relationships()[size_t(r)].toMany)
        return 0;
    return int(m_relations[size_t(r)].many.size());
}

QVariantMap ManagedObject::changedValues() const
{
    QVariantMap out;
    if (!entity())
        return out;
    const auto &attrs = entity()->attributes();
    const auto &rels = entity()->relationships();
    const Relations &committedRels = committedRelations();
    for (size_t i = 0; i < attrs.size(); ++i) {
        const QVariant now = m_attributes.at(qsizetype(i));
        bool differs = m_inserted && now.isValid();
        if (!m_inserted && m_committed)
            if (const QVariant *saved = m_committed->savedAttribute(int(i)))
                differs = !(saved->metaType() == now.metaType() && valuesEqual(*saved, now));
        if (differs)
            out.insert(attrs[i].name, now);
    }
    for (size_t i = 0; i < rels.size(); ++i) {
        const bool differs = m_inserted
            ? (m_relations[i].one || !m_relations[i].many.isEmpty())
            : (m_committed
               && (committedRels[i].one != m_relations[i].one || committedRels[i].many != m_relations[i].many));
        if (differs)
            out.insert(rels[i].name, rels[i].toMany ? QVariant(objectValues(m_relations[i].many))
                                                    : objectValue(m_relations[i].one));
    }
    return out;
}

QVariantMap ManagedObject::committedValuesForKeys(const QStringList &keys) const
{
    QVariantMap out;
    if (!entity() || m_inserted)
        return out;
    const auto &attrs = entity()->attributes();
    const auto &rels = entity()->relationships();
    const Relations &rv = committedRelations();
    for (size_t i = 0; i < attrs.size(); ++i)
        if (keys.isEmpty() || keys.contains(attrs[i].name))
            out.insert(attrs[i].name, committedAttributeValue(int(i)));
    for (size_t i = 0; i < rels.size(); ++i)
        if (keys.isEmpty() || keys.contains(rels[i].name))
            out.insert(rels[i].name, rels[i].toMany ? QVariant(objectValues(rv[i].many)) : objectValue(rv[i].one));
    return out;
}

} // namespace vp
