// The local update window.
#include "KVMTView/LocalWindowController.h"

#include "Common/KVMTCommon.h"
#include "Common/KVMTDATFile.h"
#include "Common/KVMTHandOffFiles.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "Common/KVUpdateLib.h"
#include "Common/ProductInfoFile.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Net/HttpSession.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Closing the window by its title bar is a cancel.
class UpdateWindow : public QWidget {
public:
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (onClose)
            onClose();
        event->accept();
    }
};

} // namespace

bool LocalWindowController::isOpenableLink(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool LocalWindowController::showLocalWindow(const QStringList &parts)
{
    KVMTLogDebug(QStringLiteral("START"));
    const QString name = parts.value(0);
    const bool full = name == QLatin1String("LocalUpdateWindow");
    if (!full && name != QLatin1String("SimpleLocalUpdateWindow")) {
        KVMTSystemLog(QStringLiteral("Failed instantiateWithOwner"));
        return false;
    }
    if (!m_localWindow) {
        auto *window = new UpdateWindow;
        window->onClose = [this] { finish(2); };
        window->setObjectName(name);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->setWindowTitle(vp::localizedString(QStringLiteral("KVMTViewTitle")));
        auto *layout = new QVBoxLayout(window);
        if (full) {
            m_webView = new QTextBrowser(window);
            m_webView->setObjectName(QStringLiteral("webView"));
            m_webView->setOpenLinks(false);
            QObject::connect(m_webView, &QTextBrowser::anchorClicked, m_webView, [](const QUrl &url) {
                if (isOpenableLink(url))
                    QDesktopServices::openUrl(url);
            });
            layout->addWidget(m_webView);
            window->resize(640, 480);
        } else {
            auto *notice = new QLabel(vp::localizedString(QStringLiteral("KVMTViewSimpleMessage")), window);
            notice->setObjectName(QStringLiteral("notice"));
            notice->setWordWrap(true);
            layout->addWidget(notice);
        }
        auto *buttons = new QDialogButtonBox(window);
        QPushButton *cancel = buttons->addButton(vp::localizedString(QStringLiteral("KVMTViewCancelButton")),
                                                 QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        QPushButton *update = buttons->addButton(vp::localizedString(QStringLiteral("KVMTViewUpdateButton")),
                                                 QDialogButtonBox::AcceptRole);
        update->setObjectName(QStringLiteral("updateButton"));
        update->setDefault(true);
        QObject::connect(update, &QPushButton::clicked, window, [this] { finish(10); });
        QObject::connect(cancel, &QPushButton::clicked, window, [this] { finish(2); });
        layout->addWidget(buttons);
        m_localWindow = window;
        if (full)
            initWindow();
    }
    m_localWindow->show();
    m_localWindow->raise();
    m_localWindow->activateWindow();
    KVMTLogDebug(QStringLiteral("END"));
    return true;
}

void LocalWindowController::initWindow()
{
    KVMTDATFile configuration;
    if (!configuration.loadFromBundle().isNull()) {
        KVMTSystemLog(QStringLiteral("Failed load 'KVMT.DAT'."));
        return;
    }
    ProductInfoFile info;
    if (!info.loadFileFromBundle().isNull()) {
        KVMTSystemLog(QStringLiteral("Failed load 'ProductInfo.plist'."));
        return;
    }
    const QString address = KVUpdateLib::getUpdateInfoUrl(configuration.updateServerUrl(), info.productCode(),
                                                          info.displayVersion(), info.suite());
    const QUrl url(address);
    if (KVMTCommon::isNilOrEmptyString(configuration.updateServerUrl()) || url.scheme() != QLatin1String("https")) {
        KVMTSystemLog(QStringLiteral("Failed update info url."));
        return;
    }
    // The page is fetched over https and shown as rich text: no scripts run and
    // nothing else is loaded from anywhere.
    auto session = vp::HttpSession::create();
    QPointer<QTextBrowser> view = m_webView;
    session->dataTaskWithURL(url, [view, session](const std::optional<QByteArray> &data,
                                                  const std::optional<vp::HttpResponse> &response, const vp::Error &) {
        if (!data || !response || response->statusCode != 200)
            return;
        const QString html = QString::fromUtf8(*data);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [view, html] {
            if (view)
                view->setHtml(html);
        }, Qt::QueuedConnection);
    });
}

void LocalWindowController::finish(int choice)
{
    if (m_finished)
        return;
    m_finished = true;
    KVMTViewOutputFile::saveOutputFile(QString::number(choice));
    if (m_localWindow)
        m_localWindow->hide();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}
