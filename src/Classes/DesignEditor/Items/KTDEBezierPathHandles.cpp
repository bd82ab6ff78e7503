// The bezier path's knobs and its editing overlays (anchors and control
// handles while the pen or the point editor works on it).
#include "Classes/DesignEditor/Items/KTDEBezierPathHandles.h"

#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEBezierPathHitTest.h"
#include "Classes/DesignEditor/Items/KTDEItemDrawing.h"

#include <QPainter>

namespace {

bool isUnset(QPointF p) { return p == KTDEBezierPen::UnsetPoint; }

} // namespace

KTDEBezierPathHandles::KTDEBezierPathHandles(KTDEBezierPath &path) : KTDEPathObjectHandles(path), m_path(path) {}

qint64 KTDEBezierPathHandles::knobMask() const
{
    // A straight segment gets one of two masks with two bits each, 72 (64 + 8) or 258 (256 + 2).
    // They alternate with each quarter turn, so 45 and 200 degrees give 72, while 120 and 300 give
    // 258.
    if (m_path.isLineSegment()) {
        const double a = m_path.angle();
        if (a < 90)
            return 72;
        if (a < 180)
            return 258;
        if (a < 270)
            return 72;
        return 258;
    }
    const QRectF b = m_path.bounds();
    // A box larger than 1 both ways gets 510, eight bits. A flatter one gets 330, which is 72 and
    // 258 combined.
    return (b.height() > 1 && b.width() > 1) ? 510 : 330;
}

void KTDEBezierPathHandles::drawOverLaysInView(QPainter &p, KTDEDesignViewInterface *view)
{
    const bool jpeg = view && view->isExportingToJPEG();
    const bool editing = m_path.state().isEditing();
    // The knobs stay hidden while the pen extends the path, and a JPEG export gets neither knobs
    // nor anchors.
    if (!(editing && m_path.isExtendingPath()) && !jpeg)
        drawHandlesInView(p, view);
    if ((m_path.editing().isCreating() || editing) && !jpeg && !m_path.state().isRotating()) {
        drawAnchorHandles(m_path, p, view);
        drawControlHandles(m_path, p, view);
    }
}

bool KTDEBezierPathHandles::hitTestOverLays(QPointF point, bool selected) const
{
    // While points are edited without the pen extending, the path counts as selected whatever the
    // caller passes, so its points and its curve can be hit.
    const bool flag = (m_path.state().isEditing() && !m_path.isExtendingPath()) ? true : selected;
    if (KTDEPathObjectHandles::hitTestOverLays(point, flag))
        return true;
    return flag && KTDEBezierPathHitTest::pointTypeOn(m_path, point) != KTDEBezierPath::PointTypeNone;
}

void KTDEBezierPathHandles::drawAnchorHandles(const KTDEBezierPath &path, QPainter &p, KTDEDesignViewInterface *view)
{
    const QList<QPointF> &points = path.points().list();
    if (points.isEmpty())
        return;
    const double s = KTDEItemDrawing::drawingScaleWithView(view);
    const qsizetype last = points.size() - 1;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (qsizetype i = 0; i <= last; i += 3) {
        // The last point of a closed path lies on the first and would be drawn a second time. The
        // test for 0 keeps a path of a single point visible.
        if (path.points().isPathClosed() && i == last && i != 0)
            continue;
        QColor fill;
        if (path.editing().isCreating())
            fill = Qt::red;
        else if (path.state().isEditing())
            fill = path.selection().stored().contains(i) ? Qt::white : Qt::red;
        else
            continue;
        const QPointF a = points[i];
        // Dividing by the drawing scale keeps the dot the same size on screen at each zoom: at a
        // scale of 2 it is 3.5 sheet units wide.
        const QRectF r(a.x() - 3 / s, a.y() - 3 / s, 7 / s, 7 / s);
        p.setBrush(fill);
        p.setPen(QPen(Qt::black, 1 / s));
        p.drawEllipse(r);
    }
    p.restore();
}

namespace {

// One control handle: the line from its anchor and the handle's dot.
void drawControlHandle(QPainter &p, QPointF A, QPointF C, KTDEDesignViewInterface *view)
{
    // The pen's unset value is a marker, not a position, so no line may be drawn to it.
    if (isUnset(C))
        return;
    const double s = KTDEItemDrawing::drawingScaleWithView(view);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::gray, 1 / s));
    p.drawLine(A, C);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(C.x() - 3 / s, C.y() - 3 / s, 7 / s, 7 / s));
    p.fillRect(QRectF(C.x(), C.y(), 1 / s, 1 / s), Qt::gray);
    p.restore();
}

} // namespace

void KTDEBezierPathHandles::drawControlHandles(const KTDEBezierPath &path, QPainter &p, KTDEDesignViewInterface *view)
{
    const QList<QPointF> &points = path.points().list();
    if (points.isEmpty())
        return;
    const qsizetype L = points.size() - 1;
    // While extending, the selection plays no part: handles appear just at the end the pen works
    // on, one for the pen's pending control point and one for the stored point next to that end.
    if (path.isExtendingPath()) {
        const QPointF E = path.pen().fromEnd ? points[L] : points[0];
        // When the pen extends the start and point 1 lies on the first anchor, the pending handle
        // is left out.
        if (!isUnset(path.pen().lastControlPoint) && !(!path.pen().fromEnd && points.size() > 1 && points[1] == E))
            drawControlHandle(p, E, path.pen().lastControlPoint, view);
        if (points.size() > 1) {
            if (path.pen().fromEnd)
                drawControlHandle(p, E, points[L - 1], view);
            else
                drawControlHandle(p, E, points[1], view);
        }
        return;
    }
    if (!path.state().isEditing() || path.selection().stored().isEmpty() || points.size() <= 1)
        return;
    for (qsizetype d : path.selection().indexes()) {
        // The index may exceed the current list, and an anchor without control points has them
        // lying on itself, so neither gets handles.
        if (d > L || path.anchors().typeAt(d / 3) == KTDEBezierPath::AnchorNoControlPoint)
            continue;
        const QPointF A = points[d];
        if (d == 0) {
            drawControlHandle(p, A, points[1], view);
            // At the joint of a closed path the two control points are at opposite ends of the
            // list: with L = 9, anchor 0 owns points 1 and 8.
            if (path.points().isPathClosed())
                drawControlHandle(p, A, points[L - 1], view);
        } else if (d == L) {
            drawControlHandle(p, A, points[L - 1], view);
            if (path.points().isPathClosed())
                drawControlHandle(p, A, points[1], view);
        } else {
            drawControlHandle(p, A, points[d - 1], view);
            drawControlHandle(p, A, points[d + 1], view);
        }
    }
}
