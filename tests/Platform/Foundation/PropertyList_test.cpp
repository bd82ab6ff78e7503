/*
 * Values go through PropertyList's writer and reader in XML and binary form, and the results are
 * compared in the tagged form, so a changed type fails as surely as a changed value. One sample
 * value serves the stored files, the round trips and the check by the Python reader. Input that
 * the writer would not produce is built by hand: XML as literals, binary from object bytes to
 * which the helpers add the offset table and trailer. Refusals are mostly checked by error domain
 * and code, so that bad input, a missing file and an unwritable value stay distinguishable.
 */
#include "Platform/Foundation/PropertyList.h"

#include "PropertyListOracle.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vp;
using oracle::tagged;

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// One value of every kind, nested.
QVariantMap sampleValue()
{
    // The stored sample files hold this same content, and ReadsFilesWrittenByAnotherImplementation
    // compares against it, so an entry added or changed here needs the same change in both files.
    // The integers sit on both sides of the one-, two- and four-byte limits and end with the
    // largest unsigned 64-bit value.
    return {
        {"ascii", QStringLiteral("hello")},
        {"empty", QString("")},
        {"japanese", QStringLiteral("年賀状 〒100-0001 東京都")},
        {"emoji", QStringLiteral("\U0001F38D")},
        {"markup", QStringLiteral("a < b & c > d")},
        {"ints", QVariantList{qint64(0), qint64(1), qint64(-1), qint64(255), qint64(256), qint64(65535), qint64(65536),
                              qint64(4294967295LL), qint64(4294967296LL), std::numeric_limits<qint64>::min(),
                              std::numeric_limits<qint64>::max(), std::numeric_limits<quint64>::max()}},
        {"reals", QVariantList{0.5, -1.25, 0.1, 1e300, -0.0, 100.0}},
        {"yes", true},
        {"no", false},
        {"date", utc(2020, 1, 2, 3, 4, 5)},
        {"old_date", utc(1900, 6, 1, 12, 0, 0)},
        {"data", [] {
             // Gives 37 bytes, 0, 7, 14 up to 252, so the data includes a zero byte and bytes
             // above 0x7F that are not text.
             QByteArray b;
             for (int i = 0; i < 256; i += 7)
                 b.append(char(i));
             return b;
         }()},
        {"nested", QVariantMap{{"list", QVariantList{qint64(1), QStringLiteral("two"),
                                                     QVariantList{3.0, QVariantMap{{"four", false}}}}},
                               {"empty_list", QVariantList{}},
                               {"empty_dict", QVariantMap{}}}},
    };
}

// The low n bytes of v, highest first: be(258, 2) gives 01 02. Higher bytes are dropped without
// notice, so n has to be wide enough for the value.
QByteArray be(quint64 v, int n)
{
    QByteArray out;
    for (int i = n - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xFF));
    return out;
}

// A binary property list made of the given object bytes, with one-byte
// references, four-byte offsets and the given top object.
QByteArray binaryPlist(const QList<QByteArray> &objects, quint64 top = 0, quint64 countOverride = 0)
{
    // A countOverride of 0 means the real number of objects; any other value goes into the trailer
    // as it is, which lets a test claim more objects than the table has.
    QByteArray out("bplist00");
    QList<quint64> offsets;
    for (const QByteArray &o : objects) {
        // Offsets count from the start of the file, header included, so the first object is at 8.
        offsets << quint64(out.size());
        out += o;
    }
    const quint64 table = quint64(out.size());
    for (quint64 o : offsets)
        out += be(o, 4);
    // The trailer is 32 bytes: six zeros, the offset size, the reference size, then the object
    // count, the top object and the table's position in eight bytes each. A reader finds it from
    // the end of the file, so nothing may follow it.
    out += QByteArray(6, '\0');
    out += char(4);
    out += char(1);
    out += be(countOverride ? countOverride : quint64(objects.size()), 8);
    out += be(top, 8);
    out += be(table, 8);
    return out;
}

