// Delimited text: splitting records, guessing the encoding of a file, and
// contacts written as CSV or tab text and read back.
#include "Classes/Exchange/KTCMAutoAssignCSV.h"
#include "Classes/Exchange/KTCMCSVFiles.h"
#include "Classes/Exchange/KTCMImportEncoding.h"
#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTCSVItemKeys.h"
#include "Classes/Exchange/KTCSVSplitter.h"
#include "Classes/Exchange/KTConvertedLengthChecker.h"
#include "TestSupport/KillTrials.h"

#include "AddressBookFixture.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "JointNameItem.h"
#include "KTCMContactDefaults.h"
#include "PhoneItem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using Records = QList<QStringList>;

TEST(CSVSplitter, QuotesLineEndsAndFaults)
{
    // unterminated is the one-based number of the record in which a quote was opened and not
    // closed, or 0 when there is none. In "a\n\"b,c\nd" the quote opens in the second record, so
    // the case expects 2, and the delimiter and line break after it stay inside that one field.
    struct Case {
        const char *name;
        QString text;
        Records records;
        qsizetype unterminated;
    };
    const Case cases[] = {
        {"plain", u"a,b\r\nc,d\r\n"_qs, {{u"a"_qs, u"b"_qs}, {u"c"_qs, u"d"_qs}}, 0},
        {"doubled quotes stand for one", u"\"x\"\"y\",\"\"\"\"\n"_qs, {{u"x\"y"_qs, u"\""_qs}}, 0},
        {"quoted delimiter and line break", u"\"a,\r\nb\",c"_qs, {{u"a,\r\nb"_qs, u"c"_qs}}, 0},
        {"lone CR ends a record", u"a\rb\r"_qs, {{u"a"_qs}, {u"b"_qs}}, 0},
        {"blank lines are no records", u"\n\na\n\n"_qs, {{u"a"_qs}}, 0},
        {"empty fields", u",,\n"_qs, {{u""_qs, u""_qs, u""_qs}}, 0},
        {"quote inside an unquoted field", u"a\"b,c\n"_qs, {{u"a\"b"_qs, u"c"_qs}}, 0},
        {"open quote keeps its tail", u"a\n\"b,c\nd"_qs, {{u"a"_qs}, {u"b,c\nd"_qs}}, 2},
        {"empty text", QString(), {}, 0},
        {"NUL is data", QString(QChar(0)) + u",x"_qs, {{QString(QChar(0)), u"x"_qs}}, 0},
    };
    // An open quote is not an error for the splitter: error stays empty in that case too, and only
    // unterminatedRecord tells the caller. Code that shows faults to a user has to look at both.
    for (const Case &c : cases) {
        const KTCSVSplitResult r = KTCSVSplitter::split(c.text, u',');
        EXPECT_TRUE(r.error.isEmpty()) << c.name;
        EXPECT_EQ(r.records, c.records) << c.name;
        EXPECT_EQ(r.unterminatedRecord, c.unterminated) << c.name;
    }
    // Tabs split tab text; commas are data there.
    EXPECT_EQ(KTCSVSplitter::split(u"a,b\tc"_qs, u'\t').records, (Records{{u"a,b"_qs, u"c"_qs}}));
}

TEST(CSVSplitter, TooManyColumnsStopWithAMessage)
{
    // MaxColumns times "x," and a last "x" make MaxColumns + 1 fields, one more than a record may
    // have. The good record before it shows what is kept when splitting stops.
    const QString line = QString(u"x,"_qs).repeated(KTCSVSplitter::MaxColumns) + u"x\n"_qs;
    const KTCSVSplitResult r = KTCSVSplitter::split(u"a\n"_qs + line, u',');
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.error.contains(u"2 行目"_qs)) << r.error.toStdString();
    // Records finished before the fault stay in the result, so records that are not empty do not
    // mean success; error has to be checked first.
    EXPECT_EQ(r.records, (Records{{u"a"_qs}}));
    // The other side of the limit: MaxColumns - 1 delimiters give exactly MaxColumns fields, and
    // that is still accepted.
    EXPECT_TRUE(KTCSVSplitter::split(QString(u"x,"_qs).repeated(KTCSVSplitter::MaxColumns - 1) + u"x"_qs, u',')
                    .error.isEmpty());
}

