// Region allocation of loaded objects: blocks of a load lie in sequence in
// chunks that are given back when their last block goes, on any thread;
// what the arena does not take comes from malloc; and a book's objects, read
// from either store, edited, rolled back, undone, deleted or handed to
// another context, give back every chunk once they are gone.
#include "Person.h"
#include "JobBase.h"

#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/BlockArena.h"
#include "ContextAccess.h"
#include "Platform/Store/InPlaceMigration.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <thread>
#include <vector>

using namespace vp;

namespace {

std::uintptr_t address(const void *p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

// Two blocks share a chunk exactly when this quotient is equal, which holds only if chunks start
// at multiples of ChunkSize. The result is a number to compare, not an address to use.
std::uintptr_t chunkOf(const void *p)
{
    return address(p) / BlockArena::ChunkSize;
}

void *allocate(std::size_t bytes, std::size_t alignment = 8, BlockArena::Lane lane = BlockArena::AttributeLane)
{
    return BlockArena::allocate(bytes, alignment, lane);
}

// The scope ends on return while the blocks live on, so later allocations of the caller do not
// land in the arena. The caller owns the blocks and has to free each one with the same size it
// passed here.
std::vector<void *> placeBlocks(BlockArena &arena, int n, std::size_t bytes)
{
    const BlockArena::Scope scope(&arena);
    std::vector<void *> blocks;
    for (int i = 0; i < n; ++i)
        blocks.push_back(allocate(bytes));
    return blocks;
}

// With the two jobs that SetUp gives each person, a book holds 3 × 3000 = 9000 objects.
constexpr int People = 3000;

} // namespace

TEST(BlockArena, BlocksLieInSequenceAndEachChunkGoesWithItsLastBlock)
{
    // The count covers the whole process, not one arena, so every test compares against what was
    // held when it began instead of against zero.
    const std::size_t before = BlockArena::heldBytes();
    std::vector<void *> blocks;
    {
        // The arena is gone before any block is freed. That matters: while an arena lives, the
        // chunk it is filling stays even when empty, so the count after the last free would not
        // return to its start.
        BlockArena arena;
        blocks = placeBlocks(arena, 5000, 40); // about three chunks
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_TRUE(BlockArena::inChunk(blocks[i]));
        // Only neighbours in one chunk can be compared, since the next chunk may lie at any
        // address. A distance of exactly 40 shows that nothing is stored between the blocks.
        if (i > 0 && chunkOf(blocks[i]) == chunkOf(blocks[i - 1])) {
            EXPECT_EQ(address(blocks[i]) - address(blocks[i - 1]), 40u);
        }
    }
    const std::uintptr_t first = chunkOf(blocks.front());
    std::set<std::uintptr_t> chunks;
    for (void *b : blocks)
        chunks.insert(chunkOf(b));
    // 5000 blocks of 40 bytes make 200000 bytes. The set counts the chunks really touched, and the
    // held bytes have to equal that many whole chunks, so a partly filled last chunk counts in
    // full.
    EXPECT_EQ(chunks.size(), 4u);
    const std::size_t held = BlockArena::heldBytes() - before;
    EXPECT_EQ(held, chunks.size() * BlockArena::ChunkSize);

    // The blocks of the first chunk go (in another order than made): the
    // chunk goes with the last of them, and only it.
    std::vector<void *> rest;
    std::vector<void *> firstChunk;
    for (void *b : blocks)
        (chunkOf(b) == first ? firstChunk : rest).push_back(b);
    // A fixed seed repeats the same order on each run of a build, so a failure can be reproduced.
    std::shuffle(firstChunk.begin(), firstChunk.end(), std::mt19937(7));
    // All but one block go here. Writing the bound as i + 1 < size() avoids size() - 1, which
    // would wrap around for an empty vector. The one block left must keep the whole chunk, so the
    // held count may not move yet.
    for (size_t i = 0; i + 1 < firstChunk.size(); ++i)
        BlockArena::deallocate(firstChunk[i], 40);
    EXPECT_EQ(BlockArena::heldBytes() - before, held);
    BlockArena::deallocate(firstChunk.back(), 40);
    EXPECT_EQ(BlockArena::heldBytes() - before, held - BlockArena::ChunkSize);

    std::shuffle(rest.begin(), rest.end(), std::mt19937(11));
    for (void *b : rest)
        BlockArena::deallocate(b, 40);
    EXPECT_EQ(BlockArena::heldBytes(), before);
}

// The opposite of the test above: here the arena is alive throughout. Its current chunk survives
// losing its only block, because more blocks are still to be placed in it.
TEST(BlockArena, TheChunkBeingFilledStaysWhileItsBlocksComeAndGo)
{
    const std::size_t before = BlockArena::heldBytes();
    {
        BlockArena arena;
        const BlockArena::Scope scope(&arena);
        void *a = allocate(64);
        BlockArena::deallocate(a, 64);
        EXPECT_EQ(BlockArena::heldBytes() - before, BlockArena::ChunkSize);
        // The next block goes after the freed one in the same chunk, as the fill position only
        // moves forward. Pointer a is used from here on as a number only, never read through.
        void *b = allocate(64);
        EXPECT_EQ(chunkOf(b), chunkOf(a));
        EXPECT_GT(address(b), address(a)); // freed room is not reused
        // Another lane: a chunk of its own, filled in sequence too.
        void *c = allocate(64, 8, BlockArena::ObjectLane);
        void *d = allocate(64, 8, BlockArena::ObjectLane);
        void *e = allocate(64);
        EXPECT_NE(chunkOf(c), chunkOf(a));
        EXPECT_EQ(address(d) - address(c), 64u);
        // Block e follows b directly although c and d were made in between: each lane keeps its
        // own chunk and its own fill position, which makes two chunks held in all.
        EXPECT_EQ(address(e) - address(b), 64u);
        EXPECT_EQ(BlockArena::heldBytes() - before, 2 * BlockArena::ChunkSize);
        // Freeing these empties both chunks, yet they go only when the arena ends with the
        // enclosing block. The scope, declared after the arena, closes before it.
        for (void *p : {b, c, d, e})
            BlockArena::deallocate(p, 64);
    }
    EXPECT_EQ(BlockArena::heldBytes(), before);
}

TEST(BlockArena, WhatTheArenaDoesNotTakeComesFromMalloc)
{
    const std::size_t before = BlockArena::heldBytes();
    void *outside = allocate(64);
    EXPECT_FALSE(BlockArena::inChunk(outside));
    BlockArena arena;
    std::vector<void *> placed, malloced{outside};
    {
        const BlockArena::Scope scope(&arena);
        // Alignment and size are independent here. Counted from the first block, the three lie at
        // 0, 24 and 32: the 8-byte block needs no gap at 24, and 24 + 8 = 32 is already a multiple
        // of 16 for the third.
        placed.push_back(allocate(24, 16));
        EXPECT_EQ(address(placed.back()) % 16, 0u);
        placed.push_back(allocate(8, 8));
        placed.push_back(allocate(24, 16));
        EXPECT_EQ(address(placed.back()) % 16, 0u);
        EXPECT_EQ(address(placed[1]) - address(placed[0]), 24u);
        // One byte over the limit is enough to pass the arena by, even with a scope open.
        malloced.push_back(allocate(BlockArena::LargestBlock + 1));
        {
            // A null scope switches the arena off for a stretch. When it closes, the scope around
            // it takes effect again, so scopes nest and have to close in reverse order.
            const BlockArena::Scope none(nullptr);
            malloced.push_back(allocate(64));
        }
        placed.push_back(allocate(64)); // the outer scope again
    }
    malloced.push_back(allocate(64)); // scope closed
    for (void *p : placed)
        EXPECT_TRUE(BlockArena::inChunk(p));
    for (void *p : malloced)
        EXPECT_FALSE(BlockArena::inChunk(p));
    // Both kinds go back through the same call (the sizes as allocated).
    BlockArena::deallocate(placed[0], 24);
    BlockArena::deallocate(placed[1], 8);
    BlockArena::deallocate(placed[2], 24);
    BlockArena::deallocate(placed[3], 64);
    BlockArena::deallocate(malloced[0], 64);
    BlockArena::deallocate(malloced[1], BlockArena::LargestBlock + 1);
    BlockArena::deallocate(malloced[2], 64);
    BlockArena::deallocate(malloced[3], 64);
    // All blocks are freed, but the arena is declared at the level of the test body and still
    // lives, so the one chunk it was filling stays counted.
    EXPECT_EQ(BlockArena::heldBytes() - before, BlockArena::ChunkSize); // the arena's own
}

TEST(BlockArena, BlocksMadeOnOneThreadAreFreedOnOthers)
{
    const std::size_t before = BlockArena::heldBytes();
    constexpr int Threads = 4;
    // Sized before the threads start, so no element moves while they run. Each maker writes only
    // the element of its own number, which is why no lock is needed.
    std::vector<std::vector<void *>> made(Threads);
    {
        // Arenas on several threads at once get chunks of their own.
        std::vector<std::thread> makers;
        // The lambda takes t by value, as the loop changes it while earlier threads may still be
        // starting.
        for (int t = 0; t < Threads; ++t)
            makers.emplace_back([&made, t] {
                BlockArena arena;
                made[size_t(t)] = placeBlocks(arena, 20000, 48);
            });
        for (auto &m : makers)
            m.join();
    }
    // The first maker's chunks are compared with those of the other three. Nothing has been freed
    // yet, so an equal chunk number would mean real sharing and not an address used again.
    for (int t = 1; t < Threads; ++t)
        for (void *b : made[size_t(t)])
            ASSERT_TRUE(std::none_of(made[0].begin(), made[0].end(), [&](void *a) { return chunkOf(a) == chunkOf(b); }));
    // Each thread frees every fourth block of every maker, all at once.
    std::vector<std::thread> freers;
    // Thread t frees the indexes t, t + 4, t + 8 and so on: thread 1 takes 1, 5, 9. The four
    // series cover every index once, so no block is freed twice, and neighbours in one chunk are
    // given up by different threads at the same time.
    for (int t = 0; t < Threads; ++t)
        freers.emplace_back([&made, t] {
            for (const auto &blocks : made)
                for (size_t i = size_t(t); i < blocks.size(); i += Threads)
                    BlockArena::deallocate(blocks[i], 48);
        });
    for (auto &f : freers)
        f.join();
    EXPECT_EQ(BlockArena::heldBytes(), before);
}

// Each test starts from a book that SetUp wrote to a fresh directory and closed again, so what it
// opens comes from the file and not from objects still in memory. The parameter picks the store,
// and with it the file name.
class LoadedBook : public ::testing::TestWithParam<StoreType> {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(GetParam() == StoreType::SQLite ? "book.sqlite" : "book.bin"); }

