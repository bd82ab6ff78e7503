// Zoom and scrolling of the design canvas.
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDERulerView.h"

#include <QNativeGestureEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

// Keeps the zoom and scroll state of the canvas, which is a child of the viewport and covers it.
// The stored factor is either a real zoom or the fit marker 999, and the fit's real factor is held
// apart, so calculations go through adjustedScaleFactor(). Fixed steps, pinches and Control +
// wheel end in applyScale(), while fit mode runs through adjustViewByWindowSizeScale(). Both size
// the scroll bars from the canvas bounds before they tell the canvas that its transform changed.
KTDEScrollView::KTDEScrollView(QWidget *parent) : QAbstractScrollArea(parent)
{
    m_canvas = new KTDEDesignView(viewport());
    m_canvas->setScrollView(this);
    m_canvas->setGeometry(viewport()->rect());
    setFocusProxy(m_canvas);
    m_hRuler = new KTDERulerView(m_canvas, true, this);
    m_vRuler = new KTDERulerView(m_canvas, false, this);
    m_hRuler->hide();
    m_vRuler->hide();
}

void KTDEScrollView::layoutRulers()
{
    // The rulers are children of the scroll area and lie in the strips that the viewport margins
    // leave free, so this must run after the margins or the viewport change.
    const QRect vp = viewport()->geometry();
    const int t = KTDERulerView::Thickness;
    m_hRuler->setGeometry(vp.left(), vp.top() - t, vp.width(), t);
    m_vRuler->setGeometry(vp.left() - t, vp.top(), t, vp.height());
}

void KTDEScrollView::updateRulers()
{
    if (!m_rulersVisible)
        return;
    m_hRuler->update();
    m_vRuler->update();
}

KTDEScrollView::~KTDEScrollView() = default;

const QList<double> &KTDEScrollView::scaleFactorList()
{
    // The order must stay ascending: the searches below and the smallest and largest factor depend
    // on it.
    static const QList<double> steps = {0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4};
    return steps;
}

double KTDEScrollView::adjustedScaleFactor() const
{
    return m_scaleFactor == FitToWindow ? m_fitFactor : m_scaleFactor;
}

void KTDEScrollView::setScaleFactor(double f, bool adjust)
{
    // Written as a negation so that NaN is refused along with negative factors.
    if (!(f >= 0) || !std::isfinite(f))
        return;
    // No early return when already in fit mode: the fit is computed again and the signal sent each
    // time.
    if (f == 0 || f == FitToWindow) {
        m_scaleFactor = FitToWindow;
        adjustViewByWindowSizeScale();
        emit scaleFactorChanged(m_scaleFactor);
        return;
    }
    if (f == m_scaleFactor)
        return;
    if (adjust) {
        const QList<double> &steps = scaleFactorList();
        // The 1 % slack lets a factor just above a step take that step: 1.26 gives 1.2474 and so
        // 1.25, 1.3 gives 1.287 and so 1.5, and 4.1 gives 4.059, past the last step.
        auto it = std::find_if(steps.begin(), steps.end(), [f](double s) { return s >= 0.99 * f; });
        // A factor past the last step is the list's fit entry, never a
        // factor of 999.
        if (it == steps.end()) {
            setScaleFactor(FitToWindow);
            return;
        }
        f = *it;
    }
    applyScale(f);
}

void KTDEScrollView::applyScale(double f)
{
    // Read before the factor changes, so that it is the centre seen at the old zoom.
    const QRectF visible = documentVisibleRect();
    const QPointF keep = visible.center();
    m_scaleFactor = f;
    m_canvas->resizeDesignView();
    // The ranges must fit the new size before the scroll below, because a scroll bar clamps its
    // value to its range.
    updateScrollBars();
    if (!visible.isEmpty())
        scrollRectToVisible(QRectF(keep - QPointF(1, 1), QSizeF(2, 2)));
    m_canvas->transformDidChange();
    emit scaleFactorChanged(m_scaleFactor);
}

void KTDEScrollView::setScaleFactorForGesture(double f)
{
    f = std::clamp(f, minScaleFactor(), maxScaleFactor());
    // Skips the work while the new factor is still in the whole percent already shown: at 1.23 a
    // pinch to 1.237 does nothing. The cast to float rounds away errors such as 114.99999999999999
    // for 1.15, which would otherwise give 114. The factor applied is f itself, unrounded.
    if (adjustedScaleFactor() == std::floor(double(float(100 * f))) / 100)
        return;
    applyScale(f);
}

int KTDEScrollView::selectedIndex() const
{
    const QList<double> &steps = scaleFactorList();
    // Matches exactly, so fit mode and free factors from a pinch give -1.
    const qsizetype i = steps.indexOf(m_scaleFactor);
    return int(i);
}

int KTDEScrollView::zoomInIndex(double x, int i)
{
    const QList<double> &steps = scaleFactorList();
    // Finds the first step not below x: 1.1 gives index 3, the step 1.25. The last line is reached
    // only past the largest step.
    for (int k = 0; k < steps.size(); ++k)
        if (x <= steps[k])
            return k;
    return i < 8 ? i + 1 : 7;
}

