// The postal look-up service without its panels: look-ups that ask the user
// go to the installed candidate chooser with the digits and texts the service
// settled, silent ones never do, and without a chooser the first candidate is
// taken. The program links only the service, not the panels.
#include "Classes/JapaneseText/PostalCandidateChooser.h"
#include "Classes/JapaneseText/PostalLUDic.h"

#include "Platform/Foundation/Bundle.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Puts the given directory before the resources of the source tree. The variable is set first,
// then the bundle and the dictionaries are reset, because all tests share one process and a later
// look-up could otherwise go on using what an earlier one had found.
void useResources(const QString &first)
{
    qputenv("VARNO_RESOURCES", (first + QStringLiteral(":") + QStringLiteral(VP_SOURCE_DIR "/resources")).toUtf8());
    vp::Bundle::resetMainBundle();
    LUDic::forgetDictionaries();
}

// Records what the service hands over and answers with set values.
class FakeChooser : public PostalCandidateChooser {
public:
    // Notes the digits and fills only the outputs the caller asked for. They are filled whatever
    // zipResult says, so a test with -1 can tell whether the service heeds the result or merely
    // the texts.
    int chooseZipCandidate(LUDic &, const QString &digits, QString *zip, QString *addr, QString *office) override
    {
        zipDigits << digits;
        if (zip)
            *zip = QStringLiteral("060-0042");
        if (addr)
            *addr = QStringLiteral("選ばれた住所");
        if (office)
            *office = QStringLiteral("選ばれた事業所");
        return zipResult;
    }
    int chooseReverseCandidate(LUDic &, const QString &addr, const QString &office, QString *zip) override
    {
        // Joined with a bar so that one entry shows both texts and on which side each arrived.
        reverseTexts << addr + QLatin1Char('|') + office;
        if (zip)
            *zip = QStringLiteral("100-0005");
        return reverseResult;
    }
    void reportMissingDictionary() override { ++missingReports; }

    QStringList zipDigits;
    QStringList reverseTexts;
    int missingReports = 0;
    int zipResult = 0;
    int reverseResult = 2;
};

class PostalChooser : public ::testing::Test {
protected:
    // QCoreApplication keeps references to argc and argv, so these are static and live as long as
    // the application object. As a function static it is created once, however many tests follow.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "PostalCandidateChooser_test";
        static char *argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    // Runs before every test and so undoes the empty resource directory that the
    // missing-dictionary test installs.
    void SetUp() override { useResources(QStringLiteral(VP_BINARY_DIR "/resources")); }
    // The choosers are locals of the test bodies and gone by now. The service keeps only a
    // pointer, which has to be cleared before another test makes a look-up.
    void TearDown() override { LUDic::setCandidateChooser(nullptr); }
};

} // namespace

TEST_F(PostalChooser, CodeLookUpsThatAskHandTheCutDigitsToTheChooser)
{
    FakeChooser chooser;
    LUDic::setCandidateChooser(&chooser);
    LUDic dic;
    struct Case {
        const char16_t *typed;
        const char16_t *digits;   // what the chooser gets; empty: it is not asked
        int result;
        const char16_t *zip;
    };
    const Case cases[] = {
        {u"060-0042", u"0600042", 0, u"060-0042"},
        {u"０６０－００４２", u"0600042", 0, u"060-0042"},
        {u"060004289", u"060004289", 0, u"060-0042-89"},   // the extra digits go back on the code
        {u"060-00", u"06000", 0, u"060-0042"},              // five or six digits search with five
        {u"0600", u"060", 0, u"060-0042"},                  // three or four with three
        {u"06", u"", -1, u""},                              // too few to look up
    };
    // Clearing the record makes each row stand alone. The row 06 expects an empty list, meaning
    // that the chooser was not called at all, which differs from being called with empty digits.
    for (const Case &c : cases) {
        chooser.zipDigits.clear();
        QString zip, addr, office;
        EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QString::fromUtf16(c.typed), false, 0, &zip, &addr, &office),
                  c.result)
            << qPrintable(QString::fromUtf16(c.typed));
        const QString digits = QString::fromUtf16(c.digits);
        EXPECT_EQ(chooser.zipDigits, digits.isEmpty() ? QStringList() : QStringList {digits})
            << qPrintable(QString::fromUtf16(c.typed));
        // The chooser always answers 060-0042, so the 89 in 060-0042-89 can only come from the
        // typed text: the service cuts nine digits to a code and adds the remaining two again.
        EXPECT_EQ(zip, QString::fromUtf16(c.zip)) << qPrintable(QString::fromUtf16(c.typed));
        // The office is handed out only when the user asked for it.
        EXPECT_EQ(office, QString()) << qPrintable(QString::fromUtf16(c.typed));
    }
    // The same chooser answer now reaches the caller, so it is this setting that holds the office
    // back above. Null is passed for code and address because a caller may want the office alone.
    dic.setOutMajorOffice(true);
    QString office;
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("060-0042"), false, 0, nullptr, nullptr, &office), 0);
    EXPECT_EQ(office, QStringLiteral("選ばれた事業所"));

    // Nothing chosen: no code to extend.
    chooser.zipResult = -1;
    QString zip;
    // The typed text has the two extra digits on purpose. With -1 they must not be attached to
    // anything, and the result is passed on as it is.
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("060004289"), false, 0, &zip, nullptr, nullptr), -1);
}

