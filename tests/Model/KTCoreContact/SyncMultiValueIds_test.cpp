// Stable row identifiers of a contact: the stored byte form, building ids from
// the filled rows, handing out new ones, row edits and clearing.
#include "ContactXMLItem.h"
#include "JointNameItem.h"
#include "PhoneItem.h"
#include "SyncIdArchive.h"
#include "SyncMultiValueIds.h"
#include "URLItem.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"

#include <gtest/gtest.h>

namespace {

// Checks the row identifiers kept for a contact at two levels. The first tests feed SyncIdArchive
// with lists of ids and with raw bytes, fixing the stored form and the input it must refuse. The
// SlotIds tests then work through SyncMultiValueIds, which builds ids from the filled rows on
// first read, stores them in that same form and hands out further ones from a last id kept on the
// object. Since each new id depends on that counter, the order of calls within a test decides the
// numbers it expects.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The stored form of {{0, 1}, {2}, {}}: three lists, the last without ids. The slot tests below
// expect the same bytes from a contact's phone rows.
const QByteArray kPhoneExample = hex("54 53 41 46 03 00 02 00 04 00 00 00 00 00 00 00 00 00 00 00 0A 00 00 00 03 00 00 00"
                                     " 19 00 00 00 02 00 00 00 2E 2D 19 00 01 00 00 00 0F 02 19 00 00 00 00 00");
const QByteArray kJointExample = hex("54 53 41 46 03 00 02 00 02 00 00 00 00 00 00 00 00 00 00 00 0A 00 00 00 01 00 00 00"
                                     " 19 00 00 00 03 00 00 00 2D 0F 02 10 2C 01");

TEST(SyncIdArchive, WritesTheStoredExamplesByteForByte)
{
    EXPECT_EQ(SyncIdArchive::encode({{0, 1}, {2}, {}}), kPhoneExample);
    EXPECT_EQ(SyncIdArchive::encode({{1, 2, 300}}), kJointExample);
    // An empty list still takes room: three of them need 52 bytes and one needs 36, so each costs
    // 8.
    EXPECT_EQ(SyncIdArchive::encode({{}, {}, {}}).size(), 52);
    EXPECT_EQ(SyncIdArchive::encode({{}}).size(), 36);
}

TEST(SyncIdArchive, EveryIntegerWidthRoundTrips)
{
    // The values sit on both sides of the 8, 16 and 32 bit limits and at the ends of 64 bits. For
    // example, 127 fits a signed byte while 128 does not, so a width chosen one step too small
    // would change the value.
    const SyncIdArchive::IdLists ids{{0, 1, -1, 127, -128, 128, -129, 32767, -32768, 32768, -32769},
                                     {2147483647LL, -2147483648LL, 2147483648LL, -2147483649LL},
                                     {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}};
    EXPECT_EQ(SyncIdArchive::decode(SyncIdArchive::encode(ids)), ids);
}

TEST(SyncIdArchive, ShortOrForeignDataIsNoStructure)
{
    // Every truncation of both examples reads as nothing, never as a crash.
    for (const QByteArray &full : {kPhoneExample, kJointExample}) {
        ASSERT_TRUE(SyncIdArchive::decode(full));
        // The loop stops one short of the full size, so even data lacking just its last byte must
        // be refused.
        for (qsizetype n = 0; n < full.size(); ++n)
            EXPECT_FALSE(SyncIdArchive::decode(full.left(n))) << n;
    }
    QByteArray magic = kPhoneExample;
    magic[0] = 'X';
    QByteArray version = kPhoneExample;
    version[4] = 2;
    QByteArray type = kJointExample;
    type[36] = char(0x63); // not a type this form knows
    QByteArray count = kJointExample;
    // Bytes 32 to 35 hold the count with the lowest byte first, so it becomes 0x7F0000FF. That is
    // still positive as a signed number, yet only 6 bytes follow, so the count has to be checked
    // against what is left.
    count[32] = char(0xFF); // more elements than bytes left
    count[35] = char(0x7F);
    QByteArray header = kJointExample;
    header[8] = header[9] = header[10] = header[11] = char(0xFF); // object count is only a hint
    for (const QByteArray &bad : {magic, version, type, count})
        EXPECT_FALSE(SyncIdArchive::decode(bad));
    // The object count at bytes 8 to 11 is all ones here and the lists still read correctly, so
    // decoding must not depend on it.
    EXPECT_EQ(SyncIdArchive::decode(header), SyncIdArchive::IdLists({{1, 2, 300}}));
}

TEST(SyncIdArchive, ReferencesResolveOnlyToFinishedLists)
{
    // [[7], ref 1]: the inner list (index 0) then a reference to it.
    QByteArray ok = hex("54 53 41 46 03 00 02 00 02 00 00 00 00 00 00 00 00 00 00 00 0A 00 00 00 02 00 00 00"
                        " 19 00 00 00 01 00 00 00 0F 07 02 01");
    // The last byte is the index referred to. Index 1 would be the outer list, which is still
    // being read, whereas 0 is the finished {7} and is repeated as the second list.
    ok[ok.size() - 1] = 1; // the outer list's index is taken after its elements
    EXPECT_FALSE(SyncIdArchive::decode(ok)) << "index 1 is the unfinished outer list";
    ok[ok.size() - 1] = 0;
    EXPECT_EQ(SyncIdArchive::decode(ok), SyncIdArchive::IdLists({{7}, {7}}));
    // A mutable list that refers to itself while being read.
    const QByteArray self = hex("54 53 41 46 03 00 02 00 01 00 00 00 00 00 00 00 00 00 00 00 19 00 00 00 01 00 00 00 02 00");
    EXPECT_FALSE(SyncIdArchive::decode(self));
    // Deep nesting stops at a bound instead of exhausting the stack.
    QByteArray deep = hex("54 53 41 46 03 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // Each round opens one more one-element list inside the previous one: 10000 levels in 80000
    // bytes.
    for (int i = 0; i < 10000; ++i)
        deep += hex("19 00 00 00 01 00 00 00");
    EXPECT_FALSE(SyncIdArchive::decode(deep));
}

// Gives each test one contact in its own context. The contact pointer is owned by that context and
// valid only as long as it lives. A failed assertion in SetUp keeps the test body from running, so
// the model can be relied on there.
class SlotIds : public ::testing::Test {
protected:
    void SetUp() override
    {
        model = KTCMContactListMigrationManager::latestManagedObjectModel();
        ASSERT_TRUE(model);
        ctx = std::make_unique<vp::ManagedObjectContext>(model);
        contact = ContactXMLItem::insertInManagedObjectContext(ctx.get());
    }
    // The location becomes the start of a relationship name, so "home" links the new row to
    // homePhoneItems. Until that link is set, the contact does not know the row.
    PhoneItem *phones(const char *location)
    {
        auto *p = static_cast<PhoneItem *>(PhoneItem::insertInManagedObjectContext(ctx.get()));
        contact->setToOne(QString::fromLatin1(location) + QStringLiteral("PhoneItems"), p);
        return p;
    }
    SyncMultiValueIds *ids() { return SyncMultiValueIds::syncMultiValueIdsForContact(contact); }

    std::shared_ptr<const vp::ObjectModel> model;
    std::unique_ptr<vp::ManagedObjectContext> ctx;
    ContactXMLItem *contact = nullptr;
};

TEST_F(SlotIds, ALocationGetsOneIdPerFilledFieldInSlotOrder)
{
    PhoneItem *home = phones("home");
    home->setValueForKey(QStringLiteral("03-1111-1111"), QStringLiteral("id1"));
    home->setValueForKey(QStringLiteral("03-3333-3333"), QStringLiteral("id3"));
    phones("office")->setValueForKey(QStringLiteral("06-2222-2222"), QStringLiteral("id1"));
    SyncMultiValueIds *o = ids();
    ASSERT_TRUE(o);
    EXPECT_EQ(SyncMultiValueIds::syncMultiValueIdsForContact(contact), o) << "one object per contact";
    EXPECT_EQ(o->lastIdValue(), 0) << "a new object's first id is 1";
    // Clearing the last id differs from leaving it at 0: numbering then starts at 0, not at 1.
    o->setLastId(QVariant()); // as stored by books that never handed one out
    // Any one phone row stands for the whole kind, so asking with the home row also returns the
    // office list.
    const auto built = o->idsForMultiValueItem(home);
    ASSERT_TRUE(built);
    // lastId absent: the first id is 0; slots 1 and 3 give two ids, office one.
    EXPECT_EQ(*built, SyncMultiValueIds::Ids({{0, 1}, {2}, {}}));
    EXPECT_EQ(o->phoneIds(), kPhoneExample) << "stored on first read";
    EXPECT_EQ(o->multiValueIdForTarget(0, home, 1), std::optional<qint64>(1)) << "position 1 is slot 3";
    EXPECT_FALSE(o->multiValueIdForTarget(0, home, 2));
    EXPECT_TRUE(o->hasMultiValueId(2, home));
    EXPECT_FALSE(o->hasMultiValueId(std::nullopt, home));
    EXPECT_EQ(SyncMultiValueIds::propertyNameForMultiValueItem(home), QStringLiteral("phoneIds"));
    EXPECT_EQ(SyncMultiValueIds::propertyNameForMultiValueItem(contact), QString());
}

TEST_F(SlotIds, NextIdFollowsTheStoredLastId)
{
    SyncMultiValueIds *o = ids();
    struct Case {
        QVariant stored;
        qint64 next;
    };
    // The next id is normally one more than the stored one, so -1 gives 0. Anything below -1
    // restarts at 1, since -2 plus one would still be negative. Taking an id also writes it back
    // as the last one.
    for (const Case &c : {Case{QVariant(), 0}, Case{qint64(-1), 0}, Case{qint64(-2), 1}, Case{qint64(-900), 1},
                          Case{qint64(41), 42}}) {
        o->setLastId(c.stored);
        EXPECT_EQ(o->nextId(), c.next) << c.stored.toLongLong();
        EXPECT_EQ(o->lastIdValue(), c.next);
    }
    o->resetIds();
    EXPECT_EQ(o->nextId(), 1) << "after a reset ids start at 1";
}

TEST_F(SlotIds, RowEditsInsertAndRemoveIds)
{
    PhoneItem *home = phones("home");
    home->setValueForKey(QStringLiteral("1"), QStringLiteral("id1"));
    home->setValueForKey(QStringLiteral("2"), QStringLiteral("id2"));
    SyncMultiValueIds *o = ids();
    // The two filled rows receive 1 and 2 before the insertion, so the inserted id is 3 and goes
    // to index 2.
    o->insertNewMultiValueIdForTarget(0, home, 2); // a new object hands out 1 first; index == count appends
    EXPECT_EQ(o->multiValueIdsForTarget(0, home), QList<qint64>({1, 2, 3}));
    o->insertNewMultiValueIdForTarget(0, home, 9); // out of range: no row, id used up
    EXPECT_EQ(o->multiValueIdsForTarget(0, home), QList<qint64>({1, 2, 3}));
    // The refused insertion before this one used up 4, so the new first row gets 5; an id once
    // handed out does not come back.
    o->insertNewMultiValueIdForTarget(0, home, 0);
    EXPECT_EQ(o->multiValueIdsForTarget(0, home), QList<qint64>({5, 1, 2, 3}));
    // The counter is shared by all locations: the office list gets 6 and the next home id is 7.
    o->addMultiValueIdForTarget(1, home);
    o->addMultiValueIdForTarget(0, home);
    EXPECT_EQ(o->idsForMultiValueItem(home), SyncMultiValueIds::Ids({{5, 1, 2, 3, 7}, {6}, {}}));
    o->removeMultiValueIdForTargetAtIndex(0, home, 1);
    o->removeMultiValueIdForTargetAtIndex(0, home, 40);
    EXPECT_EQ(o->multiValueIdsForTarget(0, home), QList<qint64>({5, 2, 3, 7}));
    // Removing by value removes every equal entry.
    auto dup = *o->idsForMultiValueItem(home);
    // Only the home list of the copy is replaced, and the whole structure is then stored back.
    dup[0] = {3, 7, 3};
    o->updateIdsForMultiValueItem(home, dup);
    o->removeMultiValueIdForTargetOfId(0, home, 3);
    EXPECT_EQ(o->multiValueIdsForTarget(0, home), QList<qint64>({7}));
}

TEST_F(SlotIds, UnreadableIdsActAsNoneAndAreBuiltAnewAfterRemoval)
{
    PhoneItem *home = phones("home");
    home->setValueForKey(QStringLiteral("1"), QStringLiteral("id1"));
    SyncMultiValueIds *o = ids();
    // Cut data is treated differently from absent data: reading reports no ids and does not build
    // new ones over the stored bytes.
    o->setPhoneIds(kPhoneExample.left(30));
    EXPECT_FALSE(o->idsForMultiValueItem(home));
    EXPECT_FALSE(o->multiValueIdForTarget(0, home, 0));
    EXPECT_FALSE(o->hasMultiValueId(0, home));
    o->insertNewMultiValueIdForTarget(0, home, 0);
    EXPECT_EQ(o->phoneIds(), kPhoneExample.left(30)) << "insert does nothing";
    // No id can be removed from unreadable data, so the removal drops the stored value altogether,
    // and that absence lets the next read build from the rows.
    o->removeMultiValueIdForTargetAtIndex(0, home, 0);
    EXPECT_EQ(o->valueForKey(QStringLiteral("phoneIds")), QVariant()) << "cleared";
    EXPECT_EQ(o->multiValueIdsForTarget(0, home).size(), 1) << "built anew on the next read";
}

TEST_F(SlotIds, JointNamesAndClearing)
{
    auto *joint = static_cast<JointNameItem *>(JointNameItem::insertInManagedObjectContext(ctx.get()));
    contact->setToOne(QStringLiteral("jointNameItems"), joint);
    joint->setValueForKey(QStringLiteral("花子"), QStringLiteral("name1"));
    joint->setValueForKey(QStringLiteral("太郎"), QStringLiteral("name2"));
    auto *urls = static_cast<URLItem *>(URLItem::insertInManagedObjectContext(ctx.get()));
    contact->setToOne(QStringLiteral("etcUrlItems"), urls);
    SyncMultiValueIds *o = ids();
    // Joint names have no locations, so their structure is a single list with one id per filled
    // name.
    EXPECT_EQ(o->idsForMultiValueItem(joint), SyncMultiValueIds::Ids({{1, 2}}));
    EXPECT_EQ(o->idsForMultiValueItem(urls), SyncMultiValueIds::Ids({{}, {}, {}})) << "no filled URL";
    // Even a structure without any id is stored on first read, in the 52 bytes of three empty
    // lists.
    EXPECT_EQ(o->urlIds().size(), 52);
    o->resetIds();
    for (const char *key : {"socialIds", "imIds", "emailIds", "urlIds", "phoneIds", "jointNameIds"})
        EXPECT_EQ(o->valueForKey(QString::fromLatin1(key)), QVariant()) << key;
    // The reset cleared the counter along with the ids; had it kept the last id 2, the names would
    // now get 3 and 4.
    EXPECT_EQ(o->idsForMultiValueItem(joint), SyncMultiValueIds::Ids({{1, 2}})) << "built anew from 1";
}

} // namespace
