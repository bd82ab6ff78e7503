// The pen's panel: the width popover and its framed row, the palette with
// its computed shades and framed swatch, the colour well and its colour
// dialog, releases outside a control choosing nothing, and the pen cursor.
#include "KTHandwritingPen/KTHandwritingPenColor.h"
#include "KTHandwritingPen/KTHandwritingPenColorButtonAndColorWellView.h"
#include "KTHandwritingPen/KTHandwritingPenColorPopoverView.h"
#include "KTHandwritingPen/KTHandwritingPenInspectorView.h"
#include "KTHandwritingPen/KTHandwritingPenLayoutView.h"
#include "KTHandwritingPen/KTHandwritingPenLayoutViewController.h"
#include "KTHandwritingPen/KTHandwritingPenWidthButtonView.h"
#include "KTHandwritingPen/KTHandwritingPenWidthPopoverView.h"

#include <QApplication>
#include <QColorDialog>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// QApplication keeps references to argc and argv, so they are static and live as long as it does.
// The application is never deleted, which keeps it out of the teardown of static objects.
QApplication *app()
{
    static int argc = 1;
    static char name[] = "pen_panel_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return a;
}
// Created during static initialisation, so the application exists before a test builds its first
// widget.
QApplication *const kApp = app();

// Gives each test its own pen controller with the panel already on screen. The accessors reach the
// controls and popovers through that panel, so a click on a control and a look at the model
// concern the same pen.
class PenPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel()->resize(320, 120);
        panel()->show();
        // The popover checks use isVisible, and the clicks and grabs need laid-out widgets, so a
        // test does not go on until the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel()));
    }
    KTHandwritingPenInspectorView *panel() { return pen.handwritingInspectorView(); }
    KTHandwritingPenWidthButtonView *widthButton() { return panel()->widthButton(); }
    KTHandwritingPenColorButtonAndColorWellView *colorControl() { return panel()->colorButton(); }
    KTHandwritingPenWidthPopoverView *widthPopover() { return widthButton()->widthButtonViewPopover(); }
    KTHandwritingPenColorPopoverView *palette() { return colorControl()->colorButtonViewPopover(); }
    // Collects all framed rows instead of stopping at the first, so a test can tell one frame from
    // none or from an old frame left behind.
    QList<KTHandwritingPenSelectWidthView *> framedRows()
    {
        QList<KTHandwritingPenSelectWidthView *> framed;
        for (auto *row : widthPopover()->selectWidthViews())
            if (row->isFramed())
                framed.append(row);
        return framed;
    }
    QList<KTHandwritingPenSelectColorView *> framedSwatches()
    {
        QList<KTHandwritingPenSelectColorView *> framed;
        for (auto *swatch : palette()->selectColorViews())
            if (swatch->isFramed())
                framed.append(swatch);
        return framed;
    }
    // No delegate is given; these tests do not press End or Cancel.
    KTHandwritingPenLayoutViewController pen{nullptr};
};

} // namespace

