// The text view of the contact card.
#include "Classes/Util/KTTextView.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

// Adapts a plain text editor to a form inside a scrolling list. Gaining focus announces the start
// of editing, first by signal and then by a direct call on the window, and scrolls the view into
// sight. Tab keys and unusable wheel turns are handed outwards instead of being consumed as text
// input.
KTTextView::KTTextView(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

void KTTextView::setPlaceholderString(const QString &text)
{
    if (text.isEmpty() || text == placeholderText())
        return;
    setPlaceholderText(text);
    viewport()->update();
}

void KTTextView::submitMarkedText()
{
    // The input method belongs to the whole application and serves the focused object, so without
    // this test another field's text could be committed.
    if (hasFocus())
        QGuiApplication::inputMethod()->commit();
}

void KTTextView::focusInEvent(QFocusEvent *event)
{
    viewport()->update();
    QPlainTextEdit::focusInEvent(event);
    emit enteredTextEditing(this);
    // The window is reached by method name, so its class need not be known here. It must expose
    // exactly this signature to the meta-object system; a window without it is skipped.
    if (QWidget *w = window(); w && w->metaObject()->indexOfMethod("enteredTextEditing(KTTextView*)") >= 0)
        QMetaObject::invokeMethod(w, "enteredTextEditing", Q_ARG(KTTextView *, this));
    // Bring the view into sight inside the scrolling list that holds it.
    for (QWidget *p = parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(p)) {
            // Only the nearest enclosing scroll area is moved.
            area->ensureWidgetVisible(this);
            break;
        }
}

void KTTextView::focusOutEvent(QFocusEvent *event)
{
    viewport()->update();
    QPlainTextEdit::focusOutEvent(event);
}

void KTTextView::keyPressEvent(QKeyEvent *event)
{
    // Tab with Control or Alt held is left to the base class.
    if (event->key() == Qt::Key_Tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        focusNextChild();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backtab) {
        focusPreviousChild();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void KTTextView::wheelEvent(QWheelEvent *event)
{
    // Taller than what it shows: it scrolls itself; else the outer list scrolls.
    if (verticalScrollBar()->maximum() > 0) {
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    // An ignored wheel event goes on to the parent widget, which lets the outer list scroll.
    event->ignore();
}
