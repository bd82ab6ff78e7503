// Printing from the design window: print one, print for addressees chosen in
// the address-selection dialog, the label fit check, the print dialog with
// its accessory, the print run behind a progress panel (paced by the event
// loop, so the window stays live and Cancel works), the preview, page setup
// and what follows a print (usage report, write-back).
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Window/KTDELabelSheetInfo.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Classes/DesignEditor/Window/KTDEPrintSetup.h"
#include "Classes/DesignEditor/Window/KTDEPrintStatusAndHistoryPanelController.h"
#include "Classes/DesignEditor/Window/KTDEPrintStatusAndHistorySetter.h"
#include "Classes/DesignEditor/Window/KTDEProgressPanelController.h"
#include "Classes/DesignEditor/Window/KTDERenderingView.h"
#include "Classes/DesignEditor/Window/KTDEUserDefaultsUtil.h"
#include "Classes/DesignEditor/Window/KTPrintSelectDialogData.h"
#include "Classes/Util/KTPanel.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "KTPrintSelectDialog/KTPSDViewController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Print/PrintJob.h"
#include "Platform/Print/PrintOperation.h"

#include <QCheckBox>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace {
QString text(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }

// Items that show the addressee: their presence makes a design a front side.
// Sender items are automatic items too, but show the sender only.
bool isAddresseeItem(const KTDEObject &item)
{
    // The class names are compared exactly, so a sender item or a derived class with its own name
    // does not match.
    static const QStringList kinds{QStringLiteral("KTDESubitem"), QStringLiteral("KTDEAutoPostalCode"),
                                   QStringLiteral("KTDEAutoAddress"), QStringLiteral("KTDEAutoName"),
                                   QStringLiteral("KTDEAutoCustomerBarcode")};
    if (kinds.contains(item.className()))
        return true;
    // A group is judged by its contents: an addressee item inside it makes the design a front side
    // just as one lying on the sheet does.
    const auto *group = dynamic_cast<const KTDEGroup *>(&item);
    return group && group->hasKTDEAutoItem();
}

void report(const QString &function, const QString &option1 = {}, const QString &option2 = {})
{
    KTDEUsageReport::send(function, QString::fromLatin1(KTDEUsageReport::kClickActionID), option1, option2);
}
} // namespace

// ---------------------------------------------------------------- entry points

bool KTDEDesignWindowController::hasKTDEItemOnDesign() const
{
    // Stops at the first match and skips null entries. The answer picks the path in
    // showPrintSelectDialogAtWindowSheet(): the address dialog for a front side, an immediate
    // print for a back side.
    KTDEDocument *d = designDocument();
    if (!d)
        return false;
    for (const KTDEObjectRef &g : d->graphics())
        if (g && isAddresseeItem(*g))
            return true;
    return false;
}

bool KTDEDesignWindowController::prv_shouldUseContactsInPrinting() const
{
    // Both halves are needed: a design without addressee items has no use for contacts, and an
    // empty address list has none to give.
    return hasKTDEItemOnDesign() && !m_accessor.arrangedObjects().isEmpty();
}

bool KTDEDesignWindowController::validatePrintDocument() const { return !isHandPenMode(); }

bool KTDEDesignWindowController::validateNetPrintDocument() const
{
    const KTDEDocument *d = designDocument();
    // An online order needs a design that passes the layout test, and it waits until the hand-pen
    // mode has ended.
    return d && !d->isNotPostCardOrLabelLayout(d) && !isHandPenMode();
}

void KTDEDesignWindowController::registerPrintCommands()
{
    // Asked anew at each validation, so it follows the current design. Print and print one share
    // the document's rule for "printDocument:"; page setup has its own, simpler one.
    auto printable = [this] {
        const KTDEDocument *d = designDocument();
        return d && d->validateMenuItem(QStringLiteral("printDocument:"));
    };
    commands().add(QStringLiteral("printDocument:"), [this] { printDocument(); }, printable);
    commands().add(QStringLiteral("printOne:"), [this] {
        // printOne() does not set the mode itself, because printBackSideDesign() also goes through
        // it with mode 2. Each entry point sets it, and didEndPrintSheet() reads it to pick the
        // function it reports.
        m_transitionPrintMode = 1;
        printOne();
    }, printable);
    commands().add(QStringLiteral("runPageLayout:"), [this] { runPageLayout(); }, [this] { return !isHandPenMode(); });
}

