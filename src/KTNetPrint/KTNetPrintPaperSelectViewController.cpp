// The paper step's web page: its user scripts and message handlers, the
// appearance script, the delayed reveal and the retry after a failed load.
#include "KTNetPrint/KTNetPrintPaperSelectViewController.h"

#include "KTCommon/KTAlert.h"
#include "KTCommon/KTSystemUtil.h"
#include "KTLog/KTLog.h"
#include "KTNetPrint/KTNPSheet.h"
#include "KTNetPrint/KTNetPrintConfig.h"
#include "KTNetPrint/KTNetPrintErrorAlert.h"
#include "KTNetPrint/KTNetPrintStrings.h"
#include "KTNetPrintDescriptionWindow/CustomWkWebView.h"
#include "KTNetPrintDescriptionWindow/KTNPPageWiring.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <iterator>
#include <mutex>

namespace {

using Wiring = KTNPPageElement;

// In the order the handlers are registered.
const Wiring kWirings[] = {
    {PaperSelectPhotoNewYearsCardButtonID, false, PAPERSELECT_CLICK_PHOTONEWYEARSCARD},
    {PaperSelectNewYearsCardButtonID, false, PAPERSELECT_CLICK_NEWYEARSCARD},
    {PaperSelectNomalPostcardButtonID, false, PAPERSELECT_CLICK_NOMALPOSTCARD},
    {PaperSelectLinkID, true, 0},
    {PaperSelectBackButtonID, false, PAPERSELECT_CLICK_BACK},
};

KTNetPrintPaperSelectViewController::PageFactory &pageFactory()
{
    static KTNetPrintPaperSelectViewController::PageFactory factory;
    return factory;
}

void registerSettings()
{
    static std::once_flag once;
    std::call_once(once, [] {
        vp::UserDefaults::standard().registerDefaults(
            {{QString::fromLatin1(KTNetPrintPaperSelectViewController::RevealDelayKey), 0.2}});
    });
}

// Adds or removes "darkmode" on the page's parts and points the three paper
// pictures at their light (beside the page) or dark variants. A missing
// element stops the script there.
QString styleSource(bool dark, const QString &darkBase)
{
    return QStringLiteral(R"JS((function () {
  var method = '%1';
  var dark = %2;
  var base = %3;
  document.body.classList[method]('darkmode');
  document.getElementsByClassName('footer')[0].classList[method]('darkmode');
  var buttons = document.getElementsByClassName('button');
  for (var i = 0; i < buttons.length; i++) buttons[i].classList[method]('darkmode');
  document.getElementsByClassName('BackButton')[0].classList[method]('darkmode');
  document.getElementsByClassName('Link')[0].classList[method]('darkmode');
  [['PhotoNewYearsCardButton', '720X482L.png', 'DK_NENGA_PICT.png'],
   ['NewYearsCardButton', '720X482C.png', 'DK_NENGA_NML.png'],
   ['NomalPostcardButton', '720X482R.png', 'DK_NOMAL.png']].forEach(function (paper) {
    var image = document.getElementsByClassName(paper[0])[0].firstElementChild;
    image.src = dark ? base + paper[2] : paper[1];
  });
})();)JS")
        .arg(dark ? QStringLiteral("add") : QStringLiteral("remove"), dark ? QStringLiteral("true") : QStringLiteral("false"),
             KTNPScriptString(darkBase));
}

// The dark pictures' folder: the setting when it is a web address.
QString darkImageBase()
{
    const QString setting = KTNetPrintConfig::stringValue(KTNetPrintConfig::PaperSelectDarkImageBaseKey);
    const QUrl url(setting, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        KTLogWarn(QStringLiteral("The dark picture address %1 is not a web address").arg(setting));
        return QString();
    }
    QString base = url.toString(QUrl::FullyEncoded);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

} // namespace

void KTNetPrintPaperSelectViewController::setPageFactory(PageFactory factory)
{
    pageFactory() = std::move(factory);
}

KTNetPrintPaperSelectViewController::KTNetPrintPaperSelectViewController(QWidget *parent) : KTNPStepView(parent)
{
    setObjectName(QStringLiteral("KTNetPrintPaperSelectViewController"));
    registerSettings();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_revealTimer = new QTimer(this);
    m_revealTimer->setSingleShot(true);
    connect(m_revealTimer, &QTimer::timeout, this, [this] {
        if (!m_wkWebView)
            return;
        m_wkWebView->setVisible(true);
        emit pageRevealed();
    });
}

KTNetPrintPaperSelectViewController::~KTNetPrintPaperSelectViewController() = default;

QStringList KTNetPrintPaperSelectViewController::scriptMessageNames()
{
    return KTNPElementNames(kWirings, int(std::size(kWirings)));
}

QString KTNetPrintPaperSelectViewController::ChangeDarkModeStyleSource(const QUrl &darkBase)
{
    return styleSource(true, darkBase.toString(QUrl::FullyEncoded));
}

QString KTNetPrintPaperSelectViewController::ChangeLightModeStyleSource()
{
    return styleSource(false, QString());
}

void KTNetPrintPaperSelectViewController::loadViewIfNeeded()
{
    if (!m_wkWebView && !m_standIn)
        viewDidLoad();
}

bool KTNetPrintPaperSelectViewController::isPageRevealed() const
{
    return m_wkWebView && !m_wkWebView->isHidden();
}

