// The clip-art browser as a user meets it: it fetches the catalogue of the
// content server once (skipping hostile rows), shows a category's items
// with thumbnails fetched on demand (a body that is no picture is not
// kept), hands an item over by double click, Return, Copy and drag only
// once its picture is there, keeps the copy of an earlier run when the
// server fails, says so offline, answers look-ups before it was ever
// shown, lists favourites, searches with completion and zooms by pinch.
#include "ClipArtTestMain.h"
#include "ClipArtTestServer.h"
#include "UsageReportServer.h"

#include "KTImageBrowser/KTCategoryTreeDataSource.h"
#include "KTImageBrowser/KTIBPasteBoard.h"
#include "KTImageBrowser/KTImageBrowserCatalogue.h"
#include "KTImageBrowser/KTNewIBWindowController.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTThumbnailCollection/KTCollectionViewZoom.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"
#include "KTThumbnailCollection/KTTemplateDataFavoriteHandler.h"
#include "KTThumbnailCollection/KTThumbnailCollectionFavoriteButton.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Pasteboard.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QApplication>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using clipart_test::environment;

struct Chosen : KTNewIBWindowControllerDelegate {
    QStringList ids;
    void doubleClickImage(const QString &uniqueId) override { ids.append(uniqueId); }
};

QByteArray rows(std::initializer_list<QByteArray> lines)
{
    QByteArray all;
    for (const QByteArray &l : lines)
        all += l + "\n";
    return all;
}

class Browser : public ::testing::Test {
protected:
    void SetUp() override
    {
        clipart_test::Environment::configure();
        clipart_test::ClipArtServer::goOffline();
        KTNewIBWindowController::setThumbnailRetryDelay(0);
        browser = KTNewIBWindowController::sharedKTNewIBWindowController();
        browser->setDelegate(&chosen, &guard);
    }
    void TearDown() override
    {
        KTNewIBWindowController::releaseShared();
        QDir(environment->path("data")).removeRecursively();
        QDir(environment->path("tmp")).removeRecursively();
        QDir().mkpath(environment->path("tmp"));
        QDir(environment->appCopy()).removeRecursively();
        QDir().mkpath(environment->appCopy());
    }
    // Shows the browser and waits for its catalogue.
    void show()
    {
        browser->toggleImageBrowser();
        ASSERT_TRUE(testing_https::waitUntil([this] { return browser->isCatalogueLoaded(); }));
    }
    QAbstractItemModel *grid() const { return browser->collectionView()->model(); }
    std::shared_ptr<KTTemplateData> item(const char *id) const
    {
        return browser->catalogue().itemWithUniqueId(QString::fromLatin1(id));
    }
    void selectRow(int row) { browser->collectionView()->setCurrentIndex(grid()->index(row, 0)); }
    QString cellPath(int row) const { return grid()->index(row, 0).data(KTThumbnailImagePathRole).toString(); }
    // Two clip-art cells with their thumbnails; the second one marked a favourite.
    void showTwoCellsTheSecondAFavourite()
    {
        ASSERT_TRUE(writeCatalogue(rows({clipart_test::rowOf(0), clipart_test::rowOf(1)})));
        show();
        browser->categoryOutlineView()->setCurrentIndex(tree()->index(1, 0));
        for (int row : {0, 1})
            ASSERT_TRUE(clipart_test::Environment::write(browser->displayList().first().at(row)->thumbnailPath(),
                                                         clipart_test::pngOf(row)));
        ASSERT_TRUE(waitForCell(1, [&](const QString &p) { return p == browser->displayList().first().at(1)->thumbnailPath(); }));
        ASSERT_TRUE(grid()->setData(grid()->index(1, 0), true, KTThumbnailIsFavoriteRole));
    }
    // Paints the grid until the cell shows what is asked for.
    bool waitForCell(int row, const std::function<bool(const QString &)> &shown)
    {
        return testing_https::waitUntil([&] {
            browser->collectionView()->viewport()->repaint();
            return shown(cellPath(row));
        });
    }
    static bool writeCatalogue(const QByteArray &bytes)
    {
        return clipart_test::Environment::write(KTImageBrowserCommonUtil::downloadedCataloguePath(), bytes);
    }
    static QStringList treeTitles(const KTCategoryTreeDataSource *tree)
    {
        QStringList titles;
        for (int i = 0; i < tree->rowCount(); ++i)
            titles << tree->index(i, 0).data().toString();
        return titles;
    }
    KTCategoryTreeDataSource *tree() const
    {
        return static_cast<KTCategoryTreeDataSource *>(browser->categoryOutlineView()->model());
    }

