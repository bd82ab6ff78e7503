#include "KTCommon/KTAssetColor.h"
#include "KTCommon/KTCommonColorUtil.h"
#include "KTCommon/KTDrawingUtil.h"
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

QTemporaryDir *gResources = nullptr;

void setPaletteDark(bool dark)
{
    QPalette p;
    p.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(240, 240, 240));
    p.setColor(QPalette::WindowText, dark ? QColor(230, 230, 230) : QColor(0, 0, 0));
    QApplication::setPalette(p);
}

TEST(KTBezierPathUtil, EverySubpathThatDrawsIsClosedOnce)
{
    using E = KTPathElement;
    EXPECT_FALSE(KTBezierPathUtil::cgPath({}).has_value());

    const auto triangle = KTBezierPathUtil::cgPath({E::moveTo({0, 0}), E::lineTo({10, 0}), E::lineTo({0, 10})});
    ASSERT_TRUE(triangle.has_value());
    ASSERT_EQ(triangle->elementCount(), 4);
    EXPECT_EQ(QPointF(triangle->elementAt(3)), QPointF(0, 0));

    const auto closed = KTBezierPathUtil::cgPath(
        {E::moveTo({0, 0}), E::lineTo({10, 0}), E::lineTo({0, 10}), E::closePath()});
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(closed->elementCount(), 4);

    const auto moves = KTBezierPathUtil::cgPath({E::moveTo({0, 0}), E::moveTo({5, 5})});
    ASSERT_TRUE(moves.has_value());
    for (int i = 0; i < moves->elementCount(); ++i)
        EXPECT_TRUE(moves->elementAt(i).isMoveTo()); // nothing drawn, nothing closed

    const auto two = KTBezierPathUtil::cgPath({E::moveTo({0, 0}), E::lineTo({4, 0}), E::closePath(),
                                               E::moveTo({10, 10}), E::curveTo({11, 12}, {13, 12}, {14, 10})});
    ASSERT_TRUE(two.has_value());
    const QPointF last = two->elementAt(two->elementCount() - 1);
    EXPECT_EQ(last, QPointF(10, 10)); // the open curve was closed back to its start
}

TEST(KTStrokeAndFillView, OnlyTheChosenEdgesAreStrokedInsideTheBounds)
{
    KTStrokeAndFillView view;
    view.resize(10, 10);
    view.setBackgroundColor(Qt::white);
    view.setBorderColor(Qt::red);
    view.setBorderWidth(1);
    view.setIsDrawBottomBorder(true);
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    view.render(&image);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(image.pixelColor(x, 9), QColor(Qt::red)) << x;
        EXPECT_EQ(image.pixelColor(x, 8), QColor(Qt::white)) << x;
        EXPECT_EQ(image.pixelColor(x, 0), QColor(Qt::white)) << x;
    }
    view.setIsDrawBottomBorder(false);
    view.setIsDrawLeftBorder(true);
    view.setBorderWidth(2);
    image.fill(Qt::black);
    view.render(&image);
    EXPECT_EQ(image.pixelColor(1, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(2, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 9), QColor(Qt::white));
}

TEST(KTViewUtil, SubviewsGoAndSnapshotsShowTheWindow)
{
    QWidget window;
    window.resize(100, 100);
    window.setAutoFillBackground(true);
    QPalette white;
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    auto *child = new QWidget(&window);
    child->setGeometry(10, 10, 50, 50);
    child->setAutoFillBackground(true);
    QPalette blue;
    blue.setColor(QPalette::Window, Qt::blue);
    child->setPalette(blue);
    window.show();

    const QImage shot = KTViewUtil::screenshotWithInsideRect(child, QRect(-5, -5, 10, 10));
    ASSERT_EQ(shot.size(), QSize(10, 10));
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(7, 7), QColor(Qt::blue));

    new QWidget(child);
    new QWidget(child);
    KTViewUtil::removeAllSubviews(child);
    EXPECT_TRUE(child->findChildren<QWidget *>().isEmpty());
    KTViewUtil::removeAllSubviews(&window);
    EXPECT_TRUE(window.findChildren<QWidget *>().isEmpty());
}

TEST(KTCommonColorUtil, ComputedColoursFollowTheAppearanceAtEveryCall)
{
    setPaletteDark(true);
    EXPECT_EQ(KTCommonColorUtil::ktcmDVButtonMouseOverColor(), QColor(35, 35, 35));
    EXPECT_EQ(KTCommonColorUtil::ktcmDVButtonHighlightColor(), QColor(20, 20, 20));
    setPaletteDark(false);
    EXPECT_EQ(KTCommonColorUtil::ktcmDVButtonMouseOverColor(), QColor(236, 236, 236));
    EXPECT_EQ(KTCommonColorUtil::ktcmDVButtonHighlightColor(), QColor(220, 220, 220));
    EXPECT_EQ(KTCommonColorUtil::netPrintDesignPreviewImageViewBackgroundColor(), QColor(170, 170, 170));
    EXPECT_EQ(KTCommonColorUtil::color255WithRedGreenBlueAlpha(255, 0, 51, 0.5), QColor::fromRgbF(1, 0, 0.2f, 0.5f));
}

TEST(KTCommonColorUtil, AssetColoursComeFromTheMainCatalogue)
{
    QFile f(gResources->filePath(QStringLiteral("Colors.plist")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
            "<key>DividerColor</key><dict><key>light</key><string>#102030</string>"
            "<key>dark</key><string>#A0B0C080</string></dict>"
            "<key>DesignViewMaskColor</key><dict><key>light</key><string>#FFFFFF</string></dict>"
            "</dict></plist>");
    f.close();
    vp::Bundle::resetMainBundle();
    setPaletteDark(false);
    EXPECT_EQ(KTCommonColorUtil::dividerColor(), QColor(0x10, 0x20, 0x30));
    setPaletteDark(true);
    EXPECT_EQ(KTCommonColorUtil::dividerColor(), QColor(0xA0, 0xB0, 0xC0, 0x80));
    EXPECT_EQ(KTCommonColorUtil::designViewMaskColor(), QColor(Qt::white)); // no dark value: the light one
    EXPECT_FALSE(KTCommonColorUtil::aboutPanelTopBoxColor().isValid());
    setPaletteDark(false);
    EXPECT_FALSE(KTAssetColor::colorFromText(QStringLiteral("red")).isValid());
    EXPECT_FALSE(KTAssetColor::colorFromText(QStringLiteral("#12345G")).isValid());
}

TEST(KTCommonColorUtil, TheShippedCatalogueHasEveryNamedColourInBothAppearances)
{
    const auto shipped = vp::Bundle::bundleWithPath(QStringLiteral(VP_SOURCE_DIR "/resources"));
    ASSERT_TRUE(shipped);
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

} // namespace

int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    QTemporaryDir resources;
    gResources = &resources;
    qputenv("VARNO_RESOURCES", resources.path().toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
