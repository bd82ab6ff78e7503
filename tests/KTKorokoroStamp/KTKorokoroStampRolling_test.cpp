// Rolling stamps on the overlay: the spacing rule, the choice of pictures
// and sizes, the stroke's box in all four directions (also above and left of
// the origin), the picture handed over, and Escape, double click and mouse
// events reaching the delegate.
#include "KTKorokoroStamp/KTKorokoroStampLayoutView.h"
#include "KTKorokoroStamp/KTKorokoroStampLayoutViewController.h"

#include "Platform/Foundation/Clock.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <iomanip>

namespace {

QApplication *app()
{
    static int argc = 1;
    static char name[] = "stamp_rolling_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return a;
}
QApplication *const kApp = app();

QImage picture(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

struct Recorder : KTKorokoroStampLayoutViewDelegate {
    QList<QImage> images;
    QList<QPointF> points;
    int doubleClicks = 0, cancels = 0;
    void createdStamp(const QImage &image, QPointF point) override { images.append(image), points.append(point); }
    void doubleClickStampLayoutView() override { ++doubleClicks; }
    void cancelOperation() override { ++cancels; }
};

class Overlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.setDelegate(&recorder);
        view.setRandomSource(&random);
        view.setStampImageMagnification(4);
        view.setStampName(QStringLiteral("Red_1"), {red});
        view.setStampSize(10);
    }
    // Press, drag through the points, release.
    void roll(const QList<QPointF> &points)
    {
        view.stampMouseDown(1);
        for (QPointF p : points)
            view.stampMouseDragged(p);
        view.stampMouseUp();
    }
    QImage red = picture(QSize(16, 16), Qt::red);
    QImage blue = picture(QSize(16, 16), Qt::blue);
    vp::RandomSource random{7};
    Recorder recorder;
    KTKorokoroStampLayoutView view;
};

} // namespace

TEST_F(Overlay, SpacingRule)
{
    // Base size 10: the next stamp needs the pointer more than
    // 10 × 1.2f = 12.000000476837158 points from the last one's centre.
    struct Case {
        QPointF next;
        bool placed;
    };
    const Case cases[] = {
        {{112, 100}, false},        // exactly 12
        {{112.0000003, 100}, false}, // rounds to 12 in single precision
        {{112.001, 100}, true},
        {{100, 88}, false},         // upwards, exactly 12
        {{90.3, 92.7}, true},       // up and left, about 12.13
        {{108.48, 108.48}, false},  // diagonal, about 11.997
        {{100, 100}, false},
    };
    for (const Case &c : cases) {
        view.stampMouseDown(1);
        view.stampMouseDragged(QPointF(100, 100)); // the first drag always places
        view.stampMouseDragged(c.next);
        EXPECT_EQ(view.needDrawingStampObjects().size(), c.placed ? 2 : 1) << std::setprecision(10) << c.next.x() << "," << c.next.y();
        view.stampMouseUp();
    }
    EXPECT_EQ(recorder.images.size(), qsizetype(std::size(cases)));
    // The rule measures from the last stamp, against the base size however
    // large the last stamp came out.
    view.setIsRandomStampSize(true);
    view.stampMouseDown(1);
    for (double x : {0.0, 13.0, 20.0, 26.0, 39.5})
        view.stampMouseDragged(QPointF(x, 0));
    QList<double> centres;
    for (const auto &s : view.needDrawingStampObjects())
        centres.append(s.stampCenterPoint().x());
    EXPECT_EQ(centres, QList<double>({0, 13, 26, 39.5}));
    view.stampMouseUp();
}

TEST_F(Overlay, FirstDragPlacesEvenAtThePressAndAClickPlacesNothing)
{
    view.stampMouseDown(1);
    view.stampMouseUp();
    EXPECT_TRUE(recorder.images.isEmpty());
    roll({{50, 50}, {51, 50}});
    ASSERT_EQ(recorder.images.size(), 1);
    // Far from the origin, yet the first: placed by the press flag alone.
    view.setStampSize(500);
    roll({{3, 3}});
    EXPECT_EQ(recorder.images.size(), 2);
}

TEST_F(Overlay, PicturesAlternateRepeatOrLackAndSizesVaryByWholePercents)
{
    // Two pictures alternate: never the last one's picture again.
    view.setStampName(QStringLiteral("Red_1"), {red, blue});
    view.stampMouseDown(1);
    for (int i = 0; i < 8; ++i)
        view.stampMouseDragged(QPointF(i * 20, 0));
    const auto &stamps = view.needDrawingStampObjects();
    ASSERT_EQ(stamps.size(), 8);
    for (qsizetype i = 1; i < stamps.size(); ++i)
        EXPECT_NE(stamps.at(i).stampImage().cacheKey(), stamps.at(i - 1).stampImage().cacheKey()) << i;
    for (const auto &s : stamps)
        EXPECT_EQ(s.baseSize(), 10); // random size is off
    view.stampMouseUp();

    // One picture repeats; none places nothing and hands nothing over.
    view.setStampName(QStringLiteral("Red_1"), {red});
    roll({{0, 0}, {20, 0}, {40, 0}});
    EXPECT_EQ(recorder.images.size(), 2);
    view.setStampName(QString(), {});
    roll({{0, 0}, {20, 0}});
    EXPECT_EQ(recorder.images.size(), 2);

    // Random size: whole percents from 75 to 125 of the base size.
    view.setStampName(QStringLiteral("Red_1"), {red});
    view.setIsRandomStampSize(true);
    view.setStampSize(100);
    QSet<int> percents;
    view.stampMouseDown(1);
    for (int i = 0; i < 400; ++i)
        view.stampMouseDragged(QPointF(i * 200.0, 0));
    for (const auto &s : view.needDrawingStampObjects()) {
        const double percent = s.baseSize();
        EXPECT_GE(percent, 75);
        EXPECT_LE(percent, 125);
        EXPECT_NEAR(percent, std::round(percent), 1e-4);
        percents.insert(int(std::round(percent)));
    }
    EXPECT_TRUE(percents.contains(75) && percents.contains(125));
    EXPECT_GT(percents.size(), 40);
    view.stampMouseUp();
}

