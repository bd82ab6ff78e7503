// A group chosen in the sidebar beside the card and the toolbar's switch
// between the list and the card: the lists show what a full rebuild shows
// (rows, order, sections, selection, the sections the contacts keep, the
// status line), a group choice builds the detail list once, and a switch
// builds neither list when what it shows did not change meanwhile.
#include "ListWindow.h"

#include "KTCMMainWindowBottomBar.h"
#include "KTCMMainWindowListModes.h"
#include "KTCMToolBarController.h"

#include "KTCMContactListSectionManager.h"
#include "KTCMContactSection.h"
#include "KTCMDetailListViewController.h"

#include "KTCMModelSupport.h"

#include "Classes/ContactManager/Document/KTCMBookSearchGroup.h"
#include "Classes/ContactManager/Document/KTCMBookViewState.h"
#include "Classes/ContactManager/Document/KTCMShownContactsQuery.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "Platform/UI/SegmentedControl.h"

#include <QAbstractItemModelTester>
#include <QMainWindow>
#include <QTreeView>

#include <functional>

namespace {

// The section each contact keeps and its record number.
QList<QVariantMap> sectionsOf(const QList<ContactXMLItem *> &contacts)
{
    QList<QVariantMap> out;
    for (ContactXMLItem *c : contacts) {
        QVariantMap s = KTCMContactSection::section(c);
        s.insert(u"recordNumber"_qs, c->recordNumber());
        out << s;
    }
    return out;
}

struct SwitchWindow : ListWindow {
    KTCMDetailListViewController *detail = nullptr;
    QList<ContactXMLItem *> everyone;
    explicit SwitchWindow(int contacts = 200) : ListWindow(contacts)
    {
        // Organizations file under their reading beside the card, loose
        // contacts under their surname: the two lists' sections differ.
        controller->listModes().changeSectionMode(0);
        controller->listModes().changeOrganizationMode(true);
        detail = pane->detailListController();
        everyone = book()->arrangedContacts();
        book()->undoManager()->processEndOfEvent();
    }
    // The toolbar's segment: 0 the list, 1 the card.
    void chooseView(int segment) const
    {
        vp::SegmentedControl *views = controller->toolBarController()->cardVisibilitySegmentControl();
        views->setFocus();
        views->setKeySegment(segment);
        QTest::keyClick(views, Qt::Key_Space);
    }
    void clickGroup(GroupInfItem *group) const
    {
        KTCMGroupSidebar *sidebar = controller->groupList();
        const QModelIndex row = sidebar->model()->index(sidebar->rowOfGroup(group), 0);
        sidebar->scrollTo(row);
        QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualRect(row).center());
    }
    GroupInfItem *tagNamed(const QString &name) const
    {
        for (GroupInfItem *g : KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc()))
            if (g->valueForKey(u"groupName"_qs).toString() == name)
                return g;
        return nullptr;
    }
    // The list shown is what a full rebuild of it shows.
    void expectAsRebuilt(const char *when) const
    {
        SCOPED_TRACE(when);
        const bool card = controller->isCardPanelActive();
        const KTCMContactListModel *model = card ? detail->model() : list->model();
        const QStringList rows = rowsOf(model);
        const QList<QVariantMap> sections = sectionsOf(everyone);
        const QList<ContactXMLItem *> window = book()->selectedContacts();
        const QList<ContactXMLItem *> shown = card ? detail->selectedContacts() : list->selectedContacts();
        const QString status = controller->bottomBar().statusText();
        ASSERT_FALSE(window.isEmpty());
        EXPECT_EQ(QSet<ContactXMLItem *>(shown.begin(), shown.end()), QSet<ContactXMLItem *>(window.begin(), window.end()));
        EXPECT_EQ(status, u"%1 件中の %2 件を選択"_qs.arg(book()->arrangedContacts().size()).arg(window.size()));
        if (card)
            detail->reload();
        else
            list->reload();
        EXPECT_EQ(rowsOf(model), rows);
        EXPECT_EQ(sectionsOf(everyone), sections);
        EXPECT_EQ(book()->selectedContacts(), window);
        const QList<ContactXMLItem *> rebuilt = card ? detail->selectedContacts() : list->selectedContacts();
        EXPECT_EQ(rebuilt, shown);
        EXPECT_EQ(controller->bottomBar().statusText(), status);
    }
};

} // namespace

