// The print-order window's moves between its steps.
#include "KTNetPrint/KTNPWindowController.h"

#include "KTNetPrint/KTNPPlainStepViews.h"
#include "KTNetPrint/KTNPSheet.h"
#include "KTNetPrint/KTNPStepScreens.h"
#include "KTNetPrint/KTNPWindowRelays.h"
#include "KTNetPrint/KTNetPrintDesignPreviewViewController.h"
#include "KTNetPrint/KTNetPrintErrorAlert.h"
#include "KTNetPrint/KTNetPrintStrings.h"

#include "KTCommon/KTAlert.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTLog/KTLog.h"
#include "KTNetPrintDescriptionWindow/KTNPDescriptionViewController.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/Foundation/Bundle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

namespace {
// Drives a print order from step to step, reacting to the step buttons, the relays and the design
// window's reports. An order with addresses goes from paper choice through login, rendering and
// grouping to the estimate; a design-only one goes through a rendered preview instead. The choices
// made on the way are kept in m_order, which later steps and the closing code read. Work in
// progress is stopped in two stages: the user's yes sets isCancel, and the window closes when the
// work reports its unfinished end.
QString mainText(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }

// A rendering failure that is about the disk: no space, or a file gone.
constexpr long kNoSpaceError = 640;
constexpr long kFileNotFoundError = 4;
} // namespace

KTNPWindowController::KTNPWindowController(QWidget *descriptionViewController, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("KTNPWindowController"));
    setWindowTitle(KTNetPrintText("KTNetPrintWindowTitle"));
    // Closing only hides the window; the object stays until its owner or parent deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(760, 560);
    // Built after resize(), because it takes the window's size, 760 by 560, as the size given to
    // the steps. The relays follow before any step is made, as the steps get them as delegates.
    m_steps = std::make_unique<KTNPStepScreens>(*this, [this] { nextButtonToNetPrint(); }, [this] { cancelToNetPrint(); });
    m_designSelectRelay = std::make_unique<KTNPDesignSelectRelay>(*this);
    m_paperAndLoginRelay = std::make_unique<KTNPPaperAndLoginRelay>(*this);
    m_estimateRelay = std::make_unique<KTNPEstimateRelay>(*this);
    m_steps->description = descriptionViewController;
    // The page comes in as a plain widget; one of another class is still shown below, but gets no
    // relay.
    if (auto *page = qobject_cast<KTNPDescriptionViewController *>(descriptionViewController)) {
        m_descriptionRelay = std::make_unique<KTNPDescriptionRelay>(*this);
        page->setDelegate(m_descriptionRelay.get());
        page->setParentDesignWindow(this);
    }
    if (m_steps->description) {
        m_steps->description->resize(startWindowSize());
        m_steps->setContent(m_steps->description);
    }
}

KTNPWindowController::~KTNPWindowController()
{
    // The relay is a member and goes before the window's child widgets do, so a page still alive
    // must let go of it here.
    if (auto *page = qobject_cast<KTNPDescriptionViewController *>(m_steps->description.data()))
        page->setDelegate(nullptr);
}

QSize KTNPWindowController::startWindowSize() const { return m_steps->startWindowSize(); }
QWidget *KTNPWindowController::contentViewController() const { return m_steps->content(); }
QWidget *KTNPWindowController::ktnpDescriptionViewController() const { return m_steps->description; }
KTNetPrintDesignSelectViewController *KTNPWindowController::ktnpDesignSelectViewController() const
{
    return m_steps->designSelect;
}
KTNetPrintPaperSelectViewController *KTNPWindowController::ktnpPaperSelectViewCotroller() const { return m_steps->paperSelect; }
KTNetPrintDesignPreviewViewController *KTNPWindowController::ktnpDesignPreviewViewController() const
{
    return m_steps->preview;
}
KTNPOnlyBackDesignOutputViewController *KTNPWindowController::ktnpOBDOViewController() const { return m_steps->obdo; }
KTNPDesignOutputViewController *KTNPWindowController::ktnpDesignOutputViewController() const
{
    return m_steps->designOutput;
}
KTNPDesignImageSummaryViewController *KTNPWindowController::ktnpDISViewController() const { return m_steps->summary; }
KTCreateNetPrintEstimateViewController *KTNPWindowController::ktnpEstimateViewController() const
{
    return m_steps->estimate;
}

