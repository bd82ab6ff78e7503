// The file of an address book, its shown name and its changed state.
#include "KTCMBookFile.h"

#include "Platform/Foundation/Bundle.h"

#include <QFileInfo>

// Keeps the book's path, shown name, change count and file stamp in step as it is read, copied,
// restored or saved. Adopting an own file, restoring and saving each end up stamping whatever
// m_path names, so the path has to be set first. changedOnDisk later compares the disk with that
// stamp.
QString KTCMBookFile::displayName() const
{
    if (!m_path.isEmpty())
        return QFileInfo(m_path).completeBaseName();
    if (!m_migratedDisplayName.isEmpty())
        return m_migratedDisplayName;
    return vp::localizedString(QStringLiteral("Untitled"));
}

void KTCMBookFile::adoptForeignFile(const QString &foreignPath)
{
    m_migratedDisplayName = QFileInfo(foreignPath).completeBaseName();
    m_path.clear();
    m_wasMigrated = true;
}

void KTCMBookFile::adoptOwnFile(const QString &path)
{
    m_path = QFileInfo(path).absoluteFilePath();
    rememberStamp();
}

void KTCMBookFile::makeUntitledCopy(const QString &name)
{
    m_path.clear();
    m_migratedDisplayName = name;
    m_documentUUID = QUuid::createUuid();
    m_fileHoldsAutosave = false;
    // A count of 0 or below becomes 1, while a count of 5 stays 5.
    markUnsaved();
}

void KTCMBookFile::adoptFileAfterRestore(const QString &ownPath, bool fileHoldsAutosave)
{
    m_path = QFileInfo(ownPath).absoluteFilePath();
    m_migratedDisplayName.clear();
    m_wasMigrated = false;
    rememberStamp();
    m_fileHoldsAutosave = fileHoldsAutosave;
    markUnsaved();
}

void KTCMBookFile::didSave(const QString &target, bool saveAs, bool autosave)
{
    if (saveAs) {
        m_documentUUID = QUuid::createUuid();
        m_path = target;
        m_wasMigrated = false;
        m_migratedDisplayName.clear();
    }
    m_changeCount = 0;
    m_fileHoldsAutosave = autosave;
    rememberStamp();
}

void KTCMBookFile::countChange(KTCMUndoManager::ChangeKind kind)
{
    // The count is signed: undoing one step after a save gives -1, which still counts as edited,
    // and redoing it returns to 0.
    m_changeCount += kind == KTCMUndoManager::ChangeUndone ? -1 : 1;
}

void KTCMBookFile::rememberStamp()
{
    const QFileInfo info(m_path);
    m_fileModified = info.lastModified();
    m_fileSize = info.size();
}

bool KTCMBookFile::changedOnDisk() const
{
    if (m_path.isEmpty())
        return false;
    const QFileInfo info(m_path);
    // A file that is gone counts as unchanged here, not as another program's write.
    if (!info.exists())
        return false;
    return info.lastModified() != m_fileModified || info.size() != m_fileSize;
}
