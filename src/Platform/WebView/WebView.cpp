// The embedded web page over Qt WebEngine. Script messages travel in two
// steps: the page's world gets window.webkit.messageHandlers, whose
// postMessage fires a DOM event with the name and the JSON body; a script in
// an isolated world, which the page cannot reach or change, hears that event,
// adds the frame's own address and whether it is the main frame, and hands
// the message to C++ over a web channel that only that world sees.
#include "Platform/WebView/WebView.h"

#include <QChildEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMap>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <unistd.h>

// Wraps a Qt WebEngine page so that the program decides where it navigates, what scripts it gets
// and which of its messages reach C++. The page and the bridge object hold no logic of their own:
// they forward engine calls to the view's prv_ methods, which consult the policy and hooks kept in
// the private struct. Loads started through loadUrl or loadHtml set a one-shot flag that lets them
// past those checks, while a timer and a second flag turn a stopped load into a timeout error.
// Changes to handlers or user scripts rebuild the profile-wide view of injected scripts on the
// page, so a page already loaded keeps what it was given.
Q_LOGGING_CATEGORY(lcWebView, "varno.webview")

namespace Platform {

namespace {

// Both injected scripts get this event name, one to fire it and one to listen, so it has to be the
// same text in each.
const QString kMessageEvent = QStringLiteral("vp-script-message");
// The object is registered in C++ under this name and looked up by the relay as a property of
// channel.objects. It is put into the script unquoted, so it must be a valid JavaScript
// identifier.
const QString kBridgeObject = QStringLiteral("vpScriptBridge");
const QString kHandlersScript = QStringLiteral("vp-message-handlers");
const QString kRelayScript = QStringLiteral("vp-message-relay");
const QString kUserScriptPrefix = QStringLiteral("vp-user-script-");

// One opener for the whole process, shared by openInBrowser and setBrowserOpener. It is returned
// by reference so that the setter can assign to it, and it is created on first use, empty until
// then.
WebView::UrlOpener &browserOpener()
{
    static WebView::UrlOpener opener;
    return opener;
}

// Turns text into a quoted JavaScript string literal, so that quotes, backslashes and line breaks
// in it cannot end the literal early. QJsonDocument writes arrays and objects, hence the detour
// through an array of one: a"b becomes ["a\"b"], and cutting the first and last byte leaves
// "a\"b".
QString jsonText(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // "[...]" without the brackets: one JSON string.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The page's side: one frozen handler per registered name. The DOM functions
// are taken before any page script runs, so a page cannot redirect them.
QString handlersSource(const QStringList &names)
{
    // A JSON array of strings is also a JavaScript array literal. With no names it is [], and the
    // page then gets an empty messageHandlers object.
    const QString list = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact));
    // The body is encoded twice: postMessage(5) on a handler named save fires an event whose
    // detail is ["save","5"], which prv_receive unpacks in two steps. Both placeholders are filled
    // by a single arg call, so a handler name that itself contains a percent sign and a digit is
    // not taken for a placeholder.
    return QStringLiteral(R"JS((function () {
  var names = %1;
  var doc = document;
  var dispatch = doc.dispatchEvent;
  var Event = CustomEvent;
  var stringify = JSON.stringify;
  var handlers = {};
  names.forEach(function (name) {
    var handler = {};
    Object.defineProperty(handler, 'postMessage', {
      value: function (body) {
        var text = stringify(body === undefined ? null : body);
        if (text === undefined) text = 'null';
        dispatch.call(doc, new Event(%2, { detail: stringify([name, text]) }));
      }
    });
    handlers[name] = Object.freeze(handler);
  });
  var webkit = window.webkit || {};
  try {
    Object.defineProperty(webkit, 'messageHandlers', { value: Object.freeze(handlers), enumerable: true });
    window.webkit = webkit;
  } catch (e) {}
})();)JS")
        .arg(list, jsonText(kMessageEvent));
}

