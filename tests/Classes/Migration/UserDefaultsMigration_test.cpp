// Start-up migration of the settings of earlier releases: which release's
// file is read, and what each step keeps, drops, resets and carries forward.
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/Migration/KTUserDefaultMigration.h"
#include "Platform/Foundation/KeyedArchiver.h"

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using M = KTUserDefaultMigrationManager;

// Each test gets two temporary folders: home stands in for the user's home, where settings files
// of earlier releases are placed, and config is where VARNO_CONFIG_HOME points for the process's
// own store. A test puts files under home with write(), runs the manager on defaults, and reads
// the outcome back with result().
class UserDefaultsMigration : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // usable home folder.
        ASSERT_TRUE(home.isValid());
        // Both locations are set before the UserDefaults object is made, so nothing it looks up at
        // construction can come from the real user's settings.
        qputenv("VARNO_CONFIG_HOME", config.path().toUtf8());
        M::setHomeDirectory(home.path());
        defaults = std::make_unique<vp::UserDefaults>();
        // Domains are shared by every user-defaults object of the process.
        defaults->removePersistentDomainForName(M::currentDomain());
    }
    // The home directory and the environment variable belong to the process, not to the fixture.
    // They are reset here because the temporary folders are deleted right after, and a later test
    // would otherwise inherit paths that no longer exist.
    void TearDown() override
    {
        M::setHomeDirectory(QString());
        qunsetenv("VARNO_CONFIG_HOME");
    }
    // Stores a domain where the manager itself would look for it, so tests need not spell out
    // paths. The assertions return only from this helper, not from the calling test. Without a
    // valid modified date, the file keeps the time at which it was written.
    void write(const QString &domain, const QVariantMap &contents, const QDateTime &modified = {})
    {
        const QString path = M::userDefaultPathForName(domain);
        ASSERT_FALSE(path.isEmpty()) << domain.toStdString();
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(vp::PropertyList::writeFile(path, contents));
        if (modified.isValid()) {
            // The date is set after the contents are written, since writing would renew it. QFile
            // sets times only on an open file, and ReadWrite opens it without truncating.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
        }
    }
    // Reads what was stored in defaults under the current domain, not a file that write() placed
    // under home for the same domain.
    QVariantMap result() const { return defaults->persistentDomainForName(M::currentDomain()); }

    QTemporaryDir home, config;
    std::unique_ptr<vp::UserDefaults> defaults;
};

// A sample with one value for each fate a setting can meet: kept as it is, reset to a default, or
// removed. The second sender has only a name, so that missing pronunciation keys can be seen to be
// filled in while those of the first are kept.
QVariantMap release28()
{
    QVariantMap sender{{QStringLiteral("Name"), QStringLiteral("山田")},
                       {QStringLiteral("LastNamePronunciation"), QStringLiteral("やまだ")}};
    return {
        {QStringLiteral("KTSenders"), QVariantList{sender, QVariantMap{{QStringLiteral("Name"), QStringLiteral("佐藤")}}}},
        {QStringLiteral("KTInputSettings"),
         QVariantMap{{QStringLiteral("ListFontName"), QStringLiteral("IPAMincho")},
                     {QStringLiteral("CardWindowDisplay"), 2},
                     {QStringLiteral("OnlyJpFont"), false},
                     {QStringLiteral("ListFontColor"), QStringLiteral("red")}}},
        {QStringLiteral("KTEtcSettings"),
         QVariantMap{{QStringLiteral("backupPath"), QStringLiteral("/home/u/backup")},
                     {QStringLiteral("usuallyUsedDesignFileBookmark"), QByteArray("bm")},
                     {QStringLiteral("showCardPanel"), false},
                     {QStringLiteral("UseSnapMode"), false}}},
        {QStringLiteral("KTQuickStartSettings"), QVariantMap{{QStringLiteral("IsCompleted"), true}}},
        {QStringLiteral("KTCMReplaceSettings"), QVariantMap{{QStringLiteral("Find"), QStringLiteral("株式会社")}}},
    };
}

