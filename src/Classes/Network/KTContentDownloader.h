// Downloads every file of a download tree into its folder: each file is
// fetched into a staging folder beside the target folder and checked against
// its SHA-256; only when every file arrived intact are they moved into place
// (a rename on one file system). Nothing is opened or run: the files are
// stored as they came. Results come on the main thread.
#pragma once

#include "Classes/Network/KTDownloadItem.h"

#include <QStringList>

#include <functional>

class KTContentDownloader {
public:
    // done files of total, after each file.
    using Progress = std::function<void(int done, int total)>;
    // The local paths installed, or an error (then none was installed).
    using Completion = std::function<void(const QStringList &installed, const vp::Error &error)>;

    // rootFolder: the folder every file must end up in (the tree's local
    // paths are checked against it). A tree without files completes at once.
    static void downloadAll(const KTDownloadItem &tree, const QString &rootFolder, Progress progress, Completion completion);
};
