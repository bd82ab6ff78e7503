// Searches and smart groups over greeting marks in the address-book window
// see the marks set or cleared in this session: a mark set in the list's
// greeting column or in the greeting view moves its contact between "sent"
// and "not sent" at once, with no save and reopen in between.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"
#include "ViewTypeSupport.h"

#include "ContactXMLItem.h"
#include "GroupInfItem.h"

#include "Classes/ContactManager/ContactList/KTCMContactListModel.h"
#include "Classes/ContactManager/Document/KTCMBookSearchGroup.h"
#include "KTCMGroupSidebar.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/History/DataSource/KTCMAbstractHistoryDataSource.h"
#include "Classes/ContactManager/History/DataSource/KTCMHistoryItemProxy.h"
#include "Classes/ContactManager/History/ViewController/KTCMAbstractHistoryViewController.h"
#include "Classes/ContactManager/History/ViewController/KTCMHistoryOutlineView.h"
#include "Classes/ContactManager/ListPrint/KTCMPrintDocument.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "Classes/SearchCore/KTCMPredicateParser.h"
#include "Platform/Foundation/Clock.h"

#include <QApplication>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTest>
#include <QTimeZone>
#include <QTreeView>

namespace {

constexpr int Year = 2026;
const QString NewYearCard = QStringLiteral("年賀状");

// A book whose first greeting category is the New Year card the search
// rules name; it stores no entry of the book's year.
QString writeBook(const QString &path, int contacts)
{
    vp::ManagedObjectContext ctx(KTCMContactListMigrationManager::latestManagedObjectModel());
    AddressBookFixture::Options o;
    o.contacts = contacts;
    o.nowYear = Year;
    AddressBookFixture::fill(ctx, o);
    for (vp::ManagedObject *cat : ctx.fetch(QStringLiteral("HistoryGreetingCategory")))
        if (cat->valueForKey(QStringLiteral("priorityForEditing")).toInt() == 0)
            cat->setValueForKey(NewYearCard, QStringLiteral("name"));
    ctx.setMetadataValue(QStringLiteral("Version"), 18);
    vp::Error e;
    EXPECT_TRUE(ctx.addStore(vp::StoreType::SQLite, path, {}, &e));
    EXPECT_TRUE(ctx.save(&e)) << e.localizedDescription().toStdString();
    return path;
}

// A New Year card rule: item 50 this year, 51 last year; operator 56
// "sent", 60 "nothing sent".
KTCMPredicate newYearCardRule(qint64 op, qint64 item = 50)
{
    KTCMPredicate rules;
    KTCMPredicateParser parser;
    parser.beginEditing(&rules);
    parser.setRowCount(1);
    parser.setRowAtIndex(0, true, item, 10, 1, op, {}, {}, false, false, 1, {});
    parser.endEditing();
    return rules;
}
constexpr qint64 Sent = 56, NothingSent = 60;

class WindowGreetingSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openWindow(writeBook(env.path(QStringLiteral("Book.vrb29")), 6));
        ASSERT_TRUE(doc);
        c = doc->mainWindowController();
        book = doc->addressBook();
        c->groupList()->selectGroupID(0);
        c->window()->resize(1400, 800);
        QApplication::setActiveWindow(c->window());
        contacts = book->arrangedContacts();
        ASSERT_EQ(contacts.size(), 6);
    }
    void TearDown() override { closeAllDocumentsDiscardingChanges(); }

    // What the window's list shows for a search, run as the search dialog runs it.
    QList<ContactXMLItem *> search(qint64 op, qint64 item = 50)
    {
        book->searchGroups().addSearchGroup(newYearCardRule(op, item));
        EXPECT_TRUE(book->searchGroups().isSelected());
        EXPECT_EQ(shownContactCount(c), book->arrangedContacts().size());
        return book->arrangedContacts();
    }
    // Whether the contact's New Year card entry of the year came from the file.
    static bool storedEntry(const ContactXMLItem *contact, int year)
    {
        for (const vp::ManagedObject *g : contact->toMany(QStringLiteral("historyGreetingItems"))) {
            const vp::ManagedObject *cat = g->toOne(QStringLiteral("historyGreetingCategory"));
            if (!g->isInserted() && g->valueForKey(QStringLiteral("year")).toInt() == year && cat &&
                cat->valueForKey(QStringLiteral("name")).toString() == NewYearCard)
                return true;
        }
        return false;
    }
    QList<ContactXMLItem *> allBut(ContactXMLItem *left) const
    {
        QList<ContactXMLItem *> out = contacts;
        out.removeAll(left);
        return out;
    }
    // Sets a New Year card mark of a contact in the list's greeting column
    // of what was sent or received ("Received"), this year ("+00") or another.
    void markInList(ContactXMLItem *contact, int mark, const QString &year = QStringLiteral("+00"),
                    const QString &side = QStringLiteral("Sent"))
    {
        KTCMListTableView *list = listPaneOf(c)->listController();
        ASSERT_TRUE(list);
        const QString column = QStringLiteral("greeting") + side + QStringLiteral("CardNY") + year;
        QStringList columns = list->model()->columns();
        if (!columns.contains(column)) {
            columns << column;
            list->model()->setColumns(columns);
        }
        list->reload();
        const QModelIndex cell = list->model()->indexForContact(contact, int(columns.indexOf(column)));
        ASSERT_TRUE(cell.isValid());
        if (cell.data(Qt::EditRole).toInt() != mark) {
            ASSERT_TRUE(list->model()->setData(cell, mark, Qt::EditRole));
        }
        EXPECT_EQ(cell.data(Qt::EditRole).toInt(), mark);
    }
    // Clicks this year's New Year card mark of the selected contact in the
    // greeting view: each click steps to the next mark.
    void clickInGreetingView(ContactXMLItem *contact)
    {
        book->setSelectedContacts({contact});
        chooseViewType(c, QStringLiteral("挨拶状"));
        auto *tabs = c->window()->findChild<QStackedWidget *>(QStringLiteral("cardTabView"));
        auto *view = tabs ? qobject_cast<KTCMAbstractHistoryViewController *>(tabs->currentWidget()) : nullptr;
        ASSERT_TRUE(view);
        KTCMAbstractHistoryDataSource *ds = view->dataSource();
        const int sentColumn = int(ds->columnIdentifiers().indexOf(QStringLiteral("sent")));
        ASSERT_GE(sentColumn, 0);
        for (int s = 0; s < ds->rowCount(); ++s) {
            const QModelIndex section = ds->index(s, 0);
            for (int r = 0; r < ds->rowCount(section); ++r) {
                const QModelIndex row = ds->index(r, 0, section);
                const vp::ManagedObject *entry = ds->proxyAt(row) ? ds->proxyAt(row)->lastTarget() : nullptr;
                const vp::ManagedObject *cat = entry ? entry->toOne(QStringLiteral("historyGreetingCategory")) : nullptr;
                if (!cat || entry->valueForKey(QStringLiteral("year")).toInt() != Year ||
                    cat->valueForKey(QStringLiteral("name")).toString() != NewYearCard)
                    continue;
                const QModelIndex sent = row.siblingAtColumn(sentColumn);
                QTreeView *outline = view->outlineView();
                outline->scrollTo(sent);
                QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(sent).center());
                return;
            }
        }
        ADD_FAILURE() << "no entry of this year's New Year card";
    }

    vp::Clock::Override clock{QDateTime(QDate(Year, 3, 1), QTime(10, 0), QTimeZone("Asia/Tokyo"))};
    BookEnvironment env;
    KTCMMainWindow *doc = nullptr;
    KTCMMainWindowController *c = nullptr;
    KTCMAddressBook *book = nullptr;
    QList<ContactXMLItem *> contacts;
};

} // namespace