TEST_F(UserDefaultsMigration, FilesAreLookedUpByReleaseFamilyAndEdition)
{
    const QString plain = home.path() + QStringLiteral("/Library/Preferences/");
    EXPECT_EQ(M::userDefaultPathForName(M::secondFamilyDomain(22)), plain + M::secondFamilyDomain(22) + ".plist");
    EXPECT_TRUE(M::userDefaultPathForName(M::secondFamilyDomain(22, true)).contains(QStringLiteral("/Containers/")));
    // For this family the location changes between releases 19 and 20: 20 and 22 are looked for in
    // a container, 19 in the plain preferences folder.
    EXPECT_TRUE(M::userDefaultPathForName(M::firstFamilyDomain(22)).contains(QStringLiteral("/Containers/")));
    EXPECT_TRUE(M::userDefaultPathForName(M::firstFamilyDomain(20)).contains(QStringLiteral("/Containers/")));
    EXPECT_EQ(M::userDefaultPathForName(M::firstFamilyDomain(19)), plain + M::firstFamilyDomain(19) + ".plist");
    EXPECT_EQ(M::userDefaultPathForName(M::secondFamilyDomain(27)), plain + M::secondFamilyDomain(27) + ".plist");
    // Release 14 has no path at all. An empty string is how the lookup says that a domain is not
    // known, and write() asserts on it.
    EXPECT_TRUE(M::userDefaultPathForName(M::firstFamilyDomain(14)).isEmpty());
    EXPECT_TRUE(M::isTessaroDomain(M::secondFamilyDomain(23)));
    EXPECT_FALSE(M::isTessaroDomain(M::firstFamilyDomain(21)));
    EXPECT_TRUE(M::isMASDomain(M::secondFamilyDomain(23, true)));
}

TEST_F(UserDefaultsMigration, NothingToCarryOver)
{
    EXPECT_FALSE(M(defaults.get()).needsMigration());
    EXPECT_FALSE(M(defaults.get()).migrate());
    // The file exists but holds no keys; migration must judge by contents, not by the file being
    // there.
    write(M::firstFamilyDomain(16), {});
    EXPECT_FALSE(M(defaults.get()).needsMigration()) << "an empty file is no domain";
}

TEST_F(UserDefaultsMigration, ExistingOwnSettingsAreLeftAlone)
{
    // This file lies under home, so it marks the current release as already having settings
    // without putting anything in defaults. Those settings win even though a complete release 28
    // file lies beside them.
    write(M::currentDomain(), {{QStringLiteral("KTDefaultSender"), 3}});
    write(M::secondFamilyDomain(28), release28());
    M m(defaults.get());
    EXPECT_FALSE(m.needsMigration());
    EXPECT_FALSE(m.migrate());
    // SetUp cleared the domain, so an empty result shows that the refused migration wrote nothing.
    EXPECT_TRUE(result().isEmpty());
}

TEST_F(UserDefaultsMigration, Release28SettingsPassTheLastStep)
{
    write(M::secondFamilyDomain(28), release28());
    M m(defaults.get());
    ASSERT_TRUE(m.needsMigration());
    ASSERT_TRUE(m.migrate());
    const QVariantMap r = result();
    const QVariantMap etc = r.value(QStringLiteral("KTEtcSettings")).toMap();
    // A missing key and an empty string both compare equal to QString(), so this says that the old
    // path is gone, not which of the two replaced it.
    EXPECT_EQ(etc.value(QStringLiteral("backupPath")).toString(), QString());
    EXPECT_FALSE(etc.contains(QStringLiteral("usuallyUsedDesignFileBookmark")));
    // showCardPanel was false in the sample and is forced to true, while UseSnapMode, also false,
    // keeps the user's choice. OnlyJpFont below is forced in the same way.
    EXPECT_TRUE(etc.value(QStringLiteral("showCardPanel")).toBool());
    EXPECT_FALSE(etc.value(QStringLiteral("UseSnapMode")).toBool());
    const QVariantMap input = r.value(QStringLiteral("KTInputSettings")).toMap();
    EXPECT_EQ(input.value(QStringLiteral("CardWindowDisplay")).toInt(), 2);
    EXPECT_TRUE(input.value(QStringLiteral("OnlyJpFont")).toBool());
    EXPECT_FALSE(input.contains(QStringLiteral("ListFontColor")));
    EXPECT_FALSE(r.contains(QStringLiteral("KTQuickStartSettings")));
    EXPECT_TRUE(r.contains(QStringLiteral("KTCMReplaceSettings")));
    const QVariantList senders = r.value(QStringLiteral("KTSenders")).toList();
    ASSERT_EQ(senders.size(), 2);
    EXPECT_EQ(senders.at(0).toMap().value(QStringLiteral("LastNamePronunciation")).toString(), QStringLiteral("やまだ"));
    EXPECT_EQ(senders.at(1).toMap().value(QStringLiteral("JointNamePronunciation5")).toString(), QString());
    // The sample has no DefaultVersion, so a value here was added by the migration.
    EXPECT_FALSE(r.value(QStringLiteral("DefaultVersion")).toString().isEmpty());
}