TEST(ImportEncoding, GuessesTheEncodingOfTheBytes)
{
    // The sample needs characters outside ASCII, since only their bytes differ between UTF-8,
    // Shift_JIS and EUC-JP. Plain ASCII reads the same in all three, and for it the guess settles
    // on Shift_JIS.
    const QString japanese = u"姓,名\r\n山田,太郎\r\nやまだ,はなこ\r\n"_qs;
    struct Case {
        const char *name;
        QByteArray bytes;
        vp::Encoding expected;
    };
    // The last two rows fix the fallbacks: bytes that suit several encodings give Shift_JIS, bytes
    // that suit none give UTF-8. The explicit length 6 goes with bytes that are no text in any of
    // the encodings tried.
    const Case cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF" + japanese.toUtf8(), vp::Encoding::UTF8},
        {"UTF-8", japanese.toUtf8(), vp::Encoding::UTF8},
        {"UTF-16 with mark", vp::TextEncoding::encode(japanese, vp::Encoding::Unicode), vp::Encoding::Unicode},
        {"UTF-16LE without mark", vp::TextEncoding::encode(u"abc,def\r\n"_qs, vp::Encoding::UTF16LittleEndian),
         vp::Encoding::UTF16LittleEndian},
        {"Shift_JIS", vp::TextEncoding::encode(japanese, vp::Encoding::ShiftJIS), vp::Encoding::ShiftJIS},
        {"EUC-JP", vp::TextEncoding::encode(japanese, vp::Encoding::JapaneseEUC), vp::Encoding::JapaneseEUC},
        {"ASCII", "a,b\r\n", vp::Encoding::ShiftJIS},
        {"nothing fits", QByteArray("\xFF\xFF\xFF\x80\x80\x81", 6), vp::Encoding::UTF8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KTCMImportEncoding::guess(c.bytes), c.expected) << c.name;

    // Decoding drops the mark, so the first title matches; bad bytes are refused with a message.
    QString text, message;
    ASSERT_TRUE(KTCMImportEncoding::decode("\xEF\xBB\xBF" + japanese.toUtf8(), vp::Encoding::UTF8, &text, &message));
    // With the mark left in, the first cell would be U+FEFF followed by 姓 and would match no
    // title. Column numbers in an assignment count from 1, so the first column is 1 and not 0.
    EXPECT_EQ(KTCSV::assignmentFromTitles(KTCSVSplitter::split(text, u',').records.value(0)).value(u"lastName"_qs),
              QList<int>{1});
    // The byte FF cannot occur in UTF-8, so decoding has to fail here instead of putting
    // replacement characters into the text.
    EXPECT_FALSE(KTCMImportEncoding::decode(QByteArray("\xFF\xFE\xFD", 3), vp::Encoding::UTF8, &text, &message));
    EXPECT_FALSE(message.isEmpty());
}

