#include "Platform/UI/KeyboardReturn.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace vp {

namespace {

// Watches one window for its next hide, then goes.
class KeyboardReturn : public QObject {
public:
    KeyboardReturn(QWidget *window, QWidget *back) : QObject(window), m_window(window), m_back(back)
    {
        setObjectName(QStringLiteral("vpKeyboardReturn"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Hide) {
            // The window system takes the keyboard from the hidden window
            // after this event: the check comes once that is done.
            QPointer<QWidget> hidden = m_window;
            QPointer<QWidget> back = m_back;
            QTimer::singleShot(0, back, [hidden, back] {
                QWidget *active = QApplication::activeWindow();
                if (back && back->isVisible() && !back->isMinimized() && (!active || active == hidden.data()))
                    back->activateWindow();
            });
            m_window->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    QPointer<QWidget> m_back;
};

} // namespace

void returnKeyboardWhenHidden(QWidget *window)
{
    if (!window)
        return;
    // One watcher per window: a second show replaces the first's.
    for (QObject *old : window->findChildren<QObject *>(QStringLiteral("vpKeyboardReturn"), Qt::FindDirectChildrenOnly)) {
        window->removeEventFilter(old);
        delete old;
    }
    QWidget *back = QApplication::activeWindow();
    if (!back || back == window || window->isAncestorOf(back))
        return;
    new KeyboardReturn(window, back);
}

} // namespace vp
