// The search-rule dialog from the address-book window: rows built with the
// real controls run as a search that the real contact list shows, kept as a
// smart group that reopens with the same rows, a new smart group, the limits
// of the rows, and the editors' mappings to rule units.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMGroupSidebar.h"
#include "KTCMMainWindowSearch.h"

#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/SearchCore/KTCMPredicUtil.h"
#include "Classes/SearchCore/KTCMPredicateParser.h"
#include "Classes/SearchCore/KTCMSearchMgr.h"
#include "Classes/SearchDlg/KTCMBaseRuleView.h"
#include "Classes/SearchDlg/KTCMIntRuleView.h"
#include "Classes/SearchDlg/KTCMReceiverInfRuleView.h"
#include "Classes/SearchDlg/KTCMRuleViewLayouter.h"
#include "Classes/SearchDlg/KTCMSearchItemDlgController.h"
#include "Classes/SearchDlg/KTCMSearchRuleDlgController.h"
#include "Classes/SearchDlg/KTCMStringRuleView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Commands.h"
#include "Classes/ContactManager/Document/KTCMBookSearchGroup.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Picks an item for a row as a user does: from the pop-up, or through the
// chooser when the pop-up does not offer it.
void chooseItem(KTCMBaseRuleView *row, qint64 fieldCode)
{
    KTCMSearchItemPopup *popup = row->ruleItem();
    int at = popup->findData(fieldCode);
    if (at < 0) {
        KTCMSearchItemDlgController::setModalResponder([fieldCode](KTCMSearchItemDlgController *chooser) {
            const auto &items = KTCMSearchItems::itemList();
            for (int i = 0; i < items.size(); ++i)
                if (items[i].searchKey() == fieldCode)
                    chooser->tableView()->selectRow(i);
            QTest::mouseClick(chooser->okButton(), Qt::LeftButton);
        });
        at = popup->findData(qint64(KTCMSearchItem::ChooserTag));
    }
    ASSERT_GE(at, 0);
    popup->setCurrentIndex(at);
    emit popup->activated(at);
    KTCMSearchItemDlgController::setModalResponder({});
    EXPECT_EQ(popup->itemIndexOfSelectedItem(), fieldCode);
}

void setText(KTCMBaseRuleView *row, int condition, const QString &text)
{
    auto *editor = qobject_cast<KTCMStringRuleView *>(row->subView());
    ASSERT_TRUE(editor);
    editor->cond()->setCurrentIndex(condition);
    editor->value()->clear();
    // Japanese text comes from the input method as committed text.
    editor->value()->insert(text);
}

KTCMBaseRuleView *addRowBelow(KTCMRuleViewLayouter *layouter, KTCMBaseRuleView *row)
{
    const int before = layouter->countViews();
    QTest::mouseClick(row->addButton(), Qt::LeftButton);
    EXPECT_EQ(layouter->countViews(), before + 1);
    return layouter->baseViews().at(layouter->baseViews().indexOf(row) + 1);
}

struct Texts {
    QString organization, surname;
};

// Three rows: organization contains …, AND print status "to print", OR surname contains ….
void buildThreeRows(KTCMSearchRuleDlgController *dialog, const Texts &t)
{
    KTCMRuleViewLayouter *layouter = dialog->ruleViewLayouter();
    ASSERT_EQ(layouter->countViews(), 1);
    KTCMBaseRuleView *first = layouter->baseViews().first();
    chooseItem(first, 13);
    setText(first, 0, t.organization);
    KTCMBaseRuleView *second = addRowBelow(layouter, first);
    chooseItem(second, 27);
    second->subView()->cond()->setCurrentIndex(0);
    KTCMBaseRuleView *third = addRowBelow(layouter, second);
    chooseItem(third, 5);
    setText(third, 0, t.surname);
    // A connector joins a row with the next row in use, so it is set once that row exists.
    QTest::mouseClick(first->andButton(), Qt::LeftButton);
    QTest::mouseClick(second->orButton(), Qt::LeftButton);
    EXPECT_TRUE(second->orButton()->isChecked());
}

