// Backup copies of an address book in the backup folder, by the settings of
// "KTEtcSettings": before a save the old file (one rolling "_$<name>" copy, or
// a new "<name> <date time>.<ext>" each time), after a save the new file
// ("_$lastSaved<name>"). Every copy is written to a temporary file in the
// backup folder, flushed, and renamed over the old copy, so an old backup is
// never deleted before its replacement is complete.
//
// The copies of one book live in a folder of their own named by the book's
// identifier (its store's id), so two books of the same file name keep apart
// and a book cannot list another book's copies by taking its name.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

struct KTCMBackupSettings {
    bool backup = true;
    int backupLocation = 0; // 0: the cloud container (unavailable here), else backupPath
    QString backupPath;
    bool backupLimit = true;

    // The values of the user default "KTEtcSettings" (missing keys: factory values).
    static KTCMBackupSettings fromUserDefaults();
};

namespace KTCMBackup {

// "<home>/Documents/Varno Backups/".
QString defaultBackupFolder();
// The folder the settings name (created, or the default folder when the
// configured one is missing or not a folder).
QString backupFolder(const KTCMBackupSettings &settings);
// The folder of one book's copies (created): the backup folder's entry named
// by bookID; empty when bookID is empty. An identifier that is not a UUID
// (it comes from the file) is replaced by a digest of it.
QString bookBackupFolder(const KTCMBackupSettings &settings, const QString &bookID);
// The name the copy of `file` gets.
QString backupName(const QString &file, bool beforeSave, bool limit, const QDateTime &now);
// One copy into the book's folder: `source` stored under the name
// `namedAfter` gives (the copy made before a save of an autosaved file comes
// from the last deliberate save). Failures give an empty path and are not
// reported, as backups must never stop a save.
QString backUpFile(const QString &source, const QString &namedAfter, const QString &bookID, bool beforeSave,
                   const KTCMBackupSettings &settings);
// The backup copies of `file` in the book's folder (the rolling copies and
// the dated ones), newest first. They stand in for the earlier versions of a book.
QStringList backupsOf(const QString &file, const QString &bookID, const KTCMBackupSettings &settings);
// How a copy of backupsOf() is shown to the user: its date and whether it is
// the last saved state or one from before a save (never the file's own name,
// which is the program's).
QString versionTitle(const QString &backupPath);
// Copies `source` to `target` through a temporary file and an atomic rename;
// readDone is called once the source has been read (before the copy is synced).
bool copyReplacing(const QString &source, const QString &target, const std::function<void()> &readDone = {});

} // namespace KTCMBackup