TEST(AutoAssign, TitlesFirstThenWhatTheColumnsHold)
{
    struct Case {
        const char *key;
        const char *text;
        int points;
    };
    // Points say how well one cell suits one key; 0 means it does not fit. A postal code counts
    // with or without its hyphen, but a digit too many gives 0. An address scores by its
    // prefecture: 東京都千代田区丸の内 gets 2, while 千代田区 alone gets 0.
    const Case cases[] = {{"homePostCode", "100-0001", 4}, {"homePostCode", "1000001", 4},
                          {"homePostCode", "100-00011", 0}, {"homePhoneItems", "03-1234-5678;090-1111-2222", 7},
                          {"homePhoneItems", "東京", 0}, {"homeAddressLine1", "東京都千代田区丸の内", 2},
                          {"homeAddressLine1", "千代田区", 0}, {"homeEMailItems", "a@example.jp", 2},
                          {"homeUrlItems", "https://example.jp", 10}, {"jobTitle", "部長", 2}};
    for (const Case &c : cases)
        EXPECT_EQ(KTCMAutoAssignCSV::points(QString::fromLatin1(c.key), QString::fromUtf8(c.text)), c.points)
            << c.key << " " << c.text;

    // No titles: two postal-code columns go to home and office, the phone
    // column to home phones; a name column stays free.
    QList<QStringList> records;
    // The columns are name, postal code, phone and postal code, numbered 1 to 4. Only the last
    // digit changes from row to row, so each column holds the same kind of value in all six
    // records.
    for (int i = 0; i < 6; ++i)
        records << QStringList{u"山田"_qs, u"100-000%1"_qs.arg(i), u"03-1234-567%1"_qs.arg(i), u"530-000%1"_qs.arg(i)};
    KTCSV::Assignment a = KTCMAutoAssignCSV::assign(records);
    EXPECT_EQ(a.value(u"homePostCode"_qs), QList<int>{2});
    EXPECT_EQ(a.value(u"officePostCode"_qs), QList<int>{4});
    EXPECT_EQ(a.value(u"homePhoneItems"_qs), QList<int>{3});
    // Exactly three keys shows that the name column was left out altogether, not entered with an
    // empty list.
    EXPECT_EQ(a.size(), 3);
    // A title wins over the content, and its column is not given twice.
    records.prepend({u"姓"_qs, u"会社〒"_qs, u"電話"_qs, u""_qs});
    // 会社〒 gives column 2 to the office, so the untitled column 4 is left for the home postal code.
    // That is the reverse of the result without titles, where column 2 went to home and column 4
    // to office.
    a = KTCMAutoAssignCSV::assign(records);
    EXPECT_EQ(a.value(u"lastName"_qs), QList<int>{1});
    EXPECT_EQ(a.value(u"officePostCode"_qs), QList<int>{2});
    EXPECT_EQ(a.value(u"homePostCode"_qs), QList<int>{4});
}

// Gives each test its own empty address book in memory, together with helpers that add a contact
// and set up a converter for that book.
class CSVContacts : public ::testing::Test {
protected:
    CSVContacts()
        : model(KTCMContactListMigrationManager::latestManagedObjectModel())
        , context(model)
    {
    }
    ContactXMLItem *contact(const QVariantMap &values)
    {
        // The second argument is the number of contacts already in the book, so the first contact
        // gets 0, the next 1 and so on. The defaults are filled in before the caller's values,
        // which therefore win.
        ContactXMLItem *c = KTCMContactDefaults::newRecord(&context, int(context.fetch(u"ContactXMLItem"_qs).size()));
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            c->setValueForKey(it.value(), it.key());
        return c;
    }
    KTCSV converter(const QString &delimiter) const
    {
        KTCSV csv;
        // The method is const but the setter takes a pointer to a context that can be changed,
        // hence the cast. The converter works on the fixture's context until a test sets another
        // one.
        csv.setManagedObjectContext(const_cast<vp::ManagedObjectContext *>(&context));
        csv.setDelimiterStr(delimiter);
        csv.setReturnCodeStr(u"\r\n"_qs);
        return csv;
    }
    // Has to stay declared before context: members are initialised in the order of declaration,
    // and context is built from model.
    std::shared_ptr<const vp::ObjectModel> model;
    vp::ManagedObjectContext context;
};