TEST(GroupViewSwitch, AGroupChoiceBuildsOnceAndAViewSwitchKeepsWhatEachListBuilt)
{
    SwitchWindow w;
    ASSERT_TRUE(w.detail);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    ASSERT_EQ(w.everyone.size(), 200);
    w.chooseView(1);
    ASSERT_TRUE(w.controller->isCardPanelActive());
    GroupInfItem *work = w.tagNamed(u"仕事"_qs);
    ASSERT_TRUE(work);
    GroupInfItem *all = KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, w.moc());

    // A tag, then すべての連絡先: one build of the detail list each.
    for (GroupInfItem *g : {work, all}) {
        const quint64 before = KTCMContactListSectionManager::contentsMade();
        w.clickGroup(g);
        ASSERT_EQ(w.book()->selectedGroup(), g);
        EXPECT_EQ(KTCMContactListSectionManager::contentsMade() - before, 1u);
    }
    w.expectAsRebuilt("すべての連絡先 beside the card");

    // A loose contact (not in an organization's row) chosen with the mouse
    // in the detail list: the third one.
    QTreeView *rows = w.detail->outlineView();
    ContactXMLItem *chosen = nullptr;
    int loose = 0;
    for (ContactXMLItem *c : std::as_const(w.everyone)) {
        const QModelIndex i = w.detail->model()->indexForContact(c);
        if (i.isValid() && w.detail->model()->nodeForIndex(i.parent())->kind == KTCMListNode::Section && ++loose == 3) {
            chosen = c;
            break;
        }
    }
    ASSERT_TRUE(chosen);
    const QModelIndex row = w.detail->model()->indexForContact(chosen);
    rows->scrollTo(row);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(row).center());
    ASSERT_EQ(w.book()->selectedContacts(), QList<ContactXMLItem *>({chosen}));

    // The list, the card, the list: neither list is built again, each
    // shows what a rebuild would, the contacts keep the shown list's sections.
    for (int segment : {0, 1, 0, 1}) {
        SCOPED_TRACE(segment);
        const quint64 before = KTCMContactListSectionManager::contentsMade();
        w.chooseView(segment);
        ASSERT_EQ(w.controller->isCardPanelActive(), segment == 1);
        EXPECT_EQ(KTCMContactListSectionManager::contentsMade() - before, 0u);
        EXPECT_EQ(w.book()->selectedContacts(), QList<ContactXMLItem *>({chosen}));
        w.expectAsRebuilt("after the switch");
    }

    // A phone's label given beside the card, as the item defaults after a
    // big book's open give them (no last update stamped), changes no row:
    // the list stays.
    vp::ManagedObject *phone = chosen->toOne(u"homePhoneItems"_qs);
    ASSERT_TRUE(phone);
    {
        KTCMModel::StampingSuspender stamping;
        phone->setValueForKey(u"携帯"_qs, u"phoneDevice1"_qs);
        w.moc()->processPendingChanges();
    }
    quint64 before = KTCMContactListSectionManager::contentsMade();
    w.chooseView(0);
    EXPECT_EQ(KTCMContactListSectionManager::contentsMade() - before, 0u);
    w.expectAsRebuilt("after a phone's label changed");

    // A reading changed while the list is shown: the detail list is built
    // again as the card comes back, with the contact in its new place.
    w.everyone.first()->setValueForKey(u"ん"_qs, u"lastNamePronunciation"_qs);
    w.moc()->processPendingChanges();
    before = KTCMContactListSectionManager::contentsMade();
    w.chooseView(1);
    EXPECT_EQ(KTCMContactListSectionManager::contentsMade() - before, 1u);
    w.expectAsRebuilt("after a reading changed");
}