KTCMPredicate expectedRules(const Texts &t)
{
    KTCMPredicate rules;
    KTCMPredicateParser parser;
    parser.beginEditing(&rules);
    parser.setRowCount(3);
    parser.setRowAtIndex(0, true, 13, 1, 0, 1, t.organization, {}, false, false, 1, {});
    parser.setRowAtIndex(1, true, 27, 13, 0, 110, {}, {}, false, false, 2, {});
    parser.setRowAtIndex(2, true, 5, 1, 0, 1, t.surname, {}, false, false, 1, {});
    parser.endEditing();
    return rules;
}

// The rule sets agree in everything but the item names the rows offered.
bool sameRules(const KTCMPredicate &a, const KTCMPredicate &b)
{
    KTCMPredicate x = a, y = b;
    for (KTCMPredicate *r : {&x, &y})
        for (qsizetype i = 0; i < r->getPredicateUnitCount(); ++i)
            r->getPredicateUnitAtIndex(i)->setExtSearchKeyItems({});
    return x.isEqual(y);
}

class WindowSearchRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 40));
        ASSERT_TRUE(doc);
        c = doc->mainWindowController();
        book = doc->addressBook();
        ASSERT_TRUE(listPaneOf(c));
        for (ContactXMLItem *contact : book->contacts()) {
            const QString org = contact->valueForKey(QStringLiteral("organizationName")).toString();
            if (texts.organization.isEmpty() && org.size() >= 4)
                texts.organization = org.mid(org.size() / 2, 2);
        }
        texts.surname = book->contacts().at(3)->valueForKey(QStringLiteral("lastName")).toString();
    }
    void TearDown() override { closeAllDocumentsDiscardingChanges(); }

    KTCMSearchRuleDlgController *open(const char *command)
    {
        EXPECT_EQ(c->validateCommand(QString::fromLatin1(command), nullptr), vp::CommandResponse::Enabled) << command;
        EXPECT_TRUE(c->performCommand(QString::fromLatin1(command), nullptr));
        KTCMSearchRuleDlgController *dialog = c->search().searchRuleDialog();
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }
    QList<ContactXMLItem *> matches(const KTCMPredicate &rules) const
    {
        KTCMPredicate copy = rules;
        const vp::Predicate p = copy.makePredicate(book->searchGroups().predicateContext());
        QList<ContactXMLItem *> out;
        for (ContactXMLItem *contact : book->contacts())
            if (p.evaluate(QVariant::fromValue(static_cast<vp::ManagedObject *>(contact))))
                out << contact;
        return out;
    }

    BookEnvironment env;
    KTCMMainWindow *doc = nullptr;
    KTCMMainWindowController *c = nullptr;
    KTCMAddressBook *book = nullptr;
    Texts texts;
};

} // namespace

TEST_F(WindowSearchRules, ThreeRowsRunAsASearchThatTheListShows)
{
    ASSERT_FALSE(texts.organization.isEmpty());
    KTCMSearchRuleDlgController *dialog = open("searchWithCondition:");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->searchButton()->text(), QStringLiteral("検索"));
    EXPECT_TRUE(dialog->saveButton()->isVisible());
    buildThreeRows(dialog, texts);
    // The connector of the last row in use has no next row to join.
    const auto rows = dialog->ruleViewLayouter()->baseViews();
    EXPECT_TRUE(rows[0]->isCompEnabled());
    EXPECT_FALSE(rows[2]->isCompEnabled());

    const QList<ContactXMLItem *> expected = matches(expectedRules(texts));
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_LT(expected.size(), book->contacts().size());
    // The search runs through the search manager, between its notifications.
    int managerSearches = 0;
    vp::ScopedObserver started = vp::NotificationCenter::defaultCenter().observe(
        QStringLiteral("KTCMStartSearchContactXMLItemNotification"), &KTCMSearchMgr::sharedKTCMSearchMgr(),
        [&](const vp::Notification &) { managerSearches += KTCMSearchMgr::sharedKTCMSearchMgr().isSearching(); });
    QTest::mouseClick(dialog->searchButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(managerSearches, 1);
    EXPECT_FALSE(c->search().searchRuleDialog());
    ASSERT_TRUE(book->searchGroups().isSelected());
    EXPECT_TRUE(sameRules(*KTCMPredicate::fromVariant(book->searchGroups().searchGroup()->groupPredicate()), expectedRules(texts)));
    EXPECT_EQ(book->arrangedContacts(), expected);
    EXPECT_EQ(shownContactCount(c), expected.size());

    // The next dialog opens with the last rows.
    KTCMSearchRuleDlgController *again = open("searchWithCondition:");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ruleViewLayouter()->countViews(), 3);
    QTest::mouseClick(again->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(book->arrangedContacts(), expected);
}

