/*
 * Tests that QVariant graphs survive keyed archiving in both property list formats, and that
 * damaged or disallowed archives come back as errors. Some archives come from KeyedArchiver;
 * others are assembled by hand as an $objects table whose entries refer to each other by index, so
 * that cycles, bad references and false class names can be written. Values are mostly compared in
 * the oracle's tagged form, and a Python reader checks archives written here. Tests that archive
 * or decode a TestCard must register its coder first, in a registry shared by the whole process.
 */
#include "Platform/Foundation/KeyedArchiver.h"

#include "PropertyListOracle.h"

#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <limits>

using namespace vp;
using oracle::tagged;

namespace {

// A class of the program's own, archived through a registered coder.
struct TestCard {
    qint64 width = 0;
    double height = 0;
    bool landscape = false;
    QString name;
    QByteArray blob;
    QVariant extra; // an object reference
};

} // namespace

// This specialises a Qt template, so it has to stand at global scope; the unnamed namespace is
// closed before it and reopened after it. It must also come before the first use of
// qMetaTypeId<TestCard>().
Q_DECLARE_METATYPE(TestCard)

namespace {

// Several tests call this and may share one process, so registering the same class again has to
// succeed. A failed ASSERT in here leaves this helper alone; the calling test runs on.
void registerTestCard()
{
    ArchiveClass c;
    c.className = "VPTestCard";
    c.classes = {"VPTestCard", "NSObject"};
    // The meta type ties a QVariant holding a TestCard to this coder when writing; when reading,
    // the class name in the archive selects it.
    c.metaTypeId = qMetaTypeId<TestCard>();
    c.encode = [](const QVariant &v, KeyedArchiver &a) {
        const TestCard card = v.value<TestCard>();
        a.encodeInt64(card.width, "width");
        a.encodeDouble(card.height, "height");
        a.encodeBool(card.landscape, "landscape");
        a.encodeObject(card.name, "name");
        a.encodeBytes(card.blob, "blob");
        // An invalid extra is left out, so the archive has no such key. Decoding must then give an
        // invalid variant without counting the missing key as a failure, which the allowed-class
        // test relies on when it reads a card without extra.
        if (card.extra.isValid())
            a.encodeObject(card.extra, "extra");
        return true;
    };
    c.decode = [](KeyedUnarchiver &u) -> QVariant {
        TestCard card;
        card.width = u.decodeInt64("width");
        card.height = u.decodeDouble("height");
        card.landscape = u.decodeBool("landscape");
        card.name = u.decodeString("name");
        card.blob = u.decodeBytes("blob");
        card.extra = u.decodeObject("extra");
        // The decode calls return plain values and have no error result of their own, so failure
        // is asked for once, after the last of them. Without this check a card whose width is the
        // string "wide" would pass as a card with a made-up width.
        if (u.failed())
            return {};
        return QVariant::fromValue(card);
    };
    ASSERT_TRUE(KeyedArchiver::registerClass(c));
}

QVariant sampleGraph()
{
    // Values chosen for what is easily lost: an integer above the signed 64-bit range, a date with
    // a tenth of a second, bytes including zero, and empty containers. The list repeats "a" and
    // holds an invalid QVariant, which must stay distinct from the explicit null object stored
    // under "null".
    return QVariantMap{
        {"string", QStringLiteral("差出人")},
        {"int", qint64(-42)},
        {"big", std::numeric_limits<quint64>::max()},
        {"real", 0.25},
        {"bool", true},
        {"date", QDateTime(QDate(1931, 5, 6), QTime(7, 8, 9, 100), Qt::UTC)},
        {"data", QByteArray("\x00\xff", 2)},
        {"null", KeyedArchiver::nullValue()},
        {"list", QVariantList{QStringLiteral("a"), QVariant(), qint64(1), QStringLiteral("a"),
                              QVariantList{}, QVariantMap{{"x", false}}}},
        {"empty", QVariantMap{}},
    };
}

// A reference to an entry of $objects, given as its index; index 0 is the "$null" entry.
QVariant uid(quint64 v) { return QVariant::fromValue(PlistUID{v}); }

QVariantMap classEntry(const QString &name) { return {{"$classname", name}, {"$classes", QVariantList{name, "NSObject"}}}; }

// Builds an archive around a hand-written object table without checking it, so the indices are the
// caller's duty. The root defaults to entry 1, the first after "$null". An invalid root leaves
// $top empty, and a root of another type is written as it is, to test archives whose root is not a
// reference.
QByteArray archiveOf(const QVariantList &objects, const QVariant &root = uid(1))
{
    const QVariantMap top{{"$archiver", "NSKeyedArchiver"},
                          {"$version", qint64(100000)},
                          {"$objects", objects},
                          {"$top", root.isValid() ? QVariantMap{{"root", root}} : QVariantMap{}}};
    return *PropertyList::write(top, PropertyList::Format::Binary);
}

// Object 1 is the class entry; n arrays from 2 on each hold the next one.
QVariantList arrayChain(int n)
{
    QVariantList objects{"$null", classEntry("NSArray")};
    // The size is read before the append, so size() + 1 is the index of the entry after the new
    // one. With n = 2 the table starts with two entries: array 2 refers to 3, array 3 refers to 4,
    // and the empty array added after the loop is entry 4. Decoding starts at entry 2 and meets n
    // + 1 nested arrays.
    for (int i = 0; i < n; ++i)
        objects << QVariantMap{{"$class", uid(1)}, {"NS.objects", QVariantList{uid(quint64(objects.size() + 1))}}};
    objects << QVariantMap{{"$class", uid(1)}, {"NS.objects", QVariantList{}}};
    return objects;
}

KeyedUnarchiver::Options allowingAll()
{
    KeyedUnarchiver::Options o;
    o.allowedClasses = KeyedUnarchiver::propertyListClasses();
    o.allowedClasses << "VPTestCard";
    return o;
}

} // namespace