void KTDEDesignWindowController::printDocument()
{
    endStampMode();
    m_isNetPrint = false;
    m_transitionPrintMode = 2;
    showPrintSelectDialogAtWindowSheet();
}

void KTDEDesignWindowController::controllViewButtonPrintClicked(int segment, bool fromPrintControl)
{
    m_isNetPrint = false;
    // Segment 0 is print one and segment 1 is print; other values do nothing beyond clearing the
    // online-order flag.
    if (segment != 0 && segment != 1)
        return;
    endStampMode();
    // Tested before the report, so that a click refused in hand-pen mode is not counted as a
    // print.
    if (isHandPenMode())
        return;
    const bool one = segment == 0;
    report(one ? kDesignWindowInspectorPrintoneFunctionNo : kDesignWindowInspectorPrintFunctionNo);
    m_transitionPrintMode = one ? 1 : 2;
    if (one)
        printOne(fromPrintControl);
    else
        showPrintSelectDialogAtWindowSheet(fromPrintControl);
}

void KTDEDesignWindowController::printOne(bool fromPrintControl)
{
    if (isHandPenMode())
        return;
    endStampMode();
    // Prints the contacts selected in the address list; no dialog asks for them. The list may be
    // empty, which newPrintView() accepts.
    m_printContactXMLItemList = m_accessor.selectedObjects();
    m_transitionPrintButton = fromPrintControl ? 2 : 1;
    // Print mode 1 marks the run as print one for the accessory. It has to return to 0 on each way
    // out, which showPrintDocumentWindow() does on its early returns and didEndPrintSheet() on the
    // rest.
    m_printPanel.setPrintMode(1);
    showPrintDocumentWindow();
}

void KTDEDesignWindowController::showPrintSelectDialogAtWindowSheet(bool fromPrintControl)
{
    if (isHandPenMode())
        return;
    endStampMode();
    m_transitionPrintButton = fromPrintControl ? 2 : 1;
    // Emptied so that addressees of an earlier print cannot slip into this one.
    // nextFromPrintSelectDialog() fills it for a front side, printOne() for a back side.
    m_printContactXMLItemList.clear();
    if (hasKTDEItemOnDesign())
        printFrontSideDesign();
    else
        printBackSideDesign();
}

// Nobody has to be chosen for a design that shows no addressee. The stored button value is turned
// back into the flag, 2 meaning the print control, so printOne() stores the same value again.
void KTDEDesignWindowController::printBackSideDesign() { printOne(m_transitionPrintButton == 2); }

void KTDEDesignWindowController::printFrontSideDesign()
{
    // The sheet owns the dialog; both live only while the dialog is up.
    auto *sheet = new QDialog(window());
    sheet->setObjectName(QStringLiteral("printSelectWindow"));
    sheet->setWindowModality(Qt::WindowModal);
    auto *dialog = new KTPSDViewController(sheet);
    auto *layout = new QVBoxLayout(sheet);
    layout->addWidget(dialog);
    m_printSelectWindow = sheet;
    m_printSelectViewController = dialog;
    dialog->setDelegate(this);
    // Without a contact list the data source gets nullopt rather than an accessor.
    dialog->setupDataSource(std::make_unique<KTPrintSelectDialogData>(
        m_accessor.hasContactList() ? std::optional(m_accessor) : std::nullopt));
    // The code is what done() was given: 1 from nextFromPrintSelectDialog(), 0 from
    // cancelFromPrintSelectDialog(). Closing the sheet also gives 0. A runner, when set, takes the
    // place of the modal run and returns the same codes.
    const int code = m_selectDialogRunner ? m_selectDialogRunner(*dialog) : sheet->exec();
    // Runs for either code, before the print dialog opens, so that no member points to the
    // finished sheet. The chosen addressees are already in m_printContactXMLItemList.
    closePrintSelectViewAtWindowSheet();
    if (code != 1)
        return;
    showWaringDuplexPrintingAlertIfNeed();
    showPrintDocumentWindow();
}

void KTDEDesignWindowController::closePrintSelectViewAtWindowSheet()
{
    // Deleted later rather than at once, since the call can come while the sheet's own events are
    // still being handled. The sheet takes the dialog inside it along, so only the two pointers
    // need clearing.
    if (m_printSelectWindow)
        m_printSelectWindow->deleteLater();
    m_printSelectWindow = nullptr;
    m_printSelectViewController = nullptr;
}

