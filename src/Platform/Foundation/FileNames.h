// The check for a name that comes from outside (a server's download list, a
// user's list name, a dragged file's promised name) before it becomes a file
// in a folder of ours: one plain, visible file name that cannot leave the
// folder or hide in it.
#pragma once

#include <QString>
#include <QStringView>

namespace vp {

// Not empty or blank, not starting with "." (so neither "." nor ".." nor a
// hidden file), without "/", "\", NUL or other control characters, and at
// most 255 bytes in UTF-8 (the longest name the file system takes).
bool isSafeFileName(QStringView name);
// The last part of a path ("../../photo.jpg" gives "photo.jpg") when it is a
// safe file name; otherwise empty.
QString safeBaseName(const QString &path);

} // namespace vp
