// The kept values stay sorted greatest first; a value goes in only while the
// store is short or when it beats the smallest one kept, which then drops.

#include "KTFilteringStore.h"

KTFilteringStore::KTFilteringStore(qint64 size, Comparator comparator)
    : m_size(size < 1 ? 1 : size), m_comparator(std::move(comparator))
{
}

void KTFilteringStore::store(const QVariant &value)
{
    if (!value.isValid())
        return;
    if (m_currentSize < m_size || prv_isAscending(m_criteria, value))
        prv_add(value);
}

void KTFilteringStore::prv_add(const QVariant &value)
{
    qsizetype at = m_holder.size();
    for (qsizetype i = 0; i < m_holder.size(); ++i)
        if (prv_isAscending(m_holder.at(i), value)) {
            at = i;
            break;
        }
    m_holder.insert(at, value);
    if (m_currentSize >= m_size)
        m_holder.removeAt(qsizetype(m_size));
    else
        ++m_currentSize;
    m_criteria = m_holder.last();
}
