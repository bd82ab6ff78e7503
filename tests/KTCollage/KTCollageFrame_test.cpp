// The frame model: inset, rounded and turned outlines against values worked
// out by hand, clamping, undo of every setter, notifications and the photo
// slot's placement rules.
#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"
#include "KTCollage/Common/Frame/KTCollageCollageFrameOutline.h"
#include "KTCollage/Common/KTCollageFaceDetector.h"
#include "KTCollage/Common/KTCollageImageAdjustment.h"
#include "KTCollage/Common/KTCollageUndoManager.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QPainterPath>

namespace {

// Checks how the frame model turns rate points, view bounds and a photo into outlines and a
// picture rectangle. Rate points such as these are percentages of the view bounds, so (50, 100) in
// a 200 x 200 view is (100, 200). Setters run inside an undo group, mostly through step, and all
// groups go to one shared undo manager. The current face detector is shared as well and steers
// where a photo lands, so tests set a fixed one and put it back when they end.
const KTCollageRatePoints kSquare{{0, 0}, {0, 100}, {100, 100}, {100, 0}};

// A detector that answers fixed faces, so placement is independent of OpenCV.
class FixedFaces : public KTCollageFaceDetector {
public:
    explicit FixedFaces(QList<QRectF> faces) : m_faces(std::move(faces)) {}
    QList<QRectF> detectFaces(const QImage &) override { return m_faces; }

private:
    QList<QRectF> m_faces;
};

class CollageFrame : public ::testing::Test {
protected:
    void SetUp() override { KTCollageFaceDetector::setCurrent(std::make_shared<FixedFaces>(QList<QRectF>{})); }
    void TearDown() override
    {
        // The frames are locals of the test and are gone by now, so actions recorded on them must
        // not reach the next test.
        KTCollageUndoManager::shared().removeAllActions();
        KTCollageFaceDetector::setCurrent(nullptr);
    }
    KTCollageUndoManager &undo() { return KTCollageUndoManager::shared(); }
    // Runs f in one undo group.
    template <typename F>
    void step(F f)
    {
        // The group closes when step returns, so all setters called in f are taken back by a
        // single undo.
        KTCollageUndoGroup group;
        f();
    }
    // A curve takes three path elements, so its two control points appear in the list along with
    // its end point.
    QList<QPointF> pathPoints(const QPainterPath &path)
    {
        QList<QPointF> pts;
        for (int i = 0; i < path.elementCount(); ++i)
            pts.append(QPointF(path.elementAt(i).x, path.elementAt(i).y));
        return pts;
    }
};

TEST_F(CollageFrame, InsetAndRoundingOfTheWorkedExample)
{
    KTCollageCollageFrame frame;
    EXPECT_TRUE(frame.drawPath().isEmpty());
    EXPECT_TRUE(frame.beforeRoundPath().isEmpty());
    step([&] {
        frame.setRatePoints(kSquare);
        EXPECT_TRUE(frame.drawPath().isEmpty()) << "no paths without white paper bounds";
        frame.setDrawViewBounds({0, 0, 480, 320});
        frame.setSpace(0.03125);
    });
    // The distance comes from the shorter side: 320 x 0.03125 = 10, where 480 would give 15. Each
    // edge moves in by twice that, so the 480 x 320 view leaves an outline of 440 x 280 starting
    // at (20, 20).
    EXPECT_DOUBLE_EQ(frame.outline().spaceDistance(), 10);
    EXPECT_EQ(frame.centerOfGravity(), QPointF(240, 160));
    const QList<QPointF> inset = frame.outline().applyFrameSpaceRealPointsOnDrawView();
    const QList<QPointF> expected{{20, 20}, {20, 300}, {460, 300}, {460, 20}};
    ASSERT_EQ(inset.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(inset[i].x(), expected[i].x(), 1e-4);
        EXPECT_NEAR(inset[i].y(), expected[i].y(), 1e-4);
    }
    EXPECT_EQ(frame.beforeRoundPath().boundingRect(), QRectF(20, 20, 440, 280));
    // The 110 below is 0.25 of the longer inset side, 440. The 280 long edge therefore keeps 280 -
    // 2 x 110 = 60 of straight line, from 130 to 190.
    step([&] { frame.setRound(0.25); });
    // Tangent points lie 110 from each corner: the first edge runs from
    // (20, 20) down to (20, 300), so it starts at (20, 130) and ends at (20, 190).
    const QList<QPointF> pts = pathPoints(frame.drawPath());
    ASSERT_GE(pts.size(), 2);
    EXPECT_NEAR(pts[0].x(), 20, 1e-3);
    EXPECT_NEAR(pts[0].y(), 130, 1e-3);
    EXPECT_NEAR(pts[1].y(), 190, 1e-3);
    // Without points there is no side to pick, and the answer is -1 because 0 would be a valid
    // index.
    EXPECT_EQ(KTCollageCollageFrameOutline::longestOneside({}), -1);
}

TEST_F(CollageFrame, RoundingOfOneHalfMeetsAtEdgeMidpointsAndTurningKeepsTheInset)
{
    KTCollageCollageFrame frame;
    step([&] {
        frame.setRatePoints(kSquare);
        frame.setDrawViewBounds({0, 0, 200, 200});
        frame.setRound(0.5);
    });
    // Every corner curve runs between edge midpoints.
    const QPainterPath &path = frame.drawPath();
    // Half of the 200 long side is 100, so the straight parts shrink to nothing and the path
    // starts at the middle of the left edge.
    EXPECT_EQ(QPointF(path.elementAt(0).x, path.elementAt(0).y), QPointF(0, 100));
    QList<QPointF> curveEnds;
    // QPainterPath stores a curve as one CurveToElement and two data elements, so the end point is
    // at i + 2.
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).type == QPainterPath::CurveToElement)
            curveEnds.append(QPointF(path.elementAt(i + 2).x, path.elementAt(i + 2).y));
    // The curve of the first corner, (0, 0), comes last and ends where the path began.
    EXPECT_EQ(curveEnds, (QList<QPointF>{{100, 200}, {200, 100}, {100, 0}, {0, 100}}));
    const QRectF before = frame.beforeRoundPath().boundingRect();
    const QPointF centre = frame.centerOfGravity();
    step([&] { frame.setAngle(90); });
    EXPECT_EQ(frame.beforeRoundPath().boundingRect(), before);
    EXPECT_EQ(frame.centerOfGravity(), centre);
    // The angle of 90 from the step before still applies. Rounding is switched off so that the
    // bounds below are those of a plain rectangle.
    step([&] {
        frame.setRound(0);
        frame.setRatePoints({{0, 0}, {0, 100}, {50, 100}, {50, 0}});
    });
    // The left half turned by 90° about its centre (50, 100) lies across.
    const QRectF turned = frame.drawPath().boundingRect();
    EXPECT_NEAR(turned.width(), 200, 1e-6);
    EXPECT_NEAR(turned.height(), 100, 1e-6);
    // The half covers x 0 to 100 and y 0 to 200 before the turn, and x -50 to 150 and y 50 to 150
    // after it. So (140, 100) comes in and (50, 20) drops out.
    EXPECT_TRUE(frame.drawPath().contains(QPointF(140, 100)));
    EXPECT_FALSE(frame.drawPath().contains(QPointF(50, 20)));
}

