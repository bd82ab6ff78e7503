/*
 * Checks LegacyUnarchiver by writing archive streams byte by byte and comparing what comes back
 * with known values or with one fixed kind of error. StreamWriter gives out labels as the stream
 * grows, so its calls must run in the order the decoder will read: a type group first, then the
 * values that group announces, then the end mark of an object. Small helpers decode with or
 * without an allow-list and check failures in one place. The tests move from valid streams through
 * custom readers and allow-lists to truncated, malformed, oversized and randomly damaged input.
 */
#include "Platform/Foundation/KeyedUnarchiver.h"
#include "Platform/Foundation/LegacyUnarchiver.h"

#include "Platform/Foundation/PropertyList.h"

#include <QDateTime>
#include <QHash>
#include <QPointF>

#include <gtest/gtest.h>

#include <limits>

#include <cstring>
#include <functional>
#include <random>
#include <utility>

using namespace vp;

namespace {

// Writes non-keyed archive streams for the tests, after the same public
// description of the format the decoder follows: tags 0x81..0x86, labels
// written as n - 110, type strings and class names shared in one table,
// objects, classes and C strings numbered in a second one.
class StreamWriter {
public:
    struct Cls {
        QByteArray name;
        qint64 version;
    };

    explicit StreamWriter(bool bigEndian = false) : m_big(bigEndian)
    {
        // The header is itself in the format under test: a version byte, the length of the
        // signature, the signature, then an integer. The signature text tells the byte order, and
        // 1000 already depends on it: it goes out as 0x81 E8 03 little-endian and 0x81 03 E8
        // big-endian.
        bytes.append(char(4));
        bytes.append(char(11));
        bytes.append(bigEndian ? "typedstream" : "streamtyped");
        integer(1000);
    }

    // Holds the header from construction on, so a fresh writer is already a header-only stream.
    // Tests may append to it directly, but such bytes do not advance the label tables.
    QByteArray bytes;

