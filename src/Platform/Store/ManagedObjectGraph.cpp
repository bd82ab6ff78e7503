// ManagedObject: the members that read and change the object graph (values
// by key, relationships).
#include "ManagedObjectContextImpl.h"

namespace vp {

// Gives access to an object's attributes and relationships by key: the entity turns a key into an
// index, attributes first and relationships second, and the index selects the stored value.
// Relationship data may be deferred, so needRelations runs before a slot of m_relations is read or
// changed. Setters check their input here and hand the change to the context's Impl, except that
// primitive relationship writes fill the slot themselves. To-many edits either pass a whole new
// list to setToMany or go member by member under one undo action. Without an entity or a context,
// changes are refused.
ManagedObject::ManagedObject() = default;
ManagedObject::~ManagedObject() = default;

void ManagedObject::willChangeValueForKey(const QString &) {}

void ManagedObject::didChangeValueForKey(const QString &key)
{
    // An object outside a context has nobody to notify, so the call does nothing.
    if (m_context)
        m_context->d->notifyKey(this, key);
}

// The names built in below are tried after the model's own properties, so an attribute called
// entityName would hide the built-in one. An unknown key gives an invalid QVariant, which looks
// the same as an attribute that has no value.
QVariant ManagedObject::valueForKey(const QString &key) const
{
    if (!entity())
        return QVariant();
    const int a = entity()->attributeIndex(key);
    if (a >= 0)
        return m_attributes.at(a);
    const int r = entity()->relationshipIndex(key);
    if (r >= 0)
        return relationshipValueAt(r);
    if (key == QLatin1String("self") || key == QLatin1String("SELF"))
        return QVariant::fromValue(const_cast<ManagedObject *>(this));
    if (key == QLatin1String("objectID"))
        return m_id.uriRepresentation();
    if (key == QLatin1String("entityName"))
        return entity()->name();
    return QVariant();
}

void ManagedObject::needRelations(int index) const
{
    if (m_context)
        m_context->loadDeferredFor(entity(), index);
}

// Finding the index takes a name lookup, so m_deferredPending is tested first and the lookup is
// skipped when nothing is waiting. A key that is no relationship gives a negative index and loads
// nothing.
void ManagedObject::needRelations(const QString &key) const
{
    if (m_context && m_context->m_deferredPending && entity())
        if (const int index = entity()->relationshipIndex(key); index >= 0)
            m_context->loadDeferredFor(entity(), index);
}

QVariant ManagedObject::relationshipValueAt(int index) const
{
    // Must come before the slot is read, or a relationship still waiting to be loaded would be
    // taken for its present content.
    needRelations(index);
    const RelationSlot &slot = m_relations[size_t(index)];
    if (entity()->relationships()[size_t(index)].toMany)
        return objectValues(slot.many);
    return objectValue(slot.one);
}

// Returns false when the key is unknown, the value doesn't fit or the object has no entity or
// context; nothing is changed then. Relationships pass through setToOne and setToMany, which also
// check the context and entity of the new members.
bool ManagedObject::setValueForKey(const QVariant &value, const QString &key)
{
    if (!entity() || !m_context)
        return false;
    const int a = entity()->attributeIndex(key);
    if (a >= 0) {
        bool ok = true;
        // The coerced value is stored, not the one passed in: a string "12" given to an integer
        // attribute is kept as the number 12. An invalid value passes and clears the attribute.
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
        // The whole list is converted before anything is set, so one element that is no managed
        // object rejects the call and leaves the relationship as it was.
        for (const QVariant &v : toList(value)) {
            ManagedObject *o = managedObject(v);
            if (!o)
                return false;
            objects.append(o);
        }
        return setToMany(key, objects);
    }
    // A valid value that holds no object is an error, not a request to clear. Without this test a
    // string, for example, would reach setToOne as null and empty the relationship.
    if (value.isValid() && !managedObject(value))
        return false;
    return setToOne(key, managedObject(value));
}

QVariant ManagedObject::primitiveValueForKey(const QString &key) const
{
    return ManagedObject::valueForKey(key);
}

// Differs from setValueForKey in three ways: setAttribute gets false as its last argument, a
// relationship's inverse is left alone, and unsuitable input is dropped without a result to tell
// the caller.
void ManagedObject::setPrimitiveValueForKey(const QVariant &value, const QString &key)
{
    needRelations(key);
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
        // Elements that are no managed objects are skipped here, while setValueForKey rejects the
        // whole list for one of them.
        for (const QVariant &v : toList(value))
            if (ManagedObject *o = managedObject(v))
                objects.append(o);
        m_relations[size_t(r)].many = objects;
    } else {
        m_relations[size_t(r)].one = managedObject(value);
    }
}

