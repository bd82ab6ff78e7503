// The path shapes: outlines, knobs, handles, natural sizes, flips, hit tests,
// drawing with line and fill settings, and their property-list round trips.
#include "Classes/DesignEditor/Items/KTDEArc.h"
#include "Classes/DesignEditor/Items/KTDEArrowPath.h"
#include "Classes/DesignEditor/Items/KTDECircle.h"
#include "Classes/DesignEditor/Items/KTDECircleBalloon.h"
#include "Classes/DesignEditor/Items/KTDECustomHandle.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDEPolygon.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDERoundedRectangle.h"
#include "Classes/DesignEditor/Items/KTDERoundedRectangleBalloon.h"
#include "Classes/DesignEditor/Items/KTDEStar.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/UndoManager.h"

#include "DesignTestSupport.h"

#include <cmath>

// Checks path shapes through the values they report, the geometry of their bezier paths and the
// pixels they paint. Shapes that need undo or a window go into the fixture's document with add(),
// while the others are free-standing and get their bounds directly. Drags run in a fixed order:
// manipulateBounds(true), resizeByMovingKnob(), manipulateBounds(false), after which the result is
// read from bounds() and geometry(). Property lists leave through propertyListRepresentation() and
// come back through KTDEObjectPlist. The y axis points down, so the bottom() of a rectangle is its
// lower edge on screen.
class KTDEShapesTest : public DesignFixture {};

TEST_F(KTDEShapesTest, PathShapeDefaults)
{
    KTDERectangle r;
    EXPECT_EQ(r.lineType(), 2);
    EXPECT_EQ(r.lineStyle(), 2);
    EXPECT_EQ(r.fillType(), 1);
    // An inch is 72 points or 25.4 mm, so the default stroke is 1 mm, about 2.83 points.
    EXPECT_NEAR(r.style().strokeLineWidth(), 72 / 25.4, 1e-12);
    // The default grey level is 207 / 255.
    EXPECT_DOUBLE_EQ(r.style().fillColor()->redComponent(), 0.8117647058823529);
    EXPECT_TRUE(r.style().drawsFill());
    EXPECT_TRUE(r.state().lockable());
    KTDELine l;
    EXPECT_DOUBLE_EQ(l.angle(), 315);
    EXPECT_FALSE(l.style().drawsFill());
    EXPECT_EQ(l.fillType(), 0);
}

TEST_F(KTDEShapesTest, SettingTheSameLineTypeTwiceIsOneUndoStep)
{
    auto r = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    // Clears whatever add() registered, so the canUndo() check below sees only the line type
    // changes.
    doc->undoManager()->removeAllActions();
    r->setLineType(1);
    // The repeated value must register nothing. An extra step would either leave the type at 1
    // after one undo or keep canUndo() true.
    r->setLineType(1);
    undo();
    EXPECT_EQ(r->lineType(), 2);
    EXPECT_FALSE(doc->undoManager()->canUndo());
}

TEST_F(KTDEShapesTest, LineKnobsFollowTheAngleAndHitTests)
{
    KTDELine l;
    l.setBounds(QRectF(0, 50, 100, 0));
    l.setAngle(135);
    // The mask has one bit per knob number: 258 = 2 + 256 is knobs 1 and 8, and 72 below = 8 + 64
    // is knobs 3 and 6. A line shows only the two knobs that lie at its ends for the current
    // angle.
    EXPECT_EQ(l.handles().knobMask(), 258);
    l.setAngle(0);
    EXPECT_EQ(l.handles().knobMask(), 72);
    // The default stroke reaches 1.42 points to each side, and 2 points of tolerance make about
    // 3.42, so an offset of 2 hits and one of 4 misses.
    EXPECT_TRUE(l.hitTest(QPointF(50, 52), false));
    EXPECT_FALSE(l.hitTest(QPointF(50, 54), false));
    // A vertical line: within half the stroke width plus 2 points.
    l.setAngle(90);
    // Turning the line about its centre moves it away from the left of its bounds, so x has to
    // come from outerBounds().
    const double x = l.outerBounds().x();
    EXPECT_TRUE(l.hitTest(QPointF(x + l.style().strokeLineWidth() * 0.5 + 1.9, 50), false));
    EXPECT_FALSE(l.hitTest(QPointF(x + l.style().strokeLineWidth() * 0.5 + 2.1, 50), false));
    // The argument is a knob number, not a mask bit: 8 means knob 8, whereas in a knob mask the
    // value 8 stands for knob 3.
    EXPECT_EQ(KTDELine::knobNameWith(8), QStringLiteral("LowerRightKnob"));
    EXPECT_EQ(KTDELine::knobNameWith(0), QStringLiteral("NoKnob"));
    // The bounds have no height, yet the field reports 0.4. The value passes through a float, so
    // the expected number does too; a plain double 0.4 would differ by more than the comparison
    // allows.
    EXPECT_DOUBLE_EQ(l.valueInMM(KTDEMMField::Height), double(0.4f));
    EXPECT_FALSE(l.capabilities().heightEditable);
}

