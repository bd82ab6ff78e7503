// Behaviour of the contact record and its companions: dates, stamping,
// setters with rules, length checks, names, birth-date readings, locations.
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "EMailItem.h"
#include "GroupAndListItem.h"
#include "GroupInfItem.h"
#include "JointNameItem.h"
#include "EventItem.h"
#include "KTCMFetch.h"
#include "KTCMModelSupport.h"
#include "PhoneItem.h"
#include "URLItem.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

// The offset is 2001-01-01 00:00:00 UTC in Unix milliseconds, so ref(0) is the reference instant
// itself, ref(10000) is ten seconds later and a negative argument lies before it.
QDateTime ref(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(978307200000LL + msecs, Qt::UTC);
}

// Gives a test its own context over the latest model and a clock that stands still. The clock and
// the stamping switch are static and outlive the fixture, so both are put back after the test.
class ContactRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        model = KTCMContactListMigrationManager::latestManagedObjectModel();
        ASSERT_TRUE(model);
        ASSERT_EQ(model->version(), 18);
        ctx = std::make_unique<vp::ManagedObjectContext>(model);
        // Set before a test inserts a contact, since a new contact takes its dates from this
        // clock. Time then moves only through Clock::advance(), which counts milliseconds:
        // advance(5000) moves a stamp by 5 seconds.
        vp::Clock::setFixed(QDateTime(QDate(2025, 6, 15), QTime(12, 0, 0), QTimeZone("Asia/Tokyo")));
        ContactXMLItem::setEnableUpdateLastUpdate(true);
    }
    void TearDown() override
    {
        vp::Clock::reset();
        ContactXMLItem::setEnableUpdateLastUpdate(true);
    }
    ContactXMLItem *contact() { return ContactXMLItem::insertInManagedObjectContext(ctx.get()); }

    // Declared before the context, so it is destroyed after it.
    std::shared_ptr<const vp::ObjectModel> model;
    std::unique_ptr<vp::ManagedObjectContext> ctx;
};

TEST_F(ContactRecord, Int64DatesCutTowardTheReferenceInstant)
{
    ContactXMLItem *c = contact();
    struct Case {
        qint64 msecs;
        qint64 stored;
    };
    // The cut goes toward zero, not down: -1900 ms is stored as -1, where rounding down would give
    // -2. Both 900 and 0 would therefore be stored as 0.
    for (const Case &k : {Case{900, 0}, Case{1900, 1}, Case{-1900, -1}, Case{100900, 100}, Case{-100900, -100}}) {
        c->setDateOfBirth(ref(k.msecs));
        EXPECT_EQ(c->primitiveValueForKey(QStringLiteral("dateOfBirthData")).toLongLong(), k.stored) << k.msecs;
    }
    // An invalid date is stored as the NoDate number rather than as null. The accessor and the key
    // both have to turn it back into "no date", or it would show up as a real day.
    c->setDateOfBirth(QDateTime());
    EXPECT_EQ(c->primitiveValueForKey(QStringLiteral("dateOfBirthData")).toLongLong(), KTCMModel::NoDate);
    EXPECT_FALSE(c->dateOfBirth().isValid());
    EXPECT_FALSE(c->valueForKey(QStringLiteral("dateOfBirth")).isValid());
}

TEST_F(ContactRecord, NewContactHasCreationAndLastUpdateInTheSameSecondAndNoBirthDate)
{
    ContactXMLItem *c = contact();
    // Compared as whole values, so the two dates must come from one reading of the clock or be cut
    // alike.
    EXPECT_EQ(c->dateOfCreation(), c->lastUpdate());
    EXPECT_EQ(c->dateOfCreation().toSecsSinceEpoch(), vp::Clock::now().toSecsSinceEpoch());
    EXPECT_FALSE(c->dateOfBirth().isValid());
}

// The clock moves 5 seconds before a group of writes, and the expected stamp is counted from
// creation. A write that stamps catches up with the clock; one that doesn't leaves the older
// figure.
TEST_F(ContactRecord, SettersStampOnlyWhileTheSwitchIsOn)
{
    ContactXMLItem *c = contact();
    const QDateTime created = c->lastUpdate();
    vp::Clock::advance(5000);
    c->setFirstName(QStringLiteral("太郎"));
    EXPECT_EQ(c->lastUpdate().toSecsSinceEpoch(), created.toSecsSinceEpoch() + 5);
    {
        // Stamping is off until the end of this block. The clock reaches +10 but the stamp stays
        // at +5. The next write after the block comes at +15 and stamps that, so the suspended
        // time is not lost.
        KTCMModel::StampingSuspender off;
        vp::Clock::advance(5000);
        c->setLastName(QStringLiteral("山田"));
        EXPECT_EQ(c->lastUpdate().toSecsSinceEpoch(), created.toSecsSinceEpoch() + 5);
    }
    vp::Clock::advance(5000);
    c->setValueForKey(QStringLiteral("やまだ"), QStringLiteral("lastNamePronunciation"));
    EXPECT_EQ(c->lastUpdate().toSecsSinceEpoch(), created.toSecsSinceEpoch() + 15);

    // Keys that do not stamp, and keys that do.
    vp::Clock::advance(5000);
    // The clock is at +20 here. These two writes leave the stamp at +15, and it is the added event
    // that brings it to +20.
    c->setValueForKey(qint64(4), QStringLiteral("invitationModeCustomIndex"));
    c->setAbUniqueId(QStringLiteral("AB"));
    EXPECT_EQ(c->lastUpdate().toSecsSinceEpoch(), created.toSecsSinceEpoch() + 15);
    auto *e = EventItem::insertInManagedObjectContext(ctx.get());
    c->addEventItemsObject(e);
    EXPECT_EQ(c->lastUpdate().toSecsSinceEpoch(), created.toSecsSinceEpoch() + 20);
    vp::Clock::advance(5000);
    // Removing an event does not stamp although adding one does: at +25 the stamp still reads +20,
    // until the following key write moves it.
    c->removeEventItemsObject(e);
    EXPECT_EQ(c->lastUpdate().toSecsSinceEpoch(), created.toSecsSinceEpoch() + 20);
    c->setValueForKey(qint64(4), QStringLiteral("communicationLogModeCustomIndex"));
    EXPECT_EQ(c->lastUpdate().toSecsSinceEpoch(), created.toSecsSinceEpoch() + 25);
}

