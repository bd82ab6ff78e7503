// Managed objects: one object of an entity, owned by its object context.
// Attribute values and relationships are kept by key; every change goes
// through the context, which keeps the inverse side in step, records undo,
// tracks what changed since the last save and posts change notifications.
// Stored classes derive from a generated base (tools/modelgen), which derives
// from this class and adds typed accessors.
#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Store/AttributeValues.h"
#include "Platform/Store/BlockArena.h"
#include "Platform/Store/KeyValueCoding.h"
#include "Platform/Store/ObjectModel.h"

#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vp {

class ManagedObjectContext;
class PersistentStore;

// Identifies an object: its entity and a key that is temporary until the
// object's first save, then the store's permanent key.
class ObjectID {
public:
    // A store's identifier, held once by its context and shared by the IDs of
    // the store's objects (an ID keeps a pointer, not a text of its own).
    class StoreIdentifier {
    public:
        StoreIdentifier() = default;
        explicit StoreIdentifier(const QString &text) : d(text.isEmpty() ? nullptr : new Data(text)) {}
        const QString &text() const { return d ? d->text : empty(); }
        bool operator==(const StoreIdentifier &o) const { return d == o.d || text() == o.text(); }

    private:
        struct Data : QSharedData {
            explicit Data(const QString &t) : text(t) {}
            const QString text;
        };
        static const QString &empty()
        {
            static const QString none;
            return none;
        }
        QExplicitlySharedDataPointer<Data> d;
    };

    ObjectID() = default;
    ObjectID(const EntityDescription *entity, qint64 key, bool temporary, const QString &storeIdentifier = {})
        : m_entity(entity), m_store(storeIdentifier), m_keyAndFlag(packed(key, temporary))
    {
    }
    ObjectID(const EntityDescription *entity, qint64 key, bool temporary, const StoreIdentifier &store)
        : m_entity(entity), m_store(store), m_keyAndFlag(packed(key, temporary))
    {
    }
    bool isNull() const { return !m_entity; }
    bool isTemporaryID() const { return m_keyAndFlag & 1; }
    const EntityDescription *entity() const { return m_entity; }
    qint64 key() const { return qint64(m_keyAndFlag) >> 1; }
    const QString &storeIdentifier() const { return m_store.text(); }
    const StoreIdentifier &sharedStoreIdentifier() const { return m_store; }
    // "x-vpstore://<store>/<Entity>/p<key>", or ".../t<key>" while temporary.
    QString uriRepresentation() const;

    bool operator==(const ObjectID &o) const
    {
        return m_entity == o.m_entity && m_keyAndFlag == o.m_keyAndFlag && m_store == o.m_store;
    }
    bool operator!=(const ObjectID &o) const { return !(*this == o); }

private:
    // The key and the temporary flag in one word: keys stay within 62 bits.
    static quint64 packed(qint64 key, bool temporary) { return (quint64(key) << 1) | quint64(temporary); }

    const EntityDescription *m_entity = nullptr;
    StoreIdentifier m_store;
    quint64 m_keyAndFlag = 1; // key 0, temporary
};

inline size_t qHash(const ObjectID &id, size_t seed = 0)
{
    return qHashMulti(seed, id.entity(), id.key(), id.isTemporaryID());
}

class ManagedObject;

// The members of a to-many relationship slot: a list in relationship order,
// with a membership index made once the list grows past a few dozen members
// and kept in step by every change made through this class, so that adding
// to a relationship of tens of thousands of members stays linear overall.
// Removing one member from a list that has its index is marked only (the
// index forgets it at once); the list drops every marked member in one pass
// when it is next read in order, so that removing many members one by one
// (a delete of many objects) stays linear as well. It reads like the list it
// holds (iteration, size, comparison, conversion).
class MemberList {
public:
    using List = QList<ManagedObject *>;
    using const_iterator = List::const_iterator;
    using value_type = ManagedObject *;