TEST_F(WindowGreetingSearch, AMarkSetBeforeAnySearchIsFound)
{
    markInList(contacts[1], 1);
    EXPECT_EQ(search(Sent), QList<ContactXMLItem *>{contacts[1]});
    EXPECT_EQ(search(NothingSent), allBut(contacts[1]));
    c->groupList()->selectGroupID(0);
    markInList(contacts[1], 0);
    EXPECT_EQ(search(NothingSent), contacts);
}

TEST_F(WindowGreetingSearch, AMarkSetInTheListMovesItsContactBetweenSentAndNotSent)
{
    // This year's entries are all made in the session; one of last year's
    // is stored, and it is the one marked. The received marks' operators
    // follow the sent ones' by 6.
    struct Case {
        qint64 item;
        const char *column;
        int year;
        const char *side;
    };
    for (const Case &k : {Case{50, "+00", Year, "Sent"}, Case{51, "-01", Year - 1, "Sent"},
                          Case{50, "+00", Year, "Received"}, Case{51, "-01", Year - 1, "Received"}}) {
        const QString year = QString::fromLatin1(k.column), side = QString::fromLatin1(k.side);
        const qint64 markedOp = side == QLatin1String("Sent") ? Sent : Sent + 6, nothingOp = markedOp + 4;
        SCOPED_TRACE(std::string(k.side) + k.column);
        ContactXMLItem *marked = contacts[3];
        for (ContactXMLItem *contact : contacts)
            if (storedEntry(contact, k.year))
                marked = contact;
        ASSERT_EQ(storedEntry(marked, k.year), k.year != Year);
        for (ContactXMLItem *contact : contacts) {
            c->groupList()->selectGroupID(0);
            markInList(contact, 0, year, side);
        }
        EXPECT_EQ(search(nothingOp, k.item), contacts) << "no contact has a mark";
        EXPECT_TRUE(search(markedOp, k.item).isEmpty());

        c->groupList()->selectGroupID(0);
        markInList(marked, 1, year, side);
        EXPECT_EQ(search(nothingOp, k.item), allBut(marked));
        EXPECT_EQ(search(markedOp, k.item), QList<ContactXMLItem *>{marked});

        // Mourning is neither sent nor nothing.
        c->groupList()->selectGroupID(0);
        markInList(marked, 2, year, side);
        EXPECT_EQ(search(nothingOp, k.item), allBut(marked));
        EXPECT_TRUE(search(markedOp, k.item).isEmpty());

        // Cleared again: back among those with nothing.
        c->groupList()->selectGroupID(0);
        markInList(marked, 0, year, side);
        EXPECT_EQ(search(nothingOp, k.item), contacts);
        EXPECT_TRUE(search(markedOp, k.item).isEmpty());
    }
}

