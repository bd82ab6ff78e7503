// The start-up order for a first and a later run with recording stand-ins
// for the outside effects, the locale refusal, and the quit: it waits for the
// finish report of a loopback report server, and ends within its bound when
// the server never answers.
#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTOpenFailureAlert.h"
#include "Classes/Common/KTAppImagePanels.h"
#include "Classes/Common/KTAppPanelChecks.h"
#include "Classes/Common/KTAppSettingWindows.h"
#include "Classes/Common/KTAppUpdateAgent.h"
#include "Classes/Common/KTAppWebPages.h"
#include "Classes/Common/KTAppMenu.h"
#include "Classes/Common/KTContentUpdateController.h"
#include "Classes/Common/KTCrashReporter.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/ContactManager/Document/KTCMDictionaryDownloader.h"
#include "Classes/ContactManager/MainWindow/KTCMContactsSyncPlugin.h"
#include "Classes/KTSync/KTSyncItem.h"
#include "Platform/UI/PluginLoader.h"
#include "Classes/JapaneseText/PostalSupport.h"
#include "Classes/Util/KTContentsPathManager.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/TextEncoding.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Classes/Util/KTSettingUtil.h"
#include "Classes/Util/KTWindowControllerUtil.h"
#include "Classes/Util/KTPanel.h"
#include "Classes/Common/KTOpenPanelAccessoryView.h"
#include "KTPhotoPanel/KTPhotoPanelWindowController.h"
#include "Platform/UI/Application.h"

#include <QAction>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks the application delegate by running its launch and quit phases in a process with
// redirected folders and reading back what it did. The recording subclass puts the delegate's own
// step names and its replaced outside effects, marked with an asterisk, into one list, so a test
// can check their order across both kinds. The fixture gives each start-up test fresh user
// defaults and a fresh document controller. Other tests work on the menu, the image panels and
// error texts directly. Placers, alert runners and environment variables are process-wide, and
// what one test leaves in them reaches the next.
class RecordingDelegate : public KTAppDelegate {
public:
    QStringList steps;
    bool japanese = true;
    bool realReports = false;
    RecordingDelegate()
    {
        // Reported steps go into the same list the overrides below append to, which keeps the two
        // in the order they happened.
        setStepObserver([this](const QString &s) { steps << s; });
    }

protected:
    // Replaces the real region check so that the tests give the same result in whatever locale
    // they run.
    bool checkLanguageRegion() override { return japanese; }
    void refuseLocale() override { steps << QStringLiteral("*refuse"); }
    void startUpdater() override { steps << QStringLiteral("*updater"); }
    void checkNewVersionRelease() override { steps << QStringLiteral("*newVersion"); }
    void checkNewVersion() override { steps << QStringLiteral("*contentChecks"); }
    void runQuickStart() override { steps << QStringLiteral("*wizard"); }
    // Only the file name is recorded, as the folder is a temporary one that differs from run to
    // run.
    void offerCrashReport(const QString &path) override { steps << QStringLiteral("*crashOffer ") + QFileInfo(path).fileName(); }
    void showStartPanel(int type) override { steps << QStringLiteral("*startPanel %1").arg(type); }
    void report(const QString &function, const QString &action, const QString &option1, const QString &option2) override
    {
        // Without a first option the entry would end in a space, which trimming removes: "*report
        // M8-0003". The action and the second option are not recorded.
        steps << QStringLiteral("*report %1 %2").arg(function, option1).trimmed();
        // Sending is opt-in, so a launch in a test does not try to reach a report server unless
        // the test has set one up.
        if (realReports)
            KTAppDelegate::report(function, action, option1, option2);
    }
};

// Gives each test its own configuration and data folders, defaults and document controller.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folders are redirected before the defaults are reset, so that defaults created from
        // here on belong to this test.
        qputenv("VARNO_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("VARNO_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
        vp::UserDefaults::resetStandardUserDefaults();
        vp::DocumentController::resetShared();
        controller = new KTDocumentController;
        // The step lists below include the launch checks.
        qunsetenv("VARNO_NO_UPDATER");
    }
    void TearDown() override
    {
        vp::DocumentController::resetShared();
        vp::UserDefaults::resetStandardUserDefaults();
    }
    // Runs the launch phases in their fixed order, with files handed over before the launch
    // finishes. With no files openFiles is not called at all, so the list then holds no step from
    // it.
    QStringList launch(RecordingDelegate &d, const QStringList &files = {})
    {
        vp::Application *app = vp::Application::instance();
        d.awakeFromNib();
        d.applicationWillFinishLaunching();
        if (!files.isEmpty())
            d.openFiles(files);
        d.applicationDidFinishLaunching();
        Q_UNUSED(app);
        return d.steps;
    }
    QTemporaryDir dir;
    KTDocumentController *controller = nullptr;
};

// What the wake-up records, eleven entries. Other tests use the size of this list to skip past it,
// so a step added to the delegate has to be added here as well.
const QStringList awake = {
    QStringLiteral("awake.startUpTime"), QStringLiteral("awake.migration"), QStringLiteral("awake.factoryDefaults"),
    QStringLiteral("awake.documentPath"), QStringLiteral("awake.assignInfoPath"), QStringLiteral("awake.postalServices"),
    QStringLiteral("awake.flags"),
    QStringLiteral("awake.commonConfig"), QStringLiteral("awake.commonFolder"), QStringLiteral("*newVersion"),
    QStringLiteral("awake.newVersionCheck"),
};
// The six entries of the next phase when the locale is accepted; together with the wake-up they
// put the first step of the final phase at index 17.
const QStringList willFinish = {
    QStringLiteral("willFinish.locale"), QStringLiteral("*updater"), QStringLiteral("willFinish.updater"),
    QStringLiteral("willFinish.fonts"), QStringLiteral("willFinish.crashHandler"), QStringLiteral("willFinish.documentController"),
};

} // namespace