TEST_F(KTDEShapesTest, LineEndDragKeepsTheOtherEnd)
{
    auto l = add<KTDELine>(QRectF(0, 50, 100, 0));
    l->setAngle(0);
    view.selected = {l.get()};
    // Knob 3 is the right end of a horizontal line (knobs 3 and 6).
    l->manipulateBounds(true);
    const qint64 k = l->resizeByMovingKnob(3, QPointF(150, 50), false);
    l->manipulateBounds(false);
    EXPECT_EQ(k, 3);
    EXPECT_NEAR(l->angle(), 0, 1e-9);
    EXPECT_NEAR(l->bounds().width(), 150, 1e-9);
    // A width of 150 centred on x = 75 puts the left end at 0, where it was before the drag.
    EXPECT_NEAR(l->geometry().center().x(), 75, 1e-9);
    // Shift: 45-degree steps at the mouse distance.
    l->manipulateBounds(true);
    // From the fixed end (0, 50) the mouse is about 107.7 away at a slope of 21.8 degrees, so
    // without the constraint the angle would not be a multiple of 45.
    l->resizeByMovingKnob(3, QPointF(100, 10), true);
    l->manipulateBounds(false);
    EXPECT_NEAR(std::fmod(l->angle(), 45), 0, 1e-9);
    // bounds() describes the line before rotation, so the end must go through rotatePoint() to be
    // compared with a position on the page.
    const QPointF left = l->geometry().rotatePoint(QPointF(l->bounds().left(), l->bounds().bottom()));
    EXPECT_NEAR(left.x(), 0, 1e-6);
    EXPECT_NEAR(left.y(), 50, 1e-6);
}

TEST_F(KTDEShapesTest, RoundedRectangleRadiusIsCappedByHalfTheHeight)
{
    KTDERoundedRectangle r;
    r.setBounds(QRectF(0, 0, 100, 10));
    // The cap is not written into the handle: its distance keeps the default of convertPoint(5),
    // and only the path applies the limit of 10 / 2 = 5.
    EXPECT_NEAR(r.handles().customHandle()->distanceX(), KTDEUtil::convertPoint(5), 1e-12);
    const QRectF b = r.bezierPath()->bounds();
    EXPECT_NEAR(b.width(), 100, 1e-6);
    // The corner cut is at most 5 points: the top edge starts at x = 5.
    EXPECT_NEAR(r.bezierPath()->elementAt(0).points[0].x(), 5, 1e-9);
    r.handles().moveCustomHandleWithPoint(QPointF(80, 0));
    // Dragging the handle has another limit, half the width: 80 is cut to 100 / 2 = 50, although
    // half the height is only 5.
    EXPECT_DOUBLE_EQ(r.handles().customHandle()->distanceX(), 50);
}

TEST_F(KTDEShapesTest, NaturalSizes)
{
    KTDERectangle r;
    r.setBounds(QRectF(5, 5, 30, 50));
    r.makeNaturalSize();
    // The origin stays and the height gives way: 30 by 50 becomes 30 by 30.
    EXPECT_EQ(r.bounds(), QRectF(5, 5, 30, 30));
}

TEST_F(KTDEShapesTest, ArcIsHitUnrotatedAndWithoutDirectionInItsBounds)
{
    KTDEArc a;
    a.setBounds(QRectF(0, 0, 100, 100));
    a.setAngle(90);
    // With the default direction 0, a point in the bounds counts as a hit.
    EXPECT_TRUE(a.hitTest(QPointF(90, 90), false));
    a.setDirection(1); // centre corner lower left
    EXPECT_TRUE(a.hitTest(QPointF(10, 90), false));
    // This miss shows that the 90 degree angle is ignored. Unturned, the centre corner (0, 100) is
    // about 134 away, beyond the radius of 100; turned, the centre would sit on a neighbouring
    // corner only 95 away and the point would hit.
    EXPECT_FALSE(a.hitTest(QPointF(95, 5), false));
    QVariantMap p = a.propertyListRepresentation();
    EXPECT_EQ(p.value("ArcDirect").toLongLong(), 1);
    // A list without the key must still load, with the direction falling back to 0.
    p.remove("ArcDirect");
    auto back = KTDEObjectPlist::itemFromPropertyList(p);
    EXPECT_EQ(static_cast<KTDEArc &>(*back).direction(), 0);
}

