// Migration primitives: copying between model versions, step chains with
// conversions, and the atomic replacement of a store file with a backup.
#include "Platform/Store/StoreErrors.h"
#include "Platform/Store/StoreMigration.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

using namespace vp;

namespace {

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array. A real SHA-256 hash has 32 bytes, so a
    // file that disappeared cannot compare equal to its earlier hash.
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// A version 1 store with two people, phones and an ordered list of jobs.
std::unique_ptr<ManagedObjectContext> versionOneGraph()
{
    // The graph lives in memory until a test adds a store. It holds 11 objects: two people with
    // one phone and three jobs each, and one SettingA.
    auto ctx = newContext(1);
    for (const char *n : {"yamada", "suzuki"}) {
        ManagedObject *p = ctx->insertNewObject("Person");
        p->setValueForKey(QString::fromLatin1(n), "name");
        p->setValueForKey(QStringLiteral("よみ"), "reading");
        ManagedObject *phone = ctx->insertNewObject("Phone");
        phone->setValueForKey(7, "kind");
        phone->setToOne("owner", p);
        for (int i = 0; i < 3; ++i) {
            ManagedObject *job = ctx->insertNewObject("Job");
            job->setValueForKey(QString("%1-%2").arg(n).arg(i), "title");
            // Each job goes in at the front, so the list runs 2, 1, 0. A copy that fell back on
            // the order of creation would be noticed.
            p->insertInMany("jobs", job, 0);
        }
    }
    ctx->insertNewObject("SettingA")->setValueForKey(QStringLiteral("a"), "label");
    return ctx;
}

TEST(Migration, CopyKeepsCommonPropertiesAndRelationshipsInOrder)
{
    auto source = versionOneGraph();
    auto destination = newContext(2);
    QStringList hooked;
    const auto map = copyObjects(*destination, *source, [&](ManagedObject *, ManagedObject *, const QString &entity) {
        hooked << entity;
    });
    // The map has one entry for each source object, 11 in this graph.
    EXPECT_EQ(map.size(), source->registeredObjects().size());
    EXPECT_EQ(hooked.count("Person"), 2);
    EXPECT_EQ(hooked.count("SettingA"), 1); // sub-entities are copied under their own name
    const auto people = destination->fetch("Person", {}, {SortDescriptor("name")});
    ASSERT_EQ(people.size(), 2);
    // Sorting by name puts suzuki before yamada, whatever order the copy worked in.
    ManagedObject *suzuki = people[0];
    EXPECT_EQ(suzuki->valueForKey("name").toString(), QStringLiteral("suzuki"));
    EXPECT_FALSE(suzuki->valueForKey("reading").isValid()); // dropped: version 2 has no such attribute
    // A new attribute keeps what insertion gave it.
    EXPECT_EQ(suzuki->valueForKey("email").toString(), QStringLiteral("nobody@example.invalid"));
    QStringList titles;
    for (ManagedObject *j : suzuki->toMany("jobs"))
        titles << j->valueForKey("title").toString();
    EXPECT_EQ(titles, (QStringList{"suzuki-2", "suzuki-1", "suzuki-0"}));
    ManagedObject *phone = suzuki->toMany("phones").value(0);
    ASSERT_TRUE(phone);
    // The relationship must lead to the copied person in the destination, not back to the one in
    // the source.
    EXPECT_EQ(phone->toOne("owner"), suzuki);
    // The type changed between the versions: the value is copied unconverted.
    EXPECT_EQ(phone->valueForKey("kind"), QVariant(qint64(7)));
}

TEST(Migration, StepsRunTheirConversionsAndStopOnFailure)
{
    auto source = versionOneGraph();
    QList<int> seen;
    QList<MigrationStep> steps{
        {testModel(2),
         [&](ManagedObjectContext &src, ManagedObjectContext &dst) {
             seen << src.model().version() << dst.model().version();
             // The conversion runs after the copy, so the phones are already in the destination
             // with the number 7, which becomes the text "kind 7".
             for (ManagedObject *phone : dst.fetch("Phone"))
                 phone->setValueForKey(QString("kind %1").arg(phone->valueForKey("kind").toInt()), "kind");
             return true;
         }},
    };
    auto result = migrateThroughSteps(*source, steps);
    ASSERT_TRUE(result.ok()) << result.error().localizedDescription().toStdString();
    // One step ran, and it saw version 1 as its source and version 2 as its destination.
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    EXPECT_EQ((*result)->fetch("Phone").first()->valueForKey("kind").toString(), QStringLiteral("kind 7"));
    EXPECT_EQ((*result)->store(), nullptr); // in memory until given a store
    EXPECT_EQ(source->fetch("Person").size(), 2); // the source is left as it was

    // The chain now has a good step followed by one that reports failure. The whole migration has
    // to fail, even though its first step succeeded.
    steps.append({testModel(2), [](ManagedObjectContext &, ManagedObjectContext &) { return false; }});
    auto failed = migrateThroughSteps(*source, steps);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().code(), StoreError::Migration);
    // A chain without steps counts as an error, not as a migration with nothing to do.
    EXPECT_FALSE(migrateThroughSteps(*source, {}).ok());
}

