// The history views in the card area of the address-book window: choosing a
// history type puts its view where the card was, the view follows the
// list's selection, entries are added from the window's command and edited
// in place (a click on the selected row, Return to the next cell, undo),
// the status line sums the chosen gifts, and the greeting view's category
// editor adds a category that the view then shows.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"
#include "ViewTypeSupport.h"

#include "ContactXMLItem.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"
#include "KTCMMainWindowViewTypes.h"
#include "KTCMMainWindowBottomBar.h"
#include "KTCMBookFile.h"

#include "Classes/ContactManager/History/DataSource/KTCMAbstractHistoryDataSource.h"
#include "Classes/ContactManager/History/DataSource/KTCMHistoryGreetingCategoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"
#include "Classes/ContactManager/History/ViewController/KTCMAbstractHistoryViewController.h"
#include "Classes/ContactManager/History/ViewController/KTCMHistoryGreetingCategoryViewController.h"
#include "Classes/ContactManager/History/ViewController/KTCMHistoryOutlineView.h"
#include "Platform/UI/Commands.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

struct HistoryWindow {
    BookEnvironment env;
    KTCMMainWindow *doc = nullptr;
    KTCMMainWindowController *c = nullptr;
    KTCMAddressBook *book = nullptr;
    explicit HistoryWindow(int contacts)
    {
        doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, contacts));
        c = doc->mainWindowController();
        book = doc->addressBook();
        c->groupList()->selectGroupID(0);
        c->setCardViewVisible(true);
        c->window()->resize(1400, 800);
        QApplication::setActiveWindow(c->window());
    }
    ~HistoryWindow()
    {
        if (doc)
            doc->close();
    }
    void choose(const QString &title) { chooseViewType(c, title); }
    // The gift view of the first contact alone.
    KTCMAbstractHistoryViewController *giftsOfFirstContact()
    {
        book->setSelectedContacts({book->arrangedContacts().first()});
        choose(QStringLiteral("贈答"));
        return shown();
    }
    KTCMAbstractHistoryViewController *shown() const
    {
        auto *tabs = c->window()->findChild<QStackedWidget *>(QStringLiteral("cardTabView"));
        return tabs ? qobject_cast<KTCMAbstractHistoryViewController *>(tabs->currentWidget()) : nullptr;
    }
};

// The cell editor open in a view, if any.
QLineEdit *openEditor(QAbstractItemView *view)
{
    for (QLineEdit *e : view->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

QModelIndex firstEntry(KTCMAbstractHistoryDataSource *ds)
{
    return ds->rowCount() ? ds->index(0, 0, ds->index(0, 0)) : QModelIndex();
}

} // namespace

TEST(HistoryViews, ChoosingAHistoryTypeShowsItsViewInTheCardArea)
{
    HistoryWindow w(4);
    const QList<ContactXMLItem *> shown = w.book->arrangedContacts();
    w.book->setSelectedContacts({shown[0]});
    w.choose(QStringLiteral("贈答"));
    KTCMAbstractHistoryViewController *gifts = w.shown();
    ASSERT_TRUE(gifts);
    EXPECT_EQ(gifts->viewType(), 2);
    EXPECT_TRUE(gifts->isVisible());
    // The fixture gives every contact one gift.
    EXPECT_EQ(gifts->dataSource()->totalAmount(), shown[0]->toMany(QStringLiteral("historyGiftItems"))
                                                      .first()->valueForKey(QStringLiteral("amount")).toLongLong());
    EXPECT_TRUE(w.c->bottomBar().subStatusText().startsWith(QStringLiteral(" 金額合計: "))) << w.c->bottomBar().subStatusText().toStdString();
    // The view follows the selection of the list.
    w.book->setSelectedContacts({shown[1]});
    const QModelIndex row = firstEntry(gifts->dataSource());
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(KTCMHistoryItemUtil::contactOf(gifts->dataSource()->proxyAt(row)->lastTarget()), shown[1]);

    // Adding from the window's command: a new gift for the selected contact,
    // selected, with the first text column being edited.
    EXPECT_EQ(w.c->validateCommand(QStringLiteral("addEventRecord:"), nullptr), vp::CommandResponse::Enabled);
    ASSERT_TRUE(w.c->performCommand(QStringLiteral("addEventRecord:"), nullptr));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown[1]->toMany(QStringLiteral("historyGiftItems")).size(), 2);
    EXPECT_EQ(gifts->outlineView()->selectedObjects().size(), 1);
    EXPECT_TRUE(openEditor(gifts->outlineView())) << "the new row's text is being edited";

    // Scrolled past this month's header (the new gifts), its title stays
    // over its rows.
    KTCMHistoryOutlineView *outline = gifts->outlineView();
    outline->setFixedHeight(60);
    for (int i = 0; i < 12; ++i)
        w.c->performCommand(QStringLiteral("addEventRecord:"), nullptr);
    QCoreApplication::processEvents();
    outline->scrollToBottom();
    ASSERT_TRUE(outline->floatingSectionView()->isVisible());
    EXPECT_EQ(outline->floatingSectionView()->title(), gifts->dataSource()->sectionCache().first().name);
    outline->scrollToTop();
    EXPECT_FALSE(outline->floatingSectionView()->isVisible());

    // Back to the contacts: the card comes back.
    w.choose(QStringLiteral("連絡先"));
    EXPECT_EQ(w.shown(), nullptr);
    EXPECT_EQ(w.c->validateCommand(QStringLiteral("addEventRecord:"), nullptr), vp::CommandResponse::Disabled);
}

