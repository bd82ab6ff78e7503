// Choosing a stamp in the panel's grid sends one usage report, "IF-0002"
// with the page and the cell's place ("2-3"), to a loopback report server,
// only in the normal edition; the first choice made at start sends none.
#include "KTKorokoroStamp/KTKorokoroStampCollectionView.h"
#include "KTKorokoroStamp/KTKorokoroStampPreviewCollectionViewItem.h"
#include "KTKorokoroStamp/KTKorokoroStampSettingView.h"
#include "KTKorokoroStamp/KTKorokoroStampSettingViewController.h"

#include "../Platform/Net/LoopbackHttpServer.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "Platform/Foundation/Bundle.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using testing_http::LoopbackHttpServer;
using testing_http::waitUntil;

namespace {

// Points at a directory owned by main's stack frame. It is set before the tests run and stays
// valid until they have all returned.
QTemporaryDir *gResources = nullptr;

struct Ignore : KTKorokoroStampSettingViewControllerDelegate {
    void didSelectItemChange(const QString &) override {}
    void didChangeStampSizeSliderValue(double) override {}
    void didChangeStampSizeRandom(bool) override {}
    void cancelStamp() override {}
    void closeStamp() override {}
};

class StampReports : public ::testing::Test {
protected:
    // The plist carries the address of this fixture's own server, so it is written anew for each
    // test. The file is closed, and so flushed, before the main bundle is reset and the API caller
    // is set up.
    void SetUp() override
    {
        QFile f(gResources->filePath(QStringLiteral("Info.plist")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                "<key>KTOperationAPIURL</key><string>" + server.baseURL() + "/operation</string></dict></plist>\n");
        f.close();
        vp::Bundle::resetMainBundle();
        KTOperationAPICaller::setUpWithSerialNumberProductId(QStringLiteral("SERIAL-1"), QStringLiteral("VARNO29"));
        panel.setDelegate(&ignore);
        panel.view()->resize(300, 400);
        panel.view()->show();
    }
    // The config is one shared object, so an edition switched on by a test would otherwise still
    // be on in the next one.
    void TearDown() override { KTCommonConfig::sharedKTCommonConfig()->setIsNormalEdition(false); }
    // Clicks the right arrow until the selected page's entry equals the wanted number, then clicks
    // the middle of the cell. The page must be reachable with that arrow, or the loop does not
    // end. The cell counts from zero while the report counts from one, so choose(2, 2) is reported
    // as "2-3".
    void choose(int page, int cell)
    {
        while (panel.stampPreviewPageController()->arrangedObjects().value(panel.stampPreviewPageController()->selectedIndex()) !=
               QString::number(page))
            QTest::mouseClick(panel.rightArrowButton(), Qt::LeftButton);
        KTKorokoroStampCollectionView *grid = panel.selectViewControllerForPage(page)->stampCollectionView();
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->itemAtIndex(cell)->geometry().center());
    }
    LoopbackHttpServer server;
    // Declared before the panel so that it is destroyed after it; the panel is given a plain
    // pointer to this delegate.
    Ignore ignore;
    KTKorokoroStampSettingViewController panel{nullptr};
};

} // namespace

TEST_F(StampReports, OneReportPerChoiceInTheNormalEditionOnly)
{
    // The choice made at start, and choices outside the normal edition, send nothing.
    choose(1, 5);
    // The condition never holds, so this simply lets time pass for an unwanted report to arrive
    // before the list is checked.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(server.targets.isEmpty());

    KTCommonConfig::sharedKTCommonConfig()->setIsNormalEdition(true);
    choose(2, 2);
    ASSERT_TRUE(waitUntil([&] { return !server.targets.isEmpty(); }));
    const QByteArray target = server.targets.first();
    EXPECT_TRUE(target.contains("functionid=IF-0002&actionid=0001&option1=2-3&option2=(null)")) << target.constData();
    // Waits once more after the first report, so that a second one for the same click would be
    // counted.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(server.targets.size(), 1);
}

int main(int argc, char **argv)
{
    QTemporaryDir resources;
    gResources = &resources;
    QTemporaryDir config;
    qputenv("VARNO_CONFIG_HOME", config.path().toUtf8());
    // The temporary directory goes in front of the resource folders already listed, which are
    // kept. Both variables are set before the application object exists.
    qputenv("VARNO_RESOURCES", (resources.path() + QLatin1Char(':') + qEnvironmentVariable("VARNO_RESOURCES")).toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