    void SetUp() override
    {
        auto ctx = newContext();
        ASSERT_TRUE(ctx->addStore(GetParam(), path()));
        for (int i = 0; i < People; ++i) {
            Person *p = Person::insertInManagedObjectContext(ctx.get());
            p->setName(QStringLiteral("人 %1").arg(i));
            p->setAgeValue(i % 90);
            for (int j = 0; j < 2; ++j) {
                auto *job = JobBase::insertInManagedObjectContext(ctx.get());
                job->setTitle(QStringLiteral("job %1.%2").arg(i).arg(j));
                // Inserting at the front puts the second job before the first: person 5 ends up
                // with "job 5.1", "job 5.0".
                p->insertObjectInJobsAtIndex(job, 0);
            }
        }
        ASSERT_TRUE(ctx->save());
    }

    // The failure is only recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. The context is returned even when the store did not open, and the caller's
    // own size checks then fail.
    std::unique_ptr<ManagedObjectContext> open()
    {
        auto ctx = newContext();
        Error error;
        EXPECT_TRUE(ctx->addStore(GetParam(), path(), {}, &error)) << error.localizedDescription().toStdString();
        return ctx;
    }
};

TEST_P(LoadedBook, ObjectsLieInTheLoadsChunksInLoadOrderAndGiveThemBack)
{
    const std::size_t before = BlockArena::heldBytes();
    {
        auto ctx = open();
        EXPECT_GT(BlockArena::heldBytes(), before);
        const QList<ManagedObject *> people = ctx->fetch("Person");
        ASSERT_EQ(people.size(), People);
        // One entity's objects in load order, chunk after chunk (a chunk
        // given back earlier may come again at any address).
        std::set<std::uintptr_t> chunks;
        for (qsizetype i = 0; i < people.size(); ++i) {
            EXPECT_TRUE(BlockArena::inChunk(people[i]));
            chunks.insert(chunkOf(people[i]));
            if (i > 0 && chunkOf(people[i]) == chunkOf(people[i - 1])) {
                // The step is the object's size rounded up to a multiple of 16: 100 would become
                // 112, as 115 / 16 = 7 and 7 × 16 = 112. An exact match also shows that no
                // attribute block lies between two people.
                EXPECT_EQ(address(people[i]) - address(people[i - 1]), (sizeof(Person) + 15) / 16 * 16);
            }
        }
        EXPECT_LE(chunks.size(), People * sizeof(Person) / (BlockArena::ChunkSize - 64) + 2);
        // Objects made after the load come from malloc.
        ManagedObject *fresh = Person::insertInManagedObjectContext(ctx.get());
        EXPECT_FALSE(BlockArena::inChunk(fresh));
    }
    // This relies on there being no QCoreApplication in the test: with one, a closed context may
    // leave objects waiting for later turns of the event loop, and their chunks would still be
    // held here.
    EXPECT_EQ(BlockArena::heldBytes(), before);
}

