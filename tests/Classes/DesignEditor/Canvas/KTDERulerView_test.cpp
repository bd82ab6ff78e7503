// Guides dragged out of, along and off the rulers, and the ruler echo of a move.
#include "CanvasTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDERulerMarkers.h"
#include "Classes/DesignEditor/Canvas/KTDERulerView.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"

namespace {

// Sends mouse events straight to the horizontal ruler and checks the guides in the canvas's
// rulerMarkers(), the drawn pixels and the echo rectangle. The helpers take an x of the sheet and
// a y of the ruler widget; the y decides whether a drag ends on the ruler, in the canvas or
// outside.
class RulerTest : public CanvasFixture {
protected:
    KTDERulerView *ruler = nullptr;
    void SetUp() override
    {
        CanvasFixture::SetUp();
        scroll->setRulersVisible(true);
        // The pending layout has to run first, or the ruler would have no final position for at()
        // to map to.
        QCoreApplication::processEvents();
        ruler = scroll->horizontalRuler();
    }
    // A point of the horizontal ruler's widget above the sheet x, at height y
    // (negative: outside the ruler, positive beyond its thickness: the canvas).
    QPointF at(double sheetX, double y) const
    {
        // Going through global coordinates takes in the sheet's offset within the window, so the
        // tests can name sheet positions.
        const QPointF inCanvas = canvas->mapFromCanvas(QPointF(sheetX, 0));
        const QPointF global = canvas->mapToGlobal(inCanvas);
        return QPointF(ruler->mapFromGlobal(global).x(), y);
    }
    void send(QEvent::Type type, QPointF p)
    {
        // As in real Qt events, a move names no button of its own but reports the left one as
        // held, and a release reports none as held.
        QMouseEvent e(type, p, ruler->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ruler, &e);
    }
    void dragOnRuler(QPointF from, QPointF to)
    {
        send(QEvent::MouseButtonPress, from);
        send(QEvent::MouseMove, to);
        send(QEvent::MouseButtonRelease, to);
    }
};

TEST_F(RulerTest, ClickAddsNothingDragAddsMovesAndRemoves)
{
    ASSERT_TRUE(ruler->isVisible());
    send(QEvent::MouseButtonPress, at(50, 10));
    send(QEvent::MouseButtonRelease, at(50, 10));
    EXPECT_TRUE(canvas->rulerMarkers()->horizMarkers().isEmpty());
    // Out of the ruler into the canvas.
    dragOnRuler(at(20, 10), at(80, 60));
    ASSERT_EQ(canvas->rulerMarkers()->horizMarkers().size(), 1);
    EXPECT_NEAR(canvas->rulerMarkers()->horizMarkers().first(), 80, 1.0);
    // Along the ruler.
    dragOnRuler(at(80, 15), at(120, 15));
    // The press at 80 picked up the guide already there, so the count stays at one.
    ASSERT_EQ(canvas->rulerMarkers()->horizMarkers().size(), 1);
    EXPECT_NEAR(canvas->rulerMarkers()->horizMarkers().first(), 120, 1.0);
    // Off the ruler.
    dragOnRuler(at(120, 15), at(120, -30));
    EXPECT_TRUE(canvas->rulerMarkers()->horizMarkers().isEmpty());
}

TEST_F(RulerTest, MovingGuideIsNotDrawnOnTheCanvas)
{
    canvas->rulerMarkers()->addHorizMarker(100);
    // Looks for the guide's magenta at x 100, well below the rectangle of the ruler.
    auto probe = [&] {
        const QImage img = render();
        const QRgb c = img.pixel(px(QPointF(100, 300)));
        return qRed(c) > 200 && qBlue(c) > 200 && qGreen(c) < 80;
    };
    EXPECT_TRUE(probe());
    send(QEvent::MouseButtonPress, at(100, 15));
    send(QEvent::MouseMove, at(150, 15));
    EXPECT_FALSE(probe());
    send(QEvent::MouseButtonRelease, at(150, 15));
    // The guide now stands at 150, so x 100 stays empty after the release too.
    EXPECT_FALSE(probe());
}

TEST_F(RulerTest, MovesAreEchoedOnTheRulers)
{
    auto a = add<KTDERectangle>(QRectF(20, 20, 40, 40));
    controller()->selectGraphic(a.get());
    press(QPointF(30, 30));
    moveTo(QPointF(50, 30), Qt::MetaModifier);
    // A drag from x 30 to 50 moves the left edge from 20 to 40.
    EXPECT_NEAR(canvas->itemHost().rulerEchoRect().left(), 40, 1e-6);
    release(QPointF(50, 30));
    EXPECT_TRUE(canvas->itemHost().rulerEchoRect().isNull());
}

} // namespace
