// Wheel events over value widgets without the focus go to the scroll area
// around them. Checked before Qt delivers the event: Qt gives a widget with
// the wheel focus policy the focus before any event filter runs, so a filter
// would see every such widget focused.
#include "Platform/UI/WheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

namespace vp {

namespace {

bool isValueWidget(const QWidget *w)
{
    if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
        return true;
    // Scroll bars are what the wheel is for.
    return qobject_cast<const QAbstractSlider *>(w) && !qobject_cast<const QScrollBar *>(w);
}

// The value widget the wheel lands on: the receiver or the widget it is part
// of (the text field inside a spin box), within one window (a pick list's
// open popup is a window of its own and scrolls as usual).
QWidget *valueWidgetAt(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (isValueWidget(w))
            return w;
        if (w->isWindow() || qobject_cast<QAbstractScrollArea *>(w))
            return nullptr;
    }
    return nullptr;
}

bool hasFocusWithin(const QWidget *w)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == w || w->isAncestorOf(focus));
}

QAbstractScrollArea *scrollAreaAround(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(p))
            return area;
        if (p->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

bool redirectWheelFromUnfocusedValueWidget(QObject *receiver, QEvent *event)
{
    if (event->type() != QEvent::Wheel || !receiver->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(receiver);
    QWidget *value = valueWidgetAt(target);
    if (!value || hasFocusWithin(value))
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    if (QAbstractScrollArea *area = scrollAreaAround(value)) {
        QWidget *viewport = area->viewport();
        const QPointF local = viewport->mapFromGlobal(wheel->globalPosition());
        QWheelEvent forwarded(local, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                              wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                              wheel->source(), wheel->pointingDevice());
        QCoreApplication::sendEvent(viewport, &forwarded);
    }
    wheel->accept();
    return true;
}

} // namespace vp
