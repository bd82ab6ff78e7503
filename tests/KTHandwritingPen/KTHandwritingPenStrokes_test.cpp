// Strokes: capture from mouse events (the first drag shows from the second
// event on), the smoothed path against computed points, bounding boxes of
// strokes drawn in all four directions, the output picture's scale, and
// undo of strokes and of Reset.
#include "KTHandwritingPen/KTHandwritingPenLayoutView.h"
#include "KTHandwritingPen/KTHandwritingPenLayoutViewController.h"

#include <QApplication>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace {

QApplication *app()
{
    static int argc = 1;
    static char name[] = "pen_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return a;
}
QApplication *const kApp = app();

struct Recorder : KTHandwritingPenLayoutViewControllerDelegate {
    int ended = 0, cancelled = 0;
    QImage image;
    QPointF point;
    void didEndHandwritingPen(const QImage &i, QPointF p) override { ++ended, image = i, point = p; }
    void didCancelHandwritingPen() override { ++cancelled; }
};

KTHandwritingPenStroke stroke(const QList<QPointF> &points, double width = 2)
{
    KTHandwritingPenStroke s;
    for (QPointF p : points)
        s.append({p, width, Qt::black});
    return s;
}

struct Element {
    QPainterPath::ElementType type;
    QPointF point;
};
QList<Element> elements(const QPainterPath &path)
{
    QList<Element> list;
    for (int i = 0; i < path.elementCount(); ++i)
        list.append({path.elementAt(i).type, QPointF(path.elementAt(i).x, path.elementAt(i).y)});
    return list;
}

class Pen : public ::testing::Test {
protected:
    void SetUp() override { controller.view()->resize(800, 600); }
    void drag(const QList<QPointF> &points)
    {
        controller.mouseDown(points.first());
        for (qsizetype i = 1; i + 1 < points.size(); ++i)
            controller.mouseDragged(points[i]);
        controller.mouseUp(points.last());
        controller.handwritingPenUndoManager()->processEndOfEvent();
    }
    Recorder recorder;
    KTHandwritingPenLayoutViewController controller{&recorder};
};

} // namespace

TEST_F(Pen, CaptureHoldsTheFirstDragUntilTheNextEvent)
{
    KTHandwritingPenLayoutViewModel &m = controller.model();
    controller.mouseDown({10, 10}); // not recorded
    controller.mouseDragged({20, 10});
    EXPECT_TRUE(m.bezierPathInfos().last()->isEmpty());
    EXPECT_TRUE(controller.isDrawingPen());
    controller.mouseDragged({30, 10});
    EXPECT_EQ(m.bezierPathInfos().last()->size(), 2);
    controller.mouseUp({40, 10});
    EXPECT_FALSE(controller.isDrawingPen());
    ASSERT_EQ(m.bezierPathInfos().last()->size(), 3);
    EXPECT_EQ(m.bezierPathInfos().last()->first().drawPoint, QPointF(20, 10));

    // Press, drag once, release: the drag and the release.
    drag({{0, 0}, {5, 5}, {9, 9}});
    EXPECT_EQ(m.bezierPathInfos().last()->size(), 2);
    // A click: one sample at the release.
    drag({{50, 50}, {51, 50}});
    ASSERT_EQ(m.bezierPathInfos().last()->size(), 1);
    EXPECT_EQ(m.bezierPathInfos().last()->first().drawPoint, QPointF(51, 50));
}

