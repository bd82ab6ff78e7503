// The print-order window: one step screen at a time, and every move between
// them. The design window creates it when the user orders printed cards of
// a postcard design and serves it through KTNPWindowControllerDelegate (the
// lists of designs, the rendering of the order images, their paths, the
// version). Two modes, fixed at creation: a design-only order starts on the
// description page; an order with addresses starts on the back-side design
// step and always uses the order service.
//
// What the window keeps between steps: the service (order or convenience
// store), the paper and whether it is a photo paper, whether a back design
// is printed, the certificate key of the login and whether the user has
// interrupted. Closing it by any path tells the delegate
// (willCloseNetPrintWindow), which drops it.
//
// The step screens are kept by KTNPStepScreens; what the steps report
// reaches the window through the relays of KTNPWindowRelays.
#pragma once

#include "KTNetPrint/KTCreateNetPrintEstimateViewController.h"
#include "KTNetPrint/KTNPDesignOutputViewController.h"
#include "KTNetPrint/KTNPPlainStepViews.h"
#include "KTNetPrint/KTNetPrintDesignPreviewViewController.h"
#include "KTNetPrint/KTNetPrintDesignSelectViewController.h"
#include "KTNetPrint/KTNetPrintPaperSelectViewController.h"

#include "Platform/Foundation/Error.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class KTNPDescriptionRelay;
class KTNPDesignSelectRelay;
class KTNPEstimateRelay;
class KTNPPaperAndLoginRelay;
class KTNPStepScreens;
class QMessageBox;

class KTNPWindowControllerDelegate {
public:
    virtual ~KTNPWindowControllerDelegate() = default;
    virtual QList<KTNetPrintDesignSelectPopupData> openDesigns() = 0;
    virtual QList<KTNetPrintDesignSelectPopupData> recentDesigns() = 0;
    virtual QImage designQuickLook(QObject *designWindowController) = 0;
    virtual void selectOtherDesign() = 0;
    virtual void selectRecentDesign(const QString &path) = 0;
    // Renders the preview of a design-only order; answers with
    // didEndOutputPreviewImage (or failureOutputDesign).
    virtual void outputDesignPreviewImage(qint64 paperType) = 0;
    virtual bool hasObjectInUnprintableArea() = 0;
    // These two close the order window themselves.
    virtual void selectPrintByPrinter() = 0;
    virtual void clickBackButtonOfDescriptionView() = 0;
    virtual void willCloseNetPrintWindow() = 0;
    virtual qint64 outputDesignCount(bool withBackDesign, qint64 paperType, QObject *backDesignWindowController) = 0;
    // Renders the order images; answers with didOutputOneDesign per image,
    // then didEndOutputDesign (or failureOutputDesign).
    virtual void startOutputDesign(QObject *backDesignWindowController, qint64 paperType) = 0;
    virtual void interruptionOutputDesign() = 0;
    // Groups the images into orders; answers with didEndUnitOrder.
    virtual void summaryDesignImageByOrder(bool withBackDesign) = 0;
    // One list of image paths per order.
    virtual QList<QStringList> outputDesignImagePaths(bool withBackDesign) = 0;
    // The design-only order's images, as one order.
    virtual QList<QStringList> outputDesignImagePaths() = 0;
    virtual QString appVersion() = 0;
    // Every order is uploaded; the delegate closes the order window.
    virtual void didEndCreateEstimate(bool isPrintDesign) = 0;
};

// What the window keeps between steps, and how far its closing has gone.
struct KTNPOrderState {
    bool isBackDesignPrint = false;
    bool isPhoto = false;
    qint64 printType = 0;
    bool isPrintDesign = false;
    bool isClickCloseButton = true;
    bool isCancel = false;
    bool isNetPrint = true;
    qint64 isTransitionPrintButton = 0;
    QString certKey = QString(QLatin1String(""));
    bool closeWithoutAsking = false;
    bool isRendering = false;
    bool didClose = false;
};