// The defaults are empty, so the launch takes the wizard's branch: no crash-log check and no start
// panel appear in the list. Opening documents is locked from the wake-up until the final phase has
// run.
TEST_F(StartUp, FirstRunRunsTheWizardAndHoldsOpensUntilLaunched)
{
    RecordingDelegate d;
    d.awakeFromNib();
    EXPECT_TRUE(d.isLockOpenDoc());
    d.steps.clear();
    // A second delegate runs the whole launch, because the first has only been woken up to look at
    // its lock.
    RecordingDelegate fresh;
    const QStringList steps = launch(fresh);
    const QStringList expected = awake + willFinish + QStringList{
        QStringLiteral("didFinish.contentFiles"), QStringLiteral("didFinish.unlock"), QStringLiteral("didFinish.usageReports"),
        QStringLiteral("splash.quickStart"), QStringLiteral("*report M8-0003"), QStringLiteral("*wizard"),
        QStringLiteral("didFinish.splash"), QStringLiteral("*contentChecks"), QStringLiteral("didFinish.contentChecks"),
        QStringLiteral("didFinish.menus")};
    EXPECT_EQ(steps, expected);
    EXPECT_FALSE(fresh.isLockOpenDoc());
    // The shipped release list is in the user's folder now.
    EXPECT_TRUE(QFile::exists(KTContentUpdateController::userLocalReleasePath()));
    // The crash reports of before the first run are never looked at.
    EXPECT_TRUE(vp::UserDefaults::standard().objectForKey(QStringLiteral("LastCheckedCrashLogDate")).isValid());
    EXPECT_EQ(controller->appDelegate(), &fresh);
    EXPECT_TRUE(controller->isDirectLaunch());
    // Wake-up settings.
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("ApplePersistenceIgnoreState")));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("NSNavLastRootDirectory")), fresh.varnoDocumentPath());
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("OPENDLG_IMG")), fresh.varnoDocumentPath());
    // Every launch, the export panel starts in the documents folder with Shift_JIS.
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("EXPPANEL_CURDIR")), fresh.varnoDocumentPath());
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("EXPPANEL_ENCTYPE")), qint64(vp::Encoding::ShiftJIS_IANA));
    // Checked for presence first, so that the 0 read next is a stored value and not the answer for
    // a missing key.
    EXPECT_TRUE(defaults.objectForKey(QStringLiteral("EXPPANEL_TARGET")).isValid());
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("EXPPANEL_TARGET")), 0);
    // The frameworks' common folder is made at wake-up, in the user's data folder.
    const QString common = KTCommonConfig::sharedKTCommonConfig()->varnoCommonPath();
    EXPECT_TRUE(common.startsWith(dir.path())) << common.toStdString();
    EXPECT_TRUE(QFileInfo(common).isDir());
}

// The wake-up makes the documents folder when it is missing and makes it the
// working folder of the process, wherever the program was started from.
TEST_F(StartUp, TheDocumentsFolderIsMadeAndBecomesTheWorkingFolder)
{
    // The working folder and the environment belong to the whole process, so both are saved for
    // the tests that follow.
    const QString startFolder = QDir::currentPath();
    const QByteArray documents = qgetenv("VARNO_DOCUMENTS");
    // A guard rather than closing lines, because a failed ASSERT leaves the test at once.
    auto restore = qScopeGuard([&] {
        QDir::setCurrent(startFolder);
        qputenv("VARNO_DOCUMENTS", documents);
    });
    const QString fresh = dir.filePath(QStringLiteral("home/Documents"));
    // The start from another folder makes the last check meaningful: the working folder can equal
    // the documents folder only if the wake-up moved there.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(QDir::setCurrent(dir.filePath(QStringLiteral("elsewhere"))));
    qputenv("VARNO_DOCUMENTS", fresh.toUtf8());
    RecordingDelegate d;
    d.awakeFromNib();
    EXPECT_EQ(d.varnoDocumentPath(), fresh);
    EXPECT_TRUE(QFileInfo(fresh).isDir());
    EXPECT_EQ(QDir::currentPath(), fresh);
}

TEST_F(StartUp, LaterRunShowsTheStartPanelUnlessAFileWasOpened)
{
    // Marks the quick start as done, which sends the launch to the crash-log check and the start
    // panel instead of the wizard.
    vp::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("IsCompleted"), true}}, QStringLiteral("KTQuickStartSettings"));
    {
        RecordingDelegate d;
        const QStringList steps = launch(d);
        EXPECT_FALSE(d.isLockOpenDoc());
        const QStringList tail = steps.mid(awake.size() + willFinish.size());
        EXPECT_EQ(tail, (QStringList{QStringLiteral("didFinish.contentFiles"), QStringLiteral("didFinish.unlock"),
                                     QStringLiteral("didFinish.usageReports"), QStringLiteral("splash.crashLog"),
                                     QStringLiteral("*report EX-0001-10 29.0.0"), QStringLiteral("splash.startPanel"),
                                     QStringLiteral("*startPanel 0"), QStringLiteral("didFinish.splash"),
                                     QStringLiteral("*contentChecks"), QStringLiteral("didFinish.contentChecks"),
                                     QStringLiteral("didFinish.menus")}));
        EXPECT_FALSE(controller->isDirectLaunch());
        // A reopen with no window shows the start panel again; with one, nothing.
        d.steps.clear();
        d.applicationShouldHandleReopen(false);
        d.applicationShouldHandleReopen(true);
        EXPECT_EQ(d.steps, QStringList{QStringLiteral("*startPanel 0")});
    }
    {
        RecordingDelegate d;
        const QStringList steps = launch(d, {dir.filePath(QStringLiteral("missing.vrb29"))});
        // Being handed a file is enough to hold the start panel back during the launch, even
        // though this one does not exist.
        EXPECT_TRUE(d.state().stopShowStartPanel);
        EXPECT_FALSE(steps.contains(QStringLiteral("*startPanel 0")));
        EXPECT_LT(steps.indexOf(QStringLiteral("openFiles")), steps.indexOf(QStringLiteral("didFinish.unlock")));
    }
}