    void byte(int b) { bytes.append(char(b)); }
    // Writes the low n bytes of v in the stream's byte order. With n = 2 and v = 300 (0x012C) the
    // shifts are 0, 8 for little-endian (2C 01) and 8, 0 for big-endian (01 2C).
    void raw(int n, quint64 v)
    {
        for (int k = 0; k < n; ++k) {
            const int shift = m_big ? 8 * (n - 1 - k) : 8 * k;
            bytes.append(char((v >> shift) & 0xff));
        }
    }
    void integer(qint64 v)
    {
        // The one-byte form stops at -110 because the bytes below it are kept for tags: -123 as a
        // byte would be 0x85, the nil mark. So -120 takes the two-byte form, 0x81 88 FF in
        // little-endian order.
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
    // A label is an ordinary integer once shifted, so label 0 is the byte 0x92 (-110), label 237
    // is 127, and label 238 becomes 128 and needs the two-byte form.
    void label(int n) { integer(n - 110); }
    void nil() { byte(0x85); }
    void end() { byte(0x86); }
    void unshared(const QByteArray &s)
    {
        // The length counts bytes, not characters, so UTF-8 text must be converted before it gets
        // here.
        integer(s.size());
        bytes.append(s);
    }
    void shared(const QByteArray &s)
    {
        // The first use writes 0x84 and the text, and later uses only its label. Types and class
        // names must both pass through here, or the numbering would drift from the decoder's.
        if (m_strings.contains(s))
            return label(m_strings.value(s));
        byte(0x84);
        unshared(s);
        // The size is taken before the insertion, so the first string gets label 0.
        m_strings.insert(s, int(m_strings.size()));
    }
    void group(const QByteArray &types) { shared(types); }
    // A C string sits in two tables: its text in the string table and the C string itself among
    // the objects. Writing one therefore also moves the label of the next object on by one.
    void cString(const QByteArray &s)
    {
        if (m_cstrings.contains(s))
            return label(m_cstrings.value(s));
        byte(0x84);
        shared(s);
        m_cstrings.insert(s, m_objects++);
    }
    // Copies the bit pattern of the value and sends it through raw(), so the bytes follow the
    // stream's order. The isDouble flag must agree with the "d" or "f" type of the open group.
    void real(double v, bool isDouble)
    {
        byte(0x83);
        if (isDouble) {
            quint64 bits;
            std::memcpy(&bits, &v, 8);
            raw(8, bits);
        } else {
            const float f = float(v);
            quint32 bits;
            std::memcpy(&bits, &f, 4);
            raw(4, bits);
        }
    }
    // Starts an object (0x84 and its class chain); returns its label.
    int beginObject(const QList<Cls> &chain)
    {
        byte(0x84);
        // The object takes its number before its classes do. For a first array the array is 0,
        // NSArray is 1 and NSObject is 2; counting in another order would make every later
        // reference point at the wrong entry.
        const int label = m_objects++;
        for (const Cls &c : chain) {
            // A class already written stands for its whole superclass chain, so its label ends the
            // chain and no nil follows. The version given in a repeated entry is ignored, since
            // only the first one reached the stream.
            if (m_classes.contains(c.name)) {
                this->label(m_classes.value(c.name));
                return label;
            }
            byte(0x84);
            shared(c.name);
            integer(c.version);
            m_classes.insert(c.name, m_objects++);
        }
        nil();
        return label;
    }

    // Whole objects, each as a "@" group.
    int string(const QString &s)
    {
        group("@");
        // Equal strings are not merged: each call writes a new object, and only reference() makes
        // two places share one.
        const int l = beginObject({{"NSString", 1}, {"NSObject", 0}});
        group("+");
        unshared(s.toUtf8());
        end();
        return l;
    }
    // The type is written twice, first as a C string that is part of the object and then as the
    // type of the group holding the value. The callback must write exactly one value of that type.
    void number(const QByteArray &type, const std::function<void()> &value)
    {
        group("@");
        beginObject({{"NSNumber", 0}, {"NSValue", 0}, {"NSObject", 0}});
        group("*");
        cString(type);
        group(type);
        value();
        end();
    }
    void intNumber(qint64 v)
    {
        number("i", [&] { integer(v); });
    }
    // Each callback must write one complete "@" group, because the count written ahead of them is
    // the number of callbacks. A class other than NSArray is placed below NSArray in the chain.
    void array(const QList<std::function<void()>> &elements, const QByteArray &cls = "NSArray")
    {
        group("@");
        if (cls == "NSArray")
            beginObject({{"NSArray", 0}, {"NSObject", 0}});
        else
            beginObject({{cls, 0}, {"NSArray", 0}, {"NSObject", 0}});
        group("i");
        integer(elements.size());
        for (const auto &e : elements)
            e();
        end();
    }
    // Keys and values alternate, and the callbacks run in list order, so a later entry can refer
    // to an object an earlier one wrote.
    void dictionary(const QList<std::pair<QString, std::function<void()>>> &entries)
    {
        group("@");
        beginObject({{"NSDictionary", 0}, {"NSObject", 0}});
        group("i");
        integer(entries.size());
        for (const auto &[key, value] : entries) {
            string(key);
            value();
        }
        end();
    }
    void reference(int objectLabel)
    {
        group("@");
        label(objectLabel);
    }
    // Also the label the next object will get, which lets a caller note it before writing an
    // object whose method returns nothing.
    int objectCount() const { return m_objects; }

private:
    bool m_big;
    QHash<QByteArray, int> m_strings;
    QHash<QByteArray, int> m_cstrings;
    QHash<QByteArray, int> m_classes;
    // One counter for objects, classes and C strings together, since they share a single
    // numbering.
    int m_objects = 0;
};

// Turns the allow-list off, so that a failure in tests using it comes from the stream and not from
// a class that was not listed.
LegacyUnarchiver::Options openOptions()
{
    LegacyUnarchiver::Options o;
    o.requiresSecureCoding = false;
    return o;
}

Result<QVariant> decode(const QByteArray &data, const LegacyUnarchiver::Options &o = openOptions())
{
    return LegacyUnarchiver::unarchivedObject(data, o);
}

void expectCorrupt(const Result<QVariant> &r, const char *what)
{
    // A fatal assertion leaves only this helper, not the test calling it, so a loop over cases
    // goes on. It also keeps error() from being read on a success.
    ASSERT_FALSE(r.ok()) << what;
    EXPECT_EQ(r.error().domain(), QStringLiteral("NSCocoaErrorDomain")) << what;
    EXPECT_EQ(r.error().code(), 4864) << what;
    EXPECT_FALSE(r.error().localizedFailureReason().isEmpty()) << what;
}

// A sample touching most of the format: nested containers, shared strings,
// an object back reference, numbers, data and a date.
QByteArray sampleArchive(bool bigEndian = false)
{
    StreamWriter w(bigEndian);
    // Filled in when the "name" entry is written and read when "again" is, which works because
    // dictionary() runs its callbacks in order and they capture it by reference.
    int first = -1;
    w.dictionary({
        {"name", [&] { first = w.string(QStringLiteral("山田 太郎")); }},
        {"again", [&] { w.reference(first); }},
        {"count", [&] { w.intNumber(70000); }},
        {"flag", [&] { w.number("c", [&] { w.byte(1); }); }},
        {"ratio", [&] { w.number("d", [&] { w.real(0.125, true); }); }},
        {"list", [&] { w.array({[&] { w.string("a"); }, [&] { w.intNumber(-3); }, [&] { w.string("a"); }}); }},
        {"blob", [&] {
             w.group("@");
             w.beginObject({{"NSData", 0}, {"NSObject", 0}});
             w.group("i");
             w.integer(3);
             w.group("[3c]");
             // The explicit length is needed because the data starts with a zero byte, which would
             // otherwise end it at once.
             w.bytes.append("\x00\xff\x10", 3);
             w.end();
         }},
        {"when", [&] {
             w.group("@");
             w.beginObject({{"NSDate", 0}, {"NSObject", 0}});
             w.group("d");
             w.real(86400.5, true);
             w.end();
         }},
    });
    return w.bytes;
}

void checkSample(const QVariant &v)
{
    const QVariantMap m = v.toMap();
    EXPECT_EQ(m.value("name").toString(), QStringLiteral("山田 太郎"));
    EXPECT_EQ(m.value("again").toString(), QStringLiteral("山田 太郎"));
    EXPECT_EQ(m.value("count").toLongLong(), 70000);
    // The type is checked on its own because toBool() would also accept the integer 1.
    EXPECT_EQ(m.value("flag").metaType(), QMetaType::fromType<bool>());
    EXPECT_TRUE(m.value("flag").toBool());
    EXPECT_DOUBLE_EQ(m.value("ratio").toDouble(), 0.125);
    EXPECT_EQ(m.value("list").toList(), (QVariantList{QStringLiteral("a"), qint64(-3), QStringLiteral("a")}));
    EXPECT_EQ(m.value("blob").toByteArray(), QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(m.value("when").toDateTime(), PropertyList::fromReferenceTime(86400.5));
}

} // namespace

TEST(LegacyUnarchiver, DecodesSampleInBothByteOrders)
{
    for (bool big : {false, true}) {
        const QByteArray data = sampleArchive(big);
        EXPECT_TRUE(LegacyUnarchiver::isLegacyArchive(data));
        // The built-in classes are all property-list classes: secure coding
        // with that allow-list reads the whole sample.
        const auto r = LegacyUnarchiver::unarchivedObject(data, LegacyUnarchiver::propertyListClasses());
        ASSERT_TRUE(r.ok()) << big << " " << r.error().localizedFailureReason().toStdString();
        checkSample(*r);
    }
}

TEST(LegacyUnarchiver, KeyedReadersFallBackToTheOlderForm)
{
    // The same bytes go to the keyed reader, which must recognise the older form and give the same
    // values.
    const QByteArray data = sampleArchive();
    const auto r = KeyedUnarchiver::unarchivedObject(data, KeyedUnarchiver::propertyListClasses());
    ASSERT_TRUE(r.ok()) << r.error().localizedFailureReason().toStdString();
    checkSample(*r);
    // The allow-list still holds on the fallback path.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(data, QStringList{QStringLiteral("NSString")}).ok());
}

TEST(LegacyUnarchiver, StringsIncludingSharedTypeStringsAndJapanese)
{
    StreamWriter w;
    // Three strings in one array: the second and third reuse the "@" and
    // "+" type strings, the NSString class and the class name by label.
    w.array({[&] { w.string(QString()); }, [&] { w.string(QStringLiteral("〒100-0001 東京都千代田区")); },
             [&] { w.string(QStringLiteral("plain")); }},
            "NSMutableArray");
    const auto r = decode(w.bytes);
    ASSERT_TRUE(r.ok()) << r.error().localizedFailureReason().toStdString();
    EXPECT_EQ(r->toList(), (QVariantList{QString(""), QStringLiteral("〒100-0001 東京都千代田区"), QStringLiteral("plain")}));
    // The shared strings really were written once: "NSString" appears once.
    EXPECT_EQ(w.bytes.count("NSString"), 1);
}

TEST(LegacyUnarchiver, Numbers)
{
    struct Case {
        const char *name;
        QByteArray type;
        // Takes the writer as an argument so that one case can be written in both byte orders.
        std::function<void(StreamWriter &)> write;
        QVariant expected;
    };
    const QList<Case> cases = {
        {"small int", "i", [](StreamWriter &w) { w.integer(5); }, qint64(5)},
        {"negative int", "i", [](StreamWriter &w) { w.integer(-100); }, qint64(-100)},
        {"int in the tag range", "i", [](StreamWriter &w) { w.integer(-120); }, qint64(-120)},
        {"two-byte int", "i", [](StreamWriter &w) { w.integer(300); }, qint64(300)},
        {"four-byte int", "l", [](StreamWriter &w) { w.integer(-2000000000); }, qint64(-2000000000)},
        {"unsigned four-byte", "I", [](StreamWriter &w) { w.byte(0x82); w.raw(4, 0xffffffffu); }, qint64(0xffffffffu)},
        {"unsigned single byte above 127", "S", [](StreamWriter &w) { w.byte(200); }, qint64(200)},
        {"bool yes", "c", [](StreamWriter &w) { w.byte(1); }, true},
        {"bool no", "c", [](StreamWriter &w) { w.byte(0); }, false},
        {"char not a bool", "c", [](StreamWriter &w) { w.byte(0x85); }, qint64(-123)},
        {"double", "d", [](StreamWriter &w) { w.real(-2.75, true); }, -2.75},
        {"float", "f", [](StreamWriter &w) { w.real(0.25, false); }, 0.25},
        {"float stored as integer", "f", [](StreamWriter &w) { w.integer(2); }, 2.0},
    };
    for (const Case &c : cases) {
        for (bool big : {false, true}) {
            StreamWriter w(big);
            // The group type comes from the case while its callback writes the raw value, so a
            // case can pair a type with an encoding integer() would not choose. Byte 200 under "S"
            // must read as 200, not -56, and byte 0x85 under "c" is the character -123, not nil.
            w.number(c.type, [&] { c.write(w); });
            const auto r = LegacyUnarchiver::unarchivedObject(w.bytes, QStringList{"NSNumber"});
            ASSERT_TRUE(r.ok()) << c.name << ": " << r.error().localizedFailureReason().toStdString();
            // QVariant compares numbers of different types by value, so 2 would equal 2.0; the
            // type check keeps integer, bool and double results apart.
            EXPECT_EQ(r->metaType(), c.expected.metaType()) << c.name;
            EXPECT_EQ(*r, c.expected) << c.name;
        }
    }
}

TEST(LegacyUnarchiver, StructValueAndNilRoot)
{
    StreamWriter w;
    w.group("@");
    w.beginObject({{"NSValue", 0}, {"NSObject", 0}});
    w.group("*");
    w.cString("{_NSPoint=ff}");
    w.group("{_NSPoint=ff}");
    w.real(1.5, false);
    // A whole number in a float field may be stored as an integer, so the struct mixes both forms
    // and still yields two doubles in a flat list.
    w.integer(-4);
    w.end();
    const auto r = decode(w.bytes);
    ASSERT_TRUE(r.ok()) << r.error().localizedFailureReason().toStdString();
    EXPECT_EQ(r->toList(), (QVariantList{1.5, -4.0}));

    StreamWriter n;
    n.group("@");
    n.nil();
    // A nil root is a success holding an invalid QVariant, which callers must tell apart from an
    // error.
    const auto nilRoot = decode(n.bytes);
    ASSERT_TRUE(nilRoot.ok());
    EXPECT_FALSE(nilRoot->isValid());
}

TEST(LegacyUnarchiver, NestedContainersAndObjectBackReferences)
{
    StreamWriter w;
    int inner = -1;
    w.array({
        [&] {
            // The outer array and its two classes have taken 0 to 2, so this is 3, the label of
            // the dictionary written next.
            inner = w.objectCount();
            w.dictionary({{"k", [&] { w.array({[&] { w.string("x"); }}); }}});
        },
        [&] { w.reference(inner); },
        [&] {
            w.group("@");
            w.nil();
        },
    });
    const auto r = decode(w.bytes);
    ASSERT_TRUE(r.ok()) << r.error().localizedFailureReason().toStdString();
    const QVariantList list = r->toList();
    ASSERT_EQ(list.size(), 3);
    const QVariantMap expected{{"k", QVariantList{QStringLiteral("x")}}};
    EXPECT_EQ(list.at(0).toMap(), expected);
    EXPECT_EQ(list.at(1).toMap(), expected);
    // The nil element keeps its place in the list instead of being dropped.
    EXPECT_FALSE(list.at(2).isValid());
}

TEST(LegacyUnarchiver, RegisteredReaderSeesClassChainAndVersions)
{
    // Registered for the middle class of the chain, so objects of VPTestDerived reach this reader
    // through their superclass.
    LegacyUnarchiver::registerClass("VPTestPoint", [](LegacyUnarchiver &u) -> QVariant {
        if (u.versionOfClass("VPTestPoint") != 3 || u.versionOfClass("VPTestBase") != 7
            || u.classChain() != QStringList{"VPTestDerived", "VPTestPoint", "VPTestBase", "NSObject"}) {
            u.failWithReason("unexpected chain");
            return {};
        }
        const QVariantList xy = u.decodeValues("ff");
        // Checked before the values are used, since a failed decode need not have produced two
        // numbers.
        if (u.failed())
            return {};
        // The optional label field: absent in older versions.
        QString label;
        if (!u.atEndOfObject())
            label = u.decodeObject().toString();
        return QVariantList{QPointF(xy.value(0).toDouble(), xy.value(1).toDouble()), label};
    });

    auto write = [](bool withLabel, bool withExtra) {
        StreamWriter w;
        w.array({[&] {
                     w.group("@");
                     w.beginObject({{"VPTestDerived", 1}, {"VPTestPoint", 3}, {"VPTestBase", 7}, {"NSObject", 0}});
                     w.group("ff");
                     w.real(1.5, false);
                     w.integer(2);
                     if (withLabel)
                         w.string(QStringLiteral("宛名"));
                     if (withExtra) { // a field the reader does not know is dropped
                         w.group("i");
                         w.integer(9);
                     }
                     w.end();
                 },
                 [&] {
                     // A second object of the same class: its whole chain is one label.
                     w.group("@");
                     // One class is enough here only because the first object already wrote the
                     // full chain; the reader's version checks must pass again from the remembered
                     // classes.
                     w.beginObject({{"VPTestDerived", 1}});
                     w.group("ff");
                     w.integer(0);
                     w.integer(0);
                     w.end();
                 }});
        return w.bytes;
    };
    // (label, extra field): an unknown trailing field after the label is
    // dropped; without a label the reader stops at the end of the fields.
    for (const auto &[withLabel, withExtra] : {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}}) {
        const auto r = decode(write(withLabel, withExtra));
        ASSERT_TRUE(r.ok()) << r.error().localizedFailureReason().toStdString();
        const QVariantList list = r->toList();
        ASSERT_EQ(list.size(), 2);
        const QVariantList first = list.at(0).toList();
        EXPECT_EQ(first.value(0).toPointF(), QPointF(1.5, 2));
        EXPECT_EQ(first.value(1).toString(), withLabel ? QStringLiteral("宛名") : QString());
        EXPECT_EQ(list.at(1).toList().value(0).toPointF(), QPointF(0, 0));
    }
    // A field of another type where the reader expects one is an error.
    expectCorrupt(decode(write(false, true)), "field of the wrong type");