void KTNetPrintPaperSelectViewController::viewDidLoad()
{
    if (pageFactory()) {
        m_standIn = pageFactory()(this);
        layout()->addWidget(m_standIn);
        return;
    }
    m_pageUrl = QUrl(KTNetPrintConfig::stringValue(KTNetPrintConfig::PaperSelectPageKey), QUrl::StrictMode);
    m_wkWebView = new CustomWkWebView(this);
    createConfigration();
    layout()->addWidget(m_wkWebView);
    // Unseen until a load finished and its colours were set.
    m_wkWebView->setVisible(false);
    connect(m_wkWebView, &Platform::WebView::loadStartedAt, this, [](const QUrl &) {
        KTLogDebug(QStringLiteral("webView didStartProvisionalNavigation"));
    });
    KTNPFollowLoads(m_wkWebView, this, m_pageLoaded, m_delegatesAttached, [this] { didFinishNavigation(); },
                    [this](const Platform::WebLoadError &error) { didFailNavigation(error); });
    connect(m_wkWebView, &Platform::WebView::effectiveAppearanceChanged, this, [this] {
        if (m_delegatesAttached)
            evaluateJavaScriptForDarkmode();
    });
    loadPage();
}

void KTNetPrintPaperSelectViewController::createConfigration()
{
    KTNPWirePageElements(m_wkWebView, kWirings, int(std::size(kWirings)),
                         [this](const Platform::WebScriptMessage &message) { didReceive(message); });
    // Only the main frame of the configured https page speaks to the step.
    KTNPRestrictToPage(m_wkWebView, m_pageUrl, false);
}

void KTNetPrintPaperSelectViewController::loadPage()
{
    // Fresh from the service every time, never from a cache.
    m_wkWebView->loadUrl(m_pageUrl, LoadTimeoutSeconds * 1000, true);
}

void KTNetPrintPaperSelectViewController::didReceive(const Platform::WebScriptMessage &message)
{
    if (message.name == QLatin1String(PaperSelectLinkID)) {
        openLink(message.frameUrl, message.body.toString());
        return;
    }
    didReceiveScriptMessage(message.name, message.body.toString());
}

void KTNetPrintPaperSelectViewController::didReceiveScriptMessage(const QString &name, const QString &body)
{
    for (const Wiring &wiring : kWirings) {
        if (name != QLatin1String(wiring.name))
            continue;
        if (wiring.link)
            openLink(m_pageUrl, body);
        else if (delegate)
            delegate->selectButtonOfPaperSelectView(wiring.code);
        return;
    }
}

void KTNetPrintPaperSelectViewController::openLink(const QUrl &base, const QString &href)
{
    if (href.isEmpty())
        return;
    // Web addresses only; anything else the page names stays closed.
    const QUrl url = base.resolved(QUrl(href));
    if (!Platform::WebView::openInBrowser(url))
        KTLogWarn(QStringLiteral("The paper page's link %1 is not a web address").arg(url.toString()));
}

void KTNetPrintPaperSelectViewController::evaluateJavaScriptForDarkmode()
{
    if (!m_wkWebView)
        return;
    m_wkWebView->evaluateJavaScript(KTSystemUtil::isCurrentEffectiveAppearanceDark()
                                        ? ChangeDarkModeStyleSource(QUrl(darkImageBase()))
                                        : ChangeLightModeStyleSource());
}

void KTNetPrintPaperSelectViewController::didFinishNavigation()
{
    KTLogDebug(QStringLiteral("webView didFinishNavigation"));
    evaluateJavaScriptForDarkmode();
    const double seconds = vp::UserDefaults::standard().doubleForKey(QString::fromLatin1(RevealDelayKey));
    m_revealTimer->start(int(qBound(0.0, seconds, 10.0) * 1000));
}

void KTNetPrintPaperSelectViewController::didFailNavigation(const Platform::WebLoadError &error)
{
    const QString text = QStringLiteral("%1 (%2) %3").arg(error.message).arg(error.code).arg(error.url.toString());
    if (error.provisional)
        KTLogDebug(QStringLiteral("WKWebView didFailProvisionalNavigation Error: %1").arg(text));
    else
        KTLogError(QStringLiteral("WKWebView didFailNavigation error: %1").arg(text));
    if (m_alertShown)
        return;
    m_alertShown = true;
    QPointer<KTNetPrintPaperSelectViewController> self(this);
    KTNPBeginAlertSheet(KTNetPrintErrorAlert::createRetryErrorAlertStyle(KTNetPrintText("KTErrorLoadWebView"),
                                                                        KTAlertStyleInformational),
                        window(), [self](int code) {
                            if (!self)
                                return;
                            self->m_alertShown = false;
                            if (code == 1000)
                                self->loadPage();
                            else if (self->delegate)
                                self->delegate->cancelReloadForPaperSelectView();
                        });
}

void KTNetPrintPaperSelectViewController::showEvent(QShowEvent *event)
{
    KTNPStepView::showEvent(event);
    if (event->spontaneous())
        return;
    loadViewIfNeeded();
    // Shown again (back from the login or the estimate): the colours are set
    // anew, the page is not reloaded.
    evaluateJavaScriptForDarkmode();
    m_delegatesAttached = true;
    // A page that finished loading while hidden shows now, with its colours.
    if (m_pageLoaded && !isPageRevealed() && !m_revealTimer->isActive())
        didFinishNavigation();
}

void KTNetPrintPaperSelectViewController::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        m_delegatesAttached = false;
    KTNPStepView::hideEvent(event);
}