TEST(Migration, ReplaceAtomicallyKeepsABackupAndNeverHarmsTheSource)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Home.vrb19");
    {
        auto v1 = versionOneGraph();
        ASSERT_TRUE(v1->addStore(StoreType::SQLite, path));
        ASSERT_TRUE(v1->save());
    }
    // The hash of the untouched file is the reference for both failed attempts and, in the end,
    // for the backup.
    const QByteArray original = fileHash(path);
    auto opened = newContext(1);
    ASSERT_TRUE(opened->addStore(StoreType::SQLite, path));
    // The step has an empty conversion, so the migration here consists of the copy alone.
    auto migrated = migrateThroughSteps(*opened, {{testModel(2), {}}});
    ASSERT_TRUE(migrated.ok());
    (*migrated)->setMetadataValue("Version", 2);

    // A backup that exists already stops the replacement before anything changes.
    const QString backup = dir.filePath("Backup/Home_v1.vrb19");
    // The folder must exist first, because opening a file for writing does not create its parent
    // folders.
    QDir().mkpath(dir.filePath("Backup"));
    // The temporary QFile closes at the end of the statement and leaves an empty file in the
    // backup's place.
    QFile(backup).open(QIODevice::WriteOnly);
    Error error;
    EXPECT_FALSE(replaceStoreAtomically(**migrated, path, StoreType::SQLite, backup, {}, &error));
    EXPECT_EQ(fileHash(path), original);
    QFile::remove(backup);

    // A graph that cannot be written (a transformable value holding an
    // object) fails before the file is touched and leaves no partial file.
    ManagedObject *someone = (*migrated)->fetch("Person").first();
    someone->setValueForKey(QVariantMap{{"object", objectValue(someone)}}, "settings");
    EXPECT_FALSE(replaceStoreAtomically(**migrated, path, StoreType::SQLite, backup, {}, &error));
    EXPECT_EQ(fileHash(path), original);
    EXPECT_FALSE(QFile::exists(backup));
    // Hidden files are listed too, so a temporary file with a leading dot would show. The Backup
    // folder does not, as only files are asked for.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Home.vrb19"});
    // The same context is used for the next attempt, so the value that cannot be written has to go
    // first.
    someone->setValueForKey(QVariant(), "settings");

    ASSERT_TRUE(replaceStoreAtomically(**migrated, path, StoreType::SQLite, backup, {}, &error))
        << error.localizedDescription().toStdString();
    // The backup is the old file byte for byte, not a fresh export of the old graph.
    EXPECT_EQ(fileHash(backup), original);
    // After the replacement the migrated context, which had no store before, is attached to the
    // file at the original path.
    EXPECT_EQ((*migrated)->store()->path(), QFileInfo(path).absoluteFilePath());
    const QStringList leftovers = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(leftovers, QStringList{"Home.vrb19"}); // no temporary file remains
    auto meta = PersistentStore::metadataForStoreAtPath(path);
    ASSERT_TRUE(meta.ok());
    EXPECT_EQ(meta->value("Version").toInt(), 2);
    EXPECT_EQ(meta->value(StoreModelVersionMetadataKey).toInt(), 2);
    // The context keeps working on the replaced file.
    (*migrated)->insertNewObject("Person");
    ASSERT_TRUE((*migrated)->save(&error)) << error.localizedDescription().toStdString();
    auto check = newContext(2);
    ASSERT_TRUE(check->addStore(StoreType::SQLite, path));
    // Two people came through the migration and one was inserted after it.
    EXPECT_EQ(check->fetch("Person").size(), 3);

}

TEST(Migration, ReplacementInAnUnwritableFolderLeavesTheFileAlone)
{
    QTemporaryDir dir;
    const QString locked = dir.filePath("locked");
    QDir().mkpath(locked);
    const QString path = locked + "/Home.vrb19";
    {
        auto v1 = versionOneGraph();
        ASSERT_TRUE(v1->addStore(StoreType::SQLite, path));
        ASSERT_TRUE(v1->save());
    }
    auto opened = newContext(1);
    ASSERT_TRUE(opened->addStore(StoreType::SQLite, path));
    auto migrated = migrateThroughSteps(*opened, {{testModel(2), {}}});
    ASSERT_TRUE(migrated.ok());
    // Without the right to write in the folder no new file can be created beside the store, while
    // the store itself can still be read and hashed.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(locked).isWritable()) {
        // The rights are given back before the skip, which leaves the test at once.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    const QByteArray before = fileHash(path);
    Error error;
    EXPECT_FALSE(replaceStoreAtomically(**migrated, path, StoreType::SQLite, {}, {}, &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    EXPECT_EQ(fileHash(path), before);
    // QTemporaryDir can empty and remove the folder only if it is writable again.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
