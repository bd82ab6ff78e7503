// What the start panel's lists show of a document file, and the tests that
// decide whether a found file is listed: display name, path, its folder as a
// readable path, modification date, a preview (a design's stored thumbnail)
// or the file's icon; backup, hidden, permission and Application Support tests.
// The file tests are safe to call off the main thread; the icon is not.
#pragma once

#include <QDateTime>
#include <QIcon>
#include <QImage>
#include <QString>

namespace KTFilePathUtil {

inline constexpr const char *kInitialBackupFileName = "~$";
inline constexpr const char *kNewInitialBackupFileName = "_$";
// A space, U+25B6, U+FE0E (text presentation), a space.
QString pathSeparator();

// The file's display name (its name without the format extension), empty when it does not exist.
QString convertFileName(const QString &path);
// The file's absolute path, empty when it does not exist.
QString convertFilePath(const QString &path);
// The containing folder as "ホーム ▶︎ 書類" style components.
QString convertComponentsToDisplayForFilePath(const QString &path);
// The path's components joined by the separator; the home folder shows as "ホーム".
QString formatFilePathAddSeparator(const QString &folder);
// The content modification date; invalid (and logged) when it cannot be read.
QDateTime convertFileAddedDate(const QString &path);
// A content preview at most maxWidth x maxHeight: a design's stored
// thumbnail; a null image when the file has none.
QImage convertFileQuickLookImage(const QString &path, double maxWidth, double maxHeight);
// The file's icon as the desktop shows it (main thread only).
QIcon convertFileIconImage(const QString &path);

bool isBackupFile(const QString &path);
// The last 17 characters of a name without extension of at least 19, else empty.
QString backupFileSaveDateString(const QString &baseName);
// True when the file or one of its folders (up to the home folder or "/") is hidden.
bool isHiddenFile(const QString &path);
bool isReadableAndWritableFilePath(const QString &path);
bool isInApplicationSupportFolder(const QString &path);

} // namespace KTFilePathUtil
