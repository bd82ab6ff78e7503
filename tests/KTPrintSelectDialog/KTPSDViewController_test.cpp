#include "KTPrintSelectDialog/KTPSDViewController.h"

#include "AddressBookFixture.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QApplication *app()
{
    static int argc = 1;
    static char name[] = "psd_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return a;
}

// Groups 0 (all) and 10 (a tag); the tag's list can be set per test.
struct FakeSource : KTPSDDataSource {
    QList<GroupInfItem *> groups;
    QMap<qint64, QList<ContactXMLItem *>> lists;
    QVariant selected = 0;
    bool search = false;
    QList<QPair<qint64, bool>> fetches;
    QString addressFileName() const override { return QStringLiteral("住所録"); }
    QList<GroupInfItem *> groupList() const override { return groups; }
    QVariant selectedGroupId() const override { return selected; }
    std::optional<QList<ContactXMLItem *>> fetchAddressListByGroup(const QVariant &id, bool all) override
    {
        fetches.append({id.toLongLong(), all});
        selected = id;
        if (!lists.contains(id.toLongLong()))
            return std::nullopt;
        QList<ContactXMLItem *> l = lists.value(id.toLongLong());
        if (!all)
            l = l.mid(0, 2);
        return l;
    }
    bool isSelectedSearchGroup() const override { return search; }
};

struct Recorder : KTPSDViewControllerDelegate {
    int next = 0, cancel = 0;
    void nextFromPrintSelectDialog() override { ++next; }
    void cancelFromPrintSelectDialog() override { ++cancel; }
};

class DialogTest : public ::testing::Test {
protected:
    DialogTest() : dialogHolder((app(), std::make_unique<KTPSDViewController>())) {}
    void SetUp() override
    {
        auto model = KTCMContactListMigrationManager::managedObjectModelForVersion(18);
        context = std::make_shared<vp::ManagedObjectContext>(model);
        AddressBookFixture::Options o;
        o.contacts = 8;
        AddressBookFixture::fill(*context, o);
        for (auto *c : context->fetch(ContactXMLItem::entityName()))
            contacts.append(dynamic_cast<ContactXMLItem *>(c));
        for (auto *g : context->fetch(GroupInfItem::entityName()))
            groups.append(dynamic_cast<GroupInfItem *>(g));
        std::sort(groups.begin(), groups.end(),
                  [](GroupInfItem *a, GroupInfItem *b) { return a->groupIDValue() < b->groupIDValue(); });
    }
    FakeSource *attach(const QList<ContactXMLItem *> &list)
    {
        auto s = std::make_unique<FakeSource>();
        s->groups = groups.mid(0, 4);
        s->lists.insert(0, list);
        s->lists.insert(3, contacts.mid(5, 2));
        FakeSource *raw = s.get();
        dialog.setDelegate(&recorder);
        dialog.setupDataSource(std::move(s));
        return raw;
    }
    void tick(int row, int on = 1)
    {
        dialog.setObjectValue(on, QString::fromLatin1(KTPSDViewController::CheckBoxCell), row);
    }
    QString count() const { return dialog.printCountTextField()->text(); }

    std::shared_ptr<vp::ManagedObjectContext> context;
    QList<ContactXMLItem *> contacts;
    QList<GroupInfItem *> groups;
    std::unique_ptr<KTPSDViewController> dialogHolder;
    KTPSDViewController &dialog = *dialogHolder;
    Recorder recorder;
};

} // namespace

TEST_F(DialogTest, FillsThePopUpAndHandsTheWholeListOver)
{
    attach(contacts);
    ASSERT_EQ(dialog.groupListPopUpButton()->count(), 4);
    EXPECT_EQ(dialog.groupListPopUpButton()->itemText(1), QStringLiteral("住所録 - ") + groups[1]->groupName());
    EXPECT_EQ(dialog.groupListPopUpButton()->currentIndex(), 0);
    EXPECT_TRUE(dialog.groupListPopUpButton()->isEnabled());
    EXPECT_EQ(count(), QStringLiteral("8"));
    EXPECT_TRUE(dialog.nextButton()->isEnabled());
    dialog.nextButtonAction();
    EXPECT_EQ(recorder.next, 1);
    EXPECT_EQ(dialog.printAddressItemList(), contacts);
    EXPECT_EQ(dialog.objectValue(QString::fromLatin1(KTPSDViewController::CompNameCell), 0).toString(),
              contacts[0]->names().compName());
}

TEST_F(DialogTest, MarkedModeAsksOnlyForAddressesToPrint)
{
    FakeSource *s = attach(contacts);
    dialog.selectPrintTarget(QString::fromLatin1(KTPSDViewController::PrintAddress));
    EXPECT_EQ(s->fetches.last(), qMakePair(qint64(0), false));
    EXPECT_EQ(count(), QStringLiteral("2"));
}