// Taking ints lets callers write values above 0x7F without a cast, and the list's own length keeps
// zero bytes that a C string would end at.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int c : list)
        b.append(char(c));
    return b;
}

// n arrays, each holding the next (two-byte references).
QByteArray nestedArrays(int n)
{
    QByteArray out("bplist00");
    QList<quint64> offsets;
    for (int i = 0; i < n; ++i) {
        offsets << quint64(out.size());
        // Object i refers to object i + 1 and the last one is an empty array. For n = 3 the
        // objects are A1 00 01, A1 00 02 and A0. Two-byte references reach index 65535, which the
        // 5000-deep case needs.
        out += i + 1 < n ? bytes({0xA1}) + be(quint64(i + 1), 2) : bytes({0xA0});
    }
    const quint64 table = quint64(out.size());
    for (quint64 o : offsets)
        out += be(o, 4);
    out += QByteArray(6, '\0') + char(4) + char(2) + be(quint64(n), 8) + be(0, 8) + be(table, 8);
    return out;
}

} // namespace

TEST(PropertyList, ReadsFilesWrittenByAnotherImplementation)
{
    for (const char *name : {"sample.xml.plist", "sample.binary.plist"}) {
        SCOPED_TRACE(name);
        PropertyList::Format format;
        Result<QVariant> r = PropertyList::readFile(oracle::dataPath(name), &format);
        ASSERT_TRUE(r.ok()) << r.error().localizedFailureReason().toStdString();
        EXPECT_EQ(format, QByteArray(name).contains("xml") ? PropertyList::Format::XML : PropertyList::Format::Binary);
        EXPECT_EQ(tagged(*r), tagged(sampleValue())) << oracle::show(tagged(*r));

        const QVariantMap m = r->toMap();
        // The tagged form writes signed and unsigned integers alike, so the exact metatypes are
        // checked here.
        EXPECT_EQ(m["yes"].metaType().id(), QMetaType::Bool);
        EXPECT_EQ(m["ints"].toList().at(1).metaType().id(), QMetaType::LongLong);
        // The last integer is 2^64 - 1, which does not fit a signed 64-bit number and so has to
        // arrive as unsigned.
        EXPECT_EQ(m["ints"].toList().last().metaType().id(), QMetaType::ULongLong);
        // 100.0 has no fraction, yet it must come back as a real and not as an integer.
        EXPECT_EQ(m["reals"].toList().last().metaType().id(), QMetaType::Double);
        EXPECT_EQ(m["date"].toDateTime(), utc(2020, 1, 2, 3, 4, 5));
        // QDateTime's equality compares instants, so the line above would also pass for a local
        // time; the time spec needs its own check.
        EXPECT_EQ(m["date"].toDateTime().timeSpec(), Qt::UTC);
    }
}

TEST(PropertyList, RoundTripKeepsEveryTypeInBothFormats)
{
    // An XML parser turns a literal CR LF into LF, so the first string comes back whole only if
    // the carriage return is written as a character reference. The empty data, the nested empty
    // lists and the empty key check that nothing empty is dropped.
    const QVariantList values = {
        sampleValue(),
        QStringLiteral("line\r\nbreaks\tand tabs"),
        qint64(0),
        true,
        false,
        std::numeric_limits<double>::infinity(),
        QVariantList{QVariantList{QVariantList{}}},
        QByteArray(),
        QVariantMap{{"", QStringLiteral("empty key")}, {"キー", qint64(-300)}},
    };
    for (auto format : {PropertyList::Format::XML, PropertyList::Format::Binary}) {
        for (const QVariant &v : values) {
            SCOPED_TRACE(oracle::show(tagged(v)));
            Result<QByteArray> bytes = PropertyList::write(v, format);
            ASSERT_TRUE(bytes.ok()) << bytes.error().localizedFailureReason().toStdString();
            EXPECT_EQ(bytes->startsWith("bplist00"), format == PropertyList::Format::Binary);
            Result<QVariant> back = PropertyList::read(*bytes);
            ASSERT_TRUE(back.ok()) << back.error().localizedFailureReason().toStdString();
            EXPECT_EQ(tagged(*back), tagged(v));
        }
    }
}