TEST_F(KTDEShapesTest, ArcFlipsMoveItsCorner)
{
    struct Case {
        qint64 from;
        bool horizontally;
        qint64 to;
    };
    // A horizontal flip changes the sign (1 to -1, -2 to 2). A vertical flip swaps the magnitudes
    // 1 and 2 and keeps the sign (-1 to -2). Direction 0 has no corner to move and stays 0 either
    // way.
    const Case cases[] = {{1, true, -1}, {-2, true, 2}, {0, true, 0}, {1, false, 2}, {2, false, 1},
                          {-1, false, -2}, {-2, false, -1}, {0, false, 0}};
    for (const Case &c : cases) {
        KTDEArc a;
        a.setDirection(c.from);
        KTDEObject &item = a; // reached through the item interface, as the canvas holds it
        c.horizontally ? item.flipHorizontally() : item.flipVertically();
        EXPECT_EQ(a.direction(), c.to) << c.from << (c.horizontally ? " across" : " up and down");
    }
    KTDEArc twice;
    twice.setDirection(-1);
    twice.flipVertically();
    twice.flipVertically();
    EXPECT_EQ(twice.direction(), -1);
}

TEST_F(KTDEShapesTest, PolygonAndStarGeometry)
{
    KTDEPolygon tri;
    tri.setBounds(QRectF(0, 0, 100, 50));
    // The default polygon is a triangle stretched to its bounds, with the first vertex at the
    // middle of the top edge and the other two below the centre line y = 25.
    const vp::BezierPath p = *tri.bezierPath();
    EXPECT_NEAR(p.elementAt(0).points[0].x(), 50, 1e-9);
    EXPECT_NEAR(p.elementAt(0).points[0].y(), 0, 1e-9);
    for (int i = 1; i <= 2; ++i)
        EXPECT_GT(p.elementAt(i).points[0].y(), 25);
    KTDEStar star;
    star.setBounds(QRectF(0, 0, 100, 100));
    EXPECT_EQ(star.polygonNumber(), 5);
    // Points of a star alternate between tips and notches, so element 1 is the first notch. It
    // lies at half the outer radius, 50 / 2 = 25.
    const QPointF inner = star.bezierPath()->elementAt(1).points[0];
    const double r = std::hypot(inner.x() - 50, inner.y() - 50);
    EXPECT_NEAR(r, 25, 1e-9);
    // The swapped atan2 arguments measure clockwise from straight up. Five tips are 72 degrees
    // apart, so the first notch is at 36.
    const double bearing = std::atan2(inner.x() - 50, 50 - inner.y()) * 180 / M_PI;
    EXPECT_NEAR(bearing, 36, 1e-9);
    EXPECT_EQ(star.maxPolygonNumber(), 20);
    EXPECT_EQ(tri.maxPolygonNumber(), 6);
}

TEST_F(KTDEShapesTest, PolygonCountIsUndoableAndCheckedFromOutside)
{
    auto poly = add<KTDEPolygon>(QRectF(0, 0, 50, 50));
    // Closes the group that holds the insertion, so that undo() takes back the new count and
    // leaves the polygon in place.
    endUndoGroup();
    poly->setPolygonNumber(6);
    undo();
    EXPECT_EQ(poly->polygonNumber(), 3);
    QVariantMap p = poly->propertyListRepresentation();
    // Counts from a property list are checked on loading: zero, negative and huge values give no
    // item and fill in the error.
    for (qint64 bad : {qint64(0), qint64(-3), qint64(1000000)}) {
        p["PolygonItemPolygonNumber"] = bad;
        vp::Error e;
        EXPECT_FALSE(KTDEObjectPlist::itemFromPropertyList(p, &e)) << bad;
        EXPECT_FALSE(e.isNull());
    }
    // 12 loads although maxPolygonNumber() is 6 for a polygon, so that maximum is not the limit
    // applied to property lists.
    p["PolygonItemPolygonNumber"] = 12;
    auto back = KTDEObjectPlist::itemFromPropertyList(p);
    ASSERT_TRUE(back);
    EXPECT_EQ(static_cast<KTDEPolygon &>(*back).polygonNumber(), 12);
}

