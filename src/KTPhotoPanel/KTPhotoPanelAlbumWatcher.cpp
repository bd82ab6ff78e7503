// Watches the photo panel's album folders.
#include "KTPhotoPanel/KTPhotoPanelAlbumWatcher.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

KTPhotoPanelAlbumWatcher::KTPhotoPanelAlbumWatcher(QObject *owner, std::function<void(const QString &)> changed)
    : m_watcher(new QFileSystemWatcher(owner))
{
    QObject::connect(m_watcher, &QFileSystemWatcher::directoryChanged, owner, [changed](const QString &dir) { changed(dir); });
    QObject::connect(m_watcher, &QFileSystemWatcher::fileChanged, owner,
                     [changed](const QString &file) { changed(QFileInfo(file).absolutePath()); });
}

void KTPhotoPanelAlbumWatcher::watchFiles(const QStringList &files)
{
    if (const QStringList watched = m_watcher->files(); !watched.isEmpty())
        m_watcher->removePaths(watched);
    if (!files.isEmpty())
        m_watcher->addPaths(files);
}

void KTPhotoPanelAlbumWatcher::watchAlbums(const std::vector<PhotoAlbum> &albums)
{
    if (const QStringList watched = m_watcher->directories(); !watched.isEmpty())
        m_watcher->removePaths(watched);
    add(albums);
}

void KTPhotoPanelAlbumWatcher::add(const std::vector<PhotoAlbum> &albums)
{
    for (const PhotoAlbum &album : albums) {
        if (QFileInfo(album.identifier).isDir())
            m_watcher->addPath(album.identifier);
        add(album.children);
    }
}
