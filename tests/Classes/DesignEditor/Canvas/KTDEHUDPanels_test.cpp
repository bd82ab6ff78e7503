// The floating item panels: which item gets which panel, the corner
// counts, the mask panel's size, angle and aspect presets, the pen panel.
#include "CanvasTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEHUDPanelPresenter.h"
#include "Classes/DesignEditor/Canvas/KTDEMaskHUDPanelController.h"
#include "Classes/DesignEditor/Canvas/KTDEPolygonHUDPanelController.h"
#include "Classes/DesignEditor/Items/KTDECircle.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPolygon.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDEStar.h"

#include <QLineEdit>
#include <QSlider>

namespace {

// Builds small documents and checks the panel controllers in two ways. The first tests ask the
// fixture's own factory for a controller and call its change methods directly; the last two select
// items on the canvas, read the controller from hudPanelPresenter() and move its sliders, so the
// signal path is covered as well. A factory keeps one controller per panel kind and points it at
// the item last asked for, so an earlier controller pointer follows the newest item. The closed
// state of the pen panel is static and outlives a single test.
class HUDTest : public CanvasFixture {
protected:
    KTDEItemHUDPanelFactory factory;
    // Puts a picture and a mask shape into a new group and inserts the group into the document.
    // Without a shape the mask is a circle, which matters because the kind of mask decides which
    // panel the group gets.
    std::shared_ptr<KTDEMaskGroup> maskGroup(QRectF mask, QRectF picture,
                                             std::shared_ptr<KTDEPathObject> shape = nullptr)
    {
        auto g = std::make_shared<KTDEMaskGroup>();
        auto img = std::make_shared<KTDEImage>();
        img->setBounds(picture);
        // The image is as many pixels wide and high as the picture rectangle, cut to whole
        // numbers, so a 120 by 80 rectangle gets a 120 by 80 image.
        QImage pixels(int(picture.width()), int(picture.height()), QImage::Format_RGB32);
        pixels.fill(Qt::green);
        img->setImage(pixels);
        if (!shape)
            shape = std::make_shared<KTDECircle>();
        // The mask rectangle replaces the bounds of a shape passed in, so callers can hand over a
        // freshly made KTDEPolygon without sizing it.
        shape->setBounds(mask);
        g->setImageObject(img);
        g->setMaskObject(shape);
        doc->insertGraphicAtIndex(g, 0);
        return g;
    }
};

TEST_F(HUDTest, PanelKindsByItem)
{
    auto poly = add<KTDEPolygon>(QRectF(0, 0, 40, 40));
    auto star = add<KTDEStar>(QRectF(0, 0, 40, 40));
    auto rect = add<KTDERectangle>(QRectF(0, 0, 40, 40));
    // No item and an item without a panel both give null, so callers have to test the result.
    EXPECT_EQ(factory.hudController(nullptr), nullptr);
    EXPECT_EQ(factory.hudController(rect.get()), nullptr);
    auto *pc = dynamic_cast<KTDEPolygonHUDPanelController *>(factory.hudController(poly.get()));
    ASSERT_TRUE(pc);
    EXPECT_EQ(pc->slider()->minimum(), 3);
    EXPECT_EQ(pc->slider()->maximum(), 6);
    // One controller per kind, reused.
    EXPECT_EQ(factory.hudController(star.get()), pc);
    // Asking for the star switched the shared controller over: the slider's upper limit went from
    // 6 to 20, and the 7 set next goes to the star. It would be out of range for the polygon.
    EXPECT_EQ(pc->slider()->maximum(), 20);
    pc->polygonNumberChanged(7);
    EXPECT_EQ(star->polygonNumber(), 7);
    auto round = maskGroup(QRectF(0, 0, 50, 50), QRectF(0, 0, 60, 60));
    auto polyMask = maskGroup(QRectF(0, 0, 50, 50), QRectF(0, 0, 60, 60), std::make_shared<KTDEPolygon>());
    // The key comes from the mask shape inside the group, not from the group's own class: a circle
    // gives the general mask panel, a polygon the one that also handles corners.
    EXPECT_EQ(KTDEItemHUDPanelFactory::prv_keyStringForItem(round.get()), "KTDEHUDPanelKeyMask");
    EXPECT_EQ(KTDEItemHUDPanelFactory::prv_keyStringForItem(polyMask.get()), "KTDEHUDPanelKeyMaskPolygon");
    EXPECT_TRUE(dynamic_cast<KTDEPolygonMaskHUDPanelController *>(factory.hudController(polyMask.get())));
}

TEST_F(HUDTest, AspectPresetsKeepAreaAndCentre)
{
    // The preset keeps the area: 90 by 40 is 3600, and at 16 to 9 that area becomes 80 by 45. The
    // centre stays at (10 + 45, 20 + 20) = (55, 40).
    const QRectF r = KTDEMaskHUDPanelController::rectForAspectTag(QRectF(10, 20, 90, 40), 4);
    EXPECT_NEAR(r.width(), 80, 1e-9);
    EXPECT_NEAR(r.height(), 45, 1e-9);
    EXPECT_NEAR(r.center().x(), 55, 1e-9);
    EXPECT_NEAR(r.center().y(), 40, 1e-9);
    // Tag 0 stands for no preset and gives the rectangle back unchanged.
    EXPECT_EQ(KTDEMaskHUDPanelController::rectForAspectTag(QRectF(0, 0, 9, 4), 0), QRectF(0, 0, 9, 4));
}

TEST_F(HUDTest, PictureAngleRunsTheOtherWayOnTheSlider)
{
    // The slider shows the negated angle brought back into its range: 30 becomes -30, and 200
    // becomes -200 + 360 = 160. The way back to the item gives an angle from 0 up, so 45 becomes
    // 360 - 45 = 315.
    EXPECT_EQ(KTDEMaskHUDPanelController::prv_imageAngleToSlider(30), -30);
    EXPECT_EQ(KTDEMaskHUDPanelController::prv_imageAngleToSlider(200), 160);
    EXPECT_EQ(KTDEMaskHUDPanelController::prv_imageAngleToItem(45), 315);
    EXPECT_EQ(KTDEMaskHUDPanelController::prv_imageAngleToItem(-30), 30);
    auto g = maskGroup(QRectF(0, 0, 100, 60), QRectF(0, 0, 120, 80));
    g->imageObject()->setBoundsRotation(30);
    auto *mc = dynamic_cast<KTDEMaskHUDPanelController *>(factory.hudController(g.get(), canvas));
    ASSERT_TRUE(mc);
    // Slider and text field differ in sign on purpose: the slider runs the other way, while the
    // field shows the picture's own angle.
    EXPECT_EQ(mc->imageAngleSlider()->value(), -30);
    EXPECT_EQ(mc->imageAngleField()->text(), "30.0");
    mc->imageAngleChanged(45);
    EXPECT_NEAR(g->imageObject()->angle(), 315, 1e-9);
}

TEST_F(HUDTest, SizeSliderScalesThePictureAboutItsCentre)
{
    auto g = maskGroup(QRectF(0, 0, 100, 60), QRectF(0, 0, 120, 80));
    auto *mc = dynamic_cast<KTDEMaskHUDPanelController *>(factory.hudController(g.get(), canvas));
    ASSERT_TRUE(mc);
    // The slider's value is the width of the picture. Setting 50 scales the height by the same
    // factor, 50 / 120, so 80 becomes about 33.3.
    EXPECT_EQ(mc->imageSizeSlider()->value(), 120);
    const QPointF centre = g->imageObject()->bounds().center();
    mc->imageSizeChanged(50);
    EXPECT_NEAR(g->imageObject()->bounds().width(), 50, 1e-6);
    EXPECT_NEAR(g->imageObject()->bounds().height(), 50 * 80 / 120.0, 1e-6);
    EXPECT_NEAR(g->imageObject()->bounds().center().x(), centre.x(), 1e-6);
    EXPECT_NEAR(g->imageObject()->bounds().center().y(), centre.y(), 1e-6);
}

TEST_F(HUDTest, PenPanelStaysAwayOnceClosed)
{
    // The flag is static, so it is cleared first in case another test left it set, and cleared
    // again at the end for the tests that follow.
    KTDEBezierPathHUDPanelController::resetClosedByUser();
    KTDEBezierPathHUDPanelController *pen = factory.bezierPathHUDController();
    ASSERT_TRUE(pen->window());
    pen->window()->show();
    pen->window()->close();
    EXPECT_TRUE(KTDEBezierPathHUDPanelController::wasClosedByUser());
    // After the user closes the pen panel the factory still returns a controller, but one without
    // a window. Code that shows the panel must check window() for null.
    EXPECT_EQ(factory.bezierPathHUDController()->window(), nullptr);
    KTDEBezierPathHUDPanelController::resetClosedByUser();
}

TEST_F(HUDTest, PanelsNeverTakeTheKeyboard)
{
    auto poly = add<KTDEPolygon>(QRectF(0, 0, 40, 40));
    KTDEAbstractHUDPanelController *pc = factory.hudController(poly.get());
    ASSERT_TRUE(pc);
    EXPECT_FALSE(pc->window()->canBecomeKeyWindow());
}

} // namespace

