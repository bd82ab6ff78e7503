// The worker pool: the program's background work runs on it and hands its
// answer back to the main thread; work that waits there leaves Qt's own pool,
// which painting uses, free.
#include "Platform/Foundation/Background.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <future>
#include <memory>
#include <semaphore>
#include <thread>

namespace {

// Turns the main thread's events until the condition holds (work on the
// pool ends on its own; the bound only keeps a broken build from hanging).
template <typename Condition>
bool turnUntil(Condition condition)
{
    for (int i = 0; i < 200000 && !condition(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        vp::workerPool().waitForDone(1);
    }
    return condition();
}

TEST(Background, WorkRunsOnTheWorkerPoolAndItsAnswerOnTheMainThread)
{
    QObject receiver;
    std::atomic<bool> onWorker{false}, onQtsPool{true};
    bool answered = false;
    QThread *answerThread = nullptr;
    vp::runInBackground(&receiver, [&]() -> std::function<void()> {
        onWorker = vp::workerPool().contains(QThread::currentThread());
        onQtsPool = QThreadPool::globalInstance()->contains(QThread::currentThread());
        return [&] {
            answered = true;
            answerThread = QThread::currentThread();
        };
    });
    ASSERT_TRUE(turnUntil([&] { return answered; }));
    EXPECT_TRUE(onWorker);
    EXPECT_FALSE(onQtsPool);
    EXPECT_EQ(answerThread, QCoreApplication::instance()->thread());
}

TEST(Background, AnAnswerForAReceiverGoneMeanwhileIsDropped)
{
    auto receiver = std::make_unique<QObject>();
    std::binary_semaphore go{0};
    std::atomic<bool> worked{false};
    bool answered = false;
    vp::runInBackground(receiver.get(), [&]() -> std::function<void()> {
        go.acquire();
        worked = true;
        return [&] { answered = true; };
    });
    receiver.reset();
    go.release();
    ASSERT_TRUE(vp::workerPool().waitForDone(30000));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(worked);
    EXPECT_FALSE(answered);
}

// Every worker waits (an import's reader waiting for room, a long copy): a
// big fill still paints, Qt splitting it across its own pool.
TEST(Background, ABigFillPaintsWhileEveryWorkerWaits)
{
    QThreadPool &pool = vp::workerPool();
    const int workers = pool.maxThreadCount();
    std::counting_semaphore<> release{0};
    std::atomic<int> waiting{0};
    QObject receiver;
    for (int i = 0; i < workers; ++i)
        vp::runInBackground(&receiver, [&]() -> std::function<void()> {
            ++waiting;
            release.acquire();
            return {};
        });
    ASSERT_TRUE(turnUntil([&] { return waiting == workers; }));

    // Painted on a thread of its own, so that a fill held behind the
    // workers fails the test instead of hanging it.
    std::promise<QRgb> painted;
    std::future<QRgb> pixel = painted.get_future();
    std::thread painter([&painted] {
        QImage image(1600, 1200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.fillRect(QRectF(0.5, 0.5, 1500, 1100), QColor(10, 200, 30, 128));
        p.end();
        painted.set_value(image.pixel(800, 600));
    });
    const bool paintedMeanwhile = pixel.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    release.release(workers);
    painter.join();
    EXPECT_TRUE(paintedMeanwhile) << "the fill waited for the workers";
    EXPECT_NE(pixel.get(), qRgb(255, 255, 255));
    ASSERT_TRUE(pool.waitForDone(30000));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