TEST(PropertyList, NumbersOfOtherWidthsAreWrittenAsTheirKind)
{
    const QVariantList in = {int(-5), uint(7), short(3), float(1.5), QVariant(quint64(12))};
    // Integers of every width used here come back as 64-bit ones, and 1.5 is exact both as float
    // and as double, so widening it leaves no rounding error to allow for.
    const QVariantList expected = {qint64(-5), qint64(7), qint64(3), 1.5, qint64(12)};
    for (auto format : {PropertyList::Format::XML, PropertyList::Format::Binary}) {
        Result<QVariant> back = PropertyList::read(*PropertyList::write(in, format));
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(tagged(*back), tagged(expected));
    }
}

TEST(PropertyList, DatesKeepMillisecondsInBinaryAndSecondsInXml)
{
    const QDateTime when = utc(1850, 3, 4, 5, 6, 7, 890); // before 1901: outside 32-bit seconds
    Result<QVariant> binary = PropertyList::read(*PropertyList::write(when, PropertyList::Format::Binary));
    ASSERT_TRUE(binary.ok());
    // Milliseconds survive here because the binary form holds a date as a floating-point number of
    // seconds.
    EXPECT_EQ(binary->toDateTime(), when);
    Result<QVariant> xml = PropertyList::read(*PropertyList::write(when, PropertyList::Format::XML));
    ASSERT_TRUE(xml.ok());
    // The fraction is dropped toward the earlier second. The date lies before the reference date,
    // so its second count is negative, and cutting that toward zero would give 05:06:08 instead of
    // 05:06:07.
    EXPECT_EQ(xml->toDateTime(), utc(1850, 3, 4, 5, 6, 7));
    // A local time is stored as the same instant.
    const QDateTime tokyo(QDate(2021, 1, 1), QTime(9, 0), QTimeZone("Asia/Tokyo"));
    // Tokyo is nine hours ahead of UTC, so 09:00 there is midnight UTC of the same day. The zone
    // itself is not kept.
    EXPECT_EQ(PropertyList::read(*PropertyList::write(tokyo, PropertyList::Format::Binary))->toDateTime(),
              utc(2021, 1, 1, 0, 0, 0));
    // Reference time counts seconds from the start of 2001 in UTC, so 86400.5 is one day and half
    // a second later.
    EXPECT_DOUBLE_EQ(PropertyList::toReferenceTime(utc(2001, 1, 1, 0, 0, 0)), 0.0);
    EXPECT_EQ(PropertyList::fromReferenceTime(86400.5), utc(2001, 1, 2, 0, 0, 0, 500));
}

TEST(PropertyList, UidsAreWrittenInBothFormats)
{
    // 300 does not fit one byte, so the binary form has to use a wider UID and read it back at
    // that width.
    const QVariantMap v{{"ref", QVariant::fromValue(PlistUID{300})}};
    for (auto format : {PropertyList::Format::XML, PropertyList::Format::Binary}) {
        Result<QVariant> back = PropertyList::read(*PropertyList::write(v, format));
        ASSERT_TRUE(back.ok());
        const QVariant ref = back->toMap().value("ref");
        ASSERT_EQ(ref.metaType(), QMetaType::fromType<PlistUID>());
        EXPECT_EQ(ref.value<PlistUID>().value, 300u);
    }
    // XML has no element for a UID. It is written as a dictionary with this one key, and the
    // reader turns that dictionary back into a PlistUID, as the loop above shows.
    EXPECT_TRUE(PropertyList::write(v, PropertyList::Format::XML)->contains("<key>CF$UID</key>"));
    // A UID counts as a property-list value only when the second argument allows it, though
    // write() takes one without being asked.
    EXPECT_FALSE(PropertyList::isPropertyListValue(v));
    EXPECT_TRUE(PropertyList::isPropertyListValue(v, true));
}

