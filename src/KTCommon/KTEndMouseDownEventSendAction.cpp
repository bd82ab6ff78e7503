// End-of-mouse actions for the slider and the stepper.
#include "KTCommon/KTEndMouseDownEventSendAction.h"

#include <QMouseEvent>

KTEndMouseDownEventSendActionSlider::KTEndMouseDownEventSendActionSlider(QWidget *parent) : QSlider(parent)
{
    commonInit();
}

KTEndMouseDownEventSendActionSlider::KTEndMouseDownEventSendActionSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    commonInit();
}

void KTEndMouseDownEventSendActionSlider::commonInit()
{
    m_mouseDownEventStatus = KTMouseDownEventStatusNone;
    connect(this, &QSlider::valueChanged, this, &KTEndMouseDownEventSendActionSlider::action);
}

void KTEndMouseDownEventSendActionSlider::mousePressEvent(QMouseEvent *event)
{
    m_mouseDownEventStatus = KTMouseDownEventStatusTracking;
    m_tracking = true;
    QSlider::mousePressEvent(event);
}

void KTEndMouseDownEventSendActionSlider::mouseReleaseEvent(QMouseEvent *event)
{
    QSlider::mouseReleaseEvent(event);
    if (!m_tracking)
        return;
    m_tracking = false;
    m_mouseDownEventStatus = KTMouseDownEventStatusReleased;
    emit action();
    m_mouseDownEventStatus = KTMouseDownEventStatusNone;
}

KTEndMouseDownEventSendActionStepper::KTEndMouseDownEventSendActionStepper(QWidget *parent) : QSpinBox(parent)
{
    connect(this, &QSpinBox::valueChanged, this, &KTEndMouseDownEventSendActionStepper::action);
}

void KTEndMouseDownEventSendActionStepper::mousePressEvent(QMouseEvent *event)
{
    m_mouseDownEventStatus = KTMouseDownEventStatusTracking;
    m_tracking = true;
    QSpinBox::mousePressEvent(event);
}

void KTEndMouseDownEventSendActionStepper::mouseReleaseEvent(QMouseEvent *event)
{
    QSpinBox::mouseReleaseEvent(event);
    if (!m_tracking)
        return;
    m_tracking = false;
    m_mouseDownEventStatus = KTMouseDownEventStatusReleased;
    emit action();
    m_mouseDownEventStatus = KTMouseDownEventStatusNone;
}
