// The sync run over an in-memory desktop address book: pairing by the stored
// id and by name and organization keys (kana, width and voicing folded), the
// owner card left out, ambiguous names handed to the pairing step (or kept
// on both sides when nobody can be asked), the leftover rule of a second
// run, the group mapping of created records, and two whole runs compared
// field by field on both sides.
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/KTSync/KTSyncAddressBook.h"
#include "Classes/KTSync/KTSyncResultArchive.h"
#include "ContactXMLItem.h"
#include "GroupAndListItem.h"
#include "GroupInfItem.h"
#include "PhoneItem.h"
#include "Platform/Contacts/ContactsLabels.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "SyncResult.h"

#include <gtest/gtest.h>

namespace {

using vp::contacts::Person;

// Records what the run asks of its windows; the pairing step is answered by
// the test.
class FakeUI : public KTSyncAddressBookUI {
public:
    int runWizard(KTSyncAddressBook &) override { return 0; }
    // Returns without an answer, as a window does that stays open. The driver then waits until the
    // test files its choice with addManualPair and calls restart.
    void showTargetSearch(KTSyncAddressBook &, bool isCompany, const QList<ContactXMLItem *> &contacts,
                          const QList<KTABPersonPtr> &persons) override
    {
        ++targetSearches;
        company = isCompany;
        shownContacts = contacts;
        shownPersons = persons;
    }
    // Goes straight on to the preparation, keeping the stored pairs and passing no groups or
    // folders.
    void continuePreparation(KTSyncAddressBook &driver) override { driver.prepareSynchronizeAddressBook(false, {}, {}); }
    // Keeps the folders of the latest call only. The answer is nullptr unless a test sets
    // folderAnswer beforehand.
    GroupInfItem *chooseFolder(ContactXMLItem *, const QList<GroupInfItem *> &folders) override
    {
        offeredFolders = folders;
        return folderAnswer;
    }
    void showLog(const QString &text) override { logs << text; }
    void showError(const QString &message, const QString &) override { errors << message; }

    int targetSearches = 0;
    bool company = false;
    QList<ContactXMLItem *> shownContacts;
    QList<KTABPersonPtr> shownPersons;
    QList<GroupInfItem *> offeredFolders;
    GroupInfItem *folderAnswer = nullptr;
    QStringList logs, errors;
};

// Each test gets a fresh book and an in-memory store, filled through contact() and person(). Since
// the clock stands still, records made one after the other carry the same time; a test that
// depends on which side is newer has to advance the clock between its steps.
class SyncRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixed before the book is set up, so that nothing done during the setup reads the real
        // time.
        vp::Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
        book.makeEmpty();
        book.setupAfterLoad();
        store = std::shared_ptr<vp::contacts::ContactsStore>(vp::contacts::makeMemoryContactsStore());
    }
    // The clock is shared by the whole process; left fixed, it would stop the time for later tests
    // too.
    void TearDown() override { vp::Clock::reset(); }

    ContactXMLItem *contact(const QString &last, const QString &first, const QString &organization = {})
    {
        // The second argument is the number of contacts so far, so the first contact gets 0 and
        // the next one 1.
        ContactXMLItem *c = KTCMContactDefaults::newRecord(book.managedObjectContext(), int(book.contacts().size()));
        c->setValueForKey(last, QStringLiteral("lastName"));
        c->setValueForKey(first, QStringLiteral("firstName"));
        // Without an organization the field stays as newRecord left it instead of being set to an
        // empty text.
        if (!organization.isEmpty())
            c->setValueForKey(organization, QStringLiteral("organizationName"));
        book.managedObjectContext()->processPendingChanges();
        return c;
    }
    QString person(const QString &last, const QString &first, const QString &organization = {})
    {
        Person p;
        p.lastName = last;
        p.firstName = first;
        p.organization = organization;
        // addPerson writes the new id into p, so the id is read after the call. EXPECT is used
        // because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(store->addPerson(p));
        return p.uniqueId;
    }
    // A driver of the book prepared as a silent run prepares (no groups).
    std::unique_ptr<KTSyncAddressBook> prepared(KTSyncAddressBookUI *ui = nullptr, bool clearPair = false)
    {
        // The window and the store have to be set before the preparation, which uses both.
        auto d = std::make_unique<KTSyncAddressBook>(&book, false);
        d->setUI(ui);
        d->setAddressbook(store);
        // True does not mean that the preparation is finished: with an ambiguous name and a window
        // it also returns true while the driver waits for the user. Tests therefore check
        // isPrepared() themselves.
        EXPECT_TRUE(d->prepareSynchronizeAddressBook(clearPair, {}, {}));
        return d;
    }
    qint64 run()
    {
        // A new driver for each run, so a second run knows of the first only through the book and
        // the store.
        KTSyncAddressBook d(&book, false);
        d.setUI(&ui);
        d.setAddressbook(store);
        return d.start(1);
    }
    // Lists the contact side as "vr:" and the person side as "ab:"; an item holding both gives two
    // entries. Sorting keeps the tests independent of the order within the item lists.
    static QStringList names(const QList<KTSyncItemPtr> &items)
    {
        QStringList out;
        for (const KTSyncItemPtr &i : items) {
            if (ContactXMLItem *c = i->contactXMLItem())
                out << QStringLiteral("vr:") + c->lastName() + c->firstName() + c->organizationName();
            if (const Person *p = i->abPerson())
                out << QStringLiteral("ab:") + p->lastName + p->firstName + p->organization;
        }
        out.sort();
        return out;
    }
    QStringList personNames() const
    {
        QStringList out;
        // people() returns a temporary result. Copying its list into a QList keeps the persons
        // alive for the whole loop, which a reference into the temporary would not do.
        for (const Person &p : QList<Person>(store->people().value()))
            out << p.lastName + p.firstName + p.organization;
        out.sort();
        return out;
    }
    QStringList contactNames() const
    {
        QStringList out;
        for (ContactXMLItem *c : book.contacts())
            out << c->lastName() + c->firstName() + c->organizationName();
        out.sort();
        return out;
    }

    KTCMAddressBook book;
    // Shared with the drivers, so the tests can look at the store after a run and change it
    // between runs.
    std::shared_ptr<vp::contacts::ContactsStore> store;
    FakeUI ui;
};