TEST_F(CSVContacts, ExportWritesTheFieldRulesWithRFC4180Quoting)
{
    ContactXMLItem *a = contact({{u"lastName"_qs, u"山田"_qs}, {u"firstName"_qs, u"太郎"_qs},
                                 {u"memoLine1"_qs, u"say \"hi\", then\nleave"_qs}, {u"sex"_qs, QString()}});
    auto *phones = dynamic_cast<PhoneItem *>(a->toOne(u"homePhoneItems"_qs));
    ASSERT_TRUE(phones);
    phones->setValueForKey(u"03-1234-5678"_qs, u"id1"_qs);
    phones->setValueForKey(u"090-1111-2222"_qs, u"id2"_qs);
    phones->setValueForKey(u"06-0000-0000"_qs, u"id4"_qs); // after a gap: not written
    auto *joint = dynamic_cast<JointNameItem *>(a->toOne(u"jointNameItems"_qs));
    ASSERT_TRUE(joint);
    // Both names come out in one cell, joined by a slash, whereas phone numbers are joined by
    // semicolons.
    joint->setValueForKey(u"花子"_qs, u"name1"_qs);
    joint->setValueForKey(u"一郎"_qs, u"name2"_qs);
    // The index counts from 1, so this date belongs to name1. The date cell therefore reads
    // "2001.04.01;", with nothing after the semicolon for name2.
    joint->setDateOfBirthAtIndexValue(1, QDate(2001, 4, 1).startOfDay());
    contact({{u"lastName"_qs, u"山田"_qs}});

    KTCSV csv = converter(u","_qs);
    csv.setEnableItemNames(true);
    const QStringList keys = {u"compName"_qs, u"lastNamePronunciation"_qs, u"homePhoneItems"_qs,
                              u"jointNameItems"_qs, u"CSV_jointNameDateOfBirth"_qs, u"memoLine1"_qs,
                              u"appendixInf1"_qs, u"sex"_qs};
    const QStringList lines = csv.exportToCSV(keys).split(u"\r\n"_qs);
    // Four pieces: the title record, two contacts, and the empty string after the last CR LF. The
    // line break inside the memo is a bare LF, so splitting at CR LF does not cut that record in
    // two.
    ASSERT_EQ(lines.size(), 4) << csv.exportToCSV(keys).toStdString();
    EXPECT_EQ(lines.at(0), u"\"姓名\",\"姓かな\",\"自宅電話\",\"連名\",\"連名誕生日\",\"メモ1\",\"備考1\",\"性別\""_qs);
    // The comparison stops where the memo begins, because the memo holds quotes and a line break;
    // it is checked further down by reading the text back.
    EXPECT_EQ(lines.at(1).left(lines.at(1).indexOf(u"\"say"_qs)),
              u"\"山田　太郎\",\"\",\"03-1234-5678;090-1111-2222\",\"花子/一郎\",\"2001.04.01;\","_qs);
    EXPECT_TRUE(lines.at(2).startsWith(u"\"山田\",\"\""_qs));
    EXPECT_TRUE(lines.at(3).isEmpty());

    // What is written reads back field for field (the doubled quote, the
    // delimiter and the line break inside the memo).
    const Records back = KTCSVSplitter::split(csv.exportToCSV(keys), u',').records;
    // Here there are three and not four, because the splitter makes no record of the end after the
    // last line break. Record 0 holds the titles, so the first contact is record 1.
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back.at(1).value(5), u"say \"hi\", then\nleave"_qs);
    EXPECT_EQ(back.at(1).value(6), QString()); // an empty note: nothing at all
    // An empty sex is written as 未設定 and not as an empty cell, unlike the empty note before it.
    EXPECT_EQ(back.at(1).value(7), u"未設定"_qs);

    // Without quoting, only fields that need it are enclosed.
    KTCSV bare = converter(u"\t"_qs);
    bare.setEnableQuote(false);
    EXPECT_EQ(bare.exportToCSV({u"lastName"_qs, u"memoLine1"_qs}).split(u"\r\n"_qs).value(0),
              u"山田\t\"say \"\"hi\"\", then\nleave\""_qs);
    // No keys, no text; an empty filter leaves only the title record.
    EXPECT_TRUE(csv.exportToCSV({}).isEmpty());
    // A record array limits the export to the contacts in it. An empty array means no contacts,
    // which is not the same as setting no array: then the whole book is written, as above. The
    // converter is given only a pointer, so the list has to live until the export is done.
    const QList<const ContactXMLItem *> none;
    csv.setRecordArray(&none);
    EXPECT_EQ(csv.exportToCSV({u"lastName"_qs}), u"\"姓\"\r\n"_qs);
}

