// The address-book password dialogs: the rules of each dialog, the
// show-password box, the text wiped when a dialog closes, and the dialogs
// run from the address-book menu's "パスワードを設定…" and "パスワードを変更…".
#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"

#include "Classes/SettingWindow/KTCMPasswordWindowController.h"
#include "Classes/ContactManager/Document/KTCMBookPassword.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

void typeInto(QLineEdit *field, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(field, &commit);
}

void clickButton(QDialog *dialog, const char *name)
{
    auto *b = dialog->findChild<QPushButton *>(QString::fromLatin1(name));
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Runs the dialog; while it is up, types the text and presses OK, then
// (when the dialog refused it) Cancel. Answers the alerts shown.
QStringList runWith(KTCMPasswordWindowController &dialog, const QString &text, std::optional<QString> *result)
{
    QStringList alerts;
    KTCMPasswordWindowController::setAlertRunner([&](const QString &key) { alerts << key; });
    QTimer::singleShot(0, &dialog, [&] {
        dialog.passwordField()->setFocus();
        typeInto(dialog.passwordField(), text);
        clickButton(&dialog, "OKButton");
        if (dialog.isVisible())
            clickButton(&dialog, "CancelButton");
    });
    *result = dialog.askPassword();
    KTCMPasswordWindowController::setAlertRunner({});
    return alerts;
}

QAction *menuItem(KTCMMainWindowController *c, const char *command)
{
    QMenu *menu = c->window()->findChild<QMenu *>(QStringLiteral("KTCMAddressBookMenu"));
    if (!menu)
        return nullptr;
    emit menu->aboutToShow();
    for (QAction *a : menu->actions())
        if (a->objectName() == QLatin1String(command))
            return a;
    return nullptr;
}

} // namespace

TEST(PasswordDialogs, EachDialogChecksItsRules)
{
    const QString twenty(20, QChar(u'a')), twentyOne(21, QChar(u'a'));
    enum Dialog { Set, Change, Input };
    const struct {
        QString text;
        Dialog dialog;
        const char *alert; // null: accepted
    } cases[] = {
        {twenty, Set, nullptr},
        {twenty, Change, nullptr},
        {twenty, Input, nullptr},
        {twentyOne, Set, "invalid password1"},
        {twentyOne, Change, "invalid password1"},
        {twentyOne, Input, "invalid password1"},
        {QStringLiteral("abc¥¦~ 1"), Set, nullptr},
        {QStringLiteral("abc¥"), Change, nullptr},
        {QStringLiteral("caf\u00e9"), Set, "invalid password2"},
        {QStringLiteral("ｐａｓｓ"), Set, "invalid password2"},
        // The change dialog checks the length only.
        {QStringLiteral("caf\u00e9"), Change, nullptr},
        {QStringLiteral("ｐａｓｓ"), Change, nullptr},
        // Typed when opening: checked against the stored one, not here.
        {QStringLiteral("ｐａｓｓ"), Input, nullptr},
        // An empty password passes everywhere; in the change dialog it removes it.
        {QString(), Set, nullptr},
        {QString(), Change, nullptr},
        {QString(), Input, nullptr},
    };
    for (const auto &c : cases) {
        std::unique_ptr<KTCMPasswordWindowController> dialog;
        if (c.dialog == Set)
            dialog = std::make_unique<KTCMSetPasswordWindowController>();
        else if (c.dialog == Change)
            dialog = std::make_unique<KTCMChangePasswordWindowController>();
        else
            dialog = std::make_unique<KTCMInputPasswordWindwoController>();
        std::optional<QString> result;
        const QStringList alerts = runWith(*dialog, c.text, &result);
        const std::string label = c.text.toStdString() + " in dialog " + std::to_string(int(c.dialog));
        if (!c.alert) {
            EXPECT_EQ(result, std::optional<QString>(c.text)) << label;
            EXPECT_EQ(dialog->state(), 1) << label;
        } else {
            EXPECT_EQ(result, std::nullopt) << label;
            EXPECT_EQ(dialog->state(), 0) << label;
            ASSERT_FALSE(alerts.isEmpty()) << label;
            EXPECT_EQ(alerts.last(), QString::fromLatin1(c.alert)) << label;
        }
        // Nothing typed stays in the dialog.
        EXPECT_TRUE(dialog->password().isEmpty()) << label;
    }
}

