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

class QMessageBox;
class QVBoxLayout;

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

class KTNPWindowController : public QWidget,
                             public KTNetPrintDesignSelectViewControllerDelegate,
                             public KTNetPrintDesignSelectViewControllerDataSouerce,
                             public KTCreateNetPrintEstimateViewControllerDelegate,
                             public KTNetPrintPaperSelectViewControllerDelegate,
                             public KTNPDesignOutputViewControllerDelegate {
    Q_OBJECT
public:
    // The description page (a KTNPDescriptionViewController, whose buttons
    // then reach selectButtonOfDescriptionView) is shown first in design
    // mode; it may be null when the window only runs an order with addresses.
    explicit KTNPWindowController(QWidget *descriptionViewController, QWidget *parent = nullptr);
    ~KTNPWindowController() override;

    void setDelegate(KTNPWindowControllerDelegate *delegate) { m_delegate = delegate; }
    KTNPWindowControllerDelegate *delegate() const { return m_delegate; }
    void setIsPrintDesign(bool on) { m_isPrintDesign = on; }
    bool isPrintDesign() const { return m_isPrintDesign; }
    void setIsTransitionPrintButton(qint64 way) { m_isTransitionPrintButton = way; }
    qint64 isTransitionPrintButton() const { return m_isTransitionPrintButton; }
    bool isClickCloseButton() const { return m_isClickCloseButton; }
    bool isCancel() const { return m_isCancel; }
    bool isNetPrint() const { return m_isNetPrint; }
    const QString &certKey() const { return m_certKey; }
    qint64 printType() const { return m_printType; }
    bool isPhoto() const { return m_isPhoto; }
    bool isBackDesignPrint() const { return m_isBackDesignPrint; }
    QSize startWindowSize() const { return m_startWindowSize; }

    // The screen shown now.
    QWidget *contentViewController() const { return m_content; }
    QWidget *ktnpDescriptionViewController() const { return m_description; }
    KTNetPrintDesignSelectViewController *ktnpDesignSelectViewController() const { return m_designSelect; }
    KTNetPrintPaperSelectViewController *ktnpPaperSelectViewCotroller() const { return m_paperSelect; }
    KTNetPrintDesignPreviewViewController *ktnpDesignPreviewViewController() const { return m_preview; }
    KTNPOnlyBackDesignOutputViewController *ktnpOBDOViewController() const { return m_obdo; }
    KTNPDesignOutputViewController *ktnpDesignOutputViewController() const { return m_designOutput; }
    KTNPDesignImageSummaryViewController *ktnpDISViewController() const { return m_summary; }
    KTCreateNetPrintEstimateViewController *ktnpEstimateViewController() const { return m_estimate; }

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

    // The step screens.
    QList<KTNetPrintDesignSelectPopupData> openingDesigns() override;
    QList<KTNetPrintDesignSelectPopupData> recentOpenDesigns() override;
    QImage designWindowQuickLook(QObject *designWindowController) override;
    void selectedOtherDesignType() override;
    void selectedRecentDesignType(const QString &path) override;
    void selectButtonOfPaperSelectView(qint64 code) override;
    void cancelReloadForPaperSelectView() override;
    void successLoginProc(const QString &certKey) override;
    void cancelLoginForOutputView() override;
    void didEndCreateEstimateProc(bool finished) override;
    void errorCreateEstimate() override;
    void cancelLoginForEstimateView() override;
    void nextButtonToNetPrint();
    void cancelToNetPrint();
    void clickWindowCloseButton();

    static std::unique_ptr<QMessageBox> makeUnprintableAreaAlert();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    class DescriptionRelay;
    void setContent(QWidget *step);
    template <typename Step>
    void replaceStep(QPointer<Step> &field, Step *step);
    void showPaperSelectView();
    void showKTNPDesignOutputView();
    void showEstimateView(bool isPrintDesign, bool isNetPrint);
    void showInterruptionAlert();
    void showUnprintableAreaAlert();
    void sendUsageReport(const QString &function) const;

    KTNPWindowControllerDelegate *m_delegate = nullptr; // not owned
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
    QSize m_startWindowSize;
    bool m_isBackDesignPrint = false;
    bool m_isPhoto = false;
    qint64 m_printType = 0;
    bool m_isPrintDesign = false;
    bool m_isClickCloseButton = true;
    bool m_isCancel = false;
    bool m_isNetPrint = true;
    qint64 m_isTransitionPrintButton = 0;
    QString m_certKey;
    bool m_closeWithoutAsking = false;
    bool m_isRendering = false;
    bool m_didClose = false;
    QPointer<QWidget> m_description;
    std::unique_ptr<DescriptionRelay> m_descriptionRelay;
    QPointer<KTNetPrintDesignSelectViewController> m_designSelect;
    QPointer<KTNetPrintPaperSelectViewController> m_paperSelect;
    QPointer<KTNetPrintDesignPreviewViewController> m_preview;
    QPointer<KTNPOnlyBackDesignOutputViewController> m_obdo;
    QPointer<KTNPDesignOutputViewController> m_designOutput;
    QPointer<KTNPDesignImageSummaryViewController> m_summary;
    QPointer<KTCreateNetPrintEstimateViewController> m_estimate;
};