// A file handed over from outside that cannot be opened (missing, damaged)
// is explained in an alert, and with nothing open the start panel shows; the
// open panel has its type and encoding rows again afterwards.
TEST_F(StartUp, AnOutsideFileThatCannotOpenIsExplainedAndTheStartPanelShows)
{
    vp::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("IsCompleted"), true}}, QStringLiteral("KTQuickStartSettings"));
    QFile damaged(dir.filePath(QStringLiteral("damaged.vrb29")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // 4096 identical bytes make a file that exists and can be read but holds no document, unlike
    // the missing file of the other case.
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    QStringList alerts;
    // Stands in for showing the box: it keeps title and explanation as one text joined by a bar
    // and answers with the first button, so the test does not wait on a dialog.
    KTPanel::setModalRunner([&alerts](QMessageBox &box) -> QAbstractButton * {
        alerts << box.text() + QLatin1Char('|') + box.informativeText();
        return box.buttons().value(0);
    });
    const struct {
        const char *what;
        QString file;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("missing.vrb29"))},
        {"damaged", damaged.fileName()},
    };
    for (const auto &c : cases) {
        alerts.clear();
        RecordingDelegate d;
        launch(d, {c.file});
        QElapsedTimer waited;
        waited.start();
        // The alert and the panel may still be pending when launch returns, so events are run
        // until the panel's step appears. Five seconds is the limit; a panel that does not come
        // then fails the check below instead of hanging the test.
        while (!d.steps.contains(QStringLiteral("*startPanel 0")) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(d.steps.contains(QStringLiteral("*startPanel 0"))) << c.what;
        ASSERT_EQ(alerts.size(), 1) << c.what;
        EXPECT_TRUE(alerts.first().startsWith(QStringLiteral("書類“%1”を開けませんでした。").arg(QFileInfo(c.file).fileName())))
            << alerts.first().toStdString();
        // The reason is there whole, only broken into lines.
        const QString reason = alerts.first().section(QLatin1Char('|'), 1).remove(QLatin1Char('\n'));
        EXPECT_GT(reason.size(), 0) << c.what;
        EXPECT_FALSE(reason.contains(QStringLiteral("…"))) << reason.toStdString();
        EXPECT_TRUE(reason.endsWith(QStringLiteral("。"))) << reason.toStdString();
        EXPECT_TRUE(controller->openPanelOptionView()->isVisibleInPanel()) << c.what;
    }
    // The runner refers to the local alerts list, so it is taken out before that list goes away.
    KTPanel::setModalRunner({});
}

