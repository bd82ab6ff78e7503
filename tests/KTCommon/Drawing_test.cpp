/*
 * Checks colours and border drawing against the light or dark appearance, which the tests switch
 * through the application palette. Computed colours are asked for directly, while named ones are
 * looked up in a colour catalogue: one that a test writes into a temporary folder, and the one in
 * the source tree. The border tests render a view into an image and count coloured pixels from
 * each side. main prepares the folder, the environment variable naming it and the application
 * object before any test runs; tests that turn the palette dark turn it light again at their end.
 */
#include "KTCommon/KTAssetColor.h"
#include "KTCommon/KTCommonColorUtil.h"
#include "KTCommon/KTStrokeAndFillView.h"

#include "Platform/Foundation/Bundle.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPalette>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

namespace {

// Points to a local object of main and does not own it. It is valid while the tests run; the
// folder is deleted when main returns.
QTemporaryDir *gResources = nullptr;

// The appearance is expressed by contrast alone: a window colour of 30 under text of 230 is dark,
// 240 under 0 is light. The palette holds for the whole application until the next call.
void setPaletteDark(bool dark)
{
    QPalette p;
    p.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(240, 240, 240));
    p.setColor(QPalette::WindowText, dark ? QColor(230, 230, 230) : QColor(0, 0, 0));
    QApplication::setPalette(p);
}

TEST(KTCommonColorUtil, ComputedColoursFollowTheAppearanceAtEveryCall)
{
    setPaletteDark(true);
    EXPECT_EQ(KTCommonColorUtil::ktcmDVButtonMouseOverColor(), QColor(35, 35, 35));
    EXPECT_EQ(KTCommonColorUtil::ktcmDVButtonHighlightColor(), QColor(20, 20, 20));
    // The same two functions are asked again after the switch, so a colour remembered from the
    // first call would fail here.
    setPaletteDark(false);
    EXPECT_EQ(KTCommonColorUtil::ktcmDVButtonMouseOverColor(), QColor(236, 236, 236));
    EXPECT_EQ(KTCommonColorUtil::ktcmDVButtonHighlightColor(), QColor(220, 220, 220));
    EXPECT_EQ(KTCommonColorUtil::netPrintDesignPreviewImageViewBackgroundColor(), QColor(170, 170, 170));
    // Red, green and blue run from 0 to 255 but alpha from 0 to 1: 51 / 255 is 0.2, and 0.5 is
    // taken as it is.
    EXPECT_EQ(KTCommonColorUtil::color255WithRedGreenBlueAlpha(255, 0, 51, 0.5), QColor::fromRgbF(1, 0, 0.2f, 0.5f));
}

