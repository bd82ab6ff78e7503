// The start panel's page transition: a page slides in from the right over
// the page below it (0.3 s, decelerating) and slides out to the right when the
// user goes back (accelerating). The button that opened the page stays
// disabled while the page is shown.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;

class KTPushAnimator {
public:
    // The length of each slide in milliseconds (300; tests set 0).
    static int duration();
    static void setDuration(int milliseconds);

    explicit KTPushAnimator(QAbstractButton *button) : m_button(button) {}
    // Slides `page` in over `presenting` (it becomes a child covering it);
    // `done` runs when the slide ends.
    void animatePresentation(QWidget *page, QWidget *presenting, std::function<void()> done);
    // Slides `page` out to the right and deletes it when the slide ends.
    void animateDismissal(QWidget *page, QWidget *presenting);
    void buttonEnabledSwitch(bool enabled);

private:
    QPointer<QAbstractButton> m_button;
};