// The isolated world's side: the web channel client and the relay.
QString relaySource()
{
    QString channelScript;
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (file.open(QIODevice::ReadOnly))
        channelScript = QString::fromUtf8(file.readAll());
    else
        qCWarning(lcWebView) << "qwebchannel.js is missing: script messages cannot reach the program";
    // The arg call binds to the literal alone, before the concatenation, so percent signs within
    // the channel library's source are left untouched. Messages that come before the channel has
    // connected wait in the queue and are sent in order once the bridge is there.
    return channelScript + QStringLiteral(R"JS(
;(function () {
  var mainFrame = (window.top === window);
  if (!mainFrame) {
    // The channel reaches the main frame only: a frame passes its messages
    // to the main frame's relay, which hears them as a frame's.
    var top = window.top;
    document.addEventListener(%1, function (event) {
      var payload = event.detail;
      if (typeof payload !== 'string') return;
      top.postMessage({ vpRelay: payload, url: String(window.location.href) }, '*');
    }, true);
    return;
  }
  var bridge = null;
  var queue = [];
  function send(m) {
    if (bridge) bridge.post(m[0], m[1], m[2], m[3]);
    else queue.push(m);
  }
  document.addEventListener(%1, function (event) {
    var payload = event.detail;
    if (typeof payload !== 'string') return;
    send([payload, String(window.location.href), String(window.location.origin), true]);
  }, true);
  window.addEventListener('message', function (event) {
    var data = event.data;
    if (!data || typeof data.vpRelay !== 'string') return;
    // Whatever comes this way counts as a frame's, never the main frame's;
    // its origin is the one the browser gives, not one the frame claims.
    send([data.vpRelay, typeof data.url === 'string' ? data.url : '', String(event.origin), false]);
  }, true);
  if (typeof qt === 'undefined' || !qt.webChannelTransport) return;
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.%2;
    var waiting = queue;
    queue = [];
    waiting.forEach(send);
  });
})();)JS")
        .arg(jsonText(kMessageEvent), kBridgeObject);
}

// Maps the engine's reasons onto the program's own enum, so that navigation hooks need no
// WebEngine types. Reasons without a counterpart become Other.
WebNavigationType navigationType(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return WebNavigationType::LinkActivated;
    case QWebEnginePage::NavigationTypeTyped: return WebNavigationType::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted: return WebNavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return WebNavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload: return WebNavigationType::Reload;
    case QWebEnginePage::NavigationTypeRedirect: return WebNavigationType::Redirect;
    default: return WebNavigationType::Other;
    }
}

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Tells whether a local file lies in one of the folders or below it. Both sides are made canonical
// first, so links and ".." are resolved before the comparison and a link inside a folder that
// points outside it does not count. A file or folder that does not exist has an empty canonical
// path and matches nothing.
bool isInsideFolders(const QUrl &url, const QStringList &folders)
{
    if (!url.isLocalFile())
        return false;
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (path.isEmpty())
        return false;
    for (const QString &folder : folders) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // The added slash keeps the match to whole path parts: with the root /a/web, the file
        // /a/web/x.html matches and /a/website/x.html does not.
        if (!root.isEmpty() && (path == root || path.startsWith(root + QLatin1Char('/'))))
            return true;
    }
    return false;
}

} // namespace

// The page: navigation requests go to the view's hooks.
class WebViewPage : public QWebEnginePage {
public:
    WebViewPage(QWebEngineProfile *profile, WebView *view) : QWebEnginePage(profile, view), m_view(view) {}

protected:
    // The engine asks here before it navigates, in the main frame or a subframe; answering false
    // drops the navigation.
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        return m_view->prv_acceptNavigation(url, navigationType(type), isMainFrame);
    }

private:
    WebView *m_view;
};

// The object the isolated world's relay calls.
class WebViewBridge : public QObject {
    Q_OBJECT
public:
    explicit WebViewBridge(WebView *view) : QObject(view), m_view(view) {}

public slots:
    // It has to be a public slot, since the web channel calls it by name from the relay as
    // bridge.post. The order of the arguments must match the array that the relay's send function
    // unpacks.
    void post(const QString &payload, const QString &frameUrl, const QString &origin, bool mainFrame)
    {
        m_view->prv_receive(payload, frameUrl, origin, mainFrame);
    }

private:
    WebView *m_view;
};

