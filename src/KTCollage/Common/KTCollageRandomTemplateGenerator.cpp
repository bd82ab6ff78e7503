// Mosaic and centre layouts, drawn from the program's random source.
#include "KTCollage/Common/KTCollageRandomTemplateGenerator.h"

#include "Platform/Foundation/Clock.h"

#include <algorithm>
#include <limits>

namespace KTCollageRandomTemplateGenerator {
namespace {

// Builds layouts by repeated halving: pick the piece with the largest real area, cut it across its
// longer side at a random ratio, and repeat until the count is reached. Coordinates are
// percentages of the paper, and the paper size enters only when areas and sides are compared. The
// centre layout sets its square aside, cuts only the bands, then puts the square back in front.
// All random choices go through this one function, so the order of the calls decides which layout
// a given sequence of numbers yields.
quint32 random(quint32 n) { return vp::RandomSource::shared().uniform(n); }

KTCollageRatePolygon rect(double x0, double y0, double x1, double y1)
{
    // The corners run round the outline, starting at the smallest x and y. The cuts rely on
    // neighbouring corners being adjacent in the list.
    return {QPointF(x0, y0), QPointF(x0, y1), QPointF(x1, y1), QPointF(x1, y0)};
}

} // namespace

double framePointsMinX(const KTCollageRatePolygon &p)
{
    // An empty polygon returns this start value unchanged.
    double v = std::numeric_limits<double>::max();
    for (const QPointF &q : p)
        v = std::min(v, q.x());
    return v;
}
double framePointsMaxX(const KTCollageRatePolygon &p)
{
    // The lowest double is -max(); min() would be the smallest positive one.
    double v = -std::numeric_limits<double>::max();
    for (const QPointF &q : p)
        v = std::max(v, q.x());
    return v;
}
double framePointsMinY(const KTCollageRatePolygon &p)
{
    double v = std::numeric_limits<double>::max();
    for (const QPointF &q : p)
        v = std::min(v, q.y());
    return v;
}
double framePointsMaxY(const KTCollageRatePolygon &p)
{
    double v = -std::numeric_limits<double>::max();
    for (const QPointF &q : p)
        v = std::max(v, q.y());
    return v;
}

double calcRealAreaWithFramePoints(const KTCollageRatePolygon &p, QSizeF size)
{
    // Uses the bounding box, which for an axis-parallel rectangle is the piece itself.
    const double w = (framePointsMaxX(p) - framePointsMinX(p)) / 100 * size.width();
    const double h = (framePointsMaxY(p) - framePointsMinY(p)) / 100 * size.height();
    return w * h;
}

KTCollageRatePolygon defaultMosaicFramePoints()
{
    return rect(0, 0, 100, 100);
}

qsizetype splitFrameIndex(const KTCollageRateLayout &layout, QSizeF size)
{
    qsizetype best = 0;
    // Starting below zero lets even a piece without area be chosen. The strict comparison keeps
    // the earliest of equal pieces, and an empty layout gives 0.
    double bestArea = -1;
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const double area = calcRealAreaWithFramePoints(layout[i], size);
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return best;
}

int splitDirection(const KTCollageRatePolygon &p, QSizeF size)
{
    const double w = (framePointsMaxX(p) - framePointsMinX(p)) / 100 * size.width();
    const double h = (framePointsMaxY(p) - framePointsMinY(p)) / 100 * size.height();
    // Real lengths decide: a piece 50 wide and 100 high in rate points on 300 x 100 paper measures
    // 150 x 100, so it is cut by a vertical line.
    if (h > w)
        return 1;
    if (w > h)
        return 0;
    // A random number is drawn only when both sides are equal.
    return random(2) == 0 ? 1 : 0;
}

QList<KTCollageRatePolygon> splitFrameVertically(const KTCollageRatePolygon &p, double ratio)
{
    const double x0 = framePointsMinX(p), x1 = framePointsMaxX(p);
    // With x from 50 to 100 and ratio 40 the cut falls at 70.
    const double xs = x0 + (x1 - x0) * (ratio / 100);
    KTCollageRatePolygon first = p, second;
    // The first piece keeps the points on the left edge and moves the others to the cut. Exact
    // comparison works because x0 was taken from these same points.
    for (QPointF &q : first)
        if (q.x() != x0)
            q.setX(xs);
    bool isFirst = true;
    for (const QPointF &q : p) {
        if (q.x() == x0)
            continue;
        // Each right-hand corner yields itself and its partner on the cut. Swapping the order for
        // the second corner makes the four points run round the outline instead of crossing it.
        if (isFirst) {
            second << q << QPointF(xs, q.y());
            isFirst = false;
        } else {
            second << QPointF(xs, q.y()) << q;
        }
    }
    return {first, second};
}

QList<KTCollageRatePolygon> splitFrameHorizontally(const KTCollageRatePolygon &p, double ratio)
{
    const double y0 = framePointsMinY(p), y1 = framePointsMaxY(p);
    const double ys = y0 + (y1 - y0) * (ratio / 100);
    KTCollageRatePolygon first = p, second;
    // As in the vertical cut, with the upper piece first: its top edge stays and the other points
    // move up to the cut.
    for (QPointF &q : first)
        if (q.y() != y0)
            q.setY(ys);
    bool isFirst = true;
    for (const QPointF &q : p) {
        if (q.y() == y0)
            continue;
        // The swap again keeps the outline from crossing itself.
        if (isFirst) {
            second << q << QPointF(q.x(), ys);
            isFirst = false;
        } else {
            second << QPointF(q.x(), ys) << q;
        }
    }
    return {first, second};
}

KTCollageRateLayout splitFrame(const KTCollageRateLayout &layout, QSizeF size)
{
    KTCollageRateLayout result = layout;
    if (result.isEmpty())
        return result;
    const qsizetype index = splitFrameIndex(result, size);
    // Draws from 0 to 32 give ratios from 34 to 66, so neither piece gets less than about a third.
    const double ratio = 34 + random(33);
    const QList<KTCollageRatePolygon> pieces = splitDirection(result[index], size) == 0
        ? splitFrameVertically(result[index], ratio)
        : splitFrameHorizontally(result[index], ratio);
    result[index] = pieces[0];
    // The second piece goes right behind the first, so the pieces after it move up one index.
    result.insert(index + 1, pieces[1]);
    return result;
}

KTCollageRateLayout createRandomTemplateFramesWithOriginFrames(const KTCollageRateLayout &origin, qint64 count,
                                                               QSizeF size)
{
    KTCollageRateLayout result = origin;
    // Each pass adds exactly one piece. The empty test is needed because splitFrame() returns an
    // empty layout unchanged and the loop would not end. An origin that already has enough pieces
    // is returned as it is.
    while (!result.isEmpty() && result.size() < count)
        result = splitFrame(result, size);
    return result;
}

KTCollageRateLayout createMosaicTemplate(qint64 count, QSizeF size)
{
    if (count < 1)
        return {};
    return createRandomTemplateFramesWithOriginFrames({defaultMosaicFramePoints()}, count, size);
}

KTCollageRateLayout defaultCenterFramePoints(qint64 count, int t)
{
    const double k = static_cast<double>(0.44f);
    // The unsigned constant is cast so that a count below it gives a negative difference instead
    // of wrapping round.
    const double d = static_cast<double>(count - static_cast<qint64>(KTCollageInspectorArrangementDefaultCenterFrameCount)) * k;
    // The square shrinks as the count grows but stays centred: 5 frames give 25 to 75, and 30
    // frames give d of about 11, so about 30.5 to 69.5.
    const double m = 25 + d / 2;
    const double M = m + (50 - d);
    const KTCollageRatePolygon centre = rect(m, m, M, M);
    KTCollageRatePolygon left, top, right, bottom;
    // In type 0 the top and bottom bands take the corners, in type 1 the left and right ones.
    // Types 2 and 3 run round the square in opposite senses, each band taking one corner.
    switch (t) {
    case 0:
        left = rect(0, m, m, M), top = rect(0, 0, 100, m), right = rect(M, m, 100, M), bottom = rect(0, M, 100, 100);
        break;
    case 1:
        left = rect(0, 0, m, 100), top = rect(m, 0, M, m), right = rect(M, 0, 100, 100), bottom = rect(m, M, M, 100);
        break;
    case 2:
        left = rect(0, m, m, 100), top = rect(0, 0, M, m), right = rect(M, 0, 100, M), bottom = rect(m, M, 100, 100);
        break;
    default:
        left = rect(0, 0, m, M), top = rect(m, 0, 100, m), right = rect(M, m, 100, 100), bottom = rect(0, M, M, 100);
        break;
    }
    // The band that holds the corner at (0, 0) comes first after the centre: left in types 1 and
    // 3, top in the others.
    if (t == 1 || t == 3)
        return {centre, left, top, right, bottom};
    return {centre, top, left, right, bottom};
}

KTCollageRateLayout createCenterTemplateWithType(qint64 count, QSizeF size, int type)
{
    // A centre and four bands already make five pieces.
    if (count < static_cast<qint64>(KTCollageInspectorArrangementMinCenterFrameCount))
        return {};
    KTCollageRateLayout layout = defaultCenterFramePoints(count, type);
    // Taken out so that it cannot be picked for a cut, however large it is; the bands then have to
    // supply count - 1 pieces.
    const KTCollageRatePolygon centre = layout.takeFirst();
    layout = createRandomTemplateFramesWithOriginFrames(layout, count - 1, size);
    layout.prepend(centre);
    return layout;
}

KTCollageRateLayout createCenterTemplate(qint64 count, QSizeF size)
{
    return createCenterTemplateWithType(count, size, static_cast<int>(random(4)));
}

} // namespace KTCollageRandomTemplateGenerator
