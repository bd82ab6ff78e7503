/*
 * Collects matching files by walking folders breadth first from a set of roots, so shallow folders
 * are read before deep ones when a limit stops the search. The roots come from a lock-protected
 * override or, when that is empty, from the home folder and the user's existing media folders.
 */
#include "KTStartPanel/KTStartPanelDocumentSearch.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <deque>
#include <utility>

namespace KTStartPanelDocumentSearch {

namespace {
QMutex overrideLock;
QStringList &overrideRoots()
{
    static QStringList list;
    return list;
}
} // namespace

QStringList defaultRoots()
{
    QStringList list{QDir::homePath()};
    const QString user = qEnvironmentVariable("USER");
    if (!user.isEmpty())
        for (const QString &media : {QStringLiteral("/media/"), QStringLiteral("/run/media/")})
            if (QFileInfo(media + user).isDir())
                list << media + user;
    return list;
}

void setRootsOverride(const QStringList &list)
{
    QMutexLocker lock(&overrideLock);
    overrideRoots() = list;
}

QStringList roots()
{
    // The lock covers both the test and the copy, so the override cannot change between them.
    QMutexLocker lock(&overrideLock);
    return overrideRoots().isEmpty() ? defaultRoots() : overrideRoots();
}

QStringList findFiles(const QStringList &rootList, const QString &extensionPart, const Limits &limits)
{
    QStringList found;
    QSet<QString> seenFiles;
    QSet<QString> seenFolders;
    std::deque<std::pair<QString, int>> pending;
    for (const QString &root : rootList) {
        // Canonical paths make two spellings of a root equal for seenFolders; a root that does not
        // exist gives an empty path and is dropped.
        const QString real = QFileInfo(root).canonicalFilePath();
        if (!real.isEmpty())
            pending.emplace_back(real, 0);
    }
    int folders = 0;
    while (!pending.empty() && folders < limits.maxFolders && found.size() < limits.maxFiles) {
        auto [folder, depth] = pending.front();
        pending.pop_front();
        // Tested when taken from the queue, so a folder queued twice does not count twice towards
        // maxFolders.
        if (seenFolders.contains(folder))
            continue;
        seenFolders.insert(folder);
        ++folders;
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
        for (const QFileInfo &entry : entries) {
            if (entry.fileName().startsWith(QLatin1Char('.')))
                continue;
            if (entry.isDir()) {
                // With maxDepth 12, a folder at depth 11 queues its subfolders at 12; those are
                // read but queue nothing further.
                if (!entry.isSymLink() && depth < limits.maxDepth)
                    pending.emplace_back(entry.absoluteFilePath(), depth + 1);
                continue;
            }
            // A substring test, so "vrb" matches "vrb29" and "VRB10" alike.
            if (!entry.isFile() || !entry.suffix().contains(extensionPart, Qt::CaseInsensitive))
                continue;
            // Links to files are resolved, so a file and a link to it give one result.
            const QString real = entry.canonicalFilePath();
            if (real.isEmpty() || seenFiles.contains(real))
                continue;
            seenFiles.insert(real);
            found << real;
            // Leaves this folder at once; the outer condition then ends the walk.
            if (found.size() >= limits.maxFiles)
                break;
        }
    }
    return found;
}

} // namespace KTStartPanelDocumentSearch
