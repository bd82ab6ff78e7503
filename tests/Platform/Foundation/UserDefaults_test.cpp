/*
 * Checks UserDefaults against real property-list files in a temporary folder that an environment
 * variable selects. Values set through any instance go into an in-memory domain shared by name,
 * and reach the disk on synchronize(), on a reset of the standard defaults, or on a worker after
 * the event loop has turned. Most tests therefore set values, force a write or a fresh start, and
 * then look at the file or read the values back. A message handler collects Qt's warnings so that
 * tests can check what was reported.
 */
#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

using namespace vp;

namespace {

// Global because a Qt message handler is a plain function with no room for a context pointer.
// SetUp empties it for each test.
QStringList g_warnings;

// Keeps warnings and swallows the other message types, since nothing is passed on to the handler
// it replaces.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type == QtWarningMsg)
        g_warnings << msg;
}

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Set before the reset below, so that the defaults created afterwards work in the
        // temporary folder.
        qputenv("VARNO_CONFIG_HOME", m_dir.path().toUtf8());
        UserDefaults::resetStandardUserDefaults();
        // Set for each test anew, because one of them renames the application domain and the name
        // outlives its test.
        UserDefaults::setApplicationDomain("VarnoPellik");
        g_warnings.clear();
        m_oldHandler = qInstallMessageHandler(collectWarnings);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_oldHandler);
        // The reset can write pending changes, so it runs while the variable still names the
        // temporary folder and before m_dir deletes that folder.
        UserDefaults::resetStandardUserDefaults();
        qunsetenv("VARNO_CONFIG_HOME");
    }

    QString file(const QString &domain) const { return m_dir.filePath(domain + ".plist"); }
    // What the file holds once pending changes are written.
    QVariantMap fileContents(const QString &domain) const
    {
        // Synchronizing the standard defaults also writes the changes made through suites, so this
        // works for any domain name.
        UserDefaults::standard().synchronize();
        // Expects a readable file for the domain: the result of the read is used directly.
        return PropertyList::readFile(file(domain))->toMap();
    }
    // Puts bytes at the domain's file name without going through PropertyList, for contents it
    // could not produce.
    void writeRaw(const QString &domain, const QByteArray &bytes)
    {
        QFile f(file(domain));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir m_dir;
    // Stays null if SetUp stops at its first assertion. TearDown still runs then, and a null
    // handler makes Qt go back to its default one.
    QtMessageHandler m_oldHandler = nullptr;
};

} // namespace

