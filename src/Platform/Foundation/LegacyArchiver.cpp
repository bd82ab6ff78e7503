// The typed-stream writer: header, then the root as one "@" group. Type
// strings and class names share one table, objects, classes and C strings
// another; a repeated entry is written as its label (n - 110). Integers of
// more than four bytes are written as doubles, the widest integer form the
// readers take being four bytes.
#include "Platform/Foundation/LegacyArchiver.h"

#include "Platform/Foundation/PropertyList.h"

#include <QDateTime>
#include <QHash>
#include <cstring>

namespace vp {

namespace {

// Labels are positions that the reader rebuilds by counting, so the write methods must number
// entries in exactly the order in which their bytes appear. One writer serves one archive.
class StreamWriter {
public:
    StreamWriter()
    {
        m_bytes.append(char(4));
        m_bytes.append(char(11));
        m_bytes.append("streamtyped");
        integer(1000);
    }

    QByteArray take() { return std::move(m_bytes); }

    bool object(const QVariant &v, int depth)
    {
        // The root has depth 0, so a value at depth 64 is still written and one at depth 65 fails.
        // A failure leaves a partial stream in the buffer, which archivedData() drops.
        if (depth > 64)
            return fail(QStringLiteral("The value is nested too deeply."));
        group("@");
        switch (v.typeId()) {
        case QMetaType::QString:
            beginObject({{"NSString", 1}, {"NSObject", 0}});
            group("+");
            unshared(v.toString().toUtf8());
            end();
            return true;
        case QMetaType::QByteArray: {
            const QByteArray data = v.toByteArray();
            beginObject({{"NSData", 0}, {"NSObject", 0}});
            group("i");
            integer(data.size());
            // The length is part of the type string: three bytes of data give the type "[3c]",
            // then the bytes follow without tags.
            group("[" + QByteArray::number(data.size()) + "c]");
            m_bytes.append(data);
            end();
            return true;
        }
        case QMetaType::Bool:
            // 0 and 1 fit the one-byte form of integer(), which equals the literal byte the reader
            // takes for a char.
            number("c", [&] { integer(v.toBool() ? 1 : 0); });
            return true;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort: {
            const qint64 n = v.toLongLong();
            // The type test is needed because toLongLong() turns the ULongLong
            // 18446744073709551615 into -1, which would pass the range test. So ULongLong values
            // are written as doubles, small ones included.
            if (n >= INT32_MIN && n <= INT32_MAX && v.typeId() != QMetaType::ULongLong)
                number("i", [&] { integer(n); });
            else
                number("d", [&] { real(v.toDouble()); });
            return true;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            number("d", [&] { real(v.toDouble()); });
            return true;
        case QMetaType::QDateTime:
            beginObject({{"NSDate", 0}, {"NSObject", 0}});
            group("d");
            // An instant of 978307200500 ms is written as 0.5.
            real(double(v.toDateTime().toMSecsSinceEpoch()) / 1000.0 - 978307200.0);
            end();
            return true;
        case QMetaType::QVariantList:
        case QMetaType::QStringList: {
            const QVariantList list = v.toList();
            beginObject({{"NSArray", 0}, {"NSObject", 0}});
            group("i");
            integer(list.size());
            for (const QVariant &e : list)
                if (!object(e, depth + 1))
                    return false;
            end();
            return true;
        }
        case QMetaType::QVariantMap: {
            const QVariantMap map = v.toMap();
            beginObject({{"NSDictionary", 0}, {"NSObject", 0}});
            group("i");
            integer(map.size());
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                if (!object(it.key(), depth + 1) || !object(it.value(), depth + 1))
                    return false;
            }
            end();
            return true;
        }
        // An invalid QVariant ends here too, so a null inside a list or map fails the whole
        // archive.
        default:
            return fail(QStringLiteral("A value of type %1 cannot be archived.").arg(QString::fromLatin1(v.typeName())));
        }
    }

    const Error &error() const { return m_error; }

private:
    struct Cls {
        QByteArray name;
        qint64 version;
    };

    bool fail(const QString &why)
    {
        m_error = Error(QString::fromLatin1(CocoaErrorDomain), PropertyList::WriteInvalidError, why);
        return false;
    }
    void byte(int b) { m_bytes.append(char(b)); }
    // The low byte goes first, as the "streamtyped" signature promises: 1000 in two bytes is E8
    // 03, and -200 is 38 FF.
    void raw(int n, quint64 v)
    {
        for (int k = 0; k < n; ++k)
            m_bytes.append(char((v >> (8 * k)) & 0xff));
    }
    void integer(qint64 v)
    {
        // Single bytes from -128 to -111 are reserved for tags, so -111 already needs the two-byte
        // form, while -110 is the byte 92.
        if (v >= -110 && v <= 127)
            byte(int(v));
        else if (v >= -32768 && v <= 32767) {
            byte(0x81);
            raw(2, quint64(v));
        } else {
            byte(0x82);
            raw(4, quint64(v));
        }
    }
    void real(double v)
    {
        byte(0x83);
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        raw(8, bits);
    }
    void label(int n) { integer(n - 110); }
    void end() { byte(0x86); }
    void unshared(const QByteArray &s)
    {
        integer(s.size());
        m_bytes.append(s);
    }
    void shared(const QByteArray &s)
    {
        if (m_strings.contains(s))
            return label(m_strings.value(s));
        byte(0x84);
        unshared(s);
        // The size is taken before the insertion, so the first string gets number 0, the next one
        // 1.
        m_strings.insert(s, int(m_strings.size()));
    }
    void group(const QByteArray &types) { shared(types); }
    void cString(const QByteArray &s)
    {
        if (m_cstrings.contains(s))
            return label(m_cstrings.value(s));
        // A new C string takes a number in both tables: its text through shared(), the C string
        // itself among the objects.
        byte(0x84);
        shared(s);
        m_cstrings.insert(s, m_objects++);
    }
    void beginObject(const QList<Cls> &chain)
    {
        byte(0x84);
        // The object takes its number before its classes. A first NSString is object 0, NSString 1
        // and NSObject 2; an NSData after it is 3 with class 4, and its NSObject is label 2, the
        // byte 94.
        ++m_objects;
        for (const Cls &c : chain) {
            if (m_classes.contains(c.name)) {
                label(m_classes.value(c.name));
                // A known class already has its superclasses in the stream, so its label ends the
                // chain and no nil follows.
                return;
            }
            byte(0x84);
            shared(c.name);
            integer(c.version);
            m_classes.insert(c.name, m_objects++);
        }
        byte(0x85);
    }
    template <typename F>
    void number(const QByteArray &type, F value)
    {
        beginObject({{"NSNumber", 0}, {"NSValue", 0}, {"NSObject", 0}});
        group("*");
        cString(type);
        group(type);
        value();
        end();
    }

    QByteArray m_bytes;
    QHash<QByteArray, int> m_strings, m_cstrings, m_classes;
    int m_objects = 0;
    Error m_error;
};

} // namespace

Result<QByteArray> LegacyArchiver::archivedData(const QVariant &root)
{
    StreamWriter w;
    if (!w.object(root, 0))
        return w.error();
    return w.take();
}

} // namespace vp
