// The kit's download flow.
#include "KVMTDownload/KVMTFileDownload.h"

#include "KTZipExtractor/KTZipExtractor.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "KVMTDownload/KVMTChecksumList.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Net/HttpSession.h"
#include "Platform/Net/PercentEncoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace {

// Guards the three limits below, which all downloads in the process share. They are read when a
// transfer or an unpacking starts, so a change does not affect one already running.
QMutex g_limitsMutex;
double g_totalTimeLimitSeconds = 1800;
double g_stallLimitSeconds = 60;
qint64 g_unpackLimitBytes = KTZipExtractor::DefaultMaxBytes;

// Runs on the main thread if the download still exists then.
template <typename F>
void onMainThread(const std::weak_ptr<int> &alive, F f)
{
    // The call is queued to the application object's thread, and the lock is tried there, just
    // before f runs. Checking before queuing would not be enough, because the download can be
    // destroyed while the call waits.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [alive, f = std::move(f)] {
            if (alive.lock())
                f();
        },
        Qt::QueuedConnection);
}

bool isZip(const QString &path)
{
    // suffix() is the part after the last dot, so kit.1.2.zip gives zip. Unpacking and the choice
    // of folder to show both ask this function, so they agree on whether an unpacked folder
    // exists.
    const QString suffix = QFileInfo(path).suffix();
    return suffix == QLatin1String("zip") || suffix == QLatin1String("zipx");
}

} // namespace

KVMTFileDownload::KVMTFileDownload(QString downloadDataUrlStr, QString saveFilePath, QString windowTitle,
                                   QString windowMessage, KVMTFileDownloadDelegate *delegate,
                                   KVMTDownloadUserInterface *userInterface, QObject *parent)
    : QObject(parent), m_url(std::move(downloadDataUrlStr)), m_saveFilePath(std::move(saveFilePath)),
      m_windowTitle(std::move(windowTitle)), m_windowMessage(std::move(windowMessage)), m_delegate(delegate),
      m_ui(userInterface)
{
    KVMTLogger::setup();
}

KVMTFileDownload::~KVMTFileDownload()
{
    // The session is told to stop first. Calls that onMainThread() has already queued then find
    // m_alive expired and drop their work instead of using a destroyed object.
    if (m_session)
        m_session->invalidateAndCancel();
    m_alive.reset();
}

double KVMTFileDownload::totalTimeLimitSeconds()
{
    QMutexLocker lock(&g_limitsMutex);
    return g_totalTimeLimitSeconds;
}

void KVMTFileDownload::setTotalTimeLimitSeconds(double seconds)
{
    QMutexLocker lock(&g_limitsMutex);
    g_totalTimeLimitSeconds = seconds;
}

double KVMTFileDownload::stallLimitSeconds()
{
    QMutexLocker lock(&g_limitsMutex);
    return g_stallLimitSeconds;
}

void KVMTFileDownload::setStallLimitSeconds(double seconds)
{
    QMutexLocker lock(&g_limitsMutex);
    g_stallLimitSeconds = seconds;
}

qint64 KVMTFileDownload::unpackLimitBytes()
{
    QMutexLocker lock(&g_limitsMutex);
    return g_unpackLimitBytes;
}

void KVMTFileDownload::setUnpackLimitBytes(qint64 bytes)
{
    QMutexLocker lock(&g_limitsMutex);
    g_unpackLimitBytes = bytes;
}

QString KVMTFileDownload::encordingFilePath(const QString &urlText)
{
    const QUrl url(urlText);
    // The last component is cut from the still encoded path, so an escaped slash does not split
    // it: /d/a%2Fb.zip gives a%2Fb.zip, then a/b.zip once decoded, and a_b.zip in the end. A path
    // that ends in a slash gives an empty name.
    QString name = vp::percentDecode(url.path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1).toUtf8());
    // An escaped "/" must not turn the proposed name into a path elsewhere.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name;
}

QString KVMTFileDownload::unzippedFolderPath() const
{
    const QFileInfo file(m_saveFilePath);
    // completeBaseName() drops just the last suffix, so /d/kit.1.2.zip unpacks into /d/kit.1.2.
    return file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
}

