// Starting the kit's programs.
#include "Common/KVMTProgram.h"

#include "Common/KVMTCommon.h"
#include "Common/KVMTError.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "Platform/Foundation/Paths.h"

#include <QFileInfo>
#include <QProcess>

QString KVMTProgram::pathOf(const QString &name)
{
    return vp::Paths::kitProgramPath(name);
}

vp::Error KVMTProgram::run(const QString &name, const QStringList &arguments, bool wait, int *exitStatus)
{
    const QString path = pathOf(name);
    if (path.isNull()) {
        KVMTLogError(QStringLiteral("%1 not found").arg(name));
        return KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("Module not found"));
    }
    if (!wait) {
        if (!QProcess::startDetached(path, arguments)) {
            KVMTSystemLog(QStringLiteral("Failed to start %1").arg(name));
            return KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("Failed to start %1").arg(name));
        }
        return {};
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(path, arguments);
    if (!process.waitForStarted(-1)) {
        KVMTSystemLog(QStringLiteral("Failed to start %1").arg(name));
        return KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("Failed to start %1").arg(name));
    }
    // A window runs for as long as the user keeps it open.
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit) {
        KVMTSystemLog(QStringLiteral("%1 ended abnormally").arg(name));
        return KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("%1 ended abnormally").arg(name));
    }
    if (exitStatus)
        *exitStatus = process.exitCode();
    return {};
}
