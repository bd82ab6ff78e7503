// The mask-editing highlight of a vector shape: its outline (or its turned
// bounds) filled and stroked in the highlight colours.
#include "Classes/DesignEditor/Items/KTDEPathObjectHandles.h"

#include "Classes/DesignEditor/Items/KTDEItemDrawing.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"

void KTDEPathObjectHandles::drawHilightMaskInView(QPainter &p, KTDEDesignViewInterface *, bool)
{
    std::optional<vp::BezierPath> P = item().bezierPath();
    if (!P) {
        const QPolygonF poly = item().geometry().rotatedPath();
        vp::BezierPath r;
        if (poly.size() >= 4) {
            r.moveTo(poly[0]);
            for (int i = 1; i < 4; ++i)
                r.lineTo(poly[i]);
            r.closePath();
        }
        P = r;
    }
    P->fill(p, KTDEItemDrawing::hilightMaskColor().toQColor());
    P->setLineWidth(KTDEItemDrawing::hilightLineWidth() / item().link().drawingScale());
    P->setLineDash({}, 0);
    P->stroke(p, KTDEItemDrawing::hilightLineColor().toQColor());
}