// The item chooser of a rule row: Space ticks "frequently used" in place
// (stored at once, reported as a changed cell, the selection kept); a fixed
// item's tick stays on.
TEST_F(WindowSearchRules, TheItemChooserTicksItemsInPlace)
{
    KTCMSearchRuleDlgController *dialog = open("searchWithCondition:");
    ASSERT_TRUE(dialog);
    KTCMBaseRuleView *row = dialog->ruleViewLayouter()->baseViews().first();
    const QList<KTCMSearchItem> items = KTCMSearchItems::itemList();
    int fixedRow = -1, freeRow = -1;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].isFixed() && fixedRow < 0)
            fixedRow = i;
        if (!items[i].isFixed() && !KTCMSearchItems::isFrequentlyUsed(items[i]) && freeRow < 0)
            freeRow = i;
    }
    ASSERT_GE(fixedRow, 0);
    ASSERT_GE(freeRow, 0);
    bool ran = false;
    KTCMSearchItemDlgController::setModalResponder([&](KTCMSearchItemDlgController *chooser) {
        ran = true;
        QTableView *table = chooser->tableView();
        QAbstractItemModel *model = table->model();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        int resets = 0;
        QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
        auto tick = [&](int r) {
            table->setCurrentIndex(model->index(r, 1));
            QTest::keyClick(table, Qt::Key_Space);
            return model->index(r, 1).data(Qt::CheckStateRole).toInt();
        };
        EXPECT_EQ(tick(freeRow), int(Qt::Checked));
        EXPECT_TRUE(KTCMSearchItems::isFrequentlyUsed(items[freeRow]));
        EXPECT_TRUE(table->selectionModel()->isRowSelected(freeRow));
        EXPECT_EQ(tick(freeRow), int(Qt::Unchecked));
        EXPECT_FALSE(KTCMSearchItems::isFrequentlyUsed(items[freeRow]));
        EXPECT_EQ(tick(freeRow), int(Qt::Checked));
        // Last: a refused Space starts a keyboard search that takes the next one.
        EXPECT_EQ(tick(fixedRow), int(Qt::Checked));
        EXPECT_EQ(resets, 0);
        table->selectRow(freeRow);
        QTest::mouseClick(chooser->okButton(), Qt::LeftButton);
    });
    KTCMSearchItemPopup *popup = row->ruleItem();
    const int at = popup->findData(qint64(KTCMSearchItem::ChooserTag));
    ASSERT_GE(at, 0);
    popup->setCurrentIndex(at);
    emit popup->activated(at);
    KTCMSearchItemDlgController::setModalResponder({});
    EXPECT_TRUE(ran);
    EXPECT_EQ(popup->itemIndexOfSelectedItem(), items[freeRow].searchKey());
    // The ticked item is offered in the pop-up from now on.
    EXPECT_GE(popup->findData(items[freeRow].searchKey()), 0);
    KTCMSearchItems::setFrequentlyUsed(items[freeRow], false);
}