TEST(PenPalettes, ShadesAndSizesAsComputed)
{
    using namespace KTHandwritingPenColorPopoverViewModel;
    ASSERT_EQ(regularColors().size(), 12);
    EXPECT_EQ(regularColors().at(1), QColor::fromRgbF(1, 0.5f, 0)); // orange
    EXPECT_EQ(regularColors().last(), QColor(Qt::black));
    const QList<QList<QColor>> &families = selectColors();
    ASSERT_EQ(families.size(), 12);
    for (const auto &f : families)
        EXPECT_EQ(f.size(), 12);
    auto c255 = [](int r, int g, int b) { return color255WithCalibratedRedGreenBlueAlpha(r, g, b, 1); };
    struct Case {
        int family, shade;
        QColor color;
    };
    // Samples from the computed table, each given as family, shade and expected colour. Both
    // indexes start at 0, so shade 11 is the last of a family.
    for (const Case &c : {Case{0, 0, c255(255, 10, 10)},     // red
                          Case{1, 11, c255(255, 122, 188)},  // pink, last
                          Case{3, 4, c255(152, 51, 255)},    // purple, fifth
                          Case{7, 11, c255(122, 255, 187)},  // spring green, last
                          Case{7, 10, c255(112, 255, 182)},
                          Case{8, 0, c255(10, 255, 10)},     // green, first
                          Case{8, 4, c255(51, 255, 50)},     // green, fifth
                          Case{11, 5, c255(255, 158, 61)}})  // orange
        EXPECT_TRUE(KTHandwritingPenColor::compareCalibratedRGB(families.at(c.family).at(c.shade), c.color))
            << c.family << "/" << c.shade;
    // A single step in one channel, blue 10 against 11, already makes two colours differ.
    EXPECT_FALSE(KTHandwritingPenColor::compareCalibratedRGB(c255(10, 255, 10), c255(10, 255, 11)));
    // Red, green and blue are equal here, so it is the alpha of 0.5 against 1 that makes the
    // comparison fail.
    EXPECT_FALSE(KTHandwritingPenColor::compareCalibratedRGB(c255(10, 255, 10), QColor::fromRgbF(10 / 255.f, 1, 10 / 255.f, 0.5f)));
    const auto &widths = KTHandwritingPenWidthPopoverViewModel::penWidthInfos();
    // Five widths in equal steps of 2.25, from 1 to 10. They are all multiples of a quarter, which
    // float and double hold exactly, so the tests can compare them with plain equality.
    EXPECT_EQ(widths, QList<float>({1, 3.25f, 5.5f, 7.75f, 10}));
}

