// The window of one design: the canvas in its zooming scroll view, the
// toolbar, the bottom bar binding the design to an open address book, and
// everything that prints from the window (print one, print for chosen
// addressees through the address-selection dialog, preview, page setup, the
// after-print write-back).
//
// The window follows the front-most address book without owning it: it
// holds the book through an accessor (QPointer), so a book or window that
// goes away leaves it unbound, never dangling.
#pragma once
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Window/KTDEBoilerPlateViewController.h"
#include "Classes/DesignEditor/Window/KTDEContactListAccessor.h"
#include "Classes/DesignEditor/Window/KTDENetPrintOrder.h"
#include "Classes/DesignEditor/Window/KTDEPrintableArea.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeTools.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelController.h"
#include "KTPrintSelectDialog/KTPSDDataSource.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Print/PrintInfo.h"
#include "Platform/UI/WindowController.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class ContactXMLItem;
class KTDEBottomBar;
class KTDEToolBarController;
class KTDEJpegCreatorForNetPrint;
class KTDEDesignView;
class KTDEPrintPanelLayoutController;
class KTDEQuickHelpViewController;
class QStackedWidget;
namespace vp {
class ModalSession;
class PrintJob;
}
class KTDERenderingView;
class KTDEScrollView;
class KTPSDViewController;
class QDialog;
class QPrinter;

