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
    connect(this, &QSlider::valueChanged, this, &KTEndMouseDownEventSendActionSlider::action);
}

void KTEndMouseDownEventSendActionSlider::mousePressEvent(QMouseEvent *event)
{
    m_mouseDown.pressed();
    QSlider::mousePressEvent(event);
}

void KTEndMouseDownEventSendActionSlider::mouseReleaseEvent(QMouseEvent *event)
{
    QSlider::mouseReleaseEvent(event);
    m_mouseDown.released([this] { emit action(); });
}

KTEndMouseDownEventSendActionStepper::KTEndMouseDownEventSendActionStepper(QWidget *parent) : QSpinBox(parent)
{
    connect(this, &QSpinBox::valueChanged, this, &KTEndMouseDownEventSendActionStepper::action);
}

void KTEndMouseDownEventSendActionStepper::mousePressEvent(QMouseEvent *event)
{
    m_mouseDown.pressed();
    QSpinBox::mousePressEvent(event);
}

void KTEndMouseDownEventSendActionStepper::mouseReleaseEvent(QMouseEvent *event)
{
    QSpinBox::mouseReleaseEvent(event);
    m_mouseDown.released([this] { emit action(); });
}
