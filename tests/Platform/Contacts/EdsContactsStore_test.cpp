// The desktop's address book store against a real, private Evolution Data
// Server: every property and multi-value kind round trips, labels (custom ones
// too) survive, entry identifiers stay stable, and edits, deletions and the
// owner card made by another program show through.
#include "PrivateEds.h"

#include "Platform/Contacts/ContactsLabels.h"
#include "Platform/Contacts/ContactsStore.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace vp::contacts;

namespace {

// All tests of the suite share one server and one book, started once because bringing the services
// up is slow. Each test therefore removes the people it adds, and none may count on being alone in
// the book.
class EdsStore : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        eds = new PrivateEds;
        if (!eds->start())
            FAIL() << eds->error().toStdString();
    }
    static void TearDownTestSuite()
    {
        // The destructor ends the service processes, so it has to run even when start() failed
        // halfway; the pointer is set before start() for that reason.
        delete eds;
        eds = nullptr;
    }

    // Every call opens a new store on the same book, so two results in one test act as two
    // independent readers. A failure is recorded but does not stop the test, because a gtest
    // ASSERT cannot be used in a function that returns a value; the caller gets the null store.
    std::unique_ptr<ContactsStore> open()
    {
        vp::Error error;
        auto store = openDesktopContactsStore(eds->bookUid(), 30, &error);
        EXPECT_TRUE(store) << error.localizedDescription().toStdString();
        return store;
    }

    static PrivateEds *eds;
};
PrivateEds *EdsStore::eds = nullptr;

// Builds a person with each property filled and several entries per kind where labels matter. The
// values are picked to be hard to store: Japanese text, built-in, custom and empty labels, and
// maps with only some of their keys.
Person everything()
{
    Person p;
    p.firstName = QStringLiteral("花子");
    p.lastName = QStringLiteral("山田");
    p.middleName = QStringLiteral("M");
    p.firstNamePhonetic = QStringLiteral("はなこ");
    p.lastNamePhonetic = QStringLiteral("やまだ");
    p.middleNamePhonetic = QStringLiteral("えむ");
    p.suffix = QStringLiteral("様");
    p.nickname = QStringLiteral("はな");
    p.maidenName = QStringLiteral("佐藤");
    p.organization = QStringLiteral("株式会社ヴァルノ");
    p.department = QStringLiteral("営業部");
    p.jobTitle = QStringLiteral("部長");
    // Newline, semicolon and comma all have a meaning in vCard text, so they come back unchanged
    // only if they are escaped on writing and unescaped on reading.
    p.note = QStringLiteral("一行目\n二行目; カンマ, も");
    p.birthday = QDate(1980, 12, 31);
    // Binary data of 8 + 300 = 308 bytes, including line breaks and control characters, which
    // would be damaged if it were handled as text.
    p.imageData = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\x07');
    p.flags = PersonFlagShowAsCompany;
    // Twelve labels give twelve numbers. The count is read before the entry is added, so they run
    // from 03-1234-0 to 03-1234-11, and an entry that changed places or took another's label shows
    // up.
    for (const char *label : {PhoneHomeLabel, PhoneWorkLabel, PhoneHomeFAXLabel, PhoneWorkFAXLabel, PhoneMobileLabel,
                              PhoneMainLabel, PhonePagerLabel, PhoneiPhoneLabel, PhoneOtherFAXLabel, OtherLabel,
                              "自宅携帯電話", ""})
        p.phones.add(QStringLiteral("03-1234-%1").arg(p.phones.count()), QString::fromUtf8(label));
    for (const char *label : {HomeLabel, WorkLabel, OtherLabel, MobileMeLabel, "趣味"})
        p.emails.add(QStringLiteral("m%1@example.jp").arg(p.emails.count()), QString::fromUtf8(label));
    for (const char *label : {HomePageLabel, HomeLabel, WorkLabel, ""})
        p.urls.add(QStringLiteral("https://example.jp/%1").arg(p.urls.count()), QString::fromUtf8(label));
    p.relatedNames.add(QStringLiteral("山田太郎"), QStringLiteral("夫"));
    p.instantMessages.add(QVariantMap{{InstantMessageServiceKey, InstantMessageServiceSkype},
                                      {InstantMessageUsernameKey, "hanako.s"}},
                          WorkLabel);
    // Neither the service nor the label is one of the named constants, so both must be stored as
    // free text.
    p.instantMessages.add(QVariantMap{{InstantMessageServiceKey, "ひみつ"}, {InstantMessageUsernameKey, "h"}},
                          QStringLiteral("連絡用"));
    p.socialProfiles.add(QVariantMap{{SocialProfileServiceKey, SocialProfileServiceTwitter},
                                     {SocialProfileUsernameKey, "hanako"},
                                     {SocialProfileURLKey, "https://social.example/hanako"}},
                         {});
    // A profile with only its address, and one with a label: both kept.
    p.socialProfiles.add(QVariantMap{{SocialProfileURLKey, "https://only.example/u/1"}}, {});
    p.socialProfiles.add(QVariantMap{{SocialProfileServiceKey, "flickr"}, {SocialProfileURLKey, "https://f.example/x"}},
                         HomeLabel);
    p.addresses.add(QVariantMap{{AddressStreetKey, "丸の内1-1"}, {AddressCityKey, "千代田区"}, {AddressStateKey, "東京都"},
                                {AddressZIPKey, "100-0005"}, {AddressCountryKey, "日本"}},
                    WorkLabel);
    // The empty country is deliberate: maps are compared key by key, so the key has to come back
    // with its empty value instead of being dropped.
    p.addresses.add(QVariantMap{{AddressStreetKey, "本町2"}, {AddressCityKey, "大阪市"}, {AddressStateKey, "大阪府"},
                                {AddressZIPKey, "541-0053"}, {AddressCountryKey, ""}},
                    QStringLiteral("別荘"));
    return p;
}