// ---------------------------------------------------------------- screens

void KTNPWindowController::showBackSideDesignSelect()
{
    auto *step = new KTNetPrintDesignSelectViewController(this);
    step->hide();
    step->datasource = m_designSelectRelay.get();
    step->delegate = m_designSelectRelay.get();
    m_steps->replaceStep(m_steps->designSelect, step);
}

void KTNPWindowController::showPaperSelectView()
{
    auto *step = new KTNetPrintPaperSelectViewController(this);
    step->hide();
    step->delegate = m_paperAndLoginRelay.get();
    m_steps->replaceStep(m_steps->paperSelect, step);
}

void KTNPWindowController::showKTNPDesignOutputView()
{
    auto *step = new KTNPDesignOutputViewController(this);
    step->hide();
    step->delegate = m_paperAndLoginRelay.get();
    m_steps->replaceStep(m_steps->designOutput, step);
    // Last, because the login's outcome comes back to the delegate set above, and
    // successLoginProc() looks for this step in m_steps.
    step->startLoginProcess();
}

// Builds the last step from the order's collected choices and the image paths the delegate holds.
// The step is fully set before replaceStep() shows it.
void KTNPWindowController::showEstimateView(bool isPrintDesign, bool isNetPrint)
{
    auto *step = new KTCreateNetPrintEstimateViewController(isPrintDesign, m_order.certKey, isNetPrint, this);
    step->hide();
    QList<QStringList> paths;
    if (m_delegate)
        paths = isPrintDesign ? m_delegate->outputDesignImagePaths() : m_delegate->outputDesignImagePaths(m_order.isBackDesignPrint);
    step->setImagePaths(paths);
    step->setVersion(m_delegate ? m_delegate->appVersion() : QString());
    // Counts the lists, not the images in them: three lists of two paths make a total of 3.
    // Without a delegate it is 0.
    step->setTotalOrderCount(paths.size());
    step->delegate = m_estimateRelay.get();
    step->setPrintType(m_order.isPhoto ? 5 : 0);
    m_steps->replaceStep(m_steps->estimate, step);
}

// ---------------------------------------------------------------- the design window's reports

void KTNPWindowController::didEndOutputPreviewImage(const QString &path)
{
    // Ends an open question without running its handler, so a late answer cannot act on a screen
    // that has been replaced.
    KTNPCloseAttachedSheet(this);
    m_steps->replaceStep(m_steps->preview, new KTNetPrintDesignPreviewViewController(path, this));
}

void KTNPWindowController::didOutputOneDesign()
{
    KTNPDesignOutputViewController *output = m_steps->designOutput;
    // False for a null step too, so a report that arrives after the window has moved on is
    // dropped.
    if (m_steps->shows(output))
        output->didOutputOneDesign();
}

// Ends the rendering. Success moves on to the grouping, whose end arrives as didEndUnitOrder(); an
// unfinished end closes the window only if the user had confirmed the interruption, and otherwise
// leaves the screen alone.
void KTNPWindowController::didEndOutputDesign(bool success)
{
    m_order.isRendering = false;
    if (success) {
        KTNPCloseAttachedSheet(this);
        // The waiting screen is up before the delegate is asked to group the images.
        m_steps->replaceStep(m_steps->summary, new KTNPDesignImageSummaryViewController(this));
        if (m_delegate)
            m_delegate->summaryDesignImageByOrder(m_order.isBackDesignPrint);
        return;
    }
    if (m_order.isCancel)
        closeWindow();
}

