// Greeting entries made on demand: a book opened, edited and saved holds what
// it held when the open made every contact's entries, table by table and
// column by column, apart from the empty entries it no longer stores; a
// program that makes them all at open reads the book the same way; and a
// search over greeting marks finds contacts without a made entry as if they
// had an empty one, as it did when the open made them.
#include "BookTestSupport.h"

#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/Clock.h"

#include <QFile>
#include <QTimeZone>

#include <sqlite3.h>

#include <map>

namespace {

constexpr int Year = 2026;

QString writeBook(const QString &path, int contacts)
{
    vp::ManagedObjectContext ctx(KTCMContactListMigrationManager::latestManagedObjectModel());
    AddressBookFixture::Options o;
    o.contacts = contacts;
    o.legacyHistory = true;
    o.nowYear = Year;
    AddressBookFixture::fill(ctx, o);
    ctx.setMetadataValue(QStringLiteral("Version"), 18);
    vp::Error e;
    EXPECT_TRUE(ctx.addStore(vp::StoreType::SQLite, path, {}, &e));
    EXPECT_TRUE(ctx.save(&e)) << e.localizedDescription().toStdString();
    return path;
}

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

} // namespace

TEST(GreetingEntriesOnDemand, TheSavedBookMatchesTheOneWhoseOpenMadeEveryEntry)
{
    BookEnvironment env;
    const QString made = writeBook(env.path(QStringLiteral("Made.vrb29")), 5);
    const QString onDemand = env.path(QStringLiteral("OnDemand.vrb29"));
    ASSERT_TRUE(QFile::copy(made, onDemand));
    vp::Clock::Override clock(aDayOf(Year));
    {
        // The former open: every contact's entries at once.
        auto book = openBook(made);
        ASSERT_NE(book, nullptr);
        ASSERT_GT(KTCMHistoryDataManager::updateHistory(book->root(), book->undoManager(), Year), 0);
        edit(*book);
        ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr));
    }
    {
        auto book = openBook(onDemand);
        ASSERT_NE(book, nullptr);
        edit(*book);
        ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr));
    }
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

TEST(GreetingEntriesOnDemand, ASearchOnMarksFindsWhatItFoundWhenTheOpenMadeEveryEntry)
{
    BookEnvironment env;
    const QString made = writeBook(env.path(QStringLiteral("Made.vrb29")), 4);
    const QString onDemand = env.path(QStringLiteral("OnDemand.vrb29"));
    ASSERT_TRUE(QFile::copy(made, onDemand));
    vp::Clock::Override clock(aDayOf(Year));
    auto before = openBook(made);
    auto after = openBook(onDemand);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    KTCMHistoryDataManager::updateHistory(before->root(), before->undoManager(), Year);
    const qsizetype stored = after->managedObjectContext()->fetch(QStringLiteral("HistoryGreetingItem")).size();
    struct Case {
        const char *condition;
        qint64 state;
        const char *category;
    };
    const Case cases[] = {{"$s.sent == %@", 0, "CardNY"}, {"$s.sent == %@", 1, "CardNY"}, {"$s.sent != %@", 1, "CardNY"},
                          {"$s.recieved == %@", 0, "MailHS"}, {"$s.recieved != %@", 2, "CardETC"}};
    for (const Case &c : cases)
        for (int year : {Year - 5, Year - 1, Year, Year + 1}) {
            const vp::Predicate query = vp::Predicate::format(
                QStringLiteral("SUBQUERY(historyGreetingItems, $s, $s.year == %@ AND %1 AND "
                               "$s.historyGreetingCategory.name == %@).@count > 0")
                    .arg(QLatin1String(c.condition)),
                {qint64(year), c.state, QString::fromLatin1(c.category)});
            QStringList found[2];
            int k = 0;
            for (KTCMAddressBook *book : {before.get(), after.get()}) {
                book->setFilterPredicate(query);
                for (const ContactXMLItem *contact : book->arrangedContacts())
                    found[k] << contact->uniqueID();
                ++k;
            }
            EXPECT_EQ(found[1], found[0]) << c.condition << " " << c.state << " " << c.category << " " << year;
        }
    EXPECT_GT(after->managedObjectContext()->fetch(QStringLiteral("HistoryGreetingItem")).size(), stored)
        << "the search made the entries it reads";
    EXPECT_FALSE(after->isDocumentEdited()) << "entries made for a search are no edit";
    EXPECT_FALSE(after->undoManager()->canUndo());
}
