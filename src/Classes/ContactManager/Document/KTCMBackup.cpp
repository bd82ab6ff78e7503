/*
 * Turns the backup settings into folder and file names and copies a book's file into its own
 * folder there. backUpFile joins the steps: the folder from bookBackupFolder, the name from
 * backupName, the bytes through copyReplacing. backupsOf finds the copies again by building the
 * same names, so the formats in backupName and its pattern must change together. Nothing is kept
 * between calls: the settings are passed in, and each call looks at the disk afresh.
 */
#include "KTCMBackup.h"

#include "Platform/Document/DocumentVersions.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/PrivateFiles.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

#include <unistd.h>

KTCMBackupSettings KTCMBackupSettings::fromUserDefaults()
{
    const QVariantMap etc = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTEtcSettings"));
    KTCMBackupSettings s;
    s.backup = etc.value(QStringLiteral("backup"), true).toBool();
    s.backupLocation = etc.value(QStringLiteral("backupLocation"), 0).toInt();
    s.backupPath = etc.value(QStringLiteral("backupPath")).toString();
    s.backupLimit = etc.value(QStringLiteral("backupLimit"), true).toBool();
    return s;
}

namespace {

// How much of a copy may wait unwritten.
constexpr qint64 kSyncEvery = 8 << 20;

} // namespace

namespace KTCMBackup {

QString defaultBackupFolder()
{
    return QStringLiteral("%1/Documents/Varno Backups/").arg(QDir::homePath());
}

QString backupFolder(const KTCMBackupSettings &s)
{
    // Without a cloud container, location 0 falls back to the default folder.
    QString folder = s.backupLocation != 0 && !s.backupPath.isEmpty() ? s.backupPath : defaultBackupFolder();
    // A configured folder that is missing, such as one on an unmounted volume, is not created:
    // copies go to the default folder, made here on first use. Copies already in the configured
    // folder are not listed until it is back.
    if (!QFileInfo(folder).isDir()) {
        folder = defaultBackupFolder();
        vp::makePrivateFolder(folder);
    }
    return folder;
}

QString bookBackupFolder(const KTCMBackupSettings &settings, const QString &bookID)
{
    if (bookID.isEmpty())
        return {};
    // The identifier is read from the book: only a UUID's own letters may
    // become a folder name.
    const QUuid uuid = QUuid::fromString(bookID);
    // Every spelling of one UUID, with or without braces and in either case, gives the same
    // folder. Another identifier, such as "a/b", becomes 64 hex digits, so no path separator gets
    // through.
    const QString name = !uuid.isNull() ? uuid.toString(QUuid::WithoutBraces).toUpper()
                                        : QString::fromLatin1(QCryptographicHash::hash(bookID.toUtf8(),
                                                                                       QCryptographicHash::Sha256)
                                                                  .toHex());
    // Backups hold people's addresses and phones: the book's folder is the
    // user's alone (0700), as are the copies in it (0600).
    const QString folder = QDir(backupFolder(settings)).filePath(name);
    vp::makePrivateFolder(folder);
    return folder;
}

// For "Book.ext" the copy after a save is "_$lastSavedBook.ext" and the one before it
// "_$Book.ext", or without the limit "Book <date> 140709.ext" at 14:07:09. Only that dated form
// uses now, so callers wanting the others may pass an empty time. Two dated copies within one
// second share a name, and the later replaces the earlier.
QString backupName(const QString &file, bool beforeSave, bool limit, const QDateTime &now)
{
    const QFileInfo info(file);
    if (!beforeSave)
        return QStringLiteral("_$lastSaved%1").arg(info.fileName());
    if (limit)
        return QStringLiteral("_$%1").arg(info.fileName());
    // The three values go in with one arg call, so a "%2" inside a book's name is not taken for a
    // placeholder.
    return QStringLiteral("%1 %2.%3")
        .arg(info.completeBaseName(), now.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HHmmss")), info.suffix());
}

QString versionTitle(const QString &backupPath)
{
    const QFileInfo info(backupPath);
    const bool lastSaved = info.fileName().startsWith(QStringLiteral("_$lastSaved"));
    return vp::DocumentVersions::title(info.lastModified()) + QStringLiteral("  ") +
           (lastSaved ? QStringLiteral("最後に保存した版") : QStringLiteral("保存する前の版"));
}

QStringList backupsOf(const QString &file, const QString &bookID, const KTCMBackupSettings &settings)
{
    const QFileInfo info(file);
    if (info.fileName().isEmpty() || bookID.isEmpty())
        return {};
    const QDir folder(bookBackupFolder(settings, bookID));
    // Both parts are escaped, so a dot or bracket in the book's name matches only itself.
    const QRegularExpression dated(QStringLiteral("^%1 \\d{4}-\\d{2}-\\d{2} \\d{6}\\.%2$")
                                       .arg(QRegularExpression::escape(info.completeBaseName()),
                                            QRegularExpression::escape(info.suffix())));
    QFileInfoList found;
    // Files are picked by name because the folder can also hold ".snapshot-" files and copies made
    // while the book had another file name.
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = entry.fileName();
        if (name == backupName(file, true, true, {}) || name == backupName(file, false, true, {}) ||
            dated.match(name).hasMatch())
            found << entry;
    }
    std::stable_sort(found.begin(), found.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() > b.lastModified();
    });
    QStringList out;
    for (const QFileInfo &entry : found)
        out << entry.absoluteFilePath();
    return out;
}

bool copyReplacing(const QString &source, const QString &target, const std::function<void()> &readDone)
{
    QFile in(source);
    const bool opened = in.open(QIODevice::ReadOnly);
    if (!opened) {
        if (readDone)
            readDone();
        return false;
    }
    // Written beside the target, synced and renamed over it on commit.
    vp::FileIO::OutputFile out(target);
    bool copied = out.open();
    QByteArray buffer;
    qint64 unsynced = 0;
    // Reads 1 MiB at a time, so a sync comes after every eighth full block. An empty block means
    // the end or a read error; the check of in.error() below tells them apart.
    while (copied && !(buffer = in.read(1 << 20)).isEmpty()) {
        copied = out.write(buffer);
        // Written out as it goes: a sync elsewhere (the book's own save)
        // waits on the file system's journal, which would otherwise hold
        // the whole copy's unwritten data.
        if ((unsynced += buffer.size()) >= kSyncEvery && copied) {
            copied = out.sync();
            unsynced = 0;
        }
    }
    copied = copied && in.error() == QFileDevice::NoError;
    // Closed before readDone, since the caller may let a writer at the source from then on.
    in.close();
    if (readDone)
        readDone();
    return copied && out.commit();
}

QString backUpFile(const QString &source, const QString &namedAfter, const QString &bookID, bool beforeSave,
                   const KTCMBackupSettings &settings)
{
    // An empty identifier must stop here: the book's folder would be empty too, and the target
    // would become a path relative to the working directory.
    if (!settings.backup || bookID.isEmpty() || !QFileInfo(source).isFile())
        return {};
    const QString target = QDir(bookBackupFolder(settings, bookID))
                               .filePath(backupName(namedAfter, beforeSave, settings.backupLimit, vp::Clock::now()));
    return copyReplacing(source, target) ? target : QString();
}

} // namespace KTCMBackup
