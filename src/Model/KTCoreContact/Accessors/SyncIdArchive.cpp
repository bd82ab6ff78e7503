// Writer and bounded reader of the slot-identifier byte form. The reader
// trusts nothing in the data: every length is checked against the bytes
// left, nesting is capped, and references resolve only to finished lists.
#include "SyncIdArchive.h"

#include <QtEndian>
#include <QtGlobal>

#include <limits>

namespace SyncIdArchive {
namespace {

// Turns lists of 64-bit ids into a compact tagged byte stream and back. encode drives Writer,
// which puts a 20-byte header before one outer list holding the inner lists. decode checks the
// header, lets Reader build a tree of Value objects, and then accepts that tree only if it is a
// list of lists of integers. Both sides pad from the start of the whole buffer, header included,
// so their alignment rules must change together.
constexpr quint32 kMagic = 0x46415354; // "TSAF" read little-endian
constexpr quint16 kMajor = 3;
constexpr quint16 kMinor = 2;
// Magic 4, major 2, minor 2 and three 32-bit words make 20 bytes; encode must write exactly this
// many, since the reader starts the root object here.
constexpr int kHeaderSize = 20;
// The root is at depth 0 and ids at depth 2, so this leaves ample room while bounding the
// recursion of readObject.
constexpr int kMaxDepth = 16;

// The values are the type bytes in the stored data, so renumbering them would make existing data
// unreadable. Writer uses only the two lists and the integer forms; the others are understood on
// reading.
enum Type : quint8 {
    Nil = 0,
    Ref8 = 2,
    Ref16 = 3,
    Ref32 = 4,
    ImmutableList = 10,
    True = 13,
    False = 14,
    Int8 = 15,
    Int16 = 16,
    Int32 = 17,
    Int64 = 18,
    MutableList = 25,
    One = 45,
    Zero = 46,
};

class Writer {
public:
    QByteArray out;
    void byte(quint8 b) { out.append(char(b)); }
    // Pads with zero bytes until the size is a multiple of n; at size 21 with n = 4 it adds three.
    void align(int n)
    {
        while (out.size() % n)
            out.append('\0');
    }
    template <typename T> void raw(T v)
    {
        const T le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char *>(&le), sizeof(T));
    }
    // Picks the narrowest form: 0 and 1 are a type byte alone, 127 takes Int8, 128 takes Int16.
    // The padding goes between the type byte and the number, where Reader::raw skips it.
    void integer(qint64 v)
    {
        if (v == 0)
            return byte(Zero);
        if (v == 1)
            return byte(One);
        if (v >= std::numeric_limits<qint8>::min() && v <= std::numeric_limits<qint8>::max()) {
            byte(Int8);
            return raw(qint8(v));
        }
        if (v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max()) {
            byte(Int16);
            align(2);
            return raw(qint16(v));
        }
        if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
            byte(Int32);
            align(4);
            return raw(qint32(v));
        }
        byte(Int64);
        align(8);
        raw(v);
    }
    void listHead(Type type, qsizetype count)
    {
        byte(type);
        align(4);
        raw(quint32(count));
    }
};

// A decoded object: an integer, a boolean, nothing, or a list.
struct Value {
    enum Kind { Null, Bool, Integer, List } kind = Null;
    qint64 number = 0;
    QList<Value> items;
};

// Recursive reader over the buffer. It keeps a reference to the data, not a copy, so the array
// must outlive the reader. Each step returns false on bad input, and that ends the whole read.
class Reader {
public:
    explicit Reader(const QByteArray &data) : m_data(data) {}