int KTDEScrollView::zoomOutIndex(double x, int i)
{
    const QList<double> &steps = scaleFactorList();
    // Finds the last step not above x: 1.1 gives index 2, the step 1.
    for (int k = int(steps.size()) - 1; k >= 0; --k)
        if (x >= steps[k])
            return k;
    return i > 0 ? i - 1 : 0;
}

void KTDEScrollView::zoomIn()
{
    const QList<double> &steps = scaleFactorList();
    int i = selectedIndex();
    // Without a place in the list, the search starts from the factor in use; otherwise the zoom
    // moves one entry and stops at the end.
    if (m_scaleFactor == FitToWindow || i < 0)
        i = zoomInIndex(adjustedScaleFactor(), std::max(i, 0));
    else if (i < int(steps.size()) - 1)
        i = i + 1;
    setScaleFactor(steps[std::clamp(i, 0, int(steps.size()) - 1)]);
}

void KTDEScrollView::zoomOut()
{
    const QList<double> &steps = scaleFactorList();
    int i = selectedIndex();
    if (m_scaleFactor == FitToWindow || i < 0)
        i = zoomOutIndex(adjustedScaleFactor(), std::max(i, 0));
    else if (i > 0)
        i = i - 1;
    setScaleFactor(steps[std::clamp(i, 0, int(steps.size()) - 1)]);
}

double KTDEScrollView::nextZoomInValue(double x)
{
    const QList<double> &steps = scaleFactorList();
    if (x >= steps.last())
        return steps.last();
    // Strictly greater, unlike zoomInIndex(), so a factor that is already a step moves on: 1 gives
    // 1.25.
    for (double s : steps)
        if (s > x)
            return s;
    return steps.last();
}

double KTDEScrollView::nextZoomOutValue(double x)
{
    const QList<double> &steps = scaleFactorList();
    if (x <= steps.first())
        return steps.first();
    for (qsizetype i = steps.size() - 1; i >= 0; --i)
        if (steps[i] < x)
            return steps[i];
    return steps.first();
}

void KTDEScrollView::gestureStateBegin(double increment)
{
    m_stateChangeCount = 0;
    m_magnificationDiffSum = 0;
    gestureStateChanged(increment);
    // The call above counted as a change; resetting leaves only the later ones to decide whether
    // the pinch was short.
    m_stateChangeCount = 0;
}

void KTDEScrollView::gestureStateChanged(double increment)
{
    ++m_stateChangeCount;
    m_magnificationDiffSum += increment;
    if (m_scaleFactor == FitToWindow)
        return;
    // Increments are added, not multiplied: 0.05 takes a factor of 1 to 1.05, and one of 2 to
    // 2.05.
    setScaleFactorForGesture(std::clamp(m_scaleFactor + increment, minScaleFactor(), maxScaleFactor()));
}

void KTDEScrollView::gestureStateEnded(double increment)
{
    m_magnificationDiffSum += increment;
    // Three changes of 0.02 from 1 reach 1.06 with a positive sum, so the pinch ends on 1.25. With
    // four or more changes the free factor stays.
    if (m_scaleFactor != FitToWindow && m_stateChangeCount < 4) {
        const double target =
            m_magnificationDiffSum >= 0 ? nextZoomInValue(m_scaleFactor) : nextZoomOutValue(m_scaleFactor);
        if (target != m_scaleFactor)
            setScaleFactorForGesture(target);
    }
    m_stateChangeCount = 0;
    m_magnificationDiffSum = 0;
}

bool KTDEScrollView::event(QEvent *e)
{
    if (e->type() == QEvent::NativeGesture) {
        auto *g = static_cast<QNativeGestureEvent *>(e);
        switch (g->gestureType()) {
        case Qt::BeginNativeGesture: gestureStateBegin(0); return true;
        case Qt::ZoomNativeGesture: gestureStateChanged(g->value()); return true;
        case Qt::EndNativeGesture: gestureStateEnded(0); return true;
        case Qt::SwipeNativeGesture:
            if (g->value() != 0)
                emit pageSwiped(g->value());
            return true;
        default: break;
        }
    }
    return QAbstractScrollArea::event(e);
}

bool KTDEScrollView::availableZoomOut() const { return adjustedScaleFactor() < maxScaleFactor(); }
bool KTDEScrollView::availableZoomIn() const { return adjustedScaleFactor() > minScaleFactor(); }

QString KTDEScrollView::scaleFactorTitle() const
{
    return QString::asprintf("%.0f %%", adjustedScaleFactor() * 100);
}

void KTDEScrollView::setRulersVisible(bool on)
{
    m_rulersVisible = on;
    const int t = on ? KTDERulerView::Thickness : 0;
    // Changes the viewport's geometry, which layoutRulers() and the fit below read, so it comes
    // first.
    setViewportMargins(t, t, 0, 0);
    m_hRuler->setVisible(on);
    m_vRuler->setVisible(on);
    layoutRulers();
    if (m_scaleFactor == FitToWindow)
        adjustViewByWindowSizeScale();
    else
        m_canvas->resizeDesignView();
    m_canvas->update();
}

