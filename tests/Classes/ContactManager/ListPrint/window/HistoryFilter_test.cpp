// The history filter of the address-book window's gift view, reached from
// the list's view selector bar: 絞り込み opens the filter popover on a copy of
// the view's stored filter; OK stores it as one undo step and the list
// narrows to the contacts with a matching entry, showing only those entries;
// Cancel changes nothing.
#include "PreviewTestSupport.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPane.h"
#include "Classes/ContactManager/ListPrint/PrintFilter/KTCMEventFilters.h"
#include "Classes/ContactManager/ListPrint/PrintFilter/KTCMPrintFilterViewController.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "KTCMMainWindowViewTypes.h"
#include "KTCMViewSelectorBarController.h"
#include "Platform/UI/Commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

// Drives a real window through clicks and commands, then checks two things apart: the filter
// stored under the book's root and the contacts the list pane displays. Each test has to call
// openGiftView first, since it fills the members that filterByEventName and the checks rely on.
class HistoryFilterTest : public PreviewWindowTest {
protected:
    // Opens a book whose every third contact got a year-end gift, with the
    // card hidden and the gift view chosen on the full list's bar.
    KTCMMainWindowController *openGiftView(int contacts)
    {
        KTCMMainWindow *doc = open(contacts);
        if (!doc)
            return nullptr;
        KTCMMainWindowController *c = doc->mainWindowController();
        book = c->addressBook();
        c->groupList()->selectGroupID(0);
        const QList<ContactXMLItem *> all = book->contacts();
        // Indexes 0, 3, 6 and so on qualify: a book of 9 contacts gives three matches, a book of 6
        // gives two.
        for (qsizetype i = 0; i < all.size(); ++i)
            if (i % 3 == 0)
                for (vp::ManagedObject *g : all.at(i)->toMany(QStringLiteral("historyGiftItems"))) {
                    // The value comes first and the key second.
                    g->setValueForKey(QStringLiteral("お歳暮"), QStringLiteral("eventName"));
                    // One entry is added per gift, not per contact. The tests compare
                    // yearEnd.size() with the number of listed contacts, which holds only while
                    // each chosen contact has a single gift in the fixture.
                    yearEnd << all.at(i);
                }
        // Pending edits are flushed before the undo stack is cleared, so the setup leaves no step
        // behind. Later checks need that: a single undo() must hit the filter change, and Cancel
        // must leave canUndo() false.
        book->managedObjectContext()->processPendingChanges();
        book->undoManager()->removeAllActions();
        // The command toggles the card, so it is sent only when the card is showing; otherwise it
        // would open it.
        if (c->isCardPanelActive())
            vp::CommandRouter::shared().perform(QStringLiteral("showCardViewAction:"));
        EXPECT_FALSE(c->isCardPanelActive());
        bar = c->viewTypes().listViewSelector();
        // The button is found by its label. If no label matches, nothing is clicked and the view
        // type check below fails.
        for (QAbstractButton *b : bar->findChildren<QAbstractButton *>())
            if (b->text() == QStringLiteral("贈答"))
                QTest::mouseClick(b, Qt::LeftButton);
        // 2 is the gift view's number, used again for setCardViewType and for looking up the
        // stored filter.
        EXPECT_EQ(c->viewTypes().cardViewType(), 2);
        return c;
    }
    // Clicks 絞り込み and sets the event-name condition in the popover.
    KTCMPrintFilterViewController *filterByEventName(const QString &name)
    {
        QToolButton *button = bar->eventFilterButton();
        EXPECT_TRUE(button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        KTCMPrintFilterViewController *popover = bar->filterViewController();
        EXPECT_TRUE(popover && popover->isVisible());
        // The fatal ASSERT macros need a void function, so this helper returns null and the caller
        // asserts on the result.
        if (!popover)
            return nullptr;
        popover->findChild<QCheckBox *>(QStringLiteral("filterEventNameCheckbox"))->setChecked(true);
        QComboBox *names = popover->findChild<QComboBox *>(QStringLiteral("eventNameCombobox"));
        EXPECT_TRUE(names->isVisible()) << "gifts choose their event name from the gift kinds";
        // The tests pass 歳暮 while the gifts hold お歳暮, so the expected matches depend on a
        // comparison looser than equality.
        names->setCurrentText(name);
        return popover;
    }
    // Reads the filter from the book on every call, never from the popover, so edits not yet
    // confirmed don't count. A missing filter counts as not set.
    bool storedFilterIsSet() const
    {
        const auto f = KTCMEventFilters::eventFilterByHistoryType(book->root(), 2);
        return f && f->isSetPredicate();
    }
    QList<ContactXMLItem *> shown(KTCMMainWindowController *c) const
    {
        return listPaneOf(c)->contactsInDisplayOrder();
    }

    // These stay null or empty until openGiftView has opened the window.
    KTCMAddressBook *book = nullptr;
    KTCMViewSelectorBarController *bar = nullptr;
    QList<ContactXMLItem *> yearEnd;
};

} // namespace

