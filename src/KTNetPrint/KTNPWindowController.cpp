// The print-order window's steps and moves.
#include "KTNetPrint/KTNPWindowController.h"

#include "KTNetPrint/KTNPPlainStepViews.h"
#include "KTNetPrint/KTNPSheet.h"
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
#include <QVBoxLayout>

// The description page's buttons reach the window.
class KTNPWindowController::DescriptionRelay : public KTNPDescriptionViewControllerDelegate {
public:
    explicit DescriptionRelay(KTNPWindowController &window) : m_window(window) {}
    void selectButtonOfDescriptionView(int64_t code) override { m_window.selectButtonOfDescriptionView(code); }

private:
    KTNPWindowController &m_window;
};

namespace {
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
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(760, 560);
    m_startWindowSize = size();
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_isClickCloseButton = true;
    m_certKey = QString(QLatin1String(""));
    m_isCancel = false;
    m_isNetPrint = true;
    m_description = descriptionViewController;
    if (auto *page = qobject_cast<KTNPDescriptionViewController *>(descriptionViewController)) {
        m_descriptionRelay = std::make_unique<DescriptionRelay>(*this);
        page->setDelegate(m_descriptionRelay.get());
        page->setParentDesignWindow(this);
    }
    if (m_description) {
        m_description->resize(m_startWindowSize);
        setContent(m_description);
    }
}

KTNPWindowController::~KTNPWindowController()
{
    if (auto *page = qobject_cast<KTNPDescriptionViewController *>(m_description.data()))
        page->setDelegate(nullptr);
}

// ---------------------------------------------------------------- screens

void KTNPWindowController::setContent(QWidget *step)
{
    if (m_content == step)
        return;
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->hide();
    }
    m_content = step;
    if (!step)
        return;
    step->setParent(this);
    if (auto *view = qobject_cast<KTNPStepView *>(step))
        view->resizeViewControllerFram(m_startWindowSize);
    m_layout->addWidget(step);
    step->show();
}

template <typename Step>
void KTNPWindowController::replaceStep(QPointer<Step> &field, Step *step)
{
    if (field && field != step) {
        if (m_content == field)
            setContent(nullptr);
        field->deleteLater();
    }
    field = step;
    connect(step, &KTNPStepView::nextRequested, this, &KTNPWindowController::nextButtonToNetPrint);
    connect(step, &KTNPStepView::cancelRequested, this, &KTNPWindowController::cancelToNetPrint);
    setContent(step);
}

void KTNPWindowController::showBackSideDesignSelect()
{
    auto *step = new KTNetPrintDesignSelectViewController(this);
    step->hide();
    step->datasource = this;
    step->delegate = this;
    replaceStep(m_designSelect, step);
}

void KTNPWindowController::showPaperSelectView()
{
    auto *step = new KTNetPrintPaperSelectViewController(this);
    step->hide();
    step->delegate = this;
    replaceStep(m_paperSelect, step);
}

void KTNPWindowController::showKTNPDesignOutputView()
{
    auto *step = new KTNPDesignOutputViewController(this);
    step->hide();
    step->delegate = this;
    replaceStep(m_designOutput, step);
    step->startLoginProcess();
}

void KTNPWindowController::showEstimateView(bool isPrintDesign, bool isNetPrint)
{
    auto *step = new KTCreateNetPrintEstimateViewController(isPrintDesign, m_certKey, isNetPrint, this);
    step->hide();
    QList<QStringList> paths;
    if (m_delegate)
        paths = isPrintDesign ? m_delegate->outputDesignImagePaths() : m_delegate->outputDesignImagePaths(m_isBackDesignPrint);
    step->setImagePaths(paths);
    step->setVersion(m_delegate ? m_delegate->appVersion() : QString());
    step->setTotalOrderCount(paths.size());
    step->delegate = this;
    step->setPrintType(m_isPhoto ? 5 : 0);
    replaceStep(m_estimate, step);
}

// ---------------------------------------------------------------- the design window's reports

void KTNPWindowController::didEndOutputPreviewImage(const QString &path)
{
    KTNPCloseAttachedSheet(this);
    replaceStep(m_preview, new KTNetPrintDesignPreviewViewController(path, this));
}

void KTNPWindowController::didOutputOneDesign()
{
    KTNPDesignOutputViewController *output = m_designOutput;
    if (output && m_content == output)
        output->didOutputOneDesign();
}

