// The login sheet over KTRuvaskLogin.
#include "KTNetPrint/KTLoginViewController.h"

#include "KTNetPrint/KTNPSheet.h"
#include "KTNetPrint/KTNetPrintConfig.h"
#include "KTNetPrint/KTNetPrintStrings.h"

#include "KTCommon/KTAlert.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

KTLoginViewController::KTLoginViewController(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KTLoginViewController"));
    setWindowTitle(KTNetPrintText("KTLoginWindowTitle"));
    m_login.delegate = this;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(KTNetPrintText("KTLoginDescription"), this));
    auto *form = new QFormLayout;
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("loginIdField"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(KTNetPrintText("KTLoginIdLabel"), m_id);
    form->addRow(KTNetPrintText("KTLoginPasswordLabel"), m_password);
    layout->addLayout(form);
    auto *progressRow = new QHBoxLayout;
    m_progressText = new QLabel(KTNetPrintText("KTLoginProgressText"), this);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 0);
    progressRow->addWidget(m_progressText);
    progressRow->addWidget(m_progress, 1);
    layout->addLayout(progressRow);
    auto *buttons = new QHBoxLayout;
    m_createButton = new QPushButton(KTNetPrintText("KTLoginCreateAccountButton"), this);
    m_createButton->setObjectName(QStringLiteral("createAccountButton"));
    m_cancelButton = new QPushButton(KTNetPrintText("KTNetPrintCancelButtonName"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_loginButton = new QPushButton(KTNetPrintText("KTLoginButton"), this);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setDefault(true);
    buttons->addWidget(m_createButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_loginButton);
    layout->addLayout(buttons);
    connect(m_loginButton, &QPushButton::clicked, this, &KTLoginViewController::loginButtonAction);
    connect(m_cancelButton, &QPushButton::clicked, this, &KTLoginViewController::cancelButtonAction);
    connect(m_createButton, &QPushButton::clicked, this, &KTLoginViewController::createAccountButtonAction);
    setWaiting(false);
}

KTLoginViewController::~KTLoginViewController() { m_login.delegate = nullptr; }

void KTLoginViewController::setWaiting(bool waiting)
{
    m_waiting = waiting;
    m_progressText->setVisible(waiting);
    m_progress->setVisible(waiting);
    for (QWidget *w : {static_cast<QWidget *>(m_id), static_cast<QWidget *>(m_password),
                       static_cast<QWidget *>(m_loginButton), static_cast<QWidget *>(m_cancelButton),
                       static_cast<QWidget *>(m_createButton)})
        w->setEnabled(!waiting);
}

void KTLoginViewController::loginButtonAction()
{
    if (m_waiting)
        return;
    setWaiting(true);
    m_login.callLoginApiWithLoginIdPasswordCertKey(m_id->text(), m_password->text(), QString());
}

void KTLoginViewController::cancelButtonAction()
{
    if (delegate)
        delegate->cancelLoginProc();
}

void KTLoginViewController::createAccountButtonAction()
{
    const QUrl page = KTNetPrintConfig::createNewAccountPage();
    if (page.isValid() && page.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(page);
}

void KTLoginViewController::successCallLoginApiProc(const QString &certKey)
{
    setWaiting(false);
    if (delegate)
        delegate->endLoginProc(certKey);
}

void KTLoginViewController::errorCallLoginApiProc(const QString &message)
{
    setWaiting(false);
    KTNPBeginAlertSheet(KTAlert::createAlertWithErrorMessageStyle(message, KTAlertStyleWarning), this, {});
}

void KTLoginViewController::keyPressEvent(QKeyEvent *event)
{
    // Escape is the Cancel button, so the presenting step hears of it.
    if (event->key() == Qt::Key_Escape) {
        if (!m_waiting)
            cancelButtonAction();
        return;
    }
    QDialog::keyPressEvent(event);
}
