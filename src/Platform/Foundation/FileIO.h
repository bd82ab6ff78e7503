// Whole files: reads with a size cap (a file from outside is never read into
// memory without bound) and writes that replace a file atomically and
// durably (a kill or a stop of the machine leaves the old file or the new one).
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace vp::FileIO {

// The largest file a whole-file read accepts: 256 MiB unless set.
qint64 maximumReadSize();
void setMaximumReadSize(qint64 bytes);

enum class ReadStatus { Ok, CannotOpen, TooLarge, ReadFailed };

struct ReadResult {
    ReadStatus status = ReadStatus::ReadFailed;
    QByteArray bytes;
    QFileDevice::FileError openError = QFileDevice::NoError; // with CannotOpen
    bool ok() const { return status == ReadStatus::Ok; }
};

// Reads the whole file; more than maxBytes (maximumReadSize() when negative)
// is TooLarge, and nothing is kept.
ReadResult readWhole(const QString &path, qint64 maxBytes = -1);

// The text of a failed read for a message ("is too large to read", ...).
QString readProblem(const ReadResult &result);

// Writes bytes to a temporary file in the same folder, syncs it, renames it
// over path and syncs the folder. On failure path is left as it was and
// problem (when given) says why.
bool writeAtomically(const QString &path, const QByteArray &bytes, QString *problem = nullptr);

} // namespace vp::FileIO
