// Random mosaic and centre layouts (counts, tiling of the paper) and the
// template reader (its conversions and the entries it leaves out).
#include "KTCollage/Common/KTCollageRandomTemplateGenerator.h"
#include "KTCollage/InspectorView/Arrangement/Template/KTCollageTemplateList.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

namespace G = KTCollageRandomTemplateGenerator;

namespace {

// Sum of areas equals the paper and no two rectangles overlap.
void expectTiling(const KTCollageRateLayout &layout)
{
    // The rectangles must lie within 0 to 100 and must not overlap, so an area sum of 100 * 100 =
    // 10000 leaves no room for a gap. The three checks prove the tiling only together.
    double area = 0;
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const auto &p = layout[i];
        ASSERT_EQ(p.size(), 4);
        // The rectangle is built from the smallest and largest coordinates, so the order of the
        // four points does not matter.
        const QRectF r(QPointF(G::framePointsMinX(p), G::framePointsMinY(p)),
                       QPointF(G::framePointsMaxX(p), G::framePointsMaxY(p)));
        EXPECT_GE(r.left(), 0);
        EXPECT_GE(r.top(), 0);
        EXPECT_LE(r.right(), 100);
        EXPECT_LE(r.bottom(), 100);
        area += r.width() * r.height();
        for (qsizetype j = i + 1; j < layout.size(); ++j) {
            const auto &q = layout[j];
            const QRectF s(QPointF(G::framePointsMinX(q), G::framePointsMinY(q)),
                           QPointF(G::framePointsMaxX(q), G::framePointsMaxY(q)));
            const QRectF overlap = r.intersected(s);
            // Neighbours share an edge, which makes the overlap zero in one direction. It is
            // therefore enough that either side is near zero; the tolerance takes up rounding at
            // the cuts.
            EXPECT_TRUE(overlap.width() < 1e-9 || overlap.height() < 1e-9) << i << " overlaps " << j;
        }
    }
    EXPECT_NEAR(area, 10000, 1e-6);
}

TEST(CollageRandomLayouts, EveryCountTilesThePaper)
{
    // The generators draw from one shared random source. A fixed seed makes the cuts repeatable,
    // and the reset at the end keeps the seed from reaching other tests.
    vp::RandomSource::setSharedSeed(39);
    // Wide, high and square papers are all tried because the direction of a cut depends on the
    // real proportions, not on the percentages.
    for (const QSizeF paper : {QSizeF(400, 300), QSizeF(300, 400), QSizeF(500, 500)}) {
        for (qint64 n = 1; n <= 30; ++n) {
            const KTCollageRateLayout mosaic = G::createMosaicTemplate(n, paper);
            ASSERT_EQ(mosaic.size(), n);
            expectTiling(mosaic);
        }
        // A centre layout needs one middle frame and at least four around it, so it starts at 5; a
        // count of 4 gives an empty layout, as does a mosaic of 0.
        for (qint64 n = 5; n <= 30; ++n) {
            const KTCollageRateLayout centre = G::createCenterTemplate(n, paper);
            ASSERT_EQ(centre.size(), n);
            expectTiling(centre);
        }
    }
    EXPECT_TRUE(G::createMosaicTemplate(0, {400, 300}).isEmpty());
    EXPECT_TRUE(G::createCenterTemplate(4, {400, 300}).isEmpty());
    vp::RandomSource::resetShared();
}

