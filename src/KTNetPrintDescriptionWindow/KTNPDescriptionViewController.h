// The first screen of the online print order: a page of the program's
// resources ("NetPrint/SelectFunction/index.html") that explains the print
// services. Its four buttons come back to the delegate as button codes; its
// four explanatory links open in the user's browser; its colours and button
// pictures follow the light or dark appearance.
#pragma once

#include "KTNetPrintDescriptionWindow/KTNPDescriptionView.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <cstdint>

class CustomWkWebView;
class QTimer;

namespace Platform {
struct WebScriptMessage;
struct WebLoadError;
}

// Button codes of the description page.
inline constexpr int64_t SELECT_CONVENIENCEBUTTON = 1; // print at a convenience store
inline constexpr int64_t SELECT_ORDERBUTTON = 2;       // order prints from the print service
inline constexpr int64_t SELECT_CANCELBUTTON = 3;      // cancel (the page never sends it)
inline constexpr int64_t SELECT_BACKBUTTON = 4;        // go back
inline constexpr int64_t SELECT_SELFBUTTON = 5;        // print at home

class KTNPDescriptionViewControllerDelegate {
public:
    virtual ~KTNPDescriptionViewControllerDelegate() = default;
    virtual void selectButtonOfDescriptionView(int64_t buttonCode) = 0;
};

class KTNPDescriptionViewController : public QWidget, public KTNPDescriptionViewDelegate {
    Q_OBJECT
public:
    // User defaults: the address the button pictures are loaded from (empty:
    // the pictures beside the page), and the seconds between a finished load
    // and showing the page.
    static constexpr const char *ImageBaseURLKey = "KTNetPrintDescriptionImageBaseURL";
    static constexpr const char *RevealDelayKey = "KTNetPrintDescriptionRevealDelay";

    // The page of the program's resources: "NetPrint/SelectFunction/index.html".
    static QUrl defaultPageURL();

    // Keeps the page address; the web view is made and the page starts
    // loading when the controller is first shown (or by loadViewIfNeeded).
    explicit KTNPDescriptionViewController(const QUrl &url, QWidget *parent = nullptr);
    ~KTNPDescriptionViewController() override;

    void setDelegate(KTNPDescriptionViewControllerDelegate *delegate) { m_delegate = delegate; }
    KTNPDescriptionViewControllerDelegate *delegate() const { return m_delegate; }
    // The window that shows the page, kept for the owner.
    void setParentDesignWindow(QWidget *window) { m_parentDesignWindow = window; }
    QWidget *parentDesignWindow() const { return m_parentDesignWindow; }

    QUrl webViewUrl() const { return m_webViewUrl; }
    CustomWkWebView *wkWebView() const { return m_wkWebView; }
    KTNPDescriptionView *descriptionView() const { return m_view; }

    void loadViewIfNeeded();
    // The page has been shown: its load finished, the appearance was set and
    // the reveal delay passed.
    bool isPageRevealed() const;

    // Sets the page's classes and button pictures for the current appearance.
    void evaluateJavaScriptForDarkmode();
    void didChangeEffectiveAppearance(KTNPDescriptionView *view) override;

    // The appearance scripts for pictures under imageBase (ending in "/").
    static QString ChangeDarkModeStyleSource(const QUrl &imageBase);
    static QString ChangeLightModeStyleSource(const QUrl &imageBase);
    // The pictures' base address: the setting when it is a web address, else
    // the folder of the page.
    QUrl imageBaseURL() const;

    // The message names, in the order they are registered.
    static QStringList scriptMessageNames();

signals:
    // The page became visible after a finished load.
    void pageRevealed();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void viewDidLoad();
    void viewWillAppear();
    void viewWillDisappear();
    void createConfiguration();
    void didReceiveScriptMessage(const Platform::WebScriptMessage &message);
    void didFinishNavigation();
    void didFailNavigation(const Platform::WebLoadError &error);
    void prv_scheduleReveal();

    QUrl m_webViewUrl;
    KTNPDescriptionViewControllerDelegate *m_delegate = nullptr;
    QPointer<QWidget> m_parentDesignWindow;
    KTNPDescriptionView *m_view = nullptr;
    CustomWkWebView *m_wkWebView = nullptr;
    QTimer *m_revealTimer = nullptr;
    // The controller is the web view's navigation delegate while shown.
    bool m_delegatesAttached = false;
    bool m_pageLoaded = false;
};
