// The design-output step: login, then the rendering's progress.
#include "KTNetPrint/KTNPDesignOutputViewController.h"

#include "KTNetPrint/KTNPSheet.h"
#include "KTNetPrint/KTNPStoredKeyLogin.h"
#include "KTNetPrint/KTNetPrintCertKeyStore.h"
#include "KTNetPrint/KTNetPrintStrings.h"

#include "KTCommon/KTAlert.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

KTNPDesignOutputViewController::KTNPDesignOutputViewController(QWidget *parent) : KTNPStepView(parent)
{
    setObjectName(QStringLiteral("KTNPDesignOutputViewController"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto *label = new QLabel(KTNetPrintText("KTDesignOutputText"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressIndicator"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    layout->addStretch(1);
    addButtonRow(false);
}

KTNPDesignOutputViewController::~KTNPDesignOutputViewController()
{
    if (m_loginViewController)
        m_loginViewController->delegate = nullptr;
}

void KTNPDesignOutputViewController::startLoginProcess()
{
    QPointer<KTNPDesignOutputViewController> self(this);
    KTNPLoginWithStoredKey(m_alive, {[self](const QString &key) {
                                         if (self && self->delegate)
                                             self->delegate->successLoginProc(key);
                                     },
                                     [self] {
                                         if (self)
                                             self->showLoginView();
                                     },
                                     [self] {
                                         if (self)
                                             self->showOfflineAlert();
                                     }});
}

void KTNPDesignOutputViewController::showLoginView()
{
    auto *login = new KTLoginViewController;
    login->delegate = this;
    m_loginViewController = login;
    QPointer<KTNPDesignOutputViewController> self(this);
    KTNPBeginDialogSheet(login, window(), [self, login](int) {
        login->delegate = nullptr;
        if (self && self->m_loginViewController == login)
            self->m_loginViewController = nullptr;
    });
}

void KTNPDesignOutputViewController::endLoginSheet()
{
    if (KTLoginViewController *login = m_loginViewController) {
        login->delegate = nullptr;
        m_loginViewController = nullptr;
        login->done(QDialog::Accepted);
    }
}

void KTNPDesignOutputViewController::showOfflineAlert()
{
    QPointer<KTNPDesignOutputViewController> self(this);
    KTNPBeginAlertSheet(KTAlert::createAlertWithErrorMessageStyle(KTNetPrintText("KTOffLineErrorString"),
                                                                  KTAlertStyleWarning),
                        window(), [self](int) {
                            if (self && self->delegate)
                                self->delegate->cancelLoginForOutputView();
                        });
}

void KTNPDesignOutputViewController::endLoginProc(const QString &certKey)
{
    KTNetPrintCertKeyStore::writeLater(certKey);
    endLoginSheet();
    if (delegate)
        delegate->successLoginProc(certKey);
}

void KTNPDesignOutputViewController::cancelLoginProc()
{
    endLoginSheet();
    if (delegate)
        delegate->cancelLoginForOutputView();
}

void KTNPDesignOutputViewController::setTotalOutputCount(qint64 count)
{
    m_totalOutputCount = count;
}

void KTNPDesignOutputViewController::didOutputOneDesign()
{
    ++m_outputCount;
    if (QThread::currentThread() == thread())
        updateProgressIndicater();
    else
        QMetaObject::invokeMethod(this, [this] { updateProgressIndicater(); }, Qt::BlockingQueuedConnection);
}

void KTNPDesignOutputViewController::updateProgressIndicater()
{
    if (m_totalOutputCount == 0) {
        m_progress->setRange(0, 0);
        m_progress->setValue(0);
        return;
    }
    m_progress->setRange(0, 100);
    m_progress->setValue(int(double(m_outputCount) / double(m_totalOutputCount) * 100.0));
}
