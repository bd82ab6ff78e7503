// Printing from the design window: the entry points, the address dialog,
// the print dialog and run, the preview, page setup and the after-print
// report and write-back.
#include "Classes/DesignEditor/Window/KTDEPrintCoordinator.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeController.h"


#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewDisplay.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/DesignEditor/Window/KTDELabelSheetInfo.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Classes/DesignEditor/Window/KTDEPrintSetup.h"
#include "Classes/DesignEditor/Window/KTDEPrintStatusAndHistoryPanelController.h"
#include "Classes/DesignEditor/Window/KTDEPrintStatusAndHistorySetter.h"
#include "Classes/DesignEditor/Window/KTDEProgressPanelController.h"
#include "Classes/DesignEditor/Window/KTDERenderingView.h"
#include "Classes/Util/KTPanel.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Print/PrintJob.h"
#include "Platform/Print/PrintOperation.h"
#include "Platform/UI/Commands.h"

#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
QString text(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }

// Sends one usage report under the click action; the two options stay empty unless the caller has
// a paper name and a copy count to give.
void report(const QString &function, const QString &option1 = {}, const QString &option2 = {})
{
    KTDEUsageReport::send(function, QString::fromLatin1(KTDEUsageReport::kClickActionID), option1, option2);
}
} // namespace

// Without a document the print info keeps its default values; refreshPrintInfo reads it from the
// document again before a dialog opens.
KTDEPrintCoordinator::KTDEPrintCoordinator(KTDEDesignWindowController &window) : m_window(window)
{
    KTDEDocument *d = window.designDocument();
    if (d)
        m_printInfo = KTDEPrintSetup::printInfoForDocument(*d);
    m_printPanel.setDocument(d);
}

KTDEPrintCoordinator::~KTDEPrintCoordinator() = default;

KTDEDocument *KTDEPrintCoordinator::document() const { return m_window.designDocument(); }

KTDEContactListAccessor &KTDEPrintCoordinator::book() const { return m_window.binding().contactListAccessor(); }

KTDEPrintPanelLayoutController *KTDEPrintCoordinator::printPanelLayoutController() const { return m_layoutAccessory; }

// Has to run before showPrintDocumentWindow, which uses the accessory without testing for it.
// Where the accessory is tested for and absent, the print position counts as (0, 0).
void KTDEPrintCoordinator::installAccessory(QMainWindow *window)
{
    m_layoutAccessory = new KTDEPrintPanelLayoutController(window);
    m_layoutAccessory->hide();
    m_layoutAccessory->setDocument(document());
    m_layoutAccessory->loadPrintPosition(vp::UserDefaults::standard());
    // Connected after the stored position is loaded, so restoring it does not set off a check of
    // the printable area.
    connect(m_layoutAccessory, &KTDEPrintPanelLayoutController::printPositionChanged, this,
            [this] { checkPrintableArea(); });
    // Switching contacts on or off changes which pages there are, so the accessory's page count is
    // worked out again.
    connect(m_layoutAccessory, &KTDEPrintPanelLayoutController::usingContactsToggled, this, [this](bool on) {
        m_printPanel.setIsUsingContactsInPrinting(on);
        updatePrintSettingsInAccessory();
    });
}

// ---------------------------------------------------------------- entry points

bool KTDEPrintCoordinator::prv_shouldUseContactsInPrinting() const
{
    // Both are needed: items on the design that take an addressee, and at least one contact in the
    // book's current arrangement.
    return m_window.hasKTDEItemOnDesign() && !book().arrangedObjects().isEmpty();
}

void KTDEPrintCoordinator::registerCommands(vp::CommandHandlers &commands)
{
    auto printable = [this] {
        const KTDEDocument *d = document();
        return d && d->validateMenuItem(QStringLiteral("printDocument:"));
    };
    commands.add(QStringLiteral("printDocument:"), [this] { printDocument(); }, printable);
    // printOne() does not set the mode itself, because showPrintSelectDialogAtWindowSheet also
    // calls it and must keep the mode of its own entry point.
    commands.add(QStringLiteral("printOne:"), [this] {
        m_transitionPrintMode = 1;
        printOne();
    }, printable);
    commands.add(QStringLiteral("runPageLayout:"), [this] { runPageLayout(); }, [this] { return !m_window.isHandPenMode(); });
}