// Name keys: one contact against one person; paired when the keys agree
// after folding kana, width, small kana, voicing, case and spaces.
TEST_F(SyncRun, NameKeysPairOneContactWithOnePerson)
{
    const struct {
        const char *contactLast, *contactFirst, *contactOrg;
        const char *personLast, *personFirst, *personOrg;
        bool paired;
    } cases[] = {
        {"山田", "太郎", "", "山田", "太郎", "", true},
        {"やまだ", "たろう", "", "ヤマダ", "タロウ", "", true},
        {"ﾔﾏﾀﾞ", "ﾀﾛｳ", "", "ヤマダ", "タロウ", "", true},
        {"山田", "太郎", "", " 山田 ", "太郎", "", true},
        {"Smith", "john", "", "SMITH", "John", "", true},
        {"山田", "太郎", "", "山田", "次郎", "", false},
        {"山田", "太", "", "山田", "太郎", "", false}, // equal keys, not a prefix
        // A company is paired by its organization only with a nameless record.
        {"", "", "株式会社かきくけこ", "", "", "株式会社カキクケコ", true},
        {"", "", "かきくけこ商店", "鈴木", "", "かきくけこ商店", false},
        // Without name and organization there is nothing to pair by.
        {"", "", "", "", "", "", false},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(std::string(t.contactLast) + t.contactFirst + t.contactOrg + " / " + t.personLast + t.personFirst);
        // The framework calls SetUp once for the whole test, so each row empties the book and
        // replaces the store itself. The driver of the row before is already destroyed here, at
        // the end of its loop pass.
        book.makeEmpty();
        book.setupAfterLoad();
        store = std::shared_ptr<vp::contacts::ContactsStore>(vp::contacts::makeMemoryContactsStore());
        contact(QString::fromUtf8(t.contactLast), QString::fromUtf8(t.contactFirst), QString::fromUtf8(t.contactOrg));
        person(QString::fromUtf8(t.personLast), QString::fromUtf8(t.personFirst), QString::fromUtf8(t.personOrg));
        auto d = prepared();
        ASSERT_TRUE(d->isPrepared());
        const KTSyncItemList &l = d->syncItemList();
        // A pair is filed as an update or as unchanged, depending on whether its fields differ, so
        // the two lists are counted together. Without a pair each side is to be added to the
        // other, which makes two additions.
        EXPECT_EQ(l.updateItems().size() + l.withoutChangeItems().size(), t.paired ? 1 : 0);
        EXPECT_EQ(l.addItems().size(), t.paired ? 0 : 2);
        // Removals need an earlier result that knows the record, and a first run has none.
        EXPECT_TRUE(l.removeItems().isEmpty());
    }
}

