// The downloads from the content server: one file into one path (replace
// or keep, never losing the old copy to a bad answer), the thumbnail pool
// (never more than five transfers, newest first, one report each) and the
// design download with progress and cancel.
#include "KTBackgroundDownloader/KTCollectionViewThumbnailDownloader.h"
#include "KTBackgroundDownloader/KTContentsDownloader.h"
#include "KTBackgroundDownloader/KTDownloader.h"
#include "KTBackgroundDownloader/LoopbackHttpsServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>

using testing_https::LoopbackHttpsServer;
using testing_https::Reply;
using testing_https::waitUntil;

namespace {

QByteArray readAll(const QString &path)
{
    // The marker text keeps a file that cannot be opened apart from an empty one, so a comparison
    // with an empty body cannot pass by mistake.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first, since opening a file for writing does not create them. A
    // failed assertion here leaves only this helper, not the test that called it.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Keeps a list instead of a flag, so that a second report for the same download shows up.
struct Recorder : KTDownloaderDelegate {
    QList<bool> reports;
    void didFinishDownloadProc(bool ok) override { reports.append(ok); }
};

class Downloads : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.isListening()); }
    // Runs one downloader to its report.
    QList<bool> run(const QString &path, const QString &target, bool replace, QObject *guard)
    {
        // The delegate is a local, so its reports must arrive before this method returns. If the
        // wait runs out, the list comes back empty and the callers' comparisons fail.
        Recorder recorder;
        auto d = KTDownloader::initWithPathAndUrl(path, QUrl(server.baseURL() + target), true, true);
        d->setDelegate(&recorder, guard);
        d->startDownload(replace);
        d.reset(); // the transfer keeps it alive
        waitUntil([&] { return !recorder.reports.isEmpty(); });
        // One more round of events gives a surplus report the chance to be counted while the
        // recorder still exists.
        QCoreApplication::processEvents();
        return recorder.reports;
    }
    // Members are destroyed in reverse order, so the guard goes first, then the folder and the
    // server. The guard is the owner passed with each delegate; reports stop once such an owner is
    // gone.
    LoopbackHttpsServer server;
    QTemporaryDir dir;
    QObject guard;
};

} // namespace

TEST_F(Downloads, ReplaceKeepsTheOldFileUnlessTheNewOneArrivesWhole)
{
    const QByteArray fresh = "new catalogue";
    // Each target fails in its own way. The status alone does not decide: /html answers 200 with a
    // page where a file is expected, and its content type carries a charset, so comparing the
    // whole header with text/html would miss it.
    server.handler = [&](const QByteArray &t) -> Reply {
        if (t == "/ok")
            return {200, fresh};
        if (t == "/missing")
            return {404, "<html>not here</html>", "text/html"};
        if (t == "/html")
            return {200, "<html>login</html>", "text/html; charset=utf-8"};
        if (t == "/cut") {
            Reply r{200, "half"};
            // Announces 100 bytes but sends only the 4 of the word half, so the download has to
            // notice that the body is short.
            r.announcedLength = 100;
            return r;
        }
        if (t == "/away") {
            Reply r{302, {}};
            // Leads from https to plain http, which must fail like the other bad answers.
            r.location = "http://127.0.0.1:1/plain";
            return r;
        }
        return {500, {}};
    };
    struct Case {
        const char *target;
        bool ok;
    } const cases[] = {{"/missing", false}, {"/html", false}, {"/cut", false}, {"/away", false}, {"/ok", true}};
    const QString path = dir.filePath(QStringLiteral("template/template.csv"));
    for (const Case &c : cases) {
        // Every case starts from the old content again, so the result does not depend on the order
        // of the table.
        write(path, "old catalogue");
        const QList<bool> reports = run(path, QString::fromLatin1(c.target), true, &guard);
        ASSERT_EQ(reports.size(), 1) << c.target;
        EXPECT_EQ(reports.first(), c.ok) << c.target;
        EXPECT_EQ(readAll(path), c.ok ? fresh : QByteArray("old catalogue")) << c.target;
        // No temporary file is left behind beside it.
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << c.target;
    }
}

