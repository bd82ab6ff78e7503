// What the benchmarks that drive a book's real window share: the
// application they run in (offscreen, private folders, the panes the program
// gives a book's window) and the main thread's CPU time.
#pragma once

#include "BenchResources.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"

#include <ctime>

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
