/*
 * Runs the message manager from archive download to saved state, with shell scripts in place of
 * its two helper programs, and checks the date parser, the result file, the address rule and the
 * real download tool on their own. A test writes archives; run() then queues the answers the
 * windows will give, fixes the clock and calls showPVQViewProc. The download script copies the
 * archive, the window script notes its arguments and leaves the next answer, and shownIds() and
 * stateOf() read what came of it. Within a test the saved state carries over from one run to the
 * next, so the order of the runs matters.
 */
#include "Common/KVMTError.h"
#include "Common/KVMTHtmlViewOutputFile.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "KVMT/KVHtmlViewManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QProcess>

#include <gtest/gtest.h>

#include "Common/KitTestEnvironment.h"
#include "KTCommon/TestEnvironment.h"

namespace {

using kit_test::kitDir;
using kit_test::readFile;
using kit_test::runtimeDir;
using kit_test::writeFile;

// Answers for the window script's queue. It takes one line per window, so each must stay on a
// single line. In these tests code 0 is an ordinary close and code 1 stops the whole run.
const QByteArray Closed = R"({"KVMTHtmlViewResultCode": "0", "NoReviewCheck": "0"})";
const QByteArray ClosedNoMore = R"({"KVMTHtmlViewResultCode": "0", "NoReviewCheck": "1"})";
const QByteArray Aborted = R"({"KVMTHtmlViewResultCode": "1", "NoReviewCheck": "0"})";
// A word known only to the window script: it then writes no result file at all.
const QByteArray NoResult = "none";

// The dates in the archives carry no zone, and the manager reads them as Japanese time. Midnight
// on 1 December here is 15:00 UTC on 30 November.
QDateTime jst(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone("Asia/Tokyo")).toUTC();
}

// Builds one message that is valid from 1 December 2026 to 31 January 2027. The id also names its
// page. extra is put inside the opening tag as attributes and target becomes the element's
// content; nothing is escaped, so both must be well-formed XML.
QByteArray message(const QByteArray &id, const QByteArray &extra = {}, const QByteArray &target = {})
{
    return "<message id=\"" + id + "\" startDateTime=\"2026-12-01T00:00:00\" endDateTime=\"2027-01-31T00:00:00\" "
        + extra + " source=\"https://messages.example/" + id + ".html\" placement=\"center\" animation=\"fade\" "
        "width=\"400\" height=\"300\" hasWindowTitle=\"1\">" + target + "</message>";
}

// The kit folder with a stand-in download tool (it copies the file named by
// the address's last part from the archive folder) and a stand-in message
// window (it records its arguments and leaves the next queued result).
class Messages : public ::testing::Test {
protected:
    void SetUp() override
    {
        KVMTLogger::setup();
        // The folder is rebuilt for each test, since some tests delete or replace the scripts in
        // it.
        QDir(kitDir()).removeRecursively();
        QDir().mkpath(kitDir());
        QDir().mkpath(archives.path());
        // The AppID also selects the settings suite in which the messages' state is kept, so it
        // has to match the name used for the state below.
        ASSERT_TRUE(writeFile(kitDir() + QStringLiteral("/KVMTDAT.plist"),
                              vp::PropertyList::write(QVariantMap{{QStringLiteral("AppID"), QStringLiteral("varno.test")}}).value()));
        ASSERT_TRUE(writeFile(kitDir() + QStringLiteral("/PVQDownload"),
                              "#!/bin/sh\ncp \"$KIT_ARCHIVES/${1##*/}\" \"${2}pvqdata.xml\" 2>/dev/null\nexit 0\n", true));
        // The first line of the queue is taken and then deleted, so the next window gets the next
        // answer. printf adds no line break to the result.
        ASSERT_TRUE(writeFile(kitDir() + QStringLiteral("/KVMTHtmlView"),
                              "#!/bin/sh\necho \"$*\" >> \"$KIT_SHOWN\"\n"
                              "line=$(head -n 1 \"$KIT_RESULTS\"); sed -i 1d \"$KIT_RESULTS\"\n"
                              "[ \"$line\" = none ] || printf '%s' \"$line\" > \"$XDG_RUNTIME_DIR/kvmthtmlview-out\"\n",
                              true));
        // The scripts run as child processes and learn these paths through the environment they
        // inherit.
        qputenv("KIT_ARCHIVES", archives.path().toUtf8());
        qputenv("KIT_SHOWN", shownPath().toUtf8());
        qputenv("KIT_RESULTS", resultsPath().toUtf8());
        QFile::remove(shownPath());
        // The state is kept in a settings suite outside the kit folder and would survive into the
        // next test. The keys are taken as a list first, so removing them does not disturb the
        // loop.
        vp::UserDefaults state(KVHtmlViewManager::stateSuiteName(QStringLiteral("varno.test")));
        for (const QString &key : state.dictionaryRepresentation().keys())
            state.removeObjectForKey(key);
        state.synchronize();
    }