    // Allow-list: the class itself, or a class of its chain from the reader up.
    LegacyUnarchiver::Options secure;
    secure.allowedClasses = {"NSArray", "VPTestPoint"};
    EXPECT_TRUE(decode(write(false, false), secure).ok());
    secure.allowedClasses = {"NSArray", "VPTestDerived"};
    EXPECT_TRUE(decode(write(false, false), secure).ok());
    secure.allowedClasses = {"NSArray"};
    expectCorrupt(decode(write(false, false), secure), "reader class not allowed");
    secure.allowedClasses = {"NSArray", "NSObject"};
    expectCorrupt(decode(write(false, false), secure), "NSObject alone allows nothing");
}

TEST(LegacyUnarchiver, AllowListAndUnknownClasses)
{
    const QByteArray sample = sampleArchive();
    expectCorrupt(LegacyUnarchiver::unarchivedObject(sample, QStringList{"NSDictionary", "NSString"}),
                  "numbers not allowed");
    // A subclass of an allowed class is read by the superclass's reader.
    StreamWriter sub;
    sub.array({[&] { sub.string("s"); }}, "VPTestArraySubclass");
    // The subclass name itself is not listed; NSArray further up its chain is what admits it.
    const auto r = LegacyUnarchiver::unarchivedObject(sub.bytes, QStringList{"NSArray", "NSString"});
    ASSERT_TRUE(r.ok()) << r.error().localizedFailureReason().toStdString();
    EXPECT_EQ(r->toList(), QVariantList{QStringLiteral("s")});

    StreamWriter unknown;
    unknown.group("@");
    // The allow-list is off here, so the refusal comes from finding no reader anywhere in the
    // chain.
    unknown.beginObject({{"VPNoSuchClass", 0}, {"NSObject", 0}});
    unknown.end();
    expectCorrupt(decode(unknown.bytes), "unknown class");
}

TEST(LegacyUnarchiver, TruncationAtEveryByteFails)
{
    const QByteArray data = sampleArchive();
    // Stops short of the full length, because the whole stream is valid.
    for (qsizetype n = 0; n < data.size(); ++n)
        expectCorrupt(decode(data.left(n)), qPrintable(QString("prefix %1").arg(n)));
}

TEST(LegacyUnarchiver, MalformedStreams)
{
    auto header = [] { return StreamWriter().bytes; };
    struct Case {
        const char *name;
        QByteArray data;
    };
    QList<Case> cases;
    cases.append({"empty", QByteArray()});
    cases.append({"keyed archive", QByteArray("bplist00\xd1\x01\x02")});
    {
        QByteArray d = sampleArchive();
        d[0] = 3;
        cases.append({"old streamer version", d});
    }
    {
        QByteArray d = sampleArchive();
        d[1] = 10;
        cases.append({"signature length", d});
    }
    {
        QByteArray d = sampleArchive();
        // The signature starts at offset 2, so this changes its fourth letter and leaves the
        // length right.
        d[5] = 'X';
        cases.append({"signature text", d});
    }
    {
        QByteArray d = header();
        d.append('\x84');
        d.append('\x01');
        d.append('i'); // root group must be "@"
        d.append('\x05');
        cases.append({"root not an object", d});
    }
    {
        StreamWriter w;
        w.group("@");
        // Label 0 does exist in the string table, as "@", so this fails only if the two tables are
        // kept apart.
        w.label(0); // no object read yet
        cases.append({"object label not read", w.bytes});
    }
    {
        StreamWriter w;
        w.group("@");
        w.byte(0x84);
        w.byte(0x84);
        w.label(5); // class name: string label 5 does not exist
        cases.append({"string label out of range", w.bytes});
    }
    {
        StreamWriter w;
        w.group("@");
        w.byte(0x84);
        w.byte(0x84);
        w.shared("NSString");
        w.integer(1);
        // The root object is 0 and this class is 1, so the label names a class whose chain is
        // still being read.
        w.label(1); // superclass: itself
        cases.append({"class chain refers to itself", w.bytes});
    }
    {
        StreamWriter w;
        w.group("@");
        w.beginObject({{"NSArray", 0}, {"NSObject", 0}});
        w.group("i");
        w.integer(1);
        w.reference(0); // the array being read
        w.end();
        cases.append({"object cycle", w.bytes});
    }
    {
        StreamWriter w;
        w.group("@");
        w.beginObject({{"NSArray", 0}, {"NSObject", 0}});
        w.group("i");
        w.integer(1);
        w.group("*");
        w.cString("i");
        w.end();
        cases.append({"wrong group type in a field", w.bytes});
    }
    {
        StreamWriter w;
        w.group("@");
        w.beginObject({{"NSString", 1}, {"NSObject", 0}});
        w.end();
        cases.append({"missing field", w.bytes});
    }
    {
        StreamWriter w;
        w.group("@");
        w.beginObject({{"NSArray", 0}, {"NSObject", 0}});
        w.group("i");
        w.byte(0x82);
        // Claims 2147483647 elements with one present, so the count cannot be used to reserve
        // space up front.
        w.raw(4, 0x7fffffff);
        w.string("only one");
        w.end();
        cases.append({"huge array count", w.bytes});
    }
    {
        StreamWriter w;
        w.group("@");
        w.beginObject({{"NSData", 0}, {"NSObject", 0}});
        w.group("i");
        w.byte(0x82);
        w.raw(4, 99999999);
        // The count and the array type agree with each other; only the bytes left in the stream
        // show that the length is impossible.
        w.group("[99999999c]");
        w.end();
        cases.append({"huge data length", w.bytes});
    }
    {
        StreamWriter w;
        w.group("@");
        w.beginObject({{"NSValue", 0}, {"NSObject", 0}});
        w.group("*");
        // Structs without fields use up no input, so running out of data would never stop a loop
        // over some 10^18 of them. The decoder has to refuse this by other means.
        w.cString("[999999999[999999999{x}]]");
        w.group("[999999999[999999999{x}]]");
        w.end();
        cases.append({"array of empty structs", w.bytes});
    }
    {
        StreamWriter w;
        w.group("@");
        w.beginObject({{"NSValue", 0}, {"NSObject", 0}});
        w.group("*");
        w.cString("[999999999i]");
        w.group("[999999999i]");
        w.integer(1);
        w.end();
        cases.append({"huge array type", w.bytes});
    }
    {
        StreamWriter w;
        w.group("@");
        w.beginObject({{"NSValue", 0}, {"NSObject", 0}});
        w.group("*");
        w.cString("{a=i");
        w.group("{a=i");
        w.end();
        cases.append({"malformed struct type", w.bytes});
    }
    {
        StreamWriter w;
        w.group("@");
        w.beginObject({{"NSDictionary", 0}, {"NSObject", 0}});
        w.group("i");
        w.integer(1);
        w.intNumber(1);
        w.string("v");
        w.end();
        cases.append({"dictionary key not a string", w.bytes});
    }
    {
        StreamWriter w;
        w.group("@");
        w.beginObject({{"NSString", 1}, {"NSObject", 0}});
        w.group("+");
        w.byte(0x83); // a real where a length belongs
        w.end();
        cases.append({"tag where an integer belongs", w.bytes});
    }
    for (const Case &c : cases)
        expectCorrupt(decode(c.data), c.name);
}

TEST(LegacyUnarchiver, DepthAndObjectLimits)
{
    auto nested = [](int levels) {
        StreamWriter w;
        // A std::function, since a lambda cannot call itself by name; it writes n nested arrays
        // around one string.
        std::function<void(int)> level = [&](int n) {
            if (n == 0)
                w.string("leaf");
            else
                w.array({[&] { level(n - 1); }});
        };
        level(levels);
        return w.bytes;
    };
    LegacyUnarchiver::Options o = openOptions();
    o.maxDepth = 20;
    // The leaf string counts as a level: 19 arrays and the string make exactly 20, and one more
    // array makes 21.
    EXPECT_TRUE(decode(nested(19), o).ok());
    expectCorrupt(decode(nested(20), o), "one level too deep");
    // The hard cap holds whatever the options say.
    o.maxDepth = 1000000;
    // Even with the option at a million, 3001 levels must end in an error.
    expectCorrupt(decode(nested(3000), o), "deeper than the cap");

    StreamWriter many;
    many.array({[&] { many.string("1"); }, [&] { many.string("2"); }, [&] { many.string("3"); }});
    o = openOptions();
    EXPECT_TRUE(decode(many.bytes, o).ok());
    // Classes count too. The array, its two classes, the three strings and NSString take seven
    // numbers, while the four real objects alone would fit within 5.
    o.maxObjects = 5; // array, NSArray, NSObject, string, NSString, ...
    expectCorrupt(decode(many.bytes, o), "too many objects");
}

TEST(LegacyUnarchiver, RandomDamageNeverCrashes)
{
    const QByteArray data = sampleArchive();
    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 rng(12345);
    for (int round = 0; round < 3000; ++round) {
        QByteArray d = data;
        const int flips = 1 + int(rng() % 4);
        for (int k = 0; k < flips; ++k)
            d[qsizetype(rng() % quint32(d.size()))] = char(rng() & 0xff);
        const auto r = decode(d);
        // Damage may leave a readable archive, for example by changing a letter of a text, so
        // success is accepted and only the error code is checked.
        if (!r.ok()) {
            EXPECT_EQ(r.error().code(), 4864);
        }
    }
}

TEST(LegacyUnarchiver, ADateThatIsNotFiniteOrOutOfRangeIsRefused)
{
    // 1e300 is finite, so a test for NaN and infinity alone would let it through; the range of the
    // date has to be checked as well.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        StreamWriter w(false);
        w.group("@");
        w.beginObject({{"NSDate", 0}, {"NSObject", 0}});
        w.group("d");
        w.real(bad, true);
        w.end();
        const auto r = LegacyUnarchiver::unarchivedObject(w.bytes, LegacyUnarchiver::propertyListClasses());
        EXPECT_FALSE(r.ok()) << bad;
    }
}
