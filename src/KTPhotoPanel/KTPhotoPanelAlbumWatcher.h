// Watches the photo panel's album folders, so that photos added to or
// removed from a shown folder, and folders that come or go, show at once;
// and the photos of the shown album that could not be read yet, so that a
// photo still being written when its folder changed shows once it is whole.
#pragma once

#include "KTPhotoPanel/PhotoLibrary.h"

#include <QObject>

#include <functional>
#include <vector>

class QFileSystemWatcher;

class KTPhotoPanelAlbumWatcher {
public:
    // `changed` hears the folder that changed; the watcher is a child of `owner`.
    KTPhotoPanelAlbumWatcher(QObject *owner, std::function<void(const QString &folder)> changed);

    // Watches these albums' folders (and their children's) instead of the former ones.
    void watchAlbums(const std::vector<PhotoAlbum> &albums);
    // Watches these files instead of the former ones; a change of one is
    // heard as a change of its folder.
    void watchFiles(const QStringList &files);

private:
    void add(const std::vector<PhotoAlbum> &albums);

    QFileSystemWatcher *m_watcher;
};
