// The card beside the list of a real book window, driven by keys and clicks:
// the card shows and edits what the list selects after a delete, an undo,
// a sort and a search; each field edit is one named undo step that brings
// back exactly the old value; Tab, Return and Ctrl+Z in and after a field;
// an edit ends on the contact it was typed for when another contact is
// chosen meanwhile; the chosen address tab and the office fields' places.
// Every case is saved and read back from the file.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"
#include "../Card/TypeText.h"

#include "ContactXMLItem.h"
#include "GroupAndListItem.h"
#include "GroupInfItem.h"
#include "KTCMContactXMLItemList.h"
#include "KTCMMainWindowBottomBar.h"
#include "KTCMMainWindowListModes.h"
#include "KTCMMainWindowSearch.h"

#include "Classes/ContactManager/Card/KTCMAddressViewController.h"
#include "Classes/ContactManager/Card/KTCMCardPanelController.h"
#include "Classes/ContactManager/Card/KTCMCardSelectionFields.h"
#include "Classes/ContactManager/Card/KTCMGroupBarTokenField.h"
#include "Classes/ContactManager/Card/KTCMGroupBarViewController.h"
#include "Classes/ContactManager/Card/KTCMNameInfoViewController.h"
#include "Classes/ContactManager/Card/KTCMOfficeNameViewController.h"
#include "Classes/ContactManager/Card/KTCMTextField.h"
#include "Classes/ContactManager/ContactList/KTCMContactListModel.h"
#include "Classes/ContactManager/ContactList/KTCMDetailListViewController.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/Util/KTPanel.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Commands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTreeView>

#include <QSet>

#include <algorithm>
#include <functional>

namespace {

QSet<ContactXMLItem *> asSet(const QList<ContactXMLItem *> &list)
{
    return QSet<ContactXMLItem *>(list.begin(), list.end());
}

QString stored(const ContactXMLItem *c, const char *key)
{
    return c->valueForKey(QLatin1String(key)).toString();
}

// The File and Edit menus' shared commands with the shortcuts the program's
// menu bar gives them, in the window as its menu bar has them.
void giveTheProgramsShortcuts(QWidget *window)
{
    auto &router = vp::CommandRouter::shared();
    // The desktop's keys (the offscreen platform lacks some bindings).
    window->addAction(router.action(QStringLiteral("undo:"), QStringLiteral("取り消す"), QKeySequence(QStringLiteral("Ctrl+Z"))));
    window->addAction(router.action(QStringLiteral("redo:"), QStringLiteral("やり直す"), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
    window->addAction(router.action(QStringLiteral("saveDocument:"), QStringLiteral("保存"), QKeySequence(QStringLiteral("Ctrl+S"))));
}

class CardEditing : public ::testing::Test {
protected:
    void open(int contacts)
    {
        path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, contacts);
        doc = openWindow(path);
        ASSERT_TRUE(doc);
        c = doc->mainWindowController();
        book = doc->addressBook();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));
        giveTheProgramsShortcuts(c->window());
        c->groupList()->selectGroupID(0);
        c->listModes().changeOrganizationMode(false);
        c->setCardViewVisible(true);
        card = qobject_cast<KTCMCardPanelController *>(c->cardPane());
        ASSERT_TRUE(card);
        detail = listPaneOf(c)->detailListController();
        ASSERT_TRUE(detail);
        settle();
    }
    void TearDown() override
    {
        KTPanel::setModalRunner({});
        if (doc)
            closeAllDocumentsDiscardingChanges();
    }
    void settle()
    {
        QCoreApplication::processEvents();
        book->undoManager()->processEndOfEvent();
    }
    QTreeView *outline() const { return detail->outlineView(); }
    // A click on the contact's row of the list beside the card.
    void clickRow(ContactXMLItem *contact)
    {
        const QModelIndex i = detail->model()->indexForContact(contact);
        ASSERT_TRUE(i.isValid());
        outline()->scrollTo(i);
        QTest::mouseClick(outline()->viewport(), Qt::LeftButton, {}, outline()->visualRect(i).center());
        settle();
    }
    // The contacts the list highlights, in its order.
    QList<ContactXMLItem *> highlighted() const { return detail->selectedContacts(); }
    KTCMTextField *lastName() const { return card->nameInfoViewController()->lastNameField(); }
    // Clicks into the field, replaces its text by typing, and leaves it with
    // key; the keys go where the click put the focus (an editable pop-up
    // keeps it and hands them to its field).
    void typeInto(QLineEdit *field, const QString &text, Qt::Key leave = Qt::Key_Tab)
    {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == field || (focus && focus == field->parentWidget()));
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_Backspace);
        typeText(focus, text);
        if (leave != Qt::Key_unknown)
            QTest::keyClick(focus, leave);
        settle();
    }
    // The window is the active one again (an alert had the activation).
    void activateAgain()
    {
        c->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));
    }
    // The Edit menu's undo item as the user sees it when the menu opens.
    QString undoTitle() const
    {
        QAction *undo = vp::CommandRouter::shared().existingAction(QStringLiteral("undo:"));
        vp::CommandRouter::shared().validateAll();
        return undo ? undo->text() : QString();
    }
    void keyOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : c->window(), key, modifiers);
        settle();
    }
    // Saves with the menu's shortcut and reads the file into a book of its own.
    std::unique_ptr<KTCMAddressBook> saveAndReread()
    {
        keyOnFocus(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(doc->isDocumentEdited());
        return openBook(path);
    }
    static ContactXMLItem *sameIn(KTCMAddressBook &other, const ContactXMLItem *contact)
    {
        for (ContactXMLItem *x : other.contacts())
            if (x->uniqueID() == contact->uniqueID())
                return x;
        return nullptr;
    }

    BookEnvironment env;
    QString path;
    KTCMMainWindow *doc = nullptr;
    KTCMMainWindowController *c = nullptr;
    KTCMAddressBook *book = nullptr;
    KTCMCardPanelController *card = nullptr;
    KTCMDetailListViewController *detail = nullptr;
};