TEST(PenSmoothing, PathsAgainstComputedPoints)
{
    double w = 0;
    QColor c;
    using E = QPainterPath::ElementType;
    // Up to four samples: straight lines from the first (the line to the
    // first point itself has no length and is not kept).
    QList<Element> e = elements(KTHandwritingPenLayoutViewModel::strokePath(stroke({{0, 0}, {10, 0}, {10, 10}}), &w, &c));
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0].type, E::MoveToElement);
    EXPECT_EQ(e[0].point, QPointF(0, 0));
    EXPECT_EQ(e[1].point, QPointF(10, 0));
    EXPECT_EQ(e[2].point, QPointF(10, 10));

    // Five samples: a curve from 1 to the midpoint of 3 and 5 (controls 2
    // and 3), then a line from that midpoint to 5.
    const QList<QPointF> five = {{0, 0}, {10, 0}, {20, 10}, {30, 30}, {40, 20}};
    KTHandwritingPenStroke s5 = stroke(five);
    s5[3].lineWidth = 7; // the fourth sample gives the width
    e = elements(KTHandwritingPenLayoutViewModel::strokePath(s5, &w, &c));
    ASSERT_EQ(e.size(), 6);
    EXPECT_EQ(e[0].point, QPointF(0, 0));
    EXPECT_EQ(e[1].type, E::CurveToElement);
    EXPECT_EQ(e[1].point, QPointF(10, 0));
    EXPECT_EQ(e[2].point, QPointF(20, 10));
    EXPECT_EQ(e[3].point, QPointF(30, 15));
    EXPECT_EQ(e[4].type, E::MoveToElement);
    EXPECT_EQ(e[4].point, QPointF(30, 15));
    EXPECT_EQ(e[5].point, QPointF(40, 20));
    EXPECT_EQ(w, 7);

    // Six samples: the same curve, then a line to the sixth.
    e = elements(KTHandwritingPenLayoutViewModel::strokePath(stroke(five + QList<QPointF>{{50, 0}}), &w, &c));
    ASSERT_EQ(e.size(), 6);
    EXPECT_EQ(e[3].point, QPointF(30, 15));
    EXPECT_EQ(e[5].point, QPointF(50, 0));

    // Eight samples: a second curve from the junction to the midpoint of
    // samples 6 and 8, with samples 5 and 6 as controls.
    const QList<QPointF> eight = five + QList<QPointF>{{50, 0}, {60, 10}, {70, 40}};
    e = elements(KTHandwritingPenLayoutViewModel::strokePath(stroke(eight), &w, &c));
    ASSERT_EQ(e.size(), 10);
    EXPECT_EQ(e[4].point, QPointF(30, 15));
    EXPECT_EQ(e[5].point, QPointF(40, 20));
    EXPECT_EQ(e[6].point, QPointF(50, 0));
    EXPECT_EQ(e[7].point, QPointF(60, 20));
    EXPECT_EQ(e[9].point, QPointF(70, 40));
}

