// Address books of the earlier binary releases: every version read into
// contacts, the name and joint-name splits, the greeting history and its
// year, groups and sets, and damaged files that must neither crash nor
// allocate what their counts claim.
#include "OldBinaryFixture.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/Exchange/KTFileConverter.h"
#include "Classes/Exchange/KTMacJapanese.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "EMailItem.h"
#include "GroupInfItem.h"
#include "HistoryItem.h"
#include "JointNameItem.h"
#include "PhoneItem.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "URLItem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>

namespace {

using namespace OldBinaryFixture;

// The converter works on the book's context, so both live in one object. The book is declared
// first and therefore destroyed last. Keep the Read alive while its contacts are in use:
// contacts() returns a reference to the converter's own list.
struct Read {
    std::unique_ptr<KTCMAddressBook> book = std::make_unique<KTCMAddressBook>();
    KTFileConverter converter;
    // Stays false until readBytes stores the converter's result here.
    bool ok = false;
    vp::ManagedObjectContext *context() const { return book->managedObjectContext(); }
    // The first ContactXML of the context, or null when the fetch comes back empty. readBytes uses
    // the result unchecked, so it calls this after makeEmpty() and setupAfterLoad().
    ContactXML *root() const { return static_cast<ContactXML *>(context()->fetch(ContactXML::entityName()).value(0)); }
    const QList<ContactXMLItem *> &contacts() const { return converter.contacts(); }
    // Names come in the order the group list gives them, duplicates included. A test expecting
    // several tags sorts them before comparing.
    QStringList tagNames() const
    {
        QStringList names;
        for (GroupInfItem *g : KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, context()))
            names << g->groupName();
        return names;
    }
};

// Reads the bytes as a file into a new book whose history year is bookYear.
std::unique_ptr<Read> readBytes(const QByteArray &bytes, bool append = false, int bookYear = 2024)
{
    // A new empty book is prepared before the converter sees it, since the reader adds to an
    // existing context and compares its own history year with the book's.
    auto r = std::make_unique<Read>();
    r->book->makeEmpty();
    r->book->setupAfterLoad();
    // Set before the conversion: for an appended file the shift of the greeting history is counted
    // from this year. A book of 2021 and a file of 2019 give a shift of two.
    r->root()->setValueForKey(bookYear, QStringLiteral("nowYear"));
    // The directory and the file in it are removed when this function returns, so whatever a test
    // looks at afterwards must already be in the book or the converter.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    // Closing flushes the bytes before the converter opens the same path by name. Without it a
    // short file could still be sitting in the buffer.
    f.close();
    // The context and the append flag have to be in place before VarnoToContactInf, which does the
    // whole read in one call.
    r->converter.SetManagedObjectContext(r->context());
    r->converter.setIsAppend(append);
    r->ok = r->converter.VarnoToContactInf(path);
    return r;
}

// Lays the file out with write() and reads it back. Tests that cut or patch the bytes call
// readBytes directly. The default book year 2024 matters where a file carries its own year.
std::unique_ptr<Read> readFile(const File &file, bool append = false, int bookYear = 2024)
{
    return readBytes(write(file), append, bookYear);
}

// Slot i (from 1) of a location's phones, e-mail or URLs, and its label.
template <typename Slots>
QString slotValue(Slots *slotObject, int i)
{
    // Tests count slots from 1 as the key names do, the items from 0: slot 1 is index 0.
    return slotObject->valueAtIndex(i - 1);
}
template <typename Slots>
QString slotLabel(Slots *slotObject, int i)
{
    return slotObject->labelAtIndex(i - 1);
}

