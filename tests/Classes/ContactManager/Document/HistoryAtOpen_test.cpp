// Opening a book brings its greeting history up to date: the legacy columns
// roll over with the year, every contact has its greeting entries for each
// category and year, and none of it is an edit or an undo step.
#include "BookTestSupport.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "HistoryItem.h"
#include "Platform/Foundation/Clock.h"
#include "KTCMBookFile.h"

#include <QTimeZone>

namespace {

QString writeBook(const QString &path, int nowYear, int contacts)
{
    vp::ManagedObjectContext ctx(KTCMContactListMigrationManager::latestManagedObjectModel());
    AddressBookFixture::Options o;
    o.contacts = contacts;
    o.legacyHistory = true;
    o.nowYear = nowYear;
    AddressBookFixture::fill(ctx, o);
    ctx.setMetadataValue(QStringLiteral("Version"), 18);
    vp::Error e;
    EXPECT_TRUE(ctx.addStore(vp::StoreType::SQLite, path, {}, &e));
    EXPECT_TRUE(ctx.save(&e)) << e.localizedDescription().toStdString();
    return path;
}

qsizetype greetingEntries(KTCMAddressBook &book)
{
    return book.managedObjectContext()->fetch(QStringLiteral("HistoryGreetingItem")).size();
}

QDateTime newYearsDay(int year) { return QDateTime(QDate(year, 1, 1), QTime(0, 5), QTimeZone("Asia/Tokyo")); }

} // namespace

TEST(HistoryAtOpen, ANewYearRollsTheColumnsOverAndFillsTheEntries)
{
    BookEnvironment env;
    const QString path = writeBook(env.path(QStringLiteral("Book.vrb29")), 2025, 4);
    QMap<QString, QVariant> nowBefore;
    {
        vp::Clock::Override clock(newYearsDay(2025));
        auto book = openBook(path);
        for (ContactXMLItem *c : book->contacts())
            nowBefore.insert(c->uniqueID(), c->toOne(QStringLiteral("historyItem"))->valueForKey(QStringLiteral("rirekiNowMyCardNY")));
    }
    vp::Clock::Override clock(newYearsDay(2026));
    auto book = openBook(path);
    EXPECT_EQ(book->root()->valueForKey(QStringLiteral("nowYear")).toInt(), 2026);
    EXPECT_FALSE(book->file().isEdited());
    EXPECT_FALSE(book->undoManager()->canUndo());
    for (ContactXMLItem *c : book->contacts()) {
        auto *h = dynamic_cast<HistoryItem *>(c->toOne(QStringLiteral("historyItem")));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->rireki(QStringLiteral("rireki1MyCardNY")), nowBefore.value(c->uniqueID()))
            << "last year's marks are one slot back";
        EXPECT_EQ(h->rireki(QStringLiteral("rirekiNextMyCardNY")).toInt(), 1);
        // Every category, from next year back over the years to the oldest
        // entry of the book (2021, which itself is not spread): 2027 .. 2022.
        QSet<QPair<int, QString>> pairs;
        for (const vp::ManagedObject *g : c->toMany(QStringLiteral("historyGreetingItems")))
            if (g->valueForKey(QStringLiteral("year")).toInt() >= 2022)
                pairs.insert({g->valueForKey(QStringLiteral("year")).toInt(),
                              g->toOne(QStringLiteral("historyGreetingCategory"))->valueForKey(QStringLiteral("name")).toString()});
        EXPECT_EQ(pairs.size(), 6 * 6);
        EXPECT_TRUE(pairs.contains({2027, QStringLiteral("CardNY")}));
    }
    // Saved and opened again in the same year: nothing is created.
    ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr));
    const qsizetype entries = greetingEntries(*book);
    auto again = openBook(path);
    EXPECT_EQ(greetingEntries(*again), entries);
    EXPECT_FALSE(again->file().isEdited());
}

TEST(HistoryAtOpen, AClockSetBackKeepsTheYearAndTheMarks)
{
    BookEnvironment env;
    const QString path = writeBook(env.path(QStringLiteral("Book.vrb29")), 2026, 2);
    QVariant now;
    {
        vp::Clock::Override clock(newYearsDay(2026));
        auto book = openBook(path);
        now = book->contacts().first()->toOne(QStringLiteral("historyItem"))->valueForKey(QStringLiteral("rirekiNowMyCardNY"));
    }
    {
        vp::Clock::Override clock(newYearsDay(2024));
        auto book = openBook(path);
        EXPECT_EQ(book->root()->valueForKey(QStringLiteral("nowYear")).toInt(), 2026);
        ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr));
    }
    // The clock put right again: the marks are where they were.
    vp::Clock::Override clock(newYearsDay(2026));
    auto book = openBook(path);
    EXPECT_EQ(book->contacts().first()->toOne(QStringLiteral("historyItem"))->valueForKey(QStringLiteral("rirekiNowMyCardNY")), now);
}

TEST(HistoryAtOpen, ANewContactFromTheBookHasItsGreetingEntries)
{
    BookEnvironment env;
    const QString path = writeBook(env.path(QStringLiteral("Book.vrb29")), 2026, 1);
    vp::Clock::Override clock(newYearsDay(2026));
    auto book = openBook(path);
    ContactXMLItem *c = book->addRecord();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->toMany(QStringLiteral("historyGreetingItems")).size(), 5 * 6) << "the book shows 5 years";
}
