// The address-book password dialogs: setting the password of a book being
// saved with protection (KTCMSetPasswordWindowController), changing or — left
// empty — removing the password of an open book
// (KTCMChangePasswordWindowController), and asking for it when a protected
// book opens (KTCMInputPasswordWindwoController). They only collect and
// check the text; runModal() answers state(): 1 OK, 0 cancelled.
//
// The rules (KTCMPasswordRules): every dialog takes at most 20 UTF-16 code
// units; the set dialog also only printable ASCII, DEL, the yen sign and the
// broken bar (checked while typing and on OK). An empty password passes
// everywhere; the change dialog takes "" as "no password".
// The typed text is wiped when a dialog closes, with its undo history.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;

class KTCMPasswordRules {
public:
    static constexpr int maxLength = 20;
    enum Check { LengthOnly, LengthAndCharacters };
    // The string-table key of the alert for the text, or "" when it passes.
    static QString problemKey(const QString &text, Check check);
    static bool isAllowedCharacter(QChar c);
};

class KTCMPasswordWindowController : public QDialog {
    Q_OBJECT
public:
    void setPassword(const QString &text);
    QString password() const;
    int state() const { return m_state; }
    // Shows the dialog with its field empty, runs it, answers state().
    int runModal();
    // After an OK: the text typed, handed over once (the dialog keeps no copy).
    QString takePassword();
    // runModal(), then the typed text on OK, nothing on cancel.
    std::optional<QString> askPassword();

    QLineEdit *passwordField() const { return m_secure; }
    QLineEdit *visiblePasswordField() const { return m_visible; }
    QCheckBox *visiblePasswordCheck() const { return m_showCheck; }

    void ClickOK();
    void ClickCancel();
    void ClickShowPassword();

    // Tests answer the alerts (with the title key they were given).
    using AlertRunner = std::function<void(const QString &titleKey)>;
    static void setAlertRunner(AlertRunner runner);

protected:
    KTCMPasswordWindowController(const QString &objectName, bool showable, KTCMPasswordRules::Check check,
                                 bool checkWhileTyping, QWidget *parent);
    void done(int result) override;
    void reject() override { ClickCancel(); }
    void inputPasswordDidChange();

private:
    void alert(const QString &titleKey, const QString &buttonKey);
    void wipe();

    QLineEdit *m_secure = nullptr;
    QLineEdit *m_visible = nullptr;
    QCheckBox *m_showCheck = nullptr;
    KTCMPasswordRules::Check m_check;
    bool m_checkWhileTyping = false;
    QString m_taken;
    int m_state = 0;
    bool m_syncing = false;
};

class KTCMSetPasswordWindowController : public KTCMPasswordWindowController {
    Q_OBJECT
public:
    explicit KTCMSetPasswordWindowController(QWidget *parent = nullptr);
};

class KTCMChangePasswordWindowController : public KTCMPasswordWindowController {
    Q_OBJECT
public:
    explicit KTCMChangePasswordWindowController(QWidget *parent = nullptr);
};

class KTCMInputPasswordWindwoController : public KTCMPasswordWindowController {
    Q_OBJECT
public:
    explicit KTCMInputPasswordWindwoController(QWidget *parent = nullptr);
};
