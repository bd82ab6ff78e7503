// The message window's launch arguments and what its pages may start.
#include "Common/KVMTDATFile.h"
#include "KVMTHtmlView/KVMTHtmlViewCommon.h"
#include "KVMTHtmlView/KVMTMessageElement.h"
#include "Platform/Foundation/PropertyList.h"

#include <QApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include "Common/KitTestEnvironment.h"
#include "KTCommon/TestEnvironment.h"

namespace {

using kit_test::kitDir;
using kit_test::readFile;
using kit_test::writeFile;

// Builds the seven launch arguments in the order fromArguments reads them: identifier, page
// address, position word, animation word, width, height, title flag. The defaults let a test
// change one field and leave the others valid.
QStringList args(const char *placement, const char *animation = "none", const char *width = "400",
                 const char *height = "300", const char *title = "1")
{
    return {QStringLiteral("m1"), QStringLiteral("https://h.example/p"), QString::fromUtf8(placement),
            QString::fromUtf8(animation), QString::fromUtf8(width), QString::fromUtf8(height), QString::fromUtf8(title)};
}

TEST(MessageElement, SevenArgumentsAreNeededAndLaterOnesAreIgnored)
{
    // Without the title flag six texts remain, and fromArguments gives back an empty optional
    // instead of filling in a default.
    QStringList six = args("center");
    six.removeLast();
    EXPECT_FALSE(KVMTMessageElement::fromArguments(six, QSizeF(1440, 900)));
    QStringList eight = args("center");
    eight << QStringLiteral("extra");
    const auto element = KVMTMessageElement::fromArguments(eight, QSizeF(1440, 900));
    ASSERT_TRUE(element);
    EXPECT_EQ(element->messageId, QStringLiteral("m1"));
    EXPECT_EQ(element->source, QStringLiteral("https://h.example/p"));
    EXPECT_EQ(element->potisionType, QStringLiteral("center"));
    EXPECT_EQ(element->width, 400.f);
    EXPECT_EQ(element->height, 300.f);
    EXPECT_TRUE(element->hasWindowTitle);
}

TEST(MessageElement, PlacesTheWindowsLowerLeftCornerByItsPositionWord)
{
    // Corners are measured from the screen's lower left with y growing upwards. For a 400 x 300
    // window on 1440 x 900, center is ((1440 - 400) / 2, (900 - 300) / 2) = (520, 300), a top row
    // is 900 - 300 = 600 and a right column is 1440 - 400 = 1040. An unknown, empty or differently
    // capitalised word falls back to (0, 0) and still gives an element.
    const struct {
        const char *word;
        QPointF corner;
    } cases[] = {{"center", {520, 300}},   {"leftTop", {0, 600}},      {"leftBottom", {0, 0}},
                 {"rightTop", {1040, 600}}, {"rightBottom", {1040, 0}}, {"middle", {0, 0}},
                 {"Center", {0, 0}},        {"", {0, 0}}};
    for (const auto &c : cases) {
        const auto element = KVMTMessageElement::fromArguments(args(c.word), QSizeF(1440, 900));
        ASSERT_TRUE(element);
        EXPECT_EQ(element->placement, c.corner) << c.word;
    }
    // No screen: both sizes are 0.
    EXPECT_EQ(KVMTMessageElement::fromArguments(args("rightTop"), QSizeF(0, 0))->placement, QPointF(-400, -300));
}

TEST(MessageElement, ReadsAnimationNumbersAndFlagsAsTheirTextsSay)
{
    // The animation word is matched exactly, including its capitals. The empty screen size does
    // not matter here, since the placement is not looked at.
    EXPECT_EQ(KVMTMessageElement::fromArguments(args("center", "fadeIn"), {})->animation, 1);
    for (const char *word : {"none", "fadein", "FadeIn", "", "fade"})
        EXPECT_EQ(KVMTMessageElement::fromArguments(args("center", word), {})->animation, 0) << word;

    // Leading spaces are skipped, the longest leading number is taken and the rest is ignored, so
    // "  12.5px" gives 12.5. "2e" gives 2 because an exponent without digits does not count, and
    // text with no number in front gives 0.
    const struct {
        const char *text;
        double value;
    } numbers[] = {{"400", 400},  {"  12.5px", 12.5}, {"-3", -3}, {"abc", 0},  {"", 0},
                   {".5", 0.5},   {"7.", 7},          {"1e2", 100}, {"2e", 2}, {"+8", 8}};
    for (const auto &n : numbers)
        EXPECT_DOUBLE_EQ(KVMTMessageElement::decimalValue(QString::fromUtf8(n.text)), n.value) << n.text;

    // A leading space, a sign and leading zeros do not hide a yes: "007" counts because of its 7,
    // and " T" because of its letter. Both capital and small letters are accepted.
    for (const char *yes : {"true", "YES", "1", "y", " T", "+9", "007", "-1"})
        EXPECT_TRUE(KVMTMessageElement::boolValue(QString::fromUtf8(yes))) << yes;
    // Text made up of zeros stays false however long it is, and the 1 in "x1" does not count
    // because another letter comes first.
    for (const char *no : {"false", "0", "", "no", "000", " ", "x1"})
        EXPECT_FALSE(KVMTMessageElement::boolValue(QString::fromUtf8(no))) << no;
}

// An allow-listed stand-in program that records its arguments, one a line.
class StartApplication : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is emptied before each test, so that neither a configuration nor a recorded
        // start from an earlier test can decide the outcome.
        QDir(kitDir()).removeRecursively();
        QDir().mkpath(kitDir());
        recorded = kitDir() + QStringLiteral("/started");
        // The script writes to a ".part" file and then renames it. The rename makes the finished
        // file appear in one step, so a test that polls for the file cannot read half a list. With
        // no arguments the loop still creates an empty file.
        ASSERT_TRUE(writeFile(kitDir() + QStringLiteral("/Recorder"),
                              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + recorded.toUtf8() + ".part\"\n"
                              "mv \"" + recorded.toUtf8() + ".part\" \"" + recorded.toUtf8() + "\"\n",
                              true));
        // This program is installed too, but no identifier in the list below leads to it. It
        // touches the same file, so starting it would leave a trace.
        ASSERT_TRUE(writeFile(kitDir() + QStringLiteral("/Other"), "#!/bin/sh\ntouch \"" + recorded.toUtf8() + "\"\n", true));
        writeKit({{QStringLiteral("jp.example.recorder"), QStringLiteral("Recorder")},
                  {QStringLiteral("jp.example.absolute"), kitDir() + QStringLiteral("/Recorder")},
                  {QStringLiteral("jp.example.sub"), QStringLiteral("../kit/Recorder")},
                  {QStringLiteral("jp.example.missing"), QStringLiteral("NotThere")}});
        KVMTHtmlViewCommon::setAlertPresenter({});
    }

    // Replaces the whole configuration, so a test can call it again to swap the list. A failed
    // assertion in here returns from this helper only, and the caller goes on.
    void writeKit(const QVariantMap &allowed)
    {
        ASSERT_TRUE(writeFile(kitDir() + QStringLiteral("/KVMTDAT.plist"),
                              vp::PropertyList::write(QVariantMap{{QStringLiteral("AppID"), QStringLiteral("t")},
                                                                  {QStringLiteral("AllowedApplications"), allowed}})
                                  .value()));
    }

    // The program runs as a separate process, hence the wait. The file is removed after reading,
    // so that a second start in the same test is noticed as a new one.
    QStringList startedWith()
    {
        EXPECT_TRUE(test_support::waitUntil([&] { return QFile::exists(recorded); }, 20000));
        const QByteArray lines = readFile(recorded);
        QFile::remove(recorded);
        // Each argument ends with a line feed, so the split leaves one empty piece at the end:
        // "--open\na\n" gives three pieces, of which two are kept. An empty file gives a single
        // empty piece and thus an empty list.
        QStringList out = QString::fromUtf8(lines).split(QLatin1Char('\n'));
        out.removeLast();
        return out;
    }

    QString recorded;
};

