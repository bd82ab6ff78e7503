// Migration of address books of every older model version to the current
// one: the conversions of each step, the configuration, backups, and the
// source file left byte for byte as it was when anything fails.
#include "AddressBookFixture.h"

#include "CardWindowStatus.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "JointNameItem.h"
#include "JointNameItem.h"
#include "KTCMFetch.h"
#include "OccupationHistory.h"
#include "KTCMModelSupport.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/Migration/KTMigrationUtilities.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/ErrorTexts.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Store/ObjectModel.h"

#include "../../Platform/Store/GraphSnapshot.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

// Builds address books of chosen model versions in temporary folders, migrates or refuses them,
// and checks the resulting objects, the status and the bytes of the source file. writeBook fills a
// context from AddressBookFixture, lets the test alter it, stamps the version into the metadata
// and saves; a KTCMContactListMigrationManager then takes that path, and migrate returns a context
// together with a status. A digest taken before and after shows whether the source changed. Single
// conversions are called directly on contexts that have no store. The clock, the presenters and
// the smart group rule set are set through static calls that outlast a test, so the tests that set
// them also reset them.
QString X71()
{
    return QStringLiteral("X71");
}

// Compared before and after a migration, this shows a change of a single byte, which reading the
// book back through the store could miss. A file that cannot be opened gives an empty array, where
// a real digest has 32 bytes.
QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Writes a book of the given model version (file vrb<version + 11>).
QString writeBook(const QString &dir, int version, int contacts, const std::function<void(vp::ManagedObjectContext &)>
                                                                     &tweak = {})
{
    // The context is built on the old version's own model, so the file gets the tables and columns
    // of that time instead of today's. For version 7 the path ends in Book7.vrb18, for version 18
    // in Book18.vrb29; the names differ by version, so one folder can hold a book of each.
    auto model = KTCMContactListMigrationManager::managedObjectModelForVersion(version);
    EXPECT_TRUE(model) << version;
    const QString path = dir + QStringLiteral("/Book%1.vrb%2").arg(version).arg(version + 11);
    vp::ManagedObjectContext ctx(model);
    AddressBookFixture::Options o;
    o.contacts = contacts;
    // Books up to version 10 are filled with the legacy history columns, which the migration turns
    // into greeting items.
    o.legacyHistory = version <= 10;
    o.nowYear = 2025; // the legacy columns below count from it
    // The tweak runs after the fixture has filled the context and before the save, so it can
    // rename, add or delete the fixture's objects and the file holds the result.
    AddressBookFixture::fill(ctx, o);
    if (tweak)
        tweak(ctx);
    // The manager learns a book's version from this metadata entry, not from the file extension.
    // It is set before the save so that it is written with the rows; a store without it counts as
    // version 1.
    ctx.setMetadataValue(QStringLiteral("Version"), version);
    vp::Error e;
    EXPECT_TRUE(ctx.addStore(vp::StoreType::SQLite, path, {}, &e));
    EXPECT_TRUE(ctx.save(&e)) << e.localizedDescription().toStdString();
    return path;
}

TEST(StoreMigration, ConfigurationListsEveryVersionInNumericOrder)
{
    auto cfg = KTCMContactListMigrationManager::sharedConfig();
    ASSERT_TRUE(cfg);
    EXPECT_EQ(cfg->currentModelVersion(), QStringLiteral("18"));
    QStringList expected;
    for (int v = 1; v <= 18; ++v)
        expected << QString::number(v);
    EXPECT_EQ(cfg->availableModelVersions(), expected);
    // The second argument picks a phase of the step. Of the three lookups here only version 8 with
    // phase 2 names a command; a version or phase without one gives an empty string, not an error.
    EXPECT_TRUE(cfg->commandNameForVersion(QStringLiteral("7"), 2).isEmpty());
    EXPECT_EQ(cfg->commandNameForVersion(QStringLiteral("8"), 2), QStringLiteral("KTCoreContact_DataModel_8_after"));
    EXPECT_TRUE(cfg->commandNameForVersion(QStringLiteral("8"), 3).isEmpty());
    for (int v = 1; v <= 18; ++v)
        EXPECT_TRUE(KTCMContactListMigrationManager::managedObjectModelForVersion(v)) << v;
}

TEST(StoreMigration, ConfigurationWithoutTheCurrentEntryDoesNotLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Broken.plist"));
    // CurrentModel names 18 while ModelInfo has entries for 2, 10 and 9 only, so the current
    // version has no entry of its own.
    ASSERT_TRUE(vp::PropertyList::writeFile(
        path, QVariantMap{{QStringLiteral("CurrentModel"), QStringLiteral("18")},
                          {QStringLiteral("ModelInfo"),
                           QVariantMap{{QStringLiteral("2"), QVariantMap{}}, {QStringLiteral("10"), QVariantMap{}},
                                       {QStringLiteral("9"), QVariantMap{}}}}}));
    EXPECT_FALSE(KTMigrationConfig::configWithPath(path));
    KTMigrationConfig c(QStringLiteral("Broken"), path);
    EXPECT_FALSE(c.loadConfig());
    // The manager reports the unusable configuration as NotInitialized although x.vrb29 does not
    // exist either: the configuration is judged before the book.
    KTMigrationManager plain(dir.filePath(QStringLiteral("x.vrb29")), path);
    int status = 0;
    EXPECT_FALSE(plain.migrate(&status));
    EXPECT_EQ(status, KTMigrationManager::NotInitialized);

    const QString ok = dir.filePath(QStringLiteral("Order.plist"));
    // The same three entries load once CurrentModel is one of them. They must come back as 2, 9,
    // 10; sorted as strings, 10 would come first.
    ASSERT_TRUE(vp::PropertyList::writeFile(
        ok, QVariantMap{{QStringLiteral("CurrentModel"), QStringLiteral("10")},
                        {QStringLiteral("ModelInfo"),
                         QVariantMap{{QStringLiteral("2"), QVariantMap{}}, {QStringLiteral("10"), QVariantMap{}},
                                     {QStringLiteral("9"), QVariantMap{}}}}}));
    auto loaded = KTMigrationConfig::configWithPath(ok);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->availableModelVersions(),
              (QStringList{QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("10")}));
}

