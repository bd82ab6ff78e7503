// The SQLite and binary stores: round trips of every type and relationship
// kind, metadata without the graph, saves that write only changes, and bad
// files that give clear errors and stay untouched.
#include "Person.h"
#include "GroupBase.h"
#include "JobBase.h"
#include "PhoneBase.h"
#include "SettingBBase.h"

#include "Platform/Store/StoreErrors.h"
#include "StoreFiles.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/stat.h>

using namespace vp;

namespace {

// Replaces the whole content, since WriteOnly truncates. The bytes are flushed when f goes out of
// scope, so a caller can hash or open the file as soon as this returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A new SQLite store at path holding two people, "a" and "b".
void writeTwoPeople(const QString &path)
{
    auto c = newContext();
    // An ASSERT leaves only the function it stands in, so callers wrap this helper in
    // ASSERT_NO_FATAL_FAILURE to stop their own test when the file could not be made.
    ASSERT_TRUE(c->addStore(StoreType::SQLite, path));
    Person::insertInManagedObjectContext(c.get())->setName("a");
    Person::insertInManagedObjectContext(c.get())->setName("b");
    ASSERT_TRUE(c->save());
}

// Runs each TEST_P once for the SQLite store and once for the binary store. GoogleTest makes a new
// fixture object per test, so the directory starts empty and tests do not see each other's files.
class StoreRoundTrip : public ::testing::TestWithParam<StoreType> {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(GetParam() == StoreType::SQLite ? "book.sqlite" : "book.bin"); }

    // Makes a new context on each call, so that what a test reads after reopening comes from the
    // file and not from objects an earlier context still holds. A path without a file is accepted,
    // which is how the tests start a new store. Returns null when the store is refused, with the
    // reason in error if one was passed.
    std::unique_ptr<ManagedObjectContext> open(Error *error = nullptr, const StoreOptions &options = {})
    {
        auto ctx = newContext();
        if (!ctx->addStore(GetParam(), path(), options, error))
            return nullptr;
        return ctx;
    }
};

TEST_P(StoreRoundTrip, EveryValueAndRelationshipSurvivesSaveAndOpen)
{
    // The 250 milliseconds, one second and a bit before the year changes in UTC, make lost
    // fractions or a shift of time zone show up in the comparison after reopening.
    const QDateTime birthday(QDate(1999, 12, 31), QTime(23, 59, 58, 250), Qt::UTC);
    {
        // The inner scope destroys the writing context before the file is opened again, so the
        // checks below can only see what was read from disk.
        auto ctx = open();
        ASSERT_TRUE(ctx);
        Person *p = Person::insertInManagedObjectContext(ctx.get());
        // Quotes and a piece of SQL in the name: it comes back unchanged only if the store treats
        // the text as data and not as part of a statement.
        p->setName(QStringLiteral("髙橋 \"quoted\" '); DROP TABLE Person; --"));
        // An empty string and a null one are different values, and so are empty and null bytes in
        // the photo below. The checks after reopening ask for "not null" and "empty" separately.
        p->setEmail(QString(""));
        p->setAgeValue(-12);
        // The smallest 64-bit integer, written as a subtraction because 9223372036854775808 does
        // not fit the signed type before the minus sign is applied.
        p->setCounterValue(Q_INT64_C(-9223372036854775807) - 1);
        // The largest 32-bit unsigned value. Passed through a signed 32-bit integer it would come
        // back as -1.
        p->setNumberValue(4294967295u);
        // 0.1 has no exact binary form, so a store that rounded it to a short text or to a float
        // would fail the check. 1.75 is exact in a float and can be compared with plain equality.
        p->setScoreValue(0.1);
        p->setHeightValue(1.75f);
        p->setIsFavoriteValue(true);
        p->setBirthday(birthday);
        p->setPhoto(QByteArray(""));
        p->setSettings(QVariantMap{{"list", QVariantList{1, "two", 3.5, QVariant()}}, {"flag", true}});
        // The value comes first and the key second: this stores the text "transient" under the key
        // "scratch", which is the key asked for after reopening.
        p->setValueForKey(QStringLiteral("transient"), "scratch");
        Person *q = Person::insertInManagedObjectContext(ctx.get());
        q->setName("second");
        // The length is passed because the bytes start with a zero, at which a C string would end.
        q->setPhoto(QByteArray("\x00\x01\xff", 3));
        for (int i = 0; i < 3; ++i) {
            auto *job = JobBase::insertInManagedObjectContext(ctx.get());
            job->setTitle(QString("job %1").arg(i));
            // Inserting at index 0 each time gives job 0, then job 1, job 0, and finally job 2,
            // job 1, job 0. The order therefore differs from that of creation, and a store that
            // returned the jobs in order of insertion or key would be caught.
            p->insertObjectInJobsAtIndex(job, 0); // reversed order
        }
        auto *phone = PhoneBase::insertInManagedObjectContext(ctx.get());
        phone->setNumber("03-1234-5678");
        // Just one side of the relationship is set here, and likewise for the group's members. The
        // checks after reopening go through p->phones() and p->groups(), so the other side must be
        // there as well.
        phone->setOwner(p);
        auto *g = GroupBase::insertInManagedObjectContext(ctx.get());
        g->addMembers({q, p});
        SettingBBase::insertInManagedObjectContext(ctx.get())->setEnabledValue(false);
        ctx->setMetadataValue("Version", 18);
        ctx->setMetadataValue("SavedVarnoVersion", QStringLiteral("29.0.0"));
        Error error;
        ASSERT_TRUE(ctx->save(&error)) << error.localizedDescription().toStdString();
    }
    Error error;
    auto ctx = open(&error);
    ASSERT_TRUE(ctx) << error.localizedDescription().toStdString();
    // Sorted by name descending, the name beginning with a kanji precedes "second", so people[0]
    // is the person with the full set of values and people[1] the sparse one.
    auto people = ctx->fetch("Person", {}, {SortDescriptor("name", false)});
    ASSERT_EQ(people.size(), 2);
    auto *p = dynamic_cast<Person *>(people[0]);
    auto *q = dynamic_cast<Person *>(people[1]);
    ASSERT_TRUE(p && q); // loaded as the stored class
    EXPECT_EQ(p->fetchAwakenings, 1);
    EXPECT_EQ(p->name(), QStringLiteral("髙橋 \"quoted\" '); DROP TABLE Person; --"));
    EXPECT_FALSE(p->email().isNull());
    EXPECT_TRUE(p->email().isEmpty());
    // The second person was given no email, so this text is the value it had from its insertion,
    // and it must be stored like one that was set.
    EXPECT_TRUE(q->email() == QStringLiteral("nobody@example.invalid"));
    EXPECT_EQ(p->ageValue(), -12);
    EXPECT_EQ(p->counterValue(), Q_INT64_C(-9223372036854775807) - 1);
    EXPECT_EQ(p->numberValue(), 4294967295u);
    EXPECT_DOUBLE_EQ(p->scoreValue(), 0.1);
    EXPECT_EQ(p->heightValue(), 1.75f);
    EXPECT_TRUE(p->isFavoriteValue());
    EXPECT_EQ(p->birthday(), birthday);
    EXPECT_FALSE(p->photo().isNull());
    EXPECT_TRUE(p->photo().isEmpty());
    EXPECT_EQ(q->photo(), QByteArray("\x00\x01\xff", 3));
    // Values that were not set must come back as missing: a null date rather than some epoch, and
    // an invalid QVariant rather than a score of 0.
    EXPECT_TRUE(q->birthday().isNull());
    EXPECT_FALSE(q->valueForKey("score").isValid());
    EXPECT_EQ(p->settings(), QVariant(QVariantMap{{"list", QVariantList{1, "two", 3.5, QVariant()}}, {"flag", true}}));
    EXPECT_FALSE(p->valueForKey("scratch").isValid()); // transient values are not stored
    QStringList titles;
    for (auto *job : p->jobs())
        titles << job->title();
    EXPECT_EQ(titles, (QStringList{"job 2", "job 1", "job 0"}));
    ASSERT_EQ(p->phones().size(), 1);
    EXPECT_EQ(p->phones().first()->owner(), p);
    EXPECT_EQ(p->groups().size(), 1);
    EXPECT_EQ(p->groups().first()->members().size(), 2);
    auto settings = ctx->fetch("Setting");
    ASSERT_EQ(settings.size(), 1);
    EXPECT_FALSE(dynamic_cast<SettingBBase *>(settings[0])->enabledValue());
    EXPECT_EQ(ctx->metadata().value("Version").toInt(), 18);
    EXPECT_EQ(ctx->metadata().value("SavedVarnoVersion").toString(), QStringLiteral("29.0.0"));
    // Loading, fetching and walking the relationships must not mark anything as changed, or merely
    // opening a store would seem to call for a save.
    EXPECT_FALSE(ctx->hasChanges());
}

