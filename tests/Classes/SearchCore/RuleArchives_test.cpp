// Rule-set archives written by another implementation of the format (Python's
// plistlib, binary, UID references) decode to the rule sets they describe,
// ignore any query stored with the rules, survive a round trip, and broken
// ones give an error instead of a rule set.
#include "Classes/SearchCore/KTCMPredicate.h"
#include "Classes/SearchCore/KTCMPredicateParser.h"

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

const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kScript = QStringLiteral(VP_SOURCE_DIR "/tests/Classes/SearchCore/data/rule_archives.py");

QByteArray runScript(const QStringList &args)
{
    QProcess p;
    p.start(kPython, QStringList{kScript} + args);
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
    const QTimeZone tokyo("Asia/Tokyo");
    KTCMPredicate rules;
    KTCMPredicateParser parser;
    parser.beginEditing(&rules);
    parser.setRowCount(7);
    parser.setRowAtIndex(0, true, 9, 1, 0, textOperator, QStringLiteral("やまだ"), {}, false, true, 1,
                         {QStringLiteral("searchAll"), QStringLiteral("searchLastNamePronunciation")});
    parser.setRowAtIndex(1, true, 0, 3, 0, 9, QDateTime(QDate(1990, 1, 5), QTime(0, 0), tokyo),
                         QDateTime(QDate(1990, 1, 1), QTime(0, 0), tokyo), false, false, 2, {});
    parser.setRowAtIndex(2, false, 32, 12, 10, 1, QStringLiteral("東京"), {}, true, false, 1, {});
    rules.getPredicateUnitAtIndex(2)->setIgnoreWhiteSpaces(true);
    parser.setRowAtIndex(3, true, 49, 10, 1, 65, {}, {}, false, false, 1, {});
    parser.setRowAtIndex(4, true, 0, 2, 0, 9, 40, 20, false, false, 1, {});
    parser.setRowAtIndex(5, true, 0, 6, 0, 25, {}, {}, false, false, 1, {});
    parser.setRowAtIndex(6, true, 0, 0, 0, 0, {}, {}, false, false, 1, {});
    return rules;
}

class RuleArchives : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo(kPython).isExecutable())
            GTEST_SKIP() << "python3 is not installed";
        ASSERT_TRUE(dir.isValid());
        runScript({QStringLiteral("write"), dir.path()});
        ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("plain.archive"))));
    }
    std::optional<KTCMPredicate> decode(const char *name, QString *error = nullptr)
    {
        return KTCMPredicate::fromArchive(readFile(dir.filePath(QString::fromLatin1(name))), error);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(RuleArchives, AnotherWritersArchiveDecodesToTheRuleSetItDescribes)
{
    const auto rules = decode("plain.archive");
    ASSERT_TRUE(rules);
    EXPECT_TRUE(rules->isEqual(expected()));
    EXPECT_EQ(rules->ktPredicateSpecVersion(), 2);
    EXPECT_FALSE(rules->hasCachedPredicate());
    const char *classes[] = {"KTCMPredicCondSelString", "KTCMPredicCondSelDate", "KTCMPredicCondSelReceiverInf",
                             "KTCMPredicCondSelHisType", "KTCMPredicCondSelInt", "KTCMPredicCondSelGender"};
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
    EXPECT_FALSE(rules->hasCachedPredicate());
    KTCMPredicate built = expected();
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
    changing.getPredicateUnitAtIndex(5)->setOperatorType(26);
    EXPECT_NE(changing.predicate().predicateFormat(), first);

    // A text rule with an operator it does not know matches nothing; the rest still search.
    const auto bad = decode("bad_operator.archive");
    ASSERT_TRUE(bad);
    EXPECT_TRUE(bad->isEqual(expected(50)));
    KTCMPredicate one;
    one.setPredicateUnitCount(1);
    *one.getPredicateUnitAtIndex(0) = *bad->getPredicateUnitAtIndex(0);
    EXPECT_EQ(one.makePredicate().predicateFormat(), QStringLiteral("FALSEPREDICATE"));

    QString error;
    EXPECT_FALSE(decode("broken.archive", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(KTCMPredicate::fromArchive(QByteArray("bplist00garbage"), &error));
}

TEST_F(RuleArchives, OurArchiveRoundTripsAndUsesTheClassNamesAndKeys)
{
    const KTCMPredicate rules = expected();
    const QString path = dir.filePath(QStringLiteral("ours.archive"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(rules.archivedData());
    out.close();
    const auto back = KTCMPredicate::fromArchive(readFile(path));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(rules));

    const QJsonArray seen =
        QJsonDocument::fromJson(runScript({QStringLiteral("classes"), path})).object().value("classes").toArray();
    // Every key any object of a class was written with.
    QMap<QString, QStringList> keys;
    for (const QJsonValue &v : seen) {
        QStringList &k = keys[v.toArray().at(0).toString()];
        for (const QJsonValue &e : v.toArray().at(1).toArray())
            if (!k.contains(e.toString()))
                k << e.toString();
        k.sort();
    }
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