TEST(PropertyList, AnotherImplementationReadsWhatWeWrite)
{
    if (!oracle::pythonAvailable())
        GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir dir;
    for (auto format : {PropertyList::Format::XML, PropertyList::Format::Binary}) {
        const QString path = dir.filePath(format == PropertyList::Format::XML ? "out.xml" : "out.bin");
        Error error;
        ASSERT_TRUE(PropertyList::writeFile(path, sampleValue(), format, &error));
        QString problems;
        const auto seen = oracle::python("dump", path, &problems);
        ASSERT_TRUE(seen.has_value()) << problems.toStdString();
        // A mistake made alike in our writer and our reader would pass a round trip; a reader that
        // shares no code with them shows it.
        EXPECT_EQ(*seen, tagged(sampleValue())) << oracle::show(*seen);
    }
}

TEST(PropertyList, ValuesThatAreNotPropertyListsAreRefused)
{
    // The bad values also sit inside a list and two maps deep, so the check has to descend into
    // containers. An invalid date is refused even though its type is allowed.
    const QVariantList bad = {
        QVariant(),
        QVariant::fromValue(QUrl("https://example.com/")),
        QVariantList{qint64(1), QVariant()},
        QVariantMap{{"a", QVariantMap{{"b", QVariant::fromValue(QUrl("file:///x"))}}}},
        QVariant::fromValue(nullptr),
        QDateTime(),
    };
    for (const QVariant &v : bad) {
        // Declared inside the loop, so a reason left by the previous value cannot satisfy the
        // check below.
        QString why;
        EXPECT_FALSE(PropertyList::isPropertyListValue(v, false, &why));
        EXPECT_FALSE(why.isEmpty());
        for (auto format : {PropertyList::Format::XML, PropertyList::Format::Binary}) {
            // The writer has to refuse the same values that isPropertyListValue() refuses,
            // whichever format is asked for.
            Result<QByteArray> r = PropertyList::write(v, format);
            ASSERT_FALSE(r.ok());
            EXPECT_TRUE(r.error().is(CocoaErrorDomain, PropertyList::WriteInvalidError));
        }
    }
    // Control characters have no XML form; binary carries them.
    const QString control = QStringLiteral("bell\x07");
    EXPECT_FALSE(PropertyList::write(control, PropertyList::Format::XML).ok());
    EXPECT_EQ(PropertyList::read(*PropertyList::write(control, PropertyList::Format::Binary))->toString(), control);
    // Nesting beyond the limit.
    QVariant deep = QVariantList{};
    // Starting from one empty list, this gives MaxDepth + 6 levels.
    for (int i = 0; i < PropertyList::MaxDepth + 5; ++i)
        deep = QVariantList{deep};
    EXPECT_FALSE(PropertyList::write(deep, PropertyList::Format::Binary).ok());
}

TEST(PropertyList, MalformedXmlIsAnError)
{
    // Both integer cases are out of range: one needs more than 64 bits, and -9223372036854775809
    // is one below the smallest signed value. Neither may wrap or be clamped. A binary header with
    // another version number is an error too.
    const char *cases[] = {
        "",
        "   ",
        "<plist version=\"1.0\"></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>a</string><integer>1</integer></dict></plist>",
        "<plist><dict><key>a</key><integer>1</integer>",
        "<plist><array><string>a</array></plist>",
        "<plist><integer>12x</integer></plist>",
        "<plist><integer></integer></plist>",
        "<plist><integer>99999999999999999999999</integer></plist>",
        "<plist><integer>-9223372036854775809</integer></plist>",
        "<plist><real>one</real></plist>",
        "<plist><date>yesterday</date></plist>",
        "<plist><data>!!!notbase64</data></plist>",
        "<plist><true>x</true></plist>",
        "<plist><string>a<b/></string></plist>",
        "<plist><set/></plist>",
        "<plist><string>a</string><string>b</string></plist>",
        "<plist><string>&undefined;</string></plist>",
        "bplist01whatever",
        "\x01\x02\x03",
    };
    for (const char *c : cases) {
        SCOPED_TRACE(c);
        // This constructor stops at the first zero byte, so a case added to the table must not
        // contain one.
        Result<QVariant> r = PropertyList::read(QByteArray(c));
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().is(CocoaErrorDomain, PropertyListReadCorruptError));
    }
    // Nesting far beyond the limit is refused instead of exhausting the stack.
    const QByteArray deep = "<plist>" + QByteArray("<array>").repeated(100000) + QByteArray("</array>").repeated(100000)
        + "</plist>";
    EXPECT_FALSE(PropertyList::read(deep).ok());
}

