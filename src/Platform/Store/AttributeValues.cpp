#include "Platform/Store/AttributeValues.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <new>

namespace vp {

// Entries move inside and between blocks by copying their bytes.
static_assert(QTypeInfo<QVariant>::isRelocatable, "QVariant must be relocatable");
static_assert(alignof(QVariant) <= 8 && sizeof(QVariant) % 8 == 0, "a QVariant fills whole 8-byte words");
// The list never outgrows the offsets a cell can name.
static_assert(AttributeValues::MaxCount * (sizeof(QVariant) / 8) <= 0x3FFF + 1, "offsets fit in a cell");

AttributeValues::Block *AttributeValues::allocate(quint16 cellCount, quint16 capacity)
{
    const size_t bytes = sizeof(Block) + cellBytes(cellCount) + size_t(capacity) * sizeof(quint64);
    auto *b = static_cast<Block *>(::operator new(bytes));
    b->cellCount = cellCount;
    b->wordCount = 0;
    b->capacity = capacity;
    b->unused = 0;
    return b;
}

void AttributeValues::release(Block *block)
{
    if (!block)
        return;
    const quint16 *c = reinterpret_cast<const quint16 *>(block + 1);
    quint64 *w = words(block);
    for (quint16 i = 0; i < block->cellCount; ++i)
        if ((c[i] & ListFlag) && !(c[i] & NumberFlag))
            reinterpret_cast<QVariant *>(w + (c[i] & OffsetMask))->~QVariant();
    ::operator delete(block);
}

void AttributeValues::construct(quint16 c, const QVariant &value)
{
    if (c & NumberFlag)
        *static_cast<qint64 *>(entry(c)) = value.toLongLong();
    else
        new (entry(c)) QVariant(value);
}

AttributeValues::AttributeValues(const AttributeValues &other)
{
    if (!other.m_block)
        return;
    m_block = allocate(other.m_block->cellCount, other.m_block->wordCount);
    const size_t head = cellBytes(m_block->cellCount);
    // Cells and numbers copy as bytes; QVariants are copied each.
    std::memcpy(m_block + 1, other.m_block + 1, head + size_t(other.m_block->wordCount) * sizeof(quint64));
    m_block->wordCount = other.m_block->wordCount;
    const quint16 *c = cells();
    for (quint16 i = 0; i < m_block->cellCount; ++i)
        if ((c[i] & ListFlag) && !(c[i] & NumberFlag))
            new (entry(c[i])) QVariant(*static_cast<const QVariant *>(other.entry(c[i])));
}

void AttributeValues::reset(qsizetype n)
{
    Q_ASSERT(n <= MaxCount);
    release(std::exchange(m_block, nullptr));
    if (n <= 0)
        return;
    m_block = allocate(quint16(n), 0);
    std::memset(cells(), 0, size_t(n) * sizeof(quint16));
}

void AttributeValues::assign(const QVariant *from, qsizetype n)
{
    Q_ASSERT(n <= MaxCount);
    release(std::exchange(m_block, nullptr));
    if (n <= 0)
        return;
    int needed = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (const quint16 c = cellFor(from[i]); c & ListFlag)
            needed += wordsOf(c);
    m_block = allocate(quint16(n), quint16(needed));
    quint16 *c = cells();
    for (qsizetype i = 0; i < n; ++i) {
        c[i] = cellFor(from[i]);
        if (c[i] & ListFlag) {
            c[i] = quint16(c[i] | m_block->wordCount);
            construct(c[i], from[i]);
            m_block->wordCount = quint16(m_block->wordCount + wordsOf(c[i]));
        }
    }
}

void AttributeValues::set(qsizetype i, const QVariant &value)
{
    const quint16 cell = cells()[i];
    const quint16 wanted = cellFor(value);
    if ((cell & ListFlag) && (wanted & ListFlag) && (cell & NumberFlag) == (wanted & NumberFlag)) {
        // An entry of the same size: replaced where it is.
        if (cell & NumberFlag)
            *static_cast<qint64 *>(entry(cell)) = value.toLongLong();
        else
            *static_cast<QVariant *>(entry(cell)) = value;
        return;
    }
    // The value is copied before its entry may go: it may be one of ours.
    const QVariant copy = value;
    if (cell & ListFlag) {
        cells()[i] = Invalid;
        removeEntry(cell);
    }
    if (!(wanted & ListFlag)) {
        cells()[i] = wanted;
        return;
    }
    const quint16 need = wordsOf(wanted);
    if (m_block->wordCount + need > m_block->capacity) {
        const int most = int(m_block->cellCount) * VariantWords;
        const int grown = std::max(int(m_block->wordCount) + need, std::min(most, std::max(4, 2 * int(m_block->capacity))));
        Block *b = allocate(m_block->cellCount, quint16(grown));
        std::memcpy(b + 1, m_block + 1, cellBytes(m_block->cellCount) + size_t(m_block->wordCount) * sizeof(quint64));
        b->wordCount = m_block->wordCount;
        ::operator delete(m_block); // the entries now live in b
        m_block = b;
    }
    const quint16 c = quint16(wanted | m_block->wordCount);
    construct(c, copy);
    m_block->wordCount = quint16(m_block->wordCount + need);
    cells()[i] = c;
}

void AttributeValues::removeEntry(quint16 c)
{
    const quint16 offset = c & OffsetMask;
    const quint16 n = wordsOf(c);
    if (!(c & NumberFlag))
        static_cast<QVariant *>(entry(c))->~QVariant();
    quint64 *w = words(m_block);
    std::memmove(static_cast<void *>(w + offset), static_cast<const void *>(w + offset + n),
                 size_t(m_block->wordCount - offset - n) * sizeof(quint64));
    m_block->wordCount = quint16(m_block->wordCount - n);
    quint16 *cell = cells();
    for (quint16 k = 0; k < m_block->cellCount; ++k)
        if ((cell[k] & ListFlag) && (cell[k] & OffsetMask) > offset)
            cell[k] = quint16(cell[k] - n);
}

} // namespace vp
