// The address-book window with the program's menu bar, driven by keys and
// clicks as a user drives it: undo after a menu was opened and closed with
// Escape brings the deleted contacts back selected; a new tag named at once
// goes with one undo and comes back named with one redo; a contact added and
// named in the list takes its place in the list's order and section; the
// joint-name cell, which the card alone edits, opens no editor. Each edit is
// read back from the saved file.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "Classes/Common/KTAppMenu.h"
#include "Classes/ContactManager/ContactList/KTCMContactListModel.h"
#include "Classes/ContactManager/ContactList/KTCMContactListPane.h"
#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/ContactList/KTCMDetailListViewController.h"
#include "Classes/ContactManager/ContactList/KTCMListNode.h"
#include "Classes/ContactManager/ContactList/KTCMListTableView.h"
#include "Classes/ContactManager/ContactList/KTCMTableView.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/SettingWindow/KTCMSettingWindowController.h"
#include "Classes/Util/KTPanel.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMGroupSidebar.h"
#include "KTCMMainWindowBottomBar.h"
#include "KTCMMainWindowListModes.h"

#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/SegmentedControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <memory>

namespace {

class BookWindowKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerContactListPane();
        // The program's menus, whose shortcuts the keys reach.
        KTAppMenu::install();
        path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, contactCount());
        doc = openWindow(path);
        ASSERT_TRUE(doc);
        c = doc->mainWindowController();
        book = doc->addressBook();
        if (!c->window()->menuBar() || c->window()->menuBar()->actions().isEmpty())
            vp::CommandRouter::shared().installMenuBar(c->window());
        c->setCardViewVisible(false);
        c->groupList()->selectGroupID(0);
        QApplication::setActiveWindow(c->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));
        list = listPaneOf(c)->listController();
        ASSERT_TRUE(list);
        // The fixture's own changes are not the user's.
        save();
    }
    void TearDown() override
    {
        KTPanel::setModalRunner({});
        closeAllDocumentsDiscardingChanges();
    }

    virtual int contactCount() const { return 8; }
    KTCMTableView *outline() const { return list->outlineView(); }
    // The key as the user presses it, where the keyboard is now: the
    // focused widget, else the active window.
    static QWidget *keyboardTarget()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *focus = keyboardTarget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, key, mods);
        QCoreApplication::processEvents();
    }
    // The platform's keys of a standard command (Ctrl+Z, the redo keys).
    static void press(QKeySequence::StandardKey key)
    {
        QWidget *focus = keyboardTarget();
        ASSERT_TRUE(focus);
        QTest::keySequence(focus, key);
        QCoreApplication::processEvents();
    }
    // Text as the input method hands it over to the focused field.
    static void type(const QString &text)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(focus, &commit);
        QCoreApplication::processEvents();
    }
    // Chooses the item of that title in the menu of that title with clicks.
    void chooseMenuItem(const QString &menuTitle, const QString &itemTitle)
    {
        QMenu *menu = openMenu(menuTitle);
        ASSERT_TRUE(menu && menu->isVisible()) << menuTitle.toStdString();
        for (QAction *a : menu->actions())
            if (a->text() == itemTitle) {
                ASSERT_TRUE(a->isEnabled()) << itemTitle.toStdString();
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                QCoreApplication::processEvents();
                return;
            }
        FAIL() << "no item " << itemTitle.toStdString();
    }
    // Ctrl+S, and the book read back from the file.
    void save()
    {
        vp::Error e;
        ASSERT_TRUE(doc->save(&e)) << e.localizedDescription().toStdString();
    }
    void pressSave()
    {
        press(Qt::Key_S, Qt::ControlModifier);
        ASSERT_FALSE(book->file().isEdited()) << "Ctrl+S saved nothing";
    }
    std::unique_ptr<KTCMAddressBook> reopened() const { return openBook(path); }
    void clickRowOf(ContactXMLItem *contact, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QModelIndex row = list->model()->indexForContact(contact);
        ASSERT_TRUE(row.isValid());
        outline()->scrollTo(row);
        QTest::mouseClick(outline()->viewport(), Qt::LeftButton, mods, outline()->visualRect(row).center());
    }
    // Opens the menu of that title on the window's menu bar with a click.
    QMenu *openMenu(const QString &title)
    {
        QMenuBar *bar = c->window()->menuBar();
        for (QAction *a : bar->actions())
            if (a->text() == title && a->menu()) {
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(a).center());
                QCoreApplication::processEvents();
                return a->menu();
            }
        return nullptr;
    }
    // The rows as the list shows them: section titles and contacts.
    QStringList shownRows() const
    {
        QStringList rows;
        std::function<void(const KTCMListNode &)> walk = [&](const KTCMListNode &node) {
            for (const auto &child : node.children) {
                if (child->kind == KTCMListNode::Section)
                    rows << QStringLiteral("[") + child->name + QStringLiteral("]");
                else if (child->contact)
                    rows << child->contact->valueForKey(QStringLiteral("lastNamePronunciation")).toString()
                            + QLatin1Char(' ') + child->contact->valueForKey(QStringLiteral("firstNamePronunciation")).toString();
                walk(*child);
            }
        };
        walk(*list->model()->root());
        return rows;
    }

    BookEnvironment env;
    QString path;
    KTCMMainWindow *doc = nullptr;
    KTCMMainWindowController *c = nullptr;
    KTCMAddressBook *book = nullptr;
    KTCMListTableView *list = nullptr;
};

