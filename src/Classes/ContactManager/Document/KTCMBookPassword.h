// The password of an address book: reading the stored value of a file or a
// context, asking the user (through the book's delegate) until the answer
// matches, the value already answered for while a backup is read, and
// storing a new password on the book's root record.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

#include <optional>

class KTCMAddressBook;

namespace vp {
class ManagedObjectContext;
}

class KTCMBookPassword {
public:
    explicit KTCMBookPassword(KTCMAddressBook &book) : m_book(book) {}

    // The stored password value of the book at path ("" when it has none or cannot be read).
    static QString passwordStringOfFile(const QString &path);
    // The same, read from the whole store (every record read as a book's open
    // reads it); none when the file is no book or is damaged.
    static std::optional<QString> passwordStringOfWholeFile(const QString &path);
    // The stored password of an open context ("" when there is none).
    static QString passwordStringOfContext(vp::ManagedObjectContext &context);

    // Asks for the password of the file at path (nothing during a revert).
    bool checkPassword(const QString &path, vp::Error *error);
    // Asks for the password of the book at path until it matches stored
    // (nothing to ask when stored is empty); false when the user gives up.
    bool checkStoredPassword(const QString &stored, const QString &path, vp::Error *error);
    // The stored password value the user has answered for already (the open
    // book's, while one of its backups is read): a file holding that same
    // value asks nothing; any other protected file asks for its own password.
    void setAnsweredPassword(const QString &stored) { m_answeredPassword = stored; }

    // The book's file on disk is protected.
    bool hasPassword() const;
    QString storedPassword() const;
    // Stores a new password on the root (empty removes it); marks the book edited.
    void changePassword(const QString &password);

private:
    KTCMAddressBook &m_book;
    QString m_answeredPassword;
};