TEST_F(PenPanel, WidthPopoverFramesTheCurrentWidthAndChoosesOne)
{
    EXPECT_EQ(widthPopover()->size(), QSize(100, 130));
    EXPECT_EQ(widthPopover()->selectWidthViews().at(1)->geometry(), QRect(10, 30, 80, 20));
    // At start the 1-point row is framed and the button shows a black line.
    ASSERT_EQ(framedRows().size(), 1);
    EXPECT_EQ(framedRows().first()->lineWidth(), 1);
    // Counts the pure black pixels down the middle column of the button. A line smeared over two
    // pixel rows by antialiasing would be grey in both and give a count of 0.
    const QImage button = widthButton()->grab().toImage();
    int inked = 0;
    for (int y = 0; y < button.height(); ++y)
        inked += button.pixelColor(button.width() / 2, y) == QColor(Qt::black);
    EXPECT_EQ(inked, 1); // one pixel high

    // A press inside that ends outside opens nothing.
    QTest::mousePress(widthButton(), Qt::LeftButton, {}, QPoint(10, 10));
    // y 200 is below the whole panel, which is 120 high, so the release is outside the button
    // wherever it sits.
    QTest::mouseRelease(widthButton(), Qt::LeftButton, {}, QPoint(10, 200));
    EXPECT_FALSE(widthPopover()->isVisible());

    QTest::mouseClick(widthButton(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(widthPopover()->isVisible());
    // Index 3 in the list of widths is 7.75.
    KTHandwritingPenSelectWidthView *row = widthPopover()->selectWidthViews().at(3);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_FALSE(widthPopover()->isVisible());
    EXPECT_EQ(pen.model().currentPenWidth(), 7.75);
    // Still exactly one frame: choosing a row must also take the frame off the 1-point row.
    ASSERT_EQ(framedRows().size(), 1);
    EXPECT_EQ(framedRows().first()->lineWidth(), 7.75f);
    // The rows draw in the pen's colour: after red is chosen a row is red.
    pen.model().setCurrentPenColor(Qt::red);
    // The colour was set on the model directly and not by a click, so the panel is handed the
    // width and colour here before the row is grabbed.
    panel()->showPen(7.75, Qt::red);
    const QImage drawn = row->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(40, 10), QColor(Qt::red));
}

TEST_F(PenPanel, PaletteFramesTheCurrentColourAndChoosesOne)
{
    EXPECT_EQ(palette()->size(), QSize(250, 275));
    // The 12 regular colours come first, then 12 families of 12 shades, so shade s of family f is
    // at index 12 + 12 * f + s.
    ASSERT_EQ(palette()->selectColorViews().size(), 12 + 144);
    // At start black is the current colour: the top row's black is framed.
    ASSERT_EQ(framedSwatches().size(), 1);
    EXPECT_EQ(framedSwatches().first(), palette()->selectColorViews().at(11));
    // The last column starts at 5 + 220 = 225. With a pitch of 20 it ends at 245, which leaves a
    // margin of 5 in the width of 250.
    EXPECT_EQ(palette()->selectColorViews().at(11)->pos(), QPoint(5 + 11 * 20, 5));

    QTest::mouseClick(colorControl()->colorButtonView(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(palette()->isVisible());
    // The fifth shade of the green column.
    KTHandwritingPenSelectColorView *green = palette()->selectColorViews().at(12 + 8 * 12 + 4);
    // Family 8, shade 4 is index 112. Families run across and shades run down from y 30, which
    // puts this swatch at 165, 110.
    EXPECT_EQ(green->pos(), QPoint(5 + 8 * 20, 30 + 4 * 20));
    QTest::mousePress(green, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(green, Qt::LeftButton, {}, QPoint(10, 60)); // released outside: nothing
    EXPECT_TRUE(palette()->isVisible());
    QTest::mouseClick(green, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(palette()->isVisible());
    // One click has to reach the model, the frame in the palette, the colour well and the button,
    // and each is checked in turn.
    EXPECT_TRUE(KTHandwritingPenColor::compareCalibratedRGB(pen.model().currentPenColor(), green->fillColor()));
    EXPECT_EQ(framedSwatches(), QList<KTHandwritingPenSelectColorView *>{green});
    EXPECT_EQ(colorControl()->colorWell()->color(), green->fillColor());
    const QImage button = colorControl()->colorButtonView()->grab().toImage();
    // QColor equality also compares the colour spec, so the fill is converted to RGB, the spec in
    // which the image returns its pixels.
    EXPECT_EQ(button.pixelColor(10, button.height() / 2), green->fillColor().toRgb());
}

TEST_F(PenPanel, ColourWellOpensTheColourDialogAndEveryChangeIsTaken)
{
    KTHandwritingPenColorWell *well = colorControl()->colorWell();
    EXPECT_EQ(well->width(), 20);
    EXPECT_FALSE(well->isActive());
    const QImage idle = well->grab().toImage();
    // The pixel at 2, 2, near the corner, shows whether the well is active, so it is read before
    // and after the click.
    EXPECT_EQ(idle.pixelColor(2, 2), KTHandwritingPenColor::colorWellDeactiveColor());
    QTest::mouseClick(well, Qt::LeftButton, {}, QPoint(10, 10));
    // Asserted, because the steps below call through this pointer.
    ASSERT_TRUE(well->colorPanel());
    EXPECT_TRUE(well->isActive());
    EXPECT_EQ(well->grab().toImage().pixelColor(2, 2), KTHandwritingPenColor::colorWellActiveColor());

    // A colour matching no swatch leaves every swatch unframed.
    well->colorPanel()->setCurrentColor(QColor(1, 2, 3));
    EXPECT_EQ(pen.model().currentPenColor(), QColor(1, 2, 3));
    EXPECT_TRUE(framedSwatches().isEmpty());
    EXPECT_FALSE(palette()->isVisible());
    // A second change without closing the dialog shows that the pen keeps following it, and that
    // no confirmation is needed.
    well->colorPanel()->setCurrentColor(QColor(4, 5, 6));
    EXPECT_EQ(pen.model().currentPenColor(), QColor(4, 5, 6));
    well->deactivate();
    EXPECT_FALSE(well->isActive());
}

TEST(PenCursor, PenPictureHeldOneThirdAcrossItsTop)
{
    const QCursor cursor = KTHandwritingPenLayoutView::penCursor();
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    // A null picture has width 0, and the hot spot check below would then prove nothing.
    EXPECT_FALSE(cursor.pixmap().isNull());
    // Integer division rounds down: a picture 20 pixels wide would be held at x 6.
    EXPECT_EQ(cursor.hotSpot(), QPoint(cursor.pixmap().width() / 3, 0));
}
