#include "Platform/Store/AttributeValues.h"

#include "Platform/Store/BlockArena.h"

#include <QVarLengthArray>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <new>

namespace vp {

// Entries move inside and between blocks by copying their bytes.
static_assert(QTypeInfo<QVariant>::isRelocatable, "QVariant must be relocatable");
static_assert(alignof(QVariant) <= 8 && sizeof(QVariant) % 8 == 0, "a QVariant fills whole 8-byte words");
// A text word keeps a reference to QString's shared data, read back as it was.
static_assert(sizeof(QString) == 3 * sizeof(void *), "a text is its data, its first character and its length");
static_assert(sizeof(quintptr) <= sizeof(quint64), "an address fits in a word");
// The list never outgrows the offsets a cell can name.
static_assert(AttributeValues::MaxCount * (sizeof(QVariant) / 8) <= 0x3FFF + 1, "offsets fit in a cell");

AttributeValues::Block *AttributeValues::allocate(quint16 cellCount, quint16 capacity)
{
    // Inside a store load the block joins the load's chunk (see BlockArena).
    const size_t bytes = sizeof(Block) + cellBytes(cellCount) + size_t(capacity) * sizeof(quint64);
    auto *b = static_cast<Block *>(BlockArena::allocate(bytes, alignof(Block), BlockArena::AttributeLane));
    b->cellCount = cellCount;
    b->wordCount = 0;
    b->capacity = capacity;
    b->unused = 0;
    return b;
}

void AttributeValues::deallocate(Block *block)
{
    BlockArena::deallocate(block, sizeof(Block) + cellBytes(block->cellCount) + size_t(block->capacity) * sizeof(quint64));
}

void AttributeValues::release(Block *block)
{
    if (!block)
        return;
    destroyEntries(block);
    deallocate(block);
}

bool AttributeValues::TextWord::fits(const QString &text)
{
    const QString::DataPointer &p = text.data_ptr();
    return p.d && p.ptr == start(p.d) && p.d->constAllocatedCapacity() == p.size;
}

quint64 AttributeValues::TextWord::make(const QString &text)
{
    Data *d = text.data_ptr().d;
    d->ref();
    return quint64(quintptr(d));
}

quint16 AttributeValues::cellFor(const QVariant &value, quint16 offset)
{
    // The type's id alone, read inline, tells an empty value too.
    switch (value.metaType().id()) {
    case QMetaType::UnknownType: return Invalid;
    // The value is of the type named: read in place, without a conversion.
    case QMetaType::Bool: return *static_cast<const bool *>(value.constData()) ? True : False;
    case QMetaType::LongLong: {
        const qint64 v = *static_cast<const qlonglong *>(value.constData());
        return v >= 0 && v <= SmallMax ? quint16(SmallFlag | v) : quint16(ListFlag | NumberFlag);
    }
    case QMetaType::QString:
        return offset <= TextOffsetMax && TextWord::fits(*static_cast<const QString *>(value.constData()))
            ? TextFlag
            : ListFlag;
    default: return ListFlag;
    }
}

void AttributeValues::construct(quint16 c, const QVariant &value)
{
    switch (kindOf(c)) {
    case Kind::Inline: break;
    case Kind::Text:
        *static_cast<quint64 *>(entry(c)) = TextWord::make(*static_cast<const QString *>(value.constData()));
        break;
    case Kind::Number: *static_cast<qint64 *>(entry(c)) = *static_cast<const qlonglong *>(value.constData()); break;
    case Kind::Variant: new (entry(c)) QVariant(value); break;
    }
}

void AttributeValues::destroyEntry(const Block *b, quint16 c)
{
    if (kindOf(c) == Kind::Variant)
        static_cast<QVariant *>(entryIn(b, c))->~QVariant();
    else if (kindOf(c) == Kind::Text)
        TextWord::drop(*static_cast<const quint64 *>(entryIn(b, c)));
}

void AttributeValues::destroyEntries(Block *block)
{
    const quint16 *c = reinterpret_cast<const quint16 *>(block + 1);
    for (quint16 i = 0; i < block->cellCount; ++i)
        destroyEntry(block, c[i]);
}

AttributeValues::AttributeValues(const AttributeValues &other)
{
    if (!other.m_block)
        return;
    m_block = allocate(other.m_block->cellCount, other.m_block->wordCount);
    const size_t head = cellBytes(m_block->cellCount);
    // Cells, numbers and text words copy as bytes (a text word then takes its
    // own reference); QVariants are copied each.
    std::memcpy(m_block + 1, other.m_block + 1, head + size_t(other.m_block->wordCount) * sizeof(quint64));
    m_block->wordCount = other.m_block->wordCount;
    const quint16 *c = cells();
    for (quint16 i = 0; i < m_block->cellCount; ++i) {
        if (kindOf(c[i]) == Kind::Variant)
            new (entry(c[i])) QVariant(*static_cast<const QVariant *>(other.entry(c[i])));
        else if (kindOf(c[i]) == Kind::Text)
            TextWord::data(*static_cast<const quint64 *>(entry(c[i])))->ref();
    }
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
    // The cells first, each with its entry's offset, for the room the
    // entries need; then the entries.
    QVarLengthArray<quint16, 128> made(n);
    quint16 needed = 0;
    for (qsizetype i = 0; i < n; ++i) {
        quint16 c = cellFor(from[i], needed);
        if (hasEntry(c)) {
            c = withOffset(c, needed);
            needed = quint16(needed + wordsOf(c));
        }
        made[i] = c;
    }
    m_block = allocate(quint16(n), needed);
    quint16 *c = cells();
    std::memcpy(c, made.constData(), size_t(n) * sizeof(quint16));
    for (qsizetype i = 0; i < n; ++i)
        if (hasEntry(c[i]))
            construct(c[i], from[i]);
    m_block->wordCount = needed;
}

void AttributeValues::set(qsizetype i, const QVariant &value)
{
    const quint16 cell = cells()[i];
    // The value is copied before an entry goes: it may be one of ours.
    const QVariant copy = value;
    if (hasEntry(cell)) {
        const quint16 wanted = cellFor(copy, offsetOf(cell));
        if (hasEntry(wanted) && wordsOf(wanted) == wordsOf(cell)) {
            // An entry of the same size: replaced where it is.
            destroyEntry(m_block, cell);
            const quint16 c = withOffset(wanted, offsetOf(cell));
            construct(c, copy);
            cells()[i] = c;
            return;
        }
        cells()[i] = Invalid;
        removeEntry(cell);
    }
    const quint16 wanted = cellFor(copy, m_block->wordCount);
    if (!hasEntry(wanted)) {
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
        deallocate(m_block); // the entries now live in b
        m_block = b;
    }
    const quint16 c = withOffset(wanted, m_block->wordCount);
    construct(c, copy);
    m_block->wordCount = quint16(m_block->wordCount + need);
    cells()[i] = c;
}

void AttributeValues::removeEntry(quint16 c)
{
    const quint16 offset = offsetOf(c);
    const quint16 n = wordsOf(c);
    destroyEntry(m_block, c);
    quint64 *w = words(m_block);
    std::memmove(static_cast<void *>(w + offset), static_cast<const void *>(w + offset + n),
                 size_t(m_block->wordCount - offset - n) * sizeof(quint64));
    m_block->wordCount = quint16(m_block->wordCount - n);
    // Later entries move down by n: their offsets (the cells' low bits) too.
    quint16 *cell = cells();
    for (quint16 k = 0; k < m_block->cellCount; ++k)
        if (hasEntry(cell[k]) && offsetOf(cell[k]) > offset)
            cell[k] = quint16(cell[k] - n);
}

} // namespace vp
