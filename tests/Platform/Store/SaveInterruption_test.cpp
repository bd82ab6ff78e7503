// Saves cut off at any moment: a child process saves a change to a store and
// is killed (SIGKILL) before its N-th change to the disk, for every N, through
// a VFS that counts the writes, syncs, truncations and deletions; a second
// pass tears the N-th write in half. After each kill the file must open and
// hold exactly the last saved content or exactly the new one.
#include "Person.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace vp;

namespace {

// ---------------------------------------------------------------- the fault VFS

struct Fault {
    int opsLeft = -1; // the process is killed when this reaches zero; -1 never
    bool tear = false; // a write that is hit writes its first half first
};
// Only the child in saveInChild changes this, and after fork it has its own copy. In the test
// process opsLeft stays at -1.
Fault g_fault;
// The default VFS that does the real work. It is null until faultVfsName first runs, and so also
// tells whether the fault VFS is registered.
sqlite3_vfs *g_base = nullptr;

struct FaultFile {
    sqlite3_file base; // first member: SQLite sees a FaultFile as a sqlite3_file
    // Allocated in vOpen at the size the default VFS asks for, and freed in fClose.
    sqlite3_file *real;
};

// Counts one change to the disk; at the chosen one the process dies.
void beforeChange(sqlite3_file *real = nullptr, const void *data = nullptr, int amount = 0, sqlite3_int64 offset = 0)
{
    // With opsLeft 3 the first two calls count down to 2 and 1 and return; the third reaches 0 and
    // goes on to the kill, so two changes have reached the file. A negative count returns before
    // the decrement and so never moves.
    if (g_fault.opsLeft < 0 || --g_fault.opsLeft > 0)
        return;
    // Only fWrite passes a file and data, so a sync, truncation or deletion that is hit just dies.
    // A torn write of 4096 bytes leaves the first 2048 at its offset; one byte cannot be halved.
    // The write goes straight to the real file and is not counted again.
    if (g_fault.tear && real && amount > 1)
        real->pMethods->xWrite(real, data, amount / 2, offset);
    // SIGKILL cannot be caught, so no destructor or SQLite rollback runs. What was already written
    // stays with the operating system: this is the death of a process, not a power cut.
    raise(SIGKILL);
}

sqlite3_file *realOf(sqlite3_file *f)
{
    return reinterpret_cast<FaultFile *>(f)->real;
}

int fClose(sqlite3_file *f)
{
    sqlite3_file *r = realOf(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    sqlite3_free(r);
    return rc;
}
int fRead(sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return realOf(f)->pMethods->xRead(realOf(f), b, n, o); }
int fWrite(sqlite3_file *f, const void *b, int n, sqlite3_int64 o)
{
    // The count comes before the real write, so the change that is hit does not happen, apart from
    // its torn half.
    beforeChange(realOf(f), b, n, o);
    return realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
}
int fTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    beforeChange();
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int fSync(sqlite3_file *f, int flags)
{
    beforeChange();
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fFileSize(sqlite3_file *f, sqlite3_int64 *s) { return realOf(f)->pMethods->xFileSize(realOf(f), s); }
int fLock(sqlite3_file *f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int fUnlock(sqlite3_file *f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int fCheckReserved(sqlite3_file *f, int *out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int fFileControl(sqlite3_file *f, int op, void *arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int fSectorSize(sqlite3_file *f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int fDeviceCharacteristics(sqlite3_file *f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }

// Version 1 offers SQLite neither shared memory nor memory mapping, so page writes cannot go round
// fWrite through a mapped file.
const sqlite3_io_methods g_methods = {
    1, fClose, fRead, fWrite, fTruncate, fSync, fFileSize, fLock, fUnlock, fCheckReserved, fFileControl,
    fSectorSize, fDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int vOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *ff = reinterpret_cast<FaultFile *>(f);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Null until the real
    // open succeeds means fClose does not run on the failure paths, which therefore free the real
    // file themselves.
    ff->base.pMethods = nullptr;
    ff->real = static_cast<sqlite3_file *>(sqlite3_malloc(g_base->szOsFile));
    if (!ff->real)
        return SQLITE_NOMEM;
    std::memset(ff->real, 0, size_t(g_base->szOsFile));
    const int rc = g_base->xOpen(g_base, name, ff->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(ff->real);
        return rc;
    }
    ff->base.pMethods = &g_methods;
    return SQLITE_OK;
}
int vDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    // In SQLite's DELETE journal mode, removing the journal is what commits. A kill just before it
    // leaves a journal that the next open rolls back.
    beforeChange();
    return g_base->xDelete(g_base, name, syncDir);
}
int vAccess(sqlite3_vfs *, const char *n, int f, int *out) { return g_base->xAccess(g_base, n, f, out); }
int vFullPathname(sqlite3_vfs *, const char *n, int size, char *out) { return g_base->xFullPathname(g_base, n, size, out); }
int vRandomness(sqlite3_vfs *, int n, char *out) { return g_base->xRandomness(g_base, n, out); }
int vSleep(sqlite3_vfs *, int us) { return g_base->xSleep(g_base, us); }
int vCurrentTime(sqlite3_vfs *, double *out) { return g_base->xCurrentTime(g_base, out); }

const char *faultVfsName()
{
    // Static because SQLite keeps the pointer after registration. It also starts zeroed, so the
    // fields not set below are null.
    static sqlite3_vfs vfs;
    if (!g_base) {
        g_base = sqlite3_vfs_find(nullptr);
        vfs.iVersion = 1;
        // SQLite allocates this many bytes for each file it opens; the real file's larger state
        // lives in its own block.
        vfs.szOsFile = int(sizeof(FaultFile));
        vfs.mxPathname = g_base->mxPathname;
        vfs.zName = "vp-fault";
        vfs.xOpen = vOpen;
        vfs.xDelete = vDelete;
        vfs.xAccess = vAccess;
        vfs.xFullPathname = vFullPathname;
        vfs.xRandomness = vRandomness;
        vfs.xSleep = vSleep;
        vfs.xCurrentTime = vCurrentTime;
        // The 0 keeps the default VFS the default, so only stores that ask for this one by name
        // are counted.
        sqlite3_vfs_register(&vfs, 0);
    }
    return vfs.zName;
}

// ---------------------------------------------------------------- the book

constexpr int kPeople = 300;

// Reads the saved names through a new context on the default VFS, so it sees what is on disk and
// not objects in memory. Opening also lets SQLite roll back a journal left by a killed child. The
// problem text is written only when the store fails to open. Equal names collapse in the set.
std::set<QString> names(const QString &path, QString *problem)
{
    auto ctx = newContext();
    Error error;
    if (!ctx->addStore(StoreType::SQLite, path, {}, &error)) {
        *problem = error.localizedDescription();
        return {};
    }
    std::set<QString> out;
    for (ManagedObject *o : ctx->fetch("Person"))
        out.insert(dynamic_cast<Person *>(o)->name());
    return out;
}

// The change a child saves: every name renamed, ten people removed and ten added.
void changeBook(ManagedObjectContext &ctx)
{
    // The first ten fetched are deleted, so the result depends on fetch order. The expected book
    // and every trial start from copies of one file and must fetch alike. 300 people become 290
    // renamed and 10 added: still 300, so only the names tell old from new.
    int n = 0;
    for (ManagedObject *o : ctx.fetch("Person")) {
        auto *p = dynamic_cast<Person *>(o);
        if (n++ < 10)
            ctx.deleteObject(p);
        else
            p->setName(p->name().replace(QStringLiteral("old"), QStringLiteral("new")));
    }
    for (int i = 0; i < 10; ++i)
        Person::insertInManagedObjectContext(&ctx)->setName(QStringLiteral("added-%1").arg(i));
}

// Runs the save in a child that dies before its ops-th change to the disk;
// true when the child finished the save instead.
bool saveInChild(const QString &path, int ops, bool tear)
{
    const char *vfs = faultVfsName();
    // Empties the stdio buffers so the child does not inherit pending output that it could write a
    // second time.
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        auto ctx = newContext();
        StoreOptions options;
        options.sqliteVfs = QString::fromLatin1(vfs);
        if (!ctx->addStore(StoreType::SQLite, path, options))
            _exit(3);
        changeBook(*ctx);
        // Armed only after the store is open and the objects changed in memory, so change 1 is the
        // first one made by the save.
        g_fault = {ops, tear};
        // _exit keeps the child from returning into the test, where its copy of the QTemporaryDir
        // would delete the directory the parent still uses. Codes 3 and 4, a failed open and a
        // failed save, both fail the check in the parent.
        _exit(ctx->save() ? 0 : 4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        return false;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return true;
}

class SaveInterruption : public ::testing::TestWithParam<bool> {};

// The parameter chooses whole (false) or torn (true) writes. If a save makes 12 changes, trials 1
// to 12 are killed and trial 13 finishes and ends the loop, so the length of the save need not be
// known.
TEST_P(SaveInterruption, AKillBeforeAnyWriteLeavesTheOldOrTheNewBook)
{
    QTemporaryDir dir;
    const QString original = dir.filePath("original.sqlite");
    std::set<QString> before, after;
    {
        auto ctx = newContext();
        ASSERT_TRUE(ctx->addStore(StoreType::SQLite, original));
        for (int i = 0; i < kPeople; ++i)
            Person::insertInManagedObjectContext(ctx.get())->setName(QStringLiteral("old-%1").arg(i));
        ASSERT_TRUE(ctx->save());
        QString problem;
        before = names(original, &problem);
        // The set holds 300 only if every name was saved and is distinct.
        ASSERT_EQ(before.size(), size_t(kPeople)) << problem.toStdString();
        ASSERT_TRUE(QFile::copy(original, dir.filePath("expected.sqlite")));
        auto expected = newContext();
        ASSERT_TRUE(expected->addStore(StoreType::SQLite, dir.filePath("expected.sqlite")));
        changeBook(*expected);
        ASSERT_TRUE(expected->save());
        after = names(dir.filePath("expected.sqlite"), &problem);
        ASSERT_EQ(after.size(), size_t(kPeople));
    }
    int kills = 0, oldBooks = 0;
    for (int ops = 1; ops < 500; ++ops) {
        const QString path = dir.filePath(QStringLiteral("trial-%1.sqlite").arg(ops));
        ASSERT_TRUE(QFile::copy(original, path));
        const bool finished = saveInChild(path, ops, GetParam());
        QString problem;
        // Must come before the comparisons, since this reopening is the recovery under test.
        const std::set<QString> found = names(path, &problem);
        ASSERT_TRUE(problem.isEmpty()) << "killed before change " << ops << ": " << problem.toStdString();
        ASSERT_TRUE(found == before || found == after)
            << "killed before change " << ops << ": a book of " << found.size() << " names mixing old and new";
        oldBooks += found == before;
        EXPECT_FALSE(QFile::exists(path + "-journal") && finished);
        if (finished) {
            EXPECT_EQ(found, after);
            break;
        }
        ++kills;
        QFile::remove(path);
        QFile::remove(path + "-journal");
    }
    // The save makes several changes to the disk; the early kills keep the old book.
    EXPECT_GT(kills, 3);
    // Together with the final match against the new book, this shows that both outcomes occurred.
    EXPECT_GT(oldBooks, 0);
}

INSTANTIATE_TEST_SUITE_P(WholeAndTornWrites, SaveInterruption, ::testing::Bool());

// Each mode gets a fresh file. Adding the store succeeds; it is the save that must fail, with an
// error that names the mode. With MEMORY or OFF no rollback journal is on disk, so nothing could
// undo a half-written save.
TEST(SQLiteStore, RefusesJournalModesThatLoseAnInterruptedSave)
{
    for (const char *mode : {"MEMORY", "OFF", "WAL"}) {
        QTemporaryDir dir;
        auto ctx = newContext();
        StoreOptions options;
        options.sqliteJournalMode = QString::fromLatin1(mode);
        ASSERT_TRUE(ctx->addStore(StoreType::SQLite, dir.filePath("b.sqlite"), options));
        Person::insertInManagedObjectContext(ctx.get())->setName("x");
        Error error;
        EXPECT_FALSE(ctx->save(&error)) << mode;
        EXPECT_TRUE(error.localizedDescription().contains(QString::fromLatin1(mode))) << mode;
    }
}

} // namespace