TEST_F(KTDEShapesTest, BalloonsKeepTheirTails)
{
    KTDECircleBalloon b;
    b.setBounds(QRectF(0, 0, 200, 45));
    const vp::BezierPath p = *b.bezierPath();
    bool tip = false;
    // The tail's tip is the lower left corner of the bounds, (0, 45). It has to be reached by a
    // straight segment, so a curve that ends there does not count.
    for (const auto &e : p.elements())
        if (e.type == vp::BezierPath::ElementType::Line && std::fabs(e.points[0].x()) < 1e-6 &&
            std::fabs(e.points[0].y() - 45) < 1e-6)
            tip = true;
    EXPECT_TRUE(tip);
    EXPECT_NEAR(p.bounds().top(), 0, 0.5);
    EXPECT_NEAR(p.bounds().right(), 200, 0.5);
    KTDERoundedRectangleBalloon rb;
    const double w = KTDEUtil::convertPoint(63);
    rb.setBounds(QRectF(0, 0, w, KTDEUtil::convertPoint(45)));
    const vp::BezierPath q = *rb.bezierPath();
    // The outline starts at the sum of two converted lengths, 18 and 5. The 5 is also the default
    // handle distance of the plain rounded rectangle.
    EXPECT_NEAR(q.elementAt(0).points[0].x(), KTDEUtil::convertPoint(18) + KTDEUtil::convertPoint(5), 1e-9);
}

TEST_F(KTDEShapesTest, ArrowHandleLimits)
{
    auto a = add<KTDEArrowPath>(QRectF(0, 0, 100, 60));
    auto h = a->handles().customHandle();
    ASSERT_TRUE(h);
    a->handles().moveCustomHandleWithPoint(QPointF(50, -20));
    // The vertical distance is held between 0 and half the height: -20 gives 0, and 100 gives 60 /
    // 2 = 30.
    EXPECT_DOUBLE_EQ(h->distanceY(), 0);
    a->handles().moveCustomHandleWithPoint(QPointF(50, 100));
    EXPECT_DOUBLE_EQ(h->distanceY(), 30);
    a->handles().moveCustomHandleWithPoint(QPointF(-30, 10));
    // The horizontal distance is measured from the right edge and held to the width: x = -30 would
    // be 130 and becomes 100.
    EXPECT_DOUBLE_EQ(h->distanceX(), 100);
    a->handles().moveCustomHandleWithPoint(QPointF(60, 20));
    // The vertical distance scales with the height: 20 at height 60 becomes 10 at height 30. A
    // mere cap at half the height would have left 15.
    a->setBounds(QRectF(0, 0, 100, 30));
    EXPECT_DOUBLE_EQ(h->distanceY(), 10);
    a->setBounds(QRectF(0, 0, 20, 30));
    // The horizontal distance is capped, not scaled: 40 is cut to the new width of 20, where
    // scaling would give 8.
    EXPECT_DOUBLE_EQ(h->distanceX(), 20);
}

TEST_F(KTDEShapesTest, EveryShapeRoundTripsItsPropertyList)
{
    // Each kind listed here must derive from KTDEPathObject, because the loop downcasts to it
    // without a check.
    const char *kinds[] = {"KTDELine",    "KTDERectangle",      "KTDERoundedRectangle",        "KTDECircle",
                           "KTDEArc",     "KTDEPolygon",        "KTDEStar",                    "KTDECircleBalloon",
                           "KTDEArrowPath", "KTDERoundedRectangleBalloon"};
    for (const char *k : kinds) {
        auto item = KTDEItemRegistry::createWithClassName(QString::fromLatin1(k));
        ASSERT_TRUE(item) << k;
        item->setBounds(QRectF(10, 20, 80, 40));
        item->setAngle(30);
        auto *path = static_cast<KTDEPathObject *>(item.get());
        // Line style, fill type and angle are set away from the usual defaults, so a key lost on
        // the way shows up as a difference between the two lists.
        path->setLineStyle(3);
        path->setFillType(0);
        const QVariantMap p = item->propertyListRepresentation();
        auto back = KTDEObjectPlist::itemFromPropertyList(p);
        ASSERT_TRUE(back) << k;
        EXPECT_EQ(back->className(), item->className()) << k;
        EXPECT_EQ(back->propertyListRepresentation(), p) << k;
    }
}

