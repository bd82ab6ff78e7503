// The template selector as a user meets it: it fetches the catalogue of the
// content server once, shows a category in sections with thumbnails, and a
// chosen template is fetched behind the download sheet and handed over
// byte for byte; offline a template fetched before still opens; a cancelled
// download leaves the selector open; a failed one says so.
#include "KTCommon/KTCommonConfig.h"
#include "KTCommon/KTConvertUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "KTTemplateSelector/KTTemplateSelectorWindowController.h"
#include "KTCommon/KTAssetColor.h"
#include "KTThumbnailCollection/KTKeywordButton.h"
#include "KTThumbnailCollection/KTKeywordListViewController.h"
#include "KTThumbnailCollection/KTThumbnailCollectionColorUtil.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"
#include "SelectorTestServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QMessageBox>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QSlider>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct Chosen : KTTemplateSelectorWindowDelegate {
    QStringList designs;
    QList<bool> whitePapers;
    void readDesignDocument(const QString &path, bool) override { designs.append(path); }
    void openWhitePaper(bool labelLike) override { whitePapers.append(labelLike); }
};

// Runs step on every turn of the event loop until it answers true.
void untilDone(std::function<bool()> step, int turns = 4000)
{
    QTimer::singleShot(5, [step, turns] {
        if (!step() && turns > 0)
            untilDone(step, turns - 1);
    });
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int itemCount(const KTTemplateSections &sections)
{
    int n = 0;
    for (const auto &s : sections)
        n += int(s.size());
    return n;
}

class Selector : public ::testing::Test {
protected:
    void SetUp() override
    {
        KTCommonConfig *config = KTCommonConfig::sharedKTCommonConfig();
        config->setCommonDirectoryPath(QStringLiteral("TESSARO/VARNO29"));
        config->setVersion(QStringLiteral("VARNO29"));
        KTTemplateSelectorWindowController::setThumbnailRetryDelay(0);
    }
    void TearDown() override { KTTemplateSelectorWindowController::releaseShared(); }
    // Selects the template of that name in the list.
    static bool pick(KTTemplateSelectorWindowController *selector, const QString &name)
    {
        auto *view = selector->findChild<QAbstractItemView *>(QStringLiteral("collectionView"));
        QAbstractItemModel *model = view->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == name && !model->index(r, 0).data(KTThumbnailIsHeaderRole).toBool()) {
                view->setCurrentIndex(model->index(r, 0));
                return true;
            }
        return false;
    }
};

} // namespace

TEST_F(Selector, AChosenTemplateIsFetchedAndHandedOverByteForByte)
{
    selector_test::ContentServer content(5000);
    ASSERT_TRUE(content.server.isListening());
    ASSERT_FALSE(content.design.isEmpty());
    content.use();
    auto *selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    Chosen chosen;
    selector->setDelegate(&chosen);
    selector->setCategoryType(QStringLiteral("挨拶状"));
    int shownItems = 0;
    QStringList tableRows;
    QString thumbnailShown;
    int step = 0;
    untilDone([&] {
        if (step == 0) {
            if (selector->csvDownloadState() != 2)
                return false;
            shownItems = itemCount(selector->displayList());
            auto *table = selector->findChild<QListWidget *>(QStringLiteral("subCategoryTableView"));
            for (int i = 0; i < table->count(); ++i)
                tableRows.append(table->item(i)->text());
            step = 1;
            return false;
        }
        if (step == 1) {
            // The first cell's thumbnail arrives from the server into the cache.
            auto *view = selector->findChild<QAbstractItemView *>(QStringLiteral("collectionView"));
            view->viewport()->repaint();
            const QString path = view->model()->index(1, 0).data(KTThumbnailImagePathRole).toString();
            if (!path.contains(QLatin1String("/data/0/0/0/500/1/")))
                return false;
            thumbnailShown = path;
            EXPECT_TRUE(pick(selector, QStringLiteral("テンプレート7")));
            QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("selectButtonAction:")), Qt::LeftButton);
            return true;
        }
        return true;
    });
    const int result = selector->runModal();
    EXPECT_EQ(result, KTTemplateSelectorWindowController::ResultDesign);
    EXPECT_EQ(shownItems, 5001);
    ASSERT_EQ(tableRows.size(), 11);
    EXPECT_EQ(tableRows.first(), QStringLiteral("お気に入り"));
    EXPECT_EQ(tableRows.at(1), QStringLiteral("分類0"));
    EXPECT_FALSE(thumbnailShown.isEmpty());
    ASSERT_EQ(chosen.designs.size(), 1);
    EXPECT_EQ(readAll(chosen.designs.first()), content.design);
    EXPECT_TRUE(chosen.designs.first().endsWith(QStringLiteral("7/0/0/500/1/500007.vrd29")));
    EXPECT_EQ(content.server.requestCount("/VARNO29/template.csv"), 1);
    // The keyword of the exclusion list is searched but not offered as a keyword.
    EXPECT_TRUE(selector->categoryModel().searchKeywordList.contains(QStringLiteral("春")));
    EXPECT_FALSE(selector->categoryModel().filterKeywordList.contains(QStringLiteral("春")));

    // A second run reuses the catalogue: no second fetch.
    untilDone([&] {
        selector->findChild<QPushButton *>(QStringLiteral("closeButtonAction:"))->click();
        return true;
    });
    EXPECT_EQ(selector->runModal(), KTTemplateSelectorWindowController::ResultClosed);
    EXPECT_EQ(content.server.requestCount("/VARNO29/template.csv"), 1);
    EXPECT_EQ(chosen.designs.size(), 1);

    // Offline, in a later run of the program: the template fetched before still opens.
    KTTemplateSelectorWindowController::releaseShared();
    vp::UserDefaults::standard().setString(QString(), QStringLiteral("KTContentServerURL"));
    selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    selector->setDelegate(&chosen);
    selector->setCategoryType(QStringLiteral("挨拶状"));
    untilDone([&] {
        if (selector->csvDownloadState() != 2 || !pick(selector, QStringLiteral("テンプレート7")))
            return false;
        QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("selectButtonAction:")), Qt::LeftButton);
        return true;
    });
    EXPECT_EQ(selector->runModal(), KTTemplateSelectorWindowController::ResultDesign);
    ASSERT_EQ(chosen.designs.size(), 2);
    EXPECT_EQ(readAll(chosen.designs.last()), content.design);
}

