// The number boxes' undo keys.
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumberBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class UndoKeysToWindow : public QObject {
public:
    explicit UndoKeysToWindow(QLineEdit *box) : QObject(box), m_box(box)
    {
        // What was entered is the item's value now: nothing is left to enter.
        connect(box, &QLineEdit::editingFinished, this, [box] { box->setModified(false); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box || event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->matches(QKeySequence::Undo) && !key->matches(QKeySequence::Redo))
            return false;
        if (m_box->isModified()) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(m_box, &enter);
        }
        // Left unaccepted, the key goes on to the window's undo and redo.
        key->ignore();
        return true;
    }

private:
    QLineEdit *m_box;
};

} // namespace

void KTDEInspectorNumberBox::handUndoKeysToWindow(QLineEdit *box)
{
    box->installEventFilter(new UndoKeysToWindow(box));
}
