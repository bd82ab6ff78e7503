// Rule-set archives written by another implementation of the format (Python's
// plistlib, binary, UID references) decode to the rule sets they describe,
// ignore any query stored with the rules, survive a round trip, and broken
// ones give an error instead of a rule set.
#include "Classes/SearchCore/KTCMPredicate.h"
#include "Classes/SearchCore/KTCMPredicateParser.h"
#include "Classes/SearchCore/KTCMPredicateUnit.h"
#include "Platform/Foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

// An absolute path, so the PATH of the test run plays no part. SetUp checks this same path and
// skips the fixture's tests when nothing executable is there.
const QString kPython = QStringLiteral("/usr/bin/python3");
// VP_SOURCE_DIR must be defined by the build as a string literal, since it is joined to the rest
// of the path at compile time. The script is then found from any working directory.
const QString kScript = QStringLiteral(VP_SOURCE_DIR "/tests/Classes/SearchCore/data/rule_archives.py");

// An empty result stands for a failed run as well as for a script that printed nothing. Callers
// therefore have to check what the run should have produced, as SetUp does with the archive file.
QByteArray runScript(const QStringList &args)
{
    QProcess p;
    p.start(kPython, QStringList{kScript} + args);
    // waitForFinished is false both when the process never started and when 30 seconds have
    // passed. The exit code means something only after the process has ended, so it is tested
    // second.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rule set the plain archive describes, built through the row editor.
KTCMPredicate expected(qint64 textOperator = 1)
{
    // The dates are points in time, so midnight needs a fixed zone. 5 January 1990 00:00 in Tokyo
    // is 4 January 15:00 UTC; with the machine's own zone the comparison would depend on where the
    // test runs.
    const QTimeZone tokyo("Asia/Tokyo");
    KTCMPredicate rules;
    KTCMPredicateParser parser;
    // The parser edits the rule set through this pointer, so each row is visible in rules as soon
    // as it is set. The unit access after row 2 relies on that.
    parser.beginEditing(&rules);
    parser.setRowCount(7);
    parser.setRowAtIndex(0, true, 9, 1, 0, textOperator, QStringLiteral("やまだ"), {}, false, true, 1,
                         {QStringLiteral("searchAll"), QStringLiteral("searchLastNamePronunciation")});
    // The later date goes in first, as 40 goes in before 20 in row 4, so neither pair is in
    // ascending order.
    parser.setRowAtIndex(1, true, 0, 3, 0, 9, QDateTime(QDate(1990, 1, 5), QTime(0, 0), tokyo),
                         QDateTime(QDate(1990, 1, 1), QTime(0, 0), tokyo), false, false, 2, {});
    parser.setRowAtIndex(2, false, 32, 12, 10, 1, QStringLiteral("東京"), {}, true, false, 1, {});
    // This switch is set on the unit itself, not through the row call, and only after the row has
    // been filled.
    rules.getPredicateUnitAtIndex(2)->setIgnoreWhiteSpaces(true);
    parser.setRowAtIndex(3, true, 49, 10, 1, 65, {}, {}, false, false, 1, {});
    parser.setRowAtIndex(4, true, 0, 2, 0, 9, 40, 20, false, false, 1, {});
    parser.setRowAtIndex(5, true, 0, 6, 0, 25, {}, {}, false, false, 1, {});
    // A row of zeros describes a rule without a condition; the decoding test expects a null
    // getPredicCond() for unit 6.
    parser.setRowAtIndex(6, true, 0, 0, 0, 0, {}, {}, false, false, 1, {});
    return rules;
}

// GoogleTest builds a new fixture for each test, so every test has its own folder with newly
// written archives and may add files to it without disturbing the others.
class RuleArchives : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo(kPython).isExecutable())
            GTEST_SKIP() << "python3 is not installed";
        ASSERT_TRUE(dir.isValid());
        runScript({QStringLiteral("write"), dir.path()});
        // The script's output is not looked at; the file on disk shows that the run worked. A
        // failed assertion here keeps the test body from running.
        ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("plain.archive"))));
    }
    // A missing file reaches fromArchive as empty bytes, so it has to show up as a decoding
    // failure. The error text is passed on only if the caller gives a string for it.
    std::optional<KTCMPredicate> decode(const char *name, QString *error = nullptr)
    {
        return KTCMPredicate::fromArchive(readFile(dir.filePath(QString::fromLatin1(name))), error);
    }
    // Removes the folder and the archives in it when the fixture is destroyed.
    QTemporaryDir dir;
};

} // namespace