TEST_F(CSVContacts, ImportAppliesTheTitleRules)
{
    // The rows mix full-width and ordinary forms on purpose: the space in the name, the semicolon
    // between phones, the slash between joint names and the letter ｍ. The last row ends after five
    // of eleven columns, and it still has to give a contact.
    const QString text =
        u"姓名,自宅電話,連名,性別,血液型,宛先,自宅住所1,自宅住所1,誕生日,会社名,会社住所1\r\n"
        "山田　太郎,090-1111-2222；03-1234-5678;070-1,花子／一郎,ｍ,ab,,東京都,千代田区,1980/05/03,,\r\n"
        "山田 花 子 太郎,,,,A,会社,,,1980-05-03,丸の内商事,丸の内1-1\r\n"
        "山田,,,,x\r\n"_qs;
    KTCSV csv = converter(u","_qs);
    csv.setEnableItemNames(true);
    const KTCSV::Assignment assignment = KTCSV::assignmentFromTitles(KTCSVSplitter::split(text, u',').records.first());
    // The same title twice gives one key two columns. Their cells are joined in column order, so
    // 東京都 and 千代田区 become 東京都千代田区 in the first contact.
    EXPECT_EQ(assignment.value(u"homeAddressLine1"_qs), (QList<int>{7, 8}));
    const KTCSVImportResult r = csv.importFromCSV2(text, assignment);
    ASSERT_TRUE(r.error.isEmpty());
    ASSERT_EQ(r.contacts.size(), 3);
    const ContactXMLItem *a = r.contacts.at(0), *b = r.contacts.at(1), *c = r.contacts.at(2);
    auto v = [](const ContactXMLItem *x, const char *key) { return x->valueForKey(QString::fromLatin1(key)).toString(); };
    EXPECT_EQ(v(a, "lastName"), u"山田"_qs);
    EXPECT_EQ(v(a, "firstName"), u"太郎"_qs);
    // A full name is split at its spaces: the first part is the family name, the last part the
    // given name, and whatever lies between stays together as the middle name. With a single part,
    // as in the third row, the given name stays empty.
    EXPECT_EQ(v(b, "middleName"), u"花 子"_qs);
    EXPECT_EQ(v(b, "firstName"), u"太郎"_qs);
    EXPECT_EQ(v(c, "firstName"), QString());
    const auto *phones = dynamic_cast<const PhoneItem *>(a->toOne(u"homePhoneItems"_qs));
    ASSERT_TRUE(phones);
    EXPECT_EQ(phones->getMultiValue().count(), 3);
    // Labels come from the leading digits of each number: 090 gives 携帯電話 and 070 gives PHS.
    EXPECT_EQ(phones->getMultiValue().labelAtIndex(0), u"携帯電話"_qs);
    EXPECT_EQ(phones->getMultiValue().labelAtIndex(2), u"PHS"_qs);
    const auto *joint = dynamic_cast<const JointNameItem *>(a->toOne(u"jointNameItems"_qs));
    EXPECT_EQ(joint->valueForKey(u"name2"_qs).toString(), u"一郎"_qs);
    EXPECT_TRUE(joint->valueForKey(u"isToPrint2"_qs).toBool());
    EXPECT_EQ(v(a, "sex"), u"男"_qs);
    // Both an empty cell, as here, and an unknown value, such as the blood type x in the third
    // row, end as 選択なし; neither makes the import fail.
    EXPECT_EQ(v(b, "sex"), u"選択なし"_qs);
    EXPECT_EQ(v(a, "bloodType"), u"AB型"_qs);
    EXPECT_EQ(v(b, "bloodType"), u"A型"_qs);
    EXPECT_EQ(v(c, "bloodType"), u"選択なし"_qs);
    EXPECT_EQ(v(a, "homeAddressLine1"), u"東京都千代田区"_qs);
    // Compared as a local date, since the same instant can fall on a neighbouring day in another
    // time zone.
    EXPECT_EQ(a->dateOfBirth().toLocalTime().date(), QDate(1980, 5, 3));
    // A date written with hyphens is not taken. The birthday stays invalid, but the rest of the
    // row is imported.
    EXPECT_FALSE(b->dateOfBirth().isValid());
    EXPECT_EQ(v(b, "defaultPrintTargetLocation"), u"会社"_qs);
    EXPECT_EQ(KTCSV::checkTelType(u"050-1"_qs), u"IP電話"_qs);
    // 0800-1 also begins with 080, yet it has to count as an ordinary telephone, so the longer
    // prefix matters. A number too short to tell, such as 12, gets the same label.
    EXPECT_EQ(KTCSV::checkTelType(u"0800-1"_qs), u"電話"_qs);
    EXPECT_EQ(KTCSV::checkTelType(u"12"_qs), u"電話"_qs);
}

