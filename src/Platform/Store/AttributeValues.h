// The attribute values of one managed object, kept compact: most attributes
// of an address book's objects are empty, false or a small number, so each
// attribute has a 16-bit cell that holds such a value itself, and only the
// other values take room in a list of 8-byte words: a text one word (its
// shared character data, see TextWord), a larger 64-bit integer (a date's
// seconds, a key) one word, any other value (byte blocks, ...) four, as a
// QVariant. Cells and list share one block of
// memory; an object without attributes has none. A value reads back exactly
// as it was stored (same type and contents); an empty cell reads as an
// invalid QVariant. An entity has at most MaxCount (4,095) attributes.
#pragma once

#include <QString>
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
        switch (kindOf(c)) {
        case Kind::Inline: return inlineValue(c);
        case Kind::Text: return QVariant(TextWord::text(*static_cast<const quint64 *>(entry(c))));
        case Kind::Number: return QVariant(qlonglong(*static_cast<const qint64 *>(entry(c))));
        case Kind::Variant: break;
        }
        return *static_cast<const QVariant *>(entry(c));
    }
    QVariant operator[](qsizetype i) const { return at(i); }
    // The value of attribute i without a copy when the list keeps it as a
    // QVariant (valid until the next change of these values); null when
    // at() makes no allocation anyway: the cell holds the value, or it is a
    // one-word text or number.
    const QVariant *listedValue(qsizetype i) const
    {
        const quint16 c = cells()[i];
        return kindOf(c) == Kind::Variant ? static_cast<const QVariant *>(entry(c)) : nullptr;
    }
    // The characters of attribute i when it is a text kept in one word (valid
    // until the next change of these values); a view without data otherwise.
    QStringView textView(qsizetype i) const
    {
        const quint16 c = cells()[i];
        if (kindOf(c) != Kind::Text)
            return {};
        const quint64 w = *static_cast<const quint64 *>(entry(c));
        return QStringView(TextWord::characters(w), TextWord::length(w));
    }
    // Hints for scans over many objects: start loading the memory that reading
    // attribute i touches, first its cell, then (once the cell is in) its list
    // entry, then (once the entry is in) a text's characters. The cell's
    // address is only computed, so the block is not read yet.
    void prefetchCell(qsizetype i) const
    {
        if (m_block) {
            __builtin_prefetch(m_block);
            __builtin_prefetch(reinterpret_cast<const void *>(reinterpret_cast<quintptr>(m_block + 1)
                                                              + quintptr(i) * sizeof(quint16)));
        }
    }
    // The first lines (of 64 bytes) of the block, its cells and then its
    // list, asked for without reading the block's size.
    void prefetchBlock(int lines) const
    {
        if (m_block)
            for (int l = 0; l < lines; ++l)
                __builtin_prefetch(reinterpret_cast<const char *>(m_block) + l * 64);
    }
    // Every text's characters, once the block is in.
    void prefetchTexts() const
    {
        const qsizetype n = size();
        const quint16 *c = n ? cells() : nullptr;
        for (qsizetype i = 0; i < n; ++i)
            if (kindOf(c[i]) == Kind::Text)
                __builtin_prefetch(TextWord::data(*static_cast<const quint64 *>(entry(c[i]))));
    }
    void prefetchEntry(qsizetype i) const
    {
        if (i < 0 || i >= size())
            return;
        const quint16 c = cells()[i];
        if (kindOf(c) == Kind::Inline)
            return;
        __builtin_prefetch(entry(c));
        if (kindOf(c) == Kind::Variant)
            __builtin_prefetch(static_cast<const char *>(entry(c)) + sizeof(QVariant) - 1);
    }
    void prefetchText(qsizetype i) const
    {
        if (i < 0 || i >= size())
            return;
        const quint16 c = cells()[i];
        if (kindOf(c) == Kind::Text) {
            // The data's header holds the length; the characters may begin
            // on the next line.
            const quint64 w = *static_cast<const quint64 *>(entry(c));
            __builtin_prefetch(TextWord::data(w));
            __builtin_prefetch(TextWord::characters(w));
        } else if (kindOf(c) == Kind::Variant) {
            const QVariant *v = static_cast<const QVariant *>(entry(c));
            if (v->metaType().id() == QMetaType::QString)
                __builtin_prefetch(static_cast<const QString *>(v->constData())->constData());
        }
    }
    void set(qsizetype i, const QVariant &value);

