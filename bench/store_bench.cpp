// The object store: opening and saving SQLite stores of 1,000 to 30,000
// objects beside a plain SQLite read of the same rows, a save after one edit,
// a predicate fetch, and to-many relationships grown to 60,000 members.
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/ObjectModel.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <map>
#include <memory>

using namespace vp;

namespace {

// Three places must agree on these attribute names: this model, the keys that fill() sets and the
// column list in BM_PlainSQLiteRead. fill() gives a value to each of the thirteen attributes, so
// the defaults here never reach a saved row.
const char *kModel = R"({
  "name": "BenchBook", "version": 1,
  "entities": [{
    "name": "Contact",
    "attributes": [
      {"name": "lastName", "type": "string"}, {"name": "firstName", "type": "string"},
      {"name": "lastNamePronunciation", "type": "string"}, {"name": "firstNamePronunciation", "type": "string"},
      {"name": "organizationName", "type": "string"}, {"name": "zipCode", "type": "string"},
      {"name": "address", "type": "string"}, {"name": "memo", "type": "string"},
      {"name": "printStatus", "type": "int16", "default": 0}, {"name": "recordNumber", "type": "int32", "default": 0},
      {"name": "dateOfBirthData", "type": "int64"}, {"name": "isFavorite", "type": "bool", "default": false},
      {"name": "imageData", "type": "binary"}
    ]
  }]
})";

std::shared_ptr<const ObjectModel> model()
{
    // Parsed on the first call and shared by every context afterwards, so parsing the JSON does
    // not count towards the timed work of each iteration.
    static auto m = *ObjectModel::fromJson(kModel);
    return m;
}

const char *kFamily[] = {"山田", "鈴木", "佐藤", "高橋", "田中", "伊藤", "渡辺", "中村"};
const char *kReading[] = {"ヤマダ", "スズキ", "サトウ", "タカハシ", "タナカ", "イトウ", "ワタナベ", "ナカムラ"};

// Derives every value from i alone, so two stores of the same size hold the same rows and runs can
// be compared. The moduli set how often values repeat: eight family names, fifty organisations,
// three print states.
void fill(ManagedObject *o, int i)
{
    o->setValueForKey(QString::fromUtf8(kFamily[i % 8]), "lastName");
    o->setValueForKey(QStringLiteral("太郎%1").arg(i), "firstName");
    o->setValueForKey(QString::fromUtf8(kReading[i % 8]), "lastNamePronunciation");
    o->setValueForKey(QStringLiteral("タロウ"), "firstNamePronunciation");
    o->setValueForKey(QStringLiteral("株式会社テスト%1").arg(i % 50), "organizationName");
    // The second part is padded with zeros to four digits. For i = 7 this gives "107-0007"; for i
    // = 12345 it gives "745-2345", since 12345 % 900 is 645 and 12345 % 10000 is 2345.
    o->setValueForKey(QStringLiteral("%1-%2").arg(100 + i % 900).arg(i % 10000, 4, 10, QChar('0')), "zipCode");
    o->setValueForKey(QStringLiteral("東京都千代田区千代田%1-%2").arg(i % 9 + 1).arg(i % 30 + 1), "address");
    o->setValueForKey(QStringLiteral("メモ %1").arg(i), "memo");
    o->setValueForKey(i % 3, "printStatus");
    o->setValueForKey(i, "recordNumber");
    o->setValueForKey(qint64(i) * 86400, "dateOfBirthData");
    o->setValueForKey(i % 7 == 0, "isFavorite");
    // 32 equal bytes, so the blob column is never empty. The char conversion keeps only the low
    // eight bits of i, and the content repeats every 256 objects.
    o->setValueForKey(QByteArray(32, char(i)), "imageData");
}