    MemberList() = default;
    MemberList(const List &list) { assignList(list); }
    MemberList(List &&list) { assignList(std::move(list)); }
    // Copies take the members only; the copy makes its own index when needed.
    MemberList(const MemberList &o) { assignList(o.list()); }
    MemberList(MemberList &&o) noexcept = default;
    MemberList &operator=(const MemberList &o)
    {
        if (this != &o)
            assignList(o.list());
        return *this;
    }
    MemberList &operator=(MemberList &&o) noexcept = default;
    MemberList &operator=(const List &list)
    {
        assignList(list);
        return *this;
    }
    MemberList &operator=(List &&list)
    {
        assignList(std::move(list));
        return *this;
    }

    operator const List &() const { return list(); }
    const List &list() const
    {
        if (!d)
            return emptyList();
        if (d->removing)
            dropRemoved();
        return d->list;
    }

    const_iterator begin() const { return list().cbegin(); }
    const_iterator end() const { return list().cend(); }
    const_iterator cbegin() const { return list().cbegin(); }
    const_iterator cend() const { return list().cend(); }
    qsizetype size() const { return d ? d->list.size() - d->removedCount : 0; }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    bool empty() const { return size() == 0; }
    ManagedObject *at(qsizetype i) const { return list().at(i); }
    ManagedObject *operator[](qsizetype i) const { return list().at(i); }
    ManagedObject *first() const { return list().first(); }
    ManagedObject *last() const { return list().last(); }

    bool contains(ManagedObject *member) const
    {
        if (!d)
            return false;
        if (d->list.size() < IndexThreshold && !d->index)
            return d->list.contains(member);
        return index().contains(member);
    }
    qsizetype indexOf(ManagedObject *member) const
    {
        if (!contains(member))
            return -1;
        return list().indexOf(member);
    }

    void reserve(qsizetype n) { data().list.reserve(n); }
    void append(ManagedObject *member)
    {
        Data &m = data();
        m.list.append(member);
        if (m.index)
            ++(*m.index)[member];
    }
    void insert(qsizetype position, ManagedObject *member)
    {
        Data &m = data();
        if (m.removing)
            dropRemoved();
        m.list.insert(position, member);
        if (m.index)
            ++(*m.index)[member];
    }
    void removeAt(qsizetype i)
    {
        if (d->removing)
            dropRemoved();
        if (d->index) {
            auto it = d->index->find(d->list.at(i));
            if (it != d->index->end() && --it.value() <= 0)
                d->index->erase(it);
        }
        d->list.removeAt(i);
    }
    // Removes the first copy of member, as removeAt(indexOf(member)) does;
    // false when it is not a member. A list with its index only marks it.
    bool removeOne(ManagedObject *member)
    {
        if (!d)
            return false;
        if (!d->index) {
            const qsizetype at = indexOf(member);
            if (at < 0)
                return false;
            removeAt(at);
            return true;
        }
        auto it = d->index->find(member);
        if (it == d->index->end())
            return false;
        if (--it.value() <= 0)
            d->index->erase(it);
        if (!d->removing)
            d->removing = std::make_unique<Index>();
        ++(*d->removing)[member];
        ++d->removedCount;
        return true;
    }
    template <typename Pred>
    qsizetype removeIf(Pred pred)
    {
        if (!d)
            return 0;
        if (d->removing)
            dropRemoved();
        const qsizetype n = d->list.removeIf(pred);
        if (n)
            d->index.reset();
        return n;
    }
    void clear() { d.reset(); }

    friend bool operator==(const MemberList &a, const MemberList &b) { return a.list() == b.list(); }
    friend bool operator!=(const MemberList &a, const MemberList &b) { return a.list() != b.list(); }
    friend bool operator==(const MemberList &a, const List &b) { return a.list() == b; }
    friend bool operator!=(const MemberList &a, const List &b) { return a.list() != b; }
    friend bool operator==(const List &a, const MemberList &b) { return a == b.list(); }
    friend bool operator!=(const List &a, const MemberList &b) { return a != b.list(); }

private:
    static constexpr qsizetype IndexThreshold = 32;