TEST_P(StoreRoundTrip, ChangesDeletionsAndKeysAcrossSaves)
{
    QString storeIdentifier;
    {
        auto ctx = open();
        for (int i = 0; i < 5; ++i)
            Person::insertInManagedObjectContext(ctx.get())->setName(QString::number(i));
        ASSERT_TRUE(ctx->save());
        auto all = ctx->fetch("Person");
        // The fetch gives the people in their order of insertion here, so all[1] is "1" and all[2]
        // is "2". The list keeps the pointer of the deleted person, which is why all[1] is not
        // used again below.
        ctx->deleteObject(all[1]);
        dynamic_cast<Person *>(all[2])->setName("two");
        Person::insertInManagedObjectContext(ctx.get())->setName("new");
        ASSERT_TRUE(ctx->save());
        // The person added after the deletion must not share a key with the last of the first
        // five, whose pointer in the list stays usable after the second save.
        EXPECT_NE(all[4]->objectID().key(), ctx->fetch("Person").last()->objectID().key());
        // The identifier is copied out as a string because the objects go away with their context
        // at the end of this block.
        storeIdentifier = all[0]->objectID().storeIdentifier();
    }
    auto ctx = open();
    // Objects read back carry the store's identifier and are found by their URIs.
    ASSERT_FALSE(storeIdentifier.isEmpty());
    for (auto *o : ctx->fetch("Person")) {
        EXPECT_EQ(o->objectID().storeIdentifier(), storeIdentifier);
        EXPECT_EQ(ctx->objectWithURI(o->objectID().uriRepresentation()), o);
        // An ObjectID put together from its parts must lead to the very same pointer as the fetch:
        // lookup goes by entity, key and store, and the context keeps one object for one ID.
        EXPECT_EQ(ctx->objectWithID(ObjectID(o->entity(), o->objectID().key(), false, storeIdentifier)), o);
    }
    QStringList names;
    for (auto *o : ctx->fetch("Person", {}, {SortDescriptor("name")}))
        names << o->valueForKey("name").toString();
    EXPECT_EQ(names, (QStringList{"0", "3", "4", "new", "two"}));
    // Keys are never handed out twice.
    Person::insertInManagedObjectContext(ctx.get());
    ASSERT_TRUE(ctx->save());
    // A set drops duplicates, so its size equals the number of people only if their keys differ.
    // The first context left 5 - 1 + 1 = 5 people and this one adds another, hence 6. The store
    // has to carry its key counter across reopening for this to hold.
    QSet<qint64> keys;
    for (auto *o : ctx->fetch("Person"))
        keys.insert(o->objectID().key());
    EXPECT_EQ(keys.size(), 6);
}