TEST(KeyedArchiver, WritesThePublicArchiveLayout)
{
    Result<QByteArray> data = KeyedArchiver::archivedData(QVariantList{QStringLiteral("x")});
    ASSERT_TRUE(data.ok());
    EXPECT_TRUE(data->startsWith("bplist00"));
    // From here the test follows the references by hand: root in $top gives the index of the
    // array's entry, and $class in that entry gives the index of its class entry. No fixed
    // positions are assumed except "$null" at index 0, so the archiver is free to order the other
    // objects.
    const QVariantMap top = PropertyList::read(*data)->toMap();
    EXPECT_EQ(top.value("$archiver"), QVariant("NSKeyedArchiver"));
    EXPECT_EQ(top.value("$version"), QVariant(qint64(100000)));
    const QVariantList objects = top.value("$objects").toList();
    ASSERT_FALSE(objects.isEmpty());
    EXPECT_EQ(objects.first(), QVariant("$null"));
    const QVariant root = top.value("$top").toMap().value("root");
    // Checked before use, because value<PlistUID>() on another type gives a default-constructed
    // reference and the lookup below would go on with a meaningless index.
    ASSERT_EQ(root.metaType(), QMetaType::fromType<PlistUID>());
    const QVariantMap array = objects.value(qsizetype(root.value<PlistUID>().value)).toMap();
    const QVariantMap cls = objects.value(qsizetype(array.value("$class").value<PlistUID>().value)).toMap();
    EXPECT_EQ(cls.value("$classname"), QVariant("NSArray"));
    EXPECT_EQ(cls.value("$classes").toList(), (QVariantList{"NSArray", "NSObject"}));

    const QVariantMap xmlTop = PropertyList::read(*KeyedArchiver::archivedData(qint64(1), PropertyList::Format::XML))->toMap();
    EXPECT_EQ(xmlTop.value("$archiver"), QVariant("NSKeyedArchiver"));
}

