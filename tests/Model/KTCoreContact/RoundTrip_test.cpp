// A generated address book written to an SQLite store and read back is equal
// field by field; damaged or foreign files give a clear error and stay untouched.
#include "AddressBookFixture.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupAndListItem.h"
#include "GroupInfItem.h"
#include "JointNameItem.h"
#include "KTCMFetch.h"
#include "OccupationHistory.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// Writes address books to SQLite files in temporary directories and checks what comes back. Tests
// that reopen a book save it inside a block, so the writing context is gone before the migration
// manager or a second context opens the path. Where a file must stay as it was, a SHA-256 digest
// is taken before and after the call, which reveals a write that the returned result would not
// show. The digest is an empty array when the file cannot be opened. The archive test works in
// memory alone.
QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST(AddressBookRoundTrip, TwoThousandContactsSurviveSaveAndReopen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Home.vrb29"));
    auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    ASSERT_TRUE(model);
    QString before;
    {
        vp::ManagedObjectContext ctx(model);
        AddressBookFixture::Options o;
        o.contacts = 2000;
        o.legacyHistory = true;
        AddressBookFixture::fill(ctx, o);
        // The metadata is set before the save so that it reaches the file together with the
        // contacts.
        ctx.setMetadataValue(QStringLiteral("Version"), 18);
        vp::Error e;
        ASSERT_TRUE(ctx.addStore(vp::StoreType::SQLite, path, {}, &e)) << e.localizedDescription().toStdString();
        ASSERT_TRUE(ctx.save(&e)) << e.localizedDescription().toStdString();
        // The description is plain text, so it can be compared after this context and its objects
        // are destroyed.
        before = AddressBookFixture::describe(ctx);
    }
    KTCMContactListMigrationManager manager(path);
    int status = 0;
    auto reopened = manager.migrate(&status);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(status, KTMigrationManager::SchemaEqual);
    const QString after = AddressBookFixture::describe(*reopened);
    EXPECT_EQ(before.size(), after.size());
    // Comparing to a bool keeps a failure short; EXPECT_EQ would print both descriptions of 2000
    // contacts. The size check above still gives a first hint of what differs.
    EXPECT_TRUE(before == after);

    auto contacts = KTCMFetch::fetchAll<ContactXMLItem>(reopened.get());
    ASSERT_TRUE(contacts);
    ASSERT_EQ(contacts->size(), 2000);
    int withOccupations = 0, withJoint = 0;
    for (ContactXMLItem *c : *contacts) {
        // Each condition adds 0 or 1, so the sums count contacts with exactly two former jobs and
        // contacts with a first joint name.
        withOccupations += c->occupationHistory().size() == 2;
        withJoint += c->jointNameItems() && !c->jointNameItems()->name1().isEmpty();
        EXPECT_EQ(c->uniqueID().size(), 36);
        EXPECT_TRUE(c->homePhoneItems() && c->officeSocialItems());
    }
    // These floors, 30 and 70 percent of 2000, show that the generated book really held such rows.
    // Without them, two descriptions equally lacking the relationships would still match.
    EXPECT_GT(withOccupations, 600);
    EXPECT_GT(withJoint, 1400);
}

TEST(AddressBookRoundTrip, FormerJobsKeepTheirOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Order.vrb29"));
    auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    {
        vp::ManagedObjectContext ctx(model);
        auto *c = ContactXMLItem::insertInManagedObjectContext(&ctx);
        // C, A, B is neither ascending nor descending, so a store that sorted the titles either
        // way would be noticed.
        for (const char *n : {"C", "A", "B"}) {
            auto *o = ctx.insertNewObject(QStringLiteral("OccupationHistory"));
            o->setValueForKey(QString::fromLatin1(n), QStringLiteral("jobTitle"));
            // The current count serves as the index, so the jobs land at 0, 1 and 2 and each one
            // is appended.
            c->insertInMany(QStringLiteral("occupationHistory"), o, c->countOfMany(QStringLiteral("occupationHistory")));
        }
        ASSERT_TRUE(ctx.addStore(vp::StoreType::SQLite, path));
        ASSERT_TRUE(ctx.save());
    }
    // A fresh context has none of the objects above in memory, so the order it reports has to come
    // from the file.
    vp::ManagedObjectContext again(model);
    ASSERT_TRUE(again.addStore(vp::StoreType::SQLite, path));
    auto *c = KTCMFetch::fetchFirst<ContactXMLItem>(&again);
    ASSERT_TRUE(c);
    QStringList titles;
    for (auto *o : c->occupationHistory())
        titles << o->valueForKey(QStringLiteral("jobTitle")).toString();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")}));
}