TEST_F(Downloads, KeepModeLeavesAnExistingFileAndMakesMissingFolders)
{
    server.handler = [](const QByteArray &) { return Reply{200, "body"}; };
    const QString existing = dir.filePath(QStringLiteral("kept.dat"));
    write(existing, "mine");
    // In keep mode a file that is already there counts as success, although nothing is written.
    EXPECT_EQ(run(existing, QStringLiteral("/x"), false, &guard), QList<bool>{true});
    EXPECT_EQ(readAll(existing), QByteArray("mine"));
    // Three levels of folders are missing here, and the downloader has to make them all.
    const QString deep = dir.filePath(QStringLiteral("a/b/c/new.dat"));
    EXPECT_EQ(run(deep, QStringLiteral("/x"), false, &guard), QList<bool>{true});
    EXPECT_EQ(readAll(deep), QByteArray("body"));
}

TEST_F(Downloads, PlainHttpIsRefusedAndAGoneDelegateHearsNothing)
{
    Recorder recorder;
    // The address needs no server behind it, because the scheme alone is enough for the refusal.
    // It still reaches the delegate as one negative report.
    auto plain = KTDownloader::initWithPathAndUrl(dir.filePath(QStringLiteral("p")), QUrl(QStringLiteral("http://127.0.0.1:9/p")),
                                                  true, true);
    plain->setDelegate(&recorder, &guard);
    plain->startDownload(true);
    ASSERT_TRUE(waitUntil([&] { return !recorder.reports.isEmpty(); }));
    EXPECT_EQ(recorder.reports, QList<bool>{false});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("p"))));

    // A downloader without an owner still writes its file.
    server.handler = [](const QByteArray &) { return Reply{200, "x"}; };
    Recorder gone;
    auto *owner = new QObject;
    auto d = KTDownloader::initWithPathAndUrl(dir.filePath(QStringLiteral("orphan")), QUrl(server.baseURL() + "/o"), true, true);
    d->setDelegate(&gone, owner);
    d->startDownload(false);
    d.reset();
    // The loopback server needs this thread's events to answer, so the owner disappears while the
    // download is still under way.
    delete owner;
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(dir.filePath(QStringLiteral("orphan"))); }));
    // The file can appear before a report would be delivered, so pending events are run before
    // checking that none came.
    QCoreApplication::processEvents();
    EXPECT_TRUE(gone.reports.isEmpty());
}

namespace {

struct Thumb : KTThumbnailRequest {
    QString path;
    QUrl url;
    QString thumbnailPath() const override { return path; }
    QUrl thumbnailUrl() const override { return url; }
};

// Keeps the requests in the order of their reports, repeats included. The pointers stay valid
// because each test's vector owns the requests.
struct Finished : KTCollectionViewDownloaderDelegate {
    QList<KTThumbnailRequest *> done;
    void didFinishDownload(KTThumbnailRequest *r) override { done.append(r); }
};

} // namespace

