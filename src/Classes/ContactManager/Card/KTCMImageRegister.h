// A contact's picture album: the stored list of its pictures (a keyed archive
// of {"path", "displayName"} entries in display order) and the picture files
// in the shared data folder, one folder per address book and contact.
//
// Paths are stored relative to the shared data folder
// ("<book id>/<contact id>/Picture0001.jpeg") so that an album survives a
// moved data folder; a stored path that would lead outside that folder is
// never opened. Older lists with absolute paths inside the folder still work.
// Pictures are numbered from the highest number in use plus one, so a number
// is never given twice even after pictures were removed from the list (the
// files stay), and an existing file is never overwritten.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QImage>
#include <QList>
#include <QString>

class KTCMImageRegister {
public:
    KTCMImageRegister() = delete;

    struct Entry {
        QString path;          // as stored
        QString displayName;
        bool operator==(const Entry &) const = default;
    };
    enum class LoadStatus { Empty, Loaded, Unreadable };

    // Pictures larger than this on their longer side are scaled down to it.
    static constexpr int MaxPixels = 1024;
    // Display names are cut to this many characters.
    static constexpr int MaxDisplayNameLength = 20;

    // The folder of one contact's pictures; empty when the data folder is not
    // set or either id is not a UUID (ids become path parts).
    static QString albumFolderPath(const QString &commonFolder, const QString &bookID, const QString &contactID);

    // Reads a stored list. No data is an empty album; data that is not a list
    // of entries is Unreadable (logged) and gives no entries.
    static LoadStatus load(const QByteArray &data, QList<Entry> *out);
    static QByteArray archive(const QList<Entry> &entries);

    // The file of a stored path; empty when it leaves the data folder.
    static QString resolvedPath(const QString &commonFolder, const QString &storedPath);
    // The stored form of a file inside the data folder; empty outside it.
    static QString storedPath(const QString &commonFolder, const QString &absolutePath);

    // "Picture0001.jpeg"; four digits at least.
    static QString pictureFileName(qint64 number);
    // The highest picture number among the folder's files and the listed
    // paths, plus one (1 for an empty album).
    static qint64 nextPictureNumber(const QString &folder, const QList<Entry> &entries = {});

    // Writes the picture of source to target as an opaque JPEG of best
    // quality, scaled to fit MaxPixels when larger. Fails when the source is
    // not a readable image or target exists (it is never overwritten).
    static bool saveImage(const QString &sourcePath, const QString &targetPath, vp::Error *error = nullptr);
    static QImage albumImage(const QImage &image);

    // A thumbnail that fits side x side, decoded at that size where the
    // format allows (JPEG); null for a missing or unreadable file.
    static QImage thumbnail(const QString &path, int side);

    // A display name cut to MaxDisplayNameLength characters; an empty new
    // name keeps the old one.
    static QString validatedDisplayName(const QString &newName, const QString &oldName);
};