// "履歴を追加" of the 住所録 menu: off with its reason in the contacts view,
// on in a history view, where it adds an entry for the selected contact.
TEST(HistoryViews, TheBookMenuAddsAnEntryInAHistoryView)
{
    HistoryWindow w(3);
    ContactXMLItem *who = w.book->arrangedContacts().first();
    w.book->setSelectedContacts({who});
    QMenu *menu = w.c->window()->menuBar()->findChild<QMenu *>(QStringLiteral("KTCMAddressBookMenu"));
    ASSERT_TRUE(menu);
    QAction *add = nullptr;
    for (QAction *a : menu->actions())
        if (vp::CommandRouter::shared().commandOf(a) == QLatin1String("addEventRecord:"))
            add = a;
    ASSERT_TRUE(add);
    EXPECT_EQ(add->text(), QStringLiteral("履歴を追加"));
    emit menu->aboutToShow();
    EXPECT_FALSE(add->isEnabled());
    EXPECT_TRUE(add->toolTip().contains(QStringLiteral("履歴"))) << add->toolTip().toStdString();
    w.choose(QStringLiteral("贈答"));
    ASSERT_TRUE(w.shown());
    emit menu->aboutToShow();
    ASSERT_TRUE(add->isEnabled());
    const qsizetype before = who->toMany(QStringLiteral("historyGiftItems")).size();
    add->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(who->toMany(QStringLiteral("historyGiftItems")).size(), before + 1);
}

// A click on a greeting mark steps it to the next of the New Year marks
// (none, "送", "喪") and back to none, for the selected contact.
TEST(HistoryViews, TheGreetingViewMakesTheEntriesOfTheContactsItShows)
{
    HistoryWindow w(3);
    const QList<ContactXMLItem *> shown = w.book->arrangedContacts();
    ASSERT_EQ(shown.size(), 3);
    const auto entries = [](const ContactXMLItem *c) { return c->toMany(QStringLiteral("historyGreetingItems")).size(); };
    const qsizetype untouched = entries(shown[2]);
    w.book->setSelectedContacts({shown[0], shown[1]});
    w.choose(QStringLiteral("挨拶状"));
    KTCMAbstractHistoryViewController *greetings = w.shown();
    ASSERT_TRUE(greetings);
    // Every category the view shows has its rows for the selected contacts.
    KTCMAbstractHistoryDataSource *ds = greetings->dataSource();
    ASSERT_GT(ds->rowCount(), 0);
    for (int section = 0; section < ds->rowCount(); ++section)
        EXPECT_GT(ds->rowCount(ds->index(section, 0)), 0) << section;
    EXPECT_EQ(entries(shown[0]), entries(shown[1]));
    EXPECT_GT(entries(shown[0]), untouched);
    EXPECT_EQ(entries(shown[2]), untouched) << "a contact no view asked for keeps what it stored";
    EXPECT_FALSE(w.book->file().isEdited());
    EXPECT_FALSE(w.book->undoManager()->canUndo());
}