TEST_F(CSVContacts, FixtureBookSurvivesTheRoundTripAndOverlongFieldsAreReported)
{
    AddressBookFixture::Options o;
    o.contacts = 40;
    o.history = false;
    AddressBookFixture::fill(context, o);
    KTCSV csv = converter(u"\t"_qs);
    csv.setEnableItemNames(true);
    const QString text = csv.exportToCSV(KTCSVItemKeys::all());

    // A second book on the same model, so that the contacts read back do not mix with the forty
    // that were written.
    vp::ManagedObjectContext target(model);
    KTCSV reader;
    reader.setManagedObjectContext(&target);
    reader.setDelimiterStr(u"\t"_qs);
    reader.setEnableItemNames(true);
    const KTCSVImportResult r =
        reader.importFromCSV2(text, KTCSV::assignmentFromTitles(KTCSVSplitter::split(text, u'\t').records.first()));
    ASSERT_TRUE(r.error.isEmpty());
    KTCSV again = converter(u"\t"_qs);
    // Replaces the fixture's context, which converter() had set; otherwise the original book would
    // be compared with itself.
    again.setManagedObjectContext(&target);
    again.setEnableItemNames(true);
    // Both books are compared through the same exporter, for these keys only, so a difference
    // points to a value lost or changed on the way through the text.
    const QStringList plainKeys = {u"lastName"_qs, u"firstName"_qs, u"lastNamePronunciation"_qs,
                                   u"organizationName"_qs, u"homePostCode"_qs, u"homeAddressLine1"_qs,
                                   u"homePhoneItems"_qs, u"officeEMailItems"_qs, u"memoLine1"_qs};
    const QStringList written = again.exportToCSV(plainKeys).split(u"\r\n"_qs),
                      expected = csv.exportToCSV(plainKeys).split(u"\r\n"_qs);
    ASSERT_EQ(written.size(), expected.size());
    for (qsizetype i = 0; i < written.size(); ++i)
        EXPECT_EQ(written.at(i), expected.at(i)) << i;

    // A family name over its limit is read whole; the length check after the
    // import cuts it and reports the contact.
    const KTCSVImportResult cut =
        reader.importFromCSV2(u"姓\n"_qs + QString(300, u'長') + u"\n"_qs, {{u"lastName"_qs, {1}}});
    // The reader's book already holds the contacts of the first import, but the result lists only
    // those made by this call.
    ASSERT_EQ(cut.contacts.size(), 1);
    // Has to come before checkLength, which shortens the contact itself: 300 characters before, 15
    // after. Its report carries the shortened name and the title of the field.
    EXPECT_EQ(cut.contacts.first()->valueForKey(u"lastName"_qs).toString().size(), 300);
    EXPECT_EQ(KTConvertedLengthChecker::checkLength(cut.contacts), u"1："_qs + QString(15, u'長') + u"：姓；"_qs);
    EXPECT_EQ(cut.contacts.first()->valueForKey(u"lastName"_qs).toString(), QString(15, u'長'));
}