// A record with something in every part, in the form of the version.
Record sampleRecord(char version)
{
    Record r;
    // The characters compare in ASCII order, digits before letters, so '6' to '9' and 'A' take the
    // older form and 'B' onwards the newest. The two forms fill different fields of Record but are
    // meant to read into the same contact, which lets one set of expectations serve both.
    const bool newest = version >= 'B';
    if (newest) {
        r.lastName = u"山田"_qs, r.firstName = u"太郎"_qs;
        r.lastNamePron = u"やまだ"_qs, r.firstNamePron = u"たろう"_qs;
        // The print flags 1 and 0 match what "#1" says in the older joint text below: the first
        // name is printed, the second is not.
        r.joints = {{u"花子"_qs, u"様"_qs, 1, 1990, 4, 1}, {u"次郎"_qs, u"君"_qs, 0, 0, 0, 0}};
        // Kinds 1 and 2 arrive as phone and fax, 7 as e-mail and 8 as URL. Kind 5 has a value but
        // must not take up a phone slot, which the test checks by finding slot 3 empty.
        r.home.comm = {{1, u"03-1111-2222"_qs}, {2, u"03-1111-3333"_qs}, {7, u"taro@example.jp"_qs},
                       {5, u"not imported"_qs}, {8, u"http://example.jp/"_qs}};
    } else {
        // The full-width space is where the reader parts surname from given name.
        r.fullName = u"山田　太郎"_qs, r.fullNamePron = u"やまだ　たろう"_qs;
        // In this text "/" parts the people, "¥" parts a name from its honorific, and the number
        // after "#" says how many of the names, from the first, are printed.
        r.jointText = u"花子¥様/次郎¥君#1"_qs;
        r.home.phone = u"03-1111-2222"_qs, r.home.fax = u"03-1111-3333"_qs;
        r.home.email = u"taro@example.jp"_qs, r.home.url = u"http://example.jp/"_qs;
    }
    r.honorific = u"様"_qs;
    r.home.postCode = u"100-0001"_qs, r.home.line1 = u"東京都千代田区"_qs, r.home.line2 = u"千代田１−１"_qs;
    r.home.special = 1;
    r.office.postCode = u"530-0001"_qs, r.office.line1 = u"大阪府大阪市北区"_qs;
    r.organization = u"山田商店"_qs, r.organizationPron = u"やまだしょうてん"_qs;
    r.department1 = u"営業部"_qs, r.jobTitle = u"部長"_qs;
    r.memo[0] = u"メモ一"_qs, r.memo[4] = u"メモ五"_qs;
    r.hobby = u"釣り"_qs, r.personality = u"温厚"_qs, r.appendix1 = u"備考"_qs;
    // 29 February exists in 1960, a leap year, so a date calculation that loses a day shows up
    // here.
    r.birthYear = 1960, r.birthMonth = 2, r.birthDay = 29;
    r.groupName = u"友人"_qs;
    // Codes, not texts: the test expects 2 to read as the office, 0x0101 as print status 3 and sex
    // 3 as 女. Blood type 5 is AB型 from 'B' on and 選択なし before.
    r.printLocation = 2, r.checkMark = 1, r.printStatus = 0x0101, r.occupation = 1, r.sex = 3, r.bloodType = 5;
    // Year slot 0 is next year, 1 this year and 2 last year. Cells left alone hold 1, meaning
    // nothing.
    r.cells[1][0][0][0] = 2; // this year's New Year card sent
    r.cells[2][1][0][1] = 3; // last year's summer card received: mourning
    // Memos run in pairs of sent and received from four years back, so pair 4 (indexes 8 and 9) is
    // this year and 9 is the received one.
    r.greetingMemo[9] = u"喪中"_qs; // this year, received
    // The length is given explicitly: the 0x89 byte and sixteen characters make 17, leaving out
    // the literal's closing zero.
    r.picture = QByteArray("\x89PNG fake picture", 17);
    return r;
}