TEST(HistoryViews, AClickOnAGreetingMarkStepsToTheNextMark)
{
    HistoryWindow w(2);
    const QList<ContactXMLItem *> shown = w.book->arrangedContacts();
    w.book->setSelectedContacts({shown[0]});
    w.choose(QStringLiteral("挨拶状"));
    KTCMAbstractHistoryViewController *greetings = w.shown();
    ASSERT_TRUE(greetings);
    KTCMAbstractHistoryDataSource *ds = greetings->dataSource();
    ASSERT_TRUE(firstEntry(ds).isValid());
    // The first category of the book is a New Year one: three marks.
    ASSERT_EQ(KTCMHistoryColumns::choicesForColumn(QStringLiteral("sent"),
                                                   ds->proxyAt(firstEntry(ds))->lastTarget()).size(), 3);
    const QModelIndex sent = firstEntry(ds).siblingAtColumn(int(ds->columnIdentifiers().indexOf(QStringLiteral("sent"))));
    ASSERT_TRUE(sent.isValid());
    QTreeView *outline = greetings->outlineView();
    const QStringList marks {QString(), QStringLiteral("送"), QStringLiteral("喪")};
    int state = ds->data(sent, Qt::EditRole).toInt();
    ASSERT_GE(state, 0);
    for (int click = 0; click < 3; ++click) {
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(sent).center());
        state = (state + 1) % 3;
        EXPECT_EQ(ds->data(sent, Qt::EditRole).toInt(), state) << click;
        EXPECT_EQ(ds->data(sent, Qt::DisplayRole).toString(), marks[state]) << click;
    }
}

TEST(HistoryViews, ASingleClickOnTheSelectedRowEditsReturnMovesOnAndUndoRestores)
{
    HistoryWindow w(4);
    KTCMAbstractHistoryViewController *gifts = w.giftsOfFirstContact();
    ASSERT_TRUE(gifts);
    KTCMHistoryOutlineView *outline = gifts->outlineView();
    KTCMAbstractHistoryDataSource *ds = gifts->dataSource();
    const QModelIndex row = firstEntry(ds);
    ASSERT_TRUE(row.isValid());
    vp::ManagedObject *gift = ds->proxyAt(row)->lastTarget();
    const QString before = gift->valueForKey(QStringLiteral("memo")).toString();
    const int memoColumn = int(ds->columnIdentifiers().indexOf(QStringLiteral("giftMemo")));
    // The memo column first, so that it is in sight.
    outline->header()->moveSection(outline->header()->visualIndex(memoColumn), 0);
    const QModelIndex memo = row.siblingAtColumn(memoColumn);
    outline->scrollTo(memo);
    const QPoint at = outline->visualRect(memo).center();
    // The row is selected already (every refresh selects the first entry):
    // one click edits the cell.
    ASSERT_TRUE(outline->selectionModel()->isRowSelected(row.row(), row.parent()));
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, at);
    QLineEdit *editor = openEditor(outline);
    ASSERT_TRUE(editor) << "a single click on the selected row starts editing";
    editor->setText(QStringLiteral("お歳暮のお礼"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits after the key
    EXPECT_EQ(gift->valueForKey(QStringLiteral("memo")).toString(), QStringLiteral("お歳暮のお礼"));
    w.book->undoManager()->processEndOfEvent();
    // Return went on to the next editable cell; Escape leaves it.
    ASSERT_NE(outline->currentIndex().column(), memoColumn) << "Return moved to the next cell";
    if (QLineEdit *next = openEditor(outline))
        QTest::keyClick(next, Qt::Key_Escape);
    ASSERT_TRUE(w.book->undoManager()->canUndo());
    w.book->undoManager()->undo();
    EXPECT_EQ(gift->valueForKey(QStringLiteral("memo")).toString(), before);

    // A Shift-click never starts editing.
    gifts->reload();
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      outline->visualRect(firstEntry(ds).siblingAtColumn(memoColumn)).center());
    EXPECT_FALSE(openEditor(outline));
}

