// Property-list reading and writing, XML and binary ("bplist00").
//
// Both codecs are our own: every length and reference read from a file is
// checked against the bytes present before it is used, nesting is bounded, a
// binary object that refers to itself is refused, and integers keep their
// sign (and unsigned 64-bit values their magnitude) across a round trip.
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/StackGuard.h"
#include "Platform/Foundation/XmlPreScan.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTimeZone>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vp {

namespace {

// Seconds between 1970-01-01 and 2001-01-01.
constexpr double ReferenceEpochOffset = 978307200.0;

// Builds the one error that both readers give for malformed input. The message stays the same and
// the reason, which differs from case to case, goes into the user info under the failure-reason
// key.
Error corrupt(const QString &reason)
{
    return Error(QString::fromLatin1(CocoaErrorDomain), PropertyListReadCorruptError,
                 QStringLiteral("The data couldn't be read because it isn't in the correct format."),
                 {{QString::fromLatin1(LocalizedFailureReasonKey), reason}});
}

// Counterpart of corrupt() for writing: used when checkValue() refuses a tree, and by the XML
// writer for characters that XML cannot hold.
Error invalidValue(const QString &reason)
{
    return Error(QString::fromLatin1(CocoaErrorDomain), PropertyList::WriteInvalidError,
                 QStringLiteral("The data couldn't be written because it isn't a property list."),
                 {{QString::fromLatin1(LocalizedFailureReasonKey), reason}});
}

// ---------------------------------------------------------------- values

enum class Kind { Invalid, String, Integer, Unsigned, Real, Bool, Date, Data, Array, Dict, UID };

// Sorts a variant into the cases that the checker and both writers switch on, so a newly supported
// type has to be added here first. Several Qt types share one kind, for example QStringList and
// QVariantList are both Array; dateOf() and dictOf() then even out the differences for dates and
// dictionaries.
Kind kindOf(const QVariant &v)
{
    // Integers are settled first because their kind can depend on the value and not only on the
    // type.
    switch (PropertyList::integerKind(v)) {
    case PropertyList::IntegerKind::Signed: return Kind::Integer;
    case PropertyList::IntegerKind::Unsigned: return Kind::Unsigned;
    case PropertyList::IntegerKind::None: break;
    }
    switch (v.metaType().id()) {
    case QMetaType::QString: return Kind::String;
    case QMetaType::Bool: return Kind::Bool;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Real;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return Kind::Date;
    case QMetaType::QByteArray: return Kind::Data;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return Kind::Array;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return Kind::Dict;
    default:
        // PlistUID is a custom type without a built-in type number to use as a case label, so it
        // is compared as a meta-type.
        if (v.metaType() == QMetaType::fromType<PlistUID>())
            return Kind::UID;
        return Kind::Invalid;
    }
}

QDateTime dateOf(const QVariant &v)
{
    // A bare QDate becomes midnight UTC, so the result does not depend on the local time zone:
    // 2001-01-01 gives reference time 0.
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay(Qt::UTC);
    return v.toDateTime();
}

QVariantMap dictOf(const QVariant &v)
{
    // A hash has no fixed order. Copying it into a map sorts the keys, so equal dictionaries are
    // written in the same order each time.
    if (v.metaType().id() == QMetaType::QVariantHash) {
        QVariantMap m;
        const QVariantHash h = v.toHash();
        for (auto it = h.begin(); it != h.end(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }
    return v.toMap();
}

// Walks the whole tree before anything is written and stops at the first value that does not fit,
// leaving its reason in why when that is not null. Both callers start at depth 1. The content of
// strings and keys is not looked at here; XmlWriter::escaped() does that, since the limits on
// characters belong to XML alone.
bool checkValue(const QVariant &v, bool allowUID, int depth, QString *why)
{
    // Either limit ends the walk: the fixed depth, or the stack running short before that depth is
    // reached. Both give the same reason text.
    if (depth > PropertyList::MaxDepth || !hasStackSpace()) {
        if (why)
            *why = QStringLiteral("nesting deeper than %1 levels").arg(PropertyList::MaxDepth);
        return false;
    }
    switch (kindOf(v)) {
    case Kind::Invalid:
        if (why)
            *why = v.isValid() ? QStringLiteral("a value of type %1 is not a property-list value")
                                     .arg(QString::fromLatin1(v.typeName()))
                               : QStringLiteral("an empty (nil) value is not a property-list value");
        return false;
    case Kind::UID:
        if (!allowUID && why)
            *why = QStringLiteral("a UID is only valid inside a keyed archive");
        return allowUID;
    // NaN and the infinities pass, as both formats have a form for them.
    case Kind::Real:
        return true;
    case Kind::Date:
        if (!dateOf(v).isValid()) {
            if (why)
                *why = QStringLiteral("an invalid date");
            return false;
        }
        return true;
    case Kind::Array: {
        // The elements can only be strings, so there is nothing to walk.
        if (v.metaType().id() == QMetaType::QStringList)
            return true;
        const QVariantList list = v.toList();
        for (const QVariant &e : list)
            if (!checkValue(e, allowUID, depth + 1, why))
                return false;
        return true;
    }
    case Kind::Dict: {
        const QVariantMap m = dictOf(v);
        for (auto it = m.begin(); it != m.end(); ++it)
            if (!checkValue(it.value(), allowUID, depth + 1, why))
                return false;
        return true;
    }
    default:
        return true;
    }
}

// ---------------------------------------------------------------- binary reader

class BinaryReader {
public:
    // Keeps a bare pointer into bytes and no copy, so the array must outlive the reader. The
    // values it returns own their data.
    explicit BinaryReader(const QByteArray &bytes) : m_data(reinterpret_cast<const uchar *>(bytes.constData())), m_size(quint64(bytes.size())) {}

    // Checks the trailer and the offset table first, because everything after relies on these
    // numbers, then reads the top object, which pulls in what it refers to. Objects that nothing
    // refers to are never parsed.
    Result<QVariant> read()
    {
        // The size test comes first: the 8-byte header and the 32-byte trailer must both be there
        // before memcmp and the trailer pointer below may touch the bytes.
        if (m_size < 8 + 32 || std::memcmp(m_data, "bplist00", 8) != 0)
            return corrupt(QStringLiteral("not a binary property list"));
        const uchar *t = m_data + m_size - 32;
        // Trailer layout as used here: byte 6 is the width of an offset, byte 7 the width of a
        // reference, then three 8-byte big-endian numbers at 8, 16 and 24. Bytes 0 to 5 are not
        // looked at.
        m_offsetSize = t[6];
        m_refSize = t[7];
        const quint64 count = be(t + 8, 8);
        const quint64 top = be(t + 16, 8);
        const quint64 tableOffset = be(t + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return corrupt(QStringLiteral("bad trailer sizes"));
        if (count == 0 || top >= count)
            return corrupt(QStringLiteral("bad object count or top object"));
        const quint64 tableEnd = m_size - 32;
        // The table must leave room for at least one object byte after the header, hence 9.
        // Dividing the space by the width avoids an overflow that count times width could have.
        // With 100 bytes in all, tableEnd is 68; a table at 60 with 1-byte offsets can then hold
        // at most 8 entries.
        if (tableOffset < 9 || tableOffset > tableEnd || count > (tableEnd - tableOffset) / m_offsetSize)
            return corrupt(QStringLiteral("offset table out of range"));
        m_tableOffset = tableOffset;
        m_count = count;
        // Sized only after count was shown to fit in the file, so a false count cannot ask for a
        // huge allocation.
        m_state.assign(count, 0);
        m_cache.resize(count);
        QVariant v = object(top, 0);
        if (!m_error.isNull())
            return m_error;
        return v;
    }

private:
    // Reads n bytes, highest first: 01 02 gives 258. n must be 1 to 8, and the caller must have
    // checked that the bytes exist.
    static quint64 be(const uchar *p, int n)
    {
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    // Keeps the first error only, since later ones are consequences of it. The returned variant is
    // merely invalid, so callers have to test m_error after each nested read.
    QVariant fail(const QString &reason)
    {
        if (m_error.isNull())
            m_error = corrupt(reason);
        return {};
    }

    // Bytes [off, off+n) lie inside the object area.
    bool has(quint64 off, quint64 n) const { return off <= m_tableOffset && n <= m_tableOffset - off; }

    // Reads the count of an object whose marker's low nibble is 0xF.
    bool length(quint64 &off, uchar low, quint64 &out)
    {
        // A nibble below 15 is the count itself. With 15, an integer object follows and holds it:
        // 5F 10 14 is a string of 20 characters, and off moves on by two to the first of them.
        if (low != 0x0F) {
            out = low;
            return true;
        }
        if (!has(off, 1))
            return false;
        const uchar m = m_data[off];
        // The count must be an integer of 1, 2, 4 or 8 bytes, markers 0x10 to 0x13; wider ones
        // would not fit in out.
        if ((m & 0xF0) != 0x10 || (m & 0x0F) > 3)
            return false;
        const quint64 n = quint64(1) << (m & 0x0F);
        if (!has(off + 1, n))
            return false;
        out = be(m_data + off + 1, int(n));
        off += 1 + n;
        return true;
    }

    // Returns the object with this number, parsing it on first use. The state goes from 0 to 1
    // before parsing and to 2 after it, so meeting a 1 means that the object is among its own
    // ancestors. An object that several others share is parsed once and then taken from the cache.
    QVariant object(quint64 index, int depth)
    {
        if (!m_error.isNull())
            return {};
        if (index >= m_count)
            return fail(QStringLiteral("object reference out of range"));
        if (m_state[index] == 2)
            return m_cache[index];
        if (m_state[index] == 1)
            return fail(QStringLiteral("an object contains itself"));
        if (depth > PropertyList::MaxDepth || !hasStackSpace())
            return fail(QStringLiteral("nesting too deep"));
        // Must be set before parseAt(), which can come back here for the same index through a
        // nested reference.
        m_state[index] = 1;
        // Lies within the table because index is below m_count. The offset found there is still
        // unchecked; parseAt() tests it.
        const quint64 off = be(m_data + m_tableOffset + index * m_offsetSize, m_offsetSize);
        QVariant v = parseAt(off, depth);
        if (!m_error.isNull())
            return {};
        m_state[index] = 2;
        m_cache[index] = v;
        return v;
    }

    // Decodes one object by its marker: the high nibble is the type and the low nibble a size or
    // count. p starts behind the marker, and length() moves it past a separate count. Each case
    // tests with has() that its payload ends before the offset table, then reads it.
    QVariant parseAt(quint64 off, int depth)
    {
        if (off < 8 || !has(off, 1))
            return fail(QStringLiteral("object offset out of range"));
        const uchar marker = m_data[off];
        const uchar low = marker & 0x0F;
        quint64 p = off + 1;
        switch (marker >> 4) {
        case 0x0:
            // Of the simple markers only false and true are accepted; null and fill bytes are
            // refused.
            if (marker == 0x08)
                return false;
            if (marker == 0x09)
                return true;
            return fail(QStringLiteral("unsupported object marker"));
        case 0x1: {
            if (low > 4)
                return fail(QStringLiteral("bad integer size"));
            // The nibble is a power of two: 0 to 4 stand for 1, 2, 4, 8 and 16 bytes.
            const quint64 n = quint64(1) << low;
            if (!has(p, n))
                return fail(QStringLiteral("truncated integer"));
            // Widths below 8 bytes are unsigned, so a single FF is 255 and not -1. The next width,
            // 8 bytes, is read as signed.
            if (n < 8)
                return qint64(be(m_data + p, int(n)));
            if (n == 8)
                return qint64(be(m_data + p, 8));
            // A 16-byte integer is taken as two halves. A zero high half leaves an unsigned 64-bit
            // value, kept as quint64 only when qint64 cannot hold it. A high half of all ones with
            // the top bit of lo set is a negative number that fits in qint64. Anything else is too
            // large for both types.
            const quint64 hi = be(m_data + p, 8), lo = be(m_data + p + 8, 8);
            if (hi == 0)
                return lo > quint64(std::numeric_limits<qint64>::max()) ? QVariant(lo) : QVariant(qint64(lo));
            if (hi == ~quint64(0) && (lo >> 63))
                return qint64(lo);
            return fail(QStringLiteral("integer out of range"));
        }
        case 0x2: {
            // A single-precision real is widened to double, so callers only ever see one real
            // type. A wrong size and missing bytes both fall through to the error below.
            if (low == 2 && has(p, 4)) {
                const quint32 bits = quint32(be(m_data + p, 4));
                float f;
                std::memcpy(&f, &bits, 4);
                return double(f);
            }
            if (low == 3 && has(p, 8)) {
                const quint64 bits = be(m_data + p, 8);
                double d;
                std::memcpy(&d, &bits, 8);
                return d;
            }
            return fail(QStringLiteral("bad real"));
        }
        case 0x3: {
            if (marker != 0x33 || !has(p, 8))
                return fail(QStringLiteral("bad date"));
            const quint64 bits = be(m_data + p, 8);
            double d;
            std::memcpy(&d, &bits, 8);
            // Refuses NaN, infinities and dates outside the supported years, which a raw double
            // could otherwise bring in.
            const std::optional<QDateTime> date = PropertyList::dateFromReferenceTime(d);
            if (!date)
                return fail(QStringLiteral("date out of range"));
            return *date;
        }
        case 0x4: {
            quint64 n;
            if (!length(p, low, n) || !has(p, n))
                return fail(QStringLiteral("truncated data"));
            return QByteArray(reinterpret_cast<const char *>(m_data + p), qsizetype(n));
        }
        case 0x5: {
            quint64 n;
            if (!length(p, low, n) || !has(p, n))
                return fail(QStringLiteral("truncated string"));
            // Nominally ASCII; bytes above 0x7F are read as Latin-1 rather than refused.
            return QString::fromLatin1(reinterpret_cast<const char *>(m_data + p), qsizetype(n));
        }
        case 0x6: {
            quint64 n;
            // n counts 16-bit units. It is bounded by half the object area before the doubling, so
            // n * 2 cannot wrap round and slip past has().
            if (!length(p, low, n) || n > m_tableOffset / 2 || !has(p, n * 2))
                return fail(QStringLiteral("truncated string"));
            // The loop below fills every position, so leaving the buffer unset first is harmless.
            QString s(qsizetype(n), Qt::Uninitialized);
            for (quint64 i = 0; i < n; ++i)
                s[qsizetype(i)] = QChar(char16_t(be(m_data + p + 2 * i, 2)));
            return s;
        }
        case 0x8: {
            // The nibble holds the length less one: 0x80 is followed by one byte and 0x87 by
            // eight.
            const quint64 n = quint64(low) + 1;
            if (n > 8 || !has(p, n))
                return fail(QStringLiteral("bad UID"));
            return QVariant::fromValue(PlistUID{be(m_data + p, int(n))});
        }
        case 0xA: {
            quint64 n;
            // The division keeps n * m_refSize from overflowing. Once has() agrees too, n is at
            // most the number of bytes in the file, which also bounds the reserve() below.
            if (!length(p, low, n) || n > m_tableOffset / m_refSize || !has(p, n * m_refSize))
                return fail(QStringLiteral("truncated array"));
            QVariantList list;
            list.reserve(qsizetype(n));
            for (quint64 i = 0; i < n; ++i) {
                QVariant e = object(be(m_data + p + i * m_refSize, m_refSize), depth + 1);
                if (!m_error.isNull())
                    return {};
                list.append(std::move(e));
            }
            return list;
        }
        case 0xD: {
            quint64 n;
            // A dictionary has two references for each entry, so the limits use twice the
            // reference size.
            if (!length(p, low, n) || n > m_tableOffset / (2 * quint64(m_refSize)) || !has(p, 2 * n * m_refSize))
                return fail(QStringLiteral("truncated dictionary"));
            QVariantMap map;
            for (quint64 i = 0; i < n; ++i) {
                // All key references come first, then all value references. With two entries and
                // 1-byte references the keys are at p and p + 1 and their values at p + 2 and p +
                // 3.
                const QVariant k = object(be(m_data + p + i * m_refSize, m_refSize), depth + 1);
                if (!m_error.isNull())
                    return {};
                if (k.metaType().id() != QMetaType::QString)
                    return fail(QStringLiteral("a dictionary key is not a string"));
                QVariant v = object(be(m_data + p + (n + i) * m_refSize, m_refSize), depth + 1);
                if (!m_error.isNull())
                    return {};
                // When a key occurs twice, the later value replaces the earlier one.
                map.insert(k.toString(), std::move(v));
            }
            return map;
        }
        default:
            return fail(QStringLiteral("unsupported object marker"));
        }
    }

    const uchar *m_data;
    quint64 m_size;
    // Also the end of the object area: has() measures against it, so no object can reach into the
    // table or the trailer.
    quint64 m_tableOffset = 0;
    quint64 m_count = 0;
    int m_offsetSize = 0;
    int m_refSize = 0;
    std::vector<char> m_state; // 0 unread, 1 being read, 2 read
    // Holds the finished object for each index whose state is 2.
    std::vector<QVariant> m_cache;
    Error m_error;
};

// ---------------------------------------------------------------- binary writer

class BinaryWriter {
public:
    // Works in two passes: add() flattens the tree into m_objects, then the loop lays the objects
    // out and notes where each one starts. Use a fresh writer for each document, as the object
    // list and the lookup table are not cleared. The value must have passed checkValue() before.
    QByteArray write(const QVariant &root)
    {
        // The root is the first object to be numbered, so top is 0.
        const quint64 top = add(root);
        // Size of object references depends on the object count.
        const quint64 count = m_objects.size();
        // The largest reference is count - 1. With 300 objects each reference takes two bytes,
        // which is why add() keeps plain numbers and leaves their encoding to the loop below.
        m_refSize = count <= 0xFF ? 1 : count <= 0xFFFF ? 2 : count <= 0xFFFFFFFFull ? 4 : 8;

        QByteArray out("bplist00");
        std::vector<quint64> offsets(count);
        for (quint64 i = 0; i < count; ++i) {
            offsets[i] = quint64(out.size());
            const Obj &o = m_objects[i];
            out.append(o.bytes);
            for (quint64 r : o.refs)
                appendBE(out, r, m_refSize);
        }
        const quint64 tableOffset = quint64(out.size());
        // Every object starts before the table, so a width that can hold tableOffset can hold all
        // the offsets. A table at 300 gives two bytes.
        const int offsetSize = tableOffset <= 0xFF ? 1 : tableOffset <= 0xFFFF ? 2 : tableOffset <= 0xFFFFFFFFull ? 4 : 8;
        for (quint64 o : offsets)
            appendBE(out, o, offsetSize);
        // The trailer has to be exactly 32 bytes: six zeros, the two widths and three 8-byte
        // numbers. The reader finds it by counting back from the end.
        out.append(QByteArray(6, '\0'));
        out.append(char(offsetSize));
        out.append(char(m_refSize));
        appendBE(out, count, 8);
        appendBE(out, top, 8);
        appendBE(out, tableOffset, 8);
        return out;
    }

private:
    struct Obj {
        QByteArray bytes;          // marker and inline payload
        std::vector<quint64> refs; // references written after the payload
    };

    static void appendBE(QByteArray &out, quint64 v, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            out.append(char((v >> (8 * i)) & 0xFF));
    }

    // A nibble of 15 means that a count follows, so only counts up to 14 fit into the marker. A
    // string of 14 ASCII characters starts with 5E, one of 15 with 5F 10 0F.
    static void appendMarker(QByteArray &out, uchar type, quint64 n)
    {
        if (n < 15) {
            out.append(char((type << 4) | n));
            return;
        }
        out.append(char((type << 4) | 0x0F));
        appendInt(out, n);
    }

    // Writes v as an integer object of the smallest width that holds it: 300 becomes 11 01 2C.
    // Used for values as well as counts. A value from 2^63 up must not come here, as eight bytes
    // are read back as signed.
    static void appendInt(QByteArray &out, quint64 v)
    {
        if (v <= 0xFF) {
            out.append(char(0x10));
            appendBE(out, v, 1);
        } else if (v <= 0xFFFF) {
            out.append(char(0x11));
            appendBE(out, v, 2);
        } else if (v <= 0xFFFFFFFFull) {
            out.append(char(0x12));
            appendBE(out, v, 4);
        } else {
            out.append(char(0x13));
            appendBE(out, v, 8);
        }
    }

    // The bit pattern is copied unchanged, so NaN, infinities and negative zero keep their form.
    static void appendDouble(QByteArray &out, double d)
    {
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        appendBE(out, bits, 8);
    }

    // Stores a finished object that has no references, or returns the number of an equal one
    // stored before. The bytes include the marker, so values of different types never match: the
    // string "a" is 51 61, the data byte 61 is 41 61. Arrays and dictionaries do not pass through
    // here and are written once for each occurrence.
    quint64 scalar(QByteArray bytes)
    {
        auto it = m_unique.constFind(bytes);
        if (it != m_unique.constEnd())
            return it.value();
        const quint64 index = m_objects.size();
        m_unique.insert(bytes, index);
        m_objects.push_back({std::move(bytes), {}});
        return index;
    }

    // Used for keys and string values alike, so a key and a value with the same text share one
    // object. The count is in UTF-16 units, not bytes: "é" becomes 61 00 E9, and a character
    // outside the basic plane counts as two.
    quint64 string(const QString &s)
    {
        QByteArray b;
        bool ascii = true;
        for (QChar c : s)
            if (c.unicode() > 0x7F) {
                ascii = false;
                break;
            }
        if (ascii) {
            appendMarker(b, 0x5, quint64(s.size()));
            b.append(s.toLatin1());
        } else {
            appendMarker(b, 0x6, quint64(s.size()));
            for (QChar c : s)
                appendBE(b, c.unicode(), 2);
        }
        return scalar(b);
    }

    // Adds v, and for a container all that it holds, and returns the number by which others refer
    // to it. The recursion has no depth test of its own and relies on checkValue() having bounded
    // it.
    quint64 add(const QVariant &v)
    {
        QByteArray b;
        switch (kindOf(v)) {
        case Kind::String:
            return string(v.toString());
        case Kind::Bool:
            b.append(char(v.toBool() ? 0x09 : 0x08));
            return scalar(b);
        case Kind::Integer: {
            const qint64 i = v.toLongLong();
            // Negative numbers take the full eight bytes, since the shorter widths are read as
            // unsigned: -1 is 13 followed by eight FF.
            if (i < 0) {
                b.append(char(0x13));
                appendBE(b, quint64(i), 8);
            } else {
                appendInt(b, quint64(i));
            }
            return scalar(b);
        }
        // Above the qint64 range a value needs the 16-byte form with a zero high half. Written in
        // eight bytes, 2^63 would come back as a negative number.
        case Kind::Unsigned:
            b.append(char(0x14));
            appendBE(b, 0, 8);
            appendBE(b, v.toULongLong(), 8);
            return scalar(b);
        case Kind::Real:
            b.append(char(0x23));
            appendDouble(b, v.toDouble());
            return scalar(b);
        case Kind::Date:
            b.append(char(0x33));
            appendDouble(b, PropertyList::toReferenceTime(dateOf(v)));
            return scalar(b);
        case Kind::Data: {
            const QByteArray data = v.toByteArray();
            appendMarker(b, 0x4, quint64(data.size()));
            b.append(data);
            return scalar(b);
        }
        case Kind::UID: {
            const quint64 u = v.value<PlistUID>().value;
            const int n = u <= 0xFF ? 1 : u <= 0xFFFF ? 2 : u <= 0xFFFFFFFFull ? 4 : 8;
            // The nibble is the length less one, so a two-byte UID starts with 81.
            b.append(char(0x80 | (n - 1)));
            appendBE(b, u, n);
            return scalar(b);
        }
        case Kind::Array: {
            const QVariantList list = v.toList();
            const quint64 index = m_objects.size();
            // The slot is taken before the children are added, so the container has a lower number
            // than the objects first met inside it. It is filled in afterwards.
            m_objects.push_back({});
            std::vector<quint64> refs;
            refs.reserve(size_t(list.size()));
            for (const QVariant &e : list)
                refs.push_back(add(e));
            // Looked up again by index, because adding the children can move the vector's storage;
            // a reference taken before the loop could dangle.
            appendMarker(m_objects[index].bytes, 0xA, refs.size());
            m_objects[index].refs = std::move(refs);
            return index;
        }
        case Kind::Dict: {
            const QVariantMap m = dictOf(v);
            const quint64 index = m_objects.size();
            m_objects.push_back({});
            std::vector<quint64> keys, values;
            for (auto it = m.begin(); it != m.end(); ++it) {
                keys.push_back(string(it.key()));
                values.push_back(add(it.value()));
            }
            // The count must be taken before the values are appended to keys. Two entries give the
            // marker D2, followed by four references, keys first.
            appendMarker(m_objects[index].bytes, 0xD, keys.size());
            keys.insert(keys.end(), values.begin(), values.end());
            m_objects[index].refs = std::move(keys);
            return index;
        }
        case Kind::Invalid:
            break;
        }
        return 0; // not reached: values are checked before writing
    }

    // The position in this list is the object's reference number, so entries must not be removed
    // or reordered.
    std::vector<Obj> m_objects;
    QHash<QByteArray, quint64> m_unique;
    int m_refSize = 1;
};

// ---------------------------------------------------------------- XML reader

class XmlReader {
public:
    explicit XmlReader(const QByteArray &bytes) : m_xml(bytes) {}

    // Accepts the value either inside a plist element or as the document's root itself. The loop
    // runs on to the end of the input after the value was read, so a second value, stray text or
    // broken markup behind it still makes the whole read fail.
    Result<QVariant> read()
    {
        QVariant result;
        bool haveValue = false;
        bool inPlist = false;
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                // Only the first plist element is taken as the wrapper. Another one inside it goes
                // to value(), which refuses it as an unknown element.
                if (!inPlist && !haveValue && m_xml.name() == QLatin1String("plist")) {
                    inPlist = true;
                    continue;
                }
                if (haveValue)
                    return corrupt(QStringLiteral("more than one top-level value"));
                result = value(1);
                if (!m_error.isNull())
                    return m_error;
                haveValue = true;
            } else if (token == QXmlStreamReader::Characters) {
                if (!m_xml.isWhitespace())
                    return corrupt(QStringLiteral("unexpected text"));
            } else if (token == QXmlStreamReader::EntityReference) {
                return corrupt(QStringLiteral("unknown entity"));
            }
        }
        // Tested before haveValue, so input that breaks off early reports the parser's message and
        // not a missing value.
        if (m_xml.hasError())
            return corrupt(m_xml.errorString());
        if (!haveValue)
            return corrupt(QStringLiteral("no value in the property list"));
        return result;
    }

private:
    QVariant fail(const QString &reason)
    {
        if (m_error.isNull())
            m_error = corrupt(reason);
        return {};
    }

    // Text of a leaf element; fails on child elements.
    bool text(QString &out)
    {
        out = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError()) {
            fail(m_xml.errorString());
            return false;
        }
        return true;
    }

    // Moves to the next child element of the current one; false at its end.
    bool nextChild()
    {
        // Works because text() and value() leave the reader on the end tag of what they read; the
        // next end tag met here is therefore the parent's. Comments and white space are skipped.
        // False can mean the end or an error, so callers test m_error after the loop.
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement)
                return false;
            if (token == QXmlStreamReader::Characters && !m_xml.isWhitespace()) {
                fail(QStringLiteral("unexpected text"));
                return false;
            }
            if (token == QXmlStreamReader::EntityReference) {
                fail(QStringLiteral("unknown entity"));
                return false;
            }
        }
        fail(m_xml.hasError() ? m_xml.errorString() : QStringLiteral("truncated property list"));
        return false;
    }