TEST_F(SyncRun, AnAmbiguousNameGoesToThePairingStepAndTheChoiceIsFiled)
{
    // Both contacts and the half-width person fold to the same name key. Two contacts for one
    // person leave no clear pair, so the driver has to ask.
    ContactXMLItem *first = contact(QStringLiteral("ヤマダ"), QStringLiteral("タロウ"));
    ContactXMLItem *second = contact(QStringLiteral("やまだ"), QStringLiteral("たろう"));
    const QString id = person(QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("ﾀﾛｳ"));
    auto d = prepared(&ui);
    EXPECT_EQ(ui.targetSearches, 1);
    EXPECT_EQ(d->syncState(), KTSyncAddressBook::WaitingForUser);
    EXPECT_FALSE(d->isPrepared());
    EXPECT_FALSE(ui.company);
    EXPECT_EQ(ui.shownContacts.size(), 2);
    EXPECT_TRUE(ui.shownContacts.contains(first) && ui.shownContacts.contains(second));
    ASSERT_EQ(ui.shownPersons.size(), 1);
    EXPECT_EQ(ui.shownPersons.first()->uniqueId(), id);
    // Nothing may be applied before the preparation ends.
    EXPECT_EQ(d->synchronizeAddressBook(), 0);
    EXPECT_EQ(store->people()->size(), 1);

    // The user pairs the second contact; the other one is left over.
    d->addManualPair(second, ui.shownPersons.first());
    d->restart();
    EXPECT_TRUE(d->isPrepared());
    // The count stays at 1: the contact left over must not open the pairing step again. It is
    // filed as an addition instead.
    EXPECT_EQ(ui.targetSearches, 1);
    const KTSyncItemList &l = d->syncItemList();
    ASSERT_EQ(l.updateItems().size() + l.withoutChangeItems().size(), 1);
    // The pair sits in one of the two lists, whichever is not empty; the check above makes sure
    // that it exists.
    const KTSyncItemPtr pair = l.updateItems().isEmpty() ? l.withoutChangeItems().first() : l.updateItems().first();
    EXPECT_EQ(pair->contactXMLItem(), second);
    ASSERT_EQ(l.addItems().size(), 1);
    EXPECT_EQ(l.addItems().first()->contactXMLItem(), first);
}

TEST_F(SyncRun, WithNobodyToAskAnAmbiguousNameKeepsEveryRecord)
{
    contact(QStringLiteral("山田"), QStringLiteral("太郎"));
    contact(QStringLiteral("山田"), QStringLiteral("太郎"));
    person(QStringLiteral("山田"), QStringLiteral("太郎"));
    auto d = prepared();
    ASSERT_TRUE(d->isPrepared());
    // No choice is made at random: both contacts and the person are filed as additions, so two
    // runs' worth of guesses cannot merge different people.
    EXPECT_EQ(names(d->syncItemList().addItems()),
              QStringList({QStringLiteral("ab:山田太郎"), QStringLiteral("vr:山田太郎"), QStringLiteral("vr:山田太郎")}));
    EXPECT_TRUE(d->syncItemList().updateItems().isEmpty());
}

TEST_F(SyncRun, TheOwnerCardNeverTakesPart)
{
    const QString me = person(QStringLiteral("私"), QStringLiteral("自身"));
    // The owner is marked before the preparation. One contact could reach that card by its name
    // and the other by its stored id, so both ways of pairing are covered.
    ASSERT_TRUE(store->setMeUniqueId(me));
    contact(QStringLiteral("私"), QStringLiteral("自身"));
    ContactXMLItem *stored = contact(QStringLiteral("別の"), QStringLiteral("名前"));
    stored->setAbUniqueId(me);
    auto d = prepared();
    ASSERT_TRUE(d->isPrepared());
    const KTSyncItemList &l = d->syncItemList();
    // The contact of the same name is added; the one paired with the owner card is left alone.
    EXPECT_EQ(names(l.addItems()), QStringList({QStringLiteral("vr:私自身")}));
    EXPECT_TRUE(l.updateItems().isEmpty() && l.withoutChangeItems().isEmpty() && l.removeItems().isEmpty());
}

