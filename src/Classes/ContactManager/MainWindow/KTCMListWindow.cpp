// Key-window refusal through a predicate the registration installs, a full
// screen frame kept at the screen's top, and Tab/Shift-Tab handled in
// focusNextPrevChild so segmented controls are walked segment by segment.

#include "KTCMListWindow.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/SegmentedControl.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

std::function<bool()> g_refusesKey;

} // namespace

KTCMListWindow::KTCMListWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("KTCMListWindow"));
}

bool KTCMListWindow::canBecomeKeyWindow() const
{
    return !(g_refusesKey && g_refusesKey());
}

void KTCMListWindow::setRefusesKeyWhile(std::function<bool()> predicate)
{
    g_refusesKey = std::move(predicate);
}

void KTCMListWindow::setFrame(const QRect &frame)
{
    QRect f = frame;
    if (isFullScreen())
        f.moveTop(0);
    setGeometry(f);
}

QWidget *KTCMListWindow::nextValidKeyView(QWidget *from, bool forward) const
{
    if (!from)
        return nullptr;
    for (QWidget *w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->window() == this && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(const_cast<KTCMListWindow *>(this)) && !w->focusProxy())
            return w;
    }
    return nullptr;
}

bool KTCMListWindow::handleTab(bool forward)
{
    QWidget *focus = focusWidget();
    if (!focus || focus == this)
        return false;
    if (auto *control = qobject_cast<vp::SegmentedControl *>(focus)) {
        // Inside the control the key segment moves on until the enabled end.
        const int end = forward ? control->lastEnabledSegment() : control->firstEnabledSegment();
        if (!control->hasEnabledSegment() || control->keySegment() == end)
            return false;
        forward ? control->makeNextSegmentKey() : control->makePreviousSegmentKey();
        return true;
    }
    // Entering a control: Tab starts on its first enabled segment, Shift-Tab on its last.
    if (auto *control = qobject_cast<vp::SegmentedControl *>(nextValidKeyView(focus, forward));
        control && control->hasEnabledSegment())
        control->setKeySegment(forward ? control->firstEnabledSegment() : control->lastEnabledSegment());
    return false;
}

bool KTCMListWindow::focusNextPrevChild(bool next)
{
    if (handleTab(next))
        return true;
    return QMainWindow::focusNextPrevChild(next);
}

bool KTCMListWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !canBecomeKeyWindow()) {
        // The window that runs (the wizard) keeps the keyboard.
        QWidget *keep = QApplication::activeModalWidget();
        if (!keep)
            for (QWidget *w : vp::Application::instance() ? vp::Application::instance()->orderedWindows()
                                                          : QApplication::topLevelWidgets())
                if (w != this && w->isVisible() && w->isWindow() && !qobject_cast<KTCMListWindow *>(w)) {
                    keep = w;
                    break;
                }
        if (keep)
            QTimer::singleShot(0, keep, [keep] { keep->activateWindow(); });
    }
    return QMainWindow::event(event);
}
