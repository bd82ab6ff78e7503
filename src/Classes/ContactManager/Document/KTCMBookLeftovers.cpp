// Files an interrupted save left beside a book: the old book moved aside by an
// earlier version of the save (".<name>.replaced") or a new book written under
// a temporary name that never got renamed. At the next open they are offered
// back to the user in one question; nothing is removed unless the user says so.
//
// Such a file comes from the folder, not from this program, so it is trusted
// no more than any file: only a plain file of this user is offered (a link or
// a second name could make the book a file elsewhere), it is copied through a
// descriptor that follows no link and checked as a book before it is offered,
// a protected book's leftovers carry its own password, and the check is made
// again right before the copy takes the book's place. The book it replaces
// goes to the book's backups, so a restore can be undone.
#include "KTCMBookReader.h"

#include "KTCMBackup.h"
#include "KTCMBookPassword.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Store/Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <functional>

namespace {

const QStringList &sideFileSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return suffixes;
}

void removeSideFiles(const QString &path)
{
    for (const QString &suffix : sideFileSuffixes())
        QFile::remove(path + suffix);
}

void removeWithSideFiles(const QString &path)
{
    QFile::remove(path);
    removeSideFiles(path);
}

// A rollback journal beside a store: its last write was cut off.
bool hasJournal(const QString &path)
{
    const QFileInfo journal(path + QStringLiteral("-journal"));
    return journal.exists() && journal.size() > 0;
}

QString storeIdentifier(const QString &path)
{
    const vp::Result<QVariantMap> metadata = vp::PersistentStore::metadataForStoreAtPath(path);
    return metadata ? metadata->value(QString::fromLatin1(vp::StoreUUIDMetadataKey)).toString() : QString();
}

// The newest whole leftover: what a restore puts in the book's place. It is
// copied beside the book and read as a book once to be offered (the copy is
// gone again while the user is asked, so a kill then leaves nothing new), and
// once more right before the copy is renamed over the book.
class PreparedRestore {
public:
    PreparedRestore() = default;
    PreparedRestore(const PreparedRestore &) = delete;
    PreparedRestore &operator=(const PreparedRestore &) = delete;

    bool isValid() const { return !m_leftover.isEmpty(); }

    // Takes the first of the leftovers (newest first) whose copy reads as a
    // whole book with a stored password `accepts` takes.
    void prepare(const QStringList &leftovers, const QString &target,
                 const std::function<bool(const QString &stored)> &accepts)
    {
        for (const QString &leftover : leftovers) {
            vp::FileIO::PlainFile file;
            QString stored;
            const QString copy = checkedCopy(leftover, target, &file, &stored);
            if (copy.isEmpty())
                continue;
            removeWithSideFiles(copy);
            if (accepts(stored)) {
                m_leftover = leftover;
                m_file = file;
                m_stored = stored;
                return;
            }
        }
    }

    // Puts the leftover in place of the book at target, the book kept among
    // its backups first; false when anything stops it (nothing changed).
    bool putInPlace(const QString &target) const
    {
        if (!isValid())
            return false;
        // Checked again: still the plain file that was offered, still whole
        // and of the same password. One swapped for a link or another file
        // meanwhile is not restored.
        vp::FileIO::PlainFile file;
        QString stored;
        const QString copy = checkedCopy(m_leftover, target, &file, &stored);
        if (copy.isEmpty())
            return false;
        if (file != m_file || stored != m_stored || !keepBook(target, copy)) {
            removeWithSideFiles(copy);
            return false;
        }
        // The book's own rollback journal belongs to the file replaced now.
        removeSideFiles(target);
        if (!vp::FileIO::renameOver(copy, target)) {
            removeWithSideFiles(copy);
            return false;
        }
        if (vp::FileIO::ownPlainFile(m_leftover) == m_file)
            removeWithSideFiles(m_leftover);
        return true;
    }

private:
    // A copy of the leftover beside target, read whole as a book (its stored
    // password in *stored); empty when it is no plain file or no whole book.
    static QString checkedCopy(const QString &leftover, const QString &target, vp::FileIO::PlainFile *file,
                               QString *stored)
    {
        if (hasJournal(leftover))
            return {};
        const QString copy = vp::FileIO::temporaryPathBeside(target);
        if (copy.isEmpty() || !vp::FileIO::copyOwnPlainFile(leftover, copy, file))
            return {};
        const std::optional<QString> password = KTCMBookPassword::passwordStringOfWholeFile(copy);
        if (!password) {
            removeWithSideFiles(copy);
            return {};
        }
        *stored = *password;
        return copy;
    }