TEST_F(SyncRun, ProgressIsPostedForEveryPreparedItem)
{
    for (int i = 0; i < 4; ++i)
        contact(QStringLiteral("名前%1").arg(i), QString());
    QList<float> values;
    // Built by hand instead of with prepared(), because the observer has to be in place before the
    // preparation posts anything. It listens to this driver only and ends with its scope.
    KTSyncAddressBook d(&book, false);
    d.setAddressbook(store);
    vp::ScopedObserver o = vp::NotificationCenter::defaultCenter().observe(
        QString::fromLatin1(KTCMSyncProgressShouldUpdateNotification), &d,
        [&](const vp::Notification &n) { values << n.userInfo.value(QStringLiteral("value")).toFloat(); });
    ASSERT_TRUE(d.prepareSynchronizeAddressBook(false, {}, {}));
    ASSERT_EQ(values.size(), 4);
    // Four contacts and no persons make four items, so the value grows by 100 / 4 = 25 with each
    // and ends at exactly 100.
    EXPECT_FLOAT_EQ(values.first(), 25.0f);
    EXPECT_FLOAT_EQ(values.last(), 100.0f);
}

TEST_F(SyncRun, AnUnreadableAddressBookFilesNothing)
{
    contact(QStringLiteral("山田"), QStringLiteral("太郎"));
    // No store is set on the driver below, so it has to open one through this function, which
    // returns none and fills the error if the caller asked for it.
    KTSyncRunEnvironment::setStoreOpener([](vp::Error *error) {
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::contacts::ContactsErrorDomain),
                               vp::contacts::ContactsServiceUnavailable, QStringLiteral("no service"));
        return std::shared_ptr<vp::contacts::ContactsStore>();
    });
    KTSyncAddressBook d(&book, false);
    d.setUI(&ui);
    vp::Error error;
    // Unlike the wait for the user, a store that cannot be opened makes the preparation return
    // false, with the opener's error passed on.
    EXPECT_FALSE(d.prepareSynchronizeAddressBook(false, {}, {}, &error));
    EXPECT_EQ(error.code(), vp::contacts::ContactsServiceUnavailable);
    EXPECT_FALSE(d.isPrepared());
    EXPECT_TRUE(d.syncItemList().addItems().isEmpty());
    // A whole run on the same driver ends with 0 as well and tells the user through showError.
    EXPECT_EQ(d.start(1), 0);
    EXPECT_FALSE(ui.errors.isEmpty());
    // The opener is static and would otherwise reach later tests. The checks above are EXPECTs, so
    // this line runs even when one of them fails.
    KTSyncRunEnvironment::setStoreOpener({});
}