    // Member -> how often it is in the list (a list written directly may
    // repeat a member; each copy counts).
    using Index = QHash<ManagedObject *, int>;
    // Most relationships of most objects are empty: an empty list takes one
    // pointer and no storage.
    struct Data {
        List list;
        std::unique_ptr<Index> index;
        // Members marked removed (see removeOne) and how many copies of each:
        // the first copies in the list go. list still holds them.
        std::unique_ptr<Index> removing;
        qsizetype removedCount = 0;
    };
    static const List &emptyList()
    {
        static const List empty;
        return empty;
    }
    Data &data()
    {
        if (!d)
            d = std::make_unique<Data>();
        return *d;
    }
    template <typename L>
    void assignList(L &&list)
    {
        if (list.isEmpty()) {
            d.reset();
            return;
        }
        // Made first: list may be this object's own list.
        auto made = std::make_unique<Data>();
        made->list = std::forward<L>(list);
        d = std::move(made);
    }
    // Drops the members marked removed, in one pass over the list.
    void dropRemoved() const
    {
        Index &left = *d->removing;
        d->list.removeIf([&left](ManagedObject *m) {
            auto it = left.find(m);
            if (it == left.end())
                return false;
            if (--it.value() <= 0)
                left.erase(it);
            return true;
        });
        d->removing.reset();
        d->removedCount = 0;
    }
    const Index &index() const
    {
        if (!d->index) {
            d->index = std::make_unique<Index>();
            d->index->reserve(d->list.size());
            for (ManagedObject *m : d->list)
                ++(*d->index)[m];
        }
        return *d->index;
    }

    std::unique_ptr<Data> d;
};

class ManagedObject : public KeyValueCoding {
public:
    ManagedObject();
    ~ManagedObject() override;
    ManagedObject(const ManagedObject &) = delete;
    ManagedObject &operator=(const ManagedObject &) = delete;
    // Objects a store load makes lie in the load's chunks, in load order (see
    // BlockArena); all others come from malloc.
    static void *operator new(std::size_t size)
    {
        return BlockArena::allocate(size, alignof(std::max_align_t), BlockArena::ObjectLane);
    }
    static void operator delete(void *object, std::size_t size) noexcept { BlockArena::deallocate(object, size); }

    const EntityDescription *entity() const { return m_id.entity(); }
    ManagedObjectContext *managedObjectContext() const { return m_context; }
    const ObjectID &objectID() const { return m_id; }

    bool isInserted() const { return m_inserted; }
    bool isDeleted() const { return m_deleted; }
    bool isUpdated() const { return m_updated; }
    bool hasChanges() const { return m_inserted || m_deleted || m_updated; }

    // Key-value access. Attributes, relationships (a to-one as the object, a
    // to-many as a list of objects) and "self". Subclasses add derived keys by
    // overriding and falling back to this class.
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;
    // The stored value without change notification or undo.
    QVariant primitiveValueForKey(const QString &key) const;
    // The attribute whose stored value valueForKey(key) answers unchanged, or
    // -1. Fetches read such attributes in place, without asking each object:
    // a subclass that answers an attribute's key otherwise overrides this too.
    virtual int storedAttributeIndex(const QString &key) const
    {
        return entity() ? entity()->attributeIndex(key) : -1;
    }
    // The relationship whose members valueForKey(key) answers unchanged (a
    // to-one as the object, a to-many as the list of its members), or -1.
    // Predicates read such relationships in place, without asking each
    // object: a subclass that answers a relationship's key otherwise
    // overrides this too.
    virtual int storedRelationshipIndex(const QString &key) const
    {
        return entity() && entity()->attributeIndex(key) < 0 ? entity()->relationshipIndex(key) : -1;
    }
    void setPrimitiveValueForKey(const QVariant &value, const QString &key);

    // Relationships.
    ManagedObject *toOne(const QString &key) const;
    bool setToOne(const QString &key, ManagedObject *object);
    // The members of a to-many: in order for an ordered relationship, in the
    // order they were added otherwise.
    QList<ManagedObject *> toMany(const QString &key) const;
    bool setToMany(const QString &key, const QList<ManagedObject *> &objects);
    bool addToMany(const QString &key, ManagedObject *object);
    bool removeFromMany(const QString &key, ManagedObject *object);
    bool addToMany(const QString &key, const QList<ManagedObject *> &objects);
    bool removeFromMany(const QString &key, const QList<ManagedObject *> &objects);
    // Ordered relationships.
    bool insertInMany(const QString &key, ManagedObject *object, int index);
    bool removeFromManyAtIndex(const QString &key, int index);
    bool replaceInManyAtIndex(const QString &key, int index, ManagedObject *object);
    int countOfMany(const QString &key) const;

