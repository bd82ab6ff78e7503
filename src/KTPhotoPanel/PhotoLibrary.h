// The photo library the photo panel shows: albums of photo files. The desktop
// keeps no photo library of its own, so PicturesFolderLibrary reads the
// user's Pictures folder: the folder itself is the first album and each
// sub-folder (not hidden) an album under it.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

struct PhotoAlbum {
    QString identifier;  // the album's folder
    QString name;
    std::vector<PhotoAlbum> children;
};

class PhotoLibrary {
public:
    virtual ~PhotoLibrary() = default;
    // The album tree; safe to call off the main thread.
    virtual std::vector<PhotoAlbum> albums() const = 0;
    // The photo files of one album, by name; safe off the main thread.
    virtual QStringList photosInAlbum(const QString &identifier) const = 0;
};

class PicturesFolderLibrary : public PhotoLibrary {
public:
    // An empty root reads the user's XDG pictures folder.
    explicit PicturesFolderLibrary(QString root = {});
    QString root() const { return m_root; }
    std::vector<PhotoAlbum> albums() const override;
    QStringList photosInAlbum(const QString &identifier) const override;

private:
    QString m_root;
};

namespace PhotoLibraryImages {
// The photo file extensions, compared case-insensitively ("Jpg" counts).
const QStringList &acceptedExtensions();
bool isPhotoFile(const QString &path);
// A thumbnail that fits into side x side, decoded scaled and turned by its
// EXIF orientation; a null image (with a log line) for a file that is empty,
// corrupt, truncated or in CMYK colours.
QImage thumbnail(const QString &path, int side);
// The thumbnails of many photos, decoded on up to four threads; each entry
// as thumbnail() gives it, in the order of the paths.
std::vector<QImage> thumbnails(const QStringList &paths, int side);
} // namespace PhotoLibraryImages