TEST_F(KTDEShapesTest, DrawingHonoursFillLineAndStyle)
{
    auto r = std::make_shared<KTDERectangle>();
    r->setBounds(QRectF(20, 20, 100, 100));
    r->style().setFillColor(KTDEMakeColor(vp::Color::fromRGB(1, 0, 0)));
    r->style().setStrokeColor(KTDEMakeColor(vp::Color::fromRGB(0, 0, 1)));
    r->style().setStrokeLineWidth(6);
    QImage img = renderItem(*r);
    EXPECT_EQ(img.pixelColor(70, 70), QColor(255, 0, 0));
    // The stroke of 6 is centred on the edge x = 20 and covers 17 to 23, so this pixel is stroke
    // rather than fill.
    EXPECT_EQ(img.pixelColor(20, 70), QColor(0, 0, 255));
    r->setLineStyle(1);
    img = renderItem(*r);
    EXPECT_EQ(img.pixelColor(20, 70), QColor(255, 0, 0)); // inner half of the edge is fill
    EXPECT_TRUE(isWhite(img.pixel(18, 70)));
    r->setLineStyle(4); // dashed: 12 on, 12 off along the top edge
    img = renderItem(*r);
    // The first dash covers x = 20 to 32 and the gap runs to 44, so 26 and 38 are their midpoints.
    // The gap is sampled at y = 19, outside the fill but inside the band a solid stroke would
    // cover.
    EXPECT_EQ(img.pixelColor(26, 20), QColor(0, 0, 255));
    EXPECT_NE(img.pixelColor(38, 19), QColor(0, 0, 255));
    // Neither line nor fill: nothing printed, a grey hint on screen only.
    r->setLineType(1);
    r->setFillType(0);
    img = renderItem(*r);
    for (int x = 10; x < 130; x += 3)
        EXPECT_TRUE(isWhite(img.pixel(x, 20))) << x;
    QImage screen(200, 200, QImage::Format_ARGB32);
    screen.fill(Qt::white);
    {
        QPainter p(&screen);
        r->drawInView(p, &view, false);
    }
    bool grey = false;
    for (int x = 15; x < 125; ++x)
        grey = grey || qGray(screen.pixel(x, 20)) < 230;
    EXPECT_TRUE(grey);
    // With a fill but no line: no hint.
    r->setFillType(1);
    screen.fill(Qt::white);
    {
        QPainter p(&screen);
        r->drawInView(p, &view, false);
    }
    EXPECT_EQ(screen.pixelColor(70, 70), QColor(255, 0, 0));
}

TEST_F(KTDEShapesTest, TransparentFillIsOnlyHitOnItsStroke)
{
    KTDERectangle r;
    r.setBounds(QRectF(0, 0, 100, 100));
    EXPECT_TRUE(r.hitTest(QPointF(50, 50), false));
    // A fill colour with alpha 0 counts as no fill for hit tests, even though the fill type is
    // still on.
    r.style().setFillColor(KTDEMakeColor(vp::Color::fromRGB(1, 0, 0, 0)));
    EXPECT_FALSE(r.hitTest(QPointF(50, 50), false));
    // 2 points from the edge is more than half the default stroke (1.42), so this hit also relies
    // on the tolerance around the line.
    EXPECT_TRUE(r.hitTest(QPointF(2, 50), false));
    // The opposite case: an opaque colour does not help once the fill type is 0.
    r.setFillType(0);
    r.style().setFillColor(KTDEMakeColor(vp::Color::white()));
    EXPECT_FALSE(r.hitTest(QPointF(50, 50), false));
}

TEST_F(KTDEShapesTest, ThinningTheStrokeRedrawsTheOldArea)
{
    struct RecordingView : FakeView {
        QList<QRectF> rects;
        void setNeedsDisplayInRect(const QRectF &r) override { rects << r; }
    } rec;
    // The recording view is installed before the item is added, so the item's redraw requests
    // reach it.
    window.view = &rec;
    auto r = add<KTDERectangle>(QRectF(0, 0, 100, 100));
    r->style().setStrokeLineWidth(20);
    const QRectF wide = r->drawingBounds();
    r->style().setStrokeLineWidth(1);
    ASSERT_FALSE(rec.rects.isEmpty());
    // The area to repaint has to be taken while the stroke is still 20 wide. The smaller area of
    // the thin stroke would leave the outer rim of the old one on screen.
    EXPECT_EQ(rec.rects.last(), wide);
    // rec is local to this test, so the window must stop pointing at it before it goes out of
    // scope.
    window.view = &view;
}

