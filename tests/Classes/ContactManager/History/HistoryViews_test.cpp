// The models of the history views: month and category sections, the rows
// several selected contacts have in common and edits through them, stable
// sorts, copy and paste under the kinds' pasteboard types, the selection
// after a deletion, and the greeting category editor's commit.
#include "Classes/ContactManager/History/DataSource/KTCMAbstractHistoryDataSource.h"
#include "Classes/ContactManager/History/DataSource/KTCMHistoryGreetingCategoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"
#include "Classes/ContactManager/History/ViewController/KTCMAbstractHistoryViewController.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "KTCMModelSupport.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/UI/Pasteboard.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QTimeZone>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The book the tests here work on: a context, its ContactXML root and the list of selected
// contacts. Views hold no copy of that list; they ask for it through the callback given in view().
struct Book {
    std::unique_ptr<vp::ManagedObjectContext> context =
        std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
    ContactXML *root = nullptr;
    // Assigning a new list is enough for calls that read the selection when they run, such as a
    // paste. Rows already built stay as they are until rebuildDataTree() is called.
    QList<ContactXMLItem *> selected;
    Book()
    {
        root = context->insertNewObject<ContactXML>(u"ContactXML"_qs);
        // The book's year is fixed, and the tests hand the same 2024 to updateGreetingItems and
        // commitChanges.
        root->setValueForKey(2024, u"nowYear"_qs);
        KTCMHistoryDataManager::createMasterTables(root);
    }
    ContactXMLItem *contact(const QString &name)
    {
        auto *c = context->insertNewObject<ContactXMLItem>(u"ContactXMLItem"_qs);
        c->setValueForKey(name, u"lastName"_qs);
        return c;
    }
    // Each gift is written through KTCMHistoryItemUtil under "date", at nine in the morning, so
    // two gifts of one day agree unless a test changes the time. Without an argument the memo is a
    // null string.
    vp::ManagedObject *gift(ContactXMLItem *c, QDate day, int amount, const QString &memo = {})
    {
        vp::ManagedObject *g = KTCMHistoryItemUtil::newItem(u"HistoryGiftItem"_qs, c);
        KTCMHistoryItemUtil::setValue(g, u"date"_qs, QDateTime(day, QTime(9, 0)));
        KTCMHistoryItemUtil::setValue(g, u"amount"_qs, amount);
        KTCMHistoryItemUtil::setValue(g, u"memo"_qs, memo);
        return g;
    }
    // Makes the view of one kind; the tests use 1 for greetings and 2 for gifts. The callback
    // captures this, so the book must stay where it is and outlive the view, which holds here
    // because each test declares its book first.
    std::unique_ptr<KTCMAbstractHistoryDataSource> view(int type)
    {
        auto ds = KTCMAbstractHistoryDataSource::create(type);
        ds->setContactXMLItemController(context.get(), [this] { return selected; });
        return ds;
    }
};

// Joins name and row count so that one comparison checks order, names and sizes of all sections.
// Two gifts in March 2024 read "2024/03(2)".
QStringList sectionNames(const KTCMAbstractHistoryDataSource &ds)
{
    QStringList out;
    for (const auto &s : ds.sectionCache())
        out << QStringLiteral("%1(%2)").arg(s.name).arg(s.children.size());
    return out;
}

// Walks the two levels of the model and gathers the entry rows in shown order, leaving the section
// rows out. The indexes are those of column 0; a test that needs another cell goes on with
// siblingAtColumn.
QModelIndexList allRows(const KTCMAbstractHistoryDataSource &ds)
{
    QModelIndexList rows;
    for (int s = 0; s < ds.rowCount(); ++s)
        for (int r = 0; r < ds.rowCount(ds.index(s, 0)); ++r)
            rows << ds.index(r, 0, ds.index(s, 0));
    return rows;
}

// Finds a column by its identifier, so the tests do not depend on the column order. An unknown
// identifier gives -1, and siblingAtColumn(-1) is an invalid index.
int column(const KTCMAbstractHistoryDataSource &ds, const QString &id)
{
    return int(ds.columnIdentifiers().indexOf(id));
}

} // namespace