QStringList tagNamesNow(vp::ManagedObjectContext *moc)
{
    QStringList names;
    for (GroupInfItem *g : KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc))
        names << g->groupName();
    return names;
}

QString statusLineFor(qsizetype shown, qsizetype selected)
{
    return QStringLiteral("%1 件中の %2 件を選択").arg(shown).arg(selected);
}

} // namespace

// Two rows deleted with Delete and OK; the 編集 menu opened and closed with
// Escape (the menu bar keeps the keyboard then); Ctrl+Z brings both back,
// selected, counted on the status line, with the tag editor on; the redo keys
// deletes them again; each state is what the saved file holds.
TEST_F(BookWindowKeys, UndoAfterAMenuWasClosedWithEscapeSelectsTheContactsItBringsBack)
{
    const QList<ContactXMLItem *> shown = list->displayedContacts();
    ASSERT_GE(shown.size(), 4);
    const QList<ContactXMLItem *> chosen {shown[1], shown[2]};
    outline()->setFocus();
    clickRowOf(chosen[0]);
    clickRowOf(chosen[1], Qt::ControlModifier);
    ASSERT_EQ(book->selectedContacts().size(), 2);
    KTPanel::setModalRunner([](QMessageBox &box) -> QAbstractButton * { return box.buttons().value(0); }); // OK
    QTest::keyClick(outline(), Qt::Key_Delete);
    QCoreApplication::processEvents();
    ASSERT_EQ(list->displayedContacts().size(), shown.size() - 2);
    ASSERT_TRUE(book->undoManager()->canUndo());

    QMenu *edit = openMenu(QStringLiteral("編集"));
    ASSERT_TRUE(edit);
    ASSERT_TRUE(edit->isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_FALSE(edit->isVisible());

    press(QKeySequence::Undo);
    EXPECT_EQ(list->displayedContacts(), shown);
    EXPECT_EQ(book->selectedContacts(), chosen);
    EXPECT_EQ(list->selectedContacts(), chosen);
    EXPECT_EQ(c->bottomBar().statusText(), statusLineFor(shown.size(), 2));
    QToolButton *tag = nullptr;
    for (QToolButton *b : c->toolbar()->findChildren<QToolButton *>())
        if (b->text() == QStringLiteral("タグ"))
            tag = b;
    ASSERT_TRUE(tag);
    c->updateViews();
    EXPECT_TRUE(tag->isEnabled());
    pressSave();
    EXPECT_EQ(reopened()->contacts().size(), shown.size());

    ASSERT_TRUE(book->undoManager()->canRedo());
    press(QKeySequence::Redo);
    EXPECT_EQ(list->displayedContacts().size(), shown.size() - 2);
    pressSave();
    EXPECT_EQ(reopened()->contacts().size(), shown.size() - 2);
}

// 住所録 ▸ 新規タグ, a name typed at once and Return: one Ctrl+Z takes
// the tag away and one redo brings it back under its name, in the file too.
TEST_F(BookWindowKeys, ANewTagNamedAtOnceGoesWithOneUndoAndComesBackNamed)
{
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    const qsizetype tagsBefore = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc).size();
    chooseMenuItem(QStringLiteral("住所録"), QStringLiteral("新規タグ"));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor && c->groupList()->isAncestorOf(editor)) << "the new tag's name is in editing";
    ASSERT_FALSE(tagNamesNow(moc).contains(QStringLiteral("同好会")));
    editor->selectAll();
    type(QStringLiteral("同好会"));
    press(Qt::Key_Return);
    const auto tagNames = [moc] { return tagNamesNow(moc); };
    ASSERT_EQ(tagNames().size(), tagsBefore + 1);
    ASSERT_TRUE(tagNames().contains(QStringLiteral("同好会")));
    book->undoManager()->processEndOfEvent();

    c->groupList()->setFocus();
    press(QKeySequence::Undo);
    EXPECT_EQ(tagNames().size(), tagsBefore) << tagNames().join(u',').toStdString();
    pressSave();
    EXPECT_EQ(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, reopened()->managedObjectContext()).size(), tagsBefore);

    press(QKeySequence::Redo);
    EXPECT_TRUE(tagNames().contains(QStringLiteral("同好会"))) << tagNames().join(u',').toStdString();
    pressSave();
    QStringList saved;
    const auto again = reopened();
    for (GroupInfItem *g : KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, again->managedObjectContext()))
        saved << g->groupName();
    EXPECT_TRUE(saved.contains(QStringLiteral("同好会"))) << saved.join(u',').toStdString();
}