// Without the server the selector says why a category is empty, or that it
// shows what the program carries: the shipped address sides and label sheets.
// (A catalogue fetched once is kept and shown from then on, so the cases run
// in this order: offline, a server that cannot be reached, then a reachable one.)
TEST_F(Selector, WithoutTheServerTheSelectorSaysSoAndOffersTheShippedAddressSides)
{
    selector_test::ContentServer unreachable(3), reachable(3);
    unreachable.server.close();
    const struct {
        const selector_test::ContentServer *server; // null: none set (offline)
        const char *category;
        int items;
        const char *message; // null: none shown
    } cases[] = {
        {nullptr, "年賀状裏面", 0, "KTTemplateSelectorOfflineEmpty"},
        {nullptr, "封筒:はがき", 6, "KTTemplateSelectorOffline"},
        {nullptr, "年賀状宛名面", 2, "KTTemplateSelectorOffline"},
        {nullptr, "ラベル", 6, "KTTemplateSelectorOffline"},
        {&unreachable, "挨拶状", 0, "KTTemplateSelectorServerUnreachableEmpty"},
        {&unreachable, "ラベル", 6, "KTTemplateSelectorServerUnreachable"},
        {&reachable, "挨拶状", 4, nullptr},
    };
    for (const auto &c : cases) {
        if (c.server)
            c.server->use();
        else
            vp::UserDefaults::standard().setString(QString(), QStringLiteral("KTContentServerURL"));
        auto *selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
        selector->setCategoryType(QString::fromUtf8(c.category));
        int items = -1;
        QString shown;
        untilDone([&] {
            if (selector->csvDownloadState() != 2)
                return false;
            items = itemCount(selector->displayList());
            auto *label = selector->findChild<QLabel *>(QStringLiteral("statusLabel"));
            shown = label && label->isVisible() ? label->text() : QString();
            selector->findChild<QPushButton *>(QStringLiteral("closeButtonAction:"))->click();
            return true;
        });
        EXPECT_EQ(selector->runModal(), KTTemplateSelectorWindowController::ResultClosed);
        EXPECT_EQ(items, c.items) << c.category;
        EXPECT_EQ(shown, c.message ? vp::localizedString(QLatin1String(c.message)) : QString()) << c.category;
        KTTemplateSelectorWindowController::releaseShared();
    }
}

