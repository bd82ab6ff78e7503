// Managed objects: one object of an entity, owned by its object context.
// Attribute values and relationships are kept by key; every change goes
// through the context, which keeps the inverse side in step, records undo,
// tracks what changed since the last save and posts change notifications.
// Stored classes derive from a generated base (tools/modelgen), which derives
// from this class and adds typed accessors.
#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Store/KeyValueCoding.h"
#include "Platform/Store/ObjectModel.h"

#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace vp {

class ManagedObjectContext;
class PersistentStore;

// Identifies an object: its entity and a key that is temporary until the
// object's first save, then the store's permanent key.
class ObjectID {
public:
    ObjectID() = default;
    ObjectID(const EntityDescription *entity, qint64 key, bool temporary, QString storeIdentifier = {})
        : m_entity(entity), m_key(key), m_temporary(temporary), m_store(std::move(storeIdentifier))
    {
    }
    bool isNull() const { return !m_entity; }
    bool isTemporaryID() const { return m_temporary; }
    const EntityDescription *entity() const { return m_entity; }
    qint64 key() const { return m_key; }
    const QString &storeIdentifier() const { return m_store; }
    // "x-vpstore://<store>/<Entity>/p<key>", or ".../t<key>" while temporary.
    QString uriRepresentation() const;

    bool operator==(const ObjectID &o) const
    {
        return m_entity == o.m_entity && m_key == o.m_key && m_temporary == o.m_temporary && m_store == o.m_store;
    }
    bool operator!=(const ObjectID &o) const { return !(*this == o); }

private:
    const EntityDescription *m_entity = nullptr;
    qint64 m_key = 0;
    bool m_temporary = true;
    QString m_store;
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
// It reads like the list it holds (iteration, size, comparison, conversion).
class MemberList {
public:
    using List = QList<ManagedObject *>;
    using const_iterator = List::const_iterator;
    using value_type = ManagedObject *;

    MemberList() = default;
    MemberList(const List &list) : m_list(list) {}
    MemberList(List &&list) : m_list(std::move(list)) {}
    // Copies take the members only; the copy makes its own index when needed.
    MemberList(const MemberList &o) : m_list(o.m_list) {}
    MemberList(MemberList &&o) noexcept = default;
    MemberList &operator=(const MemberList &o)
    {
        if (this != &o) {
            m_list = o.m_list;
            m_index.reset();
        }
        return *this;
    }
    MemberList &operator=(MemberList &&o) noexcept = default;
    MemberList &operator=(const List &list)
    {
        m_list = list;
        m_index.reset();
        return *this;
    }
    MemberList &operator=(List &&list)
    {
        m_list = std::move(list);
        m_index.reset();
        return *this;
    }

    operator const List &() const { return m_list; }
    const List &list() const { return m_list; }

    const_iterator begin() const { return m_list.cbegin(); }
    const_iterator end() const { return m_list.cend(); }
    const_iterator cbegin() const { return m_list.cbegin(); }
    const_iterator cend() const { return m_list.cend(); }
    qsizetype size() const { return m_list.size(); }
    qsizetype count() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }
    bool empty() const { return m_list.isEmpty(); }
    ManagedObject *at(qsizetype i) const { return m_list.at(i); }
    ManagedObject *operator[](qsizetype i) const { return m_list.at(i); }
    ManagedObject *first() const { return m_list.first(); }
    ManagedObject *last() const { return m_list.last(); }

    bool contains(ManagedObject *member) const
    {
        if (m_list.size() < IndexThreshold && !m_index)
            return m_list.contains(member);
        return index().contains(member);
    }
    qsizetype indexOf(ManagedObject *member) const
    {
        if (!contains(member))
            return -1;
        return m_list.indexOf(member);
    }

    void reserve(qsizetype n) { m_list.reserve(n); }
    void append(ManagedObject *member)
    {
        m_list.append(member);
        if (m_index)
            ++(*m_index)[member];
    }
    void insert(qsizetype position, ManagedObject *member)
    {
        m_list.insert(position, member);
        if (m_index)
            ++(*m_index)[member];
    }
    void removeAt(qsizetype i)
    {
        if (m_index) {
            auto it = m_index->find(m_list.at(i));
            if (it != m_index->end() && --it.value() <= 0)
                m_index->erase(it);
        }
        m_list.removeAt(i);
    }
    template <typename Pred>
    qsizetype removeIf(Pred pred)
    {
        const qsizetype n = m_list.removeIf(pred);
        if (n)
            m_index.reset();
        return n;
    }
    void clear()
    {
        m_list.clear();
        m_index.reset();
    }

    friend bool operator==(const MemberList &a, const MemberList &b) { return a.m_list == b.m_list; }
    friend bool operator!=(const MemberList &a, const MemberList &b) { return a.m_list != b.m_list; }
    friend bool operator==(const MemberList &a, const List &b) { return a.m_list == b; }
    friend bool operator!=(const MemberList &a, const List &b) { return a.m_list != b; }
    friend bool operator==(const List &a, const MemberList &b) { return a == b.m_list; }
    friend bool operator!=(const List &a, const MemberList &b) { return a != b.m_list; }

private:
    static constexpr qsizetype IndexThreshold = 32;

    // Member -> how often it is in the list (a list written directly may
    // repeat a member; each copy counts).
    using Index = QHash<ManagedObject *, int>;
    const Index &index() const
    {
        if (!m_index) {
            m_index = std::make_unique<Index>();
            m_index->reserve(m_list.size());
            for (ManagedObject *m : m_list)
                ++(*m_index)[m];
        }
        return *m_index;
    }

    List m_list;
    mutable std::unique_ptr<Index> m_index;
};

class ManagedObject : public KeyValueCoding {
public:
    ManagedObject();
    ~ManagedObject() override;
    ManagedObject(const ManagedObject &) = delete;
    ManagedObject &operator=(const ManagedObject &) = delete;

    const EntityDescription *entity() const { return m_entity; }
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

    // The values of changed attributes and relationships since the last save.
    QVariantMap changedValues() const;
    // The values as last saved (or fetched); all keys when keys is empty.
    QVariantMap committedValuesForKeys(const QStringList &keys = {}) const;

    // A binary attribute holding a keyed archive, decoded with the classes the
    // model allows for it (plus the property-list classes).
    Result<QVariant> archivedValueForKey(const QString &key) const;
    // Archives value and stores it in the binary attribute.
    bool setArchivedValueForKey(const QVariant &value, const QString &key, Error *error = nullptr);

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
    const QVariant &attributeValueAt(int index) const { return m_attributes[size_t(index)]; }

private:
    friend class ManagedObjectContext;
    friend struct ContextAccess;

    struct RelationSlot {
        ManagedObject *one = nullptr;
        MemberList many;
    };
    struct Snapshot {
        std::vector<QVariant> attributes;
        std::vector<RelationSlot> relations;
    };

    const EntityDescription *m_entity = nullptr;
    ManagedObjectContext *m_context = nullptr;
    ObjectID m_id;
    std::vector<QVariant> m_attributes;
    std::vector<RelationSlot> m_relations;
    std::unique_ptr<Snapshot> m_committed; // made on the first change after a save
    bool m_inserted = false;
    bool m_deleted = false;
    bool m_updated = false;
    bool m_registered = false; // inside the context's fetchable objects
    bool m_pendingInsert = false, m_pendingUpdate = false, m_pendingDelete = false;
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