TEST_F(ContactRecord, UndoAndRedoPutTheStampBackInsteadOfStampingAgain)
{
    ContactXMLItem *c = contact();
    vp::UndoManager undo;
    // Attached after the contact was inserted, so the insertion is not among the steps that can be
    // undone.
    ctx->setUndoManager(&undo);
    const QDateTime created = c->lastUpdate();
    vp::Clock::advance(5000);
    // The group makes one step of both writes, so a single undo() has to take back the print
    // status, the name and the stamp together.
    undo.beginUndoGrouping();
    c->setValueForKey(3, QStringLiteral("printStatus"));
    c->setFirstName(QStringLiteral("太郎"));
    undo.endUndoGrouping();
    const QDateTime edited = c->lastUpdate();
    EXPECT_EQ(edited.toSecsSinceEpoch(), created.toSecsSinceEpoch() + 5);

    // The clock moves before the undo and again before the redo. If either of them stamped, the
    // date would read +10 or +15 instead of the creation time or the edit's +5.
    vp::Clock::advance(5000);
    undo.undo();
    EXPECT_EQ(c->lastUpdate(), created);
    EXPECT_NE(c->valueForKey(QStringLiteral("printStatus")).toInt(), 3);
    vp::Clock::advance(5000);
    undo.redo();
    EXPECT_EQ(c->lastUpdate(), edited);
    EXPECT_EQ(c->valueForKey(QStringLiteral("printStatus")).toInt(), 3);
    EXPECT_EQ(c->valueForKey(QStringLiteral("firstName")).toString(), QStringLiteral("太郎"));

    // An edit after the undo stamps as usual.
    vp::Clock::advance(5000);
    // Three further advances since the edit at +5 put the clock at +20, which is what an ordinary
    // edit must now stamp.
    c->setFirstName(QStringLiteral("次郎"));
    EXPECT_EQ(c->lastUpdate().toSecsSinceEpoch(), created.toSecsSinceEpoch() + 20);
    // The undo manager is local to this test while the context lives on in the fixture, so it is
    // detached before it goes out of scope.
    ctx->setUndoManager(nullptr);
}

TEST_F(ContactRecord, LastUpdateInTheSameSecondSendsNoChange)
{
    ContactXMLItem *c = contact();
    // Clears what the insertion left pending, so that the observer counts changes from the setter
    // calls below alone.
    ctx->processPendingChanges();
    int changes = 0;
    const int token = ctx->addKeyObserver([&](vp::ManagedObject *, const QString &key) {
        if (key == QLatin1String("lastUpdateData"))
            ++changes;
    });
    // The date is kept in whole seconds, so 300 ms more gives the same stored number and no notice
    // may go out. Two seconds more changes the number and must be reported exactly once.
    c->setLastUpdate(c->lastUpdate().addMSecs(300));
    EXPECT_EQ(changes, 0);
    c->setLastUpdate(c->lastUpdate().addSecs(2));
    EXPECT_EQ(changes, 1);
    // The observer holds a reference to the local counter, and the context outlives this function.
    ctx->removeKeyObserver(token);
}

TEST_F(ContactRecord, SettersWithRules)
{
    ContactXMLItem *c = contact();
    c->setSex(QStringLiteral("女性"));
    // Moves the clock on, so that a stamp made by one of the ignored writes below would show as a
    // later date.
    vp::Clock::advance(3000);
    const QDateTime before = c->lastUpdate();
    // The placeholder stands for differing values and is not data: written through the key or
    // through the setter, it leaves the field and the stamp alone. A null string is a real edit,
    // which clears the field and stamps.
    c->setValueForKey(KTCMModel::multipleValuesPlaceholder(), QStringLiteral("sex"));
    c->setBloodType(KTCMModel::multipleValuesPlaceholder());
    EXPECT_EQ(c->sex(), QStringLiteral("女性"));
    EXPECT_TRUE(c->bloodType().isNull());
    EXPECT_EQ(c->lastUpdate(), before);
    c->setSex(QString());
    EXPECT_TRUE(c->sex().isNull());
    EXPECT_GT(c->lastUpdate(), before);

    // Choosing 会社 turns the occupation flag on, while 自宅 and その他 leave it off. The flag can also
    // be set by itself afterwards.
    c->setDefaultPrintTargetLocation(QStringLiteral("自宅"));
    EXPECT_FALSE(c->occupationToPrintValue());
    c->setDefaultPrintTargetLocation(QStringLiteral("会社"));
    EXPECT_TRUE(c->occupationToPrintValue());
    c->setOccupationToPrintValue(false);
    c->setDefaultPrintTargetLocation(QStringLiteral("その他"));
    EXPECT_FALSE(c->occupationToPrintValue());

    // A contact keeps the first identifier it is given and drops later ones without an error. The
    // root object behaves differently: there the last one wins.
    c->setUniqueID(QStringLiteral("FIRST"));
    c->setUniqueID(QStringLiteral("SECOND"));
    EXPECT_EQ(c->uniqueID(), QStringLiteral("FIRST"));

    EXPECT_FALSE(c->hasIndivisualSender());
    // Zero is a valid sender number. Having no sender of its own is expressed by -1, so testing
    // the number for zero or for truth would get this wrong.
    c->setSenderNumberValue(0);
    EXPECT_TRUE(c->hasIndivisualSender());
    c->setAsBlankSender();
    EXPECT_EQ(c->senderNumberValue(), -1);
    EXPECT_FALSE(c->hasIndivisualSender());
}

