// The shape inspector in the settings area of a real design window.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTextFormat.h"
#include "Classes/DesignEditor/Inspector/KTDEShapeInspectorController.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Classes/Util/KTColorWell.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/Color.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace printtest;

namespace {

// Puts shapes into a design, selects them and works the inspector that the selection brings up,
// then reads the result back from the shapes and from the controls. selectShapes turns the
// selection into the shape inspector or null, so the tests assert on it before touching a control.
// enterWidth plays a user typing into the width box and pressing Return. Values run both ways: a
// stored width or colour has to show in the control, and a change in the control has to reach the
// selected shapes. The fixture's design and window are shared by the steps of a test, so undo
// history is cleared where a step is to be judged alone.
class ShapeInspector : public InspectorWindowTest {
protected:
    KTDEShapeInspectorController *selectShapes(const QList<KTDEObject *> &items)
    {
        return qobject_cast<KTDEShapeInspectorController *>(select(items));
    }
    static void enterWidth(QComboBox *box, const QString &text)
    {
        // setText alone does not count as user input in Qt, so the Return key is what commits the
        // text. The focus comes first, as it would for a user.
        box->lineEdit()->setFocus();
        box->lineEdit()->setText(text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
};

} // namespace

TEST_F(ShapeInspector, LineWidthInMillimetresBothWays)
{
    auto rect = add<KTDERectangle>(QRectF(10, 10, 50, 40));
    // The style keeps points while the box shows millimetres: 0.5 mm is stored as about 1.417
    // points and has to read back as exactly "0.5".
    rect->style().setStrokeLineWidth(KTDEUtil::convertPoint(0.5));
    KTDEShapeInspectorController *inspector = selectShapes({rect.get()});
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->lineWidthComboBox()->currentText(), QStringLiteral("0.5"));
    vp::UndoManager *um = design->undoManager();
    um->removeAllActions();
    // The digit is full-width, as a Japanese input method produces it, and has to be read as a
    // plain 2, giving 2 * 72 / 25.4, about 5.669 points.
    enterWidth(inspector->lineWidthComboBox(), QStringLiteral("２"));
    EXPECT_DOUBLE_EQ(rect->style().strokeLineWidth(), 2 * 72 / 25.4);
    EXPECT_EQ(um->undoActionName(), vp::localizedString(QStringLiteral("Set Line Width"), QStringLiteral("UndoStrings")));
    // Below 0.1 mm, negative, or not a number: the width stays.
    for (const QString &bad : {QStringLiteral("0.05"), QStringLiteral("-1"), QStringLiteral("x")}) {
        enterWidth(inspector->lineWidthComboBox(), bad);
        EXPECT_DOUBLE_EQ(rect->style().strokeLineWidth(), 2 * 72 / 25.4) << bad.toStdString();
        EXPECT_EQ(inspector->lineWidthComboBox()->currentText(), QStringLiteral("2"));
    }
    // One undo leads straight back to 0.5 mm, so the three refused entries have left no steps of
    // their own on top of the accepted one.
    um->undo();
    EXPECT_DOUBLE_EQ(rect->style().strokeLineWidth(), KTDEUtil::convertPoint(0.5));
}

TEST_F(ShapeInspector, ALineAndARectangleTakeNoFillAndShareColours)
{
    auto rect = add<KTDERectangle>(QRectF(10, 10, 50, 40));
    auto line = add<KTDELine>(QRectF(10, 100, 50, 0));
    rect->style().setStrokeColor(KTDEMakeColor(vp::Color::fromRGB(1, 0, 0)));
    line->style().setStrokeColor(KTDEMakeColor(vp::Color::fromRGB(0, 0, 1)));
    // The rectangle starts without a stroke so that the colour change below can be seen to switch
    // the stroke on as well.
    rect->style().setDrawsStroke(false);
    KTDEShapeInspectorController *inspector = selectShapes({rect.get(), line.get()});
    ASSERT_TRUE(inspector);
    // A line in the selection is enough to disable the fill pop-up for the rectangle too, and the
    // entry shown is the one whose data is 0.
    EXPECT_FALSE(inspector->fillTypePopUpButton()->isEnabled());
    EXPECT_EQ(inspector->fillTypePopUpButton()->currentData().toLongLong(), 0);
    EXPECT_EQ(inspector->lineColorWell()->color(), QColor(Qt::black)); // colours differ
    inspector->lineColorWell()->setColor(QColor(0, 128, 0));
    EXPECT_EQ(rect->style().strokeColor()->toQColor(), QColor(0, 128, 0));
    EXPECT_EQ(line->style().strokeColor()->toQColor(), QColor(0, 128, 0));
    EXPECT_TRUE(rect->style().drawsStroke());
}

TEST_F(ShapeInspector, MixedLockStatesLockAllInOneClick)
{
    auto a = add<KTDERectangle>(QRectF(10, 10, 50, 40));
    auto b = add<KTDERectangle>(QRectF(10, 100, 50, 40));
    a->setLocked(true);
    KTDEShapeInspectorController *inspector = selectShapes({a.get(), b.get()});
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->lockCheckBox()->checkState(), Qt::PartiallyChecked);
    // One lock set and one not gives the partial state. A click from there goes to checked, not
    // unchecked, so the shape that was already locked stays locked.
    inspector->lockCheckBox()->click();
    EXPECT_TRUE(a->state().isLocked());
    EXPECT_TRUE(b->state().isLocked());
    // Line type and style through the pop-ups, one step each.
    KTDEShapeInspectorController *again = selectShapes({b.get()});
    // A new selection of the same kind reuses the controller, so the pointer taken earlier is
    // still the one to work with.
    EXPECT_EQ(again, inspector);
    QComboBox *style = inspector->lineStylePopUpButton();
    style->setCurrentIndex(style->findData(qint64(KTDEPathObject::LineStyleDashed)));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it itself.
    emit style->activated(style->currentIndex());
    EXPECT_EQ(b->lineStyle(), KTDEPathObject::LineStyleDashed);
    // The first rectangle is no longer selected and keeps its solid line, while the second one
    // takes the dashes although it is locked.
    EXPECT_EQ(a->lineStyle(), KTDEPathObject::LineStyleSolid);
}