// One store file per size, made once per run.
QString storeWith(int count)
{
    // Both are static because the benchmark library may call a benchmark function several times
    // while it settles on an iteration count. The files have to survive between those calls and
    // stay until the program ends.
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    auto it = made.find(count);
    if (it != made.end())
        return it->second;
    const QString path = dir.filePath(QStringLiteral("book%1.sqlite").arg(count));
    ManagedObjectContext ctx(model());
    ctx.addStore(StoreType::SQLite, path);
    for (int i = 0; i < count; ++i)
        fill(ctx.insertNewObject("Contact"), i);
    // A failed save ends the program here, so the path is remembered only for a store that was
    // written in full.
    Error error;
    if (!ctx.save(&error))
        qFatal("%s", qPrintable(error.localizedDescription()));
    made[count] = path;
    return path;
}

void BM_StoreOpen(benchmark::State &state)
{
    const QString path = storeWith(int(state.range(0)));
    for (auto _ : state) {
        // Context and store are opened afresh in each iteration, and the context is destroyed at
        // the end of the body, so its teardown is timed as well.
        ManagedObjectContext ctx(model());
        Error error;
        if (!ctx.addStore(StoreType::SQLite, path, {}, &error))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(ctx.registeredObjects().size());
    }
    // Counts objects rather than openings, which gives a rate per object that can be compared
    // across the three sizes and with BM_PlainSQLiteRead.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same rows read with SQLite alone into values.
void BM_PlainSQLiteRead(benchmark::State &state)
{
    const QString path = storeWith(int(state.range(0)));
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *s = nullptr;
        // The loops below read columns by position: 0 is the key, 1 to 8 are text, 9 to 12 are
        // integers and 13 is the blob. Adding or moving a column here means changing those ranges
        // and the row size of 14 too.
        sqlite3_prepare_v2(db,
                           "SELECT _pk, lastName, firstName, lastNamePronunciation, firstNamePronunciation, "
                           "organizationName, zipCode, address, memo, printStatus, recordNumber, dateOfBirthData, "
                           "isFavorite, imageData FROM Contact ORDER BY _pk",
                           -1, &s, nullptr);
        std::vector<std::vector<QVariant>> rows;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Each row becomes fourteen QVariants with their own copies of the text and blob.
            // SQLite's column pointers are valid only until the next step, so the data must be
            // copied before the loop goes on.
            std::vector<QVariant> row(14);
            row[0] = qint64(sqlite3_column_int64(s, 0));
            for (int c = 1; c <= 8; ++c)
                row[size_t(c)] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                                                   sqlite3_column_bytes(s, c));
            for (int c = 9; c <= 12; ++c)
                row[size_t(c)] = qint64(sqlite3_column_int64(s, c));
            row[13] = QByteArray(static_cast<const char *>(sqlite3_column_blob(s, 13)), sqlite3_column_bytes(s, 13));
            rows.push_back(std::move(row));
        }
        // The statement has to be finalized first: sqlite3_close refuses to close a connection
        // that still has open statements.
        sqlite3_finalize(s);
        sqlite3_close(db);
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Writing a whole new store of N objects.
void BM_StoreSaveNew(benchmark::State &state)
{
    QTemporaryDir dir;
    int round = 0;
    for (auto _ : state) {
        // Building the context and filling its objects is kept off the clock, so the save is
        // measured without the cost of insertion.
        state.PauseTiming();
        auto ctx = std::make_unique<ManagedObjectContext>(model());
        // round gives each iteration a file name of its own, so every save writes to a new store
        // and never updates the one before.
        ctx->addStore(StoreType::SQLite, dir.filePath(QStringLiteral("new%1.sqlite").arg(round++)));
        for (int i = 0; i < state.range(0); ++i)
            fill(ctx->insertNewObject("Contact"), i);
        state.ResumeTiming();
        if (!ctx->save())
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SaveAfterEditingOne(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("edit.sqlite");
    // The edits go to a copy, because the 10,000-object file from storeWith() is also used by
    // other benchmarks, which expect its original rows.
    QFile::copy(storeWith(10000), path);
    ManagedObjectContext ctx(model());
    ctx.addStore(StoreType::SQLite, path);
    ManagedObject *one = ctx.fetch("Contact").value(5000);
    int n = 0;
    for (auto _ : state) {
        // The counter makes each memo differ from the last ("edited 0", "edited 1"), so every save
        // has one real change to write.
        one->setValueForKey(QStringLiteral("edited %1").arg(n++), "memo");
        if (!ctx.save())
            state.SkipWithError("save failed");
    }
}

void BM_PredicateFetch(benchmark::State &state)
{
    ManagedObjectContext ctx(model());
    ctx.addStore(StoreType::SQLite, storeWith(10000));
    // With fill()'s values, サトウ falls on i % 8 == 2 and print status 1 on i % 3 == 1. Both hold
    // for i = 10, 34, 58 and so on in steps of 24, which is 417 of the 10,000 contacts to filter
    // out and sort.
    FetchRequest r("Contact", Predicate::format("lastNamePronunciation BEGINSWITH[cd] %@ AND printStatus == %d", {"サ", 1}),
                   {SortDescriptor("firstName", true, SortComparison::LocalizedStandardCompare)});
    for (auto _ : state) {
        auto result = ctx.executeFetchRequest(r);
        benchmark::DoNotOptimize(result->size());
    }
    // Counts the contacts in the store, not the matches, so the rate tells how fast candidates are
    // examined.
    state.SetItemsProcessed(state.iterations() * 10000);
}

// A folder and its items (one-to-many) and a group and its members
// (many-to-many): relationships of tens of thousands of members built one
// member at a time, as importing a large list does.
const char *kGroupModel = R"({
  "name": "BenchGroups", "version": 1,
  "entities": [
    {"name": "Folder", "relationships": [
      {"name": "items", "destination": "Item", "toMany": true, "inverse": "folder"}]},
    {"name": "Group", "relationships": [
      {"name": "members", "destination": "Item", "toMany": true, "inverse": "groups"}]},
    {"name": "Item", "attributes": [{"name": "name", "type": "string"}], "relationships": [
      {"name": "folder", "destination": "Folder", "inverse": "items"},
      {"name": "groups", "destination": "Group", "toMany": true, "inverse": "members"}]}
  ]
})";