TEST(HistoryViews, DatedEntriesInMonthSectionsNewestFirst)
{
    Book b;
    ContactXMLItem *a = b.contact(u"青木"_qs);
    b.gift(a, QDate(2024, 3, 2), 1000);
    b.gift(a, QDate(2024, 3, 20), 2000);
    b.gift(a, QDate(2023, 12, 24), 3000);
    vp::ManagedObject *undated = b.gift(a, QDate(2022, 1, 1), 10);
    // An invalid QVariant clears the date. The entry is not lost: it gets a section of its own
    // after the dated ones, and its amount still counts.
    KTCMHistoryItemUtil::setValue(undated, u"date"_qs, QVariant());
    b.selected = {a};
    auto ds = b.view(2);
    EXPECT_EQ(sectionNames(*ds), (QStringList {u"2024/03(2)"_qs, u"2023/12(1)"_qs, u"日付なし(1)"_qs}));
    // 1000 + 2000 + 3000 + 10, the undated gift included.
    EXPECT_EQ(ds->totalAmount(), 6010);
    EXPECT_EQ(ds->data(ds->index(0, 0), Qt::DisplayRole).toString(), u"2024/03"_qs);
    // Nothing selected: no sections, and the sum says so.
    b.selected = {};
    ds->rebuildDataTree();
    // An empty selection answers -1, not 0, so a caller has to check for it before showing the sum
    // as an amount.
    EXPECT_EQ(ds->totalAmount(), -1);
}

// With more than one contact selected, a row stands for one matching entry of each contact.
// Writing to its cell therefore has to reach as many objects as there are contacts.
TEST(HistoryViews, SeveralContactsShowTheirCommonEntriesAndAnEditChangesEach)
{
    Book b;
    ContactXMLItem *a = b.contact(u"青木"_qs);
    ContactXMLItem *c = b.contact(u"千葉"_qs);
    ContactXMLItem *d = b.contact(u"土屋"_qs);
    vp::ManagedObject *ga = b.gift(a, QDate(2024, 7, 1), 5000, u"お中元"_qs);
    vp::ManagedObject *gc = b.gift(c, QDate(2024, 7, 1), 5000, u"お中元"_qs);
    // 9:00 against 21:00: entries are matched by day, so the different time must not split the
    // row.
    KTCMHistoryItemUtil::setValue(gc, u"date"_qs, QDateTime(QDate(2024, 7, 1), QTime(21, 0))); // same day
    // These two share the day but not the amount, 3000 against 4000, so neither is common to both
    // contacts and July's gift is the one row left.
    b.gift(a, QDate(2024, 12, 1), 3000);
    b.gift(c, QDate(2024, 12, 1), 4000);
    b.selected = {a, c};
    auto ds = b.view(2);
    ASSERT_EQ(allRows(*ds).size(), 1);
    const QModelIndex row = allRows(*ds).first();
    // The row index points at column 0, so the edit first moves to the amount column. The column
    // is called "giftAmount" while the attribute it writes is "amount".
    ASSERT_TRUE(ds->setData(row.siblingAtColumn(column(*ds, u"giftAmount"_qs)), 5500, Qt::EditRole));
    EXPECT_EQ(ga->valueForKey(u"amount"_qs).toInt(), 5500);
    EXPECT_EQ(gc->valueForKey(u"amount"_qs).toInt(), 5500);
    // A third contact without that gift: the row goes.
    b.selected = {a, c, d};
    // The third contact has no gifts at all, which leaves nothing in common, although the first
    // two still match.
    ds->rebuildDataTree();
    EXPECT_TRUE(allRows(*ds).isEmpty());
}