TEST_P(StoreRoundTrip, MetadataIsReadAndWrittenWithoutTheGraph)
{
    auto ctx = open();
    ctx->setMetadataValue("Version", 18);
    Person::insertInManagedObjectContext(ctx.get());
    ASSERT_TRUE(ctx->save());
    // A static call that takes just the path: neither a context nor a model is passed, and it
    // works while ctx still has the store open.
    auto meta = PersistentStore::metadataForStoreAtPath(path());
    ASSERT_TRUE(meta.ok()) << meta.error().localizedDescription().toStdString();
    EXPECT_EQ(meta->value("Version").toInt(), 18);
    // The test set only "Version". The model's name and version, the store type and the UUID are
    // entries the store adds by itself, and they must agree with the open store.
    EXPECT_EQ(meta->value(StoreModelNameMetadataKey).toString(), QStringLiteral("VPTestBook"));
    EXPECT_EQ(meta->value(StoreModelVersionMetadataKey).toInt(), 2);
    EXPECT_EQ(meta->value(StoreTypeMetadataKey).toString(), storeTypeName(GetParam()));
    EXPECT_EQ(meta->value(StoreUUIDMetadataKey).toString(), ctx->store()->identifier());
    EXPECT_EQ(PersistentStore::detectType(path()), GetParam());

    // Starts from the map just read, because setting metadata replaces the whole map. The removed
    // "Version" must be gone afterwards, and the store's own entries survive because they are
    // passed back in.
    QVariantMap changed = *meta;
    changed.insert("SavedVarnoVersion", QStringLiteral("29.1"));
    changed.remove("Version");
    ASSERT_TRUE(PersistentStore::setMetadataForStoreAtPath(path(), changed));
    auto again = PersistentStore::metadataForStoreAtPath(path());
    EXPECT_FALSE(again->contains("Version"));
    EXPECT_EQ(again->value("SavedVarnoVersion").toString(), QStringLiteral("29.1"));
    // Reopening shows that the rewritten metadata still suits the model and that the person saved
    // earlier is still in the file.
    auto reopened = open();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->fetch("Person").size(), 1);
}

TEST_P(StoreRoundTrip, TheSameMetadataSetAgainIsNoChangeToSave)
{
    auto ctx = open();
    ctx->setMetadataValue("Version", 18);
    ctx->setMetadataValue("SavedVarnoVersion", QStringLiteral("29.0"));
    Person::insertInManagedObjectContext(ctx.get());
    ASSERT_TRUE(ctx->save());
    // Reads the file afresh on each call, so two results compare two states on disk. A file that
    // cannot be opened gives an empty array, which the assertion below rules out for the first
    // reading.
    const auto bytes = [this] {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray saved = bytes();
    ASSERT_FALSE(saved.isEmpty());
    // Each save stamps the same values again: the file stays as it was.
    ctx->setMetadataValue("Version", 18);
    ctx->setMetadataValue("SavedVarnoVersion", QStringLiteral("29.0"));
    ASSERT_TRUE(ctx->save());
    // Comparing the bytes is stricter than comparing values: a time stamp or a counter written by
    // a save without changes would show up here too.
    EXPECT_EQ(bytes(), saved);
    // A value that differs is written.
    ctx->setMetadataValue("SavedVarnoVersion", QStringLiteral("29.1"));
    ASSERT_TRUE(ctx->save());
    auto meta = PersistentStore::metadataForStoreAtPath(path());
    ASSERT_TRUE(meta.ok());
    EXPECT_EQ(meta->value("SavedVarnoVersion").toString(), QStringLiteral("29.1"));
    EXPECT_EQ(meta->value("Version").toInt(), 18);
}

TEST_P(StoreRoundTrip, BadFilesGiveClearErrorsAndStayUntouched)
{
    const struct {
        const char *what;
        // Lengths are passed where the bytes contain zeros. The SQLite case is 16 bytes of
        // signature, its closing zero included, plus 84 zeros, which makes the 100 bytes of an
        // SQLite header with no pages behind it.
        QByteArray bytes;
    } files[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("Name,Phone\nYamada,03\n")},
        {"random", QByteArray(4096, '\x5a')},
        {"sqlite header only", QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0')},
        {"binary header only", QByteArray("VPBSTORE", 8) + QByteArray("\x01\x00\x00\x00\xff\xff\x00\x00", 8)},
    };
    for (const auto &f : files) {
        // Both kinds of store get all the cases, so each also meets a file that starts like the
        // other kind. The empty file matters for SQLite, which by itself would take it for a new,
        // empty database.
        writeFile(path(), f.bytes);
        const QByteArray before = fileHash(path());
        Error error;
        auto ctx = open(&error);
        EXPECT_FALSE(ctx) << f.what;
        EXPECT_EQ(error.domain(), QString::fromLatin1(CocoaErrorDomain)) << f.what;
        EXPECT_EQ(error.code(), FileReadCorruptFileError) << f.what;
        // Told in Japanese, naming the file, whichever reader found the damage.
        if (error.code() == FileReadCorruptFileError) {
            EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("壊れている"))) << f.what;
            EXPECT_TRUE(error.localizedFailureReason().contains(QFileInfo(path()).fileName())) << f.what;
        }
        // Reading the metadata alone must refuse the same files, so a caller cannot get a
        // plausible but empty map from a damaged one.
        EXPECT_FALSE(PersistentStore::metadataForStoreAtPath(path()).ok()) << f.what;
        EXPECT_EQ(fileHash(path()), before) << f.what;
    }
}

TEST_P(StoreRoundTrip, TruncatedStoreIsRefused)
{
    {
        auto ctx = open();
        // 300 names of 200 letters come to 60000 characters, so cutting the file in half removes
        // stored data while its beginning stays intact. A reader that looked at the header alone
        // would accept it.
        for (int i = 0; i < 300; ++i)
            Person::insertInManagedObjectContext(ctx.get())->setName(QString(200, QChar('a' + i % 26)));
        ASSERT_TRUE(ctx->save());
    }
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() / 2));
    // Closed before hashing and reopening, so that both see the shortened file and no handle of
    // this test is left on it.
    f.close();
    const QByteArray before = fileHash(path());
    Error error;
    EXPECT_FALSE(open(&error));
    EXPECT_EQ(error.code(), FileReadCorruptFileError) << error.localizedDescription().toStdString();
    EXPECT_EQ(fileHash(path()), before);
}

