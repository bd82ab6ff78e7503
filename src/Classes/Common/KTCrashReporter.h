// Crash reports: a handler for the fatal signals writes a short report (the
// signal, the time, the program's version and a backtrace) into
// "<state folder>/CrashReports", using only calls that are safe inside a
// signal handler, then lets the signal end the process as it would have.
#pragma once

#include <QString>

class KTCrashReporter {
public:
    // Installs the handlers once; the report's file name is prepared now.
    static void install();
    static QString reportsDirectory();
};
