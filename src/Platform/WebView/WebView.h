// An embedded web page for the program's own pages: it loads a file or https
// address or HTML text, injects user scripts, evaluates scripts, and carries
// named script messages from the page to C++. Pages post messages with
// window.webkit.messageHandlers.NAME.postMessage(body), so pages written for
// that interface run unchanged. Navigation and new-window requests go through
// hooks that may allow them, cancel them or hand them to the user's browser.
#pragma once

#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebEngineView>

#include <functional>
#include <memory>

namespace Platform {

// One message posted by a page to a named handler.
struct WebScriptMessage {
    QString name;
    // The posted value as JSON values map: text, number, bool, list, map;
    // null and undefined give an invalid QVariant.
    QVariant body;
    // The address of the frame that posted it, and that frame's origin
    // ("scheme://host[:port]"; "file://" for local files; "null" for a
    // frame of opaque origin).
    QUrl frameUrl;
    QString origin;
    bool mainFrame = false;
};

enum class WebNavigationType { LinkActivated, FormSubmitted, BackForward, Reload, Typed, Redirect, Other };

// What a navigation or new-window hook answers.
enum class WebNavigationPolicy {
    Allow,
    Cancel,
    // Cancel here and open the address in the user's browser (web addresses only).
    OpenInBrowser,
};

struct WebNavigationAction {
    QUrl url;
    WebNavigationType type = WebNavigationType::Other;
    bool mainFrame = true;
};

enum class WebUserScriptFrames { MainFrameOnly, AllFrames };

// Failure of a page load. A provisional failure came before the page arrived
// (no connection, a refused or timed-out request); otherwise the server
// answered with an error status and its page arrived.
struct WebLoadError {
    QUrl url;
    QString message;
    int code = 0;
    bool provisional = true;
};

// The restriction the program turns on for pages from outside: script
// messages are delivered only from the main frame of a page whose origin is
// in allowedOrigins, and pages, frames and links go only to http or https
// addresses and to files under allowedFileFolders.
struct WebSecurityPolicy {
    bool restrictToAllowedOrigins = false;
    // "https://host" or "https://host:port" (a default port may be left out).
    QStringList allowedOrigins;
    // Local folders whose files count as the program's own pages; a message
    // from such a file counts as from an allowed origin.
    QStringList allowedFileFolders;
};

class WebView : public QWebEngineView {
    Q_OBJECT
public:
    using MessageHandler = std::function<void(const WebScriptMessage &)>;
    using NavigationDecider = std::function<WebNavigationPolicy(const WebNavigationAction &)>;
    using NewWindowHandler = std::function<WebNavigationPolicy(const QUrl &)>;
    // result: the script's completion value; error: empty unless it threw.
    using ScriptCallback = std::function<void(const QVariant &result, const QString &error)>;
    using UrlOpener = std::function<bool(const QUrl &)>;

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    // Loads an address; timeoutMs > 0 stops the load after that long and
    // reports it failed. ignoreCache loads without cached data.
    void loadUrl(const QUrl &url, int timeoutMs = 0, bool ignoreCache = false);
    void loadHtml(const QString &html, const QUrl &baseUrl = QUrl());

    // A handler for window.webkit.messageHandlers.NAME. Handlers and user
    // scripts take effect from the next page load on.
    void addScriptMessageHandler(const QString &name, MessageHandler handler);
    void removeScriptMessageHandler(const QString &name);
    QStringList scriptMessageHandlerNames() const;

    // A script run when the document has been parsed (before images load).
    void addUserScript(const QString &source, WebUserScriptFrames frames = WebUserScriptFrames::MainFrameOnly);
    void removeAllUserScripts();

    // Runs a script in the main frame; the callback (optional) gets its
    // value on the main thread, or the error it threw.
    void evaluateJavaScript(const QString &script, ScriptCallback callback = {});

    // No decider: every navigation is allowed (subject to the security policy).
    void setNavigationDecider(NavigationDecider decider);
    // No handler: requests for new windows are dropped.
    void setNewWindowHandler(NewWindowHandler handler);

    void setSecurityPolicy(const WebSecurityPolicy &policy);
    WebSecurityPolicy securityPolicy() const;
    // The address may be shown under the policy (always when it is off).
    bool isAllowedPage(const QUrl &url) const;
    // A message from this frame is delivered under the policy.
    bool isAllowedMessageSource(const QUrl &frameUrl, bool mainFrame) const;

    // Refuses files, links and text dragged onto the page (on by default).
    void setRefusesDrops(bool refuses);
    bool refusesDrops() const;

    // The view draws light text on a dark background.
    bool isDarkAppearance() const;

    // Why no page can be shown in this process, or "" when pages can: the
    // engine refuses to run as the superuser with its sandbox on and ends
    // the whole process, so a window holding a page must not be opened then.
    static QString unavailableReason();

    // Opens http and https addresses in the user's browser; refuses others.
    static bool openInBrowser(const QUrl &url);
    // Replaces the browser hand-off (tests); an empty opener restores it.
    static void setBrowserOpener(UrlOpener opener);

    // "scheme://host[:port]" of an address, the port only when not the default.
    static QString originOf(const QUrl &url);

signals:
    void loadStartedAt(const QUrl &url);
    void loadSucceeded(const QUrl &url);
    void loadFailedWith(const Platform::WebLoadError &error);
    // The palette changed between light and dark (or any palette change).
    void effectiveAppearanceChanged();
    // A message that no handler took: its name was not registered, or the
    // security policy dropped it (for logging).
    void scriptMessageDropped(const Platform::WebScriptMessage &message);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    friend class WebViewPage;
    friend class WebViewBridge;
    struct Private;
    std::unique_ptr<Private> d;

    void prv_installScripts();
    void prv_receive(const QString &payload, const QString &frameUrl, const QString &frameOrigin, bool mainFrame);
    bool prv_acceptNavigation(const QUrl &url, WebNavigationType type, bool mainFrame);
};

} // namespace Platform