void KTDEPrintCoordinator::printDocument()
{
    m_window.modes().endStampMode();
    m_isNetPrint = false;
    // Mode 2 stays even if the design has no addressee items and the print goes on through
    // printOne(), so the report names the command the user picked.
    m_transitionPrintMode = 2;
    showPrintSelectDialogAtWindowSheet();
}

void KTDEPrintCoordinator::controllViewButtonPrintClicked(int segment, bool fromPrintControl)
{
    m_isNetPrint = false;
    // Segment 0 prints one and segment 1 prints through the address dialog. Other numbers do
    // nothing beyond clearing the online print flag above.
    if (segment != 0 && segment != 1)
        return;
    m_window.modes().endStampMode();
    if (m_window.isHandPenMode())
        return;
    const bool one = segment == 0;
    // Reported at the click, so a print cancelled later in a dialog is counted here as well; the
    // print itself has its own report in didEndPrintSheet.
    report(one ? kDesignWindowInspectorPrintoneFunctionNo : kDesignWindowInspectorPrintFunctionNo);
    m_transitionPrintMode = one ? 1 : 2;
    if (one)
        printOne(fromPrintControl);
    else
        showPrintSelectDialogAtWindowSheet(fromPrintControl);
}

void KTDEPrintCoordinator::printOne(bool fromPrintControl)
{
    if (m_window.isHandPenMode())
        return;
    m_window.modes().endStampMode();
    // Takes the contacts selected in the address book, which may be none or several; newPrintView
    // decides how many of them are used.
    m_printContactXMLItemList = book().selectedObjects();
    m_transitionPrintButton = fromPrintControl ? 2 : 1;
    // Mode 1 lasts for this print. didEndPrintSheet sets it back to 0, and so do the early exits
    // of showPrintDocumentWindow for labels.
    m_printPanel.setPrintMode(1);
    showPrintDocumentWindow();
}

void KTDEPrintCoordinator::showPrintSelectDialogAtWindowSheet(bool fromPrintControl)
{
    if (m_window.isHandPenMode())
        return;
    m_window.modes().endStampMode();
    m_transitionPrintButton = fromPrintControl ? 2 : 1;
    // Emptied before the address dialog runs, so addressees of an earlier print cannot be carried
    // into this one. printOne() fills the list again from the selection.
    m_printContactXMLItemList.clear();
    if (m_window.hasKTDEItemOnDesign())
        printFrontSideDesign();
    else
        printOne(m_transitionPrintButton == 2);
}

void KTDEPrintCoordinator::printFrontSideDesign()
{
    if (m_addressSelection.run() != 1)
        return;
    // The flag is up just for the length of this call, so the warning about printing both sides
    // can follow a choice of addressees but not a print through printOne().
    m_warnDuplex = true;
    showPrintDocumentWindow();
    m_warnDuplex = false;
}

// ---------------------------------------------------------------- the print

bool KTDEPrintCoordinator::prv_canPrintLabelLayout() const
{
    const KTDEDocument *d = document();
    Q_ASSERT_X(d && d->labelSheet().isLabelDesign(), "prv_canPrintLabelLayout", "document has not label layout info.");
    // The assertion stops a debug build. In a release build a document without label information
    // is refused here, before the dictionary is dereferenced below.
    if (!d || !d->labelSheet().isLabelDesign())
        return false;
    if (KTDELabelSheetInfo::labelsFitPaper(*d->labelSheet().labelLayoutInfoDict()))
        return true;
    // Labels that overhang the paper may still be wanted: the user decides.
    return KTRunAlertPanel(text("label print confirms out of bounds"), text("label print confirms out of bounds info"),
                           text("OK"), QString(), text("Cancel")) == KTPanelFirstButtonReturn;
}