TEST_F(Selector, ACancelledDownloadLeavesTheSelectorOpenAndAFailedOneSaysSo)
{
    selector_test::ContentServer content(20);
    content.use();
    auto *selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    Chosen chosen;
    selector->setDelegate(&chosen);
    selector->setCategoryType(QStringLiteral("挨拶状"));
    bool sheetSeen = false, stillOpen = false, alertSeen = false;
    int step = 0;
    untilDone([&] {
        switch (step) {
        case 0:
            if (selector->csvDownloadState() != 2 || !pick(selector, QStringLiteral("とまる")))
                return false;
            step = 1;
            QTimer::singleShot(0, [selector] {
                selector->findChild<QPushButton *>(QStringLiteral("selectButtonAction:"))->click();
            });
            return false;
        case 1: {
            auto *sheet = selector->findChild<QDialog *>(QStringLiteral("KTDesignDownloadWindow"));
            if (!sheet || !sheet->isVisible() || content.server.requestCount("/VARNO29/stall/599999.vrd29") == 0)
                return false;
            sheetSeen = true;
            sheet->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
            step = 2;
            return false;
        }
        case 2:
            stillOpen = selector->isVisible();
            // A template whose design the server does not have, with nothing older on disk.
            content.server.handler = [](const QByteArray &) { return testing_https::Reply{404, "<html/>", "text/html"}; };
            pick(selector, QStringLiteral("テンプレート3"));
            step = 3;
            QTimer::singleShot(0, [selector] {
                selector->findChild<QPushButton *>(QStringLiteral("selectButtonAction:"))->click();
            });
            return false;
        case 3: {
            auto *alert = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!alert || alert->objectName() != QLatin1String("TemplateDownloadFailure"))
                return false;
            alertSeen = true;
            alert->done(0);
            step = 4;
            return false;
        }
        default:
            if (QApplication::activeModalWidget() != selector)
                return false;
            selector->findChild<QPushButton *>(QStringLiteral("closeButtonAction:"))->click();
            return true;
        }
    });
    EXPECT_EQ(selector->runModal(), KTTemplateSelectorWindowController::ResultClosed);
    EXPECT_TRUE(sheetSeen);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(alertSeen);
    EXPECT_TRUE(chosen.designs.isEmpty());
}

TEST_F(Selector, SearchFavouritesAndTheBlankDesign)
{
    selector_test::ContentServer content(30);
    content.use();
    auto *selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    Chosen chosen;
    selector->setDelegate(&chosen);
    selector->setCategoryType(QStringLiteral("ラベル"));
    selector->setCategoryType(QStringLiteral("挨拶状"));
    int afterSearch = -1, favourites = -1, afterClear = -1;
    QStringList completion;
    bool noFavouritesShown = false;
    untilDone([&] {
        if (selector->csvDownloadState() != 2)
            return false;
        auto *table = selector->findChild<QListWidget *>(QStringLiteral("subCategoryTableView"));
        auto *search = selector->findChild<QLineEdit *>(QStringLiteral("searchTextField"));
        // No favourites yet: the favourites row shows the empty notice.
        table->setCurrentRow(0);
        noFavouritesShown = selector->findChild<QWidget *>(QStringLiteral("nonFavoriteImage"))->isVisible();
        table->setCurrentRow(1);
        // Typed through the input method, as Japanese is.
        search->setFocus();
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("テンプレート2"));
        QApplication::sendEvent(search, &typed);
        afterSearch = itemCount(selector->displayList());
        completion = selector->completionList();
        // A click on a cell's star marks it a favourite.
        pick(selector, QStringLiteral("テンプレート21"));
        auto *view = selector->findChild<QAbstractItemView *>(QStringLiteral("collectionView"));
        view->model()->setData(view->currentIndex(), true, KTThumbnailIsFavoriteRole);
        table->setCurrentRow(0);
        favourites = itemCount(selector->displayList());
        search->clear();
        table->setCurrentRow(1);
        afterClear = itemCount(selector->displayList());
        QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("openWhitePaper:")), Qt::LeftButton);
        return true;
    });
    EXPECT_EQ(selector->runModal(), KTTemplateSelectorWindowController::ResultWhitePaper);
    EXPECT_TRUE(noFavouritesShown);
    EXPECT_EQ(afterSearch, 11); // テンプレート2 and 20 to 29
    EXPECT_FALSE(completion.contains(QStringLiteral("テンプレート2")));
    EXPECT_TRUE(completion.contains(QStringLiteral("テンプレート21")));
    EXPECT_EQ(favourites, 1);
    EXPECT_EQ(afterClear, 31);
    EXPECT_EQ(chosen.whitePapers, QList<bool>{false});

    // The label kinds ask for the blank label design.
    for (const char *category : {"ラベル", "名刺", "CD:DVDラベル", "年賀状裏面"}) {
        selector->setCategoryType(QString::fromUtf8(category));
        untilDone([&] {
            selector->findChild<QPushButton *>(QStringLiteral("openWhitePaper:"))->click();
            return true;
        });
        EXPECT_EQ(selector->runModal(), KTTemplateSelectorWindowController::ResultWhitePaper) << category;
    }
    EXPECT_EQ(chosen.whitePapers, (QList<bool>{false, true, true, true, false}));
}