void KTNPWindowController::failureOutputDesign(const vp::Error &error)
{
    // Widgets may only be touched on the window's own thread. The rendering thread waits until the
    // alert is up, not until it is answered, as the sheet opens without blocking. The thread check
    // also prevents a deadlock: a blocking queued call to one's own thread would never return.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, error] { failureOutputDesign(error); }, Qt::BlockingQueuedConnection);
        return;
    }
    KTLogError(QStringLiteral("failureOutputDesign code = %1 description = %2").arg(error.code()).arg(error.localizedDescription()));
    // Codes 640 and 4 get the file message; any other code, 5 for instance, gets the general one.
    std::unique_ptr<QMessageBox> alert =
        error.code() == kNoSpaceError || error.code() == kFileNotFoundError
            ? KTAlert::createAlertWithIconMessageTextInformationTextButtonTitleStyle(
                  QPixmap(), KTNetPrintText("KTOutputDesignFileErrorMessage"),
                  KTNetPrintText("KTOutputDesignFileErrorInfomation"), {QStringLiteral("OK")}, KTAlertStyleWarning)
            : KTAlert::createAlertWithErrorMessageStyle(KTNetPrintText("KTNetPrintUnknowError"), KTAlertStyleWarning);
    QPointer<KTNPWindowController> self(this);
    // An interruption question still open is dropped unanswered, so it neither sets isCancel nor
    // hides the failure.
    KTNPCloseAttachedSheet(this);
    KTNPBeginAlertSheet(std::move(alert), this, [self](int) {
        if (!self)
            return;
        // The paper step; the convenience-store path has none and goes back
        // to the description page.
        if (self->m_steps->paperSelect)
            self->m_steps->setContent(self->m_steps->paperSelect);
        else
            self->m_steps->setContent(self->m_steps->descriptionOrDesignSelect(self->m_order.isPrintDesign));
    });
}

void KTNPWindowController::didEndUnitOrder()
{
    showEstimateView(false, m_order.isNetPrint);
}

// ---------------------------------------------------------------- the description page

void KTNPWindowController::sendUsageReport(const QString &function) const
{
    KTCommonConfig *config = KTCommonConfig::sharedKTCommonConfig();
    // Reports are sent only in the normal edition and when isTransitionPrintButton is exactly 1.
    if (!config || !config->isNormalEdition() || m_order.isTransitionPrintButton != 1)
        return;
    if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
        caller->callOperationAPIWithFunctionIDActionIDOption1Option2(function, kClickActionID, QString(), QString());
}

void KTNPWindowController::selectButtonOfDescriptionView(qint64 code)
{
    // Set for every button and taken back in the convenience-store case below, so an earlier
    // choice of that path does not linger.
    m_order.isNetPrint = true;
    switch (code) {
    case SELECT_ORDERBUTTON: {
        sendUsageReport(kDesignWindowPrintOrderFunctionNo);
        QPointer<KTNPWindowController> self(this);
        KTNPBeginAlertSheet(KTNetPrintErrorAlert::createDescriptionViewBackDesignPrintAlert(), this, [self](int answer) {
            // 1000 is the first button; the second (1001) or a sheet closed without a button (0)
            // stays on the description page.
            if (self && answer == 1000)
                self->showPaperSelectView();
        });
        break;
    }
    case SELECT_CONVENIENCEBUTTON:
        sendUsageReport(kDesignWindowPrintHomeFunctionNo);
        // Cleared before the order goes on: a Cancel in the preview reads it to go back to the
        // description page, since this path makes no paper step.
        m_order.isNetPrint = false;
        // Takes the same road as a paper choice, with its own code as the print type.
        selectButtonOfPaperSelectView(CONVENIENCEPRINT);
        break;
    case SELECT_BACKBUTTON:
        m_order.isClickCloseButton = false;
        if (m_delegate)
            m_delegate->clickBackButtonOfDescriptionView();
        break;
    case SELECT_SELFBUTTON:
        if (m_delegate)
            m_delegate->selectPrintByPrinter();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- the paper step

void KTNPWindowController::selectButtonOfPaperSelectView(qint64 code)
{
    switch (code) {
    case PAPERSELECT_CLICK_PHOTONEWYEARSCARD:
    case PAPERSELECT_CLICK_NEWYEARSCARD:
    case PAPERSELECT_CLICK_NOMALPOSTCARD:
    case CONVENIENCEPRINT:
        m_order.printType = code;
        // Read much later, when showEstimateView() gives the estimate step print type 5 for photo
        // and 0 for the rest.
        m_order.isPhoto = code == PAPERSELECT_CLICK_PHOTONEWYEARSCARD || code == CONVENIENCEPRINT;
        // A design-only order needs no login yet: the waiting screen goes up, and
        // didEndOutputPreviewImage() replaces it with the preview.
        if (m_order.isPrintDesign) {
            m_steps->replaceStep(m_steps->obdo, new KTNPOnlyBackDesignOutputViewController(this));
            if (m_delegate)
                m_delegate->outputDesignPreviewImage(code);
            return;
        }
        // Only the two New Year's card codes ask about the unprintable area. With
        // PAPERSELECT_CLICK_NOMALPOSTCARD or CONVENIENCEPRINT, the same design goes straight to
        // the output step.
        if (m_delegate && m_delegate->hasObjectInUnprintableArea() &&
            (code == PAPERSELECT_CLICK_PHOTONEWYEARSCARD || code == PAPERSELECT_CLICK_NEWYEARSCARD)) {
            // Deferred a turn, even on the main thread.
            QPointer<KTNPWindowController> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self)
                    self->showUnprintableAreaAlert();
            });
            return;
        }
        showKTNPDesignOutputView();
        return;
    case PAPERSELECT_CLICK_BACK:
        m_steps->setContent(m_steps->descriptionOrDesignSelect(m_order.isPrintDesign));
        return;
    default:
        return;
    }
}