// Leaves out the unique id, the modification date and the entry identifiers, so a person never
// stored can be compared with one read back. Entries are compared by position, which makes their
// order part of the contract.
void expectSameContent(const Person &a, const Person &b)
{
    EXPECT_EQ(a.firstName, b.firstName);
    EXPECT_EQ(a.lastName, b.lastName);
    EXPECT_EQ(a.middleName, b.middleName);
    EXPECT_EQ(a.firstNamePhonetic, b.firstNamePhonetic);
    EXPECT_EQ(a.lastNamePhonetic, b.lastNamePhonetic);
    EXPECT_EQ(a.middleNamePhonetic, b.middleNamePhonetic);
    EXPECT_EQ(a.suffix, b.suffix);
    EXPECT_EQ(a.nickname, b.nickname);
    EXPECT_EQ(a.maidenName, b.maidenName);
    EXPECT_EQ(a.organization, b.organization);
    EXPECT_EQ(a.department, b.department);
    EXPECT_EQ(a.jobTitle, b.jobTitle);
    EXPECT_EQ(a.note, b.note);
    EXPECT_EQ(a.birthday, b.birthday);
    EXPECT_EQ(a.imageData, b.imageData);
    EXPECT_EQ(a.flags, b.flags);
    for (MultiValueKind kind : AllMultiValueKinds) {
        const MultiValue &x = a.multiValue(kind);
        const MultiValue &y = b.multiValue(kind);
        // Ends only this helper, not the calling test, and keeps the loop below from indexing past
        // the end of the shorter list.
        ASSERT_EQ(x.count(), y.count()) << int(kind);
        for (int i = 0; i < x.count(); ++i) {
            EXPECT_EQ(x.at(i).value, y.at(i).value) << int(kind) << " entry " << i;
            EXPECT_EQ(x.at(i).label.toStdString(), y.at(i).label.toStdString()) << int(kind) << " entry " << i;
        }
    }
}