// State behind the view, kept out of the header so that users of the class need not see the
// WebEngine page, profile and channel types.
struct WebView::Private {
    QWebEngineProfile *profile = nullptr;
    WebViewPage *page = nullptr;
    QWebChannel *channel = nullptr;
    QMap<QString, MessageHandler> handlers;
    // Names in the order they were first registered; the map beside it sorts by key. Both must
    // hold the same names, so adding and removing touch the two together.
    QStringList handlerOrder;
    struct UserScript {
        QString source;
        WebUserScriptFrames frames;
    };
    QList<UserScript> userScripts;
    // The hooks may be empty. Without a decider a navigation that the policy permits goes ahead;
    // without a new-window handler the request is cancelled.
    NavigationDecider decider;
    NewWindowHandler newWindowHandler;
    WebSecurityPolicy policy;
    bool refusesDrops = true;
    // The next main-frame navigation is one the program asked for.
    bool ownLoadPending = false;
    // Runs while a load started with a time limit is under way. Success, failure, a stop, or the
    // next loadUrl or loadHtml ends it.
    QTimer loadTimer;
    // Set when the timer ran out, until the engine reports the end of the load it stopped; that
    // report then becomes a timeout error.
    bool timedOut = false;
    QUrl timedOutUrl;
};

// Builds the profile, page and channel in that order, connects the page's signals and installs the
// scripts last, so that they are in place before any load. The private struct is made in the
// initializer list because setPage may add child widgets, and childEvent reads it.
WebView::WebView(QWidget *parent) : QWebEngineView(parent), d(std::make_unique<Private>())
{
    // A profile of its own, kept in memory: no page shares cookies, cache or
    // scripts with another view, and nothing is written to disk.
    d->profile = new QWebEngineProfile(this);
    d->profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    d->profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    d->page = new WebViewPage(d->profile, this);
    d->page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    // Lets window.open calls through to the newWindowRequested signal, where the program's hook
    // decides about them.
    d->page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    d->page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    d->channel = new QWebChannel(this);
    // Registered before the channel is given to the page, so the relay finds the object as soon as
    // it connects.
    d->channel->registerObject(kBridgeObject, new WebViewBridge(this));
    // The world must be the one the relay script runs in; in another world the relay would have no
    // transport and its messages would stay queued.
    d->page->setWebChannel(d->channel, QWebEngineScript::ApplicationWorld);
    setPage(d->page);
    // Matches the initial value of refusesDrops for the view itself; childEvent does the same for
    // the child widgets.
    setAcceptDrops(false);

    d->loadTimer.setSingleShot(true);
    // The flag and the address are recorded before the stop is asked for, so the handler of
    // loadingChanged has them however soon the engine reports back. No error is emitted here: it
    // comes with that report.
    connect(&d->loadTimer, &QTimer::timeout, this, [this] {
        d->timedOut = true;
        d->timedOutUrl = d->page->requestedUrl();
        d->page->triggerAction(QWebEnginePage::Stop);
    });

    connect(d->page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            // Ends the program's one-shot pass even when the load began without a navigation
            // request that used it up. Otherwise the pass would remain and let through a later
            // navigation made by the page.
            d->ownLoadPending = false;
            emit loadStartedAt(info.url());
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            d->loadTimer.stop();
            emit loadSucceeded(info.url());
            break;
        // A stop that the timer did not cause ends quietly: neither a success nor a failure is
        // emitted for it.
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            d->loadTimer.stop();
            if (d->timedOut) {
                d->timedOut = false;
                emit loadFailedWith(WebLoadError{d->timedOutUrl, QStringLiteral("The request timed out."), -1001, true});
            }
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus: {
            d->loadTimer.stop();
            // The stop made by the timer can also arrive as a failure. It is then reported as a
            // timeout with the saved address, in place of the engine's own error.
            if (d->timedOut) {
                d->timedOut = false;
                emit loadFailedWith(WebLoadError{d->timedOutUrl, QStringLiteral("The request timed out."), -1001, true});
                break;
            }
            // An error in the HTTP status domain means that a server answered. A 404 therefore
            // gives code 404 with provisional false, while a refused connection gives provisional
            // true.
            const bool arrived = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
            emit loadFailedWith(WebLoadError{info.url(), info.errorString(), info.errorCode(), !arrived});
            break;
        }
        }
    });

    // The request is not handed to another page, so no second window opens; Allow loads the
    // address in this same view.
    connect(d->page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
        const QUrl url = request.requestedUrl();
        const WebNavigationPolicy policy = d->newWindowHandler ? d->newWindowHandler(url) : WebNavigationPolicy::Cancel;
        switch (policy) {
        case WebNavigationPolicy::Allow:
            // The policy has to be asked here, because loadUrl marks the load as the program's own
            // and prv_acceptNavigation then lets it pass unjudged.
            if (isAllowedPage(url))
                loadUrl(url);
            break;
        case WebNavigationPolicy::OpenInBrowser:
            openInBrowser(url);
            break;
        case WebNavigationPolicy::Cancel:
            break;
        }
    });

    prv_installScripts();
}