// The alert's OK button, clicked as the user does.
void answerAlertsWithOK()
{
    KTPanel::setModalRunner([](QMessageBox &box) -> QAbstractButton * {
        box.show();
        for (QAbstractButton *b : box.buttons())
            if (box.buttonRole(b) == QMessageBox::AcceptRole || b->text() == QStringLiteral("OK")) {
                QTest::mouseClick(b, Qt::LeftButton);
                return box.clickedButton();
            }
        return nullptr;
    });
}

} // namespace

// After a delete, its undo, a sort and a search the card shows the contact
// the list highlights, and what is typed into the card reaches that contact.
TEST_F(CardEditing, TheCardFollowsTheListsSelectionAfterEveryChangeOfIt)
{
    open(8);
    const QList<ContactXMLItem *> rows = detail->model() ? [&] {
        QList<ContactXMLItem *> order;
        for (ContactXMLItem *x : book->arrangedContacts())
            if (detail->model()->indexForContact(x).isValid())
                order << x;
        std::sort(order.begin(), order.end(), [&](ContactXMLItem *a, ContactXMLItem *b) {
            return outline()->visualRect(detail->model()->indexForContact(a)).top() <
                   outline()->visualRect(detail->model()->indexForContact(b)).top();
        });
        return order;
    }() : QList<ContactXMLItem *>{};
    ASSERT_EQ(rows.size(), 8);
    ContactXMLItem *gone = rows[3];
    const QString goneID = gone->uniqueID();
    clickRow(gone);
    ASSERT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{gone});
    ASSERT_EQ(lastName()->text(), stored(gone, "lastName"));

    answerAlertsWithOK();
    QTest::keyClick(outline(), Qt::Key_Delete);
    settle();
    activateAgain();
    ASSERT_EQ(book->contacts().size(), 7);
    ASSERT_EQ(highlighted(), QList<ContactXMLItem *>{rows[4]});
    EXPECT_EQ(book->selectedContacts(), highlighted());
    EXPECT_EQ(lastName()->text(), stored(rows[4], "lastName"));

    // Typed into the card: the highlighted contact takes it.
    typeInto(lastName(), QStringLiteral("木村"));
    EXPECT_EQ(stored(rows[4], "lastName"), QStringLiteral("木村"));

    // Undo the edit, then the delete: the deleted contact is back, and the
    // card and the list show the same selection.
    QTest::mouseClick(outline()->viewport(), Qt::LeftButton, {},
                      outline()->visualRect(detail->model()->indexForContact(rows[4])).center());
    settle();
    keyOnFocus(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(stored(rows[4], "lastName"), QStringLiteral("木村"));
    keyOnFocus(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(book->contacts().size(), 8);
    EXPECT_EQ(asSet(highlighted()), asSet(book->selectedContacts()));
    ASSERT_FALSE(book->selectedContacts().isEmpty());
    EXPECT_EQ(lastName()->text(), stored(book->selectedContacts().first(), "lastName"));

    // A search that hides the selected contact: the card shows no contact the
    // list does not highlight.
    clickRow(rows[6]);
    const QString other = stored(rows[1], "lastName");
    QLineEdit *search = c->search().searchField();
    QTest::mouseClick(search, Qt::LeftButton);
    search->setText(other);
    QTest::keyClick(search, Qt::Key_Return);
    settle();
    EXPECT_EQ(asSet(highlighted()), asSet(book->selectedContacts()));
    if (!book->selectedContacts().isEmpty()) {
        EXPECT_EQ(lastName()->text(), stored(book->selectedContacts().first(), "lastName"));
    }

    const auto reread = saveAndReread();
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->contacts().size(), 8);
    bool found = false;
    for (ContactXMLItem *x : reread->contacts())
        found = found || x->uniqueID() == goneID;
    EXPECT_TRUE(found) << "the undone delete is saved";
}