// A paste gives every selected contact its own new object for every copied entry: two entries
// times three contacts make six.
TEST(HistoryViews, TwoEntriesPastedOnThreeContactsGiveSixAndCopiesAreKindBound)
{
    Book b;
    ContactXMLItem *a = b.contact(u"青木"_qs);
    b.gift(a, QDate(2024, 1, 5), 100, u"一"_qs);
    b.gift(a, QDate(2024, 2, 5), 200, u"二"_qs);
    b.selected = {a};
    auto gifts = b.view(2);
    // The caller owns the returned data, hence the unique_ptr. A null result means nothing could
    // be copied, as the greeting test below shows.
    std::unique_ptr<QMimeData> mime(gifts->copyItems(allRows(*gifts)));
    ASSERT_TRUE(mime);
    EXPECT_TRUE(vp::Pasteboard::hasType(mime.get(), u"KTCMHistoryGiftItemPasteBoard"_qs));
    // Another kind's view does not take gifts; the greeting view takes nothing.
    EXPECT_FALSE(b.view(3)->hasPasteBoardItem(mime.get()));
    EXPECT_FALSE(b.view(1)->hasPasteBoardItem(mime.get()));
    // The selection changes after the copy and the view is not rebuilt in between. The paste still
    // goes to the three new contacts, because it asks the callback for the selection.
    b.selected = {b.contact(u"井上"_qs), b.contact(u"上田"_qs), b.contact(u"江口"_qs)};
    const auto made = gifts->pasteFromPasteboard(mime.get());
    EXPECT_EQ(made.size(), 6);
    for (ContactXMLItem *c : b.selected)
        EXPECT_EQ(c->toMany(u"historyGiftItems"_qs).size(), 2);
    // A paste of something that is no list changes nothing.
    QMimeData odd;
    // The type is right but the content is a map, so a check of the pasteboard type alone would
    // let it through; the paste has to look at the list itself.
    vp::Pasteboard::setPropertyList(&odd, u"KTCMHistoryGiftItemPasteBoard"_qs, QVariantMap {{u"a"_qs, 1}});
    EXPECT_TRUE(gifts->pasteFromPasteboard(&odd).isEmpty());
}

