// The program's own font package: a "KTMG" container (see KTCryptor) among
// the resources, ".font-package-1.0.ktmg", whose plain data is a zip archive
// of font files. The first launch (or one that finds fonts of an older set)
// unpacks it in-process into the hidden fonts folder of the user's contents
// folder; every launch registers the fonts found there for this process, so
// that the font menus list them.
//
// The package's password is a setting: the information value
// "KTFontPackagePassword". When the fonts folder must be filled and no
// package is found, the installation fails (-10303). The unpacking happens
// in a private temporary folder that is removed on every way out.
//
// Errors are of "KTCryptorUtilErrorDomain" (-10300 to -10303), or passed on
// from the container, the archive and the file system.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

class KTCryptorUtil {
public:
    KTCryptorUtil() = delete;

    static constexpr const char *ErrorDomain = "KTCryptorUtilErrorDomain";
    enum ErrorCode {
        FontDirectoryError = -10300,
        UnzipError = -10301,
        CreateDirectoryError = -10302,
        PackageNotFoundError = -10303,
    };

    // Unpacks the package when needed, then registers the installed fonts.
    static bool installFont(vp::Error *error);
    static bool needsFontInstallationWithError(vp::Error *error);
    // Exists, is a folder and is writable; a missing folder answers NO
    // without an error.
    static bool fontDirectoryExists(vp::Error *error);
    // Creates the folders of the path one by one; ".." is refused.
    static bool createDirectory(const QString &path, vp::Error *error);
    static QString fontIntallDirectory();
    // The package resource, or "" when the build ships none.
    static QString fontPackagePath();
    // Deciphers the package into folder; answers the archive's path or "".
    static QString decodeFontPackageToURL(const QString &folder, vp::Error *error);
    // Copies the unpacked files (hidden ones skipped) into the fonts folder.
    static bool copyFontFilesFrom(const QString &folder, vp::Error *error);
    static bool registerInstalledFont(vp::Error *error);
    // Removes folder only when it lies inside the temporary directory (or
    // the runtime folder, where the private temporary folders go).
    static bool cleanTemporaryDirectory(const QString &folder);
    // Removes the installation folders ("font-XXXXXX" in the runtime folder)
    // that a start killed while it installed left behind: only this user's
    // own folders (not links) that no installation holds (each holds a lock
    // on its folder while it runs). The number removed.
    static int removeStaleFontFolders();

    static vp::Error errorWithCode(long code, const QString &reason);
};