    QString shownPath() const { return archives.filePath(QStringLiteral("shown")); }
    QString resultsPath() const { return archives.filePath(QStringLiteral("results")); }

    void archive(const char *name, const QByteArray &messages)
    {
        ASSERT_TRUE(writeFile(archives.filePath(QLatin1String(name)), "<?xml version=\"1.0\"?><pvqData>" + messages + "</pvqData>"));
    }

    // One run at the given time; results: what each window leaves, in order.
    vp::Error run(const QDateTime &now, const QList<QByteArray> &results, bool *abort = nullptr,
                  std::vector<PVQList> list = {{QStringLiteral("t"), QStringLiteral("https://messages.example/a.xml")}})
    {
        // The queue is written anew for each run, so answers left over from the run before are not
        // used. The answers go by window order and not by message id.
        writeFile(resultsPath(), results.join('\n') + '\n');
        // The fixed time lasts until this function returns.
        vp::Clock::Override clock(now);
        bool aborted = false;
        // These are the values that the conditions in the archives are compared with; edition is
        // standard in every run.
        const vp::Error error = KVHtmlViewManager::showPVQViewProc(list, &aborted, QVariantMap{{QStringLiteral("edition"), QStringLiteral("standard")}});
        if (abort)
            *abort = aborted;
        return error;
    }

    // Gives the ids in the order the windows opened; the id is the first argument in each recorded
    // line. The record is deleted afterwards, so a call reports only what was shown since the last
    // one.
    QStringList shownIds()
    {
        QStringList ids;
        for (const QByteArray &line : readFile(shownPath()).split('\n'))
            if (!line.isEmpty())
                ids << QString::fromUtf8(line.split(' ').first());
        QFile::remove(shownPath());
        return ids;
    }

    // Opens the suite anew, to read what the run stored. A message without state gives an empty
    // map.
    QVariantMap stateOf(const QString &id)
    {
        vp::UserDefaults state(KVHtmlViewManager::stateSuiteName(QStringLiteral("varno.test")));
        return state.dictionaryForKey(id);
    }

    QTemporaryDir archives;
};

