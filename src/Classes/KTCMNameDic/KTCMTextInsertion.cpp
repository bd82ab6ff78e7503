// Inserting a panel's text into the edited field of a window.
#include "KTCMTextInsertion.h"

#include "Platform/UI/Commands.h"

#include <QApplication>
#include <QSet>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace KTCMTextInsertion {

bool insertText(QWidget *window, const QString &text)
{
    // Asks the window, not the application, for its focus widget: a window remembers it while
    // another one, such as the panel, is active.
    QWidget *focus = window ? window->focusWidget() : nullptr;
    if (text.isEmpty() || !focus)
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        line->insert(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus)) {
        plain->insertPlainText(text);
    } else if (auto *rich = qobject_cast<QTextEdit *>(focus)) {
        rich->insertPlainText(text);
    } else {
        // Any other text widget takes it as committed input-method text.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(focus, &commit);
    }
    return true;
}

bool isEditingText()
{
    const QWidget *focus = QApplication::focusWidget();
    // qobject_cast of a null pointer gives null, so the answer is false when nothing has the
    // focus.
    return qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QPlainTextEdit *>(focus) ||
           qobject_cast<const QTextEdit *>(focus);
}

void installPanelCommand(const QString &command, const std::function<QWidget *(QWidget *editedWindow)> &panel)
{
    // Shared by all callers and keyed by the command name, so a second call with the same name but
    // another panel function leaves the first in force.
    static QSet<QString> installed;
    if (installed.contains(command))
        return;
    installed.insert(command);
    auto *handlers = new vp::CommandHandlers;   // kept for the run, as the application's
    handlers->add(
        command,
        [panel] {
            // The active window is read before show() and raise(), which could make the panel
            // itself the active one.
            QWidget *shown = panel(QApplication::activeWindow());
            shown->show();
            shown->raise();
        },
        [] { return isEditingText(); });
    vp::CommandRouter::shared().addApplicationTarget(handlers);
}

} // namespace KTCMTextInsertion