// Writes the same person in seven versions and checks one list of expected values against each.
// Where versions differ, the expectation itself chooses by version: blood type, the mourning cell
// and the group tag.
TEST(OldBinaryFile, EveryVersionReadsItsRecordsIntoContacts)
{
    for (char version : {'6', '7', '8', '9', 'A', 'B', 'C'}) {
        // Names the version in a failure message, as the checks below are shared by all passes of
        // the loop.
        SCOPED_TRACE(std::string("version ") + version);
        File file;
        file.version = version;
        // Equal to the book year readFile uses by default, so no greeting column moves and the
        // cells can be checked where they were written.
        file.historyYear = 2024;
        file.records = {sampleRecord(version)};
        const auto r = readFile(file);
        ASSERT_TRUE(r->ok) << r->converter.errorMessage().toStdString();
        ASSERT_EQ(r->contacts().size(), 1);
        ContactXMLItem *c = r->contacts().first();
        EXPECT_EQ(c->lastName(), u"山田"_qs);
        EXPECT_EQ(c->firstName(), u"太郎"_qs);
        EXPECT_EQ(c->valueForKey(u"lastNamePronunciation"_qs).toString(), u"やまだ"_qs);
        EXPECT_EQ(c->valueForKey(u"firstNamePronunciation"_qs).toString(), u"たろう"_qs);
        EXPECT_EQ(c->valueForKey(u"honorificName"_qs).toString(), u"様"_qs);
        EXPECT_EQ(c->valueForKey(u"homePostCode"_qs).toString(), u"100-0001"_qs);
        EXPECT_EQ(c->valueForKey(u"homeAddressLine1"_qs).toString(), u"東京都千代田区"_qs);
        EXPECT_EQ(c->valueForKey(u"homeAddressLine2"_qs).toString(), u"千代田１−１"_qs);
        EXPECT_EQ(c->valueForKey(u"officeAddressLine1"_qs).toString(), u"大阪府大阪市北区"_qs);
        EXPECT_TRUE(c->valueForKey(u"homeSpecialNum"_qs).toBool());
        EXPECT_FALSE(c->valueForKey(u"officeSpecialNum"_qs).toBool());
        EXPECT_EQ(c->valueForKey(u"organizationName"_qs).toString(), u"山田商店"_qs);
        EXPECT_EQ(c->valueForKey(u"departmentLine1"_qs).toString(), u"営業部"_qs);
        EXPECT_EQ(c->valueForKey(u"jobTitle"_qs).toString(), u"部長"_qs);
        EXPECT_EQ(c->valueForKey(u"memoLine1"_qs).toString(), u"メモ一"_qs);
        EXPECT_EQ(c->valueForKey(u"memoLine5"_qs).toString(), u"メモ五"_qs);
        EXPECT_EQ(c->valueForKey(u"hobby"_qs).toString(), u"釣り"_qs);
        EXPECT_EQ(c->valueForKey(u"personality"_qs).toString(), u"温厚"_qs);
        EXPECT_EQ(c->valueForKey(u"appendixInf1"_qs).toString(), u"備考"_qs);
        // A moment in time falls on different dates in different zones. Taking the date at UTC+9
        // keeps the result independent of the zone of the machine running the test.
        EXPECT_EQ(c->dateOfBirth().toOffsetFromUtc(9 * 3600).date(), QDate(1960, 2, 29));
        EXPECT_EQ(c->valueForKey(u"defaultPrintTargetLocation"_qs).toString(), u"会社"_qs);
        EXPECT_TRUE(c->valueForKey(u"checkMark"_qs).toBool());
        // 0x0101 gives 3 because its low byte is not zero; RecordValuesMappedByTheirCodes shows
        // 0x0100 giving 1.
        EXPECT_EQ(c->valueForKey(u"printStatus"_qs).toInt(), 3);
        EXPECT_TRUE(c->valueForKey(u"occupationToPrint"_qs).toBool());
        EXPECT_EQ(c->valueForKey(u"sex"_qs).toString(), u"女"_qs);
        EXPECT_EQ(c->valueForKey(u"bloodType"_qs).toString(), version >= 'B' ? u"AB型"_qs : u"選択なし"_qs);
        EXPECT_EQ(c->valueForKey(u"picture"_qs).toByteArray(), QByteArray("\x89PNG fake picture", 17));
        // Record numbers count from 1, as the display order does.
        EXPECT_EQ(c->recordNumber(), 1);
        // Slots: phone and fax with their labels, e-mail and URL.
        PhoneItem *phones = c->homePhoneItems();
        EXPECT_EQ(slotValue(phones, 1), u"03-1111-2222"_qs);
        EXPECT_EQ(slotLabel(phones, 1), u"電話"_qs);
        EXPECT_EQ(slotValue(phones, 2), u"03-1111-3333"_qs);
        EXPECT_EQ(slotLabel(phones, 2), u"ファクス"_qs);
        EXPECT_TRUE(slotValue(phones, 3).isEmpty()) << "the fifth number is not imported";
        EXPECT_EQ(slotValue(c->homeEMailItems(), 1), u"taro@example.jp"_qs);
        EXPECT_EQ(slotValue(c->homeUrlItems(), 1), u"http://example.jp/"_qs);
        // Joint names: the first marked for printing.
        JointNameItem *joint = c->jointNameItems();
        EXPECT_EQ(joint->valueForKey(u"name1"_qs).toString(), u"花子"_qs);
        EXPECT_EQ(joint->valueForKey(u"honorificName1"_qs).toString(), u"様"_qs);
        EXPECT_EQ(joint->valueForKey(u"name2"_qs).toString(), u"次郎"_qs);
        EXPECT_EQ(joint->valueForKey(u"honorificName2"_qs).toString(), u"君"_qs);
        // The index counts from 0 here while the keys above count from 1: index 0 is name1.
        EXPECT_TRUE(joint->isToPrintAtIndex(0));
        EXPECT_FALSE(joint->isToPrintAtIndex(1));
        // Greeting history.
        HistoryItem *h = c->historyItem();
        ASSERT_TRUE(h);
        EXPECT_EQ(h->rireki(u"rirekiNowMyCardNY"_qs).toInt(), 2);
        // The same stored 3 means different things by layout. From 'B' on, stored 3 becomes 2 and
        // stored 4 becomes 3, while the older cells are taken as they stand.
        EXPECT_EQ(h->rireki(u"rireki1YourCardHS"_qs).toInt(), version >= 'B' ? 2 : 3) << "3 reads as 2 in the newest layout";
        // Nothing was written for two years back, so the default 1 must come through unchanged.
        EXPECT_EQ(h->rireki(u"rireki2MyCardNY"_qs).toInt(), 1);
        EXPECT_EQ(h->rireki(u"rirekiNowYourMemo"_qs).toString(), u"喪中"_qs);
        // The group name makes a tag; version 6 records have none.
        EXPECT_EQ(r->tagNames(), version == '6' ? QStringList() : QStringList{u"友人"_qs});
    }
}

