// The backups a save of an address book makes: before the write, a copy of
// the file as the user last saved it (an autosave's file is passed over for
// the copy of the last deliberate save), and after a deliberate save a copy
// of the new file, filed under the book's store identifier.
//
// The copies are made on a worker (KTCMBackupQueue), so a save costs the
// window only its own write. The copy before a save comes from a copy the
// book already has of its last deliberate save (the one after that save, or
// a private snapshot of the file taken at the first change after opening),
// so the file itself need not be read before it is written; only without
// either does the save wait until the file has been read. A copy that
// could not be made is reported to the book's delegate.
#pragma once

#include "KTCMBackup.h"
#include "KTCMBackupQueue.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class KTCMAddressBook;

class KTCMBookBackups {
public:
    explicit KTCMBookBackups(const KTCMAddressBook &book);
    // A snapshot not used is removed (after the copies asked for before it).
    ~KTCMBookBackups();

    // The identifier the book's backups are filed under: its store's id
    // (empty before the book has a store).
    QString backupIdentifier() const;
    // Asks for the backup of the book's file as last saved by the user;
    // true when one is to be made.
    bool backUpBeforeSave(const KTCMBackupSettings &settings) const;
    // Asks for the backup of the file just written by a deliberate save
    // (none when backups are off, which also forgets the earlier copy).
    void backUpAfterSave(const QString &target, const KTCMBackupSettings &settings) const;
    // The book changed against its file: when the file is the last
    // deliberate save and the book has no copy of it yet, a snapshot of it
    // is taken on the worker for the backup before the next save.
    void bookChanged() const;
    // The file on disk is not what the book last wrote or read (another
    // program's write): the copies the book has of it are of no use.
    void forgetSavedCopy() const;
    // Held around the save's write into the book's file.
    std::unique_lock<std::mutex> holdForWrite() const { return m_queue->holdForWrite(); }
    // True while copies asked for are still to be made.
    bool busy() const { return m_queue->busy(); }
    // Blocks until the copies asked for so far are made.
    void waitForCopies() const { m_queue->waitForCopies(); }

private:
    const KTCMAddressBook &m_book;
    std::unique_ptr<KTCMBackupQueue> m_queue;
    // A copy (made, or asked for) of the file as the user last saved it,
    // and the file it is of; a snapshot is private and used up by the
    // backup it becomes.
    mutable QString m_savedCopy;
    mutable QString m_savedCopyOf;
    mutable bool m_savedCopyIsSnapshot = false;
};
