// The backups before and after a save of an address book.
#include "KTCMBookBackups.h"
#include "KTCMBookFile.h"

#include "KTCMAddressBook.h"

#include "Platform/Store/Store.h"

#include <QDir>
#include <QFileInfo>

QString KTCMBookBackups::backupIdentifier() const
{
    const vp::ManagedObjectContext *context = m_book.managedObjectContext();
    const vp::PersistentStore *store = context ? context->store() : nullptr;
    return store ? store->identifier() : QString();
}

bool KTCMBookBackups::backUpBeforeSave(const KTCMBackupSettings &settings) const
{
    const QString path = m_book.file().path();
    if (path.isEmpty())
        return false;
    QString source = path;
    const QString folder = KTCMBackup::bookBackupFolder(settings, backupIdentifier());
    if (m_book.file().holdsAutosave() && !folder.isEmpty()) {
        const QString lastSaved = QDir(folder).filePath(KTCMBackup::backupName(path, false, settings.backupLimit, {}));
        if (QFileInfo(lastSaved).isFile())
            source = lastSaved;
    }
    return !KTCMBackup::backUpFile(source, path, backupIdentifier(), true, settings).isEmpty();
}

void KTCMBookBackups::backUpAfterSave(const QString &target, const KTCMBackupSettings &settings) const
{
    KTCMBackup::backUpFile(target, target, backupIdentifier(), false, settings);
}
