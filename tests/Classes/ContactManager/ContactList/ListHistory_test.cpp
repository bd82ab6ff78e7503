// History in the contact list: entry rows under their contacts in the event
// views, edits of history cells with undo, the greeting marks of the header
// menu, history rows copied, pasted and deleted, and a contact's history
// travelling with it to another book.
#include "TestHost.h"
#include "KTCMContactListColumnLayout.h"
#include "KTCMContactListCellEditing.h"
#include "KTCMContactListRowCommands.h"

#include "KTCMContactListSectionManager.h"
#include "KTCMListTableView.h"
#include "KTCMTableView.h"

#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"
#include "Platform/UI/Pasteboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QMimeData>

namespace {

struct HistoryList {
    ListTestBook book;
    TestHost host {book};
    KTCMContactListSectionManager sections {book.context.get()};
    std::unique_ptr<KTCMListTableView> list;
    ContactXMLItem *aoki = nullptr, *inoue = nullptr;
    vp::ManagedObject *ny = nullptr;

    explicit HistoryList(int view, const QStringList &columns)
    {
        ensureApplication();
        aoki = book.add({{u"lastName"_qs, u"青木"_qs}, {u"lastNamePronunciation"_qs, u"アオキ"_qs},
                         {u"uniqueID"_qs, u"A"_qs}});
        inoue = book.add({{u"lastName"_qs, u"井上"_qs}, {u"lastNamePronunciation"_qs, u"イノウエ"_qs},
                          {u"uniqueID"_qs, u"I"_qs}});
        ny = book.context->insertNewObject(u"HistoryGreetingCategory"_qs);
        ny->setValueForKey(u"年賀状"_qs, u"name"_qs);
        ny->setValueForKey(0, u"priorityForEditing"_qs);
        book.context->processPendingChanges();
        book.recordUndo();
        host.view = view;
        sections.setSectionMode(6);
        list = std::make_unique<KTCMListTableView>(&host, &sections);
        list->view()->resize(900, 600);
        list->model()->setColumns(QStringList{u"index"_qs, u"lastName"_qs} + columns);
        list->historyDataSource()->setCurrentYear(2025);
        list->enableRebuildDataTree();
    }
    vp::ManagedObject *gift(ContactXMLItem *c, qint64 seconds, int amount)
    {
        vp::ManagedObject *g = book.context->insertNewObject(u"HistoryGiftItem"_qs);
        g->setValueForKey(seconds, u"dateData"_qs);
        g->setValueForKey(amount, u"amount"_qs);
        g->setValueForKey(u"お中元"_qs, u"eventName"_qs);
        g->setToOne(u"contactXMLItem"_qs, c);
        return g;
    }
    vp::ManagedObject *greeting(ContactXMLItem *c, int year)
    {
        vp::ManagedObject *g = book.context->insertNewObject(u"HistoryGreetingItem"_qs);
        g->setValueForKey(year, u"year"_qs);
        g->setToOne(u"historyGreetingCategory"_qs, ny);
        g->setToOne(u"contactXMLItem"_qs, c);
        return g;
    }
    // Untimed changes of the set-up are no undo steps.
    void settle()
    {
        book.context->processPendingChanges();
        book.undo.removeAllActions();
    }
    int column(const QString &id) const { return int(list->model()->columns().indexOf(id)); }
    QModelIndex row(ContactXMLItem *c, int child = -1, const QString &id = u"giftAmount"_qs) const
    {
        const QModelIndex contactRow = list->model()->indexForContact(c, child < 0 ? column(id) : 0);
        return child < 0 ? contactRow : list->model()->index(child, column(id), contactRow);
    }
    void selectRows(const QList<QModelIndex> &rows)
    {
        QItemSelection s;
        for (const QModelIndex &r : rows)
            s.select(r, r);
        list->outlineView()->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

TEST(ListHistory, EventViewShowsTheNewestEntryOnTheContactRowAndTheOthersBelow)
{
    HistoryList f(2, {u"giftDate"_qs, u"giftAmount"_qs, u"giftEventName"_qs});
    f.gift(f.aoki, 100, 500);
    vp::ManagedObject *newest = f.gift(f.aoki, 300, 100);
    f.gift(f.aoki, 200, 700);
    f.gift(f.inoue, 50, 900);
    f.settle();
    f.list->reload();
    KTCMContactListModel *m = f.list->model();
    EXPECT_EQ(f.row(f.aoki).data().toString(), u"100"_qs);
    const QModelIndex aokiRow = m->indexForContact(f.aoki);
    ASSERT_EQ(m->rowCount(aokiRow), 2);
    EXPECT_EQ(f.row(f.aoki, 0).data().toString(), u"700"_qs);
    EXPECT_EQ(f.row(f.aoki, 1).data().toString(), u"500"_qs);
    EXPECT_TRUE(f.row(f.aoki, 0, u"lastName"_qs).data().toString().isEmpty()) << "a history row shows only history";
    EXPECT_EQ(m->rowCount(m->indexForContact(f.inoue)), 0) << "one gift: no rows below";
    EXPECT_EQ(f.list->displayedContacts().size(), 2);

    // Editing the amount of a history row, then undo.
    ASSERT_TRUE(m->setData(f.row(f.aoki, 1), u"1200"_qs, Qt::EditRole));
    EXPECT_EQ(f.row(f.aoki, 1).data().toString(), u"1200"_qs);
    f.list->undo();
    EXPECT_EQ(f.row(f.aoki, 1).data().toString(), u"500"_qs);
    // An unreadable date or amount is refused with a message; the value stays.
    EXPECT_FALSE(m->setData(f.row(f.aoki, -1, u"giftDate"_qs), u"2025/13/45"_qs, Qt::EditRole));
    EXPECT_FALSE(m->setData(f.row(f.aoki), u"たくさん"_qs, Qt::EditRole));
    EXPECT_EQ(f.host.errors.size(), 2);
    EXPECT_EQ(KTCMHistoryItemUtil::value(newest, u"amount"_qs).toInt(), 100);

    // Selecting a history row selects its contact; the selected entries are
    // the contact row's first and the row's own, each once.
    f.selectRows({f.row(f.aoki, 0, u"lastName"_qs)});
    EXPECT_EQ(f.host.selection, QList<ContactXMLItem *>{f.aoki});
    // A contact selected with one of its history rows takes all of them.
    f.selectRows({m->indexForContact(f.aoki), f.row(f.aoki, 1, u"lastName"_qs)});
    EXPECT_EQ(f.list->selectedHistoryItems().size(), 3);
    EXPECT_EQ(f.list->sumOfAmount(), 1300);
    // Two contact rows alone stay as they are.
    f.selectRows({m->indexForContact(f.aoki), m->indexForContact(f.inoue)});
    EXPECT_EQ(f.list->outlineView()->selectionModel()->selectedRows().size(), 2);

    // Sorted by the amount: contacts by their first entry, entries by amount.
    f.list->columnLayout()->sortByColumn(u"giftAmount"_qs, false);
    EXPECT_EQ(f.list->displayedContacts(), (QList<ContactXMLItem *>{f.inoue, f.aoki}));
    EXPECT_EQ(f.row(f.aoki).data().toString(), u"700"_qs);

    // The contacts view shows no entry rows.
    f.host.view = 0;
    f.list->reload();
    EXPECT_EQ(m->rowCount(m->indexForContact(f.aoki)), 0);
}

TEST(ListHistory, GreetingMarksFromTheHeaderMenu)
{
    HistoryList f(1, {u"greetingSentCardNY+00"_qs, u"greetingSentCardNYMemo+00"_qs});
    vp::ManagedObject *a = f.greeting(f.aoki, 2025);
    vp::ManagedObject *i = f.greeting(f.inoue, 2025);
    f.greeting(f.inoue, 2024)->setValueForKey(1, u"sent"_qs);
    f.settle();
    f.list->reload();
    const int col = f.column(u"greetingSentCardNY+00"_qs);
    f.list->selectContacts({f.aoki, f.inoue});
    // "”喪”に設定" sends code 3: mark 2 for every selected contact, one undo step.
    ASSERT_TRUE(f.list->cellEditing()->setSelectedRecordsGreetingMark(col, 3));
    EXPECT_EQ(a->valueForKey(u"sent"_qs).toInt(), 2);
    EXPECT_EQ(i->valueForKey(u"sent"_qs).toInt(), 2);
    EXPECT_EQ(f.list->model()->indexForContact(f.aoki, col).data().toString(), u"喪"_qs);
    ASSERT_TRUE(f.list->cellEditing()->setSelectedRecordsGreetingMark(col, 1));
    EXPECT_EQ(a->valueForKey(u"sent"_qs).toInt(), 0);
    f.list->undo();
    EXPECT_EQ(a->valueForKey(u"sent"_qs).toInt(), 2);
    // The memo column has no marks.
    EXPECT_FALSE(f.list->cellEditing()->setSelectedRecordsGreetingMark(f.column(u"greetingSentCardNYMemo+00"_qs), 2));
    // A greeting cell is a pop-up of the marks; a memo cell is text.
    EXPECT_EQ(f.list->model()->indexForContact(f.aoki, col).data(KTCMContactListModel::PopUpTitlesRole).toStringList(),
              (QStringList{QString(), u"送"_qs, u"喪"_qs}));
    const QModelIndex memo = f.list->model()->indexForContact(f.aoki, f.column(u"greetingSentCardNYMemo+00"_qs));
    ASSERT_TRUE(f.list->model()->setData(memo, u"元気です"_qs, Qt::EditRole));
    EXPECT_EQ(a->valueForKey(u"memo"_qs).toString(), u"元気です"_qs);
}

TEST(ListHistory, AContactAddedInTheListCanTakeGreetingMarks)
{
    HistoryList f(1, {u"greetingSentCardNY+00"_qs});
    vp::ManagedObject *root = f.book.context->insertNewObject(u"HistoryGreeting"_qs);
    f.ny->setToOne(u"historyGreeting"_qs, root);
    f.settle();
    f.list->historyDataSource()->setCurrentYear(0); // today's year, as the new entries have
    f.list->reload();
    ContactXMLItem *added = f.list->addContact();
    ASSERT_NE(added, nullptr);
    const QModelIndex cell = f.list->model()->indexForContact(added, f.column(u"greetingSentCardNY+00"_qs));
    EXPECT_TRUE(f.list->model()->flags(cell) & Qt::ItemIsEditable);
    ASSERT_TRUE(f.list->model()->setData(cell, 1, Qt::EditRole));
    EXPECT_EQ(cell.data().toString(), u"送"_qs);
    // The contacts made before have no entries yet: their cells read as
    // empty ones and the first mark makes the entry.
    const QModelIndex before = f.list->model()->indexForContact(f.aoki, f.column(u"greetingSentCardNY+00"_qs));
    EXPECT_EQ(before.data().toString(), QString());
    EXPECT_TRUE(f.list->model()->flags(before) & Qt::ItemIsEditable);
    ASSERT_TRUE(f.list->model()->setData(before, 2, Qt::EditRole));
    EXPECT_EQ(before.data().toString(), u"喪"_qs);
}

TEST(ListHistory, HistoryRowsCopiedPastedAndDeleted)
{
    HistoryList f(2, {u"giftAmount"_qs});
    f.gift(f.aoki, 300, 100);
    vp::ManagedObject *second = f.gift(f.aoki, 200, 700);
    f.settle();
    f.list->reload();
    // Only a history row: an empty contact list and the row.
    f.selectRows({f.row(f.aoki, 0)});
    f.list->copy();
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    const QVariantList rows = vp::Pasteboard::propertyList(mime, u"KTCMHistoryGiftItemPasteBoard"_qs).toList();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toMap().value(u"amount"_qs).toInt(), 700);
    EXPECT_FALSE(rows[0].toMap().value(u"kKTCMAbstractHistoryItemParentCopiedKey"_qs).toBool());

    // Pasted onto the other contact.
    f.list->selectContacts({f.inoue});
    ASSERT_TRUE(f.list->paste());
    ASSERT_EQ(f.inoue->toMany(u"historyGiftItems"_qs).size(), 1);
    EXPECT_EQ(f.book.contacts().size(), 2u) << "no contact made";
    EXPECT_EQ(f.row(f.inoue).data().toString(), u"700"_qs);
    f.list->undo();
    EXPECT_TRUE(f.inoue->toMany(u"historyGiftItems"_qs).isEmpty() || f.inoue->toMany(u"historyGiftItems"_qs).first()->isDeleted());

    // In the contacts view history rows are not pasted.
    f.host.view = 0;
    f.list->reload();
    f.list->selectContacts({f.inoue});
    EXPECT_FALSE(f.list->paste());

    // Deleting a history row keeps its contact.
    f.host.view = 2;
    f.list->reload();
    f.selectRows({f.row(f.aoki, 0)});
    f.list->rowCommands()->deleteSelected(1);
    EXPECT_TRUE(second->isDeleted());
    EXPECT_FALSE(f.aoki->isDeleted());
    EXPECT_EQ(f.list->model()->rowCount(f.list->model()->indexForContact(f.aoki)), 0);
    // It was the contact's last history row: the row above it, its contact's, is selected.
    EXPECT_EQ(f.list->outlineView()->selectionModel()->selectedRows(),
              QModelIndexList {f.list->model()->indexForContact(f.aoki)});
    f.list->undo();
    EXPECT_FALSE(second->isDeleted());
    EXPECT_EQ(f.list->model()->rowCount(f.list->model()->indexForContact(f.aoki)), 1);
    // A row with one below it: the one below is selected afterwards.
    vp::ManagedObject *third = f.gift(f.aoki, 100, 900);
    f.settle();
    f.list->reload();
    ASSERT_EQ(f.list->model()->rowCount(f.list->model()->indexForContact(f.aoki)), 2);
    const QModelIndex lower = f.row(f.aoki, 1);
    vp::ManagedObject *lowerItem = f.list->model()->nodeForIndex(lower)->historyItem;
    f.selectRows({f.row(f.aoki, 0)});
    f.list->rowCommands()->deleteSelected(1);
    const QModelIndexList selected = f.list->outlineView()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(f.list->model()->nodeForIndex(selected.first())->historyItem, lowerItem);
    (void)third;
}

TEST(ListHistory, ContactsCopiedToAnotherBookBringTheirHistory)
{
    HistoryList from(2, {u"giftAmount"_qs});
    from.gift(from.aoki, 300, 100);
    vp::ManagedObject *g = from.greeting(from.aoki, 2025);
    g->setValueForKey(1, u"sent"_qs);
    g->setValueForKey(u"ありがとう"_qs, u"memo"_qs);
    from.settle();
    from.list->reload();
    HistoryList to(2, {u"giftAmount"_qs});
    to.settle();
    to.list->reload();
    const QMimeData *mime = nullptr;
    from.list->selectContacts({from.aoki});
    from.list->copy();
    mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(to.list->rowCommands()->pasteMimeData(mime));
    ContactXMLItem *pasted = nullptr;
    for (ContactXMLItem *c : to.book.contacts())
        if (c->lastName() == u"青木"_qs && c != to.aoki)
            pasted = c;
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted->uniqueID(), from.aoki->uniqueID());
    const auto gifts = pasted->toMany(u"historyGiftItems"_qs);
    ASSERT_EQ(gifts.size(), 1);
    EXPECT_EQ(KTCMHistoryItemUtil::value(gifts[0], u"amount"_qs).toInt(), 100);
    EXPECT_EQ(KTCMHistoryItemUtil::value(gifts[0], u"eventName"_qs).toString(), u"お中元"_qs);
    // The greeting entry finds the target book's category of that name.
    const auto greetings = pasted->toMany(u"historyGreetingItems"_qs);
    ASSERT_EQ(greetings.size(), 1);
    EXPECT_EQ(greetings[0]->toOne(u"historyGreetingCategory"_qs), to.ny);
    EXPECT_EQ(greetings[0]->valueForKey(u"memo"_qs).toString(), u"ありがとう"_qs);
    EXPECT_EQ(to.list->historyDataSource()->greetingValue(pasted, u"greetingSentCardNY+00"_qs).toInt(), 1);
    // The contact row's gift went inside its contact: not pasted a second time.
    EXPECT_EQ(to.row(pasted).data().toString(), u"100"_qs);
    EXPECT_EQ(to.list->model()->rowCount(to.list->model()->indexForContact(pasted)), 0);
}

} // namespace