TEST(PropertyList, XmlAcceptsWhatOtherWritersProduce)
{
    // The leniency callers may rely on: a doctype, a missing plist element, blanks and hexadecimal
    // in an integer (0x1F is 31), and base64 broken over lines. The data case gives its length as
    // 4 because its first byte is zero.
    struct Case {
        const char *xml;
        QVariant expected;
    } cases[] = {
        {"<?xml version=\"1.0\"?><!DOCTYPE plist SYSTEM \"x.dtd\"><plist><string>a &amp; b</string></plist>", QStringLiteral("a & b")},
        {"<string>no plist element</string>", QStringLiteral("no plist element")},
        {"<plist><integer> 0x1F </integer></plist>", qint64(31)},
        {"<plist><integer>-42</integer></plist>", qint64(-42)},
        {"<plist><real>1e-3</real></plist>", 0.001},
        {"<plist><real>-infinity</real></plist>", -std::numeric_limits<double>::infinity()},
        {"<plist><data>\n  AAEC\n  Aw==\n</data></plist>", QByteArray("\x00\x01\x02\x03", 4)},
        {"<plist><dict/></plist>", QVariantMap{}},
        {"<plist><date>2001-01-01T00:00:00Z</date></plist>", utc(2001, 1, 1, 0, 0, 0)},
        {"<plist><string>&#13;</string></plist>", QStringLiteral("\r")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xml);
        Result<QVariant> r = PropertyList::read(QByteArray(c.xml));
        ASSERT_TRUE(r.ok()) << r.error().localizedFailureReason().toStdString();
        EXPECT_EQ(tagged(*r), tagged(c.expected));
    }
}

TEST(PropertyList, HostileBinaryListsAreErrors)
{
    // Each case breaks one rule. In the self-containing array the single reference is 0, the
    // array's own index. The huge array claims 2^60 elements, so a count has to be checked against
    // the bytes present before anything is reserved. The huge string's count, doubled for two-byte
    // units, no longer fits a signed 64-bit number. The 16-byte integer is 2^64, one more than the
    // largest unsigned value.
    struct Case {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"header only", "bplist00"},
        {"array containing itself", binaryPlist({bytes({0xA1, 0x00})})},
        {"dict whose value is itself", binaryPlist({bytes({0xD1, 0x01, 0x00}), bytes({0x51, 'k'})})},
        {"reference out of range", binaryPlist({bytes({0xA1, 0x05})})},
        {"top object out of range", binaryPlist({bytes({0x08})}, 3)},
        {"dict key that is not a string", binaryPlist({bytes({0xD1, 0x01, 0x01}), bytes({0x10, 0x05})})},
        {"huge array count", binaryPlist({bytes({0xAF, 0x13, 0x10, 0, 0, 0, 0, 0, 0, 0})})},
        {"huge string count", binaryPlist({bytes({0x6F, 0x13, 0x7F, 0, 0, 0, 0, 0, 0, 0})})},
        {"huge data count", binaryPlist({bytes({0x4F, 0x12, 0x7F, 0xFF, 0xFF, 0xFF})})},
        {"object count beyond the table", binaryPlist({bytes({0x08})}, 0, 1000000)},
        {"integer of 32 bytes", binaryPlist({bytes({0x15, 0, 0, 0})})},
        {"truncated real", binaryPlist({bytes({0x23, 0x3F})})},
        {"unknown marker", binaryPlist({bytes({0x70})})},
        {"integer beyond 64 bits", binaryPlist({bytes({0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0})})},
        {"non-finite date", binaryPlist({bytes({0x33, 0x7F, 0xF0, 0, 0, 0, 0, 0, 0})})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Result<QVariant> r = PropertyList::read(c.bytes);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().is(CocoaErrorDomain, PropertyListReadCorruptError));
    }

    // Chains of nested arrays: within the limit they read, beyond it they fail.
    EXPECT_TRUE(PropertyList::read(nestedArrays(PropertyList::MaxDepth - 1)).ok());
    // These arrays hold no cycle and no bad reference, so it is the depth alone that is refused.
    EXPECT_FALSE(PropertyList::read(nestedArrays(5000)).ok());

    // Shared (not cyclic) references are fine and read once.
    Result<QVariant> shared = PropertyList::read(binaryPlist({bytes({0xA2, 0x01, 0x01}), bytes({0x51, 'x'})}));
    // The array refers to object 1 twice. Cycle detection may therefore reject only an object
    // still being read, not one that was met before.
    ASSERT_TRUE(shared.ok());
    EXPECT_EQ(tagged(*shared), tagged(QVariantList{QStringLiteral("x"), QStringLiteral("x")}));
}