WebView::~WebView()
{
    // The page goes before its profile (WebEngine asks for that order).
    d->loadTimer.stop();
    // Both objects are children of the view, and QObject would delete them in the order they were
    // added, the profile first. Deleting them by hand gives the reverse order.
    delete d->page;
    d->page = nullptr;
    delete d->profile;
    d->profile = nullptr;
}

void WebView::loadUrl(const QUrl &url, int timeoutMs, bool ignoreCache)
{
    // The cache type belongs to the profile and stays in force until the next loadUrl sets it
    // again, so it is written on each call and not just when the cache is to be ignored.
    d->profile->setHttpCacheType(ignoreCache ? QWebEngineProfile::NoCache : QWebEngineProfile::MemoryHttpCache);
    // Forgets a timeout of an earlier load, which would otherwise be reported as the failure of
    // this one.
    d->timedOut = false;
    d->ownLoadPending = true;
    if (timeoutMs > 0)
        d->loadTimer.start(timeoutMs);
    else
        d->loadTimer.stop();
    d->page->load(url);
}

void WebView::loadHtml(const QString &html, const QUrl &baseUrl)
{
    d->timedOut = false;
    // A time limit left from an earlier loadUrl must not stop the text being shown now.
    d->loadTimer.stop();
    d->ownLoadPending = true;
    d->page->setHtml(html, baseUrl);
}

// Registering a name again replaces its handler and keeps its place in the order. An empty name or
// an empty handler is ignored, so passing an empty handler does not remove the one that is
// registered.
void WebView::addScriptMessageHandler(const QString &name, MessageHandler handler)
{
    if (name.isEmpty() || !handler)
        return;
    if (!d->handlers.contains(name))
        d->handlerOrder.append(name);
    d->handlers.insert(name, std::move(handler));
    prv_installScripts();
}

void WebView::removeScriptMessageHandler(const QString &name)
{
    // An unknown name does no harm. A page loaded earlier may still have the handler object, but
    // its messages no longer find a receiver and are reported as dropped.
    d->handlers.remove(name);
    d->handlerOrder.removeAll(name);
    prv_installScripts();
}

QStringList WebView::scriptMessageHandlerNames() const { return d->handlerOrder; }

void WebView::addUserScript(const QString &source, WebUserScriptFrames frames)
{
    d->userScripts.append({source, frames});
    prv_installScripts();
}

void WebView::removeAllUserScripts()
{
    d->userScripts.clear();
    prv_installScripts();
}

