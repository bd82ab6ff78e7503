// A slider and a stepper that tell their target when the mouse is released:
// the action (signal action()) goes out as usual while the mouse tracks
// (status 1), once more just after release (status 2), and from the keyboard
// or code with status 0.
#pragma once

#include <QSlider>
#include <QSpinBox>

enum KTMouseDownEventStatus : unsigned {
    KTMouseDownEventStatusNone = 0,
    KTMouseDownEventStatusTracking = 1,
    KTMouseDownEventStatusReleased = 2,
};

class KTEndMouseDownEventSendActionSlider : public QSlider {
    Q_OBJECT
public:
    explicit KTEndMouseDownEventSendActionSlider(QWidget *parent = nullptr);
    explicit KTEndMouseDownEventSendActionSlider(Qt::Orientation orientation, QWidget *parent = nullptr);
    unsigned mouseDownEventStatus() const { return m_mouseDownEventStatus; }

signals:
    void action();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void commonInit();
    unsigned m_mouseDownEventStatus = KTMouseDownEventStatusNone;
    bool m_tracking = false;
};

class KTEndMouseDownEventSendActionStepper : public QSpinBox {
    Q_OBJECT
public:
    explicit KTEndMouseDownEventSendActionStepper(QWidget *parent = nullptr);
    unsigned mouseDownEventStatus() const { return m_mouseDownEventStatus; }

signals:
    void action();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    unsigned m_mouseDownEventStatus = KTMouseDownEventStatusNone;
    bool m_tracking = false;
};