    // Reads the value at the current start element.
    QVariant value(int depth)
    {
        // Tested on each entry because arrays and dictionaries call this method again for their
        // children.
        if (depth > PropertyList::MaxDepth || !hasStackSpace())
            return fail(QStringLiteral("nesting too deep"));
        const QStringView name = m_xml.name();
        QString t;
        if (name == QLatin1String("string")) {
            if (!text(t))
                return {};
            return t;
        }
        if (name == QLatin1String("integer")) {
            if (!text(t))
                return {};
            return integer(t.trimmed());
        }
        if (name == QLatin1String("real")) {
            if (!text(t))
                return {};
            return real(t.trimmed());
        }
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            // Decided before text() moves the reader on, as name is only a view into the reader.
            const bool b = name == QLatin1String("true");
            if (!text(t))
                return {};
            if (!t.trimmed().isEmpty())
                return fail(QStringLiteral("text inside a boolean"));
            return b;
        }
        if (name == QLatin1String("date")) {
            if (!text(t))
                return {};
            QDateTime d = QDateTime::fromString(t.trimmed(), Qt::ISODateWithMs);
            if (!d.isValid())
                return fail(QStringLiteral("bad date \"%1\"").arg(t.left(40)));
            // A date given with another offset is turned into UTC, so 12:00+02:00 becomes 10:00Z.
            return d.toUTC();
        }
        if (name == QLatin1String("data")) {
            if (!text(t))
                return {};
            QByteArray raw = t.toLatin1();
            // White space has to go first: the strict decoder below stops at it, and the writer
            // itself breaks the text into indented lines. A character outside Latin-1 has become a
            // question mark by now and is refused there.
            raw.replace(' ', "").replace('\n', "").replace('\t', "").replace('\r', "");
            auto decoded = QByteArray::fromBase64Encoding(raw, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return fail(QStringLiteral("bad base64 data"));
            return *decoded;
        }
        if (name == QLatin1String("array")) {
            QVariantList list;
            while (nextChild()) {
                QVariant e = value(depth + 1);
                if (!m_error.isNull())
                    return {};
                list.append(std::move(e));
            }
            if (!m_error.isNull())
                return {};
            return list;
        }
        if (name == QLatin1String("dict")) {
            QVariantMap map;
            while (nextChild()) {
                if (m_xml.name() != QLatin1String("key"))
                    return fail(QStringLiteral("a dictionary key is not a <key>"));
                QString key;
                if (!text(key))
                    return {};
                // A key must be followed by its value within the same dictionary. If nextChild()
                // has already recorded an error, fail() keeps that one.
                if (!nextChild())
                    return fail(QStringLiteral("a dictionary key without a value"));
                QVariant v = value(depth + 1);
                if (!m_error.isNull())
                    return {};
                // As in the binary reader, the last of several equal keys wins.
                map.insert(key, std::move(v));
            }
            if (!m_error.isNull())
                return {};
            // The platform writes keyed-archive references as {"CF$UID": n}.
            if (map.size() == 1) {
                const QVariant u = map.value(QStringLiteral("CF$UID"));
                // Only a lone entry with a non-negative signed integer is taken as a UID; with a
                // second key, or with a string as its value, it stays an ordinary dictionary.
                if (u.metaType().id() == QMetaType::LongLong && u.toLongLong() >= 0)
                    return QVariant::fromValue(PlistUID{quint64(u.toLongLong())});
            }
            return map;
        }
        return fail(QStringLiteral("unknown element <%1>").arg(name.toString()));
    }