TEST_F(CollageFrame, CollinearPointsGiveNoNaNVertices)
{
    KTCollageCollageFrame frame;
    step([&] {
        frame.setDrawViewBounds({0, 0, 100, 100});
        frame.setSpace(0.02);
        // (0, 50) lies on the line between its neighbours, so its two edges are parallel. Their
        // shifted lines have no single crossing, and a vertex worked out as one would divide by
        // zero.
        frame.setRatePoints({{0, 0}, {0, 50}, {0, 100}, {100, 100}, {100, 0}});
    });
    for (const QPointF &p : frame.outline().applyFrameSpaceRealPointsOnDrawView())
        EXPECT_FALSE(std::isnan(p.x()) || std::isnan(p.y()));
    EXPECT_FALSE(frame.drawPath().isEmpty());
}

TEST_F(CollageFrame, SettersClampAndUndoToTheStoredValue)
{
    KTCollageCollageFrame frame;
    step([&] { frame.setSpace(0.07); });
    // The limit is 0.05 in single precision widened to double, so comparing with a plain 0.05
    // would fail.
    EXPECT_EQ(frame.space(), 0.05000000074505806);
    step([&] { frame.setSpace(-1); });
    EXPECT_EQ(frame.space(), -0.05000000074505806);
    step([&] { frame.setRound(0.6); });
    EXPECT_EQ(frame.round(), 0.5);
    step([&] { frame.setBlur(-1); });
    EXPECT_EQ(frame.blur(), 0);
    step([&] { frame.collageFrameShadow().setShadowValue(250); });
    EXPECT_EQ(frame.collageFrameShadow().shadowValue(), 200);
    undo().undo();
    EXPECT_EQ(frame.collageFrameShadow().shadowValue(), 0);
    // Two undos are needed to reach the rounding: the blur step lies between and takes one of its
    // own, though it left the blur at 0.
    undo().undo();
    undo().undo();
    EXPECT_EQ(frame.round(), 0);
    undo().undo();
    EXPECT_EQ(frame.space(), 0.05000000074505806);
    undo().redo();
    // Redo restores the clamped value, not the -1 that was asked for.
    EXPECT_EQ(frame.space(), -0.05000000074505806);
}