// Walks each stored kind through the string, integer, real and boolean getters. Text is read as
// far as it starts with a number, so "  -7abc" gives -7 and "abc" gives 0. Data, arrays and dates
// are not converted at all, even data that holds digits.
TEST_F(UserDefaultsTest, TypedGettersConvertAsThePlatformDoes)
{
    struct Case {
        const char *what;
        QVariant stored;
        // Null, not empty, for kinds that have no text form.
        QString string;
        // Fractions are cut toward zero: 2.75 gives 2, and -2.75 gives -2 rather than -3.
        qint64 integer;
        double real;
        // Text counts as true for words such as "YES" and "true" or for a number other than zero.
        // "YES" is thus true although its integer value is 0.
        bool boolean;
    } cases[] = {
        {"digits", QStringLiteral("42"), QStringLiteral("42"), 42, 42, true},
        {"leading number", QStringLiteral("  -7abc"), QStringLiteral("  -7abc"), -7, -7, true},
        {"YES", QStringLiteral("YES"), QStringLiteral("YES"), 0, 0, true},
        {"true", QStringLiteral("true"), QStringLiteral("true"), 0, 0, true},
        {"no", QStringLiteral("no"), QStringLiteral("no"), 0, 0, false},
        {"fraction", QStringLiteral("3.9"), QStringLiteral("3.9"), 3, 3.9, true},
        {"zero text", QStringLiteral("0"), QStringLiteral("0"), 0, 0, false},
        {"words", QStringLiteral("abc"), QStringLiteral("abc"), 0, 0, false},
        {"largest integer text", QStringLiteral("9223372036854775807"), QStringLiteral("9223372036854775807"),
         std::numeric_limits<qint64>::max(), 9223372036854775807.0, true},
        {"integer", qint64(5), QStringLiteral("5"), 5, 5, true},
        {"zero", qint64(0), QStringLiteral("0"), 0, 0, false},
        {"real", 2.75, QStringLiteral("2.75"), 2, 2.75, true},
        {"negative real", -2.75, QStringLiteral("-2.75"), -2, -2.75, true},
        {"boolean yes", true, QStringLiteral("1"), 1, 1, true},
        {"boolean no", false, QStringLiteral("0"), 0, 0, false},
        {"data", QByteArray("12"), QString(), 0, 0, false},
        {"array", QVariantList{qint64(1)}, QString(), 0, 0, false},
        {"date", QDateTime::currentDateTimeUtc(), QString(), 0, 0, false},
    };
    UserDefaults &d = UserDefaults::standard();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The same key is used throughout, so each value also replaces one of another type.
        ASSERT_TRUE(d.setObject(c.stored, "key"));
        EXPECT_EQ(d.stringForKey("key"), c.string);
        // Compared separately because a null QString equals an empty one, and the check above
        // would let one pass for the other.
        EXPECT_EQ(d.stringForKey("key").isNull(), c.string.isNull());
        EXPECT_EQ(d.integerForKey("key"), c.integer);
        EXPECT_DOUBLE_EQ(d.doubleForKey("key"), c.real);
        EXPECT_EQ(d.boolForKey("key"), c.boolean);
    }
    // A missing key reads as a null string, zero, false and an invalid QVariant.
    d.removeObjectForKey("key");
    EXPECT_TRUE(d.stringForKey("key").isNull());
    EXPECT_EQ(d.integerForKey("key"), 0);
    EXPECT_FALSE(d.boolForKey("key"));
    EXPECT_FALSE(d.objectForKey("key").isValid());
}

TEST_F(UserDefaultsTest, ContainerGettersReturnEmptyForOtherTypes)
{
    UserDefaults &d = UserDefaults::standard();
    d.setObject(QVariantList{QStringLiteral("a"), QStringLiteral("b")}, "strings");
    d.setObject(QVariantList{QStringLiteral("a"), qint64(2)}, "mixed");
    d.setObject(QVariantMap{{"k", qint64(1)}}, "dict");
    d.setObject(QByteArray("\x01\x02", 2), "data");
    d.setString("text", "text");

    EXPECT_EQ(d.stringArrayForKey("strings"), (QStringList{"a", "b"}));
    // One element that is not a string empties the whole string list, while arrayForKey() still
    // returns both elements.
    EXPECT_TRUE(d.stringArrayForKey("mixed").isEmpty());
    EXPECT_EQ(d.arrayForKey("mixed").size(), 2);
    EXPECT_TRUE(d.arrayForKey("text").isEmpty());
    EXPECT_EQ(d.dictionaryForKey("dict").value("k"), QVariant(qint64(1)));
    EXPECT_TRUE(d.dictionaryForKey("strings").isEmpty());
    EXPECT_EQ(d.dataForKey("data"), QByteArray("\x01\x02", 2));
    EXPECT_TRUE(d.dataForKey("text").isNull());

    // A leading "~/" stands for the home folder, an absolute path becomes a file URL, and text
    // with a scheme is parsed as it is. A relative path gives an empty URL.
    struct UrlCase {
        QString stored;
        QUrl expected;
    } urls[] = {
        {"~/Documents/a.vrd", QUrl::fromLocalFile(QDir::homePath() + "/Documents/a.vrd")},
        {"/srv/share/年賀", QUrl::fromLocalFile("/srv/share/年賀")},
        {"https://example.com/x?y=1", QUrl("https://example.com/x?y=1")},
        {"relative/path", QUrl()},
    };
    for (const UrlCase &u : urls) {
        d.setString(u.stored, "url");
        EXPECT_EQ(d.URLForKey("url"), u.expected) << u.stored.toStdString();
    }
    d.setURL(QUrl::fromLocalFile("/tmp/スペース あり.txt"), "url");
    // Spaces and characters outside ASCII must survive the way into the stored form and back.
    EXPECT_EQ(d.URLForKey("url"), QUrl::fromLocalFile("/tmp/スペース あり.txt"));
}

