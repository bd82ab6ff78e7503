// Search items: the frequently used marks in the user defaults, items found
// only by name, the titles of greeting items, the item pop-up's own entries
// and the chooser confirmed without a row.
#include "Classes/SearchDlg/KTCMSearchItemDlgController.h"
#include "Classes/SearchDlg/KTCMSearchItemPopup.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QTableView>
#include <QTimeZone>

namespace {

bool listed(const QList<KTCMSearchItem> &items, const char *name)
{
    for (const KTCMSearchItem &item : items)
        if (item.name() == QLatin1String(name))
            return true;
    return false;
}

} // namespace

TEST(SearchItems, FrequentlyUsedMarksLiveInTheUserDefaults)
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    defaults.setObject(qint64(0), QStringLiteral("FUSI_searchOrganizationName"));
    defaults.removeObjectForKey(QStringLiteral("FUSI_searchName"));
    KTCMSearchItems::initItemLists();
    // Listed as on by default: marked on first load, and the mark is stored.
    EXPECT_TRUE(listed(KTCMSearchItems::FUSItemList(), "searchName"));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("FUSI_searchName")), 1);
    // A stored 0 stays off.
    EXPECT_FALSE(listed(KTCMSearchItems::FUSItemList(), "searchOrganizationName"));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("FUSI_searchOrganizationName")), 0);
    // Ticking an item in the chooser reaches the list when it is rebuilt.
    KTCMSearchItems::setFrequentlyUsed(*KTCMSearchItems::itemWithItemKeyName(QStringLiteral("searchHobby")), true);
    EXPECT_TRUE(listed(KTCMSearchItems::updateFUSItemList(), "searchHobby"));
    EXPECT_FALSE(listed(KTCMSearchItems::copyNotFUSItemList(), "searchHobby"));
    // A fixed item is listed but never counts as frequently used.
    EXPECT_TRUE(listed(KTCMSearchItems::itemList(), "searchAll"));
    EXPECT_TRUE(listed(KTCMSearchItems::copyNotFUSItemList(), "searchAll"));
}

TEST(SearchItems, UnlistedItemsAreFoundOnlyByName)
{
    KTCMSearchItems::initItemLists();
    EXPECT_FALSE(listed(KTCMSearchItems::itemList(), "searchPrintMark"));
    const KTCMSearchItem *old = KTCMSearchItems::itemWithItemKeyName(QStringLiteral("searchPrintMark"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->searchType(), 4);
    const KTCMSearchItem *byKey = KTCMSearchItems::searchItemAtSearchKey(27);
    ASSERT_TRUE(byKey);
    EXPECT_EQ(byKey->name(), QStringLiteral("searchPrintStatus"));
    EXPECT_FALSE(KTCMSearchItems::itemWithItemKeyName(QStringLiteral("noSuchItem")));
    EXPECT_FALSE(KTCMSearchItems::searchItemAtSearchKey(999));
}

TEST(SearchItems, GreetingItemsNameTheirYear)
{
    vp::Clock::Override clock(QDateTime(QDate(2026, 3, 20), QTime(12, 0), QTimeZone("Asia/Tokyo")));
    EXPECT_EQ(KTCMSearchItem::historyDisplayName(52, QStringLiteral("searchHistory2YearsAgo"), 2023),
              QStringLiteral("2021年のあいさつ状"));
    EXPECT_EQ(KTCMSearchItem::historyDisplayName(49, QStringLiteral("searchHistoryNextYear"), 0),
              QStringLiteral("2027年のあいさつ状"));
    EXPECT_TRUE(KTCMSearchItem::historyDisplayName(48, QStringLiteral("searchHistoryThisYear"), 2023).isEmpty());
    const KTCMSearchItem *thisYear = KTCMSearchItems::searchItemAtSearchKey(50);
    ASSERT_TRUE(thisYear);
    EXPECT_EQ(thisYear->displayName(2024), QStringLiteral("2024年のあいさつ状"));
}

TEST(SearchItems, ThePopupEndsWithTheSeparatorAndTheChooser)
{
    KTCMSearchItems::initItemLists();
    KTCMSearchItemPopup popup;
    popup.sortItemList(true);
    popup.updateMenu();
    const QList<KTCMSearchItem> &items = popup.itemList();
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items.first().name(), QStringLiteral("searchAll"));
    EXPECT_EQ(items.at(items.size() - 2).searchType(), KTCMSearchItem::SeparatorType);
    EXPECT_EQ(items.last().searchType(), KTCMSearchItem::ChooserType);
    EXPECT_EQ(popup.itemData(popup.count() - 1).toLongLong(), 2000);
    // "all items" is one entry, however many lists name it.
    int all = 0;
    for (const KTCMSearchItem &item : items)
        all += item.searchKey() == 1 && item.searchType() == 1;
    EXPECT_EQ(all, 1);
    // An item added from the chooser takes its place by sort index and is selected.
    const KTCMSearchItem *hobby = KTCMSearchItems::itemWithItemKeyName(QStringLiteral("searchHobby"));
    ASSERT_TRUE(hobby);
    // Read before adding: the list is the pop-up's own and grows with the item.
    const bool wasListed = items.contains(*hobby);
    EXPECT_EQ(popup.addItem(*hobby, true), !wasListed);
    EXPECT_EQ(popup.itemIndexOfSelectedItem(), 56);
    EXPECT_FALSE(popup.addItem(*hobby, true));
}

TEST(SearchItems, TheChooserConfirmedWithoutARowGivesNoItem)
{
    KTCMSearchItemDlgController chooser;
    KTCMSearchItemDlgController::setModalResponder([](KTCMSearchItemDlgController *c) { c->okDlg(); });
    EXPECT_EQ(chooser.runModal({}), 1);
    EXPECT_FALSE(chooser.selectedItem());
    KTCMSearchItemDlgController::setModalResponder([](KTCMSearchItemDlgController *c) {
        c->tableView()->selectRow(1);
        c->okDlg();
    });
    EXPECT_EQ(chooser.runModal({}), 1);
    ASSERT_TRUE(chooser.selectedItem());
    EXPECT_EQ(*chooser.selectedItem(), KTCMSearchItems::itemList().at(1));
    KTCMSearchItemDlgController::setModalResponder([](KTCMSearchItemDlgController *c) { c->cancelDlg(); });
    EXPECT_EQ(chooser.runModal({}), 0);
    EXPECT_FALSE(chooser.selectedItem());
    KTCMSearchItemDlgController::setModalResponder({});
}