TEST_F(EdsStore, EveryPropertyAndMultiValueRoundTripsWithItsLabelsAndIdentifiers)
{
    auto store = open();
    ASSERT_TRUE(store);
    const Person original = everything();
    // addPerson() fills in the id and date of the object it is given, so it works on a copy and
    // the original stays as the reference.
    Person added = original;
    vp::Error error;
    ASSERT_TRUE(store->addPerson(added, &error)) << error.localizedDescription().toStdString();
    ASSERT_FALSE(added.uniqueId.isEmpty());
    EXPECT_TRUE(added.modificationDate.isValid());
    expectSameContent(original, added);

    // A second connection reads the same person, identifiers included.
    auto again = open();
    std::optional<Person> read = again->personForUniqueId(added.uniqueId);
    ASSERT_TRUE(read);
    expectSameContent(original, *read);
    // Identifiers are what expectSameContent() skips, so the lists themselves are compared here.
    EXPECT_EQ(read->phones, added.phones);
    EXPECT_EQ(read->socialProfiles, added.socialProfiles);

    // A change keeps the identifiers of the entries that stay.
    Person changed = *read;
    // The entry at index 3 moves to index 2 once the first one is removed. Its value is then
    // replaced as well, so only its identifier can show that it is still the same entry.
    const QString keptId = changed.phones.at(3).identifier;
    changed.phones.removeAt(0);
    changed.phones.replaceValueAt(2, QStringLiteral("090-0000-0000"));
    changed.jobTitle = QStringLiteral("社長");
    // 1604 is the year that stands for a birthday without one. It is a leap year, so 29 February
    // is a valid date in it.
    changed.birthday = QDate(1604, 2, 29);
    ASSERT_TRUE(store->changePerson(changed, &error)) << error.localizedDescription().toStdString();
    // Read through the other store, so the change must have reached the server and not just the
    // store that wrote it.
    read = again->personForUniqueId(added.uniqueId);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->jobTitle, QStringLiteral("社長"));
    EXPECT_EQ(read->birthday, QDate(1604, 2, 29));
    // 12 - 1 = 11 phones remain.
    EXPECT_EQ(read->phones.count(), original.phones.count() - 1);
    EXPECT_EQ(read->phones.at(2).identifier, keptId);
    EXPECT_EQ(read->phones.at(2).value.toString(), QStringLiteral("090-0000-0000"));
    ASSERT_TRUE(store->removePerson(added.uniqueId, &error));
}

