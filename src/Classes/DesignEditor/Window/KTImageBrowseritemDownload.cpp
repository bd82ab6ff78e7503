#include "Classes/DesignEditor/Window/KTImageBrowseritemDownload.h"

#include "Classes/DesignEditor/Inspector/KTDEProgressSheets.h"
#include "KTCommon/KTAlert.h"
#include "KTCommon/KTNetworkReachability.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Net/HttpSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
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

// The body written whole at the path, or nothing; a body that is no
// picture (an error page, a cut-off file) is not kept.
bool writeWhole(const QString &path, const QByteArray &body)
{
    if (path.isEmpty() || body.isEmpty() || QImage::fromData(body).isNull())
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return vp::FileIO::writeAtomically(path, body);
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
    if (!onDisk.isEmpty()) {
        if (callBack)
            callBack(onDisk);
        return;
    }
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
        if (!older.isEmpty()) {
            if (callBack)
                callBack(older);
            return;
        }
        alertPresenter()(reachability()() ? KTAlert::downloadErrorAlert() : KTAlert::offLineAlert(), from);
    };
    // The transfer keeps going after the handle goes.
    vp::HttpSession::create()->dataTaskWithURL(url, [local, finish](const std::optional<QByteArray> &data,
                                                           const std::optional<vp::HttpResponse> &response,
                                                           const vp::Error &error) {
        const bool ok = error.isNull() && data && response && response->statusCode >= 200 &&
                        response->statusCode < 300;
        const QByteArray body = ok ? *data : QByteArray();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [local, body, ok, finish] {
            finish(ok && writeWhole(local, body));
        }, Qt::QueuedConnection);
    });
}