TEST(KeyedArchiver, BuiltInClassesRoundTripInBothFormats)
{
    for (auto format : {PropertyList::Format::Binary, PropertyList::Format::XML}) {
        for (const QVariant &v : {sampleGraph(), QVariant(), QVariant(QStringLiteral("root string")), QVariant(qint64(7)),
                                  QVariant(QStringList{"a", "b"})}) {
            SCOPED_TRACE(oracle::show(tagged(v)));
            Result<QByteArray> data = KeyedArchiver::archivedData(v, format);
            ASSERT_TRUE(data.ok()) << data.error().localizedFailureReason().toStdString();
            Result<QVariant> back = KeyedUnarchiver::unarchivedObject(*data, KeyedUnarchiver::propertyListClasses());
            ASSERT_TRUE(back.ok()) << back.error().localizedFailureReason().toStdString();
            EXPECT_EQ(tagged(*back), tagged(v));
        }
    }
    const QVariantMap back = KeyedUnarchiver::unarchivedObject(*KeyedArchiver::archivedData(sampleGraph()),
                                                               KeyedUnarchiver::propertyListClasses())->toMap();
    // The types are checked on their own, since QVariant compares numbers by value and would call
    // true and 1 equal. The last two checks keep the explicit null object apart from an absent
    // value, which comes back invalid.
    EXPECT_EQ(back.value("bool").metaType().id(), QMetaType::Bool);
    EXPECT_EQ(back.value("int").metaType().id(), QMetaType::LongLong);
    EXPECT_TRUE(KeyedArchiver::isNullValue(back.value("null")));
    EXPECT_FALSE(back.value("list").toList().at(1).isValid());
}

TEST(KeyedArchiver, ReadsArchivesWrittenByAnotherImplementation)
{
    Result<QVariant> r = KeyedUnarchiver::unarchivedObjectFromFile(oracle::dataPath("archive-sample.plist"), allowingAll());
    ASSERT_TRUE(r.ok()) << r.error().localizedFailureReason().toStdString();
    const QVariant expected = QVariantMap{
        {"string", QStringLiteral("文字列")},
        {"int", qint64(42)},
        {"negative", qint64(-7)},
        {"real", 2.5},
        {"bool", true},
        {"data", QByteArray("\x00\x01\x02", 3)},
        {"date", PropertyList::fromReferenceTime(600000000.5)},
        {"null", KeyedArchiver::nullValue()},
        {"mstring", QStringLiteral("可変")},
        {"mdata", QByteArray("abc")},
        {"array", QVariantList{QStringLiteral("shared"), QStringLiteral("shared"), QVariant()}},
    };
    EXPECT_EQ(tagged(*r), tagged(expected)) << oracle::show(tagged(*r));
}

TEST(KeyedArchiver, AnotherImplementationResolvesWhatWeWrite)
{
    // The check needs an outside interpreter, so it is skipped rather than failed where there is
    // none.
    if (!oracle::pythonAvailable())
        GTEST_SKIP() << "python3 is not installed";
    registerTestCard();
    QTemporaryDir dir;
    TestCard card{148, 100.5, true, QStringLiteral("はがき"), QByteArray("\xff\xfe"), QVariantList{qint64(3)}};
    const QVariant graph = QVariantList{sampleGraph(), QVariant::fromValue(card)};
    for (auto format : {PropertyList::Format::Binary, PropertyList::Format::XML}) {
        const QString path = dir.filePath(format == PropertyList::Format::XML ? "a.xml" : "a.bin");
        Error error;
        ASSERT_TRUE(KeyedArchiver::archiveToFile(path, graph, &error, format)) << error.localizedFailureReason().toStdString();
        QString problems;
        const auto seen = oracle::python("unarchive", path, &problems);
        ASSERT_TRUE(seen.has_value()) << problems.toStdString();
        // The Python side has no coder for VPTestCard, so the card is expected as its class name
        // and raw fields. This pins the key names and the type of each field as written, which a
        // round trip through our own decoder could not: a matching mistake in both directions
        // would cancel out.
        const QJsonObject cardSeen{
            {"class", "VPTestCard"},
            {"fields", QJsonObject{{"width", tagged(qint64(148))},
                                   {"height", tagged(100.5)},
                                   {"landscape", tagged(true)},
                                   {"name", tagged(QStringLiteral("はがき"))},
                                   {"blob", tagged(QByteArray("\xff\xfe"))},
                                   {"extra", tagged(QVariantList{qint64(3)})}}}};
        const QJsonObject expected{{"root", QJsonArray{tagged(sampleGraph()), cardSeen}}};
        EXPECT_EQ(*seen, expected) << oracle::show(*seen);
    }
}

