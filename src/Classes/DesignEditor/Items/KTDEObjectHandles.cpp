// The handles of a selected item: knobs, rotate handle, custom handle, their
// drawing at the canvas's scale and their hit tests through the item's turn.
#include "Classes/DesignEditor/Items/KTDEObjectHandles.h"

#include "Classes/DesignEditor/Items/KTDECustomHandle.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEItemDrawing.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"
#include "Classes/DesignEditor/Items/KTDEKnobs.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QPainter>
#include <cmath>

using KTDEItemDrawing::drawingScaleWithView;

// Stores the reference without calling anything on the item. The rotate handle exists from the
// start, while the custom handle stays null until a kind sets one.
KTDEObjectHandles::KTDEObjectHandles(KTDEObject &item)
    : m_item(item), m_rotateHandle(std::make_shared<KTDERotateHandle>())
{
}

KTDEObjectHandles::~KTDEObjectHandles() = default;

// ---------------------------------------------------------------- knobs

qint64 KTDEObjectHandles::knobUnderPoint(QPointF point) const
{
    const double s = m_item.link().drawingScale();
    // Turning the pointer back by the item's rotation lets the test compare it with upright
    // squares on the unrotated bounds.
    const QPointF q = m_item.geometry().reversePoint(point);
    // Half the side of the hit square in sheet points: 4 at scale 1, 3.5 at scale 2, 5 at scale
    // 0.5.
    const double half = 3 + 1 / s;
    const qint64 mask = knobMask();
    for (qint64 k = 1; k <= 8; ++k) {
        // The default mask 0x1FE has bits 1 to 8 set, so it admits all eight knobs. Bit 0 is not
        // looked at, because 0 is the answer for no knob. Where the knobs of a small item overlap,
        // the lowest number wins.
        if (!(mask & (qint64(1) << k)))
            continue;
        const QPointF c = KTDEKnobs::pointOnKnobCenter(k, m_item.bounds());
        if (std::fabs(q.x() - c.x()) <= half && std::fabs(q.y() - c.y()) <= half)
            return k;
    }
    return 0;
}

QPointF KTDEObjectHandles::rotatedKnobCenter(qint64 knob) const
{
    return m_item.geometry().rotatePoint(KTDEKnobs::pointOnKnobCenter(knob, m_item.bounds()));
}

void KTDEObjectHandles::drawLockedHandleAtPoint(QPainter &p, KTDEDesignViewInterface *view, const QRectF &r)
{
    const double s = drawingScaleWithView(view);
    const double d = 1 / s;
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor outer = QColor::fromRgbF(84 / 255.0, 84 / 255.0, 84 / 255.0);
    const QColor inner = QColor::fromRgbF(230 / 255.0, 230 / 255.0, 230 / 255.0);
    // Both dark strokes go down before the light ones, so the light cross is not cut where the
    // lines meet. The dark lines run d past the rectangle and the light ones stop d inside it,
    // which leaves a dark rim at the ends too.
    p.setPen(QPen(outer, 3 / s, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x - d, y - d), QPointF(x + w + d, y + h + d));
    p.drawLine(QPointF(x + w + d, y - d), QPointF(x - d, y + h + d));
    p.setPen(QPen(inner, 1 / s, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x + d, y + d), QPointF(x + w - d, y + h - d));
    p.drawLine(QPointF(x + w - d, y + d), QPointF(x + d, y + h - d));
    p.restore();
}