// Rebuilds the page's whole script collection from the present state. The handler names are
// written into the source of the script, so a change of names needs new source, and clearing first
// prevents an old copy from running beside the new one.
void WebView::prv_installScripts()
{
    QWebEngineScriptCollection &scripts = d->page->scripts();
    scripts.clear();

    QWebEngineScript relay;
    relay.setName(kRelayScript);
    relay.setSourceCode(relaySource());
    // At document creation the listener is in place before the page's own scripts can post
    // anything.
    relay.setInjectionPoint(QWebEngineScript::DocumentCreation);
    relay.setWorldId(QWebEngineScript::ApplicationWorld);
    // Subframes need the relay too, since there it passes their messages up to the main frame.
    relay.setRunsOnSubFrames(true);
    scripts.insert(relay);

    QWebEngineScript handlers;
    handlers.setName(kHandlersScript);
    handlers.setSourceCode(handlersSource(d->handlerOrder));
    handlers.setInjectionPoint(QWebEngineScript::DocumentCreation);
    handlers.setWorldId(QWebEngineScript::MainWorld);
    handlers.setRunsOnSubFrames(true);
    scripts.insert(handlers);

    int index = 0;
    for (const Private::UserScript &user : std::as_const(d->userScripts)) {
        QWebEngineScript script;
        // Numbered in the order they were added, so each name is unique: vp-user-script-0,
        // vp-user-script-1 and so on.
        script.setName(kUserScriptPrefix + QString::number(index++));
        script.setSourceCode(user.source);
        // User scripts run once the document has been parsed, later than the handlers script, so
        // they can use both the document's elements and the message handlers.
        script.setInjectionPoint(QWebEngineScript::DocumentReady);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(user.frames == WebUserScriptFrames::AllFrames);
        scripts.insert(script);
    }
}

// Unpacks a message from the relay, checks it and hands it to its handler. A payload of the wrong
// shape is dropped without a signal; one that is well formed but has no handler, or is turned down
// by the policy, is announced through scriptMessageDropped.
void WebView::prv_receive(const QString &payload, const QString &frameUrl, const QString &frameOrigin, bool mainFrame)
{
    const QJsonDocument outer = QJsonDocument::fromJson(payload.toUtf8());
    if (!outer.isArray() || outer.array().size() != 2 || !outer.array().at(0).isString()
        || !outer.array().at(1).isString())
        return;
    WebScriptMessage message;
    message.name = outer.array().at(0).toString();
    // The body may be a bare value such as 5 or "x", so brackets are put round it to make an array
    // that the parser accepts, and the first element is taken out. A null, or text that does not
    // parse, leaves the body an invalid QVariant.
    const QJsonDocument body = QJsonDocument::fromJson("[" + outer.array().at(1).toString().toUtf8() + "]");
    if (body.isArray() && !body.array().isEmpty() && !body.array().at(0).isNull())
        message.body = body.array().at(0).toVariant();
    message.frameUrl = QUrl(frameUrl);
    // The main frame's origin follows from its address; a frame's is the
    // one the browser stamped on its message ("null" for opaque ones).
    message.origin = mainFrame || frameOrigin.isEmpty() ? originOf(message.frameUrl) : frameOrigin;
    message.mainFrame = mainFrame;

    const auto handler = d->handlers.constFind(message.name);
    // The message is filled in completely before this check, so that a dropped one can be reported
    // with its name, body and origin.
    if (handler == d->handlers.constEnd() || !isAllowedMessageSource(message.frameUrl, mainFrame)) {
        qCInfo(lcWebView) << "script message dropped:" << message.name << "from" << frameUrl
                          << (mainFrame ? "(main frame)" : "(subframe)");
        emit scriptMessageDropped(message);
        return;
    }
    // The handler may remove itself or others: call a copy.
    const MessageHandler call = handler.value();
    call(message);
}