void KVMTFileDownload::startDownload()
{
    KVMTLogDebug(QStringLiteral("START"));
    // The address is checked before the user is asked for anything. A refusal here still goes
    // through fail(), so the delegate gets its report.
    const QUrl url(m_url, QUrl::StrictMode);
    if (m_url.isEmpty() || !url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        // Only https: a plain address could be changed on the way.
        KVMTSystemLog(QStringLiteral("Warn downloadFileURL empty or not https"));
        fail(QStringLiteral("bad address"));
        return;
    }
    const QString name = encordingFilePath(m_url);
    // The dot names would stand for a folder instead of a file once joined to the save folder. The
    // same name is later looked up in the server's digest list.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        fail(QStringLiteral("no file name"));
        return;
    }
    if (m_saveFilePath.isEmpty()) {
        const std::optional<QString> chosen = m_ui ? m_ui->chooseSavePath(name) : std::nullopt;
        if (!chosen || chosen->isEmpty()) {
            KVMTLogInfo(QStringLiteral("Cancel set save path of Updater."));
            // A dismissed panel, or no user interface to ask, counts as failed and not as
            // cancelled. It bypasses fail(), so no alert appears.
            didFinishFileDownloadProc(KVMTDownloadFailed);
            return;
        }
        m_saveFilePath = *chosen;
    }
    if (m_ui) {
        m_ui->showDownloadingWindow(m_windowTitle, m_windowMessage);
        // Remembered so that didFinishFileDownloadProc() closes the window only when this download
        // has shown it.
        m_windowShown = true;
    }
    fetchDigestThenTransfer();
    KVMTLogDebug(QStringLiteral("END"));
}

void KVMTFileDownload::fetchDigestThenTransfer()
{
    vp::HttpSessionConfiguration configuration;
    configuration.timeoutIntervalForRequest = stallLimitSeconds();
    configuration.timeoutIntervalForResource = totalTimeLimitSeconds();
    // 4 GiB, or 4294967296 bytes. The cast on the first factor makes the whole product 64-bit; as
    // plain int it would overflow.
    configuration.maximumBodySize = qint64(4) * 1024 * 1024 * 1024;
    m_session = vp::HttpSession::create(configuration);
    // Set before the list is requested, so that cancel already works in this stage and the
    // completion below finds the flag set.
    m_transferring = true;
    const QUrl url(m_url, QUrl::StrictMode);
    // The name is taken from the URL and not from m_saveFilePath, since the list uses the server's
    // names and the user may have saved under another.
    const QString name = encordingFilePath(m_url);
    const std::weak_ptr<int> alive = m_alive;
    m_session->dataTaskWithURL(KVMTChecksumList::listUrlFor(url),
                               [this, alive, name](const std::optional<QByteArray> &data,
                                                   const std::optional<vp::HttpResponse> &response, const vp::Error &) {
                                   // A network error, a status other than 200 and a list without
                                   // this file all end as an empty digest. The main thread treats
                                   // that as failure, so the transfer does not start without a
                                   // listed digest.
                                   const QByteArray digest = data && response && response->statusCode == 200
                                       ? KVMTChecksumList::digestFor(*data, name)
                                       : QByteArray();
                                   onMainThread(alive, [this, digest] {
                                       if (!m_transferring)
                                           return; // cancelled meanwhile
                                       if (digest.isEmpty()) {
                                           KVMTSystemLog(QStringLiteral("The server lists no SHA-256 for the download."));
                                           didFinishDownload(KVMTDownloadFailed);
                                           return;
                                       }
                                       startTransfer(digest);
                                   });
                               });
}

void KVMTFileDownload::startTransfer(const QByteArray &digest)
{
    vp::HttpRequest request;
    request.url = QUrl(m_url, QUrl::StrictMode);
    const std::weak_ptr<int> alive = m_alive;
    // m_session is set here: didFinishDownload() clears m_transferring along with resetting the
    // session, and the caller has just checked that flag on the same thread.
    m_session->downloadTaskWithRequest(
        request, m_saveFilePath, digest,
        [this, alive](qint64 written, qint64 expected) {
            onMainThread(alive, [this, written, expected] {
                // Progress still queued when the download ends or is cancelled is dropped, so it
                // cannot pull back the full bar that didFinishDownload() shows.
                if (m_ui && m_transferring)
                    m_ui->updateProgress(written, expected);
            });
        },
        [this, alive](const std::optional<vp::HttpResponse> &response, const QByteArray &, const vp::Error &error) {
            const bool ok = error.isNull() && response && response->statusCode == 200;
            // The file came whole but is not the one the list names: the
            // network is not the cause, and the alert says so.
            const bool badDigest = error.domain() == QLatin1String(vp::URLErrorDomain)
                && error.code() == vp::URLErrorCannotDecodeContentData;
            if (!error.isNull())
                KVMTSystemLog(QStringLiteral("Error : %1 code : %2").arg(error.domain()).arg(error.code()));
            onMainThread(alive, [this, ok, badDigest] {
                // Must be set before didFinishDownload(), because fail() reads it to choose
                // between the checksum alert and the general one.
                m_badDigest = badDigest;
                if (m_transferring)
                    didFinishDownload(ok ? KVMTDownloadDone : KVMTDownloadFailed);
            });
        });
}

void KVMTFileDownload::onClickCancelButton()
{
    if (!m_transferring)
        return; // once the transfer has reported, cancel changes nothing
    didFinishDownload(KVMTDownloadCancelled);
}

