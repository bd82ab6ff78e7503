// Shared by the fuzz targets: the input as a QByteArray, a scratch file for
// readers that open paths, and a check that stops the run with a message.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace fuzz {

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
