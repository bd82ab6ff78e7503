// The stored photo list of the collage: a property list whose root is an
// array with one data element per photo. An element is a small record that
// finds the file again (its path, and its inode so a file renamed in its
// folder is found under the new name).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace KTCollageImageViewBookmarks {

inline const QString KTCollageImageViewBookmarkFileName = QStringLiteral("PhotoCollageImageViewBookmarkList.plist");

// <application support>/<common folder>/Def/PhotoCollageImageViewBookmarkList.plist
QString URLOfImageViewBookmarkPlist();
// Empty (and logged) when the file cannot be bookmarked.
QByteArray createBookmarkWithImagePath(const QString &path);
// The file's present path; none (logged) when it is gone.
std::optional<QString> resolveBookmark(const QByteArray &bookmark);
// The stored elements; empty for a missing or broken file.
QList<QByteArray> readBookmarkList(const QString &path);
// Creates the folder, writes a temporary file and renames it; logs failures.
bool writeBookmarkList(const QString &path, const QList<QByteArray> &bookmarks);

} // namespace KTCollageImageViewBookmarks
