// The local update window, by name: "LocalUpdateWindow" shows the update
// server's information page for the installed product, "SimpleLocalUpdateWindow"
// a short notice. Update writes "10", Cancel (or closing the window) "2".
#pragma once

#include <QPointer>
#include <QStringList>
#include <QTextBrowser>
#include <QWidget>

class LocalWindowController {
public:
    // False for a window name it does not know: nothing is shown.
    bool showLocalWindow(const QStringList &parts);
    QWidget *localWindow() const { return m_localWindow; }
    // The page shown in the full window.
    QTextBrowser *webView() const { return m_webView; }

    // What the page's links may open: https addresses only, in the browser.
    static bool isOpenableLink(const QUrl &url);

private:
    void initWindow();
    void finish(int choice);

    QPointer<QWidget> m_localWindow;
    QPointer<QTextBrowser> m_webView;
    bool m_finished = false;
};