TEST_F(RuleArchives, AnotherWritersArchiveDecodesToTheRuleSetItDescribes)
{
    const auto rules = decode("plain.archive");
    // Has to be an ASSERT: the lines below dereference the optional, which must not happen when it
    // is empty.
    ASSERT_TRUE(rules);
    EXPECT_TRUE(rules->isEqual(expected()));
    EXPECT_EQ(rules->ktPredicateSpecVersion(), 2);
    EXPECT_FALSE(rules->hasCachedPredicate());
    const char *classes[] = {"KTCMPredicCondSelString", "KTCMPredicCondSelDate", "KTCMPredicCondSelReceiverInf",
                             "KTCMPredicCondSelHisType", "KTCMPredicCondSelInt", "KTCMPredicCondSelGender"};
    // Stops after six units because the seventh has no condition, and className() would be called
    // through a null pointer.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rules->getPredicateUnitAtIndex(i)->getPredicCond()->className(), QLatin1String(classes[i]));
    EXPECT_EQ(rules->getPredicateUnitAtIndex(6)->getPredicCond(), nullptr);
    EXPECT_TRUE(rules->getPredicateUnitAtIndex(2)->getIgnoreWhiteSpaces());
    EXPECT_EQ(rules->getPredicateUnitAtIndex(3)->getSearchSubKey(), 1);
}

TEST_F(RuleArchives, AQueryStoredWithTheRulesIsIgnored)
{
    const auto rules = decode("with_query.archive");
    ASSERT_TRUE(rules);
    EXPECT_TRUE(rules->isEqual(expected()));
    // Checked before predicate() is called, so it shows the state that decoding alone leaves
    // behind.
    EXPECT_FALSE(rules->hasCachedPredicate());
    KTCMPredicate built = expected();
    // Equal text shows that the query was made from the rules and not taken from the archive.
    EXPECT_EQ(rules->predicate().predicateFormat(), built.makePredicate().predicateFormat());
}

TEST_F(RuleArchives, OlderFormatAndUnknownOperators)
{
    // Without a version the rule set counts as the older format: rebuilt at every request.
    const auto old = decode("no_version.archive");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->ktPredicateSpecVersion(), 0);
    KTCMPredicate changing = *old;
    const QString first = changing.predicate().predicateFormat();
    // Unit 5 is the row built with operator 25. No makePredicate() follows the change, so the new
    // text must come from predicate() rebuilding the query by itself.
    changing.getPredicateUnitAtIndex(5)->setOperatorType(26);
    EXPECT_NE(changing.predicate().predicateFormat(), first);

    // A text rule with an operator it does not know matches nothing; the rest still search.
    const auto bad = decode("bad_operator.archive");
    ASSERT_TRUE(bad);
    // The argument replaces the operator of row 0 only; the other six rows stay as in the plain
    // set.
    EXPECT_TRUE(bad->isEqual(expected(50)));
    KTCMPredicate one;
    // The count comes first so that unit 0 exists to be assigned to. With the bad rule alone in
    // the set, the query text shows just what that rule contributes.
    one.setPredicateUnitCount(1);
    *one.getPredicateUnitAtIndex(0) = *bad->getPredicateUnitAtIndex(0);
    EXPECT_EQ(one.makePredicate().predicateFormat(), QStringLiteral("FALSEPREDICATE"));

    QString error;
    EXPECT_FALSE(decode("broken.archive", &error));
    EXPECT_FALSE(error.isEmpty());
    // The data begins with the real signature of a binary property list, so looking at the header
    // alone would not be enough to refuse it.
    EXPECT_FALSE(KTCMPredicate::fromArchive(QByteArray("bplist00garbage"), &error));
}

// An archive of rules whose rule list (or a rule's item names) holds one
// object many times over: each reference is one more rule.
QByteArray withRepeatedElements(const QByteArray &archive, const char *key, qsizetype count)
{
    // A keyed archive keeps its objects in one flat table, and a UID is an index into it. The list
    // is reached in two steps: the field named by key holds a UID, and objects[UID] holds the
    // array.
    QVariantMap top = vp::PropertyList::read(archive).value().toMap();
    QVariantList objects = top.value(QStringLiteral("$objects")).toList();
    for (QVariant &o : objects) {
        // Entries that are not dictionaries, such as plain strings, give an empty map and are
        // passed over.
        QVariantMap fields = o.toMap();
        if (!fields.contains(QLatin1String(key)))
            continue;
        const quint64 list = fields.value(QLatin1String(key)).value<vp::PlistUID>().value;
        QVariantMap array = objects[qsizetype(list)].toMap();
        // This is the reference to the first element, not the element itself, so a million repeats
        // add only a million small references. The list must have at least one element to repeat.
        const QVariant first = array.value(QStringLiteral("NS.objects")).toList().value(0);
        array.insert(QStringLiteral("NS.objects"), QVariantList(count, first));
        // toMap() returned a copy, so the changed array has to be put back into the table, and the
        // table into top below.
        objects[qsizetype(list)] = array;
        break;
    }
    top.insert(QStringLiteral("$objects"), objects);
    return vp::PropertyList::write(top, vp::PropertyList::Format::Binary).value();
}