// The alert of one failed open keeps its reason whole, in lines of the
// alert's width; only a long file name is elided, in its middle, in the title
// and where the reason names it.
TEST(KTOpenFailureAlert, OneFailureKeepsItsWholeReasonAndElidesOnlyALongName)
{
    // Text widths depend on the font, so the lines are measured with the same metrics that are
    // handed to the alert's layout.
    const QFontMetrics metrics(QApplication::font());
    const int width = 240;
    const QString reasonText = QStringLiteral("ファイル“%1”は壊れているか、このアプリケーションのファイルではないため、開けません。");
    // The short name must come through untouched; the long one has 300 equal letters between a
    // recognisable start and end, so that a cut in the middle can be told from a cut at either
    // side.
    const struct {
        const char *what;
        QString name;
        bool elided;
    } cases[] = {
        {"short name", QStringLiteral("trunc.vrb29"), false},
        {"long name", QStringLiteral("始まり") + QString(300, QLatin1Char('n')) + QStringLiteral(".vrb29"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QStringLiteral("/tmp/folder/") + c.name;
        const vp::Error error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError, reasonText.arg(c.name));
        const KTOpenFailureAlert::Texts t = KTOpenFailureAlert::texts({{path, error}}, metrics, width);
        // Title and message are checked as one text, since the width limit holds for a line of
        // either.
        for (const QString &line : (t.title + QLatin1Char('\n') + t.message).split(QLatin1Char('\n')))
            EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        const QString joined = QString(t.message).remove(QLatin1Char('\n'));
        if (!c.elided) {
            EXPECT_EQ(t.title, QStringLiteral("書類“trunc.vrb29”を開けませんでした。"));
            EXPECT_EQ(joined, reasonText.arg(c.name));
            continue;
        }
        EXPECT_TRUE(t.title.startsWith(QStringLiteral("書類“始まり"))) << t.title.toStdString();
        EXPECT_TRUE(t.title.endsWith(QStringLiteral("b29”を開けませんでした。"))) << t.title.toStdString();
        EXPECT_TRUE(t.title.contains(QStringLiteral("…")));
        EXPECT_TRUE(joined.startsWith(QStringLiteral("ファイル“始まり"))) << joined.toStdString();
        EXPECT_TRUE(joined.contains(QStringLiteral("…")));
        // The name alone has 309 characters, so a message shorter than 200 proves that the name
        // was cut.
        EXPECT_LT(joined.size(), 200);
        EXPECT_TRUE(joined.endsWith(QStringLiteral("b29”は壊れているか、このアプリケーションのファイルではないため、開けません。")))
            << joined.toStdString();
    }
}

// Many files handed over at once that cannot open are told in one alert that
// lists the first of them and counts the rest; a very long name is elided in
// its middle, so that no line is wider than the alert.
TEST_F(StartUp, FilesThatCannotOpenTogetherAreToldInOneAlertWithLongNamesElided)
{
    vp::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("IsCompleted"), true}}, QStringLiteral("KTQuickStartSettings"));
    QStringList alerts;
    // Largest line width in pixels seen in either text of the alert, measured in the alert's own
    // font.
    int widest = 0;
    KTPanel::setModalRunner([&](QMessageBox &box) -> QAbstractButton * {
        alerts << box.text() + QLatin1Char('|') + box.informativeText();
        const QFontMetrics metrics(box.font());
        for (const QString &line : (box.text() + QLatin1Char('\n') + box.informativeText()).split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return box.buttons().value(0);
    });
    const QString longName = QString(200, QLatin1Char('x')) + QStringLiteral(".vrb29");
    QString longPath = dir.path();
    // Each turn adds 201 characters, which with the name gives a path of more than 100000.
    while (longPath.size() < 100000)
        longPath += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    longPath += QLatin1Char('/') + longName;
    // An empty title marks the single-file case, whose text is checked by its parts; its line
    // count is not used.
    const struct {
        const char *what;
        QStringList files;
        QString title;
        int lines;
    } cases[] = {
        {"one long path", {longPath}, QString(), 0},
        {"many", [&] {
             // 300 short missing files and the long path make the 301 of the expected title.
             QStringList files;
             for (int i = 0; i < 300; ++i)
                 files << dir.filePath(QStringLiteral("missing-%1.vrb29").arg(i));
             files << longPath;
             return files;
         }(), QStringLiteral("301 個の書類を開けませんでした。"), KTOpenFailureAlert::MaximumListed + 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        widest = 0;
        RecordingDelegate d;
        launch(d, c.files);
        QElapsedTimer waited;
        waited.start();
        while (!d.steps.contains(QStringLiteral("*startPanel 0")) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(alerts.size(), 1);
        const QString title = alerts.first().section(QLatin1Char('|'), 0, 0);
        const QString message = alerts.first().section(QLatin1Char('|'), 1);
        if (c.title.isEmpty()) {
            EXPECT_TRUE(title.startsWith(QStringLiteral("書類“xxx"))) << title.toStdString();
            EXPECT_TRUE(title.contains(QStringLiteral("…"))) << title.toStdString();
        } else {
            EXPECT_EQ(title, c.title);
            const QStringList lines = message.split(QLatin1Char('\n'));
            EXPECT_EQ(lines.size(), c.lines);
            EXPECT_TRUE(lines.first().contains(QStringLiteral("missing-0.vrb29"))) << lines.first().toStdString();
            // 301 files less the ten that are listed leave 291; the line for the rest is why the
            // expected count is MaximumListed + 1.
            EXPECT_EQ(lines.last(), QStringLiteral("ほか 291 件"));
        }
        // Fails if the 100000-character path gets into the alert uncut.
        EXPECT_LT(alerts.first().size(), 4000);
        EXPECT_LE(widest, 480);
    }
    KTPanel::setModalRunner({});
}

// The pass with the checks on has to come first, since the variable is set in the second pass and
// stays set until the end of the test.
TEST_F(StartUp, EveryLaunchRunsItsChecksUnlessTheSwitchTurnsThemOff)
{
    vp::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("IsCompleted"), true}}, QStringLiteral("KTQuickStartSettings"));
    for (const bool off : {false, true}) {
        if (off)
            qputenv("VARNO_NO_UPDATER", "1");
        RecordingDelegate d;
        const QStringList steps = launch(d);
        for (const char *check : {"*newVersion", "*updater", "*contentChecks"})
            EXPECT_EQ(steps.contains(QString::fromLatin1(check)), !off) << check << " with VARNO_NO_UPDATER " << off;
        EXPECT_EQ(KTAppUpdateAgent::launchChecksEnabled(), !off);
    }
    qunsetenv("VARNO_NO_UPDATER");
}

// The updates tool runs the update check and the messages of the bundle's
// message archive, whose shipped address reaches no real server.
TEST(StartUpAgent, AsksForTheUpdateCheckAndTheShippedMessageArchive)
{
    const QStringList arguments = KTAppUpdateAgent::agentArguments();
    ASSERT_EQ(arguments.size(), 3);
    EXPECT_EQ(arguments.at(0), QStringLiteral("--check"));
    EXPECT_EQ(arguments.at(1), QStringLiteral("--messages"));
    const QUrl list(arguments.at(2));
    EXPECT_EQ(list.scheme(), QStringLiteral("https"));
    // The .invalid ending is reserved and never resolves in the public DNS.
    EXPECT_TRUE(list.host().endsWith(QStringLiteral(".invalid"))) << qPrintable(list.host());
}

