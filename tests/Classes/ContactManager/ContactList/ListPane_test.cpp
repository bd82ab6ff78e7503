// The list pane over an open address book follows the book's contents and
// selection.
#include "TestHost.h"

#include "KTCMContactListPane.h"
#include "KTCMContactListPaneRegistration.h"

#include "Classes/ContactManager/MainWindow/KTCMPaneFactory.h"
#include "KTCMListTableView.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"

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
    pane.setViewType(2);
    EXPECT_EQ(pane.listController()->displayedContacts().size(), 2);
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

} // namespace