// The keyword list as a user meets it: the button under the filters opens a
// popover with a grid of toggle buttons, four a row and 32 points high, in
// sorted order; choosing one filters the list by it and lights the button,
// choosing another replaces it, choosing it again or the clear button drops
// it, and the clear button is enabled exactly while a keyword is chosen.
TEST_F(Selector, ThePhotoFilterMenuOffersItsItemsInOrderAndFiltersByThem)
{
    selector_test::ContentServer content(30);
    content.use();
    auto *selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    Chosen chosen;
    selector->setDelegate(&chosen);
    selector->setCategoryType(QStringLiteral("挨拶状"));
    QStringList menuTitles, buttonTitles;
    QList<int> shown;
    untilDone([&] {
        if (selector->csvDownloadState() != 2)
            return false;
        auto *button = selector->findChild<QToolButton *>(QStringLiteral("photoTemplateFilterPopUpButton"));
        buttonTitles << button->text();
        shown << itemCount(selector->displayList());
        // Opens the menu with a click and picks the item downPresses down.
        const auto choose = [&](int downPresses) {
            QTimer::singleShot(0, selector, [&, downPresses] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                ASSERT_NE(menu, nullptr);
                if (menuTitles.isEmpty())
                    for (QAction *a : menu->actions())
                        if (a->isVisible())
                            menuTitles << (a->isSeparator() ? QStringLiteral("-") : a->text());
                for (int i = 0; i < downPresses; ++i)
                    QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            });
            QTest::mouseClick(button, Qt::LeftButton);
            buttonTitles << button->text();
            shown << itemCount(selector->displayList());
        };
        choose(2); // 写真なし
        choose(3); // すべて
        QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("closeButtonAction:")), Qt::LeftButton);
        return true;
    });
    selector->runModal();
    EXPECT_EQ(menuTitles, (QStringList{"写真あり", "写真なし", "-", "すべて"})) << "the current-choice item stays hidden";
    EXPECT_EQ(buttonTitles, (QStringList{"写真：すべて", "写真：写真なし", "写真：すべて"}));
    ASSERT_EQ(shown.size(), 3);
    EXPECT_LT(shown[1], shown[0]);
    EXPECT_EQ(shown[2], shown[0]);
}

