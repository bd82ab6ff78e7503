// The length check after an import: fields cut to their limits and the
// report text, entry by entry, as the import-error window shows it.
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/Exchange/KTConvertedLengthChecker.h"
#include "ContactXMLItem.h"
#include "EMailItem.h"
#include "HistoryItem.h"
#include "JointNameItem.h"
#include "PhoneItem.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <gtest/gtest.h>

namespace {

// Fills an address book with contacts whose fields run past their limits, runs the length checker
// on the book's managed object context, and compares both the report and the fields left behind.
// The checker shortens the fields it reports, so the first call on a context reports the cuts and
// a repeat call returns an empty text. Contacts made by the helper land in the same context the
// checker reads, and each test gets its own book, emptied and set up before the test body runs.
class LengthCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        book.makeEmpty();
        book.setupAfterLoad();
    }
    ContactXMLItem *contact(qint64 recordNumber)
    {
        ContactXMLItem *c = KTCMContactDefaults::newRecord(context(), int(recordNumber - 1));
        c->setRecordNumber(recordNumber);
        return c;
    }
    vp::ManagedObjectContext *context() { return book.managedObjectContext(); }
    KTCMAddressBook book;
};

TEST_F(LengthCheck, TheReportNamesEachContactsCutFieldsInRecordOrder)
{
    // Made out of record order; the report follows the record numbers.
    ContactXMLItem *noName = contact(8);
    // Both phones are over the limit of 30, yet the report names 会社電話 once for the contact, not
    // once per number.
    noName->officePhoneItems()->setValueForKey(QString(31, u'1'), u"id1"_qs);
    noName->officePhoneItems()->setValueForKey(QString(40, u'2'), u"id2"_qs);
    ContactXMLItem *fine = contact(1);
    fine->setValueForKey(u"山田"_qs, u"lastName"_qs);
    ContactXMLItem *longName = contact(3);
    longName->setValueForKey(QString(20, u'あ'), u"lastName"_qs);
    longName->setValueForKey(u"花子"_qs, u"firstName"_qs);
    // Seven characters against a limit of six.
    longName->setValueForKey(u"様様様様様様様"_qs, u"honorificName"_qs);
    ContactXMLItem *company = contact(9);
    company->setValueForKey(u"山田商店"_qs, u"organizationName"_qs);
    // From here each value is one character over its limit, in four different places: the contact
    // itself, its joint names, its history and its mail items.
    company->setValueForKey(QString(31, u'メ'), u"memoLine1"_qs);
    company->jointNameItems()->setValueForKey(QString(16, u'連'), u"name2"_qs);
    company->historyItem()->setRireki(u"rirekiNowMyMemo"_qs, QString(31, u'履'));
    company->homeEMailItems()->setValueForKey(QString(121, u'e'), u"id1"_qs);

    const QString report = KTConvertedLengthChecker::checkLength(context());
    // The leading numbers count reported contacts and are not record numbers: records 3, 8 and 9
    // appear as 1, 2 and 3, and record 1 has no cut and takes no number. The label shows the name
    // already cut to 15 characters, and a newline stands between entries but not after the last.
    EXPECT_EQ(report, u"1："_qs + QString(15, u'あ') + u" 花子：姓,敬称；\n"_qs +
                          u"2：：会社電話；\n3：山田商店：メモ１,連名２,自宅E-mail,履歴メモ；"_qs);
    // The fields keep their first characters up to the limit.
    EXPECT_EQ(longName->lastName(), QString(15, u'あ'));
    EXPECT_EQ(longName->valueForKey(u"honorificName"_qs).toString(), u"様様様様様様"_qs);
    EXPECT_EQ(noName->officePhoneItems()->valueForKey(u"id2"_qs).toString(), QString(30, u'2'));
    EXPECT_EQ(company->historyItem()->rireki(u"rirekiNowMyMemo"_qs).toString(), QString(30, u'履'));
    // Cut once: a second check has nothing to say.
    EXPECT_TRUE(KTConvertedLengthChecker::checkLength(context()).isEmpty());
}

TEST_F(LengthCheck, LabelsOfContacts)
{
    ContactXMLItem *c = contact(1);
    // An empty label is what puts two colons in a row in the report entry of a contact without a
    // name.
    EXPECT_EQ(KTConvertedLengthChecker::prv_labelString(c), QString());
    c->setValueForKey(u"山田商店"_qs, u"organizationName"_qs);
    EXPECT_EQ(KTConvertedLengthChecker::prv_labelString(c), u"山田商店"_qs);
    c->setValueForKey(u"太郎"_qs, u"firstName"_qs);
    // Only parts that are filled get joined, so a missing last name leaves no leading space.
    EXPECT_EQ(KTConvertedLengthChecker::prv_labelString(c), u"太郎 山田商店"_qs);
    c->setValueForKey(u"山田"_qs, u"lastName"_qs);
    EXPECT_EQ(KTConvertedLengthChecker::prv_labelString(c), u"山田 太郎 山田商店"_qs);
    EXPECT_TRUE(KTConvertedLengthChecker::checkLength(context()).isEmpty());
    EXPECT_TRUE(KTConvertedLengthChecker::checkLength(nullptr).isEmpty());
}

} // namespace