// The same stroke drawn right, left, down and up has the same box: the
// right and bottom edges must not start at zero.
TEST_F(Pen, BoundingBoxInAllFourDirections)
{
    struct Case {
        const char *name;
        QList<QPointF> points;
    };
    const Case cases[] = {
        {"right", {{100, 50}, {150, 65}, {200, 80}}},
        {"left", {{200, 80}, {150, 65}, {100, 50}}},
        {"down", {{100, 50}, {150, 65}, {200, 80}}},
        {"up", {{200, 80}, {150, 65}, {100, 50}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        KTHandwritingPenLayoutViewController pen(&r);
        pen.view()->resize(800, 600);
        pen.model().setCurrentPenWidth(10);
        pen.mouseDown(c.points[0]);
        pen.mouseDragged(c.points[0]);
        pen.mouseDragged(c.points[1]);
        pen.mouseUp(c.points[2]);
        EXPECT_EQ(pen.layoutViewImageRect(), QRectF(95, 45, 110, 40));
        const QImage image = pen.createLayoutViewImage();
        const double m = KTHandwritingPenUtil::penImageMagnification();
        EXPECT_EQ(image.size(), QSize(int(110 * m), int(40 * m)));
    }
    // Strokes left of and above the origin too.
    Recorder r;
    KTHandwritingPenLayoutViewController pen(&r);
    pen.view()->resize(800, 600);
    pen.mouseDown({-30, -20});
    pen.mouseDragged({-30, -20});
    pen.mouseUp({-10, -5});
    EXPECT_EQ(pen.layoutViewImageRect(), QRectF(-30.5, -20.5, 21, 16));
}

TEST_F(Pen, DotAndEndWithoutDrawing)
{
    controller.didClickEndButton();
    EXPECT_EQ(recorder.ended, 1);
    EXPECT_TRUE(recorder.image.isNull());

    controller.model().setCurrentPenWidth(4);
    controller.model().setCurrentPenColor(Qt::red);
    drag({{100, 100}, {100, 100}});
    const QImage dot = controller.createLayoutViewImage();
    const double m = KTHandwritingPenUtil::penImageMagnification();
    ASSERT_EQ(dot.size(), QSize(int(4 * m), int(4 * m)));
    EXPECT_EQ(dot.pixelColor(dot.width() / 2, dot.height() / 2).rgba(), QColor(Qt::red).rgba());
    EXPECT_EQ(dot.pixelColor(0, 0).alpha(), 0);

    // Samples all outside the overlay: no picture.
    Recorder r;
    KTHandwritingPenLayoutViewController outside(&r);
    outside.view()->resize(100, 100);
    outside.mouseDown({500, 500});
    outside.mouseUp({600, 600});
    EXPECT_TRUE(outside.createLayoutViewImage().isNull());
}

TEST_F(Pen, UndoRedoOfStrokesAndReset)
{
    KTHandwritingPenLayoutViewModel &m = controller.model();
    vp::UndoManager *um = controller.handwritingPenUndoManager();
    drag({{0, 0}, {10, 10}, {20, 20}});
    controller.model().setCurrentPenWidth(5);
    drag({{30, 0}, {40, 10}, {50, 20}});
    ASSERT_EQ(m.bezierPathInfos().size(), 2);
    // The width changed between strokes: the first keeps its own.
    EXPECT_EQ(m.bezierPathInfos().first()->first().lineWidth, 1);
    const KTHandwritingPenStrokeRef second = m.bezierPathInfos().last();
    um->undo();
    ASSERT_EQ(m.bezierPathInfos().size(), 1);
    um->redo();
    ASSERT_EQ(m.bezierPathInfos().size(), 2);
    EXPECT_EQ(m.bezierPathInfos().last(), second);

    // Reset, Reset again (no step), one Undo brings both back.
    controller.didClickResetButton();
    um->processEndOfEvent();
    controller.didClickResetButton();
    um->processEndOfEvent();
    EXPECT_TRUE(m.bezierPathInfos().isEmpty());
    um->undo();
    EXPECT_EQ(m.bezierPathInfos().size(), 2);
    um->redo();
    EXPECT_TRUE(m.bezierPathInfos().isEmpty());
}

TEST_F(Pen, OverlayShowsTheStrokesAfterUndoRedoAndZoom)
{
    // The overlay keeps a drawing of the earlier strokes; it must follow
    // every change of the stroke list and of the canvas transform.
    auto inkAt = [this](QPoint p) { return controller.view()->grab().toImage().pixelColor(p).alpha() > 0; };
    drag({{100, 100}, {110, 100}, {120, 100}, {130, 100}});
    drag({{100, 300}, {110, 300}, {120, 300}, {130, 300}});
    drag({{100, 500}, {110, 500}, {120, 500}, {130, 500}});
    EXPECT_TRUE(inkAt({115, 100}) && inkAt({115, 300}) && inkAt({115, 500}));
    vp::UndoManager *undo = controller.handwritingPenUndoManager();
    undo->processEndOfEvent();
    undo->undo();
    EXPECT_TRUE(inkAt({115, 100}) && inkAt({115, 300}));
    EXPECT_FALSE(inkAt({115, 500}));
    undo->undo();
    EXPECT_FALSE(inkAt({115, 300}));
    undo->redo();
    EXPECT_TRUE(inkAt({115, 300}));
    controller.view()->setCanvasTransform([] { return QTransform::fromScale(2, 2); });
    EXPECT_TRUE(inkAt({230, 200}));
    EXPECT_FALSE(inkAt({115, 100}));
}

TEST_F(Pen, OverlayFollowsAScrollOfTheCanvas)
{
    auto inkAt = [this](QPoint p) { return controller.view()->grab().toImage().pixelColor(p).alpha() > 0; };
    drag({{100, 100}, {110, 100}, {120, 100}, {130, 100}});
    drag({{300, 300}, {310, 300}, {320, 300}, {330, 300}});
    EXPECT_TRUE(inkAt({115, 100}));
    // Scrolled by (-40, -30), then zoomed by 2 around that.
    controller.view()->setCanvasTransform([] { return QTransform::fromTranslate(-40, -30); });
    EXPECT_TRUE(inkAt({75, 70}) && inkAt({275, 270}));
    EXPECT_FALSE(inkAt({115, 100}));
    controller.view()->setCanvasTransform([] { return QTransform::fromScale(2, 2) * QTransform::fromTranslate(-40, -30); });
    EXPECT_TRUE(inkAt({190, 170}));
    EXPECT_FALSE(inkAt({75, 70}));
}