TEST_F(Downloads, ThePoolRunsAtMostFiveTransfersAndReportsEachRequestOnce)
{
    // The body repeats the target, so a file can be matched to the request that filled it. Number
    // 7 is the one that fails.
    server.handler = [&](const QByteArray &t) -> Reply {
        if (t.endsWith("/7.png"))
            return {404, "<html/>", "text/html"};
        return {200, "png:" + t};
    };
    // The tracker is later asked by raw pointer, so this vector must keep the requests alive for
    // the whole test.
    QVector<std::shared_ptr<KTThumbnailRequest>> requests;
    for (int i = 0; i < 20; ++i) {
        auto t = std::make_shared<Thumb>();
        t->path = dir.filePath(QStringLiteral("cache/%1.png").arg(i));
        t->url = QUrl(server.baseURL() + QStringLiteral("/t/%1.png").arg(i));
        requests.append(t);
    }
    // One thumbnail is cached already: reported without a transfer.
    write(requests.at(3)->thumbnailPath(), "cached");
    KTCollectionViewThumbnailDownloader tracker(requests);
    Finished finished;
    tracker.setDelegate(&finished, &guard);
    tracker.start();
    Thumb stranger;
    // A request that the tracker was not given yields a value above 3 instead of one of the states
    // expected below.
    EXPECT_GT(tracker.downloadStateFromRequest(&stranger), 3u);
    for (const auto &r : requests)
        tracker.addRequestHighPriority(r.get());
    // Asked twice while it waits: still one transfer.
    tracker.addRequestHighPriority(requests.at(19).get());
    // The 20 reports are made up of 18 files fetched, one found in the cache and one failure.
    ASSERT_TRUE(waitUntil([&] { return finished.done.size() == 20; }));
    EXPECT_LE(tracker.pool()->peakInFlight(), KTThumbnailDownloader::kMaxTransfers);
    EXPECT_EQ(tracker.pool()->inFlight(), 0);
    EXPECT_FALSE(tracker.pool()->isDownloading());
    EXPECT_EQ(server.requestCount("/t/19.png"), 1);
    // More rounds of events let a surplus report arrive, such as one for number 19, which was
    // asked for twice.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(finished.done.size(), 20);
    EXPECT_EQ(server.requestCount("/t/3.png"), 0);
    for (int i = 0; i < 20; ++i) {
        const quint64 state = tracker.downloadStateFromRequest(requests.at(i).get());
        EXPECT_EQ(state, i == 7 ? KTThumbnailDownloadStateFailed : KTThumbnailDownloadStateDownloaded) << i;
    }
    EXPECT_EQ(readAll(requests.at(5)->thumbnailPath()), QByteArray("png:/t/5.png"));
    EXPECT_FALSE(QFileInfo::exists(requests.at(7)->thumbnailPath()));
    // A failure asked for again is fetched again.
    tracker.changeDownloadStateNone(requests.at(7).get());
    tracker.addRequestHighPriority(requests.at(7).get());
    ASSERT_TRUE(waitUntil([&] { return finished.done.size() == 21; }));
    EXPECT_EQ(server.requestCount("/t/7.png"), 2);
}

TEST_F(Downloads, ThePoolTakesTheNewestRequestFirstAndAnAbortedTrackerReportsNothing)
{
    server.handler = [](const QByteArray &t) { return Reply{200, t}; };
    QVector<std::shared_ptr<KTThumbnailRequest>> requests;
    for (int i = 0; i < 12; ++i) {
        auto t = std::make_shared<Thumb>();
        t->path = dir.filePath(QStringLiteral("order/%1.png").arg(i));
        t->url = QUrl(server.baseURL() + QStringLiteral("/o/%1.png").arg(i));
        requests.append(t);
    }
    KTCollectionViewThumbnailDownloader tracker(requests);
    Finished finished;
    tracker.setDelegate(&finished, &guard);
    tracker.start();
    // All twelve are added before any events run, so 0 to 4 take the five places and 5 to 11 have
    // to wait. The newest leaves first, which gives 0 to 4 and then 11, 10 and so on down to 5.
    for (const auto &r : requests)
        tracker.addRequestHighPriority(r.get());
    ASSERT_TRUE(waitUntil([&] { return finished.done.size() == 12; }));
    // Of the requests that had to wait, the newest went out first.
    const QList<QByteArray> order = server.targets();
    // Checked first because a target that is not in the list would give the position -1 and could
    // satisfy the comparisons below.
    ASSERT_EQ(order.size(), 12);
    EXPECT_LT(order.indexOf("/o/11.png"), order.indexOf("/o/5.png"));
    // The first five may reach the server in any order, hence the slack. In the expected order 4
    // is at position 4 and 11 at position 5, so the check reads 4 < 10.
    EXPECT_LT(order.indexOf("/o/4.png"), order.indexOf("/o/11.png") + 5);

    auto late = std::make_unique<KTCollectionViewThumbnailDownloader>(requests.mid(0, 1));
    Finished none;
    late->setDelegate(&none, &guard);
    late->start();
    // Without this the file from the first half would count as cached, and there would be no
    // transfer to abort.
    QFile::remove(requests.at(0)->thumbnailPath());
    late->addRequestHighPriority(requests.at(0).get());
    late->abort();
    // The tracker is destroyed straight after the abort, with no events run in between. The rounds
    // that follow would deliver any report still on its way.
    late.reset();
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(none.done.isEmpty());
}