TEST_P(StoreRoundTrip, StoresOfAnotherModelOrANewerVersionAreRefused)
{
    {
        auto ctx = open();
        Person::insertInManagedObjectContext(ctx.get());
        ASSERT_TRUE(ctx->save());
    }
    // Opened with an older model version: the file is newer.
    auto old = newContext(1);
    // The file was written with version 2 of the model, the default of newContext, and is now
    // opened with version 1.
    Error error;
    EXPECT_FALSE(old->addStore(GetParam(), path(), {}, &error));
    EXPECT_EQ(error.code(), StoreError::PersistentStoreIncompatibleVersionHash);
    auto tolerant = newContext(1);
    StoreOptions options;
    // Lifts the refusal for the version, so an older model can still read the objects it knows
    // from the newer file.
    options.ignoreModelVersion = true;
    EXPECT_TRUE(tolerant->addStore(GetParam(), path(), options, &error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(tolerant->fetch("Person").size(), 1);

    // This model also has an entity called "Person", so a matching entity name must not be enough
    // to get in. A different model gets another error code than a different version of the same
    // one, so callers can tell the two apart.
    auto other = ObjectModel::fromJson(R"({"name": "OtherKind", "entities": [{"name": "Person"}]})");
    ASSERT_TRUE(other.ok());
    ManagedObjectContext wrong(*other);
    const QByteArray before = fileHash(path());
    EXPECT_FALSE(wrong.addStore(GetParam(), path(), {}, &error));
    EXPECT_EQ(error.code(), StoreError::PersistentStoreIncompatibleSchema);
    EXPECT_EQ(fileHash(path()), before);
}

TEST_P(StoreRoundTrip, ReadOnlyStoresAndContextsWithoutStores)
{
    auto memory = newContext();
    Person::insertInManagedObjectContext(memory.get());
    Error error;
    // Without a store there is nowhere to write, so the save fails, but the inserted person stays
    // pending. That is what lets the later save, with a store added, write it.
    EXPECT_FALSE(memory->save(&error));
    EXPECT_EQ(error.code(), StoreError::PersistentStoreSave);
    // Given a store later, the objects made in memory are written by the save.
    ASSERT_TRUE(memory->addStore(GetParam(), path()));
    ASSERT_TRUE(memory->save(&error)) << error.localizedDescription().toStdString();

    StoreOptions ro;
    ro.readOnly = true;
    auto ctx = open(&error, ro);
    ASSERT_TRUE(ctx);
    Person::insertInManagedObjectContext(ctx.get());
    // Hashed after the read-only open and before the save, so the comparison covers just what the
    // refused save did to the file.
    const QByteArray before = fileHash(path());
    EXPECT_FALSE(ctx->save(&error));
    EXPECT_EQ(fileHash(path()), before);
    // The refused save left the new person pending, so lifting the flag on the open store is
    // enough for the next save to write it: one person from before plus this one makes 2.
    ctx->store()->setReadOnly(false);
    EXPECT_TRUE(ctx->save(&error));
    EXPECT_EQ(open()->fetch("Person").size(), 2);

    // Save-as writes the whole graph to a new file and switches to it.
    const QString copy = dir.filePath("copy.store");
    ASSERT_TRUE(ctx->migrateStore(copy, GetParam(), {}, &error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(ctx->store()->path(), copy);
    // Added after the switch, so this person belongs in the copy alone: the copy must end with 3
    // people and the original file stay at 2.
    Person::insertInManagedObjectContext(ctx.get());
    ASSERT_TRUE(ctx->save());
    auto fromCopy = newContext();
    ASSERT_TRUE(fromCopy->addStore(GetParam(), copy));
    EXPECT_EQ(fromCopy->fetch("Person").size(), 3);
    EXPECT_EQ(open()->fetch("Person").size(), 2);
    EXPECT_FALSE(ctx->migrateStore(copy, GetParam(), {}, &error)); // never over an existing file
}

// The last argument turns the parameter into the end of each test's name. GoogleTest requires
// these names to be non-empty, distinct and made of ASCII letters, digits or underscores, so
// storeTypeName must keep to that.
INSTANTIATE_TEST_SUITE_P(BothKinds, StoreRoundTrip, ::testing::Values(StoreType::SQLite, StoreType::Binary),
                         [](const auto &info) { return storeTypeName(info.param).toStdString(); });

TEST(SQLiteStore, ASaveWritesOnlyTheChangedRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.sqlite");
    auto ctx = newContext();
    ASSERT_TRUE(ctx->addStore(StoreType::SQLite, path));
    Person *a = Person::insertInManagedObjectContext(ctx.get());
    Person *b = Person::insertInManagedObjectContext(ctx.get());
    a->setName("a");
    b->setName("b");
    b->setAgeValue(1);
    // The statements below run on a connection of their own while ctx still has the store open.
    // They succeed only if the store holds no lock on the file between saves.
    ASSERT_TRUE(ctx->save());
    // Another writer changes b's row; a save of a change to a must not touch it.
    rawSql(path, "UPDATE Person SET name = 'outside', age = 99 WHERE name = 'b'");
    a->setName("a2");
    ASSERT_TRUE(ctx->save());
    // Only the changed column of a is written either.
    rawSql(path, "UPDATE Person SET age = 55 WHERE name = 'a2'");
    // In this context a's age is still what it was at insertion. Writing the whole row would
    // therefore undo the 55 set from outside, while writing only the name keeps it.
    a->setName("a3");
    ASSERT_TRUE(ctx->save());
    // A second context is needed for the check because ctx still holds its own values for both
    // people and knows nothing of the outside changes.
    auto check = newContext();
    ASSERT_TRUE(check->addStore(StoreType::SQLite, path));
    QStringList rows;
    for (auto *o : check->fetch("Person", {}, {SortDescriptor("name")}))
        rows << QString("%1:%2").arg(o->valueForKey("name").toString()).arg(o->valueForKey("age").toInt());
    EXPECT_EQ(rows, (QStringList{"a3:55", "outside:99"}));
}

// A text column is read as Qt decodes its bytes, whether they are well-formed
// UTF-8 or not, stored as text or as a byte block; each text is read into a
// string of exactly its length.
TEST(SQLiteStore, TextsReadBackAsTheirBytesDecodeAndTakeNoMoreRoomThanThey)
{
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    // The byte order mark case is split into two literals because a, b and c are hex digits and
    // would otherwise be read as part of the escape before them. The last case passes its length
    // so that the zero inside does not end it.
    const std::vector<Case> cases{
        {"empty", QByteArray("")},
        {"ascii", QByteArray("Sato 1-2-3")},
        {"japanese", QStringLiteral("山田太郎様　〒100-0001").toUtf8()},
        {"two-byte", QStringLiteral("Müller é").toUtf8()},
        {"outside the basic plane", QStringLiteral("𠮷野家 😀").toUtf8()},
        {"byte order mark first", QByteArray("\xEF\xBB\xBF" "abc")},
        {"byte order mark inside", QByteArray("a\xEF\xBB\xBF")},
        {"cut off at the end", QByteArray("ab\xE3\x81")},
        {"lone trail byte", QByteArray("\xE3\x81\x82\x80\xE3\x81\x84")},
        {"overlong", QByteArray("\xC0\xAF\xE0\x80\xAF")},
        {"surrogate", QByteArray("\xED\xA0\x80z")},
        {"beyond the last plane", QByteArray("\xF4\x90\x80\x80")},
        {"noncharacters", QByteArray("\xEF\xBF\xBE\xEF\xB7\x90\xF0\x9F\xBF\xBF")},
        {"invalid lead bytes", QByteArray("\xFF\xFEx\xF8\x88\x80\x80\x80")},
        {"nul inside", QByteArray("a\0b", 3)},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("book.sqlite");
    {
        auto ctx = newContext();
        ASSERT_TRUE(ctx->addStore(StoreType::SQLite, path));
        // The store first writes ordinary rows, so the file has its own schema. The age holds the
        // index of the case and is the handle by which the statement below finds the row, since
        // the name gets overwritten.
        for (size_t i = 0; i < cases.size(); ++i) {
            Person *p = Person::insertInManagedObjectContext(ctx.get());
            p->setName(QStringLiteral("row%1").arg(i));
            p->setAgeValue(qint16(i));
        }
        ASSERT_TRUE(ctx->save());
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    // The same bytes go into name as text and into email as a blob. SQLite does not convert a blob
    // put into a text column, so the store meets both kinds of storage when it reads the row.
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE Person SET name = ?, email = ? WHERE age = ?", -1, &st, nullptr), SQLITE_OK);
    for (size_t i = 0; i < cases.size(); ++i) {
        const QByteArray &b = cases[i].bytes;
        sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, int(i));
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        // A statement that has been stepped must be reset before new values can be bound to it.
        // Without this the binds of the second round would fail.
        sqlite3_reset(st);
    }
    // Finalized before closing, because sqlite3_close refuses to close a connection that still has
    // a prepared statement.
    sqlite3_finalize(st);
    sqlite3_close(db);

    auto check = newContext();
    ASSERT_TRUE(check->addStore(StoreType::SQLite, path));
    // Sorting by age restores the order of the cases, so people[i] belongs to cases[i].
    const auto people = check->fetch("Person", {}, {SortDescriptor("age")});
    ASSERT_EQ(people.size(), qsizetype(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // Qt's own decoder sets the expectation, so malformed sequences must give just the
        // replacement characters that QString::fromUtf8 would give, and not an error or a
        // shortened text.
        const QString expected = QString::fromUtf8(cases[i].bytes);
        for (const char *key : {"name", "email"}) {
            const QVariant v = people[qsizetype(i)]->valueForKey(key);
            // The blob column must also arrive as a string, and the empty case as an empty string
            // and not as a missing value.
            ASSERT_EQ(v.metaType().id(), QMetaType::QString) << key;
            const QString text = v.toString();
            EXPECT_EQ(text, expected) << key;
            // QString shares its data when copied, so the capacity seen here is that of the string
            // in the variant. Room left over from a decoding buffer sized for the worst case would
            // make it larger than the size.
            EXPECT_EQ(text.capacity(), text.size()) << key;
        }
    }
}

// Counts the statements that begin to insert into the Person table, on
// every connection the process opens while counting is on.
int personInserts = -1;

// A callback for sqlite3_trace_v2. For SQLITE_TRACE_STMT the third argument is the prepared
// statement that is about to run, and sqlite3_sql gives its text. A negative counter means that
// counting is off.
int countPersonInserts(unsigned, void *, void *p, void *)
{
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(p));
    // The match is on the literal start of the statement, double quotes included. If the store
    // began to word its inserts differently, nothing would be counted, which is why the test also
    // asks for a first count above 0.
    if (personInserts >= 0 && sql && QByteArray(sql).startsWith("INSERT INTO \"Person\""))
        ++personInserts;
    return 0;
}

// SQLite calls this for each connection opened after its registration, and an error code returned
// from here would make the opening fail.
int traceConnection(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, countPersonInserts, nullptr);
    return SQLITE_OK;
}

// New rows are written many to a statement, in a new file and added to an
// existing one: every row reads back with its own texts and numbers,
// whether it was in a full batch or in the rest.
TEST(SQLiteStore, NewRowsGoManyToAStatementAndReadBackAsTheyWere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.sqlite");
    // Registered before the store is added, so that the store's connection is traced from its
    // opening. The cast is part of the interface: sqlite3_auto_extension takes a function without
    // parameters but calls it with the three of an extension entry point.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
    auto ctx = newContext();
    ASSERT_TRUE(ctx->addStore(StoreType::SQLite, path));
    QStringList expected;
    // Adds the people from "from" up to but not including "to". The name repeats 1 + i % 3 times,
    // so number 4 is "人4人4" and neighbours differ in length. A text bound to the wrong row of a
    // batch, or with the wrong length, then shows in the comparison.
    auto add = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            Person *p = Person::insertInManagedObjectContext(ctx.get());
            p->setName(QStringLiteral("人%1").arg(i).repeated(1 + i % 3));
            p->setAgeValue(i);
            expected << QString("%1:%2").arg(p->name()).arg(i);
        }
    };
    // 3 * 64 + 5 = 197 rows, which are three batches of 64 and a rest of five.
    add(0, 3 * 64 + 5);
    personInserts = 0;
    ASSERT_TRUE(ctx->save());
    const int first = personInserts;
    // Goes on from 197 to 4 * 64 + 75 = 331, so this save adds 134 rows to the existing file: two
    // batches of 64 and a rest of six.
    add(3 * 64 + 5, 4 * 64 + 75);
    personInserts = 0;
    ASSERT_TRUE(ctx->save());
    const int second = personInserts;
    // Counting is switched off and the registration taken back before the checks. The registration
    // holds for the whole process, so connections opened by later tests would otherwise be traced
    // too.
    personInserts = -1;
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
    EXPECT_GT(first, 0);
    // Leaves room for the rest to be written one row at a time: 3 full batches plus 5 single rows
    // are 8 statements. One statement per row would need 197.
    EXPECT_LE(first, 3 + 5) << "statements for 197 new rows";
    EXPECT_LE(second, 2 + 6) << "statements for 134 rows added";

    auto check = newContext();
    ASSERT_TRUE(check->addStore(StoreType::SQLite, path));
    QStringList rows;
    for (auto *o : check->fetch("Person", {}, {SortDescriptor("age")}))
        rows << QString("%1:%2").arg(o->valueForKey("name").toString()).arg(o->valueForKey("age").toInt());
    // The ages run from 0 to 330 without repeats, so sorting by them gives the order in which the
    // expected texts were collected.
    EXPECT_EQ(rows, expected);
}

TEST(SQLiteStore, AFileRemovedWhileOpenIsWrittenWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.sqlite");
    auto ctx = newContext();
    ASSERT_TRUE(ctx->addStore(StoreType::SQLite, path));
    for (int i = 0; i < 3; ++i)
        Person::insertInManagedObjectContext(ctx.get())->setName(QString::number(i));
    ASSERT_TRUE(ctx->save());
    ASSERT_TRUE(QFile::remove(path));
    // Only one of the three people is changed. A save that wrote just the changes would leave the
    // new file with one row or none, so the store has to notice that its file is gone and write
    // the whole graph.
    dynamic_cast<Person *>(ctx->fetch("Person").first())->setName("changed");
    ASSERT_TRUE(ctx->save());
    auto check = newContext();
    ASSERT_TRUE(check->addStore(StoreType::SQLite, path));
    EXPECT_EQ(check->fetch("Person").size(), 3);
}

TEST(SQLiteStore, LeavesNoJournalBesideTheFileAndRefusesLockedFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.sqlite");
    StoreOptions options;
    // With no waiting time a locked file is reported at once, so the two refusals below do not
    // slow the test down.
    options.sqliteBusyTimeoutMs = 0;
    auto ctx = newContext();
    ASSERT_TRUE(ctx->addStore(StoreType::SQLite, path, options));
    Person::insertInManagedObjectContext(ctx.get())->setName("x");
    ASSERT_TRUE(ctx->save());
    EXPECT_FALSE(QFile::exists(path + "-journal"));

    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    // An exclusive transaction keeps out readers as well as writers while a rollback journal is in
    // use, so both the save and the opening of another store run into it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Person::insertInManagedObjectContext(ctx.get())->setName("y");
    Error error;
    // The lock must be reported as a timeout with a message that another program is using the
    // file, so that it is not mistaken for damage.
    EXPECT_FALSE(ctx->save(&error));
    EXPECT_EQ(error.code(), StoreError::PersistentStoreTimeout);
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("ほかのプログラムが使用中です")))
        << error.localizedDescription().toStdString();
    auto reader = newContext();
    EXPECT_FALSE(reader->addStore(StoreType::SQLite, path, options, &error));
    EXPECT_EQ(error.code(), StoreError::PersistentStoreTimeout);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The failed save kept its changes; it goes through once the lock is gone.
    EXPECT_TRUE(ctx->hasChanges());
    ASSERT_TRUE(ctx->save(&error)) << error.localizedDescription().toStdString();
    auto check = newContext();
    ASSERT_TRUE(check->addStore(StoreType::SQLite, path));
    EXPECT_EQ(check->fetch("Person").size(), 2);
}