// Cells a spreadsheet would run as formulas are written as text (an
// apostrophe inside the quotes); numbers and phone numbers stay as they are;
// the import reads every cell back as it was in the book.
TEST_F(CSVContacts, FormulaCellsAreWrittenAsTextAndReadBackUnchanged)
{
    // written is the whole cell as it stands in the file. Cells starting with =, @ or a tab get
    // the apostrophe. After + or - it depends on the rest: digits, spaces and signs as in +81
    // 3-1234-5678 stay bare, while a lone + or other text is marked. '=A1 gets a second
    // apostrophe, so that taking one off on import gives '=A1 again; 'quoted needs none.
    const struct {
        QString memo, written;
    } cases[] = {
        {u"=HYPERLINK(\"http://x.example\",\"x\")"_qs, u"\"'=HYPERLINK(\"\"http://x.example\"\",\"\"x\"\")\""_qs},
        {u"@SUM(A1)"_qs, u"\"'@SUM(A1)\""_qs},
        {u"+1+cmd|' /C calc'!A0"_qs, u"\"'+1+cmd|' /C calc'!A0\""_qs},
        {u"-2+3"_qs, u"-2+3"_qs},
        {u"-5"_qs, u"-5"_qs},
        {u"+81 3-1234-5678"_qs, u"+81 3-1234-5678"_qs},
        {u"-(03) 1234/5"_qs, u"-(03) 1234/5"_qs},
        {u"- 覚え書き"_qs, u"\"'- 覚え書き\""_qs},
        {u"+"_qs, u"\"'+\""_qs},
        {u"\tlater"_qs, u"\"'\tlater\""_qs},
        {u"'=A1"_qs, u"\"''=A1\""_qs},
        {u"'quoted"_qs, u"'quoted"_qs},
        {u"a=b"_qs, u"a=b"_qs},
    };
    for (const auto &c : cases)
        contact({{u"lastName"_qs, u"山田"_qs}, {u"memoLine1"_qs, c.memo}});
    KTCSV csv = converter(u","_qs);
    // With quoting off, the plain cells stay bare, so the expected text also shows that a marked
    // cell is always enclosed.
    csv.setEnableQuote(false);
    const QString text = csv.exportToCSV({u"lastName"_qs, u"memoLine1"_qs});
    const Records records = KTCSVSplitter::split(text, u',').records;
    const QStringList lines = text.split(u"\r\n"_qs);
    // There is one more line than there are cases, because of the empty piece after the last CR
    // LF. Without a title record, line i belongs to case i.
    ASSERT_GE(lines.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(lines.at(qsizetype(i)), u"山田,"_qs + cases[i].written) << cases[i].memo.toStdString();

    vp::ManagedObjectContext target(model);
    KTCSV reader;
    reader.setManagedObjectContext(&target);
    reader.setDelimiterStr(u","_qs);
    // The text has no title record, so the columns are assigned by hand, again counted from 1.
    const KTCSVImportResult r = reader.importFromCSV2(text, {{u"lastName"_qs, {1}}, {u"memoLine1"_qs, {2}}});
    ASSERT_TRUE(r.error.isEmpty());
    ASSERT_EQ(r.contacts.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(r.contacts.at(qsizetype(i))->valueForKey(u"memoLine1"_qs).toString(), cases[i].memo);
    EXPECT_EQ(records.size(), qsizetype(std::size(cases)));
}

TEST(CSVFiles, ReadingAndWritingFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.csv"_qs);
    QString message, text;
    // A character Shift_JIS cannot hold is refused with a message; nothing is written.
    EXPECT_FALSE(KTCMCSVFiles::writeText(path, u"山田😀"_qs, vp::Encoding::ShiftJIS, &message));
    EXPECT_TRUE(message.contains(u"😀"_qs));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(KTCMCSVFiles::writeText(path, u"山田,太郎\r\n"_qs, vp::Encoding::ShiftJIS, &message));
    // Starts as Invalid, so the check below proves that readText reported the encoding it settled
    // on.
    vp::Encoding used = vp::Encoding::Invalid;
    ASSERT_TRUE(KTCMCSVFiles::readText(path, vp::Encoding::Automatic, &text, &used, &message));
    EXPECT_EQ(used, vp::Encoding::ShiftJIS);
    EXPECT_EQ(text, u"山田,太郎\r\n"_qs);
    // Shift_JIS bytes read as UTF-8 on purpose: a clear refusal.
    EXPECT_FALSE(KTCMCSVFiles::readText(path, vp::Encoding::UTF8, &text, &used, &message));
    EXPECT_FALSE(KTCMCSVFiles::readText(dir.filePath(u"missing.csv"_qs), vp::Encoding::UTF8, &text, &used, &message));
}

} // namespace

// An export onto an existing file killed at any moment leaves the old file or
// one new one, byte for byte.
TEST(KTCSVExport, AnExportKilledOntoAnExistingFileLeavesTheOldOrTheNewFile)
{
    const auto path = [](const QString &folder) { return folder + QStringLiteral("/住所録.csv"); };
    // Both rounds give texts of equal length, 170,890 bytes in UTF-8, that differ in the first
    // digit of each line. A mixture of the two would have the right size, so only comparing the
    // bytes can reveal it.
    const auto text = [](int round) {
        QString t;
        for (int line = 0; line < 4000; ++line)
            t += QStringLiteral("%1,山田 太郎,東京都千代田区%2\r\n").arg(round).arg(line);
        return t;
    };
    test_support::runKillTrials(
        {40, 31},
        [&](const QString &folder) {
            // The file has to exist before the first round, so that every write in the loop
            // replaces a file and none creates it.
            QString message;
            ASSERT_TRUE(KTCMCSVFiles::writeText(path(folder), QStringLiteral("old,file\r\n"), vp::Encoding::UTF8, &message));
        },
        [&](const QString &folder, const std::function<void()> &written) {
            // Runs until it is killed. Successive rounds alternate between the two texts, so each
            // write really changes the content.
            for (int round = 0;; ++round) {
                QString problem;
                if (!KTCMCSVFiles::writeText(path(folder), text(round % 2), vp::Encoding::UTF8, &problem))
                    _exit(5);
                written();
            }
        },
        [&](const QString &folder, int trial) {
            QFile file(path(folder));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "trial " << trial;
            const QByteArray bytes = file.readAll();
            // Only the two round texts are accepted, not the content from the preparation step, so
            // at least one round must have been finished by the time of the kill.
            EXPECT_TRUE(bytes == text(0).toUtf8() || bytes == text(1).toUtf8())
                << "trial " << trial << ": " << bytes.size() << " bytes";
        });
}

TEST(KTCSVExport, AnExportThatCannotBeWrittenSaysSo)
{
    QTemporaryDir dir;
    // A folder where the file should go: no file can replace it.
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    // Makes a folder under the very name the export is to use.
    ASSERT_TRUE(QDir().mkpath(path));
    QString message;
    EXPECT_FALSE(KTCMCSVFiles::writeText(path, QStringLiteral("new\r\n"), vp::Encoding::UTF8, &message));
    EXPECT_TRUE(message.contains(QStringLiteral("out.csv"))) << message.toStdString();
    EXPECT_TRUE(QFileInfo(path).isDir());
    // Hidden files are counted as well, since a temporary file may have a name starting with a
    // dot. Folders are not listed, so out.csv itself does not count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0); // no temporary file left
}