class KTDEDesignWindowController : public vp::WindowController,
                                   public KTDEDocumentWindowController,
                                   public KTPSDViewControllerDelegate,
                                   public KTDENetPrintOrderHost,
                                   public KTDEHandPenToolDelegate,
                                   public KTDEStampToolDelegate,
                                   public KTDEBoilerPlateDelegate {
    Q_OBJECT
public:
    static constexpr const char *DocumentWillPrintNotification = "KTDEDocumentWillPrint";
    static constexpr const char *ContactInfDidUpdateNotification = "KTCMContactInfDidUpdate";

    explicit KTDEDesignWindowController(KTDEDocument *document, QObject *parent = nullptr);
    ~KTDEDesignWindowController() override;

    KTDEDocument *designDocument() const;
    KTDEScrollView *scrollView() const;
    KTDEDesignView *canvas() const;
    KTDEBottomBar *bottomBar() const { return m_bottomBar; }
    KTDEToolBarController *toolbarController() const;

    // ---- What the document asks of its window.
    void invalidateGraphic(KTDEObject *item) override;
    void resizeLayoutViewWithScrollObject(KTDEObject *item) override;
    void checkPrintableArea() override;
    KTDEDesignViewInterface *designView() const override;

    // ---- Frame and zoom kept in the design.
    void saveWindowStatus(vp::ManagedObject &row) override;
    // Restores the frame (at least 714 wide with the toolbar; a position off
    // the main screen moves to its corner) and the zoom.
    void setWindowLayoutStatus(const KTDEWindowLayoutStatus &status);
    // The zoom in percent, 0 for fit to window.
    qint64 viewScale() const;
    void setViewScale(qint64 percent);

    // ---- Address-book binding.
    void bindToContactListSource(KTDEContactListSource *source);
    const KTDEContactListAccessor &contactListAccessor() const { return m_accessor; }
    // The contact the canvas shows: the first selected one of the bound book.
    ContactXMLItem *currentContact() const;
    void moveRecord(int segment);

    // ---- Printing (KTDEDesignWindowPrinting.cpp). The commands
    // "printDocument:" (Print), "printOne:" and "runPageLayout:" (Page Setup)
    // are this window's; the menus and the toolbar send them.
    bool hasKTDEItemOnDesign() const;
    bool validatePrintDocument() const override;
    bool validateNetPrintDocument() const override;
    // The menu's Print: the address dialog for a front side, else print one.
    void printDocument();
    // A segment of a print control: 0 print one, 1 print (usage reported).
    void controllViewButtonPrintClicked(int segment, bool fromPrintControl = true);
    // fromPrintControl: sent by a print control rather than the menu or toolbar.
    void printOne(bool fromPrintControl = false);
    void showPrintSelectDialogAtWindowSheet(bool fromPrintControl = false);
    void nextFromPrintSelectDialog() override;
    void cancelFromPrintSelectDialog() override;
    const QList<ContactXMLItem *> &printContactXMLItemList() const { return m_printContactXMLItemList; }
    void setPrintContactXMLItemList(const QList<ContactXMLItem *> &list) { m_printContactXMLItemList = list; }
    KTDEPrintPanelController &printPanelController() { return m_printPanel; }
    KTDEPrintPanelLayoutController *printPanelLayoutController() const { return m_layoutAccessory; }
    // A rendering view for the current request (page count from the print
    // settings); none for a label sheet that cannot be printed.
    std::unique_ptr<KTDERenderingView> newPrintView(vp::Error *error = nullptr);
    // The print dialog (with the accessory), then the print; false when
    // cancelled or refused.
    bool showPrintDocumentWindow();
    void showPrintPreview();
    void runPageLayout();
    // Page setup with undo ("Set Page Settings"); a label design that turns
    // swaps its layout width and height and stores the new orientation.
    void setPageLayoutWithPrintInfo(const vp::PrintInfo &info);
    const vp::PrintInfo &printInfo() const { return m_printInfo; }
    // The last printable-area check (run by checkPrintableArea).
    const KTDEPrintableAreaCheck &printableArea() const { return m_printableArea; }
    // The progress panel of the running print (none between prints).
    QWidget *printProgressPanel() const { return m_printProgressPanel; }
    QString paperType() const { return m_paperType; }
    void setPaperType(const QString &type) { m_paperType = type; }
    bool isNetPrint() const { return m_isNetPrint; }
    void setIsNetPrint(bool on) { m_isNetPrint = on; }
    // 1 the menu or toolbar, 2 a print control.
    qint64 transitionPrintButton() const { return m_transitionPrintButton; }
    // 1 print one, 2 print for chosen addressees.
    qint64 transitionPrintMode() const { return m_transitionPrintMode; }
    void setTransitionPrintMode(qint64 mode) { m_transitionPrintMode = mode; }

    // Test hooks: how the print dialog, the address dialog and the after-print
    // dialogs run (the real dialogs by default). The print runner answers
    // whether the user chose Print, after setting up the printer.
    using PrintDialogRunner = std::function<bool(QPrinter &printer, QWidget *accessory)>;
    void setPrintDialogRunner(PrintDialogRunner runner) { m_printDialogRunner = std::move(runner); }
    using SelectDialogRunner = std::function<int(KTPSDViewController &dialog)>;
    void setSelectDialogRunner(SelectDialogRunner runner) { m_selectDialogRunner = std::move(runner); }
    using WriteBackRunner = std::function<void(const QList<ContactXMLItem *> &printed)>;
    void setWriteBackRunner(WriteBackRunner runner) { m_writeBackRunner = std::move(runner); }

    // ---- Temporary modes (their tools install factories).
    bool isHandPenMode() const { return m_handPen != nullptr; }
    bool startHandPenMode();
    void endHandPenMode();
    // Ends the mode keeping what was drawn as a new picture item.
    void forceEndHandPenMode();
    void didEndHandwritingPen(const QImage &image, QPointF point) override;
    void didCancelHandwritingPen() override;
    bool isStampMode() const { return m_stamp != nullptr; }
    bool startKorokoroStampMode();
    void endStampMode();
    void createdStamp(const QImage &image, QPointF point) override;
    void cancelStamp() override;
    void closeStamp() override;
    bool showCollageWindow();
    vp::UndoManager *windowWillReturnUndoManager();
    // Quick help: the overlay page replaces the editing page and the window
    // runs modally until the overlay's hide button (or closing the window).
    void showQuickHelp();
    void hideQuickHelp();
    bool isInQuickHelp() const;
    KTDEQuickHelpViewController *quickHelpViewController() const;

    // ---- Boilerplate texts: the picker in a popup below the sender; a chosen
    // text goes into a new text area.
    void templateButtonClicked(QWidget *sender);
    void didSubmitString(const QString &text) override;
    void didCancel() override;
    QWidget *boilerPlateViewPopover() const { return m_boilerPlateViewPopover; }

    // ---- Images and sharing.
    QString documentName() const;
    bool exportJpeg();
    // A 350 dpi picture (secret mode) handed to a sharing service of this
    // desktop (KTSharing::designSharingServiceNames).
    bool shareDesign(const QString &serviceName, vp::Error *error = nullptr);

    // ---- Online print orders.
    void setNetPrintOrderWindow(KTDENetPrintOrderWindow *window) { m_orderWindow = window; }
    bool isTargetNetPrint() const;
    bool startOutputDesign(KTDEDesignWindowController *designSide, int paperType) override;
    bool outputDesignPreviewImage(int paperType) override;
    qint64 outputDesignCount(bool withDesign, int paperType, KTDEDesignWindowController *designSide) override;
    void summaryDesignImageByOrder(bool withDesign) override;
    QList<QStringList> outputDesignImagePaths(bool withDesign) override;
    QStringList outputDesignOnlyImagePaths() override;
    void interruptionOutputDesign() override;
    void netPrintWindowDidClose() override;
    KTDEJpegCreatorForNetPrint *jpegCreator() const { return m_jpegCreator.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void newJpegCreator();
    void buildWindow();
    void buildToolbar();
    void registerCommands();
    void updateBottomBar();
    void postContactInfDidUpdate();
    void followFrontAddressBook(const vp::Notification &notification);
    void registerPrintCommands();
    void printFrontSideDesign();
    void printBackSideDesign();
    void closePrintSelectViewAtWindowSheet();
    bool prv_shouldUseContactsInPrinting() const;
    // Whether a label design's sheet may print: its labels fit the paper, or
    // the user confirms printing them anyway.
    bool prv_canPrintLabelLayout() const;
    void refreshPrintInfo();
    bool runPrint(QPrinter &printer);
    void runPrintJobWithProgress(vp::PrintJob &job);
    void updatePrintSettingsInAccessory();
    void didEndPrintSheet(bool printed, vp::JobDisposition disposition, KTDERenderingView *view, int copies);
    void runWriteBack(const QList<ContactXMLItem *> &printed);
    void showWaringDuplexPrintingAlertIfNeed();

    std::weak_ptr<KTDEDocument *> m_document;
    // Guarded: the window and the views in it may go before the controller.
    QPointer<KTDEScrollView> m_scrollView;
    const KTDEDesignViewInterface *m_canvasKey = nullptr; // this window's entry of the canvas table
    KTDEBottomBar *m_bottomBar = nullptr;
    QPointer<KTDEToolBarController> m_toolbarController; // a child of the toolbar, which a close deletes
    KTDEContactListAccessor m_accessor;
    QMetaObject::Connection m_sourceConnections[3];
    KTDEPrintPanelController m_printPanel;
    QPointer<KTDEPrintPanelLayoutController> m_layoutAccessory;
    QList<ContactXMLItem *> m_printContactXMLItemList;
    // The address dialog lives in its sheet, which owns it, while it is up.
    QPointer<KTPSDViewController> m_printSelectViewController;
    QPointer<QDialog> m_printSelectWindow;
    QPointer<QWidget> m_printProgressPanel;
    QString m_paperType;
    bool m_isNetPrint = false;
    qint64 m_transitionPrintButton = 1;
    qint64 m_transitionPrintMode = 1;
    vp::PrintInfo m_printInfo;
    KTDEPrintableAreaCheck m_printableArea;
    vp::ScopedObserver m_windowObserver;
    PrintDialogRunner m_printDialogRunner;
    SelectDialogRunner m_selectDialogRunner;
    WriteBackRunner m_writeBackRunner;
    std::unique_ptr<KTDEJpegCreatorForNetPrint> m_jpegCreator;
    std::unique_ptr<KTDEHandPenTool> m_handPen;
    std::unique_ptr<KTDEStampTool> m_stamp;
    QList<std::weak_ptr<KTDEObject>> m_stampItems;
    KTDEObjectRef addPictureItem(const QImage &image, QPointF origin, double magnification);
    KTDENetPrintOrderWindow *m_orderWindow = nullptr;
    QPointer<QWidget> m_boilerPlateViewPopover;
    // Children of the window, which a close deletes before this controller.
    QPointer<QStackedWidget> m_tabView;
    QPointer<KTDEQuickHelpViewController> m_quickHelp;
    QPointer<vp::ModalSession> m_quickHelpSession;
    void runModalForQuickHelp();
};
