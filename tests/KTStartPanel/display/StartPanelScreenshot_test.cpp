// The start panel's design list on a real X display: the page has slid in
// over the first page and the row shows the design's stored thumbnail, its
// name and folder; the window's screenshot is kept in the build folder
// (test-screenshots/startpanel-designs.png) for a look.
#include "KTStartPanel/KTPushTransition.h"
#include "KTStartPanel/KTStartPanel.h"
#include "KTStartPanel/KTStartPanelDocumentSearch.h"
#include "KTStartPanel/KTStartPanelManagerViewController.h"
#include "KTStartPanel/KTStartPanelViewController.h"

#include "Classes/DesignEditor/KTDEDocument.h"
#include "DesignFixture.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/Application.h"

#include <QDir>
#include <QListView>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts the distinct pixel values in the part of the region that lies inside the image. A region
// wholly outside gives 0, and one evenly filled gives 1.
int coloursIn(const QImage &image, const QRect &region)
{
    QSet<QRgb> colours;
    const QRect r = region.intersected(image.rect());
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace

TEST(StartPanelScreenshot, TheDesignListShowsItsPreviewOnTheDisplay)
{
    // The test reads pixels back from the display server, so it is skipped on Qt platforms other
    // than xcb.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "no X display (run under xvfb-run)";
    QTemporaryDir folder;
    vp::initializeFonts();
    KTDEDocument document;
    DesignFixtures::fill(document, {});
    vp::Error error;
    const QString card = folder.path() + QStringLiteral("/年賀状.vrd29");
    ASSERT_TRUE(document.store().writeSafelyToURL(card, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveAs, &error))
        << error.localizedDescription().toStdString();
    // The override must be in place before the design button is clicked, since that click starts
    // the search.
    KTStartPanelDocumentSearch::setRootsOverride({folder.path()});
    KTPushAnimator::setDuration(0);

    KTStartPanel panel;
    panel.showStartPanel(KTStartPanel::FirstPage);
    QMainWindow *window = panel.window();
    // The window has to be on the display before it can be clicked and photographed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("designButton")), Qt::LeftButton);
    auto *page = window->findChild<KTStartPanelManagerViewController *>();
    ASSERT_TRUE(page);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isSearching(), 20000);
    // The folder holds just the one card. Stopping here on another count keeps the row rectangle
    // below from being taken of a missing row.
    ASSERT_EQ(page->filePaths().size(), 1);

    QListView *table = page->tableView();
    QRect row = table->visualRect(table->model()->index(0, 0));
    // Wait until the display server has drawn the row's preview.
    QImage shot;
    // The comma expression takes a new screenshot on each try and then counts the colours in the
    // 80 by 80 square at the row's left end. mapTo turns the viewport position into the window's
    // coordinates, which the screenshot uses. A square still blank has very few colours; more than
    // 8 means that the preview is drawn.
    QTRY_VERIFY_WITH_TIMEOUT((shot = window->screen()->grabWindow(window->winId()).toImage(),
                              coloursIn(shot, QRect(table->viewport()->mapTo(window, row.topLeft()), QSize(80, 80))) > 8),
                             5000);
    QDir().mkpath(QStringLiteral(VP_SCREENSHOT_DIR));
    shot.save(QStringLiteral(VP_SCREENSHOT_DIR "/startpanel-designs.png"));
    // Put back by hand, because this test has no fixture and its folder is deleted when the
    // function ends.
    KTStartPanelDocumentSearch::setRootsOverride({});
    panel.closeStartPanel();
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Declared before the application, so it is destroyed after it. The three variables are set
    // before the application is built, so its constructor already sees them.
    QTemporaryDir home;
    qputenv("VARNO_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("VARNO_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("VARNO_STATE_HOME", (home.path() + QStringLiteral("/state")).toLocal8Bit());
    vp::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
