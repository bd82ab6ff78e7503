// Unpacking zip archives into a folder, safely: entries whose path is
// absolute, has ".." parts or a drive letter, symbolic links and encrypted
// entries are refused, and so is an archive that would unpack to more than
// the size limit. On any refusal nothing of the archive stays behind.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>
#include <QStringList>

namespace KTZipExtractor {

inline constexpr qint64 DefaultMaxBytes = qint64(512) * 1024 * 1024;

// Unpacks every entry of the archive under folder (created when missing);
// returns the relative paths of the files written.
bool extract(const QString &archive, const QString &folder, QStringList *written, vp::Error *error,
             qint64 maxBytes = DefaultMaxBytes);

} // namespace KTZipExtractor