TEST_F(PostalChooser, ReverseLookUpsThatAskGoToTheChooser)
{
    FakeChooser chooser;
    LUDic::setCandidateChooser(&chooser);
    LUDic dic;
    // Starts as x so that the check below proves the output was emptied and not just left alone.
    QString zip, sub = QStringLiteral("x");
    EXPECT_EQ(dic.lookupAddrOfficeZipSilentSelZipSubAddr(QStringLiteral("東京都千代田区丸の内"), QStringLiteral("見本商事"),
                                                         QStringLiteral("100-0005-12"), false, &zip, &sub),
              2);
    EXPECT_EQ(chooser.reverseTexts, QStringList {QStringLiteral("東京都千代田区丸の内|見本商事")});
    // The chooser answered 100-0005. The code passed in agrees with it in all seven digits, so its
    // ending -12 is kept on the result.
    EXPECT_EQ(zip, QStringLiteral("100-0005-12"));
    EXPECT_EQ(sub, QString());

    chooser.reverseResult = -1;
    EXPECT_EQ(dic.lookupAddrOfficeZipSilentSelZipSubAddr(QStringLiteral("東京都"), QString(), QString(), false, &zip, &sub), -1);
    EXPECT_EQ(sub, QString());
}

TEST_F(PostalChooser, SilentLookUpsNeverAsk)
{
    FakeChooser chooser;
    LUDic::setCandidateChooser(&chooser);
    LUDic dic;
    QString zip, addr;
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("060-0042"), true, 0, &zip, &addr, nullptr), 0);
    // The address comes from the test dictionary and not from the chooser, whose answer would have
    // been 選ばれた住所.
    EXPECT_EQ(addr, QStringLiteral("北海道札幌市中央区大通西"));
    // The result is of no interest here; the call is made only to see that the reverse direction
    // leaves the chooser alone too.
    dic.lookupAddrOfficeZipSilentSelZipSubAddr(QStringLiteral("北海道札幌市中央区大通西"), QString(), QString(), true, &zip,
                                               nullptr);
    EXPECT_TRUE(chooser.zipDigits.isEmpty());
    EXPECT_TRUE(chooser.reverseTexts.isEmpty());
}

TEST_F(PostalChooser, WithoutAChooserTheFirstCandidateIsTaken)
{
    LUDic dic;
    QString zip, addr, office;
    // The look-up is not silent, yet no chooser is installed. It must then behave like a silent
    // one and not fail.
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("060-0042"), false, 0, &zip, &addr, &office), 0);
    EXPECT_EQ(zip, QStringLiteral("060-0042"));
    EXPECT_EQ(addr, QStringLiteral("北海道札幌市中央区大通西"));
    // Too few digits give -1 on this path as well, so the length check does not depend on a
    // chooser.
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("12"), false, 0, &zip, &addr, &office), -1);
}

TEST_F(PostalChooser, AMissingDictionaryIsToldOnlyWhenTheLookUpAsks)
{
    QTemporaryDir empty;
    // The directory object is declared first and outlives every look-up in the test. The resources
    // must be switched before them, or a dictionary found earlier could still answer.
    useResources(empty.path());
    FakeChooser chooser;
    LUDic::setCandidateChooser(&chooser);
    LUDic dic;
    QString zip;
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("060-0042"), true, 0, &zip, nullptr, nullptr), -1);
    EXPECT_EQ(chooser.missingReports, 0);
    EXPECT_EQ(dic.lookupZipSilentDicSelZipSelAddrSelOffice(QStringLiteral("060-0042"), false, 0, &zip, nullptr, nullptr), -1);
    EXPECT_EQ(dic.lookupAddrOfficeZipSilentSelZipSubAddr(QStringLiteral("東京都"), QString(), QString(), false, &zip, nullptr),
              -1);
    // One report from the code look-up and one from the reverse look-up; the silent call before
    // them added none. The report takes the place of the question, so both candidate lists stay
    // empty.
    EXPECT_EQ(chooser.missingReports, 2);
    EXPECT_TRUE(chooser.zipDigits.isEmpty());
    EXPECT_TRUE(chooser.reverseTexts.isEmpty());
}
