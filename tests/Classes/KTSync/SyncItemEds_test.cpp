// The sync item against a real, private Evolution Data Server: a contact
// written to the desktop's address book reads back through another client of
// the book field by field, that program's edits come back to the contact in
// the next round, and the contact's later edits reach the book again.
#include "SyncItemFixture.h"

#include "Accessors/EMailItem.h"
#include "Accessors/JointNameItem.h"
#include "Accessors/PhoneItem.h"

#include "../../Platform/Contacts/PrivateEds.h"

#include <QTimeZone>

using namespace vp::contacts;

namespace {

// The vCard text with folded lines joined.
QString unfolded(QString text)
{
    text.replace(QStringLiteral("\r\n "), QString());
    text.replace(QStringLiteral("\n "), QString());
    return text;
}

TEST(KTSyncItemEds, BothSidesHoldTheAgreedRecordAfterEachRound)
{
    PrivateEds eds;
    ASSERT_TRUE(eds.start()) << eds.error().toStdString();
    vp::Error error;
    auto store = openDesktopContactsStore(eds.bookUid(), 30, &error);
    ASSERT_TRUE(store) << error.localizedDescription().toStdString();
    SyncBook book(std::move(store));

    const QDateTime t0(QDate(2026, 4, 1), QTime(9, 0), QTimeZone::utc());
    vp::Clock::setFixed(t0);
    ContactXMLItem *contact = book.addContact("山田", "太郎");
    contact->setLastNamePronunciation(u8("やまだ"));
    contact->setNickName(u8("たろ"));
    contact->setJobTitle(u8("課長"));
    contact->setDepartmentLine1(u8("営業部"));
    contact->setDepartmentLine2(u8("第一課"));
    contact->setHomePostCode(QStringLiteral("100-0005"));
    contact->setHomeAddressLine1(u8("東京都千代田区"));
    contact->setHomeAddressLine2(u8("丸の内1-1"));
    contact->homePhoneItems()->setValueForKey(QStringLiteral("03-1111-2222"), QStringLiteral("id1"));
    contact->homePhoneItems()->setValueForKey(u8("電話"), QStringLiteral("phoneDevice1"));
    contact->officeEMailItems()->setValueForKey(QStringLiteral("taro@example.jp"), QStringLiteral("id1"));
    contact->jointNameItems()->setValueForKey(u8("花子"), QStringLiteral("name1"));
    book.syncRound();
    vp::Clock::reset();

    const QString uid = contact->abUniqueId();
    ASSERT_FALSE(uid.isEmpty());
    const QString card = unfolded(eds.vcardText(uid));
    for (const char *expected : {"N:山田;太郎", "NICKNAME:たろ", "TITLE:課長", "ORG:;営業部 第一課", "03-1111-2222",
                                 "taro@example.jp", "花子", ";千代田区;東京都;100-0005", "丸の内1-1"})
        EXPECT_TRUE(card.contains(u8(expected))) << expected << "\n" << card.toStdString();

    // Another program changes the number, the nickname and the job title.
    QString edited = card;
    edited.replace(QStringLiteral("03-1111-2222"), QStringLiteral("03-3333-4444"));
    edited.replace(u8("NICKNAME:たろ"), u8("NICKNAME:たろう"));
    edited.replace(u8("TITLE:課長"), u8("TITLE:部長"));
    ASSERT_TRUE(eds.replaceVCard(uid, edited));
    book.syncRound();
    EXPECT_EQ(contact->nickName(), u8("たろう"));
    EXPECT_EQ(contact->jobTitle(), u8("部長"));
    EXPECT_EQ(slotValues(contact->homePhoneItems(), "id%1", 10), QStringList{"03-3333-4444"});
    EXPECT_EQ(contact->officeEMailItems()->valueForKey(QStringLiteral("id1")).toString(), QStringLiteral("taro@example.jp"));
    EXPECT_EQ(contact->departmentLine1(), u8("営業部"));
    EXPECT_EQ(contact->departmentLine2(), u8("第一課"));
    EXPECT_EQ(contact->homeAddressLine1(), u8("東京都千代田区"));
    EXPECT_EQ(contact->jointNameItems()->valueForKey(QStringLiteral("name1")).toString(), u8("花子"));

    // Then the contact drops its joint name and gets a second number.
    vp::Clock::setOffset(60 * 1000);
    contact->jointNameItems()->setValueForKey(QVariant(), QStringLiteral("name1"));
    contact->homePhoneItems()->setValueForKey(QStringLiteral("090-5555-6666"), QStringLiteral("id2"));
    contact->homePhoneItems()->setValueForKey(u8("携帯電話"), QStringLiteral("phoneDevice2"));
    book.syncRound();
    vp::Clock::reset();
    const QString after = unfolded(eds.vcardText(uid));
    EXPECT_FALSE(after.contains(u8("花子"))) << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("03-3333-4444")));
    EXPECT_TRUE(after.contains(QStringLiteral("090-5555-6666")));
    EXPECT_TRUE(after.contains(u8("NICKNAME:たろう")));
    const Person read = book.person(uid);
    EXPECT_EQ(entryTexts(read.phones), (QStringList{"03-3333-4444", "090-5555-6666"}));
    EXPECT_TRUE(read.relatedNames.isEmpty());
}

} // namespace