    KTNewIBWindowController *browser = nullptr;
    Chosen chosen;
    QObject guard;
};

// A small catalogue for the search: two titles and a keyword begin alike.
const QByteArray searchCatalogue = rows({
    "800001,1,Flower pot,01_植物,10_鉢,thumb/800001.png,art/800001.png,Flower|鉢",
    "800002,1,Flower,01_植物,11_花,thumb/800002.png,art/800002.png,花",
    "800003,1,Snowman,02_冬,10_雪,thumb/800003.png,art/800003.png,Flower",
    "800004,1,Sun,02_冬,10_雪,thumb/800004.png,art/800004.png,太陽",
});

QStringList idsOf(const QVector<KTTemplateDataList> &sections)
{
    QStringList ids;
    for (const auto &s : sections)
        for (const auto &i : s)
            ids << i->uniqueId();
    return ids;
}

} // namespace

TEST_F(Browser, TheFetchedCatalogueMakesTheTreeAndSkipsHostileRows)
{
    clipart_test::ClipArtServer content(10000);
    ASSERT_TRUE(content.server.isListening());
    content.use();
    browser = KTNewIBWindowController::sharedKTNewIBWindowController();
    KTNewIBWindowController::releaseShared(); // made before the server was set
    browser = KTNewIBWindowController::sharedKTNewIBWindowController();
    show();
    EXPECT_TRUE(browser->isCatalogueFromServer());
    EXPECT_EQ(browser->catalogue().allList().size(), 10000);
    const QStringList titles = treeTitles(tree());
    ASSERT_EQ(titles.size(), 11);
    EXPECT_EQ(titles.first(), QStringLiteral("お気に入り"));
    EXPECT_EQ(titles.at(1), QStringLiteral("分類0"));
    EXPECT_EQ(tree()->rowCount(tree()->index(1, 0)), 10);
    EXPECT_FALSE(tree()->hasChildren(tree()->index(0, 0))); // no triangle for the favourites
    // The first category after the favourites is shown, in catalogue order.
    EXPECT_EQ(browser->categoryOutlineView()->currentIndex().row(), 1);
    ASSERT_EQ(browser->displayList().size(), 1);
    EXPECT_EQ(browser->displayList().first().size(), 1000);
    EXPECT_EQ(grid()->index(0, 0).data().toString(), QStringLiteral("イラスト0"));
    EXPECT_TRUE(browser->statusLabel()->isHidden());
    // Hostile rows give no item and no file anywhere.
    for (const char *id : {"../../evil1", "ev/il2", "..", "evil4", "evil5", "evil6", "short7"})
        EXPECT_FALSE(item(id)) << id;
    EXPECT_EQ(item("700003")->displayName(), QStringLiteral("イラスト3")); // the repeat is skipped
    QDirIterator files(environment->home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString f = files.next();
        EXPECT_FALSE(f.contains(QLatin1String("evil")) || f.endsWith(QLatin1String("/x.png"))) << f.toStdString();
    }
    EXPECT_TRUE(QFile::exists(KTImageBrowserCommonUtil::downloadedCataloguePath()));
    // Showing it again fetches nothing anew.
    browser->toggleImageBrowser();
    EXPECT_FALSE(browser->isVisible());
    browser->toggleImageBrowser();
    EXPECT_EQ(content.server.targets().count("/VARNO29/image.csv"), 1);
}