// A big group's rows come over a few turns after the switch to the list,
// which still holds a tag's rows: the window's selection, a contact the tag
// does not hold, stays whole meanwhile and shows in the new rows.
TEST(GroupViewSwitch, ABigGroupsRowsComeOverTurnsAfterTheSwitchWithTheSelectionKept)
{
    SwitchWindow w(2500);
    ASSERT_TRUE(w.detail);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    GroupInfItem *work = w.tagNamed(u"仕事"_qs);
    ASSERT_TRUE(work);
    GroupInfItem *all = KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, w.moc());
    w.clickGroup(work);
    ASSERT_TRUE(w.waitForRows());
    const QList<ContactXMLItem *> tagged = w.list->displayedContacts();
    ASSERT_LT(tagged.size(), 2500);
    w.chooseView(1);
    w.clickGroup(all);
    ASSERT_TRUE(w.waitForRows());
    ASSERT_EQ(w.book()->arrangedContacts().size(), 2500);

    // A loose contact of no tag chosen with the mouse beside the card.
    ContactXMLItem *chosen = nullptr;
    for (ContactXMLItem *c : std::as_const(w.everyone)) {
        const QModelIndex i = w.detail->model()->indexForContact(c);
        if (!tagged.contains(c) && i.isValid()
            && w.detail->model()->nodeForIndex(i.parent())->kind == KTCMListNode::Section) {
            chosen = c;
            break;
        }
    }
    ASSERT_TRUE(chosen);
    QTreeView *rows = w.detail->outlineView();
    const QModelIndex row = w.detail->model()->indexForContact(chosen);
    rows->scrollTo(row);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(row).center());
    ASSERT_EQ(w.book()->selectedContacts(), QList<ContactXMLItem *>({chosen}));

    w.chooseView(0);
    ASSERT_FALSE(w.controller->isCardPanelActive());
    EXPECT_TRUE(w.pane->isFilling());
    EXPECT_EQ(w.list->displayedContacts(), tagged);
    EXPECT_EQ(w.book()->selectedContacts(), QList<ContactXMLItem *>({chosen}));
    // A click on a former row only brings the new rows in: it chooses nothing.
    QTreeView *outline = w.outline();
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(outline->model()->index(0, 0, outline->model()->index(0, 0))).center());
    EXPECT_FALSE(w.pane->isFilling());
    EXPECT_EQ(w.list->displayedContacts().size(), 2500);
    EXPECT_EQ(w.book()->selectedContacts(), QList<ContactXMLItem *>({chosen}));
    EXPECT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *>({chosen}));
    EXPECT_EQ(w.controller->bottomBar().statusText(), u"2500 件中の 1 件を選択"_qs);
}

// A smart group over home phone numbers follows a phone's change in the
// full list and beside the card: the book keeps the contacts a query
// showed over changes of phones only when the query reads none.
TEST(GroupViewSwitch, ASmartGroupOverPhonesFollowsAPhoneChange)
{
    SwitchWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    const auto setHomePhone = [&w](ContactXMLItem *c, const QString &number) {
        vp::ManagedObject *phone = c->toOne(u"homePhoneItems"_qs);
        ASSERT_TRUE(phone);
        phone->setValueForKey(number, u"id1"_qs);
        w.moc()->processPendingChanges();
    };
    ContactXMLItem *first = w.everyone.at(3), *second = w.everyone.at(17), *third = w.everyone.at(40);
    setHomePhone(first, u"0991-11-2222"_qs);
    setHomePhone(second, u"0991-33-4444"_qs);
    KTCMPredicate rules;
    rules.setPredicateUnitCount(1);
    KTCMPredicateUnit *u = rules.getPredicateUnitAtIndex(0);
    u->setIsUse(true);
    u->setSearchKey(32);
    u->setSearchKeyType(12);
    u->setSearchSubKey(13);
    u->setOperatorType(1);
    u->setValue1(u"0991-"_qs);
    GroupInfItem *smart = w.book()->searchGroups().addSmartGroup(rules);
    ASSERT_TRUE(smart);
    w.book()->undoManager()->processEndOfEvent();
    const auto shownSet = [&w] {
        const QList<ContactXMLItem *> shown = w.book()->arrangedContacts();
        return QSet<ContactXMLItem *>(shown.begin(), shown.end());
    };
    const auto rowContacts = [](const KTCMContactListModel *model) {
        QSet<ContactXMLItem *> out;
        const std::function<void(const KTCMListNode &)> walk = [&](const KTCMListNode &node) {
            for (const auto &c : node.children) {
                if (c->kind == KTCMListNode::Contact)
                    out.insert(c->contact);
                walk(*c);
            }
        };
        walk(*model->root());
        return out;
    };

    for (int segment : {0, 1}) {
        SCOPED_TRACE(segment);
        w.chooseView(segment);
        w.clickGroup(smart);
        ASSERT_EQ(w.book()->selectedGroup(), smart);
        const KTCMContactListModel *model = segment == 1 ? w.detail->model() : w.list->model();
        EXPECT_EQ(shownSet(), QSet<ContactXMLItem *>({first, second}));
        EXPECT_EQ(rowContacts(model), shownSet());
        // One number changed away from the query, another to it.
        setHomePhone(first, u"03-1111-2222"_qs);
        setHomePhone(third, u"0991-55-6666"_qs);
        EXPECT_EQ(shownSet(), QSet<ContactXMLItem *>({second, third}));
        EXPECT_TRUE(w.book()->viewState().shownQueryReadsSlotRecords());
        // The rows stand while values change (as for any edited value);
        // the next build, after a switch of views, shows the group as it
        // is now.
        w.chooseView(1 - segment);
        w.chooseView(segment);
        EXPECT_EQ(rowContacts(model), shownSet());
        setHomePhone(first, u"0991-11-2222"_qs);
        setHomePhone(third, u"03-5555-6666"_qs);
    }
}