TEST_P(LoadedBook, BlocksReplacedTogetherFreeWholeChunks)
{
    auto ctx = open();
    const QList<ManagedObject *> people = ctx->fetch("Person");
    const std::size_t loaded = BlockArena::heldBytes();
    // Every person's attribute block grows into a new one from malloc: the
    // chunks that held only those blocks go, the objects' chunks stay.
    for (ManagedObject *p : people) {
        static_cast<Person *>(p)->setPhoto(QByteArray(8, 'x'));
        static_cast<Person *>(p)->setEmail(QStringLiteral("a@example.invalid"));
    }
    // At least one whole chunk must be gone. It is written as a sum because the counts are
    // unsigned, and a difference would wrap around if the held bytes had grown.
    EXPECT_LE(BlockArena::heldBytes() + BlockArena::ChunkSize, loaded);
    for (ManagedObject *p : people)
        EXPECT_TRUE(BlockArena::inChunk(p));
}

TEST_P(LoadedBook, EditsRollbackUndoAndDeletionMixBlocksOfBothKinds)
{
    const std::size_t before = BlockArena::heldBytes();
    int deleted = 0;
    {
        auto ctx = open();
        UndoManager undo;
        ctx->setUndoManager(&undo);
        QList<ManagedObject *> people = ctx->fetch("Person", {}, {SortDescriptor("age", true)});
        ASSERT_EQ(people.size(), People);
        // Values that grow the loaded blocks (a new block from malloc), that
        // replace one in place, relationships changed and objects deleted.
        for (qsizetype i = 0; i < people.size(); i += 3) {
            auto *p = static_cast<Person *>(people[i]);
            p->setEmail(QStringLiteral("p%1@example.invalid").arg(i));
            p->setPhoto(QByteArray(100, char(i)));
            p->setName(p->name() + QStringLiteral("!"));
        }
        // Closes the first round of edits as an undo group of its own. Without it the single undo
        // below would take back both rounds, and the e-mail checked after the rollback would never
        // have been saved.
        undo.processEndOfEvent();
        for (qsizetype i = 1; i < people.size(); i += 5) {
            auto *p = static_cast<Person *>(people[i]);
            // The list is fetched before the removal, so its first entry still names the job that
            // was taken out and is deleted below.
            auto jobs = p->jobs();
            p->removeObjectFromJobsAtIndex(0);
            p->insertObjectInJobsAtIndex(JobBase::insertInManagedObjectContext(ctx.get()), 0);
            ctx->deleteObject(jobs.first());
        }
        undo.processEndOfEvent();
        // Only the job swaps are undone, so each person has the two original jobs again. The first
        // round stays as unsaved changes, which the save then writes.
        undo.undo();
        EXPECT_TRUE(ctx->hasChanges());
        ASSERT_TRUE(ctx->save());
        for (qsizetype i = 2; i < people.size(); i += 7)
            ctx->deleteObject(people[i]);
        static_cast<Person *>(people[0])->setEmail(QStringLiteral("changed"));
        ctx->rollback();
        EXPECT_EQ(static_cast<Person *>(people[0])->email(), QStringLiteral("p0@example.invalid"));
        // Indexes 4, 11, 18 and so on up to 2993 make 428 deletions, so 2572 people and 5144 jobs
        // are expected when the book is read back.
        for (qsizetype i = 4; i < people.size(); i += 7, ++deleted)
            ctx->deleteObject(people[i]); // with its jobs
        ASSERT_TRUE(ctx->save());
        // The undo manager is declared after the context and so is destroyed first. Detaching it
        // here keeps the context from going away with a pointer to a manager that no longer
        // exists.
        ctx->setUndoManager(nullptr);
    }
    EXPECT_EQ(BlockArena::heldBytes(), before);
    // What was saved reads back.
    auto ctx = open();
    const QList<ManagedObject *> people = ctx->fetch("Person", {}, {SortDescriptor("age", true)});
    EXPECT_EQ(people.size(), People - deleted);
    EXPECT_EQ(ctx->fetch("Job").size(), 2 * (People - deleted));
}

