// Internal: a map from the objects of one context to other objects, for the
// migration helpers, over the context's own tables of objects by key.
#pragma once

#include "ContextAccess.h"
#include "KeyTable.h"
#include "Platform/Store/ManagedObject.h"

namespace vp {

class ObjectTable {
public:
    // Room for the stored keys of that many objects up front.
    explicit ObjectTable(qsizetype objects) { m_permanent.reserveBelow(qint64(objects) + 1); }
    ManagedObject *value(const ManagedObject *o) const
    {
        return o ? table(o).value(ContextAccess::key(o)) : nullptr;
    }
    bool contains(const ManagedObject *o) const { return value(o) != nullptr; }
    void insert(ManagedObject *o, ManagedObject *value)
    {
        if (o && value)
            table(o).insert(ContextAccess::key(o), value);
    }

private:
    const KeyTable<ManagedObject> &table(const ManagedObject *o) const
    {
        return o->objectID().isTemporaryID() ? m_temporary : m_permanent;
    }
    KeyTable<ManagedObject> &table(const ManagedObject *o)
    {
        return o->objectID().isTemporaryID() ? m_temporary : m_permanent;
    }
    KeyTable<ManagedObject> m_temporary, m_permanent;
};

} // namespace vp