TEST(CollageRandomLayouts, CutsFollowTheRealProportions)
{
    EXPECT_EQ(G::createMosaicTemplate(1, {400, 300}), (KTCollageRateLayout{G::defaultMosaicFramePoints()}));
    vp::RandomSource::setSharedSeed(7);
    for (int i = 0; i < 20; ++i) {
        // Point 2 of the first frame is its bottom right corner, so its x is the place of the cut.
        // The second frame lists its points from the opposite corner, and the exact comparisons
        // below fix both orders.
        const KTCollageRateLayout two = G::createMosaicTemplate(2, {400, 300});
        // Wider than high: cut by a vertical line at 34 to 66 percent.
        const double r = two[0][2].x();
        EXPECT_GE(r, 34);
        EXPECT_LE(r, 66);
        EXPECT_EQ(two[0], (KTCollageRatePolygon{{0, 0}, {0, 100}, {r, 100}, {r, 0}}));
        EXPECT_EQ(two[1], (KTCollageRatePolygon{{100, 100}, {r, 100}, {r, 0}, {100, 0}}));
    }
    // Equal halves: the first is cut next, across its longer (vertical) side.
    const KTCollageRateLayout halves = G::splitFrameVertically(G::defaultMosaicFramePoints(), 50);
    // On 400 by 300 paper each half measures 200 by 300. The tie goes to the lower index, and
    // direction 1 is the answer for a frame higher than wide.
    EXPECT_EQ(G::splitFrameIndex(halves, {400, 300}), 0);
    EXPECT_EQ(G::splitDirection(halves[0], {400, 300}), 1);
    vp::RandomSource::resetShared();
}

TEST(CollageRandomLayouts, CentreLayoutOfFiveAndItsSquare)
{
    const KTCollageRateLayout five = G::createCenterTemplateWithType(5, {400, 400}, 0);
    // The order is part of the result: the centre comes first, then the full-width top strip,
    // left, right, and the full-width bottom strip.
    const KTCollageRateLayout expected{
        {{25, 25}, {25, 75}, {75, 75}, {75, 25}}, {{0, 0}, {0, 25}, {100, 25}, {100, 0}},
        {{0, 25}, {0, 75}, {25, 75}, {25, 25}},   {{75, 25}, {75, 75}, {100, 75}, {100, 25}},
        {{0, 75}, {0, 100}, {100, 100}, {100, 75}}};
    EXPECT_EQ(five, expected);
    const KTCollageRateLayout thirty = G::defaultCenterFramePoints(30, 0);
    // With 30 frames the middle square is about 39 wide instead of the 50 it has with five.
    // EXPECT_DOUBLE_EQ allows only 4 units in the last place, so a plain 30.5 would fail: the
    // rounding in the last digits belongs to the expected result.
    EXPECT_DOUBLE_EQ(thirty[0][0].x(), 30.499999970197678);
    EXPECT_DOUBLE_EQ(thirty[0][2].x(), 69.50000002980232);
    for (int t = 0; t < 4; ++t)
        expectTiling(G::defaultCenterFramePoints(5, t));
}

class CollageTemplates : public ::testing::Test {
protected:
    QString write(const QVariant &root)
    {
        // The counter gives each call a new file name, so one test can write several lists without
        // overwriting.
        const QString path = dir.filePath(QStringLiteral("t%1.plist").arg(++count));
        EXPECT_TRUE(vp::PropertyList::writeFile(path, root));
        return path;
    }
    // Coordinates are passed as QVariant so that a test can also store text or NaN in a point.
    static QVariantMap pt(QVariant x, QVariant y) { return {{QStringLiteral("x"), x}, {QStringLiteral("y"), y}}; }
    static QVariantList rect(double x0, double y0, double x1, double y1)
    {
        return {pt(x0, y0), pt(x0, y1), pt(x1, y1), pt(x1, y0)};
    }
    QTemporaryDir dir;
    int count = 0;
};