TEST_F(KTDEShapesTest, RotatedLineKeepsItsFixedEndWhileDragged)
{
    const double angles[] = {45, 135, 225, 315};
    for (double a : angles) {
        auto l = add<KTDELine>(QRectF(100, 100, 100, 0));
        l->setAngle(a);
        // Gives both ends in page coordinates, computed afresh from the current bounds and angle
        // on each call.
        auto ends = [&] {
            const QRectF b = l->bounds();
            return std::make_pair(l->geometry().rotatePoint(QPointF(b.left(), b.bottom())),
                                  l->geometry().rotatePoint(QPointF(b.right(), b.bottom())));
        };
        const auto [e1, e2] = ends();
        const qint64 mask = l->handles().knobMask();
        // The knobs in use depend on the angle, so the mask decides: knob 1 if its bit is set,
        // otherwise knob 3.
        const qint64 knob = (mask & (1 << 1)) ? 1 : 3;
        const QPointF grabbed = l->handles().rotatedKnobCenter(knob);
        // Which end of the bounds a knob holds also varies with the angle. The fixed end is
        // therefore whichever one does not coincide with the grabbed knob.
        const QPointF fixed = (grabbed - e1).manhattanLength() < 1e-6 ? e2 : e1;
        const QPointF to = grabbed + QPointF(7, -11);
        l->manipulateBounds(true);
        l->resizeByMovingKnob(knob, to, false);
        l->manipulateBounds(false);
        const auto [n1, n2] = ends();
        // The drag may exchange the two ends of the bounds, so each expected point is accepted at
        // either end.
        const bool keeps = (n1 - fixed).manhattanLength() < 1e-6 || (n2 - fixed).manhattanLength() < 1e-6;
        const bool reaches = (n1 - to).manhattanLength() < 1e-6 || (n2 - to).manhattanLength() < 1e-6;
        EXPECT_TRUE(keeps) << a;
        EXPECT_TRUE(reaches) << a;
        // Removes the line before the next angle, so an earlier line cannot act as a snap target.
        doc->removeGraphic(l.get());
    }
}

TEST_F(KTDEShapesTest, ToolUsageReportsNameTheirFunction)
{
    QStringList sent;
    KTDEUsageReport::setSender([&](const QString &f, const QString &a, const QString &o1, const QString &o2) {
        // Runs inside the sender for each report: the action code is fixed and both options must
        // be null strings, not merely empty ones.
        EXPECT_EQ(a, QStringLiteral("0001"));
        EXPECT_TRUE(o1.isNull() && o2.isNull());
        sent << f;
    });
    const std::pair<const char *, const char *> cases[] = {
        {"KTDELine", "M6-0008"},          {"KTDERectangle", "M6-0009"},
        {"KTDERoundedRectangle", "M6-0010"}, {"KTDEPolygon", "M6-0011"},
        {"KTDECircle", "M6-0012"},        {"KTDEArrowPath", "M6-0013"},
        {"KTDECircleBalloon", "M6-0014"}, {"KTDERoundedRectangleBalloon", "M6-0015"},
        {"KTDEStar", "M6-0016"},          {"KTDEBezierPath", "M6-0017"},
        {"KTDEArc", nullptr},             {"KTDEGroup", nullptr},
        {"KTDEImage", nullptr},           {"KTDEMaskGroup", nullptr},
    };
    for (const auto &[cls, fn] : cases) {
        // Cleared before the item is created, so a report sent by mere creation would fail the
        // check too.
        sent.clear();
        KTDEItemRegistry::createWithClassName(QString::fromLatin1(cls))->calledOperationAPI();
        // The comparison is with a one-element list, so a duplicate report fails as well. A null
        // code marks kinds that must stay silent.
        if (fn)
            EXPECT_EQ(sent, QStringList{QString::fromLatin1(fn)}) << cls;
        else
            EXPECT_TRUE(sent.isEmpty()) << cls;
    }
    // The sender is shared by the whole process and captures the local list by reference, so it
    // must be removed before the list dies.
    KTDEUsageReport::setSender({});
}
