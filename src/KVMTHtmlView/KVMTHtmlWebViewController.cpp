// The message page's view controller.
#include "KVMTHtmlView/KVMTHtmlWebViewController.h"

#include "Common/KVMTCommon.h"
#include "Common/KVMTHtmlViewOutputFile.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "KVMTDownload/KVMTDownloadWindow.h"
#include "KVMTHtmlView/KVMTHtmlViewCommon.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/WebView/WebView.h"

#include <QVBoxLayout>

class KVMTCustomWkWebView : public Platform::WebView {
public:
    explicit KVMTCustomWkWebView(QWidget *parent) : Platform::WebView(parent)
    {
        setObjectName(QStringLiteral("wkWebView"));
        setRefusesDrops(true);
    }
};

KVMTHtmlWebViewController::KVMTHtmlWebViewController() = default;

KVMTHtmlWebViewController::~KVMTHtmlWebViewController()
{
    if (m_wkWebView) {
        m_wkWebView->setNavigationDecider({});
        m_wkWebView->setNewWindowHandler({});
    }
    delete m_fileDownload;
    delete m_view;
}

QWidget *KVMTHtmlWebViewController::view()
{
    if (!m_view) {
        m_view = new QWidget;
        m_view->setObjectName(QStringLiteral("KVMTHtmlWebView"));
        setupWkWebView();
    }
    return m_view;
}

Platform::WebView *KVMTHtmlWebViewController::wkWebView() const { return m_wkWebView; }

QStringList KVMTHtmlWebViewController::buttonNames()
{
    return {QStringLiteral("CloseButton"), QStringLiteral("AbortButton"), QStringLiteral("AppButton"),
            QStringLiteral("DownloadAppButton")};
}

QString KVMTHtmlWebViewController::buttonScript(const QString &name)
{
    QString body = QStringLiteral("\"\"");
    if (name == QLatin1String("AppButton"))
        body = QStringLiteral("{\"bundleid\":this.getAttribute('bundleid'),\"param\":this.getAttribute('param'),"
                              "\"endBehavior\":this.getAttribute('endBehavior')}");
    else if (name == QLatin1String("DownloadAppButton"))
        body = QStringLiteral("{\"reqUrl\":this.getAttribute('reqUrl'),\"endBehavior\":this.getAttribute('endBehavior')}");
    return QStringLiteral("var elements = document.getElementsByClassName('%1');for (var i=0; i<elements.length; i++) "
                          "{elements[i].addEventListener('click', function() {window.webkit.messageHandlers.%1."
                          "postMessage(%2)});};")
        .arg(name, body);
}

QString KVMTHtmlWebViewController::checkBoxScript()
{
    return QStringLiteral("document.getElementsByClassName('NoReviewCheck').length > 0 ? "
                          "document.getElementsByClassName('NoReviewCheck')[0].checked : false");
}

void KVMTHtmlWebViewController::setupWkWebView()
{
    const auto children = m_view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        delete child;
    delete m_view->layout();
    auto *webView = new KVMTCustomWkWebView(m_view);
    m_wkWebView = webView;
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(webView);
    createConfiguration();

    connect(webView, &Platform::WebView::loadStartedAt, this,
            [] { KVMTLogInfo(QStringLiteral("WKWebView didStartProvisionalNavigation")); });
    connect(webView, &Platform::WebView::loadSucceeded, this, [this] {
        const QString title = m_wkWebView ? m_wkWebView->title() : QString();
        KVMTLogInfo(QStringLiteral("pageTitle=%1").arg(title));
        emit pageTitleChanged(title);
    });
    connect(webView, &Platform::WebView::loadFailedWith, this, [](const Platform::WebLoadError &error) {
        KVMTLogInfo(error.provisional ? QStringLiteral("WKWebView didFailProvisionalNavigation")
                                      : QStringLiteral("WKWebView didFailNavigation"));
    });
    connect(webView, &Platform::WebView::scriptMessageDropped, this, [](const Platform::WebScriptMessage &message) {
        KVMTSystemLog(QStringLiteral("script message %1 from %2 refused").arg(message.name, message.frameUrl.toString()));
    });
    // A link into a new window or inside a frame goes to the user's browser.
    m_wkWebView->setNavigationDecider([](const Platform::WebNavigationAction &action) {
        KVMTSystemLog(action.url.toString());
        KVMTSystemLog(action.url.scheme());
        if (action.type != Platform::WebNavigationType::LinkActivated || action.mainFrame)
            return Platform::WebNavigationPolicy::Allow;
        return Platform::WebNavigationPolicy::OpenInBrowser;
    });
    m_wkWebView->setNewWindowHandler([](const QUrl &) { return Platform::WebNavigationPolicy::OpenInBrowser; });
}

