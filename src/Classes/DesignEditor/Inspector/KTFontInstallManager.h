// The state of the installation of the program's fonts at launch, on which
// document opening, the settings window and the first-run wizard wait. The
// installation runs on a background thread and ends in exactly one outcome,
// success or failure, stored in one atomic state; waiters are called back on
// the main thread when it ends (or when the give-up time has passed) and the
// event loop keeps running meanwhile.
#pragma once

#include "Classes/Util/KTFontUtil.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class KTFontInstallManager {
public:
    enum class State { NotStarted, Installing, Succeeded, Failed };

    static KTFontInstallManager *sharedInstance();
    // Drops the shared instance (the application's quit).
    static void releaseSharedInstance();
    // The shared instance's number: each instance made by sharedInstance()
    // gets the next one.
    static quint64 sharedGeneration();
    // Ends the installation (finishInstall) of the shared instance numbered
    // generation, from the installing thread, when that instance is still the
    // shared one: the application may have released it meanwhile, and a
    // later instance waits for an installation of its own.
    static void finishSharedInstall(quint64 generation, bool success);

    State state() const { return m_state.load(); }
    bool isInstallSuccess() const { return state() == State::Succeeded; }
    bool isError() const { return state() == State::Failed; }
    bool isFinished() const;
    // True once the installation ended or a waiter gave up on it: later
    // waiters go on at once.
    bool isWaitOver() const;
    // Marks the installation as running; without one there is nothing to wait for.
    void setInstallStarted();
    bool isInstallStarted() const { return state() != State::NotStarted; }
    // The outcome, from any thread. Only the first outcome counts; setting
    // false is ignored (the state is never reset).
    void setIsInstallSuccess(bool success);
    void setIsError(bool error);
    // Ends the installation with its answer: success when true, else failure
    // (with or without an error), so that no waiter waits for nothing.
    void finishInstall(bool success);

    // How long a waiter waits at most, in milliseconds (15 s).
    int giveUpInterval() const { return m_giveUpMs; }
    void setGiveUpInterval(int ms) { m_giveUpMs = ms; }

    // Calls `then` once the installation has ended or the give-up time has
    // passed: at once when none is running or the wait is over, otherwise
    // later on the main thread, unless `context` was deleted before.
    void waitFontInstall(QObject *context, std::function<void()> then);

private:
    KTFontInstallManager() = default;
    void setOutcome(State outcome);

    std::atomic<State> m_state{State::NotStarted};
    int m_giveUpMs = 15000;
    struct Waiters;
    std::shared_ptr<Waiters> m_waiters;
};