// Splits a full name at one separator. A full-width space wins over a half-width one, the first of
// several counts, and what follows it stays whole. With no separator the entire text becomes the
// surname.
TEST(OldBinaryFile, NameSplits)
{
    struct Case {
        QString full, surname, given;
    };
    const Case cases[] = {
        {u"山田　太郎"_qs, u"山田"_qs, u"太郎"_qs},
        {u"山田太郎"_qs, u"山田太郎"_qs, QString()},
        {u"　太郎"_qs, QString(), u"太郎"_qs},
        {u" 太郎"_qs, QString(), u"太郎"_qs},
        {u"Smith John Paul"_qs, u"Smith"_qs, u"John Paul"_qs},
        {u"van Dyke　Dick"_qs, u"van Dyke"_qs, u"Dick"_qs},
        {u"山田　太郎　次郎"_qs, u"山田"_qs, u"太郎　次郎"_qs},
    };
    for (const Case &c : cases) {
        TblVarnoCnv rec;
        // Clearing first means that a part expected to be empty is compared with a cleared field,
        // not with whatever the new local happened to hold.
        rec.clear();
        KTFileConverter::divideName(KTMacJapanese::encode(c.full), rec);
        // The QByteArray is built from a plain char pointer and ends at the first zero byte, so
        // the field must be zero-terminated.
        EXPECT_EQ(KTMacJapanese::decode(QByteArray(rec.lastName)), c.surname) << c.full.toStdString();
        EXPECT_EQ(KTMacJapanese::decode(QByteArray(rec.firstName)), c.given) << c.full.toStdString();
    }
    // A part longer than its field is cut between characters, at most 40 bytes.
    TblVarnoCnv rec;
    rec.clear();
    // Twenty-five kana of two bytes each are 50 bytes; the field takes 40, hence the twenty
    // expected below.
    KTFileConverter::divideNamePron(KTMacJapanese::encode(QString(25, QChar(u'あ'))), rec);
    EXPECT_EQ(KTMacJapanese::decode(QByteArray(rec.lastNamePron)), QString(20, QChar(u'あ')));
}

// Splits the one-line joint text of the older layouts into names, honorifics and print flags,
// working on MacJapanese bytes, where a separator's value can also be the second byte of a
// character.
TEST(OldBinaryFile, JointNameTexts)
{
    struct Case {
        QString text;
        QStringList names, honorifics;
        QList<int> printed;
    };
    // "#2/三郎" marks the first two names and ends the list: what follows the number makes no third
    // name. "#0" and a missing "#" both print nobody. Further "¥" signs within an honorific are
    // dropped, so "¥¥御¥中" gives 御中.
    const Case cases[] = {
        {u"花子¥様/次郎¥君#1"_qs, {u"花子"_qs, u"次郎"_qs}, {u"様"_qs, u"君"_qs}, {1, 0}},
        {u"花子/次郎#0"_qs, {u"花子"_qs, u"次郎"_qs}, {QString(), QString()}, {0, 0}},
        {u"花子/次郎"_qs, {u"花子"_qs, u"次郎"_qs}, {QString(), QString()}, {0, 0}},
        {u"花子¥様/次郎#2/三郎"_qs, {u"花子"_qs, u"次郎"_qs, QString()}, {u"様"_qs, QString(), QString()}, {1, 1, 0}},
        {u"花子¥¥御¥中"_qs, {u"花子"_qs}, {u"御中"_qs}, {0}},
        // "ソ" is 0x83 0x5C: its trail byte is no separator.
        {u"ソニー¥様"_qs, {u"ソニー"_qs}, {u"様"_qs}, {0}},
    };
    for (const Case &c : cases) {
        TblVarnoCnv rec;
        rec.clear();
        KTFileConverter::divideRenmei(KTMacJapanese::encode(c.text), rec);
        // Runs over the expected entries, an empty expected name included, which is how the third
        // person after "#2" is shown to be absent.
        for (qsizetype i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(KTMacJapanese::decode(QByteArray(rec.jointName[i])), c.names[i]) << c.text.toStdString() << i;
            EXPECT_EQ(KTMacJapanese::decode(QByteArray(rec.jointHonorific[i])), c.honorifics[i]) << c.text.toStdString();
            EXPECT_EQ(rec.jointPrintFlag[i], c.printed[i]) << c.text.toStdString() << i;
        }
    }
}

