// The condition language: the grammar's rules and errors, the composites'
// evaluation, every measuring kind under fixed machine values, version
// comparison and property paths.
#include "pvqcondition/PVQConditionError.h"
#include "pvqcondition/PVQConditionManager.h"
#include "pvqcondition/PVQLeafConditions.h"
#include "pvqcondition/PVQMachineInfo.h"
#include "pvqcondition/PVQPropertyPath.h"
#include "pvqcondition/VersionCompare.h"

#include "Platform/Foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Fixture for the condition tests. The four measured values are fixed through static setters, so
// the expected results do not depend on the machine that runs the tests.
class Conditions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With three components, bounds of different lengths can be told apart: 29.1.3 satisfies a
        // minimum of 29, fails a minimum of 29.2, and also fails a maximum of 29.1 because the
        // trailing 3 counts.
        PVQMachineInfo::setApplicationVersionOverride(QStringLiteral("29.1.3"));
        PVQMachineInfo::setSystemVersionOverride(QStringLiteral("12.4.0"));
        // The memory cases sit right at this number: a maximum of 4096 still holds, while a
        // minimum of 4097 does not.
        PVQMachineInfo::setMemoryOverride(4096);
        // The text holds "X13" in the middle only, so the anchored pattern ^X13 must answer no,
        // while an unanchored word from its start answers yes.
        PVQMachineInfo::setModelOverride(QStringLiteral("ThinkPad X13 Gen 2"));
    }
    // The overrides are static and would outlive the fixture object. Clearing them with nullopt
    // keeps later tests in the same process from seeing these values.
    void TearDown() override
    {
        PVQMachineInfo::setApplicationVersionOverride(std::nullopt);
        PVQMachineInfo::setSystemVersionOverride(std::nullopt);
        PVQMachineInfo::setMemoryOverride(std::nullopt);
        PVQMachineInfo::setModelOverride(std::nullopt);
    }
    // The result, or -1 / -2 for errors of code 1 / 2; presets stay on error.
    int check(const QString &xml, const QVariantMap &variables = {})
    {
        // Preset to true, the opposite of a "no", so that an evaluation which writes nothing on an
        // error can be told from one that writes false.
        bool result = true;
        const auto error = PVQConditionManager(variables).checkCondition(xml, &result);
        if (error) {
            EXPECT_TRUE(result) << "an error leaves the preset";
            EXPECT_EQ(error->domain(), PVQConditionErrorDomain);
            // Error codes are negated to keep them apart from the results 0 and 1; a table can
            // then hold verdicts and errors in one int column.
            return -int(error->code());
        }
        return result ? 1 : 0;
    }
};

} // namespace