TEST_F(Selector, TheKeywordListChoosesOneKeywordAtATimeAndDropsItAgain)
{
    selector_test::ContentServer content(30);
    // Six more keywords: nine in all (春 is on the exclusion list).
    const QList<QByteArray> more{"梅", "Bamboo", "亀", "apple", "鶴", "Zebra"};
    for (int i = 0; i < more.size(); ++i)
        content.catalogue += QByteArray::number(510000 + i) + ",1,追加" + QByteArray::number(i)
            + ",01_挨拶状,10_分類0,thumb/" + QByteArray::number(510000 + i) + ".png,design/"
            + QByteArray::number(510000 + i) + ".vrd29," + more.at(i) + ",0\r\n";
    content.use();
    auto *selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    Chosen chosen;
    selector->setDelegate(&chosen);
    selector->setCategoryType(QStringLiteral("挨拶状"));
    struct Seen {
        QString title;
        bool highlighted = false;
        QStringList on;
        bool clearEnabled = false;
        int shown = 0;
    };
    QList<Seen> seen;
    QStringList titles;
    QList<QRect> frames;
    int documentHeight = -1, documentWidth = -1;
    bool popoverShown = false;
    bool focusless = true;
    untilDone([&] {
        if (selector->csvDownloadState() != 2)
            return false;
        auto *button = selector->findChild<KTKeywordListButton *>(QStringLiteral("keywordListButton"));
        auto *list = selector->findChild<KTKeywordListViewController *>();
        const auto record = [&] {
            Seen now;
            now.title = button->text();
            now.highlighted = button->isDisplayHighlighted();
            for (KTKeywordButton *b : list->keywordButtons())
                if (b->isChecked())
                    now.on << b->text();
            now.clearEnabled = list->clearButton()->isEnabled();
            now.shown = itemCount(selector->displayList());
            seen << now;
        };
        record();
        EXPECT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        popoverShown = list->isVisible() && list->window() != selector;
        documentHeight = list->documentView()->height();
        documentWidth = list->documentView()->width();
        for (KTKeywordButton *b : list->keywordButtons()) {
            titles << b->text();
            frames << b->geometry();
            focusless = focusless && b->focusPolicy() == Qt::NoFocus;
        }
        const auto click = [&](const QString &title) {
            for (KTKeywordButton *b : list->keywordButtons())
                if (b->text() == title)
                    QTest::mouseClick(b, Qt::LeftButton);
            record();
        };
        click(QStringLiteral("桜"));
        click(QStringLiteral("梅"));
        click(QStringLiteral("梅"));
        click(QStringLiteral("雪"));
        QTest::mouseClick(list->clearButton(), Qt::LeftButton);
        record();
        list->window()->close();
        QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("closeButtonAction:")), Qt::LeftButton);
        return true;
    });
    selector->runModal();
    EXPECT_TRUE(popoverShown);
    EXPECT_TRUE(focusless);
    // Sorted by plain comparison of the text, whatever the catalogue's order.
    QStringList sorted{"冬", "桜", "雪", "梅", "Bamboo", "亀", "apple", "鶴", "Zebra"};
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(titles, sorted);
    // Nine keywords: rows of four, four and one.
    ASSERT_EQ(frames.size(), 9);
    EXPECT_EQ(documentHeight, 96);
    ASSERT_GT(documentWidth, 100);
    for (int n = 0; n < frames.size(); ++n) {
        EXPECT_EQ(frames.at(n).topLeft(), QPoint((n % 4) * documentWidth / 4, (n / 4) * 32)) << n;
        EXPECT_EQ(frames.at(n).size(), QSize(documentWidth / 4, 32)) << n;
    }
    ASSERT_EQ(seen.size(), 6);
    struct Expected {
        const char *title;
        bool highlighted;
        QStringList on;
        bool clearEnabled;
        int shown;
    } expected[] = {
        {"キーワード：指定なし", false, {}, false, 37},
        {"キーワード：桜", true, {"桜"}, true, 16},  // テンプレート1, 3, … and とまる
        {"キーワード：梅", true, {"梅"}, true, 1},
        {"キーワード：指定なし", false, {}, false, 37}, // 梅 again drops it
        {"キーワード：雪", true, {"雪"}, true, 15},
        {"キーワード：指定なし", false, {}, false, 37}, // the clear button
    };
    for (int i = 0; i < 6; ++i) {
        const Seen &s = seen.at(i);
        EXPECT_EQ(s.title, QString::fromUtf8(expected[i].title)) << i;
        EXPECT_EQ(s.highlighted, expected[i].highlighted) << i;
        EXPECT_EQ(s.on, expected[i].on) << i;
        EXPECT_EQ(s.clearEnabled, expected[i].clearEnabled) << i;
        EXPECT_EQ(s.shown, expected[i].shown) << i;
    }
}

// The keyword-list button's colours: the highlighted pair while a keyword is
// chosen, the plain pair otherwise, and the disabled title colour on the
// plain ground while the button is disabled or the application inactive.
TEST(KeywordListButton, ItsColoursFollowTheHighlightAndTheState)
{
    using C = KTThumbnailCollectionColorUtil;
    struct Case {
        bool highlighted, enabled, active;
        QColor background, title;
    } cases[] = {
        {false, true, true, C::keywordListButtonColor(), C::keywordListButtonTitleColor()},
        {true, true, true, C::keywordListButtonHighlightedColor(), C::keywordListButtonHighlightedTitleColor()},
        {true, false, true, C::keywordListButtonColor(), C::keywordListButtonDisabledTitleColor()},
        {true, true, false, C::keywordListButtonColor(), C::keywordListButtonDisabledTitleColor()},
        {false, false, false, C::keywordListButtonColor(), C::keywordListButtonDisabledTitleColor()},
    };
    for (const Case &c : cases) {
        const KTKeywordListButtonCell::Colors colors = KTKeywordListButtonCell::colorsFor(c.highlighted, c.enabled, c.active);
        EXPECT_EQ(colors.background, c.background) << c.highlighted << c.enabled << c.active;
        EXPECT_EQ(colors.title, c.title) << c.highlighted << c.enabled << c.active;
    }
    // The five colours are distinct where they must be told apart, and come
    // from the colour catalogue.
    EXPECT_NE(C::keywordListButtonColor(), C::keywordListButtonHighlightedColor());
    EXPECT_NE(C::keywordListButtonTitleColor(), C::keywordListButtonDisabledTitleColor());
    EXPECT_EQ(C::keywordListButtonHighlightedColor(), KTAssetColor::fetchAssetColor(QStringLiteral("KTKeywordListButtonHighlightedColor")));
    // The drawn ground is the state's colour.
    KTKeywordListButton button;
    button.setText(QStringLiteral("キーワード：桜"));
    button.resize(160, 28);
    button.setIsDisplayHighlighted(true);
    const QImage drawn = button.grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(80, 3)), button.currentColors().background);
}