TEST_F(Browser, ThumbnailsArriveOnDemandAndOnlyAPictureIsKept)
{
    clipart_test::ClipArtServer content(300);
    content.use();
    KTNewIBWindowController::setThumbnailRetryDelay(3600 * 1000);
    KTNewIBWindowController::releaseShared();
    browser = KTNewIBWindowController::sharedKTNewIBWindowController();
    browser->setDelegate(&chosen, &guard);
    show();
    const auto good = item("700000");
    ASSERT_TRUE(waitForCell(0, [&](const QString &p) { return p == good->thumbnailPath(); }));
    EXPECT_TRUE(grid()->index(0, 0).data(KTThumbnailShowsFavoriteButtonRole).toBool());
    // No picture, a picture cut short and one whose header names 30000 × 30000
    // pixels (refused unread): the failed placeholder, nothing kept.
    const QString failed = KTThumbnailCollectionCommonUtil::thumbnailDonwloadFaileImagePath();
    ASSERT_EQ(browser->displayList().first().at(4)->thumbnailUrl().path(), QStringLiteral("/VARNO29/thumb/700004.png"));
    for (int row : {1, 2, 4}) {
        const QString file = browser->displayList().first().at(row)->thumbnailPath();
        ASSERT_TRUE(waitForCell(row, [&](const QString &p) { return p == failed && !QFile::exists(file); })) << row;
        EXPECT_FALSE(grid()->flags(grid()->index(row, 0)) & Qt::ItemIsDragEnabled);
        EXPECT_EQ(grid()->mimeData({grid()->index(row, 0)}), nullptr);
    }
    // Shift with an arrow key leaves the one selection where it is; the
    // arrow alone moves it.
    selectRow(0);
    QTest::keyClick(browser->collectionView(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(browser->collectionView()->currentIndex().row(), 0);
    QTest::keyClick(browser->collectionView(), Qt::Key_Right);
    EXPECT_EQ(browser->collectionView()->currentIndex().row(), 1);
    // A double click or Return hands over only an item whose picture is there.
    selectRow(1);
    browser->doubleClickAction();
    EXPECT_TRUE(chosen.ids.isEmpty());
    selectRow(0);
    QTest::keyClick(browser->collectionView(), Qt::Key_Return);
    const QPoint cell = browser->collectionView()->visualRect(grid()->index(0, 0)).center();
    QTest::mouseDClick(browser->collectionView()->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(chosen.ids, (QStringList{QStringLiteral("700000"), QStringLiteral("700000")}));
    // A drag of it carries the clip-art type.
    EXPECT_TRUE(grid()->flags(grid()->index(0, 0)) & Qt::ItemIsDragEnabled);
    std::unique_ptr<QMimeData> drag(grid()->mimeData({grid()->index(0, 0)}));
    ASSERT_TRUE(drag);
    EXPECT_EQ(KTIBPasteBoard::uniqueId(drag.get()), QStringLiteral("700000"));
    EXPECT_EQ(KTIBPasteBoard::displayName(drag.get()), QStringLiteral("イラスト0"));
}

TEST_F(Browser, AnItemHandedOverIsReportedInTheNormalEditionOnly)
{
    usage_reports::UsageReportServer reports;
    ASSERT_TRUE(writeCatalogue(rows({clipart_test::rowOf(0)})));
    show();
    ASSERT_TRUE(clipart_test::Environment::write(item("700000")->thumbnailPath(), clipart_test::pngOf(0)));
    selectRow(0);
    KTCommonConfig::sharedKTCommonConfig()->setIsNormalEdition(true);
    browser->doubleClickAction();
    EXPECT_EQ(reports.reportsAfterMarker(1), QStringList{QStringLiteral("I6-0002 0001 イラスト0")});
    KTCommonConfig::sharedKTCommonConfig()->setIsNormalEdition(false);
    browser->doubleClickAction();
    EXPECT_TRUE(reports.reportsAfterMarker(0).isEmpty());
    EXPECT_EQ(chosen.ids.size(), 2);
}

TEST_F(Browser, CopyPutsTheSelectedItemOrAnEmptyListOnThePasteboard)
{
    ASSERT_TRUE(writeCatalogue(rows({clipart_test::rowOf(0), "700001,1,,00_分類0,10_小分類0,thumb/700001.png,art/700001.png,花"})));
    show();
    ASSERT_TRUE(clipart_test::Environment::write(item("700000")->thumbnailPath(), clipart_test::pngOf(0)));
    ASSERT_TRUE(clipart_test::Environment::write(item("700001")->thumbnailPath(), clipart_test::pngOf(1)));
    browser->collectionView()->selectionModel()->clear();
    browser->copy();
    const QMimeData *board = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(KTIBPasteBoard::hasType(board));
    EXPECT_TRUE(KTIBPasteBoard::uniqueId(board).isEmpty());
    selectRow(0);
    // Edit > Copy reaches the browser while it is in front.
    browser->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser));
    browser->collectionView()->setFocus();
    EXPECT_TRUE(vp::CommandRouter::shared().perform(QStringLiteral("copy:")));
    board = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(KTIBPasteBoard::uniqueId(board), QStringLiteral("700000"));
    EXPECT_EQ(KTIBPasteBoard::displayName(board), QStringLiteral("イラスト0"));
    // An item without a title travels with its id alone.
    selectRow(1);
    browser->copy();
    board = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(KTIBPasteBoard::uniqueId(board), QStringLiteral("700001"));
    const QVariantMap plist =
        vp::Pasteboard::propertyList(board, QString::fromLatin1(KTIBPboardType)).toMap();
    EXPECT_FALSE(plist.contains(QStringLiteral("DisplayName")));
}

TEST_F(Browser, OfflineItShowsWhatIsOnDiskAndSaysSo)
{
    ASSERT_TRUE(writeCatalogue(rows({clipart_test::rowOf(0), clipart_test::rowOf(1)})));
    show();
    ASSERT_TRUE(clipart_test::Environment::write(item("700000")->thumbnailPath(), clipart_test::pngOf(0)));
    EXPECT_FALSE(browser->statusLabel()->isHidden());
    EXPECT_TRUE(browser->statusLabel()->text().contains(QStringLiteral("オフライン")));
    EXPECT_EQ(browser->displayList().first().size(), 2);
    EXPECT_EQ(cellPath(0), item("700000")->thumbnailPath());
    EXPECT_EQ(cellPath(1), KTThumbnailCollectionCommonUtil::thumbnailOfflineImagePath());
}

TEST_F(Browser, AFailedOrRefusedDownloadKeepsTheCatalogueOfAnEarlierRun)
{
    const QByteArray earlier = rows({clipart_test::rowOf(0), clipart_test::rowOf(1), clipart_test::rowOf(2)});
    struct Case {
        const char *what;
        testing_https::Reply reply;
    };
    const Case cases[] = {
        {"cut short", testing_https::Reply{200, "700009,1,x,00_a,10_b,t/700009.png,a/700009.png,k\n", "text/csv", {}, false, 100000}},
        {"no usable row", {200, clipart_test::unsafeRows(), "text/csv"}},
        {"an error page", {500, "<html>down</html>", "text/html"}},
        {"not UTF-8", {200, "700009,1,\xff\xfe,00_a,10_b,t/700009.png,a/700009.png,k\n", "text/csv"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clipart_test::ClipArtServer content(0);
        content.catalogueReply = c.reply;
        content.use();
        ASSERT_TRUE(writeCatalogue(earlier));
        KTNewIBWindowController::releaseShared();
        browser = KTNewIBWindowController::sharedKTNewIBWindowController();
        show();
        EXPECT_FALSE(browser->isCatalogueFromServer());
        EXPECT_EQ(browser->catalogue().allList().size(), 3);
        EXPECT_TRUE(browser->statusLabel()->text().contains(QStringLiteral("接続できません")));
        QFile kept(KTImageBrowserCommonUtil::downloadedCataloguePath());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), earlier);
    }
}

TEST_F(Browser, WithNoCatalogueAnywhereItSaysSoAndStaysEmpty)
{
    show();
    EXPECT_EQ(treeTitles(tree()), QStringList{QStringLiteral("お気に入り")});
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_TRUE(browser->statusLabel()->text().contains(QStringLiteral("読み込めません")));
}

TEST_F(Browser, TheApplicationCopyIsUsedWhenNothingWasDownloaded)
{
    ASSERT_TRUE(clipart_test::Environment::write(environment->appCopy() + QStringLiteral("/image.csv"),
                                                 rows({clipart_test::rowOf(5)})));
    show();
    EXPECT_EQ(browser->catalogue().source(), KTImageBrowserCatalogue::Source::Application);
    ASSERT_TRUE(item("700005"));
}

TEST_F(Browser, LookUpsWorkBeforeTheWindowWasEverShown)
{
    ASSERT_TRUE(writeCatalogue(rows({clipart_test::rowOf(0), clipart_test::rowOf(1),
                                     "700002,3,古い,00_分類0,10_小分類0,thumb/700002.png,art/700002.png,花"})));
    // Item 0's picture ships only in the application's copy.
    ASSERT_TRUE(clipart_test::Environment::write(environment->appCopy() + QStringLiteral("/art/700000.png"),
                                                 clipart_test::pngOf(0)));
    const QString local = browser->localContentPathFromUniqueId(QStringLiteral("700000"));
    ASSERT_FALSE(local.isEmpty());
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(browser->contentsPathFromUniqueId(QStringLiteral("700000")), local);
    EXPECT_TRUE(QFile::exists(local)); // copied into place
    // Nothing is decoded by the look-up: a damaged file on disk is named,
    // and the fetch that hands it over tells it apart on a worker thread.
    const QString broken = browser->localContentPathFromUniqueId(QStringLiteral("700001"));
    ASSERT_TRUE(clipart_test::Environment::write(broken, clipart_test::pngOf(1).left(40)));
    EXPECT_EQ(browser->contentsPathFromUniqueId(QStringLiteral("700001")), broken);
    // The newest older version on disk.
    const QString v3 = browser->localContentPathFromUniqueId(QStringLiteral("700002"));
    QString v2 = v3;
    v2.replace(QStringLiteral("/3/700002.png"), QStringLiteral("/2/700002.png"));
    ASSERT_NE(v2, v3);
    ASSERT_TRUE(clipart_test::Environment::write(v2, clipart_test::pngOf(2)));
    EXPECT_EQ(browser->contentsOldVersionPathFromUniqueId(QStringLiteral("700002")), v2);
    // An id the catalogue does not hold.
    for (const QString &id : {QStringLiteral("999999"), QStringLiteral("../../etc/passwd"), QString()}) {
        EXPECT_TRUE(browser->localContentPathFromUniqueId(id).isEmpty());
        EXPECT_TRUE(browser->contentsPathFromUniqueId(id).isEmpty());
        EXPECT_TRUE(browser->contentsOldVersionPathFromUniqueId(id).isEmpty());
        EXPECT_TRUE(browser->contentsDownloadUrlFromUniqueId(id).isEmpty());
    }
}

TEST_F(Browser, TheFavouritesCategoryListsMarkedItemsOrItsPicture)
{
    ASSERT_TRUE(writeCatalogue(rows({clipart_test::rowOf(0), clipart_test::rowOf(1)})));
    show();
    browser->categoryOutlineView()->setCurrentIndex(tree()->index(0, 0));
    auto *stack = qobject_cast<QStackedWidget *>(browser->noFavoriteImageView()->parentWidget());
    EXPECT_EQ(stack->currentWidget(), browser->noFavoriteImageView());
    EXPECT_FALSE(browser->imageSearchField()->isEnabled());
    browser->categoryOutlineView()->setCurrentIndex(tree()->index(1, 0));
    EXPECT_TRUE(browser->imageSearchField()->isEnabled());
    ASSERT_TRUE(grid()->setData(grid()->index(1, 0), true, KTThumbnailIsFavoriteRole));
    EXPECT_TRUE(KTTemplateDataFavoriteHandler::favoriteIdentifiers(KTTemplateDataFavoriteHandler::imageFavoriteFilePath())
                    .contains(QStringLiteral("700001")));
    browser->categoryOutlineView()->setCurrentIndex(tree()->index(0, 0));
    EXPECT_EQ(stack->currentWidget(), browser->collectionView());
    EXPECT_EQ(idsOf(browser->displayList()), QStringList{QStringLiteral("700001")});
}

// The favourite star of a cell: the filled star on a favourite, its
// highlighted variant once the cell is selected; a click on it marks the item
// at once and fades the star over to the empty one on the program's clock.
TEST_F(Browser, TheStarShowsItsHighlightedVariantOnASelectedCellAndFadesOnAClick)
{
    vp::Clock::Override clock(QDateTime(QDate(2026, 12, 1), QTime(9, 0), QTimeZone::utc()));
    showTwoCellsTheSecondAFavourite();
    if (HasFatalFailure())
        return;
    QAbstractItemView *view = browser->collectionView();
    const QRect star = KTThumbnailCollectionViewItem::favoriteButtonRect(view->visualRect(grid()->index(1, 0)));
    // The colour in the middle of the star as the grid draws it now (its
    // pictures are decoded off the window's thread: drawn until they are).
    const auto middle = [&] {
        return QColor(view->viewport()->grab().toImage().pixel(star.center()));
    };
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
    };
    const auto shows = [&](QColor expected) {
        return testing_https::waitUntil([&] { return near(middle(), expected); }, 5000);
    };
    const QColor filled(0xff, 0xc4, 0x00), filledHighlight(0xff, 0xe0, 0x66);
    selectRow(0);
    EXPECT_TRUE(shows(filled)) << middle().name().toStdString();
    selectRow(1);
    EXPECT_TRUE(shows(filledHighlight)) << middle().name().toStdString();
    // What lies under the star: the item's thumbnail.
    const QColor underneath = QColor::fromHsv(37, 160, 220);

    // The click marks it at once; the picture fades over 0.8 s on the clock.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, star.center());
    EXPECT_FALSE(grid()->index(1, 0).data(KTThumbnailIsFavoriteRole).toBool());
    EXPECT_FALSE(KTTemplateDataFavoriteHandler::favoriteIdentifiers(KTTemplateDataFavoriteHandler::imageFavoriteFilePath())
                     .contains(QStringLiteral("700001")));
    auto *cells = qobject_cast<KTThumbnailCollectionViewItem *>(view->itemDelegate());
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->favoriteButton()->fadeProgress(grid()->index(1, 0)), 0.0);
    EXPECT_TRUE(near(middle(), filledHighlight)) << "the old picture shows as the fade starts";
    vp::Clock::advance(400);
    const QColor half = middle();
    EXPECT_FALSE(near(half, filledHighlight)) << half.name().toStdString();
    EXPECT_FALSE(near(half, underneath)) << half.name().toStdString();
    vp::Clock::advance(400);
    EXPECT_EQ(cells->favoriteButton()->fadeProgress(grid()->index(1, 0)), 1.0);
    // The empty highlighted star is an outline: its middle shows the thumbnail.
    EXPECT_TRUE(near(middle(), underneath)) << middle().name().toStdString();
}