void KTDEScrollView::adjustViewByWindowSizeScale()
{
    if (m_scaleFactor != FitToWindow)
        return;
    const QRectF grown = m_canvas->layoutRect().adjusted(-15, -15, 15, 15);
    const QSizeF vp = viewport()->size();
    // An empty sheet or viewport would give a factor of zero or a division by zero; 1 stands in.
    if (grown.width() > 0 && grown.height() > 0 && vp.width() > 0 && vp.height() > 0)
        m_fitFactor = std::min(vp.width() / grown.width(), vp.height() / grown.height());
    else
        m_fitFactor = 1;
    QRectF r = grown;
    // Widens the bounds on the axis with room to spare, which centres the sheet. A viewport of 800
    // x 600 and a rectangle of 400 x 400 give a factor of 1.5 and a clip about 533 wide, so some
    // 67 points go on each side.
    const QSizeF clip = vp / m_fitFactor;
    if (r.width() < clip.width())
        r.adjust(-(clip.width() - r.width()) / 2, 0, (clip.width() - r.width()) / 2, 0);
    if (r.height() < clip.height())
        r.adjust(0, -(clip.height() - r.height()) / 2, 0, (clip.height() - r.height()) / 2);
    m_canvas->setCanvasBounds(r);
    updateScrollBars();
    m_canvas->transformDidChange();
}

void KTDEScrollView::updateScrollBars()
{
    const double s = adjustedScaleFactor();
    const QSizeF doc = m_canvas->canvasBounds().size() * s;
    const QSize vp = viewport()->size();
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setPageStep(vp.height());
    // Rounded up so that the last partial pixel can be reached: a width of 1000.2 in a viewport of
    // 800 gives a range of 201.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(doc.width())) - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(doc.height())) - vp.height()));
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

QPointF KTDEScrollView::pixelOffset() const
{
    const double s = adjustedScaleFactor();
    const QSizeF doc = m_canvas->canvasBounds().size() * s;
    const QSize vp = viewport()->size();
    // A canvas narrower than the viewport is centred, otherwise it is shifted by the scroll value:
    // 600 in 800 gives 100, and 1000 scrolled by 50 gives -50.
    const double x = doc.width() < vp.width() ? (vp.width() - doc.width()) / 2 : -horizontalScrollBar()->value();
    const double y = doc.height() < vp.height() ? (vp.height() - doc.height()) / 2 : -verticalScrollBar()->value();
    return QPointF(x, y);
}

QRectF KTDEScrollView::documentVisibleRect() const
{
    return m_canvas->canvasTransform().inverted().mapRect(QRectF(viewport()->rect()));
}

void KTDEScrollView::scrollRectToVisible(const QRectF &r)
{
    const QRectF px = m_canvas->canvasTransform().mapRect(r);
    const QRect vp = viewport()->rect();
    QScrollBar *h = horizontalScrollBar(), *v = verticalScrollBar();
    // Scrolls only as far as needed. On the right the shift is capped so that the left edge stays
    // in view: a rectangle from 700 to 1700 in a viewport 800 wide moves by 700, not 901.
    if (px.left() < vp.left())
        h->setValue(h->value() + int(std::floor(px.left() - vp.left())));
    else if (px.right() > vp.right())
        h->setValue(h->value() + int(std::ceil(std::min(px.right() - vp.right(), px.left() - vp.left()))));
    if (px.top() < vp.top())
        v->setValue(v->value() + int(std::floor(px.top() - vp.top())));
    else if (px.bottom() > vp.bottom())
        v->setValue(v->value() + int(std::ceil(std::min(px.bottom() - vp.bottom(), px.top() - vp.top()))));
}

void KTDEScrollView::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    m_canvas->setGeometry(viewport()->rect());
    layoutRulers();
    if (m_scaleFactor == FitToWindow)
        adjustViewByWindowSizeScale();
    else
        m_canvas->resizeDesignView();
}

bool KTDEScrollView::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::Resize)
        m_canvas->setGeometry(viewport()->rect());
    // Gestures that arrive at the viewport are sent to the same handler as those of the scroll
    // area.
    if (e->type() == QEvent::NativeGesture)
        return event(e);
    return QAbstractScrollArea::viewportEvent(e);
}

// The canvas widget stays in place over the viewport; scrolling only changes its transform.
void KTDEScrollView::scrollContentsBy(int, int) { m_canvas->transformDidChange(); }

void KTDEScrollView::wheelEvent(QWheelEvent *e)
{
    // Pinch-less zoom with Control + wheel, as desktop programs do.
    if (e->modifiers() & Qt::ControlModifier) {
        // A usual wheel notch is 120 units, so it changes the factor by 0.1. In fit mode the event
        // is taken without effect.
        const double step = e->angleDelta().y() / 1200.0;
        if (step != 0 && m_scaleFactor != FitToWindow)
            setScaleFactorForGesture(m_scaleFactor + step);
        e->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}
