// Hit testing on the canvas: presses, drop targets, rubber bands and
// rotation handles, in sheet points.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewHitTesting.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Platform/Graphics/BezierPathHitTest.h"

// Takes the point back through the item's geometry first, so that a plain upright square above the
// bounds can be tested even for a turned item.
bool KTDEDesignViewHitTesting::isRotateHandleUnderPoint(QPointF p, const QRectF &b, const KTDEGeometry &geo, double s)
{
    // The scale is a divisor below, so zero or a negative value counts as 1.
    if (s <= 0)
        s = 1;
    const QPointF q = geo.reversePoint(p);
    // The centre lies 20 / s above the middle of the top edge. For bounds at (50, 80), 100 wide,
    // and s = 2, it is (100, 70) and the side is 7, so x from 96.5 to 103.5 hits. At s = 1 the
    // distance is 20 and the side 8.
    const QPointF c(b.x() + b.width() / 2, b.y() - 20 / s);
    const double side = 6 + 2 / s;
    return QRectF(c.x() - side / 2, c.y() - side / 2, side, side).contains(q);
}

bool KTDEDesignViewHitTesting::isHitRotateHandleWithPoint(KTDEObject *item, QPointF p) const
{
    if (!item)
        return false;
    // In a mask group the handle belongs to one part: the picture in mode 2, otherwise the mask.
    // If that part is missing, the group itself is used. Bounds, geometry and scale must come from
    // the same part.
    KTDEObject *part = item;
    if (auto *mg = dynamic_cast<KTDEMaskGroup *>(item)) {
        KTDEObject *sub = mg->mode() == 2 ? static_cast<KTDEObject *>(mg->imageObject().get())
                                          : static_cast<KTDEObject *>(mg->maskObject().get());
        if (sub)
            part = sub;
    }
    return isRotateHandleUnderPoint(p, part->bounds(), part->geometry(), part->link().drawingScale());
}

// Asks the selected items first, so their overlays and rotation handles win over an item that
// comes earlier in the canvas's list. Returns null when nothing is hit.
KTDEObject *KTDEDesignViewHitTesting::graphicUnderPoint(QPointF p)
{
    KTDEDesignItemController *c = m_view.designItemController();
    const QList<KTDEObject *> selected = c->selectedGraphics();
    for (KTDEObject *g : selected) {
        // Written anew for each selected item. The loop stops at the first hit, so on return from
        // here the flag speaks of the returned item.
        m_hitRotateHandle = isHitRotateHandleWithPoint(g, p);
        if (g->handles().hitTestOverLays(p, true) || (m_hitRotateHandle && c->isGraphicSelected(g)))
            return g;
    }
    for (KTDEObject *g : c->graphics()) {
        // The box test comes first and spares the exact hit test for distant items. Its 2.5 points
        // of slack on each side keep very thin items reachable: a box of height 0 becomes 5 high.
        if (g->drawingBounds().adjusted(-2.5, -2.5, 2.5, 2.5).contains(p) && g->hitTest(p, c->isGraphicSelected(g)))
            return g;
    }
    return nullptr;
}

bool KTDEDesignViewHitTesting::hitTestForSelectedObjects(QPointF p) const
{
    KTDEDesignItemController *c = m_view.designItemController();
    for (KTDEObject *g : c->selectedGraphics())
        if (g->hitTest(p, true) && g->canRotateByMouse(p))
            return true;
    return false;
}

QList<KTDEObject *> KTDEDesignViewHitTesting::graphicsIntersectingRect(const QRectF &r) const
{
    KTDEDesignItemController *c = m_view.designItemController();
    QList<KTDEObject *> out;
    for (KTDEObject *g : c->graphics())
        if (g->intersectsRect(r))
            out << g;
    return out;
}

// Walks the items in list order, and the first one hit decides. A null returned inside the loop
// means that the hit item blocks the drop; continue means that the point missed this item.
KTDEObject *KTDEDesignViewHitTesting::dropTargetGraphicUnderPoint(QPointF p) const
{
    KTDEDesignItemController *c = m_view.designItemController();
    KTDEObject *editing = m_view.editing().editingGraphic();
    for (KTDEObject *g : c->graphics()) {
        const bool inside = g->outerBounds().adjusted(-2.5, -2.5, 2.5, 2.5).contains(p);
        const bool selected = c->isGraphicSelected(g);
        auto *mg = dynamic_cast<KTDEMaskGroup *>(g);
        auto *path = dynamic_cast<KTDEPathObject *>(g);
        // An item that is neither a path nor a mask group cannot take the picture, but it still
        // covers what comes later in the list, so a hit on it ends the search.
        if (!path && !mg) {
            if (inside && g->hitTest(p, selected))
                return nullptr;
            continue;
        }
        if (path) {
            if (inside && g->hitTest(p, selected)) {
                if (dynamic_cast<KTDELine *>(g))
                    return nullptr;
                // Fewer than three anchor points do not count as a shape to fill: a path with 2
                // blocks the drop, one with 3 accepts it.
                if (auto *bp = dynamic_cast<KTDEBezierPath *>(g); bp && bp->numberOfAnchorPoint() < 3)
                    return nullptr;
                return g;
            }
            continue;
        }
        // A mask group lacking its mask or its picture is skipped and does not block the items
        // after it.
        if (!inside || !mg->maskObject() || !mg->imageObject())
            continue;
        KTDEPathObject *mask = mg->maskObject().get();
        std::optional<vp::BezierPath> outline =
            dynamic_cast<KTDEBezierPath *>(mask) ? mask->bezierPath() : mask->rotatedPath();
        // With no outline the point counts as outside the mask.
        const bool inMask = outline && vp::BezierPathHitTest::containsPoint(*outline, p);
        // The picture counts only where the mask shows it; a hit on the mask itself is enough
        // alone.
        if (mask->hitTest(p, selected) || (inMask && mg->imageObject()->hitTest(p, selected)))
            return g;
        // While this group is edited in a mode other than 3, its picture outside the mask also
        // blocks the drop, so the picture does not fall through to an item behind it.
        if (g == editing && mg->mode() != 3 && !inMask) {
            auto pic = mg->imageObject()->rotatedPath();
            if (pic && vp::BezierPathHitTest::containsPoint(*pic, p))
                return nullptr;
        }
    }
    return nullptr;
}

// The item must not be null, as it is dereferenced when it is not a mask group.
QPointF KTDEDesignViewHitTesting::rotationCenterOfGraphic(KTDEObject *item)
{
    if (auto *mg = dynamic_cast<KTDEMaskGroup *>(item))
        return mg->graphicCenterForCurrentMode();
    return item->geometry().center();
}
