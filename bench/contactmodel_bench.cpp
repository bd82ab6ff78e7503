// The address-book model on its SQLite store: opening and saving books of
// 1,000 to 30,000 generated contacts beside plain SQLite reads (every row the
// store reads when it opens the book, and the contact rows alone, opened the
// way the store opens its file), a save after one edited contact and a
// predicate fetch at each size, and the migration of a 10,000-contact book
// from the oldest and from a middle model version.
//
// Memory counters: heap_MB is what an open book holds on the heap (bytes in
// use after the open minus before, the store load's chunks included), peak_MB
// the highest resident size during the open or migration above what the
// process held before it (the kernel's high-water mark, reset before each run).
#include "BenchResources.h"
#include "../tools/addressbook-fixtures/AddressBookFixture.h"
#include "HeapBytes.h"

#include "ContactXMLItem.h"
#include "KTCMFetch.h"
#include "KTCMModelSupport.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Store/BlockArena.h"
#include "Platform/Store/Predicate.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// A saved book of the version with n contacts, made once per process.
QString bookPath(int version, int n)
{
    setUpResources();
    static std::map<std::pair<int, int>, QString> books;
    auto &path = books[{version, n}];
    if (!path.isEmpty())
        return path;
    path = workDir().filePath(QStringLiteral("Book%1_%2.vrb%3").arg(version).arg(n).arg(version + 11));
    AddressBookFixture::Options o;
    o.contacts = n;
    AddressBookFixture::write(KTCMContactListMigrationManager::managedObjectModelForVersion(version), version, path, o);
    return path;
}

constexpr double MB = 1024.0 * 1024.0;

std::shared_ptr<vp::ManagedObjectContext> open(const QString &path)
{
    KTCMContactListMigrationManager m(path);
    int status = 0;
    return m.migrate(&status);
}