// checkLength() both reports and repairs: it cuts the fields that are too long and returns their
// labels joined by commas. A second call therefore finds nothing to report.
TEST_F(ContactRecord, CheckLengthCutsInTableOrderAndCountsGraphemes)
{
    ContactXMLItem *c = contact();
    // The limit is 15: the 16 and 20 character fields are cut and the one with 15 passes. The
    // reading comes first in the report although the name was set first, because the order is that
    // of the table.
    c->setLastName(QString(16, QChar(0x5C71)));
    c->setLastNamePronunciation(QString(20, QChar(0x3042)));
    c->setFirstName(QString(15, QChar(0x592A)));
    EXPECT_EQ(c->checkLength(), QStringLiteral("姓かな,姓"));
    EXPECT_EQ(c->lastName().size(), 15);
    EXPECT_EQ(c->lastNamePronunciation().size(), 15);
    EXPECT_EQ(c->firstName().size(), 15);
    EXPECT_EQ(c->checkLength(), QString());

    // Combining marks and characters outside the basic plane count once.
    QString combined;
    // Each round adds two UTF-16 units that read as one character, so 15 characters take up 30
    // units. A check by size() would cut this name in half.
    for (int i = 0; i < 15; ++i)
        combined += QStringLiteral("か\u3099");
    QString astral;
    // This character needs a surrogate pair: six of them are 12 units and just fit. The seventh,
    // added further down, is cut off as a whole pair, which leaves the six.
    for (int i = 0; i < 6; ++i)
        astral += QString::fromUcs4(U"\U00020B9F");
    c->setFirstName(combined);
    c->setHonorificName(astral);
    EXPECT_EQ(c->checkLength(), QString());
    c->setHonorificName(astral + QString::fromUcs4(U"\U00020B9F"));
    EXPECT_EQ(c->checkLength(), QStringLiteral("敬称"));
    EXPECT_EQ(c->honorificName(), astral);
}

// compName() puts a space between the parts only when both are there. compNameNonSpace() leaves
// that separator out but doesn't strip spaces from the parts: a first name of " " comes back as "
// ". With no parts the result is empty yet not null, which callers can tell apart.
TEST_F(ContactRecord, ComposedNames)
{
    struct Case {
        const char *last, *first, *comp, *nonSpace;
    };
    ContactXMLItem *c = contact();
    for (const Case &k : {Case{"山田", "太郎", "山田 太郎", "山田太郎"}, Case{"山田", nullptr, "山田", "山田"},
                          Case{nullptr, "太郎", "太郎", "太郎"}, Case{nullptr, nullptr, "", ""},
                          Case{nullptr, " ", " ", " "}}) {
        c->setLastName(k.last ? QString::fromUtf8(k.last) : QString());
        c->setFirstName(k.first ? QString::fromUtf8(k.first) : QString());
        EXPECT_EQ(c->names().compName(), QString::fromUtf8(k.comp));
        EXPECT_FALSE(c->names().compName().isNull());
        EXPECT_EQ(c->names().compNameNonSpace(), QString::fromUtf8(k.nonSpace));
    }
}

TEST_F(ContactRecord, BirthDateReadings)
{
    ContactXMLItem *c = contact();
    // Readings come from the birthday as the user's machine shows it: births
    // at local noon give the same day in any zone.
    const QTime noon(12, 0);
    struct Case {
        int y, m, d;
        const char *eto, *sign;
    };
    // The pairs sit on the edges of the signs: January 19 is still やぎ座 and January 20 is みずがめ座.
    // The animal follows the calendar year, so January 1, 2020 already counts as 子.
    for (const Case &k : {Case{2020, 1, 1, "子", "やぎ座"}, Case{2016, 3, 21, "申", "おひつじ座"},
                          Case{2019, 3, 20, "亥", "うお座"}, Case{1990, 1, 19, "午", "やぎ座"},
                          Case{1990, 1, 20, "午", "みずがめ座"}, Case{1985, 12, 22, "丑", "やぎ座"}}) {
        c->setDateOfBirth(QDateTime(QDate(k.y, k.m, k.d), noon));
        EXPECT_EQ(c->birthReadings().eto(), QString::fromUtf8(k.eto)) << k.y;
        EXPECT_EQ(c->birthReadings().constellation(), QString::fromUtf8(k.sign)) << k.m << "/" << k.d;
    }
    // Today is 2025-06-15.
    c->setDateOfBirth(QDateTime(QDate(1990, 6, 16), noon));
    // The birthday is tomorrow, so the year is not complete: 2025 - 1990 = 35, less one. On the
    // day itself, checked next, the full 35 counts.
    EXPECT_EQ(c->birthReadings().age(), 34);
    c->setDateOfBirth(QDateTime(QDate(1990, 6, 15), noon));
    EXPECT_EQ(c->birthReadings().age(), 35);
    // A birth date still to come gives 0, not a negative age.
    c->setDateOfBirth(QDateTime(QDate(2025, 12, 1), noon));
    EXPECT_EQ(c->birthReadings().age(), 0);
    c->setDateOfBirth(QDateTime());
    // Without a date the age is absent rather than 0, which keeps it apart from a child in its
    // first year.
    EXPECT_FALSE(c->birthReadings().age());
    EXPECT_TRUE(c->birthReadings().eto().isNull());
}

