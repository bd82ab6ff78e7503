// Files and folders that hold a user's data (address books, designs, exports,
// backups, settings, logs) or hand results between the program's own
// processes: readable by that user alone. Writers call makePrivateFile on
// what they wrote and makePrivateFolder on the folders they keep it in;
// code that makes anything inside a runtime or temporary folder checks it
// with isPrivateFolder first.
//
// Every program of the kit calls makeNewFilesPrivate as it starts, so that
// whatever it creates in the user's home (settings, contents, caches,
// copies of resources) is private whichever writer made it; the atomic
// writers of FileIO set the private mode on the files they write and
// tighten the program's own folders around them (makeOwnedFoldersPrivate).
#pragma once

#include <QString>
#include <QStringList>

namespace vp {

// The mode of a private file (owner read and write) and folder (owner only).
inline constexpr unsigned PrivateFileMode = 0600;
inline constexpr unsigned PrivateFolderMode = 0700;

// True when path is a folder itself (not a link to one), owned by this user,
// that no other user can enter or change (no group or other rights).
bool isPrivateFolder(const QString &path);

// Makes path a folder of mode 0700 (missing parents are made 0700 too) and
// sets 0700 on it when it already exists and is this user's own; true when
// it is then a private folder.
bool makePrivateFolder(const QString &path);

// Makes an empty file of mode 0600 where there is none yet (nothing that is
// there, a link included, is touched); true when the file was made.
bool createPrivateFile(const QString &path);

// Sets mode 0600 on a regular file of this user (a link is not followed);
// true when the file then has it.
bool makePrivateFile(const QString &path);

// Keeps group and other rights off everything this process creates from
// now on (its file-creation mask gains 077); answers the mask before.
unsigned makeNewFilesPrivate();

// The folders the program owns in the user's home: its settings folder,
// its state folder, the company folder of the application-support folder
// ("TESSARO") and the downloaded dictionaries.
QStringList ownedFolders();

// When folder is one of ownedFolders() or lies inside one, sets mode 0700
// on it and on each folder above it up to that owned folder (those of this
// user; links are not followed). Folders elsewhere are left as they are.
void makeOwnedFoldersPrivate(const QString &folder);

} // namespace vp