TEST_F(UserDefaultsTest, StoredValuesHideRegisteredOnesAndRegisteredAreNeverWritten)
{
    UserDefaults &d = UserDefaults::standard();
    d.registerDefaults({{"level", QStringLiteral("INFO")}, {"count", qint64(3)}});
    EXPECT_EQ(d.stringForKey("level"), "INFO");
    EXPECT_EQ(d.integerForKey("count"), 3);
    // Registered defaults live in memory, so neither registering nor reading them creates a file.
    EXPECT_FALSE(QFile::exists(file("VarnoPellik")));

    d.setObject(QStringLiteral("DEBUG"), "level");
    EXPECT_EQ(d.stringForKey("level"), "DEBUG");
    EXPECT_EQ(d.dictionaryRepresentation().value("level"), QVariant("DEBUG"));
    EXPECT_EQ(d.dictionaryRepresentation().value("count"), QVariant(qint64(3)));
    // The dictionary above merges both layers, but the file gets just the stored key and no
    // "count".
    EXPECT_EQ(fileContents("VarnoPellik"), (QVariantMap{{"level", "DEBUG"}}));

    d.removeObjectForKey("level");
    // Removing the stored value uncovers the registered one again.
    EXPECT_EQ(d.stringForKey("level"), "INFO");
    // Registering again replaces a fall-back, not a stored value.
    d.setInteger(9, "count");
    d.registerDefaults({{"count", qint64(4)}});
    EXPECT_EQ(d.integerForKey("count"), 9);
    // The new fall-back is in place although the stored 9 hides it from the getter.
    EXPECT_EQ(d.registeredDefaults().value("count"), QVariant(qint64(4)));
}

TEST_F(UserDefaultsTest, SuitesLiveInTheirOwnFiles)
{
    UserDefaults suite("jp.example.kvlog");
    suite.setString("DEBUG", "level");
    UserDefaults::standard().setString("main", "level");

    EXPECT_EQ(suite.stringForKey("level"), "DEBUG");
    EXPECT_EQ(UserDefaults::standard().stringForKey("level"), "main");
    // The suite was never synchronized itself: fileContents() does it through the standard
    // defaults.
    EXPECT_EQ(fileContents("jp.example.kvlog"), (QVariantMap{{"level", "DEBUG"}}));
    EXPECT_EQ(fileContents("VarnoPellik"), (QVariantMap{{"level", "main"}}));
    // Two instances naming one suite share it.
    UserDefaults again("jp.example.kvlog");
    EXPECT_EQ(again.stringForKey("level"), "DEBUG");
    again.setString("WARN", "level");
    // Visible at once, with no synchronize() in between, because both instances work on the same
    // domain in memory.
    EXPECT_EQ(suite.stringForKey("level"), "WARN");
    EXPECT_EQ(suite.domainName(), "jp.example.kvlog");
    EXPECT_EQ(UserDefaults::standard().domainName(), "VarnoPellik");
    // A missing suite has no keys.
    EXPECT_FALSE(UserDefaults("jp.example.none").objectForKey("level").isValid());
}

// Plays a restart by resetting the standard defaults, and expects each kind of property-list value
// to come back with its type.
TEST_F(UserDefaultsTest, ValuesSurviveARestartWithTheirTypes)
{
    // Picks values that a careless conversion would change: an unsigned integer above the signed
    // range, a date with milliseconds, data with a zero byte, an empty string and nested
    // containers.
    const QVariantMap senders{
        {"KTSenders", QVariantList{QVariantMap{{"LastNamePronunciation", QString("")}, {"Index", qint64(0)}}}},
        {"OnlyJpFont", true},
        {"Ratio", 0.5},
        {"Big", std::numeric_limits<quint64>::max()},
        {"When", QDateTime(QDate(2026, 12, 21), QTime(10, 0, 0, 250), Qt::UTC)},
        {"Blob", QByteArray("\x00\x01", 2)},
        {"Name", QStringLiteral("山田 太郎")},
    };
    for (auto it = senders.begin(); it != senders.end(); ++it)
        ASSERT_TRUE(UserDefaults::standard().setObject(it.value(), it.key()));
    // A narrow integer type is stored as the integer kind, as a file would give it back.
    UserDefaults::standard().setObject(int(12), "Narrow");
    // The widening from int happens when the value is set, not on the way through the file, so a
    // reader sees one type before and after a restart.
    EXPECT_EQ(UserDefaults::standard().objectForKey("Narrow").metaType().id(), QMetaType::LongLong);

    // Nothing was synchronized before, so the reset itself has to write the pending changes. The
    // next access reads the file again.
    UserDefaults::resetStandardUserDefaults();
    UserDefaults &d = UserDefaults::standard();
    for (auto it = senders.begin(); it != senders.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QVariant v = d.objectForKey(it.key());
        // The types are compared too, because QVariant treats numbers of different types as equal
        // when their values match.
        EXPECT_EQ(v.metaType(), it.value().metaType());
        EXPECT_EQ(v, it.value());
    }
    EXPECT_EQ(d.integerForKey("Narrow"), 12);
}

