/*
 * Runs modal dialogs that collect a password, check it and hand it over once. The base class does
 * the work; its three subclasses choose whether the text can be shown, which rule OK applies and
 * whether typing is checked as well. runModal() empties the field and runs the dialog, and OK or
 * Cancel sets m_state before done(), which keeps an accepted text in m_taken and then wipes the
 * fields. The text must therefore be fetched with takePassword() after closing, when password() is
 * already empty.
 */
#include "Classes/SettingWindow/KTCMPasswordWindowController.h"

#include "Classes/Util/KTPanel.h"
#include "Platform/Foundation/Bundle.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One runner shared by all dialogs, created on first use. While it is empty, alert() shows the
// real panel.
KTCMPasswordWindowController::AlertRunner &alertRunner()
{
    static KTCMPasswordWindowController::AlertRunner runner;
    return runner;
}

} // namespace

// Tests single UTF-16 units, so a character stored as a surrogate pair fails on its first half.
bool KTCMPasswordRules::isAllowedCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x20 && u <= 0x7F) || u == 0xA5 || u == 0xA6;
}

// Length is tested first: 21 units with a forbidden character among them give "invalid password1",
// while 20 units go on to the character test. An emoji stored as a surrogate pair counts as two.
QString KTCMPasswordRules::problemKey(const QString &text, Check check)
{
    if (text.size() > maxLength)
        return QStringLiteral("invalid password1");
    if (check != LengthOnly)
        for (QChar c : text)
            if (!isAllowedCharacter(c))
                return QStringLiteral("invalid password2");
    return QString();
}

void KTCMPasswordWindowController::setAlertRunner(AlertRunner runner) { alertRunner() = std::move(runner); }

