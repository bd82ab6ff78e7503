// The backups before and after a save of an address book.
#include "KTCMBookBackups.h"
#include "KTCMBookFile.h"

#include "KTCMAddressBook.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Store/Store.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

// m_savedCopy is the copy holding the last deliberate save, m_savedCopyOf the book file it was
// made from, and m_savedCopyIsSnapshot tells a one-use snapshot from the lasting "_$lastSaved"
// copy. The three are set and cleared together.
KTCMBookBackups::KTCMBookBackups(const KTCMAddressBook &book)
    : m_book(book), m_queue(std::make_unique<KTCMBackupQueue>())
{
    m_queue->setFailureHandler([this](const QString &target) {
        // A copy of the last save that was not made: the next backup before
        // a save reads the file itself.
        if (target == m_savedCopy) {
            m_savedCopy.clear();
            m_savedCopyOf.clear();
            m_savedCopyIsSnapshot = false;
        }
        if (KTCMAddressBookDelegate *delegate = m_book.delegate())
            delegate->backupCouldNotBeMade(target);
    });
}

KTCMBookBackups::~KTCMBookBackups()
{
    forgetSavedCopy();
}

QString KTCMBookBackups::backupIdentifier() const
{
    const vp::ManagedObjectContext *context = m_book.managedObjectContext();
    const vp::PersistentStore *store = context ? context->store() : nullptr;
    return store ? store->identifier() : QString();
}

void KTCMBookBackups::forgetSavedCopy() const
{
    // The removal is queued, not done here, because the copy that creates the snapshot may still
    // be waiting. A "_$lastSaved" copy is only forgotten and stays on disk.
    if (m_savedCopyIsSnapshot && !m_savedCopy.isEmpty())
        m_queue->enqueue({m_savedCopy, QString(), false, false});
    m_savedCopy.clear();
    m_savedCopyOf.clear();
    m_savedCopyIsSnapshot = false;
}

// Snapshots the file as last saved, before a later write replaces it. Once a copy of this path is
// known, further calls return early; a file holding an autosave is no longer the user's save and
// is not taken.
void KTCMBookBackups::bookChanged() const
{
    const QString path = m_book.file().path();
    if (path.isEmpty() || m_savedCopyOf == path || m_book.file().holdsAutosave())
        return;
    const KTCMBackupSettings settings = KTCMBackupSettings::fromUserDefaults();
    const QString id = backupIdentifier();
    if (!settings.backup || id.isEmpty() || !QFileInfo(path).isFile())
        return;
    forgetSavedCopy();
    const QString snapshot = QDir(KTCMBackup::bookBackupFolder(settings, id))
                                 .filePath(QStringLiteral(".snapshot-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    m_queue->enqueue({path, snapshot, true, false});
    // Recorded before the copy exists: the queue's order puts any use of it later, and the failure
    // handler clears the fields if it fails.
    m_savedCopy = snapshot;
    m_savedCopyOf = path;
    m_savedCopyIsSnapshot = true;
}

// Takes the first source available: the known copy, the "_$lastSaved" copy if the file holds an
// autosave, then the file itself. True means a copy was queued, not that it was made. A missing
// known copy is dropped only while the queue is idle, since one still waiting would look missing
// too.
bool KTCMBookBackups::backUpBeforeSave(const KTCMBackupSettings &settings) const
{
    const QString path = m_book.file().path();
    const QString id = backupIdentifier();
    if (path.isEmpty() || !settings.backup || id.isEmpty())
        return false;
    const QString folder = KTCMBackup::bookBackupFolder(settings, id);
    const QString target = QDir(folder).filePath(KTCMBackup::backupName(path, true, settings.backupLimit, vp::Clock::now()));
    // A copy made and gone since (removed by hand) is of no use.
    if (!m_savedCopy.isEmpty() && !m_queue->busy() && !QFileInfo(m_savedCopy).isFile())
        forgetSavedCopy();
    if (m_savedCopyOf == path && !m_savedCopy.isEmpty()) {
        m_queue->enqueue({m_savedCopy, target, false, m_savedCopyIsSnapshot});
        // The queued move takes the snapshot away, so it cannot serve a second save.
        if (m_savedCopyIsSnapshot) {
            m_savedCopy.clear();
            m_savedCopyOf.clear();
            m_savedCopyIsSnapshot = false;
        }
        return true;
    }
    if (m_book.file().holdsAutosave()) {
        const QString lastSaved = QDir(folder).filePath(KTCMBackup::backupName(path, false, settings.backupLimit, {}));
        if (QFileInfo(lastSaved).isFile()) {
            m_queue->enqueue({lastSaved, target, false, false});
            return true;
        }
    }
    if (!QFileInfo(path).isFile())
        return false;
    // No copy of the file yet: it is read before the save writes into it.
    m_queue->enqueue({path, target, true, false});
    return true;
}

void KTCMBookBackups::backUpAfterSave(const QString &target, const KTCMBackupSettings &settings) const
{
    // Clears the snapshot flag as well, so the copy recorded below is later copied, not moved. On
    // the next save "_$lastSavedBook.ext" is queued to "_$Book.ext" before the new file replaces
    // it, which keeps the older state.
    forgetSavedCopy();
    const QString id = backupIdentifier();
    if (!settings.backup || id.isEmpty() || !QFileInfo(target).isFile())
        return;
    const QString copy = QDir(KTCMBackup::bookBackupFolder(settings, id)).filePath(KTCMBackup::backupName(target, false, settings.backupLimit, {}));
    m_queue->enqueue({target, copy, true, false});
    m_savedCopy = copy;
    m_savedCopyOf = target;
}