void KVMTHtmlWebViewController::createConfiguration()
{
    for (const QString &name : buttonNames()) {
        m_wkWebView->addUserScript(buttonScript(name), Platform::WebUserScriptFrames::MainFrameOnly);
        m_wkWebView->addScriptMessageHandler(name, [this](const Platform::WebScriptMessage &message) {
            didReceiveScriptMessage(message.name, message.body);
        });
    }
}

void KVMTHtmlWebViewController::setHtmlUrlStr(const QString &address)
{
    m_htmlUrlStr = address;
    // The buttons answer the message's own server only, and only over https.
    const QUrl url(address);
    Platform::WebSecurityPolicy policy;
    policy.restrictToAllowedOrigins = true;
    if (url.scheme() == QLatin1String("https") && !url.host().isEmpty())
        policy.allowedOrigins << Platform::WebView::originOf(url);
    view();
    m_wkWebView->setSecurityPolicy(policy);
}

void KVMTHtmlWebViewController::loadPageWkWebView()
{
    view();
    m_wkWebView->loadUrl(QUrl(m_htmlUrlStr));
}

void KVMTHtmlWebViewController::runjScript(const QString &script)
{
    view();
    m_wkWebView->evaluateJavaScript(script, [](const QVariant &, const QString &error) {
        if (!error.isEmpty())
            KVMTSystemLog(QStringLiteral("Error JavaScript:error.domain=%1,error.code=%2").arg(QStringLiteral("WKErrorDomain"), error));
    });
}

void KVMTHtmlWebViewController::didReceiveScriptMessage(const QString &name, const QVariant &body)
{
    KVMTLogInfo(QStringLiteral("message=%1").arg(body.toString()));
    KVMTLogInfo(QStringLiteral("keyPath=%1").arg(name));
    if (name == QLatin1String("CloseButton")) {
        KVMTLogInfo(QStringLiteral("KVMT CloseButton Click"));
        endBehaviorProc(QStringLiteral("close"));
    } else if (name == QLatin1String("AbortButton")) {
        KVMTLogInfo(QStringLiteral("KVMT AbortButton Click"));
        endBehaviorProc(QStringLiteral("abort"));
    } else if (name == QLatin1String("AppButton")) {
        KVMTLogInfo(QStringLiteral("click AppButton"));
        if (body.typeId() != QMetaType::QVariantMap) {
            KVMTLogInfo(QStringLiteral("END startupApplicationProc: messageDic=nil"));
            return;
        }
        startupApplicationProc(body.toMap());
    } else if (name == QLatin1String("DownloadAppButton")) {
        KVMTLogInfo(QStringLiteral("click DownloadAppButton"));
        if (body.typeId() != QMetaType::QVariantMap)
            return;
        downloadApplicationProc(body.toMap());
    }
}

void KVMTHtmlWebViewController::startupApplicationProc(const QVariantMap &body)
{
    if (KVMTHtmlViewCommon::startupApplicationParamJson(body.value(QStringLiteral("bundleid")).toString(),
                                                         body.value(QStringLiteral("param")).toString())) {
        endBehaviorProc(body.value(QStringLiteral("endBehavior")).toString());
        KVMTLogInfo(QStringLiteral("END startupApplicationProc: success"));
        return;
    }
    KVMTHtmlViewCommon::showErrorAlert(vp::localizedString(QStringLiteral("KVMTStartupAppError")));
    KVMTLogInfo(QStringLiteral("END startupApplicationProc: error"));
}

