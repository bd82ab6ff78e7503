/*
 * Sends requests through KTHttpRequestUtil to a loopback server and judges the outcome by two
 * traces: whether the completion handler ran and what was appended to the log file. logSize marks
 * the end of the log before a request and logSince reads what came after it, so old lines cannot
 * satisfy a check. Each test sets up its reply or its dead port first, starts the request, then
 * waits on a condition before it compares anything. main must start file logging before the tests
 * run, because the log checks read that file.
 */
#include "KTCommon/KTHttpRequestUtil.h"

#include "../Platform/Net/LoopbackHttpServer.h"
#include "KTLog/KTLogger.h"
#include "Platform/Foundation/PropertyList.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

#include <atomic>

using testing_http::LoopbackHttpServer;
using testing_http::Reply;
using testing_http::waitUntil;

namespace {

QByteArray logSince(qint64 offset)
{
    // Flushed first, so that lines the logger still holds are in the file when it is read.
    KTLogger::flush();
    QFile f(KTLogger::logFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    f.seek(offset);
    return f.readAll();
}

qint64 logSize()
{
    KTLogger::flush();
    return QFileInfo(KTLogger::logFilePath()).size();
}

TEST(KTHttpRequestUtil, PropertyListArrivesOnlyForAGoodAnswer)
{
    LoopbackHttpServer server;
    QVariantMap root{{QStringLiteral("version"), QStringLiteral("29.1")}};
    const QByteArray plist = vp::PropertyList::write(root).value();
    struct Case {
        int status;
        QByteArray body;
        bool called;
        const char *logged;
    };
    // The 404 case carries the same valid list as the 200 case, so the status alone must keep the
    // handler from being called.
    const Case cases[] = {
        {200, plist, true, nullptr},
        {404, plist, false, "[ERROR] "},
        {200, "not a property list", false, "] failed create plist from data code:3840"},
    };
    for (const Case &c : cases) {
        server.handler = [&c](const QByteArray &) {
            Reply r;
            r.status = c.status;
            r.body = c.body;
            return r;
        };
        const qint64 before = logSize();
        std::atomic<int> calls{0};
        QVariant received;
        QMutex mutex;
        // The server is shared by the cases and its target list grows, so arrival is measured
        // against the count before this request.
        const int served = int(server.targets.size());
        KTHttpRequestUtil::fetchPlistDictionaryTimeoutIntervalCompletionHandler(
            QUrl::fromEncoded(server.baseURL() + "/_server_newVersion.plist"), 5, [&](const QVariant &value) {
                QMutexLocker lock(&mutex);
                received = value;
                ++calls;
            });
        ASSERT_TRUE(waitUntil([&] { return server.targets.size() > served; }));
        // A good answer ends this wait at the first call. The other cases wait out the full 300,
        // which gives an unwanted call time to show.
        waitUntil([&] { return calls > 0; }, c.called ? 5000 : 300);
        EXPECT_EQ(calls.load(), c.called ? 1 : 0) << c.status;
        if (c.called) {
            EXPECT_EQ(received.toMap(), root);
        }
        const QByteArray log = logSince(before);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << log.constData();
        }
        if (c.status == 404) {
            EXPECT_TRUE(log.contains("Request did not end with OK code:404")) << log.constData();
        }
    }
}

TEST(KTHttpRequestUtil, FailedExchangeCountsAsStatusZero)
{
    quint16 port = 0;
    {
        // The server is destroyed at the end of this block, which leaves a port number with no
        // server of this test behind it.
        LoopbackHttpServer closed;
        port = closed.port();
    }
    const qint64 before = logSize();
    std::atomic<bool> called{false};
    KTHttpRequestUtil::fetchPlistDictionaryTimeoutIntervalCompletionHandler(
        QUrl(QStringLiteral("http://127.0.0.1:%1/x.plist").arg(port)), 5, [&](const QVariant &) { called = true; });
    ASSERT_TRUE(waitUntil([&] { return logSince(before).contains("Request did not end with OK code:0"); }));
    EXPECT_FALSE(called);
}

TEST(KTHttpRequestUtil, TimeoutBoundsTheRequest)
{
    LoopbackHttpServer server;
    server.handler = [](const QByteArray &) {
        Reply r;
        r.neverAnswer = true;
        return r;
    };
    std::atomic<bool> done{false};
    vp::Error error;
    // Starts as true, so the final check passes only if the handler itself found no response.
    bool hadResponse = true;
    KTHttpRequestUtil::requestToURLTimeoutIntervalCompletionHandler(
        QUrl::fromEncoded(server.baseURL() + "/slow"), 0.2,
        [&](const std::optional<QByteArray> &, const std::optional<vp::HttpResponse> &response, const vp::Error &e) {
            error = e;
            hadResponse = response.has_value();
            // Set last: the test reads error and hadResponse as soon as it sees done.
            done = true;
        });
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    EXPECT_EQ(error.code(), vp::URLErrorTimedOut);
    EXPECT_FALSE(hadResponse);
}

} // namespace

int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    // Lives until main returns, so the directory outlasts every test. Both variables are set
    // before the logger starts, since a later change could go unseen.
    QTemporaryDir home;
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
    qputenv("VARNO_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    QCoreApplication app(argc, argv);
    KTLogger::setupFileLogger(KTLogLevelAll);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
