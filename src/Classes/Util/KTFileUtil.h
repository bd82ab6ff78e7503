// File and folder helpers: free space, readability, hidden extensions, display
// names, local volumes, the home folder, safe new file names and the checks of
// a folder a save panel proposes. Failures are errors of the platform's general
// domain (4 no such file, 257 no read permission, 513 no write permission,
// 640 out of space) through an out-parameter and a false answer.
//
// Hidden extensions are kept in the extended attribute "user.varno.extension-hidden"
// ("1" hidden, "0" shown); a file without it shows its extension.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QFile;

// True when the file system of the folder has at least `needed` bytes free.
// *status is 0 when the free size was read, -1 when it was not (then false).
// Without a status it answers false and measures nothing.
bool KTHasFreeSpace(const QString &folderPath, quint64 needed, int *status);
// Room for a file of `needed` bytes in the folder of the path; otherwise false
// with error 640 whose description names the file.
bool KTCheckFreeSpaceForSave(const QString &filePath, quint64 needed, vp::Error *error);
// True when the user may read the file; otherwise false with error 257 and the path.
bool KTCheckReadableFile(const QUrl &fileURL, vp::Error *error);

// Extension-shown states.
enum KTExtensionState : int { KTExtensionHidden = 0, KTExtensionShown = 1, KTExtensionStateUnknown = 2 };
bool KTSetExtensionHidden(const QString &path, bool hidden);
int KTExtensionShownState(const QString &path);
// The last path component, without its extension when the file hides it; null
// for a null path or an item that cannot be read.
QString KTDisplayNameOfPath(const QString &path);
// KTDisplayNameOfPath of a document's display name (a bare name is taken
// relative to the current folder); null for a null name.
QString KTDocumentDisplayName(const QString &documentDisplayName);
// The open documents' file paths, told by the document controller.
void KTSetOpenDocumentPathsProvider(std::function<QStringList()> provider);
// True when the file of an open document has exactly this extension.
bool KTHasOpenDocumentWithExtension(const QString &extension);

bool KTIsParentOnLocalVolume(const QString &path);
// False on a network file system, or when the volume cannot be read.
bool KTIsOnLocalVolume(const QString &path);
// The user's home folder from the user database; null when there is no entry.
QString KTUserHomeDirectory();
// The eleven hyphen-like characters, U+002D first.
QStringList KTHyphenCharacters();

class KTFileUtil {
public:
    KTFileUtil() = delete;

    // The full path of a name not yet used in the folder: "base.ext", then
    // "base 1.ext", "base 2.ext" ... A "/" in the name or extension becomes "_",
    // so the file stays in the folder.
    static QString makeSafeFilenameForDirWithExtention(const QString &folder, const QString &base,
                                                       const QString &extension);
    // An existing folder the user may write into (permission bits or access
    // list); 4 when no folder is there, 513 when writing is not permitted.
    static bool checkDirectoryIsWritableAtPath(const QString &path, vp::Error *error);
    // An existing folder whose immutable flag is not set (also when the flag
    // cannot be read); 4 when no folder is there, 513 when it is locked.
    static bool checkDirectoryIsNotLockAtPath(const QString &path, vp::Error *error);
    // A new, uniquely named file "dump.XXXXXX" in the current folder, open for
    // reading and writing; closed when the handle goes. Null when it cannot be made.
    static std::unique_ptr<QFile> makeTemporaryFileHandle();
};