// Decides a navigation in three steps: the program's own load passes, then the security policy may
// refuse, then the decider has its say. A decider therefore cannot allow an address that the
// policy forbids.
bool WebView::prv_acceptNavigation(const QUrl &url, WebNavigationType type, bool mainFrame)
{
    // The flag is read before it is cleared and serves a single main-frame request: a redirect or
    // link after it is judged like any other. Subframe requests neither use it nor clear it.
    const bool ownLoad = mainFrame && d->ownLoadPending;
    if (mainFrame)
        d->ownLoadPending = false;
    // What the program loads itself is its own choice; the policy and the
    // hooks judge where pages go.
    if (ownLoad)
        return true;
    if (!isAllowedPage(url)) {
        qCInfo(lcWebView) << "navigation refused:" << url.toString(QUrl::RemoveUserInfo);
        return false;
    }
    const WebNavigationPolicy policy =
        d->decider ? d->decider(WebNavigationAction{url, type, mainFrame}) : WebNavigationPolicy::Allow;
    switch (policy) {
    case WebNavigationPolicy::Allow: return true;
    // The navigation in this view is refused whether or not the browser could be opened.
    case WebNavigationPolicy::OpenInBrowser: openInBrowser(url); return false;
    case WebNavigationPolicy::Cancel: return false;
    }
    // Reached just for a value outside the enumerators, which counts as a refusal.
    return false;
}

// The wrapper returns an object that tells a value from an error: "1 + 2" gives ok true and value
// 3, so the callback receives 3 and an empty error, while a throw gives ok false with the error's
// name and message.
void WebView::evaluateJavaScript(const QString &script, ScriptCallback callback)
{
    // The script runs through an indirect eval, as a top-level script, so
    // that what it throws comes back as an error instead of a silent null.
    const QString wrapped = QStringLiteral(
        "(function () { try { return { ok: true, value: (0, eval)(%1) }; }"
        " catch (e) { return { ok: false, error: String(e && e.name ? e.name + ': ' + e.message : e) }; } })()")
                                .arg(jsonText(script));
    // The answer comes later, when the view may be gone; the callback is then not called at all.
    QPointer<WebView> self(this);
    d->page->runJavaScript(wrapped, QWebEngineScript::MainWorld, [self, script, callback](const QVariant &answer) {
        if (!self)
            return;
        const QVariantMap map = answer.toMap();
        const bool ok = map.value(QStringLiteral("ok")).toBool();
        const QString error = map.value(QStringLiteral("error")).toString();
        if (!ok && error.startsWith(QLatin1String("EvalError"))) {
            // A page whose content policy forbids eval: run the script as
            // it stands (its errors then go unreported).
            self->d->page->runJavaScript(script, QWebEngineScript::MainWorld, [callback](const QVariant &value) {
                if (callback)
                    callback(value, QString());
            });
            return;
        }
        // Tested after the fallback above, because a script without a callback must still run on a
        // page that forbids eval.
        if (!callback)
            return;
        // An answer that is not the wrapper's object converts to an empty map, which means that
        // not even the wrapper finished.
        if (map.isEmpty())
            callback(QVariant(), QStringLiteral("The script could not run in the page."));
        else if (ok)
            callback(map.value(QStringLiteral("value")), QString());
        else
            callback(QVariant(), error.isEmpty() ? QStringLiteral("The script failed.") : error);
    });
}

void WebView::setNavigationDecider(NavigationDecider decider) { d->decider = std::move(decider); }

void WebView::setNewWindowHandler(NewWindowHandler handler) { d->newWindowHandler = std::move(handler); }

// Takes effect from the next check on. The page being shown stays, but its further messages are
// judged by the new policy.
void WebView::setSecurityPolicy(const WebSecurityPolicy &policy) { d->policy = policy; }

WebSecurityPolicy WebView::securityPolicy() const { return d->policy; }

