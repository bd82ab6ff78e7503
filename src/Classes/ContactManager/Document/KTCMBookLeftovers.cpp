// Files an interrupted save left beside a book: the old book moved aside by an
// earlier version of the save (".<name>.replaced") or a new book written under
// a temporary name that never got renamed. At the next open each is offered
// back to the user; nothing is removed unless the user says so.
#include "KTCMBookReader.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Store/Store.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QStringList &sideFileSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return suffixes;
}

// A leftover is whole when its store opens with its metadata and no rollback
// journal of an unfinished write lies beside it.
bool isWholeStore(const QString &path)
{
    const QFileInfo journal(path + QStringLiteral("-journal"));
    if (journal.exists() && journal.size() > 0)
        return false;
    return bool(vp::PersistentStore::metadataForStoreAtPath(path));
}

void removeWithSideFiles(const QString &path)
{
    QFile::remove(path);
    for (const QString &suffix : sideFileSuffixes())
        QFile::remove(path + suffix);
}

} // namespace

void KTCMBookReader::offerLeftovers(const QString &path)
{
    KTCMAddressBookDelegate *delegate = m_book.delegate();
    if (!delegate)
        return;
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString name = QFileInfo(target).completeBaseName();
    for (const QString &leftover : vp::FileIO::leftoversBeside(target)) {
        const bool whole = isWholeStore(leftover);
        switch (delegate->askAboutLeftover(name, whole)) {
        case KTCMLeftoverChoice::Restore:
            if (!whole)
                break;
            for (const QString &suffix : sideFileSuffixes())
                QFile::remove(leftover + suffix);
            // The book's own rollback journal belongs to the file replaced now.
            for (const QString &suffix : sideFileSuffixes())
                QFile::remove(target + suffix);
            if (vp::FileIO::renameOver(leftover, target))
                return; // the book is the restored file; older leftovers stay for a later open
            break;
        case KTCMLeftoverChoice::Discard:
            removeWithSideFiles(leftover);
            break;
        case KTCMLeftoverChoice::Keep:
            break;
        }
    }
}
