// The clip-art browser on a real X display, offline: a catalogue on disk
// with its thumbnails, the tree and the grid drawn by the display server;
// the screenshot is kept in the build folder (test-screenshots/clip-art-browser.png).
#include "KTImageBrowser/ClipArtTestMain.h"
#include "KTImageBrowser/ClipArtTestServer.h"
#include "RealDisplayTest.h"

#include "KTImageBrowser/KTImageBrowserCatalogue.h"
#include "KTImageBrowser/KTNewIBWindowController.h"
#include "Platform/Foundation/Background.h"
#include "Platform/UI/Application.h"

#include <QAbstractItemView>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

using clipart_test::environment;

} // namespace

TEST(BrowserScreenshot, TheTreeAndTheThumbnailsShow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real X display";
    clipart_test::Environment::configure();
    clipart_test::ClipArtServer::goOffline();
    QByteArray catalogue;
    for (int i = 0; i < 40; ++i)
        catalogue += clipart_test::rowOf(i * 97) + "\n";
    ASSERT_TRUE(clipart_test::Environment::write(KTImageBrowserCommonUtil::downloadedCataloguePath(), catalogue));
    auto *browser = KTNewIBWindowController::sharedKTNewIBWindowController();
    for (int i = 0; i < 40; ++i) {
        const auto item = browser->templateDataFromUniqueId(QString::number(700000 + i * 97));
        ASSERT_TRUE(item);
        ASSERT_TRUE(clipart_test::Environment::write(item->thumbnailPath(), clipart_test::pngOf(i * 97)));
    }
    browser->toggleImageBrowser();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
    auto *grid = browser->findChild<QAbstractItemView *>(QStringLiteral("collectionView"));
    // The thumbnails decode off the main thread: grab until they show (bounded).
    const QRect cells(grid->viewport()->mapTo(browser, QPoint()), grid->viewport()->size());
    QImage shot;
    for (int turn = 0; turn < 500 && coloursIn(shot, cells) <= 8; ++turn) {
        vp::workerPool().waitForDone();
        QCoreApplication::processEvents();
        grid->viewport()->repaint();
        shot = browser->screen()->grabWindow(browser->winId()).toImage();
    }
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QStringLiteral(VP_SCREENSHOT_DIR));
    shot.save(QStringLiteral(VP_SCREENSHOT_DIR "/clip-art-browser.png"));
    EXPECT_GT(grid->model()->rowCount(), 0);
    EXPECT_GT(coloursIn(shot, cells), 8); // the thumbnails' colours, not an empty grid
    KTNewIBWindowController::releaseShared();
}

int main(int argc, char **argv)
{
    return clipart_test::runTests(argc, argv);
}
