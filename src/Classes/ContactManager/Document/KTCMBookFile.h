// The file of an open address book and how far the book differs from it:
// its path (none for an untitled, migrated or imported book), the name shown
// without one, the document's identity, the count of unsaved changes, whether
// an autosave wrote the file last, and the file's stamp for noticing another
// program's write.
#pragma once

#include "KTCMUndoManager.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

class KTCMBookFile {
public:
    KTCMBookFile() : m_documentUUID(QUuid::createUuid()) {}

    QString path() const { return m_path; }
    // The file name without its extension, the migrated name, or "Untitled".
    QString displayName() const;
    QString migratedDisplayName() const { return m_migratedDisplayName; }
    bool wasMigrated() const { return m_wasMigrated; }
    bool isNewDocument() const { return m_isNewDocument; }
    void setIsNewDocument(bool on) { m_isNewDocument = on; }
    bool isInRevert() const { return m_isInRevert; }
    void setIsInRevert(bool on) { m_isInRevert = on; }
    QUuid documentUUID() const { return m_documentUUID; }

    // The book was read from a file it will not write to (an older store or
    // an imported format): it is named after that file and has none of its own.
    void adoptForeignFile(const QString &foreignPath);
    // The book's own file, read just now.
    void adoptOwnFile(const QString &path);
    // Turns a book just read into an untitled copy `name`: no file, a new
    // document identity, unsaved (the first save asks for a place).
    void makeUntitledCopy(const QString &name);
    // A book read from a backup copy takes the place of the book of `ownPath`:
    // later saves write there, and it counts as changed against that file
    // (which keeps its autosave state, so the next backup is still of the
    // last deliberate save).
    void adoptFileAfterRestore(const QString &ownPath, bool fileHoldsAutosave);
    // After a write to target: a Save As makes it the book's file with a new identity.
    void didSave(const QString &target, bool saveAs, bool autosave);

    bool isEdited() const { return m_changeCount != 0; }
    int changeCount() const { return m_changeCount; }
    void setChangeCount(int count) { m_changeCount = count; }
    // Counts the book as changed against its file (at least one change).
    void markUnsaved() { m_changeCount = qMax(m_changeCount, 1); }
    void countChange(KTCMUndoManager::ChangeKind kind);
    // The file was written last by an autosave (not by the user's save).
    bool holdsAutosave() const { return m_fileHoldsAutosave; }

    // True when the file was written by someone else since we read or wrote it.
    bool changedOnDisk() const;

private:
    void rememberStamp();

    QString m_path;
    QString m_migratedDisplayName;
    QUuid m_documentUUID;
    bool m_wasMigrated = false;
    bool m_isNewDocument = false;
    bool m_isInRevert = false;
    bool m_fileHoldsAutosave = false;
    int m_changeCount = 0;
    QDateTime m_fileModified;
    qint64 m_fileSize = -1;
};