    // Takes the sign off, reads the magnitude as unsigned 64-bit and puts the sign back, so the
    // full range of both types can be read. Decimal and 0x forms are accepted: "-0x10" gives -16.
    QVariant integer(const QString &t)
    {
        bool ok = false;
        QString s = t;
        const bool negative = s.startsWith(QLatin1Char('-'));
        if (negative || s.startsWith(QLatin1Char('+')))
            s.remove(0, 1);
        int base = 10;
        if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
            base = 16;
            s.remove(0, 2);
        }
        // Refuses a bare sign and a second one, as in "--5" or "0x+5", which toULongLong() might
        // otherwise take. Letters must pass because a hexadecimal number can start with one.
        if (s.isEmpty() || !s.at(0).isLetterOrNumber())
            return fail(QStringLiteral("bad integer \"%1\"").arg(t.left(40)));
        const quint64 magnitude = s.toULongLong(&ok, base);
        if (!ok)
            return fail(QStringLiteral("bad integer \"%1\"").arg(t.left(40)));
        if (negative) {
            // The negative side reaches one further than the positive: 9223372036854775808 is
            // allowed after a minus sign and gives the smallest qint64.
            if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
                return fail(QStringLiteral("integer out of range"));
            // Subtracting in unsigned arithmetic avoids the overflow that negating the smallest
            // qint64 would cause.
            return qint64(0 - magnitude);
        }
        // From 2^63 up the value stays unsigned, the same choice that the binary reader makes.
        if (magnitude > quint64(std::numeric_limits<qint64>::max()))
            return QVariant(magnitude);
        return qint64(magnitude);
    }

    // The names of the special values are matched here without regard to case and include the
    // spellings that XmlWriter produces; everything else must be a complete number.
    QVariant real(const QString &t)
    {
        const QString l = t.toLower();
        if (l == QLatin1String("nan"))
            return std::numeric_limits<double>::quiet_NaN();
        if (l == QLatin1String("inf") || l == QLatin1String("+inf") || l == QLatin1String("infinity")
            || l == QLatin1String("+infinity"))
            return std::numeric_limits<double>::infinity();
        if (l == QLatin1String("-inf") || l == QLatin1String("-infinity"))
            return -std::numeric_limits<double>::infinity();
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            return fail(QStringLiteral("bad real \"%1\"").arg(t.left(40)));
        return d;
    }

    QXmlStreamReader m_xml;
    Error m_error;
};