// What the card and the status line show for one contact chosen by a click,
// several by a shift-click and all of a book by Ctrl+A in the list beside
// the card: each compared with the selected contacts read one by one. The
// book is big enough for the card's shortcuts over a big selection.
TEST_F(CardEditing, OneSeveralAndAllSelectedInTheListShowTheirCommonValues)
{
    constexpr int Contacts = 300;
    open(Contacts);
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    const QList<ContactXMLItem *> all = book->arrangedContacts();
    ASSERT_EQ(all.size(), Contacts);
    KTCMGroupListUtil::addTagsWithNames({QStringLiteral("家族")}, {all[0], all[1]}, moc);
    KTCMGroupListUtil::addTagsWithNames({QStringLiteral("趣味")}, {all[Contacts - 1]}, moc);
    KTCMGroupListUtil::addTagsWithNames({QStringLiteral("未使用")}, {}, moc);
    moc->processPendingChanges();
    settle();
    const QString multiple = vp::localizedString(QStringLiteral("MultipleValue"));
    KTCMGroupBarViewController *bar = card->groupBarViewController();

    const auto expectShown = [&](qsizetype count) {
        const QList<ContactXMLItem *> selected = book->selectedContacts();
        ASSERT_EQ(selected.size(), count);
        EXPECT_EQ(c->bottomBar().statusText(), QStringLiteral("%1 件中の %2 件を選択").arg(Contacts).arg(count));
        // The name field: the shared last name or the multiple-value hint.
        QSet<QString> names;
        for (ContactXMLItem *x : selected)
            names << stored(x, "lastName");
        if (names.size() == 1) {
            EXPECT_EQ(lastName()->text(), *names.cbegin());
        } else {
            EXPECT_TRUE(lastName()->text().isEmpty());
            EXPECT_EQ(lastName()->placeholderText(), multiple);
        }
        // The sender: one shared by all or several.
        QSet<qint64> senders;
        for (ContactXMLItem *x : selected)
            senders << (x->hasIndivisualSender() ? x->senderNumberValue() : KTCMContactXMLItemList::BlankSender);
        QComboBox *sender = card->selectionFields().senderPopUp();
        EXPECT_EQ(sender->currentText() == multiple, senders.size() > 1);
        // The last update: one contact's date or the multiple-value text.
        if (count > 1) {
            EXPECT_EQ(card->selectionFields().updatedAtField()->text(), multiple);
        }
        // The tags: every tag of a selected contact, once, by group number.
        QList<GroupInfItem *> tags;
        for (ContactXMLItem *x : selected)
            for (GroupAndListItem *m : x->groupAndListItems())
                if (GroupInfItem *g = m->groupInfo(); g && g->groupTypeIDValue() == GroupInfItem::Tag && !tags.contains(g))
                    tags << g;
        std::sort(tags.begin(), tags.end(),
                  [](const GroupInfItem *a, const GroupInfItem *b) { return a->groupIDValue() < b->groupIDValue(); });
        QStringList tagNames;
        for (const GroupInfItem *g : tags)
            tagNames << g->groupName();
        EXPECT_EQ(bar->tagsTokenField()->tokens(), tagNames);
    };

    const auto rowPoint = [&](ContactXMLItem *x) {
        const QModelIndex i = detail->model()->indexForContact(x);
        outline()->scrollTo(i);
        return outline()->visualRect(i).center();
    };
    // The contacts in the order the list shows them.
    QList<ContactXMLItem *> rows = all;
    std::sort(rows.begin(), rows.end(), [&](ContactXMLItem *a, ContactXMLItem *b) {
        return outline()->visualRect(detail->model()->indexForContact(a)).top() <
               outline()->visualRect(detail->model()->indexForContact(b)).top();
    });
    clickRow(rows[0]);
    expectShown(1);
    EXPECT_EQ(card->selectionFields().updatedAtField()->text().isEmpty(), !rows[0]->lastUpdate().isValid());

    // A shift-click two rows further: three contacts.
    QTest::mouseClick(outline()->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowPoint(rows[2]));
    settle();
    expectShown(3);

    // Ctrl+A in the list: the whole book, the tags of its last contact among
    // them and the tag nobody has not.
    outline()->setFocus();
    QTest::keyClick(outline(), Qt::Key_A, Qt::ControlModifier);
    settle();
    expectShown(Contacts);
    EXPECT_TRUE(bar->tagsTokenField()->tokens().contains(QStringLiteral("趣味")));
    EXPECT_FALSE(bar->tagsTokenField()->tokens().contains(QStringLiteral("未使用")));

    // Back to one contact by a click: its own values again.
    QTest::mouseClick(outline()->viewport(), Qt::LeftButton, {}, rowPoint(all[Contacts - 1]));
    settle();
    expectShown(1);
}

