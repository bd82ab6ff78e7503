// Hand-off files between the kit's programs.
#include "Common/KVMTHandOffFiles.h"

#include "Common/KVMTCommon.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "Platform/Foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

QString KVMTHandOff::directory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && vp::isPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    const QString own = QDir::tempPath() + QStringLiteral("/kvmt-%1").arg(::getuid());
    if (vp::makePrivateFolder(own))
        return own;
    KVMTSystemLog(QStringLiteral("No private folder for the hand-off files."));
    return {};
}

QString KVMTHandOff::path(const QString &name)
{
    const QString folder = directory();
    return folder.isNull() ? QString() : folder + QLatin1Char('/') + name;
}

void KVMTViewOutputFile::saveFile(const QString &path, const QString &text)
{
    if (path.isNull())
        return;
    const vp::Error error = KVMTCommon::saveFile(path, text);
    if (!error.isNull()) {
        KVMTLogError(QStringLiteral("Failed write file."));
        KVMTLogError(QStringLiteral("Error : %1 code : %2").arg(error.domain()).arg(error.code()));
    }
}

QString KVMTViewOutputFile::loadFile(const QString &path)
{
    if (path.isNull())
        return QStringLiteral("");
    QString text;
    const vp::Error error = KVMTCommon::loadFile(&text, path, true);
    if (!error.isNull()) {
        KVMTLogError(QStringLiteral("Failed load file."));
        return QStringLiteral("");
    }
    return text.isNull() ? QStringLiteral("") : text;
}

QString KVMTViewOutputFile::outputFilePath() { return KVMTHandOff::path(QStringLiteral("kvmtview-out")); }
QString KVMTViewOutputFile::errorFilePath() { return KVMTHandOff::path(QStringLiteral("kvmtview-err")); }
void KVMTViewOutputFile::saveOutputFile(const QString &text) { saveFile(outputFilePath(), text); }
QString KVMTViewOutputFile::loadOutputFile() { return loadFile(outputFilePath()); }
void KVMTViewOutputFile::saveErrorFile(const QString &text) { saveFile(errorFilePath(), text); }
QString KVMTViewOutputFile::loadErrorFile() { return loadFile(errorFilePath()); }

QString KVMTUpdateCombinationFile::filePath() { return KVMTHandOff::path(QStringLiteral("kvmtupdate-coms")); }

void KVMTUpdateCombinationFile::saveFile(const QString &text)
{
    KVMTViewOutputFile::saveFile(filePath(), text);
}

QString KVMTUpdateCombinationFile::loadFile()
{
    const QString text = KVMTViewOutputFile::loadFile(filePath());
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    return lineEnd >= 0 ? text.left(lineEnd) : text;
}
