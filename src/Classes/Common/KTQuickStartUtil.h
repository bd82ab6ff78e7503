// Paths and checks of the first-run wizard that the rest of the program also
// uses: the working folder and default file of the first address book,
// whether the wizard was completed, whether a file is open already, whether
// a folder can be listed and whether this version's preferences exist.
#pragma once

#include <QString>

class KTQuickStartUtil {
public:
    // "<documents>/<localized "VarnoPellik">": where the first address book goes.
    static QString applicationWorkingDirectoryPath();
    static QString defaultDirectoryPath() { return applicationWorkingDirectoryPath(); }
    // The user's full name (or login name) followed by "の住所録".
    static QString defaultFileName();
    static QString fullPathOfDefaultFile();
    // Makes the working folder with its missing parents; true when it exists afterwards.
    static bool createApplicationWorkingDirectory();
    // The path without its extension, with the given one appended.
    static QString replaceExtensionOfPath(const QString &path, const QString &extension);
    // An open document's file is this path (both tilde expanded).
    static bool fileIsAlreadyOpenedAtPath(const QString &path);
    // "IsCompleted" of "KTQuickStartSettings" is YES.
    static bool quickStartHasAlreadyBeenCompleted();
    // The folder's contents can be listed.
    static bool isVisibleContentsInDirectoryAtPath(const QString &path);
    // The user's documents folder.
    static QString documentDirectoryPath();
    // The preference domain of the running version exists.
    static bool existsUserDefaults();
};
