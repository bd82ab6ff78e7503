// The window of one design: the canvas in its zooming scroll view, the
// toolbar, the window's own menus, the settings area with the paper and
// print controls, and the bottom bar binding the design to an open address
// book.
//
// The controller builds the window and answers what the document asks of
// it (the Quick Look images of a save draw through the print renderer once
// a design window exists); each other concern is a helper it owns, with
// one job:
//   printCoordinator()  print one, the address dialog, preview, page setup,
//                       the printable-area check and the after-print write-back
//   binding()           the address book the design follows, the bottom bar
//   settingsArea()      the right column and format strip; the settings
//                       views' host
//   quickHelp()         the quick-help overlay and its modal run
//   modes()             the hand pen, the rolling stamp and the collage editor
//   boilerPlate()       the boilerplate-text picker
//   windowCommands()    the window's menu and toolbar commands and their rules
//   images()            JPEG export and sharing
//   netPrintOutput()    the design side of an online print order (null until
//                       the order command first runs and loads its plugin)
//   fatalErrorAlert()   the alert that closes the window after a drawing error
#pragma once
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/UI/WindowController.h"

#include <QPointer>
#include <memory>

class ContactXMLItem;
class KTDEBottomBar;
class KTDEDesignView;
class KTDEDesignWindowBinding;
class KTDEDesignWindowBoilerPlate;
class KTDEDesignWindowCommands;
class KTDEDesignWindowImages;
class KTDEDesignWindowQuickHelp;
class KTDEDesignWindowSettings;
class KTDEFatalErrorAlert;
class KTDENetPrintCommand;
class KTDEPrintCoordinator;
class KTDEScrollView;
class KTDETemporaryModeController;
class KTDEToolBarController;
class QScrollArea;

class KTDEDesignWindowController : public vp::WindowController, public KTDEDocumentWindowController {
    Q_OBJECT
public:
    explicit KTDEDesignWindowController(KTDEDocument *document, QObject *parent = nullptr);
    ~KTDEDesignWindowController() override;

    KTDEDocument *designDocument() const;
    KTDEScrollView *scrollView() const;
    KTDEDesignView *canvas() const;
    KTDEBottomBar *bottomBar() const;
    KTDEToolBarController *toolbarController() const;

    KTDEPrintCoordinator &printCoordinator() const { return *m_printCoordinator; }
    KTDEDesignWindowBinding &binding() const { return *m_binding; }
    KTDEDesignWindowSettings &settingsArea() const { return *m_settings; }
    KTDEDesignWindowQuickHelp &quickHelp() const { return *m_quickHelp; }
    KTDETemporaryModeController &modes() const { return *m_modes; }
    KTDEDesignWindowBoilerPlate &boilerPlate() const { return *m_boilerPlate; }
    KTDEDesignWindowCommands &windowCommands() const { return *m_commands; }
    KTDEDesignWindowImages &images() const { return *m_images; }
    KTDENetPrintCommand *netPrintOutput() const { return m_netPrint.get(); }
    // The order prints command (transitionPrintButton: 1 the menu or toolbar,
    // 2 a print control); loads the print-order plugin the first time, and
    // tells the user when it cannot.
    void netPrintDocument(qint64 transitionPrintButton);
    KTDEFatalErrorAlert &fatalErrorAlert() const { return *m_fatalError; }

    // ---- What the document asks of its window.
    void invalidateGraphic(KTDEObject *item) override;
    void resizeLayoutViewWithScrollObject(KTDEObject *item) override;
    void checkPrintableArea() override;
    KTDEDesignViewInterface *designView() const override;
    bool isInQuickHelp() const override;
    // Revert and the earlier versions wait while the window fills the screen.
    bool isWindowFullScreen() const override;
    // Template edit mode: on when the "__edit_mode__" marker lies beside
    // the application, read when the window is built.
    bool isEditMode() const override { return m_isEditMode; }
    bool validatePrintDocument() const override;
    bool validateNetPrintDocument() const override;
    // Before a save by the user (not an autosave): editing and temporary
    // modes end, the hand-pen drawing becoming a picture, and the selection clears.
    void documentWillSaveWithSaveOperation(KTDEDocument &document, KTDESaveOperation operation) override;

    // ---- Frame and zoom kept in the design.
    void saveWindowStatus(vp::ManagedObject &row) override;
    // Restores the frame (at least 714 wide with the toolbar; a position off
    // the main screen moves to its corner) and the zoom.
    void setWindowLayoutStatus(const KTDEWindowLayoutStatus &status);
    // The zoom in percent, 0 for fit to window.
    qint64 viewScale() const;
    void setViewScale(qint64 percent);

    // ---- The state the helpers and the toolbar ask about.
    // Whether the design has items that show the addressee (a front side).
    bool hasKTDEItemOnDesign() const;
    bool isHandPenMode() const;
    // Linux keeps no file versions: never browsing one.
    bool isInVersionBrowse() const { return false; }
    vp::UndoManager *windowWillReturnUndoManager();
    vp::CommandResponse validateCommand(const QString &command, QAction *action) override;

    // ---- The settings area's hosting, as the inspectors' tests reach it.
    QScrollArea *settingScrollView() const;
    QWidget *settingViewController() const;
    void prv_changeSettingViewWithDocument(KTDEDocument *document);
    void prv_changeSettingViewWithItems(const QList<KTDEObject *> &items);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QMainWindow *makeWindow() override;
    // The last window of an edited design asks whether to save it first.
    bool windowShouldClose() override;

private:
    void buildWindow();
    void prv_selectedItemDidChanged();
    void prv_setWindowSizeToDefault();
    void prv_setMinimumWindowSize();
    int prv_toolbarHeightForWindow() const;

    std::weak_ptr<KTDEDocument *> m_document;
    // Guarded: the window and the views in it may go before the controller.
    QPointer<KTDEScrollView> m_scrollView;
    const KTDEDesignViewInterface *m_canvasKey = nullptr; // this window's entry of the canvas table
    QPointer<KTDEToolBarController> m_toolbarController; // a child of the toolbar, which a close deletes
    std::unique_ptr<KTDEPrintCoordinator> m_printCoordinator;
    std::unique_ptr<KTDEDesignWindowBinding> m_binding;
    std::unique_ptr<KTDEDesignWindowSettings> m_settings;
    std::unique_ptr<KTDEDesignWindowQuickHelp> m_quickHelp;
    std::unique_ptr<KTDETemporaryModeController> m_modes;
    std::unique_ptr<KTDEDesignWindowBoilerPlate> m_boilerPlate;
    std::unique_ptr<KTDEDesignWindowCommands> m_commands;
    std::unique_ptr<KTDEDesignWindowImages> m_images;
    std::unique_ptr<KTDENetPrintCommand> m_netPrint;
    std::unique_ptr<KTDEFatalErrorAlert> m_fatalError;
    bool m_isEditMode = false;
};