// ---------------------------------------------------------------- XML writer

class XmlWriter {
public:
    // Builds the text in m_out while walking the tree. A failure deep inside comes back as false
    // with m_error set, and the partial text is then dropped. The depth passed along only sets the
    // indentation; checkValue() has limited the nesting before.
    Result<QByteArray> write(const QVariant &root)
    {
        // No document type line: readers neither need nor fetch it.
        m_out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
        if (!value(root, 0))
            return m_error;
        m_out += "</plist>\n";
        return m_out;
    }

private:
    void indent(int n) { m_out.append(QByteArray(n, '\t')); }

    // Appends s with the markup characters replaced, or fails at a character that XML 1.0 cannot
    // hold even as a reference. Tab and line feed pass unchanged. The same rule covers keys and
    // string values.
    bool escaped(const QString &s)
    {
        QString out;
        out.reserve(s.size());
        for (QChar c : s) {
            const char16_t u = c.unicode();
            if (u == '&')
                out += QLatin1String("&amp;");
            else if (u == '<')
                out += QLatin1String("&lt;");
            else if (u == '>')
                out += QLatin1String("&gt;");
            else if (u == '\r')
                out += QLatin1String("&#13;"); // a raw CR would be read back as LF
            else if ((u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF) {
                m_error = invalidValue(QStringLiteral("a string with control character U+%1 cannot be written as XML")
                                           .arg(uint(u), 4, 16, QLatin1Char('0')));
                return false;
            } else
                out += c;
        }
        // Converted in one piece at the end, so that both halves of a surrogate pair reach the
        // UTF-8 encoder together.
        m_out += out.toUtf8();
        return true;
    }

    // Writes text as it is, without escaping. That suits its callers, which pass only numbers,
    // dates and the names of special reals; free text has to go through escaped().
    bool leaf(const char *tag, const QByteArray &text, int depth)
    {
        indent(depth);
        m_out += '<';
        m_out += tag;
        m_out += '>';
        m_out += text;
        m_out += "</";
        m_out += tag;
        m_out += ">\n";
        return true;
    }

    bool value(const QVariant &v, int depth)
    {
        switch (kindOf(v)) {
        case Kind::String:
            indent(depth);
            m_out += "<string>";
            if (!escaped(v.toString()))
                return false;
            m_out += "</string>\n";
            return true;
        case Kind::Bool:
            indent(depth);
            m_out += v.toBool() ? "<true/>\n" : "<false/>\n";
            return true;
        case Kind::Integer:
            return leaf("integer", QByteArray::number(v.toLongLong()), depth);
        case Kind::Unsigned:
            return leaf("integer", QByteArray::number(v.toULongLong()), depth);
        case Kind::Real: {
            const double d = v.toDouble();
            QByteArray t;
            if (std::isnan(d))
                t = "nan";
            else if (std::isinf(d))
                t = d > 0 ? "+infinity" : "-infinity";
            else
                t = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
            return leaf("real", t, depth);
        }
        case Kind::Date:
            // Always in UTC and in whole seconds, for example 2001-01-01T00:00:00Z.
            return leaf("date", dateOf(v).toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toLatin1(), depth);
        case Kind::Data: {
            const QByteArray b64 = v.toByteArray().toBase64();
            indent(depth);
            m_out += "<data>\n";
            // Each full line has 68 characters, which is 51 bytes of data. 60 bytes encode to 80
            // characters and give lines of 68 and 12; empty data gives no line at all.
            for (qsizetype i = 0; i < b64.size(); i += 68) {
                indent(depth);
                m_out += b64.mid(i, 68);
                m_out += '\n';
            }
            indent(depth);
            m_out += "</data>\n";
            return true;
        }
        // Has the shape that XmlReader turns back into a UID: a dictionary with this single key
        // and an integer.
        case Kind::UID:
            indent(depth);
            m_out += "<dict>\n";
            indent(depth + 1);
            m_out += "<key>CF$UID</key>\n";
            leaf("integer", QByteArray::number(v.value<PlistUID>().value), depth + 1);
            indent(depth);
            m_out += "</dict>\n";
            return true;
        case Kind::Array: {
            const QVariantList list = v.toList();
            indent(depth);
            if (list.isEmpty()) {
                m_out += "<array/>\n";
                return true;
            }
            m_out += "<array>\n";
            for (const QVariant &e : list)
                if (!value(e, depth + 1))
                    return false;
            indent(depth);
            m_out += "</array>\n";
            return true;
        }
        case Kind::Dict: {
            const QVariantMap m = dictOf(v);
            indent(depth);
            if (m.isEmpty()) {
                m_out += "<dict/>\n";
                return true;
            }
            m_out += "<dict>\n";
            for (auto it = m.begin(); it != m.end(); ++it) {
                indent(depth + 1);
                m_out += "<key>";
                if (!escaped(it.key()))
                    return false;
                m_out += "</key>\n";
                if (!value(it.value(), depth + 1))
                    return false;
            }
            indent(depth);
            m_out += "</dict>\n";
            return true;
        }
        case Kind::Invalid:
            break;
        }
        m_error = invalidValue(QStringLiteral("not a property-list value"));
        return false;
    }

    QByteArray m_out;
    Error m_error;
};

} // namespace

