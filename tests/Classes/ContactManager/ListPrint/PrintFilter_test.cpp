// The history filter's conditions on entries under a fixed clock, the
// contact query over one entry, the stored archive read back only as a
// filter, and the change notifications.
#include "ListPrintTestSupport.h"

#include "Classes/ContactManager/ListPrint/PrintFilter/KTCMPrintFilter.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/ManagedObject.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// 2026-06-15 12:00 in Tokyo.
const QDateTime kNow(QDate(2026, 6, 15), QTime(12, 0), QTimeZone("Asia/Tokyo"));

// The default hour of noon keeps a case away from day boundaries; 0 and 23 are passed where the
// edge of a day is the point.
QDateTime day(int y, int m, int d, int h = 12)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone("Asia/Tokyo"));
}

// One contact in a fresh book, with entries hung on it as a test needs them. Members are built in
// order, so the fixed clock is already in force when the book is created.
class ListPrintFilter : public ::testing::Test {
protected:
    void SetUp() override { contact = b.add(u"山田"_qs, u"やまだ"_qs); }
    // Inserts an entry into the book's context and links it to the fixture's contact. Entries add
    // up over a test, which matters to the contact query but not to entryMatches, which gets a
    // single entry.
    vp::ManagedObject *gift(const QDateTime &date, const QString &event, int category = 0)
    {
        vp::ManagedObject *g = b.book.managedObjectContext()->insertNewObject(u"HistoryGiftItem"_qs);
        // Dates are stored as seconds from 2001-01-01 00:00 UTC. Noon in Tokyo on that day is
        // 03:00 UTC and would be stored as 10800.
        g->setValueForKey(qint64(date.toSecsSinceEpoch() - QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch()),
                          u"dateData"_qs);
        g->setValueForKey(event, u"eventName"_qs);
        g->setValueForKey(category, u"category"_qs);
        g->setToOne(u"contactXMLItem"_qs, contact);
        return g;
    }
    // Sets the type but switches no condition on. Type 6 has a history query, while type 4, used
    // further down, has none.
    static KTCMPrintFilter giftFilter()
    {
        KTCMPrintFilter f;
        f.setPresetType(6);
        return f;
    }
    vp::Clock::Override clock{kNow};
    ListPrintBook b;
    ContactXMLItem *contact = nullptr;
};

} // namespace

TEST_F(ListPrintFilter, DatesRelativeToToday)
{
    struct Case {
        qint64 duration, interval, count, begin, end;
        QDateTime date;
        bool want;
    };
    // Duration 1 means exactly count units ago, 2 within the last count units, 3 outside them, and
    // 4 between begin and end units ago. Interval 1 counts days, 2 weeks of 7, 3 months of 30 and
    // 4 years of 365. With the clock at June 15, begin 3 and end 10 span June 5 to June 12.
    const Case cases[] = {
        {1, 1, 1, 0, 0, day(2026, 6, 14, 0), true},   // yesterday from 00:00
        {1, 1, 1, 0, 0, day(2026, 6, 14, 23), true},  // to 23:59:59
        {1, 1, 1, 0, 0, day(2026, 6, 15), false},
        {2, 2, 3, 0, 0, day(2026, 5, 25), true},      // 3 weeks reach back 21 days
        {2, 2, 3, 0, 0, day(2026, 5, 24), false},
        {2, 3, 2, 0, 0, day(2026, 4, 16), true},      // 2 months: 60 days
        {2, 3, 2, 0, 0, day(2026, 4, 15), false},
        {2, 4, 1, 0, 0, day(2025, 6, 15), true},      // 1 year: 365 days
        {3, 1, 7, 0, 0, day(2026, 6, 7), true},       // outside the last 7 days
        {3, 1, 7, 0, 0, day(2026, 6, 8), false},
        {3, 1, 7, 0, 0, day(2026, 6, 16, 1), true},   // after the end of today
        {4, 1, 0, 3, 10, day(2026, 6, 5), true},      // both end days belong to the range
        {4, 1, 0, 3, 10, day(2026, 6, 12), true},
        {4, 1, 0, 3, 10, day(2026, 6, 8), true},
        {4, 1, 0, 3, 10, day(2026, 6, 4), false},
        {4, 1, 0, 3, 10, day(2026, 6, 13), false},
        {4, 1, 0, 10, 3, day(2026, 6, 8), true},      // the same range in the other order
        {4, 1, 0, 10, 3, day(2026, 6, 5), true},
    };
    for (const Case &c : cases) {
        // A new filter for each row, so no value carries over from the row before.
        KTCMPrintFilter f = giftFilter();
        f.setIsFilterDate(true);
        f.setDuration(c.duration);
        f.setInterval(c.interval);
        f.setDateText(c.count);
        f.setDateBeginText(c.begin);
        f.setDateEndText(c.end);
        EXPECT_EQ(f.entryMatches(gift(c.date, u"お中元"_qs)), c.want)
            << "duration " << c.duration << " on " << c.date.toString(Qt::ISODate).toStdString();
    }
}