TEST(StoreMigration, StatusTexts)
{
    // Every status is told in Japanese; an unknown one is the general error.
    for (int s : {0, 1, 2, 3, 4, 5, 6, 7, 16, 32, 33, 99})
        EXPECT_TRUE(vp::isJapaneseText(KTMigrationManager::messageForStatus(s))) << s;
    EXPECT_EQ(KTMigrationManager::messageForStatus(99), vp::localizedString(QStringLiteral("Unexpected error.")));
    EXPECT_NE(KTMigrationManager::messageForStatus(16), KTMigrationManager::messageForStatus(99));
    // 16, 32 and 33 have texts to show but are not failures, so having a message does not make a
    // status an error.
    for (int s : {16, 32, 33})
        EXPECT_FALSE(KTMigrationManager::isErrorStatus(s));
    // 0 counts as an error too. The zero that tests put into status before a call can therefore
    // not pass for a good result.
    for (int s : {1, 3, 4, 5, 6, 0})
        EXPECT_TRUE(KTMigrationManager::isErrorStatus(s));
}

TEST(StoreMigration, Vrb18BookReachesTheCurrentModel)
{
    QTemporaryDir dir;
    const QString path = writeBook(dir.path(), 7, 60, [](vp::ManagedObjectContext &ctx) {
        // Names older versions let a user repeat: two tags named 家族 (and one
        // 友人) and two smart groups named 自宅宛; a root without sort key.
        for (auto *g : KTCMFetch::fetchAll<GroupInfItem>(&ctx).value_or(QList<GroupInfItem *>())) {
            // The order of these three checks matters: a group renamed to 家族 here is seen under
            // its new name by the last check, so it gets the comment "dup" just like the group
            // that had the name from the start.
            if (g->groupName() == QStringLiteral("親戚"))
                g->setGroupName(QStringLiteral("家族"));
            if (g->groupName() == QStringLiteral("会社宛"))
                g->setGroupName(QStringLiteral("自宅宛"));
            if (g->groupName() == QStringLiteral("家族"))
                g->setGroupComment(QStringLiteral("dup"));
        }
    });
    const QByteArray sum = digest(path);
    KTCMContactListMigrationManager manager(path);
    int status = 0;
    auto ctx = manager.migrate(&status);
    ASSERT_TRUE(ctx);
    // After a successful migration the status still tells how the source compared with the current
    // model, not that the work is done. Success shows in the returned context.
    EXPECT_EQ(status, KTMigrationManager::SchemaOlder);
    EXPECT_EQ(digest(path), sum) << "the source file is never written";
    EXPECT_EQ(ctx->model().version(), 18);

    auto contacts = *KTCMFetch::fetchAll<ContactXMLItem>(ctx.get(), 0, QStringLiteral("abUniqueId"));
    ASSERT_EQ(contacts.size(), 60);
    // A set drops repeats, so 60 entries after the loop prove that no two contacts were given the
    // same uniqueID. 36 characters is the length of a UUID written with its hyphens.
    QSet<QString> ids;
    const QByteArray emptyList = KTCMModel::archive(QVariantList());
    for (ContactXMLItem *c : contacts) {
        EXPECT_TRUE(c->homeSocialItems() && c->officeSocialItems() && c->etcSocialItems());
        EXPECT_EQ(c->uniqueID().size(), 36);
        ids.insert(c->uniqueID());
        EXPECT_EQ(KTCMModel::unarchive(c->imageRegisterData(), {}).toList().size(), 0);
        EXPECT_TRUE(c->dateOfCreation().isValid());
        EXPECT_GE(c->varnoModeCustomIndexValue(), 1);
    }
    EXPECT_EQ(ids.size(), 60);
    // Print mark to print status: contact i has the mark when i % 3 == 2.
    for (ContactXMLItem *c : contacts) {
        // mid(3) cuts off "AB-", leaving the contact's number. AB-5 has 5 % 3 == 2, so its mark
        // became status 3; AB-1 had no mark and gets 1.
        const int i = c->abUniqueId().mid(3).toInt();
        EXPECT_EQ(c->printStatusValue(), i % 3 == 2 ? 3 : 1) << i;
    }
    // Dates moved from plain dates to seconds.
    ContactXMLItem *c0 = nullptr;
    // The contact is looked up by id, as its place in the fetched list depends on how the ids sort
    // as strings. It is number 1 in the fixture's formulas, which is why the expected values below
    // are worked out with 1.
    for (ContactXMLItem *c : contacts)
        if (c->abUniqueId() == QStringLiteral("AB-1"))
            c0 = c;
    ASSERT_TRUE(c0);
    // primitiveValueForKey reads the stored number itself; the accessor used in the loop above
    // gives a converted date and would hide a wrong representation.
    EXPECT_EQ(c0->primitiveValueForKey(QStringLiteral("dateOfCreationData")).toLongLong(), 600000001);
    EXPECT_EQ(c0->jointNameItems()->primitiveValueForKey(QStringLiteral("dateOfBirthData1")).toLongLong(),
              100000000 + 86400 + 1);
    EXPECT_FALSE(c0->jointNameItems()->dateOfBirthAtIndex(2).isValid());
    QStringList jobs;
    // The whole list is compared, so an extra entry made from an empty legacy column would fail
    // here as well as a missing one.
    for (auto *o : c0->occupationHistory())
        jobs << o->jobTitle();
    EXPECT_EQ(jobs, QStringList{QStringLiteral("前職1")});

    // Legacy columns became greeting items; nowYear is the current year.
    auto *root = KTCMFetch::fetchFirst<ContactXML>(ctx.get());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->uniqueID().size(), 36);
    EXPECT_TRUE(root->dateOfCreation().isValid());
    int converted = 0;
    for (vp::ManagedObject *item : c0->toMany(QStringLiteral("historyGreetingItems"))) {
        vp::ManagedObject *cat = item->toOne(QStringLiteral("historyGreetingCategory"));
        // Only items of the category with editing priority 0 are checked. Items without a category
        // are passed over before the priority is read, as there is no object to read it from.
        if (!cat || cat->primitiveValueForKey(QStringLiteral("priorityForEditing")).toInt() != 0)
            continue;
        const int year = item->primitiveValueForKey(QStringLiteral("year")).toInt();
        if (year == 2022) { // three years before nowYear 2025: column "3"
            // Legacy value (1 + 4) % 4 = 1 (none) becomes 0.
            EXPECT_EQ(item->primitiveValueForKey(QStringLiteral("sent")).toInt(), 0);
            EXPECT_EQ(item->primitiveValueForKey(QStringLiteral("memo")).toString(), QStringLiteral("3Myメモ1"));
            EXPECT_EQ(item->primitiveValueForKey(QStringLiteral("memoRecieved")).toString(),
                      QStringLiteral("3Yourメモ1"));
            ++converted;
        }
        if (year == 2025) { // "Now": legacy (1 + 0) % 4 = 1 -> 0
            EXPECT_EQ(item->primitiveValueForKey(QStringLiteral("recieved")).toInt(), 0);
            ++converted;
        }
    }
    // The checks above run only for items that match a year, so a conversion that made no items
    // would pass the loop unnoticed. This count makes sure that they ran.
    EXPECT_GE(converted, 2);

    // Groups: duplicate tag names numbered, layout records reset.
    QStringList tags;
    // A failed fetch becomes an empty list here, so it shows up as missing names in the checks
    // below instead of stopping the test in the middle of the loop.
    for (auto *g : KTCMFetch::fetchAll<GroupInfItem>(ctx.get(), 0, QStringLiteral("groupID")).value_or(QList<GroupInfItem *>()))
        if (g->groupTypeIDValue() == GroupInfItem::Tag)
            tags << g->groupName();
    EXPECT_TRUE(tags.contains(QStringLiteral("家族 1")));
    EXPECT_TRUE(tags.contains(QStringLiteral("家族 2")));
    EXPECT_TRUE(tags.contains(QStringLiteral("友人")));
    auto *card = KTCMFetch::fetchFirst<CardWindowStatus>(ctx.get());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->displayType(), 0);
    EXPECT_FALSE(card->isCardViewCollapsed());
    EXPECT_EQ(card->selectedInfoViewIDValue(), 2);
    auto *section = KTCMFetch::fetchFirstWithMoc(ctx.get(), QStringLiteral("SectionSettingVarno"));
    EXPECT_EQ(section->primitiveValueForKey(QStringLiteral("grouping")).toInt(), 0);
    EXPECT_FALSE(section->primitiveValueForKey(QStringLiteral("groupByOfficeName")).toBool());
    // The print presets name print status in place of the print mark.
    auto *ps = KTCMFetch::fetchFirstWithMoc(ctx.get(), QStringLiteral("ContactListPrintSetting"));
    EXPECT_EQ(ps->primitiveValueForKey(QStringLiteral("presets")).toList().first().toMap().value(
                  QStringLiteral("DisplayItems")).toStringList().first(),
              QStringLiteral("printStatus"));
    // The two smart groups of one name were numbered by the vrb20 step, and
    // the printed New Year card group was added after them, numbered (with
    // no space, as that step numbers) with the book's own group of its name.
    QStringList smart;
    // Sorting by groupID gives the groups in the order of their ids, so the comparison below also
    // checks that the added group comes after the book's own.
    for (auto *g : KTCMFetch::fetchAll<GroupInfItem>(ctx.get(), 0, QStringLiteral("groupID")).value_or(QList<GroupInfItem *>()))
        if (g->groupTypeIDValue() == GroupInfItem::Smart)
            smart << g->groupName();
    QStringList expected{QStringLiteral("自宅宛 1"), QStringLiteral("自宅宛 2")};
    // The groups named by DefaultSmartGroup2 to 7 occur once and keep their plain names. With the
    // two numbered pairs around them the list has 2 + 6 + 2 = 10 names.
    for (int i = 2; i <= 7; ++i)
        expected << vp::localizedString(QStringLiteral("DefaultSmartGroup%1").arg(i));
    const QString printedNewYear = vp::localizedString(QStringLiteral("DefaultSmartGroup8"));
    expected << printedNewYear + QStringLiteral("1") << printedNewYear + QStringLiteral("2");
    // Joined into one std::string, the lists are printed as readable text when they differ.
    EXPECT_EQ(smart.join(QLatin1Char(',')).toStdString(), expected.join(QLatin1Char(',')).toStdString());
}