// Picks the codec from the first bytes; whatever does not start with "bplist" is treated as XML.
// The detected format is stored before parsing, so it is set even when the content turns out to be
// malformed, but not for an unsupported binary version.
Result<QVariant> PropertyList::read(const QByteArray &bytes, Format *format)
{
    if (bytes.startsWith("bplist")) {
        if (!bytes.startsWith("bplist00"))
            return corrupt(QStringLiteral("unsupported binary property-list version"));
        if (format)
            *format = Format::Binary;
        return BinaryReader(bytes).read();
    }
    if (format)
        *format = Format::XML;
    // Tested on the raw bytes before a parser is created, so refused input never reaches
    // XmlReader.
    if (xml::tooManyAttributes(bytes))
        return corrupt(xml::tooManyAttributesReason());
    return XmlReader(bytes).read();
}

Result<QVariant> PropertyList::readFile(const QString &path, Format *format, FileIO::Links links)
{
    const FileIO::ReadResult whole = FileIO::readWhole(path, -1, links);
    // A missing file gets its own error code, so callers can tell it from a file that exists but
    // cannot be read.
    if (whole.status == FileIO::ReadStatus::CannotOpen && whole.errorNumber == ENOENT)
        return Error(QString::fromLatin1(CocoaErrorDomain), FileNoSuchFileError,
                     QStringLiteral("The file \"%1\" couldn't be opened because there is no such file.")
                         .arg(QFileInfo(path).fileName()),
                     {{QString::fromLatin1(FilePathErrorKey), path}});
    if (!whole.ok())
        return Error(QString::fromLatin1(CocoaErrorDomain),
                     whole.openError == QFileDevice::PermissionsError ? FileReadNoPermissionError : FileReadUnknownError,
                     QStringLiteral("ファイル“%1”を読み込めません: %2").arg(QFileInfo(path).fileName(), FileIO::readProblem(whole)),
                     {{QString::fromLatin1(FilePathErrorKey), path}});
    Result<QVariant> r = read(whole.bytes, format);
    if (!r.ok()) {
        // The parse error keeps its domain, code and user info and gains the path, which read()
        // does not know.
        QVariantMap info = r.error().userInfo();
        info.insert(QString::fromLatin1(FilePathErrorKey), path);
        return Error(r.error().domain(), r.error().code(), {}, info);
    }
    return r;
}