TEST_F(CollageFrame, NotificationsFollowTheSetterTable)
{
    KTCollageCollageFrame frame;
    QStringList seen;
    // Listens by sender and not by name, so an unexpected notification from this frame would show
    // up in the list too.
    vp::ScopedObserver o(QString(), &frame, [&](const vp::Notification &n) { seen << n.name; });
    step([&] { frame.setAngle(0); }); // same angle: nothing at all
    EXPECT_TRUE(seen.isEmpty());
    // step did open and close a group, so this also shows that an empty group leaves nothing to
    // undo.
    EXPECT_FALSE(undo().canUndo());
    step([&] { frame.setZIndex(3); });
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(undo().canUndo()) << "the stacking order is undoable but silent";
    frame.setIsSelect(true);
    // The order is part of the check: the general property notice comes before the selection
    // notice.
    EXPECT_EQ(seen, (QStringList{KTCollageDidChangeCollageFramePropertyNotificationName,
                                 KTCollageDidChangeSelectCollageFrameNotificationName}));
    seen.clear();
    frame.setDrawViewBounds({});
    EXPECT_TRUE(seen.isEmpty()) << "the same bounds change nothing";
}

TEST_F(CollageFrame, ExchangeAndItsUndoKeepEachPhotoReportingToItsHolder)
{
    KTCollageCollageFrame a, b;
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::red);
    step([&] {
        for (KTCollageCollageFrame *f : {&a, &b}) {
            f->setDrawViewBounds({0, 0, 300, 300});
            f->setRatePoints(kSquare);
        }
        a.collageFrameImage().setFrameImageImagePath(photo, QStringLiteral("/photos/a.jpg"));
    });
    // The address is kept to show that the slot object itself changes hands, rather than its
    // contents being copied.
    KTCollageCollageFrameImage *slotA = &a.collageFrameImage();
    int imageNotices = 0;
    vp::ScopedObserver o(KTCollageDidChangeCollageFrameImageNotificationName, &b,
                         [&](const vp::Notification &) { ++imageNotices; });
    step([&] { a.exchangeCollageImage(b); });
    EXPECT_EQ(&b.collageFrameImage(), slotA);
    EXPECT_EQ(b.collageFrameImage().imagePath(), QStringLiteral("/photos/a.jpg"));
    EXPECT_TRUE(a.collageFrameImage().isDefaultImage());
    step([&] { b.collageFrameImage().setSize(150); });
    EXPECT_GE(imageNotices, 1);
    // The first undo takes back the zoom to 150, the second the exchange.
    undo().undo();
    undo().undo();
    EXPECT_EQ(&a.collageFrameImage(), slotA);
    EXPECT_EQ(a.collageFrameImage().imagePath(), QStringLiteral("/photos/a.jpg"));
    // The photo reports to its holder again: a zoom posts on a.
    int onA = 0;
    vp::ScopedObserver oa(KTCollageDidChangeCollageFramePropertyNotificationName, &a,
                          [&](const vp::Notification &) { ++onA; });
    // If undo had moved the slot back without its link to the holder, this zoom would not be
    // reported on a.
    step([&] { a.collageFrameImage().setSize(120); });
    EXPECT_GE(onA, 1);
}