void KTDEObjectHandles::drawHandleAtPoint(QPainter &p, QPointF point, KTDEDesignViewInterface *view)
{
    const double s = drawingScaleWithView(view);
    // The point is given on the unrotated bounds. Only the centre is turned, so the square stays
    // upright on a rotated item. At scale 2 its side is 6 / 2 = 3 sheet points, which is still 6
    // on screen.
    const QPointF c = m_item.geometry().rotatePoint(point);
    QRectF r(c.x() - 3 / s, c.y() - 3 / s, 6 / s, 6 / s);
    if (view)
        r = view->centerScanRect(r);
    if (m_item.state().isLocked()) {
        drawLockedHandleAtPoint(p, view, r);
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(r, Qt::white);
    p.setPen(QPen(QColor::fromRgbF(84 / 255.0, 84 / 255.0, 84 / 255.0), 2 / s));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.restore();
}

// ---------------------------------------------------------------- handles and overlays

void KTDEObjectHandles::setCustomHandle(const std::shared_ptr<KTDEAbstractCustomHandle> &handle)
{
    m_customHandle = handle;
}

void KTDEObjectHandles::drawHandlesInView(QPainter &p, KTDEDesignViewInterface *view)
{
    if (!KTDEItemDrawing::isEditMode(view)) {
        // Outside edit mode a picture that cannot be moved shows no handles. The cast also matches
        // kinds derived from KTDEImage; the class name check leaves those out, so they keep their
        // handles.
        if (auto *img = dynamic_cast<KTDEImage *>(&m_item); img && img->className() == QStringLiteral("KTDEImage") &&
                                                          !img->isMovable())
            return;
    }
    if (view && view->isRotating())
        return;
    drawRotateHandleInView(p, view);
    drawKnobsInView(p, view);
    // A locked item keeps its knobs, drawn as crosses, but loses the custom handle, which is also
    // hidden during a bounds drag or a turn.
    if (!m_item.state().isManipulatingBounds() && !m_item.state().isRotating() && !m_item.state().isLocked())
        drawCustomHandleInView(p, view);
}

void KTDEObjectHandles::drawKnobsInView(QPainter &p, KTDEDesignViewInterface *view)
{
    const qint64 mask = knobMask();
    for (qint64 k = 1; k <= 8; ++k)
        if (mask & (qint64(1) << k))
            drawHandleAtPoint(p, KTDEKnobs::pointOnKnobCenter(k, m_item.bounds()), view);
}

void KTDEObjectHandles::drawRotateHandleInView(QPainter &p, KTDEDesignViewInterface *view)
{
    const double s = drawingScaleWithView(view);
    const QRectF b = m_item.bounds();
    // The point lies on the unrotated bounds, so the geometry goes along with it. The gap above
    // the top edge is 20 on screen, for example 10 sheet points at scale 2.
    m_rotateHandle->drawRotateHandleAtPoint(p, QPointF(b.x() + b.width() / 2, b.y() - 20 / s), view, s, m_item.geometry());
}

std::optional<vp::BezierPath> KTDEObjectHandles::rotatedCustomHandlePathWithView(const KTDEDesignViewInterface *view) const
{
    if (!m_customHandle)
        return std::nullopt;
    const QRectF r = m_customHandle->handleRectWithFigureRectWithScale(m_item.bounds(), drawingScaleWithView(view));
    return vp::BezierPath::withOvalInRect(r).transformed(m_item.geometry().affine());
}

void KTDEObjectHandles::drawCustomHandleInView(QPainter &p, KTDEDesignViewInterface *view)
{
    auto path = rotatedCustomHandlePathWithView(view);
    if (!path)
        return;
    const double s = drawingScaleWithView(view);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    path->fill(p, QColor::fromRgbF(1 / 255.0, 128 / 255.0, 254 / 255.0));
    vp::BezierPath outline = *path;
    outline.setLineWidth(1 / s);
    outline.stroke(p, Qt::white);
    p.restore();
}

bool KTDEObjectHandles::customHandleUnderPoint(QPointF point) const
{
    if (!m_customHandle)
        return false;
    const QRectF r = m_customHandle->handleRectWithFigureRectWithScale(m_item.bounds(), m_item.link().drawingScale());
    // Here the handle is turned instead of the pointer, and the upright box around it is tested
    // with half a point added per side. A handle 8 by 8 at 45 degrees gives a box about 11.3 wide,
    // 12.3 with the margin.
    const QRectF box = m_item.geometry().rotateRect(r).boundingRect().adjusted(-0.5, -0.5, 0.5, 0.5);
    return box.contains(point);
}

// Without a custom handle the answer is (0, 0), which is also a possible position, so check
// customHandle() where the difference matters.
QPointF KTDEObjectHandles::customHandlePoint() const
{
    if (!m_customHandle)
        return QPointF();
    return m_item.geometry().rotatePoint(m_customHandle->handlePointWithFigureRect(m_item.bounds()));
}

void KTDEObjectHandles::moveCustomHandleWithPoint(QPointF point)
{
    if (!m_customHandle)
        return;
    const QPointF h = m_customHandle->handlePointWithFigureRect(m_item.bounds());
    const QPointF p = m_item.geometry().reversePoint(point);
    if (h != p) {
        const QPointF back = m_item.geometry().rotatePoint(h);
        // The step is registered before the move, while h is still the old position, and stores it
        // turned because this method takes turned points. Undoing runs the same method, which
        // registers the way back. It reaches the handles through the item, since setHandles may
        // have replaced this part.
        KTDEItemUndo::registerUndo<KTDEObject>(&m_item, [back](KTDEObject &o) { o.handles().moveCustomHandleWithPoint(back); });
    }
    m_customHandle->moveWithFigureRectWithMousePoint(m_item.bounds(), p);
    m_item.link().didChange();
}

void KTDEObjectHandles::drawHilightInView(QPainter &p, KTDEDesignViewInterface *view, bool selected)
{
    p.save();
    // A path already in view coordinates includes the rotation, so applying the transform again
    // would turn it twice.
    if (!m_item.geometry().pathInViewCoordinates())
        p.setTransform(m_item.geometry().affine(), true);
    m_item.drawItem(p, view, selected);
    drawHilightMaskInView(p, view, selected);
    p.restore();
    // Handles turn their own points, so they are drawn after the painter's transform has been
    // restored.
    if (selected)
        drawHandlesInView(p, view);
    if (view)
        view->resetCursorRects();
}

bool KTDEObjectHandles::hitTestOverLays(QPointF point, bool selected) const
{
    return selected && (customHandleUnderPoint(point) || knobUnderPoint(point) != 0);
}
