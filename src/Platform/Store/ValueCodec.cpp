// The binary value form shared by the stores.
#include "ValueCodec.h"

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Store/KeyValueCoding.h"

#include <QDateTime>
#include <QStringList>

#include <cstring>

namespace vp::codec {

namespace {

// The outermost value has depth 0, so depth 64 is still read and 65 is refused. This keeps damaged
// data full of nested list tags from exhausting the stack.
constexpr int kMaxDepth = 64;

// Dates are stored as seconds from this moment, the reference date of Cocoa. Changing it would
// shift each date already stored.
const QDateTime &referenceDate()
{
    static const QDateTime ref(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return ref;
}

// Writes the lowest byte first by shifting, so the result does not depend on the machine's byte
// order: 258 in four bytes becomes 02 01 00 00. bytes may be at most 8, the size of the buffer.
void putLE(QByteArray &out, quint64 v, int bytes)
{
    char buf[8];
    for (int i = 0; i < bytes; ++i)
        buf[i] = char((v >> (8 * i)) & 0xff);
    out.append(buf, bytes);
}

quint64 getLE(const char *p, int bytes)
{
    quint64 v = 0;
    // The cast to quint8 comes before widening because char may be signed: a byte of 0xff would
    // otherwise become -1 and set all the higher bits.
    for (int i = 0; i < bytes; ++i)
        v |= quint64(quint8(p[i])) << (8 * i);
    return v;
}

} // namespace

void Writer::writeU32(quint32 v)
{
    putLE(m_out, v, 4);
}

void Writer::writeI64(qint64 v)
{
    putLE(m_out, quint64(v), 8);
}

// The length counts UTF-8 bytes, not characters: “é” is written as 02 00 00 00 C3 A9.
void Writer::writeText(const QString &s)
{
    const QByteArray u = s.toUtf8();
    writeU32(quint32(u.size()));
    m_out.append(u);
}

void Writer::writeBytes(const QByteArray &b)
{
    writeU32(quint32(b.size()));
    m_out.append(b);
}

// Each value is one tag byte followed by its payload, and Reader::read must know the same tags, so
// a number in use cannot be given a new meaning. On false, part of the value may already be in
// m_out, which the caller has to discard.
bool Writer::write(const QVariant &value)
{
    // Only an invalid variant or a nullptr becomes the null tag. A null QString goes on to the
    // text case and reads back as an empty string.
    if (!value.isValid() || (value.isNull() && value.metaType().id() == QMetaType::Nullptr)) {
        m_out.append(char(0));
        return true;
    }
    const int id = value.metaType().id();
    switch (id) {
    case QMetaType::Bool:
        m_out.append(char(value.toBool() ? 2 : 1));
        return true;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        // The integer types listed above share one 64-bit form, so the original width is lost and
        // a reader gets a qint64.
        m_out.append(char(3));
        writeI64(value.toLongLong());
        return true;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Has its own tag because values above the qint64 range would read back negative under tag
        // 3: 18446744073709551615 would become -1.
        m_out.append(char(10));
        putLE(m_out, value.toULongLong(), 8);
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        m_out.append(char(4));
        const double d = value.toDouble();
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        putLE(m_out, bits, 8);
        return true;
    }
    case QMetaType::QString:
        m_out.append(char(5));
        writeText(value.toString());
        return true;
    case QMetaType::QByteArray:
        m_out.append(char(6));
        writeBytes(value.toByteArray());
        return true;
    case QMetaType::QDateTime: {
        m_out.append(char(7));
        // Precise to the millisecond. A date 1500 ms after the reference gives 1.5, and earlier
        // dates are negative.
        const double secs = double(referenceDate().msecsTo(value.toDateTime())) / 1000.0;
        quint64 bits;
        std::memcpy(&bits, &secs, 8);
        putLE(m_out, bits, 8);
        return true;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        // A string list is written as a general list, so it reads back as a QVariantList of
        // strings.
        const QVariantList list = toList(value);
        m_out.append(char(8));
        writeU32(quint32(list.size()));
        for (const QVariant &v : list)
            if (!write(v))
                return false;
        return true;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        // A hash is turned into a map first, which puts its keys in sorted order; it reads back as
        // a QVariantMap.
        const QVariantMap map = value.toMap();
        m_out.append(char(9));
        writeU32(quint32(map.size()));
        for (auto it = map.begin(); it != map.end(); ++it) {
            writeText(it.key());
            if (!write(it.value()))
                return false;
        }
        return true;
    }
    default:
        // A type without a tag fails the whole value, even when it sits deep inside a list or map.
        return false;
    }
}

bool Reader::readU32(quint32 *v)
{
    if (!need(4))
        return false;
    *v = quint32(getLE(m_p, 4));
    m_p += 4;
    return true;
}

bool Reader::readI64(qint64 *v)
{
    if (!need(8))
        return false;
    *v = qint64(getLE(m_p, 8));
    m_p += 8;
    return true;
}

bool Reader::readText(QString *s)
{
    quint32 n = 0;
    // The length is checked against the bytes left before the string is made, so a damaged length
    // cannot cause a huge allocation.
    if (!readU32(&n) || !need(qsizetype(n)))
        return false;
    *s = QString::fromUtf8(m_p, qsizetype(n));
    m_p += n;
    return true;
}

bool Reader::readBytes(QByteArray *b)
{
    quint32 n = 0;
    if (!readU32(&n) || !need(qsizetype(n)))
        return false;
    *b = QByteArray(m_p, qsizetype(n));
    m_p += n;
    return true;
}

// Sets *out only on success. After a failure m_p may stand in the middle of a value, so reading
// cannot go on from there.
bool Reader::read(QVariant *out, int depth)
{
    if (depth > kMaxDepth || !need(1))
        return false;
    const quint8 tag = quint8(*m_p++);
    switch (tag) {
    case 0:
        *out = QVariant();
        return true;
    case 1:
    case 2:
        *out = QVariant(tag == 2);
        return true;
    case 3: {
        qint64 v;
        if (!readI64(&v))
            return false;
        *out = QVariant(v);
        return true;
    }
    case 10: {
        if (!need(8))
            return false;
        *out = QVariant(quint64(getLE(m_p, 8)));
        m_p += 8;
        return true;
    }
    case 4:
    case 7: {
        if (!need(8))
            return false;
        const quint64 bits = getLE(m_p, 8);
        m_p += 8;
        double d;
        std::memcpy(&d, &bits, 8);
        if (tag == 4) {
            *out = QVariant(d);
            return true;
        }
        const std::optional<QDateTime> date = PropertyList::dateFromReferenceTime(d);
        if (!date)
            return false; // not finite or out of range: the value is damaged
        *out = QVariant(*date);
        return true;
    }
    case 5: {
        QString s;
        if (!readText(&s))
            return false;
        *out = QVariant(s);
        return true;
    }
    case 6: {
        QByteArray b;
        if (!readBytes(&b))
            return false;
        *out = QVariant(b);
        return true;
    }
    case 8: {
        quint32 n = 0;
        // Every element takes at least one byte, which bounds the count.
        if (!readU32(&n) || !need(qsizetype(n)))
            return false;
        QVariantList list;
        list.reserve(n);
        for (quint32 i = 0; i < n; ++i) {
            QVariant v;
            if (!read(&v, depth + 1))
                return false;
            list.append(v);
        }
        *out = list;
        return true;
    }
    case 9: {
        quint32 n = 0;
        // An entry takes at least five bytes, four for the key's length and one for the value's
        // tag. A count of 3 therefore needs 15 bytes left.
        if (!readU32(&n) || !need(qsizetype(n) * 5))
            return false;
        QVariantMap map;
        for (quint32 i = 0; i < n; ++i) {
            QString key;
            QVariant v;
            if (!readText(&key) || !read(&v, depth + 1))
                return false;
            // If a key occurs twice, the later value wins.
            map.insert(key, v);
        }
        *out = map;
        return true;
    }
    default:
        // An unknown tag gives no length to skip by, so the rest cannot be read either.
        return false;
    }
}

// A successful result has at least the tag byte, even for null, so an empty array means failure.
QByteArray encode(const QVariant &value, bool *ok)
{
    Writer w;
    const bool good = w.write(value);
    if (ok)
        *ok = good;
    return good ? w.data() : QByteArray();
}

QVariant decode(const QByteArray &data, bool *ok)
{
    Reader r(data);
    QVariant v;
    // Bytes left over after the value count as damage. A stored null and a failure both return an
    // invalid variant; only ok tells them apart.
    const bool good = r.read(&v) && r.atEnd();
    if (ok)
        *ok = good;
    return good ? v : QVariant();
}

} // namespace vp::codec
