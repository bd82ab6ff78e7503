// What the print order's web pages share: the user scripts that hook the
// first element of a class to the script-message handler of that name, a
// script string literal, the restriction of a view to its one page, and the
// following of its loads.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QObject;

namespace Platform {
class WebView;
struct WebScriptMessage;
struct WebLoadError;
}

// One element class a page hooks: a button posting "" with its code for the
// page's delegate, or a link posting its href.
struct KTNPPageElement {
    const char *name;
    bool link;
    qint64 code; // for buttons
};

// The elements' names, in their order.
QStringList KTNPElementNames(const KTNPPageElement *elements, int count);

// A click on the first element of the class posts "" to the handler of the
// same name.
QString KTNPButtonScriptSource(const QString &className);
// A click on the first element of the class posts its "href" attribute.
QString KTNPHrefScriptSource(const QString &className);

// Adds the click script of each element (main frame only) and one handler
// of the element's name that hands every message to onMessage.
void KTNPWirePageElements(Platform::WebView *view, const KTNPPageElement *elements, int count,
                          const std::function<void(const Platform::WebScriptMessage &)> &onMessage);

// The text as a quoted script string literal.
QString KTNPScriptString(const QString &text);

// Script messages are answered only from the main frame of the page's own
// origin (an https page; with allowLocalFile also a local file, whose folder
// then counts as its own); the view follows no link and opens no window, so
// links leave only through the page's script messages.
void KTNPRestrictToPage(Platform::WebView *view, const QUrl &page, bool allowLocalFile);

// Follows the view's loads for as long as context lives: a finished load sets
// loaded; while attached is true, a finished load calls finished and a failed
// one failed. Both flags are the page's own and must outlive context.
void KTNPFollowLoads(Platform::WebView *view, QObject *context, bool &loaded, const bool &attached,
                     std::function<void()> finished, std::function<void(const Platform::WebLoadError &)> failed);
