// The card's own commands and the edit commands of its focused field.
#include "KTCMCardEditCommands.h"

#include "KTCMCardPanelController.h"
#include "KTCMContactPictureView.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UndoMenuTitle.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

KTCMCardEditCommands::KTCMCardEditCommands(KTCMCardPanelController &card)
    : m_card(card)
{
    // Moving the focused item row up or down: the book menu's move commands,
    // which move the selected group while the card has no focus.
    auto &router = vp::CommandRouter::shared();
    router.action(QStringLiteral("upItem:"), QStringLiteral("上へ移動"));
    router.action(QStringLiteral("downItem:"), QStringLiteral("下へ移動"));
    m_commands.add(QStringLiteral("addMiddleName:"), [this](QAction *) { m_card.addMiddleName(); },
                   [this](QAction *item) { return m_card.validateAddMiddleName(item); });
    m_commands.add(QStringLiteral("upItem:"), [this] { m_card.moveFocusedItem(true); },
                   [this] { return m_card.canMoveFocusedItem(true); });
    m_commands.add(QStringLiteral("downItem:"), [this] { m_card.moveFocusedItem(false); },
                   [this] { return m_card.canMoveFocusedItem(false); });
    // The edit commands stop in the card: the focused field (or the picture)
    // handles them, and the contact list never sees them while the card has
    // the focus.
    for (const char *command : {"cut:", "copy:", "paste:", "delete:"})
        m_commands.add(QLatin1String(command), [this, c = QLatin1String(command)] { performEditCommand(c); },
                       [this] { return isResponderTextField(); });
    vp::CommandRouter::setCommandTarget(&card, this);
}

QLineEdit *KTCMCardEditCommands::fieldTypingStep(const QString &command) const
{
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!edit || !m_card.isAncestorOf(edit) || edit->isReadOnly())
        return nullptr;
    if (command == QLatin1String("undo:"))
        return edit->isUndoAvailable() ? edit : nullptr;
    if (command == QLatin1String("redo:"))
        return edit->isRedoAvailable() ? edit : nullptr;
    return nullptr;
}

vp::CommandResponse KTCMCardEditCommands::validateCommand(const QString &command, QAction *action)
{
    // The typing not yet written is the step the Edit menu takes back first.
    if (fieldTypingStep(command)) {
        if (action) {
            const QString typing = vp::localizedString(QStringLiteral("Typing"), QStringLiteral("UndoStrings"));
            action->setText(command == QLatin1String("undo:") ? vp::undoMenuTitle(typing) : vp::redoMenuTitle(typing));
            action->setToolTip(QString());
            action->setStatusTip(QString());
        }
        return vp::CommandResponse::Enabled;
    }
    return m_commands.validateCommand(command, action);
}

bool KTCMCardEditCommands::performCommand(const QString &command, QAction *action)
{
    if (QLineEdit *edit = fieldTypingStep(command)) {
        if (command == QLatin1String("undo:"))
            edit->undo();
        else
            edit->redo();
        return true;
    }
    return m_commands.performCommand(command, action);
}

bool KTCMCardEditCommands::isResponderTextField() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !m_card.isAncestorOf(focus))
        return false;
    return qobject_cast<QLineEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus) ||
           qobject_cast<KTCMContactPictureView *>(focus);
}

void KTCMCardEditCommands::performEditCommand(const QString &command)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !m_card.isAncestorOf(focus))
        return;
    // One command on a text control: cut, copy, paste or delete.
    auto perform = [&command](auto *w, auto deleteSelection) {
        if (command == QLatin1String("cut:"))
            w->cut();
        else if (command == QLatin1String("copy:"))
            w->copy();
        else if (command == QLatin1String("paste:"))
            w->paste();
        else
            deleteSelection();
    };
    if (auto *edit = qobject_cast<QLineEdit *>(focus))
        perform(edit, [edit] { edit->del(); });
    else if (auto *text = qobject_cast<QPlainTextEdit *>(focus))
        perform(text, [text] { text->textCursor().removeSelectedText(); });
    else if (auto *picture = qobject_cast<KTCMContactPictureView *>(focus)) {
        if (command == QLatin1String("cut:"))
            picture->cutPicture();
        else if (command == QLatin1String("copy:"))
            picture->copyPicture();
        else if (command == QLatin1String("paste:"))
            picture->pastePicture();
        else
            picture->performRemovePicture();
    }
}
