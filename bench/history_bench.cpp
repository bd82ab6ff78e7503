// The greeting history of a large book: the first open that gives 10,000
// contacts their greeting entries for 6 categories back to one imported
// greeting of 1991 (about 2 million entries, rows counted), a second open
// that finds everything in place (rows created: 0), that second open against
// the same saved book opened without the greeting pass, the common rows of
// 1,000 selected contacts with 50 gifts each, and reading one greeting
// column for every contact (what the list does for a column after a save).
#include "Classes/ContactManager/History/DataSource/KTCMAbstractHistoryDataSource.h"
#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"

#include "Platform/Store/ManagedObjectContext.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

constexpr int Year = 2025;

struct Book {
    std::unique_ptr<vp::ManagedObjectContext> context =
        std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
    ContactXML *root = nullptr;
    QList<ContactXMLItem *> contacts;
    explicit Book(int n, bool oldGreeting = true)
    {
        root = context->insertNewObject<ContactXML>(QStringLiteral("ContactXML"));
        root->setValueForKey(Year, QStringLiteral("nowYear"));
        KTCMHistoryDataManager::createMasterTables(root);
        for (int i = 0; i < n; ++i) {
            auto *c = context->insertNewObject<ContactXMLItem>(QStringLiteral("ContactXMLItem"));
            c->setValueForKey(QStringLiteral("連絡先%1").arg(i), QStringLiteral("lastName"));
            contacts << c;
        }
        if (oldGreeting && !contacts.isEmpty()) {
            vp::ManagedObject *e = context->insertNewObject(QStringLiteral("HistoryGreetingItem"));
            e->setValueForKey(1991, QStringLiteral("year"));
            e->setToOne(QStringLiteral("historyGreetingCategory"),
                        KTCMHistoryDataManager::greetingCategories(context.get()).first());
            e->setToOne(QStringLiteral("contactXMLItem"), contacts.first());
        }
        context->processPendingChanges();
    }
};

void BM_FirstOpenFillsGreetingEntries(benchmark::State &state)
{
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto book = std::make_unique<Book>(int(state.range(0)));
        state.ResumeTiming();
        rows = KTCMHistoryDataManager::updateHistory(book->root, nullptr, Year);
        state.PauseTiming();
        book.reset();
        state.ResumeTiming();
    }
    state.counters["rows_created"] = double(rows);
}
BENCHMARK(BM_FirstOpenFillsGreetingEntries)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReopenFindsEverything(benchmark::State &state)
{
    Book book(int(state.range(0)));
    KTCMHistoryDataManager::updateHistory(book.root, nullptr, Year);
    qint64 rows = 0;
    for (auto _ : state)
        rows = KTCMHistoryDataManager::updateHistory(book.root, nullptr, Year);
    state.counters["rows_created"] = double(rows);
}
BENCHMARK(BM_ReopenFindsEverything)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A book of n contacts with all its greeting entries, saved once to a file.
struct SavedBook {
    QTemporaryDir dir;
    QString path;
    explicit SavedBook(int n)
    {
        Book book(n);
        KTCMHistoryDataManager::updateHistory(book.root, nullptr, Year);
        path = dir.filePath(QStringLiteral("book.vrb29"));
        vp::Error error;
        if (!book.context->addStore(vp::StoreType::SQLite, path, {}, &error) || !book.context->save(&error))
            qFatal("The benchmark book could not be saved: %s", qPrintable(error.localizedDescription()));
    }
};

const SavedBook &savedBook(int n)
{
    static std::map<int, std::unique_ptr<SavedBook>> books;
    auto &book = books[n];
    if (!book)
        book = std::make_unique<SavedBook>(n);
    return *book;
}

// Opening the saved book (its whole graph read from the file), with the
// greeting pass of every open after it (second argument 1) or without it
// (0): the pass must find everything in place in one scan of the entries.
void BM_OpenSavedBook(benchmark::State &state)
{
    const SavedBook &saved = savedBook(int(state.range(0)));
    const bool withHistory = state.range(1) != 0;
    double openMs = 0, historyMs = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto context =
            std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        vp::Error error;
        if (!context->addStore(vp::StoreType::SQLite, saved.path, {}, &error)) {
            state.SkipWithError(qPrintable(error.localizedDescription()));
            break;
        }
        openMs += double(timer.nsecsElapsed()) / 1e6;
        if (withHistory) {
            timer.restart();
            rows += KTCMHistoryDataManager::updateHistory(KTCMHistoryDataManager::rootOf(context.get()), nullptr, Year);
            historyMs += double(timer.nsecsElapsed()) / 1e6;
        }
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["open_ms"] = openMs / n;
    if (withHistory) {
        state.counters["history_ms"] = historyMs / n;
        state.counters["history_over_open_pct"] = openMs > 0 ? 100.0 * historyMs / openMs : 0;
        state.counters["rows_created"] = double(rows);
    }
}
BENCHMARK(BM_OpenSavedBook)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildProxies(benchmark::State &state)
{
    Book book(int(state.range(0)), false);
    for (ContactXMLItem *c : book.contacts)
        for (int g = 0; g < 50; ++g) {
            vp::ManagedObject *gift = KTCMHistoryItemUtil::newItem(QStringLiteral("HistoryGiftItem"), c);
            KTCMHistoryItemUtil::setValue(gift, QStringLiteral("date"), QDateTime(QDate(2024, 1, 1).addDays(g), QTime(9, 0)));
            KTCMHistoryItemUtil::setValue(gift, QStringLiteral("amount"), 1000 + g);
        }
    auto ds = KTCMAbstractHistoryDataSource::create(2);
    ds->setContactXMLItemController(book.context.get(), [&] { return book.contacts; });
    qsizetype rows = 0;
    for (auto _ : state)
        rows = ds->buildProxies().size();
    state.counters["common_rows"] = double(rows);
}
BENCHMARK(BM_BuildProxies)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_GreetingColumnForEveryContact(benchmark::State &state)
{
    Book book(int(state.range(0)), false);
    KTCMHistoryDataManager::updateHistory(book.root, nullptr, Year);
    KTCMContactListHistoryDataSource source(book.context.get());
    for (auto _ : state) {
        int sent = 0;
        for (const ContactXMLItem *c : book.contacts)
            sent += source.greetingValue(c, QStringLiteral("greetingSentCardNY+00")).toInt();
        benchmark::DoNotOptimize(sent);
    }
}
BENCHMARK(BM_GreetingColumnForEveryContact)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