void KVMTHtmlWebViewController::setDownloadUserInterface(std::unique_ptr<KVMTDownloadUserInterface> userInterface)
{
    m_downloadUserInterface = std::move(userInterface);
}

void KVMTHtmlWebViewController::downloadApplicationProc(const QVariantMap &body)
{
    // One download at a time: the page is off while one runs.
    if (m_fileDownload)
        return;
    if (!m_downloadUserInterface)
        m_downloadUserInterface = std::make_unique<KVMTDownloadWindow>();
    auto *download = new KVMTFileDownload(body.value(QStringLiteral("reqUrl")).toString(), QString(),
                                          vp::localizedString(QStringLiteral("KVMTDownloadTitleLabel")),
                                          vp::localizedString(QStringLiteral("KVMTDownloadingLabel")), this,
                                          m_downloadUserInterface.get());
    if (auto *window = dynamic_cast<KVMTDownloadWindow *>(m_downloadUserInterface.get()))
        window->setDownload(download);
    m_fileDownload = download;
    m_downloadApplicationEndBehavior = body.value(QStringLiteral("endBehavior")).toString();
    if (m_view)
        m_view->setEnabled(false);
    download->startDownload();
}

void KVMTHtmlWebViewController::didFinishFileDownload(int resultCode)
{
    KVMTLogInfo(QStringLiteral("didFinishFileDownload:resultCode=%1").arg(resultCode));
    const QString endBehavior = m_downloadApplicationEndBehavior;
    m_downloadApplicationEndBehavior.clear();
    if (m_fileDownload)
        m_fileDownload->deleteLater();
    m_fileDownload = nullptr;
    if (m_view)
        m_view->setEnabled(true);
    if (resultCode == KVMTDownloadDone)
        endBehaviorProc(endBehavior);
}

void KVMTHtmlWebViewController::endBehaviorProc(const QString &endBehavior)
{
    KVMTLogInfo(QStringLiteral("endBehavior=%1").arg(endBehavior));
    if (endBehavior.isEmpty()) {
        KVMTLogInfo(QStringLiteral("endBehavior empty"));
        return;
    }
    int resultCode = 0;
    if (endBehavior == QLatin1String("close")) {
        resultCode = 0;
    } else if (endBehavior == QLatin1String("abort")) {
        resultCode = 1;
    } else {
        KVMTLogInfo(QStringLiteral("endBehavior=none"));
        return;
    }
    // A second button pressed while the box is read ends nothing more.
    if (m_ending || !m_wkWebView)
        return;
    m_ending = true;
    QPointer<KVMTHtmlWebViewController> self(this);
    m_wkWebView->evaluateJavaScript(checkBoxScript(), [self, resultCode](const QVariant &value, const QString &error) {
        if (!error.isEmpty()) {
            KVMTSystemLog(QStringLiteral("Error GetNoReviewCheckValue JavaScript:error.domain=%1,error.code=%2")
                              .arg(QStringLiteral("WKErrorDomain"), error));
        } else {
            const bool checked = value.toBool();
            KVMTLogInfo(QStringLiteral("checkBoxValue=%1").arg(int(checked)));
            saveKVMTHtmlViewOutputFile(resultCode, checked);
        }
        if (self)
            emit self->windowShouldClose();
    });
}

void KVMTHtmlWebViewController::saveKVMTHtmlViewOutputFile(int resultCode, bool checkBoxValue)
{
    const vp::Error error = KVMTHtmlViewOutputFile::saveHtmlViewResultFile(resultCode, checkBoxValue);
    if (!error.isNull())
        KVMTSystemLog(QStringLiteral("Error Save KVMTHtmlViewOutputFile:errorDomain=%1, errorCode=%2")
                          .arg(error.domain())
                          .arg(error.code()));
}