Result<QByteArray> PropertyList::write(const QVariant &value, Format format)
{
    QString why;
    // Both writers depend on this check: they have no depth limit, and the binary one has no way
    // to report an error. UIDs are allowed here, so keyed archives can be written.
    if (!checkValue(value, true, 1, &why))
        return invalidValue(why);
    if (format == Format::Binary)
        return BinaryWriter().write(value);
    return XmlWriter().write(value);
}

bool PropertyList::writeFile(const QString &path, const QVariant &value, Format format, Error *error)
{
    // The bytes are complete before the file is touched, so a value that cannot be written leaves
    // an existing file as it was.
    Result<QByteArray> bytes = write(value, format);
    if (!bytes.ok())
        return setError(error, bytes.error());
    QString problem;
    if (!FileIO::writeAtomically(path, *bytes, &problem)) {
        // Looked up only after the write has failed, to choose the error code. The folder is
        // tested and not the file.
        const bool noPermission = !QFileInfo(QFileInfo(path).absolutePath()).isWritable();
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain),
                                     noPermission ? FileWriteNoPermissionError : FileWriteUnknownError,
                                     QStringLiteral("The file \"%1\" couldn't be saved (%2).")
                                         .arg(QFileInfo(path).fileName(), problem),
                                     {{QString::fromLatin1(FilePathErrorKey), path}}));
    }
    return true;
}