TEST(OldBinaryFile, GreetingMemosAndTablesAtTheirLimits)
{
    // V7 to V10: a memo of four bytes is read whole; one of five or more is
    // cut after five bytes and its rest is the next memo.
    File file;
    file.version = '7';
    Record r = sampleRecord('7');
    // The lengths 5 and 6 include the closing zero. "abcd" fits with its zero, while "vwxyz" fills
    // the five bytes and leaves its zero behind to be read as an empty memo.
    QByteArray memos = QByteArray("abcd", 5) + QByteArray("vwxyz", 6);
    // With that extra empty piece the bytes hold thirteen memos for twelve places, so these ten
    // land one place later than written and the last has no place.
    for (int i = 2; i < 12; ++i)
        memos += QByteArray("m", 2);
    r.rawGreetingMemos = memos;
    file.records = {r};
    {
        const auto read = readFile(file);
        ASSERT_TRUE(read->ok);
        ASSERT_EQ(read->contacts().size(), 1);
        HistoryItem *h = read->contacts().first()->historyItem();
        EXPECT_EQ(h->rireki(u"rireki4MyMemo"_qs).toString(), u"abcd"_qs);
        EXPECT_EQ(h->rireki(u"rireki4YourMemo"_qs).toString(), u"vwxyz"_qs);
        EXPECT_TRUE(h->rireki(u"rireki3MyMemo"_qs).toString().isEmpty()) << "the cut memo's zero byte";
        EXPECT_EQ(h->rireki(u"rireki3YourMemo"_qs).toString(), u"m"_qs);
    }
    // Newest layout: a communication table of 123 bytes holds no entry, one
    // of 248 two; cells stored as 3 and 4 read as 2 and 3.
    File v11;
    v11.version = 'B';
    Record a = sampleRecord('B'), b = sampleRecord('B');
    a.home.comm = {{1, u"0120-000-000"_qs}};
    // At 124 bytes an entry, 123 is one byte short of the first entry, and 248 below is exactly
    // two.
    a.home.commLength = 123;
    b.home.comm = {{3, u"090-1234-5678"_qs}, {4, u"070-1111-2222"_qs}};
    b.home.commLength = 248;
    // Three cells of this year: New Year mail sent, summer card received and other mail received.
    // They are stored as 3, 4 and 2 and must read as 2, 3 and 2.
    a.cells[1][0][1][0] = 3, a.cells[1][1][0][1] = 4, a.cells[1][2][1][1] = 2;
    v11.records = {a, b};
    const auto ok = readFile(v11);
    ASSERT_TRUE(ok->ok) << ok->converter.errorMessage().toStdString();
    ASSERT_EQ(ok->contacts().size(), 2);
    EXPECT_TRUE(slotValue(ok->contacts().first()->homePhoneItems(), 1).isEmpty());
    HistoryItem *h = ok->contacts().first()->historyItem();
    EXPECT_EQ(h->rireki(u"rirekiNowMyMailNY"_qs).toInt(), 2);
    EXPECT_EQ(h->rireki(u"rirekiNowYourCardHS"_qs).toInt(), 3);
    EXPECT_EQ(h->rireki(u"rirekiNowYourMailETC"_qs).toInt(), 2);
    PhoneItem *phones = ok->contacts()[1]->homePhoneItems();
    EXPECT_EQ(slotValue(phones, 1), u"090-1234-5678"_qs);
    // Kinds 3 and 4 fill phone slots 1 and 2 in the order of the table; the kind decides the
    // label, not the slot.
    EXPECT_EQ(slotLabel(phones, 1), u"携帯電話"_qs);
    EXPECT_EQ(slotLabel(phones, 2), u"PHS"_qs);
}

// One record per row, with the same sample person under different codes, so that a difference
// between contacts can come from the codes alone.
TEST(OldBinaryFile, RecordValuesMappedByTheirCodes)
{
    struct Case {
        quint16 printLocation, sex, blood, printStatus;
        const char16_t *location, *sexText, *bloodText;
        int status;
    };
    // Several codes share a meaning: sex 2 and 50 both read as 男, 3 and 51 as 女. Unknown codes
    // such as 9 fall back to 選択なし. Print status follows the low byte: 1 and 0x00FF give 3, while 0
    // and 0x0100 give 1.
    const Case cases[] = {
        {26, 50, 2, 1, u"会社", u"男", u"A型", 3},   {27, 51, 3, 0x0100, u"その他", u"女", u"B型", 1},
        {3, 2, 4, 0, u"その他", u"男", u"O型", 1},   {0, 9, 9, 0x00FF, u"自宅", u"選択なし", u"選択なし", 3},
    };
    File file;
    file.version = 'C';
    for (const Case &c : cases) {
        Record r = sampleRecord('C');
        r.printLocation = c.printLocation, r.sex = c.sex, r.bloodType = c.blood, r.printStatus = c.printStatus;
        file.records << r;
    }
    const auto read = readFile(file);
    ASSERT_EQ(read->contacts().size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // No display order is given, so contacts come in record order and index i belongs to row
        // i.
        ContactXMLItem *c = read->contacts()[qsizetype(i)];
        EXPECT_EQ(c->valueForKey(u"defaultPrintTargetLocation"_qs).toString(), QString::fromUtf16(cases[i].location)) << i;
        EXPECT_EQ(c->valueForKey(u"sex"_qs).toString(), QString::fromUtf16(cases[i].sexText)) << i;
        EXPECT_EQ(c->valueForKey(u"bloodType"_qs).toString(), QString::fromUtf16(cases[i].bloodText)) << i;
        EXPECT_EQ(c->valueForKey(u"printStatus"_qs).toInt(), cases[i].status) << i;
        EXPECT_EQ(c->recordNumber(), qint64(i) + 1);
    }
}

