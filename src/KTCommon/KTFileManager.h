// File operations that answer yes or no and never say why.
#pragma once

#include <QString>
#include <QUrl>

class KTFileManager {
public:
    // Anything (file or folder) exists at the path.
    static bool isFileExist(const QString &path);
    // Yes at once when something exists at the path (even a file); otherwise
    // makes the folder with every missing parent.
    [[nodiscard]] static bool createDirectory(const QString &path);
    // Removes the file or the folder with everything in it (a link, not what
    // it points to).
    static bool deleteFile(const QString &path);
    // Moves the item at a file URL to a path. When something already exists
    // at the destination nothing is moved, and the answer is the flag.
    static bool moveFileToPathIsExclutionSameItemError(const QUrl &fileURL, const QString &toPath,
                                                        bool isExclutionSameItemError);
    // Copies the item (a folder with its contents) with the same rule.
    static bool copyFileToPathIsExclutionSameItemError(const QString &fromPath, const QString &toPath,
                                                        bool isExclutionSameItemError);
    // Entries directly in the folder, hidden ones included; 0 when unreadable.
    static int countDirectoryContentsAt(const QString &path);
};
