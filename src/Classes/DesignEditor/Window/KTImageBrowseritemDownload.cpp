#include "Classes/DesignEditor/Window/KTImageBrowseritemDownload.h"

#include "Classes/DesignEditor/Canvas/KTDEProgressSheets.h"
#include "KTCommon/KTAlert.h"
#include "KTCommon/KTNetworkReachability.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Net/HttpSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

namespace {

std::shared_ptr<KTImageBrowserCatalog> &installedCatalog()
{
    static std::shared_ptr<KTImageBrowserCatalog> c;
    return c;
}

KTImageBrowseritemDownload::AlertPresenter &alertPresenter()
{
    static KTImageBrowseritemDownload::AlertPresenter p = [](std::unique_ptr<QMessageBox> alert, QWidget *sender) {
        QMessageBox *box = alert.release();
        if (sender)
            box->setParent(sender->window(), box->windowFlags() | Qt::Sheet);
        box->setWindowModality(Qt::WindowModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open(); // no completion handler
    };
    return p;
}

std::function<bool()> &reachability()
{
    static std::function<bool()> r = [] {
        const auto monitor = KTNetworkReachability::reachabilityForInternetConnection();
        return monitor && monitor->currentReachabilityStatus() != 0;
    };
    return r;
}

// The largest clip-art item kept; a longer body stops the transfer.
constexpr qint64 ItemBodyLimit = qint64(64) * 1024 * 1024;

// A downloaded item is kept only when it is a picture the program can read
// (not an error page, not a cut-off file, not one past the pixel budget),
// told from a thumbnail-sized decoding.
bool isPicture(const QString &path)
{
    vp::ImageReadOptions options;
    options.maxPixelSize = QSize(256, 256);
    return vp::ImageIO::read(path, options).ok();
}

// Runs handOver on the main thread when a worker thread finds the file a
// readable picture, else otherwise (a decode takes a while: never on the
// window's thread).
void whenPicture(const QString &path, std::function<void()> handOver, std::function<void()> otherwise)
{
    if (path.isEmpty()) {
        otherwise();
        return;
    }
    vp::runInBackground(QCoreApplication::instance(),
                        [path, handOver = std::move(handOver), otherwise = std::move(otherwise)] {
                            return isPicture(path) ? handOver : otherwise;
                        });
}

// The item's file downloaded to its local path behind a progress sheet on
// the sender's window; a failed download falls back to the newest older
// version on disk, else the user sees the offline or download-error alert.
void download(const std::shared_ptr<KTImageBrowserCatalog> &c, const QString &catalogueId, QWidget *sender,
              std::function<void(const QString &path)> callBack)
{
    const QString local = c->localContentPathForItem(catalogueId);
    const QUrl url = c->downloadURLForItem(catalogueId);
    QPointer<QWidget> from = sender;
    QPointer<KTTempImageDownloadWindowController> sheet;
    if (sender) {
        sheet = new KTTempImageDownloadWindowController(sender->window());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->show();
        sheet->windowDidLoad();
    }
    // The task once the download ended, on the main thread.
    auto finish = [c, catalogueId, local, from, sheet, callBack](bool downloaded) {
        if (sheet)
            sheet->close();
        if (downloaded) {
            if (callBack)
                callBack(local);
            return;
        }
        const QString older = c->newestOlderLocalVersionForItem(catalogueId);
        whenPicture(
            older,
            [older, callBack] {
                if (callBack)
                    callBack(older);
            },
            [from] { alertPresenter()(reachability()() ? KTAlert::downloadErrorAlert() : KTAlert::offLineAlert(), from); });
    };
    // The body is streamed to the item's file (moved into place only when
    // whole) and checked on the network thread; the transfer keeps going
    // after the handle goes.
    if (local.isEmpty() || !QDir().mkpath(QFileInfo(local).absolutePath())) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [finish] { finish(false); }, Qt::QueuedConnection);
        return;
    }
    vp::HttpSessionConfiguration configuration;
    configuration.maximumBodySize = ItemBodyLimit;
    vp::HttpRequest request;
    request.url = url;
    vp::HttpSession::create(configuration)->downloadTaskWithRequest(
        request, local, {}, {},
        [local, finish](const std::optional<vp::HttpResponse> &response, const QByteArray &, const vp::Error &error) {
            bool ok = error.isNull() && response && response->statusCode >= 200 && response->statusCode < 300;
            if (ok && !isPicture(local)) {
                QFile::remove(local);
                ok = false;
            }
            QMetaObject::invokeMethod(QCoreApplication::instance(), [ok, finish] { finish(ok); }, Qt::QueuedConnection);
        });
}

} // namespace

void KTImageBrowseritemDownload::setCatalog(std::shared_ptr<KTImageBrowserCatalog> catalog)
{
    installedCatalog() = std::move(catalog);
}

std::shared_ptr<KTImageBrowserCatalog> KTImageBrowseritemDownload::catalog() { return installedCatalog(); }
void KTImageBrowseritemDownload::setAlertPresenter(AlertPresenter presenter) { alertPresenter() = std::move(presenter); }
void KTImageBrowseritemDownload::setReachability(std::function<bool()> reachable) { reachability() = std::move(reachable); }

void KTImageBrowseritemDownload::downloadImageProc(const QString &catalogueId, QWidget *sender,
                                                   std::function<void(const QString &path)> callBack)
{
    const std::shared_ptr<KTImageBrowserCatalog> c = catalog();
    if (!c)
        return;
    const QString onDisk = c->contentPathForItem(catalogueId);
    if (onDisk.isEmpty()) {
        download(c, catalogueId, sender, std::move(callBack));
        return;
    }
    // A damaged file on disk is fetched again rather than placed.
    QPointer<QWidget> from = sender;
    whenPicture(
        onDisk,
        [onDisk, callBack] {
            if (callBack)
                callBack(onDisk);
        },
        [c, catalogueId, from, callBack] {
            KTAppLogError(QStringLiteral("Clip-art item %1 on disk is not a readable picture").arg(catalogueId));
            download(c, catalogueId, from, callBack);
        });
}