TEST(StoreMigration, SmartGroupsSharingANameAreNumbered)
{
    auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    struct Case {
        QStringList before, after;
    };
    const QString X = QStringLiteral("X7");
    // A name that occurs once stays as it is. With X7, X71, X7 the first number cannot be 1, as X7
    // with 1 is X71, which another group already has; numbering goes on with 2 and 3, giving X72,
    // X71, X73. Were that skipped, numbering would itself create a new duplicate.
    const Case cases[] = {
        {{X, X}, {X + QStringLiteral("1"), X + QStringLiteral("2")}},
        {{X, X71(), X}, {X + QStringLiteral("2"), X71(), X + QStringLiteral("3")}},
        {{X}, {X}},
    };
    for (const Case &k : cases) {
        vp::ManagedObjectContext ctx(model);
        quint32 id = 0;
        for (const QString &n : k.before) {
            auto *g = GroupInfItem::insertInManagedObjectContext(&ctx);
            // Ids follow the order of the case's list, so the fetch sorted by groupID below
            // returns the names in the order in which "after" lists them.
            g->setGroupIDValue(id++);
            g->setGroupTypeIDValue(GroupInfItem::Smart);
            g->setGroupName(n);
        }
        KTCMContactListMigrationManager::numberSmartGroupsNamed(ctx, X);
        QStringList names;
        for (auto *g : KTCMFetch::fetchAll<GroupInfItem>(&ctx, 0, QStringLiteral("groupID")).value_or(QList<GroupInfItem *>()))
            names << g->groupName();
        EXPECT_EQ(names, k.after);
    }
}

