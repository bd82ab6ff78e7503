// What the benchmarks that drive a book's real window share: the
// application they run in (offscreen, private folders, the panes the program
// gives a book's window) and the main thread's CPU time.
#pragma once

#include "BenchResources.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>

// Made once, on first call, under the name of the benchmark.
inline vp::Application *windowBenchApplication(const char *name)
{
    static vp::Application *a = [name] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        setUpResources();
        qputenv("HOME", workDir().path().toUtf8());
        qputenv("VARNO_CONFIG_HOME", (workDir().path() + QStringLiteral("/config")).toUtf8());
        vp::UserDefaults::resetStandardUserDefaults();
        vp::Bundle::resetMainBundle();
        static int argc = 1;
        static QByteArray program(name);
        static char *argv[] = {program.data(), nullptr};
        auto *application = new vp::Application(argc, argv);
        registerContactListPane();
        return application;
    }();
    return a;
}

// The CPU time of the calling thread, in milliseconds.
inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// What a step cost the window's thread: its CPU time, the longest stretch
// without handling an event, and the time until it was done; and of those,
// what the step's own turn took (before the work it left to later turns).
struct Stall {
    double cpuMs = 0, longestMs = 0, wallMs = 0;
    double turnCpuMs = 0, turnWallMs = 0;

    // Adds another round's figures (times summed, the longest stretch kept).
    void add(const Stall &s)
    {
        cpuMs += s.cpuMs;
        wallMs += s.wallMs;
        longestMs = std::max(longestMs, s.longestMs);
    }
    // The counters of rounds added: times per round, the longest stretch.
    void report(benchmark::State &state, double rounds = 1) const
    {
        state.counters["gui_cpu_ms"] = cpuMs / rounds;
        state.counters["wall_ms"] = wallMs / rounds;
        state.counters["longest_stall_ms"] = longestMs;
    }
};

// The window thread's figures for what `run` starts, until `busy` says it
// is done, a 1 ms timer noting the longest gap between its ticks.
inline Stall measureStall(const std::function<void()> &run, const std::function<bool()> &busy)
{
    QElapsedTimer clock;
    qint64 lastTick = 0, longest = 0;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.nsecsElapsed() - lastTick);
        lastTick = clock.nsecsElapsed();
    });
    heartbeat.start();
    clock.start();
    const double cpu0 = threadCpuMs();
    run();
    const double turnCpu = threadCpuMs() - cpu0;
    const double turnWall = double(clock.nsecsElapsed()) / 1e6;
    while (busy())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    longest = std::max(longest, clock.nsecsElapsed() - lastTick);
    return {threadCpuMs() - cpu0, double(longest) / 1e6, double(clock.nsecsElapsed()) / 1e6, turnCpu, turnWall};
}