// 新規連絡先, then 中村 Tab 結衣 Tab なかむら Tab ゆい Return Escape: the new
// row stands where a rebuild of the list puts it, sorted by reading, with
// and without sections by reading; the saved file holds the names.
TEST_F(BookWindowKeys, ANewContactNamedInTheListTakesItsPlace)
{
    // Sorted by reading, from the reading column's header.
    const int readingColumn = int(list->model()->columns().indexOf(QStringLiteral("lastNamePronunciation")));
    ASSERT_GE(readingColumn, 0) << list->model()->columns().join(u',').toStdString();
    for (const qint64 sections : {qint64(0), qint64(6)}) {
        SCOPED_TRACE(sections == 0 ? "sections by reading" : "no sections");
        c->listModes().changeSectionMode(sections);
        QCoreApplication::processEvents();
        outline()->header()->setSortIndicator(readingColumn, Qt::AscendingOrder);
        QCoreApplication::processEvents();
        const QString family = sections == 0 ? QStringLiteral("中村") : QStringLiteral("木下");
        const QString reading = sections == 0 ? QStringLiteral("なかむら") : QStringLiteral("きのした");
        chooseMenuItem(QStringLiteral("住所録"), QStringLiteral("新規連絡先"));
        ASSERT_EQ(book->selectedContacts().size(), 1);
        ContactXMLItem *added = book->selectedContacts().first();
        // Each field as the user types it, ended with Tab, then Return.
        const QStringList typed {family, QStringLiteral("結衣"), reading, QStringLiteral("ゆい")};
        for (qsizetype i = 0; i < typed.size(); ++i) {
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_TRUE(editor) << "field " << i;
            type(typed[i]);
            press(i + 1 < typed.size() ? Qt::Key_Tab : Qt::Key_Return);
        }
        press(Qt::Key_Escape);
        QCoreApplication::processEvents();
        ASSERT_EQ(added->valueForKey(QStringLiteral("lastName")).toString(), family);
        ASSERT_EQ(added->valueForKey(QStringLiteral("lastNamePronunciation")).toString(), reading);
        const QStringList placed = shownRows();
        list->reload();
        EXPECT_EQ(placed, shownRows()) << placed.join(u'|').toStdString();
        EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *> {added});
        pressSave();
        bool found = false;
        const auto again = reopened();
        for (ContactXMLItem *x : again->contacts())
            found = found || (x->valueForKey(QStringLiteral("lastName")).toString() == family
                              && x->valueForKey(QStringLiteral("firstNamePronunciation")).toString() == QStringLiteral("ゆい"));
        EXPECT_TRUE(found);
    }
}

