#include "Platform/Net/HttpSession.h"

#include "LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

#include "../../KTCommon/TestEnvironment.h"

#include <atomic>

using testing_http::LoopbackHttpServer;
using testing_http::Reply;
using testing_http::waitUntil;

namespace {

// Holds what one completion reported. The optionals keep "no body" and "no response" apart from an
// empty body or a default response. Callback and test share ownership, so a completion that comes
// after a failed ASSERT has left the test still writes to live memory.
struct Outcome {
    QMutex mutex;
    bool done = false;
    int calls = 0;
    std::optional<QByteArray> data;
    std::optional<vp::HttpResponse> response;
    vp::Error error;
    QThread *thread = nullptr;
};

// The returned callback copies the shared pointer, not the reference, so it can outlive the
// caller's variable. All fields and done are set under one lock: whoever sees done as true also
// sees the complete result.
vp::HttpCompletion recordInto(const std::shared_ptr<Outcome> &o)
{
    return [o](const std::optional<QByteArray> &data, const std::optional<vp::HttpResponse> &response,
               const vp::Error &error) {
        QMutexLocker lock(&o->mutex);
        o->data = data;
        o->response = response;
        o->error = error;
        o->thread = QThread::currentThread();
        ++o->calls;
        o->done = true;
    };
}

// Takes the lock anew for each poll and releases it in between, so the callback can get in.
// Returns false when the time runs out, which is why callers wrap it in ASSERT_TRUE before reading
// results.
bool finished(const std::shared_ptr<Outcome> &o, int timeoutMs = 10000)
{
    return waitUntil([&] {
        QMutexLocker lock(&o->mutex);
        return o->done;
    }, timeoutMs);
}

// The path must start with a slash and already be percent-encoded, since the base URL ends right
// after the port.
QUrl local(const LoopbackHttpServer &server, const char *path)
{
    return QUrl::fromEncoded(server.baseURL() + path);
}

TEST(HttpSession, AnswerArrivesOnTheNetworkThreadWithStatusAndBody)
{
    LoopbackHttpServer server;
    server.handler = [](const QByteArray &) {
        Reply r;
        r.body = "hello";
        return r;
    };
    auto o = std::make_shared<Outcome>();
    auto session = vp::HttpSession::create();
    // %26 is an escaped ampersand. It must reach the server as written: decoded on the way, the
    // value "1&2" would break into two query pieces.
    session->dataTaskWithURL(local(server, "/a?x=1%262"), recordInto(o));
    ASSERT_TRUE(finished(o));
    EXPECT_TRUE(o->error.isNull());
    ASSERT_TRUE(o->response.has_value());
    EXPECT_EQ(o->response->statusCode, 200);
    // The server writes "Content-Type", so the lower-case name here checks that the lookup ignores
    // case.
    EXPECT_EQ(o->response->headerValue("content-type"), QByteArray("text/plain"));
    EXPECT_EQ(o->data.value_or("?"), QByteArray("hello"));
    // The current thread here is the test's, which also runs the server.
    EXPECT_NE(o->thread, QThread::currentThread());
    ASSERT_EQ(server.targets.size(), 1);
    EXPECT_EQ(server.targets.first(), QByteArray("/a?x=1%262"));
}

TEST(HttpSession, ErrorStatusIsAnAnswerNotAnError)
{
    LoopbackHttpServer server;
    // Each status must come with a null error and its body intact, so callers have to look at
    // statusCode to notice a failed request.
    for (int status : {404, 400, 500}) {
        server.handler = [status](const QByteArray &) {
            Reply r;
            r.status = status;
            r.body = "no";
            return r;
        };
        auto o = std::make_shared<Outcome>();
        vp::HttpSession::create()->dataTaskWithURL(local(server, "/missing"), recordInto(o));
        ASSERT_TRUE(finished(o)) << status;
        EXPECT_TRUE(o->error.isNull()) << status;
        ASSERT_TRUE(o->response.has_value()) << status;
        EXPECT_EQ(o->response->statusCode, status);
        EXPECT_EQ(o->data.value_or(""), QByteArray("no"));
    }
}

TEST(HttpSession, RefusedConnectionGivesCannotConnect)
{
    // The port comes from a server that really listened and is destroyed at the end of the block.
    // Nothing then listens on that number, so the connection is refused rather than timing out.
    quint16 port = 0;
    {
        LoopbackHttpServer closed;
        port = closed.port();
    }
    auto o = std::make_shared<Outcome>();
    vp::HttpSession::create()->dataTaskWithURL(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)), recordInto(o));
    ASSERT_TRUE(finished(o));
    EXPECT_EQ(o->error.domain(), QString::fromLatin1(vp::URLErrorDomain));
    EXPECT_EQ(o->error.code(), vp::URLErrorCannotConnectToHost);
    EXPECT_FALSE(o->response.has_value());
    EXPECT_FALSE(o->data.has_value());
}