TEST(StoreMigration, LegacyColumnNames)
{
    using M = KTCMContactListMigrationManager;
    // The year difference is the item's year minus the current one: -3 picks column 3, and 1 picks
    // Next. The returned base still contains the %@ placeholder. A difference or category without
    // a legacy column, such as -5 or 1000, gives an empty string, so a caller must test for that
    // before using the name.
    EXPECT_EQ(M::prv_rirekiPropertyBaseWithCategoryYearDiff(0, -3), QStringLiteral("rireki3%@CardNY"));
    EXPECT_EQ(M::prv_rirekiPropertyBaseWithCategoryYearDiff(3, 1), QStringLiteral("rirekiNext%@MailHS"));
    EXPECT_EQ(M::prv_rirekiPropertyBaseWithCategoryYearDiff(0, -5), QString());
    EXPECT_EQ(M::prv_rirekiPropertyBaseWithCategoryYearDiff(1000, 0), QString());
    EXPECT_EQ(M::prv_rirekiMemoBaseWithYearDiff(-3), QStringLiteral("rireki3%@Memo"));
    // Legacy 0 and 1 both become 0, and 2 and 3 move down by one. Two old values share one new
    // value, so the old number cannot be worked out again from the new one.
    for (auto [legacy, converted] : {std::pair{0, 0}, {1, 0}, {2, 1}, {3, 2}})
        EXPECT_EQ(M::convertRirekiNumber(legacy), converted);
}

TEST(StoreMigration, EveryOlderVersionMigrates)
{
    QTemporaryDir dir;
    // Stops at 17, as 18 is the current version and has no step to run. A book of version 1 goes
    // through the whole chain, one of version 17 through the last step only.
    for (int v = 1; v <= 17; ++v) {
        const QString path = writeBook(dir.path(), v, 5);
        const QByteArray sum = digest(path);
        KTCMContactListMigrationManager manager(path);
        int status = 0;
        auto ctx = manager.migrate(&status);
        ASSERT_TRUE(ctx) << v;
        EXPECT_EQ(ctx->model().version(), 18);
        EXPECT_EQ(KTCMFetch::fetchAll<ContactXMLItem>(ctx.get())->size(), 5) << v;
        for (ContactXMLItem *c : KTCMFetch::fetchAll<ContactXMLItem>(ctx.get()).value_or(QList<ContactXMLItem *>())) {
            EXPECT_EQ(c->uniqueID().size(), 36) << v;
            EXPECT_TRUE(c->homeSocialItems()) << v;
        }
        EXPECT_EQ(digest(path), sum) << v;
    }
}

// The same migration copying the graph into a new context at every step:
// the reference the in-place steps must match.
class CopyingMigrationManager : public KTCMContactListMigrationManager {
public:
    using KTCMContactListMigrationManager::KTCMContactListMigrationManager;
    // This is the one thing that differs from the base class, so a difference between the two
    // results comes from working in place and not from the conversions themselves.
    bool migratesInPlace() const override { return false; }
};

// The first line where two texts differ, with its number.
std::string firstDifference(const QString &a, const QString &b)
{
    const QStringList la = a.split(QLatin1Char('\n')), lb = b.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i)
        if (la.value(i) != lb.value(i))
            return QStringLiteral("line %1: \"%2\" / \"%3\"").arg(i + 1).arg(la.value(i), lb.value(i)).toStdString();
    return {};
}