namespace {

// A paper for the user: its name and its size in millimetres.
QString paperDescription(const QPageSize &size)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    const QString dimensions = QStringLiteral("%1 × %2 mm").arg(qRound(mm.width())).arg(qRound(mm.height()));
    // A4 reads as its name followed by 210 × 297 mm in brackets, while a custom size shows the
    // dimensions alone. Both values go into one arg() call, so a percent sign in the name is not
    // taken for a placeholder.
    return size.id() == QPageSize::Custom ? dimensions : QStringLiteral("%1（%2）").arg(size.name(), dimensions);
}

} // namespace

bool KTDEPrintCoordinator::confirmQueuePaper(const QPrinter &printer) const
{
    // A queue that takes custom sizes may still put them on its own paper:
    // only a paper it lists is sure.
    const QPrinterInfo queue = QPrinterInfo::printerInfo(printer.printerName());
    // An unknown queue, or one that lists no sizes, gives nothing to compare with, so the print
    // goes on without a question.
    if (queue.isNull())
        return true;
    const QList<QPageSize> sizes = queue.supportedPageSizes();
    if (sizes.isEmpty())
        return true;
    const QPageSize wanted = printer.pageLayout().pageSize();
    const QSizeF want = wanted.size(QPageSize::Point);
    for (const QPageSize &size : sizes) {
        // Sizes are compared in points with a tolerance of less than one, about 0.35 mm, so
        // rounding in a driver's list does not count as a different paper.
        const QSizeF have = size.size(QPageSize::Point);
        // Either way round: the layout's orientation turns the paper.
        if ((qAbs(have.width() - want.width()) < 1 && qAbs(have.height() - want.height()) < 1) ||
            (qAbs(have.width() - want.height()) < 1 && qAbs(have.height() - want.width()) < 1))
            return true;
    }
    // Names the paper the message says will be used: the queue's default, or the first one listed
    // if it has no valid default.
    const QPageSize used = queue.defaultPageSize().isValid() ? queue.defaultPageSize() : sizes.first();
    const QString message = text("KTDEPrintPaperNotInQueue").arg(queue.printerName(), paperDescription(wanted));
    const QString info = text("KTDEPrintPaperNotInQueueInfo").arg(paperDescription(used));
    return KTRunAlertPanel(message, info, text("KTDEPrintPaperNotInQueuePrint"), QString(), text("Cancel")) ==
           KTPanelFirstButtonReturn;
}

// Builds the pages from the current settings on every call, for the page count as well as for the
// print and the preview. Without a document it returns null and leaves the error unset.
std::unique_ptr<KTDERenderingView> KTDEPrintCoordinator::newPrintView(vp::Error *error)
{
    KTDEDocument *d = document();
    if (!d)
        return nullptr;
    KTDERenderingInfo geometry;
    geometry.printPosition = m_layoutAccessory ? m_layoutAccessory->printPosition() : QPointF();
    // Must come before the next line: it refreshes m_printableArea for the current position and
    // paper, and the view takes its rectangle from there.
    checkPrintableArea();
    geometry.printableArea = m_printableArea.imageRect;
    const qint64 pages = m_printPanel.numOfPrintPages(m_printContactXMLItemList.size());
    QList<ContactXMLItem *> list = m_printContactXMLItemList;
    // With contacts off, an ordinary design keeps at most the first addressee, while a label
    // design keeps the whole list. The page count above was taken from the full list, so 5 chosen
    // contacts are still passed to numOfPrintPages as 5.
    if (!m_printPanel.isUsingContactsInPrinting() && !d->labelSheet().isLabelDesign())
        list = list.mid(0, 1);
    return KTDEPrintSetup::newPrintView(*d, list, pages, geometry, error);
}

void KTDEPrintCoordinator::refreshPrintInfo()
{
    KTDEDocument *d = document();
    if (!d)
        return;
    // The document's paper and printer, with the window's own scale.
    const double scale = m_printInfo.scalingFactor;
    // Replaces the whole print info, so changes to the document's paper or printer since the last
    // print are picked up; the scale alone is carried over.
    m_printInfo = KTDEPrintSetup::printInfoForDocument(*d);
    m_printInfo.scalingFactor = scale;
}

