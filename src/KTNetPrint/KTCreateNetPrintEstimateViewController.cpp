// The estimate and order step.
#include "KTNetPrint/KTCreateNetPrintEstimateViewController.h"

#include "KTNetPrint/KTCreateNetPrintEstimateListeners.h"
#include "KTNetPrint/KTCreateNetPrintEstimateProgress.h"

#include "KTNetPrint/KTNPSheet.h"
#include "KTNetPrint/KTNPStoredKeyLogin.h"
#include "KTNetPrint/KTNetPrintCertKeyStore.h"
#include "KTNetPrint/KTNetPrintErrorAlert.h"
#include "KTNetPrint/KTNetPrintOrderBody.h"
#include "KTNetPrint/KTNetPrintStrings.h"

#include "KTCommon/KTAlert.h"
#include "KTLog/KTLog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHideEvent>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr int kAuthApi = 0;
constexpr int kOrderApi = 1;
constexpr int kNoSpaceLeft = 28;
} // namespace

KTCreateNetPrintEstimateViewController::KTCreateNetPrintEstimateViewController(bool isPrintBackDesign,
                                                                               const QString &certKey, bool isNetPrint,
                                                                               QWidget *parent)
    : KTNPStepView(parent), m_isPrintBackDesign(isPrintBackDesign), m_isNetPrint(isNetPrint),
      m_appId(isNetPrint ? QStringLiteral("PELLIK") : QStringLiteral("VARNO")), m_certKey(certKey),
      m_listeners(std::make_unique<KTCreateNetPrintEstimateListeners>(*this))
{
    setObjectName(QStringLiteral("KTCreateNetPrintEstimateViewController"));
    m_netPrintAuth.delegate = &m_listeners->auth;
    m_netPrintOrder.delegate = &m_listeners->order;
    auto *layout = new QVBoxLayout(this);
    m_descriptionTextField = new QLabel(KTNetPrintText("KTEstimateViewDefaultDescription"), this);
    m_descriptionTextField->setObjectName(QStringLiteral("descriptionTextField"));
    m_descriptionTextField->setWordWrap(true);
    if (m_isPrintBackDesign)
        m_descriptionTextField->setText(
            KTNetPrintText(m_isNetPrint ? "KTEstimateViewDescription" : "KTConveniencePrintDescription"));
    layout->addWidget(m_descriptionTextField);
    layout->addStretch(1);
    m_progress = std::make_unique<KTCreateNetPrintEstimateProgress>(this, layout);
    layout->addStretch(1);
    addButtonRow(false);
    m_progress->update();
}

KTCreateNetPrintEstimateViewController::~KTCreateNetPrintEstimateViewController()
{
    m_netPrintAuth.delegate = nullptr;
    m_netPrintOrder.delegate = nullptr;
    m_netPrintOrder.cancelCallApi();
    if (m_loginViewController)
        m_loginViewController->delegate = nullptr;
    removeBodies();
}

QString KTCreateNetPrintEstimateViewController::bodyFolderPath() const
{
    return m_bodies ? m_bodies->path() : QString();
}

void KTCreateNetPrintEstimateViewController::showEvent(QShowEvent *event)
{
    KTNPStepView::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    if (m_isPrintBackDesign)
        startLogin();
    else
        callAuth();
}

void KTCreateNetPrintEstimateViewController::hideEvent(QHideEvent *event)
{
    KTNPStepView::hideEvent(event);
    // The bodies hold the certificate key: they go as soon as the step does.
    if (!event->spontaneous())
        removeBodies();
}

void KTCreateNetPrintEstimateViewController::removeBodies()
{
    m_streamPaths.clear();
    m_bodies.reset();
}

// ---------------------------------------------------------------- login