void KTNPWindowController::showUnprintableAreaAlert()
{
    QPointer<KTNPWindowController> self(this);
    KTNPBeginAlertSheet(makeUnprintableAreaAlert(), this, [self](int answer) {
        // Any other answer leaves the paper step on screen, so another paper can be chosen.
        if (self && answer == 1000)
            self->showKTNPDesignOutputView();
    });
}

std::unique_ptr<QMessageBox> KTNPWindowController::makeUnprintableAreaAlert()
{
    const QPixmap icon = qApp ? qApp->windowIcon().pixmap(64, 64) : QPixmap();
    return KTAlert::createAlertWithIconMessageTextInformationTextButtonTitleStyle(
        icon, mainText("UnprintableAreaMessage"), mainText("UnprintableAreaInformation"),
        {mainText("OK"), mainText("Cancel")}, KTAlertStyleWarning);
}

void KTNPWindowController::cancelReloadForPaperSelectView()
{
    m_steps->setContent(m_steps->descriptionOrDesignSelect(m_order.isPrintDesign));
}

// ---------------------------------------------------------------- login, rendering, estimate

void KTNPWindowController::successLoginProc(const QString &certKey)
{
    // Kept for showEstimateView(), which hands it to the estimate step.
    m_order.certKey = certKey;
    // Null when there is no design-select step or nothing is chosen there; the order then counts
    // as having no back design, and the total and the rendering both get that same null.
    QObject *chosen = m_steps->designSelect ? m_steps->designSelect->selectDesignWindoContoller() : nullptr;
    m_order.isBackDesignPrint = chosen != nullptr;
    const qint64 total = m_delegate ? m_delegate->outputDesignCount(m_order.isBackDesignPrint, m_order.printType, chosen) : 0;
    if (m_steps->designOutput) {
        // The total is in place before the rendering starts, so the first reported image already
        // has something to be measured against.
        m_steps->designOutput->setTotalOutputCount(total);
        m_steps->setContent(m_steps->designOutput);
    }
    // Set before the delegate is called: if the rendering ended within that call, setting it
    // afterwards would undo the reset in didEndOutputDesign() and leave the order marked as
    // rendering.
    m_order.isRendering = true;
    if (m_delegate)
        m_delegate->startOutputDesign(chosen, m_order.printType);
}

void KTNPWindowController::cancelLoginForOutputView()
{
    m_steps->setContent(m_steps->paperSelect);
}

// Works like didEndOutputDesign(): a finished run is passed on to the delegate, and an unfinished
// one closes the window only after a confirmed interruption.
void KTNPWindowController::didEndCreateEstimateProc(bool finished)
{
    if (finished) {
        KTNPCloseAttachedSheet(this);
        if (m_delegate)
            m_delegate->didEndCreateEstimate(m_order.isPrintDesign);
        return;
    }
    if (m_order.isCancel)
        closeWindow();
}

void KTNPWindowController::errorCreateEstimate()
{
    m_steps->setContent(m_order.isPrintDesign ? static_cast<QWidget *>(m_steps->preview.data())
                                              : static_cast<QWidget *>(m_steps->paperSelect.data()));
}