void KVMTFileDownload::didFinishDownload(int resultCode)
{
    // Cleared before the session is cancelled, so that a completion or progress call still on its
    // way is ignored and a second cancel does nothing.
    m_transferring = false;
    if (m_session) {
        m_session->invalidateAndCancel();
        m_session.reset();
    }
    if (resultCode == KVMTDownloadCancelled) {
        didFinishFileDownloadProc(KVMTDownloadCancelled);
    } else if (resultCode == KVMTDownloadFailed) {
        fail(QStringLiteral("transfer"));
    } else {
        // The whole file is here: the bar shows it full behind what follows,
        // whether or not the last progress report came before the end.
        const qint64 size = QFileInfo(m_saveFilePath).size();
        // An empty or missing file is left out because an expected size of 0 would switch the bar
        // back to busy.
        if (m_ui && size > 0)
            m_ui->updateProgress(size, size);
        unzipFileAndFileOpenProc();
    }
}

void KVMTFileDownload::fail(const QString &why)
{
    // A digest mismatch takes precedence over the reason passed in, both in the log and in the
    // alert.
    KVMTLogInfo(QStringLiteral("Download failed: %1").arg(m_badDigest ? QStringLiteral("checksum") : why));
    if (m_ui)
        m_ui->showAlert(m_badDigest ? KVMTDownloadAlert::ChecksumMismatch : KVMTDownloadAlert::DownloadFailed);
    // The alert is modal, so the delegate hears of the failure after the user has dismissed it.
    didFinishFileDownloadProc(KVMTDownloadFailed);
}

void KVMTFileDownload::unzipFileAndFileOpenProc()
{
    if (!isZip(m_saveFilePath)) {
        unzipFileAndFileOpenSuccessProc();
        return;
    }
    if (m_ui)
        m_ui->updateDownloadingMessage(vp::localizedString(QStringLiteral("KVMTUpdateOpening_Message")));
    const std::weak_ptr<int> alive = m_alive;
    const QString folder = unzippedFolderPath();
    // Recorded before unpacking, since afterwards the folder may exist either way. On failure a
    // folder the user already had is kept, and one that was not there before is removed with its
    // contents.
    const bool folderExisted = QFileInfo::exists(folder);
    KTZipExtractor::extractInBackground(
        m_saveFilePath, folder, [] { return vp::Error(); },
        [this, alive, folder, folderExisted](const QStringList &, const vp::Error &error) {
            // This callback does not pass through onMainThread(), so it checks m_alive itself.
            // m_transferring is already false by now, which is why cancel has no effect during
            // unpacking.
            if (!alive.lock())
                return;
            if (!error.isNull()) {
                // A refused archive leaves no folder of its own behind.
                if (!folderExisted)
                    QDir(folder).removeRecursively();
                KVMTSystemLog(QStringLiteral("Error : %1 code : %2").arg(error.domain()).arg(error.code()));
                if (m_ui)
                    m_ui->showAlert(KVMTDownloadAlert::UnzipFailed);
                didFinishFileDownloadProc(KVMTDownloadFailed);
                return;
            }
            KVMTLogInfo(QStringLiteral("Unzip Success"));
            // Archives made on macOS can carry this extra folder of metadata. It is removed before
            // the result is shown; if it is absent, the call changes nothing that matters.
            QDir(unzippedFolderPath() + QStringLiteral("/__MACOSX")).removeRecursively();
            unzipFileAndFileOpenSuccessProc();
        },
        unpackLimitBytes());
}

void KVMTFileDownload::unzipFileAndFileOpenSuccessProc()
{
    if (m_ui) {
        // The alert blocks until it is dismissed, so the folder opens after the user has pressed
        // the button.
        m_ui->showAlert(KVMTDownloadAlert::UpdateDownloadSuccess);
        // Shown, never run: the user installs it with the package manager.
        m_ui->openFolder(isZip(m_saveFilePath) ? unzippedFolderPath() : QFileInfo(m_saveFilePath).absolutePath());
    }
    didFinishFileDownloadProc(KVMTDownloadDone);
}

void KVMTFileDownload::didFinishFileDownloadProc(int resultCode)
{
    // The paths to an end, whether success, failure or cancel, meet here, and this flag keeps the
    // delegate from being told twice.
    if (m_reported)
        return;
    m_reported = true;
    if (m_ui && m_windowShown)
        m_ui->closeDownloadingWindow();
    m_windowShown = false;
    KVMTLogInfo(QStringLiteral("didFinishFileDownload:resultCode=%1").arg(resultCode));
    // The delegate is called last, after the window is closed and the flags are set, and this
    // method touches no member after it.
    if (m_delegate)
        m_delegate->didFinishFileDownload(resultCode);
}
