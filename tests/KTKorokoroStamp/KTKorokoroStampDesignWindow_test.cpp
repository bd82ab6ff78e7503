// The roller stamp in a real design window: chosen from the toolbar's
// decoration menu, its panel fills the settings area and its overlay lies
// over the canvas; a stroke rolled on the overlay becomes one picture item
// where it was rolled, which Undo removes; Close selects what was rolled,
// Cancel keeps nothing.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeController.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "KTKorokoroStamp/KTKorokoroStampDesignTool.h"
#include "KTKorokoroStamp/KTKorokoroStampLayoutView.h"
#include "KTKorokoroStamp/KTKorokoroStampSettingView.h"

#include <QMainWindow>
#include <QMenu>
#include <QPushButton>

namespace {

class StampOnDesign : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        InspectorWindowTest::SetUp();
        KTKorokoroStampDesignTool::install();
        window->window()->resize(1400, 1000);
        window->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
    }
    void TearDown() override
    {
        InspectorWindowTest::TearDown();
        KTDEStampTool::setFactory({});
    }
    // The decoration menu's roller-stamp entry, as the user picks it.
    void chooseStamp()
    {
        QAction *decoration =
            window->toolbarController()->actionForIdentifier(QStringLiteral("DecorationToolbarItemIdentifier"));
        ASSERT_TRUE(decoration && decoration->menu());
        QAction *stamp = nullptr;
        for (QAction *a : decoration->menu()->actions())
            if (a->data().toInt() == 1)
                stamp = a;
        ASSERT_TRUE(stamp);
        EXPECT_EQ(stamp->text(), QStringLiteral("コロコロスタンプ"));
        Q_EMIT decoration->menu()->aboutToShow();
        ASSERT_TRUE(stamp->isEnabled()) << stamp->toolTip().toStdString();
        stamp->trigger();
        ASSERT_TRUE(window->modes().isStampMode());
    }
    KTKorokoroStampSettingView *panel() const
    {
        return qobject_cast<KTKorokoroStampSettingView *>(window->settingScrollView()->widget());
    }
    KTKorokoroStampLayoutView *overlay() const
    {
        return window->scrollView()->viewport()->findChild<KTKorokoroStampLayoutView *>();
    }
    QPoint onOverlay(QPointF sheet) const
    {
        return overlay()->mapFromGlobal(window->canvas()->mapToGlobal(window->canvas()->mapFromCanvas(sheet))).toPoint();
    }
    void roll(QPointF fromSheet, QPointF toSheet)
    {
        KTKorokoroStampLayoutView *o = overlay();
        const QPoint from = onOverlay(fromSheet), to = onOverlay(toSheet);
        QTest::mousePress(o, Qt::LeftButton, {}, from);
        for (int i = 0; i <= 20; ++i) {
            const QPoint p = from + (to - from) * i / 20;
            QMouseEvent move(QEvent::MouseMove, QPointF(p), o->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(o, &move);
        }
        QTest::mouseRelease(o, Qt::LeftButton, {}, to);
        // Each stroke is a user event of its own: one undo step.
        window->windowWillReturnUndoManager()->processEndOfEvent();
    }
    QPushButton *button(const char *name) const { return panel()->findChild<QPushButton *>(QLatin1String(name)); }
};

} // namespace

TEST_F(StampOnDesign, AStrokeBecomesOnePictureThatUndoRemoves)
{
    const qsizetype before = design->graphics().size();
    chooseStamp();
    ASSERT_TRUE(panel());
    ASSERT_TRUE(overlay());
    EXPECT_TRUE(overlay()->isVisible());
    EXPECT_FALSE(overlay()->stampImages().isEmpty()); // next year's animal is chosen
    const double size = overlay()->stampSize();
    ASSERT_GT(size, 0);

    roll(QPointF(30, 40), QPointF(120, 40));
    ASSERT_EQ(design->graphics().size(), before + 1);
    EXPECT_TRUE(window->modes().isStampMode()); // the tool stays for more strokes
    auto *picture = dynamic_cast<KTDEImage *>(design->graphics().first().get());
    ASSERT_TRUE(picture);
    // The item covers the stamps rolled from 30 to 120 on the sheet.
    const QRectF b = picture->bounds();
    const double tolerance = 2.0 / window->canvas()->adjustedScaleFactor() + 0.6;
    // The first stamp sits at the press, the last within the spacing
    // (1.2 times the size) of the release.
    EXPECT_NEAR(b.center().y(), 40, tolerance);
    EXPECT_NEAR(b.height(), size, tolerance);
    EXPECT_NEAR(b.left(), 30 - size / 2, tolerance);
    EXPECT_GE(b.right(), 120 - size * 1.2 + size / 2 - tolerance);
    EXPECT_LE(b.right(), 120 + size / 2 + tolerance);
    EXPECT_NEAR(picture->image()->width() / b.width(), KTKorokoroStampFuncController::stampImageMagnification(), 0.05);
    EXPECT_TRUE(window->canvas()->designItemController()->selectedGraphics().isEmpty());

    window->windowWillReturnUndoManager()->undo();
    EXPECT_EQ(design->graphics().size(), before);

    // Close selects what this run rolled and ends the tool.
    roll(QPointF(30, 70), QPointF(60, 70));
    roll(QPointF(30, 90), QPointF(60, 90));
    ASSERT_EQ(design->graphics().size(), before + 2);
    QTest::mouseClick(button("stampCloseButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->modes().isStampMode());
    EXPECT_FALSE(overlay() && overlay()->isVisible());
    EXPECT_EQ(window->canvas()->designItemController()->selectedGraphics().size(), 2);
    EXPECT_EQ(design->graphics().size(), before + 2);
}

TEST_F(StampOnDesign, CancelAndEscapeKeepNothing)
{
    const qsizetype before = design->graphics().size();
    chooseStamp();
    roll(QPointF(30, 40), QPointF(90, 40));
    roll(QPointF(30, 60), QPointF(90, 60));
    roll(QPointF(30, 80), QPointF(90, 80));
    ASSERT_EQ(design->graphics().size(), before + 3);
    // One of them undone already: Cancel removes the other two.
    window->windowWillReturnUndoManager()->undo();
    ASSERT_EQ(design->graphics().size(), before + 2);
    QTest::mouseClick(button("stampCancelButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->modes().isStampMode());
    EXPECT_EQ(design->graphics().size(), before);
    EXPECT_FALSE(panel()); // the panel left the settings area

    chooseStamp();
    roll(QPointF(30, 40), QPointF(90, 40));
    QTest::keyClick(overlay(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->modes().isStampMode());
    EXPECT_EQ(design->graphics().size(), before);

    // A double click closes the tool; its clicks rolled nothing.
    chooseStamp();
    QTest::mouseDClick(overlay(), Qt::LeftButton, {}, onOverlay(QPointF(50, 50)));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->modes().isStampMode());
    EXPECT_EQ(design->graphics().size(), before);
}

TEST_F(StampOnDesign, TheWindowMayCloseWhileAStrokeIsRolled)
{
    chooseStamp();
    KTKorokoroStampLayoutView *o = overlay();
    const QPoint from = onOverlay(QPointF(30, 40));
    QTest::mousePress(o, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from), o->mapToGlobal(QPointF(from)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(o, &move);
    EXPECT_EQ(o->needDrawingStampObjects().size(), 1);
    window.reset(); // the unfinished stroke goes with the overlay
    QCoreApplication::processEvents();
}