void KTDEDesignWindowController::nextFromPrintSelectDialog()
{
    // The list has to be fetched before done(): once the modal run returns,
    // closePrintSelectViewAtWindowSheet() clears the pointer to the dialog.
    if (m_printSelectViewController)
        m_printContactXMLItemList = m_printSelectViewController->printAddressItemList();
    if (m_printSelectWindow)
        m_printSelectWindow->done(1);
}

void KTDEDesignWindowController::cancelFromPrintSelectDialog()
{
    if (m_printSelectWindow)
        m_printSelectWindow->done(0);
}

void KTDEDesignWindowController::showWaringDuplexPrintingAlertIfNeed()
{
    // A runner in place of the address dialog means nobody is there to answer a modal box.
    // Otherwise the user's stored choice decides.
    if (m_selectDialogRunner || !KTDEUserDefaultsUtil::loadShowWarningDuplexPrintingWindow())
        return;
    QMessageBox box(QMessageBox::Warning, text("VarnoPellik"), text("Warning Duplex Printing Dialog Message Text"),
                    QMessageBox::Ok, window());
    box.setInformativeText(text("Warning Duplex Printing Dialog Information Text"));
    auto *suppress = new QCheckBox(text("Warning Duplex Printing Dialog Suppression Checkbox Title"), &box);
    box.setCheckBox(suppress);
    box.exec();
    // Only a ticked box is stored; leaving it unticked keeps the warning for the next print.
    if (suppress->isChecked())
        KTDEUserDefaultsUtil::saveShowWarningDuplexPrintingWindow(false);
}

// ---------------------------------------------------------------- the print

bool KTDEDesignWindowController::prv_canPrintLabelLayout() const
{
    const KTDEDocument *d = designDocument();
    // The assertion stops debug builds only. In a release build the test below answers false, and
    // the label dictionary is not dereferenced.
    Q_ASSERT_X(d && d->isLabelDesign(), "prv_canPrintLabelLayout", "document has not label layout info.");
    if (!d || !d->isLabelDesign())
        return false;
    if (KTDELabelSheetInfo::labelsFitPaper(*d->labelLayoutInfoDict()))
        return true;
    // Labels that overhang the paper may still be wanted: the user decides.
    return KTRunAlertPanel(text("label print confirms out of bounds"), text("label print confirms out of bounds info"),
                           text("OK"), QString(), text("Cancel")) == KTPanelFirstButtonReturn;
}

std::unique_ptr<KTDERenderingView> KTDEDesignWindowController::newPrintView(vp::Error *error)
{
    KTDEDocument *d = designDocument();
    if (!d)
        return nullptr;
    KTDERenderingInfo geometry;
    // The position comes from the accessory at the moment of the call. This is why runPrint()
    // builds a new view after the print dialog instead of reusing the one made for the page count.
    geometry.printPosition = m_layoutAccessory ? m_layoutAccessory->printPosition() : QPointF();
    // The check runs before m_printableArea is read, so that the geometry uses the area as it
    // stands after it.
    checkPrintableArea();
    geometry.printableArea = m_printableArea.imageRect;
    const qint64 pages = m_printPanel.numOfPrintPages(m_printContactXMLItemList.size());
    QList<ContactXMLItem *> list = m_printContactXMLItemList;
    // Without contacts in use, a design that is not a label sheet gets at most one contact: of
    // three selected, the first. An empty list stays empty. The page count above was asked with
    // the full list.
    if (!m_printPanel.isUsingContactsInPrinting() && !d->isLabelDesign())
        list = list.mid(0, 1);
    return KTDEPrintSetup::newPrintView(*d, list, pages, geometry, error);
}

void KTDEDesignWindowController::refreshPrintInfo()
{
    KTDEDocument *d = designDocument();
    if (!d)
        return;
    // The document's paper and printer, with the window's own scale.
    const double scale = m_printInfo.scalingFactor;
    m_printInfo = KTDEPrintSetup::printInfoForDocument(*d);
    m_printInfo.scalingFactor = scale;
}

