// Hints for scans that read one attribute of each object of a long list in
// turn (a card's check whether all selected contacts share a value, a list's
// sections by a contact's value): a few objects ahead of the one read, the
// memory its reads will touch is asked for, so that a big book's objects,
// which lie all over memory, are not waited for one by one.
#pragma once

#include "Platform/Store/ManagedObject.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace vp {

class ManagedObject;

// The objects one, two, four and six places ahead of the one about to be
// read (any of them null: none), and the stored attribute the scan reads
// (see ManagedObject::storedAttributeIndex). Reads nothing but what the
// scan reads anyway.
void prefetchAttributeScanAhead(const ManagedObject *next, const ManagedObject *second, const ManagedObject *fourth,
                                const ManagedObject *sixth, int attribute);

// The same for item i of a list of pointers to managed objects.
template <class List>
void prefetchAttributeScan(const List &objects, qsizetype i, int attribute)
{
    const qsizetype n = qsizetype(objects.size());
    const auto at = [&](qsizetype k) -> const ManagedObject * { return k < n ? objects[k] : nullptr; };
    prefetchAttributeScanAhead(at(i + 1), at(i + 2), at(i + 4), at(i + 6), attribute);
}

// Reads one key of objects as their valueForKey answers it, a stored
// attribute straight from its slot (storedAttributeIndex promises that the
// two agree), without looking the key up again for each object: it is found
// again only for an object of another entity.
class StoredKeyReader {
public:
    explicit StoredKeyReader(const QString &key) : m_key(key) {}
    QVariant value(const ManagedObject *object) const
    {
        const int index = storedIndex(object);
        return index >= 0 ? object->attributeValueAt(index) : object->valueForKey(m_key);
    }
    // The stored attribute the key reads in place on objects of this
    // object's entity, or -1 (for the scan hints above).
    int storedIndex(const ManagedObject *object) const
    {
        if (object->entity() != m_entity || !m_entity) {
            m_entity = object->entity();
            m_index = object->storedAttributeIndex(m_key);
        }
        return m_index;
    }

private:
    QString m_key;
    mutable const EntityDescription *m_entity = nullptr;
    mutable int m_index = -1;
};

// Reads key of each object of a list in turn (a null one answers no
// value), handing visit(i, value) each value until it answers false; the
// stored values are asked for ahead.
template <class List, class Visit>
void scanValuesForKey(const List &objects, const QString &key, Visit visit)
{
    const StoredKeyReader reader(key);
    for (qsizetype i = 0; i < qsizetype(objects.size()); ++i) {
        const ManagedObject *o = objects[i];
        if (o) {
            if (const int index = reader.storedIndex(o); index >= 0)
                prefetchAttributeScan(objects, i, index);
        }
        if (!visit(i, o ? reader.value(o) : QVariant()))
            return;
    }
}

} // namespace vp