// The empty star of a cell shows only under the pointer: it fades in when the
// pointer comes and out when it goes, on the program's clock; a favourite's
// star stays when the pointer leaves.
TEST_F(Browser, TheEmptyStarFadesInUnderThePointerAndOutWhenItLeaves)
{
    vp::Clock::Override clock(QDateTime(QDate(2026, 12, 1), QTime(9, 0), QTimeZone::utc()));
    showTwoCellsTheSecondAFavourite();
    if (HasFatalFailure())
        return;
    QAbstractItemView *view = browser->collectionView();
    auto *cells = qobject_cast<KTThumbnailCollectionViewItem *>(view->itemDelegate());
    ASSERT_TRUE(cells);
    KTThumbnailCollectionFavoriteButton *button = cells->favoriteButton();
    const QModelIndex plain = grid()->index(0, 0), favourite = grid()->index(1, 0);
    const QRect plainStar = KTThumbnailCollectionViewItem::favoriteButtonRect(view->visualRect(plain));
    const QRect favouriteStar = KTThumbnailCollectionViewItem::favoriteButtonRect(view->visualRect(favourite));
    const auto drawn = [&](const QRect &r) { return view->viewport()->grab(r).toImage(); };
    // The star's pictures are decoded off the window's thread: drawn until they are.
    const auto becomes = [&](const QRect &r, const auto &condition) {
        return testing_https::waitUntil([&] { return condition(drawn(r)); }, 5000);
    };
    // What the cells show once every picture they ask for is decoded.
    const auto settled = [&](const QRect &r) {
        QImage last;
        int same = 0;
        testing_https::waitUntil([&] {
            const QImage now = drawn(r);
            same = now == last ? same + 1 : 0;
            last = now;
            return same >= 20;
        }, 5000);
        return last;
    };
    ASSERT_TRUE(waitForCell(0, [&](const QString &p) { return p == browser->displayList().first().at(0)->thumbnailPath(); }));
    const QImage bare = settled(plainStar);
    const QImage filled = settled(favouriteStar);

    QTest::mouseMove(view->viewport(), view->visualRect(plain).center());
    EXPECT_EQ(button->hoverOpacity(plain), 0.0);
    vp::Clock::advance(button->hoverFadeDuration() / 2);
    EXPECT_DOUBLE_EQ(button->hoverOpacity(plain), 0.5);
    QImage half;
    EXPECT_TRUE(becomes(plainStar, [&](const QImage &i) { half = i; return i != bare; }));
    vp::Clock::advance(button->hoverFadeDuration() / 2);
    EXPECT_EQ(button->hoverOpacity(plain), 1.0);
    EXPECT_TRUE(becomes(plainStar, [&](const QImage &i) { return i != bare && i != half; }));

    // Over to the favourite: the empty star fades out, the filled one stays as it was.
    QTest::mouseMove(view->viewport(), view->visualRect(favourite).center());
    vp::Clock::advance(button->hoverFadeDuration() / 2);
    EXPECT_DOUBLE_EQ(button->hoverOpacity(plain), 0.5);
    vp::Clock::advance(button->hoverFadeDuration() / 2);
    EXPECT_EQ(button->hoverOpacity(plain), 0.0);
    EXPECT_TRUE(becomes(plainStar, [&](const QImage &i) { return i == bare; }));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view->viewport(), &leave);
    vp::Clock::advance(button->hoverFadeDuration());
    EXPECT_EQ(button->hoverOpacity(favourite), 0.0);
    EXPECT_TRUE(becomes(favouriteStar, [&](const QImage &i) { return i == filled; }));
}

