// The window of one design: the canvas in its zooming scroll view, the
// toolbar, the window's own menus, the settings area with the paper and
// print controls, the bottom bar binding the design to an open address
// book, and everything that prints from the window (print one, print for chosen
// addressees through the address-selection dialog, preview, page setup, the
// after-print write-back).
//
// The window follows the front-most address book without owning it: it
// holds the book through an accessor (QPointer), so a book or window that
// goes away leaves it unbound, never dangling.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDESettingViewHost.h"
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
class KTDESegmentedControl;
class KTDESettingViewControllerFactory;
class KTDEFormatViewController;
class QAbstractButton;
class QScrollArea;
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
                                   public KTDEBoilerPlateDelegate,
                                   public KTDESettingViewHost {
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
    // The book of the front-most visible (not miniaturised) address-book
    // window other than exclude; a book without a window when none has one.
    static KTDEContactListSource *acquireCurrentContactListWindowController(const KTDEContactListSource *exclude);
    // "changeKTCMWindow": follows a book window that comes to the front,
    // closes ("closeKTCMWindow") or is miniaturised.
    void prv_changeKTCMWindow(const vp::Notification &notification);
    // Tells the automatic items to show the current contact again
    // ("KTCMContactInfDidUpdate") and refreshes the canvas and the bottom bar.
    void prv_contactInfDidUpdate();
    // Shows the bottom bar only for designs with addressee items.
    void prv_updateBottomBarIfNeed();
    void prv_updateBottomPopUp();
    // Brings the chosen book's window forward (which binds it), then this window.
    void selectPrintTargetAddressBook(KTDEContactListSource *source);
    void openRecentAddressBook(const QString &path);
    void openOtherAddressBook();
    void bringContactWindowFront();
    // A horizontal swipe: negative steps to the next contact, positive back.
    void pageSwiped(double amount);
    // The front-most visible design window, or none.
    static QMainWindow *foregroundDesignWindow();
    // Test hooks: the file chooser of "Open Others Contacts…" and how an
    // open error shows (a message box by default).
    void setOpenPanelRunner(std::function<QString()> runner) { m_openPanelRunner = std::move(runner); }
    void setOpenErrorRunner(std::function<void(const vp::Error &)> runner) { m_openErrorRunner = std::move(runner); }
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

    // ---- Settings area and control view.
    // The settings area shows one view at a time: the document's paper or
    // label settings, the inspector of the selection, or nothing.
    QScrollArea *settingScrollView() const;
    QWidget *settingViewController() const { return m_settingViewController; }
    void prv_changeSettingViewWithDocument(KTDEDocument *document);
    void prv_changeSettingViewWithItems(const QList<KTDEObject *> &items);
    void removeSettingViewIfNeed();
    // The two controls in use: the paper control (0 paper settings, 1 page
    // setup) and the print control (0 print one, 1 print, 2 order prints),
    // in their card or label-sheet variant.
    KTDESegmentedControl *paperControl() const;
    KTDESegmentedControl *printControl() const;
    QAbstractButton *quickHelpButton() const;
    // The strip above the canvas with the selection's size, position and angle.
    KTDEFormatViewController *formatViewController() const;
    void controllViewButtonClicked(KTDESegmentedControl *control);
    void updateEnablePrintSegmentedControl() override;
    void updateQuickBtnEnableForVersionBrowser();
    void setPaperType(const QString &paperType) override { m_paperType = paperType; }
    void setDoScroll(bool on) override;
    bool validateDesignCommand(const QString &command, int tag) override;
    void performDesignCommand(const QString &command, int tag) override;
    std::shared_ptr<KTCMContactXMLItemList> selectedContactList() override;
    void createMask(int toolbarItemIdentifier) override;
    void removeMask() override;
    void selectMaskTabInInspector(bool maskWasSet) override;
    void resizeImageForReplaceMask(KTDEImage &picture, const QRectF &oldImageRect) override;
    QString paperType() const { return m_paperType; }
    // A fatal drawing error of this window: one alert, then the window closes.
    void prv_FatalErrorNotification(const vp::Notification &notification);
    // How the fatal-error alert runs (a sheet on the window by default).
    using AlertRunner = std::function<void(const QString &message, const QString &information)>;
    void setFatalErrorAlertRunner(AlertRunner runner) { m_fatalErrorAlertRunner = std::move(runner); }
    bool fatalErrorClosingFlag() const { return m_fatalErrorClosingFlag; }

    // ---- Commands of the menus and the toolbar.
    // The item class of a tool identifier (1 text, 9 rectangle, ...); none
    // for 12, 17 and numbers outside the table.
    static QString itemClassFromToolbarItemID(int identifier);
    // The tool identifier of a mask shape's menu tag (1 line ... 10 free path), 0 for none.
    static int maskShapeToolForTag(int tag);
    // Starts creating an item of the tool's kind on the canvas; false for none.
    bool setSelectedTool(int identifier);
    // The same after the kind's own usage report.
    void selectDesignMenu(int tag);
    void maskItem(int tag);
    void showRuler();
    // Tag 0: the zoom step named by the title; 1 zoom in; 2 zoom out.
    void changeViewScale(int tag, const QString &title);
    void toggleShowPrintableArea();
    void customizeToolbar();
    void selectAddPhotoMenu();
    // The paper and label settings views report a change: temporary modes
    // end and the settings area shows the document's settings again.
    void changePaperSize() override;
    void changeMultiLayoutSetting() override;
    bool saveJpegFile();
    // Steps the bound address book by one contact (offset below 1: back),
    // only while exactly one contact is selected.
    void prv_moveRecord(int offset);
    bool prv_validateMoveRecordWithOffset(int offset) const;
    static bool isEnableMenuInHandPenMode(const QString &command);
    // Whether a command of the window's menus can run now (modal windows,
    // hand-pen mode, paper kind, version browsing); sets check marks.
    bool validateMenuItem(const QString &command, QAction *item);
    vp::CommandResponse validateCommand(const QString &command, QAction *action) override;
    // Linux keeps no file versions: never browsing one.
    bool isInVersionBrowse() const { return false; }

    // ---- Images and sharing.
    QString documentName() const;
    bool exportJpeg();
    // The design as the canvas shows it, at 350 dpi, with the line
    // "VarnoPellikで作成しました。", handed to a sharing service of this
    // desktop (KTSharing::designSharingServiceNames). The toolbar is
    // disabled while the service runs.
    bool executeSharingService(const QString &serviceName, vp::Error *error = nullptr);
    bool isSharing() const { return m_isSharing; }
    static QString functionIDShareForOperationAPI(const QString &serviceName);
    QByteArray makeJpeg() const;
    // Before a save by the user (not an autosave): editing and temporary
    // modes end, the hand-pen drawing becoming a picture, and the selection clears.
    void documentWillSaveWithSaveOperation(KTDEDocument &document, KTDESaveOperation operation) override;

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
    QMainWindow *makeWindow() override;

private:
    void newJpegCreator();
    void buildWindow();
    void buildToolbar();
    void registerCommands();
    void buildSettingsColumn(QWidget *parent);
    QWidget *buildFormatBar(QWidget *parent);
    void updateFormatBar();
    void prv_setSettingView(QWidget *view);
    KTDESegmentedControl *newSegmentedControl(QWidget *parent, const QStringList &titles, const char *name);
    void prv_setWindowSizeToDefault();
    void prv_setMinimumWindowSize();
    int prv_toolbarHeightForWindow() const;
    void updateBottomBar();
    void registerPrintCommands();
    void prv_selectedItemDidChanged();
    void openAddressBookFile(const QString &path);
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
    QMetaObject::Connection m_sourceConnections[5];
    vp::ScopedObserver m_recentObserver;
    vp::ScopedObserver m_insertRemoveObserver;
    std::function<QString()> m_openPanelRunner;
    std::function<void(const vp::Error &)> m_openErrorRunner;
    bool m_isSharing = false;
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
    QPointer<QScrollArea> m_settingScrollView;
    std::unique_ptr<KTDESettingViewControllerFactory> m_settingViewControllerFactory;
    QPointer<QWidget> m_settingViewController;
    QPointer<KTDEFormatViewController> m_formatViewController;
    vp::ScopedObserver m_formatValueObserver;
    QPointer<QWidget> m_controllView;
    QPointer<KTDESegmentedControl> m_paperSelectSegmentedControll, m_paperPrintSelectSegmentedControll;
    QPointer<KTDESegmentedControl> m_labelSelectSegmentedControll, m_labelPrintSelectSegmentedControll;
    QPointer<QAbstractButton> m_quickHelpButton;
    bool m_fatalErrorClosingFlag = false;
    AlertRunner m_fatalErrorAlertRunner;
    vp::ScopedObserver m_fatalErrorObserver;
    void runModalForQuickHelp();
};
