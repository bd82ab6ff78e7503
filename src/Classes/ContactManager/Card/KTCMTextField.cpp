// The card's text field.
#include "KTCMTextField.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>

KTCMTextField::KTCMTextField(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    connect(this, &QLineEdit::textEdited, this, [this] { beginEditing(); });
    connect(this, &QLineEdit::editingFinished, this, [this] { endEditing(); });
}

bool KTCMTextField::event(QEvent *event)
{
    // Undo and redo with nothing to take back in the field itself go to the
    // window: they undo the edits already written (the field before, say).
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->matches(QKeySequence::Undo) && !isUndoAvailable()) ||
            (key->matches(QKeySequence::Redo) && !isRedoAvailable())) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void KTCMTextField::commitEditing()
{
    if (m_ended)
        return;
    endEditing();
    m_textAtFocus = text();
}

void KTCMTextField::focusInEvent(QFocusEvent *event)
{
    setFrame(true);
    QLineEdit::focusInEvent(event);
    m_ended = false;
    m_textAtFocus = text();
    if (m_listener)
        m_listener->enteredTextEditing(this);
}

void KTCMTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);   // emits editingFinished
    setFrame(false);
    if (m_listener)
        m_listener->resignTextEditing(this);
}

void KTCMTextField::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !(event->modifiers() & Qt::AltModifier)) {
        // Return moves on, as Tab does; the move ends the edit.
        focusNextChild();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void KTCMTextField::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() || !event->preeditString().isEmpty())
        beginEditing();
    QLineEdit::inputMethodEvent(event);
}

void KTCMTextField::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_extendMenu) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    QMenu *menu = createStandardContextMenu();
    menu->addSeparator();
    m_extendMenu(menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void KTCMTextField::beginEditing()
{
    m_beganEditing = true;
    m_ended = false;
    if (m_hasInputFixation && !m_nowEditing) {
        m_lastEditedText = m_textAtFocus;
        m_nowEditing = true;
    }
}

void KTCMTextField::endEditing()
{
    // editingFinished comes on Return and again on the focus loss after it.
    if (m_ended)
        return;
    m_ended = true;
    if (m_listener)
        m_listener->willSendAction(this);
    emit action(this);
    if (m_listener)
        m_listener->didSendAction(this);
    if (m_hasInputFixation && m_nowEditing && text() != m_lastEditedText) {
        m_lastEditedText = text();
        m_nowEditing = false;
        emit inputFixation(this);
    }
    m_beganEditing = false;
}