// Two runs: the first pairs and copies across, edits and deletions on both
// sides follow, the second applies them; both sides end with the same records.
TEST_F(SyncRun, TwoRunsKeepBothSidesInStep)
{
    ContactXMLItem *yamada = contact(QStringLiteral("山田"), QStringLiteral("太郎"));
    contact(QStringLiteral("鈴木"), QStringLiteral("花子"));
    const QString yamadaId = person(QStringLiteral("山田"), QStringLiteral("太郎"));
    const QString satoId = person(QStringLiteral("佐藤"), QStringLiteral("一郎"));
    // 山田 is paired by name, 鈴木 goes to the desktop store and 佐藤 comes into the book, so each side
    // ends with three records.
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(contactNames(), QStringList({QStringLiteral("佐藤一郎"), QStringLiteral("山田太郎"), QStringLiteral("鈴木花子")}));
    EXPECT_EQ(personNames(), contactNames());
    EXPECT_EQ(yamada->abUniqueId(), yamadaId);
    auto stored = KTSyncResultArchive::loadResults(SyncResult::syncResultInContext(book.managedObjectContext()));
    ASSERT_TRUE(stored);
    // One result for each of the three records. The second run needs them to tell a deleted record
    // from a new one.
    EXPECT_EQ(stored->size(), 3);

    // A minute later: the book changes a job title and deletes 佐藤; the
    // desktop book deletes 鈴木 and gains 高橋.
    vp::Clock::advance(60 * 1000);
    // The clock has moved on, so this edit is later than the first run; at the same instant it
    // could not be told from the state already synchronized.
    yamada->setValueForKey(QStringLiteral("部長"), QStringLiteral("jobTitle"));
    for (ContactXMLItem *c : book.contacts())
        if (c->lastName() == QStringLiteral("佐藤"))
            book.managedObjectContext()->deleteObject(c);
    book.managedObjectContext()->processPendingChanges();
    // The loop walks over a copy, so removing a person from the store does not disturb it.
    for (const Person &p : QList<Person>(store->people().value()))
        if (p.lastName == QStringLiteral("鈴木")) {
            ASSERT_TRUE(store->removePerson(p.uniqueId));
        }
    person(QStringLiteral("高橋"), QStringLiteral("三郎"));
    vp::Clock::advance(60 * 1000);

    ASSERT_EQ(run(), 1);
    // 佐藤 and 鈴木 are known from the first run and missing on one side, so each is removed from the
    // other. 高橋 is unknown to the stored results and is therefore added to the book.
    EXPECT_EQ(contactNames(), QStringList({QStringLiteral("山田太郎"), QStringLiteral("高橋三郎")}));
    EXPECT_EQ(personNames(), contactNames());
    EXPECT_FALSE(store->personForUniqueId(satoId));
    EXPECT_EQ(store->personForUniqueId(yamadaId)->jobTitle, QStringLiteral("部長"));
}

// A first pairing (no earlier result) never lets an empty field erase a
// filled one, whichever side is newer: each side gains what only the other
// holds, and where both hold a value the later side's wins.
TEST_F(SyncRun, AFirstPairingFillsEmptyFieldsAndNeverEmptiesFilledOnes)
{
    for (const bool contactIsNewer : {false, true}) {
        SCOPED_TRACE(contactIsNewer ? "the book's contact is newer" : "the desktop person is newer");
        // Called by hand for each pass, so the second starts with an empty book, an empty store
        // and the clock back at 9:00.
        SetUp();
        // The book's side: readings, a home address and a company.
        auto makeContact = [&] {
            ContactXMLItem *c = contact(QStringLiteral("山田"), QStringLiteral("太郎"), QStringLiteral("山田商事"));
            c->setValueForKey(QStringLiteral("やまだ"), QStringLiteral("lastNamePronunciation"));
            c->setValueForKey(QStringLiteral("たろう"), QStringLiteral("firstNamePronunciation"));
            c->setValueForKey(QStringLiteral("1000001"), QStringLiteral("homePostCode"));
            c->setValueForKey(QStringLiteral("東京都千代田区"), QStringLiteral("homeAddressLine1"));
            c->setValueForKey(QStringLiteral("千代田1-1"), QStringLiteral("homeAddressLine2"));
            c->setValueForKey(QStringLiteral("たろちゃん"), QStringLiteral("nickName"));
            book.managedObjectContext()->processPendingChanges();
            return c;
        };
        // The desktop side: a job title, a note and another nickname.
        auto makePerson = [&] {
            Person p;
            p.lastName = QStringLiteral("山田");
            p.firstName = QStringLiteral("太郎");
            p.jobTitle = QStringLiteral("部長");
            p.note = QStringLiteral("メモ");
            p.nickname = QStringLiteral("やまちゃん");
            EXPECT_TRUE(store->addPerson(p));
            return p.uniqueId;
        };
        ContactXMLItem *c = nullptr;
        QString id;
        // The side made last is the newer one by a minute. The further advance after the branch
        // puts the run later than both.
        if (contactIsNewer) {
            id = makePerson();
            vp::Clock::advance(60 * 1000);
            c = makeContact();
        } else {
            c = makeContact();
            vp::Clock::advance(60 * 1000);
            id = makePerson();
        }
        vp::Clock::advance(60 * 1000);
        ASSERT_EQ(run(), 1);
        ASSERT_EQ(book.contacts().size(), 1);
        const std::optional<Person> p = store->personForUniqueId(id);
        ASSERT_TRUE(p);
        // The nickname is the one field filled differently on both sides, so it alone shows which
        // side wins. The other fields in the table are equal on both sides or filled on one only.
        const QString nickname = contactIsNewer ? QStringLiteral("たろちゃん") : QStringLiteral("やまちゃん");
        const struct {
            const char *field;
            QString own, person, expected;
        } fields[] = {
            {"last name reading", c->valueForKey(QStringLiteral("lastNamePronunciation")).toString(), p->lastNamePhonetic, QStringLiteral("やまだ")},
            {"first name reading", c->valueForKey(QStringLiteral("firstNamePronunciation")).toString(), p->firstNamePhonetic, QStringLiteral("たろう")},
            {"company", c->organizationName(), p->organization, QStringLiteral("山田商事")},
            {"job title", c->valueForKey(QStringLiteral("jobTitle")).toString(), p->jobTitle, QStringLiteral("部長")},
            {"memo", c->valueForKey(QStringLiteral("appendixInf1")).toString(), p->note, QStringLiteral("メモ")},
            {"nickname", c->valueForKey(QStringLiteral("nickName")).toString(), p->nickname, nickname},
        };
        for (const auto &f : fields) {
            // Both sides are compared with the same expected value, so a field that was copied in
            // one direction and then emptied in the other would fail.
            EXPECT_EQ(f.own, f.expected) << f.field;
            EXPECT_EQ(f.person, f.expected) << f.field;
        }
        EXPECT_EQ(c->valueForKey(QStringLiteral("homePostCode")).toString(), QStringLiteral("1000001"));
        EXPECT_EQ(c->valueForKey(QStringLiteral("homeAddressLine1")).toString(), QStringLiteral("東京都千代田区"));
        EXPECT_EQ(c->valueForKey(QStringLiteral("homeAddressLine2")).toString(), QStringLiteral("千代田1-1"));
        // The person had no address, so the one entry was made from the contact's home fields.
        ASSERT_EQ(p->addresses.entries().size(), 1);
        const QVariantMap home = p->addresses.entries().first().value.toMap();
        EXPECT_EQ(p->addresses.entries().first().label, QLatin1String(vp::contacts::HomeLabel));
        EXPECT_EQ(home.value(QLatin1String(vp::contacts::AddressZIPKey)).toString(), QStringLiteral("1000001"));
        // State and city are compared joined, since the contact keeps both in its first address
        // line: 東京都千代田区. Where the line is divided is left open here.
        EXPECT_EQ(home.value(QLatin1String(vp::contacts::AddressStateKey)).toString() +
                      home.value(QLatin1String(vp::contacts::AddressCityKey)).toString(),
                  QStringLiteral("東京都千代田区"));
        EXPECT_EQ(home.value(QLatin1String(vp::contacts::AddressStreetKey)).toString(), QStringLiteral("千代田1-1"));
        // Releases the clock before the next pass. If an ASSERT leaves the test earlier, the
        // framework's own TearDown still does it.
        TearDown();
    }
}