// No store is added to the context, so this measures relationship upkeep in memory without any
// file access.
void BM_AddMembersOneByOne(benchmark::State &state)
{
    // The lambda runs once, on the first call. A mistake in the JSON stops the program with the
    // parser's message instead of leaving an empty model to the loop.
    static auto groupModel = [] {
        auto m = ObjectModel::fromJson(kGroupModel);
        if (!m)
            qFatal("%s", qPrintable(m.error().localizedDescription()));
        return *m;
    }();
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto ctx = std::make_unique<ManagedObjectContext>(groupModel);
        ManagedObject *folder = ctx->insertNewObject("Folder");
        ManagedObject *group = ctx->insertNewObject("Group");
        std::vector<ManagedObject *> items;
        items.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            items.push_back(ctx->insertNewObject("Item"));
        state.ResumeTiming();
        for (ManagedObject *item : items) {
            // Both relationships declare an inverse in the model: folder is to-one and groups is
            // to-many, so the pair covers both kinds of inverse for each item.
            folder->addToMany("items", item);
            group->addToMany("members", item);
        }
        benchmark::DoNotOptimize(group->countOfMany("members"));
        // Destroying a context with up to 60,000 items is kept off the clock. Timing is resumed
        // afterwards because the next iteration starts by pausing it again.
        state.PauseTiming();
        ctx.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// The sizes are ten times apart to show how the cost grows: about ten times the time means a
// constant cost per member, while about a hundred times means each addition walks the members
// already there.
BENCHMARK(BM_AddMembersOneByOne)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreOpen)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSQLiteRead)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSaveNew)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterEditingOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PredicateFetch)->Unit(benchmark::kMillisecond);