TEST_F(UserDefaultsMigration, NewestOfAPairAndNewestReleaseWin)
{
    QVariantMap standard = release28(), store = release28();
    standard.insert(QStringLiteral("KTDefaultSender"), 1);
    store.insert(QStringLiteral("KTDefaultSender"), 2);
    const QDateTime t(QDate(2024, 1, 1), QTime(10, 0));
    write(M::secondFamilyDomain(27), standard, t);
    write(M::secondFamilyDomain(27, true), store, t.addSecs(60));
    // This file gets no explicit date and is therefore newer on disk than the two dated 2024. Its
    // value 9 must still lose, because dates decide only within a pair and the release decides
    // between pairs.
    write(M::firstFamilyDomain(19), {{QStringLiteral("KTDefaultSender"), 9}});
    M m(defaults.get());
    EXPECT_EQ(m.newestDefaultsDict({M::secondFamilyDomain(27), M::secondFamilyDomain(27, true)})
                  ->value(QStringLiteral("KTDefaultSender")).toInt(),
              2);
    // The store edition was a minute newer and gave 2; rewritten with the same date it ties and
    // the answer becomes 1. The same manager object sees the change, so dates must be read at each
    // call.
    write(M::secondFamilyDomain(27, true), store, t);
    EXPECT_EQ(m.newestDefaultsDict({M::secondFamilyDomain(27), M::secondFamilyDomain(27, true)})
                  ->value(QStringLiteral("KTDefaultSender")).toInt(),
              1)
        << "equal dates keep the standard edition";
    ASSERT_TRUE(m.migrate());
    EXPECT_EQ(result().value(QStringLiteral("KTDefaultSender")).toInt(), 1);
}

TEST_F(UserDefaultsMigration, OldestReleasesPassEveryStep)
{
    // The empty file of release 16 must be passed over so that the search goes on to release 15.
    write(M::firstFamilyDomain(16), {});
    write(M::firstFamilyDomain(15),
          {{QStringLiteral("KTSenders"), QVariantList{QVariantMap{{QStringLiteral("Name"), QStringLiteral("山田")}}}},
           {QStringLiteral("KTInputSettings"),
            QVariantMap{{QStringLiteral("ListFontColor"), QStringLiteral("red")},
                        {QStringLiteral("AutoPostCode"), true}}},
           {QStringLiteral("KTEtcSettings"), QVariantMap{{QStringLiteral("backup"), true}}}});
    M m(defaults.get());
    ASSERT_TRUE(m.migrate());
    const QVariantMap r = result();
    const QVariantMap input = r.value(QStringLiteral("KTInputSettings")).toMap();
    EXPECT_EQ(input.value(QStringLiteral("CardWindowDisplay")).toInt(), 0);
    EXPECT_FALSE(input.contains(QStringLiteral("ListFontColor")));
    // The source has no CardWindowSettings, so a true value inside it shows that a step created
    // the nested dictionary with its defaults.
    EXPECT_TRUE(input.value(QStringLiteral("CardWindowSettings")).toMap().value(QStringLiteral("AutoRuby")).toBool());
    EXPECT_EQ(r.value(QStringLiteral("KTSenders")).toList().first().toMap().value(
                  QStringLiteral("FirstNamePronunciation")),
              QString());
    EXPECT_TRUE(r.value(QStringLiteral("KTEtcSettings")).toMap().value(QStringLiteral("UseHapticFeedBack")).toBool());
}