TEST(PVQDateParser, RepeatSpansNeedFourParts)
{
    const struct {
        const char *text;
        // The parts are days, hours, minutes and seconds: 0:1:2:3 is 3600 + 120 + 3 = 3723. Spaces
        // are skipped, a minus sign counts and a part that is no number is taken as 0, so the
        // third case is 172800 - 3600 + 0 + 5 = 169205. Three or five parts give 0 for the whole
        // span.
        qint32 seconds;
    } cases[] = {{"1:0:0:0", 86400}, {"0:1:2:3", 3723}, {" 2: -1:x:5", 2 * 86400 - 3600 + 5}, {"0:0:10", 0}, {"", 0}, {"1:2:3:4:5", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(PVQDateParser::repeatSpanTime(QLatin1String(c.text)), c.seconds) << c.text;
}

TEST(KVMTHtmlViewOutputFile, ResultsRoundTripAndUnreadableOnesCountAsNone)
{
    ASSERT_TRUE(KVMTHtmlViewOutputFile::saveHtmlViewResultFile(1, true).isNull());
    KVMTHtmlViewResult result = KVMTHtmlViewOutputFile::loadHtmlViewResultFileAndDelete(true);
    EXPECT_EQ(result.resultCode, 1);
    EXPECT_TRUE(result.noReviewCheck);
    // The first load deleted the file, so this one finds none; code 3 stands for no result.
    EXPECT_EQ(KVMTHtmlViewOutputFile::loadHtmlViewResultFileAndDelete(true).resultCode, 3);
    // JSON that is not an object counts as no result, but an empty object is accepted and gives
    // code 0.
    EXPECT_EQ(KVMTHtmlViewOutputFile::parseJson(QStringLiteral("[1]")).resultCode, 3);
    EXPECT_EQ(KVMTHtmlViewOutputFile::parseJson(QStringLiteral("{}")).resultCode, 0);
    // A name that could lead out of the settings folder gives no suite name.
    EXPECT_EQ(KVHtmlViewManager::stateSuiteName(QStringLiteral("../x")), QString());
}

TEST_F(Messages, TheDateWindowIsOpenAtBothEnds)
{
    archive("a.xml", message("m1"));
    // At the exact start and the exact end the message is not shown; one second after the start it
    // is.
    const struct {
        QDateTime now;
        bool shown;
    } cases[] = {
        {jst(2026, 12, 1), false}, {jst(2026, 12, 1, 0, 0, 1), true}, {jst(2027, 1, 31), false}, {jst(2025, 1, 1), false},
    };
    for (const auto &c : cases) {
        // The message has no repeat count and would not be shown a second time, so without this
        // the later rows would pass or fail because of an earlier showing and not because of the
        // date.
        vp::UserDefaults(KVHtmlViewManager::stateSuiteName(QStringLiteral("varno.test"))).removeObjectForKey(QStringLiteral("m1"));
        EXPECT_TRUE(run(c.now, {Closed}).isNull());
        EXPECT_EQ(shownIds(), c.shown ? QStringList{QStringLiteral("m1")} : QStringList()) << qPrintable(c.now.toString());
    }
}

TEST_F(Messages, RepeatCountSpanAndNoMoreDecideLaterShowings)
{
    archive("a.xml", message("counted", "repeatCount=\"3\" repeatSpan=\"1:0:0:0\"") + message("once")
                         + message("nomore", "repeatCount=\"9\""));
    const QDateTime start = jst(2026, 12, 10, 12);
    // The answers line up with the messages in the archive, so the one that asks for no more
    // showings goes to the third.
    EXPECT_TRUE(run(start, {Closed, Closed, ClosedNoMore}).isNull());
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("counted"), QStringLiteral("once"), QStringLiteral("nomore")}));
    EXPECT_EQ(stateOf(QStringLiteral("counted")).value(QStringLiteral("count")).toInt(), 1);
    EXPECT_TRUE(stateOf(QStringLiteral("nomore")).value(QStringLiteral("noMore")).toBool());

    // Within the day's span nothing is shown again; "once" has no repeat count.
    EXPECT_TRUE(run(start.addSecs(86400), {}).isNull());
    EXPECT_EQ(shownIds(), QStringList());
    // The span must be exceeded and not just reached: after exactly 86400 seconds nothing opened,
    // one second more is enough.
    EXPECT_TRUE(run(start.addSecs(86401), {Closed}).isNull());
    EXPECT_EQ(shownIds(), QStringList{QStringLiteral("counted")});
    // This is 172804 seconds after the start and 86403 after the last showing, so the span is over
    // again; it is the third and last showing allowed.
    EXPECT_TRUE(run(start.addSecs(2 * 86402), {Closed}).isNull());
    EXPECT_EQ(shownIds(), QStringList{QStringLiteral("counted")});
    EXPECT_EQ(stateOf(QStringLiteral("counted")).value(QStringLiteral("count")).toInt(), 3);
    // The span has long passed, but the count of 3 is used up. The time of the last view stays
    // that of the third showing.
    EXPECT_TRUE(run(start.addSecs(4 * 86400), {}).isNull());
    EXPECT_EQ(shownIds(), QStringList());
    EXPECT_EQ(stateOf(QStringLiteral("counted")).value(QStringLiteral("lastView")).toDateTime(), start.addSecs(2 * 86402));
}

TEST_F(Messages, ConditionsDecideAndABrokenOneHoldsBackOnlyItsOwnMessage)
{
    // Four conditions: one without the value it needs, one holding only a comment and so asking
    // for nothing, one that does not match the run's edition and one that does.
    archive("a.xml", message("broken", {}, "<target><variableValue key='edition'/></target>")
                         + message("comment", {}, "<target><!-- none --></target>")
                         + message("other", {}, "<target><variableValue key='edition' value='premium'/></target>")
                         + message("match", {}, "<target><variableValue key='edition' value='standard'/></target>"));
    // Two answers are queued because only two of the four messages open a window.
    const vp::Error error = run(jst(2026, 12, 10), {Closed, Closed});
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("comment"), QStringLiteral("match")}));
    // The run still reports the condition's error at its end.
    EXPECT_FALSE(error.isNull());
    // No state is kept for the message with the broken condition, so the failure does not count as
    // a showing.
    EXPECT_TRUE(stateOf(QStringLiteral("broken")).isEmpty());
}

