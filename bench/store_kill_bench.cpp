// Saves killed from outside at random moments: a child process renames 300 of
// 3,000 contacts, removes 10 and adds 10, saves in place (or writes the whole
// book as a new file over the old one), and is sent SIGKILL after a random
// delay within the time a save takes. Each trial then opens the book and
// checks that it holds exactly the old content or exactly the new one.
// Counters: trials, kills (the child died before finishing), broken (a book
// that did not open or mixed old and new: must stay 0).
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/ObjectModel.h"
#include "Platform/Store/StoreMigration.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace vp;

namespace {

const char *kModel = R"({
  "name": "KillBook", "version": 1,
  "entities": [{"name": "Contact", "attributes": [{"name": "name", "type": "string"}, {"name": "memo", "type": "string"}]}]
})";

std::shared_ptr<const ObjectModel> model()
{
    static auto m = *ObjectModel::fromJson(kModel);
    return m;
}

std::set<QString> names(const QString &path, bool *opened)
{
    ManagedObjectContext ctx(model());
    *opened = ctx.addStore(StoreType::SQLite, path);
    std::set<QString> out;
    if (*opened)
        for (ManagedObject *o : ctx.fetch("Contact"))
            out.insert(o->valueForKey("name").toString());
    return out;
}

void change(ManagedObjectContext &ctx)
{
    int n = 0;
    for (ManagedObject *o : ctx.fetch("Contact")) {
        if (n < 10)
            ctx.deleteObject(o);
        else if (n < 310)
            o->setValueForKey(o->valueForKey("name").toString() + QStringLiteral("-new"), "name");
        ++n;
    }
    for (int i = 0; i < 10; ++i)
        ctx.insertNewObject("Contact")->setValueForKey(QStringLiteral("added-%1").arg(i), "name");
}

// How the changed book is written: in place, or whole as a new file renamed
// over the old one (Save As onto an existing book, an overwrite after another
// program changed it).
enum class Write { InPlace, Replace };

bool writeBook(ManagedObjectContext &ctx, const QString &path, Write how)
{
    if (how == Write::InPlace)
        return ctx.save();
    return replaceStoreAtomically(ctx, path, StoreType::SQLite, QString());
}

void killedSaves(benchmark::State &state, Write how)
{
    QTemporaryDir dir;
    const QString original = dir.filePath("original.sqlite"), expected = dir.filePath("expected.sqlite");
    {
        ManagedObjectContext ctx(model());
        ctx.addStore(StoreType::SQLite, original);
        for (int i = 0; i < 3000; ++i) {
            ManagedObject *o = ctx.insertNewObject("Contact");
            o->setValueForKey(QStringLiteral("person-%1").arg(i), "name");
            o->setValueForKey(QString(200, QLatin1Char('m')), "memo");
        }
        ctx.save();
    }
    QFile::copy(original, expected);
    qint64 saveNs = 0;
    {
        ManagedObjectContext ctx(model());
        ctx.addStore(StoreType::SQLite, expected);
        change(ctx);
        QElapsedTimer t;
        t.start();
        writeBook(ctx, expected, how);
        saveNs = t.nsecsElapsed();
    }
    bool opened = false;
    const std::set<QString> before = names(original, &opened), after = names(expected, &opened);
    std::mt19937 random(12345);
    std::uniform_int_distribution<qint64> delay(0, saveNs * 3 / 2 / 1000);
    int trials = 0, kills = 0, broken = 0;
    for (auto _ : state) {
        const QString path = dir.filePath("trial.sqlite");
        QFile::remove(path);
        QFile::remove(path + "-journal");
        for (const QString &leftover : QDir(dir.path()).entryList({".trial.sqlite.*"}, QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(leftover));
        QFile::copy(original, path);
        int ready[2];
        if (pipe(ready) != 0)
            break;
        const pid_t pid = fork();
        if (pid == 0) {
            ManagedObjectContext ctx(model());
            ctx.addStore(StoreType::SQLite, path);
            change(ctx);
            (void)!write(ready[1], "r", 1);
            _exit(writeBook(ctx, path, how) ? 0 : 4);
        }
        char c;
        (void)!read(ready[0], &c, 1);
        close(ready[0]);
        close(ready[1]);
        usleep(useconds_t(delay(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ++trials;
        kills += WIFSIGNALED(status);
        const std::set<QString> found = names(path, &opened);
        if (!opened || (found != before && found != after))
            ++broken;
    }
    state.counters["trials"] = trials;
    state.counters["kills"] = kills;
    state.counters["broken"] = broken;
}
void BM_KilledSaves(benchmark::State &state)
{
    killedSaves(state, Write::InPlace);
}
BENCHMARK(BM_KilledSaves)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_KilledReplacingSaves(benchmark::State &state)
{
    killedSaves(state, Write::Replace);
}
BENCHMARK(BM_KilledReplacingSaves)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
