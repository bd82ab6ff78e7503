// Two sync runs between an address book and a real Evolution Data Server:
// the first pairs by name and copies what one side lacks; then another
// program edits and deletes persons through libebook while the book edits
// its own; the second run carries every change across, and both sides are
// compared field by field.
#include "PrivateEds.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/KTSync/KTSyncAddressBook.h"
#include "ContactXMLItem.h"
#include "Platform/Contacts/ContactsStore.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

using vp::contacts::Person;

QString vcard(const QString &family, const QString &given, const QString &extra = {})
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:%1;%2;;;\r\nFN:%1 %2\r\n%3END:VCARD\r\n")
        .arg(family, given, extra);
}

class SyncRunEds : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        eds = new PrivateEds;
        if (!eds->start())
            FAIL() << eds->error().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete eds;
        eds = nullptr;
    }
    void SetUp() override
    {
        book.makeEmpty();
        book.setupAfterLoad();
        vp::Error error;
        store = std::shared_ptr<vp::contacts::ContactsStore>(
            vp::contacts::openDesktopContactsStore(eds->bookUid(), 30, &error));
        ASSERT_TRUE(store) << error.localizedDescription().toStdString();
    }
    ContactXMLItem *contact(const QString &last, const QString &first)
    {
        ContactXMLItem *c = KTCMContactDefaults::newRecord(book.managedObjectContext(), int(book.contacts().size()));
        c->setValueForKey(last, QStringLiteral("lastName"));
        c->setValueForKey(first, QStringLiteral("firstName"));
        book.managedObjectContext()->processPendingChanges();
        return c;
    }
    qint64 run()
    {
        KTSyncAddressBook driver(&book, false);
        driver.setAddressbook(store);
        return driver.start(1);
    }
    ContactXMLItem *contactNamed(const QString &last) const
    {
        for (ContactXMLItem *c : book.contacts())
            if (c->lastName() == last)
                return c;
        return nullptr;
    }
    // Every contact has its person (by the stored id) with the same fields, and no person is left over.
    void expectBothSidesAgree()
    {
        vp::Error error;
        auto fresh = vp::contacts::openDesktopContactsStore(eds->bookUid(), 30, &error);
        ASSERT_TRUE(fresh);
        const QList<Person> people = *fresh->people();
        EXPECT_EQ(people.size(), book.contacts().size());
        for (ContactXMLItem *c : book.contacts()) {
            SCOPED_TRACE(c->lastName().toStdString());
            const auto p = fresh->personForUniqueId(c->abUniqueId());
            ASSERT_TRUE(p);
            EXPECT_EQ(p->lastName, c->lastName());
            EXPECT_EQ(p->firstName, c->firstName());
            EXPECT_EQ(p->jobTitle, c->jobTitle());
            EXPECT_EQ(p->organization, c->organizationName());
        }
    }

    static PrivateEds *eds;
    KTCMAddressBook book;
    std::shared_ptr<vp::contacts::ContactsStore> store;
};
PrivateEds *SyncRunEds::eds = nullptr;

TEST_F(SyncRunEds, TwoRunsCarryEditsAndDeletionsOfBothSides)
{
    ContactXMLItem *yamada = contact(QStringLiteral("山田"), QStringLiteral("太郎"));
    contact(QStringLiteral("鈴木"), QStringLiteral("花子"));
    const QString yamadaUid = eds->addVCard(vcard(QStringLiteral("山田"), QStringLiteral("太郎")));
    const QString satoUid = eds->addVCard(vcard(QStringLiteral("佐藤"), QStringLiteral("一郎")));
    ASSERT_FALSE(yamadaUid.isEmpty());
    ASSERT_FALSE(satoUid.isEmpty());

    ASSERT_EQ(run(), 1);
    EXPECT_EQ(yamada->abUniqueId(), yamadaUid);
    ASSERT_TRUE(contactNamed(QStringLiteral("佐藤")));
    EXPECT_EQ(contactNamed(QStringLiteral("佐藤"))->abUniqueId(), satoUid);
    ASSERT_TRUE(contactNamed(QStringLiteral("鈴木")));
    const QString suzukiUid = contactNamed(QStringLiteral("鈴木"))->abUniqueId();
    EXPECT_FALSE(suzukiUid.isEmpty());
    EXPECT_TRUE(eds->vcardText(suzukiUid).contains(QStringLiteral("鈴木")));

    // Later: another program gives 佐藤 a title and deletes 鈴木; the book
    // gives 山田 a title and deletes nothing.
    QThread::sleep(1);
    vp::Clock::setOffset(30 * 1000);
    ASSERT_TRUE(eds->replaceVCard(satoUid, vcard(QStringLiteral("佐藤"), QStringLiteral("一郎"),
                                                 QStringLiteral("TITLE:課長\r\n"))));
    ASSERT_TRUE(eds->removeContact(suzukiUid));
    yamada->setValueForKey(QStringLiteral("部長"), QStringLiteral("jobTitle"));
    book.managedObjectContext()->processPendingChanges();
    vp::Clock::setOffset(60 * 1000);

    ASSERT_EQ(run(), 1);
    vp::Clock::reset();
    EXPECT_FALSE(contactNamed(QStringLiteral("鈴木")));
    ASSERT_TRUE(contactNamed(QStringLiteral("佐藤")));
    EXPECT_EQ(contactNamed(QStringLiteral("佐藤"))->jobTitle(), QStringLiteral("課長"));
    EXPECT_TRUE(eds->vcardText(yamadaUid).contains(QStringLiteral("部長")));
    expectBothSidesAgree();
}

} // namespace