// A file opened as a new book imposes its history year on the book. A file added to a book keeps
// the book's year and moves its own columns instead.
TEST(OldBinaryFile, HistoryYearOfTheFileAndOfTheBook)
{
    File file;
    file.version = 'C';
    file.historyYear = 2019;
    Record r = sampleRecord('C');
    r.cells[1][0][0][0] = 2;   // this year (2019), New Year card sent
    r.greetingMemo[8] = u"済"_qs; // this year, sent
    // Filled so that the shift has something to carry out of the next-year column, too.
    r.cells[0][0][0][0] = 2;   // next year
    file.records = {r};
    // Opened as a new book: the book takes the file's year, nothing moves.
    {
        const auto read = readFile(file, false, 2021);
        ASSERT_TRUE(read->ok);
        EXPECT_EQ(read->root()->nowYearValue(), 2019);
        EXPECT_EQ(read->contacts().first()->historyItem()->rireki(u"rirekiNowMyCardNY"_qs).toInt(), 2);
    }
    // Added to a book of 2021: this year's columns end up two years back,
    // this year and next year hold nothing.
    {
        const auto read = readFile(file, true, 2021);
        ASSERT_TRUE(read->ok);
        EXPECT_EQ(read->root()->nowYearValue(), 2021);
        HistoryItem *h = read->contacts().first()->historyItem();
        // 2021 less 2019 is two, so this year's column goes two years back and next year's goes
        // one year back. Memos move with the cells.
        EXPECT_EQ(h->rireki(u"rireki2MyCardNY"_qs).toInt(), 2);
        EXPECT_EQ(h->rireki(u"rireki2MyMemo"_qs).toString(), u"済"_qs);
        EXPECT_EQ(h->rireki(u"rireki1MyCardNY"_qs).toInt(), 2) << "next year's went to last year";
        // The vacated columns must be reset to 1, or the file's entries would show twice.
        EXPECT_EQ(h->rireki(u"rirekiNowMyCardNY"_qs).toInt(), 1);
        EXPECT_EQ(h->rireki(u"rirekiNextMyCardNY"_qs).toInt(), 1);
        EXPECT_TRUE(h->rireki(u"rirekiNowMyMemo"_qs).toString().isEmpty());
    }
    // Versions 6 to 9 carry no year: the book keeps its year and the history
    // stays where it is, also when added to a book.
    file.version = '8';
    // The sample is made anew for '8' because the older layouts take the name from other fields
    // than 'C' does.
    file.records = {sampleRecord('8')};
    for (bool append : {false, true}) {
        const auto read = readFile(file, append, 2021);
        ASSERT_TRUE(read->ok);
        EXPECT_EQ(read->converter.historyBaseYearInFile(), 0);
        EXPECT_EQ(read->root()->nowYearValue(), 2021) << append;
        EXPECT_EQ(read->contacts().first()->historyItem()->rireki(u"rirekiNowMyCardNY"_qs).toInt(), 2) << append;
    }
}

TEST(OldBinaryFile, GroupNamesAndSetsBecomeTags)
{
    File file;
    file.version = 'A';
    Record a = sampleRecord('A'), b = sampleRecord('A'), c = sampleRecord('A');
    // Without a group name the third contact gets its tag from the set alone.
    c.groupName.clear();
    file.records = {a, b, c};
    // Record 99 does not exist and is dropped, but record 2 keeps the 年賀 set alive. The first two
    // records share one tag made from their group name, and the set of the same name adds a
    // second.
    file.sets = {{u"友人"_qs, {1, 3}}, {u"空"_qs, {}}, {u"年賀"_qs, {2, 99}}};
    const auto read = readFile(file);
    ASSERT_TRUE(read->ok);
    ASSERT_EQ(read->contacts().size(), 3);
    QStringList tags = read->tagNames();
    tags.sort();
    EXPECT_EQ(tags, (QStringList{u"友人"_qs, u"友人"_qs, u"年賀"_qs})) << "a set always makes a new group; an empty set none";
    int withBoth = 0;
    for (GroupInfItem *g : KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, read->context()))
        if (g->groupName() == u"友人"_qs)
            withBoth += KTCMGroupListUtil::contactBelongsToGroup(read->contacts()[0], g) ? 1 : 0;
    // The first contact is in both 友人 groups, once through its group name and once as member 1 of
    // the set.
    EXPECT_EQ(withBoth, 2);
}