namespace {

struct SheetEnd : KTDesignDownloadDelegate {
    QList<QPair<int, bool>> ends;
    void completeDownloadProc(int code, bool isCancel) override { ends.append({code, isCancel}); }
};

} // namespace

TEST(DesignDownloadSheet, ShowsTheShareFetchedAndTheSpeedAndADesignAlreadyOnDisk)
{
    QTemporaryDir dir;
    KTDesignDownloadWindowController sheet;
    SheetEnd end;
    sheet.setDelegate(&end);
    sheet.setElapsedSecondsSource([] { return 2.0; });
    sheet.setUp(QUrl(QStringLiteral("https://cs.example/d.vrd29")), dir.filePath(QStringLiteral("a/b/d.vrd29")),
                QStringLiteral("桜"));
    // Before the size is known: an indeterminate bar and the set-up text.
    EXPECT_EQ(sheet.progressIndicator()->maximum(), 0);
    EXPECT_EQ(sheet.progressTextField()->text(), vp::localizedString(QStringLiteral("KTDesignDownloadSetupTextField")));
    ASSERT_TRUE(sheet.prepareForDownloading());
    sheet.didWriteBytes(524288, 1048576);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.progressIndicator()->value(), 50);
    EXPECT_TRUE(sheet.progressTextField()->text().contains(KTConvertUtil::byteSizeConvertToString(262144)))
        << sheet.progressTextField()->text().toStdString();

    // On disk already: shown full, ended with 1 at once.
    QFile f(dir.filePath(QStringLiteral("a/b/d.vrd29")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    sheet.setUp(QUrl(QStringLiteral("https://cs.example/d.vrd29")), f.fileName(), QStringLiteral("桜"));
    sheet.alreadyDownloadProc();
    EXPECT_EQ(sheet.progressIndicator()->value(), 100);
    EXPECT_EQ(end.ends, (QList<QPair<int, bool>>{{1, false}}));
}

TEST_F(Selector, APinchOnTheListZoomsItAsTheSizeSliderDoes)
{
    auto *selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    auto *slider = selector->findChild<QSlider *>(QStringLiteral("sizeSlider"));
    auto *view = selector->findChild<QAbstractItemView *>(QStringLiteral("collectionView"));
    ASSERT_TRUE(slider && view);
    slider->setValue(160);
    const QPointF at(10, 10);
    for (const auto &[type, value] : {std::pair{Qt::BeginNativeGesture, 0.0}, {Qt::ZoomNativeGesture, 0.25},
                                      {Qt::EndNativeGesture, 0.0}}) {
        QNativeGestureEvent e(type, QPointingDevice::primaryPointingDevice(), 2, at, at, at, value, QPointF());
        QCoreApplication::sendEvent(view->viewport(), &e);
    }
    EXPECT_EQ(slider->value(), 185);
}

// The names of the shipped templates show whole in their cells, at the
// smallest size of the slider too: on up to two lines inside the cell.
TEST_F(Selector, TemplateNamesShowWholeInTheirCellsAtEverySize)
{
    vp::UserDefaults::standard().setString(QString(), QStringLiteral("KTContentServerURL"));
    auto *selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    selector->setCategoryType(QStringLiteral("白紙デザイン"));
    QStringList failures;
    int checked = 0, wrapped = 0;
    untilDone([&] {
        if (selector->csvDownloadState() != 2)
            return false;
        auto *slider = selector->findChild<QSlider *>(QStringLiteral("sizeSlider"));
        auto *view = selector->findChild<QAbstractItemView *>(QStringLiteral("collectionView"));
        if (!slider || !view) {
            failures << QStringLiteral("no slider or list");
        } else {
            for (const int size : {slider->minimum(), (slider->minimum() + slider->maximum()) / 2}) {
                slider->setValue(size);
                QCoreApplication::processEvents();
                const QFontMetrics metrics(view->font());
                QAbstractItemModel *model = view->model();
                for (int r = 0; r < model->rowCount(); ++r) {
                    const QModelIndex index = model->index(r, 0);
                    if (index.data(KTThumbnailIsHeaderRole).toBool())
                        continue;
                    const QString name = index.data().toString();
                    const QRect cell = view->visualRect(index);
                    const QRect title = KTThumbnailCollectionViewItem::titleRect(cell);
                    const QStringList lines = KTThumbnailCollectionViewItem::titleLines(name, view->font(), title.width());
                    ++checked;
                    if (KTThumbnailCollectionViewItem::titleLines(name, view->font(), title.width(), 1).value(0) != name)
                        ++wrapped;
                    if (QString(lines.join(QString())).remove(QLatin1Char(' ')) != QString(name).remove(QLatin1Char(' ')))
                        failures << QStringLiteral("%1 at %2: %3").arg(name).arg(size).arg(lines.join(QLatin1Char('|')));
                    if (!cell.contains(title) || lines.size() * metrics.lineSpacing() > title.height())
                        failures << QStringLiteral("%1 at %2: the title leaves its cell").arg(name).arg(size);
                }
            }
        }
        selector->findChild<QPushButton *>(QStringLiteral("closeButtonAction:"))->click();
        return true;
    });
    EXPECT_EQ(selector->runModal(), KTTemplateSelectorWindowController::ResultClosed);
    EXPECT_GT(checked, 0);
    EXPECT_GT(wrapped, 0); // names one line does not hold, shown whole on two
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

// A catalogue of 450,000 rows (47 MB) from the server is refused whole by
// the row limit: the copy fetched before stays on disk and is shown, and the
// window says why the new one was not taken.
TEST_F(Selector, ACatalogueOverTheRowLimitKeepsTheOldCopyAndSaysSo)
{
    const QString downloaded = KTTemplateSelectorCommonUtil::downloadedPath(QStringLiteral("template.csv"));
    const QByteArray old = selector_test::ContentServer(30).catalogue;
    QDir().mkpath(QFileInfo(downloaded).path());
    {
        QFile f(downloaded);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    selector_test::ContentServer content(450000);
    ASSERT_GT(content.catalogue.size(), 45 * 1024 * 1024);
    content.use();
    auto *selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    Chosen chosen;
    selector->setDelegate(&chosen);
    selector->setCategoryType(QStringLiteral("挨拶状"));
    int shown = -1;
    QString message;
    untilDone([&] {
        if (selector->csvDownloadState() != 2)
            return false;
        auto *box = selector->findChild<QMessageBox *>(QStringLiteral("CatalogueTooLong"));
        if (!box)
            return false;
        message = box->text();
        shown = itemCount(selector->displayList());
        // The server answered: nothing above the list says it could not be reached.
        auto *status = selector->findChild<QLabel *>(QStringLiteral("statusLabel"));
        EXPECT_FALSE(status && status->isVisible() && status->text().contains(QStringLiteral("サーバーに接続できません")))
            << status->text().toStdString();
        box->accept();
        selector->findChild<QPushButton *>(QStringLiteral("openWhitePaper:"))->click();
        return true;
    });
    EXPECT_EQ(selector->runModal(), KTTemplateSelectorWindowController::ResultWhitePaper);
    EXPECT_EQ(shown, 31);
    EXPECT_TRUE(message.contains(QStringLiteral("50000"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("大きすぎる"))) << message.toStdString();
    EXPECT_EQ(readAll(downloaded), old);
    QFile::remove(downloaded);
}

// A click on a section in the sidebar, made with the list at its top,
// brings that section's heading to the top of the list (as far as the list
// scrolls) and leaves it chosen: the shipped templates offline, as a new
// user first sees them.
TEST_F(Selector, AClickOnASectionInTheSidebarScrollsTheListToIt)
{
    vp::UserDefaults::standard().setString(QString(), QStringLiteral("KTContentServerURL"));
    auto *selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    struct Clicked {
        QString section;
        int value = -1, chosen = -1;
    };
    QList<Clicked> clicks;
    int most = -1;
    untilDone([&] {
        if (selector->csvDownloadState() != 2)
            return false;
        auto *table = selector->findChild<QListWidget *>(QStringLiteral("subCategoryTableView"));
        auto *view = selector->findChild<QAbstractItemView *>(QStringLiteral("collectionView"));
        most = view->verticalScrollBar()->maximum();
        const auto click = [&](int row) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row)).center());
        };
        for (int row = 1; row < table->count(); ++row) {
            click(row == 1 ? 2 : 1);
            click(row);
            clicks.append({table->item(row)->text(), view->verticalScrollBar()->value(), table->currentRow()});
        }
        selector->findChild<QPushButton *>(QStringLiteral("closeButtonAction:"))->click();
        return true;
    });
    selector->runModal();
    ASSERT_GT(most, 0);
    ASSERT_EQ(clicks.size(), 5);
    EXPECT_EQ(clicks.first().section, QStringLiteral("はがき"));
    EXPECT_EQ(clicks.first().value, 0);
    for (qsizetype i = 0; i < clicks.size(); ++i) {
        EXPECT_EQ(clicks[i].chosen, int(i + 1)) << clicks[i].section.toStdString();
        // Each later section starts further down; the last ones lie where
        // the list ends.
        if (i > 0) {
            EXPECT_GT(clicks[i].value, 0) << clicks[i].section.toStdString();
            EXPECT_GE(clicks[i].value, clicks[i - 1].value) << clicks[i].section.toStdString();
        }
    }
    EXPECT_EQ(clicks.last().value, most);
}