TEST_F(Conditions, GrammarAndEvaluationTable)
{
    // The expected column uses the encoding of check(): 1 for yes, 0 for no, -1 and -2 for the
    // error codes 1 and 2. Text without a known condition element, including none at all, is a yes
    // rather than an error.
    struct Case {
        const char *xml;
        int expected;
    } const cases[] = {
        {"", 1},
        {"<!-- nothing -->", 1},
        {"<unknown a='1'/>", 1},
        {"   ", 1},
        {"<appVersion minVersion='29'/>", 1},
        {"<appVersion minVersion='29.1.3' maxVersion='29.1.3'/>", 1}, // bounds inclusive
        {"<appVersion minVersion='29.2'/>", 0},
        {"<appVersion maxVersion='29.1'/>", 0},
        {"<appVersion/>", -2},
        {"<appVersion minVersion=''/>", -2},
        {"<osVersion minVersion='12' maxVersion='12.9'/>", 1},
        {"<osVersion minVersion='13'/>", 0},
        {"<memory maxValue='4096'/>", 1},
        {"<memory minValue='4097'/>", 0},
        {"<memory minValue='-5' maxValue='4096MB'/>", 1},
        {"<memory/>", -2},
        {"<model regValue='ThinkPad'/>", 1},
        {"<model regValue='^X13'/>", 0},
        {"<model regValue='(unclosed'/>", 0},
        {"<model/>", -2},
        {"<appVersion minVersion='1'/><osVersion minVersion='1'/>", -1}, // two at the top
        {"<and><appVersion minVersion='1'/><osVersion minVersion='1'/></and>", 1},
        {"<and><appVersion minVersion='1'/></and>", -2},
        {"<and><appVersion minVersion='1'/><other/></and>", -2}, // only known kinds count
        {"<or><appVersion minVersion='99'/><memory minValue='1'/></or>", 1},
        {"<or><appVersion minVersion='99'/><memory minValue='99999'/></or>", 0},
        {"<not><appVersion minVersion='99'/></not>", 1},
        {"<not></not>", -2},
        {"<not/>", -2},
        {"<not><appVersion minVersion='1'/><appVersion minVersion='1'/></not>", -2},
        {"<and><appVersion/><memory minValue='1'/><memory minValue='1'/></and>", -2},
        {"<AND><appVersion minVersion='1'/><osVersion minVersion='1'/></AND>", 1}, // skipped, not accepted
        {"<x:and xmlns:x='urn:x'><appVersion minVersion='1'/><osVersion minVersion='1'/></x:and>", 1},
        {"<and><appVersion minVersion='1'/>", -2}, // not XML
        {"<?xml version='1.0'?><memory minValue='1'/>", -2},
        {"<!DOCTYPE root [<!ENTITY e 'x'>]><memory minValue='1'/>", -2},
        {"<memory minValue='&e;'/>", -2}, // no entities but the predefined ones
        {"<variableValue key='edition' value='standard'/>", 1},
        {"<variableValue key='edition' value='Standard'/>", 0},
        {"<variableValue key='missing' value='standard'/>", 0},
        {"<variableValue key='edition'/>", -2},
    };
    // Only "edition" is defined. The comparison is case-sensitive, so "Standard" gives no, and an
    // undefined key also gives no; only a missing value attribute is an error.
    const QVariantMap variables{{QStringLiteral("edition"), QStringLiteral("standard")}};
    for (const Case &c : cases)
        EXPECT_EQ(check(QString::fromUtf8(c.xml), variables), c.expected) << c.xml;
}

TEST_F(Conditions, AndStopsAtTheFirstNoAndDeepTreesAreRefused)
{
    // An "and" whose first child is NO never reaches an unreadable plist.
    EXPECT_EQ(check("<and><memory minValue='99999'/><plist path='/proc/self/mem' key='a' value='b'/></and>"), 0);
    // The innermost leaf is true on the 4096 of the fixture, so an even number of negations around
    // it must give yes again.
    QString deep = "<memory minValue='1'/>";
    for (int i = 0; i < 20; ++i)
        deep = "<not>" + deep + "</not>";
    EXPECT_EQ(check(deep), 1) << "twenty negations";
    // Adds a hundred to the twenty already there. The total of 120 is even as well, so a tree that
    // was evaluated would give 1; the -2 can only come from the refusal.
    for (int i = 0; i < 100; ++i)
        deep = "<not>" + deep + "</not>";
    EXPECT_EQ(check(deep), -2) << "nesting beyond the bound";
    // A long run of opening brackets is not XML and has to come back as an ordinary error,
    // whatever its length.
    EXPECT_EQ(check(QString(200000, QLatin1Char('<'))), -2);
    // Starts as false, the reverse of the preset in check(), to prove that an empty condition
    // really writes true and does not just leave the variable alone.
    bool preset = false;
    // The condition itself is valid and true here; the null result pointer is what makes the call
    // fail.
    const auto error = PVQConditionManager(std::nullopt).checkCondition(QStringLiteral("<memory minValue='1'/>"), nullptr);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), PVQConditionError::InvalidParameter);
    EXPECT_FALSE(PVQConditionManager().checkCondition(QString(), &preset));
    EXPECT_TRUE(preset);
}

