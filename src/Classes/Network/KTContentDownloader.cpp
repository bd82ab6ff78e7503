/*
 * Fetches the files of a download tree one after another into a temporary folder inside the
 * target, then moves them all into place. downloadAll checks every path and sets up a shared Run;
 * step starts one transfer, received judges its outcome and calls step for the next, and finish
 * either installs or drops the lot. The session's callbacks post to the main thread before they
 * touch the Run, which has no lock, so starting and cancelling belong on that thread too. The
 * ended flag lets only the first call of finish take effect.
 */
#include "Classes/Network/KTContentDownloader.h"

#include "Classes/Network/KTDownloadUtil.h"
#include "KTCommon/KTThreadManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Net/HttpSession.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {

vp::Error failure(const char *key, const QString &detail)
{
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), 4,
                     vp::localizedString(QString::fromLatin1(key)) + QLatin1Char('\n') + detail);
}

// The path below root, or empty when it is not strictly inside it.
QString relativeInside(const QString &root, const QString &path)
{
    // For root "/a/b" and path "/a/b/c/d.txt" the cut is at 4 + 1, past the separator, which gives
    // "c/d.txt". The same relative path later serves below the staging folder and below the root.
    if (!KTDownloadUtil::isChildAtPath(path, root))
        return {};
    return QDir::cleanPath(path).mid(QDir::cleanPath(root).size() + 1);
}

// Synced and renamed into place in one step, the folder synced after.
bool renamePath(const QString &from, const QString &to)
{
    return vp::FileIO::renameOver(from, to);
}

// State of one download run. The session callbacks hold it through shared_from_this, so it lives
// as long as a transfer is pending. relative runs parallel to files, next is the index of the file
// being fetched, and bytes counts finished files only.
struct Run : std::enable_shared_from_this<Run> {
    QList<KTDownloadItem> files;
    QStringList relative; // per file, below root
    QString root;
    int next = 0;
    KTContentDownloader::Progress progress;
    KTContentDownloader::Completion completion;
    std::shared_ptr<vp::HttpSession> session;
    std::unique_ptr<QTemporaryDir> staging;
    qint64 bytes = 0;
    bool ended = false;

    void finish(const vp::Error &error)
    {
        if (ended)
            return;
        // Set before the session is cancelled, so that callbacks the cancelling brings about, or
        // that are already queued, find the run over and do nothing.
        ended = true;
        session->invalidateAndCancel();
        if (!error.isNull()) {
            // Nothing of the run stays once its completion is told.
            staging.reset();
            completion({}, error);
            return;
        }
        // Replaced files are kept inside the staging folder: putting them aside is a rename too,
        // and dropping the folder after success deletes them.
        const QString previous = staging->filePath(QStringLiteral(".previous"));
        QStringList installed, keptAside;
        auto rollBack = [&] {
            // Undoes the moves from the last to the first. An empty keptAside entry means that no
            // file stood there before, so removing the new one is enough.
            for (int i = int(installed.size()) - 1; i >= 0; --i) {
                QFile::remove(installed[i]);
                if (!keptAside[i].isEmpty())
                    renamePath(keptAside[i], installed[i]);
            }
        };
        for (int i = 0; i < files.size(); ++i) {
            const QString target = QDir(root).filePath(relative[i]);
            const QString staged = staging->filePath(relative[i]);
            const QFileInfo existing(target);
            QString aside;
            // A folder or a symbolic link standing at the target is refused rather than replaced.
            bool ok = QDir().mkpath(existing.absolutePath()) && !existing.isDir() && !existing.isSymLink();
            if (ok && existing.exists()) {
                aside = previous + QLatin1Char('/') + relative[i];
                ok = QDir().mkpath(QFileInfo(aside).absolutePath()) && renamePath(target, aside);
            }
            if (!ok || !renamePath(staged, target)) {
                // This file is not in installed yet, so its own old copy is put back here;
                // rollBack handles the ones before it. Both must come before staging.reset(),
                // which deletes the copies kept aside.
                if (!aside.isEmpty())
                    renamePath(aside, target);
                rollBack();
                staging.reset();
                completion({}, failure("KTIBDownloadErrorMessageTextMoveFailed", target));
                return;
            }
            installed << target;
            keptAside << aside;
        }
        staging.reset();
        completion(installed, {});
    }

