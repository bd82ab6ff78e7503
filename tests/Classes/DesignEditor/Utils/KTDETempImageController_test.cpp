// Promised pictures: a private folder, safe names, the bounded wait and the
// clean-up of that folder only.
#include "Classes/DesignEditor/Utils/KTDETempImageController.h"
#include "Platform/Foundation/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

namespace {

// Lets a controller poll for a picture file and checks how each wait ends: file complete, download
// failed, polls used up, time out or cancelled. A test sets the limits and the path, starts the
// wait with executeTaskAfterReadableFile, then calls waitForFinish to run the event loop in which
// the polling happens. The task learns through its flag whether the file is ready. This function
// has to run first, because the event loop and its timers need an application object.
void ensureApp()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps referring to argc and argv for its whole life, so these must be
    // static.
    static int argc = 1;
    static char arg0[] = "temp-image-test";
    static char *argv[] = {arg0, nullptr};
    new QCoreApplication(argc, argv);
}

// Runs the event loop until the controller reports, with a safety limit.
bool waitForFinish(KTDETempImageController &c)
{
    QEventLoop loop;
    bool finished = false;
    // Set only after the wait was started, so the report has to arrive from the event loop and not
    // from within the starting call.
    c.setFinishedHandler([&](bool) {
        finished = true;
        loop.quit();
    });
    // On a time out the flag stays false, which fails the caller's assertion. With the loop as
    // context object, the timer's call is dropped once the loop is gone.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // If no wait is running, nothing would quit the loop before the ten second limit.
    if (c.isWaiting())
        loop.exec();
    return finished;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The file is closed when f goes out of scope, so the bytes are written out before any poll
    // looks at them. A failed ASSERT leaves just this helper; the calling test goes on.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(TempImage, PromisedNamesStayInTheirPrivateFolder)
{
    ensureApp();
    KTDETempDir dir;
    EXPECT_TRUE(dir.pathForPromisedName("a.jpg").isEmpty()); // no folder yet
    ASSERT_TRUE(dir.createTempDir());
    EXPECT_EQ(QFileInfo(dir.dir()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    EXPECT_EQ(dir.pathForPromisedName("photo.jpg"), dir.dir() + "/photo.jpg");
    // Only the last path component is kept, so climbing out of the folder is impossible.
    EXPECT_EQ(dir.pathForPromisedName("../../etc/passwd"), dir.dir() + "/passwd");
    // These leave no usable file name. The one with a backslash is refused outright rather than
    // cut at it.
    for (const char *bad : {"..", ".", "", "dir/", "a\\b"})
        EXPECT_TRUE(dir.pathForPromisedName(bad).isEmpty()) << bad;
    // Copied first so the path can still be checked after the folder is deleted.
    const QString folder = dir.dir();
    dir.deleteTempDir();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(TempImage, TaskRunsOnceTheFileIsCompleteThenTheFolderGoes)
{
    ensureApp();
    KTDETempImageController c;
    // An interval of 0 polls as fast as the event loop turns, and the high poll limit keeps the
    // count from ending the wait.
    c.setPollIntervalMs(0);
    c.setMaxPolls(1000000);
    const QString path = c.makeTempImageForPromisedName("../photo.jpg");
    ASSERT_FALSE(path.isEmpty());
    const QString folder = c.tempDirPath();
    EXPECT_EQ(QFileInfo(path).absolutePath(), folder);
    // A file next to the folder must survive the clean-up.
    QTemporaryDir outside;
    const QString keep = outside.filePath("keep.jpg");
    writeFile(keep, "keep");
    writeFile(path, "jpeg bytes");
    bool ran = false, readyArg = false;
    ASSERT_TRUE(c.executeTaskAfterReadableFile([&](bool ready) {
        ran = true;
        readyArg = ready;
        EXPECT_TRUE(QFile::exists(path)); // still there while the task reads it
    }));
    EXPECT_FALSE(c.executeTaskAfterReadableFile([](bool) {})); // one wait at a time
    ASSERT_TRUE(waitForFinish(c));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(readyArg);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFile::exists(keep));
}

TEST(TempImage, FailedDownloadEndsTheWaitAtOnce)
{
    ensureApp();
    KTDETempImageController c;
    c.setPollIntervalMs(1);
    c.setMaxPolls(1000000);
    c.setImagePath(QDir::temp().filePath("never-written-varno-test.jpg"));
    // Starts as true, so the check below fails if the task never ran.
    bool ready = true;
    ASSERT_TRUE(c.executeTaskAfterReadableFile([&](bool r) { ready = r; }));
    // A million polls 1 ms apart take over 16 minutes, far beyond the helper's ten seconds, so
    // only the failed state can end the wait in time.
    c.setDownloadState(KTDETempImageController::Failed);
    ASSERT_TRUE(waitForFinish(c));
    EXPECT_FALSE(ready);
    EXPECT_EQ(c.downloadState(), KTDETempImageController::Failed);
}

TEST(TempImage, WaitIsBoundedAndCancellable)
{
    ensureApp();
    KTDETempImageController c;
    c.setPollIntervalMs(0);
    // After five polls without a file the task still runs, with false.
    c.setMaxPolls(5);
    c.setImagePath(QDir::temp().filePath("never-written-varno-test.jpg"));
    bool ran = false, ready = true;
    ASSERT_TRUE(c.executeTaskAfterReadableFile([&](bool r) {
        ran = true;
        ready = r;
    }));
    ASSERT_TRUE(waitForFinish(c));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(ready);

    KTDETempImageController d;
    d.setPollIntervalMs(1);
    d.setMaxPolls(1000000);
    d.setImagePath(QDir::temp().filePath("never-written-varno-test.jpg"));
    bool dran = false;
    ASSERT_TRUE(d.executeTaskAfterReadableFile([&](bool) { dran = true; }));
    // Cancelling still reports the finish, but the task is skipped, unlike in the failed and
    // timed-out cases.
    d.cancel();
    ASSERT_TRUE(waitForFinish(d));
    EXPECT_FALSE(dran);
    // Nothing at all without a path.
    KTDETempImageController e;
    EXPECT_FALSE(e.executeTaskAfterReadableFile([](bool) {}));
}

TEST(TempImage, AFifoIsNeverTakenForAPicture)
{
    ensureApp();
    KTDETempImageController c;
    c.setPollIntervalMs(0);
    c.setMaxPolls(20);
    const QString path = c.makeTempImageForPromisedName("pipe.jpg");
    // The path exists now, but as a pipe. Existence is not enough, and opening a pipe for reading
    // can block until a writer appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    bool ready = true;
    ASSERT_TRUE(c.executeTaskAfterReadableFile([&](bool r) { ready = r; }));
    ASSERT_TRUE(waitForFinish(c));
    EXPECT_FALSE(ready);
}

TEST(TempImage, TheTimeOutRunsOnTheProgramsClock)
{
    ensureApp();
    // Put in place before the wait begins, so the start and the later checks use the same clock.
    vp::Clock::Override clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc()));
    KTDETempImageController c;
    c.setPollIntervalMs(1);
    c.setMaxPolls(std::numeric_limits<int>::max());
    c.setTimeoutMs(5000);
    c.setImagePath(QDir::temp().filePath("never-written-varno-clock-test.jpg"));
    bool ran = false, ready = true;
    ASSERT_TRUE(c.executeTaskAfterReadableFile([&](bool r) {
        ran = true;
        ready = r;
    }));
    // The polls never run out: only the clock ends the wait.
    EXPECT_TRUE(c.isWaiting());
    // One millisecond past the 5000 ms limit, without really waiting five seconds.
    vp::Clock::advance(5001);
    ASSERT_TRUE(waitForFinish(c));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(ready);
}

} // namespace