TEST_F(WindowGreetingSearch, AShownSmartGroupFollowsMarksFromTheGreetingView)
{
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    // A smart group of those who sent nothing, shown from the sidebar.
    GroupInfItem *smart = KTCMGroupListUtil::newSmartGroup(moc, newYearCardRule(NothingSent));
    ASSERT_TRUE(smart);
    const qint64 id = smart->groupIDValue();
    book->groupsDidChange();
    c->groupList()->selectGroupID(id);
    ASSERT_EQ(book->selectedGroup(), smart);
    EXPECT_EQ(book->arrangedContacts(), contacts);

    clickInGreetingView(contacts[4]); // none → 送
    c->groupList()->selectGroupID(id);
    EXPECT_EQ(book->arrangedContacts(), allBut(contacts[4]));
    EXPECT_EQ(shownContactCount(c), contacts.size() - 1);
    clickInGreetingView(contacts[4]); // 送 → 喪
    clickInGreetingView(contacts[4]); // 喪 → none
    c->groupList()->selectGroupID(id);
    EXPECT_EQ(book->arrangedContacts(), contacts);
}

TEST_F(WindowGreetingSearch, ThePrintedListFiltersOnTheMarksOfTheSession)
{
    markInList(contacts[5], 1);
    const vp::Predicate notSent = newYearCardRule(NothingSent).makePredicate(book->searchGroups().predicateContext());
    struct Case {
        const char *what;
        bool throughSmartGroup;
    };
    for (const Case &k : {Case{"filter", false}, Case{"smart group", true}}) {
        SCOPED_TRACE(k.what);
        KTCMPrintDocument document(book, vp::PrintInfo());
        if (k.throughSmartGroup)
            document.setTargetGroup(KTCMGroupListUtil::newSmartGroup(book->managedObjectContext(),
                                                                     newYearCardRule(NothingSent)));
        else
            document.setPrintFilter(KTCMPrintHistoryQuery{notSent, {}, 0});
        QList<ContactXMLItem *> printed = document.contactsToPrint();
        std::sort(printed.begin(), printed.end());
        QList<ContactXMLItem *> expected = allBut(contacts[5]);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(printed, expected);
    }
}