TEST_F(Browser, SearchListsMatchesAcrossCategoriesAndCompletes)
{
    ASSERT_TRUE(writeCatalogue(searchCatalogue));
    show();
    QLineEdit *field = browser->imageSearchField();
    QTest::keyClicks(field, QStringLiteral("flo"));
    // A title and a keyword of the same item both match: listed once.
    EXPECT_EQ(idsOf(browser->displayList()),
              (QStringList{QStringLiteral("800001"), QStringLiteral("800002"), QStringLiteral("800003")}));
    EXPECT_FALSE(browser->categoryOutlineView()->currentIndex().isValid());
    EXPECT_EQ(browser->completeList(), (QStringList{QStringLiteral("Flower"), QStringLiteral("Flower pot")}));
    // The text itself is no completion.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("FLOWER"));
    EXPECT_EQ(browser->completeList(), QStringList{QStringLiteral("Flower pot")});
    // Longer than every title and keyword: nothing listed, nothing offered.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("flowerpots and more"));
    EXPECT_TRUE(browser->displayList().isEmpty());
    EXPECT_TRUE(browser->completeList().isEmpty());
    EXPECT_FALSE(field->completer()->popup()->isVisible());
}

TEST_F(Browser, AChosenCompletionFiltersWithoutOpeningTheListAgain)
{
    ASSERT_TRUE(writeCatalogue(searchCatalogue));
    show();
    QLineEdit *field = browser->imageSearchField();
    QTest::keyClicks(field, QStringLiteral("flo"));
    QCompleter *completer = field->completer();
    completer->popup()->hide();
    emit completer->activated(QStringLiteral("Flower pot"));
    EXPECT_EQ(idsOf(browser->displayList()), QStringList{QStringLiteral("800001")});
    EXPECT_FALSE(completer->popup()->isVisible());
    EXPECT_FALSE(browser->completePosting());
}

