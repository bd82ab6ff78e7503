// The list pane over an open address book follows the book's contents and
// selection.
#include "TestHost.h"
#include "KTCMContactListCellEditing.h"

#include "KTCMContactListPane.h"
#include "KTCMContactListPaneRegistration.h"

#include "Classes/ContactManager/MainWindow/KTCMPaneFactory.h"
#include "KTCMContactListModel.h"
#include "KTCMDetailListViewController.h"
#include "KTCMListTableView.h"
#include "KTCMTableView.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/Util/KTPanel.h"
#include "Platform/UI/Commands.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <QStackedWidget>

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(ListPane, FollowsTheBookAndItsSelection)
{
    ensureApplication();
    KTCMAddressBook book;
    book.makeEmpty();
    book.setupAfterLoad();
    KTCMContactListPane pane(&book);
    EXPECT_TRUE(pane.listController()->displayedContacts().isEmpty());
    ContactXMLItem *a = book.addRecord();
    ContactXMLItem *b = book.addRecord();
    ASSERT_TRUE(a && b);
    a->setValueForKey(u"イトウ"_qs, u"lastNamePronunciation"_qs);
    b->setValueForKey(u"アオキ"_qs, u"lastNamePronunciation"_qs);
    pane.listController()->reload();
    EXPECT_EQ(pane.listController()->displayedContacts(), (QList<ContactXMLItem *> {b, a}));
    book.setSelectedContacts({a});
    EXPECT_EQ(pane.listController()->selectedContacts(), QList<ContactXMLItem *> {a});
    pane.listController()->selectContacts({b});
    EXPECT_EQ(book.selectedContacts(), QList<ContactXMLItem *> {b});
    // The edit commands reach the list through the pane.
    vp::CommandTarget *target = vp::CommandRouter::commandTarget(&pane);
    ASSERT_NE(target, nullptr);
    book.undoManager()->processEndOfEvent();
    EXPECT_TRUE(target->performCommand(u"copy:"_qs, nullptr));
    EXPECT_TRUE(target->performCommand(u"paste:"_qs, nullptr));
    book.undoManager()->processEndOfEvent();
    EXPECT_EQ(book.contacts().size(), 3);
    EXPECT_TRUE(target->performCommand(u"undo:"_qs, nullptr));
    EXPECT_EQ(book.contacts().size(), 2);
    pane.setSectionMode(6);
    EXPECT_EQ(pane.sectionMode(), 6);
    pane.listController()->selectContacts({a, b});
    EXPECT_TRUE(pane.listController()->cellEditing()->setPrintStatusOfSelection(3));
    EXPECT_EQ(a->valueForKey(u"printStatus"_qs).toInt(), 3);
    EXPECT_EQ(b->valueForKey(u"printStatus"_qs).toInt(), 3);
    pane.setViewType(2);
    EXPECT_EQ(pane.listController()->displayedContacts().size(), 2);
}

TEST(ListPane, ColumnWidthsAreKeptInTheBook)
{
    ensureApplication();
    KTCMAddressBook book;
    book.makeEmpty();
    book.setupAfterLoad();
    {
        KTCMContactListPane pane(&book);
        KTCMListTableView *list = pane.listController();
        book.undoManager()->processEndOfEvent();
        EXPECT_FALSE(book.undoManager()->canUndo()) << "showing the list is no edit";
        const int column = int(list->model()->columns().indexOf(u"lastName"_qs));
        ASSERT_GE(column, 0);
        list->outlineView()->setColumnWidth(column, 123);
        book.undoManager()->processEndOfEvent();
        EXPECT_FALSE(book.undoManager()->canUndo()) << "window state is no edit";
    }
    KTCMContactListPane again(&book);
    KTCMListTableView *list = again.listController();
    EXPECT_EQ(list->outlineView()->columnWidth(int(list->model()->columns().indexOf(u"lastName"_qs))), 123);
}

TEST(ListPane, IsTheWindowsListPaneOnceRegistered)
{
    ensureApplication();
    registerContactListPane();
    ASSERT_NE(KTCMPaneFactory::shared(), nullptr);
    KTCMAddressBook book;
    book.makeEmpty();
    book.setupAfterLoad();
    QWidget parent;
    QWidget *pane = KTCMPaneFactory::shared()->makeContactListPane(&book, &parent);
    EXPECT_NE(qobject_cast<KTCMContactListPane *>(pane), nullptr);
    EXPECT_EQ(pane->parent(), &parent);
}

// An empty book with the window's list pane, made by the registered factory.
// The application comes first: the pane's parent is a widget.
struct ApplicationFirst {
    ApplicationFirst() { ensureApplication(); }
};