void BM_OpenBook(benchmark::State &state)
{
    const QString path = bookPath(18, int(state.range(0)));
    double heap = 0, peak = 0, chunks = 0, resident = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double rss = startPeak();
        const double before = heapBytes();
        const double chunksBefore = double(vp::BlockArena::heldBytes());
        state.ResumeTiming();
        auto ctx = open(path);
        if (!ctx)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(ctx.get());
        state.PauseTiming();
        heap = heapBytes() - before;
        chunks = double(vp::BlockArena::heldBytes()) - chunksBefore;
        peak = statusBytes("VmHWM") - rss;
        resident = statusBytes("VmRSS") - rss;
        ctx.reset();
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = heap / MB;
    state.counters["chunks_MB"] = chunks / MB; // the part of heap_MB in the load's chunks
    state.counters["peak_MB"] = peak / MB;
    state.counters["resident_MB"] = resident / MB; // resident growth once open
    state.counters["heap_KB_per_contact"] = heap / 1024.0 / double(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every row of every table the store reads when it opens the book (the entity
// tables, the join tables of to-many relationships and the store's own
// tables), each column fetched in its stored type with plain SQLite calls: the
// floor for opening the book.
void BM_PlainSQLiteReadOfBook(benchmark::State &state)
{
    const QString path = bookPath(18, int(state.range(0)));
    qint64 rows = 0;
    qint64 tables = 0;
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        // As the store opens its file: no per-call mutex.
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        std::vector<std::string> names;
        sqlite3_stmt *list = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'", -1,
                           &list, nullptr);
        while (sqlite3_step(list) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(list, 0)));
        sqlite3_finalize(list);
        qint64 bytes = 0;
        rows = 0;
        for (const std::string &name : names) {
            sqlite3_stmt *st = nullptr;
            const std::string sql = "SELECT * FROM \"" + name + "\"";
            sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
            const int columns = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++rows;
                for (int c = 0; c < columns; ++c) {
                    switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER: bytes += sqlite3_column_int64(st, c) & 1; break;
                    case SQLITE_FLOAT: bytes += sqlite3_column_double(st, c) > 0; break;
                    case SQLITE_TEXT:
                        benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                        bytes += sqlite3_column_bytes(st, c);
                        break;
                    case SQLITE_BLOB:
                        benchmark::DoNotOptimize(sqlite3_column_blob(st, c));
                        bytes += sqlite3_column_bytes(st, c);
                        break;
                    default: break;
                    }
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        tables = qint64(names.size());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows"] = double(rows);
    state.counters["tables"] = double(tables);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The contact table alone, for comparison with earlier figures.
void BM_PlainSQLiteReadOfContacts(benchmark::State &state)
{
    const QString path = bookPath(18, int(state.range(0)));
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM \"ContactXMLItem\"", -1, &st, nullptr);
        qint64 bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                bytes += sqlite3_column_bytes(st, c);
        sqlite3_finalize(st);
        sqlite3_close(db);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SaveNewBook(benchmark::State &state)
{
    setUpResources();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = workDir().filePath(QStringLiteral("New%1_%2.vrb29").arg(state.range(0)).arg(round++));
        auto ctx = std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
        AddressBookFixture::Options o;
        o.contacts = int(state.range(0));
        AddressBookFixture::fill(*ctx, o);
        ctx->addStore(vp::StoreType::SQLite, path);
        state.ResumeTiming();
        if (!ctx->save())
            state.SkipWithError("save failed");
        state.PauseTiming();
        ctx.reset();
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SaveAfterOneEdit(benchmark::State &state)
{
    const QString source = bookPath(18, int(state.range(0)));
    const QString path = workDir().filePath(QStringLiteral("Edit%1.vrb29").arg(state.range(0)));
    QFile::remove(path);
    QFile::copy(source, path);
    vp::ManagedObjectContext ctx(KTCMContactListMigrationManager::latestManagedObjectModel());
    ctx.addStore(vp::StoreType::SQLite, path);
    auto *c = KTCMFetch::fetchFirst<ContactXMLItem>(&ctx);
    int n = 0;
    for (auto _ : state) {
        c->setFirstName(QStringLiteral("編集%1").arg(n++));
        if (!ctx.save())
            state.SkipWithError("save failed");
    }
}

void BM_PredicateFetch(benchmark::State &state)
{
    auto ctx = open(bookPath(18, int(state.range(0))));
    const vp::Predicate p = vp::Predicate::format(
        QStringLiteral("lastNamePronunciation BEGINSWITH %@ AND homePostCode BEGINSWITH %@"),
        {QStringLiteral("さ"), QStringLiteral("1")});
    qint64 found = 0;
    for (auto _ : state) {
        auto r = KTCMFetch::fetchAll<ContactXMLItem>(ctx.get(), 0, QString(), {}, p);
        found = r ? r->size() : -1;
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = double(found);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Migration of a 10,000-contact book of model version range(0) (the file is
// copied first: a migration replaces it). migrated_heap_MB is the heap of the
// migrated graph right after the migration; opened_heap_MB that of the
// migrated book saved and opened again; peak_ratio the migration's peak over
// the latter.
void BM_MigrateBook(benchmark::State &state)
{
    const int version = int(state.range(0));
    const int contacts = int(state.range(1));
    const QString source = bookPath(version, contacts);
    const QString path = workDir().filePath(QStringLiteral("Migrating.vrb%1").arg(version + 11));
    double peak = 0, heap = 0, opened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        for (const QString &name : QDir(workDir().path()).entryList({QStringLiteral("Migrating*")}))
            QFile::remove(workDir().filePath(name));
        QFile::copy(source, path);
        const double rss = startPeak();
        const double before = heapBytes();
        state.ResumeTiming();
        auto ctx = open(path);
        if (!ctx)
            state.SkipWithError("migration failed");
        benchmark::DoNotOptimize(ctx.get());
        state.PauseTiming();
        peak = statusBytes("VmHWM") - rss;
        heap = heapBytes() - before;
        if (opened == 0 && ctx) {
            const QString saved = workDir().filePath(QStringLiteral("Migrated%1.vrb29").arg(version));
            QFile::remove(saved);
            ctx->setMetadataValue(QStringLiteral("Version"), 18);
            if (ctx->migrateStore(saved, vp::StoreType::SQLite)) {
                ctx.reset();
                const double start = heapBytes();
                auto reopened = open(saved);
                opened = reopened ? heapBytes() - start : 0;
            }
        }
        ctx.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak / MB;
    state.counters["migrated_heap_MB"] = heap / MB;
    state.counters["opened_heap_MB"] = opened / MB;
    state.counters["peak_ratio"] = opened > 0 ? peak / opened : 0;
    state.SetItemsProcessed(state.iterations() * contacts);
}

} // namespace

BENCHMARK(BM_OpenBook)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSQLiteReadOfBook)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSQLiteReadOfContacts)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveNewBook)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SaveAfterOneEdit)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PredicateFetch)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
// The oldest model version and one in the middle of the chain.
BENCHMARK(BM_MigrateBook)->Args({1, 10000})->Args({9, 10000})->Unit(benchmark::kMillisecond)->Iterations(3);