namespace {

// The canvas shows the panel of its only selected item under it; the user
// changes the item through the panel's controls.
TEST_F(HUDTest, SelectingAPolygonShowsItsPanelBelowIt)
{
    auto poly = add<KTDEPolygon>(QRectF(40, 40, 80, 80));
    auto rect = add<KTDERectangle>(QRectF(200, 40, 40, 40));
    controller()->selectGraphic(poly.get());
    auto *pc = dynamic_cast<KTDEPolygonHUDPanelController *>(canvas->hudPanelPresenter()->currentController());
    ASSERT_TRUE(pc);
    ASSERT_TRUE(pc->window());
    EXPECT_TRUE(pc->window()->isVisible());
    const QRectF r = canvas->itemHost().widgetRectForSheetRect(poly->outerBounds());
    // The panel's top edge lies 40 pixels below the item's outer bounds. The bounds go from sheet
    // to widget coordinates, are cut to a whole pixel and only then mapped to the screen.
    EXPECT_EQ(pc->window()->y(), canvas->mapToGlobal(QPoint(0, int(r.bottom()) + 40)).y());
    // The slider changes the number of corners, undoably.
    pc->slider()->setValue(5);
    EXPECT_EQ(poly->polygonNumber(), 5);
    // Two selected items have no panel; neither has a rectangle.
    controller()->selectGraphic(rect.get());
    EXPECT_EQ(canvas->hudPanelPresenter()->currentController(), nullptr);
    // The controller outlives the change of selection and only its window is hidden, so pc can
    // still be used here and below.
    EXPECT_FALSE(pc->window()->isVisible());
    // A locked polygon hides its panel.
    controller()->clearSelection();
    // The lock is set while nothing is selected, so it is the selection that follows which has to
    // notice it.
    poly->setLocked(true);
    controller()->selectGraphic(poly.get());
    EXPECT_FALSE(pc->window()->isVisible());
}

TEST_F(HUDTest, SelectingAMaskGroupShowsTheMaskPanel)
{
    auto g = maskGroup(QRectF(40, 40, 100, 60), QRectF(40, 40, 120, 90));
    controller()->selectGraphic(g.get());
    auto *mc = dynamic_cast<KTDEMaskHUDPanelController *>(canvas->hudPanelPresenter()->currentController());
    ASSERT_TRUE(mc);
    EXPECT_TRUE(mc->window()->isVisible());
    // Moving the slider itself takes the signal path to the picture, which ends at 360 - 45 = 315.
    mc->imageAngleSlider()->setValue(45);
    EXPECT_NEAR(g->imageObject()->angle(), 315, 1e-6);
}

} // namespace
