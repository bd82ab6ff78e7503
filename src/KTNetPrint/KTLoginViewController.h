// The print service's login sheet: login ID and password, Login, Cancel
// and a button that opens the page where a new account is made. While a
// login runs the controls are disabled and a progress text shows; a refused
// login shows its message and keeps the typed text for a retry. The
// password is only sent, never kept.
#pragma once

#include "KTNetPrint/KTRuvaskLogin.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class KTLoginViewControllerDelegate {
public:
    virtual ~KTLoginViewControllerDelegate() = default;
    virtual void endLoginProc(const QString &certKey) = 0;
    virtual void cancelLoginProc() = 0;
};

class KTLoginViewController : public QDialog, public KTRuvaskLoginDelegate {
    Q_OBJECT
public:
    explicit KTLoginViewController(QWidget *parent = nullptr);
    ~KTLoginViewController() override;

    KTLoginViewControllerDelegate *delegate = nullptr; // not owned

    void loginButtonAction();
    void cancelButtonAction();
    void createAccountButtonAction();

    void successCallLoginApiProc(const QString &certKey) override;
    void errorCallLoginApiProc(const QString &message) override;

    bool isWaiting() const { return m_waiting; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setWaiting(bool waiting);

    KTRuvaskLogin m_login;
    QLineEdit *m_id = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_createButton = nullptr;
    QLabel *m_progressText = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_waiting = false;
};