TEST(KeyedArchiver, RegisteredClassesRoundTripAndReadForeignArchives)
{
    registerTestCard();
    TestCard card{148, 100.5, true, QStringLiteral("はがき"), QByteArray("\xff\xfe"), QVariantMap{{"k", qint64(1)}}};
    // The card is archived twice and the second one is inspected below, so a decoder that gets
    // only the first object of a class right does not pass.
    Result<QByteArray> data = KeyedArchiver::archivedData(QVariantList{QVariant::fromValue(card), QVariant::fromValue(card)});
    ASSERT_TRUE(data.ok());
    Result<QVariant> back = KeyedUnarchiver::unarchivedObject(*data, allowingAll());
    ASSERT_TRUE(back.ok()) << back.error().localizedFailureReason().toStdString();
    ASSERT_EQ(back->toList().size(), 2);
    const TestCard got = back->toList().at(1).value<TestCard>();
    EXPECT_EQ(got.width, 148);
    EXPECT_DOUBLE_EQ(got.height, 100.5);
    EXPECT_TRUE(got.landscape);
    EXPECT_EQ(got.name, QStringLiteral("はがき"));
    EXPECT_EQ(got.blob, QByteArray("\xff\xfe"));
    EXPECT_EQ(tagged(got.extra), tagged(QVariantMap{{"k", qint64(1)}}));

    Result<QVariant> foreign = KeyedUnarchiver::unarchivedObjectFromFile(oracle::dataPath("archive-custom.plist"), allowingAll());
    ASSERT_TRUE(foreign.ok()) << foreign.error().localizedFailureReason().toStdString();
    const TestCard f = foreign->value<TestCard>();
    EXPECT_EQ(f.width, 148);
    EXPECT_EQ(f.name, QStringLiteral("はがき"));
    EXPECT_FALSE(f.extra.isValid());

    ASSERT_TRUE(KeyedArchiver::registeredClass("VPTestCard"));
    EXPECT_EQ(KeyedArchiver::registeredClass("VPTestCard")->classes, (QStringList{"VPTestCard", "NSObject"}));
    // A class description with no name, type or coder is refused.
    EXPECT_FALSE(KeyedArchiver::registerClass(ArchiveClass{}));
}

