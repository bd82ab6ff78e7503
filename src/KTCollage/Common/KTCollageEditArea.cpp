// Paper ratio, white paper area and rotation of the collage.
#include "KTCollage/Common/KTCollageEditArea.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

// Fits the paper into a view and supplies the geometry that frames build on. A size is first
// reduced to ratios whose larger one is 1, and the paper area scales these to the room inside the
// margins and centres the result. The polygon cleanup prepares outlines for insetting, where
// neighbouring edges must cross.
const KTCollageCollageEditAreaRatio &KTCollageCollageEditAreaRatio::defaultEditAreaRatio()
{
    static const KTCollageCollageEditAreaRatio ratio(QSizeF(1, 1));
    return ratio;
}

bool KTCollageCollageEditAreaRatio::isEqualToAspectRatioAspcetRatio2(QSizeF a, QSizeF b)
{
    // Sizes are compared, not proportions: 3 × 2 matches 2 × 3 but not 6 × 4.
    return a == b || (a.width() == b.height() && a.height() == b.width());
}

bool KTCollageCollageEditAreaRatio::canCalcRatio() const
{
    const double w = m_editViewSize.width(), h = m_editViewSize.height();
    // Only 0 × 0 would divide by zero. A single zero side passes and gives the ratios 0 and 1.
    return w >= 0 && h >= 0 && (w != 0 || h != 0);
}

double KTCollageCollageEditAreaRatio::widthRatio() const
{
    if (!canCalcRatio())
        return 0;
    return m_editViewSize.width() / std::max(m_editViewSize.width(), m_editViewSize.height());
}

double KTCollageCollageEditAreaRatio::heightRatio() const
{
    if (!canCalcRatio())
        return 0;
    return m_editViewSize.height() / std::max(m_editViewSize.width(), m_editViewSize.height());
}

QRectF KTCollageCollageEditViewArea::whitePaperAreaWithViewBoundsRatio(const QRectF &b,
                                                                       const KTCollageCollageEditAreaRatio &ratio)
{
    const double rw = ratio.widthRatio(), rh = ratio.heightRatio();
    // A zero ratio yields an empty rectangle at the view's centre and keeps w / rw below from
    // dividing by zero.
    if (rw <= 0 || rh <= 0)
        return QRectF(b.center(), QSizeF(0, 0));
    const double aw = b.width() - 2 * KTCollageEditViewWhitePaperAreaMergin;
    const double ah = b.height() - 2 * KTCollageEditViewWhitePaperAreaMergin;
    // The available height is the scale for both sides, capped by the available width. A 440 × 240
    // view leaves 400 × 200, so 3 × 2 paper becomes 200 × 133.3.
    const double w = rw * ah > aw ? aw : rw * ah;
    const double h = rh * (w / rw);
    return QRectF(b.x() + (b.width() - w) / 2, b.y() + (b.height() - h) / 2, w, h);
}

QTransform KTCollageEditAreaCollageFrameGeometry::rotateAtCenterAffineTransformAngle(QPointF c, double angle)
{
    QTransform t;
    // Qt applies the step added last first: points move so that c is the origin, turn, and move
    // back, leaving c in place.
    t.translate(c.x(), c.y());
    t.rotate(angle);
    t.translate(-c.x(), -c.y());
    return t;
}

QList<QPointF> KTCollageEditAreaCollageFrameGeometry::withoutCollinearPoints(QList<QPointF> points)
{
    bool removed = true;
    while (removed && points.size() >= 3) {
        removed = false;
        const qsizetype n = points.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF a = points[(i + n - 1) % n], b = points[i], c = points[(i + 1) % n];
            const double cross = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x());
            const double scale = std::max({std::abs(b.x() - a.x()) + std::abs(b.y() - a.y()),
                                           std::abs(c.x() - b.x()) + std::abs(c.y() - b.y()), 1e-12});
            // The cross product grows with the square of the edge lengths, so the tolerance does
            // too: a scale of 100 allows 1e-5. An edge that doubles straight back on itself also
            // gives 0 and loses its point.
            if (b == a || std::abs(cross) <= 1e-9 * scale * scale) {
                points.removeAt(i);
                removed = true;
                // A removal gives the points beside it new neighbours, so the scan starts again.
                // It ends below three points, so callers must check the count.
                break;
            }
        }
    }
    return points;
}

void KTCollageEditAreaCollageFrameGeometry::strokeCollageFrameInside(QPainter &painter, const QPainterPath &path,
                                                                     double width)
{
    painter.save();
    QPen pen = painter.pen();
    // A pen is centred on the path and the clip hides its outer half, so a band of 3 needs a pen
    // of 6.
    pen.setWidthF(2 * width);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setClipPath(path, Qt::IntersectClip);
    painter.drawPath(path);
    // Brings back the caller's pen, brush and clip, all changed above.
    painter.restore();
}