namespace {

// A member must be non-null, live in the same context as the owner and be of the destination
// entity or one that inherits from it. Callers make sure first that the owner has a context, since
// two objects without one would also compare equal.
bool checkMember(const ManagedObject *self, const RelationshipDescription *r, const ManagedObject *o)
{
    return o && o->managedObjectContext() == self->managedObjectContext()
        && o->entity()->isKindOfEntity(r->destination);
}

} // namespace

ManagedObject *ManagedObject::toOne(const QString &key) const
{
    needRelations(key);
    const int r = entity() ? entity()->relationshipIndex(key) : -1;
    if (r < 0 || entity()->relationships()[size_t(r)].toMany)
        return nullptr;
    return m_relations[size_t(r)].one;
}

// A null object is accepted and clears the relationship; checkMember runs just for a real one. A
// to-many key is refused.
bool ManagedObject::setToOne(const QString &key, ManagedObject *object)
{
    needRelations(key);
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
    needRelations(key);
    const int r = entity() ? entity()->relationshipIndex(key) : -1;
    if (r < 0 || !entity()->relationships()[size_t(r)].toMany)
        return {};
    return m_relations[size_t(r)].many;
}

// Members are all checked before setMany is called, so a bad or null one leaves the old list in
// place. The undo actions registered below come back through here.
bool ManagedObject::setToMany(const QString &key, const QList<ManagedObject *> &objects)
{
    needRelations(key);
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
    needRelations(key);
    return addToMany(key, QList<ManagedObject *>{object});
}

bool ManagedObject::removeFromMany(const QString &key, ManagedObject *object)
{
    needRelations(key);
    return removeFromMany(key, QList<ManagedObject *>{object});
}

// One null or unsuitable object rejects the batch before the first add. For a list of three that
// gains two, addMany runs twice but a single undo action is registered, which sets the three old
// members again.
bool ManagedObject::addToMany(const QString &key, const QList<ManagedObject *> &objects)
{
    needRelations(key);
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
    // Asked before undoSuppressed goes up, so the answer is about the caller's state and not the
    // suppression started here.
    const bool undoable = d->recordsUndo();
    const QList<ManagedObject *> old = undoable ? m_relations[size_t(r)].many.list() : QList<ManagedObject *>{};
    const qsizetype before = m_relations[size_t(r)].many.size();
    // A counter and not a flag, so that suppression can nest: an outer caller's suppression still
    // holds after the decrement below.
    ++d->undoSuppressed;
    for (ManagedObject *o : objects)
        d->addMany(this, r, o);
    --d->undoSuppressed;
    if (undoable && m_relations[size_t(r)].many.size() != before)
        d->registerUndo([this, key, old] { setToMany(key, old); });
    return true;
}

// Unlike adding, this doesn't check members: null entries are skipped, and the call returns true
// even when the list stays the same.
bool ManagedObject::removeFromMany(const QString &key, const QList<ManagedObject *> &objects)
{
    needRelations(key);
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

// For an object that is already a member, index counts positions after it has been taken out. In
// [a, b, c], moving a to index 2 first leaves [b, c] and then gives [b, c, a]; index 3 is refused.
// For a new object, index 3 is allowed and appends.
bool ManagedObject::insertInMany(const QString &key, ManagedObject *object, int index)
{
    needRelations(key);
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
    // On this path list is still the copy taken before the insertion, so it can serve as the state
    // to go back to.
    d->registerUndo([this, key, list] { setToMany(key, list); });
    return true;
}

bool ManagedObject::removeFromManyAtIndex(const QString &key, int index)
{
    needRelations(key);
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
    needRelations(key);
    const int r = entity() ? entity()->relationshipIndex(key) : -1;
    if (r < 0 || !m_context || !entity()->relationships()[size_t(r)].toMany || !object)
        return false;
    QList<ManagedObject *> list = m_relations[size_t(r)].many;
    if (index < 0 || index >= list.size())
        return false;
    // Putting an object in the place it already holds is allowed; putting it in a second place
    // would make it a member twice.
    const qsizetype existing = list.indexOf(object);
    if (existing >= 0 && existing != index)
        return false; // already a member elsewhere
    list[index] = object;
    return setToMany(key, list);
}

int ManagedObject::countOfMany(const QString &key) const
{
    needRelations(key);
    const int r = entity() ? entity()->relationshipIndex(key) : -1;
    if (r < 0 || !entity()->relationships()[size_t(r)].toMany)
        return 0;
    return int(m_relations[size_t(r)].many.size());
}

} // namespace vp