TEST(AddressBookRoundTrip, BadFilesGiveAnErrorAndStayUntouched)
{
    QTemporaryDir dir;
    auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    // A real book to damage.
    const QString good = dir.filePath(QStringLiteral("Good.vrb29"));
    {
        vp::ManagedObjectContext ctx(model);
        AddressBookFixture::Options o;
        o.contacts = 20;
        AddressBookFixture::fill(ctx, o);
        ctx.setMetadataValue(QStringLiteral("Version"), 18);
        ASSERT_TRUE(ctx.addStore(vp::StoreType::SQLite, good));
        ASSERT_TRUE(ctx.save());
    }
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray bytes = g.readAll();
    g.close();

    struct Case {
        const char *name;
        QByteArray content;
    };
    // The cases fail at different depths. SQLite takes a zero-length file for a new, empty
    // database, so merely opening it proves nothing. The third of a book starts with a proper
    // header but lacks later pages, and 100 bytes are exactly the length of the SQLite header with
    // no content after it.
    const Case cases[] = {
        {"Text.vrb29", QByteArray("これは住所録ではありません\n")},
        {"Empty.vrb29", QByteArray()},
        {"Truncated.vrb29", bytes.left(bytes.size() / 3)},
        {"Header.vrb29", bytes.left(100)},
    };
    for (const Case &k : cases) {
        const QString path = dir.filePath(QString::fromLatin1(k.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(k.content);
        f.close();
        // The digest is taken after close, when buffered content has reached the file; earlier it
        // could miss bytes and differ for no fault of the manager.
        const QByteArray sum = digest(path);
        KTCMContactListMigrationManager manager(path);
        int status = 0;
        auto ctx = manager.migrate(&status);
        EXPECT_FALSE(ctx) << k.name;
        EXPECT_EQ(digest(path), sum) << k.name;
    }
    // A missing file.
    KTCMContactListMigrationManager missing(dir.filePath(QStringLiteral("Missing.vrb29")));
    int status = 0;
    // A path with no file behind it must give no context either, instead of a new empty book.
    EXPECT_FALSE(missing.migrate(&status));
}

TEST(AddressBookRoundTrip, HostileArchivesReadAsNothing)
{
    auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    vp::ManagedObjectContext ctx(model);
    auto *root = ContactXML::insertInManagedObjectContext(&ctx);
    auto *group = GroupInfItem::insertInManagedObjectContext(&ctx);
    auto *c = ContactXMLItem::insertInManagedObjectContext(&ctx);
    // A keyed archive whose object refers to itself, one of a class nobody
    // may decode, and bytes that are no archive at all.
    const QByteArray cyclic = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>$archiver</key><string>NSKeyedArchiver</string><key>$version</key><integer>100000</integer>"
        "<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict>"
        "<key>$objects</key><array><string>$null</string>"
        "<dict><key>NS.objects</key><array><dict><key>CF$UID</key><integer>1</integer></dict></array>"
        "<key>$class</key><dict><key>CF$UID</key><integer>2</integer></dict></dict>"
        "<dict><key>$classname</key><string>NSArray</string><key>$classes</key><array><string>NSArray</string>"
        "<string>NSObject</string></array></dict></array></dict></plist>");
    // Entries are numbered from 0, and both archives name entry 1 as their root and entry 2 as its
    // class. In the first, the array at entry 1 lists entry 1 as its own element, so following
    // references blindly would not end. In this one, entry 1 is well formed but claims the class
    // NSTask.
    const QByteArray foreign = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>$archiver</key><string>NSKeyedArchiver</string><key>$version</key><integer>100000</integer>"
        "<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict>"
        "<key>$objects</key><array><string>$null</string>"
        "<dict><key>$class</key><dict><key>CF$UID</key><integer>2</integer></dict></dict>"
        "<dict><key>$classname</key><string>NSTask</string><key>$classes</key><array><string>NSTask</string>"
        "<string>NSObject</string></array></dict></array></dict></plist>");
    // The length 9 is given because the text starts with a zero byte; without it the array would
    // end there and be empty.
    for (const QByteArray &bad : {cyclic, foreign, QByteArray("\x00\x01garbage", 9)}) {
        // The same bytes go through several differently typed attributes, and each reader has to
        // answer with its own form of nothing: an empty list, an invalid date or an invalid
        // predicate.
        root->setDisplayItems(bad);
        EXPECT_TRUE(root->allDisplayItems().isEmpty());
        root->setDateOfCreationData(bad);
        EXPECT_FALSE(root->dateOfCreation().isValid());
        group->setPredicate(bad);
        EXPECT_FALSE(group->groupPredicate().isValid());
        group->setSortKey(bad);
        // Both no value and an empty list are accepted here; only actual descriptors would fail.
        EXPECT_FALSE(group->sortDescriptors().has_value() && !group->sortDescriptors()->isEmpty());
        c->setHomeContactItemsOrder(bad);
        EXPECT_TRUE(ContactShownItems::displayAddressItemList(*c, 0).isEmpty());
    }
}