private:
    // A cell is one of:
    //   0, 1, 2              no value, false, true
    //   0x2000 | offset      a one-word text at offset (up to TextOffsetMax)
    //   0x4000 | value       a 64-bit integer from 0 to SmallMax
    //   0x8000 | offset      a four-word QVariant at offset
    //   0xC000 | offset      a one-word 64-bit integer at offset
    enum class Kind { Inline, Text, Number, Variant };
    static constexpr quint16 Invalid = 0;
    static constexpr quint16 False = 1;
    static constexpr quint16 True = 2;
    static constexpr quint16 TextFlag = 0x2000;
    static constexpr quint16 TextOffsetMax = 0x1FFF;
    static constexpr quint16 SmallFlag = 0x4000;
    static constexpr qint64 SmallMax = 0x3FFF;
    static constexpr quint16 ListFlag = 0x8000;
    static constexpr quint16 NumberFlag = 0x4000;
    static constexpr quint16 OffsetMask = 0x3FFF;
    static constexpr quint16 VariantWords = sizeof(QVariant) / 8;

    static Kind kindOf(quint16 c)
    {
        if (c & ListFlag)
            return (c & NumberFlag) ? Kind::Number : Kind::Variant;
        return (c & 0xE000) == TextFlag ? Kind::Text : Kind::Inline;
    }
    static bool hasEntry(quint16 c) { return kindOf(c) != Kind::Inline; }
    static quint16 offsetOf(quint16 c) { return kindOf(c) == Kind::Text ? (c & TextOffsetMax) : (c & OffsetMask); }
    static quint16 withOffset(quint16 c, quint16 offset) { return quint16(c | offset); }
    static quint16 wordsOf(quint16 c) { return kindOf(c) == Kind::Variant ? VariantWords : 1; }

    // A text in one word: the address of its shared character data, which it
    // holds a reference to. Only a text that fills its data exactly is kept so
    // (the data's capacity is then its length, and it can't change while the
    // data is shared): texts as a store reads them. Others (texts with room
    // to spare, without data of their own, not starting at their data's
    // start) stay QVariants.
    struct TextWord {
        using Data = QTypedArrayData<char16_t>;
        static char16_t *start(Data *d) { return Data::dataStart(d, alignof(Data::AlignmentDummy)); }
        static Data *data(quint64 w) { return reinterpret_cast<Data *>(quintptr(w)); }
        static qsizetype length(quint64 w) { return data(w)->constAllocatedCapacity(); }
        static bool fits(const QString &text);
        // The word for a text that fits, with a new reference to its data.
        static quint64 make(const QString &text);
        // The text of word w (sharing its data).
        static QString text(quint64 w)
        {
            Data *d = data(w);
            d->ref();
            return QString(QString::DataPointer(d, start(d), length(w)));
        }
        // Drops the word's reference.
        static void drop(quint64 w) { QString::DataPointer(data(w), start(data(w)), length(w)); }
        static const char16_t *characters(quint64 w) { return start(data(w)); }
    };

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
    // Frees the block's memory (its entries are already gone or moved).
    static void deallocate(Block *block);
    static void release(Block *block);
    quint16 *cells() const { return reinterpret_cast<quint16 *>(m_block + 1); }
    static quint64 *words(const Block *b)
    {
        return reinterpret_cast<quint64 *>(reinterpret_cast<char *>(const_cast<Block *>(b) + 1) + cellBytes(b->cellCount));
    }
    static void *entryIn(const Block *b, quint16 c) { return words(b) + offsetOf(c); }
    void *entry(quint16 c) const { return entryIn(m_block, c); }

    static QVariant inlineValue(quint16 c)
    {
        switch (c) {
        case Invalid: return QVariant();
        case False: return QVariant(false);
        case True: return QVariant(true);
        default: return QVariant(qlonglong(c & ~SmallFlag));
        }
    }
    // The cell for value when its entry, if it needs one, is to go at offset
    // (the offset itself not yet in the cell).
    static quint16 cellFor(const QVariant &value, quint16 offset);
    // Puts value into the entry of cell c (room for it, not yet made).
    void construct(quint16 c, const QVariant &value);
    // Ends the entry of cell c of block b in place (its room stays).
    static void destroyEntry(const Block *b, quint16 c);
    static void destroyEntries(Block *block);
    // Drops the list entry of cell c; later entries move down.
    void removeEntry(quint16 c);

    Block *m_block = nullptr;
};

} // namespace vp