TEST_F(ShapeInspector, AMaskShapeIsEditedThroughItsGroup)
{
    auto picture = add<KTDEImage>(QRectF(10, 10, 80, 60));
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(Qt::red);
    picture->setImage(image);
    select({picture.get()});
    window->settingsArea().createMask(9);
    // Making the mask replaces the picture in the selection with one new group, which is fetched
    // from the canvas because createMask's result is not used here.
    const QList<KTDEObject *> made = window->canvas()->designItemController()->selectedGraphics();
    ASSERT_EQ(made.size(), 1);
    auto *group = dynamic_cast<KTDEMaskGroup *>(made.first());
    ASSERT_TRUE(group && group->maskObject());
    group->setMode(KTDEMaskGroup::ModeMask);
    KTDEShapeInspectorController *inspector = selectShapes({group});
    ASSERT_TRUE(inspector);
    // The group is what is selected, but the inspector works on the mask object inside it, so the
    // width typed below must land in that object's style.
    EXPECT_EQ(inspector->shapes().value(0), group->maskObject().get());
    // A mask shape takes no fill of its own; the lock box stays for it.
    EXPECT_TRUE(inspector->fillBox()->isHidden());
    EXPECT_FALSE(inspector->lockCheckBox()->isHidden());
    enterWidth(inspector->lineWidthComboBox(), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(group->maskObject()->style().strokeLineWidth(), KTDEUtil::convertPoint(1.5));
    EXPECT_EQ(inspector->lineWidthComboBox()->currentText(), QStringLiteral("1.5"));
}

TEST_F(ShapeInspector, AFontChangeOnTheCanvasLetsGoOfTheColourWells)
{
    auto rect = add<KTDERectangle>(QRectF(10, 10, 50, 40));
    KTDEShapeInspectorController *inspector = selectShapes({rect.get()});
    ASSERT_TRUE(inspector);
    inspector->lineColorWell()->activate(true);
    ASSERT_TRUE(inspector->lineColorWell()->isActive());
    // The canvas announces it as its item host.
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(KTDEDesignViewTextFormat::FontAttributesWillChangeNotification), &window->canvas()->itemHost());
    // No events are processed between posting and this check, so the well has to let go while the
    // notification is being delivered.
    EXPECT_FALSE(inspector->lineColorWell()->isActive());
    // The colour panel is shared between wells and would otherwise stay open after this test.
    KTColorWell::sharedColorPanel()->hide();
}