TEST_F(UserDefaultsTest, ReadsXmlFilesAndPicksUpOutsideChangesOnSynchronize)
{
    // Written before the domain is first used, so that the first getter call has to load it.
    ASSERT_TRUE(PropertyList::writeFile(file("VarnoPellik"), QVariantMap{{"a", qint64(1)}}, PropertyList::Format::XML));
    UserDefaults &d = UserDefaults::standard();
    EXPECT_EQ(d.integerForKey("a"), 1);
    ASSERT_TRUE(PropertyList::writeFile(file("VarnoPellik"), QVariantMap{{"a", qint64(2)}, {"bb", true}},
                                        PropertyList::Format::XML));
    // With no changes pending here, synchronize() takes over what the file now holds.
    EXPECT_TRUE(d.synchronize());
    EXPECT_EQ(d.integerForKey("a"), 2);
    EXPECT_TRUE(d.boolForKey("bb"));
}

TEST_F(UserDefaultsTest, ACorruptFileIsMovedAsideAndKeptWhileTheDomainStartsFromTheDefaults)
{
    writeRaw("VarnoPellik", "bplist00 this is not really one");
    {
        // Occupies the first name for damaged files, so the file found now must get a numbered
        // name instead of replacing this one.
        QFile earlier(file("VarnoPellik") + ".damaged");
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier damaged file");
    }
    UserDefaults &d = UserDefaults::standard();
    d.registerDefaults({{"x", qint64(1)}});
    // The file is examined by this first read at the latest, so the warnings and the moved file
    // can be checked from here on.
    EXPECT_EQ(d.integerForKey("x"), 1);
    ASSERT_FALSE(g_warnings.isEmpty());
    EXPECT_TRUE(g_warnings.first().contains("VarnoPellik"));
    EXPECT_TRUE(g_warnings.first().contains("moved")) << g_warnings.first().toStdString();
    EXPECT_FALSE(QFile::exists(file("VarnoPellik")));
    auto bytesOf = [this](const char *name) {
        QFile f(m_dir.filePath(QString::fromLatin1(name)));
        // A missing file gives empty bytes, which fail the comparisons below like wrong contents
        // do.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(bytesOf("VarnoPellik.plist.damaged"), QByteArray("an earlier damaged file"));
    EXPECT_EQ(bytesOf("VarnoPellik.plist.damaged-2"), QByteArray("bplist00 this is not really one"));

    // The first write after the damage creates a new file, and the copy set aside must stay as it
    // was.
    d.setInteger(5, "x");
    EXPECT_EQ(fileContents("VarnoPellik"), (QVariantMap{{"x", qint64(5)}}));
    EXPECT_EQ(bytesOf("VarnoPellik.plist.damaged-2"), QByteArray("bplist00 this is not really one"));

    // A file holding something other than a dictionary counts as corrupt too.
    ASSERT_TRUE(PropertyList::writeFile(file("jp.example.list"), QVariantList{qint64(1)}, PropertyList::Format::Binary));
    g_warnings.clear();
    // Valid property list or not, a root that is an array has no keys, so the domain starts empty
    // and a warning is given.
    EXPECT_TRUE(UserDefaults("jp.example.list").persistentDomainForName("jp.example.list").isEmpty());
    EXPECT_FALSE(g_warnings.isEmpty());
}

// A FIFO at the settings' name neither holds the read nor is written into, and
// a link there is never followed: each goes aside as a damaged file, and the
// file a link names keeps its bytes.
TEST_F(UserDefaultsTest, AFifoOrALinkAtTheFileIsMovedAsideAndNeverFollowed)
{
    QTemporaryDir elsewhere;
    const QString own = elsewhere.filePath("own.plist");
    ASSERT_TRUE(PropertyList::writeFile(own, QVariantMap{{"x", qint64(7)}}, PropertyList::Format::Binary));
    // Taken before the loop as the reference for the check that the file behind the link is not
    // touched.
    const QByteArray ownBytes = FileIO::readWhole(own).bytes;
    for (const char *what : {"fifo", "link"}) {
        SCOPED_TRACE(what);
        // Drops what the previous round loaded, so that the next access has to look at the file
        // again. It comes before the removals, since a reset can itself write the file.
        UserDefaults::resetStandardUserDefaults();
        // The first round leaves a regular file and a ".damaged" one. Both must go: mkfifo() and
        // QFile::link() fail on an existing name, and the second round expects its own ".damaged".
        QFile::remove(file("VarnoPellik"));
        QFile::remove(file("VarnoPellik") + ".damaged");
        // Opening a FIFO for reading normally blocks until someone writes to it, so a read without
        // precautions would hang the test here.
        if (QByteArray(what) == "fifo")
            ASSERT_EQ(::mkfifo(QFile::encodeName(file("VarnoPellik")).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(own, file("VarnoPellik")));
        g_warnings.clear();
        UserDefaults &d = UserDefaults::standard();
        d.registerDefaults({{"x", qint64(1)}});
        EXPECT_EQ(d.integerForKey("x"), 1);
        ASSERT_FALSE(g_warnings.isEmpty());
        EXPECT_TRUE(g_warnings.first().contains("moved")) << g_warnings.first().toStdString();
        // For the link, the link itself has been renamed, not a copy of the file it names.
        EXPECT_TRUE(QFileInfo(file("VarnoPellik") + ".damaged").isSymLink() == (QByteArray(what) == "link"));
        d.setInteger(5, "x");
        EXPECT_EQ(fileContents("VarnoPellik"), (QVariantMap{{"x", qint64(5)}}));
        // The write has to produce a file of its own. Going through the link would have changed
        // own.plist.
        EXPECT_FALSE(QFileInfo(file("VarnoPellik")).isSymLink());
        EXPECT_EQ(FileIO::readWhole(own).bytes, ownBytes);
    }
}

TEST_F(UserDefaultsTest, ValuesThatAreNotPropertyListsAreRefused)
{
    UserDefaults &d = UserDefaults::standard();
    d.setString("kept", "k");
    // A URL is no property-list type. The bad value stands alone, in a list and in a dictionary,
    // because the check has to look into containers.
    const QVariant bad[] = {
        QVariant::fromValue(QUrl("https://example.com")),
        QVariantList{QStringLiteral("ok"), QVariant()},
        QVariantMap{{"inner", QVariant::fromValue(QUrl("x:y"))}},
    };
    for (const QVariant &v : bad) {
        Error error;
        EXPECT_FALSE(d.setObject(v, "k", &error));
        EXPECT_EQ(error.domain(), QString(CocoaErrorDomain));
        // A refused value leaves the earlier one in place, in memory and, as checked below, in the
        // file.
        EXPECT_EQ(d.stringForKey("k"), "kept");
    }
    EXPECT_EQ(fileContents("VarnoPellik"), (QVariantMap{{"k", "kept"}}));
    // Setting nothing removes the key.
    EXPECT_TRUE(d.setObject(QVariant(), "k"));
    // An invalid QVariant means removal at the top level and succeeds, while the same value inside
    // a list was refused above.
    EXPECT_FALSE(d.objectForKey("k").isValid());
}

TEST_F(UserDefaultsTest, PersistentDomainsByName)
{
    UserDefaults &d = UserDefaults::standard();
    EXPECT_FALSE(d.hasPersistentDomain("VarnoPellik25"));
    // Fills a whole domain in one call, under a name other than the application's.
    d.setPersistentDomain({{"KTEtcSettings", QVariantMap{{"UseSnapMode", false}}}}, "VarnoPellik25");
    EXPECT_TRUE(d.hasPersistentDomain("VarnoPellik25"));
    ASSERT_TRUE(d.synchronize());
    EXPECT_TRUE(QFile::exists(file("VarnoPellik25")));
    EXPECT_EQ(UserDefaults("VarnoPellik25").dictionaryForKey("KTEtcSettings").value("UseSnapMode"), QVariant(false));

    UserDefaults::resetStandardUserDefaults();
    // The one entry is the outer key "KTEtcSettings", read back from the file after the reset.
    EXPECT_EQ(UserDefaults::standard().persistentDomainForName("VarnoPellik25").size(), 1);
    UserDefaults::standard().removePersistentDomainForName("VarnoPellik25");
    // The file disappears with the call itself, without a synchronize().
    EXPECT_FALSE(QFile::exists(file("VarnoPellik25")));
    EXPECT_FALSE(UserDefaults::standard().hasPersistentDomain("VarnoPellik25"));
    EXPECT_TRUE(UserDefaults("VarnoPellik25").dictionaryRepresentation().isEmpty());
}

// Names with a path separator or a leading dot must work as domains without leading out of the
// folder, into a subfolder or to a hidden file.
TEST_F(UserDefaultsTest, DomainNamesStayInsideTheConfigurationFolder)
{
    for (const QString &name : {QStringLiteral("../escape"), QStringLiteral("a/b"), QStringLiteral(".hidden")}) {
        // The instance is gone after each round, but its change stays with the domain and is
        // written by the synchronize() below.
        UserDefaults suite(name);
        suite.setInteger(1, "x");
        EXPECT_EQ(suite.integerForKey("x"), 1);
    }
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    // Hidden files are listed on purpose, as a file starting with a dot would otherwise go
    // unnoticed.
    const QStringList files = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    // Three files for three names also shows that no two names were mapped to the same file.
    EXPECT_EQ(files.size(), 3) << files.join(", ").toStdString();
    for (const QString &f : files)
        EXPECT_FALSE(f.startsWith('.')) << f.toStdString();
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    QDir parent(m_dir.path());
    parent.cdUp();
    // This is where "../escape" would have ended up if the name had been used as a path.
    EXPECT_FALSE(QFile::exists(parent.filePath("escape.plist")));
}

TEST_F(UserDefaultsTest, TheApplicationDomainCanBeRenamed)
{
    // Called before the test first uses the standard defaults. SetUp puts the usual name back for
    // the next test.
    UserDefaults::setApplicationDomain("VarnoPellik30");
    UserDefaults::standard().setBool(true, "flag");
    EXPECT_EQ(UserDefaults::applicationDomain(), "VarnoPellik30");
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    EXPECT_TRUE(QFile::exists(file("VarnoPellik30")));
    EXPECT_TRUE(UserDefaults("VarnoPellik30").boolForKey("flag"));
}

TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothing)
{
    const int threads = 8, perThread = 50;
    // Workers record a failed read here, and the test's own thread checks it after they have
    // finished.
    std::atomic<bool> badRead{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &badRead] {
            // A default-made instance works on the application domain, so what it sets can be read
            // through standard() right away.
            UserDefaults own;
            for (int i = 0; i < perThread; ++i) {
                const QString key = QStringLiteral("t%1-%2").arg(t).arg(i);
                // Key and value are unique to thread and round: thread 3 in round 7 sets "t3-7" to
                // 3007. A lost or mixed-up write therefore shows.
                own.setInteger(t * 1000 + i, key);
                if (UserDefaults::standard().integerForKey(key) != t * 1000 + i)
                    badRead = true;
                // All threads overwrite this one key, so writers also meet on the same entry.
                UserDefaults::standard().setObject(QVariantMap{{"t", qint64(t)}}, "shared");
                (void)own.dictionaryRepresentation();
            }
        });
    }
    for (auto &w : workers)
        w.join();
    EXPECT_FALSE(badRead);
    // Reads everything back from the file, so that the count covers what was written and not just
    // what was in memory.
    UserDefaults::resetStandardUserDefaults();
    const QVariantMap all = UserDefaults::standard().dictionaryRepresentation();
    // 8 threads with 50 keys each make 400, plus the one shared key.
    EXPECT_EQ(all.size(), threads * perThread + 1);
    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < perThread; ++i)
            EXPECT_EQ(all.value(QStringLiteral("t%1-%2").arg(t).arg(i)), QVariant(qint64(t * 1000 + i)));
}