TEST(HttpSession, SilentServerTimesOutOnTheRequestLimit)
{
    LoopbackHttpServer server;
    server.handler = [](const QByteArray &) {
        Reply r;
        // The connection is accepted and the request read, so only the wait for an answer can end
        // this task.
        r.neverAnswer = true;
        return r;
    };
    vp::HttpSessionConfiguration config;
    config.timeoutIntervalForRequest = 0.2;
    auto o = std::make_shared<Outcome>();
    vp::HttpSession::create(config)->dataTaskWithURL(local(server, "/slow"), recordInto(o));
    ASSERT_TRUE(finished(o));
    EXPECT_EQ(o->error.code(), vp::URLErrorTimedOut);
    EXPECT_FALSE(o->response.has_value());
}

TEST(HttpSession, TrickleOfDataStillEndsAtTheResourceLimit)
{
    LoopbackHttpServer server;
    server.handler = [](const QByteArray &) {
        Reply r;
        // 1000 bytes at 20 ms each take about 20 seconds, longer than both the 0.3 second resource
        // limit and the 10 seconds finished() waits. The task can therefore complete in time only
        // by being cut off, after roughly 15 bytes.
        r.body = QByteArray(1000, 'x');
        r.dribbleMs = 20;
        return r;
    };
    vp::HttpSessionConfiguration config;
    config.timeoutIntervalForRequest = 1.0; // never reached: a byte comes every 20 ms
    config.timeoutIntervalForResource = 0.3;
    auto o = std::make_shared<Outcome>();
    vp::HttpSession::create(config)->dataTaskWithURL(local(server, "/trickle"), recordInto(o));
    ASSERT_TRUE(finished(o));
    EXPECT_EQ(o->error.code(), vp::URLErrorTimedOut);
}

TEST(HttpSession, InvalidateAndCancelEndsRunningTransfersAndRefusesNewOnes)
{
    LoopbackHttpServer server;
    server.handler = [](const QByteArray &) {
        Reply r;
        r.neverAnswer = true;
        return r;
    };
    auto session = vp::HttpSession::create();
    auto running = std::make_shared<Outcome>();
    session->dataTaskWithURL(local(server, "/wait"), recordInto(running));
    // Waits until the request has reached the server, so that the cancel hits a transfer in
    // progress and not one that has yet to start.
    ASSERT_TRUE(waitUntil([&] { return server.targets.size() == 1; }));
    session->invalidateAndCancel();
    ASSERT_TRUE(finished(running));
    EXPECT_EQ(running->error.code(), vp::URLErrorCancelled);
    EXPECT_TRUE(session->isInvalidated());

    auto refused = std::make_shared<Outcome>();
    session->dataTaskWithURL(local(server, "/late"), recordInto(refused));
    ASSERT_TRUE(finished(refused));
    EXPECT_EQ(refused->error.code(), vp::URLErrorCancelled);
    // The count is still 1 from "/wait": the refused task completed through its callback without
    // contacting the server.
    EXPECT_EQ(server.targets.size(), 1);
    // Polled instead of read once, so the test does not depend on the count having dropped by the
    // time the completion runs.
    EXPECT_TRUE(waitUntil([&] { return session->runningTaskCount() == 0; }));
}

