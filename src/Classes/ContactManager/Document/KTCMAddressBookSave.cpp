// Saving an address book: the autosave gate, backups before and after, the
// check for a file changed by another program, the free-space check, the
// window layout, shown-item lists, password form and metadata written into
// the store, and the write itself.
#include "KTCMAddressBook.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMBackup.h"
#include "KTCMModelSupport.h"
#include "KTCMPasswordHash.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Store/StoreMigration.h"
#include "KTCMShownItemLists.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

quint64 KTCMAddressBook::detectedFileSize() const
{
    const qint64 c = contacts().size();
    const qint64 g = m_context ? m_context->fetch(GroupInfItem::entityName()).size() : 0;
    const qint64 sum = c * 10000 + g * 1500 - 9400;
    return sum <= 0 ? 0 : quint64(double(sum) * 1.5);
}

bool KTCMAddressBook::save(SaveOperation op, const QString &path, vp::Error *error,
                           const std::optional<QString> &newPassword)
{
    if (!m_context) {
        if (error)
            *error = saveError(3072, QStringLiteral("Nothing to save."), path);
        return false;
    }
    const bool autosave = op == SaveOperation::Autosave || op == SaveOperation::ClosingAutosave;
    if (op == SaveOperation::Autosave && m_delegate && m_delegate->isEditing()) {
        if (error)
            *error = saveError(3072, QStringLiteral("The autosave waits for the edit to end."), m_path);
        return false;
    }
    if (m_delegate)
        m_delegate->commitEditing();
    const QString target = op == SaveOperation::SaveAs ? QFileInfo(path).absoluteFilePath() : m_path;
    if (target.isEmpty()) {
        if (error)
            *error = saveError(3072, QStringLiteral("The book has no file yet."), path);
        return false;
    }
    const QString name = QFileInfo(target).fileName();

    // A file changed by another program since we read or wrote it. When the
    // user overwrites it, the book is written whole as a new file: the other
    // program's rows would clash with ours.
    const bool changedOnDisk = target == m_path && fileChangedOnDisk();
    if (changedOnDisk && !(m_delegate && m_delegate->confirmOverwriteChangedFile(displayName()))) {
        if (error)
            *error = saveError(3072, formatted(vp::localizedString(QStringLiteral("Save Conflict Message")), name), target);
        return false;
    }
    // Enough room for the new file.
    const QStorageInfo volume(QFileInfo(target).absolutePath());
    if (volume.isValid() && quint64(volume.bytesAvailable()) < detectedFileSize()) {
        if (error)
            *error = saveError(640,
                               formatted(vp::localizedString(QStringLiteral("Save Not Enough Space 10_5")), name) +
                                   QLatin1Char('\n') + vp::localizedString(QStringLiteral("Save Not Enough Space Msg 10_5")),
                               target);
        return false;
    }

    // Backup before: the book's file as the user last saved it.
    const KTCMBackupSettings settings = KTCMBackupSettings::fromUserDefaults();
    bool madeBefore = false;
    if (!m_path.isEmpty() && (isUserSave(op) || op == SaveOperation::ClosingAutosave)) {
        QString source = m_path;
        const QString folder = KTCMBackup::bookBackupFolder(settings, backupIdentifier());
        if (m_fileHoldsAutosave && !folder.isEmpty()) {
            const QString lastSaved =
                QDir(folder).filePath(KTCMBackup::backupName(m_path, false, settings.backupLimit, {}));
            if (QFileInfo(lastSaved).isFile())
                source = lastSaved;
        }
        madeBefore = !KTCMBackup::backUpFile(source, m_path, backupIdentifier(), true, settings).isEmpty();
    }

    // What the store holds besides the contacts' own edits.
    m_undo->performWithoutUndoRegistration([&] {
        if (m_delegate)
            if (const std::optional<KTCMWindowState> state = m_delegate->windowState())
                KTCMWindowStatus::saveWindowStatus(m_context.get(), *state);
        reflectDisplayAddressItemLists();
        if (ContactXML *r = root()) {
            const QString stored = r->valueForKey(QStringLiteral("password")).toString();
            const QString value = op == SaveOperation::SaveAs && newPassword ? KTCMPasswordHash::hash(*newPassword)
                                                                              : KTCMPasswordHash::upgraded(stored);
            if (value != stored)
                r->setValueForKey(value, QStringLiteral("password"));
        }
        m_context->setMetadataValue(QStringLiteral("Version"), CurrentVersion);
        m_context->setMetadataValue(QStringLiteral("SavedVarnoVersion"), versionString());
        m_context->processPendingChanges();
    });

    if (!writeStore(target, changedOnDisk, error))
        return false;

    if (op == SaveOperation::SaveAs) {
        m_documentUUID = QUuid::createUuid();
        m_path = target;
        m_wasMigrated = false;
        m_migratedDisplayName.clear();
    }
    m_changeCount = 0;
    m_fileHoldsAutosave = autosave;
    rememberFileStamp();
    if (isUserSave(op) || (op == SaveOperation::ClosingAutosave && madeBefore))
        KTCMBackup::backUpFile(target, target, backupIdentifier(), false, settings);
    return true;
}

void KTCMAddressBook::reflectDisplayAddressItemLists()
{
    // Only lists that differ from what the store holds are written, so a
    // save after one edit touches one contact, not all of them. A working
    // list never built is the stored one; an absent list is written even
    // when the shown list is empty.
    KTCMModel::StampingSuspender stamping;
    for (ContactXMLItem *c : contacts())
        for (int loc = 0; loc < 3; ++loc) {
            const bool stored = c->primitiveValueForKey(ContactXMLItem::itemsOrderKey(loc)).isValid();
            if (stored && !KTCMShownItemLists::hasTmpDisplayAddressItemList(c, loc))
                continue;
            const QStringList shown = KTCMShownItemLists::currentDisplayAddressItemList(c, loc);
            if (!stored || shown != c->displayAddressItemList(loc))
                c->setDisplayAddressItemList(loc, shown);
        }
}

bool KTCMAddressBook::writeStore(const QString &target, bool wholeFile, vp::Error *error)
{
    vp::PersistentStore *store = m_context->store();
    if (store && store->path() == target && !wholeFile)
        return m_context->save(error);

    // A whole new file (Save As, a book read from elsewhere, an overwrite of
    // a file another program changed): written beside the target, synced and
    // renamed over it, so a kill at any moment leaves the old file or the new
    // one.
    vp::StoreOptions options;
    options.sqliteJournalMode = QStringLiteral("DELETE");
    return vp::replaceStoreAtomically(*m_context, target, vp::StoreType::SQLite, QString(), options, error);
}
