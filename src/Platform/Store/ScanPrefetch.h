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

// Reads key of each object of a list in turn, handing visit(i, value) each
// value until it answers false. The key's stored attribute (see
// ManagedObject::storedAttributeIndex), found once on the first object, is
// read in place with the hints above; objects of another entity, or a key
// kept otherwise, answer valueForKey.
template <class List, class Visit>
void scanValuesForKey(const List &objects, const QString &key, Visit visit)
{
    const qsizetype n = qsizetype(objects.size());
    if (n == 0)
        return;
    const ManagedObject *head = objects[0];
    const int index = head ? head->storedAttributeIndex(key) : -1;
    for (qsizetype i = 0; i < n; ++i) {
        const ManagedObject *o = objects[i];
        const bool inPlace = index >= 0 && o && o->entity() == head->entity();
        if (index >= 0)
            prefetchAttributeScan(objects, i, index);
        if (!visit(i, inPlace ? o->attributeValueAt(index) : o ? o->valueForKey(key) : QVariant()))
            return;
    }
}

} // namespace vp