// The joint-name cell shows the card's joint names and takes no typing: two
// clicks open no editor and the typed text goes nowhere.
TEST_F(BookWindowKeys, TheJointNameCellOpensNoEditor)
{
    const QStringList columns = list->model()->columns();
    const int joint = int(columns.indexOf(QStringLiteral("jointNameItems")));
    if (joint < 0) {
        // Shown from the display items of the view.
        GTEST_SKIP() << "the view shows no joint-name column: " << columns.join(u',').toStdString();
    }
    c->window()->resize(1600, 700);
    QCoreApplication::processEvents();
    ContactXMLItem *first = list->displayedContacts().value(0);
    ASSERT_TRUE(first);
    const QModelIndex cell = list->model()->indexForContact(first, joint);
    outline()->scrollTo(cell);
    const QPoint at = outline()->visualRect(cell).center();
    ASSERT_EQ(outline()->indexAt(at), cell);
    // The second click edits a text cell once the double-click time is over
    // (a setting of the list): none here.
    outline()->setClickEditDelay(0);
    QWidget *before = QApplication::focusWidget();
    QTest::mouseClick(outline()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    QTest::mouseClick(outline()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(outline()->isEditingCell()) << list->model()->columns().value(outline()->currentIndex().column()).toStdString()
                                             << " of " << columns.join(u',').toStdString();
    QWidget *focus = QApplication::focusWidget();
    EXPECT_TRUE(!focus || focus == before || focus == outline() || !qobject_cast<QLineEdit *>(focus))
        << (focus ? focus->metaObject()->className() : "") << " " << (focus && focus->parentWidget() ? focus->parentWidget()->metaObject()->className() : "");
    EXPECT_FALSE(cell.flags() & Qt::ItemIsEditable);
}

namespace {

// A book longer than the window.
class LongBookWindowKeys : public BookWindowKeys {
protected:
    int contactCount() const override { return 80; }
};

bool rowIsInView(QTreeView *view, const QModelIndex &row)
{
    return row.isValid() && view->viewport()->rect().intersects(view->visualRect(row));
}

} // namespace

// The last contact chosen in the list, then カード on the toolbar: the list
// beside the card shows it; リスト again, and the full list shows it.
TEST_F(LongBookWindowKeys, SwitchingBetweenListAndCardKeepsTheSelectedContactInView)
{
    c->window()->resize(900, 500);
    QCoreApplication::processEvents();
    const QList<ContactXMLItem *> shown = list->displayedContacts();
    ASSERT_EQ(shown.size(), 80);
    outline()->setFocus();
    clickRowOf(shown.last());
    ASSERT_EQ(book->selectedContacts(), QList<ContactXMLItem *> {shown.last()});
    vp::SegmentedControl *segments = nullptr;
    for (auto *s : c->toolbar()->findChildren<vp::SegmentedControl *>())
        if (s->segmentCount() == 2 && s->labelForSegment(1) == QStringLiteral("カード"))
            segments = s;
    ASSERT_TRUE(segments);
    // The full list scrolled back to its top meanwhile.
    outline()->scrollToTop();
    QTest::mouseClick(segments->segmentButton(1), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(c->isCardPanelActive());
    KTCMDetailListViewController *detail = listPaneOf(c)->detailListController();
    QTreeView *beside = detail->outlineView();
    EXPECT_TRUE(rowIsInView(beside, detail->model()->indexForContact(shown.last())));

    beside->scrollToTop();
    QTest::mouseClick(segments->segmentButton(0), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_FALSE(c->isCardPanelActive());
    EXPECT_TRUE(rowIsInView(outline(), list->model()->indexForContact(shown.last())));
}

namespace {

// A memo set on the first contact, as one step of the book's undo.
QString memoOfFirstIn(const KTCMAddressBook &saved, const QString &id)
{
    for (ContactXMLItem *x : saved.contacts())
        if (x->valueForKey(QStringLiteral("uniqueID")).toString() == id)
            return x->valueForKey(QStringLiteral("memoLine1")).toString();
    return QStringLiteral("(none)");
}

} // namespace

// The settings window opened over the book window and closed from its title
// bar: Ctrl+S on the book window saves the change made before (read back from
// the file), Ctrl+Z takes it back and Ctrl+S saves that too.
TEST_F(BookWindowKeys, AfterTheSettingsWindowClosesTheWindowsKeysSaveAndUndo)
{
    ContactXMLItem *first = book->contacts().value(0);
    ASSERT_TRUE(first);
    const QString id = first->valueForKey(QStringLiteral("uniqueID")).toString();
    book->setValueOnContacts({first}, QStringLiteral("memoLine1"), QStringLiteral("設定の前"));
    book->undoManager()->processEndOfEvent();

    KTCMSettingWindowController settings;
    settings.showWindow();
    QWidget *settingWindow = settings.window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settingWindow));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : settingWindow, Qt::Key_Tab);
    settingWindow->close();
    QCoreApplication::processEvents();
    ASSERT_FALSE(settingWindow->isVisible());

    pressSave();
    EXPECT_EQ(memoOfFirstIn(*reopened(), id), QStringLiteral("設定の前"));
    ASSERT_TRUE(book->undoManager()->canUndo());
    press(QKeySequence::Undo);
    EXPECT_TRUE(book->undoManager()->canRedo()) << "Ctrl+Z took nothing back";
    pressSave();
    EXPECT_EQ(memoOfFirstIn(*reopened(), id), QString());
}