TEST_F(CollageTemplates, PointsAreTurnedDownwardAndBadTemplatesLeftOut)
{
    // The file counts y upward and the reader turns it into 100 - y, so (10, 20) becomes (10, 80)
    // while x stays as it is.
    const QVariantList good{QVariantList{pt(10, 20), pt(90, 80), pt(90, 20)}, rect(0, 0, 100, 100)};
    // Values of exactly 0 and 100 are inside the range; the templates with 100.5 and -1 below are
    // refused.
    const QVariantList edge{rect(0, 0, 100, 50), rect(0, 50, 100, 100)};
    // The twelve strips are 8 wide and end at 11 * 8 + 8 = 96, so the reader accepts a template
    // that does not cover the paper.
    QVariantList twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(QVariant(rect(i * 8, 0, i * 8 + 8, 100)));
    const QVariantList root{
        good,
        QVariantList{QVariantList{pt(100.5, 10), pt(0, 0), pt(0, 10)}, rect(0, 0, 10, 10)}, // x out of range
        QVariantList{QVariantList{pt(10, -1), pt(0, 0), pt(0, 10)}, rect(0, 0, 10, 10)},   // y out of range
        QVariantList{QVariantList{QVariantMap{{QStringLiteral("x"), 1}}}, rect(0, 0, 10, 10)}, // no y
        QVariantList{QVariantList{pt(QStringLiteral("a"), 1), pt(0, 0), pt(1, 1)}, rect(0, 0, 10, 10)}, // text
        QVariantList{QVariantList{pt(std::nan(""), 1), pt(0, 0), pt(1, 1)}, rect(0, 0, 10, 10)},      // NaN
        QVariantList{rect(0, 0, 100, 100)},                                                            // one frame
        QVariant(QStringLiteral("not a template")),
        edge,
        twelve,
    };
    const KTCollageTemplateList list = KTCollageTemplateList::read(write(root));
    const auto all = list.group(QStringLiteral("ALL"));
    // Three of the ten entries remain, in file order. Most refused ones also hold a valid second
    // frame, so one bad point discards the whole template and not just its frame.
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0][0]->ratePoints(), (KTCollageRatePoints{{10, 80}, {90, 20}, {90, 80}}));
    EXPECT_EQ(list.group(QStringLiteral("2")).size(), 2);
    EXPECT_EQ(list.group(QStringLiteral("10")).size(), 1);
    // A template of twelve frames is found under the key 10, so that key is not an exact frame
    // count.
    EXPECT_EQ(list.group(QStringLiteral("10"))[0].size(), 12);
    EXPECT_FALSE(list.templateDictionarySeparatedByFrameCount().contains(QStringLiteral("1")));
}

TEST_F(CollageTemplates, CollinearPointsAreDroppedAndMissingFilesGiveNothing)
{
    // Built step by step: a braced list holding one list is read as a copy by
    // one compiler and as a one-element list by another.
    const QVariantList polygon{pt(0, 0), pt(0, 50), pt(0, 100), pt(50, 100), pt(50, 0)};
    const QVariantList frames{QVariant(polygon), QVariant(rect(50, 0, 100, 100))};
    QVariantList root;
    root.append(QVariant(frames));
    const KTCollageTemplateList list = KTCollageTemplateList::read(write(root));
    ASSERT_EQ(list.group(QStringLiteral("ALL")).size(), 1);
    // The point (0, 50) lies on the straight edge from (0, 0) to (0, 100) and adds no corner, so
    // five points become four.
    EXPECT_EQ(list.group(QStringLiteral("ALL"))[0][0]->ratePoints().size(), 4);
    EXPECT_FALSE(KTCollageTemplateList::read(dir.filePath(QStringLiteral("missing.plist"))).templateExistsInPlistFile());
    // A readable file whose root is a map instead of a list is treated like a missing file.
    EXPECT_FALSE(KTCollageTemplateList::read(write(QVariantMap{})).templateExistsInPlistFile());
}

TEST(CollageShippedTemplates, EveryShippedTemplateLoadsAndTilesThePaper)
{
    const KTCollageTemplateList list = KTCollageTemplateList::read();
    const auto all = list.group(QStringLiteral("ALL"));
    // Without a minimum count an empty list would skip the loop below and the test would pass.
    ASSERT_GE(all.size(), 10);
    for (const KTCollageTemplate &t : all) {
        double area = 0;
        for (const auto &frame : t) {
            const QPolygonF polygon(frame->ratePoints());
            // shoelace
            double a = 0;
            for (qsizetype i = 0; i < polygon.size(); ++i) {
                // The modulo joins the last point back to the first, which closes the outline. For
                // the full paper the sum is 20000 or -20000 depending on the direction of the
                // points, hence the absolute value and the halving to 10000.
                const QPointF p = polygon[i], q = polygon[(i + 1) % polygon.size()];
                a += p.x() * q.y() - q.x() * p.y();
            }
            area += std::abs(a) / 2;
        }
        // The tolerance is 1 in 10000, much wider than for generated layouts, which leaves room
        // for rounded coordinates in the templates.
        EXPECT_NEAR(area, 10000, 1);
    }
}

} // namespace
