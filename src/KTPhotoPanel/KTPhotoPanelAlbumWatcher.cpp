// Watches the photo panel's album folders.
#include "KTPhotoPanel/KTPhotoPanelAlbumWatcher.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

KTPhotoPanelAlbumWatcher::KTPhotoPanelAlbumWatcher(QObject *owner, std::function<void(const QString &)> changed)
    : m_watcher(new QFileSystemWatcher(owner))
{
    QObject::connect(m_watcher, &QFileSystemWatcher::directoryChanged, owner,
                     [changed = std::move(changed)](const QString &dir) { changed(dir); });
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