TEST_F(StartApplication, StartsTheAllowedProgramWithTheArgumentsAsTheyAre)
{
    // The semicolon, the spaces and the tilde come back inside one argument, which shows that the
    // list is not passed through a shell command line.
    EXPECT_TRUE(KVMTHtmlViewCommon::startupApplicationParamJson(QStringLiteral("jp.example.recorder"),
                                                                QStringLiteral(R"(["--open", "a b; rm -rf ~"])")));
    EXPECT_EQ(startedWith(), (QStringList{QStringLiteral("--open"), QStringLiteral("a b; rm -rf ~")}));
    // An empty parameter text means no arguments and is not an error, although it is not valid
    // JSON.
    EXPECT_TRUE(KVMTHtmlViewCommon::startupApplicationParamJson(QStringLiteral("jp.example.absolute"), QString()));
    EXPECT_EQ(startedWith(), QStringList());
}

TEST_F(StartApplication, RefusesWhatIsNotAnAllowedInstalledProgramOrNotAnArgumentList)
{
    // The first four rows leave the parameters empty, which is accepted for an allowed program, so
    // the identifier is what gets them refused. The last three name an allowed and installed
    // program, so there the parameters are the reason.
    const struct {
        const char *id;
        const char *params;
    } refused[] = {
        {"", ""},                               // no identifier
        {"jp.example.other", ""},               // not on the list
        {"jp.example.missing", ""},             // on the list, not installed
        {"jp.example.sub", ""},                 // a relative path is no kit program
        {"jp.example.recorder", "[\"a\""},      // not JSON
        {"jp.example.recorder", "{\"a\": 1}"},  // not a list
        {"jp.example.recorder", "[\"a\", 2]"},  // not texts
    };
    for (const auto &r : refused)
        EXPECT_FALSE(KVMTHtmlViewCommon::startupApplicationParamJson(QString::fromUtf8(r.id), QString::fromUtf8(r.params)))
            << r.id << " " << r.params;
    EXPECT_FALSE(QFile::exists(recorded));

    // The main program alone when the configuration lists nothing; an empty list allows nothing.
    QFile::remove(kitDir() + QStringLiteral("/KVMTDAT.plist"));
    EXPECT_EQ(KVMTHtmlViewCommon::allowedApplications().keys(), QStringList{QStringLiteral("jp.co.tessaro.VarnoPellik")});
    writeKit({});
    EXPECT_TRUE(KVMTHtmlViewCommon::allowedApplications().isEmpty());
    KVMTDATFile configuration;
    // An entry whose value is not text is dropped by itself: "a" maps to the number 1 and
    // disappears, "b" stays, and loading still reports no error.
    ASSERT_TRUE(configuration.loadProc(vp::PropertyList::write(QVariantMap{
        {QStringLiteral("AllowedApplications"), QVariantMap{{QStringLiteral("a"), 1}, {QStringLiteral("b"), QStringLiteral("B")}}}}).value()).isNull());
    ASSERT_TRUE(configuration.allowedApplications());
    EXPECT_EQ(configuration.allowedApplications()->keys(), QStringList{QStringLiteral("b")});
}

TEST(MessageWindowProgram, EndsAtOnceWithStatusOneWhenItHasNothingToShow)
{
    QStringList six = args("center");
    six.removeLast();
    // Both lists are shorter than the seven arguments needed, so the real program has to end
    // without showing a window.
    for (const QStringList &arguments : {QStringList(), six}) {
        QProcess program;
        program.start(QStringLiteral(VP_KVMTHTMLVIEW), arguments);
        ASSERT_TRUE(program.waitForFinished(60000));
        // The exit code has a meaning only after a normal exit, so a crash is ruled out first.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
    }
    EXPECT_FALSE(QFile::exists(kit_test::runtimeDir() + QStringLiteral("/kvmthtmlview-out")));
}

} // namespace

int main(int argc, char **argv)
{
    // Both environment steps come before QApplication, because Qt reads variables such as
    // QT_QPA_PLATFORM while it is being constructed.
    testing_env::applyDefaults();
    kit_test::applyEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
