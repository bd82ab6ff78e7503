/*
 * Slides a page widget over the one below it by animating its geometry. Both directions go through
 * one helper and share one process-wide duration, so a changed duration applies to slides started
 * afterwards. The opening button is disabled before a page comes in and enabled again as soon as
 * its dismissal starts.
 */
#include "KTStartPanel/KTPushTransition.h"

#include <QAbstractButton>
#include <QPropertyAnimation>

namespace {
int slideDuration = 300;

void slide(QWidget *page, const QRect &to, QEasingCurve::Type curve, std::function<void()> done)
{
    // With a duration of 0 or less the callback runs before this function returns, not from the
    // event loop.
    if (slideDuration <= 0) {
        page->setGeometry(to);
        if (done)
            done();
        return;
    }
    auto *animation = new QPropertyAnimation(page, "geometry", page);
    animation->setDuration(slideDuration);
    animation->setEasingCurve(curve);
    animation->setStartValue(page->geometry());
    animation->setEndValue(to);
    // The page is both parent and context, so deleting it mid-slide ends the animation and the
    // callback never runs.
    QObject::connect(animation, &QPropertyAnimation::finished, page, [done = std::move(done)] {
        if (done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
} // namespace

int KTPushAnimator::duration() { return slideDuration; }
void KTPushAnimator::setDuration(int milliseconds) { slideDuration = milliseconds; }

void KTPushAnimator::buttonEnabledSwitch(bool enabled)
{
    if (m_button)
        m_button->setEnabled(enabled);
}

void KTPushAnimator::animatePresentation(QWidget *page, QWidget *presenting, std::function<void()> done)
{
    buttonEnabledSwitch(false);
    const QRect area = presenting->rect();
    page->setParent(presenting);
    // Starts just outside the right edge: over a 640 wide page it moves from x 640 to 0.
    page->setGeometry(area.translated(area.width(), 0));
    page->show();
    page->raise();
    slide(page, area, QEasingCurve::OutQuad, std::move(done));
}

void KTPushAnimator::animateDismissal(QWidget *page, QWidget *presenting)
{
    buttonEnabledSwitch(true);
    const QRect area = presenting->rect();
    QPointer<QWidget> guard(page);
    slide(page, area.translated(area.width(), 0), QEasingCurve::InQuad, [guard] {
        if (guard)
            guard->deleteLater();
    });
}