// Each card field edit is one undo step named after the field; Ctrl+Z in the
// next field takes exactly that edit back and Shift+Ctrl+Z does it again.
TEST_F(CardEditing, EachFieldEditIsOneNamedUndoStepThatRestoresTheOldValue)
{
    open(4);
    ContactXMLItem *contact = book->arrangedContacts().value(1);
    ASSERT_TRUE(contact);
    clickRow(contact);
    struct Case {
        const char *what;
        std::function<QLineEdit *()> field;
        const char *key;
        int tab; // the address tab the field is on (0: none)
        QString typed;
    };
    const QList<Case> cases = {
        {"last name", [&] { return static_cast<QLineEdit *>(lastName()); }, "lastName", 0, QStringLiteral("Yamada")},
        {"home address line 2", [&] { return static_cast<QLineEdit *>(card->addressViewController(1)->addressField(2)); },
         "homeAddressLine2", 1, QStringLiteral("2-3-4")},
        {"emptied home address line 1",
         [&] { return static_cast<QLineEdit *>(card->addressViewController(1)->addressField(1)); }, "homeAddressLine1", 1,
         QString()},
        {"department line 1",
         [&] { return card->officeNameViewController()->comboBox(QStringLiteral("departmentLine1"))->lineEdit(); },
         "departmentLine1", 2, QStringLiteral("Sales")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        if (k.tab)
            QTest::keyClick(c->window(), Qt::Key(Qt::Key_0 + k.tab), Qt::ControlModifier);
        const QVariant before = contact->valueForKey(QLatin1String(k.key));
        QLineEdit *field = k.field();
        ASSERT_TRUE(field && field->isVisible());
        typeInto(field, k.typed);
        EXPECT_EQ(stored(contact, k.key), k.typed);
        EXPECT_NE(undoTitle(), QStringLiteral("取り消す"));
        EXPECT_TRUE(undoTitle().contains(QStringLiteral("の変更"))) << undoTitle().toStdString();
        // The focus is in the next field now: the keys reach the book.
        keyOnFocus(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(contact->valueForKey(QLatin1String(k.key)), before);
        EXPECT_EQ(field->text(), before.toString());
        keyOnFocus(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(stored(contact, k.key), k.typed);
    }
    const auto reread = saveAndReread();
    ASSERT_TRUE(reread);
    ContactXMLItem *again = sameIn(*reread, contact);
    ASSERT_TRUE(again);
    for (const Case &k : cases)
        EXPECT_EQ(stored(again, k.key), k.typed) << k.what;
}

// Keys while a field is edited: Ctrl+Z takes back the typing in the field
// only; Return writes the field and moves on; the edit goes to the contact it
// was typed for when the card's next button or the list chooses another.
TEST_F(CardEditing, KeysAndClicksWhileAFieldIsEdited)
{
    open(5);
    const QList<ContactXMLItem *> shown = book->arrangedContacts();
    ContactXMLItem *first = shown.value(1);
    clickRow(first);
    const QString old = stored(first, "lastName");

    // Typing and Ctrl+Z in the field: the field's own typing goes, nothing is written.
    QTest::mouseClick(lastName(), Qt::LeftButton, {}, QPoint(4, lastName()->height() / 2));
    QTest::keyClick(lastName(), Qt::Key_End);
    QTest::keyClicks(lastName(), "abc");
    QTest::keyClick(lastName(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(lastName()->text(), old);
    EXPECT_EQ(stored(first, "lastName"), old);

    // The Edit menu's undo while typing takes back the typing, not the
    // book's last step.
    const bool couldUndo = book->undoManager()->canUndo();
    const QString bookStep = book->undoManager()->undoActionName();
    QTest::keyClicks(lastName(), "pq");
    QAction *undo = vp::CommandRouter::shared().existingAction(QStringLiteral("undo:"));
    ASSERT_TRUE(undo);
    vp::CommandRouter::shared().validateAll();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("「入力」を取り消す"));
    undo->trigger();
    settle();
    EXPECT_EQ(lastName()->text(), old);
    EXPECT_EQ(stored(first, "lastName"), old);
    EXPECT_EQ(book->undoManager()->canUndo(), couldUndo);
    EXPECT_EQ(book->undoManager()->undoActionName(), bookStep);
    QTest::keyClick(lastName(), Qt::Key_End);

    // Return writes the edit and moves to another field of the card.
    QTest::keyClicks(lastName(), "x");
    QTest::keyClick(lastName(), Qt::Key_Return);
    settle();
    EXPECT_EQ(stored(first, "lastName"), old + QStringLiteral("x"));
    EXPECT_NE(QApplication::focusWidget(), lastName());
    EXPECT_TRUE(card->isAncestorOf(QApplication::focusWidget()));

    // Tab goes on to another field of the card and Shift+Tab comes back.
    QTest::mouseClick(lastName(), Qt::LeftButton, {}, QPoint(4, lastName()->height() / 2));
    QTest::keyClick(lastName(), Qt::Key_Tab);
    QWidget *after = QApplication::focusWidget();
    EXPECT_NE(after, lastName());
    EXPECT_TRUE(card->isAncestorOf(after));
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), lastName());
    settle();
    EXPECT_EQ(stored(first, "lastName"), old + QStringLiteral("x")) << "passing through writes nothing";

    // Typed, then another contact chosen in the list: the first one keeps the edit.
    ContactXMLItem *second = shown.value(2);
    QTest::mouseClick(lastName(), Qt::LeftButton, {}, QPoint(4, lastName()->height() / 2));
    QTest::keyClick(lastName(), Qt::Key_End);
    QTest::keyClicks(lastName(), "y");
    clickRow(second);
    EXPECT_EQ(stored(first, "lastName"), old + QStringLiteral("xy"));
    EXPECT_NE(stored(second, "lastName"), old + QStringLiteral("xy"));
    EXPECT_EQ(lastName()->text(), stored(second, "lastName"));

    // Typed, then the menu's next contact (its shortcut with the focus in the field).
    const QString secondOld = stored(second, "lastName");
    QTest::mouseClick(lastName(), Qt::LeftButton, {}, QPoint(4, lastName()->height() / 2));
    QTest::keyClick(lastName(), Qt::Key_End);
    QTest::keyClicks(lastName(), "z");
    // The card's own next button (it takes no focus: the field still edits).
    QToolButton *next = nullptr;
    // (Or the previous one, for the list's last row.)
    for (QToolButton *b : card->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if ((b->arrowType() == Qt::DownArrow || b->arrowType() == Qt::UpArrow) && b->isEnabled())
            next = b;
    ASSERT_TRUE(next);
    QTest::mouseClick(next, Qt::LeftButton);
    settle();
    EXPECT_EQ(stored(second, "lastName"), secondOld + QStringLiteral("z"));
    ASSERT_FALSE(book->selectedContacts().isEmpty());
    ContactXMLItem *now = book->selectedContacts().first();
    EXPECT_NE(now, second);
    EXPECT_EQ(lastName()->text(), stored(now, "lastName"));

    const auto reread = saveAndReread();
    ASSERT_TRUE(reread);
    EXPECT_EQ(stored(sameIn(*reread, first), "lastName"), old + QStringLiteral("xy"));
    EXPECT_EQ(stored(sameIn(*reread, second), "lastName"), secondOld + QStringLiteral("z"));
    EXPECT_EQ(stored(sameIn(*reread, now), "lastName"), stored(now, "lastName"));
}

// The address tab chosen on the card is the one it opens on next time.
TEST_F(CardEditing, TheChosenAddressTabComesBackAtTheNextOpen)
{
    open(3);
    auto *tabs = card->findChild<QTabWidget *>(QStringLiteral("addressTabView"));
    ASSERT_TRUE(tabs);
    for (int tag : {3, 2}) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tag - 1).center());
        EXPECT_EQ(card->selectedAddressTabTag(), tag);
        // An edit, then the save writes the window's state with it.
        typeInto(lastName(), QStringLiteral("Tab%1").arg(tag));
        keyOnFocus(Qt::Key_S, Qt::ControlModifier);
        doc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        doc = openWindow(path);
        ASSERT_TRUE(doc);
        c = doc->mainWindowController();
        book = doc->addressBook();
        giveTheProgramsShortcuts(c->window());
        activateAgain();
        card = qobject_cast<KTCMCardPanelController *>(c->cardPane());
        ASSERT_TRUE(card);
        EXPECT_EQ(card->selectedAddressTabTag(), tag);
        tabs = card->findChild<QTabWidget *>(QStringLiteral("addressTabView"));
    }
}

