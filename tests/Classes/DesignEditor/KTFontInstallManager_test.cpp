// The wait for the installation of the program's fonts: the event loop keeps
// running while it waits, and every outcome ends it.
#include "Classes/DesignEditor/Inspector/KTFontInstallManager.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using State = KTFontInstallManager::State;

KTFontInstallManager *freshManager()
{
    KTFontInstallManager::releaseSharedInstance();
    return KTFontInstallManager::sharedInstance();
}

// An installation on a background thread that ends only after the main
// thread's timer has fired `ticks` times: a wait that blocked the event loop
// would hold it back until the give-up time.
struct SlowInstallation {
    KTFontInstallManager *manager;
    QSemaphore release;
    int ticks = 0;
    QTimer timer;
    std::unique_ptr<QThread> thread;

    SlowInstallation(KTFontInstallManager *m, int needed, bool success) : manager(m)
    {
        manager->setInstallStarted();
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this, needed] {
            if (++ticks == needed)
                release.release();
        });
        timer.start();
        thread.reset(QThread::create([this, success] {
            release.acquire();
            manager->finishInstall(success);
        }));
        thread->start();
    }
    ~SlowInstallation()
    {
        release.release();
        thread->wait();
    }
};

} // namespace

TEST(KTFontInstallManager, TheWaitReturnsAtOnceAndKeepsTheEventLoopRunning)
{
    KTFontInstallManager *manager = freshManager();
    SlowInstallation install(manager, 5, true);
    QObject context;
    bool done = false;
    manager->waitFontInstall(&context, [&done] { done = true; });
    EXPECT_FALSE(done);
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    EXPECT_GE(install.ticks, 5);
    EXPECT_TRUE(manager->isInstallSuccess());
    EXPECT_FALSE(manager->isError());
}

TEST(KTFontInstallManager, AWaiterIsCalledBackOnTheMainThreadWhenTheInstallationEnds)
{
    KTFontInstallManager *manager = freshManager();
    SlowInstallation install(manager, 3, true);
    QObject context;
    int calls = 0;
    Qt::HANDLE thread = nullptr;
    manager->waitFontInstall(&context, [&] {
        ++calls;
        thread = QThread::currentThreadId();
    });
    EXPECT_EQ(calls, 0);
    while (calls == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_GE(install.ticks, 3);
    EXPECT_EQ(thread, QThread::currentThreadId());
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

TEST(KTFontInstallManager, EveryOutcomeEndsTheWaitAndTheFirstOneStays)
{
    struct Case {
        const char *name;
        std::function<void(KTFontInstallManager *)> outcome;
        State expected;
    };
    const Case cases[] = {
        {"success", [](KTFontInstallManager *m) { m->finishInstall(true); }, State::Succeeded},
        {"failure without an error", [](KTFontInstallManager *m) { m->finishInstall(false); }, State::Failed},
        {"error reported", [](KTFontInstallManager *m) { m->setIsError(true); }, State::Failed},
        {"error then answer", [](KTFontInstallManager *m) { m->setIsError(true); m->finishInstall(true); }, State::Failed},
        {"success then error", [](KTFontInstallManager *m) { m->setIsInstallSuccess(true); m->setIsError(true); },
         State::Succeeded},
    };
    for (const Case &c : cases) {
        KTFontInstallManager *manager = freshManager();
        manager->setGiveUpInterval(60 * 60 * 1000); // the outcome, not the give-up, must end the wait
        manager->setInstallStarted();
        QObject context;
        int calls = 0;
        manager->waitFontInstall(&context, [&] { ++calls; });
        c.outcome(manager);
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(manager->state(), c.expected) << c.name;
        EXPECT_TRUE(manager->isFinished()) << c.name;
        // Once ended, a new waiter goes on at once.
        int later = 0;
        manager->waitFontInstall(&context, [&] { ++later; });
        EXPECT_EQ(later, 1) << c.name;
    }
}

TEST(KTFontInstallManager, WaitersGoOnWithoutAnInstallationAndGiveUpOnOneThatNeverEnds)
{
    KTFontInstallManager *manager = freshManager();
    int calls = 0;
    QObject context;
    manager->waitFontInstall(&context, [&] { ++calls; });
    EXPECT_EQ(calls, 1); // nothing started: at once

    manager->setInstallStarted();
    manager->setGiveUpInterval(0);
    manager->waitFontInstall(&context, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 2);
    // Once a waiter gave up, later waits go on at once.
    EXPECT_TRUE(manager->isWaitOver());
    manager->waitFontInstall(&context, [&] { ++calls; });
    EXPECT_EQ(calls, 3);
    // A late outcome does not call the waiter that gave up a second time.
    manager->finishInstall(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 3);

    // A waiter whose owner went is not called.
    manager = freshManager();
    manager->setInstallStarted();
    auto owner = std::make_unique<QObject>();
    manager->waitFontInstall(owner.get(), [&] { ++calls; });
    owner.reset();
    manager->finishInstall(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 3);
}

// An installation's outcome reaches the shared instance it was started for
// only: once that instance is released (the application quit), a later
// instance is not ended by it, and waits for an installation of its own.
TEST(KTFontInstallManager, AnOutcomeEndsOnlyTheInstanceItWasStartedFor)
{
    KTFontInstallManager *first = freshManager();
    first->setInstallStarted();
    const quint64 started = KTFontInstallManager::sharedGeneration();
    KTFontInstallManager::releaseSharedInstance();
    KTFontInstallManager *later = KTFontInstallManager::sharedInstance();
    later->setInstallStarted();
    EXPECT_NE(KTFontInstallManager::sharedGeneration(), started);
    KTFontInstallManager::finishSharedInstall(started, false);
    EXPECT_FALSE(later->isFinished());
    KTFontInstallManager::finishSharedInstall(KTFontInstallManager::sharedGeneration(), true);
    EXPECT_TRUE(later->isInstallSuccess());
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    KTFontInstallManager::releaseSharedInstance();
    return result;
}
