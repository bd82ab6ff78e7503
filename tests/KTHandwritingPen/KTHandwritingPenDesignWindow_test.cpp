// The freehand pen in a real design window: chosen from the toolbar's
// decoration menu, its panel fills the settings area, a stroke dragged on
// the overlay becomes one picture item at the drawn place and size on End,
// Undo acts on strokes while the pen draws, Cancel keeps nothing, and the
// width and colour chosen in the panel's popovers draw the stroke.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeController.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "KTHandwritingPen/KTHandwritingPenColorButtonAndColorWellView.h"
#include "KTHandwritingPen/KTHandwritingPenDesignTool.h"
#include "KTHandwritingPen/KTHandwritingPenWidthButtonView.h"

#include <QMainWindow>
#include <QMenu>
#include <QPushButton>

namespace {

class PenOnDesign : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        InspectorWindowTest::SetUp();
        KTHandwritingPenDesignTool::install();
        window->window()->resize(1400, 1000);
        window->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
    }
    void TearDown() override
    {
        InspectorWindowTest::TearDown();
        KTDEHandPenTool::setFactory({});
    }
    // The decoration menu's hand-pen entry, as the user picks it.
    void choosePen()
    {
        QAction *decoration =
            window->toolbarController()->actionForIdentifier(QStringLiteral("DecorationToolbarItemIdentifier"));
        ASSERT_TRUE(decoration && decoration->menu());
        QAction *pen = nullptr;
        for (QAction *a : decoration->menu()->actions())
            if (a->data().toInt() == 2)
                pen = a;
        ASSERT_TRUE(pen);
        Q_EMIT decoration->menu()->aboutToShow(); // the menu validates its entries as it opens
        ASSERT_TRUE(pen->isEnabled()) << pen->toolTip().toStdString();
        pen->trigger();
        ASSERT_TRUE(window->isHandPenMode());
    }
    KTHandwritingPenInspectorView *panel() const
    {
        return qobject_cast<KTHandwritingPenInspectorView *>(window->settingScrollView()->widget());
    }
    QWidget *overlay() const
    {
        return window->scrollView()->viewport()->findChild<QWidget *>(QStringLiteral("KTHandwritingPenLayoutView"));
    }
    void drawStroke(QPoint from, QPoint to)
    {
        QWidget *o = overlay();
        QTest::mousePress(o, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 6; ++i) {
            const QPoint p = from + (to - from) * i / 6;
            QMouseEvent move(QEvent::MouseMove, QPointF(p), o->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(o, &move);
        }
        QTest::mouseRelease(o, Qt::LeftButton, {}, to);
    }
};

} // namespace

TEST_F(PenOnDesign, AStrokeBecomesOnePictureAtTheDrawnPlace)
{
    const qsizetype before = design->graphics().size();
    choosePen();
    ASSERT_TRUE(panel());
    ASSERT_TRUE(overlay());
    EXPECT_TRUE(overlay()->isVisible());
    auto onOverlay = [this](QPointF sheet) {
        return overlay()->mapFromGlobal(window->canvas()->mapToGlobal(window->canvas()->mapFromCanvas(sheet))).toPoint();
    };
    const QPoint from = onOverlay(QPointF(40, 60)), to = onOverlay(QPointF(120, 90));
    drawStroke(from, to);
    // Pen strokes are undone by the window's Undo while the pen draws.
    EXPECT_EQ(window->windowWillReturnUndoManager(), window->modes().handwritingPenUndoManager());

    QTest::mouseClick(panel()->endButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isHandPenMode());
    ASSERT_EQ(design->graphics().size(), before + 1);
    auto *picture = dynamic_cast<KTDEImage *>(design->graphics().first().get());
    ASSERT_TRUE(picture);
    // The item covers the stroke (pen width 1) in sheet points; the press
    // itself is no sample, so the stroke starts at the first drag, a sixth
    // of the way.
    const QRectF b = picture->bounds();
    const double tolerance = 2.0 / window->canvas()->adjustedScaleFactor() + 0.6;
    EXPECT_NEAR(b.left(), 40 + 80.0 / 6 - 0.5, tolerance);
    EXPECT_NEAR(b.top(), 60 + 30.0 / 6 - 0.5, tolerance);
    EXPECT_NEAR(b.right(), 120.5, tolerance);
    EXPECT_NEAR(b.bottom(), 90.5, tolerance);
    // The picture is the magnified drawing: opaque ink on transparency.
    const QImage image = *picture->image();
    EXPECT_NEAR(image.width() / b.width(), KTHandwritingPenUtil::penImageMagnification(), 0.05);
    EXPECT_EQ(image.pixelColor(image.width() - 1, 0).alpha(), 0);
}

TEST_F(PenOnDesign, UndoInsideThePenAndCancelKeepNothing)
{
    const qsizetype before = design->graphics().size();
    choosePen();
    drawStroke(QPoint(100, 100), QPoint(200, 150));
    window->modes().handwritingPenUndoManager()->processEndOfEvent();
    window->modes().handwritingPenUndoManager()->undo();
    QTest::mouseClick(panel()->endButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(design->graphics().size(), before); // the only stroke was undone

    choosePen();
    drawStroke(QPoint(100, 100), QPoint(200, 150));
    QTest::mouseClick(panel()->cancelButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isHandPenMode());
    EXPECT_EQ(design->graphics().size(), before);
}

TEST_F(PenOnDesign, WidthAndColourChosenInThePanelsPopoversDrawTheStroke)
{
    choosePen();
    // Width 10 from the width popover, red from the palette's top row.
    QTest::mouseClick(panel()->widthButton(), Qt::LeftButton, {}, QPoint(10, 10));
    KTHandwritingPenWidthPopoverView *widths = panel()->widthButton()->widthButtonViewPopover();
    ASSERT_TRUE(widths->isVisible());
    QTest::mouseClick(widths->selectWidthViews().last(), Qt::LeftButton, {}, QPoint(40, 10));
    QTest::mouseClick(panel()->colorButton()->colorButtonView(), Qt::LeftButton, {}, QPoint(10, 10));
    KTHandwritingPenColorPopoverView *palette = panel()->colorButton()->colorButtonViewPopover();
    ASSERT_TRUE(palette->isVisible());
    QTest::mouseClick(palette->selectColorViews().first(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(palette->isVisible());

    drawStroke(QPoint(100, 100), QPoint(260, 100));
    QTest::mouseClick(panel()->endButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    auto *picture = dynamic_cast<KTDEImage *>(design->graphics().first().get());
    ASSERT_TRUE(picture);
    // A horizontal stroke 10 points wide: the item is 10 points high, in red.
    EXPECT_NEAR(picture->bounds().height(), 10, 0.01);
    const QImage image = *picture->image();
    const QColor ink = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_EQ(ink, QColor(Qt::red));
}
