#include "KTCommon/KTAssetColor.h"
#include "KTCommon/KTCommonColorUtil.h"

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
