// The bezier path's knobs and its editing overlays (anchors and control
// handles while the pen or the point editor works on it).
#include "Classes/DesignEditor/Items/KTDEBezierPathHandles.h"

#include "Classes/DesignEditor/Items/KTDEBezierPath.h"

KTDEBezierPathHandles::KTDEBezierPathHandles(KTDEBezierPath &path) : KTDEPathObjectHandles(path), m_path(path) {}

qint64 KTDEBezierPathHandles::knobMask() const
{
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
    return (b.height() > 1 && b.width() > 1) ? 510 : 330;
}

void KTDEBezierPathHandles::drawOverLaysInView(QPainter &p, KTDEDesignViewInterface *view)
{
    const bool jpeg = view && view->isExportingToJPEG();
    const bool editing = m_path.isEditing();
    if (!(editing && m_path.isExtendingPath()) && !jpeg)
        drawHandlesInView(p, view);
    if ((m_path.isCreating() || editing) && !jpeg && !m_path.state().isRotating()) {
        m_path.drawAnchorHandlesInView(p, view);
        m_path.drawControlHandlesInView(p, view);
    }
}

bool KTDEBezierPathHandles::hitTestOverLays(QPointF point, bool selected) const
{
    const bool flag = (m_path.isEditing() && !m_path.isExtendingPath()) ? true : selected;
    if (KTDEPathObjectHandles::hitTestOverLays(point, flag))
        return true;
    return flag && m_path.pointTypeOn(point) != KTDEBezierPath::PointTypeNone;
}
