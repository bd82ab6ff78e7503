/*
 * Looks up the stored login key, has it checked and switches the page between a logged-in and a
 * logged-out view. initAccoutView starts each round: the secret store answers to checkStoredKey,
 * the checker's answer is carried over to the application's thread, and takeAnswer picks the view.
 * Logging out removes the key and starts the same round again. The checker is one static function
 * shared by the tabs, and it must be in place by the time the key arrives.
 */
#include "Classes/SettingWindow/KTCMSettingAccountTab.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/SecretStore.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Built on first use, so setAccountChecker can be called before any tab exists. Until then the
// function is empty, which checkStoredKey tests before calling it.
KTCMSettingAccountTab::AccountChecker &checker()
{
    static KTCMSettingAccountTab::AccountChecker c;
    return c;
}

} // namespace

const QString KTCMSettingAccountTab::certKeyName = QStringLiteral("certKey");

void KTCMSettingAccountTab::setAccountChecker(AccountChecker c) { checker() = std::move(c); }

KTCMSettingAccountTab::KTCMSettingAccountTab(QWidget *parent) : QObject(parent)
{
    // The page is a child of the parent widget, not of this object, so the two are deleted
    // separately.
    m_page = new QWidget(parent);
    m_page->setObjectName(QStringLiteral("Account"));
    auto *layout = new QVBoxLayout(m_page);
    m_loginView = new QWidget(m_page);
    m_loginView->setObjectName(QStringLiteral("loginView"));
    auto *form = new QFormLayout(m_loginView);
    m_id = new QLabel(m_loginView);
    m_id->setObjectName(QStringLiteral("idTextField"));
    m_name = new QLabel(m_loginView);
    m_name->setObjectName(QStringLiteral("nameTextField"));
    form->addRow(QStringLiteral("ID（メールアドレス）"), m_id);
    form->addRow(QStringLiteral("お名前"), m_name);
    m_logout = new QPushButton(QStringLiteral("ログアウト"), m_loginView);
    m_logout->setObjectName(QStringLiteral("logoutButton"));
    form->addRow(QString(), m_logout);
    layout->addWidget(m_loginView);
    m_logoutView = new QWidget(m_page);
    m_logoutView->setObjectName(QStringLiteral("logoutView"));
    auto *out = new QVBoxLayout(m_logoutView);
    m_message = new QLabel(m_logoutView);
    m_message->setObjectName(QStringLiteral("messageTextField"));
    m_message->setWordWrap(true);
    out->addWidget(m_message);
    layout->addWidget(m_logoutView);
    m_progress = new QProgressBar(m_page);
    m_progress->setObjectName(QStringLiteral("accoutProgress"));
    // An empty range turns the bar into a busy indicator, as the wait has no measurable length.
    m_progress->setRange(0, 0);
    m_progress->hide();
    layout->addWidget(m_progress);
    layout->addStretch(1);
    m_loginView->hide();
    connect(m_logout, &QPushButton::clicked, this, &KTCMSettingAccountTab::logoutButtonAction);
    // Comes last, because the round it starts uses the bar, the labels and both views.
    initAccoutView();
}

QWidget *KTCMSettingAccountTab::firstField() const { return m_logout; }

void KTCMSettingAccountTab::initAccoutView()
{
    m_progress->show();
    // The secret service answers later; the tab goes on from its answer.
    vp::SecretStore::shared().readSecretLater(certKeyName, this,
                                              [this](const std::optional<QString> &key, bool) { checkStoredKey(key); });
}

void KTCMSettingAccountTab::checkStoredKey(const std::optional<QString> &key)
{
    // No key or an empty one gives message 0. A key without a checker gives message 2, the same as
    // an unreachable service.
    if (!key || key->isEmpty() || !checker()) {
        m_progress->hide();
        showLogoutView(key && !key->isEmpty() ? 2 : 0);
        return;
    }
    // The answer comes on the print client's thread; the views change on ours.
    QPointer<KTCMSettingAccountTab> self(this);
    checker()(*key, [self](KTCMAccountAnswer answer) {
        QObject *target = QCoreApplication::instance();
        if (!target)
            return;
        // A blocking queued call makes the checker's thread wait until the functor has run on the
        // application's thread. Made from that same thread it would deadlock, so a checker that
        // answers there at once gets a direct call.
        const Qt::ConnectionType type =
            QThread::currentThread() == target->thread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection;
        // Aimed at the application object and not at the tab, so a rejected key is handled even
        // after the tab is gone. self is tested only in deliver, just before it is used.
        QMetaObject::invokeMethod(target, [self, answer] {
            auto deliver = [self, answer] {
                if (self)
                    self->takeAnswer(answer);
            };
            // A rejected key is removed, even when the tab has closed, before
            // the views hear of it.
            if (answer.kind == KTCMAccountAnswer::Rejected)
                vp::SecretStore::shared().removeSecretLater(certKeyName, nullptr, [deliver](bool) { deliver(); });
            else
                deliver();
        }, type);
    });
}

void KTCMSettingAccountTab::takeAnswer(const KTCMAccountAnswer &answer)
{
    m_progress->hide();
    switch (answer.kind) {
    case KTCMAccountAnswer::LoggedIn:
        m_id->setText(answer.email);
        // arg() applies to the " %1" literal alone, so a percent sign in the last name is not
        // taken for a placeholder. "A" and "B" give "A B".
        m_name->setText(answer.lastName + QStringLiteral(" %1").arg(answer.firstName));
        showLoginView();
        break;
    case KTCMAccountAnswer::Rejected:
        showLogoutView(0);
        break;
    case KTCMAccountAnswer::Failed:
        showLogoutView(1);
        break;
    case KTCMAccountAnswer::Unreachable:
        showLogoutView(2);
        break;
    }
}

void KTCMSettingAccountTab::showLoginView()
{
    m_loginView->show();
    m_logoutView->hide();
}

void KTCMSettingAccountTab::showLogoutView(int kind)
{
    static const char *const keys[] = {"NotLoginKVAccount", "ErrorGetAcountInformation", "ErrorOfflineGetAccountInfo"};
    m_loginView->hide();
    // kind is the index into keys. qBound keeps it within the array: -1 reads entry 0 and 5 reads
    // entry 2.
    m_message->setText(vp::localizedString(QString::fromLatin1(keys[qBound(0, kind, 2)])));
    m_logoutView->show();
}

void KTCMSettingAccountTab::logoutButtonAction()
{
    // The result of the removal is ignored. The new round reads the store again, so a key that is
    // still there is checked once more instead of being shown as logged out.
    vp::SecretStore::shared().removeSecretLater(certKeyName, this, [this](bool) { initAccoutView(); });
}