void KTNPWindowController::didEndOutputDesign(bool success)
{
    m_isRendering = false;
    if (success) {
        KTNPCloseAttachedSheet(this);
        replaceStep(m_summary, new KTNPDesignImageSummaryViewController(this));
        if (m_delegate)
            m_delegate->summaryDesignImageByOrder(m_isBackDesignPrint);
        return;
    }
    if (m_isCancel)
        closeWindow();
}

void KTNPWindowController::failureOutputDesign(const vp::Error &error)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, error] { failureOutputDesign(error); }, Qt::BlockingQueuedConnection);
        return;
    }
    KTLogError(QStringLiteral("failureOutputDesign code = %1 description = %2").arg(error.code()).arg(error.localizedDescription()));
    std::unique_ptr<QMessageBox> alert =
        error.code() == kNoSpaceError || error.code() == kFileNotFoundError
            ? KTAlert::createAlertWithIconMessageTextInformationTextButtonTitleStyle(
                  QPixmap(), KTNetPrintText("KTOutputDesignFileErrorMessage"),
                  KTNetPrintText("KTOutputDesignFileErrorInfomation"), {QStringLiteral("OK")}, KTAlertStyleWarning)
            : KTAlert::createAlertWithErrorMessageStyle(KTNetPrintText("KTNetPrintUnknowError"), KTAlertStyleWarning);
    QPointer<KTNPWindowController> self(this);
    KTNPCloseAttachedSheet(this);
    KTNPBeginAlertSheet(std::move(alert), this, [self](int) {
        if (!self)
            return;
        // The paper step; the convenience-store path has none and goes back
        // to the description page.
        if (self->m_paperSelect)
            self->setContent(self->m_paperSelect);
        else
            self->setContent(self->m_isPrintDesign ? self->m_description.data()
                                                   : static_cast<QWidget *>(self->m_designSelect.data()));
    });
}

void KTNPWindowController::didEndUnitOrder()
{
    showEstimateView(false, m_isNetPrint);
}

// ---------------------------------------------------------------- the description page

void KTNPWindowController::sendUsageReport(const QString &function) const
{
    KTCommonConfig *config = KTCommonConfig::sharedKTCommonConfig();
    if (!config || !config->isNormalEdition() || m_isTransitionPrintButton != 1)
        return;
    if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
        caller->callOperationAPIWithFunctionIDActionIDOption1Option2(function, kClickActionID, QString(), QString());
}

