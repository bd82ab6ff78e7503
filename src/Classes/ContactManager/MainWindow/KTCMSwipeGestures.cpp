// An event filter on the watched views: gesture events become swiped(),
// horizontal pixel scrolls are summed as a share of the view's width until
// the threshold and then become one page swipe.

#include "KTCMSwipeGestures.h"

#include <QAbstractScrollArea>
#include <QGestureEvent>
#include <QNativeGestureEvent>
#include <QSwipeGesture>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

KTCMSwipeGestures::KTCMSwipeGestures(QObject *parent, double threshold) : QObject(parent), m_threshold(threshold) {}

void KTCMSwipeGestures::watch(QWidget *view)
{
    if (!view)
        return;
    QWidget *target = view;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(view))
        target = area->viewport();
    target->grabGesture(Qt::SwipeGesture);
    target->installEventFilter(this);
}

bool KTCMSwipeGestures::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::NativeGesture: {
        auto *g = static_cast<QNativeGestureEvent *>(event);
        if (g->gestureType() != Qt::SwipeNativeGesture)
            break;
        if (g->value() != 0)
            emit swiped(g->value());
        return true;
    }
    case QEvent::Gesture: {
        auto *ge = static_cast<QGestureEvent *>(event);
        auto *swipe = static_cast<QSwipeGesture *>(ge->gesture(Qt::SwipeGesture));
        if (!swipe)
            break;
        if (swipe->state() == Qt::GestureFinished) {
            if (swipe->horizontalDirection() == QSwipeGesture::Right)
                emit swiped(1);
            else if (swipe->horizontalDirection() == QSwipeGesture::Left)
                emit swiped(-1);
        }
        ge->accept(swipe);
        return true;
    }
    case QEvent::Wheel:
        if (auto *w = qobject_cast<QWidget *>(watched))
            return wheel(w, static_cast<QWheelEvent *>(event));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool KTCMSwipeGestures::wheel(QWidget *view, QWheelEvent *event)
{
    const QPoint pixels = event->pixelDelta();
    if (event->phase() == Qt::ScrollBegin) {
        m_sum = 0;
        m_reported = false;
    }
    // A mouse wheel has no pixel delta; a mostly vertical scroll scrolls.
    const bool horizontal = !pixels.isNull() && std::abs(pixels.x()) > std::abs(pixels.y());
    if (!horizontal) {
        if (event->phase() == Qt::ScrollEnd) {
            m_sum = 0;
            m_reported = false;
        }
        return false;
    }
    // The glide after the fingers lifted belongs to the gesture that ended.
    if (event->phase() == Qt::ScrollMomentum)
        return true;
    const double width = qMax(1, view->width());
    const double step = (event->inverted() ? -pixels.x() : pixels.x()) / width;
    if (event->phase() == Qt::NoScrollPhase) {
        // A device that reports no phases: every event is a gesture of its own.
        if (std::abs(step) >= m_threshold)
            emit pageSwiped(step);
        return true;
    }
    m_sum += step;
    if (!m_reported && std::abs(m_sum) >= m_threshold) {
        m_reported = true;
        emit pageSwiped(m_sum);
    }
    if (event->phase() == Qt::ScrollEnd) {
        m_sum = 0;
        m_reported = false;
    }
    return true;
}