TEST_F(CollageFrame, NewPictureResetsTheSlotAndUndoBringsItAllBack)
{
    KTCollageCollageFrame frame;
    QImage first(400, 300, QImage::Format_RGB32), second(300, 400, QImage::Format_RGB32);
    first.fill(Qt::blue);
    second.fill(Qt::green);
    step([&] {
        frame.setDrawViewBounds({0, 0, 300, 300});
        frame.setRatePoints(kSquare);
        frame.collageFrameImage().setFrameImageImagePath(first, QStringLiteral("/p/1.jpg"));
    });
    // Moves size, angle and filter off their starting values, so that the reset by the next
    // picture can be seen.
    step([&] {
        frame.collageFrameImage().setSize(150);
        frame.collageFrameImage().setAngle(90);
        frame.collageFrameImage().imageFilter().setFilter(8);
    });
    step([&] { frame.collageFrameImage().setFrameImageImagePath(second, QStringLiteral("/p/2.jpg")); });
    KTCollageCollageFrameImage &slot = frame.collageFrameImage();
    EXPECT_EQ(slot.size(), 100);
    EXPECT_EQ(slot.angle(), 0);
    EXPECT_EQ(slot.imageFilter().filter(), 0);
    // The old path, size, angle and filter return together because the reset was recorded in the
    // same group as the new picture.
    undo().undo();
    EXPECT_EQ(slot.imagePath(), QStringLiteral("/p/1.jpg"));
    EXPECT_EQ(slot.size(), 150);
    EXPECT_EQ(slot.angle(), 90);
    EXPECT_EQ(slot.imageFilter().filter(), 8);
    // The same path changes nothing and registers nothing.
    const bool couldRedo = undo().canRedo();
    // The path alone decides here: second is a different picture, but its path equals the current
    // one. A newly registered action would have cleared the redo list, so an unchanged canRedo
    // shows that none was made.
    step([&] { slot.setFrameImageImagePath(second, QStringLiteral("/p/1.jpg")); });
    EXPECT_EQ(undo().canRedo(), couldRedo);
    step([&] { EXPECT_TRUE(slot.removeFrameImage()); });
    step([&] { EXPECT_FALSE(slot.removeFrameImage()); });
    step([&] { slot.setSize(250); });
    EXPECT_EQ(slot.size(), 200);
    step([&] { slot.setSize(50); });
    EXPECT_EQ(slot.size(), 100);
    // Angles are clamped to 0 to 360 and not wrapped: 400 gives 360 rather than 40, and -10 gives
    // 0 rather than 350.
    step([&] { slot.setAngle(400); });
    EXPECT_EQ(slot.angle(), 360);
    step([&] { slot.setAngle(-10); });
    EXPECT_EQ(slot.angle(), 0);
}