TEST(AddressBookRoundTrip, DanglingMembershipsAreHarmless)
{
    auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dangling.vrb29"));
    {
        vp::ManagedObjectContext ctx(model);
        auto *c = ContactXMLItem::insertInManagedObjectContext(&ctx);
        auto *m = GroupAndListItem::insertInManagedObjectContext(&ctx);
        m->setGroupIDValue(42); // names a group that does not exist
        c->addGroupAndListItemsObject(m);
        ASSERT_TRUE(ctx.addStore(vp::StoreType::SQLite, path));
        ASSERT_TRUE(ctx.save());
    }
    vp::ManagedObjectContext again(model);
    ASSERT_TRUE(again.addStore(vp::StoreType::SQLite, path));
    auto *c = KTCMFetch::fetchFirst<ContactXMLItem>(&again);
    ASSERT_TRUE(c);
    // The membership row itself survives the reopening. Only what is looked up through group 42 is
    // absent: the name is null, the type has no value, and the contact counts as being in 0
    // groups.
    ASSERT_EQ(c->groupAndListItems().size(), 1);
    EXPECT_TRUE(c->groupAndListItems().first()->groupName().isNull());
    EXPECT_FALSE(c->groupAndListItems().first()->groupTypeID().isValid());
    EXPECT_EQ(c->groupCount(), 0);
}

TEST(AddressBookRoundTrip, LockedBookFailsToSaveAndStaysAsItWas)
{
    auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Locked.vrb29"));
    {
        vp::ManagedObjectContext ctx(model);
        ContactXMLItem::insertInManagedObjectContext(&ctx)->setLastName(QStringLiteral("山田"));
        ASSERT_TRUE(ctx.addStore(vp::StoreType::SQLite, path));
        ASSERT_TRUE(ctx.save());
    }
    vp::ManagedObjectContext ctx(model);
    vp::StoreOptions options;
    // With no waiting time, a save that meets the lock fails at once instead of retrying.
    options.sqliteBusyTimeoutMs = 0;
    // The store is attached before the other connection takes its lock, so it is the save and not
    // the opening that runs into it.
    ASSERT_TRUE(ctx.addStore(vp::StoreType::SQLite, path, options));
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const QByteArray sum = digest(path);
    // The new name exists only in memory at this point, which gives the save something to write.
    KTCMFetch::fetchFirst<ContactXMLItem>(&ctx)->setLastName(QStringLiteral("佐藤"));
    vp::Error e;
    EXPECT_FALSE(ctx.save(&e));
    EXPECT_FALSE(e.localizedDescription().isEmpty());
    // The other connection wrote nothing in its transaction, so giving it up cannot alter the file
    // and the digest below reflects the failed save alone.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(digest(path), sum);
}

} // namespace
