// Hints for scans that read one attribute of each object of a long list in
// turn (a card's check whether all selected contacts share a value, a list's
// sections by a contact's value): a few objects ahead of the one read, the
// memory its reads will touch is asked for, so that a big book's objects,
// which lie all over memory, are not waited for one by one.
#pragma once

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

} // namespace vp