TEST(CollageImageAdjustment, CoverCentreAndProtrusion)
{
    KTCollageFaceDetector::setCurrent(std::make_shared<FixedFaces>(QList<QRectF>{}));
    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    const QRectF b(0, 0, 300, 300);
    // Covering 300 x 300 with 4000 x 3000 takes a scale of 0.1, and 0.1 percent is added on top,
    // giving 400.4 x 300.3. Centred on (150, 150), the picture starts at 150 - 200.2 = -50.2 and
    // 150 - 150.15 = -0.15.
    const QRectF r = KTCollageImageAdjustment::imageRectFitToGravityCenterFrameBoundsImageSize({150, 150}, b, picture, 100);
    EXPECT_NEAR(r.width(), 400.4, 1e-3);
    EXPECT_NEAR(r.height(), 300.3, 1e-3);
    EXPECT_NEAR(r.x(), -50.2, 1e-3);
    EXPECT_NEAR(r.y(), -0.15, 1e-3);
    const QSizeF zoomed = KTCollageImageAdjustment::imageSizeWithFrameBoundsImageSize(b, picture.size(), 200);
    EXPECT_NEAR(zoomed.width(), 800.8, 1e-3);
    // A face near the left edge: the picture's left edge meets the frame's.
    KTCollageFaceDetector::setCurrent(std::make_shared<FixedFaces>(QList<QRectF>{{100, 1000, 300, 300}}));
    // The face's centre, 250, scales to about 25, so centring it would put the picture at x = 125
    // and leave a gap on the left. The position is held at 0 instead.
    EXPECT_EQ(KTCollageImageAdjustment::imageRectFitToGravityCenterFrameBoundsImageSize({150, 150}, b, picture, 100).x(), 0);
    // Two faces far apart: their union's centre is aimed at the centre.
    KTCollageFaceDetector::setCurrent(
        std::make_shared<FixedFaces>(QList<QRectF>{{1000, 1000, 200, 200}, {2800, 1200, 200, 200}}));
    // The union runs from 1000 to 3000, so its centre is 2000. That scales to 200.2 and puts the
    // picture at -50.2, which needs no correction.
    const QRectF two = KTCollageImageAdjustment::imageRectFitToGravityCenterFrameBoundsImageSize({150, 150}, b, picture, 100);
    EXPECT_NEAR(two.x() + (2000 * two.width() / 4000), 150, 1e-3);
    KTCollageFaceDetector::setCurrent(nullptr);
    // At -150 a 400 wide picture ends at 250, short of the frame's 300, so it moves to -100. At 20
    // it leaves a gap on the left and moves to 0.
    EXPECT_EQ(KTCollageImageAdjustment::adjustProtrudingFrameImageRectWithFrameBoundsImageRect(b, {-150, 0, 400, 300}).x(), -100);
    EXPECT_EQ(KTCollageImageAdjustment::adjustProtrudingFrameImageRectWithFrameBoundsImageRect(b, {20, 0, 400, 300}).x(), 0);
    const QRectF placeholder = KTCollageImageAdjustment::defaultImageRectFitToGravityCenterFrameBoundsDefaultImage(
        {300, 225}, {0, 0, 600, 450}, {300, 300});
    // The placeholder need not cover the frame. It is 150 wide and high and centred on (300, 225),
    // hence 300 - 75 = 225 and 225 - 75 = 150.
    EXPECT_EQ(placeholder, QRectF(225, 150, 150, 150));
}

TEST(CollageImageAdjustment, DragInATurnedFrameMovesAlongThePhotosOwnAxis)
{
    KTCollageFaceDetector::setCurrent(std::make_shared<FixedFaces>(QList<QRectF>{}));
    KTCollageCollageFrame frame;
    // Covering the frame makes this photo about 300.3 x 900.9, so it has room to move along its
    // height and almost none along its width.
    QImage picture(300, 900, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    {
        KTCollageUndoGroup group;
        frame.setDrawViewBounds({0, 0, 300, 300});
        frame.setRatePoints(kSquare);
        frame.collageFrameImage().setFrameImageImagePath(picture, QStringLiteral("/tall.jpg"));
        frame.setAngle(90);
    }
    const QRectF before = frame.collageFrameImage().imageRect();
    // The frame is turned by 90°, so a drag of 20 to the right is 20 up along the photo's own
    // axis. The photo goes from about -300.45 to -320.45, well inside its range, so no correction
    // hides the result.
    KTCollageImageAdjustment::changeCollageImageOriginByMouseDragged(frame, {100, 100}, {120, 100});
    const QRectF after = frame.collageFrameImage().imageRect();
    EXPECT_NEAR(after.x(), before.x(), 1e-9);
    EXPECT_NEAR(after.y(), before.y() - 20, 1e-9);
    // A plain test has no TearDown, so the shared undo list is emptied here, while the frame still
    // exists.
    KTCollageUndoManager::shared().removeAllActions();
    KTCollageFaceDetector::setCurrent(nullptr);
}

} // namespace