TEST(HttpSession, DroppedHandleStillCompletesExactlyOnce)
{
    LoopbackHttpServer server;
    auto o = std::make_shared<Outcome>();
    // The session is a temporary, and the caller's handle to it is gone when this statement ends,
    // before the answer can be handled.
    vp::HttpSession::create()->dataTaskWithURL(local(server, "/x"), recordInto(o));
    ASSERT_TRUE(finished(o));
    // The condition never holds, so this just runs events for about 100 ms and gives a wrongful
    // second completion time to show up in calls.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(o->calls, 1);
    EXPECT_EQ(o->response->statusCode, 200);
}

TEST(HttpSession, OnlyHttpAndHttpsAreSent)
{
    const struct {
        const char *url;
        long code;
    } cases[] = {
        {"file:///etc/hostname", vp::URLErrorUnsupportedURL},
        {"ftp://127.0.0.1/x", vp::URLErrorUnsupportedURL},
        {"http:///nohost", vp::URLErrorBadURL},
        {"", vp::URLErrorBadURL},
    };
    for (const auto &c : cases) {
        auto o = std::make_shared<Outcome>();
        vp::HttpSession::create()->dataTaskWithURL(QUrl(QString::fromLatin1(c.url)), recordInto(o));
        ASSERT_TRUE(finished(o)) << c.url;
        EXPECT_EQ(o->error.code(), c.code) << c.url;
        EXPECT_FALSE(o->error.localizedDescription().isEmpty());
    }
}

// The shipped server addresses are placeholders under the reserved name
// "invalid": refused at once, the way a name that does not resolve is, but
// without asking the resolver. Names that merely contain the word are hosts.
TEST(HttpSession, PlaceholderHostsAreRefusedWithoutALookUp)
{
    // Only the last label decides, whatever its case and with or without a closing dot:
    // "x.invalid." matches, while "invalid.example" ends in another label and "example.invalidx"
    // merely begins its last label with the word.
    const struct {
        const char *host;
        bool placeholder;
    } cases[] = {
        {"operation.tessaro.invalid", true}, {"CONTENTS.TESSARO.INVALID", true}, {"x.invalid.", true},
        {"invalid", true}, {"invalid.example", false}, {"example.invalidx", false}, {"127.0.0.1", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(vp::isPlaceholderHost(QString::fromLatin1(c.host)), c.placeholder) << c.host;
        // Ordinary hosts are only classified, not requested, so the test needs no outside network.
        if (!c.placeholder)
            continue;
        auto o = std::make_shared<Outcome>();
        vp::HttpSession::create()->dataTaskWithURL(QUrl(QStringLiteral("https://%1/path").arg(QLatin1String(c.host))),
                                                   recordInto(o));
        ASSERT_TRUE(finished(o)) << c.host;
        EXPECT_EQ(o->error.code(), vp::URLErrorCannotFindHost) << c.host;
        EXPECT_FALSE(o->response.has_value()) << c.host;
    }
}

} // namespace

// Tests defined below this function run too, because TEST registers them during static
// initialisation, before main starts.
int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    // Must exist before the tests run, as waitUntil relies on it to process events. It keeps a
    // reference to argc, which therefore has to outlive it.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

TEST(HttpSession, AnswerLargerThanTheCapFailsAndIsNotKept)
{
    LoopbackHttpServer server;
    server.handler = [](const QByteArray &) {
        Reply r;
        r.body = QByteArray(5000, 'x');
        return r;
    };
    vp::HttpSessionConfiguration config;
    // The 5000 byte body is over this cap, so the task fails and hands over no partial data.
    config.maximumBodySize = 4096;
    auto o = std::make_shared<Outcome>();
    auto session = vp::HttpSession::create(config);
    session->dataTaskWithURL(local(server, "/big"), recordInto(o));
    ASSERT_TRUE(finished(o));
    EXPECT_EQ(o->error.code(), vp::URLErrorDataLengthExceedsMaximum);
    EXPECT_FALSE(o->data.has_value());

    // The cap is inclusive: a body of exactly 5000 bytes passes. A check for "at least" instead of
    // "more than" would fail here.
    config.maximumBodySize = 5000;
    auto fits = std::make_shared<Outcome>();
    auto second = vp::HttpSession::create(config);
    second->dataTaskWithURL(local(server, "/fits"), recordInto(fits));
    ASSERT_TRUE(finished(fits));
    EXPECT_TRUE(fits->error.isNull());
    EXPECT_EQ(fits->data.value_or("?").size(), 5000);
}