TEST_F(EdsStore, ContactsWrittenByAnotherProgramReadWithMappedLabelsAndStableIdentifiers)
{
    // Sent through the fixture's own client, so the store meets a card it did not write. The N
    // fields are family, given, middle, prefix and suffix; ORG holds the organization, then the
    // department.
    const QString uid = eds->addVCard(QStringLiteral(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:鈴木;一郎;;Dr.;様\r\nFN:鈴木 一郎\r\nORG:鈴木商店;総務\r\n"
        "TEL;TYPE=CELL:090-1111-2222\r\nTEL;TYPE=WORK,FAX:03-3333-4444\r\nTEL;TYPE=HOME,VOICE:03-5555-6666\r\n"
        "TEL:011-000\r\nEMAIL;TYPE=INTERNET,WORK:ichiro@example.jp\r\n"
        "X-SOCIALPROFILE;TYPE=twitter:https://social.example/ichiro\r\nBDAY:--0315\r\n"
        "CATEGORIES:友人,仕事\r\nEND:VCARD\r\n"));
    ASSERT_FALSE(uid.isEmpty());
    auto store = open();
    std::optional<Person> p = store->personForUniqueId(uid);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->lastName, QStringLiteral("鈴木"));
    EXPECT_EQ(p->department, QStringLiteral("総務"));
    EXPECT_EQ(p->suffix, QStringLiteral("様"));
    ASSERT_EQ(p->phones.count(), 4);
    EXPECT_EQ(p->phones.at(0).label, QString::fromUtf8(PhoneMobileLabel));
    // TYPE=WORK,FAX gives one combined label, while the VOICE in TYPE=HOME,VOICE below adds
    // nothing to the plain home label.
    EXPECT_EQ(p->phones.at(1).label, QString::fromUtf8(PhoneWorkFAXLabel));
    EXPECT_EQ(p->phones.at(2).label, QString::fromUtf8(PhoneHomeLabel));
    EXPECT_EQ(p->phones.at(3).label, QString()); // a label-less entry stays label-less
    EXPECT_EQ(p->emails.at(0).label, QString::fromUtf8(WorkLabel));
    EXPECT_EQ(p->socialProfiles.at(0).value.toMap().value(SocialProfileURLKey).toString(),
              QStringLiteral("https://social.example/ichiro"));
    EXPECT_EQ(p->birthday, QDate(1604, 3, 15)); // no year: the omitted-year mark
    EXPECT_TRUE(p->modificationDate.isValid());

    // Read twice without a change: the same identifiers.
    std::optional<Person> again = store->personForUniqueId(uid);
    // The test has written nothing through the store yet, so the identifiers have to come out the
    // same from the foreign card alone.
    EXPECT_EQ(again->phones, p->phones);

    auto groups = store->groups();
    ASSERT_TRUE(groups);
    // The card's CATEGORIES appear as groups, although no group was ever created through the
    // store.
    auto friends = store->groupsByNames({QStringLiteral("友人")});
    ASSERT_TRUE(friends);
    ASSERT_EQ(friends->size(), 1);
    EXPECT_TRUE(friends->first().memberIds.contains(uid));

    // The other program edits the card after this program wrote it: the
    // entries keep their identifiers and the change shows.
    vp::Error error;
    // Writes the person back unedited, so that the card the other program edits next is one this
    // store has saved. The identifier below is read after this write, as it is the one that must
    // last.
    ASSERT_TRUE(store->changePerson(*p, &error));
    const QString mobileId = store->personForUniqueId(uid)->phones.at(0).identifier;
    QString text = eds->vcardText(uid);
    // The name prefix, which this program does not model, survives its write.
    EXPECT_TRUE(text.contains(QStringLiteral("N:鈴木;一郎;;Dr.;様"))) << qPrintable(text);
    // Only the number and the given name change in the saved text; the rest of the card goes back
    // as the store wrote it. The phone must keep its identifier although its value is new.
    text.replace(QStringLiteral("090-1111-2222"), QStringLiteral("080-9999-8888"));
    text.replace(QStringLiteral("N:鈴木;一郎"), QStringLiteral("N:鈴木;次郎"));
    ASSERT_TRUE(eds->replaceVCard(uid, text));
    p = store->personForUniqueId(uid);
    EXPECT_EQ(p->firstName, QStringLiteral("次郎"));
    EXPECT_EQ(p->phones.at(0).value.toString(), QStringLiteral("080-9999-8888"));
    EXPECT_EQ(p->phones.at(0).identifier, mobileId);

    // Groups the store joins and leaves are categories another program sees.
    ASSERT_TRUE(store->removeMember(QStringLiteral("仕事"), uid, &error));
    ASSERT_TRUE(store->addMember(QStringLiteral("家族"), uid, &error));
    EXPECT_TRUE(eds->vcardText(uid).contains(QStringLiteral("家族")));
    EXPECT_FALSE(eds->vcardText(uid).contains(QStringLiteral("仕事")));
    auto family = store->peopleInGroups({QStringLiteral("家族"), QStringLiteral("友人")});
    ASSERT_TRUE(family);
    EXPECT_EQ(family->size(), 1); // in both groups, listed once

    // Deleted by the other program: gone from every read.
    ASSERT_TRUE(eds->removeContact(uid));
    EXPECT_FALSE(store->personForUniqueId(uid));
    auto all = store->people();
    ASSERT_TRUE(all);
    for (const Person &q : all.value())
        EXPECT_NE(q.uniqueId, uid);
    // The person in hand is now stale. Writing it must fail rather than bring the deleted card
    // back.
    EXPECT_FALSE(store->changePerson(*p, &error));
    EXPECT_EQ(error.domain(), QString::fromLatin1(ContactsErrorDomain));
}

TEST_F(EdsStore, TheSelfContactIsTheOwnerCard)
{
    auto store = open();
    Person me;
    me.lastName = QStringLiteral("自分");
    Person other;
    other.lastName = QStringLiteral("他人");
    ASSERT_TRUE(store->addPerson(me));
    ASSERT_TRUE(store->addPerson(other));
    // Set by the other client first and read through the store, then changed through the store
    // below, so the owner card is tried from both sides.
    ASSERT_TRUE(eds->setSelf(me.uniqueId));
    EXPECT_EQ(store->meUniqueId(), me.uniqueId);
    ASSERT_TRUE(store->me());
    EXPECT_EQ(store->me()->lastName, QStringLiteral("自分"));
    ASSERT_TRUE(store->setMeUniqueId(other.uniqueId));
    EXPECT_EQ(store->meUniqueId(), other.uniqueId);
    // Clears the shared book for the other tests.
    store->removePerson(me.uniqueId);
    store->removePerson(other.uniqueId);
}

TEST_F(EdsStore, AnUnknownBookIsAClearError)
{
    vp::Error error;
    auto store = openDesktopContactsStore(QStringLiteral("no-such-book"), 10, &error);
    EXPECT_FALSE(store);
    // The service is running here and only the book is unknown, so the code must differ from the
    // one for a missing service.
    EXPECT_TRUE(error.is(QString::fromLatin1(ContactsErrorDomain), ContactsBookNotFound));
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("no-such-book")));
}

} // namespace