    bool readRoot(Value &root)
    {
        m_pos = kHeaderSize;
        return readObject(root, 0);
    }

private:
    bool has(qsizetype n) const { return n >= 0 && m_pos + n <= m_data.size(); }
    bool align(int n)
    {
        // Rounds up to a multiple of n: position 21 with n = 4 gives 24, where the root's count
        // lies.
        const qsizetype aligned = (m_pos + n - 1) / n * n;
        if (aligned > m_data.size())
            return false;
        m_pos = aligned;
        return true;
    }
    template <typename T> bool raw(T &v)
    {
        // Alignment follows the width of T, so single bytes are never padded. The bounds check
        // comes after aligning, as the padding itself may use up the remaining bytes.
        if (!align(int(sizeof(T))) || !has(sizeof(T)))
            return false;
        v = qFromLittleEndian<T>(m_data.constData() + m_pos);
        m_pos += sizeof(T);
        return true;
    }
    bool reference(quint32 index, Value &v)
    {
        // A list still being read (its slot reserved) cannot be referred to.
        if (index >= quint32(m_cache.size()) || !m_cache.at(index))
            return false;
        v = *m_cache.at(index);
        return true;
    }
    bool list(Value &v, bool indexFirst, int depth)
    {
        quint32 count = 0;
        if (!raw(count))
            return false;
        // Each element takes at least one byte: a larger count is a lie.
        if (!has(qsizetype(count)))
            return false;
        // A mutable list takes its cache index before its elements are read, an immutable one
        // after. In encode's output with two inner lists, those get 0 and 1 and the outer list
        // gets 2. References count in this order, so it must be kept.
        qsizetype slot = -1;
        if (indexFirst) {
            slot = m_cache.size();
            m_cache.append(std::nullopt);
        }
        v.kind = Value::List;
        v.items.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            Value item;
            if (!readObject(item, depth + 1))
                return false;
            v.items.append(std::move(item));
        }
        if (indexFirst)
            m_cache[slot] = v;
        else
            m_cache.append(v);
        return true;
    }
    bool readObject(Value &v, int depth)
    {
        if (depth > kMaxDepth || !has(1))
            return false;
        const quint8 type = quint8(m_data.at(m_pos++));
        switch (type) {
        case Nil:
            v.kind = Value::Null;
            return true;
        case True:
        case False:
            v.kind = Value::Bool;
            // Booleans keep their own kind, so decode rejects True where an id is expected,
            // although number is 1.
            v.number = type == True;
            return true;
        case Zero:
        case One:
            v.kind = Value::Integer;
            v.number = type == One;
            return true;
        case Int8: {
            qint8 n;
            if (!raw(n))
                return false;
            v.kind = Value::Integer;
            v.number = n;
            return true;
        }
        case Int16: {
            qint16 n;
            if (!raw(n))
                return false;
            v.kind = Value::Integer;
            v.number = n;
            return true;
        }
        case Int32: {
            qint32 n;
            if (!raw(n))
                return false;
            v.kind = Value::Integer;
            v.number = n;
            return true;
        }
        case Int64: {
            qint64 n;
            if (!raw(n))
                return false;
            v.kind = Value::Integer;
            v.number = n;
            return true;
        }
        case Ref8: {
            quint8 i;
            return raw(i) && reference(i, v);
        }
        case Ref16: {
            quint16 i;
            return raw(i) && reference(i, v);
        }
        case Ref32: {
            quint32 i;
            return raw(i) && reference(i, v);
        }
        case ImmutableList:
            return list(v, false, depth);
        case MutableList:
            return list(v, true, depth);
        default:
            return false;
        }
    }

    const QByteArray &m_data;
    qsizetype m_pos = 0;
    QList<std::optional<Value>> m_cache;
};

} // namespace

// For {{5}} the result has 38 bytes: header 0 to 19, type 10 at 20, count 1 at 24, type 25 at 28,
// count 1 at 32, then type 15 and the value 5 at 36 and 37.
QByteArray encode(const IdLists &lists)
{
    Writer w;
    w.raw(kMagic);
    w.raw(kMajor);
    w.raw(kMinor);
    w.raw(quint32(lists.size() + 1)); // every list takes one cache index
    w.raw(quint32(0));
    w.raw(quint32(0));
    w.listHead(ImmutableList, lists.size());
    for (const QList<qint64> &inner : lists) {
        w.listHead(MutableList, inner.size());
        for (qint64 id : inner)
            w.integer(id);
    }
    return w.out;
}

std::optional<IdLists> decode(const QByteArray &data)
{
    // Eight bytes cover the magic and both version fields, so the reads below stay inside the
    // data. The full header length is checked only after them, which lets a short foreign file
    // still get its warning.
    if (data.size() < 8)
        return std::nullopt;
    if (qFromLittleEndian<quint32>(data.constData()) != kMagic) {
        qWarning("Slot ids: not an archive (wrong magic)");
        return std::nullopt;
    }
    if (qFromLittleEndian<quint16>(data.constData() + 4) != kMajor) {
        qWarning("Slot ids: unsupported archive version %u", unsigned(qFromLittleEndian<quint16>(data.constData() + 4)));
        return std::nullopt;
    }
    if (data.size() < kHeaderSize)
        return std::nullopt;
    Reader reader(data);
    Value root;
    if (!reader.readRoot(root) || root.kind != Value::List)
        return std::nullopt;
    IdLists lists;
    lists.reserve(root.items.size());
    // The reader accepts other shapes too, so the two levels are checked here. One wrong element
    // discards the whole result; empty inner lists are kept, as their position is the target.
    for (const Value &inner : root.items) {
        if (inner.kind != Value::List)
            return std::nullopt;
        QList<qint64> ids;
        ids.reserve(inner.items.size());
        for (const Value &id : inner.items) {
            if (id.kind != Value::Integer)
                return std::nullopt;
            ids.append(id.number);
        }
        lists.append(std::move(ids));
    }
    return lists;
}

} // namespace SyncIdArchive