void KTCreateNetPrintEstimateViewController::startLogin()
{
    m_callInFlight = true;
    QPointer<KTCreateNetPrintEstimateViewController> self(this);
    KTNPLoginWithStoredKey(m_alive, {[self](const QString &key) {
                                         if (!self)
                                             return;
                                         self->m_callInFlight = false;
                                         if (self->m_isCancel) {
                                             KTLogDebug(QStringLiteral("End successCallLoginApi: isCancel"));
                                             self->endInterrupted();
                                             return;
                                         }
                                         self->m_certKey = key;
                                         self->callAuth();
                                     },
                                     [self] {
                                         if (!self)
                                             return;
                                         self->m_callInFlight = false;
                                         if (self->m_isCancel)
                                             self->endInterrupted();
                                         else
                                             self->showLoginView();
                                     },
                                     [self] {
                                         if (!self)
                                             return;
                                         self->m_callInFlight = false;
                                         if (self->m_isCancel) {
                                             self->endInterrupted();
                                             return;
                                         }
                                         KTNPBeginAlertSheet(KTAlert::createAlertWithErrorMessageStyle(
                                                                 KTNetPrintText("KTOffLineErrorString"), KTAlertStyleWarning),
                                                             self->window(), [self](int) {
                                                                 if (self && self->delegate)
                                                                     self->delegate->cancelLoginForEstimateView();
                                                             });
                                     }});
}

void KTCreateNetPrintEstimateViewController::showLoginView()
{
    auto *login = new KTLoginViewController;
    login->delegate = &m_listeners->login;
    m_loginViewController = login;
    QPointer<KTCreateNetPrintEstimateViewController> self(this);
    KTNPBeginDialogSheet(login, window(), [self, login](int) {
        login->delegate = nullptr;
        if (self && self->m_loginViewController == login)
            self->m_loginViewController = nullptr;
    });
}

void KTCreateNetPrintEstimateViewController::endLoginSheet()
{
    if (KTLoginViewController *login = m_loginViewController) {
        login->delegate = nullptr;
        m_loginViewController = nullptr;
        login->done(QDialog::Accepted);
    }
}

void KTCreateNetPrintEstimateViewController::endLoginProc(const QString &certKey)
{
    endLoginSheet();
    m_certKey = certKey;
    KTNetPrintCertKeyStore::writeLater(certKey);
    callAuth();
}

void KTCreateNetPrintEstimateViewController::cancelLoginProc()
{
    endLoginSheet();
    if (delegate)
        delegate->cancelLoginForEstimateView();
}

// ---------------------------------------------------------------- auth, bodies, uploads

void KTCreateNetPrintEstimateViewController::callAuth()
{
    m_callInFlight = true;
    m_netPrintAuth.callApiWithCertkeyAppidVersionIsNetPrint(m_certKey, m_appId, m_version, m_isNetPrint);
}

void KTCreateNetPrintEstimateViewController::successCallNetPrintAuthApi(const QString &dataUrl)
{
    KTLogDebug(QStringLiteral("Start successCallNetPrintAuthApi"));
    m_callInFlight = false;
    if (m_isCancel) {
        endInterrupted();
        return;
    }
    m_dataUrl = dataUrl;
    QString error;
    int posixError = 0;
    if (!createBodyStreamArray(&error, &posixError)) {
        KTLogError(QStringLiteral("Error Create StreamFile  code = %1  localizedDescription = %2").arg(posixError).arg(error));
        showWriteErrorAlert(posixError);
        return;
    }
    uploadCurrentOrder();
}

bool KTCreateNetPrintEstimateViewController::createBodyStreamArray(QString *error, int *posixError)
{
    KTLogDebug(QStringLiteral("Start createBodyStreamArray"));
    removeBodies();
    m_bodies = std::make_unique<KTNetPrintOrderBodyFolder>();
    m_progress->startBodies();
    // An order list without orders has nothing to upload: refused.
    if (m_imagePaths.isEmpty()) {
        *error = QStringLiteral("The order list is empty.");
        return false;
    }
    const KTNetPrintOrderBodyFolder::Fields fields{m_certKey, m_printType, m_version, m_appId};
    for (const QStringList &order : std::as_const(m_imagePaths)) {
        const QString path = m_bodies->writeOrderBody(order, fields, error, posixError);
        if (path.isEmpty()) {
            KTLogDebug(QStringLiteral("End createBodyStreamArray: the body was not written"));
            return false;
        }
        m_streamPaths.append(path);
        m_progress->addBody(QFileInfo(path).size());
    }
    KTLogDebug(QStringLiteral("End createBodyStreamArray"));
    m_progress->update();
    return true;
}