// With the restriction on, any http or https address passes, whatever its host; allowedOrigins
// governs messages, not pages. Other schemes pass just for the two about: addresses below and for
// files in the allowed folders, so a data: address is refused.
bool WebView::isAllowedPage(const QUrl &url) const
{
    if (!d->policy.restrictToAllowedOrigins)
        return true;
    if (isWebScheme(url))
        return true;
    // Frames of the page's own making.
    if (url.scheme() == QLatin1String("about")
        && (url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc")))
        return true;
    return isInsideFolders(url, d->policy.allowedFileFolders);
}

// With the restriction on, a message must come from the main frame, agree in origin with the page
// shown, and be either a file in an allowed folder or a web page of a listed origin.
bool WebView::isAllowedMessageSource(const QUrl &frameUrl, bool mainFrame) const
{
    if (!d->policy.restrictToAllowedOrigins)
        return true;
    if (!mainFrame)
        return false;
    // The frame's report must agree with the page the view shows.
    const QUrl shown = d->page->url();
    if (originOf(shown) != originOf(frameUrl))
        return false;
    if (frameUrl.isLocalFile())
        return isInsideFolders(frameUrl, d->policy.allowedFileFolders);
    if (!isWebScheme(frameUrl))
        return false;
    const QString origin = originOf(frameUrl);
    for (const QString &allowed : std::as_const(d->policy.allowedOrigins)) {
        if (originOf(QUrl(allowed)) == origin)
            return true;
    }
    return false;
}

// Gives a normal form that can be compared as plain text. An address without a scheme gives an
// empty string, and the path, query and user part are left out.
QString WebView::originOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty())
        return QString();
    if (scheme == QLatin1String("file"))
        return QStringLiteral("file://");
    QString origin = scheme + QStringLiteral("://") + url.host().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    const int port = url.port(defaultPort);
    if (port != -1 && port != defaultPort)
        origin += QLatin1Char(':') + QString::number(port);
    return origin;
}

void WebView::setRefusesDrops(bool refuses)
{
    d->refusesDrops = refuses;
    setAcceptDrops(!refuses);
    // Covers the child widgets that exist now; those added later get the same setting in
    // childEvent.
    for (QObject *child : children()) {
        if (auto *widget = qobject_cast<QWidget *>(child))
            widget->setAcceptDrops(!refuses);
    }
}

bool WebView::refusesDrops() const { return d->refusesDrops; }

bool WebView::isDarkAppearance() const
{
    const QPalette p = palette();
    // Compares the two palette colours instead of asking for a theme, so it follows any palette
    // set on the view. Equal lightness counts as light.
    return p.color(QPalette::Window).lightness() < p.color(QPalette::WindowText).lightness();
}

// Returns a Japanese text meant for the user, saying that the window cannot be opened as root and
// that the program should be started as a normal user. The effective user counts, not the one who
// launched the process.
QString WebView::unavailableReason()
{
    if (::geteuid() != 0)
        return {};
    // The sandbox turned off by the one who started the program lets the
    // engine run as the superuser.
    if (qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") == 1
        || qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ').contains(QByteArrayLiteral("--no-sandbox")))
        return {};
    return QStringLiteral("このウインドウは管理者 (root) として実行しているときには開けません。"
                          "通常のユーザーで VarnoPellik を起動してください。");
}

bool WebView::openInBrowser(const QUrl &url)
{
    // Addresses can come from a page, so a scheme that would start some other program is turned
    // away here. An address without a host is refused as well.
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty()) {
        qCWarning(lcWebView) << "not opened in the browser (only web addresses are):"
                             << url.toString(QUrl::RemoveUserInfo);
        return false;
    }
    if (browserOpener())
        return browserOpener()(url);
    return QDesktopServices::openUrl(url);
}

// Applies to every view in the process, since the opener is shared.
void WebView::setBrowserOpener(UrlOpener opener) { browserOpener() = std::move(opener); }

void WebView::changeEvent(QEvent *event)
{
    QWebEngineView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        emit effectiveAppearanceChanged();
}

void WebView::childEvent(QChildEvent *event)
{
    QWebEngineView::childEvent(event);
    // The page draws in a child widget that WebEngine makes; it is the one
    // that receives drags.
    if (event->added() && event->child()->isWidgetType()) {
        // The widget flag is set by QWidget's own constructor, so the cast holds even when the
        // event arrives while a derived class is still being constructed.
        auto *widget = static_cast<QWidget *>(event->child());
        // The filter lets the view see drag events before the child does, so eventFilter can
        // refuse them even if the child accepts drops again.
        widget->installEventFilter(this);
        widget->setAcceptDrops(!d->refusesDrops);
    }
}

bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (d && d->refusesDrops) {
            event->ignore();
            // Returning true keeps the event from the child widget; ignoring it first tells the
            // drag's source that nothing here takes it.
            return true;
        }
        break;
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}

} // namespace Platform

#include "WebView.moc"