TEST_F(HistoryFilterTest, OkNarrowsTheListAndUndoWidensItAgain)
{
    KTCMMainWindowController *c = openGiftView(9);
    ASSERT_TRUE(c);
    ASSERT_EQ(shown(c).size(), 9);
    // Taken before any filter is set, as the reference for the button's colour after undo.
    const QColor plain = bar->eventFilterButton()->palette().color(QPalette::ButtonText);
    KTCMPrintFilterViewController *popover = filterByEventName(QStringLiteral("歳暮"));
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->findChild<QPushButton *>(QStringLiteral("okButton"))->isVisible());
    EXPECT_FALSE(storedFilterIsSet()) << "the popover edits a copy";
    QTest::mouseClick(popover->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_TRUE(storedFilterIsSet());
    // The list catches up after the filter is stored, so the count is polled for up to five
    // seconds. It is fatal because the loop below needs the narrowed list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(c).size() == yearEnd.size(); }, 5000)) << shown(c).size();
    for (ContactXMLItem *contact : shown(c)) {
        EXPECT_TRUE(yearEnd.contains(contact));
        // The row shows the matching entries only.
        const auto cache = contact->historyCache().historyItemCache();
        // An empty cache would let the inner loop pass without checking a single entry.
        ASSERT_TRUE(cache && !cache->isEmpty());
        for (vp::ManagedObject *e : *cache)
            EXPECT_EQ(e->valueForKey(QStringLiteral("eventName")).toString(), QStringLiteral("お歳暮"));
    }
    EXPECT_EQ(bar->eventFilterButton()->palette().color(QPalette::ButtonText), QColor(34, 151, 249));
    // Another view has no filter of its own set; coming back narrows again.
    for (QAbstractButton *b : bar->findChildren<QAbstractButton *>())
        if (b->text() == QStringLiteral("連絡先"))
            QTest::mouseClick(b, Qt::LeftButton);
    // All 9 contacts return although the gift filter is still stored; it applies only while its
    // own view is chosen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(c).size() == 9; }, 5000));
    EXPECT_FALSE(bar->eventFilterButton()->isVisible());
    c->viewTypes().setCardViewType(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(c).size() == yearEnd.size(); }, 5000));

    // One undo must reach the filter change, so the view switches above may not have registered
    // steps of their own.
    book->undoManager()->undo();
    EXPECT_FALSE(storedFilterIsSet());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(c).size() == 9; }, 5000)) << shown(c).size();
    EXPECT_EQ(bar->eventFilterButton()->palette().color(QPalette::ButtonText), plain);
    book->undoManager()->redo();
    EXPECT_TRUE(storedFilterIsSet());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(c).size() == yearEnd.size(); }, 5000));
}

TEST_F(HistoryFilterTest, CancelLeavesTheStoredFilterAndTheList)
{
    KTCMMainWindowController *c = openGiftView(6);
    ASSERT_TRUE(c);
    KTCMPrintFilterViewController *popover = filterByEventName(QStringLiteral("歳暮"));
    ASSERT_TRUE(popover);
    QTest::mouseClick(popover->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_FALSE(storedFilterIsSet());
    // Neither opening the popover nor changing its copy may register an undo step.
    EXPECT_FALSE(book->undoManager()->canUndo());
    EXPECT_EQ(shown(c).size(), 6);
    // An OK after a closed popover no longer reaches the window.
    popover->okButtonClicked();
    EXPECT_FALSE(storedFilterIsSet());
}

TEST_F(HistoryFilterTest, TheCardHidesTheButtonAndShowsEveryContact)
{
    KTCMMainWindowController *c = openGiftView(6);
    ASSERT_TRUE(c);
    KTCMPrintFilterViewController *popover = filterByEventName(QStringLiteral("歳暮"));
    ASSERT_TRUE(popover);
    popover->okButtonClicked();
    // Waiting for 2 of the 6 contacts first makes the later return to 6 a real change and not the
    // starting state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(c).size() == yearEnd.size(); }, 5000));
    vp::CommandRouter::shared().perform(QStringLiteral("showCardViewAction:"));
    ASSERT_TRUE(c->isCardPanelActive());
    // With the card showing, the button is checked on viewSelector(), a different accessor from
    // the listViewSelector() that gave bar.
    EXPECT_FALSE(c->viewTypes().viewSelector()->eventFilterButton()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(c).size() == 6; }, 5000)) << shown(c).size();
}

TEST_F(HistoryFilterTest, ANewContactSwitchesTheFilterOffInItsUndoStep)
{
    KTCMMainWindowController *c = openGiftView(6);
    ASSERT_TRUE(c);
    KTCMPrintFilterViewController *popover = filterByEventName(QStringLiteral("歳暮"));
    ASSERT_TRUE(popover);
    popover->okButtonClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(c).size() == yearEnd.size(); }, 5000));
    // 新規連絡先: the filter would hide the new contact, so it goes off.
    ASSERT_TRUE(vp::CommandRouter::shared().perform(QStringLiteral("addAction:")));
    EXPECT_FALSE(storedFilterIsSet());
    // 7 is the 6 original contacts plus the new one, so the contacts that were filtered out must
    // be back too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(c).size() == 7; }, 5000)) << shown(c).size();
    // One undo takes the contact away and brings the filter back.
    book->undoManager()->undo();
    EXPECT_TRUE(storedFilterIsSet());
    // Counted in the book itself, because the list is filtered again and could not show whether
    // the new contact is gone.
    EXPECT_EQ(book->contacts().size(), 6);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(c).size() == yearEnd.size(); }, 5000)) << shown(c).size();
}
