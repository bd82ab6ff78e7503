// The message page and its buttons. Injected scripts give the page's elements
// of the classes "CloseButton", "AbortButton", "AppButton" and
// "DownloadAppButton" click handlers that post script messages of the same
// names; the controller closes the window with a result ("close" 0, "abort"
// 1, with the page's "NoReviewCheck" box), starts an allowed application or
// downloads a file through the kit's download library. Only a page from the
// https origin of the message's own address gets the messages through.
#pragma once

#include "KVMTDownload/KVMTFileDownload.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <memory>

namespace Platform {
class WebView;
}

// The page view: refuses files, links and text dragged onto it.
class KVMTCustomWkWebView;

class KVMTHtmlWebViewController : public QObject, public KVMTFileDownloadDelegate {
    Q_OBJECT
public:
    KVMTHtmlWebViewController();
    ~KVMTHtmlWebViewController() override;

    // The controller's view, holding the page view that fills it.
    QWidget *view();
    Platform::WebView *wkWebView() const;

    const QString &htmlUrlStr() const { return m_htmlUrlStr; }
    // Also sets the only origin whose pages reach the buttons.
    void setHtmlUrlStr(const QString &address);
    void loadPageWkWebView();
    void runjScript(const QString &script);

    // The script-message handlers' names, in the order they are registered.
    static QStringList buttonNames();
    // The user script that gives the elements of one button class their handler.
    static QString buttonScript(const QString &name);
    static QString checkBoxScript();

    // The button dispatcher: a message of one of the four names.
    void didReceiveScriptMessage(const QString &name, const QVariant &body);
    void startupApplicationProc(const QVariantMap &body);
    void downloadApplicationProc(const QVariantMap &body);
    void didFinishFileDownload(int resultCode) override;
    // "close" or "abort": the result and the check box are written, then the
    // window closes; anything else leaves the window as it is.
    void endBehaviorProc(const QString &endBehavior);
    static void saveKVMTHtmlViewOutputFile(int resultCode, bool checkBoxValue);

    // The download's windows (the real ones unless a test sets its own).
    void setDownloadUserInterface(std::unique_ptr<KVMTDownloadUserInterface> userInterface);
    KVMTFileDownload *fileDownload() const { return m_fileDownload; }
    const QString &downloadApplicationEndBehavior() const { return m_downloadApplicationEndBehavior; }

signals:
    void windowShouldClose();
    void pageTitleChanged(const QString &title);

private:
    void setupWkWebView();
    void createConfiguration();

    QPointer<QWidget> m_view;
    QPointer<Platform::WebView> m_wkWebView; // a KVMTCustomWkWebView, in m_view
    QString m_htmlUrlStr;
    QPointer<KVMTFileDownload> m_fileDownload;
    QString m_downloadApplicationEndBehavior;
    std::unique_ptr<KVMTDownloadUserInterface> m_downloadUserInterface;
    bool m_ending = false;
};