TEST_F(ContactRecord, CurrentLocationAccessorsFollowTheDefaultPrintLocation)
{
    ContactXMLItem *c = contact();
    c->setHomePostCode(QStringLiteral("100-0001"));
    c->setOfficePostCode(QStringLiteral("530-8201"));
    c->setEtcPostCode(QStringLiteral("900-8570"));
    c->setDefaultPrintTargetLocation(QStringLiteral("会社"));
    EXPECT_EQ(c->printLocation().postCode(), QStringLiteral("530-8201"));
    c->setDefaultPrintTargetLocation(QStringLiteral("その他"));
    // The plain key "postCode" follows the chosen location as well, in step with printLocation().
    EXPECT_EQ(c->valueForKey(QStringLiteral("postCode")).toString(), QStringLiteral("900-8570"));
    // A name that is none of the three locations falls back to nothing: reads are null, lists are
    // empty, and the write below is dropped instead of landing in the home address.
    c->setDefaultPrintTargetLocation(QStringLiteral("別荘"));
    EXPECT_TRUE(c->printLocation().postCode().isNull());
    c->printLocation().setPostCode(QStringLiteral("000-0000"));
    EXPECT_EQ(c->homePostCode(), QStringLiteral("100-0001"));
    EXPECT_TRUE(c->printLocation().addressesWithin(3).isEmpty());

    // Numbers outside 0 to 2 give a null string, on both sides of the range.
    EXPECT_EQ(ContactLocations::locationTypeStr(0), QStringLiteral("自宅"));
    EXPECT_EQ(ContactLocations::locationTypeStr(2), QStringLiteral("その他"));
    EXPECT_TRUE(ContactLocations::locationTypeStr(3).isNull());
    EXPECT_TRUE(ContactLocations::locationTypeStr(-1).isNull());

    c->setHomeAddressLine1(QStringLiteral("東京都千代田区"));
    c->setHomeAddressLine3(QStringLiteral("101号室"));
    // With room for one row the lines are joined without a separator; with two, the empty line is
    // dropped to make them fit; with five, the empty line keeps its place and only the unused end
    // is left off. Asking for no rows gives an empty list.
    EXPECT_EQ(c->printLocation().homeAddressesWithin(0), QStringList());
    EXPECT_EQ(c->printLocation().homeAddressesWithin(1), QStringList{QStringLiteral("東京都千代田区101号室")});
    EXPECT_EQ(c->printLocation().homeAddressesWithin(2), (QStringList{QStringLiteral("東京都千代田区"), QStringLiteral("101号室")}));
    EXPECT_EQ(c->printLocation().homeAddressesWithin(5),
              (QStringList{QStringLiteral("東京都千代田区"), QString(), QStringLiteral("101号室")}));
    c->setDepartmentLine1(QStringLiteral("営業部"));
    // Departments are joined with a space behind each filled line, so a single one keeps a space
    // at its end.
    EXPECT_EQ(c->printLocation().departmentsWithin(1), QStringList{QStringLiteral("営業部 ")});
}

TEST_F(ContactRecord, FolderMembershipsCount)
{
    ContactXMLItem *c = contact();
    // Links the contact to a new group of the given type through a membership item, since the
    // contact holds memberships and not groups.
    auto member = [&](int typeID) {
        auto *g = GroupInfItem::insertInManagedObjectContext(ctx.get());
        g->setGroupTypeIDValue(typeID);
        auto *m = GroupAndListItem::insertInManagedObjectContext(ctx.get());
        m->setGroupInfo(g);
        c->addGroupAndListItemsObject(m);
    };
    member(GroupInfItem::Tag);
    member(GroupInfItem::Tag);
    // Two tag memberships exist by now and neither counts; the first folder brings the number to
    // 1.
    EXPECT_EQ(c->groupCount(), 0);
    member(GroupInfItem::Folder);
    EXPECT_EQ(c->groupCount(), 1);
}