TEST(StoreMigration, InPlaceStepsGiveTheCopysGraphFromEveryVersion)
{
    // The two migrations run one after the other. With a moving clock, any value taken from the
    // current time could differ between them although both graphs are right.
    vp::Clock::setFixed(QDateTime(QDate(2025, 11, 3), QTime(9, 30), QTimeZone::utc()));
    QTemporaryDir dir;
    for (int v = 1; v <= 17; ++v) {
        const QString path = writeBook(dir.path(), v, 12, [v](vp::ManagedObjectContext &ctx) {
            // A smart group of the old default name: renamed at 13, deleted at 14.
            if (v > 13)
                return;
            // Added for versions 1 to 13 only, so that the group passes through the step that
            // deletes it, and from the older books also through the one that renames it.
            auto *g = GroupInfItem::insertInManagedObjectContext(&ctx);
            g->setGroupIDValue(90);
            g->setGroupTypeIDValue(GroupInfItem::Smart);
            g->setGroupName(vp::localizedString(QStringLiteral("OldDefaurlSmartGroup0")));
        });
        const QByteArray sum = digest(path);
        // Both managers read the same file. That works because migrate does not write to it, which
        // the digest at the end of the loop confirms.
        CopyingMigrationManager copying(path);
        KTCMContactListMigrationManager inPlace(path);
        int copyStatus = 0, status = 0;
        auto copied = copying.migrate(&copyStatus);
        auto migrated = inPlace.migrate(&status);
        ASSERT_TRUE(copied && migrated) << v;
        EXPECT_EQ(status, copyStatus);
        const QString expected = graphSnapshot(*copied), actual = graphSnapshot(*migrated);
        // Compared as a bool, so a failure prints the version and the first differing line instead
        // of two whole graphs.
        EXPECT_TRUE(expected == actual) << "from version " << v << ", " << firstDifference(expected, actual);
        // The migrated context is not tied to any file, so saving it cannot touch the old book by
        // accident. Writing the result to the path is left to migrateAndSave.
        EXPECT_EQ(migrated->store(), nullptr) << v;
        EXPECT_EQ(digest(path), sum) << v;
    }
    vp::Clock::reset();
}

TEST(StoreMigration, StoreWithoutVersionIsVersionOne)
{
    QTemporaryDir dir;
    // The book really is of version 1, so after the entry is removed the assumed version still
    // fits the tables in the file and the migration can go through.
    const QString path = writeBook(dir.path(), 1, 3);
    QVariantMap md = *vp::PersistentStore::metadataForStoreAtPath(path);
    md.remove(QStringLiteral("Version"));
    ASSERT_TRUE(vp::PersistentStore::setMetadataForStoreAtPath(path, md));
    KTCMContactListMigrationManager manager(path);
    EXPECT_EQ(manager.getSchemaVersionFromFilePath(path), QStringLiteral("1"));
    int status = 0;
    EXPECT_TRUE(manager.migrate(&status));
}

TEST(StoreMigration, NewerStoreIsRefused)
{
    QTemporaryDir dir;
    const QString path = writeBook(dir.path(), 18, 3);
    QVariantMap md = *vp::PersistentStore::metadataForStoreAtPath(path);
    // Only the number changes; the tables remain those of version 18. The refusal thus rests on
    // the metadata alone and not on a failure to read the rows.
    md.insert(QStringLiteral("Version"), 19);
    ASSERT_TRUE(vp::PersistentStore::setMetadataForStoreAtPath(path, md));
    const QByteArray sum = digest(path);
    KTCMContactListMigrationManager manager(path);
    int status = 0;
    // false does not mean that the book can be opened as it is: a newer book gives false as well.
    // The status has to be looked at to tell the cases apart.
    EXPECT_FALSE(manager.needsMigration(&status));
    EXPECT_EQ(status, KTMigrationManager::SchemaNewer);
    EXPECT_FALSE(manager.migrate(&status)) << "version 19 is not in the configuration";
    EXPECT_EQ(digest(path), sum);
}

TEST(StoreMigration, InPlaceMigrationKeepsABackup)
{
    QTemporaryDir dir;
    const QString path = writeBook(dir.path(), 16, 30);
    const QByteArray sum = digest(path);
    // An earlier backup takes the plain name: the next gets "(1)".
    QFile::copy(path, dir.filePath(QStringLiteral("backups/Book16_v16.vrb27")));
    QDir().mkpath(dir.filePath(QStringLiteral("backups")));
    QFile::copy(path, dir.filePath(QStringLiteral("backups/Book16_v16.vrb27")));
    KTCMContactListMigrationManager manager(path);
    manager.setBackupDirectory(dir.filePath(QStringLiteral("backups")));
    // The backup name is built from the book's name, its version before the migration and its
    // extension. The counter goes in front of the extension, so the file still opens as a book of
    // its kind.
    EXPECT_EQ(QFileInfo(manager.backupPathFor(path)).fileName(), QStringLiteral("Book16_v16(1).vrb27"));
    int status = 0;
    vp::Error e;
    auto ctx = manager.migrateAndSave(&status, &e);
    ASSERT_TRUE(ctx) << e.localizedDescription().toStdString();
    // The backup has the digest taken before the migration, so it is the old book itself and not a
    // copy written out again.
    EXPECT_EQ(digest(dir.filePath(QStringLiteral("backups/Book16_v16(1).vrb27"))), sum);
    // The migrated book stays at its path and keeps the extension vrb27, though it now holds
    // version 18. From here on the extension says nothing about the version.
    EXPECT_EQ(vp::PersistentStore::metadataForStoreAtPath(path)->value(QStringLiteral("Version")).toInt(), 18);
    // A new manager reads the file afresh. SchemaEqual shows that the version was written along
    // with the data, so the next open does not migrate again.
    KTCMContactListMigrationManager again(path);
    auto reopened = again.migrate(&status);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(status, KTMigrationManager::SchemaEqual);
    EXPECT_EQ(KTCMFetch::fetchAll<ContactXMLItem>(reopened.get())->size(), 30);
    EXPECT_TRUE(AddressBookFixture::describe(*ctx) == AddressBookFixture::describe(*reopened))
        << "every migrated object and link is in the written file";
}