    // What changed since the last save and the values as last saved are
    // ObjectChanges'; keyed-archive attributes are ArchivedValues'.

    // Lifecycle hooks.
    virtual void awakeFromInsert() {}
    virtual void awakeFromFetch() {}
    virtual void willSave() {}
    virtual void didSave() {}
    virtual void prepareForDeletion() {}

    // Change notification around every change of a key; the context's key
    // observers are called from didChangeValueForKey.
    virtual void willChangeValueForKey(const QString &key);
    virtual void didChangeValueForKey(const QString &key);
    void willAccessValueForKey(const QString &) const {}
    void didAccessValueForKey(const QString &) const {}

    // Indexed access for generated code and stores.
    QVariant attributeValueAt(int index) const { return m_attributes.at(index); }
    // The value of relationship index as valueForKey answers it.
    QVariant relationshipValueAt(int index) const;

private:
    friend class ManagedObjectContext;
    friend struct ContextAccess;
    friend class ObjectChanges;

    struct RelationSlot {
        ManagedObject *one = nullptr;
        MemberList many;
    };
    // An object's relationship slots in one block of the exact size: the
    // count, then the slots. An object without relationships has no block.
    // A set of empty slots may share one block that is never written (see
    // emptyShared): access that may write (the non-const operators) gives
    // the set a block of its own first.
    class Relations {
    public:
        Relations() = default;
        explicit Relations(size_t n);
        // n empty slots without an allocation: what a deleted object is left
        // with, a million of them in the deletion of a big book's contacts.
        static Relations emptyShared(size_t n);
        Relations(const Relations &other);
        Relations(Relations &&other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
        Relations &operator=(const Relations &other)
        {
            if (this != &other) {
                Relations copy(other);
                std::swap(m_block, copy.m_block);
            }
            return *this;
        }
        Relations &operator=(Relations &&other) noexcept
        {
            std::swap(m_block, other.m_block);
            return *this;
        }
        ~Relations() { release(); }

        size_t size() const { return m_block ? m_block->count & CountMask : 0; }
        bool empty() const { return size() == 0; }
        // Whether these are the shared empty slots of emptyShared (no change
        // was made through them since).
        bool isEmptyShared() const { return m_block && (m_block->count & SharedFlag); }
        RelationSlot &operator[](size_t i) { return ownSlots()[i]; }
        const RelationSlot &operator[](size_t i) const { return slotData()[i]; }
        RelationSlot *begin() { return ownSlots(); }
        RelationSlot *end() { return ownSlots() + size(); }
        const RelationSlot *begin() const { return slotData(); }
        const RelationSlot *end() const { return slotData() + size(); }

    private:
        struct Block {
            size_t count; // with SharedFlag on a block of emptyShared
        };
        static constexpr size_t SharedFlag = size_t(1) << (sizeof(size_t) * 8 - 1);
        static constexpr size_t CountMask = ~SharedFlag;
        RelationSlot *slotData() const
        {
            return m_block ? reinterpret_cast<RelationSlot *>(m_block + 1) : nullptr;
        }
        RelationSlot *ownSlots()
        {
            if (m_block && (m_block->count & SharedFlag)) [[unlikely]]
                *this = Relations(size());
            return slotData();
        }
        static Block *allocate(size_t n);
        void release();

        Block *m_block = nullptr;
    };
    // The relationships that one deletion of many objects took from them
    // (ManagedObjectContext::deleteObjects), in the order it deleted them:
    // kept once for both its undo and, for the objects whose relationships
    // were as last saved then, the snapshots a rollback reads. Once its undo
    // gave them back, those objects' relationships are as last saved again.
    struct DeletedRelations {
        std::vector<Relations> relations;
        bool givenBack = false;
    };
    // The values as last saved of what changed since: each attribute's on
    // its own first change, the relationships all together on the first
    // change of one, so that what was left alone costs nothing.
    struct Snapshot {
        // Attribute index and saved value, in the order first changed.
        std::vector<std::pair<int, QVariant>> attributes;
        // The relationships as last saved: in relations when hasRelations,
        // else at deletedAt of deletedWith while that is set.
        Relations relations;
        bool hasRelations = false;
        quint32 deletedAt = 0;
        std::shared_ptr<DeletedRelations> deletedWith;
        // The relationships as last saved when they differ from the
        // object's own; null when the object's are those.
        const Relations *savedRelations() const
        {
            if (deletedWith)
                return deletedWith->givenBack ? nullptr : &deletedWith->relations[deletedAt];
            return hasRelations ? &relations : nullptr;
        }
        const QVariant *savedAttribute(int index) const
        {
            for (const auto &saved : attributes)
                if (saved.first == index)
                    return &saved.second;
            return nullptr;
        }
    };
    // Reads the rows its context left in the file that this object's
    // relationships may lead to, before they are followed or changed.
    void needRelations(int index) const;
    void needRelations(const QString &key) const;
    // The entity is the identifier's: an object keeps it once.
    void setEntity(const EntityDescription *entity)
    {
        m_id = ObjectID(entity, m_id.key(), m_id.isTemporaryID(), m_id.sharedStoreIdentifier());
    }