namespace {

// The mutex lets the callbacks come from another thread while the test polls resultCount. The
// tests read the lists without it only after the final result is in. No owner is passed with this
// delegate, so it has to outlive the download.
struct Progress : KTContentsDownloaderDelegate {
    QMutex mutex;
    QList<QPair<qint64, qint64>> steps;
    QList<bool> results;
    void didWriteBytes(qint64 w, qint64 e) override
    {
        QMutexLocker l(&mutex);
        steps.append({w, e});
    }
    void didFinishDesignDownload(bool ok) override
    {
        QMutexLocker l(&mutex);
        results.append(ok);
    }
    int resultCount()
    {
        QMutexLocker l(&mutex);
        return int(results.size());
    }
};

} // namespace

TEST_F(Downloads, TheDesignDownloadReportsProgressAndCancels)
{
    const QByteArray design(300 * 1024, 'd');
    server.handler = [&](const QByteArray &t) -> Reply {
        // Leaves the request without an answer, so the transfer is still open when the cancel
        // comes.
        if (t == "/stall")
            return Reply{200, {}, "application/octet-stream", {}, true};
        Reply r{200, design};
        r.noLength = t == "/nolength";
        return r;
    };
    for (const char *target : {"/design", "/nolength"}) {
        // The leading slash is dropped, so /design is stored as design.vrd29.
        const QString path = dir.filePath(QString::fromLatin1(target).mid(1) + QStringLiteral(".vrd29"));
        Progress progress;
        auto d = KTContentsDownloader::initWithUrlAndPath(QUrl(server.baseURL() + QString::fromLatin1(target)), path);
        d->setDelegate(&progress);
        d->startDonwloadDesign();
        ASSERT_TRUE(waitUntil([&] { return progress.resultCount() == 1; })) << target;
        EXPECT_EQ(progress.results, QList<bool>{true});
        EXPECT_EQ(readAll(path), design);
        ASSERT_FALSE(progress.steps.isEmpty());
        // Progress is a running total and not the size of each piece: the last step must show all
        // 307200 bytes.
        EXPECT_EQ(progress.steps.last().first, design.size());
        // Without a length no step claims a total it cannot know.
        for (const auto &step : progress.steps)
            if (QByteArray(target) == "/nolength")
                EXPECT_TRUE(step.second == -1 || step.second == step.first) << step.first << " " << step.second;
            else
                EXPECT_EQ(step.second, design.size());
    }
    // Cancelled while the server stalls: one NO and no file.
    const QString stalled = dir.filePath(QStringLiteral("stalled.vrd29"));
    Progress progress;
    auto d = KTContentsDownloader::initWithUrlAndPath(QUrl(server.baseURL() + "/stall"), stalled);
    d->setDelegate(&progress);
    d->startDonwloadDesign();
    // Waits until the request has reached the server, so that the cancel meets a running transfer
    // and not one that has yet to begin.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/stall") == 1; }));
    d->cancelDownloadDesign();
    ASSERT_TRUE(waitUntil([&] { return progress.resultCount() == 1; }));
    // A cancel and the end of the transfer could each produce a report; these rounds would bring
    // the second one in.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(progress.results, QList<bool>{false});
    EXPECT_FALSE(QFileInfo::exists(stalled));
}

