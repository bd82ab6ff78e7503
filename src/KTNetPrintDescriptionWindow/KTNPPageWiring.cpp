// The user scripts, the one-page restriction and the load following of the
// print order's pages.
#include "KTNetPrintDescriptionWindow/KTNPPageWiring.h"

#include "Platform/WebView/WebView.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The quoted class name serves twice, as the class to look up and as the key of the message
// handler, so the two must be equal. The body is a script expression evaluated at the click; it
// may use "this" for the clicked element because the listener is a plain function. On a page
// without such an element the script ends with an error at elements[0], and nothing is hooked.
QString hookScript(const QString &className, const char *body)
{
    const QString name = KTNPScriptString(className);
    return QStringLiteral("var elements = document.getElementsByClassName(%1);"
                          "elements[0].addEventListener('click', function() {"
                          "window.webkit.messageHandlers[%1].postMessage(%2)});")
        .arg(name, QLatin1String(body));
}

} // namespace

QString KTNPButtonScriptSource(const QString &className)
{
    return hookScript(className, "\"\"");
}

QString KTNPHrefScriptSource(const QString &className)
{
    return hookScript(className, "this.getAttribute('href')");
}

void KTNPWirePageElements(Platform::WebView *view, const KTNPPageElement *elements, int count,
                          const std::function<void(const Platform::WebScriptMessage &)> &onMessage)
{
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(elements[i].name);
        const QString script = elements[i].link ? KTNPHrefScriptSource(name) : KTNPButtonScriptSource(name);
        view->addUserScript(script, Platform::WebUserScriptFrames::MainFrameOnly);
        // Each name gets the same callback, so the receiver has to tell the elements apart by the
        // message's name.
        view->addScriptMessageHandler(name, onMessage);
    }
}

QString KTNPScriptString(const QString &text)
{
    // QJsonDocument takes an array or object at the top, so the text is wrapped in an array and
    // the two brackets are cut off again: ["ab"] leaves "ab" with its quotes. Quotes and
    // backslashes in the text come out escaped.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

void KTNPRestrictToPage(Platform::WebView *view, const QUrl &page, bool allowLocalFile)
{
    Platform::WebSecurityPolicy policy;
    policy.restrictToAllowedOrigins = true;
    // A page that is neither an accepted local file nor https with a host adds no folder and no
    // origin, while the restriction stays on.
    if (allowLocalFile && page.isLocalFile())
        policy.allowedFileFolders = {QFileInfo(page.toLocalFile()).absolutePath()};
    else if (page.scheme() == QLatin1String("https") && !page.host().isEmpty())
        policy.allowedOrigins = {Platform::WebView::originOf(page)};
    view->setSecurityPolicy(policy);
    view->setNavigationDecider([](const Platform::WebNavigationAction &action) {
        // Only activated links are cancelled; the owner's own loadUrl must still get through.
        return action.type == Platform::WebNavigationType::LinkActivated ? Platform::WebNavigationPolicy::Cancel
                                                                          : Platform::WebNavigationPolicy::Allow;
    });
    view->setNewWindowHandler([](const QUrl &) { return Platform::WebNavigationPolicy::Cancel; });
}

QStringList KTNPElementNames(const KTNPPageElement *elements, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QString::fromLatin1(elements[i].name));
    return names;
}

void KTNPFollowLoads(Platform::WebView *view, QObject *context, bool &loaded, const bool &attached,
                     std::function<void()> finished, std::function<void(const Platform::WebLoadError &)> failed)
{
    QObject::connect(view, &Platform::WebView::loadSucceeded, context,
                     [&loaded, &attached, finished = std::move(finished)](const QUrl &) {
                         // Set even while detached, so the owner can see on its next appearance
                         // that the page finished meanwhile. It comes before the callback, which
                         // may then rely on it.
                         loaded = true;
                         if (attached)
                             finished();
                     });
    QObject::connect(view, &Platform::WebView::loadFailedWith, context,
                     [&attached, failed = std::move(failed)](const Platform::WebLoadError &error) {
                         if (attached)
                             failed(error);
                     });
}
