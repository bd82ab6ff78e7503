// Unpacking zip archives into a folder, safely: entries whose path is
// absolute, has ".." parts or a drive letter, symbolic links and encrypted
// entries are refused, and so is an archive that would unpack to more than
// the size limit. On any refusal nothing of the archive stays behind.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>
#include <QStringList>

#include <functional>

class QThreadPool;

namespace KTZipExtractor {

inline constexpr qint64 DefaultMaxBytes = qint64(512) * 1024 * 1024;

// Unpacks every entry of the archive under folder (created when missing);
// returns the relative paths of the files written.
bool extract(const QString &archive, const QString &folder, QStringList *written, vp::Error *error,
             qint64 maxBytes = DefaultMaxBytes);

// The same on a worker of pool (the application's global pool when null), so
// that a large archive never holds up the window: prepare runs first on the
// worker (writing or checking the archive; an error it returns stops there),
// then the archive is unpacked, then done(written, error) is called on the
// main thread.
using Prepare = std::function<vp::Error()>;
using Completion = std::function<void(const QStringList &written, const vp::Error &error)>;
void extractInBackground(const QString &archive, const QString &folder, Prepare prepare, Completion done,
                         qint64 maxBytes = DefaultMaxBytes, QThreadPool *pool = nullptr);

} // namespace KTZipExtractor