TEST_F(ContactRecord, SlotItems)
{
    auto *p = PhoneItem::insertInManagedObjectContext(ctx.get());
    ContactXMLItem *c = contact();
    c->setHomePhoneItems(p);
    // True means that a slot was filled. A number and label pair that is already there is refused,
    // but the same number under another label takes a slot of its own.
    EXPECT_TRUE(p->setPhoneDevice(QStringLiteral("03-1111-2222"), QStringLiteral("自宅")));
    EXPECT_FALSE(p->setPhoneDevice(QStringLiteral("03-1111-2222"), QStringLiteral("自宅")));
    EXPECT_TRUE(p->setPhoneDevice(QStringLiteral("03-1111-2222"), QStringLiteral("会社")));
    // Slots 1 and 2 are taken and slot 3 gets a label without a number. The next free slot is
    // therefore the fourth.
    p->setPhoneDevice3(QStringLiteral("携帯"));
    EXPECT_TRUE(p->setPhoneDevice(QStringLiteral("090-0000-0000"), QStringLiteral("携帯")));
    EXPECT_EQ(p->id4(), QStringLiteral("090-0000-0000")) << "a slot holding only a label is not free";
    // The number is stored twice, under 自宅 and 会社; the search answers with the label of the first
    // slot.
    EXPECT_EQ(p->searchPhoneID(QStringLiteral("03-1111-2222")), QStringLiteral("自宅"));
    // Slot 3 has no number, so the list ends after two entries even though slot 4 holds one.
    EXPECT_EQ(p->getMultiValue().count(), 2) << "stops before the first empty value";
    // Item strings count from 0, while the slot names count from 1. An index outside the slots
    // gives an empty string, below as well as above.
    EXPECT_EQ(p->itemString(0), QStringLiteral("03-1111-2222(自宅)"));
    EXPECT_EQ(p->itemStringWithSuffix(0, true), QStringLiteral("03-1111-2222 (自宅)"));
    EXPECT_EQ(p->itemString(10), QString());
    EXPECT_EQ(p->itemString(-1), QString());
    // One character over the limit of 30; the check reports the item's label and cuts the number.
    p->setId5(QString(31, QLatin1Char('1')));
    EXPECT_EQ(p->checkLength(), QStringLiteral("電話"));
    EXPECT_EQ(p->id5().size(), 30);
    // "No fax" is the largest 64-bit number, not -1, so a caller has to compare with that before
    // using it as an index.
    EXPECT_EQ(p->firstFaxItemIndex(), std::numeric_limits<qint64>::max());
    // The phone item was attached as the contact's home phones above, which is why the fax number
    // can be read through the contact.
    p->addFaxItem(QStringLiteral("03-9999-9999"));
    EXPECT_EQ(c->printLocation().homeFax(), QStringLiteral("03-9999-9999"));

    auto *u = URLItem::insertInManagedObjectContext(ctx.get());
    // Only a label is set. It counts as a filled field, yet the item as a whole still passes for
    // blank, so the two calls cannot stand in for each other.
    u->setUrlType2(QStringLiteral("blog"));
    EXPECT_EQ(u->numberOfNonBlankField(), 1) << "URL slots count their labels";
    EXPECT_TRUE(u->isAllBlank());
    KTCMMultiValue mv;
    for (int i = 0; i < 8; ++i)
        mv.addValueWithLabel(QStringLiteral("https://example.jp/%1").arg(i), QStringLiteral("web"));
    // Values go in from the first slot on: the fifth one, numbered 4, ends up in url5.
    u->setMultiValue(mv);
    EXPECT_EQ(u->url5(), QStringLiteral("https://example.jp/4"));
    EXPECT_EQ(u->idKeys().first(), QStringLiteral("url1"));
}

TEST_F(ContactRecord, JointNames)
{
    auto *j = JointNameItem::insertInManagedObjectContext(ctx.get());
    // Joint names are numbered from 1 to 20, here and in the property names; an unset slot has
    // neither a date nor an age.
    for (int i = 1; i <= 20; ++i) {
        EXPECT_FALSE(j->dateOfBirthAtIndex(i).isValid());
        EXPECT_FALSE(j->ageAtIndex(i));
    }
    // A stored 0 is a real date, the reference instant. The absence of a date must not be tested
    // by comparing with zero.
    j->setPrimitiveValueForKey(qint64(0), QStringLiteral("dateOfBirthData1"));
    EXPECT_EQ(j->dateOfBirthAtIndex(1), ref(0));
    // The indexed setter cuts toward zero like the contact's own birth date: -100.9 seconds become
    // -100.
    j->setDateOfBirthAtIndexValue(1, ref(-100900));
    EXPECT_EQ(j->primitiveValueForKey(QStringLiteral("dateOfBirthData1")).toLongLong(), -100);

    j->setName1(QStringLiteral("花子"));
    j->setName2(QStringLiteral("一郎"));
    // Only a reading is set in slot 3. Unlike a phone slot with a label, it still counts as free,
    // and the next name goes there.
    j->setNamePronunciation3(QStringLiteral("じろう"));
    // The year 0000 gives no usable date. The name is taken all the same, and its birth date stays
    // unset.
    EXPECT_TRUE(j->setJointNameHonPrintFlagBirthDay(QStringLiteral("次郎"), QString(), true,
                                                    QStringLiteral("0000-05-05")));
    EXPECT_EQ(j->name3(), QStringLiteral("次郎"));
    EXPECT_FALSE(j->dateOfBirthAtIndex(3).isValid());
    // The offset is applied: 09:00:10 at +0900 is 00:00:10 UTC, ten seconds after the reference
    // instant. Slots 1 to 3 have names by now, so this one takes the fourth.
    EXPECT_TRUE(j->setJointNameHonPrintFlagBirthDay(QStringLiteral("三郎"), QStringLiteral("様"), true,
                                                    QStringLiteral("2001/01/01 09:00:10 +0900")));
    EXPECT_EQ(j->dateOfBirthAtIndex(4), ref(10000));

    // Starts as true so that the check below proves the call writes false when the names follow
    // one another without a gap.
    bool gap = true;
    EXPECT_EQ(j->numberOfValidItems(&gap), 4);
    EXPECT_FALSE(gap);
    // Emptying the second slot moves nothing up: three names remain, in slots 1, 3 and 4, and the
    // gap is reported.
    j->setName2(QString());
    EXPECT_EQ(j->numberOfValidItems(&gap), 3);
    EXPECT_TRUE(gap);
    EXPECT_EQ(j->effectiveJointNameIndexs(), (QList<int>{1, 3, 4}));
    // The flattened form and the item string keep the space that would separate a name from what
    // follows it.
    EXPECT_EQ(j->flattendJointName(), QStringLiteral("花子 "));
    EXPECT_EQ(j->itemString(0), QStringLiteral("花子 "));
    EXPECT_EQ(j->itemString(20), QString());
    // The first argument limits how many names come back. 花子 was written through setName1() alone
    // and is left out; 次郎 and 三郎, entered with true as third argument, are the ones that appear.
    EXPECT_EQ(j->jointNameForPrintIsPrintHonorificName(1, true),
              (QStringList{QStringLiteral("次郎")}));
    // Five are asked for and two come back, so the list is not padded. The honorific follows after
    // a space, and a name without one gets no space at its end.
    EXPECT_EQ(j->jointNameForPrintIsPrintHonorificName(5, true),
              (QStringList{QStringLiteral("次郎"), QStringLiteral("三郎 様")}));
    // No relation was entered for the first name, so the general "other" label takes its place.
    EXPECT_EQ(j->getMultiValue().labelAtIndex(0), KTCMOtherLabel());

    // Sixteen characters are too many for a name and seven for an honorific. The slot number is
    // part of each reported label.
    j->setName1(QString(16, QChar(0x82B1)));
    j->setHonorificName3(QStringLiteral("1234567"));
    EXPECT_EQ(j->checkLength(), QStringLiteral("連名１,連名敬称３"));

    for (int i = 1; i <= 20; ++i)
        j->setValueForKey(QStringLiteral("名%1").arg(i), QStringLiteral("name%1").arg(i));
    // All twenty slots are full, so a further name is refused instead of replacing one.
    EXPECT_FALSE(j->setJointNameRelationString(QStringLiteral("追加"), QStringLiteral("妹")));

    // Every write stamps the owner.
    ContactXMLItem *c = contact();
    // The link to the owner has to exist before the write below, since the stamp is made on the
    // contact and not on the joint names.
    c->setJointNameItems(j);
    vp::Clock::advance(7000);
    j->setRelation1(QStringLiteral("妻"));
    EXPECT_EQ(c->lastUpdate().toSecsSinceEpoch(), vp::Clock::now().toSecsSinceEpoch());
}