// On the office tab every field has a place of its own.
TEST_F(CardEditing, TheOfficeFieldsDoNotOverlap)
{
    open(2);
    QTest::keyClick(c->window(), Qt::Key_2, Qt::ControlModifier);
    KTCMOfficeNameViewController *office = card->officeNameViewController();
    QList<QWidget *> boxes;
    for (const char *key : {"organizationNamePronunciation", "organizationName", "departmentLine1", "departmentLine2", "jobTitle"})
        boxes << office->comboBox(QLatin1String(key));
    for (int i = 0; i < boxes.size(); ++i) {
        ASSERT_TRUE(boxes[i] && boxes[i]->isVisible());
        for (int j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i]->geometry().intersects(boxes[j]->geometry())) << i << " " << j;
    }
}

// The search field: typing narrows the list, Escape empties the field and
// shows every contact again, and the card shows what the list highlights.
TEST_F(CardEditing, EscapeInTheSearchFieldEndsTheSearch)
{
    open(6);
    ContactXMLItem *wanted = book->arrangedContacts().value(2);
    QLineEdit *search = c->search().searchField();
    vp::Error e;
    ASSERT_TRUE(doc->save(&e));
    QTest::mouseClick(search, Qt::LeftButton);
    typeText(search, stored(wanted, "lastName"));
    settle();
    ASSERT_LT(shownContactCount(c), 6);
    EXPECT_TRUE(book->arrangedContacts().contains(wanted));
    QTest::keyClick(search, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(shownContactCount(c), 6);
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_EQ(asSet(highlighted()), asSet(book->selectedContacts()));
}
