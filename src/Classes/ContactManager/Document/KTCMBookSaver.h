// Saving an address book: the autosave gate, the check for a file changed by
// another program, the free-space check, the backups before and after, the
// window layout, shown-item lists, password form and metadata written into
// the store, and the write itself (in place, or a whole new file replacing
// the old one atomically).
#pragma once

#include "KTCMAddressBook.h"

class KTCMBookSaver {
public:
    explicit KTCMBookSaver(KTCMAddressBook &book) : m_book(book) {}

    bool save(KTCMAddressBook::SaveOperation op, const QString &path, vp::Error *error,
              const std::optional<QString> &newPassword);
    // The save's estimate of the file size, for the free-space check.
    quint64 detectedFileSize() const;

private:
    void reflectDisplayAddressItemLists();
    // Writes the store to target; wholeFile writes every object as a new file.
    bool writeStore(const QString &target, bool wholeFile, vp::Error *error);

    KTCMAddressBook &m_book;
};