TEST_F(Browser, CancellingASearchGoesBackToTheNodeChosenBefore)
{
    ASSERT_TRUE(writeCatalogue(searchCatalogue));
    show();
    KTIBCategoryOutlineView *outline = browser->categoryOutlineView();
    const QModelIndex winter = tree()->index(2, 0);
    ASSERT_EQ(winter.data().toString(), QStringLiteral("冬"));
    outline->setCurrentIndex(tree()->index(0, 0, winter)); // 冬 > 雪
    EXPECT_EQ(idsOf(browser->displayList()), (QStringList{QStringLiteral("800003"), QStringLiteral("800004")}));
    QTest::keyClicks(browser->imageSearchField(), QStringLiteral("s"));
    EXPECT_FALSE(outline->currentIndex().isValid());
    browser->cancelButtonAction();
    EXPECT_EQ(outline->currentIndex(), tree()->index(0, 0, winter));
    EXPECT_TRUE(browser->imageSearchField()->text().isEmpty());
    // Its category collapsed meanwhile: the category is chosen.
    QTest::keyClicks(browser->imageSearchField(), QStringLiteral("s"));
    outline->collapse(winter);
    browser->cancelButtonAction();
    EXPECT_EQ(outline->currentIndex(), winter);
    EXPECT_EQ(idsOf(browser->displayList()), (QStringList{QStringLiteral("800003"), QStringLiteral("800004")}));
}