bool PropertyList::isPropertyListValue(const QVariant &value, bool allowUID, QString *why)
{
    return checkValue(value, allowUID, 1, why);
}

PropertyList::IntegerKind PropertyList::integerKind(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
        return IntegerKind::Signed;
    case QMetaType::ULongLong:
        // The value decides here, not the type: 5 held as an unsigned 64-bit number counts as
        // Signed and is written like any other 5, while 2^63 counts as Unsigned.
        return value.toULongLong() > quint64(std::numeric_limits<qint64>::max()) ? IntegerKind::Unsigned
                                                                                 : IntegerKind::Signed;
    default:
        if (value.metaType() == QMetaType::fromType<long>() || value.metaType() == QMetaType::fromType<unsigned long>())
            return IntegerKind::Signed;
        return IntegerKind::None;
    }
}

// Counts seconds from 2001-01-01 UTC, with milliseconds as the fraction. Earlier dates are
// negative: the start of 1970 gives -978307200.
double PropertyList::toReferenceTime(const QDateTime &dateTime)
{
    return double(dateTime.toMSecsSinceEpoch()) / 1000.0 - ReferenceEpochOffset;
}

std::optional<QDateTime> PropertyList::dateFromReferenceTime(double seconds)
{
    // Has to come before the cast below, because converting NaN or a far too large double to an
    // integer is undefined.
    if (!std::isfinite(seconds) || std::fabs(seconds) > MaxReferenceSeconds)
        return std::nullopt;
    // Rounding to the nearest millisecond, not cutting off, undoes the small error of the division
    // in toReferenceTime(). 0.5 gives 978307200500 ms, half a second into 2001.
    const double ms = std::round((seconds + ReferenceEpochOffset) * 1000.0);
    QDateTime date = QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
    // Years 1 to 9999 only: the text form of a date (XML property lists) has
    // four digits, so every date read can be written and read back.
    if (!date.isValid() || date.date().year() < 1 || date.date().year() > 9999)
        return std::nullopt;
    return date;
}

QDateTime PropertyList::fromReferenceTime(double seconds)
{
    // For callers that prefer an invalid QDateTime to an empty optional when the number is
    // refused.
    return dateFromReferenceTime(seconds).value_or(QDateTime());
}

namespace {
// Runs during static initialisation to register the type with Qt; the constant exists only to hold
// the call.
const int plistUIDTypeId = qRegisterMetaType<vp::PlistUID>();
}

} // namespace vp