TEST_F(ContactRecord, RootDisplayItemsAndSortDescriptors)
{
    auto *root = ContactXML::insertInManagedObjectContext(ctx.get());
    // The sort key is text: a property list in hexadecimal between angle brackets. It holds the
    // sort orders by view name.
    ASSERT_FALSE(root->sortKey().isNull()) << "a new root has a sort key";
    EXPECT_TRUE(root->sortKey().startsWith(QLatin1Char('<')));
    EXPECT_TRUE(root->sortKey().endsWith(QLatin1Char('>')));
    const auto sort = root->sortDescriptorsForKey(QStringLiteral("gift"));
    ASSERT_TRUE(sort);
    ASSERT_EQ(sort->size(), 3);
    EXPECT_EQ(sort->at(1).key(), QStringLiteral("lastNamePronunciation"));

    // Nothing is stored at first. Asking for one view's items fills in the defaults and keeps them
    // on the root, so this read changes the object.
    EXPECT_TRUE(root->displayItems().isNull());
    EXPECT_EQ(root->displayItemsForKey(QStringLiteral("gift"))->size(), 10);
    EXPECT_FALSE(root->displayItems().isNull());
    const auto varno = root->displayItemsForKey(QStringLiteral("varno"));
    // Replacing one view's list must leave the entries of the others as they were.
    root->setDisplayItemsForKey({QStringLiteral("lastName")}, QStringLiteral("gift"));
    EXPECT_EQ(root->displayItemsForKey(QStringLiteral("varno")), varno);

    root->setDisplayItemsForKey({QStringLiteral("lastName"), QStringLiteral("greetingSentCardNY+01"),
                                 QStringLiteral("greetingSentMailNY-01")},
                                QStringLiteral("greeting"));
    // A greeting column stays if its name without the year suffix is among those given:
    // "greetingSentCardNY+01" matches and "greetingSentMailNY-01" goes. Keys that are not greeting
    // columns, such as lastName, are left alone.
    root->updateDispItemWithVisibleGreetingIdentifiers({QStringLiteral("greetingSentCardNY")});
    EXPECT_EQ(root->displayItemsForKey(QStringLiteral("greeting"))->join(u' ').toStdString(),
              std::string("lastName greetingSentCardNY+01"));

    // An older root kept one list: it becomes the address view's entry.
    const QByteArray data = KTCMModel::archive(KTCMModel::sortDescriptorList(
        {vp::SortDescriptor(QStringLiteral("organizationName"), false)}));
    // Builds by hand the bracketed form that the sort key is stored in.
    QString text = QStringLiteral("<") + QString::fromLatin1(data.toHex()).toUpper() + QStringLiteral(">");
    root->setSortKey(text);
    const auto dict = root->sortDescriptorsDict();
    ASSERT_TRUE(dict);
    EXPECT_EQ(KTCMModel::sortDescriptors(dict->value(QStringLiteral("varno"))).first().key(),
              QStringLiteral("organizationName"));
    // The older list says nothing about the gift view, which therefore gets its three default
    // descriptors.
    EXPECT_EQ(KTCMModel::sortDescriptors(dict->value(QStringLiteral("gift"))).size(), 3);
    // Text that cannot be read gives no value at all, not the defaults.
    root->setSortKey(QStringLiteral("not a property list"));
    EXPECT_FALSE(root->sortDescriptorsForKey(QStringLiteral("varno")));

    root->setUniqueID(QStringLiteral("A"));
    root->setUniqueID(QStringLiteral("B"));
    EXPECT_EQ(root->uniqueID(), QStringLiteral("B"));
}