TEST_F(UserDefaultsTest, ChangesArePosted)
{
    UserDefaults suite("jp.example.posts");
    int posts = 0;
    // Listens to the suite alone, so the change to the standard defaults is not counted. Setting
    // and removing "a" post once each, which makes 2. Declared after the suite and the counter, it
    // is gone before either of them.
    ScopedObserver observer(UserDefaults::DidChangeNotification, &suite, [&](const Notification &n) {
        ++posts;
        EXPECT_EQ(n.object, &suite);
        // Observers may read the defaults while being told.
        EXPECT_TRUE(suite.dictionaryRepresentation().size() <= 1);
    });
    suite.setInteger(1, "a");
    suite.removeObjectForKey("a");
    suite.removeObjectForKey("a"); // nothing to remove: no post
    UserDefaults::standard().setInteger(1, "other");
    EXPECT_EQ(posts, 2);
}

TEST_F(UserDefaultsTest, AFailedWriteIsReportedBySynchronizeAndTheValueKept)
{
    // The configuration folder is a file, so nothing can be written under it.
    const QString blocked = m_dir.filePath("blocked");
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    qputenv("VARNO_CONFIG_HOME", blocked.toUtf8());
    // Comes after the change of the variable, so that the defaults used below work with the
    // blocked path.
    UserDefaults::resetStandardUserDefaults();

    UserDefaults &d = UserDefaults::standard();
    d.setInteger(7, "x");
    // The getter answers from memory, so the value holds for this run although it cannot be saved.
    EXPECT_EQ(d.integerForKey("x"), 7);
    Error error;
    // Failure is reported three ways: the return value, the error and a logged warning.
    EXPECT_FALSE(d.synchronize(&error));
    EXPECT_FALSE(error.isNull());
    EXPECT_FALSE(g_warnings.isEmpty());
}