    // Starts the transfer of files[next], or finishes the run when none is left. A refusal on the
    // first file happens inside downloadAll, so the completion can run before the caller has its
    // Cancel.
    void step()
    {
        if (next >= files.size()) {
            finish({});
            return;
        }
        const KTDownloadItem &item = files[next];
        const QUrl url(item.serverPath);
        if (!KTDownloadUtil::isAllowedServerURL(url)) {
            finish(failure("KTIBDownloadErrorMessageTextServer", item.serverPath));
            return;
        }
        // Each body is streamed onto its staged path and checked as it comes.
        const QString staged = staging->filePath(relative[next]);
        if (!QDir().mkpath(QFileInfo(staged).absolutePath())) {
            finish(failure("KTIBDownloadErrorMessageTextMoveFailed", staged));
            return;
        }
        auto self = shared_from_this();
        const int index = next;
        vp::HttpRequest request;
        request.url = url;
        session->downloadTaskWithRequest(
            request, staged, item.sha256.toLatin1(),
            [self, index](qint64 received, qint64 expected) {
                KTThreadManager::performOnMainThreadLater([self, index, received, expected] {
                    // A report that was queued before its file finished is dropped by the index
                    // test: bytes already includes that file, and adding received would count it
                    // twice.
                    if (!self->ended && self->next == index && self->progress)
                        self->progress(index, int(self->files.size()), self->bytes + received, received, expected);
                });
            },
            [self](const std::optional<vp::HttpResponse> &response, const QByteArray &, const vp::Error &error) {
                const int status = response ? response->statusCode : 0;
                KTThreadManager::performOnMainThreadLater([self, status, error] { self->received(status, error); });
            });
    }

    // Failures the session reports for a bad digest or an unwritable file get their own messages
    // first; other errors are passed on as they are.
    void received(int status, const vp::Error &error)
    {
        if (ended)
            return;
        const KTDownloadItem &item = files[next];
        if (error.is(QString::fromLatin1(vp::URLErrorDomain), vp::URLErrorCannotDecodeContentData)) {
            finish(failure("KTCMUpdateDicDownloadErrorMessageTextChecksum", item.name));
            return;
        }
        if (error.is(QString::fromLatin1(vp::URLErrorDomain), vp::URLErrorCannotCreateFile)) {
            finish(failure("KTIBDownloadErrorMessageTextMoveFailed", staging->filePath(relative[next])));
            return;
        }
        vp::Error failed = error;
        // Only status 200 counts as a file, even if the helper accepts others. When no error
        // object explains the refusal, the message carries the status, such as "HTTP 404".
        if (!failed.isNull() || !KTDownloadUtil::isSuccessfulCommunication(status, &failed) || status != 200) {
            finish(!failed.isNull() ? failed
                                    : failure("KTIBDownloadErrorMessageTextDownloadFailed", QStringLiteral("HTTP %1").arg(status)));
            return;
        }
        const qint64 size = QFileInfo(staging->filePath(relative[next])).size();
        ++next;
        bytes += size;
        if (progress)
            progress(next, int(files.size()), bytes, 0, -1);
        step();
    }
};

} // namespace

KTContentDownloader::Cancel KTContentDownloader::downloadAll(const KTDownloadItem &tree, const QString &rootFolder,
                                                             Progress progress, Completion completion)
{
    auto run = std::make_shared<Run>();
    run->files = tree.fileItems();
    run->root = QDir::cleanPath(rootFolder);
    run->progress = std::move(progress);
    run->completion = std::move(completion);
    // All paths are checked before anything is created on disk or requested, so one path outside
    // the root refuses the whole tree.
    for (const KTDownloadItem &f : run->files) {
        const QString rel = relativeInside(run->root, f.localPath);
        if (rel.isEmpty()) {
            run->completion({}, failure("KTIBDownloadErrorMessageTextMoveFailed", f.localPath));
            return [] {};
        }
        run->relative << rel;
    }
    if (run->files.isEmpty()) {
        run->completion({}, {});
        return [] {};
    }
    if (!QDir().mkpath(run->root)) {
        run->completion({}, failure("KTIBDownloadErrorMessageTextMoveFailed", run->root));
        return [] {};
    }
    // The staging folder lives inside the target folder so the moves are renames.
    run->staging = std::make_unique<QTemporaryDir>(run->root + QStringLiteral("/.staging-XXXXXX"));
    if (!run->staging->isValid()) {
        run->completion({}, failure("KTIBDownloadErrorMessageTextMoveFailed", run->root));
        return [] {};
    }
    vp::HttpSessionConfiguration config;
    config.timeoutIntervalForRequest = KTDownloadUtil::downloadTimeoutInterval();
    // Bodies go to disk, not to memory, so a content file may be large.
    config.maximumBodySize = qint64(4) * 1024 * 1024 * 1024;
    run->session = vp::HttpSession::create(config);
    run->step();
    // The Cancel holds the run weakly: a caller that keeps it does not keep the run and its
    // staging folder alive, and calling it later finds nothing to do.
    std::weak_ptr<Run> weak = run;
    return [weak] {
        if (std::shared_ptr<Run> r = weak.lock())
            r->finish(vp::urlError(vp::URLErrorCancelled, QUrl()));
    };
}