TEST(KeyedArchiver, OnlyAllowedClassesAreDecoded)
{
    registerTestCard();
    const QByteArray cardArchive = *KeyedArchiver::archivedData(QVariant::fromValue(TestCard{1, 2, false, "n", {}, {}}));
    // Entry 1 is an object of class "Evil", described by entry 2. No coder exists for that name,
    // so it must fail even when the name is on the allowed list.
    const QByteArray unknownClass = archiveOf({"$null", QVariantMap{{"$class", uid(2)}}, classEntry("Evil")});
    // The allowed list applies to nested objects too: a card whose class is listed still fails if
    // its name, an NSString, is not. Listing a superclass admits NSMutableArray through NSArray,
    // yet "Evil" is refused although its archived chain names the listed NSString. A chain written
    // in the archive therefore cannot stand in for a known class.
    struct Case {
        const char *what;
        QByteArray data;
        QStringList allowed;
        bool ok;
    } cases[] = {
        {"custom class not listed", cardArchive, KeyedUnarchiver::propertyListClasses(), false},
        {"custom class listed, its string field not", cardArchive, {"VPTestCard"}, false},
        {"custom class and strings listed", cardArchive, {"VPTestCard", "NSString"}, true},
        {"date not listed", *KeyedArchiver::archivedData(QDateTime::currentDateTimeUtc()), {"NSString"}, false},
        {"plain string with nothing listed", *KeyedArchiver::archivedData(QStringLiteral("x")), {}, false},
        {"superclass allows the mutable form",
         archiveOf({"$null", QVariantMap{{"$class", uid(2)}, {"NS.objects", QVariantList{}}},
                    QVariantMap{{"$classname", "NSMutableArray"}, {"$classes", QVariantList{"NSMutableArray", "NSArray", "NSObject"}}}}),
         {"NSArray"}, true},
        {"unknown class even when listed", unknownClass, {"Evil", "NSObject"}, false},
        {"an archived chain claiming an allowed superclass",
         archiveOf({"$null", QVariantMap{{"$class", uid(2)}},
                    QVariantMap{{"$classname", "Evil"}, {"$classes", QVariantList{"Evil", "NSString", "NSObject"}}}}),
         {"NSString"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Result<QVariant> r = KeyedUnarchiver::unarchivedObject(c.data, c.allowed);
        EXPECT_EQ(r.ok(), c.ok);
        if (!r.ok()) {
            EXPECT_TRUE(r.error().is(CocoaErrorDomain, CoderReadCorruptError));
        }
    }

    // With secure coding off every class with a coder decodes, unknown ones still fail.
    KeyedUnarchiver::Options open;
    // The allowed list is left at its default here; what still decides is whether a coder exists
    // for the class.
    open.requiresSecureCoding = false;
    EXPECT_TRUE(KeyedUnarchiver::unarchivedObject(cardArchive, open).ok());
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(unknownClass, open).ok());
}

TEST(KeyedArchiver, HostileArchivesAreErrors)
{
    registerTestCard();
    const QVariant arrayClass = classEntry("NSArray");
    const QVariant dictClass = classEntry("NSDictionary");
    // The class reference is fixed at entry 2, so each table using this must put arrayClass there.
    // In the mutual case entry 1 holds 3 and entry 3 holds 1, and the decoder has to notice that
    // it is back at an object it has not finished.
    auto array = [](QVariantList refs) { return QVariantMap{{"$class", uid(2)}, {"NS.objects", refs}}; };
    // 101 nested arrays, counting the empty one at the end, which is beyond the default depth
    // limit.
    const QVariantList deepChain = arrayChain(100);
    QVariantList many{"$null"};
    for (int i = 0; i < 20; ++i)
        many << QStringLiteral("s%1").arg(i);

    // Each row breaks one rule of the format in an otherwise well-formed table. Only a missing
    // root has a code of its own, CoderValueNotFoundError; the other rows must report corruption,
    // so that a caller can tell an absent value from a damaged archive.
    struct Case {
        const char *what;
        QByteArray data;
        long code;
    } cases[] = {
        {"not a property list", "garbage", CoderReadCorruptError},
        {"a property list that is not an archive", *PropertyList::write(QVariantMap{{"a", qint64(1)}}), CoderReadCorruptError},
        {"$objects not an array",
         *PropertyList::write(QVariantMap{{"$archiver", "NSKeyedArchiver"}, {"$objects", qint64(1)}, {"$top", QVariantMap{}}}),
         CoderReadCorruptError},
        {"no root", archiveOf({"$null", "x"}, QVariant()), CoderValueNotFoundError},
        {"root not a reference", archiveOf({"$null", "x"}, qint64(1)), CoderReadCorruptError},
        {"root out of range", archiveOf({"$null", "x"}, uid(99)), CoderReadCorruptError},
        {"array containing itself", archiveOf({"$null", array({uid(1)}), arrayClass}), CoderReadCorruptError},
        {"two arrays containing each other",
         archiveOf({"$null", array({uid(3)}), arrayClass, array({uid(1)})}), CoderReadCorruptError},
        {"element out of range", archiveOf({"$null", array({uid(7)}), arrayClass}), CoderReadCorruptError},
        {"element not a reference", archiveOf({"$null", array({qint64(1)}), arrayClass}), CoderReadCorruptError},
        {"class reference out of range", archiveOf({"$null", QVariantMap{{"$class", uid(50)}}}), CoderReadCorruptError},
        {"class is not a reference", archiveOf({"$null", QVariantMap{{"$class", "NSArray"}}}), CoderReadCorruptError},
        {"class entry without a name", archiveOf({"$null", QVariantMap{{"$class", uid(2)}}, QVariantMap{}}), CoderReadCorruptError},
        {"class refers to the null entry", archiveOf({"$null", QVariantMap{{"$class", uid(0)}}}), CoderReadCorruptError},
        {"NS.objects not an array",
         archiveOf({"$null", QVariantMap{{"$class", uid(2)}, {"NS.objects", "x"}}, arrayClass}), CoderReadCorruptError},
        {"keys and values of different lengths",
         archiveOf({"$null", QVariantMap{{"$class", uid(2)}, {"NS.keys", QVariantList{uid(3)}}, {"NS.objects", QVariantList{}}},
                    dictClass, "k"}),
         CoderReadCorruptError},
        {"dictionary key not a string",
         archiveOf({"$null", QVariantMap{{"$class", uid(2)}, {"NS.keys", QVariantList{uid(3)}}, {"NS.objects", QVariantList{uid(3)}}},
                    dictClass, qint64(5)}),
         CoderReadCorruptError},
        {"date with a string time",
         archiveOf({"$null", QVariantMap{{"$class", uid(2)}, {"NS.time", "noon"}}, classEntry("NSDate")}), CoderReadCorruptError},
        {"a bare array in $objects", archiveOf({"$null", QVariantList{}}), CoderReadCorruptError},
        {"custom field of the wrong type",
         archiveOf({"$null", QVariantMap{{"$class", uid(2)}, {"width", "wide"}}, classEntry("VPTestCard")}), CoderReadCorruptError},
        {"custom object field holding an inline value",
         archiveOf({"$null", QVariantMap{{"$class", uid(2)}, {"name", qint64(3)}}, classEntry("VPTestCard")}),
         CoderReadCorruptError},
        {"nesting beyond the depth limit", archiveOf(deepChain, uid(2)), CoderReadCorruptError},
    };
    const KeyedUnarchiver::Options options = allowingAll();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Result<QVariant> r = KeyedUnarchiver::unarchivedObject(c.data, options);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().is(CocoaErrorDomain, c.code)) << r.error().code();
        EXPECT_FALSE(r.error().localizedFailureReason().isEmpty());
    }

    KeyedUnarchiver::Options few = allowingAll();
    // The table has 21 entries, "$null" and 20 strings, but the root is a single string that
    // refers to nothing. Failing here shows that the limit applies to the size of the table, not
    // to the number of objects reached from the root.
    few.maxObjects = 10;
    Result<QVariant> tooMany = KeyedUnarchiver::unarchivedObject(archiveOf(many, uid(1)), few);
    ASSERT_FALSE(tooMany.ok());
    EXPECT_TRUE(tooMany.error().is(CocoaErrorDomain, CoderReadCorruptError));

    // The limits are settings: the deep chain and the long list read with room to spare.
    KeyedUnarchiver::Options roomy = allowingAll();
    // Enough for the 101 levels of the deep chain.
    roomy.maxDepth = 200;
    EXPECT_TRUE(KeyedUnarchiver::unarchivedObject(archiveOf(deepChain, uid(2)), roomy).ok());
    EXPECT_TRUE(KeyedUnarchiver::unarchivedObject(archiveOf(many, uid(1)), roomy).ok());
    // A depth limit set beyond what the stack can take is capped.
    roomy.maxDepth = 1000000;
    // 5001 levels are well within the million asked for, so only the built-in cap can refuse them.
    // Without it the recursion could run out of stack and end the process instead of returning an
    // error.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(archiveOf(arrayChain(5000), uid(2)), roomy).ok());
}