// Runs in a fixed order: label checks, print dialog, paper check, warning, print. False means that
// nothing was printed, whether through a cancel or an error.
bool KTDEPrintCoordinator::showPrintDocumentWindow()
{
    KTDEDocument *d = document();
    if (!d)
        return false;
    refreshPrintInfo();
    if (d->labelSheet().isLabelDesign()) {
        vp::Error error;
        const vp::LabelSheet sheet = KTDELabelSheetInfo::sheetFromDictionary(
            *d->labelSheet().labelLayoutInfoDict(), m_printInfo.orientation == QPageLayout::Portrait);
        if (!sheet.validate(&error)) {
            if (!m_printDialogRunner)
                QMessageBox::warning(m_window.window(), text("VarnoPellik"), vp::presentableDescription(error));
            // This exit and the one below do not reach didEndPrintSheet, so they reset the print
            // mode themselves; otherwise a mode of 1 would carry over to the next print.
            m_printPanel.setPrintMode(0);
            return false;
        }
        // Cancel in the fit confirmation is a print the user cancelled: no message.
        if (!prv_canPrintLabelLayout()) {
            m_printPanel.setPrintMode(0);
            return false;
        }
    }
    m_printPanel.setIsUsingContactsInPrinting(prv_shouldUseContactsInPrinting());
    if (m_window.canvas())
        m_window.canvas()->editing().endEditing();
    QPrinter printer(QPrinter::HighResolution);
    vp::PrintInfo info = m_printInfo;
    // Duplex is switched off in a copy, so the dialog starts from one-sided printing while
    // m_printInfo keeps its own setting.
    info.duplex = false;
    info.applyTo(printer);
    m_layoutAccessory->setPaperSize(info.paperSize);
    m_layoutAccessory->redrawPrintLayoutImage();
    updatePrintSettingsInAccessory();
    bool accepted = false;
    if (m_printDialogRunner) {
        accepted = m_printDialogRunner(printer, m_layoutAccessory);
    } else {
        QPrintDialog dialog(&printer, m_window.window());
        m_layoutAccessory->show();
        dialog.setOptionTabs({m_layoutAccessory});
        accepted = dialog.exec() == QDialog::Accepted;
        // The dialog took the accessory into its tabs. It is given back to the window before the
        // dialog goes out of scope, since it would otherwise be destroyed with it and
        // m_layoutAccessory would dangle.
        m_layoutAccessory->setParent(m_window.window());
        m_layoutAccessory->hide();
    }
    // An output file name means the pages go to a file, where the queue's papers and the warning
    // about printing both sides do not matter.
    const bool toQueue = printer.outputFileName().isEmpty();
    if (accepted && toQueue && !confirmQueuePaper(printer))
        accepted = false;
    if (!accepted) {
        // A cancelled print ends here too, so that the print position is saved and the mode reset;
        // with false as its first argument nothing is reported or written back.
        didEndPrintSheet(false, vp::JobDisposition::Spool, nullptr, 1);
        return false;
    }
    // Only a printer that prints both sides needs the front-side warning.
    if (m_warnDuplex && toQueue && printer.duplex() != QPrinter::DuplexNone)
        m_addressSelection.showWaringDuplexPrintingAlertIfNeed();
    // The printer chosen for a real print is the design's from now on.
    if (printer.outputFileName().isEmpty() && !printer.printerName().isEmpty()) {
        d->printSettings().rememberChosenPrinter(printer.printerName());
        // The operation in runPrint works from m_printInfo, so the choice has to be stored there
        // as well as in the document's settings.
        m_printInfo.printerName = printer.printerName();
    }
    return runPrint(printer);
}

void KTDEPrintCoordinator::updatePrintSettingsInAccessory()
{
    // A view is built just to count its pages and dropped again. If none can be made, the
    // accessory shows 0 pages.
    std::unique_ptr<KTDERenderingView> view = newPrintView();
    m_layoutAccessory->showPrintSettings(m_printPanel.isPrintTargetSelectable(), m_printPanel.isUsingContactsInPrinting(),
                                         m_printPanel.printMode() == 1, view ? view->totalPages() : 0);
}