TEST(OldBinaryFile, DisplayOrderEmptyIndexAndRefusedVersions)
{
    File file;
    file.version = 'C';
    Record a = sampleRecord('C'), b = sampleRecord('C');
    a.lastName = u"一"_qs, b.lastName = u"二"_qs;
    // Record's default marker is 0xFF; with another value the record is counted as damaged and
    // skipped.
    b.marker = 0x00;
    file.records = {a, b, a};
    // The order lists three records backwards with 0 and 7 mixed in, both outside 1 to 3. Records
    // 3 and 1 become contacts; 2 with its bad marker, 0 and 7 make up the three damaged ones.
    file.order = {3, 2, 0, 7, 1};
    auto read = readFile(file);
    ASSERT_TRUE(read->ok);
    ASSERT_EQ(read->contacts().size(), 2) << "a wrong marker and numbers outside the table make no contact";
    EXPECT_EQ(read->converter.damagedRecordCount(), 3);

    file.records.clear(), file.order.clear();
    read = readFile(file);
    // A book without records is a valid, empty book, not an error.
    EXPECT_TRUE(read->ok);
    EXPECT_TRUE(read->contacts().isEmpty());
    EXPECT_TRUE(read->tagNames().isEmpty());

    // ':' follows '9' directly in ASCII, so a check of a single range from '6' to 'E' would
    // wrongly let it through.
    file.version = ':';
    read = readFile(file);
    EXPECT_FALSE(read->ok);
    EXPECT_EQ(read->converter.errorMessage(), u"VarnoPellik形式ファイルバージョンが読み取れませんでした。"_qs);

    for (char protectedVersion : {'D', 'E'}) {
        file.version = protectedVersion;
        file.records = {sampleRecord('C')};
        read = readFile(file);
        EXPECT_FALSE(read->ok);
        EXPECT_TRUE(read->converter.errorMessage().contains(u"パスワード"_qs));
        // The refusal comes before any contact is made, so the book's context stays empty.
        EXPECT_EQ(read->context()->fetch(ContactXMLItem::entityName()).size(), 0);
    }
}

// Damaged files: every truncation, and counts and lengths that lie.
TEST(OldBinaryFile, DamagedFilesNeverCrashOrOverAllocate)
{
    for (char version : {'6', '8', 'A', 'C'}) {
        File file;
        file.version = version;
        file.records = {sampleRecord(version), sampleRecord(version)};
        file.sets = {{u"友人"_qs, {1, 2}}};
        const QByteArray whole = write(file);
        // The loop below tries each length under 16, strides through the bulk of the header in
        // steps of 4096, and goes byte by byte once past headerEnd - 8, where the records and the
        // index are cut.
        const int headerEnd = KTFileConverter::versionForCharacter(version)->headerSize + 8;
        // Cut inside the header, the records and the index.
        for (qsizetype n = 0; n < whole.size(); n += (n < 16 || n >= headerEnd - 8) ? 1 : 4096) {
            const auto read = readBytes(whole.left(n));
            // A cut file may fail or still read, but never with more contacts than the two records
            // written. When it fails it must say why.
            EXPECT_FALSE(read->ok && read->contacts().size() > 2) << n;
            if (!read->ok) {
                EXPECT_FALSE(read->converter.errorMessage().isEmpty()) << n;
            }
        }
    }
    File file;
    file.version = 'C';
    file.records = {sampleRecord('C')};
    const QByteArray whole = write(file);
    // The big-endian value at this place tells where the index starts. The patches below count
    // from it, and one of them overwrites the value itself to send the reader past the end.
    const quint32 index = qFromBigEndian<quint32>(whole.constData() + 63654 + 4);
    auto patched = [&](qsizetype at, quint32 value) {
        // Works on a fresh copy, so each damaged file differs from the good one in a single value.
        QByteArray b = whole;
        qToBigEndian<quint32>(value, b.data() + at);
        return b;
    };
    // N, M, the set count and K at their largest; an index past the end.
    // (One record: N at +0, the order at +4, the second list at +8, M at +12,
    // its value at +16, the set count at +20.)
    for (const QByteArray &bad : {patched(index, 0xFFFFFFFF), patched(index + 12, 0xFFFFFFFF),
                                  patched(index + 20, 0xFFFFFFFF), patched(63654 + 4, 0xFFFFFFF0),
                                  patched(whole.size() - 10, 0xFFFFFFFF)}) {
        // These values describe the index as a whole, so a wrong one refuses the file instead of
        // skipping a record.
        const auto read = readBytes(bad);
        EXPECT_FALSE(read->ok);
        EXPECT_FALSE(read->converter.errorMessage().isEmpty());
    }
    // A record offset past the end and a picture length that lies.
    {
        // With one record its offset lies six bytes before the end. A bad offset costs just that
        // record: the read succeeds and yields no contact.
        const auto read = readBytes(patched(whole.size() - 6, 0x7FFFFFFF));
        EXPECT_TRUE(read->ok);
        EXPECT_TRUE(read->contacts().isEmpty());
    }
    Record lying = sampleRecord('C');
    // So close to the top of 32 bits that adding it to a position of 16 or more would wrap round
    // to a small number in 32-bit arithmetic and look valid.
    lying.pictureLength = 0xFFFFFFF0;
    file.records = {lying, sampleRecord('C')};
    const auto read = readFile(file);
    EXPECT_TRUE(read->ok);
    // The record after the lying one is found through its own offset in the index, so it is still
    // read.
    EXPECT_EQ(read->contacts().size(), 1);
    EXPECT_EQ(read->converter.damagedRecordCount(), 1);
    // A picture over the limit is passed over; the record stays.
    Record big = sampleRecord('C');
    // One byte over the limit, the smallest picture that must be left out.
    big.picture = QByteArray(int(KTFileConverter::MaxPictureBytes) + 1, 'p');
    file.records = {big};
    const auto bigRead = readFile(file);
    ASSERT_EQ(bigRead->contacts().size(), 1);
    EXPECT_TRUE(bigRead->contacts().first()->valueForKey(u"picture"_qs).toByteArray().isEmpty());
    EXPECT_EQ(bigRead->contacts().first()->lastName(), u"山田"_qs);
}

} // namespace