TEST(GroupViewSwitch, AllContactsAfterATagInABigBookKeepTheChosenContactAndOpenEverySection)
{
    // More contacts than a list takes row by row when most of them are new.
    SwitchWindow w(2100);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    GroupInfItem *work = w.tagNamed(u"仕事"_qs);
    ASSERT_TRUE(work);
    GroupInfItem *all = KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, w.moc());
    for (int segment : {0, 1}) {
        SCOPED_TRACE(segment);
        w.chooseView(segment);
        const bool card = segment == 1;
        ASSERT_EQ(w.controller->isCardPanelActive(), card);
        QTreeView *rows = card ? static_cast<QTreeView *>(w.detail->outlineView()) : w.outline();
        KTCMContactListModel *model = card ? w.detail->model() : w.list->model();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        w.clickGroup(work);
        ASSERT_EQ(w.book()->selectedGroup(), work);
        const QList<ContactXMLItem *> tagged = w.book()->arrangedContacts();
        ASSERT_LT(tagged.size() * 2, w.everyone.size());
        // A row of the tag under its section (a contact, or beside the card
        // an organization standing for its members) chosen with the mouse.
        ASSERT_GT(model->rowCount(), 0);
        const QModelIndex section = model->index(model->rowCount() / 2, 0);
        ASSERT_GT(model->rowCount(section), 0);
        const QModelIndex row = model->index(0, 0, section);
        const KTCMListNode::Kind chosenKind = model->nodeForIndex(row)->kind;
        ContactXMLItem *const chosenContact = model->nodeForIndex(row)->contact;
        const QString chosenName = model->nodeForIndex(row)->name;
        rows->scrollTo(row);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(row).center());
        const QList<ContactXMLItem *> selection = w.book()->selectedContacts();
        ASSERT_FALSE(selection.isEmpty());

        w.clickGroup(all);
        ASSERT_EQ(w.book()->arrangedContacts().size(), w.everyone.size());
        EXPECT_EQ(w.book()->selectedContacts(), selection);
        const QModelIndexList selected = rows->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        const KTCMListNode *now = model->nodeForIndex(selected.first());
        EXPECT_EQ(now->kind, chosenKind);
        EXPECT_EQ(now->contact, chosenContact);
        EXPECT_EQ(now->name, chosenName);
        // Every section row is open (and spans the row in the list).
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex top = model->index(r, 0);
            if (model->nodeForIndex(top)->kind != KTCMListNode::Section)
                continue;
            EXPECT_TRUE(rows->isExpanded(top)) << r;
            if (!card) {
                EXPECT_TRUE(rows->isFirstColumnSpanned(r, {})) << r;
            }
        }
        w.expectAsRebuilt("すべての連絡先 after a tag");
    }
}