TEST_P(LoadedBook, ObjectsOutliveTheContextThatLoadedThem)
{
    const std::size_t before = BlockArena::heldBytes();
    std::vector<std::unique_ptr<ManagedObject>> taken;
    {
        auto ctx = open();
        taken = ContextAccess::takeObjects(*ctx, testModel());
        ASSERT_EQ(taken.size(), size_t(3 * People));
        // One of them goes on in another context, the others alone.
        auto other = newContext();
        // Read before the object is handed over, because the pointer in the list may no longer
        // hold it afterwards.
        const EntityDescription *entity = taken.front()->entity();
        ContextAccess::adoptInserted(*other, std::move(taken.front()), entity);
        // Drops the slot of the object handed over, so the list keeps just the objects that belong
        // to no context and can be checked one by one below.
        taken.erase(taken.begin());
        ctx.reset();
        EXPECT_GT(BlockArena::heldBytes(), before);
        EXPECT_EQ(other->insertedObjects().size(), 1);
    }
    // Both contexts are gone by now; the objects in the list alone keep their chunks.
    EXPECT_GT(BlockArena::heldBytes(), before);
    for (const auto &o : taken)
        EXPECT_TRUE(BlockArena::inChunk(o.get()));
    taken.clear();
    EXPECT_EQ(BlockArena::heldBytes(), before);
}

