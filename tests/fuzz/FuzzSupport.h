// Shared by the fuzz targets: the input as a QByteArray, a scratch file for
// readers that open paths, and a check that stops the run with a message.
// Qt's messages but fatal ones are dropped (VP_FUZZ_VERBOSE keeps them):
// readers warn about every broken input, and millions of warnings would bury
// the fuzzer's own report.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace fuzz {

inline const bool quietMessages = [] {
    if (!qEnvironmentVariableIsSet("VP_FUZZ_VERBOSE"))
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        });
    return true;
}();

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A file of this process under the temporary folder, rewritten for each input.
inline QString scratchFile(const uint8_t *data, size_t size, const char *suffix)
{
    const QString path = QDir::temp().filePath(QStringLiteral("vp-fuzz-%1%2").arg(getpid()).arg(QLatin1String(suffix)));
    for (const char *extra : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(extra));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

// A broken property of the code under test: report and stop (libFuzzer keeps the input).
[[noreturn]] inline void failed(const QString &what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what.toUtf8().constData());
    std::abort();
}

} // namespace fuzz
