// The print-order description page: the web view, its user scripts and
// message handlers, the appearance script and the page's life.
#include "KTNetPrintDescriptionWindow/KTNPDescriptionViewController.h"

#include "KTCommon/KTSystemUtil.h"
#include "KTLog/KTLog.h"
#include "KTNetPrintDescriptionWindow/CustomWkWebView.h"
#include "KTNetPrintDescriptionWindow/KTNPPageWiring.h"
#include "Platform/Foundation/Bundle.h"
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
    {"ConvenienceButton", false, SELECT_CONVENIENCEBUTTON},
    {"OrderButton", false, SELECT_ORDERBUTTON},
    {"Sending", true, 0},
    {"PrintFlow", true, 0},
    {"Notice", true, 0},
    {"Term", true, 0},
    {"BackButton", false, SELECT_BACKBUTTON},
    {"SelfButton", false, SELECT_SELFBUTTON},
};

// Both the constructor and imageBaseURL call this; the once flag makes the registration happen a
// single time per process, whichever comes first.
void registerSettings()
{
    static std::once_flag once;
    std::call_once(once, [] {
        vp::UserDefaults::standard().registerDefaults({
            {QString::fromLatin1(KTNPDescriptionViewController::ImageBaseURLKey), QString()},
            {QString::fromLatin1(KTNPDescriptionViewController::RevealDelayKey), 0.2},
        });
    });
}

// Adds or removes "darkmode" on the page's parts, then points the two button
// pictures at their variants. A missing element stops the script there.
QString styleSource(bool dark, const QUrl &imageBase)
{
    const QString method = dark ? QStringLiteral("add") : QStringLiteral("remove");
    const QString suffix = dark ? QStringLiteral("_Dark") : QString();
    QString base = imageBase.toString(QUrl::FullyEncoded);
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QStringLiteral(R"JS((function () {
  var method = '%1';
  var base = %2;
  document.body.classList[method]('darkmode');
  document.getElementsByClassName('footer')[0].classList[method]('darkmode');
  var buttons = document.getElementsByClassName('button');
  for (var i = 0; i < buttons.length; i++) buttons[i].classList[method]('darkmode');
  ['BackButton', 'Sending', 'PrintFlow', 'Notice', 'Term', 'SelfButton'].forEach(function (name) {
    document.getElementsByClassName(name)[0].classList[method]('darkmode');
  });
  [['netPrintButton', 'Netprint'], ['conveniencePrintButton', 'Conveniprint']].forEach(function (picture) {
    var image = document.getElementById(picture[0]);
    var one = base + 'cont/SelectOrder/' + picture[1] + '%3.png';
    var two = base + 'cont/SelectOrder/' + picture[1] + '%3@2x.png';
    image.src = one;
    image.srcset = one + ' 1x, ' + two + ' 2x';
  });
})();)JS")
        .arg(method, KTNPScriptString(base), suffix);
}

} // namespace

QUrl KTNPDescriptionViewController::defaultPageURL()
{
    return vp::Bundle::mainBundle().URLForResource(QStringLiteral("index"), QStringLiteral("html"),
                                                   QStringLiteral("NetPrint/SelectFunction"));
}

KTNPDescriptionViewController::KTNPDescriptionViewController(const QUrl &url, QWidget *parent)
    : QWidget(parent), m_webViewUrl(url)
{
    registerSettings();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new KTNPDescriptionView(this);
    m_view->setDelegate(this);
    layout->addWidget(m_view);
    m_revealTimer = new QTimer(this);
    m_revealTimer->setSingleShot(true);
    // Fires once per start. The checks keep a late timeout from showing a page whose controller is
    // hidden or has no web view yet.
    connect(m_revealTimer, &QTimer::timeout, this, [this] {
        if (!m_wkWebView || !m_delegatesAttached)
            return;
        m_wkWebView->setVisible(true);
        emit pageRevealed();
    });
}