// A crash since the last start: the maker gets its date once, and the user
// is offered the report, before the start panel.
TEST_F(StartUp, TheStartAfterACrashOffersItsReportOnce)
{
    QTemporaryDir state;
    // Set before the reports folder is asked for, so that the report written below and the launch
    // look in the same temporary place.
    qputenv("VARNO_STATE_HOME", state.path().toLocal8Bit());
    vp::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("IsCompleted"), true}}, QStringLiteral("KTQuickStartSettings"));
    // With the last check set to yesterday, a report file written now counts as new.
    vp::UserDefaults::standard().setObject(QDateTime::currentDateTimeUtc().addDays(-1), QStringLiteral("LastCheckedCrashLogDate"));
    QDir().mkpath(KTCrashReporter::reportsDirectory());
    QFile report(KTCrashReporter::reportsDirectory() + QStringLiteral("/VarnoPellik-1766000000-42.crash"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("signal: 11\n");
    report.close();
    {
        RecordingDelegate d;
        const QStringList steps = launch(d);
        const int offer = steps.indexOf(QStringLiteral("*crashOffer VarnoPellik-1766000000-42.crash"));
        ASSERT_GE(offer, 0) << steps.join(QLatin1Char('\n')).toStdString();
        // The report must come directly before the offer, not merely earlier.
        EXPECT_EQ(steps.at(offer - 1), QStringLiteral("*report EX-0003"));
        EXPECT_LT(offer, steps.indexOf(QStringLiteral("*startPanel 0")));
    }
    {
        // Same defaults and reports folder as before; only what the first launch left behind can
        // keep the offer from coming again.
        RecordingDelegate d;
        const QStringList steps = launch(d);
        EXPECT_FALSE(steps.join(QLatin1Char(' ')).contains(QLatin1String("*crashOffer")));
    }
    qunsetenv("VARNO_STATE_HOME");
}

// For each dictionary the copy in the earlier folder is written first and the user's copy second.
// In the other order the fallback could not be seen, because the user's copy is preferred.
TEST_F(StartUp, DictionariesAreReadFromTheUsersContentsFolderAndTheEarlierOne)
{
    RecordingDelegate d;
    KTContentsPathManager *paths = KTContentsPathManager::sharedContentsPathManager();
    // Makes the missing folders too, and returns false if nothing could be written, so that the
    // caller can assert on it.
    auto write = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("dictionary") > 0;
    };
    // One row per dictionary: the downloader's key, the contents key and, where the postal code
    // reads the same file, its key there. The keys of a row must lead to one path.
    const struct {
        const char *listKey, *item, *postalKey; // postalKey null: not a postal file
    } cases[] = {
        {"pmconv", "dicPMcomv", nullptr},
        {"zipdic", "zipcodeDicCityZipDicName", "zipcode dic ZipDicName"},
        {"modic", "zipcodeDicCityMODicName", "zipcode dic MODicName"},
        {"city", "zipcodeDicCityPlistName", "zipcode dic CityPlistName"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listKey);
        const QString listKey = QString::fromLatin1(c.listKey);
        const QString user = paths->pathForKey(QString::fromLatin1(c.item), KTContentsPathManager::UserLocation);
        EXPECT_TRUE(user.startsWith(KTContentsPathManager::sandboxContentsDirectory()));
        EXPECT_EQ(KTCMDictionaryDownloader::localFilePathWithKey(listKey), user); // where downloads go
        EXPECT_EQ(QFileInfo(user).absolutePath(), KTCMDictionaryDownloader::installFolder());

        // A copy an earlier release installed is still read.
        const QString earlier = vp::Paths::userDictionariesDirectory() + QLatin1Char('/') + QFileInfo(user).fileName();
        ASSERT_TRUE(write(earlier));
        EXPECT_EQ(KTCMDictionaryDownloader::dictionaryFilePathWithKey(listKey), earlier);
        if (c.postalKey) {
            EXPECT_EQ(postal::resourcePath(c.postalKey), earlier);
        }

        // Once the user's content path has one, that one.
        ASSERT_TRUE(write(user));
        EXPECT_EQ(KTCMDictionaryDownloader::dictionaryFilePathWithKey(listKey), user);
        if (c.postalKey) {
            EXPECT_EQ(postal::resourcePath(c.postalKey), user);
        }
    }
}

TEST(KTAppDelegate, AutosaveKinds)
{
    // The position is the kind: 3, 4 and 5 are autosaves, and the kinds on both sides are not.
    const bool expected[] = {false, false, false, true, true, true, false};
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ(KTAppPanelChecks::isKindOfAutoSaveOperation(kind), expected[kind]) << kind;
}

TEST_F(StartUp, OutsideAJapaneseLocaleTheLaunchStopsAfterTheWakeUp)
{
    RecordingDelegate d;
    // Only the answer of the region check changes; the refusal itself is recorded and not carried
    // out, so the test goes on after it.
    d.japanese = false;
    d.awakeFromNib();
    d.applicationWillFinishLaunching();
    // Behind the eleven wake-up entries only the refusal may follow: no updater, fonts or crash
    // handler.
    EXPECT_EQ(d.steps.mid(awake.size()), (QStringList{QStringLiteral("willFinish.localeRefused"), QStringLiteral("*refuse")}));
    // What the wake-up wrote stays.
    EXPECT_TRUE(vp::UserDefaults::standard().objectForKey(QStringLiteral("KTSenders")).isValid());
}