TEST_F(UserDefaultsTest, ABurstOfChangesIsOneWriteAfterTheEventLoopsTurnOnAWorker)
{
    // The application object refers to these for its whole life, so they are declared before it.
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    UserDefaults &d = UserDefaults::standard();
    for (int i = 0; i < 500; ++i)
        d.setInteger(i, QStringLiteral("k%1").arg(i));
    // Nothing reaches the disk while the burst runs...
    EXPECT_FALSE(QFile::exists(file("VarnoPellik")));
    // ...and the whole burst does once the event loop turned, written on
    // a worker so that the window's thread waits for no disk.
    QCoreApplication::processEvents();
    // The write runs on another thread, and without this wait the checks below would race with it.
    ASSERT_TRUE(workerPool().waitForDone(30000));
    ASSERT_TRUE(QFile::exists(file("VarnoPellik")));
    // Reads the file directly. fileContents() would synchronize first and hide a write that never
    // happened.
    EXPECT_EQ(PropertyList::readFile(file("VarnoPellik"))->toMap().size(), 500);
    // A change after the first write must schedule another one, not rely on the one already done.
    d.setInteger(7, "late");
    QCoreApplication::processEvents();
    ASSERT_TRUE(workerPool().waitForDone(30000));
    EXPECT_EQ(PropertyList::readFile(file("VarnoPellik"))->toMap().value("late"), QVariant(qint64(7)));
}