KTCMPasswordWindowController::KTCMPasswordWindowController(const QString &objectName, bool showable,
                                                           KTCMPasswordRules::Check check, bool checkWhileTyping,
                                                           QWidget *parent)
    : QDialog(parent), m_check(check), m_checkWhileTyping(checkWhileTyping)
{
    setObjectName(objectName);
    setModal(true);
    setWindowTitle(vp::localizedString(QStringLiteral("Input Password")));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(vp::localizedString(QStringLiteral("Input Password")), this));
    m_secure = new QLineEdit(this);
    m_secure->setObjectName(QStringLiteral("PasswordField"));
    m_secure->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_secure);
    // m_visible and m_showCheck are created together or not at all; ClickShowPassword() and wipe()
    // test only the check box before using the field.
    if (showable) {
        m_visible = new QLineEdit(this);
        m_visible->setObjectName(QStringLiteral("VisiblePasswordField"));
        m_visible->hide();
        layout->addWidget(m_visible);
        m_showCheck = new QCheckBox(QStringLiteral("パスワードを表示する"), this);
        m_showCheck->setObjectName(QStringLiteral("VisiblePasswordCheck"));
        layout->addWidget(m_showCheck);
        // The two fields show the same text while it is typed.
        connect(m_visible, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (m_syncing)
                return;
            // setText() makes the other field emit textChanged in turn. The flag stops that echo,
            // so one edit leads to one inputPasswordDidChange().
            m_syncing = true;
            m_secure->setText(text);
            m_syncing = false;
            inputPasswordDidChange();
        });
        // clicked is not emitted by setChecked(), so the reset in wipe() does not run this handler
        // or move the focus.
        connect(m_showCheck, &QCheckBox::clicked, this, &KTCMPasswordWindowController::ClickShowPassword);
    }
    connect(m_secure, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_syncing)
            return;
        m_syncing = true;
        if (m_visible)
            m_visible->setText(text);
        m_syncing = false;
        inputPasswordDidChange();
    });
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(vp::localizedString(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(vp::localizedString(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, &KTCMPasswordWindowController::ClickOK);
    connect(cancel, &QPushButton::clicked, this, &KTCMPasswordWindowController::ClickCancel);
}

void KTCMPasswordWindowController::setPassword(const QString &text) { m_secure->setText(text); }

// Reading the masked field is enough even while the other one is shown, because each edit is
// mirrored into it.
QString KTCMPasswordWindowController::password() const { return m_secure->text(); }

int KTCMPasswordWindowController::runModal()
{
    // A text given to setPassword() before this call is lost. The state is reset too, so a run
    // that ends without OK counts as cancelled.
    setPassword(QString());
    m_state = 0;
    m_taken.clear();
    m_secure->setFocus();
    exec();
    return m_state;
}

QString KTCMPasswordWindowController::takePassword()
{
    // The swap leaves m_taken empty, so a second call returns an empty string.
    QString text;
    text.swap(m_taken);
    return text;
}

// The optional keeps an accepted empty password, which is a value, apart from a cancel, which is
// nullopt.
std::optional<QString> KTCMPasswordWindowController::askPassword()
{
    if (runModal() != 1)
        return std::nullopt;
    return takePassword();
}

void KTCMPasswordWindowController::alert(const QString &titleKey, const QString &buttonKey)
{
    if (alertRunner()) {
        alertRunner()(titleKey);
        return;
    }
    KTRunAlertPanel(vp::localizedString(titleKey), QString(), vp::localizedString(buttonKey));
}

void KTCMPasswordWindowController::ClickOK()
{
    const QString problem = KTCMPasswordRules::problemKey(password(), m_check);
    if (!problem.isEmpty()) {
        // The dialog stays open with its text.
        alert(problem, QStringLiteral("OK"));
        return;
    }
    // Must be set before done(), which reads it to decide whether the text is kept.
    m_state = 1;
    done(QDialog::Accepted);
}

void KTCMPasswordWindowController::ClickCancel()
{
    m_state = 0;
    done(QDialog::Rejected);
}

void KTCMPasswordWindowController::inputPasswordDidChange()
{
    // Only the dialog that sets a first password checks while typing.
    if (!m_checkWhileTyping)
        return;
    const QString text = password();
    // Only characters are checked here; a text that is too long is reported on OK.
    for (QChar c : text) {
        if (!KTCMPasswordRules::isAllowedCharacter(c)) {
            alert(QStringLiteral("invalid password2"), QStringLiteral("SelectOK"));
            // The next keystroke replaces the whole text.
            QLineEdit *shown = m_visible && m_visible->isVisible() ? m_visible : m_secure;
            shown->selectAll();
            return;
        }
    }
}

void KTCMPasswordWindowController::ClickShowPassword()
{
    if (!m_showCheck)
        return;
    const bool show = m_showCheck->isChecked();
    m_visible->setVisible(show);
    m_secure->setVisible(!show);
    (show ? m_visible : m_secure)->setFocus();
}

void KTCMPasswordWindowController::wipe()
{
    // No typed password stays in the dialog or can come back by undo.
    m_syncing = true;
    // With m_syncing set by now, clearing the fields triggers neither the mirroring nor the typing
    // check. m_visible is null in a dialog that cannot show its text.
    for (QLineEdit *field : {m_secure, m_visible}) {
        if (!field)
            continue;
        field->clear();
        field->setModified(false);
        // A programmatic text change resets the line edit's undo history.
        field->setText(QString());
    }
    m_syncing = false;
    // The next run starts masked again, whatever was shown last.
    if (m_showCheck) {
        m_showCheck->setChecked(false);
        m_visible->hide();
        m_secure->show();
    }
}

void KTCMPasswordWindowController::done(int result)
{
    // An accepted text is handed over once through takePassword().
    m_taken = m_state == 1 ? m_secure->text() : QString();
    // The text has been copied to m_taken above, so wiping the fields afterwards does not lose it.
    QDialog::done(result);
    wipe();
}

KTCMSetPasswordWindowController::KTCMSetPasswordWindowController(QWidget *parent)
    : KTCMPasswordWindowController(QStringLiteral("KTCMSetPasswordWindow"), true,
                                   KTCMPasswordRules::LengthAndCharacters, true, parent)
{
}

KTCMChangePasswordWindowController::KTCMChangePasswordWindowController(QWidget *parent)
    : KTCMPasswordWindowController(QStringLiteral("KTCMChangePasswordWindow"), true, KTCMPasswordRules::LengthOnly,
                                   false, parent)
{
}

KTCMInputPasswordWindwoController::KTCMInputPasswordWindwoController(QWidget *parent)
    : KTCMPasswordWindowController(QStringLiteral("KTCMInputPasswordWindow"), false, KTCMPasswordRules::LengthOnly,
                                   false, parent)
{
}