TEST(PasswordDialogs, TheSetDialogRefusesAForbiddenCharacterWhileTyping)
{
    KTCMSetPasswordWindowController dialog;
    QStringList alerts;
    KTCMPasswordWindowController::setAlertRunner([&](const QString &key) { alerts << key; });
    dialog.show();
    typeInto(dialog.passwordField(), QStringLiteral("ab"));
    EXPECT_TRUE(alerts.isEmpty());
    typeInto(dialog.passwordField(), QStringLiteral("é"));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("invalid password2")});
    // The whole text is selected, so the next keystroke replaces it.
    EXPECT_EQ(dialog.passwordField()->selectedText(), QStringLiteral("abé"));
    typeInto(dialog.passwordField(), QStringLiteral("x"));
    EXPECT_EQ(dialog.password(), QStringLiteral("x"));

    // Showing the password keeps the text and moves the focus to the shown field.
    QApplication::setActiveWindow(&dialog);
    QTest::mouseClick(dialog.visiblePasswordCheck(), Qt::LeftButton, {}, QPoint(6, dialog.visiblePasswordCheck()->height() / 2));
    EXPECT_TRUE(dialog.visiblePasswordField()->isVisible());
    EXPECT_FALSE(dialog.passwordField()->isVisible());
    EXPECT_EQ(dialog.visiblePasswordField()->text(), QStringLiteral("x"));
    EXPECT_EQ(QApplication::focusWidget(), dialog.visiblePasswordField());
    typeInto(dialog.visiblePasswordField(), QStringLiteral("yz"));
    EXPECT_EQ(dialog.password(), QStringLiteral("xyz"));
    QTest::mouseClick(dialog.visiblePasswordCheck(), Qt::LeftButton, {}, QPoint(6, dialog.visiblePasswordCheck()->height() / 2));
    EXPECT_TRUE(dialog.passwordField()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.passwordField());
    KTCMPasswordWindowController::setAlertRunner({});
    dialog.ClickCancel();

    // The next run starts hidden, empty, and undo brings nothing back.
    EXPECT_FALSE(dialog.visiblePasswordCheck()->isChecked());
    EXPECT_FALSE(dialog.visiblePasswordField()->isVisibleTo(&dialog));
    for (QLineEdit *field : {dialog.passwordField(), dialog.visiblePasswordField()}) {
        EXPECT_TRUE(field->text().isEmpty());
        field->undo();
        EXPECT_TRUE(field->text().isEmpty());
    }
}

TEST(PasswordDialogs, TheAddressBookMenuSetsAndChangesThePassword)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 2));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    c->window()->show();
    QApplication::setActiveWindow(c->window());
    QAction *set = menuItem(c, "setPassword:");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->text(), QStringLiteral("パスワードを設定…"));

    // The dialog that comes up is answered as a user does.
    auto answerDialog = [](const char *name, const QString &text) {
        QTimer::singleShot(0, [name, text] {
            auto *dialog = qobject_cast<KTCMPasswordWindowController *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->objectName(), QString::fromLatin1(name));
            typeInto(dialog->passwordField(), text);
            clickButton(dialog, "OKButton");
        });
    };
    answerDialog("KTCMSetPasswordWindow", QStringLiteral("secret"));
    set->trigger();
    EXPECT_FALSE(doc->addressBook()->password().storedPassword().isEmpty()); // kept hashed
    EXPECT_TRUE(doc->isDocumentEdited());

    // The change dialog checks the length only: an accented letter passes.
    const QString first = doc->addressBook()->password().storedPassword();
    QApplication::setActiveWindow(c->window());
    QAction *change = menuItem(c, "changePassword:");
    ASSERT_TRUE(change);
    ASSERT_TRUE(change->isEnabled());
    answerDialog("KTCMChangePasswordWindow", QStringLiteral("caf\u00e9"));
    change->trigger();
    EXPECT_FALSE(doc->addressBook()->password().storedPassword().isEmpty());
    EXPECT_NE(doc->addressBook()->password().storedPassword(), first);

    // Left empty, it removes the password.
    QApplication::setActiveWindow(c->window());
    change = menuItem(c, "changePassword:");
    ASSERT_TRUE(change);
    answerDialog("KTCMChangePasswordWindow", QString());
    change->trigger();
    EXPECT_TRUE(doc->addressBook()->password().storedPassword().isEmpty());

    // The set dialog takes an empty password too: the book stays open to all.
    QApplication::setActiveWindow(c->window());
    set = menuItem(c, "setPassword:");
    ASSERT_TRUE(set);
    answerDialog("KTCMSetPasswordWindow", QString());
    set->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the empty entry was taken";
    EXPECT_TRUE(doc->addressBook()->password().storedPassword().isEmpty());
    doc->close();
}
