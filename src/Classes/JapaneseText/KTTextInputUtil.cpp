// Marked-text tracking through an application-wide event filter.
#include "Classes/JapaneseText/KTTextInputUtil.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QObject>
#include <QPointer>

namespace {

// An object is listed from its first non-empty pre-edit text until that text empties, focus leaves
// or the object is destroyed.
class MarkedTextTracker : public QObject {
public:
    bool hasMarked(const QObject *o) const { return o && m_marked.contains(o); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::InputMethod: {
            const auto *ime = static_cast<QInputMethodEvent *>(event);
            if (ime->preeditString().isEmpty()) {
                forget(watched);
            } else if (!m_marked.contains(watched)) {
                m_marked.insert(watched, QPointer<QObject>(watched));
                // Connected only when the entry is new, so each object has one connection. The
                // entry must go with the object, or a later object at the same address would seem
                // to have marked text.
                connect(watched, &QObject::destroyed, this, [this, watched] { m_marked.remove(watched); });
            }
            break;
        }
        case QEvent::FocusOut:
            // Leaving the field commits or drops its pre-edit text.
            forget(watched);
            break;
        default:
            break;
        }
        // The filter only observes; false lets each event continue to its receiver.
        return false;
    }

private:
    void forget(QObject *o)
    {
        if (m_marked.remove(o))
            disconnect(o, &QObject::destroyed, this, nullptr);
    }

    QHash<const QObject *, QPointer<QObject>> m_marked;
};

MarkedTextTracker *g_tracker = nullptr;

void installTracker()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || g_tracker)
        return;
    g_tracker = new MarkedTextTracker;
    // Must precede setParent, because Qt requires parent and child to live in the same thread.
    g_tracker->moveToThread(app->thread());
    g_tracker->setParent(app);
    // The application deletes the tracker as its child; clearing the pointer lets a later
    // application object get a new one.
    QObject::connect(app, &QObject::destroyed, [] { g_tracker = nullptr; });
    app->installEventFilter(g_tracker);
}

} // namespace

// Qt runs the function when the application object is constructed.
Q_COREAPP_STARTUP_FUNCTION(installTracker)

void KTTextInputUtil::installMarkedTextTracker()
{
    installTracker();
}

bool KTTextInputUtil::hasMarkedTextIn(const QObject *object)
{
    return g_tracker && g_tracker->hasMarked(object);
}

bool KTTextInputUtil::hasMarkedText()
{
    // Does nothing if the tracker already exists.
    installTracker();
    QObject *focus = QGuiApplication::focusObject();
    if (!focus)
        return false;
    return hasMarkedTextIn(focus);
}
