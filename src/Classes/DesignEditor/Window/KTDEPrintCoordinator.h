// Everything that prints from a design window: print one, print for the
// addressees chosen in the address-selection dialog, the label fit check,
// the print dialog with its accessory, the print run behind a progress panel
// (paced by the event loop, so the window stays live and Cancel works), the
// preview, page setup with undo, the printable-area check the canvas shows,
// and what follows a print (usage report, write-back of the print marks).
//
// The window controller owns it; the commands "printDocument:" (Print),
// "printOne:" and "runPageLayout:" (Page Setup) are registered through it.
#pragma once
#include "Classes/DesignEditor/Window/KTDEPrintPanelController.h"
#include "Classes/DesignEditor/Window/KTDEPrintableArea.h"
#include "Classes/DesignEditor/Window/KTDEPrintAddressSelection.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Print/PrintInfo.h"

#include <QObject>
#include <QWidget>
#include <QPointer>
#include <functional>
#include <memory>

class ContactXMLItem;
class KTDEDesignWindowController;
class KTDEDocument;
class KTDEPrintPanelLayoutController;
class KTDERenderingView;
class QDialog;
class QMainWindow;
class QPrinter;
namespace vp {
class CommandHandlers;
class PrintJob;
}

class KTDEPrintCoordinator : public QObject {
    Q_OBJECT
public:
    static constexpr const char *DocumentWillPrintNotification = "KTDEDocumentWillPrint";

    explicit KTDEPrintCoordinator(KTDEDesignWindowController &window);
    ~KTDEPrintCoordinator() override;

    // Makes the print dialog's accessory, a hidden child of the window.
    void installAccessory(QMainWindow *window);
    void registerCommands(vp::CommandHandlers &commands);

    // The menu's Print: the address dialog for a front side, else print one.
    void printDocument();
    // A segment of a print control: 0 print one, 1 print (usage reported).
    void controllViewButtonPrintClicked(int segment, bool fromPrintControl = true);
    // fromPrintControl: sent by a print control rather than the menu or toolbar.
    void printOne(bool fromPrintControl = false);
    void showPrintSelectDialogAtWindowSheet(bool fromPrintControl = false);
    // The address dialog and its test hook.
    KTDEPrintAddressSelection &addressSelection() { return m_addressSelection; }
    const QList<ContactXMLItem *> &printContactXMLItemList() const { return m_printContactXMLItemList; }
    void setPrintContactXMLItemList(const QList<ContactXMLItem *> &list) { m_printContactXMLItemList = list; }
    KTDEPrintPanelController &printPanelController() { return m_printPanel; }
    KTDEPrintPanelLayoutController *printPanelLayoutController() const;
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
    // Checks the sheet at its print position against the printer's
    // printable area and shows the result on the canvas.
    void checkPrintableArea();
    // The last printable-area check.
    const KTDEPrintableAreaCheck &printableArea() const { return m_printableArea; }
    // The progress panel of the running print (none between prints).
    QWidget *printProgressPanel() const { return m_printProgressPanel; }
    // The paper the user picked in the settings, named in the print report.
    QString paperType() const { return m_paperType; }
    void setPaperType(const QString &paperType) { m_paperType = paperType; }
    bool isNetPrint() const { return m_isNetPrint; }
    void setIsNetPrint(bool on) { m_isNetPrint = on; }
    // 1 the menu or toolbar, 2 a print control.
    qint64 transitionPrintButton() const { return m_transitionPrintButton; }
    // 1 print one, 2 print for chosen addressees.
    qint64 transitionPrintMode() const { return m_transitionPrintMode; }
    void setTransitionPrintMode(qint64 mode) { m_transitionPrintMode = mode; }

    // The print marks and greeting history of the printed addressees, as
    // after a print (an online order's upload runs it too).
    void runPrintMarksWriteBack(const QList<ContactXMLItem *> &printed) { runWriteBack(printed); }

    // Test hooks: how the print dialog and the after-print dialogs run (the
    // real dialogs by default). The print runner answers whether the user
    // chose Print, after setting up the printer.
    using PrintDialogRunner = std::function<bool(QPrinter &printer, QWidget *accessory)>;
    void setPrintDialogRunner(PrintDialogRunner runner) { m_printDialogRunner = std::move(runner); }
    using WriteBackRunner = std::function<void(const QList<ContactXMLItem *> &printed)>;
    void setWriteBackRunner(WriteBackRunner runner) { m_writeBackRunner = std::move(runner); }

private:
    KTDEDocument *document() const;
    // The bound address book.
    KTDEContactListAccessor &book() const;
    void printFrontSideDesign();
    bool prv_shouldUseContactsInPrinting() const;
    // Whether a label design's sheet may print: its labels fit the paper, or
    // the user confirms printing them anyway.
    bool prv_canPrintLabelLayout() const;
    // Whether the chosen queue prints on the design's paper; when it has no
    // such paper the user is told which one it will use and may cancel.
    bool confirmQueuePaper(const QPrinter &printer) const;
    void refreshPrintInfo();
    bool runPrint(QPrinter &printer);
    void runPrintJobWithProgress(vp::PrintJob &job);
    void updatePrintSettingsInAccessory();
    void didEndPrintSheet(bool printed, vp::JobDisposition disposition, KTDERenderingView *view, int copies);
    void runWriteBack(const QList<ContactXMLItem *> &printed);

    KTDEDesignWindowController &m_window;
    KTDEPrintPanelController m_printPanel;
    QPointer<KTDEPrintPanelLayoutController> m_layoutAccessory;
    QList<ContactXMLItem *> m_printContactXMLItemList;
    KTDEPrintAddressSelection m_addressSelection{m_window, m_printContactXMLItemList};
    QPointer<QWidget> m_printProgressPanel;
    QString m_paperType;
    bool m_isNetPrint = false;
    // A front-side print warns about duplex printing once its printer is chosen.
    bool m_warnDuplex = false;
    qint64 m_transitionPrintButton = 1;
    qint64 m_transitionPrintMode = 1;
    vp::PrintInfo m_printInfo;
    KTDEPrintableAreaCheck m_printableArea;
    PrintDialogRunner m_printDialogRunner;
    WriteBackRunner m_writeBackRunner;
};