// A rule set holds as many rules as the rule dialog shows rows, and a rule
// as many item names as a row's menu could list; more is refused as damaged
// before the rules are made (a 1 MB archive of a million shared rules used to
// take seconds and gigabytes).
TEST(RuleArchiveLimits, RuleSetsLongerThanTheDialogAreRefused)
{
    KTCMPredicate one;
    KTCMPredicateParser parser;
    parser.beginEditing(&one);
    parser.setRowCount(1);
    // The rule has item names so that both lists tested below have an element that can be
    // repeated.
    parser.setRowAtIndex(0, true, 9, 1, 0, 1, QStringLiteral("やまだ"), {}, false, true, 1,
                         {QStringLiteral("searchAll"), QStringLiteral("searchLastNamePronunciation")});
    parser.endEditing();
    const QByteArray archive = one.archivedData();
    // For both lists the limit itself must be accepted and one more refused, which pins the
    // comparison exactly.
    const struct {
        const char *key;
        qsizetype count;
        bool refused;
    } cases[] = {
        {"coderKey_predicateUnitArray", KTCMPredicate::MaxUnits, false},
        {"coderKey_predicateUnitArray", KTCMPredicate::MaxUnits + 1, true},
        {"coderKey_predicateUnitArray", 1000000, true},
        {"coderKey_extSearchKeyItemArray", KTCMPredicateUnit::MaxExtSearchKeyItems, false},
        {"coderKey_extSearchKeyItemArray", KTCMPredicateUnit::MaxExtSearchKeyItems + 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.count);
        QString error;
        const auto rules = KTCMPredicate::fromArchive(withRepeatedElements(archive, c.key, c.count), &error);
        EXPECT_EQ(!rules, c.refused) << error.toStdString();
        // Only the rule list has its length checked; for item names being accepted is enough. The
        // std::string makes this compare text, where two char pointers would compare addresses.
        if (rules && std::string(c.key) == "coderKey_predicateUnitArray") {
            EXPECT_EQ(rules->getPredicateUnitCount(), c.count);
        }
    }
}

TEST_F(RuleArchives, OurArchiveRoundTripsAndUsesTheClassNamesAndKeys)
{
    const KTCMPredicate rules = expected();
    const QString path = dir.filePath(QStringLiteral("ours.archive"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(rules.archivedData());
    // Closing writes out buffered data before readFile and the script open the same path.
    out.close();
    const auto back = KTCMPredicate::fromArchive(readFile(path));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(rules));

    // The script answers with a JSON object whose "classes" entry is a list of pairs: a class name
    // and the keys of an object of that class.
    const QJsonArray seen =
        QJsonDocument::fromJson(runScript({QStringLiteral("classes"), path})).object().value("classes").toArray();
    // Every key any object of a class was written with.
    QMap<QString, QStringList> keys;
    for (const QJsonValue &v : seen) {
        QStringList &k = keys[v.toArray().at(0).toString()];
        for (const QJsonValue &e : v.toArray().at(1).toArray())
            if (!k.contains(e.toString()))
                k << e.toString();
        // Sorted because the lists below are compared in order; they have to be kept alphabetical.
        k.sort();
    }
    // Whole lists are compared, so an added key fails just as a missing one does. A class that was
    // not written at all gives an empty list and fails too.
    EXPECT_EQ(keys.value("KTCMPredicate"),
              (QStringList{"coderKey_ktPredicateSpecVersion", "coderKey_predicateUnitArray"}));
    EXPECT_EQ(keys.value("KTCMPredicateUnit"),
              (QStringList{"coderKey_compoundType", "coderKey_extSearchKeyItemArray", "coderKey_isUse",
                           "coderKey_predicCond", "coderKey_searchKey", "coderKey_searchKeyType"}));
    EXPECT_EQ(keys.value("KTCMPredicCondSelString"),
              (QStringList{"coderKey_caseSensitive", "coderKey_companySensitive", "coderKey_excludeWhiteSpaces",
                           "coderKey_ignoreWhiteSpaces", "coderKey_operatorType", "coderKey_rhValue"}));
    EXPECT_EQ(keys.value("KTCMPredicCondSelDate"),
              (QStringList{"coderKey_operatorType", "coderKey_rhValue1", "coderKey_rhValue2"}));
    EXPECT_EQ(keys.value("KTCMPredicCondSelHisType"),
              (QStringList{"coderKey_operatorType", "coderKey_searchSubKey"}));
    EXPECT_EQ(keys.value("KTCMPredicCondSelGender"), QStringList{"coderKey_operatorType"});
}