TEST_F(SyncRun, WithPairingClearedNothingIsRemoved)
{
    contact(QStringLiteral("鈴木"), QStringLiteral("花子"));
    ASSERT_EQ(run(), 1);
    // The contact now has a stored result but no person, the state in which an ordinary second run
    // removes the contact.
    for (const Person &p : QList<Person>(store->people().value()))
        ASSERT_TRUE(store->removePerson(p.uniqueId));
    vp::Clock::advance(60 * 1000);
    // The second argument drops the earlier results. Without them the missing person is no sign of
    // a deletion, so the contact is filed as an addition again.
    auto d = prepared(nullptr, true);
    EXPECT_TRUE(d->lastResults().lastSyncResults().isEmpty());
    EXPECT_TRUE(d->syncItemList().removeItems().isEmpty());
    EXPECT_EQ(names(d->syncItemList().addItems()), QStringList({QStringLiteral("vr:鈴木花子")}));
}

TEST_F(SyncRun, ContactsMadeFromPersonsTakeTheFolderNamedLikeTheirGroup)
{
    vp::ManagedObjectContext *moc = book.managedObjectContext();
    GroupInfItem *friends = KTCMGroupListUtil::newFolderGroup(moc);
    friends->setGroupName(QStringLiteral("友人"));
    GroupInfItem *work = KTCMGroupListUtil::newFolderGroup(moc);
    work->setGroupName(QStringLiteral("仕事"));
    GroupInfItem *tag = KTCMGroupListUtil::newUserGroup(moc);
    tag->setGroupName(QStringLiteral("年賀"));
    const QString a = person(QStringLiteral("友"), QStringLiteral("一"));
    const QString b = person(QStringLiteral("同僚"), QStringLiteral("二"));
    const QString both = person(QStringLiteral("両方"), QStringLiteral("三"));
    const QString g1 = store->addGroup(QStringLiteral("友人"));
    const QString g2 = store->addGroup(QStringLiteral("仕事"));
    // The trailing space makes this a third group. Its member also belongs to 仕事, so a match that
    // ignored the space would find two folders for it.
    const QString g3 = store->addGroup(QStringLiteral("友人 "));
    for (const QString &p : {a, both})
        store->addMember(g1, p);
    for (const QString &p : {b, both})
        store->addMember(g2, p);
    store->addMember(g3, b);
    // Needed only for the person in both 友人 and 仕事, where two folders match and the driver has to
    // ask.
    ui.folderAnswer = work;

    KTSyncAddressBook d(&book, false);
    d.setUI(&ui);
    d.setAddressbook(store);
    // Read only after the members were added, because a Group carries its member ids; a list
    // fetched earlier would lack them.
    const QList<vp::contacts::Group> groups = *store->groups();
    ASSERT_TRUE(d.prepareSynchronizeAddressBook(false, groups, {friends, work, tag}, false, false));
    EXPECT_EQ(d.synchronizeAddressBook(), 3);
    // Gives a null text when the contact was not created or has no folder, so either case fails
    // the comparisons below.
    auto folderOf = [&](const QString &last) -> QString {
        for (ContactXMLItem *c : d.importedVarnoItems())
            if (c->lastName() == last)
                if (GroupInfItem *f = KTCMGroupListUtil::folderForContact(c))
                    return f->groupName();
        return {};
    };
    EXPECT_EQ(folderOf(QStringLiteral("友")), QStringLiteral("友人"));
    EXPECT_EQ(folderOf(QStringLiteral("同僚")), QStringLiteral("仕事")); // "友人 " is another name
    EXPECT_EQ(folderOf(QStringLiteral("両方")), QStringLiteral("仕事")); // the user chose
    // The two matching folders are offered in the order they were passed in. The tag is not among
    // them, as it is no folder.
    EXPECT_EQ(ui.offeredFolders, QList<GroupInfItem *>({friends, work}));
    // The one chosen tag takes every created contact.
    for (ContactXMLItem *c : d.importedVarnoItems())
        EXPECT_TRUE(KTCMGroupListUtil::contactBelongsToGroup(c, tag)) << c->lastName().toStdString();
}

