// The template selector on a real X display, offline: the program's own
// blank designs with their thumbnails, drawn by the display server; the
// screenshot is kept in the build folder (test-screenshots/template-selector.png).
#include "KTCommon/KTCommonConfig.h"
#include "KTTemplateSelector/KTTemplateSelectorWindowController.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "RealDisplayTest.h"

#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

TEST(SelectorScreenshot, TheBlankDesignsShowWithTheirThumbnails)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real X display";
    KTCommonConfig::sharedKTCommonConfig()->setCommonDirectoryPath(QStringLiteral("TESSARO/VARNO29"));
    KTCommonConfig::sharedKTCommonConfig()->setVersion(QStringLiteral("VARNO29"));
    vp::UserDefaults::standard().setString(QString(), QStringLiteral("KTContentServerURL"));
    auto *selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    QImage shot;
    int cells = 0;
    std::function<void(int)> poll = [&](int turns) {
        QTimer::singleShot(20, [&, turns] {
            auto *view = selector->findChild<QAbstractItemView *>(QStringLiteral("collectionView"));
            view->viewport()->repaint();
            if (turns > 0 && (selector->csvDownloadState() != 2 || turns > 150)) {
                poll(turns - 1);
                return;
            }
            cells = view->model()->rowCount();
            shot = selector->screen()->grabWindow(selector->winId()).toImage();
            selector->findChild<QPushButton *>(QStringLiteral("closeButtonAction:"))->click();
        });
    };
    poll(200);
    EXPECT_EQ(selector->runModal(), KTTemplateSelectorWindowController::ResultClosed);
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QStringLiteral(VP_SCREENSHOT_DIR));
    shot.save(QStringLiteral(VP_SCREENSHOT_DIR "/template-selector.png"));
    // Five sections with their headers: blank postcards and envelopes (two
    // each), the postcards' address sides (two), the envelopes' (four) and
    // the label sheets (six).
    EXPECT_EQ(cells, 5 + 2 + 2 + 2 + 4 + 6);
    const QRect list(shot.width() / 4, shot.height() / 8, shot.width() / 2, shot.height() / 2);
    EXPECT_GT(coloursIn(shot, list), 8);
    KTTemplateSelectorWindowController::releaseShared();
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    qputenv("VARNO_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("VARNO_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    vp::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