// Checks bounds, not exact values, so the defaults can be tuned as long as a resource takes at
// most 600 seconds and the body cap stays positive.
TEST(HttpSession, DefaultLimitsAreMinutesAndMegabytesNotDays)
{
    const vp::HttpSessionConfiguration config;
    EXPECT_LE(config.timeoutIntervalForResource, 600.0);
    EXPECT_GT(config.maximumBodySize, 0);
}

namespace {

// There is no body field, since the content goes to a file. Both the progress and the completion
// callback write here, so both take the mutex.
struct DownloadOutcome {
    QMutex mutex;
    bool done = false;
    std::optional<vp::HttpResponse> response;
    QByteArray sha256;
    vp::Error error;
    qint64 lastReceived = 0;
    int progressCalls = 0;
};

// Gives 64 lower-case hex digits, the form in which the session is expected to report a digest.
QByteArray sha256Hex(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// The marker differs from every content the tests expect, so a file that has vanished shows up as
// a mismatch and not as an empty body.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Each answer is streamed onto a file that already holds "old": only a whole
// 2xx body with the right digest replaces it, and no temporary file stays.
TEST(HttpSession, DownloadToFileReplacesTheFileOnlyWhenWholeAndMatching)
{
    // 6291579 bytes: large enough to arrive in many pieces, and not a round size, so a last
    // partial piece is covered. The varying bytes make a lost or swapped piece visible in the
    // digest.
    QByteArray large(6 * 1024 * 1024 + 123, '\0');
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char((i * 131) >> 3);
    // A sendOnly of -1 sends the whole body, an empty expectedSha asks for no check, and an
    // errorCode of 0 means the error must be null. The 404 row shows that replaced and errorCode
    // are independent: no error, yet the old file stays.
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        qsizetype sendOnly;
        QByteArray expectedSha;
        bool replaced;
        long errorCode;
    };
    // In the truncated row the server announces 6291579 bytes but closes after 1048576, so the
    // shortfall is reported as a lost connection before the digest matters.
    const Case cases[] = {
        {"large body, digest matches", 200, large, -1, sha256Hex(large), true, 0},
        {"no digest asked for", 200, "small", -1, QByteArray(), true, 0},
        {"digest in upper case", 200, "small", -1, sha256Hex("small").toUpper(), true, 0},
        {"wrong digest", 200, large, -1, sha256Hex("other"), false, vp::URLErrorCannotDecodeContentData},
        {"truncated body", 200, large, 1024 * 1024, sha256Hex(large), false, vp::URLErrorNetworkConnectionLost},
        {"error status", 404, "not here", -1, QByteArray(), false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("content.bin"));
        {
            // The inner block closes the file, so "old" is on disk before the download starts.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        LoopbackHttpServer server;
        server.handler = [&c](const QByteArray &) {
            Reply r;
            r.status = c.status;
            r.body = c.body;
            r.sendOnly = c.sendOnly;
            return r;
        };
        auto o = std::make_shared<DownloadOutcome>();
        vp::HttpRequest request;
        request.url = local(server, "/content.bin");
        vp::HttpSession::create()->downloadTaskWithRequest(
            request, path, c.expectedSha,
            [o](qint64 received, qint64) {
                QMutexLocker lock(&o->mutex);
                // The value is a running total, not a step, so the last one must equal the body
                // size.
                o->lastReceived = received;
                ++o->progressCalls;
            },
            [o](const std::optional<vp::HttpResponse> &response, const QByteArray &sha, const vp::Error &error) {
                QMutexLocker lock(&o->mutex);
                o->response = response;
                o->sha256 = sha;
                o->error = error;
                o->done = true;
            });
        ASSERT_TRUE(waitUntil([&] {
            QMutexLocker lock(&o->mutex);
            return o->done;
        }));
        EXPECT_EQ(readAll(path), c.replaced ? c.body : QByteArray("old"));
        // Hidden and system files are listed as well, so a leftover temporary file with a leading
        // dot would also fail the comparison.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("content.bin")});
        if (c.errorCode == 0) {
            EXPECT_TRUE(o->error.isNull()) << o->error.localizedDescription().toStdString();
            ASSERT_TRUE(o->response.has_value());
            EXPECT_EQ(o->response->statusCode, c.status);
        } else {
            EXPECT_EQ(o->error.code(), c.errorCode);
        }
        if (c.replaced) {
            // The digest is reported even if none was asked for, and in lower case even if the
            // expected one was given in upper case.
            EXPECT_EQ(o->sha256, sha256Hex(c.body));
            EXPECT_EQ(o->lastReceived, c.body.size());
        }
        // Only the large body is required to report progress more than once; a small one may
        // arrive in a single piece.
        if (c.body.size() > 4 * 1024 * 1024 && c.replaced) {
            EXPECT_GT(o->progressCalls, 1); // progress within the one file
        }
    }
}

TEST(HttpSession, DownloadToAFolderThatCannotBeWrittenFailsWithoutSending)
{
    LoopbackHttpServer server;
    auto o = std::make_shared<DownloadOutcome>();
    vp::HttpRequest request;
    request.url = local(server, "/x");
    vp::HttpSession::create()->downloadTaskWithRequest(
        request, QStringLiteral("/nonexistent-folder-for-test/x.bin"), QByteArray(), {},
        [o](const std::optional<vp::HttpResponse> &, const QByteArray &, const vp::Error &error) {
            QMutexLocker lock(&o->mutex);
            o->error = error;
            o->done = true;
        });
    ASSERT_TRUE(waitUntil([&] {
        QMutexLocker lock(&o->mutex);
        return o->done;
    }));
    EXPECT_EQ(o->error.code(), vp::URLErrorCannotCreateFile);
    // The target is checked before the request goes out, so the server has seen nothing.
    EXPECT_TRUE(server.targets.isEmpty());
}

TEST(HttpSession, UploadStreamsTheFileAndCountsEveryByteOnce)
{
    LoopbackHttpServer server;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("body.bin"));
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += char('a' + i % 26);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    vp::HttpRequest request;
    request.url = local(server, "/up");
    request.method = "POST";
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/octet-stream")});
    auto o = std::make_shared<Outcome>();
    // Atomics, because the progress callback may run on another thread than the one reading them.
    // One adds up the steps, the other keeps the last running total; a piece counted twice would
    // push the sum past 300000 even if the total were right.
    auto steps = std::make_shared<std::atomic<qint64>>(0);
    auto last = std::make_shared<std::atomic<qint64>>(0);
    vp::HttpSession::create()->uploadTaskWithRequest(
        request, path,
        [steps, last](qint64 sent, qint64 total, qint64 expected) {
            *steps += sent;
            *last = total;
            EXPECT_EQ(expected, 300000);
        },
        recordInto(o));
    ASSERT_TRUE(finished(o));
    EXPECT_TRUE(o->error.isNull());
    EXPECT_EQ(steps->load(), bytes.size());
    EXPECT_EQ(last->load(), bytes.size());
    ASSERT_EQ(server.requests.size(), 1);
    const QByteArray &whole = server.requests.first();
    // Header names ignore case, so both spellings are accepted. The surrounding line breaks make
    // sure the whole field matches, not a longer number.
    EXPECT_TRUE(whole.contains("\r\nContent-Length: 300000\r\n") || whole.contains("\r\ncontent-length: 300000\r\n"));
    EXPECT_TRUE(whole.endsWith(bytes));

    // A body file that is not there fails before anything is sent.
    auto missing = std::make_shared<Outcome>();
    vp::HttpSession::create()->uploadTaskWithRequest(request, dir.filePath(QStringLiteral("none")), {},
                                                     recordInto(missing));
    ASSERT_TRUE(finished(missing));
    EXPECT_EQ(missing->error.code(), vp::URLErrorCannotOpenFile);
    // Still the one request from the first upload.
    EXPECT_EQ(server.requests.size(), 1);
}
