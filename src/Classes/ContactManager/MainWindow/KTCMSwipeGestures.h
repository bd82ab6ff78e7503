// Horizontal gestures over the contact lists of the address-book window.
// A two-finger swipe (a native swipe gesture or Qt's swipe gesture) is
// reported as swiped(delta): positive steps back, negative forward. A
// horizontal touchpad scroll (a wheel event with a pixel delta) is a page
// swipe: its movement, as a share of the view's width, is summed over the
// gesture and reported once as pageSwiped(amount) when it passes the
// threshold. Vertical scrolling and mouse wheels go on as usual.
#pragma once

#include <QObject>
#include <QPointer>

class QWheelEvent;
class QWidget;

class KTCMSwipeGestures : public QObject {
    Q_OBJECT
public:
    explicit KTCMSwipeGestures(QObject *parent, double threshold = 0.02);
    // Watches a view (its viewport when it is a scroll area).
    void watch(QWidget *view);

signals:
    void swiped(double delta);
    void pageSwiped(double amount);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool wheel(QWidget *view, QWheelEvent *event);
    double m_threshold;
    double m_sum = 0;
    bool m_reported = false;
};