TEST_F(SyncRun, PersonsMadeFromContactsJoinTheGroupsNamedLikeTheirTags)
{
    vp::ManagedObjectContext *moc = book.managedObjectContext();
    GroupInfItem *tag = KTCMGroupListUtil::newUserGroup(moc);
    tag->setGroupName(QStringLiteral("年賀"));
    ContactXMLItem *tagged = contact(QStringLiteral("年賀"), QStringLiteral("状"));
    // Only this contact has the tag; the other one shows that a person without a matching tag
    // joins no group.
    KTCMGroupListUtil::assignContactToGroup(tagged, tag);
    contact(QStringLiteral("無所属"), QStringLiteral("氏"));
    const QString nenga = store->addGroup(QStringLiteral("年賀"));
    const QString other = store->addGroup(QStringLiteral("ねんが"));

    KTSyncAddressBook d(&book, false);
    d.setAddressbook(store);
    // The groups of the store are passed, but no folder or tag of the book: the tag is found
    // through the contact itself.
    ASSERT_TRUE(d.prepareSynchronizeAddressBook(false, *store->groups(), {}, false, true));
    EXPECT_EQ(d.synchronizeAddressBook(), 2);
    QStringList members;
    // Collects the members of all groups as "group:surname". A single entry therefore also proves
    // that ねんが stayed empty and that 無所属 was put nowhere.
    for (const vp::contacts::Group &g : QList<vp::contacts::Group>(store->groups().value()))
        for (const QString &m : g.memberIds)
            members << g.name + QLatin1Char(':') + store->personForUniqueId(m)->lastName;
    EXPECT_EQ(members, QStringList({QStringLiteral("年賀:年賀")}));
    (void)nenga;
    (void)other;
}

} // namespace