// The operation and the job work on the view, so it is declared outside their block and outlives
// them. It is also needed afterwards for its list of newly marked contacts.
bool KTDEPrintCoordinator::runPrint(QPrinter &printer)
{
    vp::Error error;
    std::unique_ptr<KTDERenderingView> view = newPrintView(&error);
    bool ok = false;
    vp::JobDisposition disposition = vp::JobDisposition::Spool;
    if (view) {
        vp::PrintOperation operation(*view, m_printInfo);
        std::unique_ptr<vp::PrintJob> job = operation.newJobOnPrinter(printer, &error, true);
        if (job) {
            disposition = job->disposition();
            runPrintJobWithProgress(*job);
            ok = job->succeeded();
            if (!ok && !job->wasCancelled())
                error = job->error();
            // Clearing the error here keeps the message below from appearing after a cancel,
            // whatever newJobOnPrinter may have left in it.
            if (job->wasCancelled())
                error = vp::Error(); // the user's own Cancel needs no message
        }
    }
    if (!ok && !error.isNull() && !m_printDialogRunner)
        QMessageBox::warning(m_window.window(), text("VarnoPellik"), vp::presentableDescription(error));
    // Called for failed and cancelled jobs as well, with ok false; the saved position and the mode
    // reset depend on it.
    didEndPrintSheet(ok, disposition, view.get(), printer.copyCount());
    return ok;
}

void KTDEPrintCoordinator::runPrintJobWithProgress(vp::PrintJob &job)
{
    // The job draws a page per turn of the event loop that the panel runs, so
    // the window repaints and the panel's Cancel is pressed between pages.
    auto *panel = new KTDEProgressPanelController(m_window.window());
    panel->setObjectName(QStringLiteral("KTDEPrintProgressPanel"));
    m_printProgressPanel = panel;
    const int total = job.pageTotal();
    auto caption = [total](int drawn) {
        return vp::localizedString(QStringLiteral("KTDEPrintProgressCaption")).arg(drawn).arg(total);
    };
    // The panel is the receiver of both connections, so they end when it is deleted and the job
    // can outlive it.
    connect(&job, &vp::PrintJob::pageDrawn, panel, [panel, caption](int drawn, int) {
        panel->setCaption(caption(drawn));
        panel->setProgress(drawn);
    });
    connect(&job, &vp::PrintJob::finished, panel, [panel](bool ok) { panel->dialogEnd(ok ? 1 : 0, true); });
    job.start();
    // If the job finished within start(), its signal has already passed and would not end a panel
    // opened now, so the panel is skipped. The maximum is at least 1, even for a job of 0 pages.
    if (!job.isFinished())
        panel->runModal(caption(0), 0, std::max(total, 1));
    // The panel ends only between the job's steps: a job it has not seen
    // finish (its Cancel was pressed) ends with the cancel, at once.
    if (!job.isFinished())
        job.cancel();
    // Deleted after the cancel, so a signal the job sends while it is being cancelled still finds
    // a live panel.
    delete panel;
}

void KTDEPrintCoordinator::didEndPrintSheet(bool printed, vp::JobDisposition disposition, KTDERenderingView *view,
                                                  int copies)
{
    if (m_layoutAccessory)
        m_layoutAccessory->savePrintPosition(&vp::UserDefaults::standard());
    // Read before the mode is reset, so the decision on the write-back rests on the settings this
    // print ran with.
    const bool usedContacts = m_printPanel.isUsingContactsInPrinting();
    m_printPanel.setPrintMode(0);
    if (!printed)
        return;
    // Despite its name, the notification is posted after the print has succeeded; cancelled and
    // failed prints have already returned.
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(DocumentWillPrintNotification),
                                                             document());
    if (m_window.canvas())
        m_window.canvas()->editing().endEditing();
    if (const KTDEDocument *d = document())
        m_paperType = d->printSettings().printInfo().paperName;
    // The entry point the print came from names it in the report.
    const bool printOneRun = m_transitionPrintMode == 1;
    // Button and mode together pick one of four numbers. A print from the menu for chosen
    // addressees has button 1 and mode 2 and gives the home printing number; the same from a print
    // control has button 2.
    const QString function = m_transitionPrintButton == 1
                                 ? (printOneRun ? kDesignWindowPrintonePrintingFunctionNo
                                                : kDesignWindowPrintHomePrintingFunctionNo)
                                 : (printOneRun ? kDesignWindowInspectorPrintOnePrintingFunctionNo
                                                : kDesignWindowInspectorPrintPrintingFunctionNo);
    report(function, m_paperType, QString::number(copies));
    // Contacts are written back just for a spooled job that used them and marked at least one;
    // other dispositions leave the address book as it is.
    if (view && disposition == vp::JobDisposition::Spool && usedContacts && !view->newlyMarkedArray().isEmpty())
        runWriteBack(view->newlyMarkedArray());
    // Comes after the write-back, which still needs the list.
    if (view)
        view->clearNewlyMarkedArray();
    book().updateListViewBySelectedGroup();
}

