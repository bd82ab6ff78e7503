// Zoom of the canvas's scroll view: the step list, snapping a factor to a
// step, fit to window, and the zoom-in and zoom-out commands.
#include "CanvasTestSupport.h"

namespace {

using ZoomTest = CanvasFixture;

// Sets zoom factors on the scroll view and reads back what it stored. Three ways in are covered:
// setScaleFactor() with or without snapping, the zoom commands that walk the step list, and pinch
// gestures, which set free factors between the lowest and highest step. Fit mode is a stored
// marker value, so the scale in use then comes from adjustedScaleFactor() and not from
// scaleFactor().
struct AdjustCase {
    double given, stored;
};

class ZoomAdjust : public ZoomTest, public ::testing::WithParamInterface<AdjustCase> {};

TEST_P(ZoomAdjust, SnapsToTheFirstStepAtLeastNinetyNinePercent)
{
    // Starts from 2, which no case expects, so a call that changed nothing would fail.
    scroll->setScaleFactor(2);
    // The step chosen is the first one not below 99 percent of the factor: 1.26 gives 1.2474 and
    // lands on 1.25, while 1.27 gives 1.2573 and goes on to 1.5.
    scroll->setScaleFactor(GetParam().given, true);
    EXPECT_DOUBLE_EQ(scroll->scaleFactor(), GetParam().stored);
}

// Past the last step the factor is the list's fit entry, never a scale of 999.
INSTANTIATE_TEST_SUITE_P(Factors, ZoomAdjust,
                         ::testing::Values(AdjustCase{0.74, 0.75}, AdjustCase{1.26, 1.25}, AdjustCase{1.27, 1.5},
                                           AdjustCase{0.3, 0.5}, AdjustCase{4.04, 4},
                                           AdjustCase{4.1, KTDEScrollView::FitToWindow}));

TEST_F(ZoomTest, FitModeScalesTheSheetIntoTheWindow)
{
    scroll->setScaleFactor(0);
    EXPECT_EQ(scroll->scaleFactor(), KTDEScrollView::FitToWindow);
    // The fit leaves a margin of 15 units on each side, and the smaller of the two ratios wins so
    // that both directions fit.
    const QRectF grown = canvas->layoutRect().adjusted(-15, -15, 15, 15);
    const QSize vp = scroll->viewport()->size();
    const double want = std::min(vp.width() / grown.width(), vp.height() / grown.height());
    EXPECT_NEAR(scroll->adjustedScaleFactor(), want, 1e-9);
    EXPECT_LT(scroll->adjustedScaleFactor(), 999);
    // The whole sheet is visible.
    EXPECT_TRUE(QRectF(scroll->viewport()->rect()).contains(canvas->canvasTransform().mapRect(canvas->layoutRect())));
}

TEST_F(ZoomTest, ZoomCommandsStepThroughTheList)
{
    scroll->setScaleFactor(1);
    scroll->zoomIn();
    EXPECT_EQ(scroll->scaleFactor(), 1.25);
    // More calls than there are steps, to show that the commands stop at the end of the list.
    for (int i = 0; i < 10; ++i)
        scroll->zoomIn();
    EXPECT_EQ(scroll->scaleFactor(), 4);
    EXPECT_FALSE(scroll->availableZoomOut());
    for (int i = 0; i < 10; ++i)
        scroll->zoomOut();
    EXPECT_EQ(scroll->scaleFactor(), 0.5);
    EXPECT_FALSE(scroll->availableZoomIn());
    EXPECT_TRUE(scroll->availableZoomOut());
    // From a free factor the next step up and down.
    scroll->setScaleFactorForGesture(1.1);
    scroll->zoomIn();
    EXPECT_EQ(scroll->scaleFactor(), 1.25);
    scroll->setScaleFactorForGesture(1.1);
    scroll->zoomOut();
    EXPECT_EQ(scroll->scaleFactor(), 1);
}

TEST_F(ZoomTest, GestureFactorsStayWithinTheSteps)
{
    // Gestures are not snapped, but they are held between 0.5 and 4.
    scroll->setScaleFactorForGesture(9);
    EXPECT_EQ(scroll->scaleFactor(), 4);
    scroll->setScaleFactorForGesture(0.1);
    EXPECT_EQ(scroll->scaleFactor(), 0.5);
}

TEST_F(ZoomTest, ShortPinchEndsOnTheNextStep)
{
    scroll->setScaleFactor(1);
    // The amounts add up, the one given at the start included: 1 + 0.05 + 0.05 = 1.1. The end of
    // this short pinch then moves on to the next step in its direction.
    scroll->gestureStateBegin(0.05);
    scroll->gestureStateChanged(0.05);
    EXPECT_NEAR(scroll->scaleFactor(), 1.1, 1e-9);
    scroll->gestureStateEnded(0);
    EXPECT_EQ(scroll->scaleFactor(), 1.25);
    // A long pinch stays where it ended.
    scroll->gestureStateBegin(-0.01);
    for (int i = 0; i < 5; ++i)
        scroll->gestureStateChanged(-0.02);
    scroll->gestureStateEnded(0);
    // The start gives -0.01 and the five changes -0.1 together, so 1.25 ends at 1.14 without
    // snapping.
    EXPECT_NEAR(scroll->scaleFactor(), 1.25 - 0.01 - 0.1, 1e-9);
    // In fit mode pinching does nothing.
    scroll->setScaleFactor(0);
    scroll->gestureStateBegin(0.5);
    scroll->gestureStateEnded(0);
    EXPECT_EQ(scroll->scaleFactor(), KTDEScrollView::FitToWindow);
    EXPECT_EQ(KTDEScrollView::nextZoomInValue(4), 4);
    EXPECT_EQ(KTDEScrollView::nextZoomOutValue(0.75), 0.5);
}

TEST_F(ZoomTest, ZoomKeepsMouseHitsOnTheSameSheetPoint)
{
    for (double f : {0.5, 1.0, 2.0, 4.0}) {
        scroll->setScaleFactor(f);
        const QPointF sheetPoint(30, 40);
        EXPECT_NEAR(QLineF(canvas->mapToCanvas(canvas->mapFromCanvas(sheetPoint)), sheetPoint).length(), 0, 1e-9);
        // Outside fit mode the scale in use is the stored factor itself.
        EXPECT_EQ(canvas->adjustedScaleFactor(), f);
    }
}

TEST_F(ZoomTest, CanvasGrowsSymmetricallyForItemsOutsideTheSheet)
{
    const QRectF sheet = canvas->layoutRect();
    const QRectF before = canvas->prv_minRect();
    EXPECT_EQ(before, sheet.adjusted(-15, -15, 15, 15));
    auto r = std::make_shared<KTDEObject>();
    r->setBounds(QRectF(sheet.right() + 10, 10, 40, 10));
    doc->insertGraphicAtIndex(r, 0);
    const QRectF after = canvas->prv_minRect();
    // The item ends 50 units right of the sheet, 35 beyond the margin of 15. The left side grows
    // by the same 35, although nothing lies there, which keeps the sheet centred.
    EXPECT_NEAR(after.right() - before.right(), 35, 1e-9);
    EXPECT_NEAR(before.left() - after.left(), 35, 1e-9);
}

} // namespace
