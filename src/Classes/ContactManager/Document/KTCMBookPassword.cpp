// Reading, asking for and changing the password of an address book.
#include "KTCMBookPassword.h"

#include "ContactXML.h"
#include "KTCMAddressBook.h"
#include "KTCMBookFile.h"
#include "KTCMPasswordHash.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/Migration/KTMigrationUtilities.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QFileInfo>

namespace {

// The error for a password question that ended without an answer.
vp::Error passwordError(const QString &displayName)
{
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), 3000,
                     KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("can't read file")), displayName),
                     {{QString::fromLatin1(vp::LocalizedFailureReasonKey), QString(QLatin1String(""))}});
}

} // namespace

QString KTCMBookPassword::passwordStringOfFile(const QString &path)
{
    // An unreadable file and a book without a password both give an empty string here;
    // offerLeftovers uses the optional form to tell them apart.
    return passwordStringOfWholeFile(path).value_or(QString());
}

std::optional<QString> KTCMBookPassword::passwordStringOfWholeFile(const QString &path)
{
    int fileVersion = -1;
    if (!KTMigrationUtilities::checkVersion(path, KTCMAddressBook::CurrentVersion, &fileVersion, nullptr))
        return std::nullopt;
    // A version still negative after the check is read with the latest model, just as readNative
    // opens such a file without migrating it.
    auto model = fileVersion < 0 ? KTCMContactListMigrationManager::latestManagedObjectModel()
                                 : KTCMContactListMigrationManager::managedObjectModelForVersion(fileVersion);
    if (!model)
        return std::nullopt;
    vp::ManagedObjectContext ctx(model);
    vp::StoreOptions options;
    // Read-only, since the file may be a leftover or a copy that is only being examined.
    options.readOnly = true;
    options.ignoreModelVersion = true;
    if (!ctx.addStore(vp::StoreType::SQLite, path, options, nullptr))
        return std::nullopt;
    return passwordStringOfContext(ctx);
}

QString KTCMBookPassword::passwordStringOfContext(vp::ManagedObjectContext &context)
{
    // The first non-empty password wins; a root record without one does not end the search.
    for (vp::ManagedObject *o : context.fetch(ContactXML::entityName())) {
        const auto *root = dynamic_cast<const ContactXML *>(o);
        const QString p = root ? root->password() : QString();
        if (!p.isEmpty())
            return p;
    }
    return {};
}

bool KTCMBookPassword::checkPassword(const QString &path, vp::Error *error)
{
    // The revert test comes first, so a revert does not open the file a second time just for its
    // password.
    return m_book.file().isInRevert() || checkStoredPassword(passwordStringOfFile(path), path, error);
}

bool KTCMBookPassword::checkStoredPassword(const QString &stored, const QString &path, vp::Error *error)
{
    if (m_book.file().isInRevert())
        return true;
    if (stored.isEmpty())
        return true;
    const QString name = QFileInfo(path).completeBaseName();
    // A password value this program would not write: the book is damaged,
    // and no attempt is made with its parameters.
    if (!KTCMPasswordHash::isWellFormed(stored)) {
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError,
                               KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("can't read file")), name),
                               {{QString::fromLatin1(vp::LocalizedFailureReasonKey),
                                 QStringLiteral("The password of the address book is damaged.")}});
        return false;
    }
    // This compares stored values, not typed text, so a file holding any other stored value still
    // asks. It follows the form check, so a damaged value is refused even if it equals the
    // answered one.
    if (!m_answeredPassword.isEmpty() && stored == m_answeredPassword)
        return true;
    KTCMAddressBookDelegate *delegate = m_book.delegate();
    // A wrong entry asks again without limit; only a match or a missing answer ends the loop.
    // Without a delegate the answer is missing at once, so a protected book fails to open rather
    // than looping. A match is not remembered here: the caller does that with setAnsweredPassword,
    // as offerLeftovers does.
    for (;;) {
        const std::optional<QString> entry = delegate ? delegate->askPassword(name) : std::nullopt;
        if (!entry) {
            if (error)
                *error = passwordError(name);
            return false;
        }
        if (KTCMPasswordHash::verify(*entry, stored))
            return true;
    }
}

// Reads the file on disk, while storedPassword reads the root record in memory, so the two can
// differ between changePassword and the next save. Each call for a book with a path opens its
// store again.
bool KTCMBookPassword::hasPassword() const
{
    const QString path = m_book.file().path();
    return !path.isEmpty() && !passwordStringOfFile(path).isEmpty();
}

QString KTCMBookPassword::storedPassword() const
{
    const ContactXML *r = m_book.root();
    return r ? r->password() : QString();
}

void KTCMBookPassword::changePassword(const QString &password)
{
    ContactXML *r = m_book.root();
    if (!r)
        return;
    // Kept out of the undo history, so undoing later edits does not bring the former password
    // back.
    m_book.undoManager()->performWithoutUndoRegistration(
        [&] { r->setValueForKey(KTCMPasswordHash::hash(password), QStringLiteral("password")); });
    // With no undo step registered for it, the change is reported here by hand.
    m_book.updateChangeCount(KTCMUndoManager::ChangeDone);
}