TEST(HistoryViews, SortIsStableAndKeptInTheHistoryRoot)
{
    vp::UndoManager undo; // outlives the book's context
    Book b;
    b.context->setUndoManager(&undo);
    ContactXMLItem *a = b.contact(u"青木"_qs);
    // Amounts 300, 100, 300 in date order, with memos numbering the entries: the two equal amounts
    // show whether a sort keeps their order.
    b.gift(a, QDate(2024, 5, 1), 300, u"1"_qs);
    b.gift(a, QDate(2024, 5, 2), 100, u"2"_qs);
    b.gift(a, QDate(2024, 5, 3), 300, u"3"_qs);
    b.selected = {a};
    auto ds = b.view(2);
    // Reads the memo cells from top to bottom, which gives the shown order of the entries.
    const auto memos = [&](const KTCMAbstractHistoryDataSource &view) {
        QStringList out;
        for (const QModelIndex &r : allRows(view))
            out << view.data(r.siblingAtColumn(column(view, u"giftMemo"_qs)), Qt::DisplayRole).toString();
        return out;
    };
    // A new book's gift view sorts by date, newest first.
    EXPECT_EQ(memos(*ds), (QStringList {u"3"_qs, u"2"_qs, u"1"_qs}));
    // Making the entries has left undo actions behind. Ending the event and then clearing the
    // stack makes canUndo() below speak for the sort alone.
    undo.processEndOfEvent();
    undo.removeAllActions();
    // Watches the model's signals and indexes from here on and aborts at the first breach of the
    // item model contract, so the sort is checked while it runs.
    QAbstractItemModelTester tester(ds.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The selected and the current entry move with the sort.
    QItemSelectionModel selection(ds.get());
    const QModelIndex section = ds->index(0, 0);
    // Row 0 is the entry with memo 3, the newest.
    selection.setCurrentIndex(ds->index(0, 0, section), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ds->sort(column(*ds, u"giftAmount"_qs), Qt::AscendingOrder);
    // 100 comes first. The two entries of 300 stay as they were shown before the sort, 3 above 1,
    // and not as they were created, 1 before 3.
    EXPECT_EQ(memos(*ds), (QStringList {u"2"_qs, u"3"_qs, u"1"_qs})) << "equal amounts keep their order";
    ASSERT_EQ(selection.selectedRows().size(), 1);
    // Memo 3 has moved from row 0 to row 1, and selection and current index have gone along with
    // it.
    EXPECT_EQ(selection.selectedRows().first(), ds->index(1, 0, section));
    EXPECT_EQ(selection.currentIndex(), ds->index(1, 0, section));
    // Ends the event before asking, so that whatever the sort left pending has had its chance to
    // register an undo action.
    undo.processEndOfEvent();
    EXPECT_FALSE(undo.canUndo()) << "a sort is no edit to undo";
    vp::ManagedObject *root = b.root->toOne(u"historyGift"_qs);
    // What is stored is the attribute name "amount", not the column identifier "giftAmount" that
    // the sort was asked for.
    EXPECT_EQ(root->valueForKey(u"sortKey"_qs).toString(), u"amount"_qs);
    EXPECT_TRUE(root->valueForKey(u"sortAscending"_qs).toBool());
    // A new view of the same book sorts the same way.
    auto again = b.view(2);
    EXPECT_EQ(memos(*again).first(), u"2"_qs);
}

// A rebuilt tree keeps the rows the views hold on to: the selected entry
// stays selected and current when others come and go and when its own date
// moves it to another month; a section that empties goes.
TEST(HistoryViews, ARebuildKeepsTheSelectedEntryWhereverItMoves)
{
    Book b;
    ContactXMLItem *a = b.contact(u"青木"_qs);
    b.gift(a, QDate(2024, 5, 1), 100, u"五月"_qs);
    vp::ManagedObject *chosen = b.gift(a, QDate(2024, 5, 2), 200, u"選"_qs);
    vp::ManagedObject *other = b.gift(a, QDate(2024, 3, 2), 300, u"三月"_qs);
    b.selected = {a};
    auto ds = b.view(2);
    QAbstractItemModelTester tester(ds.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QItemSelectionModel selection(ds.get());
    // equivantItem finds the index at which an entry is shown now. The test uses it throughout,
    // since row numbers change with each step.
    selection.setCurrentIndex(ds->equivantItem(chosen), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // A persistent index survives when the model reports its changes row by row. A model reset
    // would invalidate it and clear the selection, so this and the selection together show that a
    // rebuild is no reset.
    const QPersistentModelIndex marchSection = ds->index(1, 0);
    ASSERT_EQ(ds->data(marchSection, Qt::DisplayRole).toString(), u"2024/03"_qs);

    // One change and the complete list of sections expected after it. The changes act on the same
    // book, so each step starts from the result of the one before.
    struct Step {
        const char *what;
        std::function<void()> change;
        QStringList sections;
    };
    // The chosen entry starts in May. Moving it takes May from three rows to two and March from
    // one to two. Deleting the old March entry then leaves the March section standing, because the
    // chosen one is in it.
    const Step steps[] = {
        {"an entry added in a newer month", [&] { b.gift(a, QDate(2024, 8, 1), 10); },
         {u"2024/08(1)"_qs, u"2024/05(2)"_qs, u"2024/03(1)"_qs}},
        {"an entry before it in its month", [&] { b.gift(a, QDate(2024, 5, 9), 20); },
         {u"2024/08(1)"_qs, u"2024/05(3)"_qs, u"2024/03(1)"_qs}},
        {"its date moves it to March", [&] { KTCMHistoryItemUtil::setValue(chosen, u"date"_qs, QDateTime(QDate(2024, 3, 9), QTime(9, 0))); },
         {u"2024/08(1)"_qs, u"2024/05(2)"_qs, u"2024/03(2)"_qs}},
        {"another entry deleted", [&] { b.context->deleteObject(other); },
         {u"2024/08(1)"_qs, u"2024/05(2)"_qs, u"2024/03(1)"_qs}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Deletions and new entries are processed first, so the rebuild reads a settled book.
        b.context->processPendingChanges();
        ds->rebuildDataTree();
        EXPECT_EQ(sectionNames(*ds), step.sections);
        ASSERT_EQ(selection.selectedRows().size(), 1);
        EXPECT_EQ(selection.selectedRows().first(), ds->equivantItem(chosen));
        EXPECT_EQ(selection.currentIndex(), ds->equivantItem(chosen));
    }
    // The March section was at row 1 when the index was taken and has been at row 2 since August
    // came in above it.
    EXPECT_EQ(ds->data(marchSection, Qt::DisplayRole).toString(), u"2024/03"_qs) << "the section row follows its name";
    // The selected entry goes: nothing stays selected.
    b.context->deleteObject(chosen);
    b.context->processPendingChanges();
    ds->rebuildDataTree();
    EXPECT_TRUE(selection.selectedRows().isEmpty());
}

TEST(HistoryViews, GreetingSectionsShowMixedStatesAndSetEveryContact)
{
    Book b;
    ContactXMLItem *a = b.contact(u"青木"_qs);
    ContactXMLItem *c = b.contact(u"千葉"_qs);
    // Gives the contacts their entries for the categories and years. It has to come after the
    // contacts are made and before entry() looks for anything.
    KTCMHistoryDataManager::updateGreetingItems(b.root, 2024);
    // Finds a contact's entry by year and category number, independently of any view. It returns
    // null when there is none, and the calls below use the result unchecked, relying on the
    // entries made above.
    auto entry = [&](ContactXMLItem *who, int number, int year) -> vp::ManagedObject * {
        for (vp::ManagedObject *e : who->toMany(u"historyGreetingItems"_qs))
            if (e->valueForKey(u"year"_qs).toInt() == year &&
                e->toOne(u"historyGreetingCategory"_qs)->valueForKey(u"priorityForEditing"_qs).toInt() == number)
                return e;
        return nullptr;
    };
    // One contact has state 1 and the other state 2, so the shared cell has no single value to
    // show.
    entry(a, 0, 2024)->setValueForKey(1, u"sent"_qs);
    entry(c, 0, 2024)->setValueForKey(2, u"sent"_qs);
    entry(c, 0, 2024)->setValueForKey(u"お礼"_qs, u"memo"_qs);
    b.selected = {a, c};
    auto ds = b.view(1);
    // The shown categories of the default list: New Year and summer postcards.
    QStringList names;
    for (const auto &s : ds->sectionCache())
        names << s.name;
    EXPECT_EQ(names, (QStringList {u"年賀状"_qs, u"暑中見舞"_qs}));
    // One row for each year, six with the book's default settings.
    ASSERT_EQ(ds->sectionCache().first().children.size(), 6);
    const QModelIndex y2024 = ds->index(1, 0, ds->index(0, 0)); // 2025, then 2024
    EXPECT_EQ(ds->data(y2024, Qt::DisplayRole).toString(), u"2024 辰"_qs);
    const QModelIndex sent = y2024.siblingAtColumn(column(*ds, u"sent"_qs));
    // A mixed cell answers -1 for editing, which is none of the states, and a word for "several"
    // for display.
    EXPECT_EQ(ds->data(sent, Qt::EditRole).toInt(), -1);
    EXPECT_EQ(ds->data(sent, Qt::DisplayRole).toString(), u"複数"_qs);
    EXPECT_TRUE(ds->proxyAt(y2024)->hasMultipleValue(u"memo"_qs)) << "no memo and a memo differ";
    // Writing one state to the mixed cell sets it for both contacts. The values then agree, and
    // the cell shows the mark itself again.
    ASSERT_TRUE(ds->setData(sent, 1, Qt::EditRole));
    EXPECT_EQ(entry(a, 0, 2024)->valueForKey(u"sent"_qs).toInt(), 1);
    EXPECT_EQ(entry(c, 0, 2024)->valueForKey(u"sent"_qs).toInt(), 1);
    EXPECT_EQ(ds->data(sent, Qt::DisplayRole).toString(), u"送"_qs);
    // Summer offers no mourning mark; greeting rows are neither deleted nor copied.
    const QModelIndex summer = ds->index(0, column(*ds, u"sent"_qs), ds->index(1, 0));
    EXPECT_FALSE(ds->setData(summer, 2, Qt::EditRole));
    EXPECT_FALSE(ds->hasDeletableItemIn(allRows(*ds)));
    // The answer is null, not an empty QMimeData, so callers have to check it.
    EXPECT_EQ(ds->copyItems(allRows(*ds)), nullptr);
}

// Input and expected result for one deletion: a flag for each shown row telling whether it is a
// section, and the numbers of the rows deleted.
struct DeletionCase {
    std::vector<bool> isSection;
    std::vector<int> deleted;
    // Two kinds of "nothing" are kept apart: nullopt when no row was deleted, an empty list when
    // rows were deleted but none is left to select.
    std::optional<std::vector<int>> expected;
};

// The function under test is called on the class with plain lists, so the cases need neither a
// model nor a view.
class SelectionAfterDeletion : public ::testing::TestWithParam<DeletionCase> {};

TEST_P(SelectionAfterDeletion, PicksTheRowTakingThePlaceOfTheFirst)
{
    const auto &t = GetParam();
    // The result counts rows as they stand after the deletion. In S e S e e without row 1 the
    // first header goes too, S e e remains, and row 1 is the first entry of the former second
    // section. In S e e S e without row 4 the second header goes, and row 2 is the last entry
    // left.
    EXPECT_EQ(KTCMAbstractHistoryViewController::selectedIndexSetAfterDeletion(t.isSection, t.deleted), t.expected);
}

// S = section row, e = entry row; rows are counted as shown.
INSTANTIATE_TEST_SUITE_P(
    Rows, SelectionAfterDeletion,
    ::testing::Values(
        // S e e S e: deleting the first entry selects the next one in its place.
        DeletionCase {{true, false, false, true, false}, {1}, std::vector<int> {1}},
        // The only entry of the first section: its header goes too.
        DeletionCase {{true, false, true, false, false}, {1}, std::vector<int> {1}},
        // The last entries: the nearest one above.
        DeletionCase {{true, false, false, true, false}, {4}, std::vector<int> {2}},
        // Everything: nothing.
        DeletionCase {{true, false, true, false}, {1, 3}, std::vector<int> {}},
        DeletionCase {{true, false}, {}, std::nullopt},
        DeletionCase {{}, {0}, std::vector<int> {}}));

TEST(GreetingCategoryEditor, AddedCategoriesGetNewNumbersHiddenOnesStay)
{
    vp::UndoManager undo; // outlives the book's context
    Book b;
    b.context->setUndoManager(&undo);
    ContactXMLItem *a = b.contact(u"青木"_qs);
    // A category kept out of the edit list, with entries and a list column.
    vp::ManagedObject *hidden = KTCMHistoryDataManager::createGreetingCategoryWithName(u"内部"_qs, b.context.get());
    // The editor will not list this category, yet it keeps its number 1000, which new categories
    // must not take.
    hidden->setValueForKey(false, u"inEditList"_qs);
    KTCMHistoryDataManager::updateGreetingItems(b.root, 2024);
    // Custom columns count from 1 and categories from 1000, so Custom1 is the hidden category.
    // Committing the editor must not drop this column.
    b.root->setDisplayItemsForKey({u"lastName"_qs, u"greetingSentCustom1+00"_qs}, u"0"_qs);

    // The editor changes its own mock objects; the book gets the changes with commitChanges.
    KTCMHistoryGreetingCategoryDataSource editor;
    editor.setContactXML(b.root);
    // The six default categories, without the hidden one. addItem then returns the row of the new
    // category.
    ASSERT_EQ(editor.rowCount(), 6);
    ASSERT_EQ(editor.addItem(), 6);
    ASSERT_EQ(editor.addItem(), 7);
    EXPECT_EQ(editor.mockObjects()[6].name, u"カスタム"_qs);
    EXPECT_EQ(editor.mockObjects()[7].name, u"カスタム2"_qs);
    EXPECT_EQ(editor.mockObjects()[6].priorityForEditing, 1001) << "1000 belongs to the hidden category";
    // A name another row uses is refused, and so is an empty one. The last check passes because a
    // row may keep its own name.
    EXPECT_FALSE(editor.validateCategoryName(u"年賀状"_qs, 6));
    EXPECT_FALSE(editor.validateCategoryName(QString(), 6));
    EXPECT_TRUE(editor.validateCategoryName(u"カスタム"_qs, 6));
    // Built-in rows cannot be deleted.
    editor.deleteRows({0, 1});
    EXPECT_EQ(editor.rowCount(), 8);
    EXPECT_TRUE(editor.commitChanges(2024));
    EXPECT_TRUE(undo.canUndo());
    EXPECT_FALSE(hidden->isDeleted()) << "a category the editor did not list stays";
    EXPECT_EQ(b.root->displayItemsForKey(u"0"_qs)->size(), 2) << "its column stays";
    // Six default categories, the hidden one and the two added. The contact has six years of
    // entries for each, the new categories included, so the commit also makes entries.
    EXPECT_EQ(KTCMHistoryDataManager::greetingCategories(b.context.get()).size(), 9);
    EXPECT_EQ(a->toMany(u"historyGreetingItems"_qs).size(), 9 * 6);

    // Delete カスタム2 (1002), add again: a new number, never the freed one.
    editor.setContactXML(b.root);
    editor.deleteRows({7});
    EXPECT_TRUE(editor.commitChanges(2024));
    for (const vp::ManagedObject *e : b.context->fetch(u"HistoryGreetingItem"_qs))
        EXPECT_NE(e->toOne(u"historyGreetingCategory"_qs), nullptr) << "no entry is left without its category";
    // The deleted category took its six entries along: 54 less 6 leaves 48.
    EXPECT_EQ(a->toMany(u"historyGreetingItems"_qs).size(), 8 * 6);
    editor.setContactXML(b.root);
    editor.addItem();
    // The highest number still in use is 1001, but 1002 has been given out before. Taking it again
    // would make an old greetingSentCustom3 column show the new category.
    EXPECT_EQ(editor.mockObjects().back().priorityForEditing, 1003);
}

TEST(GreetingCategoryEditor, RowsMoveTogetherAndTheYearsAreKept)
{
    Book b;
    KTCMHistoryGreetingCategoryDataSource editor;
    editor.setContactXML(b.root);
    auto names = [&] {
        QStringList out;
        for (const auto &m : editor.mockObjects())
            out << m.name;
        return out;
    };
    // Rows 2 and 4 (counting from 1) moved up land at rows 1 and 2.
    EXPECT_EQ(editor.moveItemsTo({1, 3}, 0), 0);
    EXPECT_EQ(names().mid(0, 3), (QStringList {u"年賀状メール"_qs, u"暑中見舞メール"_qs, u"年賀状"_qs}));
    // The order numbers are renewed with the move: the former first row now stands at index 2 and
    // carries 2.
    EXPECT_EQ(editor.mockObjects()[2].orderNumber, 2);
    editor.setDisplayYears(8);
    EXPECT_TRUE(editor.commitChanges(2024));
    EXPECT_EQ(b.root->toOne(u"historyGreeting"_qs)->valueForKey(u"numberOfYearsToShow"_qs).toInt(), 8);
    // Read back from the book, so the new order has been stored and is not just the editor's.
    EXPECT_EQ(KTCMHistoryDataManager::greetingCategories(b.context.get()).first()->valueForKey(u"name"_qs).toString(),
              u"年賀状メール"_qs);
}