TEST_F(WindowSearchRules, ASavedSearchBecomesASmartGroupThatReopensWithTheSameRows)
{
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    const qsizetype smart = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, moc).size();
    KTCMSearchRuleDlgController *dialog = open("searchWithCondition:");
    ASSERT_TRUE(dialog);
    buildThreeRows(dialog, texts);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_EQ(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, moc).size(), smart + 1);
    GroupInfItem *made = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, moc).last();
    EXPECT_EQ(book->selectedGroup(), made);
    const auto kept = KTCMPredicate::fromVariant(made->groupPredicate());
    ASSERT_TRUE(kept);
    EXPECT_TRUE(sameRules(*kept, expectedRules(texts)));
    EXPECT_EQ(book->arrangedContacts(), matches(expectedRules(texts)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Editing the smart group shows the same rows.
    KTCMSearchRuleDlgController *edit = open("editSearchCondition:");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->searchType(), KTCMSearchRuleDlgController::EditSmartGroup);
    // Its rules can be saved, as those of a search.
    EXPECT_TRUE(edit->saveButton()->isVisible());
    EXPECT_TRUE(edit->saveButton()->isEnabled());
    const auto rows = edit->ruleViewLayouter()->baseViews();
    ASSERT_EQ(rows.size(), 3);
    const qint64 keys[] = {13, 27, 5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->ruleItem()->itemIndexOfSelectedItem(), keys[i]) << i;
        EXPECT_TRUE(rows[i]->ruleCheck()->isChecked());
    }
    EXPECT_TRUE(rows[0]->andButton()->isChecked());
    EXPECT_TRUE(rows[1]->orButton()->isChecked());
    EXPECT_EQ(qobject_cast<KTCMStringRuleView *>(rows[0]->subView())->value()->text(), texts.organization);
    EXPECT_EQ(qobject_cast<KTCMStringRuleView *>(rows[2]->subView())->value()->text(), texts.surname);
    EXPECT_EQ(rows[1]->subView()->cond()->currentIndex(), 0);
    // Changing a row and confirming changes the group's rules, as one undo step.
    rows[1]->ruleCheck()->click();
    QTest::mouseClick(edit->searchButton(), Qt::LeftButton);
    const auto changed = KTCMPredicate::fromVariant(made->groupPredicate());
    ASSERT_TRUE(changed);
    EXPECT_FALSE(changed->getPredicateUnitAtIndex(1)->getIsUse());
    book->undoManager()->processEndOfEvent();
    book->undoManager()->undo();
    EXPECT_TRUE(KTCMPredicate::fromVariant(made->groupPredicate())->getPredicateUnitAtIndex(1)->getIsUse());
}

TEST_F(WindowSearchRules, ANewSmartGroupHasNothingToSaveAs)
{
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    const qsizetype smart = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, moc).size();
    KTCMSearchRuleDlgController *dialog = open("addSmartGroup:");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->searchButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dialog->saveButton()->isVisible());
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    EXPECT_EQ(dialog->ruleViewLayouter()->countViews(), 1);
    // Another sheet cannot open meanwhile.
    EXPECT_EQ(c->validateCommand(QStringLiteral("searchWithCondition:"), nullptr), vp::CommandResponse::Disabled);
    KTCMBaseRuleView *row = dialog->ruleViewLayouter()->baseViews().first();
    chooseItem(row, 5);
    setText(row, 2, texts.surname);
    QTest::mouseClick(dialog->searchButton(), Qt::LeftButton);
    ASSERT_EQ(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, moc).size(), smart + 1);
    EXPECT_EQ(book->selectedGroup(), KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, moc).last());
    for (ContactXMLItem *shown : book->arrangedContacts())
        EXPECT_EQ(shown->valueForKey(QStringLiteral("lastName")).toString(), texts.surname);
    EXPECT_FALSE(book->arrangedContacts().isEmpty());
}