bool KTDEDesignWindowController::showPrintDocumentWindow()
{
    KTDEDocument *d = designDocument();
    if (!d)
        return false;
    // Comes first because the label check reads the orientation from m_printInfo and the printer
    // is set up from it.
    refreshPrintInfo();
    if (d->isLabelDesign()) {
        vp::Error error;
        const vp::LabelSheet sheet = KTDELabelSheetInfo::sheetFromDictionary(
            *d->labelLayoutInfoDict(), m_printInfo.orientation == QPageLayout::Portrait);
        // A sheet that cannot be printed at all ends here with a message, whereas labels that only
        // overhang the paper are left to the user below. No message appears when a runner stands
        // in for the print dialog.
        if (!sheet.validate(&error)) {
            if (!m_printDialogRunner)
                QMessageBox::warning(window(), text("VarnoPellik"), error.localizedDescription());
            // didEndPrintSheet() is not reached from here, so the print mode is reset on the spot.
            m_printPanel.setPrintMode(0);
            return false;
        }
        // Cancel in the fit confirmation is a print the user cancelled: no message.
        if (!prv_canPrintLabelLayout()) {
            m_printPanel.setPrintMode(0);
            return false;
        }
    }
    // Has to be set before updatePrintSettingsInAccessory(), whose newPrintView() reads it to
    // decide how many contacts to keep.
    m_printPanel.setIsUsingContactsInPrinting(prv_shouldUseContactsInPrinting());
    if (canvas())
        canvas()->endEditing();
    QPrinter printer(QPrinter::HighResolution);
    // Duplex is switched off in a copy, so the dialog opens one-sided while m_printInfo keeps its
    // own setting.
    vp::PrintInfo info = m_printInfo;
    info.duplex = false;
    info.applyTo(printer);
    m_layoutAccessory->setPaperSize(info.paperSize);
    m_layoutAccessory->redrawPrintLayoutImage();
    updatePrintSettingsInAccessory();
    bool accepted = false;
    // A runner replaces the dialog and its answer counts as the user's OK or Cancel.
    if (m_printDialogRunner) {
        accepted = m_printDialogRunner(printer, m_layoutAccessory);
    } else {
        QPrintDialog dialog(&printer, window());
        m_layoutAccessory->show();
        dialog.setOptionTabs({m_layoutAccessory});
        accepted = dialog.exec() == QDialog::Accepted;
        // The dialog takes the accessory as a child when it becomes an option tab. Handing it back
        // to the window before the dialog leaves scope keeps it from being deleted along with the
        // dialog, so the next print can use it again.
        m_layoutAccessory->setParent(window());
        m_layoutAccessory->hide();
    }
    if (!accepted) {
        // A cancelled dialog still goes through the common end, which saves the print position and
        // resets the print mode, then stops.
        didEndPrintSheet(false, vp::JobDisposition::Spool, nullptr, 1);
        return false;
    }
    // The printer chosen for a real print is the design's from now on.
    if (printer.outputFileName().isEmpty() && !printer.printerName().isEmpty()) {
        d->rememberChosenPrinter(printer.printerName());
        m_printInfo.printerName = printer.printerName();
    }
    return runPrint(printer);
}

void KTDEDesignWindowController::updatePrintSettingsInAccessory()
{
    // A complete view is laid out just to learn its page count, with the same rules as the real
    // print. If it cannot be built, the accessory shows 0 pages.
    std::unique_ptr<KTDERenderingView> view = newPrintView();
    m_layoutAccessory->showPrintSettings(m_printPanel.isPrintTargetSelectable(), m_printPanel.isUsingContactsInPrinting(),
                                         m_printPanel.printMode() == 1, view ? view->totalPages() : 0);
}

bool KTDEDesignWindowController::runPrint(QPrinter &printer)
{
    vp::Error error;
    std::unique_ptr<KTDERenderingView> view = newPrintView(&error);
    bool ok = false;
    vp::JobDisposition disposition = vp::JobDisposition::Spool;
    // A view that could not be built falls through to the message and to didEndPrintSheet() with a
    // null view, so the print state is reset in that case too.
    if (view) {
        vp::PrintOperation operation(*view, m_printInfo);
        std::unique_ptr<vp::PrintJob> job = operation.newJobOnPrinter(printer, &error, true);
        if (job) {
            // Kept outside the job because the job is gone when didEndPrintSheet() needs to know
            // where the pages went.
            disposition = job->disposition();
            runPrintJobWithProgress(*job);
            ok = job->succeeded();
            if (!ok && !job->wasCancelled())
                error = job->error();
            if (job->wasCancelled())
                error = vp::Error(); // the user's own Cancel needs no message
        }
    }
    if (!ok && !error.isNull() && !m_printDialogRunner)
        QMessageBox::warning(window(), text("VarnoPellik"), error.localizedDescription());
    // Called while the view is alive: the contacts marked during drawing are read from it. It runs
    // after success, failure and cancel alike.
    didEndPrintSheet(ok, disposition, view.get(), printer.copyCount());
    return ok;
}