// Stores hold a user's data: a new file is readable by its owner alone, and
// a file readable by others becomes so with its next save.
TEST(Stores, FilesThatTheStoresWriteArePrivate)
{
    // Gives the permission bits alone, without the file type. If stat fails the result is 0, so a
    // missing file cannot pass a comparison with 0600.
    auto mode = [](const QString &p) {
        struct stat st {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
    };
    for (const StoreType type : {StoreType::SQLite, StoreType::Binary}) {
        SCOPED_TRACE(int(type));
        QTemporaryDir dir;
        const QString path = dir.filePath("store");
        {
            auto ctx = newContext();
            ASSERT_TRUE(ctx->addStore(type, path));
            Person::insertInManagedObjectContext(ctx.get())->setName("a");
            ASSERT_TRUE(ctx->save());
        }
        EXPECT_EQ(mode(path), 0600u);
        // Opens the file to others from outside, as if it had come from elsewhere. The next save
        // must bring the mode back to 0600 and not carry over the one it finds.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        auto ctx = newContext();
        ASSERT_TRUE(ctx->addStore(type, path));
        Person::insertInManagedObjectContext(ctx.get())->setName("b");
        ASSERT_TRUE(ctx->save());
        EXPECT_EQ(mode(path), 0600u);
    }
}

TEST(SQLiteStore, ForeignAndNewerFilesAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("foreign.sqlite");
    // A sound SQLite database with none of the store's tables: being readable by SQLite does not
    // make a file a store, and the refusal must not add anything to it.
    rawSql(path, "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT)");
    const QByteArray before = fileHash(path);
    auto ctx = newContext();
    Error error;
    EXPECT_FALSE(ctx->addStore(StoreType::SQLite, path, {}, &error));
    EXPECT_EQ(error.code(), FileReadCorruptFileError);
    EXPECT_EQ(fileHash(path), before);

    const QString newer = dir.filePath("newer.sqlite");
    {
        auto c = newContext();
        ASSERT_TRUE(c->addStore(StoreType::SQLite, newer));
        Person::insertInManagedObjectContext(c.get());
        ASSERT_TRUE(c->save());
    }
    // The file comes from an ordinary save, so the raised format number is the one thing that sets
    // it apart. It must be reported as newer and not as corrupt, and reading the metadata alone
    // must refuse it too.
    rawSql(newer, "UPDATE _vpstore SET value = 2 WHERE key = 'format'");
    auto c = newContext();
    EXPECT_FALSE(c->addStore(StoreType::SQLite, newer, {}, &error));
    EXPECT_EQ(error.code(), StoreError::PersistentStoreIncompatibleVersionHash);
    EXPECT_TRUE(error.localizedDescription().contains("newer"));
    EXPECT_FALSE(PersistentStore::metadataForStoreAtPath(newer).ok());
}

// A file whose schema carries SQL of its own (run by SQLite on the store's
// writes) or a key at the end of the 64-bit range is refused on open and
// left as it was; nothing of it is saved.
TEST(SQLiteStore, FilesWithSchemaObjectsOfTheirOwnOrKeysOutOfRangeAreRefused)
{
    // The metadata alone is refused too, except for a key of a row (it reads no rows).
    const struct {
        // Each statement is run on its own new store of two people. The additions to Person are of
        // a kind ALTER TABLE can make in place. Those it cannot make are tried in
        // TablesOfAnotherDefinitionAreRefused.
        const char *what, *sql;
        bool metadataRefused;
    } cases[] = {
        {"trigger", "CREATE TRIGGER wipe AFTER UPDATE ON Person BEGIN DELETE FROM Person; END", true},
        {"view", "CREATE VIEW everyone AS SELECT * FROM Person", true},
        {"index", "CREATE INDEX byName ON Person(name)", true},
        {"default expression", "ALTER TABLE Person ADD COLUMN pad TEXT DEFAULT 'x'", true},
        {"virtual generated column",
         "ALTER TABLE Person ADD COLUMN pad BLOB GENERATED ALWAYS AS (zeroblob(1000)) VIRTUAL", true},
        {"check", "ALTER TABLE Person ADD COLUMN pad INTEGER CHECK (pad IS NULL)", true},
        {"collation", "ALTER TABLE Person ADD COLUMN pad TEXT COLLATE NOCASE", true},
        {"statistics table", "ANALYZE", true},
        {"table of its own", "CREATE TABLE Extra(_pk INTEGER PRIMARY KEY, note TEXT UNIQUE ON CONFLICT REPLACE)", true},
        {"largest key", "UPDATE Person SET _pk = 9223372036854775807 WHERE name = 'b'", false},
        {"largest next key", "UPDATE _vpstore SET value = 9223372036854775807 WHERE key = 'nextKey'", true},
    };
    for (const auto &[what, sql, metadataRefused] : cases) {
        SCOPED_TRACE(what);
        QTemporaryDir dir;
        const QString path = dir.filePath("book.sqlite");
        ASSERT_NO_FATAL_FAILURE(writeTwoPeople(path));
        rawSql(path, sql);
        // Hashed after the statement has changed the file, so the comparison at the end covers the
        // refused opening and the metadata read, not the preparation.
        const QByteArray before = fileHash(path);
        auto ctx = newContext();
        Error error;
        EXPECT_FALSE(ctx->addStore(StoreType::SQLite, path, {}, &error));
        EXPECT_EQ(error.code(), FileReadCorruptFileError);
        // EXPECT_NE between "read succeeded" and "should be refused" means that the two must be
        // opposites. For the largest key of a row the flag is false, so there the metadata must
        // still read.
        EXPECT_NE(PersistentStore::metadataForStoreAtPath(path).ok(), metadataRefused);
        EXPECT_EQ(fileHash(path), before);
    }
}

// The stored definition of a table, with one piece of text replaced, made
// the table's definition by copying its rows into a new table.
void rebuildTable(const QString &path, const QString &table, const QString &from, const QString &to)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt *s = nullptr;
    // Takes the CREATE statement that SQLite keeps for the table, so the new definition differs
    // from the store's own by the replaced piece alone.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = ?1", -1, &s, nullptr), SQLITE_OK);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // Copied into a QString before the statement is finalized, because SQLite frees the column's
    // text at that point.
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    QString changed = sql;
    changed.replace(from, to);
    // Makes sure the replacement found its text. Otherwise a case would go on with an unchanged
    // table and test nothing.
    ASSERT_NE(changed, sql);
    // The old table is renamed first, so the changed statement can create the new one under the
    // original name; then the rows are copied over and the old table is dropped. Passing both
    // texts to one arg call fills them in together, so a percent sign in the definition is not
    // taken for a placeholder.
    rawSql(path, QStringLiteral("ALTER TABLE %1 RENAME TO _old; %2; INSERT INTO %1 SELECT * FROM _old; DROP TABLE _old")
                     .arg(table, changed).toUtf8().constData());
}