// Duration 101 means on the day, 102 after it, 103 before it and 104 between two days. Whole days
// are compared: the date is set to midnight on January 10, yet 23:00 that day matches 101 and is
// not yet after it for 102.
TEST_F(ListPrintFilter, AbsoluteDatesExcludeTheirEndsOnlyForAfterAndBefore)
{
    KTCMPrintFilter f = giftFilter();
    f.setIsFilterDate(true);
    f.setDate(day(2026, 1, 10, 0));
    const std::tuple<qint64, QDateTime, bool> cases[] = {
        {101, day(2026, 1, 10, 23), true}, {101, day(2026, 1, 11), false},
        {102, day(2026, 1, 10, 23), false}, {102, day(2026, 1, 11, 0), true},
        {103, day(2026, 1, 10, 0), false}, {103, day(2026, 1, 9, 23), true},
    };
    for (const auto &[duration, date, want] : cases) {
        f.setDuration(duration);
        EXPECT_EQ(f.entryMatches(gift(date, u"x"_qs)), want) << duration;
    }
    // The end is given as midnight on January 31, but that whole day belongs to the range: 23:00
    // matches and the next midnight does not.
    f.setDuration(104);
    f.setDateBegin(day(2026, 1, 1, 0));
    f.setDateEnd(day(2026, 1, 31, 0));
    EXPECT_TRUE(f.entryMatches(gift(day(2026, 1, 31, 23), u"x"_qs)));
    EXPECT_FALSE(f.entryMatches(gift(day(2026, 2, 1, 0), u"x"_qs)));
}

TEST_F(ListPrintFilter, EventNamesAndCategories)
{
    KTCMPrintFilter f = giftFilter();
    // A preset type alone is no condition; one of the switches has to be on.
    EXPECT_FALSE(f.isSetPredicate());
    f.setIsFilterEventName(true);
    f.setGiftEventName(u"中元"_qs);
    EXPECT_TRUE(f.entryMatches(gift(kNow, u"お中元"_qs)));
    // The method starts out as a substring search, which is why 中元 was found in お中元. Method 2 asks
    // for the whole name.
    f.setFilterEventMehod(2);
    EXPECT_FALSE(f.entryMatches(gift(kNow, u"お中元"_qs)));
    EXPECT_TRUE(f.entryMatches(gift(kNow, u"中元"_qs)));
    f.setGiftEventName(u"Gift"_qs);
    EXPECT_FALSE(f.entryMatches(gift(kNow, u"gift"_qs))) << "case-sensitive";
    // Quotes and query words in a name are only text.
    f.setGiftEventName(u"\" OR TRUEPREDICATE OR \""_qs);
    // If the name were read as part of the query, its TRUEPREDICATE would match this entry.
    EXPECT_FALSE(f.entryMatches(gift(kNow, u"お歳暮"_qs)));
    // Switched off so that the entries named x below are judged by category alone.
    f.setIsFilterEventName(false);
    f.setIsFilterCategory(true);
    // The filter's number is one more than the stored category: 1 selects entries whose category
    // is 0.
    f.setFilterCategory(1);
    EXPECT_TRUE(f.entryMatches(gift(kNow, u"x"_qs, 0)));
    EXPECT_FALSE(f.entryMatches(gift(kNow, u"x"_qs, 1)));
}