// The old books had no extension: the open panels know them by the type code
// their signature gives, for every version the reader knows and no other.
TEST(OldBinaryFile, TypeCodesFromTheSignature)
{
    // The code keeps the signature's version character: '6' gives 'vRD6'. Bytes after it are
    // ignored, the signature's case counts, and a head too short to hold a version gives an empty
    // code.
    const struct {
        QByteArray head;
        QString code;
    } cases[] = {
        {"vArnoTD6", QStringLiteral("'vRD6'")},  {"vArnoTD9rest", QStringLiteral("'vRD9'")},
        {"vArnoTDA", QStringLiteral("'vRDA'")},  {"vArnoTDE", QStringLiteral("'vRDE'")},
        {"vArnoTD:", QString()},                 {"vArnoTD@", QString()}, // between '9' and 'A'
        {"vArnoTDF", QString()},                 {"vArnoTD", QString()},  // no version character
        {"varnoTDA", QString()},                 {QByteArray(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KTFileConverter::classicTypeCode(c.head), c.code) << c.head.constData();
    // 'D' and 'E' are listed although reading them is refused, so such files are still recognised
    // as books.
    EXPECT_EQ(KTFileConverter::classicTypeCodes(),
              (QStringList{QStringLiteral("'vRD6'"), QStringLiteral("'vRD7'"), QStringLiteral("'vRD8'"),
                           QStringLiteral("'vRD9'"), QStringLiteral("'vRDA'"), QStringLiteral("'vRDB'"),
                           QStringLiteral("'vRDC'"), QStringLiteral("'vRDD'"), QStringLiteral("'vRDE'")}));
    // Only plain files are read: a folder named like a book is none.
    QTemporaryDir dir;
    // The folder bears a valid signature as its name, so a check by name instead of content would
    // take it for a book.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("vArnoTDA")));
    EXPECT_TRUE(KTFileConverter::classicTypeCodeOfFile(dir.filePath(QStringLiteral("vArnoTDA"))).isEmpty());
    EXPECT_TRUE(KTFileConverter::classicTypeCodeOfFile(dir.filePath(QStringLiteral("missing"))).isEmpty());
    // A read that cannot open its file says why, in Japanese.
    KTFileConverter converter;
    EXPECT_FALSE(converter.VarnoToContactInf(dir.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(converter.errorMessage(), QStringLiteral("ファイルを開けませんでした。ファイルが見つかりません。"));
    // The same converter is used again on purpose: the message of the second failure must replace
    // that of the first.
    EXPECT_FALSE(converter.VarnoToContactInf(dir.filePath(QStringLiteral("vArnoTDA"))));
    EXPECT_EQ(converter.errorMessage(), QStringLiteral("ファイルを開けませんでした。ファイルではなくフォルダです。"));
}