TEST_F(Messages, AbortEndsTheRunAndAMissingResultEndsTheItem)
{
    archive("a.xml", message("first") + message("second"));
    archive("b.xml", message("third"));
    const std::vector<PVQList> two = {{QStringLiteral("t"), QStringLiteral("https://messages.example/a.xml")},
                                      {QStringLiteral("t"), QStringLiteral("https://messages.example/b.xml")}};
    bool abort = false;
    // One answer is enough: the abort ends the item and the list, so neither the second message
    // nor the second archive is reached.
    EXPECT_TRUE(run(jst(2026, 12, 10), {Aborted}, &abort, two).isNull());
    EXPECT_TRUE(abort);
    EXPECT_EQ(shownIds(), QStringList{QStringLiteral("first")});

    // No result: error 3, that item's state unchanged, the next item still runs.
    vp::Error error = run(jst(2026, 12, 10), {NoResult, Closed}, &abort, two);
    EXPECT_FALSE(abort);
    // The first message is not opened again: it has no repeat count, and the showing that ended in
    // the abort was counted.
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("second"), QStringLiteral("third")}));
    EXPECT_TRUE(stateOf(QStringLiteral("second")).isEmpty());
    EXPECT_TRUE(error.is(QStringLiteral("KVMTErrorDomain"), 3)); // the last error met

    // A first item whose archive does not exist leaves the second one be.
    const std::vector<PVQList> missingFirst = {{QStringLiteral("t"), QStringLiteral("https://messages.example/none.xml")},
                                               {QStringLiteral("t"), QStringLiteral("https://messages.example/b.xml")}};
    // The third message was shown by the run before and has to be due again. The absent archive
    // itself is not reported as an error.
    vp::UserDefaults(KVHtmlViewManager::stateSuiteName(QStringLiteral("varno.test"))).removeObjectForKey(QStringLiteral("third"));
    EXPECT_TRUE(run(jst(2026, 12, 10), {Closed}, &abort, missingFirst).isNull());
    EXPECT_EQ(shownIds(), QStringList{QStringLiteral("third")});

    // A message window that is not there is reported, not taken as shown.
    QFile::remove(kitDir() + QStringLiteral("/KVMTHtmlView"));
    // The second message still has no state and is due, so the run does get as far as trying to
    // open the window.
    error = run(jst(2026, 12, 10), {}, &abort, {{QStringLiteral("t"), QStringLiteral("https://messages.example/a.xml")}});
    EXPECT_EQ(KVMTError::message(error), QStringLiteral("Module not found"));
    // An empty list needs no window, so the program's absence goes unnoticed.
    EXPECT_TRUE(run(jst(2026, 12, 10), {}, &abort, {}).isNull());
}