TEST_F(Browser, APinchZoomsTheGridAroundItsMiddleItem)
{
    QByteArray many;
    for (int i = 0; i < 300; ++i)
        many += clipart_test::rowOf(i) + "\n";
    ASSERT_TRUE(writeCatalogue(many));
    show();
    browser->resize(700, 500);
    QSlider *slider = browser->resizeSlider();
    slider->setValue(120);
    QWidget *viewport = browser->collectionView()->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    const auto pinch = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent e(type, QPointingDevice::primaryPointingDevice(), 2, at, at, viewport->mapToGlobal(at),
                              value, QPointF());
        QCoreApplication::sendEvent(viewport, &e);
    };
    browser->collectionView()->verticalScrollBar()->setValue(browser->collectionView()->verticalScrollBar()->maximum() / 3);
    pinch(Qt::BeginNativeGesture, 0);
    EXPECT_EQ(slider->value(), 120);
    const QModelIndex middle = browser->zoom()->resizeCenterItemIndexPath();
    ASSERT_TRUE(middle.isValid());
    pinch(Qt::ZoomNativeGesture, 0.1);
    EXPECT_EQ(slider->value(), 130);
    pinch(Qt::ZoomNativeGesture, 0.15);
    EXPECT_EQ(slider->value(), 145);
    EXPECT_TRUE(viewport->rect().intersects(browser->collectionView()->visualRect(middle)));
    pinch(Qt::EndNativeGesture, 0);
    EXPECT_EQ(slider->value(), 145);
    EXPECT_EQ(browser->zoom()->magnificationValue(), 0.0);
    EXPECT_FALSE(browser->zoom()->resizeCenterItemIndexPath().isValid()); // the next zoom picks anew
    // The slider's range holds however far a pinch goes.
    pinch(Qt::BeginNativeGesture, 0);
    pinch(Qt::ZoomNativeGesture, 50);
    EXPECT_EQ(slider->value(), slider->maximum());
    pinch(Qt::ZoomNativeGesture, -1e300); // a device's nonsense stays a valid size
    EXPECT_EQ(slider->value(), slider->minimum());
    pinch(Qt::EndNativeGesture, 0);
}

int main(int argc, char **argv)
{
    return clipart_test::runTests(argc, argv);
}