// The tests defined below this function run as well, because each registers itself during static
// initialisation, before main is entered.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Must exist before the tests run, since the server and the downloads depend on its event
    // handling.
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

namespace {

// Bytes malloc has handed out and not taken back (0 under a sanitizer's
// allocator, where the figure means nothing).
double heapInUse()
{
    // Large blocks are mapped separately and are missing from the first figure, so both are added.
    // Otherwise a body held in one big buffer would go unseen.
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

} // namespace

// A body that never ends stops at the downloader's cap: the report is NO,
// the old file stays, no temporary file is left, and at no moment is the
// body held in memory (the heap stays within a few megabytes of where it
// started while tens of megabytes go by).
TEST_F(Downloads, AnEndlessBodyStopsAtTheCapWithoutFillingMemory)
{
    server.handler = [](const QByteArray &) {
        Reply r{200, {}};
        // The chunk is sent over and over. No total is set here, so the body has no end of its
        // own.
        r.streamedChunk = QByteArray(256 * 1024, 'x');
        return r;
    };
    const QString path = dir.filePath(QStringLiteral("template/template.csv"));
    write(path, "old catalogue");
    Recorder recorder;
    auto d = KTDownloader::initWithPathAndUrl(path, QUrl(server.baseURL() + "/endless"), true, true);
    // The cap is 192 chunks of 256 KiB. It has to stay well above the 24 MiB allowed below, or a
    // downloader that kept the whole body in memory would still pass.
    d->setMaximumBodySize(qint64(48) * 1024 * 1024);
    d->setDelegate(&recorder, &guard);
    const double before = heapInUse();
    double peak = before;
    d->startDownload(true);
    d.reset();
    ASSERT_TRUE(waitUntil([&] {
        // The heap is sampled each time the wait checks its condition, so a short peak between two
        // checks is not seen. The server runs in this process, and its buffers count too.
        peak = std::max(peak, heapInUse());
        return !recorder.reports.isEmpty();
    }, 60000));
    EXPECT_EQ(recorder.reports, QList<bool>{false});
    EXPECT_EQ(readAll(path), QByteArray("old catalogue"));
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_LT(peak - before, 24.0 * 1024 * 1024);
}

// A large design arrives whole, streamed to its file: progress reaches its
// size while the heap never holds it.
TEST_F(Downloads, ALargeDesignIsStreamedToItsFile)
{
    // 40 MiB, or 160 chunks, is more than the 24 MiB by which the heap may grow, so holding the
    // whole design would fail the test.
    const qint64 size = qint64(40) * 1024 * 1024;
    server.handler = [size](const QByteArray &) {
        Reply r{200, {}};
        r.streamedChunk = QByteArray(256 * 1024, 'd');
        // Ends the stream at this size, unlike the endless body above.
        r.streamedBytes = size;
        return r;
    };
    const QString path = dir.filePath(QStringLiteral("large.vrd29"));
    Progress progress;
    auto d = KTContentsDownloader::initWithUrlAndPath(QUrl(server.baseURL() + "/large"), path);
    d->setDelegate(&progress);
    const double before = heapInUse();
    double peak = before;
    d->startDonwloadDesign();
    ASSERT_TRUE(waitUntil([&] {
        peak = std::max(peak, heapInUse());
        return progress.resultCount() == 1;
    }, 60000));
    EXPECT_EQ(progress.results, QList<bool>{true});
    EXPECT_EQ(QFileInfo(path).size(), size);
    ASSERT_FALSE(progress.steps.isEmpty());
    EXPECT_EQ(progress.steps.last().first, size);
    EXPECT_LT(peak - before, 24.0 * 1024 * 1024);
    // The folder is new for each test, so a temporary file left by the download, hidden or not,
    // would appear as a second entry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("large.vrd29")});
}
