// The old-address update over a small dictionary of real mergers: what is
// rewritten, what is kept, what is skipped, and one undo step for the run.
#include "BookTestSupport.h"

#include "ContactXMLItem.h"
#include "KTCMOldAddressUpdater.h"

#include <QFile>
#include <QProcess>

namespace {

// The path comes from the source tree, so the tests read the committed dictionary and merger table
// whatever the working directory is.
const QString dataDir = QStringLiteral(VP_SOURCE_DIR "/tests/Classes/ContactManager/Document/data");

QString dictionary()
{
    return dataDir + QStringLiteral("/pmconv.dic");
}

// Stands in for the dialog: each call records what was offered and for which location, then takes
// the next answer off the front of the list. An answer of 0 or more picks the candidate at that
// index. Recording comes first, so a dialog answered with Cancel still counts in shown.
struct ScriptedChooser : KTCMOldAddressChooser {
    QList<int> answers; // per dialog; then DoNotUpdate
    QList<QList<KTCMUpdateAddressItem>> shown;
    QList<int> locations;
    int chooseCandidate(ContactXMLItem *, int location, const QString &, const QList<KTCMUpdateAddressItem> &items) override
    {
        shown << items;
        locations << location;
        return answers.isEmpty() ? DoNotUpdate : answers.takeFirst();
    }
};

std::unique_ptr<KTCMAddressBook> bookWith(int contacts)
{
    auto book = std::make_unique<KTCMAddressBook>();
    book->makeEmpty();
    book->setupAfterLoad();
    for (int i = 0; i < contacts; ++i)
        book->addRecord();
    // Drops the undo steps left by adding the records, so a later undo() in a test can't take the
    // contacts away.
    book->undoManager()->removeAllActions();
    return book;
}

QString value(ContactXMLItem *c, const char *key)
{
    return c->valueForKey(QString::fromLatin1(key)).toString();
}

} // namespace

TEST(OldAddressUpdate, TheBuilderMakesTheCommittedDictionary)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("pmconv.dic"));
    const int rc = QProcess::execute(QStringLiteral("python3"),
                                     {QStringLiteral(VP_SOURCE_DIR "/tools/pmconv/make_pmconv_dic.py"),
                                      dataDir + QStringLiteral("/mergers.tsv"), out});
    // A negative code comes from QProcess itself, as when the program can't be started. A script
    // that runs and fails gives a positive exit code and fails the assertion below.
    if (rc < 0)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(rc, 0);
    QFile a(out), b(dictionary());
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // The comparison is byte for byte, so a change to mergers.tsv or to the script's output needs
    // pmconv.dic built again and committed with it.
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST(OldAddressUpdate, RewritesTheOldPartOfLine1AndKeepsTheRest)
{
    BookEnvironment env;
    auto book = bookWith(1);
    ContactXMLItem *c = book->contacts().first();
    c->setValueForKey(QStringLiteral("埼玉県浦和市高砂２丁目"), QStringLiteral("homeAddressLine1"));
    c->setValueForKey(QStringLiteral("３－５"), QStringLiteral("homeAddressLine2"));
    c->setValueForKey(QStringLiteral("高砂ハイツ101"), QStringLiteral("homeAddressLine3"));
    c->setValueForKey(QStringLiteral("浦和商事"), QStringLiteral("organizationName"));
    c->setValueForKey(QStringLiteral("新潟県新津市新津本町１丁目"), QStringLiteral("officeAddressLine1"));
    // Closes the undo step of the setup edits. Without it they could share a step with the run,
    // and the undo below would remove the starting addresses too.
    book->undoManager()->processEndOfEvent();

    ScriptedChooser chooser;
    chooser.answers = {1, 0}; // the business candidate at home, then the office one
    KTCMOldAddressUpdater::Result r;
    vp::Error e;
    ASSERT_TRUE(KTCMOldAddressUpdater::run(book.get(), dictionary(), true, &chooser, &r, &e));
    EXPECT_EQ(r.written, 2);
    // One dialog for each filled address, home before office; the answers above rely on that
    // order.
    ASSERT_EQ(chooser.shown.size(), 2);
    ASSERT_EQ(chooser.shown[0].size(), 2);
    EXPECT_EQ(chooser.shown[0][1].office, QStringLiteral("埼玉会館"));
    // Only the part the dictionary knows is replaced: 埼玉県浦和市高砂 becomes 埼玉県さいたま市浦和区高砂, and the ２丁目
    // after it stays.
    EXPECT_EQ(value(c, "homeAddressLine1"), QStringLiteral("埼玉県さいたま市浦和区高砂２丁目"));
    EXPECT_EQ(value(c, "homeAddressLine2"), QStringLiteral("３－５"));
    EXPECT_EQ(value(c, "homeAddressLine3"), QStringLiteral("高砂ハイツ101"));
    EXPECT_EQ(value(c, "homePostCode"), QStringLiteral("330-8518"));
    // A business postal code names one office: the organization takes its name.
    EXPECT_EQ(value(c, "organizationName"), QStringLiteral("埼玉会館"));
    EXPECT_EQ(value(c, "officeAddressLine1"), QStringLiteral("新潟県新潟市秋葉区新津本町１丁目"));
    EXPECT_EQ(value(c, "officePostCode"), QStringLiteral("956-0864"));

    // The whole run is one undo step.
    book->undoManager()->undo();
    EXPECT_EQ(value(c, "homeAddressLine1"), QStringLiteral("埼玉県浦和市高砂２丁目"));
    EXPECT_EQ(value(c, "organizationName"), QStringLiteral("浦和商事"));

    // Without an organization name, the business code changes only the address;
    // without the prefecture choice the address starts with the city.
    c->setValueForKey(QVariant(), QStringLiteral("organizationName"));
    book->undoManager()->processEndOfEvent();
    // The first run used up its answers, so the list is filled again: the same business candidate
    // for home, and a refusal for office.
    chooser.answers = {1, KTCMOldAddressChooser::DoNotUpdate};
    chooser.shown.clear();
    ASSERT_TRUE(KTCMOldAddressUpdater::run(book.get(), dictionary(), false, &chooser, &r, &e));
    EXPECT_TRUE(value(c, "organizationName").isEmpty());
    EXPECT_EQ(value(c, "homeAddressLine1"), QStringLiteral("さいたま市浦和区高砂２丁目"));
    // A refused address keeps its prefecture even in a run without the prefecture choice, as only
    // rewritten addresses are affected.
    EXPECT_EQ(value(c, "officeAddressLine1"), QStringLiteral("新潟県新津市新津本町１丁目"));
}

