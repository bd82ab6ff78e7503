// The buckets of a run, the winner flags and the slot-pair text form.
#include "Classes/KTSync/KTSyncItemList.h"

#include <gtest/gtest.h>

namespace {

// Sets just the reading, the value the bucket test compares for order. Two items made with the
// same reading are still different objects, which the removal checks depend on.
KTSyncItemPtr item(const char *reading)
{
    auto i = std::make_shared<KTSyncItem>();
    i->setConfirmPronunciation(QString::fromUtf8(reading));
    return i;
}

TEST(KTSyncItemList, BucketsSortRemoveByIdentityAndClear)
{
    KTSyncItemList list;
    auto a = item("ヤマダ"), b = item("アオキ"), c = item("カトウ"), twin = item("アオキ");
    list.addUpdateItem(a);
    list.addUpdateItem(b);
    list.addUpdateItem(c);
    // The same item goes in twice on purpose: a bucket keeps repeats, hence the size of 4 after
    // sorting.
    list.addUpdateItem(a);
    list.addAddItem(twin);
    list.sortAllItems();
    ASSERT_EQ(list.updateItems().size(), 4);
    // Compares neighbours only, since the two entries with equal keys may stand in either order.
    for (int i = 1; i < list.updateItems().size(); ++i)
        EXPECT_LE(list.updateItems().at(i - 1)->confirmPronunciation(), list.updateItems().at(i)->confirmPronunciation());

    list.removeUpdateItem(a); // every occurrence
    // What remains is also in sorted order: アオキ before カトウ.
    EXPECT_EQ(list.updateItems(), (QList<KTSyncItemPtr>{b, c}));
    list.removeUpdateItem(twin); // equal reading, other item: nothing changes
    EXPECT_EQ(list.updateItems().size(), 2);
    list.removeRemoveItem(b); // not in that bucket
    EXPECT_EQ(list.updateItems().size(), 2);
    list.removeAllItems();
    EXPECT_TRUE(list.updateItems().isEmpty());
    EXPECT_TRUE(list.addItems().isEmpty());
}

// 2 stands for no preference, as opposed to the sides 0 and 1. The loop runs over FieldCount, so a
// newly added field is covered without a change here.
TEST(KTSyncMasters, EveryFlagStartsAndResetsToNoPreference)
{
    KTSyncMasters masters;
    for (int f = 0; f < KTSyncMasters::FieldCount; ++f)
        EXPECT_EQ(masters.flag(KTSyncMasters::Field(f)), 2);
    masters.setFlag(KTSyncMasters::Phone, 0);
    masters.setFlag(KTSyncMasters::FirstName, 1);
    EXPECT_EQ(masters.flag(KTSyncMasters::Phone), 0);
    // A reset must also clear the flags set above, or one run's winners would leak into the next.
    masters.setup();
    for (int f = 0; f < KTSyncMasters::FieldCount; ++f)
        EXPECT_EQ(masters.flag(KTSyncMasters::Field(f)), 2);
}

TEST(KTSyncElement, DescriptionListsTheThreeValues)
{
    // The factory takes just the two indexes, so the type of 0 in the text is the element's
    // default.
    const QString d = KTSyncElement::syncElementWithAddressBookIndexVarnoIndex(2, 5).description();
    EXPECT_TRUE(d.contains(QStringLiteral("type = 0;")));
    EXPECT_TRUE(d.contains(QStringLiteral("addressBookIndex = 2;")));
    EXPECT_TRUE(d.contains(QStringLiteral("varnoIndex = 5;")));
}

} // namespace