TEST_F(DialogTest, HandPickedRowsKeepListOrderAndTheAllBoxAppendsTheRest)
{
    attach(contacts);
    dialog.selectPrintTarget(QString::fromLatin1(KTPSDViewController::SelectList));
    EXPECT_EQ(count(), QStringLiteral("0"));
    EXPECT_FALSE(dialog.nextButton()->isEnabled());
    tick(5);
    tick(2);
    tick(7);
    EXPECT_EQ(dialog.checkedItems(), (QList<ContactXMLItem *>{contacts[2], contacts[5], contacts[7]}));
    EXPECT_EQ(dialog.allCheckBoxButton()->checkState(), Qt::PartiallyChecked);
    tick(7, 0);
    tick(20); // beyond the list: nothing changes
    EXPECT_EQ(dialog.checkedItems(), (QList<ContactXMLItem *>{contacts[2], contacts[5]}));
    EXPECT_TRUE(dialog.nextButton()->isEnabled());
    dialog.allCheckBoxButton()->click(); // mixed -> on
    QList<ContactXMLItem *> expected{contacts[2], contacts[5]};
    for (int i : {0, 1, 3, 4, 6, 7})
        expected.append(contacts[i]);
    EXPECT_EQ(dialog.checkedItems(), expected);
    EXPECT_EQ(count(), QStringLiteral("8"));
    dialog.nextButtonAction();
    EXPECT_EQ(dialog.printAddressItemList(), expected);
    dialog.allCheckBoxButton()->click(); // on -> off
    EXPECT_TRUE(dialog.checkedItems().isEmpty());
    EXPECT_FALSE(dialog.nextButton()->isEnabled());
}

TEST_F(DialogTest, AnEmptyGroupShowsTheNoticeAndDisablesNext)
{
    attach({});
    EXPECT_TRUE(dialog.isShowingNotice());
    EXPECT_EQ(dialog.numberOfRows(), 1);
    EXPECT_EQ(count(), QStringLiteral("0"));
    EXPECT_FALSE(dialog.nextButton()->isEnabled());
    dialog.selectedPopupItemAction(3); // the group with two contacts
    EXPECT_FALSE(dialog.isShowingNotice());
    EXPECT_EQ(dialog.addressItemList(), contacts.mid(5, 2));
    dialog.selectedPopupItemAction(2); // no list comes back
    EXPECT_TRUE(dialog.isShowingNotice());
    EXPECT_EQ(count(), QStringLiteral("0"));
}

TEST_F(DialogTest, ChecksSurviveOnlyReChoosingTheShownGroup)
{
    FakeSource *s = attach(contacts);
    dialog.selectPrintTarget(QString::fromLatin1(KTPSDViewController::SelectList));
    tick(1);
    const int fetches = int(s->fetches.size());
    dialog.selectedPopupItemAction(0);
    EXPECT_EQ(s->fetches.size(), fetches);
    EXPECT_EQ(dialog.checkedItems().size(), 1);
    dialog.selectedPopupItemAction(3);
    EXPECT_TRUE(dialog.checkedItems().isEmpty());
}

TEST_F(DialogTest, ASearchGroupDisablesThePopUpAndCancelGoesToTheDelegate)
{
    auto s = std::make_unique<FakeSource>();
    s->groups = groups.mid(0, 2);
    s->search = true;
    s->lists.insert(0, contacts);
    dialog.setDelegate(&recorder);
    dialog.setupDataSource(std::move(s));
    EXPECT_FALSE(dialog.groupListPopUpButton()->isEnabled());
    dialog.cancelButtonAction();
    EXPECT_EQ(recorder.cancel, 1);
    EXPECT_EQ(recorder.next, 0);
}

// Tab walks the dialog's controls as in any dialog: it leaves the address
// table for the buttons below it, and Shift+Tab comes back into the table,
// whose arrows still move from row to row.
TEST_F(DialogTest, TabLeavesTheAddressTableAndReachesTheButtons)
{
    attach(contacts);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QTableView *table = nullptr;
    for (auto *view : dialog.findChildren<QTableView *>())
        if (view->isVisible())
            table = view;
    ASSERT_TRUE(table);
    table->setFocus(Qt::TabFocusReason);
    table->setCurrentIndex(table->model()->index(0, 1));
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 1) << "the arrows move in the table";
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), table) << "Tab stayed in the table";
    // On to 次へ, which takes Return.
    for (int i = 0; i < 8 && QApplication::focusWidget() != dialog.nextButton(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.nextButton());
    for (int i = 0; i < 8 && QApplication::focusWidget() != table; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), table) << "Shift+Tab did not come back to the table";
}