// A table whose definition is not the store's own (SQLite runs its clauses
// on every save: a REPLACE clause deleted rows, a stored generated column or
// a default expression filled the disk) is refused; spacing, quoting and the
// case of keywords do not matter.
TEST(SQLiteStore, TablesOfAnotherDefinitionAreRefused)
{
    const struct {
        // The text in "from" must occur in the stored definition exactly as written, quotes
        // included. "INTEGER)" stands for its end, where table constraints and options go.
        const char *what, *from, *to;
        bool refused;
    } cases[] = {
        {"replace on conflict", "\"name\" TEXT", "\"name\" TEXT UNIQUE ON CONFLICT REPLACE", true},
        {"table constraint", "INTEGER)", "INTEGER, UNIQUE(\"name\") ON CONFLICT REPLACE)", true},
        {"stored generated column", "\"name\" TEXT", "\"name\" TEXT, pad BLOB AS (zeroblob(1000)) STORED", true},
        {"default expression", "\"name\" TEXT", "\"name\" TEXT DEFAULT (hex(zeroblob(1000)))", true},
        {"check", "\"name\" TEXT", "\"name\" TEXT CHECK (length(\"name\") < 5)", true},
        {"strict table", "INTEGER)", "INTEGER) STRICT", true},
        {"another key", "_pk INTEGER PRIMARY KEY", "_pk INTEGER PRIMARY KEY AUTOINCREMENT", true},
        {"spacing, quoting, case", "\"name\" TEXT", "  [name]\n  text /* a name */", false},
    };
    for (const auto &[what, from, to, refused] : cases) {
        SCOPED_TRACE(what);
        QTemporaryDir dir;
        const QString path = dir.filePath("book.sqlite");
        ASSERT_NO_FATAL_FAILURE(writeTwoPeople(path));
        rebuildTable(path, QStringLiteral("Person"), QString::fromUtf8(from), QString::fromUtf8(to));
        const QByteArray before = fileHash(path);
        auto ctx = newContext();
        Error error;
        // One line covers both outcomes: addStore must succeed exactly for the case that is not
        // refused.
        EXPECT_EQ(ctx->addStore(StoreType::SQLite, path, {}, &error), !refused);
        if (refused) {
            EXPECT_EQ(error.code(), FileReadCorruptFileError);
            EXPECT_EQ(fileHash(path), before);
        } else {
            EXPECT_EQ(ctx->fetch("Person").size(), 2);
            // Accepting the differently written definition is not enough: the store must also be
            // able to insert into that table.
            Person::insertInManagedObjectContext(ctx.get())->setName("c");
            EXPECT_TRUE(ctx->save(&error)) << error.localizedDescription().toStdString();
        }
    }
}