TEST_F(WindowSearchRules, RowsStayBetweenOneAndTen)
{
    KTCMSearchRuleDlgController *dialog = open("searchWithCondition:");
    ASSERT_TRUE(dialog);
    KTCMRuleViewLayouter *layouter = dialog->ruleViewLayouter();
    KTCMBaseRuleView *first = layouter->baseViews().first();
    EXPECT_FALSE(first->deleteButton()->isEnabled());
    // A double click on add (a click, then the second press of the double
    // click) adds one row.
    QTest::mouseClick(first->addButton(), Qt::LeftButton);
    QTest::mouseDClick(first->addButton(), Qt::LeftButton);
    EXPECT_EQ(layouter->countViews(), 2);
    while (layouter->countViews() < 10)
        QTest::mouseClick(layouter->baseViews().last()->addButton(), Qt::LeftButton);
    for (KTCMBaseRuleView *row : layouter->baseViews()) {
        EXPECT_FALSE(row->addButton()->isEnabled());
        EXPECT_TRUE(row->deleteButton()->isEnabled());
    }
    layouter->addRule(nullptr);
    EXPECT_EQ(layouter->countViews(), 10);
    // Deleting the second row keeps the others in order.
    KTCMBaseRuleView *third = layouter->baseViews().at(2);
    QTest::mouseClick(layouter->baseViews().at(1)->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(layouter->countViews(), 9);
    EXPECT_EQ(layouter->baseViews().at(1), third);
    EXPECT_EQ(third->index(), 1);
    // Clearing leaves one empty text row and the buttons enabled.
    QTest::mouseClick(dialog->clearButton(), Qt::LeftButton);
    EXPECT_EQ(layouter->countViews(), 1);
    EXPECT_EQ(layouter->baseViews().first()->ruleType(), 1);
    EXPECT_TRUE(dialog->searchButton()->isEnabled());
    // With no row in use there is nothing to search.
    layouter->baseViews().first()->ruleCheck()->click();
    EXPECT_FALSE(dialog->searchButton()->isEnabled());
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(c->search().searchRuleDialog());
    EXPECT_FALSE(book->searchGroups().searchGroup());
}

TEST_F(WindowSearchRules, EditorsWriteAndRestoreTheirUnits)
{
    KTCMSearchRuleDlgController *dialog = open("searchWithCondition:");
    ASSERT_TRUE(dialog);
    KTCMRuleViewLayouter *layouter = dialog->ruleViewLayouter();
    KTCMBaseRuleView *row = layouter->baseViews().first();

    // Receiver information: the phone kind "fax" is the condition itself.
    chooseItem(row, 32);
    auto *rcv = qobject_cast<KTCMReceiverInfRuleView *>(row->subView());
    ASSERT_TRUE(rcv);
    rcv->cond()->setCurrentIndex(11);
    emit rcv->cond()->activated(11);
    EXPECT_FALSE(rcv->textField()->isVisibleTo(rcv));
    QList<int> tags;
    for (int i = 0; i < rcv->value()->count(); ++i)
        tags << rcv->value()->itemData(i).toInt();
    EXPECT_EQ(tags, (QList<int>{72, 73, 75, 74, 76, 77, 78, 71, 96}));
    rcv->value()->setCurrentIndex(5);
    auto unit = row->createPredicateUnit();
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->getSearchKey(), 32);
    EXPECT_EQ(unit->getSearchSubKey(), 17);
    EXPECT_EQ(unit->getOperatorType(), 77);
    // A text sub-field shows the field again, empty.
    rcv->cond()->setCurrentIndex(10);
    emit rcv->cond()->activated(10);
    EXPECT_TRUE(rcv->textField()->isVisibleTo(rcv));
    EXPECT_TRUE(rcv->textField()->text().isEmpty());
    ASSERT_TRUE(row->restoreFromPredicateUnit(*unit));
    EXPECT_EQ(rcv->cond()->currentIndex(), 11);
    EXPECT_EQ(rcv->value()->currentData().toInt(), 77);

    // Ages: at most ten digits; a letter ends the number.
    chooseItem(row, 18);
    auto *age = qobject_cast<KTCMIntRuleView *>(row->subView());
    ASSERT_TRUE(age);
    QTest::keyClicks(age->value(), QStringLiteral("12345678901"));
    EXPECT_EQ(age->value()->text(), QStringLiteral("1234567890"));
    age->value()->clear();
    QTest::keyClicks(age->value(), QStringLiteral("12a"));
    EXPECT_EQ(age->value()->text(), QStringLiteral("12a"));
    age->cond()->setCurrentIndex(4);
    QTest::keyClicks(age->value(), QStringLiteral("40"));
    QTest::keyClicks(age->value2(), QStringLiteral("20"));
    unit = row->createPredicateUnit();
    EXPECT_EQ(unit->getOperatorType(), 9);
    EXPECT_EQ(unit->getValue1().toLongLong(), 40);
    EXPECT_EQ(unit->getValue2().toLongLong(), 20);

    // The tag-group name item leaves only "equals".
    chooseItem(row, 2);
    auto *text = qobject_cast<KTCMStringRuleView *>(row->subView());
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->isGroupNameMode());
    EXPECT_EQ(text->cond()->currentData().toInt(), 112);
    // Choosing a text item again keeps the editor and resets it.
    QTest::keyClicks(text->value(), QStringLiteral("x"));
    chooseItem(row, 3);
    EXPECT_EQ(row->subView(), text);
    EXPECT_TRUE(text->value()->text().isEmpty());
    EXPECT_FALSE(text->isGroupNameMode());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
}