TEST_F(Conditions, PlistValuesAsTheirTexts)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/settings.plist");
    // One value for each kind of text conversion: boolean, integer, fraction, a number large
    // enough for an exponent, date, and nested containers. The keys "2" and "with space" can be
    // reached only by the bracket forms of a path.
    const QVariantMap root{
        {QStringLiteral("flag"), true},
        {QStringLiteral("count"), qint64(3)},
        {QStringLiteral("ratio"), 0.1},
        {QStringLiteral("big"), 1e21},
        {QStringLiteral("when"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC)},
        {QStringLiteral("items"), QVariantList{QStringLiteral("a"), QVariantMap{{QStringLiteral("name"), QStringLiteral("年賀")}}}},
        {QStringLiteral("2"), QStringLiteral("two")},
        {QStringLiteral("with space"), QStringLiteral("x")},
    };
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(*vp::PropertyList::write(root));
    // QFile buffers its writes and f stays in scope until the end of the test, so without this
    // close the condition could read an incomplete file.
    f.close();
    // The value is compared with the text of what the key path reaches. A path that leads nowhere,
    // such as items[5] in a list of two, reads as the text "undefined", so comparing with that
    // word gives yes.
    struct Case {
        const char *key, *value;
        int expected;
    } const cases[] = {
        {"flag", "YES", 1},
        {"flag", "true", 0},
        {"count", "3", 1},
        {"count", "3.0", 0},
        {"ratio", "0.1", 1},
        {"big", "1e+21", 1},
        {"when", "2026-01-02T03:04:05Z", 1},
        {"items[1].name", "年賀", 1},
        {"items.length", "2", 1},
        {"items[0].length", "1", 1},
        {"items[5]", "undefined", 1},
        {"[2]", "two", 1},
        {"['with space']", "x", 1},
        {" items [ 1 ] . name ", "年賀", 1},
        {"missing", "undefined", 1},
        {"items[1].name; rm -rf /", "undefined", 1}, // never run as a script
        {"flag.x", "undefined", 1},
    };
    for (const Case &c : cases) {
        // The key attribute is in double quotes because one of the keys contains single quotes.
        // The three texts go into a single arg() call, which substitutes them together, so a
        // percent sign in one is not taken for a later place marker.
        const QString xml = QStringLiteral("<plist path='%1' key=\"%2\" value='%3'/>")
                                .arg(path, QString::fromUtf8(c.key), QString::fromUtf8(c.value));
        EXPECT_EQ(check(xml), c.expected) << c.key;
    }
    // A file that does not exist behaves like a missing key: its value is "undefined" and no error
    // is raised.
    EXPECT_EQ(check(QStringLiteral("<plist path='%1/none.plist' key='a' value='undefined'/>").arg(dir.path())), 1);
    // Without a value attribute there is nothing to compare with, which is an error of the
    // condition and not a "no".
    EXPECT_EQ(check("<plist path='/x' key='a'/>"), -2);
}