void KTNPWindowController::cancelLoginForEstimateView()
{
    m_steps->setContent(m_steps->preview);
}

// ---------------------------------------------------------------- Next, Cancel, close

void KTNPWindowController::nextButtonToNetPrint()
{
    // All steps share one Next signal, so the step on screen decides what it means. From the
    // preview the order is design-only, hence true; didEndUnitOrder() passes false for an order
    // with addresses.
    if (m_steps->shows(m_steps->designSelect)) {
        if (m_order.isNetPrint)
            showPaperSelectView();
        return;
    }
    if (m_steps->shows(m_steps->preview))
        showEstimateView(true, m_order.isNetPrint);
}

void KTNPWindowController::cancelToNetPrint()
{
    QWidget *content = m_steps->content();
    if (!content)
        return;
    // These three steps stand for work under way, so Cancel asks first; the others move back at
    // once.
    if (content == m_steps->summary || content == m_steps->designOutput || content == m_steps->estimate) {
        showInterruptionAlert();
    } else if (content == m_steps->designSelect) {
        m_order.isClickCloseButton = false;
        if (m_delegate)
            m_delegate->clickBackButtonOfDescriptionView();
    } else if (content == m_steps->preview) {
        // The preview returns to where the paper was chosen: the paper step with isNetPrint set,
        // the description page for a convenience-store order.
        m_steps->setContent(m_order.isNetPrint ? static_cast<QWidget *>(m_steps->paperSelect.data())
                                               : m_steps->description.data());
    }
}

void KTNPWindowController::showInterruptionAlert()
{
    if (KTNPAttachedSheet(this))
        return; // one question at a time
    QPointer<KTNPWindowController> self(this);
    KTNPBeginAlertSheet(KTNetPrintErrorAlert::createInterruptionAlertStyle(KTNetPrintText("KTNetPrintInterruptionMessage"),
                                                                           KTAlertStyleInformational),
                        this, [self](int answer) {
                            if (!self || answer != 1000)
                                return;
                            // Set before the work is told to stop, because the unfinished end it
                            // reports closes the window only when this is set.
                            self->m_order.isCancel = true;
                            // Checks the step on screen at the time of the answer, since the work
                            // goes on while the question is open.
                            if (self->m_steps->shows(self->m_steps->designOutput)) {
                                // Before the rendering has started (still logging
                                // in) nothing would report its end: close now.
                                if (!self->m_order.isRendering)
                                    self->closeWindow();
                                else if (self->m_delegate)
                                    self->m_delegate->interruptionOutputDesign();
                            } else if (self->m_steps->shows(self->m_steps->estimate)) {
                                // The window stays open here; didEndCreateEstimateProc(false)
                                // closes it once the step has stopped.
                                self->m_steps->estimate->cancelOrderProc();
                            }
                        });
}

void KTNPWindowController::clickWindowCloseButton()
{
    if (m_steps->isWorking()) {
        showInterruptionAlert();
        return;
    }
    closeWindow();
}

void KTNPWindowController::closeWindow()
{
    // close() runs closeEvent() before it returns, and without this flag a working step would make
    // that refuse the close and ask again.
    m_order.closeWithoutAsking = true;
    // Any open question goes without its handler, which could otherwise start another interruption
    // during the close.
    KTNPCloseAttachedSheet(this);
    close();
}

// Decides whether a close goes through, whoever asked for it. During work the event is refused and
// the question shown; a yes there leads back through closeWindow(), whose flag lets the second
// event pass.
void KTNPWindowController::closeEvent(QCloseEvent *event)
{
    // The close button asks first while images are made or orders sent.
    if (!m_order.closeWithoutAsking && m_steps->isWorking()) {
        event->ignore();
        showInterruptionAlert();
        return;
    }
    event->accept();
    QWidget::closeEvent(event);
    // The window outlives its closing and can get a further close event; the delegate hears of the
    // first accepted one only.
    if (m_order.didClose)
        return;
    m_order.didClose = true;
    // Comes last, so nothing of the window is used after the delegate has been told.
    if (m_delegate)
        m_delegate->willCloseNetPrintWindow();
}