TEST(PropertyList, DamagedBytesNeverCrash)
{
    // The stored sample holds every kind of value, so the damage below reaches the code for
    // strings, numbers, dates, data and containers as well as the offset table and trailer.
    QFile f(oracle::dataPath("sample.binary.plist"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    // Every truncation is an error: the trailer is at the end.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_FALSE(PropertyList::read(good.left(n)).ok()) << n;
    // Every single-byte change either reads or fails cleanly.
    for (qsizetype i = 0; i < good.size(); ++i) {
        // Each position gets five values. Where one equals the byte already there, the file is
        // unchanged and simply reads.
        for (int value : {0x00, 0xFF, 0x0F, 0x7F, 0xA5}) {
            // Writing through b[i] detaches this copy, so the good bytes stay intact for the next
            // round.
            QByteArray b = good;
            b[i] = char(value);
            Result<QVariant> r = PropertyList::read(b);
            // A changed byte inside a string or number can still leave a valid list, so success is
            // accepted and only the code of a failure is checked.
            if (!r.ok()) {
                EXPECT_EQ(r.error().code(), PropertyListReadCorruptError);
            }
        }
    }
}

TEST(PropertyList, FilesAreWrittenAtomicallyAndErrorsName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.plist");
    ASSERT_TRUE(PropertyList::writeFile(path, QVariantMap{{"a", qint64(1)}}, PropertyList::Format::Binary));
    // A failed write leaves the old file as it was.
    Error error;
    // The URL cannot be written, and that has to come out before the existing file is replaced:
    // the read below still finds a = 1.
    EXPECT_FALSE(PropertyList::writeFile(path, QVariant::fromValue(QUrl("x:y")), PropertyList::Format::Binary, &error));
    EXPECT_EQ(error.code(), PropertyList::WriteInvalidError);
    EXPECT_EQ(tagged(*PropertyList::readFile(path)), tagged(QVariantMap{{"a", qint64(1)}}));
    // No temporary files are left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"prefs.plist"});

    // writeFile() does not create missing parent folders.
    EXPECT_FALSE(PropertyList::writeFile(dir.filePath("missing/folder/x.plist"), qint64(1), PropertyList::Format::XML, &error));
    EXPECT_EQ(error.domain(), QString(CocoaErrorDomain));

    // A missing file has its own code, so a caller can treat it as no settings yet and still
    // report a damaged file.
    Result<QVariant> missing = PropertyList::readFile(dir.filePath("nothing.plist"));
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().is(CocoaErrorDomain, FileNoSuchFileError));

    QFile junk(dir.filePath("junk.plist"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a plist");
    // Closing flushes the text to disk; before that, readFile() could find an empty file.
    junk.close();
    Result<QVariant> bad = PropertyList::readFile(junk.fileName());
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().is(CocoaErrorDomain, PropertyListReadCorruptError));
    // read() sees only bytes, so it is readFile() that has to add the path to a parse error.
    EXPECT_EQ(bad.error().userInfo().value(FilePathErrorKey).toString(), junk.fileName());
}