// A server's path names what is read: only regular files, and only as much
// as a settings file holds. A FIFO would block the open, /dev/zero never ends,
// a padded file would fill memory; each reads as no value. A link to a small
// settings file is read.
TEST_F(Conditions, PlistConditionsReadOnlySmallRegularFiles)
{
    QTemporaryDir dir;
    const QByteArray plist = *vp::PropertyList::write(QVariantMap{{QStringLiteral("a"), QStringLiteral("b")}});
    QFile small(dir.path() + QStringLiteral("/small.plist"));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write(plist);
    small.close();
    ASSERT_TRUE(QFile::link(small.fileName(), dir.path() + QStringLiteral("/link.plist")));
    QFile padded(dir.path() + QStringLiteral("/padded.plist"));
    ASSERT_TRUE(padded.open(QIODevice::WriteOnly));
    // The padding goes in front of the closing tag, where white space is allowed. The file
    // therefore stays a valid plist with the same value, and its size is the only reason to refuse
    // it.
    const qsizetype close = plist.lastIndexOf("</plist>");
    padded.write(plist.left(close));
    // The spaces alone fill the limit, so together with the plist text the file is certain to be
    // larger.
    padded.write(QByteArray(PlistCondition::kMaxFileBytes, ' '));
    padded.write(plist.mid(close));
    padded.close();
    const QString fifo = dir.path() + QStringLiteral("/fifo.plist");
    // Nothing ever writes to this FIFO. A plain blocking open for reading would wait forever, so a
    // regression shows as a hanging test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // The refused files expect 0 and not an error: they give no value, and no value differs from
    // the "b" asked for.
    const struct {
        QString path;
        int expected;
    } cases[] = {
        {small.fileName(), 1},
        {dir.path() + QStringLiteral("/link.plist"), 1},
        {padded.fileName(), 0},
        {fifo, 0},
        {QStringLiteral("/dev/zero"), 0},
        {dir.path(), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(check(QStringLiteral("<plist path='%1' key='a' value='b'/>").arg(c.path)), c.expected)
            << c.path.toStdString();
    // Many special-file leaves in one small archive cost no memory each.
    QString many = QStringLiteral("<or>");
    // An "or" ends early only at a yes. These leaves are each a no, so the evaluation has to go
    // through the forty of them.
    for (int i = 0; i < 40; ++i)
        many += QStringLiteral("<plist path='/dev/zero' key='a' value='b'/>");
    EXPECT_EQ(check(many + QStringLiteral("</or>")), 0);
}

// A condition element with twenty thousand attributes is refused before
// the stream reader compares their names with each other (quadratic).
TEST_F(Conditions, ElementsWithVeryManyAttributesAreRefused)
{
    // The added names a0 to a19999 are distinct, so the element cannot be refused for a duplicate
    // attribute; the number of them is what counts.
    QString xml = QStringLiteral("<memory minValue='1'");
    for (int i = 0; i < 20000; ++i)
        xml += QStringLiteral(" a%1=''").arg(i);
    // Either error code is accepted here; the test only requires a refusal.
    EXPECT_LT(check(xml + QStringLiteral("/>")), 0);
    EXPECT_EQ(check(QStringLiteral("<memory minValue='1'/>")), 1);
}

TEST(VersionCompare, ComponentsAreNumbers)
{
    // "greater" is the answer for a against b and "less" the answer with the two swapped. Both
    // false means equal, as for 1.0 and 1. An empty component counts as 0, letters are dropped so
    // that 2.1b3 reads as 2.13, and a number too large for an int is held at 2147483647.
    struct Case {
        const char *a, *b;
        bool greater, less;
    } const cases[] = {
        {"10.10", "10.9", true, false},  {"1.0", "1", false, false},      {"1.0.0", "1", false, false},
        {"1..2", "1.0.2", false, false}, {"2.1b3", "2.13", false, false}, {"2.1b3", "2.12", true, false},
        {"abc", "0", false, false},      {"", "0.0", false, false},       {"3-beta", "3", false, false},
        {"99999999999", "2147483647", false, false}, {"1.-1", "1.0", false, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VersionCompare::compareVersionSourceDestination(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.greater)
            << c.a << " > " << c.b;
        // The function only answers "is the first one greater", so equality and the reverse order
        // can be seen only by asking a second time with the arguments exchanged.
        EXPECT_EQ(VersionCompare::compareVersionSourceDestination(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), c.less)
            << c.b << " > " << c.a;
    }
}

TEST(PropertyPathText, NumbersReadLikeScriptNumbers)
{
    // The pairs on both sides of a change of notation matter most: 0.000001 is written out while
    // 1.5e-7 takes an exponent, and a positive exponent carries its plus sign, as in 1e+21.
    struct Case {
        double value;
        const char *text;
    } const cases[] = {{3, "3"},          {-3, "-3"},          {0.1, "0.1"},         {1.5e-7, "1.5e-7"},
                       {0.000001, "0.000001"}, {1e21, "1e+21"}, {123456789012, "123456789012"},
                       {1.25, "1.25"},    {0, "0"}};
    for (const Case &c : cases)
        EXPECT_EQ(PVQPropertyPath::numberText(c.value), QString::fromLatin1(c.text)) << c.text;
}