void KTDEDesignWindowController::runPrintJobWithProgress(vp::PrintJob &job)
{
    // The job draws a page per turn of the event loop that the panel runs, so
    // the window repaints and the panel's Cancel is pressed between pages.
    auto *panel = new KTDEProgressPanelController(window());
    panel->setObjectName(QStringLiteral("KTDEPrintProgressPanel"));
    m_printProgressPanel = panel;
    const int total = job.pageTotal();
    // Each arg() fills the lowest-numbered place left in the text, so the pages drawn come first
    // and the total second.
    auto caption = [total](int drawn) {
        return vp::localizedString(QStringLiteral("KTDEPrintProgressCaption")).arg(drawn).arg(total);
    };
    // The panel is the context object of both connections, so they end when it is deleted, and a
    // later signal of the job cannot reach it.
    connect(&job, &vp::PrintJob::pageDrawn, panel, [panel, caption](int drawn, int) {
        panel->setCaption(caption(drawn));
        panel->setProgress(drawn);
    });
    connect(&job, &vp::PrintJob::finished, panel, [panel](bool ok) { panel->dialogEnd(ok ? 1 : 0, true); });
    job.start();
    // A job that has already finished in start() gets no modal run. The result 0 comes from Cancel
    // but also from a failed job, through dialogEnd(0); the second isFinished() tells them apart,
    // so only a running job is cancelled. The upper bound is at least 1, so a job of 0 pages still
    // gives the range 0 to 1.
    if (!job.isFinished() && panel->runModal(caption(0), 0, std::max(total, 1)) == 0 && !job.isFinished())
        job.cancel();
    // A cancelled job ends at its next step.
    job.runToEnd();
    delete panel;
}

void KTDEDesignWindowController::didEndPrintSheet(bool printed, vp::JobDisposition disposition, KTDERenderingView *view,
                                                  int copies)
{
    // Done before the test for success, so the position the user set survives a cancelled or
    // failed print as well.
    if (m_layoutAccessory)
        m_layoutAccessory->savePrintPosition(&vp::UserDefaults::standard());
    // Read before the print mode is reset, so that the write-back decision rests on the value the
    // print ran with.
    const bool usedContacts = m_printPanel.isUsingContactsInPrinting();
    m_printPanel.setPrintMode(0);
    if (!printed)
        return;
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(DocumentWillPrintNotification),
                                                             designDocument());
    if (canvas())
        canvas()->endEditing();
    if (const KTDEDocument *d = designDocument())
        m_paperType = d->printInfo().paperName;
    // The entry point the print came from names it in the report.
    const bool printOneRun = m_transitionPrintMode == 1;
    // Button and mode together give four functions. The menu's print command has button 1 and mode
    // 2 and reports kDesignWindowPrintHomePrintingFunctionNo. A back side printed from the print
    // control has 2 and 2: it ran through printOne(), yet is reported as a print.
    const QString function = m_transitionPrintButton == 1
                                 ? (printOneRun ? kDesignWindowPrintonePrintingFunctionNo
                                                : kDesignWindowPrintHomePrintingFunctionNo)
                                 : (printOneRun ? kDesignWindowInspectorPrintOnePrintingFunctionNo
                                                : kDesignWindowInspectorPrintPrintingFunctionNo);
    report(function, m_paperType, QString::number(copies));
    // Contacts are written back only after a spooled print that used them and marked at least one.
    // Output with another disposition leaves the address book as it was.
    if (view && disposition == vp::JobDisposition::Spool && usedContacts && !view->newlyMarkedArray().isEmpty())
        runWriteBack(view->newlyMarkedArray());
    // Cleared only after the write-back has had the list.
    if (view)
        view->clearNewlyMarkedArray();
    m_accessor.updateListViewBySelectedGroup();
}

void KTDEDesignWindowController::runWriteBack(const QList<ContactXMLItem *> &printed)
{
    // A runner takes over the whole write-back, both the question and the progress run.
    if (m_writeBackRunner) {
        m_writeBackRunner(printed);
        return;
    }
    auto *dialog = KTDEPrintStatusAndHistoryPanelController::sharedPrintStatusAndHistoryPanelController();
    // Any answer but 1 leaves the contacts unchanged.
    if (dialog->runModal(m_accessor.managedObjectContext()) != 1)
        return;
    auto setter = KTDEPrintStatusAndHistorySetter::setter();
    // The changes go to the undo manager of the address book, not the design's, so they are undone
    // where the contacts live.
    setter->runModalWindow(*KTDEProgressPanelController::sharedProgressPanelController(), dialog->choice(),
                           m_accessor.undoManager(), printed);
}

