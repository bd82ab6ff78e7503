// The "Account" tab of the settings window: whether the user is logged in
// to the online print service, with the account's e-mail address and name,
// and the logout. The login's certificate key ("certKey") lives in the
// desktop's secret store; the tab reads and removes it, never writes it.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// What the print service answered for a certificate key.
struct KTCMAccountAnswer {
    enum Kind { LoggedIn, Rejected, Failed, Unreachable };
    Kind kind = Unreachable;
    QString email, lastName, firstName;
};

class KTCMSettingAccountTab : public QObject {
    Q_OBJECT
public:
    // The print client's check of a key; it answers on its own thread through
    // the call-back. Without a checker the service counts as unreachable.
    using AccountChecker = std::function<void(const QString &certKey, std::function<void(KTCMAccountAnswer)>)>;
    static void setAccountChecker(AccountChecker checker);
    static const QString certKeyName;

    explicit KTCMSettingAccountTab(QWidget *parent);

    QWidget *page() const { return m_page; }
    QWidget *firstField() const;
    QWidget *loginView() const { return m_loginView; }
    QWidget *logoutView() const { return m_logoutView; }
    QLabel *idTextField() const { return m_id; }
    QLabel *nameTextField() const { return m_name; }
    QLabel *messageTextField() const { return m_message; }
    QPushButton *logoutButton() const { return m_logout; }
    QProgressBar *accoutProgress() const { return m_progress; }

    void initAccoutView();
    void showLoginView();
    // 0 not logged in, 1 the service answered with an error, 2 no answer.
    void showLogoutView(int kind);
    void logoutButtonAction();

private:
    // Asks the account service about a stored key (none: the logged-out view).
    void checkStoredKey(const std::optional<QString> &key);
    void takeAnswer(const KTCMAccountAnswer &answer);

    QWidget *m_page = nullptr;
    QWidget *m_loginView = nullptr;
    QWidget *m_logoutView = nullptr;
    QLabel *m_id = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_logout = nullptr;
    QProgressBar *m_progress = nullptr;
};
