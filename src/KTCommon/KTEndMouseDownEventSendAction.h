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

// The press and release bookkeeping both controls share.
class KTMouseDownEventTracker {
public:
    unsigned status() const { return m_status; }
    // Called before the control handles a press.
    void pressed()
    {
        m_status = KTMouseDownEventStatusTracking;
        m_tracking = true;
    }
    // Called after the control has handled a release: when a press was being
    // tracked, sends the action once more with the released status, then
    // goes back to no status.
    template <typename Send>
    void released(Send send)
    {
        if (!m_tracking)
            return;
        m_tracking = false;
        m_status = KTMouseDownEventStatusReleased;
        send();
        m_status = KTMouseDownEventStatusNone;
    }

private:
    unsigned m_status = KTMouseDownEventStatusNone;
    bool m_tracking = false;
};

class KTEndMouseDownEventSendActionSlider : public QSlider {
    Q_OBJECT
public:
    explicit KTEndMouseDownEventSendActionSlider(QWidget *parent = nullptr);
    explicit KTEndMouseDownEventSendActionSlider(Qt::Orientation orientation, QWidget *parent = nullptr);
    unsigned mouseDownEventStatus() const { return m_mouseDown.status(); }

signals:
    void action();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void commonInit();
    KTMouseDownEventTracker m_mouseDown;
};

class KTEndMouseDownEventSendActionStepper : public QSpinBox {
    Q_OBJECT
public:
    explicit KTEndMouseDownEventSendActionStepper(QWidget *parent = nullptr);
    unsigned mouseDownEventStatus() const { return m_mouseDown.status(); }

signals:
    void action();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    KTMouseDownEventTracker m_mouseDown;
};
