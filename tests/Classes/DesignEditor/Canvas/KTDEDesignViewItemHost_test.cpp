// The canvas as its items and inspectors see it: the view a design hands out
// is the canvas's item host, it answers for the canvas, and every notice the
// canvas posts comes from it, so that whoever holds an item's view hears it.
#include "CanvasTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignViewTextFormat.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <functional>

namespace {

class ItemHostTest : public CanvasFixture {};

TEST_F(ItemHostTest, AnItemsViewIsTheCanvasItemHostAndAnswersForTheCanvas)
{
    auto a = add<KTDERectangle>(QRectF(10, 10, 40, 30));
    KTDEDesignViewInterface *view = a->link().designView();
    ASSERT_EQ(view, &canvas->itemHost());
    EXPECT_EQ(view->drawDocument(), doc.get());
    EXPECT_EQ(view->adjustedScaleFactor(), canvas->adjustedScaleFactor());
    controller()->selectGraphic(a.get());
    EXPECT_EQ(view->selectedGraphics(), (QList<KTDEObject *>{a.get()}));
    view->deselectGraphic(a.get());
    EXPECT_TRUE(controller()->selectedGraphics().isEmpty());
    view->startPenToolWithItem(nullptr);
    EXPECT_TRUE(canvas->tools().isPenToolMode());
    EXPECT_TRUE(view->isPenToolMode());
    view->endPenTool();
    EXPECT_FALSE(canvas->tools().isPenToolMode());
    // Its sheet rectangles land where the canvas draws them.
    const QRectF sheet(20, 30, 40, 10);
    EXPECT_EQ(view->widgetRectForSheetRect(sheet), canvas->canvasTransform().mapRect(sheet));
}

TEST_F(ItemHostTest, EveryCanvasNoticeComesFromTheViewItsItemsHold)
{
    auto box = add<KTDERectangle>(QRectF(10, 10, 40, 30));
    auto text = add<KTDETextArea>(QRectF(20, 120, 120, 40));
    vp::TextAttributes attributes;
    attributes.font = vp::Font::systemFont(10);
    text->setContents(vp::AttributedString(QStringLiteral("年賀"), attributes));
    const void *sender = box->link().designView();
    ASSERT_TRUE(sender);
    struct Case {
        const char *name;
        std::function<void()> trigger;
    };
    const Case cases[] = {
        {KTDEDesignItemController::SelectionDidChangeNotification, [&] { controller()->selectGraphic(box.get()); }},
        {KTDEDesignViewMouse::GraphicsDidMoveNotification, [&] { drag(QPointF(30, 25), QPointF(60, 45)); }},
        {KTDEDesignViewTools::PenToolModeDidStartNotification, [&] { canvas->tools().startPenTool(); }},
        {KTDEDesignViewTools::PenToolModeDidEndNotification, [&] { canvas->tools().endPenTool(); }},
        {KTDEDesignViewTextFormat::FontAttributesWillChangeNotification,
         [&] {
             controller()->clearSelection();
             controller()->selectGraphic(text.get());
             canvas->textFormat().changeAttributes([](vp::TextAttributes x) {
                 x.foregroundColor = vp::Color::fromRGB(0, 0, 1);
                 return x;
             });
         }},
    };
    for (const Case &c : cases) {
        int heard = 0;
        vp::ScopedObserver observer(QString::fromLatin1(c.name), sender, [&](const vp::Notification &) { ++heard; });
        c.trigger();
        EXPECT_GE(heard, 1) << c.name;
    }
}

// The mask group watches its view's selection while it is edited: once the
// selection holds more than the group, its edit ends.
TEST_F(ItemHostTest, AMaskGroupsEditEndsWhenTheSelectionMovesOn)
{
    auto pic = add<KTDEImage>(QRectF(20, 20, pt(60), pt(40)));
    auto other = add<KTDERectangle>(QRectF(200, 300, 40, 30));
    controller()->selectGraphic(pic.get());
    canvas->masks().addMaskGraphicOfClass("KTDECircle");
    auto *group = dynamic_cast<KTDEMaskGroup *>(doc->graphics().first().get());
    ASSERT_TRUE(group);
    canvas->editing().startEditingGraphicWithEvent(group, nullptr);
    ASSERT_EQ(canvas->editing().editingGraphic(), group);
    controller()->selectGraphic(other.get());
    EXPECT_EQ(canvas->editing().editingGraphic(), nullptr);
    EXPECT_FALSE(group->state().isEditing());
}

} // namespace