TEST(OldAddressUpdate, SkipsWhatItCannotConvertAndHonoursTheChoices)
{
    BookEnvironment env;
    auto book = bookWith(4);
    const QList<ContactXMLItem *> cs = book->contacts();
    // 0: the old part runs into line 2: skipped without a dialog.
    cs[0]->setValueForKey(QStringLiteral("埼玉県浦和"), QStringLiteral("homeAddressLine1"));
    cs[0]->setValueForKey(QStringLiteral("市高砂１丁目"), QStringLiteral("homeAddressLine2"));
    // 1: no addresses at all; 2: home not updated, office still offered.
    cs[2]->setValueForKey(QStringLiteral("静岡県清水市旭町"), QStringLiteral("homeAddressLine1"));
    cs[2]->setValueForKey(QStringLiteral("静岡県浜北市小松１２３"), QStringLiteral("officeAddressLine1"));
    // 3: a current address the dictionary does not know.
    cs[3]->setValueForKey(QStringLiteral("東京都千代田区丸の内"), QStringLiteral("homeAddressLine1"));
    ScriptedChooser chooser;
    // Both answers are meant for contact 2. A dialog for contact 0 would take the first one and
    // shift the rest.
    chooser.answers = {KTCMOldAddressChooser::DoNotUpdate, 0};
    KTCMOldAddressUpdater::Result r;
    ASSERT_TRUE(KTCMOldAddressUpdater::run(book.get(), dictionary(), false, &chooser, &r, nullptr));
    // Home is location 0 and office is 1. An extra entry would mean that contact 0 or 3 had raised
    // a dialog.
    EXPECT_EQ(chooser.locations, (QList<int>{0, 1}));
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(value(cs[0], "homeAddressLine1"), QStringLiteral("埼玉県浦和"));
    EXPECT_EQ(value(cs[2], "homeAddressLine1"), QStringLiteral("静岡県清水市旭町"));
    // Without the prefecture the address starts with the city.
    EXPECT_EQ(value(cs[2], "officeAddressLine1"), QStringLiteral("浜松市浜名区小松１２３"));

    // Cancel ends the run at once.
    cs[3]->setValueForKey(QStringLiteral("埼玉県大宮市桜木町１－１"), QStringLiteral("homeAddressLine1"));
    // Contact 2 still has its refused home address, so with this one and contact 3 several
    // addresses are left to offer when the run is cancelled.
    cs[2]->setValueForKey(QStringLiteral("静岡県清水市旭町"), QStringLiteral("etcAddressLine1"));
    ScriptedChooser cancel;
    cancel.answers = {KTCMOldAddressChooser::Cancel};
    ASSERT_TRUE(KTCMOldAddressUpdater::run(book.get(), dictionary(), true, &cancel, &r, nullptr));
    EXPECT_TRUE(r.cancelled);
    // The same result object held 1 after the run before, so this also shows that a run starts its
    // count afresh.
    EXPECT_EQ(r.written, 0);
    // Once its answers run out the chooser returns DoNotUpdate and goes on recording, so a run
    // that continued after Cancel would show more than one dialog.
    EXPECT_EQ(cancel.shown.size(), 1);
}

TEST(OldAddressUpdate, MissingDictionaryAndOverlongPathsAreRefused)
{
    BookEnvironment env;
    auto book = bookWith(1);
    vp::Error e;
    EXPECT_FALSE(KTCMOldAddressUpdater::run(book.get(), env.path(QStringLiteral("none.dic")), true, nullptr, nullptr, &e));
    EXPECT_FALSE(e.isNull());
    const QString longPath = QStringLiteral("/tmp/") + QString(140, QLatin1Char('a'));
    // Clears the error of the first refusal, so the check below can pass only on an error set by
    // this call.
    e = {};
    EXPECT_FALSE(KTCMOldAddressUpdater::run(book.get(), longPath, true, nullptr, nullptr, &e));
    EXPECT_FALSE(e.isNull());
    QFile broken(env.path(QStringLiteral("broken.dic")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A valid-looking first line followed by a row of just two tab-separated fields: the refusal
    // has to come from reading the rows.
    broken.write("VPPMCONV 1\nonly\ttwo\n");
    // Closing flushes the buffered text to disk before the updater opens the file by name.
    broken.close();
    EXPECT_FALSE(KTCMOldAddressUpdater::run(book.get(), broken.fileName(), true, nullptr, nullptr, &e));
}
