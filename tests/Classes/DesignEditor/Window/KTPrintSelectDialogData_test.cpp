/*
 * Checks how the print selection reads an address book and steps through its records. A book of
 * nine contacts feeds a KTDEBookContactListSource, a KTDEContactListAccessor wraps that source,
 * and KTPrintSelectDialogData asks its questions through the accessor. Control also runs the other
 * way, since fetching a group selects it in the source. The accessor may outlive the source and
 * then gives empty answers.
 */
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Window/KTPrintSelectDialogData.h"
#include "GroupInfItem.h"

using namespace printtest;

namespace {
class DataSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        book = makeBook(9);
        source = std::make_unique<KTDEBookContactListSource>(book, QStringLiteral("年賀状"));
    }
    std::shared_ptr<vp::ManagedObjectContext> book;
    std::unique_ptr<KTDEBookContactListSource> source;
};
}

TEST_F(DataSourceTest, StartsOffTheDuplicatesGroupAndNeverListsIt)
{
    source->selectGroupID(2);
    // Makes sure the source really stands on group 2 before the data object is built; building it
    // must move the selection to group 0.
    ASSERT_EQ(KTDEContactListAccessor(source.get()).selectedGroupId(), 2);
    KTPrintSelectDialogData data{KTDEContactListAccessor(source.get())};
    EXPECT_EQ(data.selectedGroupId().toLongLong(), 0);
    const QList<GroupInfItem *> groups = data.groupList();
    EXPECT_EQ(groups.size(), source->groups().size() - 1);
    for (GroupInfItem *g : groups)
        EXPECT_NE(g->systemDivision(), 2);
    EXPECT_EQ(data.addressFileName(), QStringLiteral("年賀状"));
}

TEST_F(DataSourceTest, OnlyContactsToPrintOrWithoutStatusUnlessAllAreAsked)
{
    KTPrintSelectDialogData data{KTDEContactListAccessor(source.get())};
    QList<ContactXMLItem *> all = source->arrangedContacts();
    ASSERT_EQ(all.size(), 9);
    // An invalid QVariant stands for a contact without a print status, so the filter meets that
    // case as well as the value 1.
    all[0]->setPrintStatus(QVariant());
    const auto every = data.fetchAddressListByGroup(0, true);
    ASSERT_TRUE(every);
    EXPECT_EQ(*every, all);
    const auto marked = data.fetchAddressListByGroup(0, false);
    ASSERT_TRUE(marked);
    QList<ContactXMLItem *> expected;
    for (ContactXMLItem *c : all)
        if (!c->printStatus().isValid() || c->printStatus().isNull() || c->printStatus().toInt() == 1)
            expected.append(c);
    EXPECT_EQ(*marked, expected);
    EXPECT_TRUE(expected.contains(all[0]));
    // Shows that the filter dropped something; otherwise the comparison above could pass with no
    // filtering at all.
    EXPECT_LT(expected.size(), all.size());
}

TEST_F(DataSourceTest, FetchingSelectsTheGroupInTheBook)
{
    KTPrintSelectDialogData data{KTDEContactListAccessor(source.get())};
    GroupInfItem *tag = nullptr;
    for (GroupInfItem *g : source->groups())
        if (g->groupTypeIDValue() == GroupInfItem::Tag && !tag)
            tag = g;
    ASSERT_TRUE(tag);
    const auto members = data.fetchAddressListByGroup(tag->groupID(), true);
    ASSERT_TRUE(members);
    // Fetching is not a mere query: it leaves the fetched group selected in the book.
    EXPECT_EQ(source->selectedGroup(), tag);
    EXPECT_FALSE(members->isEmpty());
    EXPECT_LT(members->size(), 9);
    EXPECT_FALSE(data.isSelectedSearchGroup());
}

TEST_F(DataSourceTest, WithoutABookOrAfterItClosedNothingIsAnswered)
{
    KTPrintSelectDialogData none{std::nullopt};
    EXPECT_EQ(none.addressFileName(), QString());
    EXPECT_TRUE(none.groupList().isEmpty());
    EXPECT_EQ(none.selectedGroupId().toLongLong(), 0);
    // Without a book there is no list at all. After the book has closed there is a list, but an
    // empty one, so callers can tell the two cases apart.
    EXPECT_FALSE(none.fetchAddressListByGroup(0, true));
    EXPECT_FALSE(none.isSelectedSearchGroup());

    KTPrintSelectDialogData data{KTDEContactListAccessor(source.get())};
    source.reset(); // the book's window went away
    const auto after = data.fetchAddressListByGroup(0, true);
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->isEmpty());
    EXPECT_EQ(data.addressFileName(), QString());
    EXPECT_EQ(data.contactListAccessor()->selectedGroupId(), -1);
}

TEST_F(DataSourceTest, SendersOfTheirOwn)
{
    QList<ContactXMLItem *> all = source->arrangedContacts();
    // An empty list counts as blank, because no contact in it has a number.
    EXPECT_TRUE(KTCMUtil::isAllSenderNumberBlank({}));
    for (ContactXMLItem *c : all)
        c->setSenderNumber(-1);
    EXPECT_TRUE(KTCMUtil::isAllSenderNumberBlank(all));
    // 0 is a real sender number and only -1 is blank, so one contact out of nine is enough to
    // change the answer.
    all[4]->setSenderNumber(0);
    EXPECT_FALSE(KTCMUtil::isAllSenderNumberBlank(all));
}

TEST_F(DataSourceTest, RecordSteppingInThePlainList)
{
    KTDEContactListAccessor accessor(source.get());
    // The displayed index counts from 1, and 0 means no record. Below, row 2 steps to row 3 and
    // back twice to row 1, which is displayed as 2.
    EXPECT_EQ(accessor.displayingContactIndex(), 0);
    EXPECT_FALSE(accessor.moveButtonState().enabled);
    source->setSelectionIndexes({2});
    accessor.moveToNextRecord();
    EXPECT_EQ(accessor.selectedRow(), 3);
    accessor.moveToPreviousRecord();
    accessor.moveToPreviousRecord();
    EXPECT_EQ(accessor.displayingContactIndex(), 2);
    auto state = accessor.moveButtonState();
    EXPECT_TRUE(state.enabled);
    EXPECT_TRUE(state.segments[0] && state.segments[1] && state.segments[2] && state.segments[3]);
    // Segments 0 to 3 move to the first, previous, next and last record. At the last record
    // segments 2 and 3 are off.
    accessor.moveRecord(3);
    state = accessor.moveButtonState();
    EXPECT_FALSE(state.segments[2] || state.segments[3]);
    EXPECT_FALSE(accessor.validateMovingToNextRecord());
    accessor.moveRecord(0);
    EXPECT_FALSE(accessor.validateMovingToPreviousRecord());
    // With two rows selected there is no single record to step from, so moving is disabled.
    source->setSelectionIndexes({1, 2});
    EXPECT_FALSE(accessor.moveButtonState().enabled);
    EXPECT_FALSE(accessor.validateMovingToNextRecord());
}
