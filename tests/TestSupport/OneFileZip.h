// A zip archive made in memory that holds one file at its top level (or at
// whatever path name gives, for archives that must be refused).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <minizip/zip.h>

namespace test_support {

inline QByteArray oneFileZip(const QByteArray &name, const QByteArray &data)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("a.zip")));
    zipFile z = zipOpen64(path.constData(), APPEND_STATUS_CREATE);
    if (!z)
        return {};
    zip_fileinfo info{};
    zipOpenNewFileInZip64(z, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
    zipWriteInFileInZip(z, data.constData(), unsigned(data.size()));
    zipCloseFileInZip(z);
    zipClose(z, nullptr);
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace test_support
