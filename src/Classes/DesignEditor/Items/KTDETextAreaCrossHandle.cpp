// The cross handle of a text area with hidden text: where it sits, its hit
// test and drawing among the knobs, and the corner-fixed fit of the box.
#include "Classes/DesignEditor/Items/KTDETextAreaCrossHandle.h"

#include "Classes/DesignEditor/Items/KTDEItemDrawing.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"

#include <QPainter>

namespace {

// A point of a box, relative to the box's centre and turned by the angle.
QPointF rotatedOriginWithBounds(const QRectF &bounds, double angle, QPointF where)
{
    // Taking the centre away first makes the box turn about its own middle. At angle 0 the upper
    // left corner of a 100 by 40 box gives (-50, -20), wherever the box lies.
    const QTransform rot = KTDEGeometry::affineForRotationByAngleCenterScale(angle, QPointF(0, 0), 1, 1);
    return rot.map(where - bounds.center());
}

} // namespace

QPointF KTDETextAreaCrossHandle::prv_knobLocationForBounds(const QRectF &b, qint64 knob)
{
    if (knob == 1)
        return b.topLeft();
    if (knob == 3)
        return QPointF(b.x() + b.width(), b.y());
    return QPointF();
}

// Both corners are measured from their own box's centre, so only the size of P matters, not its
// position. The new box is centred on the old one and then moved by the difference of the corners.
// With O at (0, 0) sized 100 by 40, P sized 200 by 80, angle 0 and knob 1, the corners are (-50,
// -20) and (-100, -40); the centred box starts at (-50, -20) and moves by (50, 20), back to (0,
// 0).
QRectF KTDETextAreaCrossHandle::prv_calcEdgeFixedBoundsWithOldBounds(const QRectF &O, const QRectF &P, double a, qint64 k)
{
    const QPointF l = rotatedOriginWithBounds(O, a, prv_knobLocationForBounds(O, k));
    const QPointF t = rotatedOriginWithBounds(P, a, prv_knobLocationForBounds(P, k));
    QRectF r(QPointF(), P.size());
    r.moveCenter(O.center());
    return r.translated(-(t.x() - l.x()), -(t.y() - l.y()));
}

QPointF KTDETextAreaCrossHandle::prv_crossHandlePositionInGraphicBounds(const QRectF &b) const
{
    if (m_item.isVertical())
        return QPointF(b.x(), b.y() + b.height() / 2);
    return QPointF(b.x() + b.width() / 2, b.y() + b.height());
}

QRectF KTDETextAreaCrossHandle::prv_corssHandleRectAtPoint(QPointF point, KTDEDesignViewInterface *view) const
{
    if (!view)
        return QRectF();
    // Only the point is turned with the item; the square built around it stays upright.
    const QPointF q = m_item.geometry().rotatePoint(point);
    const double s = KTDEItemDrawing::drawingScaleWithView(view);
    // Dividing by the scale keeps the handle's size steady on screen: at scale 2 it is 5 units
    // wide and starts 2 units before the point.
    return view->centerScanRect(QRectF(q.x() - 4 / s, q.y() - 4 / s, 10 / s, 10 / s));
}

bool KTDETextAreaCrossHandle::prv_isEventInCrossHandle(const KTDEEvent &event, KTDEDesignViewInterface *view) const
{
    if (!m_hasHiddenChars)
        return false;
    // Uses the same rectangle as the drawing, so the clickable area matches the visible handle.
    // Without a view the rectangle is empty and contains no point.
    const QRectF r = prv_corssHandleRectAtPoint(prv_crossHandlePositionInGraphicBounds(m_item.bounds()), view);
    return r.contains(event.location);
}

void KTDETextAreaCrossHandle::drawCrossHandleAtPoint(QPainter &p, QPointF point, KTDEDesignViewInterface *view) const
{
    const QRectF r = prv_corssHandleRectAtPoint(point, view);
    if (r.isNull())
        return;
    const double s = KTDEItemDrawing::drawingScaleWithView(view);
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    p.fillRect(r, QColor(39, 155, 237));
    // Saved so that the pens and the antialiasing set for the cross do not carry over to the knobs
    // drawn after it.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(31, 132, 201), 2 / s));
    p.drawRect(r);
    p.setPen(QPen(Qt::white, 2 / s));
    p.drawLine(QPointF(x + w / 2, y + h - 1 / s), QPointF(x + w / 2, y + 1 / s));
    p.drawLine(QPointF(x + 1 / s, y + h / 2), QPointF(x + w - 1 / s, y + h / 2));
    p.restore();
}

void KTDETextAreaCrossHandle::drawKnobsInView(QPainter &p, KTDEDesignViewInterface *view) const
{
    const qint64 mask = m_item.handles().knobMask();
    // Knob 4 lies on the left edge and knob 7 on the bottom one, matching
    // prv_crossHandlePositionInGraphicBounds. 0 means no cross, as the loop starts at 1.
    const qint64 crossKnob = m_hasHiddenChars ? (m_item.isVertical() ? 4 : 7) : 0;
    const QRectF b = m_item.bounds();
    for (qint64 k = 1; k <= 8; ++k) {
        // Knob k is bit k of the mask, so bit 0 is not used. The cross too is drawn only if its
        // knob's bit is set.
        if (!(mask & (qint64(1) << k)))
            continue;
        if (k == crossKnob)
            drawCrossHandleAtPoint(p, prv_crossHandlePositionInGraphicBounds(b), view);
        else
            m_item.handles().drawHandleAtPoint(p, KTDEKnobs::pointOnKnobCenter(k, b), view);
    }
}