    ManagedObjectContext *m_context = nullptr;
    ObjectID m_id;
    AttributeValues m_attributes;
    Relations m_relations;
    std::unique_ptr<Snapshot> m_committed; // made on the first change after a save
    bool m_inserted = false;
    bool m_deleted = false;
    bool m_updated = false;
    bool m_registered = false; // inside the context's fetchable objects
    bool m_pendingInsert = false, m_pendingUpdate = false, m_pendingDelete = false;
    // The serial of the last deletion of many objects that held it (see
    // ManagedObjectContext::deleteObjects), so that no pass clears it.
    quint8 m_deletionMark = 0;
    // The undo group whose undo deletes this new object (0: none known).
    quint64 m_insertUndoGroup = 0;
};

// The mutable set of a to-many relationship: every change goes through the
// owner, so inverses, undo and notifications follow.
class ToManyProxy {
public:
    ToManyProxy(ManagedObject *owner, const QString &key) : m_owner(owner), m_key(key) {}
    void addObject(ManagedObject *object) { m_owner->addToMany(m_key, object); }
    void removeObject(ManagedObject *object) { m_owner->removeFromMany(m_key, object); }
    void addObjects(const QList<ManagedObject *> &objects) { m_owner->addToMany(m_key, objects); }
    void removeObjects(const QList<ManagedObject *> &objects) { m_owner->removeFromMany(m_key, objects); }
    void removeAllObjects() { m_owner->setToMany(m_key, {}); }
    bool containsObject(ManagedObject *object) const { return m_owner->toMany(m_key).contains(object); }
    int count() const { return m_owner->countOfMany(m_key); }
    QList<ManagedObject *> allObjects() const { return m_owner->toMany(m_key); }

private:
    ManagedObject *m_owner;
    QString m_key;
};

// Registers the class of an entity whose stored class has no generated base
// (generated bases register themselves). Put it in the class's .cpp file.
#define VP_REGISTER_MANAGED_OBJECT_CLASS(ModelName, EntityName, ClassName)                                          \
    namespace {                                                                                                    \
    const bool vpRegistered##ClassName = [] {                                                                      \
        ::vp::registerManagedObjectClass(QStringLiteral(ModelName), QStringLiteral(EntityName),                    \
                                         [] { return static_cast<::vp::ManagedObject *>(new ClassName); });      \
        return true;                                                                                               \
    }();                                                                                                           \
    }

// Typed views of boxed objects.
QVariant objectValue(ManagedObject *object);
ManagedObject *managedObject(const QVariant &value);
QVariantList objectValues(const QList<ManagedObject *> &objects);

// The class that stands for an entity: registered by generated code, so that
// the context makes objects of the stored class. The key is the model name
// and the entity name.
using ManagedObjectFactory = std::function<ManagedObject *()>;
void registerManagedObjectClass(const QString &modelName, const QString &entityName, ManagedObjectFactory factory);
ManagedObjectFactory managedObjectClass(const QString &modelName, const QString &entityName);

} // namespace vp

Q_DECLARE_METATYPE(vp::ManagedObject *)
