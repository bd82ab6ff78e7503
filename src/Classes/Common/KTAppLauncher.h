// Starting the program again: the "launcher" helper waits for this process
// to end and then starts the program once more; this process does not quit
// by itself.
#pragma once

#include <QString>

class KTAppLauncher {
public:
    // Starts the helper for this program and this process.
    static void relaunch();
    // The helper: "<program folder>/../lib/VarnoPellik/launcher", else beside the program.
    static QString launcherPath();
    // Starts the launcher for an executable and a process id; false when it could not start.
    static bool startLauncher(const QString &launcher, const QString &executable, qint64 pid);
};