TEST(KeyedArchiver, SharedReferencesDecodeOnce)
{
    // Each level refers twice to the next: 2^60 paths, 61 objects.
    QVariantList objects{"$null", classEntry("NSArray")};
    // The levels take entries 2 to 61 and the leaf is entry 62. A decoder that does not remember
    // finished objects would decode the leaf 2^60 times and never end in practice.
    const int levels = 60;
    for (int i = 0; i < levels; ++i) {
        const QVariant next = uid(quint64(objects.size() + 1));
        objects << QVariantMap{{"$class", uid(1)}, {"NS.objects", QVariantList{next, next}}};
    }
    objects << QStringLiteral("leaf");
    Result<QVariant> r = KeyedUnarchiver::unarchivedObject(archiveOf(objects, uid(2)), KeyedUnarchiver::propertyListClasses());
    ASSERT_TRUE(r.ok()) << r.error().localizedFailureReason().toStdString();
    // One path is walked, taking the second reference at each level. The result must not be
    // compared or printed as a whole, since visiting it in full would again mean 2^60 paths.
    QVariant v = *r;
    for (int i = 0; i < levels; ++i)
        v = v.toList().value(1);
    EXPECT_EQ(v, QVariant(QStringLiteral("leaf")));
}

TEST(KeyedArchiver, ValuesWithoutACoderCannotBeArchived)
{
    // This has to come before the registration below, which gives QUrl a coder. The URL sits
    // inside a list, so the failure must also travel up from a nested value.
    Result<QByteArray> r = KeyedArchiver::archivedData(QVariantList{QVariant::fromValue(QUrl("https://example.com"))});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().domain(), QString(CocoaErrorDomain));

    ArchiveClass failing;
    failing.className = "VPFailing";
    failing.metaTypeId = qMetaTypeId<QUrl>();
    failing.encode = [](const QVariant &, KeyedArchiver &a) {
        // The coder's own error must reach the caller as it is, with domain and code, rather than
        // be replaced by a general archiving error. The description needs no decoder to be
        // accepted.
        a.failWithError(Error(KTErrorDomain, 77));
        return false;
    };
    ASSERT_TRUE(KeyedArchiver::registerClass(failing));
    Result<QByteArray> f = KeyedArchiver::archivedData(QVariant::fromValue(QUrl("x:y")));
    ASSERT_FALSE(f.ok());
    EXPECT_TRUE(f.error().is(KTErrorDomain, 77));
}

TEST(KeyedArchiver, EncodingByHandWritesIntoTop)
{
    KeyedArchiver a;
    a.encodeObject(QStringLiteral("v"), "name");
    // With no object being encoded, values go straight into $top. The number is stored inline and
    // reads back as a 64-bit integer, while the string above goes into $objects and leaves only a
    // reference.
    a.encodeInt32(5, "count");
    Result<QVariant> top = a.finishedPropertyList();
    ASSERT_TRUE(top.ok());
    const QVariantMap t = top->toMap().value("$top").toMap();
    EXPECT_EQ(t.value("count"), QVariant(qint64(5)));
    EXPECT_EQ(t.value("name").metaType(), QMetaType::fromType<PlistUID>());

    KeyedUnarchiver::Options o = allowingAll();
    // The value was stored under "name" and there is no "root" key, so the unarchiver must be told
    // where to start. The same archiver gives its data again after finishedPropertyList() was
    // called.
    o.rootKey = "name";
    Result<QVariant> back = KeyedUnarchiver::unarchivedObject(*a.finishEncoding(), o);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, QVariant(QStringLiteral("v")));
}
