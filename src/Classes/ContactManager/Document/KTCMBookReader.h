// Reading an address book: the files an interrupted save left beside it,
// the version check, the password, the migration of older stores, the
// hand-off of imported formats to their reader, and the defaults a book just
// read is given.
#pragma once

#include "KTCMAddressBook.h"

#include <memory>
#include <utility>

class KTCMBookReader {
public:
    explicit KTCMBookReader(KTCMAddressBook &book) : m_book(book) {}

    // The reader of imported formats every book hands such files to.
    static void setImportReader(KTCMAddressBook::ImportReader reader);
    bool readFromFile(const QString &path, const QString &typeName, vp::Error *error);
    // Whether the store of path can be opened ahead of the read, away from
    // the main thread: a book of the current version in its own format,
    // with nothing an interrupted save left beside it. Asks nothing.
    static bool canOpenStoreAhead(const QString &path, const QString &typeName);
    // Opens the store of a current book into a new context of the model:
    // safe on any thread, as it touches nothing but the new context.
    static std::shared_ptr<vp::ManagedObjectContext> openStore(const QString &path,
                                                               std::shared_ptr<const vp::ObjectModel> model,
                                                               vp::Error *error);
    // A store opened ahead for the next read of its file; the read checks
    // its password and gives it its defaults as it does for its own.
    void useOpenedStore(std::shared_ptr<vp::ManagedObjectContext> context) { m_openedStore = std::move(context); }
    // True once after an opening where the user chose to clear every printed mark.
    bool takeClearPrintedRequest() { return std::exchange(m_clearPrintedAfterLoad, false); }

private:
    bool readNative(const QString &path, vp::Error *error);
    // Asks the delegate about each file an interrupted save left beside path
    // and restores or removes it as answered.
    void offerLeftovers(const QString &path);

    KTCMAddressBook &m_book;
    bool m_clearPrintedAfterLoad = false;
    std::shared_ptr<vp::ManagedObjectContext> m_openedStore;
};
