// Reading an address book: the files an interrupted save left beside it,
// the version check, the password, the migration of older stores, the
// hand-off of imported formats to their reader, and the defaults a book just
// read is given.
#pragma once

#include "KTCMAddressBook.h"

#include <utility>

class KTCMBookReader {
public:
    explicit KTCMBookReader(KTCMAddressBook &book) : m_book(book) {}

    // The reader of imported formats every book hands such files to.
    static void setImportReader(KTCMAddressBook::ImportReader reader);
    bool readFromFile(const QString &path, const QString &typeName, vp::Error *error);
    // True once after an opening where the user chose to clear every printed mark.
    bool takeClearPrintedRequest() { return std::exchange(m_clearPrintedAfterLoad, false); }

private:
    bool readNative(const QString &path, vp::Error *error);
    // Asks the delegate once about the files interrupted saves left beside
    // path and restores or removes them as answered. A protected book's
    // password is asked first; false when it is not given.
    bool offerLeftovers(const QString &path, vp::Error *error);

    KTCMAddressBook &m_book;
    bool m_clearPrintedAfterLoad = false;
};