void KTDEPrintCoordinator::runWriteBack(const QList<ContactXMLItem *> &printed)
{
    // A runner that is set takes the place of both the question and the progress window, and gets
    // the same list of contacts.
    if (m_writeBackRunner) {
        m_writeBackRunner(printed);
        return;
    }
    auto *dialog = KTDEPrintStatusAndHistoryPanelController::sharedPrintStatusAndHistoryPanelController();
    // The user is asked first what to record; an answer other than 1 leaves the contacts
    // unchanged. The book's own undo manager goes to the setter below.
    if (dialog->runModal(book().managedObjectContext()) != 1)
        return;
    auto setter = KTDEPrintStatusAndHistorySetter::setter();
    setter->runModalWindow(*KTDEProgressPanelController::sharedProgressPanelController(), dialog->choice(),
                           book().undoManager(), printed);
}

void KTDEPrintCoordinator::showPrintPreview()
{
    if (!document())
        return;
    refreshPrintInfo();
    // Replaces the current list of addressees with the book's selection, as printOne() does.
    m_printContactXMLItemList = book().selectedObjects();
    m_printPanel.setIsUsingContactsInPrinting(prv_shouldUseContactsInPrinting());
    QPrinter printer(QPrinter::HighResolution);
    m_printInfo.applyTo(printer);
    QPrintPreviewDialog preview(&printer, m_window.window());
    // The preview asks for its pages again when its settings change, and gets a fresh view each
    // time. didEndPrintSheet is not called, so a preview causes no report and no write-back.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) {
        if (std::unique_ptr<KTDERenderingView> view = newPrintView()) {
            vp::PrintOperation operation(*view, m_printInfo);
            operation.runForPreview(*p);
        }
    });
    preview.exec();
}

// ---------------------------------------------------------------- printable area and page setup

void KTDEPrintCoordinator::checkPrintableArea()
{
    KTDEDocument *d = document();
    if (!d)
        return;
    // A label design keeps the paper size already in m_printInfo, while other designs read theirs
    // from the document again.
    if (!d->labelSheet().isLabelDesign())
        m_printInfo.paperSize = KTDEPrintSetup::printInfoForDocument(*d).paperSize;
    // The printer's margins: the print settings', else its driver's.
    QMarginsF margins = m_printInfo.margins;
    // Margins of zero on all sides count as not set, and the driver's are asked for if a printer
    // is named. Without either, the whole paper is printable.
    if (margins.isNull() && !m_printInfo.printerName.isEmpty())
        margins = vp::PrintInfo::printerMargins(m_printInfo.printerName);
    const QRectF imageable = QRectF(QPointF(), m_printInfo.paperSize).marginsRemoved(margins);
    QSizeF sheet(KTDEUtil::convertPoint(d->layoutSize().width()), KTDEUtil::convertPoint(d->layoutSize().height()));
    // For labels the sheet is the paper they are arranged on, not the layout of a single label.
    // Both are given in millimetres and compared in points.
    if (const auto &label = d->labelSheet().labelLayoutInfoDict())
        sheet = QSizeF(KTDEUtil::convertPoint(label->value(QStringLiteral("paperWidth")).toDouble()),
                       KTDEUtil::convertPoint(label->value(QStringLiteral("paperHeight")).toDouble()));
    const QPointF position = m_layoutAccessory ? m_layoutAccessory->printPosition() : QPointF();
    const KTDEPrintableAreaCheck check =
        KTDEPrintableAreaCheck::check(imageable, QRectF(position, sheet), m_printInfo.effectiveScalingFactor());
    // While the whole sheet stays printable, moved rectangles do not count as a change, so the
    // canvas is not repainted for nothing. Once part of it is not printable, a shift of either
    // rectangle does count.
    const bool changed = check.hasNonPrintableArea != m_printableArea.hasNonPrintableArea ||
                         (check.hasNonPrintableArea && (check.imageRect != m_printableArea.imageRect ||
                                                        check.layoutRect != m_printableArea.layoutRect));
    m_printableArea = check;
    if (KTDEDesignView *c = m_window.canvas()) {
        // The canvas draws the sheet at its origin: the printable rect relative to it.
        c->display().setPrintableAreaRect(check.imageRect.translated(-check.layoutRect.topLeft()));
        if (changed)
            c->update();
    }
}

