// The canvas's side of a drag: its mouse events go to the mouse part,
// autoscrolling towards a drag that left the visible area, and the rulers'
// guides and the feedback setting the snap engine asks for.
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMouse.h"
#include "Classes/DesignEditor/Canvas/KTDEHUDPanelPresenter.h"
#include "Classes/DesignEditor/Canvas/KTDERulerMarkers.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QScrollBar>
#include <cmath>

// Hands the widget's mouse events and the tracking requests of items on to the mouse part, which
// owns the drag, and gives the trackers what they need back from the view. During a drag the
// trackers call in here to scroll, to ask for rulers and to confirm snap lines against the current
// selection. Hiding the canvas ends a running drag.
void KTDEDesignView::mousePressEvent(QMouseEvent *e) { m_mouse->mousePressEvent(e); }
void KTDEDesignView::mouseDoubleClickEvent(QMouseEvent *e) { m_mouse->mouseDoubleClickEvent(e); }
void KTDEDesignView::mouseMoveEvent(QMouseEvent *e) { m_mouse->mouseMoveEvent(e); }
void KTDEDesignView::mouseReleaseEvent(QMouseEvent *e) { m_mouse->mouseReleaseEvent(e); }

void KTDEDesignView::selectAndTrackMouseWithEvent(const KTDEEvent &e) { m_mouse->selectAndTrackMouseWithEvent(e); }
void KTDEDesignView::rotateByEvent(const KTDEEvent &e) { m_mouse->rotateByEvent(e); }

void KTDEDesignView::trackKnobOfGraphicWithEvent(qint64 knob, KTDEObject *item, const KTDEEvent &e)
{
    m_mouse->trackKnobOfGraphicWithEvent(knob, item, e);
}

bool KTDEDesignView::trackItemDrag(KTDEObject *item, std::function<bool(const KTDEEvent &)> step)
{
    return m_mouse->trackItemDrag(item, std::move(step));
}

void KTDEDesignView::hideEvent(QHideEvent *e)
{
    // A hidden canvas cannot count on getting the release, so the drag is finished here; otherwise
    // its rulers, tips and item states would stay switched on.
    m_mouse->finishTracker();
    if (m_hudPresenter)
        m_hudPresenter->hideAll();
    QWidget::hideEvent(e);
}

void KTDEDesignView::autoscroll(const KTDEEvent &e)
{
    // Without a scroll view there is nothing to scroll.
    if (!m_scrollView)
        return;
    const QPointF w = mapFromCanvas(e.location);
    const QRectF r = QRectF(rect());
    QScrollBar *h = m_scrollView->horizontalScrollBar(), *v = m_scrollView->verticalScrollBar();
    // Scrolls by the distance the pointer is past the edge, rounded up so that a fraction still
    // moves one unit. With the right edge at 800, a pointer at 812.3 adds 13. The axes are handled
    // separately, so a corner scrolls both, and the scroll bars themselves clamp the value to
    // their range.
    if (w.x() < r.left())
        h->setValue(h->value() - int(std::ceil(r.left() - w.x())));
    else if (w.x() > r.right())
        h->setValue(h->value() + int(std::ceil(w.x() - r.right())));
    if (w.y() < r.top())
        v->setValue(v->value() - int(std::ceil(r.top() - w.y())));
    else if (w.y() > r.bottom())
        v->setValue(v->value() + int(std::ceil(w.y() - r.bottom())));
}

bool KTDEDesignView::hasRuler() const { return m_scrollView && m_scrollView->rulersVisible(); }
QList<float> KTDEDesignView::rulerHorizMarkers() const { return m_rulerMarkers->horizMarkers(); }
QList<float> KTDEDesignView::rulerVertMarkers() const { return m_rulerMarkers->vertMarkers(); }

bool KTDEDesignView::isHapticFeedbackButton() const
{
    const QVariantMap etc = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTEtcSettings"));
    const QVariant v = etc.value(QStringLiteral("UseHapticFeedBack"));
    // A setting that was never stored counts as on.
    return v.isValid() ? v.toBool() : true;
}

void KTDEDesignView::snapLineConfirm()
{
    snapEngine().confirmSnapLines(m_controller->selectedGraphicsUnionRect(false));
}