KTNPDescriptionViewController::~KTNPDescriptionViewController()
{
    // The child view is deleted by the QWidget base after this class's part is gone; without the
    // reset, a palette change arriving then would call into a destroyed delegate.
    m_view->setDelegate(nullptr);
}

QStringList KTNPDescriptionViewController::scriptMessageNames()
{
    return KTNPElementNames(kWirings, int(std::size(kWirings)));
}

void KTNPDescriptionViewController::loadViewIfNeeded()
{
    if (!m_wkWebView)
        viewDidLoad();
}

bool KTNPDescriptionViewController::isPageRevealed() const
{
    // Asks isHidden, not isVisible: the latter is also false while a parent window is hidden, and
    // would make a page already revealed look unrevealed.
    return m_wkWebView && !m_wkWebView->isHidden();
}

// Runs once, from loadViewIfNeeded. The order matters: scripts, handlers and restrictions are in
// place and the load signals connected before loadUrl, so that the first load already has its
// hooks and none of its signals is missed.
void KTNPDescriptionViewController::viewDidLoad()
{
    m_wkWebView = new CustomWkWebView(m_view);
    createConfiguration();
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wkWebView);
    // Unseen until the first load finished and its colours were set.
    m_wkWebView->setVisible(false);

    connect(m_wkWebView, &Platform::WebView::loadStartedAt, this, [this](const QUrl &) {
        if (m_delegatesAttached)
            KTLogDebug(QStringLiteral("WKWebView didStartProvisionalNavigation"));
    });
    // Both flags are passed by reference, so changes made later by viewWillAppear and
    // viewWillDisappear take effect on loads already running.
    KTNPFollowLoads(m_wkWebView, this, m_pageLoaded, m_delegatesAttached, [this] { didFinishNavigation(); },
                    [this](const Platform::WebLoadError &error) { didFailNavigation(error); });
    m_wkWebView->loadUrl(m_webViewUrl);
}

void KTNPDescriptionViewController::createConfiguration()
{
    KTNPWirePageElements(m_wkWebView, kWirings, int(std::size(kWirings)),
                         [this](const Platform::WebScriptMessage &message) { didReceiveScriptMessage(message); });

    // Only the program's own page speaks to it; its links leave through the
    // messages above, so the view itself never follows one.
    KTNPRestrictToPage(m_wkWebView, m_webViewUrl, true);
}

// Finds the element by the message's name, since all handlers lead here. A button's body is
// ignored and its code goes to the delegate: "SelfButton" reports 5. A link's body is its href,
// and the code in its table entry is not used. An unknown name does nothing.
void KTNPDescriptionViewController::didReceiveScriptMessage(const Platform::WebScriptMessage &message)
{
    for (const Wiring &wiring : kWirings) {
        if (message.name != QLatin1String(wiring.name))
            continue;
        if (!wiring.link) {
            if (m_delegate)
                m_delegate->selectButtonOfDescriptionView(wiring.code);
            return;
        }
        const QString href = message.body.toString();
        // An element without an href posts null, which reads as an empty text here; nothing is
        // opened then.
        if (href.isEmpty())
            return;
        // A relative href is resolved against the address of the sending frame: "help.html" sent
        // from ".../SelectFunction/index.html" becomes ".../SelectFunction/help.html".
        const QUrl url = message.frameUrl.resolved(QUrl(href));
        Platform::WebView::openInBrowser(url);
        return;
    }
}

void KTNPDescriptionViewController::prv_scheduleReveal()
{
    const double seconds = vp::UserDefaults::standard().doubleForKey(QString::fromLatin1(RevealDelayKey));
    // The setting is in seconds and the timer takes milliseconds: 0.2 gives 200, while -1 is held
    // to 0 and 30 to 10000. Starting a running timer restarts its delay.
    m_revealTimer->start(int(qBound(0.0, seconds, 10.0) * 1000));
}