TEST(StampSize, LongerSideTakesTheBaseSize)
{
    struct Case {
        QSize image;
        QSizeF drawn;
    };
    for (const Case &c : {Case{{40, 20}, {20, 10}}, Case{{20, 40}, {10, 20}}, Case{{30, 30}, {20, 20}}})
        EXPECT_EQ(KTKorokoroStampImageObject::calcStampSize(picture(c.image, Qt::red), 20), c.drawn)
            << c.image.width() << "x" << c.image.height();
    // Slider values are tenths of a millimetre.
    EXPECT_DOUBLE_EQ(KTKorokoroStampLayoutViewController::stampSizeForSliderValue(254), 72.0);
    EXPECT_DOUBLE_EQ(KTKorokoroStampLayoutViewController::stampSizeForSliderValue(100), 100.0 / 10 * 72 / 25.4);
}

TEST_F(Overlay, BoxFitsTheStampsInEveryDirection)
{
    // Two 10-point stamps per stroke, rolled right, left, down and up, also
    // wholly above and left of the origin: the box is exactly theirs.
    struct Case {
        const char *name;
        QPointF from, to;
        QRectF box;
    };
    const Case cases[] = {
        {"right", {100, 100}, {130, 100}, {95, 95, 40, 10}},
        {"left", {130, 100}, {100, 100}, {95, 95, 40, 10}},
        {"down", {50, 20}, {50, 60}, {45, 15, 10, 50}},
        {"up", {50, 60}, {50, 20}, {45, 15, 10, 50}},
        {"up-left, off the overlay", {-20, -30}, {-60, -70}, {-65, -75, 50, 50}},
        {"left across the origin", {10, 5}, {-30, 5}, {-35, 0, 50, 10}},
    };
    for (const Case &c : cases) {
        recorder.images.clear();
        recorder.points.clear();
        roll({c.from, c.to});
        ASSERT_EQ(recorder.images.size(), 1) << c.name;
        EXPECT_EQ(recorder.points.first(), c.box.topLeft()) << c.name;
        EXPECT_EQ(recorder.images.first().size(), (c.box.size() * 4).toSize()) << c.name;
    }
}

TEST_F(Overlay, OneStampPictureIsMagnifiedAtItsTopLeftCorner)
{
    view.setStampName(QStringLiteral("Wide_1"), {picture(QSize(40, 20), Qt::green)});
    view.setStampSize(20);
    roll({{30, 40}});
    ASSERT_EQ(recorder.images.size(), 1);
    const QImage image = recorder.images.first();
    EXPECT_EQ(image.size(), QSize(80, 40));
    EXPECT_EQ(recorder.points.first(), QPointF(20, 35));
    EXPECT_EQ(image.pixelColor(40, 20), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::green));
    // Stamps drawn later lie over earlier ones; the gaps stay transparent.
    const QList<KTKorokoroStampImageObject> two = {KTKorokoroStampImageObject(picture({10, 10}, Qt::red), {5, 5}, 10),
                                                   KTKorokoroStampImageObject(picture({10, 10}, Qt::blue), {10, 5}, 10),
                                                   KTKorokoroStampImageObject(picture({10, 10}, Qt::red), {30, 5}, 10)};
    const QRectF box = KTKorokoroStampLayoutView::stampTotalRect(two);
    EXPECT_EQ(box, QRectF(0, 0, 35, 10));
    const QImage drawn = KTKorokoroStampLayoutView::createStamp(two, box, 2);
    EXPECT_EQ(drawn.pixelColor(12, 10), QColor(Qt::blue));
    EXPECT_EQ(drawn.pixelColor(35, 10).alpha(), 0);
    EXPECT_TRUE(KTKorokoroStampLayoutView::stampTotalRect({}).isNull());
}

TEST_F(Overlay, MouseKeysAndDoubleClickReachTheDelegate)
{
    view.resize(300, 200);
    view.show();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(20, 20));
    for (int x = 20; x <= 120; x += 5) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 20), view.mapToGlobal(QPointF(x, 20)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
    }
    EXPECT_EQ(view.needDrawingStampObjects().size(), 7); // at x = 20, 35, 50 ... 110
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(120, 20));
    ASSERT_EQ(recorder.images.size(), 1);
    EXPECT_TRUE(view.needDrawingStampObjects().isEmpty());
    // The right button and its context menu do nothing.
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(50, 50));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(50, 50), view.mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(&view, &menu);
    EXPECT_TRUE(menu.isAccepted());
    EXPECT_EQ(recorder.images.size(), 1);

    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(recorder.doubleClicks, 1);
    EXPECT_EQ(recorder.images.size(), 1); // its first click placed nothing
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(recorder.cancels, 1);
}
