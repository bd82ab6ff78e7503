// Internal: a compact binary form of property-list values (nil, booleans,
// integers, reals, texts, byte blocks, dates, lists, dictionaries with text
// keys), used by both stores for transformable attributes and metadata, and
// by the binary store for whole records. Every length read is checked
// against the bytes that remain, and nesting is limited.
//
//   tag byte: 0 nil, 1 false, 2 true, 3 int64 (8 bytes LE), 4 double (8 bytes LE),
//             5 text (u32 LE length in bytes + UTF-8), 6 bytes (u32 length + bytes),
//             7 date (double: seconds since 2001-01-01 00:00:00 UTC),
//             8 list (u32 count + values), 9 dictionary (u32 count + (text, value) pairs),
//             10 uint64 (8 bytes LE)
#pragma once

#include <QByteArray>
#include <QVariant>

namespace vp::codec {

class Writer {
public:
    // False when the value holds something that has no binary form (an object).
    bool write(const QVariant &value);
    void writeU32(quint32 v);
    void writeI64(qint64 v);
    void writeText(const QString &s);
    void writeBytes(const QByteArray &b);
    QByteArray &data() { return m_out; }

private:
    QByteArray m_out;
};

class Reader {
public:
    Reader(const char *data, qsizetype size) : m_p(data), m_end(data + size) {}
    explicit Reader(const QByteArray &data) : Reader(data.constData(), data.size()) {}
    bool read(QVariant *out, int depth = 0);
    bool readU32(quint32 *v);
    bool readI64(qint64 *v);
    bool readText(QString *s);
    bool readBytes(QByteArray *b);
    bool atEnd() const { return m_p == m_end; }
    qsizetype remaining() const { return m_end - m_p; }

private:
    bool need(qsizetype n) const { return n >= 0 && m_end - m_p >= n; }
    const char *m_p;
    const char *m_end;
};

QByteArray encode(const QVariant &value, bool *ok = nullptr);
// An invalid QVariant and *ok false when the bytes are not a whole value.
QVariant decode(const QByteArray &data, bool *ok = nullptr);

} // namespace vp::codec