// Reached only while the controller is shown. The colours are sent first and the reveal follows
// after the delay, so that the page does not appear in the wrong appearance.
void KTNPDescriptionViewController::didFinishNavigation()
{
    evaluateJavaScriptForDarkmode();
    prv_scheduleReveal();
    KTLogDebug(QStringLiteral("WKWebView didFinishNavigation"));
}

// Only logs. The reveal is scheduled after a finished load, so a first load that fails leaves the
// web view hidden.
void KTNPDescriptionViewController::didFailNavigation(const Platform::WebLoadError &error)
{
    const QString text = QStringLiteral("%1 (%2) %3").arg(error.message).arg(error.code).arg(error.url.toString());
    if (error.provisional)
        KTLogError(QStringLiteral("WKWebView didFailProvisionalNavigation error: %1").arg(text));
    else
        KTLogError(QStringLiteral("WKWebView didFailNavigation error: %1").arg(text));
}

void KTNPDescriptionViewController::evaluateJavaScriptForDarkmode()
{
    // A palette change can arrive before the first show, when there is no web view yet.
    if (!m_wkWebView)
        return;
    const QUrl base = imageBaseURL();
    m_wkWebView->evaluateJavaScript(KTSystemUtil::isCurrentEffectiveAppearanceDark() ? ChangeDarkModeStyleSource(base)
                                                                                     : ChangeLightModeStyleSource(base));
}

void KTNPDescriptionViewController::didChangeEffectiveAppearance(KTNPDescriptionView *view)
{
    if (view == m_view)
        evaluateJavaScriptForDarkmode();
}

QString KTNPDescriptionViewController::ChangeDarkModeStyleSource(const QUrl &imageBase)
{
    return styleSource(true, imageBase);
}

QString KTNPDescriptionViewController::ChangeLightModeStyleSource(const QUrl &imageBase)
{
    return styleSource(false, imageBase);
}

QUrl KTNPDescriptionViewController::imageBaseURL() const
{
    registerSettings();
    const QString setting = vp::UserDefaults::standard().stringForKey(QString::fromLatin1(ImageBaseURLKey));
    const QUrl configured(setting);
    if (!setting.isEmpty()) {
        if (configured.isValid() && (configured.scheme() == QLatin1String("https") || configured.scheme() == QLatin1String("http"))
            && !configured.host().isEmpty())
            return configured;
        KTLogWarn(QStringLiteral("The picture address %1 is not a web address; the page's own pictures are used")
                      .arg(setting));
    }
    // Leaves the folder with its closing slash: ".../SelectFunction/index.html?a#b" becomes
    // ".../SelectFunction/".
    return m_webViewUrl.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

void KTNPDescriptionViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from the dock or another desktop is no new appearance.
    if (event->spontaneous())
        return;
    // The web view must exist before viewWillAppear, which sends the appearance script to it.
    loadViewIfNeeded();
    viewWillAppear();
}

void KTNPDescriptionViewController::hideEvent(QHideEvent *event)
{
    // Minimizing the window gives a spontaneous hide, which leaves the page attached, just as
    // showEvent ignores the matching return.
    if (!event->spontaneous())
        viewWillDisappear();
    QWidget::hideEvent(event);
}

void KTNPDescriptionViewController::viewWillAppear()
{
    // The appearance may have changed while the page was hidden, so the colours are sent again at
    // each appearance.
    evaluateJavaScriptForDarkmode();
    m_delegatesAttached = true;
    // A page that finished loading while hidden is shown now, with the
    // colours just set, instead of staying blank for good.
    if (m_pageLoaded && !isPageRevealed())
        prv_scheduleReveal();
}

void KTNPDescriptionViewController::viewWillDisappear()
{
    // From here on load results reach neither finish nor failure handling, though m_pageLoaded is
    // still set. A reveal cut short by the stop is scheduled again by the next viewWillAppear.
    m_delegatesAttached = false;
    m_revealTimer->stop();
}