void KTCreateNetPrintEstimateViewController::showWriteErrorAlert(int posixError)
{
    std::unique_ptr<QMessageBox> alert =
        posixError == kNoSpaceLeft
            ? KTAlert::createAlertWithIconMessageTextInformationTextButtonTitleStyle(
                  QPixmap(), KTNetPrintText("KTOutputDesignFileErrorMessage"),
                  KTNetPrintText("KTOutputDesignFileErrorInfomation"), {QStringLiteral("OK")}, KTAlertStyleWarning)
            : KTAlert::createAlertWithErrorMessageStyle(KTNetPrintText("KTNetPrintUnknowError"), KTAlertStyleWarning);
    QPointer<KTCreateNetPrintEstimateViewController> self(this);
    KTNPBeginAlertSheet(std::move(alert), window(), [self](int) {
        if (!self)
            return;
        self->removeBodies();
        if (self->delegate)
            self->delegate->errorCreateEstimate();
    });
}

void KTCreateNetPrintEstimateViewController::uploadCurrentOrder()
{
    m_callInFlight = true;
    m_netPrintOrder.callApiWithStreamPathServerPath(m_streamPaths.value(int(m_orderCount)), m_dataUrl, m_isNetPrint);
}

void KTCreateNetPrintEstimateViewController::successCallNetPrintOrderApi(const QString &orderUrl)
{
    KTLogDebug(QStringLiteral("Start successCallNetPrintOrderApi"));
    m_callInFlight = false;
    ++m_orderCount;
    if (m_isCancel) {
        KTLogDebug(QStringLiteral("Start successCallNetPrintOrderApi: isCancel"));
        endInterrupted();
        return;
    }
    if (m_orderCount < m_totalOrderCount && m_orderCount < m_streamPaths.size()) {
        // This order is sent: its body goes.
        KTNetPrintOrderBodyFolder::removeBody(m_streamPaths.value(int(m_orderCount - 1)));
        uploadCurrentOrder();
        return;
    }
    m_progress->finishAll();
    m_ended = true;
    removeBodies();
    // Only the last order's page opens, and only a web page of the service.
    const QUrl url(orderUrl, QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("https"))
        QTimer::singleShot(0, QCoreApplication::instance(), [url] { QDesktopServices::openUrl(url); });
    if (delegate)
        delegate->didEndCreateEstimateProc(true);
}

void KTCreateNetPrintEstimateViewController::didSendBodyDataWith(qint64 bytesSent)
{
    KTLogDebug(QStringLiteral("didSendBodyDataWith"));
    m_progress->addSent(bytesSent);
}

void KTCreateNetPrintEstimateViewController::errorCallNetPrintAuthApi(const QString &message)
{
    m_callInFlight = false;
    showErrorSheetWithErrorMessage(message, kAuthApi);
}

void KTCreateNetPrintEstimateViewController::errorCallNetPrintOrderApi(const QString &message)
{
    m_callInFlight = false;
    showErrorSheetWithErrorMessage(message, kOrderApi);
}

void KTCreateNetPrintEstimateViewController::showErrorSheetWithErrorMessage(const QString &message, int apiType)
{
    if (m_isCancel) {
        endInterrupted();
        return;
    }
    QPointer<KTCreateNetPrintEstimateViewController> self(this);
    KTNPBeginAlertSheet(KTNetPrintErrorAlert::createRetryErrorAlertStyle(message, KTAlertStyleWarning), window(),
                        [self, apiType](int code) {
                            if (!self)
                                return;
                            if (self->m_isCancel) {
                                self->endInterrupted();
                                return;
                            }
                            // Only the Retry button retries; Cancel, or an
                            // alert closed without a button, gives up.
                            if (code != 1000) {
                                self->m_ended = true;
                                self->removeBodies();
                                if (self->delegate)
                                    self->delegate->errorCreateEstimate();
                                return;
                            }
                            if (apiType == kOrderApi) {
                                self->m_progress->rewindToOrder(int(self->m_orderCount));
                                self->uploadCurrentOrder();
                            } else {
                                self->callAuth();
                            }
                        });
}

void KTCreateNetPrintEstimateViewController::cancelOrderProc()
{
    m_isCancel = true;
    if (m_callInFlight) {
        // The cancelled upload's reply ends the step.
        m_netPrintOrder.cancelCallApi();
        return;
    }
    // Nothing is under way whose reply would end the step: it ends now.
    QPointer<KTCreateNetPrintEstimateViewController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->endInterrupted();
    });
}

void KTCreateNetPrintEstimateViewController::endInterrupted()
{
    if (m_ended)
        return;
    m_ended = true;
    endLoginSheet();
    removeBodies();
    if (delegate)
        delegate->didEndCreateEstimateProc(false);
}