    // Copies the book at target into its backups, filed under the identifier
    // of the book open after the restore (copy), so its list of earlier
    // versions offers the one replaced. Nothing to keep when there is no book.
    static bool keepBook(const QString &target, const QString &copy)
    {
        const QFileInfo book(target);
        if (!book.exists() && !book.isSymLink())
            return true;
        KTCMBackupSettings settings = KTCMBackupSettings::fromUserDefaults();
        settings.backup = true;
        settings.backupLimit = false; // a dated copy: the rolling one stays as it is
        const QString id = storeIdentifier(copy);
        const QString folder = KTCMBackup::bookBackupFolder(settings, id);
        if (folder.isEmpty())
            return false;
        if (QFileInfo::exists(QDir(folder).filePath(KTCMBackup::backupName(target, true, false, vp::Clock::now()))))
            return false; // never over an earlier backup
        return !KTCMBackup::backUpFile(target, target, id, true, settings).isEmpty();
    }

    QString m_leftover;
    vp::FileIO::PlainFile m_file;
    QString m_stored;
};

} // namespace

bool KTCMBookReader::offerLeftovers(const QString &path, vp::Error *error)
{
    KTCMAddressBookDelegate *delegate = m_book.delegate();
    if (!delegate)
        return true;
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString name = QFileInfo(target).completeBaseName();
    // Links, files with a second name and other users' files stay where they
    // are and are not offered.
    QStringList leftovers;
    for (const QString &leftover : vp::FileIO::leftoversBeside(target))
        if (vp::FileIO::ownPlainFile(leftover))
            leftovers << leftover;
    if (leftovers.isEmpty())
        return true;

    // A protected book's leftovers are offered once its password is given.
    KTCMBookPassword &password = m_book.password();
    const std::optional<QString> bookPassword =
        QFileInfo(target).isFile() ? KTCMBookPassword::passwordStringOfWholeFile(target) : std::nullopt;
    if (bookPassword && !bookPassword->isEmpty()) {
        if (!password.checkStoredPassword(*bookPassword, target, error))
            return false;
        password.setAnsweredPassword(*bookPassword);
    }
    // A leftover may take the book's place only with the book's own password.
    // Without a readable book to compare with, a protected leftover is taken
    // by whoever gives its password (asked once per stored value).
    QHash<QString, bool> answered;
    const auto accepts = [&](const QString &stored) {
        if (bookPassword)
            return stored == *bookPassword;
        if (stored.isEmpty())
            return true;
        const auto known = answered.constFind(stored);
        if (known != answered.cend())
            return *known;
        vp::Error ignored;
        const bool given = password.checkStoredPassword(stored, target, &ignored);
        if (given)
            password.setAnsweredPassword(stored);
        answered.insert(stored, given);
        return given;
    };
    // Whole leftovers are offered when they carry that password; those cut
    // off while written (which cannot be read to tell) only beside a book
    // without one. The others stay where they are, not offered.
    const bool bookProtected = bookPassword && !bookPassword->isEmpty();
    QStringList offered, whole;
    for (const QString &leftover : std::as_const(leftovers)) {
        const std::optional<QString> stored =
            hasJournal(leftover) ? std::nullopt : KTCMBookPassword::passwordStringOfWholeFile(leftover);
        if (stored ? accepts(*stored) : !bookProtected)
            offered << leftover;
        if (stored && accepts(*stored))
            whole << leftover;
    }
    if (offered.isEmpty())
        return true;
    PreparedRestore restore;
    restore.prepare(whole, target, accepts);

    switch (delegate->askAboutLeftovers(name, int(offered.size()), restore.isValid())) {
    case KTCMLeftoverChoice::Restore:
        // The others stay for a later open.
        if (restore.isValid() && !restore.putInPlace(target))
            delegate->leftoverNotRestored(name);
        break;
    case KTCMLeftoverChoice::Discard:
        for (const QString &leftover : std::as_const(offered))
            if (vp::FileIO::ownPlainFile(leftover))
                removeWithSideFiles(leftover);
        break;
    case KTCMLeftoverChoice::Keep:
        break;
    }
    return true;
}
