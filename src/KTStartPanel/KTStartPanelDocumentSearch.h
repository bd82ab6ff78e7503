// Finds the user's address books and designs for the start panel: a bounded
// walk of the user's folders (home and removable media), with no desktop-wide
// search service to rely on. Hidden folders are skipped, symbolic links to
// folders are not followed (no loops), a folder is walked once even when the
// roots overlap, and each file is reported once by its real path.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace KTStartPanelDocumentSearch {

struct Limits {
    int maxDepth = 12;         // folder levels below a root
    int maxFolders = 50000;    // folders read in one search
    int maxFiles = 20000;      // matches reported
};

// The home folder, then /media/$USER and /run/media/$USER when they exist.
QStringList defaultRoots();
// The roots searched when none are given (tests set temporary folders); empty restores defaultRoots().
void setRootsOverride(const QStringList &roots);
QStringList roots();

// The regular files under roots whose extension contains `extensionPart`
// (compared case-insensitively), real paths, in walk order.
QStringList findFiles(const QStringList &roots, const QString &extensionPart, const Limits &limits = {});

} // namespace KTStartPanelDocumentSearch