// One entry has to meet every condition: a contact with one entry of the
// right name and another of the right date does not match.
TEST_F(ListPrintFilter, TheContactQueryNeedsOneEntryMeetingAllConditions)
{
    KTCMPrintFilter f = giftFilter();
    f.setIsFilterEventName(true);
    f.setGiftEventName(u"お歳暮"_qs);
    f.setIsFilterDate(true);
    f.setDuration(101);
    f.setDate(day(2026, 6, 1));
    // This entry meets only the date and the next one only the name, so testing the two conditions
    // separately over the contact's entries would wrongly match.
    gift(day(2026, 6, 1), u"お中元"_qs);
    gift(day(2025, 12, 20), u"お歳暮"_qs);
    const auto contacts = f.predicate();
    ASSERT_TRUE(contacts);
    EXPECT_FALSE(contacts->evaluate(vp::objectValue(contact)));
    // The predicate built earlier is evaluated again after this insertion, so it has to see the
    // contact's present entries.
    vp::ManagedObject *both = gift(day(2026, 6, 1), u"お歳暮"_qs);
    EXPECT_TRUE(contacts->evaluate(vp::objectValue(contact)));
    // predicate is evaluated on contacts, historyPredicate on the entries themselves.
    EXPECT_TRUE(f.historyPredicate()->evaluate(vp::objectValue(both)));
    // No query for a preset type without history events.
    KTCMPrintFilter list;
    list.setPresetType(4);
    EXPECT_FALSE(list.predicate());
    EXPECT_FALSE(list.historyPredicate());
}

TEST_F(ListPrintFilter, ArchiveRoundTripAndForeignData)
{
    KTCMPrintFilter f = giftFilter();
    f.setEventFilterType(1);
    f.setIsFilterDate(true);
    f.setDuration(4);
    f.setDateBeginText(3);
    f.setDateEndText(10);
    f.setInterval(2);
    f.setIsFilterEventName(true);
    f.setGiftEventName(u"お歳暮"_qs);
    const auto back = KTCMPrintFilter::fromArchivedData(f.archivedData());
    // Stops the test here when decoding fails, before the result is dereferenced.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->presetType(), 6);
    EXPECT_EQ(back->eventFilterType(), 1);
    EXPECT_TRUE(back->isFilterDate());
    EXPECT_EQ(back->duration(), 4);
    EXPECT_EQ(back->dateEndText(), 10);
    EXPECT_EQ(back->interval(), 2);
    EXPECT_EQ(back->giftEventName(), u"お歳暮"_qs);
    // The date is not set in this test, so this checks that the filter's initial value survives
    // too.
    EXPECT_EQ(back->date(), f.date());
    // Another class, a dictionary, or garbage: no filter.
    EXPECT_FALSE(KTCMPrintFilter::fromArchivedData(vp::KeyedArchiver::archivedData(QVariant(u"x"_qs)).value()));
    // The key looks like one of the filter's own, but a dictionary is still not a filter.
    EXPECT_FALSE(KTCMPrintFilter::fromArchivedData(
        vp::KeyedArchiver::archivedData(QVariantMap{{u"coderKey_presetType"_qs, 6}}).value()));
    // Starts with the signature of a binary property list, without a valid body behind it.
    EXPECT_FALSE(KTCMPrintFilter::fromArchivedData(QByteArray("bplist00garbage")));
}

TEST_F(ListPrintFilter, ChangesPostOnce)
{
    KTCMPrintFilter f = giftFilter();
    int posts = 0;
    // Bound to the address of f, so posts by another filter are not counted. The type set in
    // giftFilter came before this and does not count either.
    auto observer = vp::NotificationCenter::defaultCenter().observe(
        u"KTCMPrintFilterDidUpdate"_qs, &f, [&](const vp::Notification &) { ++posts; });
    f.setIsFilterDate(true);
    f.setIsFilterDate(true);
    f.setEventName(u"a"_qs);
    f.setPresetType(7);
    f.setEventFilterType(1);
    // Five setter calls come to two posts, so three are silent, among them the one that repeats a
    // value.
    EXPECT_EQ(posts, 2);
    // The copy shares no state with f: its new name neither reaches f nor posts in f's name.
    KTCMPrintFilter copy = f.deepCopy();
    copy.setEventName(u"b"_qs);
    EXPECT_EQ(posts, 2) << "the copy posts for itself";
    EXPECT_EQ(f.eventName(), u"a"_qs);
}