namespace {

// The file's identity: a write replaces the file, so it changes.
ino_t inodeOf(const QString &path)
{
    struct stat st {};
    // Zero stands for a file that cannot be examined. The test asserts a value other than zero
    // before it compares.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

// Compares the file's inode before and after, to tell a skipped write from one that put the same
// contents back. A write is skipped when value and type end where the file is, even after a detour
// such as 2147486209, 4294967295, 2147486209.
TEST_F(UserDefaultsTest, ChangesThatEndWhereTheFileIsWriteNothing)
{
    struct Case {
        const char *name;
        QVariant first;
        QVariantList then; // set one after the other before the next write
        // Whether the file is expected to be replaced. Equal numbers are not enough to skip: true
        // and 1, or -1 and the largest unsigned 64-bit integer with the same bits, are different
        // entries in a property list.
        bool written;
        QMetaType readBack; // the type the file holds afterwards
    };
    const QVariantMap map{{QStringLiteral("a"), qint64(1)}, {QStringLiteral("b"), QVariantList{true, QStringLiteral("x")}}};
    QVariantMap otherMap = map;
    // Puts 1 where the list had true. QVariant's own comparison takes the two as equal, so the
    // difference has to be found by type, deep inside the dictionary.
    otherMap[QStringLiteral("b")] = QVariantList{1, QStringLiteral("x")};
    const std::vector<Case> cases{
        {"same string", QStringLiteral("/home/u/書類"), {QStringLiteral("/home/u/書類")}, false, QMetaType::fromType<QString>()},
        {"same bool", true, {true}, false, QMetaType::fromType<bool>()},
        {"same integer", qint64(42), {42}, false, QMetaType::fromType<qint64>()},
        {"same integer past 32 bits", qint64(4294967295), {qint64(4294967295)}, false, QMetaType::fromType<qint64>()},
        {"same dictionary", map, {map}, false, QMetaType::fromType<QVariantMap>()},
        {"another value and back", qint64(2147486209), {qint64(4294967295), qint64(2147486209)}, false,
         QMetaType::fromType<qint64>()},
        {"other string", QStringLiteral("a"), {QStringLiteral("b")}, true, QMetaType::fromType<QString>()},
        {"other integer of the same bits", qint64(-1), {quint64(std::numeric_limits<quint64>::max())}, true,
         QMetaType::fromType<quint64>()},
        {"integer where a bool was", true, {1}, true, QMetaType::fromType<qint64>()},
        {"string where a number was", qint64(5), {QStringLiteral("5")}, true, QMetaType::fromType<QString>()},
        {"a dictionary with an integer deep inside where a bool was", map, {otherMap}, true, QMetaType::fromType<QVariantMap>()},
    };
    UserDefaults &d = UserDefaults::standard();
    for (const Case &c : cases) {
        d.setObject(c.first, QStringLiteral("key"));
        // Brings the file to the case's first value, whatever the previous case left there, so the
        // inode read next is the starting point.
        ASSERT_TRUE(d.synchronize()) << c.name;
        const ino_t before = inodeOf(file("VarnoPellik"));
        ASSERT_NE(before, ino_t(0)) << c.name;
        for (const QVariant &v : c.then)
            d.setObject(v, QStringLiteral("key"));
        ASSERT_TRUE(d.synchronize()) << c.name;
        EXPECT_EQ(inodeOf(file("VarnoPellik")) != before, c.written) << c.name;
        const QVariant read = fileContents("VarnoPellik").value(QStringLiteral("key"));
        // The type is checked beside the value, because the comparison below would accept 42 as an
        // int and as a 64-bit integer alike.
        EXPECT_EQ(read.metaType(), c.readBack) << c.name;
        EXPECT_EQ(read, c.then.last()) << c.name;
    }

    // A file another program changed meanwhile gets the values set here.
    d.setString(QStringLiteral("mine"), QStringLiteral("key"));
    ASSERT_TRUE(d.synchronize());
    // Changes the file behind the defaults, which still remember "mine" as the last value written.
    ASSERT_TRUE(PropertyList::writeFile(file("VarnoPellik"), QVariantMap{{QStringLiteral("key"), QStringLiteral("theirs!")}}));
    d.setString(QStringLiteral("other"), QStringLiteral("key"));
    d.setString(QStringLiteral("mine"), QStringLiteral("key"));
    // The value has gone from "mine" to "other" and back, so compared with memory nothing has
    // changed. The file holds "theirs!", however, and the write has to take place.
    EXPECT_EQ(fileContents("VarnoPellik").value(QStringLiteral("key")).toString(), QStringLiteral("mine"));
}
