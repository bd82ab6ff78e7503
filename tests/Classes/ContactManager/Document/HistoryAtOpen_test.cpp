// Opening a book brings its greeting history up to date: the legacy columns
// roll over with the year, and the greeting entries of each category and year
// are made when they are asked for, not at open; none of it is an edit or an
// undo step. A book opened, edited and saved holds what it held when the open
// made every entry, table by table and column by column, apart from the
// empty entries it no longer stores; an open that makes them all reads it
// the same way; and a search over greeting marks finds what it found then.
#include "BookTestSupport.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "HistoryItem.h"
#include "Platform/Foundation/Clock.h"
#include "KTCMBookFile.h"
#include "KTCMBookViewState.h"

#include <QFile>
#include <QTimeZone>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int Year = 2026;

QString writeBook(const QString &path, int nowYear, int contacts)
{
    AddressBookFixture::Options o;
    o.contacts = contacts;
    o.legacyHistory = true;
    o.nowYear = nowYear;
    return writeFixtureBook(path, 18, o);
}

qsizetype greetingEntries(KTCMAddressBook &book)
{
    return book.managedObjectContext()->fetch(QStringLiteral("HistoryGreetingItem")).size();
}

QDateTime newYearsDay(int year) { return QDateTime(QDate(year, 1, 1), QTime(0, 5), QTimeZone("Asia/Tokyo")); }

QDateTime aDayOf(int year) { return QDateTime(QDate(year, 3, 1), QTime(10, 0), QTimeZone("Asia/Tokyo")); }

// Every table's rows as text, one string per row in key order; the greeting
// entries apart, as a sorted list of their contents without their keys.
struct StoredBook {
    std::map<std::string, std::vector<std::string>> tables;
    std::vector<std::string> greetings;
};

StoredBook readStored(const QString &path, bool dropEmptyGreetings)
{
    StoredBook out;
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<std::string> names;
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    for (const std::string &name : names) {
        // The store's own bookkeeping (key counters, save stamps) differs
        // with the number of objects ever made.
        if (name.rfind("_vpstore", 0) == 0 || name.rfind("_vpmetadata", 0) == 0)
            continue;
        const bool greeting = name == "HistoryGreetingItem";
        const std::string sql = greeting ? "SELECT year, sent, recieved, memo, memoRecieved, contactXMLItem, "
                                           "historyGreetingCategory FROM HistoryGreetingItem"
                                         : "SELECT * FROM \"" + name + "\" ORDER BY 1";
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << name;
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
                row += std::string(sqlite3_column_name(s, c)) + "=" + (text ? text : "NULL") + "|";
            }
            if (greeting) {
                const bool empty = sqlite3_column_int(s, 1) == 0 && sqlite3_column_int(s, 2) == 0 &&
                                   sqlite3_column_bytes(s, 3) == 0 && sqlite3_column_bytes(s, 4) == 0;
                if (!(empty && dropEmptyGreetings))
                    out.greetings.push_back(row);
            } else {
                out.tables[name].push_back(row);
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    std::sort(out.greetings.begin(), out.greetings.end());
    return out;
}

// What a book's contacts hold of greetings, as the program reads them: per
// contact, category and year the marks and memos.
std::vector<std::string> greetingsAsRead(KTCMAddressBook &book)
{
    std::vector<std::string> out;
    for (ContactXMLItem *c : book.contacts())
        for (const vp::ManagedObject *g : c->toMany(QStringLiteral("historyGreetingItems"))) {
            const vp::ManagedObject *cat = g->toOne(QStringLiteral("historyGreetingCategory"));
            QStringList parts{c->uniqueID(), cat ? cat->valueForKey(QStringLiteral("name")).toString() : QString()};
            for (const char *key : {"year", "sent", "recieved", "memo", "memoRecieved"})
                parts << g->valueForKey(QString::fromLatin1(key)).toString();
            out.push_back(parts.join(QLatin1Char('|')).toStdString());
        }
    std::sort(out.begin(), out.end());
    return out;
}

// The same edits on either book: marks and memos through the list's greeting
// columns, and a contact's own field.
void edit(KTCMAddressBook &book)
{
    KTCMContactListHistoryDataSource list(book.managedObjectContext());
    const QList<ContactXMLItem *> contacts = book.contacts();
    ASSERT_GE(contacts.size(), 3);
    EXPECT_TRUE(list.setGreetingValue(contacts[0], QStringLiteral("greetingSentCardNY+00"), 1));
    EXPECT_TRUE(list.setGreetingValue(contacts[1], QStringLiteral("greetingReceivedCardNY-01"), 2));
    EXPECT_TRUE(list.setGreetingValue(contacts[2], QStringLiteral("greetingSentCardNYMemo+00"), QStringLiteral("元気です")));
    contacts[1]->setValueForKey(QStringLiteral("囲碁"), QStringLiteral("hobby"));
}

// A written book and a copy of it, opened on a day of the book's year: the
// first brought up to date as the former open did (every contact's greeting
// entries made), the second as it opens now.
struct TwoOpens {
    QString made, onDemand;
    std::unique_ptr<KTCMAddressBook> before, after;
    TwoOpens(BookEnvironment &env, int contacts)
        : made(writeBook(env.path(QStringLiteral("Made.vrb29")), Year, contacts)),
          onDemand(env.path(QStringLiteral("OnDemand.vrb29")))
    {
        EXPECT_TRUE(QFile::copy(made, onDemand));
    }
    void open()
    {
        before = openBook(made);
        after = openBook(onDemand);
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr);
        ASSERT_GT(KTCMHistoryDataManager::updateHistory(before->root(), before->undoManager(), Year), 0);
    }
};

} // namespace