TEST(StoreMigration, FailingStepLeavesTheSourceUntouched)
{
    QTemporaryDir dir;
    // Version 9 still has the legacy columns, so their conversion does run for this book and meets
    // the missing root.
    const QString path = writeBook(dir.path(), 9, 4, [](vp::ManagedObjectContext &ctx) {
        // No root: the legacy history conversion fails.
        for (vp::ManagedObject *r : ctx.fetch(QStringLiteral("ContactXML")))
            ctx.deleteObject(r);
    });
    const QByteArray sum = digest(path);
    KTCMContactListMigrationManager manager(path);
    int status = 0;
    // migrateAndSave is used because it is the call that writes to the path. The unchanged digest
    // then shows that nothing was written before the steps had succeeded.
    EXPECT_FALSE(manager.migrateAndSave(&status));
    EXPECT_EQ(digest(path), sum);
}

TEST(StoreMigration, OpenTimeVersionCheckAndConfirmation)
{
    QTemporaryDir dir;
    QStringList alerts;
    int answer = 0;
    // The presenter stands in for the dialog: it records the message and returns the index of the
    // chosen button. It holds answer by reference, so setting that variable later changes the next
    // reply.
    KTMigrationUtilities::setAlertPresenter([&](const QString &m, const QString &, const QStringList &) {
        alerts << m;
        return answer;
    });
    const QString newer = writeBook(dir.path(), 18, 1);
    QVariantMap md = *vp::PersistentStore::metadataForStoreAtPath(newer);
    md.insert(QStringLiteral("Version"), 20);
    ASSERT_TRUE(vp::PersistentStore::setMetadataForStoreAtPath(newer, md));
    int fileVersion = 0;
    vp::Error e;
    EXPECT_FALSE(KTMigrationUtilities::checkVersion(newer, 18, &fileVersion, &e));
    EXPECT_EQ(fileVersion, 20);
    // For a newer book the user has already been told by the alert, and the error stays empty. A
    // file that is no book at all, tested next, does fill in the error.
    EXPECT_TRUE(e.domain().isEmpty());
    EXPECT_EQ(alerts.size(), 1);

    const QString text = dir.filePath(QStringLiteral("Note.vrb29"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    f.close();
    EXPECT_FALSE(KTMigrationUtilities::checkVersion(text, 18, &fileVersion, &e));
    EXPECT_FALSE(e.domain().isEmpty());

    // An older store under the current extension asks first; Cancel keeps it closed.
    const QString older = writeBook(dir.path(), 16, 2);
    const QString renamed = dir.filePath(QStringLiteral("Older.vrb29"));
    // The extension now claims version 18 while the metadata says 16; the status SchemaOlder below
    // shows that the metadata decides.
    ASSERT_TRUE(QFile::rename(older, renamed));
    qputenv("VARNO_DOCUMENTS", dir.path().toUtf8());
    KTCMContactListMigrationManager manager(renamed);
    std::shared_ptr<vp::ManagedObjectContext> ctx;
    int status = 0;
    answer = 1;
    EXPECT_FALSE(KTMigrationUtilities::migrateIfNeed(manager, &ctx, &status, &e));
    EXPECT_EQ(status, KTMigrationManager::SchemaOlder);
    // e still held the error of the text file, so this also shows that migrateIfNeed clears it. A
    // cancelled question is no error to report.
    EXPECT_TRUE(e.domain().isEmpty());
    answer = 0;
    // The same manager is used again after the cancel, so a refusal must leave it able to migrate
    // later.
    EXPECT_TRUE(KTMigrationUtilities::migrateIfNeed(manager, &ctx, &status, &e));
    ASSERT_TRUE(ctx);
    EXPECT_EQ(ctx->model().version(), 18);

    KTCMContactListMigrationManager broken(text);
    EXPECT_FALSE(KTMigrationUtilities::migrateIfNeed(broken, &ctx, &status, &e, true));
    EXPECT_EQ(e.code(), vp::FileReadCorruptFileError);
    qunsetenv("VARNO_DOCUMENTS");
    // The presenter refers to alerts and answer, which end with this test; left in place, it would
    // reach dead variables at the next alert.
    KTMigrationUtilities::setAlertPresenter({});
}

TEST(StoreMigration, ReadOnlyBookOpens)
{
    QTemporaryDir dir;
    const QString path = writeBook(dir.path(), 18, 2);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    KTCMContactListMigrationManager manager(path);
    int status = 0;
    auto ctx = manager.migrate(&status);
    // The book is already of version 18, so no step runs and the context keeps its store, unlike a
    // migrated one, whose store() is null.
    ASSERT_TRUE(ctx);
    EXPECT_FALSE(ctx->store()->isReadOnly()) << "marked writable once added";
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(StoreMigration, PathsForNewStores)
{
    QTemporaryDir dir;
    QStringList errors;
    KTMigrationUtilities::setErrorPresenter([&](const vp::Error &e) { errors << e.localizedDescription(); });
    EXPECT_FALSE(MigrationUtilities::validatePathForNewStore(QString()));
    EXPECT_FALSE(MigrationUtilities::validatePathForNewStore(dir.path()));
    const QString existing = dir.filePath(QStringLiteral("old.vrb29"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Validating a path is not a mere check: a file already there is deleted, as the next line
    // shows. Call it only once the user has agreed to replace the file.
    EXPECT_TRUE(MigrationUtilities::validatePathForNewStore(existing));
    EXPECT_FALSE(QFileInfo::exists(existing));
    // Missing parent folders are created on the way, here a and a/b.
    EXPECT_TRUE(MigrationUtilities::validatePathForNewStore(dir.filePath(QStringLiteral("a/b/new.vrb29"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("a/b"))).isDir());
    // Two messages, for the empty path and for the path that is a folder. The two accepted paths
    // reported nothing.
    EXPECT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("保存先が指定されていません")));
    EXPECT_TRUE(errors.last().contains(dir.path())) << qPrintable(errors.last());

    // A file where a folder of the path should be: the message names it.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QFile b(blocker);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.close();
    errors.clear();
    // The path asked for lies below blocker/x, but the message has to name blocker, the part that
    // is in the way. createPathIfNecessary must report it in the same manner.
    EXPECT_FALSE(MigrationUtilities::validatePathForNewStore(dir.filePath(QStringLiteral("blocker/x/new.vrb29"))));
    EXPECT_FALSE(MigrationUtilities::createPathIfNecessary(dir.filePath(QStringLiteral("blocker/y"))));
    ASSERT_EQ(errors.size(), 2);
    for (const QString &message : errors) {
        EXPECT_TRUE(message.contains(QStringLiteral("を作成できません"))) << qPrintable(message);
        EXPECT_TRUE(message.contains(QStringLiteral("“%1”がフォルダではなくファイルです").arg(blocker)))
            << qPrintable(message);
    }
    KTMigrationUtilities::setErrorPresenter({});
}

// A folder this user may not write into: the message says so, in Japanese.
TEST(StoreMigration, NewStoreInAFolderThatCannotBeWritten)
{
    QTemporaryDir dir;
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Some users, such as root, may write whatever the permission bits say. The refusal cannot be
    // provoked for them, so the test is skipped after the folder's permissions are put back.
    if (QFileInfo(locked).isWritable()) {
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "this user writes into any folder";
    }
    QStringList errors;
    KTMigrationUtilities::setErrorPresenter([&](const vp::Error &e) { errors << e.localizedDescription(); });
    EXPECT_FALSE(MigrationUtilities::validatePathForNewStore(locked + QStringLiteral("/new.vrb29")));
    EXPECT_FALSE(MigrationUtilities::createPathIfNecessary(locked + QStringLiteral("/sub")));
    // The presenter and the permissions are put back before the ASSERT below, which leaves the
    // function when it fails and would skip anything that follows it.
    KTMigrationUtilities::setErrorPresenter({});
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(errors.size(), 2);
    for (const QString &message : errors) {
        EXPECT_TRUE(message.contains(locked)) << qPrintable(message);
        EXPECT_TRUE(message.contains(QStringLiteral("アクセス権がありません"))) << qPrintable(message);
    }
}

TEST(StoreMigration, PrintedNewYearCardGroupWithoutSmartGroups)
{
    vp::ManagedObjectContext ctx(KTCMContactListMigrationManager::managedObjectModelForVersion(16));
    // -1 is no index the step would ask for, so the 0 expected below proves that the callback was
    // called.
    int askedIndex = -1;
    KTCMContactListMigrationManager::setDefaultSmartGroupRuleSet([&](int index) {
        askedIndex = index;
        return QVariant(QVariantMap{{QStringLiteral("rule"), QStringLiteral("printed New Year card")}});
    });
    // The numbers in the name are those of the file extensions: V27 is model version 16, as 16 +
    // 11 = 27. Source and target are the same context, which is how a step works in place.
    ASSERT_TRUE(KTCMContactListMigrationManager::convertPropertyValuesOnV26mocToV27moc(ctx, ctx));
    KTCMContactListMigrationManager::setDefaultSmartGroupRuleSet({});
    auto *g = KTCMFetch::fetchFirst<GroupInfItem>(&ctx);
    ASSERT_TRUE(g);
    // With no group in the book there is no highest id to count on from; the new group must then
    // get 1.
    EXPECT_EQ(g->groupIDValue(), 1u);
    EXPECT_EQ(g->groupTypeIDValue(), GroupInfItem::Smart);
    EXPECT_EQ(g->groupType(), QStringLiteral("smart"));
    EXPECT_EQ(askedIndex, 0);
    EXPECT_EQ(g->groupPredicate().toMap().value(QStringLiteral("rule")).toString(),
              QStringLiteral("printed New Year card"));
}

TEST(StoreMigration, DisplayItemsLoseTheCheckMarkColumn)
{
    vp::ManagedObjectContext ctx(KTCMContactListMigrationManager::managedObjectModelForVersion(14));
    auto *root = ContactXML::insertInManagedObjectContext(&ctx);
    // Both lists start with recordNumber, so a wrong result cannot be blamed on it. checkMark is
    // to be dropped, printMark to be renamed to printStatus in its place.
    root->setDisplayItemsForKey({QStringLiteral("recordNumber"), QStringLiteral("checkMark")}, QStringLiteral("gift"));
    root->setDisplayItemsForKey({QStringLiteral("recordNumber"), QStringLiteral("printMark")}, QStringLiteral("varno"));
    root->setSortDescriptorsForKey({vp::SortDescriptor(QStringLiteral("checkMark")),
                                    vp::SortDescriptor::withSelector(QStringLiteral("printMark"), false,
                                                                     QStringLiteral("localizedCompare:"))},
                                   QStringLiteral("varno"));
    ASSERT_TRUE(KTCMContactListMigrationManager::convertPropertyValuesOnV24mocToV25moc(ctx, ctx));
    const QStringList gift = *root->displayItemsForKey(QStringLiteral("gift"));
    EXPECT_EQ(gift.first(), QStringLiteral("recordNumber"));
    // recordNumber is what remains after checkMark is dropped, and 1 + 10 = 11. The varno list
    // keeps two columns and gets no defaults added.
    EXPECT_EQ(gift.size(), 11) << "the view's ten default columns follow";
    EXPECT_EQ(*root->displayItemsForKey(QStringLiteral("varno")),
              (QStringList{QStringLiteral("recordNumber"), QStringLiteral("printStatus")}));
    const auto sort = *root->sortDescriptorsForKey(QStringLiteral("varno"));
    // The checkMark descriptor goes away entirely, while the printMark one keeps its descending
    // order and its selector under the new key.
    ASSERT_EQ(sort.size(), 1);
    EXPECT_EQ(sort.first().key(), QStringLiteral("printStatus"));
    EXPECT_FALSE(sort.first().ascending());
    EXPECT_EQ(sort.first().selectorName(), QStringLiteral("localizedCompare:"));
}

} // namespace

TEST(StoreMigration, DamagedBookIsReportedDamagedAndNeverMigrated)
{
    QTemporaryDir dir;
    const QString path = writeBook(dir.path(), 18, 3);
    {
        // Damage the metadata table's page while leaving the file an SQLite file.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        ASSERT_GT(bytes.size(), 8192);
        // The first 4096 bytes stay as they were. They include the SQLite file header, so the file
        // is still recognized as a database and fails only when its contents are read.
        for (qsizetype i = 4096; i < bytes.size(); ++i)
            bytes[i] = char(0xA5);
        // readAll left the position at the end of the file; without going back, the bytes would be
        // appended and the old pages would stay intact.
        f.seek(0);
        f.write(bytes);
    }
    // Taken after the block above, at whose end f is destroyed and its buffered bytes reach the
    // disk. The digest is that of the damaged book.
    const QByteArray sum = digest(path);
    KTCMContactListMigrationManager manager(path);
    int status = 0;
    EXPECT_FALSE(manager.needsMigration(&status));
    EXPECT_EQ(status, KTMigrationManager::FailedToReadSource);
    EXPECT_TRUE(KTMigrationManager::isErrorStatus(status));
    EXPECT_FALSE(manager.migrate(&status));
    EXPECT_EQ(status, KTMigrationManager::FailedToReadSource);
    std::shared_ptr<vp::ManagedObjectContext> ctx;
    vp::Error e;
    EXPECT_FALSE(KTMigrationUtilities::migrateIfNeed(manager, &ctx, &status, &e, true));
    EXPECT_EQ(e.code(), vp::FileReadCorruptFileError) << e.localizedDescription().toStdString();
    EXPECT_TRUE(e.localizedDescription().contains(QStringLiteral("壊れている"))) << e.localizedDescription().toStdString();
    // A damaged book must not be described as one from an earlier version, which would suggest to
    // the user that migrating it could help.
    EXPECT_FALSE(e.localizedDescription().contains(QStringLiteral("以前のバージョン")));
    EXPECT_FALSE(e.localizedDescription().contains("older"));
    EXPECT_EQ(digest(path), sum);
}

// Rows of the entities a caller defers wait in the file only when the book is
// of the current version; an older one is read whole to be migrated. Either
// way the graph, once read, is the whole read's.
TEST(StoreMigration, DeferredEntitiesWaitOnlyInACurrentBook)
{
    QTemporaryDir dir;
    const struct {
        int version;
        bool waits;
    } cases[] = {{18, true}, {17, false}};
    for (const auto &c : cases) {
        const QString path = writeBook(dir.path(), c.version, 6);
        KTCMContactListMigrationManager whole(path), deferring(path);
        // Without this call a manager defers nothing, so the other one serves as the reference
        // that reads every row at once.
        deferring.setDeferredEntities(KTCMContactListMigrationManager::deferredEntities());
        int status = 0, deferringStatus = 0;
        auto expected = whole.migrate(&status);
        auto ctx = deferring.migrate(&deferringStatus);
        ASSERT_TRUE(expected && ctx) << c.version;
        EXPECT_EQ(deferringStatus, status) << c.version;
        EXPECT_FALSE(expected->hasDeferredObjects()) << c.version;
        // Has to be checked before the snapshot: walking the whole graph reads the waiting rows,
        // after which nothing is deferred any more in either case.
        EXPECT_EQ(ctx->hasDeferredObjects(), c.waits) << c.version;
        const QString wholeGraph = graphSnapshot(*expected), graph = graphSnapshot(*ctx);
        EXPECT_TRUE(graph == wholeGraph) << "version " << c.version << ", " << firstDifference(wholeGraph, graph);
        EXPECT_FALSE(ctx->hasDeferredObjects()) << c.version;
    }
}