TEST_F(ContactRecord, FetchHelpers)
{
    for (int i = 0; i < 8; ++i) {
        ContactXMLItem *c = contact();
        // Eight readings two code points apart, starting at あ, so the sort order is unambiguous.
        c->setLastNamePronunciation(QStringLiteral("%1").arg(QChar(0x3042 + 2 * i)));
    }
    using KTCMFetch::Range;
    auto all = KTCMFetch::fetchAll<ContactXMLItem>(ctx.get(), 0, QStringLiteral("lastNamePronunciation"));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 8);
    EXPECT_EQ(all->first()->lastNamePronunciation(), QStringLiteral("あ"));
    // The second argument selects the direction: 0 sorts upward, and with 7 the record that was
    // last comes first.
    auto desc = KTCMFetch::fetchAll<ContactXMLItem>(ctx.get(), 7, QStringLiteral("lastNamePronunciation"));
    EXPECT_EQ(desc->first()->lastNamePronunciation(), all->last()->lastNamePronunciation());
    // A range is a start and a length, and length 0 means no limit: from the fifth offset, three
    // of the eight records are left. {0, 1} gives just one.
    EXPECT_EQ(KTCMFetch::fetchAll<ContactXMLItem>(ctx.get(), 0, {}, Range{5, 0})->size(), 3);
    EXPECT_EQ(KTCMFetch::fetchAll<ContactXMLItem>(ctx.get(), 0, {}, Range{0, 1})->size(), 1);
    // An entity without records gives nullptr.
    EXPECT_EQ(KTCMFetch::fetchFirst<GroupInfItem>(ctx.get()), nullptr);
    // An unknown entity name gives no list at all, which differs from the empty list of a known
    // entity without records.
    EXPECT_FALSE(KTCMFetch::fetchAllWithMoc(ctx.get(), QStringLiteral("NoSuchEntity")));
    EXPECT_EQ(KTCMFetch::objectWithManagedObjectContext(ctx.get(), QStringLiteral("NoSuchEntity")), nullptr);

    // The abstract section setting fetches its four kinds.
    for (const char *e : {"SectionSettingVarno", "SectionSettingGreeting", "SectionSettingGift",
                          "SectionSettingContact"})
        ctx->insertNewObject(QString::fromLatin1(e));
    EXPECT_EQ(KTCMFetch::fetchAllWithMoc(ctx.get(), QStringLiteral("AbstractSectionSetting"))->size(), 4);
    // An abstract entity can be fetched, which collects the kinds below it, but it cannot be
    // inserted.
    EXPECT_EQ(ctx->insertNewObject(QStringLiteral("AbstractSectionSetting")), nullptr);
}

// Fetches read an attribute in place wherever the record's class says its key
// answers the stored value: that must hold for every class of the model.
TEST_F(ContactRecord, KeysReadInPlaceAnswerTheStoredValue)
{
    for (const auto &entity : model->entities()) {
        // Abstract entities have no objects of their own to test.
        if (entity->isAbstract())
            continue;
        vp::ManagedObject *o = ctx->insertNewObject(entity->name());
        ASSERT_TRUE(o) << entity->name().toStdString();
        const auto &attributes = entity->attributes();
        // Strings, dates and whole numbers carry the attribute's index, so a value read from a
        // neighbouring attribute would be noticed.
        for (int i = 0; i < int(attributes.size()); ++i) {
            const vp::AttributeDescription &a = attributes[size_t(i)];
            QVariant sample;
            switch (a.type) {
            case vp::AttributeType::String: sample = QStringLiteral("値%1").arg(i); break;
            case vp::AttributeType::Boolean: sample = true; break;
            case vp::AttributeType::Date: sample = ref(86400000LL * i); break;
            case vp::AttributeType::Binary:
            case vp::AttributeType::Transformable: sample = QByteArray("bytes"); break;
            case vp::AttributeType::Double:
            case vp::AttributeType::Float:
            case vp::AttributeType::Decimal: sample = 2.5; break;
            default: sample = 20000 + i; break;
            }
            bool ok = false;
            // Brings the sample into the form the attribute stores; a type that takes none of the
            // samples is passed over.
            sample = a.coerce(sample, &ok);
            if (!ok)
                continue;
            // Written below the setters, so no rule or stamping of the class can alter the sample.
            o->setPrimitiveValueForKey(sample, a.name);
            // A negative index means that the class answers this key in its own way and fetches
            // must ask it. Any other index promises a direct read, so it must be this attribute's
            // position, and both ways of reading must agree.
            const int stored = o->storedAttributeIndex(a.name);
            if (stored < 0)
                continue;
            EXPECT_EQ(stored, i) << entity->name().toStdString() << "." << a.name.toStdString();
            EXPECT_TRUE(vp::valuesEqual(o->valueForKey(a.name), o->attributeValueAt(i)))
                << entity->name().toStdString() << "." << a.name.toStdString();
        }
    }
}