TEST(HistoryAtOpen, ANewYearRollsTheColumnsOverAndFillsTheEntriesWhenAsked)
{
    BookEnvironment env;
    const QString path = writeBook(env.path(QStringLiteral("Book.vrb29")), 2025, 4);
    qsizetype stored = 0;
    {
        vp::ManagedObjectContext ctx(KTCMContactListMigrationManager::latestManagedObjectModel());
        vp::Error e;
        ASSERT_TRUE(ctx.addStore(vp::StoreType::SQLite, path, {}, &e));
        stored = ctx.fetch(QStringLiteral("HistoryGreetingItem")).size();
    }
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
    EXPECT_EQ(greetingEntries(*book), stored) << "the open makes no greeting entry";
    EXPECT_GT(KTCMHistoryDataManager::makeGreetingItemsOfBook(book->managedObjectContext()), 0);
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
        EXPECT_TRUE(pairs.contains({2027, QStringLiteral("年賀状")}));
    }
    // Saved and opened again in the same year: nothing is created, not even
    // when they are asked for again.
    ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr));
    const qsizetype entries = greetingEntries(*book);
    auto again = openBook(path);
    EXPECT_EQ(greetingEntries(*again), entries);
    EXPECT_EQ(KTCMHistoryDataManager::makeGreetingItemsOfBook(again->managedObjectContext()), 0);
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

TEST(HistoryAtOpen, TheSavedBookMatchesTheOneWhoseOpenMadeEveryEntry)
{
    BookEnvironment env;
    TwoOpens books(env, 5);
    const QString &made = books.made, &onDemand = books.onDemand;
    vp::Clock::Override clock(aDayOf(Year));
    books.open();
    for (KTCMAddressBook *book : {books.before.get(), books.after.get()}) {
        edit(*book);
        ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr));
    }
    books.before.reset();
    books.after.reset();
    const StoredBook before = readStored(made, true);
    const StoredBook after = readStored(onDemand, true);
    ASSERT_FALSE(before.tables.empty());
    for (const auto &[name, rows] : before.tables)
        EXPECT_EQ(after.tables.count(name) ? after.tables.at(name) : std::vector<std::string>{}, rows) << name;
    EXPECT_EQ(after.tables.size(), before.tables.size());
    EXPECT_FALSE(before.greetings.empty()) << "the edits and the fixture's marks are stored";
    EXPECT_EQ(after.greetings, before.greetings) << "every entry that holds something is stored alike";
    EXPECT_LT(readStored(onDemand, false).greetings.size(), readStored(made, false).greetings.size())
        << "empty entries are no longer stored";

    // Read back by an open that makes every entry: the same history.
    auto a = openBook(made);
    auto b = openBook(onDemand);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    KTCMHistoryDataManager::updateHistory(a->root(), a->undoManager(), Year);
    KTCMHistoryDataManager::updateHistory(b->root(), b->undoManager(), Year);
    EXPECT_EQ(greetingsAsRead(*b), greetingsAsRead(*a));
}

TEST(HistoryAtOpen, ASearchOnMarksFindsWhatItFoundWhenTheOpenMadeEveryEntry)
{
    BookEnvironment env;
    TwoOpens books(env, 4);
    vp::Clock::Override clock(aDayOf(Year));
    books.open();
    KTCMAddressBook *before = books.before.get(), *after = books.after.get();
    const qsizetype stored = after->managedObjectContext()->fetch(QStringLiteral("HistoryGreetingItem")).size();
    struct Case {
        const char *condition;
        qint64 state;
        const char *category;
    };
    const Case cases[] = {{"$s.sent == %@", 0, "年賀状"}, {"$s.sent == %@", 1, "年賀状"}, {"$s.sent != %@", 1, "年賀状"},
                          {"$s.recieved == %@", 0, "暑中見舞メール"}, {"$s.recieved != %@", 2, "その他"}};
    for (const Case &c : cases)
        for (int year : {Year - 5, Year - 1, Year, Year + 1}) {
            const vp::Predicate query = vp::Predicate::format(
                QStringLiteral("SUBQUERY(historyGreetingItems, $s, $s.year == %@ AND %1 AND "
                               "$s.historyGreetingCategory.name == %@).@count > 0")
                    .arg(QLatin1String(c.condition)),
                {qint64(year), c.state, QString::fromUtf8(c.category)});
            QStringList found[2];
            int k = 0;
            for (KTCMAddressBook *book : {before, after}) {
                book->viewState().setFilterPredicate(query);
                for (const ContactXMLItem *contact : book->arrangedContacts())
                    found[k] << contact->uniqueID();
                ++k;
            }
            EXPECT_EQ(found[1], found[0]) << c.condition << " " << c.state << " " << c.category << " " << year;
        }
    EXPECT_GT(after->managedObjectContext()->fetch(QStringLiteral("HistoryGreetingItem")).size(), stored)
        << "the search made the entries it reads";
    EXPECT_FALSE(after->file().isEdited()) << "entries made for a search are no edit";
    EXPECT_FALSE(after->undoManager()->canUndo());
}
