// The download tree of a content run, built from a server directory
// dictionary: a node with "children" (an array of nodes) is a folder, any
// other node a file with its "sha256" (hex). Each child is named by its
// "name"; the server path and the local path grow by that name.
//
// Names come from the server, so each one must be a safe file name
// (vp::isSafeFileName: visible, without separators or control characters,
// at most 255 bytes). A tree with
// any other name, a file without a checksum, more than 16 levels or more
// than 20,000 nodes is refused as a whole.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

struct KTDownloadItem {
    QString name;
    QString serverPath; // URL text
    QString localPath;  // absolute
    QString sha256;     // lower-case hex, files only
    bool isFolder = false;
    QList<KTDownloadItem> children;

    // The user-info key (true) of an error that refuses the server's list
    // itself: a name that leaves its folder, or a list of the wrong shape.
    static constexpr const char *RefusedListKey = "KTDownloadRefusedList";

    // None for a missing dictionary; an error names the refused entry and
    // says what was wrong with it.
    static std::optional<KTDownloadItem> downloadItemWithServerPath(const QString &serverPath, const QString &localPath,
                                                                    const QVariantMap &structure, vp::Error *error);
    // A name the tree accepts as one path part.

    // The file nodes below this one (this one too when it is a file), in tree order.
    QList<KTDownloadItem> fileItems() const;
};