TEST(KTCommonColorUtil, AssetColoursComeFromTheMainCatalogue)
{
    QFile f(gResources->filePath(QStringLiteral("Colors.plist")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The catalogue covers three situations: a colour with both values, one with only a light
    // value, and, by leaving it out, a name that is not there. In the eight-digit form alpha comes
    // last, so #A0B0C080 has alpha 0x80; QColor's own text form would expect it first.
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
            "<key>DividerColor</key><dict><key>light</key><string>#102030</string>"
            "<key>dark</key><string>#A0B0C080</string></dict>"
            "<key>DesignViewMaskColor</key><dict><key>light</key><string>#FFFFFF</string></dict>"
            "</dict></plist>");
    // Closing writes out the buffered bytes, and only then is the main bundle reset, so that the
    // lookups below meet the complete file.
    f.close();
    vp::Bundle::resetMainBundle();
    setPaletteDark(false);
    EXPECT_EQ(KTCommonColorUtil::dividerColor(), QColor(0x10, 0x20, 0x30));
    setPaletteDark(true);
    EXPECT_EQ(KTCommonColorUtil::dividerColor(), QColor(0xA0, 0xB0, 0xC0, 0x80));
    EXPECT_EQ(KTCommonColorUtil::designViewMaskColor(), QColor(Qt::white)); // no dark value: the light one
    EXPECT_FALSE(KTCommonColorUtil::aboutPanelTopBoxColor().isValid());
    setPaletteDark(false);
    // Colour names are refused although QColor itself knows "red", and a single character that is
    // not a hexadecimal digit spoils the whole text.
    EXPECT_FALSE(KTAssetColor::colorFromText(QStringLiteral("red")).isValid());
    EXPECT_FALSE(KTAssetColor::colorFromText(QStringLiteral("#12345G")).isValid());
}

TEST(KTCommonColorUtil, TheShippedCatalogueHasEveryNamedColourInBothAppearances)
{
    // VP_SOURCE_DIR is joined to the text at compile time, so it has to be defined as a string
    // literal. This bundle is passed explicitly to each lookup, because the main one points to the
    // temporary folder.
    const auto shipped = vp::Bundle::bundleWithPath(QStringLiteral(VP_SOURCE_DIR "/resources"));
    ASSERT_TRUE(shipped);
    // The list is kept by hand: a colour whose name is not added here is not checked.
    const char *names[] = {"StampCollectionViewBackgroundColor", "StampCategoryBackgroundColor",
                           "StampSubCategoryBackgroundColor", "TemplateSelectorCollectionViewSectionHeaderColor",
                           "LayerImageViewBorderColor", "KTCMDetailListSelectedDisclosureForegroundColor",
                           "KTCMDetailListNotSelectedDisclosureForegroundColor", "DetailListViewBackgroundColor",
                           "IndexViewHeaderBackgroundColor", "KTCMFloatingSectionViewColor",
                           "FlatTableRowViewChildActiveBackgroundColor", "FlatTableRowViewChildInactiveBackgroundColor",
                           "FlatTableRowViewParentActiveBackgroundColor",
                           "FlatTableRowViewParentInactiveBackgroundColor",
                           "JointNameDetailPopOverViewPlaceholderColor", "AboutPanelTopBoxColor",
                           "AboutPanelBottomBoxColor", "EncodeManagerBackgroundColor", "DividerColor",
                           "DesignViewMaskColor", "DesignViewBackgroundColor"};
    for (bool dark : {false, true}) {
        setPaletteDark(dark);
        for (const char *name : names)
            EXPECT_TRUE(KTAssetColor::fetchAssetColorBundle(QString::fromLatin1(name), *shipped).isValid())
                << name << (dark ? " (dark)" : " (light)");
    }
    setPaletteDark(false);
}

// Which rows and columns of a drawn view are border-coloured.
struct Edges {
    // Each number is the thickness of the unbroken border-coloured run that starts at that side.
    int topRows = 0, bottomRows = 0, leftColumns = 0, rightColumns = 0;
};

// Walks inwards from the middle of each side, away from the corners, where a neighbouring edge
// would be counted too. In a 40 x 20 image with a one-pixel bottom line, column 20 is red in row
// 19 and white in row 18, so bottomRows is 1. The size check comes before the pixel is read and
// ends the walk in an image that is all border. Colours must match exactly, so a blended pixel
// ends the run.
Edges borderOf(const QImage &image, QColor border)
{
    Edges e;
    const int midX = image.width() / 2, midY = image.height() / 2;
    auto is = [&](int x, int y) { return image.pixelColor(x, y) == border; };
    while (e.topRows < image.height() && is(midX, e.topRows))
        ++e.topRows;
    while (e.bottomRows < image.height() && is(midX, image.height() - 1 - e.bottomRows))
        ++e.bottomRows;
    while (e.leftColumns < image.width() && is(e.leftColumns, midY))
        ++e.leftColumns;
    while (e.rightColumns < image.width() && is(image.width() - 1 - e.rightColumns, midY))
        ++e.rightColumns;
    return e;
}

TEST(KTStrokeAndFillView, OnlyTheChosenEdgesAreStrokedAtTheBorderWidthOverTheBackground)
{
    KTStrokeAndFillView view;
    view.resize(40, 20);
    view.setBackgroundColor(Qt::white);
    view.setBorderColor(Qt::red);
    view.setBorderWidth(1);
    view.setIsDrawBottomBorder(true);
    // grab renders the view without showing it on screen.
    QImage image = view.grab().toImage();
    Edges e = borderOf(image, Qt::red);
    EXPECT_EQ(e.bottomRows, 1);
    EXPECT_EQ(e.topRows + e.leftColumns + e.rightColumns, 0);
    EXPECT_EQ(image.pixelColor(20, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, 19), QColor(Qt::red)) << "the line runs from the left end";
    EXPECT_EQ(image.pixelColor(39, 19), QColor(Qt::red)) << "to the right end";

    view.setIsDrawBottomBorder(false);
    view.setIsDrawTopBorder(true);
    view.setIsDrawLeftBorder(true);
    view.setIsDrawRightBorder(true);
    view.setBorderWidth(3);
    e = borderOf(view.grab().toImage(), Qt::red);
    // All three pixels of the width must lie inside the view. A line centred on the edge would
    // lose its outer half and give a smaller count.
    EXPECT_EQ(e.topRows, 3);
    EXPECT_EQ(e.leftColumns, 3);
    EXPECT_EQ(e.rightColumns, 3);
    EXPECT_EQ(e.bottomRows, 0);

    // A zero width strokes nothing, whatever edges are chosen.
    view.setBorderWidth(0);
    e = borderOf(view.grab().toImage(), Qt::red);
    EXPECT_EQ(e.topRows + e.bottomRows + e.leftColumns + e.rightColumns, 0);
}

} // namespace

int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    QTemporaryDir resources;
    gResources = &resources;
    // Set before the application object and the tests, so that the first resource lookup already
    // sees the temporary folder.
    qputenv("VARNO_RESOURCES", resources.path().toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
