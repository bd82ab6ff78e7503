// The attribute values of one managed object, kept compact: most attributes
// of an address book's objects are empty, false or a small number, so each
// attribute has a 16-bit cell that holds such a value itself, and only the
// other values take room in a list of 8-byte words: a larger 64-bit integer
// (a date's seconds, a key) one word, any other value (texts, byte blocks,
// ...) four, as a QVariant. Cells and list share one block of memory; an
// object without attributes has none. A value reads back exactly as it was
// stored (same type and contents); an empty cell reads as an invalid QVariant.
// An entity has at most MaxCount (4,095) attributes.
#pragma once

#include <QVariant>

#include <utility>

namespace vp {

class AttributeValues {
public:
    static constexpr qsizetype MaxCount = 4095;

    AttributeValues() = default;
    AttributeValues(const AttributeValues &other);
    AttributeValues(AttributeValues &&other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    AttributeValues &operator=(const AttributeValues &other)
    {
        if (this != &other) {
            AttributeValues copy(other);
            std::swap(m_block, copy.m_block);
        }
        return *this;
    }
    AttributeValues &operator=(AttributeValues &&other) noexcept
    {
        std::swap(m_block, other.m_block);
        return *this;
    }
    ~AttributeValues() { release(m_block); }

    // n attributes, all without a value.
    void reset(qsizetype n);
    // Replaces every value at once (n values), with storage of the exact size.
    void assign(const QVariant *values, qsizetype n);

    qsizetype size() const { return m_block ? m_block->cellCount : 0; }
    bool isValid(qsizetype i) const { return cells()[i] != Invalid; }
    QVariant at(qsizetype i) const
    {
        const quint16 c = cells()[i];
        if (!(c & ListFlag))
            return inlineValue(c);
        if (c & NumberFlag)
            return QVariant(qlonglong(*static_cast<const qint64 *>(entry(c))));
        return *static_cast<const QVariant *>(entry(c));
    }
    QVariant operator[](qsizetype i) const { return at(i); }
    // The value of attribute i without a copy when the list keeps it as a
    // QVariant (valid until the next change of these values); null when
    // reading it makes no allocation anyway (read it with at()): the cell
    // holds it, or it is a 64-bit number.
    const QVariant *listedValue(qsizetype i) const
    {
        const quint16 c = cells()[i];
        return (c & ListFlag) && !(c & NumberFlag) ? static_cast<const QVariant *>(entry(c)) : nullptr;
    }
    // Hints for scans over many objects: start loading the memory that reading
    // attribute i touches, first its cell, then (once the cell is in) its slot.
    // The cell's address is only computed, so the block is not read yet.
    void prefetchCell(qsizetype i) const
    {
        if (m_block) {
            __builtin_prefetch(m_block);
            __builtin_prefetch(reinterpret_cast<const void *>(reinterpret_cast<quintptr>(m_block + 1)
                                                              + quintptr(i) * sizeof(quint16)));
        }
    }
    void prefetchListedValue(qsizetype i) const
    {
        if (const QVariant *v = i < size() ? listedValue(i) : nullptr) {
            __builtin_prefetch(v);
            __builtin_prefetch(reinterpret_cast<const char *>(v + 1) - 1);
        }
    }
    void set(qsizetype i, const QVariant &value);

private:
    static constexpr quint16 Invalid = 0;
    static constexpr quint16 False = 1;
    static constexpr quint16 True = 2;
    // Flag + value: a 64-bit integer from 0 to SmallMax.
    static constexpr quint16 SmallFlag = 0x4000;
    static constexpr qint64 SmallMax = 0x3FFF;
    // Flag + offset of the value's first word in the list; NumberFlag marks
    // a one-word 64-bit integer, the others are four-word QVariants.
    static constexpr quint16 ListFlag = 0x8000;
    static constexpr quint16 NumberFlag = 0x4000;
    static constexpr quint16 OffsetMask = 0x3FFF;
    static constexpr quint16 VariantWords = sizeof(QVariant) / 8;
    static quint16 wordsOf(quint16 c) { return (c & NumberFlag) ? 1 : VariantWords; }

    // The block: this header, the cells (padded to 8 bytes), then room for
    // `capacity` words of which the first `wordCount` are in use.
    struct Block {
        quint16 cellCount;
        quint16 wordCount;
        quint16 capacity;
        quint16 unused;
    };
    static size_t cellBytes(size_t n) { return (n * sizeof(quint16) + 7) & ~size_t(7); }
    static Block *allocate(quint16 cellCount, quint16 capacity);
    static void release(Block *block);
    quint16 *cells() const { return reinterpret_cast<quint16 *>(m_block + 1); }
    static quint64 *words(const Block *b)
    {
        return reinterpret_cast<quint64 *>(reinterpret_cast<char *>(const_cast<Block *>(b) + 1) + cellBytes(b->cellCount));
    }
    void *entry(quint16 c) const { return words(m_block) + (c & OffsetMask); }

    static QVariant inlineValue(quint16 c)
    {
        switch (c) {
        case Invalid: return QVariant();
        case False: return QVariant(false);
        case True: return QVariant(true);
        default: return QVariant(qlonglong(c & ~SmallFlag));
        }
    }
    // The cell that holds value itself, or ListFlag (with NumberFlag for a
    // 64-bit integer) and offset 0 when it needs an entry in the list.
    static quint16 cellFor(const QVariant &value)
    {
        if (!value.isValid())
            return Invalid;
        switch (value.metaType().id()) {
        case QMetaType::Bool: return value.toBool() ? True : False;
        case QMetaType::LongLong: {
            const qint64 v = value.toLongLong();
            return v >= 0 && v <= SmallMax ? quint16(SmallFlag | v) : quint16(ListFlag | NumberFlag);
        }
        default: return ListFlag;
        }
    }
    // Puts value into the entry of cell c (room for it, not yet made).
    void construct(quint16 c, const QVariant &value);
    // Drops the list entry of cell c; later entries move down.
    void removeEntry(quint16 c);

    Block *m_block = nullptr;
};

} // namespace vp