namespace {

// A report server on the loopback interface: answers 200 at once, or never.
class ReportServer : public QObject {
public:
    QStringList requests;
    bool answer = true;
    ReportServer()
    {
        // No port is given, so the system picks a free one; url() reads it back.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray head = s->readAll();
                    // Keeps the request line, which is the text before the first carriage return
                    // and holds the requested path.
                    requests << QString::fromLatin1(head.left(head.indexOf('\r')));
                    // When answer is false nothing is sent and the connection stays open, which
                    // leaves the client to its own time-outs. The length of 2 in the reply matches
                    // its body "OK".
                    if (answer)
                        s->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK");
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/operation").arg(server.serverPort()); }
    QTcpServer server;
};

// Runs the quit and returns the milliseconds it took (-1: it did not end).
qint64 quitWithin(int guardMs)
{
    vp::Application *app = vp::Application::instance();
    // Queued for the first turn of the loop, because terminate has to run inside the exec started
    // below.
    QTimer::singleShot(0, app, [app] { app->terminate(); });
    bool guardFired = false;
    QTimer guard;
    guard.setSingleShot(true);
    // Ends a loop that the quit has not ended, so that a hang becomes a failed check. The flag
    // tells this exit from a real one.
    QObject::connect(&guard, &QTimer::timeout, [&] { guardFired = true; QCoreApplication::exit(1); });
    guard.start(guardMs);
    QElapsedTimer clock;
    clock.start();
    app->exec();
    return guardFired ? -1 : clock.elapsed();
}

} // namespace

TEST_F(StartUp, QuitWaitsForTheFinishReportWithinItsBound)
{
    ReportServer server;
    ASSERT_TRUE(server.server.isListening());
    // The report endpoint comes from the information list of the bundle.
    QTemporaryDir resources;
    QFile info(resources.filePath(QStringLiteral("Info.plist")));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                              "<key>KTOperationAPIURL</key><string>%1</string>"
                              "<key>ProductID</key><string>VARNO29</string></dict></plist>\n")
                   .arg(server.url())
                   .toUtf8());
    info.close();
    const QByteArray oldResources = qgetenv("VARNO_RESOURCES");
    // The temporary folder is put before the previous resources in the search list, and the bundle
    // is reset afterwards so that the new report address is picked up.
    qputenv("VARNO_RESOURCES", resources.path().toLocal8Bit() + ':' + oldResources);
    vp::Bundle::resetMainBundle();
    vp::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("IsCompleted"), true}}, QStringLiteral("KTQuickStartSettings"));

    RecordingDelegate d;
    d.realReports = true;
    launch(d);
    vp::Application *app = vp::Application::instance();
    // The quit goes through the application's delegate, so the recording one has to be installed.
    app->setDelegate(&d);
    // Lies between the 15000 ms the silent quit may take and the 30000 ms guard: a quit ended by
    // this limit would fail the silent check without tripping the guard.
    app->setTerminateReplyTimeout(20000);
    // An address-book window as the quit reports see it (by its kind's name;
    // the program's own class lives in the address-book window's library).
    QMainWindow bookWindow;
    bookWindow.setObjectName(QStringLiteral("KTCMListWindow"));
    // The file name holds a person's name, which the checks below must not find in a request.
    bookWindow.setWindowFilePath(QStringLiteral("/home/u/山田太郎の住所録.vrb29"));
    bookWindow.show();
    // The sync's label tables are loaded while the program runs and released
    // at its end through the sync's plugin, once a sync has loaded it.
    ASSERT_TRUE(vp::plugin<KTCMContactsSyncPlugin>(QLatin1String(kKTCMContactsSyncPluginName)));
    // The tables must be filled before the quit, or their being empty afterwards would prove
    // nothing.
    ASSERT_FALSE(KTSyncItem::prefectures().isEmpty());
    const qint64 answered = quitWithin(30000);
    bookWindow.hide();
    EXPECT_GE(answered, 0);
    EXPECT_TRUE(d.steps.contains(QStringLiteral("willTerminate")));
    EXPECT_TRUE(KTSyncItem::prefectures().isEmpty());
    EXPECT_TRUE(std::any_of(server.requests.begin(), server.requests.end(),
                            [](const QString &r) { return r.contains(QStringLiteral("EX-0002-30")); }))
        << server.requests.join(QLatin1Char('\n')).toStdString();
    // The window's report goes out too, without the file's name.
    EXPECT_TRUE(std::any_of(server.requests.begin(), server.requests.end(),
                            [](const QString &r) { return r.contains(QStringLiteral("EX-0002-10")); }));
    // Looks for the file name both by its extension and in percent-encoded form, as a request line
    // would carry non-ASCII text encoded.
    for (const QString &r : server.requests)
        EXPECT_FALSE(r.contains(QStringLiteral("vrb29")) || r.contains(QStringLiteral("%E5%B1%B1"))) << r.toStdString();

    // A server that never answers: the report's own time-outs release the quit.
    server.answer = false;
    // Short time-outs keep the wait for the silent server brief; they are set after the first
    // quit, which ran without them.
    KTOperationAPICaller::setTimeouts(0.2, 0.5);
    d.steps.clear();
    const qint64 silent = quitWithin(30000);
    EXPECT_GE(silent, 0);
    // Below the reply time-out of 20000, so it is the report's own time-outs that ended the wait.
    EXPECT_LT(silent, 15000);
    EXPECT_TRUE(d.steps.contains(QStringLiteral("willTerminate")));

    // The delegate is a local of this test and must not stay installed after it.
    app->setDelegate(nullptr);
    KTOperationAPICaller::setTerminationReplyHandler({});
    qputenv("VARNO_RESOURCES", oldResources);
    vp::Bundle::resetMainBundle();
}


