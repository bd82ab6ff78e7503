// The real program on a real X display (run under xvfb-run): it starts,
// shows the first-run wizard on the first run and the start panel after it,
// routes a file given on its command line (on a first run once the wizard
// is closed), a second start hands its file to the first over a private
// session bus, and under a window manager a design window opens with its
// title bar on the screen. Each case starts the program with
// private folders and ends it.
#include "Platform/Foundation/PropertyList.h"
#include "Platform/UI/PrivateBus.h" // tests/Platform/UI

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#if defined(VP_HAVE_ADDRESS_BOOK_WINDOW)
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"
#endif

#include <gtest/gtest.h>

#include <sys/stat.h>

QStringList windowNames();
bool closeWindowNamed(const QString &name);
bool displayAnswers();
bool windowManagerRuns();
QRect frameOfWindowNamed(const QString &name);

namespace {

// Polls the display (and the process) until the condition holds or the deadline passes.
template <typename Condition>
bool eventually(Condition condition, int ms = 30000)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return condition();
}


class Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        if (bus.address().isEmpty())
            GTEST_SKIP() << "dbus-daemon cannot start here";
        // The display server may still be coming up when the test starts.
        ASSERT_TRUE(eventually([] { return displayAnswers(); }, 20000)) << "the X display does not answer";
    }
    void TearDown() override
    {
        for (QProcess *p : started) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000)) {
                    p->kill();
                    p->waitForFinished(5000);
                }
            }
            delete p;
        }
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ja_JP.UTF-8"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("VARNO_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("VARNO_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("VARNO_STATE_HOME"), home.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("xdgstate")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("VARNO_DOCUMENTS"), home.filePath(QStringLiteral("documents")));
        env.insert(QStringLiteral("VARNO_NO_UPDATER"), QStringLiteral("1"));
        return env;
    }
    QProcess *start(const QStringList &arguments = {}, bool mayEndAtOnce = false)
    {
        auto *p = new QProcess;
        p->setProcessEnvironment(environment());
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        started << p;
        // A display server under load sometimes refuses a first connection; the
        // program then ends at once with an error, and is started again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            p->start(QStringLiteral(VP_PROGRAM), arguments);
            if (mayEndAtOnce || !p->waitForFinished(2000))
                break;
            if (p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0)
                break;
        }
        return p;
    }
    void completeWizard()
    {
        QDir().mkpath(home.filePath(QStringLiteral("config")));
        QVariantMap settings{{QStringLiteral("KTQuickStartSettings"), QVariantMap{{QStringLiteral("IsCompleted"), true}}}};
        ASSERT_TRUE(vp::PropertyList::writeFile(home.filePath(QStringLiteral("config/VarnoPellik.plist")), settings));
    }
    QString log() const
    {
        QFile f(home.filePath(QStringLiteral("xdgstate/VarnoPellik/Logs/VarnoPellik.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // An address book to open: a real empty one when the address-book kind is
    // linked, else an empty file the controller routes and its reader refuses.
    QString makeBook(const QString &name) const
    {
        const QString path = home.filePath(name);
#if defined(VP_HAVE_ADDRESS_BOOK_WINDOW)
        KTCMMainWindow book;
        vp::Error error;
        EXPECT_TRUE(book.writeToFile(path, QStringLiteral("VarnoPellik Address Book"), vp::Document::SaveAsOperation, &error))
            << error.localizedDescription().toStdString();
#else
        QFile(path).open(QIODevice::WriteOnly);
#endif
        return path;
    }
    // The file reached its document kind: its window when the address-book
    // kind is linked into the program, else the refusal the controller logs.
    bool routed(const QString &baseName) const
    {
#if defined(VP_HAVE_ADDRESS_BOOK_WINDOW)
        return windowNames().join(QLatin1Char('\n')).contains(baseName);
#else
        Q_UNUSED(baseName);
        return log().contains(QStringLiteral("Error File Open"));
#endif
    }
    PrivateBus bus;
    QTemporaryDir home;
    QList<QProcess *> started;
};

} // namespace

TEST_F(Desktop, FirstRunShowsTheWizardAndLaterRunsTheStartPanel)
{
    QProcess *first = start();
    ASSERT_TRUE(first->waitForStarted(10000));
    EXPECT_TRUE(eventually([] { return windowNames().contains(QStringLiteral("クイックスタート")); }))
        << windowNames().join(QLatin1Char(',')).toStdString();
    first->terminate();
    first->waitForFinished(10000);
    // The wizard was not completed: the factory settings say so.
    const auto settings = vp::PropertyList::readFile(home.filePath(QStringLiteral("config/VarnoPellik.plist")));
    ASSERT_TRUE(settings.ok());
    EXPECT_FALSE(settings.value().toMap().value(QStringLiteral("KTQuickStartSettings")).toMap().value(QStringLiteral("IsCompleted")).toBool());
    EXPECT_TRUE(eventually([] { return !windowNames().contains(QStringLiteral("クイックスタート")); }, 10000));

    completeWizard();
    QProcess *later = start();
    ASSERT_TRUE(later->waitForStarted(10000));
    EXPECT_TRUE(eventually([] { return windowNames().contains(QStringLiteral("VarnoPellik")); }))
        << windowNames().join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(windowNames().contains(QStringLiteral("クイックスタート")));
}

// A FIFO in place of the settings and of the font cache neither holds the
// start nor is written into: the program shows its first window, the FIFOs
// go aside as damaged files, and the program's own files are made anew.
TEST_F(Desktop, AFifoInPlaceOfTheProgramsOwnFilesNeitherHoldsTheStartNorIsWrittenInto)
{
    const QString settings = home.filePath(QStringLiteral("config/VarnoPellik.plist"));
    const QString cache = home.filePath(QStringLiteral("cache/VarnoPellik/font-name-languages.json"));
    for (const QString &path : {settings, cache}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    QProcess *first = start();
    ASSERT_TRUE(first->waitForStarted(10000));
    EXPECT_TRUE(eventually([] { return windowNames().contains(QStringLiteral("クイックスタート")); }))
        << windowNames().join(QLatin1Char(',')).toStdString();
    first->terminate();
    first->waitForFinished(10000);
    for (const QString &path : {settings, cache}) {
        SCOPED_TRACE(path.toStdString());
        struct stat aside {};
        EXPECT_EQ(::lstat(QFile::encodeName(path + QStringLiteral(".damaged")).constData(), &aside), 0);
        EXPECT_TRUE(S_ISFIFO(aside.st_mode));
        EXPECT_TRUE(QFileInfo(path).isFile());
    }
}

TEST_F(Desktop, ABookNamedOnTheFirstRunOpensWhenTheWizardIsClosed)
{
    const QString book = makeBook(QStringLiteral("最初の住所録.vrb29"));
    QProcess *first = start({book});
    ASSERT_TRUE(first->waitForStarted(10000));
    ASSERT_TRUE(eventually([] { return windowNames().contains(QStringLiteral("クイックスタート")); }))
        << windowNames().join(QLatin1Char(',')).toStdString();
    // The wizard holds the open while it runs.
    EXPECT_FALSE(routed(QStringLiteral("最初の住所録")));
    // Its close button: not completed, and the book opens instead of the start panel.
    ASSERT_TRUE(closeWindowNamed(QStringLiteral("クイックスタート")));
    EXPECT_TRUE(eventually([&] { return routed(QStringLiteral("最初の住所録")); }))
        << windowNames().join(QLatin1Char(',')).toStdString() << log().toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
#if defined(VP_HAVE_ADDRESS_BOOK_WINDOW)
    EXPECT_FALSE(windowNames().contains(QStringLiteral("VarnoPellik")));
#endif
}

TEST_F(Desktop, FilesFromTheCommandLineAndFromASecondStartReachTheFirst)
{
    completeWizard();
    const QString book = makeBook(QStringLiteral("住所録.vrb29"));
    QProcess *first = start({book});
    ASSERT_TRUE(first->waitForStarted(10000));
    EXPECT_TRUE(eventually([&] { return routed(QStringLiteral("住所録")); })) << log().toStdString();

    // A second start with a file ends at once and the first gets the file.
    const QString second = makeBook(QStringLiteral("二冊目.vrb29"));
    const int before = log().count(QStringLiteral("Error File Open"));
    QProcess *handing = start({second}, true);
    ASSERT_TRUE(handing->waitForFinished(30000));
    EXPECT_EQ(handing->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(handing->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);
#if defined(VP_HAVE_ADDRESS_BOOK_WINDOW)
    Q_UNUSED(before);
    EXPECT_TRUE(eventually([] { return windowNames().join(QLatin1Char('\n')).contains(QStringLiteral("二冊目")); }));
#else
    EXPECT_TRUE(eventually([&] { return log().count(QStringLiteral("Error File Open")) > before; })) << log().toStdString();
#endif
}

// Under a window manager that frames its windows, a design window opens with
// its frame, title bar included, on the screen (placed by its inside it had
// the title bar above the top of the screen).
TEST_F(Desktop, ADesignWindowOpensWithItsTitleBarOnTheScreen)
{
    const QString manager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (manager.isEmpty())
        GTEST_SKIP() << "openbox is not installed";
    // The manager's messages go to the test's own output. Like the program, it
    // ends at once when a display server under load refuses its first
    // connection; it is then started again. Its end is noticed by waiting on
    // it, as no event loop runs here.
    QProcess wm;
    wm.setProcessChannelMode(QProcess::ForwardedChannels);
    int starts = 0;
    const bool managed = eventually(
        [&] {
            if (windowManagerRuns())
                return true;
            if (wm.state() == QProcess::NotRunning && starts < 5) {
                ++starts;
                wm.start(manager, {QStringLiteral("--sm-disable")});
                wm.waitForStarted(10000);
            }
            wm.waitForFinished(50);
            return false;
        },
        60000);
    ASSERT_TRUE(managed) << "openbox did not take the display after " << starts << " starts (last exit code "
                         << wm.exitCode() << ")";
    completeWizard();
    const QString design = home.filePath(QStringLiteral("postcard.vrd29"));
    ASSERT_EQ(QProcess::execute(QStringLiteral(VP_MAKE_DESIGN), {design, QStringLiteral("--layout"), QStringLiteral("address-side")}), 0);
    QProcess *program = start({design});
    ASSERT_TRUE(program->waitForStarted(10000));
    // The frame the manager settled on: the same in two looks in a row.
    QRect frame, last;
    EXPECT_TRUE(eventually([&] {
        last = frame;
        frame = frameOfWindowNamed(QStringLiteral("postcard"));
        return !frame.isEmpty() && frame == last;
    })) << windowNames().join(QLatin1Char(',')).toStdString();
    EXPECT_GE(frame.top(), 0) << "the title bar is above the screen";
    EXPECT_GE(frame.left(), 0);
    program->terminate();
    program->waitForFinished(10000);
    wm.terminate();
    wm.waitForFinished(10000);
}
