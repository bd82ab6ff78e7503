#include "Platform/Store/AttributeValues.h"

#include <QtGlobal>

#include <cstring>
#include <new>

namespace vp {

// Values move between blocks by copying their bytes.
static_assert(QTypeInfo<QVariant>::isRelocatable, "QVariant must be relocatable");
static_assert(alignof(QVariant) <= 8, "values follow the cells at an 8-byte boundary");

AttributeValues::Block *AttributeValues::allocate(quint16 cellCount, quint16 capacity)
{
    const size_t bytes = sizeof(Block) + cellBytes(cellCount) + size_t(capacity) * sizeof(QVariant);
    auto *b = static_cast<Block *>(::operator new(bytes));
    b->cellCount = cellCount;
    b->valueCount = 0;
    b->capacity = capacity;
    b->unused = 0;
    return b;
}

void AttributeValues::release(Block *block)
{
    if (!block)
        return;
    auto *v = reinterpret_cast<QVariant *>(reinterpret_cast<char *>(block + 1) + cellBytes(block->cellCount));
    for (quint16 i = 0; i < block->valueCount; ++i)
        v[i].~QVariant();
    ::operator delete(block);
}

AttributeValues::AttributeValues(const AttributeValues &other)
{
    if (!other.m_block)
        return;
    m_block = allocate(other.m_block->cellCount, other.m_block->valueCount);
    std::memcpy(cells(), other.cells(), size_t(m_block->cellCount) * sizeof(quint16));
    QVariant *to = values();
    const QVariant *from = other.values();
    for (quint16 i = 0; i < other.m_block->valueCount; ++i)
        new (to + i) QVariant(from[i]);
    m_block->valueCount = other.m_block->valueCount;
}

void AttributeValues::reset(qsizetype n)
{
    Q_ASSERT(n <= IndexMask);
    release(std::exchange(m_block, nullptr));
    if (n <= 0)
        return;
    m_block = allocate(quint16(n), 0);
    std::memset(cells(), 0, size_t(n) * sizeof(quint16));
}

void AttributeValues::assign(const QVariant *from, qsizetype n)
{
    Q_ASSERT(n <= IndexMask);
    release(std::exchange(m_block, nullptr));
    if (n <= 0)
        return;
    quint16 listed = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (inlineCell(from[i]) == ListFlag)
            ++listed;
    m_block = allocate(quint16(n), listed);
    quint16 *c = cells();
    QVariant *v = values();
    for (qsizetype i = 0; i < n; ++i) {
        c[i] = inlineCell(from[i]);
        if (c[i] == ListFlag) {
            new (v + m_block->valueCount) QVariant(from[i]);
            c[i] = quint16(ListFlag | m_block->valueCount++);
        }
    }
}

void AttributeValues::set(qsizetype i, const QVariant &value)
{
    quint16 &cell = cells()[i];
    const quint16 wanted = inlineCell(value);
    if (cell & ListFlag) {
        if (wanted == ListFlag) {
            values()[cell & IndexMask] = value;
            return;
        }
        const quint16 index = cell & IndexMask;
        cell = wanted;
        removeSlot(index);
        return;
    }
    if (wanted != ListFlag) {
        cell = wanted;
        return;
    }
    // The value is copied before the block may move: it may be one of ours.
    QVariant copy = value;
    if (m_block->valueCount == m_block->capacity) {
        const quint16 grown = quint16(std::min<int>(m_block->cellCount, std::max(2, 2 * m_block->capacity)));
        Block *b = allocate(m_block->cellCount, grown);
        const size_t head = cellBytes(m_block->cellCount);
        std::memcpy(b + 1, m_block + 1, head + size_t(m_block->valueCount) * sizeof(QVariant));
        b->valueCount = m_block->valueCount;
        ::operator delete(m_block); // the values now live in b
        m_block = b;
    }
    new (values() + m_block->valueCount) QVariant(std::move(copy));
    cells()[i] = quint16(ListFlag | m_block->valueCount++);
}

void AttributeValues::removeSlot(quint16 index)
{
    QVariant *v = values();
    v[index].~QVariant();
    std::memmove(static_cast<void *>(v + index), static_cast<const void *>(v + index + 1),
                 size_t(m_block->valueCount - index - 1) * sizeof(QVariant));
    --m_block->valueCount;
    quint16 *c = cells();
    for (quint16 k = 0; k < m_block->cellCount; ++k)
        if ((c[k] & ListFlag) && (c[k] & IndexMask) > index)
            --c[k];
}

} // namespace vp