TEST(KTAppDelegate, ErrorsAreRewrittenBeforeTheyAreShown)
{
    // The code stays, the text is replaced by the localized one, and the raw text moves to the
    // underlying-error entry, where it is still available.
    const vp::Error corrupt(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError, QStringLiteral("raw"));
    const vp::Error shown = KTAppPanelChecks::willPresentError(corrupt);
    EXPECT_EQ(shown.code(), vp::FileReadCorruptFileError);
    EXPECT_EQ(shown.localizedDescription(), vp::localizedString(QStringLiteral("File Counld't Open: File format was invalid.")));
    EXPECT_EQ(shown.userInfo().value(QString::fromLatin1(vp::UnderlyingErrorKey)).toString(), QStringLiteral("raw"));

    // No text of its own: the sentence is built from the url entry and the cancel reason.
    const vp::Error cancelled(QString::fromLatin1(vp::KTErrorDomain), 128, {},
                              {{QStringLiteral("url"), QStringLiteral("file:///home/u/年賀状.vrd29")}});
    const QString text = KTAppPanelChecks::willPresentError(cancelled).localizedDescription();
    EXPECT_TRUE(text.endsWith(vp::localizedString(QStringLiteral("canceled by user")))) << text.toStdString();
    // Compares only up to the placeholder, because the part after it depends on the file.
    EXPECT_TRUE(text.startsWith(vp::localizedString(QStringLiteral("can't read file")).section(QStringLiteral("%@"), 0, 0)));

    // A code without a rewriting rule passes with its text unchanged.
    const vp::Error other(QString::fromLatin1(vp::KTErrorDomain), 3000, QStringLiteral("password"));
    EXPECT_EQ(KTAppPanelChecks::willPresentError(other).localizedDescription(), QStringLiteral("password"));
}

TEST_F(StartUp, CommandsFollowTheEnablingRules)
{
    RecordingDelegate d;
    d.awakeFromNib();
    // Validation writes the reason for a disabled command into this action's tooltip.
    QAction probe;
    auto state = [&](const char *command) { return d.commandTarget().validateCommand(QString::fromLatin1(command), &probe); };
    using R = vp::CommandResponse;
    for (const char *c : {"updateDictionary:", "editSenderSetting:", "showSettingWindow:", "performNameDictionary:",
                          "performStringPalette:", "showQuickStart:", "openStartPanel:", "newDesignDocument:",
                          "openAddressDocument:", "openDesignDocument:", "openPrintPanel:", "openNetPrintStartPanel:",
                          "toggleImageBrowser:", "showVoxulonWindow:", "updateApplication:"})
        EXPECT_EQ(state(c), R::Enabled) << c;
    // Web pages whose address this deployment has not set (the shipped
    // ".invalid" placeholders): disabled, with the reason, and never opened.
    for (const char *c : {"showHtmlHelp:", "perfomeFAQ:", "openVarnoPellikHomeURL:"}) {
        // Cleared each time, so that the reason left by the previous command cannot satisfy the
        // check.
        probe.setToolTip({});
        EXPECT_EQ(state(c), R::Disabled) << c;
        EXPECT_TRUE(probe.toolTip().contains(QStringLiteral("アドレスが設定されていません"))) << c;
    }
    EXPECT_TRUE(KTAppWebPages::infoURL(QStringLiteral("KVVarnoPellikHtmlHelp")).isEmpty());
    EXPECT_FALSE(d.openInfoURL(QStringLiteral("KTFaqURL")));
    // The print-order command opens the start panel on its print-order page.
    d.steps.clear();
    EXPECT_TRUE(d.commandTarget().performCommand(QStringLiteral("openNetPrintStartPanel:"), &probe));
    EXPECT_TRUE(d.steps.contains(QStringLiteral("*startPanel 2"))) << d.steps.join(u',').toStdString();
    // While the wizard runs only the input panels and the feedback window stay enabled.
    d.setIsInQuickStart(true);
    EXPECT_EQ(state("performNameDictionary:"), R::Enabled);
    EXPECT_EQ(state("performStringPalette:"), R::Enabled);
    EXPECT_EQ(state("showVoxulonWindow:"), R::Enabled);
    for (const char *c : {"updateDictionary:", "showSettingWindow:", "editSenderSetting:", "openStartPanel:", "showHtmlHelp:"})
        EXPECT_EQ(state(c), R::Disabled) << c;
    // Ended before the next checks, whose disabled state must come from the settings window alone.
    d.setIsInQuickStart(false);
    // Once the settings window has been loaded the wizard cannot start.
    d.settingWindows().settingWindowController()->loadWindow();
    EXPECT_EQ(state("showQuickStart:"), R::Disabled);
    // Its window closing stores the settings and drops the controller.
    d.settingWindows().settingWindowController()->window()->close();
    EXPECT_FALSE(d.settingWindows().hasSettingWindowController());
    QCoreApplication::processEvents();
    EXPECT_EQ(state("showQuickStart:"), R::Enabled);
    EXPECT_EQ(vp::UserDefaults::standard().stringForKey(QStringLiteral("KTInitialSettingTab")), QStringLiteral("sender"));
    // Offline: no update commands (the flag stays for the process, so this is last).
    KTSettingUtil::makeOfflineMode();
    EXPECT_EQ(state("updateDictionary:"), R::Disabled);
    EXPECT_EQ(state("updateApplication:"), R::Disabled);
}

