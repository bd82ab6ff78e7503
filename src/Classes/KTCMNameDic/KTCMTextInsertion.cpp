// Inserting a panel's text into the edited field of a window.
#include "KTCMTextInsertion.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace KTCMTextInsertion {

bool insertText(QWidget *window, const QString &text)
{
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

} // namespace KTCMTextInsertion