TEST_F(Selector, TheSidebarsRowsHaveRoomForTheirText)
{
    vp::UserDefaults::standard().setString(QString(), QStringLiteral("KTContentServerURL"));
    auto *selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    QList<QRect> rows;
    int textHeight = 0;
    untilDone([&] {
        if (selector->csvDownloadState() != 2)
            return false;
        auto *table = selector->findChild<QListWidget *>(QStringLiteral("subCategoryTableView"));
        textHeight = table->fontMetrics().height();
        for (int row = 0; row < table->count(); ++row)
            rows.append(table->visualItemRect(table->item(row)));
        selector->findChild<QPushButton *>(QStringLiteral("closeButtonAction:"))->click();
        return true;
    });
    selector->runModal();
    ASSERT_GT(rows.size(), 1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Room above and below the text, and no row over the next.
        EXPECT_GE(rows[i].height(), textHeight + 6) << i;
        if (i > 0) {
            EXPECT_GE(rows[i].top(), rows[i - 1].bottom()) << i;
        }
    }
}

// The selector driven by the keys as any list and dialog, offline on the
// shipped designs (two sections): the arrows move from thumbnail to
// thumbnail, Right and Left on over the section's header into the next
// section and back, Down and Up to the nearest thumbnail of the line below
// and back; Tab and Shift+Tab walk every control of the window, the search
// field and the buttons below the list among them.
TEST_F(Selector, TheArrowsMoveInTheThumbnailsAndTabWalksEveryControl)
{
    vp::UserDefaults::standard().setString(QString(), QStringLiteral("KTContentServerURL"));
    auto *selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
    Chosen chosen;
    selector->setDelegate(&chosen);
    selector->setCategoryType(QStringLiteral("封筒:はがき"));
    QList<int> cells, rows;
    QStringList forward, backward;
    untilDone([&] {
        if (selector->csvDownloadState() != 2)
            return false;
        QApplication::setActiveWindow(selector);
        auto *view = selector->findChild<QAbstractItemView *>(QStringLiteral("collectionView"));
        QAbstractItemModel *model = view->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (!model->index(r, 0).data(KTThumbnailIsHeaderRole).toBool())
                cells << r;
        if (cells.size() < 3)
            return true;
        view->setFocus(Qt::MouseFocusReason);
        view->setCurrentIndex(model->index(cells[1], 0)); // the last of the first section
        rows << view->currentIndex().row();
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(view, key);
            rows << view->currentIndex().row();
        }
        // Tab around the window and back, by the controls' names.
        const auto walk = [&](bool ahead, QStringList &names) {
            QWidget *start = QApplication::focusWidget();
            for (int i = 0; i < 40; ++i) {
                QWidget *focus = QApplication::focusWidget();
                if (!focus)
                    break;
                QTest::keyClick(focus, ahead ? Qt::Key_Tab : Qt::Key_Backtab, ahead ? Qt::NoModifier : Qt::ShiftModifier);
                if (QApplication::focusWidget() == start)
                    break;
                names << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            }
        };
        walk(true, forward);
        walk(false, backward);
        QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("closeButtonAction:")), Qt::LeftButton);
        return true;
    });
    selector->runModal();
    ASSERT_EQ(cells.size(), 6) << "the shipped designs changed";
    // Sections of two and four: header, 1, 2, header, 4, 5, 6, 7.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[1], cells[2]) << "Right did not go on into the next section";
    EXPECT_EQ(rows[2], cells[1]) << "Left did not come back";
    EXPECT_EQ(rows[3], cells[3]) << "Down did not go to the thumbnail below";
    EXPECT_EQ(rows[4], cells[1]) << "Up did not come back";
    for (const char *name : {"searchTextField", "subCategoryTableView", "openWhitePaper:", "closeButtonAction:",
                             "selectButtonAction:"}) {
        EXPECT_TRUE(forward.contains(QString::fromLatin1(name)))
            << "Tab never reached " << name << ": " << forward.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(backward.contains(QString::fromLatin1(name)))
            << "Shift+Tab never reached " << name << ": " << backward.join(QLatin1Char(' ')).toStdString();
    }
}
