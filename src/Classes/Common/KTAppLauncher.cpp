/*
 * Finds the launcher helper near the program and starts it as a detached process with this
 * executable's path and process id.
 */
#include "Classes/Common/KTAppLauncher.h"

#include "KTLog/KTLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

QString KTAppLauncher::launcherPath()
{
    const QString dir = QCoreApplication::applicationDirPath();
    // The first executable candidate wins: from "/opt/app/bin" this tries
    // "/opt/app/lib/VarnoPellik/launcher" before "/opt/app/bin/launcher".
    for (const QString &candidate : {dir + QStringLiteral("/../lib/VarnoPellik/launcher"), dir + QStringLiteral("/launcher")})
        if (QFileInfo(candidate).isExecutable())
            return QFileInfo(candidate).canonicalFilePath();
    return {};
}

bool KTAppLauncher::startLauncher(const QString &launcher, const QString &executable, qint64 pid)
{
    if (launcher.isEmpty() || executable.isEmpty())
        return false;
    // Started straight, never through a shell.
    return QProcess::startDetached(launcher, {executable, QString::number(pid)});
}

void KTAppLauncher::relaunch()
{
    const QString executable = QCoreApplication::applicationFilePath();
    // An empty path, when no candidate was executable, makes startLauncher() return false and ends
    // in the error log below.
    const QString launcher = launcherPath();
    KTAppLogInfo(QStringLiteral("relaunching %1 with %2").arg(executable, launcher));
    if (!startLauncher(launcher, executable, QCoreApplication::applicationPid()))
        KTAppLogError(QStringLiteral("The launcher could not be started: %1").arg(launcher));
}
