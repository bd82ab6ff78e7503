// Object identifiers, boxing of objects in values and the class registry. The change logic of objects lives with the
// context (ManagedObjectContext.cpp).
#include "Platform/Store/ManagedObject.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Store/BlockArena.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/StoreErrors.h"

#include <QHash>
#include <QReadWriteLock>

#include <atomic>
#include <new>

namespace vp {

QString ObjectID::uriRepresentation() const
{
    // A null ID has no entity to name, so it gives a null string.
    if (!m_entity)
        return QString();
    return QStringLiteral("x-vpstore://%1/%2/%3%4")
        .arg(m_store.text(), m_entity->name(), isTemporaryID() ? QStringLiteral("t") : QStringLiteral("p"))
        .arg(key());
}

// Returns a block with only its count set. The caller must construct all n slots before release()
// can run, since that destroys count slots.
ManagedObject::Relations::Block *ManagedObject::Relations::allocate(size_t n)
{
    static_assert(alignof(RelationSlot) <= alignof(Block), "slots follow the count");
    // Inside a store load the block joins the load's chunk (see BlockArena).
    auto *b = static_cast<Block *>(BlockArena::allocate(sizeof(Block) + n * sizeof(RelationSlot), alignof(Block), BlockArena::RelationLane));
    b->count = n;
    return b;
}

ManagedObject::Relations::Relations(size_t n)
{
    if (n == 0)
        return;
    m_block = allocate(n);
    for (RelationSlot &s : *this)
        new (&s) RelationSlot();
}

ManagedObject::Relations ManagedObject::Relations::emptyShared(size_t n)
{
    // One block for each count, made on first use and never freed; an empty
    // slot is all zero bytes. Sets of more slots than any entity has get
    // their own block.
    constexpr size_t Counts = 256;
    static std::atomic<Block *> shared[Counts];
    // Sets handled here get no SharedFlag, so isEmptyShared() is false for them and release()
    // frees their block normally.
    if (n == 0 || n >= Counts)
        return Relations(n);
    // Acquire pairs with the exchange below, so a thread that sees the pointer also sees the
    // constructed slots.
    Block *b = shared[n].load(std::memory_order_acquire);
    if (!b) {
        void *room = ::operator new(sizeof(Block) + n * sizeof(RelationSlot));
        // The flag is the top bit of count: for n = 3, size() masks it off and still answers 3.
        auto *made = new (room) Block{n | SharedFlag};
        for (size_t i = 0; i < n; ++i)
            new (reinterpret_cast<RelationSlot *>(made + 1) + i) RelationSlot();
        // If another thread stored its block first, the exchange puts that block in b, and this
        // one is freed. Its empty slots own nothing, so they need no destructor.
        if (shared[n].compare_exchange_strong(b, made, std::memory_order_acq_rel))
            b = made;
        else
            ::operator delete(room);
    }
    Relations r;
    r.m_block = b;
    return r;
}

ManagedObject::Relations::Relations(const Relations &other)
{
    if (other.empty())
        return;
    // Sharing the pointer is enough: the non-const operators move a set to its own block before
    // any write.
    if (other.isEmptyShared()) {
        m_block = other.m_block;
        return;
    }
    m_block = allocate(other.size());
    for (size_t i = 0; i < other.size(); ++i)
        new (slotData() + i) RelationSlot(other[i]);
}

void ManagedObject::Relations::release()
{
    if (!m_block)
        return;
    // Must come before the loop: other sets may use this block, and its raw count still carries
    // the flag.
    if (isEmptyShared()) {
        m_block = nullptr;
        return;
    }
    RelationSlot *s = slotData();
    for (size_t i = 0; i < m_block->count; ++i)
        s[i].~RelationSlot();
    BlockArena::deallocate(m_block, sizeof(Block) + m_block->count * sizeof(RelationSlot));
    m_block = nullptr;
}

QVariant objectValue(ManagedObject *object)
{
    return object ? QVariant::fromValue(object) : QVariant();
}

ManagedObject *managedObject(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<ManagedObject *>())
        return value.value<ManagedObject *>();
    // The cast gives null when the boxed object is not a ManagedObject.
    if (value.metaType() == QMetaType::fromType<KeyValueCoding *>())
        return dynamic_cast<ManagedObject *>(value.value<KeyValueCoding *>());
    return nullptr;
}

QVariantList objectValues(const QList<ManagedObject *> &objects)
{
    QVariantList out;
    out.reserve(objects.size());
    // A null entry stays in the list as a boxed null pointer, whereas objectValue() would give an
    // invalid QVariant.
    for (ManagedObject *o : objects)
        out.append(QVariant::fromValue(o));
    return out;
}

namespace {

QReadWriteLock &registryLock()
{
    // Made on first use, because registrations run from static initializers in other source files,
    // whose order is not fixed.
    static QReadWriteLock l;
    return l;
}

QHash<QString, ManagedObjectFactory> &registry()
{
    static QHash<QString, ManagedObjectFactory> h;
    return h;
}

QString registryKey(const QString &model, const QString &entity)
{
    return model + QLatin1Char('/') + entity;
}

} // namespace

void registerManagedObjectClass(const QString &modelName, const QString &entityName, ManagedObjectFactory factory)
{
    QWriteLocker lock(&registryLock());
    registry().insert(registryKey(modelName, entityName), std::move(factory));
}

ManagedObjectFactory managedObjectClass(const QString &modelName, const QString &entityName)
{
    QReadLocker lock(&registryLock());
    // Returns a copy, so the caller runs the factory after the lock is released; an unregistered
    // pair gives an empty function.
    return registry().value(registryKey(modelName, entityName));
}

} // namespace vp