TEST_P(LoadedBook, AFailedLoadGivesBackItsChunks)
{
    const std::size_t before = BlockArena::heldBytes();
    {
        // A file cut short: the load fails after making some objects.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray bytes = f.readAll();
        // The binary file loses its last 10 bytes, the SQLite file its second half. The context
        // that failed to load is destroyed before the count is compared.
        f.resize(GetParam() == StoreType::Binary ? bytes.size() - 10 : bytes.size() / 2);
        f.close();
        auto ctx = newContext();
        EXPECT_FALSE(ctx->addStore(GetParam(), path()));
    }
    EXPECT_EQ(BlockArena::heldBytes(), before);
}

TEST(BlockArena, AnInPlaceMigrationFreesTheChunksOfTheBlocksItReplaces)
{
    auto model = [](const char *json) {
        auto m = ObjectModel::fromJson(QByteArray(json));
        EXPECT_TRUE(m.ok());
        return m.ok() ? *m : nullptr;
    };
    const auto v1 = model(R"({"name": "ArenaTest", "version": 1, "entities": [
      {"name": "Card", "attributes": [{"name": "name", "type": "string"}, {"name": "old", "type": "string"}]}]})");
    // The newer version drops "old" and adds "fresh", so the set of attributes differs and the
    // cards cannot simply keep their blocks.
    const auto v2 = model(R"({"name": "ArenaTest", "version": 2, "entities": [
      {"name": "Card", "attributes": [{"name": "name", "type": "string"},
                                      {"name": "fresh", "type": "int64", "default": 7}]}]})");
    ASSERT_TRUE(v1 && v2);
    QTemporaryDir dir;
    const QString path = dir.filePath("cards.sqlite");
    {
        ManagedObjectContext ctx(v1);
        ASSERT_TRUE(ctx.addStore(StoreType::SQLite, path));
        for (int i = 0; i < 5000; ++i) {
            ManagedObject *c = ctx.insertNewObject("Card");
            c->setValueForKey(QStringLiteral("card %1").arg(i), "name");
            c->setValueForKey(QStringLiteral("old %1").arg(i), "old");
        }
        ASSERT_TRUE(ctx.save());
    }
    // Taken after the context that wrote the file has closed, so that only the loading context
    // below can change the count.
    const std::size_t before = BlockArena::heldBytes();
    {
        auto ctx = std::make_unique<ManagedObjectContext>(v1);
        ASSERT_TRUE(ctx->addStore(StoreType::SQLite, path));
        const std::size_t loaded = BlockArena::heldBytes();
        ASSERT_TRUE(migrateContextInPlace(*ctx, v2));
        // Every card got a block for the newer attributes: the chunks of the
        // older blocks are gone, the cards' own chunks stay.
        EXPECT_LE(BlockArena::heldBytes() + BlockArena::ChunkSize, loaded);
        // The names sort as text: "card 0" comes before "card 1", which comes before "card 10".
        // Finding it first shows that a value kept by both versions came through the migration.
        const QList<ManagedObject *> cards = ctx->fetch("Card", {}, {SortDescriptor("name", true)});
        ASSERT_EQ(cards.size(), 5000);
        EXPECT_EQ(cards.first()->valueForKey("name").toString(), QStringLiteral("card 0"));
        for (ManagedObject *c : cards)
            EXPECT_TRUE(BlockArena::inChunk(c));
    }
    EXPECT_EQ(BlockArena::heldBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(BothStores, LoadedBook, ::testing::Values(StoreType::SQLite, StoreType::Binary));