TEST(KTAppMenu, SharingItemsAreHiddenAtEachOpeningAndOneHelpMenuStays)
{
    QMenuBar bar;
    KTAppMenu::fill(&bar);
    QMenu *file = nullptr;
    int help = 0;
    for (QAction *a : bar.actions()) {
        if (a->text() == QStringLiteral("ファイル"))
            file = a->menu();
        // A comparison adds 0 or 1, so this counts the menus with the Help title.
        help += a->text() == QStringLiteral("ヘルプ");
    }
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(help, 1);
    // A disabled command says why when hovered.
    for (QAction *a : bar.actions())
        if (a->menu()) {
            EXPECT_TRUE(a->menu()->toolTipsVisible()) << a->text().toStdString();
        }
    QAction *share = file->addAction(QStringLiteral("共有…"));
    QAction *other = file->addAction(QStringLiteral("書き出す"));
    emit file->aboutToShow();
    EXPECT_FALSE(share->isVisible());
    EXPECT_TRUE(other->isVisible());
    EXPECT_TRUE(file->actions().contains(share)); // hidden, not removed
    // Shown again on purpose: a hiding done once when the menu was filled would miss it, and only
    // one that runs at each opening passes.
    share->setVisible(true);
    emit file->aboutToShow();
    EXPECT_FALSE(share->isVisible());
    // A second Help menu is removed, the first stays.
    bar.addMenu(QStringLiteral("ヘルプ"));
    KTAppMenu::removeDuplicateHelpMenu(&bar);
    help = 0;
    for (QAction *a : bar.actions())
        help += a->text() == QStringLiteral("ヘルプ");
    EXPECT_EQ(help, 1);
}

TEST(KTAppDelegate, TheStampCommandTogglesTheClipArtBrowserWhoseChoiceGoesToTheFrontDesign)
{
    KTAppDelegate d;
    QStringList placed;
    // Records the window and the picture instead of placing it; true reports it as placed.
    KTAppImagePanels::setDesignClipArtPlacer([&](QWidget *w, const QString &id) {
        placed << w->objectName() + QLatin1Char(' ') + id;
        return true;
    });
    QMenu view(QStringLiteral("表示"));
    QAction *stamp = view.addAction(QStringLiteral("スタンプ"));
    ASSERT_TRUE(d.commandTarget().performCommand(QStringLiteral("toggleImageBrowser:"), stamp));
    KTNewIBWindowController *browser = KTNewIBWindowController::sharedKTNewIBWindowController();
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->delegate(), &d.imagePanels());
    // No design window: nothing; then the front one.
    d.imagePanels().doubleClickImage(QStringLiteral("700000"));
    EXPECT_TRUE(placed.isEmpty());
    QMainWindow design;
    design.setObjectName(QStringLiteral("KTDEDesignWindow"));
    design.show();
    // Called through the browser's delegate this time, which also proves the link between the two.
    browser->delegate()->doubleClickImage(QStringLiteral("700000"));
    EXPECT_EQ(placed, QStringList{QStringLiteral("KTDEDesignWindow 700000")});
    ASSERT_TRUE(d.commandTarget().performCommand(QStringLiteral("toggleImageBrowser:"), stamp));
    EXPECT_FALSE(browser->isVisible());
    // The placer refers to the local list and the browser's delegate belongs to the local d, so
    // both are let go before the test ends.
    KTAppImagePanels::setDesignClipArtPlacer({});
    KTNewIBWindowController::releaseShared();
}

TEST(KTAppDelegate, AChosenPhotoGoesToTheFrontDesignWindowUnlessItsPenIsOn)
{
    KTAppDelegate d;
    QStringList placed;
    bool penOn = false;
    KTAppImagePanels::setDesignImagePlacer([&](QWidget *w, const QString &path) {
        // A refusing placer stands for a window whose pen is on: it records nothing and returns
        // false.
        if (penOn)
            return false;
        placed << w->objectName() + QLatin1Char(' ') + path;
        return true;
    });
    // No design window: nothing.
    QMainWindow book;
    // Visible, but of another kind, so it must not receive the photo.
    book.setObjectName(QStringLiteral("KTCMListWindow"));
    book.show();
    d.imagePanels().photoPanelItemDoubleClick(QStringLiteral("/p/a.jpg"));
    EXPECT_TRUE(placed.isEmpty());
    QMainWindow design;
    design.setObjectName(QStringLiteral("KTDEDesignWindow"));
    design.show();
    d.imagePanels().photoPanelItemDoubleClick(QStringLiteral("/p/a.jpg"));
    EXPECT_EQ(placed, QStringList{QStringLiteral("KTDEDesignWindow /p/a.jpg")});
    penOn = true;
    d.imagePanels().photoPanelItemDoubleClick(QStringLiteral("/p/b.jpg"));
    EXPECT_EQ(placed.size(), 1);
    // The panel hands its choice to the delegate.
    penOn = false;
    d.imagePanels().showPhotoPanel();
    KTPhotoPanelWindowController *panel = KTPhotoPanelWindowController::sharedInstance();
    ASSERT_NE(panel->window(), nullptr);
    EXPECT_TRUE(panel->window()->isVisible());
    // This choice starts in the panel rather than in a direct call, so a second entry proves that
    // showing the panel connected it to the delegate.
    panel->chooseFile(QStringLiteral("/p/c.jpg"));
    EXPECT_EQ(placed.size(), 2);
    panel->window()->hide();
    KTAppImagePanels::setDesignImagePlacer({});
    // The quit reports know the windows by their kind.
    EXPECT_TRUE(KTWindowControllerUtil::isWindowOfKind(&design, "KTDEDesignWindow"));
    // Both windows are plain QMainWindow objects, so it is the object name that tells their kinds
    // apart.
    EXPECT_FALSE(KTWindowControllerUtil::isWindowOfKind(&book, "KTDEDesignWindow"));
}