class KTNPWindowController : public QWidget {
    Q_OBJECT
public:
    // The description page (a KTNPDescriptionViewController, whose buttons
    // then reach selectButtonOfDescriptionView) is shown first in design
    // mode; it may be null when the window only runs an order with addresses.
    explicit KTNPWindowController(QWidget *descriptionViewController, QWidget *parent = nullptr);
    ~KTNPWindowController() override;

    void setDelegate(KTNPWindowControllerDelegate *delegate) { m_delegate = delegate; }
    KTNPWindowControllerDelegate *delegate() const { return m_delegate; }
    void setIsPrintDesign(bool on) { m_order.isPrintDesign = on; }
    bool isPrintDesign() const { return m_order.isPrintDesign; }
    void setIsTransitionPrintButton(qint64 way) { m_order.isTransitionPrintButton = way; }
    qint64 isTransitionPrintButton() const { return m_order.isTransitionPrintButton; }
    bool isClickCloseButton() const { return m_order.isClickCloseButton; }
    bool isCancel() const { return m_order.isCancel; }
    bool isNetPrint() const { return m_order.isNetPrint; }
    const QString &certKey() const { return m_order.certKey; }
    qint64 printType() const { return m_order.printType; }
    bool isPhoto() const { return m_order.isPhoto; }
    bool isBackDesignPrint() const { return m_order.isBackDesignPrint; }
    QSize startWindowSize() const;

    // The screen shown now.
    QWidget *contentViewController() const;
    QWidget *ktnpDescriptionViewController() const;
    KTNetPrintDesignSelectViewController *ktnpDesignSelectViewController() const;
    KTNetPrintPaperSelectViewController *ktnpPaperSelectViewCotroller() const;
    KTNetPrintDesignPreviewViewController *ktnpDesignPreviewViewController() const;
    KTNPOnlyBackDesignOutputViewController *ktnpOBDOViewController() const;
    KTNPDesignOutputViewController *ktnpDesignOutputViewController() const;
    KTNPDesignImageSummaryViewController *ktnpDISViewController() const;
    KTCreateNetPrintEstimateViewController *ktnpEstimateViewController() const;

    // From the creator.
    void showBackSideDesignSelect();
    // From the design window.
    void didEndOutputPreviewImage(const QString &path);
    void didOutputOneDesign();
    void didEndOutputDesign(bool success);
    void failureOutputDesign(const vp::Error &error);
    void didEndUnitOrder();
    // Closes the window without asking (the delegate's own closing).
    void closeWindow();

    // The description page's buttons.
    void selectButtonOfDescriptionView(qint64 code);

    // The step screens' reports.
    void selectButtonOfPaperSelectView(qint64 code);
    void cancelReloadForPaperSelectView();
    void successLoginProc(const QString &certKey);
    void cancelLoginForOutputView();
    void didEndCreateEstimateProc(bool finished);
    void errorCreateEstimate();
    void cancelLoginForEstimateView();
    void nextButtonToNetPrint();
    void cancelToNetPrint();
    void clickWindowCloseButton();

    static std::unique_ptr<QMessageBox> makeUnprintableAreaAlert();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showPaperSelectView();
    void showKTNPDesignOutputView();
    void showEstimateView(bool isPrintDesign, bool isNetPrint);
    void showInterruptionAlert();
    void showUnprintableAreaAlert();
    void sendUsageReport(const QString &function) const;

    KTNPWindowControllerDelegate *m_delegate = nullptr; // not owned
    KTNPOrderState m_order;
    std::unique_ptr<KTNPStepScreens> m_steps;
    std::unique_ptr<KTNPDescriptionRelay> m_descriptionRelay;
    std::unique_ptr<KTNPDesignSelectRelay> m_designSelectRelay;
    std::unique_ptr<KTNPPaperAndLoginRelay> m_paperAndLoginRelay;
    std::unique_ptr<KTNPEstimateRelay> m_estimateRelay;
};