// A date typed into the selected gift moves it to its month: the outline
// keeps it selected and current and shows it there, the other sections open.
TEST(HistoryViews, ADateEditMovesTheSelectedEntryToItsMonthAndKeepsItSelected)
{
    HistoryWindow w(4);
    KTCMAbstractHistoryViewController *gifts = w.giftsOfFirstContact();
    ASSERT_TRUE(gifts);
    KTCMHistoryOutlineView *outline = gifts->outlineView();
    KTCMAbstractHistoryDataSource *ds = gifts->dataSource();
    ASSERT_EQ(outline->model(), ds);
    QAbstractItemModelTester tester(ds, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QModelIndex row = firstEntry(ds);
    ASSERT_TRUE(row.isValid());
    vp::ManagedObject *gift = ds->proxyAt(row)->lastTarget();
    ASSERT_TRUE(outline->selectionModel()->isRowSelected(row.row(), row.parent()));
    const int dateColumn = int(ds->columnIdentifiers().indexOf(QStringLiteral("giftDate")));
    ASSERT_TRUE(ds->setData(row.siblingAtColumn(dateColumn), QStringLiteral("1999/2/3"), Qt::EditRole));
    QCoreApplication::processEvents(); // the row moves once the edit has ended
    const QModelIndex moved = ds->equivantItem(gift);
    ASSERT_TRUE(moved.isValid());
    EXPECT_EQ(ds->data(moved.parent(), Qt::DisplayRole).toString(), QStringLiteral("1999/02"));
    ASSERT_EQ(outline->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(outline->selectionModel()->selectedRows().first(), moved);
    EXPECT_EQ(outline->currentIndex().siblingAtColumn(0), moved);
    EXPECT_TRUE(outline->isExpanded(moved.parent()));
    EXPECT_TRUE(outline->viewport()->rect().intersects(outline->visualRect(moved)));
}

TEST(HistoryViews, CopiedGiftsPasteOnEverySelectedContactAndDeleteSelectsTheNext)
{
    HistoryWindow w(4);
    const QList<ContactXMLItem *> shown = w.book->arrangedContacts();
    w.book->setSelectedContacts({shown[0]});
    w.choose(QStringLiteral("贈答"));
    KTCMAbstractHistoryViewController *gifts = w.shown();
    ASSERT_TRUE(gifts);
    gifts->outlineView()->setFocus();
    ASSERT_EQ(vp::CommandRouter::shared().validate(QStringLiteral("copy:")), vp::CommandResponse::Enabled);
    ASSERT_TRUE(vp::CommandRouter::shared().perform(QStringLiteral("copy:")));
    w.book->setSelectedContacts({shown[1], shown[2]});
    gifts->outlineView()->setFocus();
    ASSERT_TRUE(vp::CommandRouter::shared().perform(QStringLiteral("paste:")));
    EXPECT_EQ(shown[1]->toMany(QStringLiteral("historyGiftItems")).size(), 2);
    EXPECT_EQ(shown[2]->toMany(QStringLiteral("historyGiftItems")).size(), 2);
    // Both now have the pasted gift in common: one row, deleted for both.
    ASSERT_EQ(gifts->dataSource()->sectionCache().size(), 1);
    ASSERT_EQ(gifts->dataSource()->sectionCache().first().children.size(), 1);
    ASSERT_TRUE(vp::CommandRouter::shared().perform(QStringLiteral("delete:")));
    EXPECT_EQ(shown[1]->toMany(QStringLiteral("historyGiftItems")).size(), 1);
    EXPECT_EQ(shown[2]->toMany(QStringLiteral("historyGiftItems")).size(), 1);
    EXPECT_TRUE(gifts->outlineView()->selectedObjects().isEmpty());
}

TEST(HistoryViews, TheCategoryEditorAddsACategoryTheGreetingViewShows)
{
    HistoryWindow w(3);
    ContactXMLItem *who = w.book->arrangedContacts().first();
    w.book->setSelectedContacts({who});
    w.choose(QStringLiteral("挨拶状"));
    auto *greetings = qobject_cast<KTCMHistoryGreetingViewController *>(w.shown());
    ASSERT_TRUE(greetings);
    const qsizetype sections = greetings->dataSource()->sectionCache().size();
    const qsizetype entries = who->toMany(QStringLiteral("historyGreetingItems")).size();
    greetings->historyDisplayItemsButton()->click();
    KTCMHistoryGreetingCategoryViewController *editor = greetings->categoryController();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->isVisible());
    editor->addItemButton()->click();
    QLineEdit *name = openEditor(editor->tableView());
    ASSERT_TRUE(name) << "the new row's name is being edited";
    name->setText(QStringLiteral("寒中見舞"));
    QTest::keyClick(name, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->dataSource()->mockObjects().back().name, QStringLiteral("寒中見舞"));
    // Nothing reached the book yet.
    EXPECT_EQ(greetings->dataSource()->sectionCache().size(), sections);
    editor->okButton()->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(greetings->dataSource()->sectionCache().size(), sections + 1);
    EXPECT_EQ(greetings->dataSource()->sectionCache().last().name, QStringLiteral("寒中見舞"));
    EXPECT_GT(who->toMany(QStringLiteral("historyGreetingItems")).size(), entries);
    // One undo step takes it back.
    w.book->undoManager()->processEndOfEvent();
    w.book->undoManager()->undo();
    greetings->reload();
    EXPECT_EQ(greetings->dataSource()->sectionCache().size(), sections);
}

// The editor's rows are reported as inserted, removed and moved, never
// reset: the selected rows travel with the ▲ and ▼ buttons.
TEST(HistoryViews, TheCategoryEditorMovesAndDeletesRowsWithoutAReset)
{
    HistoryWindow w(2);
    w.book->setSelectedContacts({w.book->arrangedContacts().first()});
    w.choose(QStringLiteral("挨拶状"));
    auto *greetings = qobject_cast<KTCMHistoryGreetingViewController *>(w.shown());
    ASSERT_TRUE(greetings);
    greetings->historyDisplayItemsButton()->click();
    KTCMHistoryGreetingCategoryViewController *editor = greetings->categoryController();
    ASSERT_TRUE(editor);
    KTCMHistoryGreetingCategoryDataSource *rows = editor->dataSource();
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    int resets = 0;
    QObject::connect(rows, &QAbstractItemModel::modelReset, [&] { ++resets; });
    auto names = [&] {
        QStringList out;
        for (const auto &m : rows->mockObjects())
            out << m.name;
        return out;
    };
    auto selected = [&] {
        QList<int> out;
        for (const QModelIndex &i : editor->tableView()->selectionModel()->selectedRows())
            out << i.row();
        std::sort(out.begin(), out.end());
        return out;
    };
    editor->addItemButton()->click();
    editor->addItemButton()->click();
    QCoreApplication::processEvents();
    editor->tableView()->setFocus();
    const QStringList before = names();
    ASSERT_GE(before.size(), 8);
    QItemSelection pick;
    for (int r : {1, 3})
        pick.select(rows->index(r, 0), rows->index(r, 1));
    editor->tableView()->selectionModel()->select(pick, QItemSelectionModel::ClearAndSelect);
    auto *up = editor->findChild<QPushButton *>(QStringLiteral("upItemButton"));
    auto *down = editor->findChild<QPushButton *>(QStringLiteral("downItemButton"));
    ASSERT_TRUE(up && down);
    up->click();
    EXPECT_EQ(names().mid(0, 3), (QStringList{before[1], before[3], before[0]}));
    EXPECT_EQ(selected(), (QList<int>{0, 1}));
    down->click();
    down->click();
    EXPECT_EQ(names().mid(0, 4), (QStringList{before[0], before[2], before[1], before[3]}));
    EXPECT_EQ(selected(), (QList<int>{2, 3}));
    // The two new rows go; the built-in rows stay.
    const int last = int(names().size()) - 1;
    QItemSelection added;
    added.select(rows->index(last - 1, 0), rows->index(last, 1));
    editor->tableView()->selectionModel()->select(added, QItemSelectionModel::ClearAndSelect);
    editor->removeItemButton()->click();
    EXPECT_EQ(names().size(), before.size() - 2);
    EXPECT_EQ(resets, 0);
    editor->close();
}

TEST(HistoryViews, ClosingTheCategoryEditorWithoutOKKeepsTheBook)
{
    HistoryWindow w(2);
    w.book->setSelectedContacts({w.book->arrangedContacts().first()});
    w.choose(QStringLiteral("挨拶状"));
    auto *greetings = qobject_cast<KTCMHistoryGreetingViewController *>(w.shown());
    ASSERT_TRUE(greetings);
    const qsizetype categories = w.book->managedObjectContext()->fetch(QStringLiteral("HistoryGreetingCategory")).size();
    greetings->historyDisplayItemsButton()->click();
    KTCMHistoryGreetingCategoryViewController *editor = greetings->categoryController();
    ASSERT_TRUE(editor);
    const int rows = editor->dataSource()->rowCount();
    editor->addItemButton()->click();
    editor->displayYearsField()->setValue(9);
    // A click outside closes the pop-up: nothing reaches the book.
    editor->close();
    EXPECT_EQ(w.book->managedObjectContext()->fetch(QStringLiteral("HistoryGreetingCategory")).size(), categories);
    // The next opening starts from the book again.
    greetings->historyDisplayItemsButton()->click();
    EXPECT_EQ(editor->dataSource()->rowCount(), rows);
    EXPECT_NE(editor->displayYearsField()->value(), 9);
    editor->close();
}

TEST(HistoryViews, TheRowMenuActsOnTheRowClickedOutsideTheSelection)
{
    HistoryWindow w(2);
    ContactXMLItem *who = w.book->arrangedContacts().first();
    w.book->setSelectedContacts({who});
    w.choose(QStringLiteral("贈答"));
    KTCMAbstractHistoryViewController *gifts = w.shown();
    ASSERT_TRUE(gifts);
    ASSERT_TRUE(w.c->performCommand(QStringLiteral("addEventRecord:"), nullptr));
    QCoreApplication::processEvents();
    gifts->reload(); // the first entry of the first section is selected
    KTCMAbstractHistoryDataSource *ds = gifts->dataSource();
    ASSERT_EQ(who->toMany(QStringLiteral("historyGiftItems")).size(), 2);
    const QModelIndex selected = gifts->outlineView()->selectedObjects().value(0);
    ASSERT_TRUE(selected.isValid());
    vp::ManagedObject *kept = ds->proxyAt(selected)->lastTarget();
    // The other gift's row, outside the selection.
    QModelIndex other;
    for (int s = 0; s < ds->rowCount(); ++s)
        for (int r = 0; r < ds->rowCount(ds->index(s, 0)); ++r)
            if (ds->index(r, 0, ds->index(s, 0)) != selected)
                other = ds->index(r, 0, ds->index(s, 0));
    ASSERT_TRUE(other.isValid());
    EXPECT_EQ(gifts->outlineView()->menuForRow(ds->index(0, 0)), nullptr) << "section rows have no menu";
    std::unique_ptr<QMenu> menu(gifts->outlineView()->menuForRow(other));
    ASSERT_TRUE(menu);
    QAction *remove = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("削除"))
            remove = a;
    ASSERT_TRUE(remove && remove->isEnabled());
    remove->trigger();
    gifts->outlineView()->endContextMenu();
    const QList<vp::ManagedObject *> left = who->toMany(QStringLiteral("historyGiftItems"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first(), kept);
}

// The category editor opens inside the screen even below a window at the
// bottom of it, and Return presses its OK button.
TEST(HistoryViews, TheCategoryEditorOpensOnScreenAndReturnPressesOK)
{
    HistoryWindow w(2);
    w.book->setSelectedContacts({w.book->arrangedContacts().first()});
    w.choose(QStringLiteral("挨拶状"));
    auto *greetings = qobject_cast<KTCMHistoryGreetingViewController *>(w.shown());
    ASSERT_TRUE(greetings);
    const QRect screen = w.c->window()->screen()->availableGeometry();
    // The button near the bottom edge of the screen.
    QWidget *button = greetings->historyDisplayItemsButton();
    const QPoint buttonOnScreen = button->mapToGlobal(QPoint(0, button->height()));
    w.c->window()->move(w.c->window()->pos() + QPoint(0, screen.bottom() - 10 - buttonOnScreen.y()));
    QCoreApplication::processEvents();
    greetings->historyDisplayItemsButton()->click();
    KTCMHistoryGreetingCategoryViewController *editor = greetings->categoryController();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_TRUE(screen.contains(editor->frameGeometry()))
        << editor->frameGeometry().bottom() << " below " << screen.bottom();
    const int years = editor->displayYearsField()->value() == 5 ? 6 : 5;
    editor->displayYearsField()->setValue(years);
    QTest::keyClick(editor->displayYearsField(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor->isVisible()) << "Return pressed OK";
    greetings->historyDisplayItemsButton()->click();
    EXPECT_EQ(editor->displayYearsField()->value(), years) << "OK stored the years";
    editor->close();
}
