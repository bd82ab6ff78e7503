// Reading an address book: the files an interrupted save left beside it,
// the version check, the password, the migration of older stores, the
// hand-off of imported formats to their reader, and the defaults a book just
// read is given.
#pragma once

#include "KTCMAddressBook.h"
#include "KTCMItemDefaultsSteps.h"

#include <memory>
#include <utility>

class KTCMBookReader {
public:
    explicit KTCMBookReader(KTCMAddressBook &book) : m_book(book) {}

    // The reader of imported formats every book hands such files to.
    static void setImportReader(KTCMAddressBook::ImportReader reader);
    bool readFromFile(const QString &path, const QString &typeName, vp::Error *error);
    // True once after an opening where the user chose to clear every printed mark.
    bool takeClearPrintedRequest() { return std::exchange(m_clearPrintedAfterLoad, false); }
    // Whether the read left the contacts in the file (KTCMAddressBook::setLoadsContactsLater),
    // and whether they are in since.
    bool leftContactsInFile() const { return m_leftContacts; }
    bool contactsAreRead() const { return m_contactsRead; }
    // The entities left in the file with the contacts and read with them.
    static const QStringList &contactEntities();
    // What a read gives the contacts, run once they are in when it left them.
    void setupContactDefaults();
    // After they are in: the offer to clear printed marks, and the slices of
    // their items' defaults begin.
    void contactsDidLoad();
    // The item defaults still given in slices, given now.
    void finishItemDefaults();

private:
    bool readNative(const QString &path, vp::Error *error);
    // Asks the delegate once about the files interrupted saves left beside
    // path and restores or removes them as answered. A protected book's
    // password is asked first; false when it is not given.
    bool offerLeftovers(const QString &path, vp::Error *error);

    KTCMAddressBook &m_book;
    bool offerClearPrinted();
    // The defaults of the contacts' items, given when those are read; held
    // slices begin with contactsDidLoad.
    void setupItemDefaults(KTCMItemDefaultsSteps::Slices slices = KTCMItemDefaultsSteps::Slices::Now);

    std::unique_ptr<KTCMItemDefaultsSteps> m_itemDefaults;
    bool m_clearPrintedAfterLoad = false;
    bool m_leftContacts = false;
    bool m_contactsRead = false;
};
