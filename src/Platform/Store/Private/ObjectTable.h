// Internal: a map from the objects of one context to other objects, for the
// migration helpers. Objects of a context have keys that are mostly small
// and dense (temporary ones count up from 1, a store's from 1), so the
// values go to tables indexed by key; far-off keys go to a hash.
#pragma once

#include "ContextAccess.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace vp {

class ObjectTable {
public:
    explicit ObjectTable(qsizetype objects) : m_limit(qint64(objects) * 4 + 1024) {}
    ManagedObject *value(const ManagedObject *o) const
    {
        if (!o)
            return nullptr;
        const std::vector<ManagedObject *> *t = table(o);
        const qint64 k = ContextAccess::key(o);
        if (t && k >= 0 && k < qint64(t->size()))
            return (*t)[size_t(k)];
        return m_sparse.value(const_cast<ManagedObject *>(o));
    }
    bool contains(const ManagedObject *o) const { return value(o) != nullptr; }
    void insert(ManagedObject *o, ManagedObject *value)
    {
        std::vector<ManagedObject *> *t = table(o);
        const qint64 k = ContextAccess::key(o);
        if (t && k >= 0 && k < m_limit) {
            if (k >= qint64(t->size()))
                t->resize(size_t(std::max<qint64>(k + 1, qint64(t->size()) * 2)));
            (*t)[size_t(k)] = value;
        } else {
            m_sparse.insert(o, value);
        }
    }

private:
    std::vector<ManagedObject *> *table(const ManagedObject *o) const
    {
        return const_cast<std::vector<ManagedObject *> *>(o->objectID().isTemporaryID() ? &m_temporary : &m_permanent);
    }
    qint64 m_limit;
    std::vector<ManagedObject *> m_temporary, m_permanent;
    QHash<ManagedObject *, ManagedObject *> m_sparse;
};

} // namespace vp