void KTNPWindowController::selectButtonOfDescriptionView(qint64 code)
{
    m_isNetPrint = true;
    switch (code) {
    case SELECT_ORDERBUTTON: {
        sendUsageReport(kDesignWindowPrintOrderFunctionNo);
        QPointer<KTNPWindowController> self(this);
        KTNPBeginAlertSheet(KTNetPrintErrorAlert::createDescriptionViewBackDesignPrintAlert(), this, [self](int answer) {
            if (self && answer == 1000)
                self->showPaperSelectView();
        });
        break;
    }
    case SELECT_CONVENIENCEBUTTON:
        sendUsageReport(kDesignWindowPrintHomeFunctionNo);
        m_isNetPrint = false;
        selectButtonOfPaperSelectView(CONVENIENCEPRINT);
        break;
    case SELECT_BACKBUTTON:
        m_isClickCloseButton = false;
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

// ---------------------------------------------------------------- the design step

QList<KTNetPrintDesignSelectPopupData> KTNPWindowController::openingDesigns()
{
    return m_delegate ? m_delegate->openDesigns() : QList<KTNetPrintDesignSelectPopupData>();
}

QList<KTNetPrintDesignSelectPopupData> KTNPWindowController::recentOpenDesigns()
{
    return m_delegate ? m_delegate->recentDesigns() : QList<KTNetPrintDesignSelectPopupData>();
}

QImage KTNPWindowController::designWindowQuickLook(QObject *designWindowController)
{
    return m_delegate ? m_delegate->designQuickLook(designWindowController) : QImage();
}

void KTNPWindowController::selectedOtherDesignType()
{
    if (m_delegate)
        m_delegate->selectOtherDesign();
}

void KTNPWindowController::selectedRecentDesignType(const QString &path)
{
    if (m_delegate)
        m_delegate->selectRecentDesign(path);
}

// ---------------------------------------------------------------- the paper step

void KTNPWindowController::selectButtonOfPaperSelectView(qint64 code)
{
    switch (code) {
    case PAPERSELECT_CLICK_PHOTONEWYEARSCARD:
    case PAPERSELECT_CLICK_NEWYEARSCARD:
    case PAPERSELECT_CLICK_NOMALPOSTCARD:
    case CONVENIENCEPRINT:
        m_printType = code;
        m_isPhoto = code == PAPERSELECT_CLICK_PHOTONEWYEARSCARD || code == CONVENIENCEPRINT;
        if (m_isPrintDesign) {
            replaceStep(m_obdo, new KTNPOnlyBackDesignOutputViewController(this));
            if (m_delegate)
                m_delegate->outputDesignPreviewImage(code);
            return;
        }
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
        setContent(m_isPrintDesign ? m_description.data() : static_cast<QWidget *>(m_designSelect.data()));
        return;
    default:
        return;
    }
}

void KTNPWindowController::showUnprintableAreaAlert()
{
    QPointer<KTNPWindowController> self(this);
    KTNPBeginAlertSheet(makeUnprintableAreaAlert(), this, [self](int answer) {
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
    setContent(m_isPrintDesign ? m_description.data() : static_cast<QWidget *>(m_designSelect.data()));
}

// ---------------------------------------------------------------- login, rendering, estimate

void KTNPWindowController::successLoginProc(const QString &certKey)
{
    m_certKey = certKey;
    QObject *chosen = m_designSelect ? m_designSelect->selectDesignWindoContoller() : nullptr;
    m_isBackDesignPrint = chosen != nullptr;
    const qint64 total = m_delegate ? m_delegate->outputDesignCount(m_isBackDesignPrint, m_printType, chosen) : 0;
    if (m_designOutput) {
        m_designOutput->setTotalOutputCount(total);
        setContent(m_designOutput);
    }
    m_isRendering = true;
    if (m_delegate)
        m_delegate->startOutputDesign(chosen, m_printType);
}

void KTNPWindowController::cancelLoginForOutputView()
{
    setContent(m_paperSelect);
}

void KTNPWindowController::didEndCreateEstimateProc(bool finished)
{
    if (finished) {
        KTNPCloseAttachedSheet(this);
        if (m_delegate)
            m_delegate->didEndCreateEstimate(m_isPrintDesign);
        return;
    }
    if (m_isCancel)
        closeWindow();
}

void KTNPWindowController::errorCreateEstimate()
{
    setContent(m_isPrintDesign ? static_cast<QWidget *>(m_preview.data()) : static_cast<QWidget *>(m_paperSelect.data()));
}

void KTNPWindowController::cancelLoginForEstimateView()
{
    setContent(m_preview);
}

// ---------------------------------------------------------------- Next, Cancel, close

void KTNPWindowController::nextButtonToNetPrint()
{
    if (m_designSelect && m_content == m_designSelect) {
        if (m_isNetPrint)
            showPaperSelectView();
        return;
    }
    if (m_preview && m_content == m_preview)
        showEstimateView(true, m_isNetPrint);
}

void KTNPWindowController::cancelToNetPrint()
{
    QWidget *content = m_content;
    if (!content)
        return;
    if (content == m_summary || content == m_designOutput || content == m_estimate) {
        showInterruptionAlert();
    } else if (content == m_designSelect) {
        m_isClickCloseButton = false;
        if (m_delegate)
            m_delegate->clickBackButtonOfDescriptionView();
    } else if (content == m_preview) {
        setContent(m_isNetPrint ? static_cast<QWidget *>(m_paperSelect.data()) : m_description.data());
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
                            self->m_isCancel = true;
                            if (self->m_designOutput && self->m_content == self->m_designOutput) {
                                // Before the rendering has started (still logging
                                // in) nothing would report its end: close now.
                                if (!self->m_isRendering)
                                    self->closeWindow();
                                else if (self->m_delegate)
                                    self->m_delegate->interruptionOutputDesign();
                            } else if (self->m_estimate && self->m_content == self->m_estimate) {
                                self->m_estimate->cancelOrderProc();
                            }
                        });
}

void KTNPWindowController::clickWindowCloseButton()
{
    if ((m_designOutput && m_content == m_designOutput) || (m_estimate && m_content == m_estimate)) {
        showInterruptionAlert();
        return;
    }
    closeWindow();
}

void KTNPWindowController::closeWindow()
{
    m_closeWithoutAsking = true;
    KTNPCloseAttachedSheet(this);
    close();
}

void KTNPWindowController::closeEvent(QCloseEvent *event)
{
    // The close button asks first while images are made or orders sent.
    const bool working = (m_designOutput && m_content == m_designOutput) || (m_estimate && m_content == m_estimate);
    if (!m_closeWithoutAsking && working) {
        event->ignore();
        showInterruptionAlert();
        return;
    }
    event->accept();
    QWidget::closeEvent(event);
    if (m_didClose)
        return;
    m_didClose = true;
    if (m_delegate)
        m_delegate->willCloseNetPrintWindow();
}