TEST_F(WindowSearchRules, TheSidebarOpensTheRulesOfAStoredSmartGroup)
{
    // A smart group as a new book gets them: greeting rules of two years.
    const auto made = KTCMPredicUtil::defaultSmartGroupPredicate(3);
    ASSERT_TRUE(made);
    GroupInfItem *group = book->searchGroups().addSmartGroup(*made);
    ASSERT_TRUE(group);
    book->selectGroupID(0);
    const auto rules = KTCMPredicate::fromVariant(group->groupPredicate());
    ASSERT_TRUE(rules);
    KTCMGroupSidebar *sidebar = c->groupList();
    // The menu's command goes to the window the user works in.
    QApplication::setActiveWindow(c->window());
    // The group's own menu: "検索条件を編集…".
    std::unique_ptr<QMenu> menu(sidebar->contextMenuForRow(sidebar->rowOfGroup(group)));
    ASSERT_TRUE(menu);
    QAction *edit = nullptr;
    for (QAction *a : menu->actions())
        if (a->objectName() == QLatin1String("editSearchCondition:"))
            edit = a;
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->isEnabled());
    edit->trigger();
    EXPECT_EQ(book->selectedGroup(), group);
    KTCMSearchRuleDlgController *dialog = c->search().searchRuleDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->searchType(), KTCMSearchRuleDlgController::EditSmartGroup);
    const auto rows = dialog->ruleViewLayouter()->baseViews();
    ASSERT_EQ(rows.size(), rules->getPredicateUnitCount());
    for (int i = 0; i < rows.size(); ++i) {
        const KTCMPredicateUnit *u = rules->getPredicateUnitAtIndex(i);
        EXPECT_EQ(rows[i]->ruleItem()->itemIndexOfSelectedItem(), u->getSearchKey()) << i;
        EXPECT_EQ(rows[i]->ruleType(), u->getSearchKeyType()) << i;
        // The greeting kind and state come back in the editor.
        EXPECT_EQ(rows[i]->subView()->cond()->currentIndex(), u->getSearchSubKey() - 1) << i;
    }
    // Confirming without a change keeps the rules.
    QTest::mouseClick(dialog->searchButton(), Qt::LeftButton);
    EXPECT_TRUE(sameRules(*KTCMPredicate::fromVariant(group->groupPredicate()), *rules));
}