TEST(SQLiteStore, FilesOfAnOlderModelGainTheNewColumnsOnSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.sqlite");
    {
        // Written with version 1 of the model, so the file lacks what version 2 added. The object
        // is made by its entity name and filled by key.
        auto v1 = newContext(1);
        ASSERT_TRUE(v1->addStore(StoreType::SQLite, path));
        auto *p = v1->insertNewObject("Person");
        p->setValueForKey(QStringLiteral("old"), "name");
        p->setValueForKey(QStringLiteral("よみ"), "reading");
        ASSERT_TRUE(v1->save());
    }
    auto v2 = newContext(2);
    Error error;
    ASSERT_TRUE(v2->addStore(StoreType::SQLite, path, {}, &error)) << error.localizedDescription().toStdString();
    auto *p = dynamic_cast<Person *>(v2->fetch("Person").first());
    EXPECT_EQ(p->name(), QStringLiteral("old"));
    EXPECT_TRUE(p->email().isNull()); // a column the file does not have yet
    p->setEmail("e@example.invalid");
    // This save must first add the missing column to the table and then write the email into it.
    ASSERT_TRUE(v2->save(&error)) << error.localizedDescription().toStdString();
    // Read by a third context, since v2 would answer with the value it holds in memory even if the
    // column had not been written.
    auto again = newContext(2);
    ASSERT_TRUE(again->addStore(StoreType::SQLite, path));
    EXPECT_EQ(dynamic_cast<Person *>(again->fetch("Person").first())->email(), QStringLiteral("e@example.invalid"));
}

TEST(BinaryStore, DamagedBytesAreDetected)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("design.bin");
    {
        auto ctx = newContext();
        ASSERT_TRUE(ctx->addStore(StoreType::Binary, path));
        Person::insertInManagedObjectContext(ctx.get())->setName("abcdefgh");
        ASSERT_TRUE(ctx->save());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // Finds the name by its plain bytes, so the test relies on the binary store keeping text
    // uncompressed. If that changed, the assertion below would stop the test before it altered
    // some other byte.
    const qsizetype at = bytes.indexOf("abcdefgh");
    ASSERT_GT(at, 0);
    // One letter is exchanged for another, so the file's length and structure stay valid. The
    // damage can be found only by a check over the content, not by parsing it.
    bytes[at] = 'X';
    writeFile(path, bytes);
    Error error;
    auto ctx = newContext();
    EXPECT_FALSE(ctx->addStore(StoreType::Binary, path, {}, &error));
    EXPECT_EQ(error.code(), FileReadCorruptFileError);
    // The metadata block before the graph still reads.
    EXPECT_TRUE(PersistentStore::metadataForStoreAtPath(path).ok());
}

} // namespace