void KTDEPrintCoordinator::runPageLayout()
{
    refreshPrintInfo();
    QPrinter printer(QPrinter::HighResolution);
    m_printInfo.applyTo(printer);
    QPageSetupDialog dialog(&printer, m_window.window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    vp::PrintInfo info = m_printInfo;
    // Paper size and orientation are all that is taken from the dialog; printer, margins and scale
    // stay as they were. Cancel leaves before this point and changes nothing.
    const vp::PrintInfo chosen = vp::PrintInfo::fromPrinter(printer);
    info.paperSize = chosen.paperSize;
    info.orientation = chosen.orientation;
    setPageLayoutWithPrintInfo(info);
    if (KTDEDocument *d = document())
        d->printSettings().applyPrintSetting();
}

void KTDEPrintCoordinator::setPageLayoutWithPrintInfo(const vp::PrintInfo &info)
{
    KTDEDocument *d = document();
    if (!d)
        return;
    vp::UndoManager *um = d->undoManager();
    const vp::PrintInfo old = m_printInfo;
    // The undo step is held by the document's undo manager and may outlive this object, so it goes
    // through a guarded pointer and does nothing once the object is gone.
    QPointer<KTDEPrintCoordinator> self(this);
    // Registered before registration is switched off. Undoing calls this method with the old info,
    // which registers the opposite step and so provides redo.
    um->registerUndo(this, [self, old] {
        if (self)
            self->setPageLayoutWithPrintInfo(old);
    });
    // The setters below may register undo steps of their own; with registration off, the whole
    // change stays one step.
    um->disableUndoRegistration();
    m_printInfo = info;
    KTDEPrintInfo stored = d->printSettings().printInfo();
    stored.orientation = info.orientation == QPageLayout::Landscape ? KTDEPrintInfo::Landscape : KTDEPrintInfo::Portrait;
    // The paper is stored upright, with the orientation kept apart: a landscape size of 842 × 595
    // points is stored as 595 × 842.
    stored.paperSize = info.orientation == QPageLayout::Landscape ? info.paperSize.transposed() : info.paperSize;
    stored.printerName = info.printerName;
    d->printSettings().setPrintInfo(stored);
    // The comparison uses the saved copy, since m_printInfo already holds the new values. Turning
    // a label sheet also swaps the layout's sides, so 210 × 297 becomes 297 × 210, and an undo
    // comes through here and swaps them back.
    if (d->labelSheet().isLabelDesign() && old.orientation != info.orientation) {
        QVariantMap label = *d->labelSheet().labelLayoutInfoDict();
        label.insert(QStringLiteral("printOrientation"), info.orientation == QPageLayout::Landscape ? 1 : 0);
        d->labelSheet().setLabelLayoutInfoDict(label);
        const QSizeF size = d->layoutSize();
        d->setLayoutSize(QSizeF(size.height(), size.width()));
        checkPrintableArea();
    }
    // Balances the disable call above, which has no return between the two; an early exit added
    // there would leave undo switched off for the document.
    um->enableUndoRegistration();
    um->setActionName(vp::localizedString(QStringLiteral("Set Page Settings"), QStringLiteral("UndoStrings")));
}
