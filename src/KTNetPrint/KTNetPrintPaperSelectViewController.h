// The paper step: a web page of the print service, at the address of the
// setting "KTNetPrintPaperSelectPage", on which the user picks a photo
// new-year card, a new-year card or an ordinary postcard, or goes back. The
// page's buttons post script messages; the step hands each one's paper code
// to its delegate (the print-order window) and opens the page's link in the
// browser. The page shows once its light or dark classes are set, and a
// failed load offers a retry. The step keeps nothing itself.
#pragma once

#include "KTNetPrint/KTNPStepView.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <functional>

class CustomWkWebView;
class QTimer;

namespace Platform {
struct WebLoadError;
struct WebScriptMessage;
}

// Paper codes; the main program renders the order images by them.
inline constexpr qint64 PAPERSELECT_CLICK_PHOTONEWYEARSCARD = 0;
inline constexpr qint64 PAPERSELECT_CLICK_NEWYEARSCARD = 1;
inline constexpr qint64 PAPERSELECT_CLICK_NOMALPOSTCARD = 2;
inline constexpr qint64 PAPERSELECT_CLICK_BACK = 3;
inline constexpr qint64 CONVENIENCEPRINT = 4;

// The page's script-message names, each the class of the element it hooks.
inline constexpr const char *PaperSelectPhotoNewYearsCardButtonID = "PhotoNewYearsCardButton";
inline constexpr const char *PaperSelectNewYearsCardButtonID = "NewYearsCardButton";
inline constexpr const char *PaperSelectNomalPostcardButtonID = "NomalPostcardButton";
inline constexpr const char *PaperSelectLinkID = "Link";
inline constexpr const char *PaperSelectBackButtonID = "BackButton";

class KTNetPrintPaperSelectViewControllerDelegate {
public:
    virtual ~KTNetPrintPaperSelectViewControllerDelegate() = default;
    virtual void selectButtonOfPaperSelectView(qint64 code) = 0;
    // The page did not load and the user declined to retry.
    virtual void cancelReloadForPaperSelectView() = 0;
};

class KTNetPrintPaperSelectViewController : public KTNPStepView {
    Q_OBJECT
public:
    // The page's address and the folder of its dark pictures are settings of
    // KTNetPrintConfig. This one: the seconds between a finished load and
    // showing the page.
    static constexpr const char *RevealDelayKey = "KTNetPrintPaperSelectRevealDelay";
    // Seconds a page load may take before it counts as failed.
    static constexpr int LoadTimeoutSeconds = 20;

    // Makes the widget that stands in for the web page (where no page can be
    // shown); it reports clicks through didReceiveScriptMessage. Empty: the
    // web page.
    using PageFactory = std::function<QWidget *(KTNetPrintPaperSelectViewController *step)>;
    static void setPageFactory(PageFactory factory);

    explicit KTNetPrintPaperSelectViewController(QWidget *parent = nullptr);
    ~KTNetPrintPaperSelectViewController() override;

    KTNetPrintPaperSelectViewControllerDelegate *delegate = nullptr; // not owned
    QPointer<QWidget> parentDesignWindow;                            // not used by the step

    // The page address, read once when the view loads.
    QUrl pageUrlPath() const { return m_pageUrl; }
    CustomWkWebView *wkWebView() const { return m_wkWebView; }
    void loadViewIfNeeded();
    bool isPageRevealed() const;

    // The message names in the order they are registered.
    static QStringList scriptMessageNames();
    // The appearance scripts; the dark one points the pictures under darkBase.
    static QString ChangeDarkModeStyleSource(const QUrl &darkBase);
    static QString ChangeLightModeStyleSource();
    void evaluateJavaScriptForDarkmode();

    // A message of the page by name; the body is the link's href.
    void didReceiveScriptMessage(const QString &name, const QString &body);

signals:
    void pageRevealed();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void viewDidLoad();
    void createConfigration();
    void loadPage();
    void didReceive(const Platform::WebScriptMessage &message);
    void openLink(const QUrl &base, const QString &href);
    void didFinishNavigation();
    void didFailNavigation(const Platform::WebLoadError &error);

    QUrl m_pageUrl;
    CustomWkWebView *m_wkWebView = nullptr;
    QWidget *m_standIn = nullptr;
    QTimer *m_revealTimer = nullptr;
    bool m_delegatesAttached = false;
    bool m_alertShown = false;
    bool m_pageLoaded = false;
};