void KTDEDesignWindowController::showPrintPreview()
{
    if (!designDocument())
        return;
    refreshPrintInfo();
    // The preview shows the contacts selected now and asks for no addressees. It sets the same
    // list and flag that newPrintView() reads for a real print, so both have to be in place before
    // the dialog asks for pages.
    m_printContactXMLItemList = m_accessor.selectedObjects();
    m_printPanel.setIsUsingContactsInPrinting(prv_shouldUseContactsInPrinting());
    QPrinter printer(QPrinter::HighResolution);
    m_printInfo.applyTo(printer);
    QPrintPreviewDialog preview(&printer, window());
    // The preview dialog can ask for its pages again, for instance after a change of paper or
    // orientation, so each request builds a fresh view and draws it on the printer passed in. If
    // no view can be built, nothing is drawn.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) {
        if (std::unique_ptr<KTDERenderingView> view = newPrintView()) {
            vp::PrintOperation operation(*view, m_printInfo);
            operation.runForPreview(*p);
        }
    });
    preview.exec();
}

// ---------------------------------------------------------------- page setup

void KTDEDesignWindowController::runPageLayout()
{
    // Brings the dialog up with the document's current paper. It also makes m_printInfo the
    // correct earlier state for the undo step that setPageLayoutWithPrintInfo() records.
    refreshPrintInfo();
    QPrinter printer(QPrinter::HighResolution);
    m_printInfo.applyTo(printer);
    QPageSetupDialog dialog(&printer, window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only paper size and orientation are taken from the dialog. Scale, printer and the other
    // settings stay as they were, because the record read back from the printer is not used whole.
    vp::PrintInfo info = m_printInfo;
    const vp::PrintInfo chosen = vp::PrintInfo::fromPrinter(printer);
    info.paperSize = chosen.paperSize;
    info.orientation = chosen.orientation;
    setPageLayoutWithPrintInfo(info);
    if (KTDEDocument *d = designDocument())
        d->applyPrintSetting();
}

// Applies a page setup and records the way back by registering itself with the old values. When
// undo runs that call, it registers the opposite step in turn, which gives redo.
void KTDEDesignWindowController::setPageLayoutWithPrintInfo(const vp::PrintInfo &info)
{
    KTDEDocument *d = designDocument();
    if (!d)
        return;
    vp::UndoManager *um = d->undoManager();
    const vp::PrintInfo old = m_printInfo;
    // The undo manager comes from the document and may keep the step after this controller is
    // gone; the guarded pointer turns the step into a no-op then.
    QPointer<KTDEDesignWindowController> self(this);
    um->registerUndo(this, [self, old] {
        if (self)
            self->setPageLayoutWithPrintInfo(old);
    });
    // The step above covers the whole change, so the setters below must not add steps of their
    // own. It has to be registered before this line, and registration is turned on again at the
    // end; a return in between would leave undo switched off.
    um->disableUndoRegistration();
    m_printInfo = info;
    KTDEPrintInfo stored = d->printInfo();
    stored.orientation = info.orientation == QPageLayout::Landscape ? KTDEPrintInfo::Landscape : KTDEPrintInfo::Portrait;
    // The document stores the paper upright and the orientation beside it, so a landscape size is
    // turned back: 842 by 595 is stored as 595 by 842.
    stored.paperSize = info.orientation == QPageLayout::Landscape ? info.paperSize.transposed() : info.paperSize;
    stored.printerName = info.printerName;
    d->setPrintInfo(stored);
    // Only a label sheet whose orientation really changed is turned. Setting the same orientation
    // again must not swap the sides.
    if (d->isLabelDesign() && old.orientation != info.orientation) {
        QVariantMap label = *d->labelLayoutInfoDict();
        label.insert(QStringLiteral("printOrientation"), info.orientation == QPageLayout::Landscape ? 1 : 0);
        d->setLabelLayoutInfoDict(label);
        const QSizeF size = d->layoutSize();
        // Width and height change places, so 100 by 148 becomes 148 by 100. Undo arrives with the
        // opposite orientation, swaps them once more and restores the first size.
        d->setLayoutSize(QSizeF(size.height(), size.width()));
        // Runs after the swap so that the check sees the new layout size.
        checkPrintableArea();
    }
    um->enableUndoRegistration();
    um->setActionName(vp::localizedString(QStringLiteral("Set Page Settings"), QStringLiteral("UndoStrings")));
}
