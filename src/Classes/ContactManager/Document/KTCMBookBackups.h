// The backups a save of an address book makes: before the write, a copy of
// the file as the user last saved it (an autosave's file is passed over for
// the copy of the last deliberate save), and after a deliberate save a copy
// of the new file, filed under the book's store identifier.
#pragma once

#include "KTCMBackup.h"

#include <QString>

class KTCMAddressBook;

class KTCMBookBackups {
public:
    explicit KTCMBookBackups(const KTCMAddressBook &book) : m_book(book) {}

    // The identifier the book's backups are filed under: its store's id
    // (empty before the book has a store).
    QString backupIdentifier() const;
    // Backs up the book's file as last saved by the user; true when a copy was made.
    bool backUpBeforeSave(const KTCMBackupSettings &settings) const;
    // Backs up the file just written.
    void backUpAfterSave(const QString &target, const KTCMBackupSettings &settings) const;

private:
    const KTCMAddressBook &m_book;
};