struct FactoryPane : ApplicationFirst {
    FactoryPane()
    {
        registerContactListPane();
        book.makeEmpty();
        book.setupAfterLoad();
        pane = qobject_cast<KTCMContactListPane *>(KTCMPaneFactory::shared()->makeContactListPane(&book, &parent));
    }
    KTCMAddressBook book;
    QWidget parent;
    KTCMContactListPane *pane = nullptr;
};

TEST(ListPane, ShowsTheDetailListWhileTheCardIsShown)
{
    FactoryPane made;
    KTCMAddressBook &book = made.book;
    KTCMContactListPane *pane = made.pane;
    ASSERT_TRUE(pane);
    ContactXMLItem *a = book.addRecord();
    ContactXMLItem *b = book.addRecord();
    ASSERT_TRUE(a && b);
    auto *stack = pane->findChild<QStackedWidget *>();
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->currentWidget(), pane->listController()->view());

    book.setSelectedContacts({b});
    KTCMPaneFactory::shared()->setCardPanelActive(pane, true);
    EXPECT_TRUE(pane->isCardPanelActive());
    EXPECT_EQ(stack->currentWidget(), pane->detailListController()->view());
    EXPECT_EQ(pane->detailListController()->selectedContacts(), QList<ContactXMLItem *>{b});
    // Both ways: the book's selection reaches the detail list, the detail list's the book.
    book.setSelectedContacts({a});
    EXPECT_EQ(pane->detailListController()->selectedContacts(), QList<ContactXMLItem *>{a});
    pane->detailListController()->selectContacts({a, b});
    pane->detailListController()->seekFirstSelectableItem();
    EXPECT_EQ(book.selectedContacts().size(), 1);
    // A contact added while the detail list shows appears in it.
    ContactXMLItem *c = book.addRecord();
    ASSERT_TRUE(c);
    book.setSelectedContacts({c});
    EXPECT_EQ(pane->detailListController()->selectedContacts(), QList<ContactXMLItem *>{c});
    // Delete in the detail list asks, then deletes the selection from the book.
    KTPanel::setModalRunner([](QMessageBox &box) { return box.buttons().value(0); });
    emit pane->detailListController()->deleteRequested();
    KTPanel::setModalRunner({});
    EXPECT_EQ(book.contacts().size(), 2);

    KTCMPaneFactory::shared()->setCardPanelActive(pane, false);
    EXPECT_EQ(stack->currentWidget(), pane->listController()->view());
    // The full list, idle while the card was shown, takes the book's state back.
    EXPECT_EQ(pane->listController()->displayedContacts().size(), 2);
    EXPECT_EQ(pane->listController()->selectedContacts(), book.selectedContacts());
}

} // namespace

// While a window builds itself the card, the group and the layout each ask
// for a new detail list: inside a batch they wait, and its end makes one that
// shows the book as it is then, with its selection.
TEST(ListPane, BuildsTheDetailListOnceAtTheEndOfABatch)
{
    FactoryPane made;
    KTCMAddressBook &book = made.book;
    KTCMContactListPane *pane = made.pane;
    ASSERT_TRUE(pane);
    KTCMPaneFactory *factory = KTCMPaneFactory::shared();
    ContactXMLItem *a = book.addRecord();
    ASSERT_TRUE(a);
    int rebuilds = 0;
    QObject::connect(pane->detailListController()->model(), &KTCMContactListModel::treeReplaced, [&] { ++rebuilds; });
    const auto detailShows = [pane] {
        std::vector<ContactXMLItem *> shown;
        pane->detailListController()->model()->root()->collectContacts(shown);
        return shown.size();
    };

    factory->beginDetailReloadBatch(pane);
    factory->beginDetailReloadBatch(pane); // batches nest
    factory->setCardPanelActive(pane, true);
    ContactXMLItem *b = book.addRecord(); // the arranged contacts change
    ASSERT_TRUE(b);
    book.setSelectedContacts({b});
    factory->setCardPanelActive(pane, true);
    factory->endDetailReloadBatch(pane);
    EXPECT_EQ(rebuilds, 0);
    factory->endDetailReloadBatch(pane);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(detailShows(), 2u);
    EXPECT_EQ(pane->detailListController()->selectedContacts(), QList<ContactXMLItem *>{b});
    // After the batch every change rebuilds at once again.
    ContactXMLItem *c = book.addRecord();
    ASSERT_TRUE(c);
    EXPECT_GE(rebuilds, 2);
    EXPECT_EQ(detailShows(), 3u);
    // A batch that ends with the full list shown leaves the detail list as it was.
    const int before = rebuilds;
    factory->beginDetailReloadBatch(pane);
    book.addRecord();
    factory->setCardPanelActive(pane, false);
    factory->endDetailReloadBatch(pane);
    EXPECT_EQ(rebuilds, before);
    EXPECT_EQ(pane->listController()->displayedContacts().size(), 4);
}
