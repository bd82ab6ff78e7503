// The contact list's model reports its changes row by row: through the real
// address-book window, under the item-model tester, the selection, the
// current row, the scroll position and an open editor stay where they are
// while contacts go, come, move to another section and are sorted again.
#include "ListWindow.h"
#include "KTCMContactListColumnLayout.h"
#include "KTCMContactListCellEditing.h"

#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>

#include <functional>

namespace {

// Climbs the parent links to the node directly under the root, so that a contact nested in
// subsections is compared by its outermost section. A null node comes back as null, and a node
// without a parent comes back as itself.
const KTCMListNode *topSectionOf(const KTCMListNode *n)
{
    while (n && n->parent && n->parent->kind != KTCMListNode::Root)
        n = n->parent;
    return n;
}

} // namespace

// The steps run one after another on the same window, so a step starts from the list its
// predecessor left. The chosen contact has to stay selected and current through the whole
// sequence.
TEST(ListModelChanges, SelectionScrollAndTheCurrentRowStayWhileTheListChanges)
{
    ListWindow w(120);
    ASSERT_TRUE(w.list);
    // 120 contacts must not fit into this height: without a scroll range there would be no
    // position to keep, and the check on maximum() below would stop the test.
    w.controller->window()->resize(1200, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    KTCMContactListModel *model = w.list->model();
    // In Fatal mode a breach of the item-model rules aborts at the signal that caused it. The
    // tester is declared after the window, so it is destroyed before the model it watches.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    KTCMTableView *outline = w.outline();

    // This is a snapshot: the steps name contacts by their place in it, not by their row at that
    // moment. The chosen one at 60 lies between 2 and 100, so one deletion shifts its row and the
    // other does not.
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    ASSERT_GE(shown.size(), 100);
    ContactXMLItem *chosen = shown.at(60);
    w.book()->setSelectedContacts({chosen});
    QApplication::processEvents();
    ASSERT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *> {chosen});
    ASSERT_GT(outline->verticalScrollBar()->maximum(), 20);
    // A value other than 0, so that a list jumping back to its top would be noticed.
    outline->verticalScrollBar()->setValue(5);
    // A contact of another section, whose organization the chosen one takes later.
    const KTCMListNode *chosenSection = topSectionOf(model->nodeForIndex(model->indexForContact(chosen)));
    ContactXMLItem *elsewhere = nullptr;
    // There is no break, so the last match wins. shown.at(2) is left out because the first step
    // deletes it, while the fourth step still reads values from this contact.
    for (ContactXMLItem *c : shown)
        if (topSectionOf(model->nodeForIndex(model->indexForContact(c))) != chosenSection && c != shown.at(2))
            elsewhere = c;
    ASSERT_TRUE(elsewhere) << "the fixture's contacts fall into more than one section";

    struct Step {
        const char *what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a contact above deleted", [&] { w.book()->deleteContacts({shown.at(2)}); }},
        {"a contact below deleted", [&] { w.book()->deleteContacts({shown.at(100)}); }},
        {"a contact added", [&] {
             KTCMContactDefaults::newRecord(w.moc(), 200);
             w.moc()->processPendingChanges();
         }},
        {"the chosen contact moved to another section", [&] {
             // The list is sectioned by organization.
             for (const QString &key : {u"organizationName"_qs, u"organizationNamePronunciation"_qs})
                 chosen->setValueForKey(elsewhere->valueForKey(key), key);
             // The new values are processed before the reload, which then groups the contact by
             // its new organization.
             w.moc()->processPendingChanges();
             w.list->reload();
         }},
        {"the list sorted the other way", [&] {
             w.list->columnLayout()->sortByColumn(u"lastNamePronunciation"_qs, false);
         }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        // Read anew for each step, so that one step's shift is not blamed on the next.
        const int scroll = outline->verticalScrollBar()->value();
        step.change();
        QApplication::processEvents();
        EXPECT_EQ(w.book()->selectedContacts(), QList<ContactXMLItem *> {chosen});
        EXPECT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *> {chosen});
        const KTCMListNode *current = model->nodeForIndex(outline->currentIndex());
        ASSERT_TRUE(current && outline->currentIndex().isValid());
        EXPECT_EQ(current->contact, chosen);
        EXPECT_EQ(outline->verticalScrollBar()->value(), scroll);
    }
    // Proves that the fourth step really moved the contact: the two began in different top
    // sections and must now share one. Otherwise that step could pass with nothing moved.
    EXPECT_EQ(topSectionOf(model->nodeForIndex(model->indexForContact(chosen))),
              topSectionOf(model->nodeForIndex(model->indexForContact(elsewhere))));
}

TEST(ListModelChanges, AnOpenEditorStaysOnItsCellWhileOtherContactsGoAndCome)
{
    ListWindow w(30);
    ASSERT_TRUE(w.list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    KTCMContactListModel *model = w.list->model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    KTCMTableView *outline = w.outline();
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    ContactXMLItem *edited = shown.at(10);
    ASSERT_TRUE(w.list->cellEditing()->beginEditingFirstEditableCell(edited));
    // A persistent index follows its row through row-wise inserts, removals and moves, but a model
    // reset invalidates it. That it is still valid at the end shows that the list was not reset.
    const QPersistentModelIndex editing(outline->currentIndex());
    ASSERT_TRUE(qobject_cast<QLineEdit *>(outline->indexWidget(editing)));

    // One contact above the edited row and one below it go, so the editor's row number has to
    // change while its cell stays the same.
    w.book()->deleteContacts({shown.at(0), shown.at(20)});
    KTCMContactDefaults::newRecord(w.moc(), 100);
    w.moc()->processPendingChanges();
    w.list->reload();
    QApplication::processEvents();

    ASSERT_TRUE(editing.isValid());
    EXPECT_EQ(model->nodeForIndex(editing)->contact, edited);
    EXPECT_EQ(outline->currentIndex(), QModelIndex(editing));
    EXPECT_TRUE(qobject_cast<QLineEdit *>(outline->indexWidget(editing))) << "the editor is still open on its cell";
}

// Another column set resets the model (columns are not followed one by one):
// the rows shown take the window's selection again.
TEST(ListModelChanges, AnotherColumnSetKeepsTheWindowsSelection)
{
    ListWindow w(12);
    ASSERT_TRUE(w.list);
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    w.book()->setSelectedContacts({shown.at(4), shown.at(7)});
    QApplication::processEvents();
    ASSERT_EQ(w.list->selectedContacts().size(), 2);
    // The sets follow each other on one window, so the selection must survive several resets in a
    // row, not just the first.
    for (int set : {1, 3, 0}) {
        SCOPED_TRACE(set);
        w.list->setColumnSetType(set);
        QApplication::processEvents();
        EXPECT_EQ(w.list->selectedContacts(), (QList<ContactXMLItem *> {shown.at(4), shown.at(7)}));
        EXPECT_EQ(w.book()->selectedContacts().size(), 2);
    }
}