// The run's download folder is made only in a private folder of the user's
// own: a runtime folder reached through a link is passed over, as the
// hand-off files pass it over.
TEST_F(Messages, TheRunFolderIsNotMadeInARuntimeFolderReachedThroughALink)
{
    // Replaces the script from SetUp with one that also notes the folder it was given, since the
    // run's folder cannot be seen from outside.
    ASSERT_TRUE(writeFile(kitDir() + QStringLiteral("/PVQDownload"),
                          "#!/bin/sh\nprintf '%s\\n' \"$2\" >> \"$KIT_ARCHIVES/folders\"\n"
                          "cp \"$KIT_ARCHIVES/${1##*/}\" \"${2}pvqdata.xml\" 2>/dev/null\nexit 0\n",
                          true));
    archive("a.xml", message("linked"));
    QTemporaryDir target;
    const QString link = archives.filePath(QStringLiteral("run-link"));
    ASSERT_TRUE(QFile::link(target.path(), link));
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", link.toUtf8());
    (void)run(jst(2026, 12, 10), {Closed}); // only the folder it leaves is checked
    qputenv("XDG_RUNTIME_DIR", saved);
    // One archive is downloaded, so the record is a single line; trimming takes off its line
    // break.
    const QString folder = QString::fromUtf8(readFile(archives.filePath(QStringLiteral("folders")))).trimmed();
    ASSERT_FALSE(folder.isEmpty()) << "the download ran";
    EXPECT_FALSE(folder.startsWith(link)) << folder.toStdString();
    // The link's target is searched too, because the folder could have been made there under the
    // resolved path, which does not start with the link.
    EXPECT_TRUE(QDir(target.path()).entryList({QStringLiteral("pvq-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    shownIds();
}

// A result left by an earlier window that cannot be removed would be read
// as this window's answer: the window is not opened and the run reports it.
TEST_F(Messages, AStaleResultThatCannotBeRemovedStopsTheWindow)
{
    archive("a.xml", message("first"));
    const QString stale = KVMTHtmlViewOutputFile::filePath();
    // A folder with something in it stands where the result file belongs, and deleting a plain
    // file cannot remove that.
    ASSERT_TRUE(QDir().mkpath(stale + QStringLiteral("/kept")));
    bool abort = false;
    // Had the window opened after all, this answer could have marked the message as not to be
    // shown again, which the check for empty state would reveal.
    const vp::Error error = run(jst(2026, 12, 10), {ClosedNoMore}, &abort);
    EXPECT_FALSE(error.isNull());
    EXPECT_TRUE(shownIds().isEmpty());
    EXPECT_TRUE(stateOf(QStringLiteral("first")).isEmpty());
    ASSERT_TRUE(QDir(stale).removeRecursively());
    // Once the obstacle is gone the same message is shown, so the stopped attempt has used nothing
    // up.
    EXPECT_TRUE(run(jst(2026, 12, 10), {Closed}, &abort).isNull());
    EXPECT_EQ(shownIds(), QStringList{QStringLiteral("first")});
}

// A message page gets buttons that start programs and downloads: only pages
// of the archive's own https server are shown.
TEST_F(Messages, OnlyPagesOfTheMessageServerAreShown)
{
    // The page and the archive must agree in scheme, host and port, and the scheme must be https
    // on both sides. The case of the host does not matter, and port 443 equals no port at all,
    // while 8443 is another server.
    const struct {
        const char *source;
        const char *archive;
        bool shown;
    } cases[] = {
        {"https://messages.example/p.html", "https://messages.example/a.xml", true},
        {"https://MESSAGES.example:443/p.html?x=1", "https://messages.example/a.xml", true},
        {"http://messages.example/p.html", "https://messages.example/a.xml", false},
        {"https://other.example/p.html", "https://messages.example/a.xml", false},
        {"https://messages.example:8443/p.html", "https://messages.example/a.xml", false},
        {"file:///etc/passwd", "https://messages.example/a.xml", false},
        {"", "https://messages.example/a.xml", false},
        {"https://messages.example/p.html", "http://messages.example/a.xml", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KVHtmlViewManager::isMessageSourceFromServer(QUrl(QString::fromUtf8(c.source)), QUrl(QString::fromUtf8(c.archive))),
                  c.shown)
            << c.source << " from " << c.archive;

    QByteArray foreign = message("foreign");
    // The replacement is done before the two messages are joined, so only the first one points to
    // the other host.
    foreign.replace("https://messages.example/", "https://other.example/");
    archive("a.xml", foreign + message("own"));
    const vp::Error error = run(jst(2026, 12, 10), {Closed});
    EXPECT_EQ(shownIds(), QStringList{QStringLiteral("own")});
    // The refusal is still reported at the end although the message after it was shown without
    // trouble.
    EXPECT_TRUE(error.is(QStringLiteral("KVMTErrorDomain"), 7));
    EXPECT_TRUE(stateOf(QStringLiteral("foreign")).isEmpty());
}

TEST(PVQDownload, RefusesWrongArgumentsAndPlainAddresses)
{
    QTemporaryDir folder;
    // Code 1 stands for a wrong number of arguments, here one or three instead of two. Code 2
    // stands for a download that was refused or failed: a plain http address, or a target that
    // does not exist on a port where no answer is expected.
    const struct {
        QStringList arguments;
        int code;
    } cases[] = {
        {{QStringLiteral("https://messages.example/a.zip")}, 1},
        {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 1},
        {{QStringLiteral("http://127.0.0.1:9/a.zip"), folder.path() + QLatin1Char('/')}, 2},
        {{QStringLiteral("https://127.0.0.1:9/a.zip"), folder.filePath(QStringLiteral("missing"))}, 2},
    };
    for (const auto &c : cases) {
        QProcess tool;
        tool.start(QStringLiteral(VP_PVQDOWNLOAD), c.arguments);
        // This is also false when the tool could not be started, so the exit code is compared only
        // after a real run.
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), c.code) << qPrintable(c.arguments.join(u' '));
    }
    // The refused downloads must not leave even an empty file behind.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

} // namespace

// The process is not switched to Japanese time here; jst() names its zone itself. The environment
// is still set up before the application object is made.
int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    kit_test::applyEnvironment();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
