// Downloads every file of a download tree into its folder: each file is
// streamed to disk in a staging folder beside the target folder and checked
// against its SHA-256 as it arrives; only when every file arrived intact are they moved into place
// (a rename on one file system), the files they replace kept aside until all
// are in, so that a failed move puts the previous content back. Nothing is
// opened or run: the files are stored as they came. Results come on the main
// thread.
#pragma once

#include "Classes/Network/KTDownloadItem.h"

#include <QStringList>

#include <functional>

class KTContentDownloader {
public:
    // done files of total and the bytes received so far, after each file and
    // as the file being fetched arrives (fileReceived of fileExpected, -1 when
    // the server gave no length; 0 and -1 after a file).
    using Progress = std::function<void(int done, int total, qint64 bytes, qint64 fileReceived, qint64 fileExpected)>;
    // The local paths installed, or an error (then none was installed).
    using Completion = std::function<void(const QStringList &installed, const vp::Error &error)>;

    // rootFolder: the folder every file must end up in (the tree's local
    // paths are checked against it). A tree without files completes at once.
    // The answer cancels the run (its completion then gets URLErrorCancelled
    // and nothing is installed); it does nothing once the run has ended.
    using Cancel = std::function<void()>;
    static Cancel downloadAll(const KTDownloadItem &tree, const QString &rootFolder, Progress progress, Completion completion);
};