TEST_F(UserDefaultsMigration, StepsKeepAndDropKeys)
{
    const QVariantMap s{{QStringLiteral("KTInputSettings"),
                         QVariantMap{{QStringLiteral("ListFontColor"), QStringLiteral("red")}}}};
    // These three steps run singly and must leave ListFontColor alone; the step from 18 to 19 is
    // the one that removes it. None of the three records a DefaultVersion.
    for (const char *step : {"KTUserDefaultMigratorV15toV16", "KTUserDefaultMigratorV16toV17",
                             "KTUserDefaultMigratorV17toV18"}) {
        const auto r = KTUserDefaultMigrator::migratorNamed(QString::fromLatin1(step))->migrate(s);
        EXPECT_EQ(r->value(QStringLiteral("KTInputSettings")).toMap().value(QStringLiteral("ListFontColor")).toString(),
                  QStringLiteral("red"))
            << step;
        EXPECT_FALSE(r->contains(QStringLiteral("DefaultVersion"))) << step;
    }
    const auto r19 = KTUserDefaultMigrator::migratorNamed(QStringLiteral("KTUserDefaultMigratorV18toV19"))->migrate(s);
    EXPECT_FALSE(r19->value(QStringLiteral("KTInputSettings")).toMap().contains(QStringLiteral("ListFontColor")));
    // A step given no settings still returns a dictionary, holding just its version mark.
    const auto none = KTUserDefaultMigrator::migratorNamed(QStringLiteral("KVUserDefaultMigratorV23toV24"))
                          ->migrate(std::nullopt);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->keys(), QStringList{QStringLiteral("DefaultVersion")});
    // An unknown step name yields a null result, so callers must test it before use.
    EXPECT_FALSE(KTUserDefaultMigrator::migratorNamed(QStringLiteral("KVUserDefaultMigratorV28toV31")));
}

TEST_F(UserDefaultsMigration, Release26KeysAreAddedAtStartUp)
{
    defaults->setObject(QVariantList{QVariantMap{{QStringLiteral("LastNamePronunciation"), QStringLiteral("やまだ")}}},
                        QStringLiteral("KTSenders"));
    defaults->setObject(QVariantMap{{QStringLiteral("OnlyJpFont"), false}}, QStringLiteral("KTInputSettings"));
    M::addNewUserDefaultKeyIfNeed(*defaults);
    const QVariantMap sender = defaults->arrayForKey(QStringLiteral("KTSenders")).first().toMap();
    EXPECT_EQ(sender.value(QStringLiteral("LastNamePronunciation")).toString(), QStringLiteral("やまだ"));
    EXPECT_EQ(sender.value(QStringLiteral("JointNamePronunciation3")).toString(), QString());
    const QVariantMap input = defaults->dictionaryForKey(QStringLiteral("KTInputSettings"));
    // Only missing keys are added at start-up: the false value stays, unlike in the release 28
    // migration, which turns it to true.
    EXPECT_FALSE(input.value(QStringLiteral("OnlyJpFont")).toBool());
    EXPECT_EQ(input.value(QStringLiteral("CardWindowDisplay")).toInt(), 0);
}

TEST_F(UserDefaultsMigration, SavedSearchRuleSetsAreConverted)
{
    // The converter is held statically by the manager, so it is installed before the step runs. It
    // renames one key value, which makes a converted rule set easy to tell from an untouched one.
    KTCMContactListMigrationManager::setRuleSetConverter([](const QVariant &rules) {
        QVariantMap m = rules.toMap();
        if (m.value(QStringLiteral("key")) == QStringLiteral("printMark"))
            m.insert(QStringLiteral("key"), QStringLiteral("printStatus"));
        return QVariant(m);
    });
    const QByteArray archived = *vp::KeyedArchiver::archivedData(QVariantMap{{QStringLiteral("key"), QStringLiteral("printMark")}});
    const QVariantMap s{{QStringLiteral("KTCMv1520LastSearchPredicateSearchField"), archived},
                        {QStringLiteral("KTCMv1520LastSearchPredicateSearchGeneral"), QByteArray("not an archive")}};
    const auto r = KTUserDefaultMigrator::migratorNamed(QStringLiteral("KVUserDefaultMigratorV24toV25"))->migrate(s);
    // Cleared before the first assertion that can leave the test early, so the lambda never stays
    // installed for other tests.
    KTCMContactListMigrationManager::setRuleSetConverter({});
    ASSERT_TRUE(r);
    auto decoded = vp::KeyedUnarchiver::unarchivedObject(
        r->value(QStringLiteral("KTCMv1520LastSearchPredicateSearchField")).toByteArray(),
        vp::KeyedUnarchiver::propertyListClasses());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->toMap().value(QStringLiteral("key")).toString(), QStringLiteral("printStatus"));
    // Data that cannot be unarchived is passed through byte for byte instead of being dropped or
    // failing the whole step.
    EXPECT_EQ(r->value(QStringLiteral("KTCMv1520LastSearchPredicateSearchGeneral")).toByteArray(),
              QByteArray("not an archive"));
}

} // namespace
