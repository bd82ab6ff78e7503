// Saving an address book: the autosave gate, backups before and after, the
// check for a file changed by another program, the free-space check, the
// window layout, shown-item lists, password form and metadata written into
// the store, and the write itself.
#include "KTCMBookSaver.h"

#include "KTCMBookBackups.h"
#include "KTCMBookFile.h"
#include "KTCMContactDefaults.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMModelSupport.h"
#include "KTCMPasswordHash.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Store/StoreMigration.h"
#include "KTCMShownItemLists.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

vp::Error saveError(long code, const QString &text, const QString &path)
{
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), code, text,
                     {{QString::fromLatin1(vp::FilePathErrorKey), path}});
}

QString versionString()
{
    const QString v = vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString();
    return v.isEmpty() ? QCoreApplication::applicationVersion() : v;
}

bool isUserSave(KTCMAddressBook::SaveOperation op)
{
    return op == KTCMAddressBook::SaveOperation::Save || op == KTCMAddressBook::SaveOperation::SaveAs;
}

} // namespace

quint64 KTCMBookSaver::detectedFileSize() const
{
    const vp::ManagedObjectContext *context = m_book.managedObjectContext();
    const qint64 c = m_book.contacts().size();
    const qint64 g = context ? context->fetch(GroupInfItem::entityName()).size() : 0;
    const qint64 sum = c * 10000 + g * 1500 - 9400;
    return sum <= 0 ? 0 : quint64(double(sum) * 1.5);
}

bool KTCMBookSaver::save(KTCMAddressBook::SaveOperation op, const QString &path, vp::Error *error,
                         const std::optional<QString> &newPassword)
{
    using SaveOperation = KTCMAddressBook::SaveOperation;
    vp::ManagedObjectContext *context = m_book.managedObjectContext();
    KTCMAddressBookDelegate *delegate = m_book.delegate();
    KTCMBookFile &file = m_book.file();
    if (!context) {
        if (error)
            *error = saveError(3072, QStringLiteral("Nothing to save."), path);
        return false;
    }
    const bool autosave = op == SaveOperation::Autosave || op == SaveOperation::ClosingAutosave;
    if (op == SaveOperation::Autosave && delegate && delegate->isEditing()) {
        if (error)
            *error = saveError(3072, QStringLiteral("The autosave waits for the edit to end."), file.path());
        return false;
    }
    if (delegate)
        delegate->commitEditing();
    const QString target = op == SaveOperation::SaveAs ? QFileInfo(path).absoluteFilePath() : file.path();
    if (target.isEmpty()) {
        if (error)
            *error = saveError(3072, QStringLiteral("The book has no file yet."), path);
        return false;
    }
    const QString name = QFileInfo(target).fileName();

    // A file changed by another program since we read or wrote it. When the
    // user overwrites it, the book is written whole as a new file: the other
    // program's rows would clash with ours.
    const bool changedOnDisk = target == file.path() && file.changedOnDisk();
    if (changedOnDisk && !(delegate && delegate->confirmOverwriteChangedFile(file.displayName()))) {
        if (error)
            *error = saveError(3072,
                               KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("Save Conflict Message")), name),
                               target);
        return false;
    }
    // Enough room for the new file.
    const QStorageInfo volume(QFileInfo(target).absolutePath());
    if (volume.isValid() && quint64(volume.bytesAvailable()) < detectedFileSize()) {
        if (error)
            *error = saveError(640,
                               KTCMAddressBook::formatted(
                                   vp::localizedString(QStringLiteral("Save Not Enough Space 10_5")), name) +
                                   QLatin1Char('\n') + vp::localizedString(QStringLiteral("Save Not Enough Space Msg 10_5")),
                               target);
        return false;
    }

    // A book written whole to another file than the one it was read from
    // (a restored version, Save As) takes the rows it left there first: the
    // backups below may replace that file.
    if (vp::PersistentStore *store = context->store();
        store && (store->path() != target || changedOnDisk) && !context->loadDeferredObjects(error))
        return false;

    // Backup before: the book's file as the user last saved it.
    const KTCMBackupSettings settings = KTCMBackupSettings::fromUserDefaults();
    if (changedOnDisk)
        m_book.backups().forgetSavedCopy();
    const bool madeBefore =
        (isUserSave(op) || op == SaveOperation::ClosingAutosave) && m_book.backups().backUpBeforeSave(settings);

    // What the store holds besides the contacts' own edits.
    m_book.undoManager()->performWithoutUndoRegistration([&] {
        if (delegate)
            if (const std::optional<KTCMWindowState> state = delegate->windowState())
                KTCMWindowStatus::saveWindowStatus(context, *state);
        reflectDisplayAddressItemLists();
        if (ContactXML *r = m_book.root()) {
            const QString stored = r->password();
            const QString value = op == SaveOperation::SaveAs && newPassword ? KTCMPasswordHash::hash(*newPassword)
                                                                              : KTCMPasswordHash::upgraded(stored);
            if (value != stored)
                r->setValueForKey(value, QStringLiteral("password"));
        }
        context->setMetadataValue(QStringLiteral("Version"), KTCMAddressBook::CurrentVersion);
        context->setMetadataValue(QStringLiteral("SavedVarnoVersion"), versionString());
        context->processPendingChanges();
    });

    {
        // Not while a backup copy still reads the file.
        const std::unique_lock<std::mutex> hold = m_book.backups().holdForWrite();
        if (!writeStore(target, changedOnDisk, error))
            return false;
    }

    file.didSave(target, op == SaveOperation::SaveAs, autosave);
    if (m_book.backsUpWrittenFile() && (isUserSave(op) || (op == SaveOperation::ClosingAutosave && madeBefore)))
        m_book.backups().backUpAfterSave(target, settings);
    return true;
}

void KTCMBookSaver::reflectDisplayAddressItemLists()
{
    // Only lists that differ from what the store holds are written, so a
    // save after one edit touches one contact, not all of them. A working
    // list never built is the stored one. An absent list is written unless
    // its working list is the default the open gives every absent list (a
    // book made by another program leaves most of them out): the next open
    // gives it that list again, and writing it would change every contact
    // of such a book at its first save.
    KTCMModel::StampingSuspender stamping;
    const QStringList openDefault = KTCMContactDefaults::defaultDisplayAddressItemList();
    for (ContactXMLItem *c : m_book.contacts())
        for (int loc = 0; loc < 3; ++loc) {
            const bool stored = c->primitiveValueForKey(ContactLocations::itemsOrderKey(loc)).isValid();
            if (stored && !KTCMShownItemLists::hasTmpDisplayAddressItemList(c, loc))
                continue;
            const QStringList shown = KTCMShownItemLists::currentDisplayAddressItemList(c, loc);
            if (!stored && shown == openDefault)
                continue;
            if (!stored || shown != ContactShownItems::displayAddressItemList(*c, loc))
                ContactShownItems::setDisplayAddressItemList(*c, loc, shown);
        }
}

bool KTCMBookSaver::writeStore(const QString &target, bool wholeFile, vp::Error *error)
{
    vp::ManagedObjectContext &context = *m_book.managedObjectContext();
    vp::PersistentStore *store = context.store();
    if (store && store->path() == target && !wholeFile)
        return context.save(error);

    // A whole new file (Save As, a book read from elsewhere, an overwrite of
    // a file another program changed): written beside the target, synced and
    // renamed over it, so a kill at any moment leaves the old file or the new
    // one.
    vp::StoreOptions options;
    options.sqliteJournalMode = QStringLiteral("DELETE");
    return vp::replaceStoreAtomically(context, target, vp::StoreType::SQLite, QString(), options, error);
}