TEST_F(ContactRecord, HistoryColumnsReadTheCaches)
{
    ContactXMLItem *c = contact();
    // Creates a gift with its date in seconds from the reference instant and links it to the
    // contact. The caches are not touched: they have to be built afterwards.
    auto gift = [&](const char *name, qint64 amount, qint64 seconds) {
        vp::ManagedObject *g = ctx->insertNewObject(QStringLiteral("HistoryGiftItem"));
        g->setValueForKey(QString::fromUtf8(name), QStringLiteral("name"));
        g->setValueForKey(amount, QStringLiteral("amount"));
        g->setValueForKey(seconds, QStringLiteral("dateData"));
        g->setToOne(QStringLiteral("contactXMLItem"), c);
        return g;
    };
    gift("そうめん", 3000, 100);
    vp::ManagedObject *big = gift("メロン", 8000, 200);
    EXPECT_FALSE(c->valueForKey(QStringLiteral("giftName")).isValid()) << "empty cache";
    // The filter lets only メロン through, since 8000 is above 5000 and 3000 is not. Its date of 200
    // seconds then reads back as ref(200000).
    c->historyCache().buildHistoryItemCache(QStringLiteral("HistoryGiftItem"), {},
                             vp::Predicate::format(QStringLiteral("amount > 5000")));
    EXPECT_EQ(c->valueForKey(QStringLiteral("giftName")).toString(), QStringLiteral("メロン"));
    EXPECT_EQ(c->valueForKey(QStringLiteral("giftDate")).toDateTime(), ref(200000));
    EXPECT_TRUE(c->isLastHistoryItemInCache(big));
    // The print cache is separate and read through keys ending in "print". Sorted by amount upward
    // and without a filter, it shows the 3000 gift while the plain cache still shows the other
    // one.
    c->historyCache().buildHistoryItemPrintCache(QStringLiteral("HistoryGiftItem"),
                                  {vp::SortDescriptor(QStringLiteral("amount"), true)}, {});
    EXPECT_EQ(c->valueForKey(QStringLiteral("giftAmountprint")).toLongLong(), 3000);
    // No cache was built for greetings, so there is nothing to answer with.
    EXPECT_FALSE(c->historyCache().historyItemForCacheFilterPredicate(QStringLiteral("HistoryGreetingItem"), {}));
    EXPECT_TRUE(ContactHistoryCache::isHistoryFieldName(QStringLiteral("greetingSent+01CardNY")));
    EXPECT_TRUE(ContactHistoryCache::isPrintHistoryFieldName(QStringLiteral("greetingSent+01CardNYprint")));
    EXPECT_FALSE(ContactHistoryCache::isHistoryFieldName(QStringLiteral("lastName")));
    // Greeting columns are answered by a function set from outside. This one returns the key it
    // receives, which shows that the "print" ending is taken off before the call.
    ContactHistoryCache::setGreetingColumnResolver([](const ContactXMLItem *, const QString &key) { return QVariant(key); });
    EXPECT_EQ(c->valueForKey(QStringLiteral("greetingSent+01CardNYprint")).toString(),
              QStringLiteral("greetingSent+01CardNY"));
    // The resolver is static and would otherwise still answer in later tests.
    ContactHistoryCache::setGreetingColumnResolver({});
    // The cache is empty afterwards: そうめん does not move up, because the filter had kept it out.
    c->historyCache().deleteHistoryItemFromCache({big});
    EXPECT_FALSE(c->valueForKey(QStringLiteral("giftName")).isValid());
}

TEST_F(ContactRecord, DateAccessorsFollowTheModelVersion)
{
    // Up to version 10 the dates are plain date attributes.
    vp::ManagedObjectContext old(KTCMContactListMigrationManager::managedObjectModelForVersion(10));
    // The context creates the class that belongs to the entity but returns the base type, hence
    // the cast.
    auto *c = dynamic_cast<ContactXMLItem *>(old.insertNewObject(QStringLiteral("ContactXMLItem")));
    ASSERT_TRUE(c);
    c->setDateOfBirth(ref(1500));
    // The old model keeps the date under "dateOfBirth" itself, not under "dateOfBirthData". The
    // accessors have to look at the contact's own model to pick the right attribute.
    EXPECT_EQ(c->primitiveValueForKey(QStringLiteral("dateOfBirth")).toDateTime(), ref(1500));
    EXPECT_EQ(c->dateOfBirth(), ref(1500)) << "fractions kept in the plain form";
    auto *j = dynamic_cast<JointNameItem *>(old.insertNewObject(QStringLiteral("JointNameItem")));
    j->setDateOfBirthAtIndexValue(2, ref(3000));
    EXPECT_EQ(j->primitiveValueForKey(QStringLiteral("dateOfBirth2")).toDateTime(), ref(3000));

    // From version 11 on: seconds, and the no-date value by default.
    ContactXMLItem *n = contact();
    // The same 1.5 seconds as above, now cut to one whole second by the newer storage form.
    n->setDateOfBirth(ref(1500));
    EXPECT_EQ(n->dateOfBirth(), ref(1000));
    vp::ManagedObject *gift = ctx->insertNewObject(QStringLiteral("HistoryGiftItem"));
    EXPECT_EQ(gift->primitiveValueForKey(QStringLiteral("dateData")).toLongLong(), KTCMModel::NoDate);
    auto *e = EventItem::insertInManagedObjectContext(ctx.get());
    EXPECT_FALSE(e->eventStartDate().isValid());
    // Events keep their start date as an archived date object rather than a count of seconds, so
    // the half second survives even in the latest model.
    e->setEventStartDate(ref(2500));
    EXPECT_EQ(e->eventStartDate(), ref(2500)) << "archived dates keep their fraction";
}

} // namespace
