// Imports without a bound on the file: delimited text, vCard and XML address
// files read piece by piece as the file is read (the same records, cards and
// contacts wherever the pieces are cut), the
// contact limit of a book refusing a file before anything is added, the
// progress handler that sees each batch and can stop the import, files of
// hundreds of thousands of contacts refused with little memory, and the tags of an old book
// placed in one pass exactly where one-by-one placement put them.
#include "OldBinaryFixture.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupLimit.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/Document/KTCMUndoManager.h"
#include "Classes/Exchange/KTCMCSVFiles.h"
#include "Classes/Exchange/KTCMContactLimit.h"
#include "Classes/Exchange/KTCMImportEncoding.h"
#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTCSVSplitter.h"
#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "Classes/Exchange/KTVCardImport.h"
#include "Classes/Exchange/KTVCardParser.h"
#include "Classes/Exchange/KTFileConverter.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "GroupAndListItem.h"
#include "GroupInfItem.h"
#include "KTCMContactDefaults.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/TextEncoding.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include <malloc.h>
#include <functional>
#include <new>

namespace {

// Under AddressSanitizer every block has guard zones and freed blocks are
// held back a while: the process's memory says nothing of the program's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool memoryIsMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool memoryIsMeasurable = false;
#else
constexpr bool memoryIsMeasurable = true;
#endif
#else
constexpr bool memoryIsMeasurable = true;
#endif

} // namespace

namespace {

// Sets the book's contact limit for one test and puts it back after.
class LimitSetting {
public:
    explicit LimitSetting(qint64 limit, const char *key = KTCMContactLimit::MaxContactCountKey)
        : m_key(QString::fromLatin1(key))
    {
        vp::UserDefaults::standard().setInteger(limit, m_key);
    }
    ~LimitSetting() { vp::UserDefaults::standard().removeObjectForKey(m_key); }

private:
    QString m_key;
};

// The peak resident memory of this process in kB (VmHWM), or -1.
qint64 peakResidentKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts the peak over from the memory in use now; false where the kernel
// does not allow it.
bool resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

struct Split {
    QList<QStringList> records;
    qsizetype unterminated = 0;
    QString error;
};

// The text fed in two pieces cut at `cut`.
Split splitInTwo(const QString &text, qsizetype cut)
{
    Split out;
    KTCSVSplitter::Incremental splitter(
        u',',
        [&](QStringList &record) {
            out.records << record;
            return true;
        },
        4);
    if (splitter.feed(QStringView(text).left(cut)) && splitter.feed(QStringView(text).mid(cut)))
        splitter.finish();
    out.unterminated = splitter.unterminatedRecord();
    out.error = splitter.error();
    return out;
}

// The cards of a parse as text (group, name, parameters, value of each
// line), or its error.
QString cardsText(const QList<KTVCard> &cards)
{
    QStringList out;
    for (const KTVCard &card : cards) {
        out << u"card "_qs + card.version;
        for (const KTVCardLine &l : card.lines) {
            QStringList params;
            for (auto it = l.params.begin(); it != l.params.end(); ++it)
                params << it.key() + u'=' + it.value().join(u',');
            out << l.group + u'.' + l.name + u';' + params.join(u';') + u':' + l.value + u'|' + l.components().join(u'|');
        }
    }
    return out.join(u'\n');
}

QString parsedInTwo(const QString &text, qsizetype cut)
{
    QList<KTVCard> cards;
    KTVCardParser::Incremental parser([&](KTVCard &card) {
        cards << card;
        return true;
    });
    if (parser.feed(QStringView(text).left(cut)) && parser.feed(QStringView(text).mid(cut)))
        parser.finish();
    return parser.failed() ? parser.error().localizedDescription() : cardsText(cards);
}

// Writes a file of `count` blocks made by `block`, a megabyte at a time.
void writeGenerated(const QString &path, const QByteArray &head, int count, const std::function<QByteArray(int)> &block,
                    const QByteArray &tail)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(head);
    QByteArray buffer;
    for (int i = 0; i < count; ++i) {
        buffer += block(i);
        if (buffer.size() > (1 << 20)) {
            f.write(buffer);
            buffer.clear();
        }
    }
    f.write(buffer + tail);
}

QByteArray vCardBlock(int i)
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田" + QByteArray::number(i) + ";太郎;;;\r\nTEL;TYPE=HOME:03-1234-5678\r\nEND:VCARD\r\n";
}

QByteArray xmlBlock(int i)
{
    return "<ContactXMLItem><PersonName><PersonNameItem><LastName pronunciation=\"やまだ\">山田" + QByteArray::number(i) +
           "</LastName><FirstName>太郎</FirstName></PersonNameItem></PersonName></ContactXMLItem>\n";
}

const QByteArray xmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ContactXML xmlns=\"http://www.xmlns.org/2002/ContactXML\" version=\"1.1\">\n";
const QByteArray xmlTail = "</ContactXML>\n";

// The surnames and first names of the contacts.
QStringList nameList(const QList<ContactXMLItem *> &contacts)
{
    QStringList out;
    for (const ContactXMLItem *c : contacts)
        out << c->lastName() + u' ' + c->firstName() + u' ' + c->valueForKey(u"recordNumber"_qs).toString();
    return out;
}

// An old book of `records` records and `sets` sets of `members` records
// each, set g starting at record g + 1 and going round.
QByteArray oldBookWithSets(int records, int sets, int members)
{
    OldBinaryFixture::File file;
    file.version = 'C';
    for (int i = 0; i < records; ++i) {
        OldBinaryFixture::Record r;
        r.lastName = QStringLiteral("川上%1").arg(i);
        file.records << r;
    }
    for (int g = 0; g < sets; ++g) {
        OldBinaryFixture::Set set{QStringLiteral("組%1").arg(g), {}};
        for (int m = 0; m < members; ++m)
            set.members << quint32((g + m) % records + 1);
        file.sets << set;
    }
    return OldBinaryFixture::write(file);
}

class ImportBounds : public ::testing::Test {
protected:
    ImportBounds() : context(KTCMContactListMigrationManager::latestManagedObjectModel()) {}
    KTCSV converter()
    {
        KTCSV csv;
        csv.setManagedObjectContext(&context);
        csv.setDelimiterStr(QStringLiteral(","));
        csv.setEnableItemNames(true);
        return csv;
    }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    qsizetype contactCount() const { return context.fetch(ContactXMLItem::entityName()).size(); }
    static KTCSV::Assignment names() { return {{QStringLiteral("lastName"), {1}}, {QStringLiteral("firstName"), {2}}}; }

    QTemporaryDir dir;
    vp::ManagedObjectContext context;
};

} // namespace

// Every cut of every text gives the records, the unclosed quote and the
// column fault of the whole text: doubled quotes, CR LF, lone CR, blank lines
// and quoted line breaks cut in their middle included.
TEST(IncrementalSplit, EveryCutGivesTheRecordsOfTheWholeText)
{
    const QStringList texts = {
        u"a,b\r\nc,d\r\n"_qs,
        u"\"x\"\"y\",z\r\n\"multi\r\nline\",e\n"_qs,
        u"one\rtwo\r\rthree"_qs,
        u"\n\r\n,\n\"\"\n"_qs,
        u"p,\"never closed\r\nq,r"_qs,
        u"a,\"\"\"\"\r\nb\"c,d\"\r\n"_qs,
        u"1,2\r\n1,2,3,4,5\r\n6\r\n"_qs, // too many columns in the second record
        u"end with quote,\"q\""_qs,
    };
    for (const QString &text : texts) {
        const KTCSVSplitResult whole = KTCSVSplitter::split(text, u',', 4);
        for (qsizetype cut = 0; cut <= text.size(); ++cut) {
            const Split pieces = splitInTwo(text, cut);
            EXPECT_EQ(pieces.records, whole.records) << text.toStdString() << " cut at " << cut;
            EXPECT_EQ(pieces.unterminated, whole.unterminatedRecord) << text.toStdString() << " cut at " << cut;
            EXPECT_EQ(pieces.error, whole.error) << text.toStdString() << " cut at " << cut;
        }
    }
}

// A file read in pieces of a few bytes (cut after line ends, inside quoted
// fields too) gives the contacts of the whole decoded text, in Shift_JIS, in
// UTF-8 with a byte-order mark and in UTF-16 of either order, with a mark or
// without.
TEST_F(ImportBounds, AFileReadInSmallPiecesImportsAsTheWholeText)
{
    const QString text = u"姓,名,自宅住所1\r\n新井,一郎,\"東京都\r\n千代田区\"\r\n木村,\"二\"\"郎\",\r\n\r\n佐藤,花子,大阪府\r\n"_qs;
    KTCSV::Assignment assignment = names();
    assignment.insert(QStringLiteral("homeAddressLine1"), {3});
    auto values = [](const QList<ContactXMLItem *> &contacts) {
        QStringList out;
        for (const ContactXMLItem *c : contacts)
            for (const char *key : {"lastName", "firstName", "homeAddressLine1", "recordNumber"})
                out << c->valueForKey(QString::fromLatin1(key)).toString();
        return out;
    };
    const KTCSVImportResult whole = converter().importFromCSV2(text, assignment);
    ASSERT_EQ(whole.contacts.size(), 3);
    const QStringList expected = values(whole.contacts);
    context.rollback();
    const struct {
        vp::Encoding encoding;
        QByteArray bytes;
    } files[] = {
        {vp::Encoding::ShiftJIS, vp::TextEncoding::encode(text, vp::Encoding::ShiftJIS)},
        {vp::Encoding::Automatic, QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {vp::Encoding::Automatic, vp::TextEncoding::encode(text, vp::Encoding::Unicode)},
        {vp::Encoding::UTF16LittleEndian, vp::TextEncoding::encode(text, vp::Encoding::UTF16LittleEndian)},
        {vp::Encoding::UTF16BigEndian, vp::TextEncoding::encode(text, vp::Encoding::UTF16BigEndian)},
        {vp::Encoding::Unicode, QByteArray("\xFF\xFE") + vp::TextEncoding::encode(text, vp::Encoding::UTF16LittleEndian)},
    };
    for (const auto &file : files) {
        const QString path = writeFile(QStringLiteral("in.csv"), file.bytes);
        for (qint64 piece : {1, 5, 64, 1 << 20}) {
            KTCSV csv = converter();
            csv.setPieceBytes(piece);
            const KTCSVImportResult result = csv.importFromCSVFile(path, file.encoding, assignment);
            EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
            EXPECT_EQ(values(result.contacts), expected) << "pieces of " << piece;
            context.rollback();
        }
    }
}

// A byte sequence invalid in the encoding anywhere in the file, or a record
// with too many columns after thousands of good ones, adds nothing.
TEST_F(ImportBounds, AFaultLateInTheFileAddsNothing)
{
    QByteArray good;
    for (int i = 0; i < 3000; ++i)
        good += "山田,太郎\r\n";
    const struct {
        const char *name;
        QByteArray tail;
    } cases[] = {{"invalid UTF-8", QByteArray("\xFF\xFE\xFD,x\r\n")},
                 {"too many columns", QByteArray(70, ',') + "\r\n"}};
    for (const auto &c : cases) {
        const QString path = writeFile(QStringLiteral("bad.csv"), "姓,名\r\n" + good + c.tail);
        KTCSV csv = converter();
        csv.setPieceBytes(4096);
        const KTCSVImportResult result = csv.importFromCSVFile(path, vp::Encoding::UTF8, names());
        EXPECT_FALSE(result.error.isEmpty()) << c.name;
        EXPECT_TRUE(result.contacts.isEmpty()) << c.name;
        EXPECT_EQ(contactCount(), 0) << c.name;
    }
}

// The limit counts the book's contacts and the file's records (not its title
// record): up to the limit the file imports, one more and it is refused with
// the message before any contact is made.
TEST_F(ImportBounds, TheContactLimitRefusesAFileBeforeAddingAnything)
{
    const LimitSetting limit(5);
    KTCMContactDefaults::newRecord(&context, 0);
    KTCMContactDefaults::newRecord(&context, 1);
    const struct {
        int records;
        bool refused;
    } cases[] = {{3, false}, {4, true}};
    for (const auto &c : cases) {
        QByteArray bytes = "姓,名\r\n";
        for (int i = 0; i < c.records; ++i)
            bytes += "山田,太郎\r\n";
        const QString path = writeFile(QStringLiteral("limit.csv"), bytes);
        const KTCSVImportResult result = converter().importFromCSVFile(path, vp::Encoding::UTF8, names());
        if (c.refused) {
            EXPECT_EQ(result.error, KTCMContactLimit::refusal(QStringLiteral("limit.csv"), 2));
            EXPECT_TRUE(result.error.contains(QStringLiteral("5 件まで")));
            EXPECT_EQ(contactCount(), 2);
        } else {
            EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
            EXPECT_EQ(contactCount(), 5);
            for (ContactXMLItem *made : result.contacts)
                context.deleteObject(made);
            context.processPendingChanges();
        }
    }
}

// The handler hears every batch with the file's record count and the last
// part batch; answering false stops the import after that batch.
TEST_F(ImportBounds, ProgressComesPerBatchAndCanStopTheImport)
{
    QByteArray bytes = "姓,名\r\n";
    for (int i = 0; i < 2500; ++i)
        bytes += "山田,太郎\r\n";
    const QString path = writeFile(QStringLiteral("many.csv"), bytes);
    QList<QPair<qint64, qint64>> heard;
    KTCSV csv = converter();
    csv.setProgressHandler([&](qint64 done, qint64 total) {
        heard.append({done, total});
        return true;
    });
    KTCSVImportResult result = csv.importFromCSVFile(path, vp::Encoding::UTF8, names());
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(heard, (QList<QPair<qint64, qint64>>{{1000, 2500}, {2000, 2500}, {2500, 2500}}));
    context.rollback();

    csv.setProgressHandler([](qint64 done, qint64) { return done < 2000; });
    result = csv.importFromCSVFile(path, vp::Encoding::UTF8, names());
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(result.contacts.size(), 2000);
}

// A million records: the file is never held whole and the count stops at
// the limit, so the refusal costs a few megabytes, not gigabytes.
TEST_F(ImportBounds, AMillionRecordsAreRefusedWithBoundedMemory)
{
    const QString path = dir.filePath(QStringLiteral("million.csv"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("姓,名,自宅電話\r\n");
        QByteArray block;
        for (int i = 0; i < 1000000; ++i) {
            block += "山田" + QByteArray::number(i) + ",太郎,03-1234-5678\r\n";
            if (block.size() > (1 << 20)) {
                f.write(block);
                block.clear();
            }
        }
        f.write(block);
    }
    const bool reset = resetPeakResident();
    const qint64 before = peakResidentKB();
    const KTCSVImportResult result = converter().importFromCSVFile(path, vp::Encoding::UTF8, names());
    EXPECT_EQ(result.error, KTCMContactLimit::refusal(QStringLiteral("million.csv"), 0));
    EXPECT_EQ(contactCount(), 0);
    if (!reset || before < 0)
        GTEST_SKIP() << "the peak memory of the process cannot be read here";
    EXPECT_LT(peakResidentKB() - before, 64 * 1024) << "kB more at the peak";
}

// The automatic encoding is guessed from a bounded sample: cut after a whole
// character, taken past a plain ASCII start, and the whole file when it is
// short, so the guess is the one the whole file would get.
TEST(ImportEncodingSample, TheGuessOfABoundedSampleIsTheGuessOfTheWholeFile)
{
    const QString lines = QStringLiteral("山田,太郎,東京都千代田区,ﾔﾏﾀﾞ\r\n").repeated(20);
    const QByteArray ascii = QByteArray("Yamada,Taro,03-1234-5678\r\n").repeated(20);
    struct Case {
        const char *what;
        QByteArray bytes;
        vp::Encoding expected;
    };
    const QList<Case> cases = {
        {"Shift_JIS", vp::TextEncoding::encode(lines, vp::Encoding::ShiftJIS), vp::Encoding::ShiftJIS},
        {"EUC-JP", vp::TextEncoding::encode(lines, vp::Encoding::JapaneseEUC), vp::Encoding::JapaneseEUC},
        {"UTF-8", lines.toUtf8(), vp::Encoding::UTF8},
        {"UTF-8 without line ends", QString(lines).remove(u'\r').remove(u'\n').toUtf8(), vp::Encoding::UTF8},
        {"UTF-16 little-endian", vp::TextEncoding::encode(lines, vp::Encoding::UTF16LittleEndian).mid(2),
         vp::Encoding::UTF16LittleEndian},
        {"UTF-16 big-endian", vp::TextEncoding::encode(lines, vp::Encoding::UTF16BigEndian).mid(2),
         vp::Encoding::UTF16BigEndian},
        {"ASCII, then UTF-8", ascii + lines.toUtf8(), vp::Encoding::UTF8},
        {"ASCII, then Shift_JIS", ascii + vp::TextEncoding::encode(lines, vp::Encoding::ShiftJIS), vp::Encoding::ShiftJIS},
        {"ASCII, then EUC-JP", ascii + vp::TextEncoding::encode(lines, vp::Encoding::JapaneseEUC),
         vp::Encoding::JapaneseEUC},
        {"only ASCII", ascii, vp::Encoding::ShiftJIS},
        {"short UTF-8", QByteArray("姓,名\n"), vp::Encoding::UTF8},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(KTCMImportEncoding::guess(c.bytes), c.expected) << c.what << ": the whole file";
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const QByteArray sample = KTCMImportEncoding::sample(buffer, 64);
        EXPECT_LE(sample.size(), 64) << c.what;
        EXPECT_EQ(KTCMImportEncoding::guess(sample), c.expected) << c.what << ": " << sample.toHex().toStdString();
    }
}

// A large file of an automatic encoding is read piece by piece from the
// start: its guess holds a sample, never the whole file.
TEST_F(ImportBounds, AnAutomaticEncodingReadsTheFileWithBoundedMemory)
{
    const QString path = dir.filePath(QStringLiteral("large.csv"));
    const QString line = QStringLiteral("山田,太郎,東京都千代田区千代田一丁目,03-1234-5678\r\n");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray block = vp::TextEncoding::encode(line.repeated(10000), vp::Encoding::ShiftJIS);
        while (f.size() < 48 * 1024 * 1024)
            f.write(block);
    }
    const bool reset = resetPeakResident();
    const qint64 before = peakResidentKB();
    qsizetype lines = 0;
    vp::Encoding used = vp::Encoding::Automatic;
    QString message;
    ASSERT_TRUE(KTCMCSVFiles::readTextPieces(
        path, vp::Encoding::Automatic,
        [&](QStringView piece) {
            lines += piece.count(u'\n');
            return true;
        },
        &used, &message))
        << message.toStdString();
    EXPECT_EQ(used, vp::Encoding::ShiftJIS);
    EXPECT_EQ(lines % 10000, 0);
    EXPECT_GT(lines, 0);
    if (!memoryIsMeasurable || !reset || before < 0)
        GTEST_SKIP() << "the peak memory of the process cannot be measured here";
    EXPECT_LT(peakResidentKB() - before, 24 * 1024) << "kB more at the peak";
}

// One value longer than any field keeps, in each reader: the file is
// refused with a message naming the line the value starts on, nothing is
// made, and the value is not held whole. A value at the limit still reads.
TEST_F(ImportBounds, AValueLongerThanAnyFieldRefusesTheFileNamingItsLine)
{
    const qsizetype csvCap = KTCSVSplitter::MaxValueLength;
    const QByteArray csvHead = "姓,名,備考1\r\n山田,太郎,\r\n";
    // A note folded over many lines, written as a card's other lines are.
    const auto card = [](qsizetype noteLength) {
        return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;太郎;;;\r\nNOTE:" +
               QByteArray("x").repeated(noteLength).replace(QByteArray("x").repeated(70), QByteArray("x").repeated(70) + "\r\n ") +
               "\r\nEND:VCARD\r\n";
    };
    const auto xml = [](qsizetype textLength) {
        return xmlHead + "<ContactXMLItem><PersonName><PersonNameItem>\n<LastName>" +
               QByteArray("山田\n").repeated(textLength / 3) + QByteArray("x").repeated(textLength % 3) +
               "</LastName></PersonNameItem></PersonName></ContactXMLItem>\n" + xmlTail;
    };
    enum Reader { CSV, VCard, XML };
    const struct {
        const char *what;
        Reader reader;
        QByteArray bytes;
        QString refusal; // empty: read
    } cases[] = {
        {"a quoted CSV value over many lines", CSV,
         csvHead + "佐藤,花子,\"" + QByteArray("あいう\r\n").repeated(csvCap / 5 + 1) + "\"\r\n",
         QStringLiteral("3 行目から始まる値が長すぎます（%1 文字まで読み込めます）。").arg(csvCap)},
        {"an unquoted CSV value", CSV, csvHead + "佐藤,花子," + QByteArray("a").repeated(csvCap + 1) + "\r\n",
         QStringLiteral("3 行目から始まる値が長すぎます（%1 文字まで読み込めます）。").arg(csvCap)},
        {"a CSV value at the limit", CSV, csvHead + "佐藤,花子,\"" + QByteArray("a").repeated(csvCap) + "\"\r\n", {}},
        {"a folded vCard note", VCard, card(KTVCardParser::MaxValueLength),
         QStringLiteral("vCard の読み込みに失敗しました（4 行目）: 値が長すぎます（%1 文字まで読み込めます）")
             .arg(KTVCardParser::MaxValueLength)},
        {"a vCard note under the limit", VCard, card(KTVCardParser::MaxValueLength - 100), {}},
        {"an XML text", XML, xml(KTContactXML::MaxTextLength + 1), QStringLiteral("4 行目の値が長すぎます。")},
        {"an XML text at the limit", XML, xml(KTContactXML::MaxTextLength), {}},
    };
    for (const auto &c : cases) {
        const QString path = writeFile(QStringLiteral("long.") + (c.reader == CSV ? u"csv"_qs : c.reader == VCard ? u"vcf"_qs : u"xml"_qs), c.bytes);
        for (qint64 piece : {qint64(4096), KTCMCSVFiles::DefaultPieceBytes}) {
            KTCSVImportResult result;
            if (c.reader == CSV) {
                KTCSV csv = converter();
                csv.setPieceBytes(piece);
                KTCSV::Assignment assignment = names();
                assignment.insert(QStringLiteral("appendixInf1"), {3});
                result = csv.importFromCSVFile(path, vp::Encoding::UTF8, assignment);
            } else if (c.reader == VCard) {
                KTVCardImport::Options options;
                options.pieceBytes = piece;
                result = KTVCardImport::importFile(&context, path, vp::Encoding::UTF8, options);
            } else {
                KTContactXML reader;
                reader.setManagedObjectContext(&context);
                result = reader.importFromContactXMLFile(path, {}, piece);
            }
            EXPECT_EQ(result.error, c.refusal) << c.what << ", pieces of " << piece;
            EXPECT_EQ(contactCount(), c.refusal.isEmpty() ? (c.reader == CSV ? 2 : 1) : 0) << c.what;
            context.rollback();
        }
    }
}

// The window's worker reads with the same bounds: a value longer than any
// field is refused naming its line before a record goes on, and an
// allocation failure while records go on is refused as such, not thrown.
TEST_F(ImportBounds, TheWorkersReadKeepsTheBoundsAndRefusesRunningOutOfMemory)
{
    const qsizetype cap = KTCSVSplitter::MaxValueLength;
    const QByteArray head = "姓,名,備考1\r\n山田,太郎,\r\n";
    const QString tooLong = QStringLiteral("3 行目から始まる値が長すぎます（%1 文字まで読み込めます）。").arg(cap);
    const struct {
        const char *what;
        QByteArray bytes;
        bool failAllocation;
        QString refusal; // empty: read
        qint64 records;  // handed on
    } cases[] = {
        {"a quoted value over many lines", head + "佐藤,花子,\"" + QByteArray("あいう\r\n").repeated(cap / 5 + 1) + "\"\r\n",
         false, tooLong, 0},
        {"an unquoted value", head + "佐藤,花子," + QByteArray("a").repeated(cap + 1) + "\r\n", false, tooLong, 0},
        {"a value at the limit", head + "佐藤,花子,\"" + QByteArray("a").repeated(cap) + "\"\r\n", false, {}, 2},
        {"an allocation failing on the second record", head + "佐藤,花子,\r\n", true,
         KTCMCSVFiles::outOfMemory(QStringLiteral("worker.csv")), 1},
    };
    for (const auto &c : cases) {
        const QString path = writeFile(QStringLiteral("worker.csv"), c.bytes);
        for (qint64 piece : {qint64(4096), KTCMCSVFiles::DefaultPieceBytes}) {
            qint64 records = 0;
            const KTCSV::RecordRead read = KTCSV::readRecordsOfFile(
                path, vp::Encoding::UTF8, u',', true, 100, 0, [](qint64) {},
                [&](QStringList &) {
                    if (c.failAllocation && records == 1)
                        throw std::bad_alloc();
                    ++records;
                    return true;
                },
                nullptr, piece);
            EXPECT_EQ(read.error, c.refusal) << c.what << ", pieces of " << piece;
            EXPECT_EQ(records, c.records) << c.what << ", pieces of " << piece;
        }
    }
}

// A binary value (a picture) may be as long as the picture cap in base64,
// not longer; a card's lines together may be twice that, not more.
TEST(VCardBounds, PicturesAndCardsAreBoundedAsTheyAreGathered)
{
    const qsizetype cap = KTVCardParser::MaxBinaryValueLength;
    const auto photo = [](qsizetype length) {
        return u"PHOTO;ENCODING=b;TYPE=JPEG:"_qs + QString(length - 27, u'A') + u"\r\n"_qs;
    };
    const QString head = u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;太郎;;;\r\n"_qs;
    const struct {
        const char *what;
        QString text;
        QString error; // empty: read
    } cases[] = {
        {"a picture at the cap", head + photo(cap) + u"END:VCARD\r\n"_qs, {}},
        {"a picture over the cap", head + photo(cap + 1) + u"END:VCARD\r\n"_qs,
         u"vCard の読み込みに失敗しました（4 行目）: 値が長すぎます（%1 文字まで読み込めます）"_qs.arg(cap)},
        {"two pictures at the cap and a name", head + photo(cap).repeated(2) + u"END:VCARD\r\n"_qs,
         u"vCard の読み込みに失敗しました（5 行目）: 連絡先の項目が大きすぎます"_qs},
    };
    for (const auto &c : cases) {
        qsizetype cards = 0;
        KTVCardParser::Incremental parser([&](KTVCard &) { return ++cards > 0; });
        for (qsizetype at = 0; at < c.text.size(); at += 1 << 20)
            if (!parser.feed(QStringView(c.text).mid(at, 1 << 20)))
                break;
        if (!parser.failed())
            parser.finish();
        EXPECT_EQ(parser.failed() ? parser.error().localizedDescription() : QString(), c.error) << c.what;
        EXPECT_EQ(cards, c.error.isEmpty() ? 1 : 0) << c.what;
    }
}

// One XML contact is bounded as a whole as a vCard card is: memos each
// within the bound of a value, but together past the bound of a contact,
// refuse the file naming the line where it passed; nothing is made. Fewer
// of them read.
TEST_F(ImportBounds, AnXMLContactIsBoundedAsAWholeAsACardIs)
{
    static_assert(KTVCardParser::MaxCardLength == KTCMContactLimit::MaxContactLength);
    const QByteArray memo = "<Memo>" + QByteArray(16000, 'x') + "</Memo>\n";
    const auto item = [&](int memos) {
        return xmlHead + "<ContactXMLItem><PersonName><PersonNameItem><LastName>山田</LastName>"
                         "</PersonNameItem></PersonName>\n" + memo.repeated(memos) + "</ContactXMLItem>\n" + xmlTail;
    };
    // Each memo takes its name, its text and the line end after it.
    const qsizetype perMemo = 4 + 16000 + 1;
    const int within = int(KTCMContactLimit::MaxContactLength / perMemo) - 2;
    const struct {
        int memos;
        bool read;
    } cases[] = {{within, true}, {within + 5, false}};
    for (const auto &c : cases) {
        const QString path = writeFile(QStringLiteral("big.xml"), item(c.memos));
        KTContactXML reader;
        reader.setManagedObjectContext(&context);
        const KTCSVImportResult result = reader.importFromContactXMLFile(path);
        if (c.read) {
            EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
            EXPECT_EQ(contactCount(), 1);
        } else {
            static const QRegularExpression refusal(
                QStringLiteral("^(\\d+) 行目で連絡先が大きすぎます（一件の連絡先は %1 文字まで読み込めます）。$")
                    .arg(KTCMContactLimit::MaxContactLength));
            const QRegularExpressionMatch m = refusal.match(result.error);
            ASSERT_TRUE(m.hasMatch()) << result.error.toStdString();
            // The memo that passed the bound, on its own line after the name's.
            EXPECT_GE(m.captured(1).toInt(), 4 + within);
            EXPECT_LE(m.captured(1).toInt(), 4 + within + 4);
            EXPECT_EQ(contactCount(), 0);
        }
        context.rollback();
    }
}

// A line without a line end longer than the caller's bound is refused
// naming it, wherever the blocks are cut, and before more of it is read;
// lines of lone CRs are lines too when the caller cuts after CR.
TEST_F(ImportBounds, ALineLongerThanItsBoundIsRefusedNamingIt)
{
    const qint64 bound = 100;
    const struct {
        const char *what;
        QByteArray bytes;
        char cutAfter;
        QString refusal; // empty: read
        vp::Encoding encoding = vp::Encoding::UTF8;
    } cases[] = {
        {"the third line too long", "a\r\nb\n" + QByteArray("c").repeated(bound + 1) + "\n", '\n',
         QStringLiteral("「line.txt」の 3 行目が長すぎて読み込めません。")},
        {"the last line too long, without an end", "a\nb\n" + QByteArray("c").repeated(bound + 1), '\n',
         QStringLiteral("「line.txt」の 3 行目が長すぎて読み込めません。")},
        {"lines at the bound", QByteArray(QByteArray("c").repeated(bound - 1) + "\n").repeated(5), '\n', {}},
        {"lone CRs cut after CR", QByteArray(QByteArray("c").repeated(bound - 1) + "\r").repeated(5), '\r', {}},
        {"lone CRs counted as lines", "a\rb\r" + QByteArray("c").repeated(bound + 1) + "\r", '\r',
         QStringLiteral("「line.txt」の 3 行目が長すぎて読み込めません。")},
        {"UTF-16 lines at the bound", vp::TextEncoding::encode(QString(QString(bound / 2 - 1, u'山') + u'\n').repeated(5),
                                                               vp::Encoding::UTF16LittleEndian),
         '\n', {}, vp::Encoding::UTF16LittleEndian},
        {"a UTF-16 line too long", vp::TextEncoding::encode(u"a\n"_qs + QString(bound / 2 + 1, u'\u0a0a'),
                                                            vp::Encoding::UTF16BigEndian),
         '\n', QStringLiteral("「line.txt」の 2 行目が長すぎて読み込めません。"), vp::Encoding::UTF16BigEndian},
    };
    for (const auto &c : cases) {
        const QString path = writeFile(QStringLiteral("line.txt"), c.bytes);
        for (qint64 piece : {1, 7, 64, 4096}) {
            QString message, text;
            const bool read = KTCMCSVFiles::readTextPieces(
                path, c.encoding,
                [&](QStringView p) {
                    text += p;
                    return true;
                },
                nullptr, &message, piece, c.cutAfter, bound);
            EXPECT_EQ(read, c.refusal.isEmpty()) << c.what << ", pieces of " << piece;
            EXPECT_EQ(message, c.refusal) << c.what << ", pieces of " << piece;
            if (read) {
                EXPECT_EQ(vp::TextEncoding::encode(text, c.encoding), c.bytes) << c.what << ", pieces of " << piece;
            }
        }
    }
}

// The sets of an old book become tags placed in one pass: the same sidebar
// order, numbers and memberships as adding the tags one by one, and the
// book's own tags and the record's group name keep their places.
TEST_F(ImportBounds, OldBookSetsBecomeTagsWhereOneByOneWouldPutThem)
{
    OldBinaryFixture::File file;
    file.version = 'C';
    for (int i = 0; i < 30; ++i) {
        OldBinaryFixture::Record r;
        r.lastName = QStringLiteral("山田%1").arg(i);
        r.groupName = i % 3 ? QString() : QStringLiteral("友人");
        file.records << r;
    }
    for (int g = 0; g < 12; ++g) {
        OldBinaryFixture::Set set{QStringLiteral("セット%1").arg(g), {}};
        for (int m = 0; m < 10; ++m)
            set.members << quint32((g * 7 + m) % 30 + 1);
        file.sets << set;
    }
    const QByteArray bytes = OldBinaryFixture::write(file);

    // The book: default groups and a tag of its own.
    auto prepare = [](vp::ManagedObjectContext &ctx) {
        KTCMGroupListUtil::makeDefaultSysGroup(&ctx);
        KTCMGroupListUtil::makeDefaultSmartGroup(&ctx);
        KTCMGroupListUtil::newUserGroup(&ctx)->setGroupName(QStringLiteral("自分のタグ"));
    };
    // Sidebar order with each group's number and its members' surnames.
    auto sidebar = [](vp::ManagedObjectContext &ctx) {
        QStringList out;
        for (GroupInfItem *g : KTCMGroupListUtil::groups(&ctx)) {
            QStringList members;
            for (GroupAndListItem *m : g->groupAndListItems())
                members << QString::number(m->groupIDValue()) + m->contactXMLItem()->valueForKey(u"lastName"_qs).toString();
            out << QStringLiteral("%1 %2 %3: %4").arg(g->groupIDValue()).arg(g->groupTypeIDValue()).arg(g->groupName(),
                                                                                                     members.join(u' '));
        }
        return out;
    };

    prepare(context);
    KTFileConverter converter;
    converter.SetManagedObjectContext(&context);
    ASSERT_TRUE(converter.VarnoToContactInfWithData(bytes)) << converter.errorMessage().toStdString();
    ASSERT_EQ(converter.contacts().size(), 30);

    // The same book with the tags added one by one, as the file names them.
    vp::ManagedObjectContext oneByOne(KTCMContactListMigrationManager::latestManagedObjectModel());
    prepare(oneByOne);
    QList<ContactXMLItem *> contacts;
    for (int i = 0; i < 30; ++i) {
        contacts << KTCMContactDefaults::newRecord(&oneByOne, i);
        contacts.last()->setValueForKey(QStringLiteral("山田%1").arg(i), u"lastName"_qs);
    }
    GroupInfItem *friends = KTCMGroupListUtil::newUserGroup(&oneByOne);
    friends->setGroupName(QStringLiteral("友人"));
    for (int i = 0; i < 30; i += 3)
        KTCMGroupListUtil::assignContactToGroup(contacts[i], friends);
    for (const OldBinaryFixture::Set &set : std::as_const(file.sets)) {
        GroupInfItem *tag = KTCMGroupListUtil::newUserGroup(&oneByOne);
        tag->setGroupName(set.name);
        // A set's contacts in the order the records are read.
        QList<quint32> members = set.members;
        std::sort(members.begin(), members.end());
        for (quint32 m : std::as_const(members))
            KTCMGroupListUtil::assignContactToGroup(contacts[int(m) - 1], tag);
    }
    EXPECT_EQ(sidebar(context).join(u'\n').toStdString(), sidebar(oneByOne).join(u'\n').toStdString());
}

// The memberships of an old book's sets stamp each contact once, not once a
// membership: 200 memberships of 10 contacts ask the clock fewer than 200
// times, and each member's last update comes after its creation.
TEST_F(ImportBounds, OldBookSetsStampEachContactOnce)
{
    // Every set holds all ten records.
    const QByteArray bytes = oldBookWithSets(10, 20, 10);
    KTCMGroupListUtil::makeDefaultSysGroup(&context);
    int reads = 0;
    QDateTime time = QDateTime::fromString(QStringLiteral("2024-05-01T09:00:00Z"), Qt::ISODate);
    vp::Clock::setSource([&] {
        ++reads;
        time = time.addSecs(1);
        return time;
    });
    KTFileConverter converter;
    converter.SetManagedObjectContext(&context);
    const bool read = converter.VarnoToContactInfWithData(bytes);
    vp::Clock::reset();
    ASSERT_TRUE(read) << converter.errorMessage().toStdString();
    ASSERT_EQ(converter.contacts().size(), 10);
    EXPECT_LT(reads, 200) << "clock reads for 200 memberships of 10 contacts";
    for (ContactXMLItem *c : converter.contacts()) {
        EXPECT_EQ(c->groupAndListItems().size(), 20);
        EXPECT_GT(c->lastUpdate(), c->dateOfCreation());
    }
}

// The memberships of an old book's sets are announced in batches: no change
// notice lists every one of 70,000 memberships at once.
TEST_F(ImportBounds, OldBookSetsAreAnnouncedInBatches)
{
    const QByteArray bytes = oldBookWithSets(700, 700, 100);
    qsizetype largest = 0, memberships = 0;
    const auto observer = context.notificationCenter().observe(
        QString::fromLatin1(vp::ManagedObjectContextObjectsDidChangeNotification), &context,
        [&](const vp::Notification &n) {
            qsizetype these = 0;
            for (const QVariant &v : n.userInfo.value(QString::fromLatin1(vp::InsertedObjectsKey)).toList())
                these += dynamic_cast<GroupAndListItem *>(v.value<vp::ManagedObject *>()) != nullptr;
            largest = std::max(largest, these);
            memberships += these;
        });
    KTFileConverter converter;
    converter.SetManagedObjectContext(&context);
    ASSERT_TRUE(converter.VarnoToContactInfWithData(bytes)) << converter.errorMessage().toStdString();
    context.processPendingChanges();
    EXPECT_EQ(memberships, 70000);
    EXPECT_LE(largest, 65536 + 100) << "memberships in one notice";
}

// An old book whose sets name more group memberships than the limit is
// refused before any record is read; at the limit it is read whole. By
// default a book of 20,000 sets of 100 members is refused at once.
TEST_F(ImportBounds, AnOldBookWithTooManyMembershipsIsRefused)
{
    {
        const LimitSetting limit(99, KTCMContactLimit::MaxGroupMembershipCountKey);
        KTFileConverter converter;
        converter.SetManagedObjectContext(&context);
        const QString path = writeFile(QStringLiteral("古い住所録"), oldBookWithSets(10, 10, 10));
        EXPECT_FALSE(converter.VarnoToContactInf(path));
        EXPECT_EQ(converter.errorMessage(), KTCMContactLimit::membershipRefusal(QStringLiteral("古い住所録")));
        EXPECT_TRUE(converter.errorMessage().contains(QStringLiteral("99 件")));
        EXPECT_EQ(contactCount(), 0);
    }
    {
        const LimitSetting limit(100, KTCMContactLimit::MaxGroupMembershipCountKey);
        KTFileConverter converter;
        converter.SetManagedObjectContext(&context);
        ASSERT_TRUE(converter.VarnoToContactInfWithData(oldBookWithSets(10, 10, 10)))
            << converter.errorMessage().toStdString();
        EXPECT_EQ(converter.contacts().size(), 10);
    }
    KTFileConverter converter;
    converter.SetManagedObjectContext(&context);
    EXPECT_FALSE(converter.VarnoToContactInfWithData(oldBookWithSets(20000, 20000, 100)));
    EXPECT_TRUE(converter.errorMessage().contains(QStringLiteral("グループへの登録が多すぎる")))
        << converter.errorMessage().toStdString();
    EXPECT_TRUE(converter.errorMessage().contains(QStringLiteral("200,000 件")));
    EXPECT_EQ(contactCount(), 10);
}

// An index that makes one stored record many contacts is refused before any
// contact is made: record numbers whose offsets are one, and records that run
// into the next. A record number named twice in the display order is still
// read once, and the offsets of a well-formed book pass.
TEST_F(ImportBounds, AnOldBookWhoseIndexSharesRecordsIsRefused)
{
    OldBinaryFixture::File file;
    file.version = 'C';
    for (int i = 0; i < 3; ++i) {
        OldBinaryFixture::Record r;
        r.lastName = QStringLiteral("重田%1").arg(i);
        file.records << r;
    }
    const QList<quint32> own = OldBinaryFixture::recordOffsets(file);
    ASSERT_EQ(own.size(), 3);
    const struct {
        const char *name;
        QList<quint32> table;
        QList<quint32> order;
        int contacts; // -1: refused
    } cases[] = {
        {"well formed", own, {}, 3},
        {"order names one record twice", own, {1, 2, 1, 3}, 3},
        {"two numbers, one offset", {own[0], own[0], own[2]}, {}, -1},
        {"every number at one offset", {own[1], own[1], own[1]}, {}, -1},
        {"a record starting inside the one before", {own[0], own[0] + 12, own[2]}, {}, -1},
        {"the first record running into the second", {own[0], own[1] - 1, own[2]}, {}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        vp::ManagedObjectContext ctx(KTCMContactListMigrationManager::latestManagedObjectModel());
        KTCMGroupListUtil::makeDefaultSysGroup(&ctx);
        const qsizetype groupsBefore = ctx.fetch(GroupInfItem::entityName()).size();
        OldBinaryFixture::File crafted = file;
        crafted.offsetTable = c.table;
        crafted.order = c.order;
        KTFileConverter converter;
        converter.SetManagedObjectContext(&ctx);
        const bool read = converter.VarnoToContactInfWithData(OldBinaryFixture::write(crafted));
        if (c.contacts < 0) {
            EXPECT_FALSE(read);
            EXPECT_TRUE(converter.errorMessage().contains(QStringLiteral("索引が壊れています")))
                << converter.errorMessage().toStdString();
            EXPECT_TRUE(converter.contacts().isEmpty());
            EXPECT_EQ(ctx.fetch(ContactXMLItem::entityName()).size(), 0);
            EXPECT_EQ(ctx.fetch(GroupInfItem::entityName()).size(), groupsBefore);
        } else {
            EXPECT_TRUE(read) << converter.errorMessage().toStdString();
            EXPECT_EQ(ctx.fetch(ContactXMLItem::entityName()).size(), c.contacts);
        }
    }
}

// The attack's own shape, scaled down: an index of 20,000 record numbers
// that all point at one record is refused with nothing made.
TEST_F(ImportBounds, AnIndexOfManyNumbersForOneRecordMakesNothing)
{
    OldBinaryFixture::File file;
    file.version = 'C';
    OldBinaryFixture::Record r;
    r.lastName = QStringLiteral("一人");
    file.records << r;
    const quint32 only = OldBinaryFixture::recordOffsets(file).first();
    file.offsetTable = QList<quint32>(20000, only);
    for (quint32 v = 1; v <= 20000; ++v)
        file.order << v;
    KTFileConverter converter;
    converter.SetManagedObjectContext(&context);
    EXPECT_FALSE(converter.VarnoToContactInfWithData(OldBinaryFixture::write(file)));
    EXPECT_FALSE(converter.errorMessage().isEmpty());
    EXPECT_EQ(contactCount(), 0);
}

// The tags an old book would add, from its sets and from its records' group
// names, may not take the book past its number of groups: at the limit the
// book reads whole, one group more and it is refused with nothing made.
// Names the book has a tag of already add none; sets whose members all fail
// to read add none. By default a book of 20,000 one-member sets is refused.
TEST_F(ImportBounds, AnOldBookPastTheGroupLimitIsRefused)
{
    // Ten records, three of them naming the group "友人" and one "同僚"; four sets.
    OldBinaryFixture::File file;
    file.version = 'C';
    for (int i = 0; i < 10; ++i) {
        OldBinaryFixture::Record r;
        r.lastName = QStringLiteral("組田%1").arg(i);
        r.groupName = i < 3 ? QStringLiteral("友人") : i == 3 ? QStringLiteral("同僚") : QString();
        file.records << r;
    }
    for (int g = 0; g < 4; ++g)
        file.sets << OldBinaryFixture::Set{QStringLiteral("セット%1").arg(g), {quint32(g + 1)}};
    // A set of record numbers no record has makes no tag.
    file.sets << OldBinaryFixture::Set{QStringLiteral("空"), {99}};
    const QByteArray bytes = OldBinaryFixture::write(file);

    // A book with the three system groups and a tag "同僚": the file adds
    // "友人" and the four sets, five groups, nine in all.
    auto book = [](vp::ManagedObjectContext &ctx) {
        KTCMGroupListUtil::makeDefaultSysGroup(&ctx);
        KTCMGroupListUtil::newUserGroup(&ctx)->setGroupName(QStringLiteral("同僚"));
    };
    const struct {
        qint64 limit;
        bool read;
    } cases[] = {{9, true}, {8, false}, {4, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit);
        const LimitSetting limit(c.limit, KTCMGroupLimit::MaxGroupCountKey);
        vp::ManagedObjectContext ctx(KTCMContactListMigrationManager::latestManagedObjectModel());
        book(ctx);
        ASSERT_EQ(ctx.fetch(GroupInfItem::entityName()).size(), 4);
        KTFileConverter converter;
        converter.SetManagedObjectContext(&ctx);
        const QString path = writeFile(QStringLiteral("組の多い住所録"), bytes);
        EXPECT_EQ(converter.VarnoToContactInf(path), c.read) << converter.errorMessage().toStdString();
        if (c.read) {
            EXPECT_EQ(ctx.fetch(GroupInfItem::entityName()).size(), 9);
            EXPECT_EQ(ctx.fetch(ContactXMLItem::entityName()).size(), 10);
        } else {
            EXPECT_EQ(converter.errorMessage(), KTCMGroupLimit::fileRefusal(QStringLiteral("組の多い住所録")));
            EXPECT_TRUE(converter.errorMessage().contains(QStringLiteral("%1 個").arg(c.limit)))
                << converter.errorMessage().toStdString();
            EXPECT_EQ(ctx.fetch(GroupInfItem::entityName()).size(), 4);
            EXPECT_EQ(ctx.fetch(ContactXMLItem::entityName()).size(), 0);
            EXPECT_TRUE(converter.contacts().isEmpty());
        }
    }

    // The default limit against the attack's shape: many one-member sets.
    KTFileConverter converter;
    converter.SetManagedObjectContext(&context);
    EXPECT_FALSE(converter.VarnoToContactInfWithData(oldBookWithSets(10, 20000, 1)));
    EXPECT_TRUE(converter.errorMessage().contains(QStringLiteral("グループが多すぎる")))
        << converter.errorMessage().toStdString();
    EXPECT_TRUE(converter.errorMessage().contains(QStringLiteral("10,000 個")));
    EXPECT_EQ(contactCount(), 0);
    EXPECT_EQ(context.fetch(GroupInfItem::entityName()).size(), 0);
}

// An old book with more records than the book may take is refused before
// its records are read.
TEST_F(ImportBounds, AnOldBookOverTheLimitIsRefused)
{
    const LimitSetting limit(3);
    OldBinaryFixture::File file;
    file.version = 'C';
    for (int i = 0; i < 4; ++i) {
        OldBinaryFixture::Record r;
        r.lastName = QStringLiteral("古川%1").arg(i);
        file.records << r;
    }
    KTFileConverter converter;
    converter.SetManagedObjectContext(&context);
    const QString path = writeFile(QStringLiteral("古い住所録"), OldBinaryFixture::write(file));
    EXPECT_FALSE(converter.VarnoToContactInf(path));
    EXPECT_EQ(converter.errorMessage(), KTCMContactLimit::refusal(QStringLiteral("古い住所録"), 0));
    EXPECT_EQ(contactCount(), 0);
    file.records.removeLast();
    EXPECT_TRUE(converter.VarnoToContactInfWithData(OldBinaryFixture::write(file)));
    EXPECT_EQ(contactCount(), 3);
}

// Every cut of every vCard text gives the cards (or the fault, with its line)
// of the whole text: folded lines, quoted-printable soft breaks, base64 lines
// without indent, CR LF cut between its two characters and lone CRs.
TEST(IncrementalVCard, EveryCutGivesTheCardsOfTheWholeText)
{
    const QStringList texts = {
        u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;太郎;;;\r\nNOTE:折り\r\n 返し\r\nEND:VCARD\r\n"_qs,
        u"BEGIN:VCARD\rVERSION:2.1\rN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=B1=B1=\r=E7=94=B0;\rEND:VCARD"_qs,
        u"BEGIN:VCARD\nPHOTO;ENCODING=BASE64;TYPE=JPEG:AAAA\nBBBB\n\nEND:VCARD\n\nBEGIN:VCARD\nitem1.TEL;HOME:1\nEND:VCARD\n"_qs,
        u"BEGIN:VCARD\r\nN:a\r\nBEGIN:VCARD\r\n"_qs,   // a card begun inside another
        u"BEGIN:VCARD\r\nN:a\r\n"_qs,                  // never ended
        u"BEGIN:VCARD\r\nno colon\r\nEND:VCARD\r\n"_qs,
        u"\r\n\r\n"_qs,                                // no card
        // A quoted colon in the head, then soft breaks of its value.
        u"BEGIN:VCARD\r\nNOTE;X=\"a:b\";ENCODING=QUOTED-PRINTABLE:=E5=B1=\r\n=B1=\r\n\r\nEND:VCARD\r\n"_qs,
        // A head that never ends, continued line after line.
        u"BEGIN:VCARD\r\nNOTE;X=\"x"_qs + QString(u"\r\n =\r\n\t="_qs).repeated(20) + u"\r\nEND:VCARD\r\n"_qs,
    };
    for (const QString &text : texts) {
        const auto whole = KTVCardParser::parse(text);
        const QString expected = whole.ok() ? cardsText(*whole) : whole.error().localizedDescription();
        for (qsizetype cut = 0; cut <= text.size(); ++cut)
            EXPECT_EQ(parsedInTwo(text, cut).toStdString(), expected.toStdString()) << text.toStdString() << " cut at " << cut;
    }
}

// A vCard or XML address file read in pieces of a few bytes (cut inside
// lines, tags and characters' neighbours) gives the contacts of the whole
// text read at once.
TEST_F(ImportBounds, VCardAndXMLFilesReadInSmallPiecesImportAsTheWhole)
{
    QByteArray vcard, xml = xmlHead;
    for (int i = 0; i < 5; ++i) {
        vcard += vCardBlock(i);
        xml += xmlBlock(i);
    }
    xml += xmlTail;
    const QString vcardPath = writeFile(QStringLiteral("in.vcf"), vcard);
    const QString xmlPath = writeFile(QStringLiteral("in.xml"), xml);

    const auto cards = KTVCardParser::parse(QString::fromUtf8(vcard));
    ASSERT_TRUE(cards.ok());
    int n = 0;
    const QStringList vcardExpected = nameList(KTVCardConverter::contactsFromCards(
        *cards, [&] { return KTCMContactDefaults::newRecord(&context, n++); }));
    context.rollback();
    KTContactXML reader;
    reader.setManagedObjectContext(&context);
    QList<ContactXMLItem *> whole;
    QString message;
    ASSERT_TRUE(reader.importFromContactXML(xml, &whole, &message)) << message.toStdString();
    const QStringList xmlExpected = nameList(whole);
    ASSERT_EQ(xmlExpected.size(), 5);
    context.rollback();

    for (qint64 piece : {1, 7, 64, 1 << 20}) {
        KTVCardImport::Options options;
        options.pieceBytes = piece;
        QString version;
        const KTCSVImportResult v = KTVCardImport::importFile(&context, vcardPath, vp::Encoding::Automatic, options,
                                                              nullptr, &version);
        EXPECT_TRUE(v.error.isEmpty()) << v.error.toStdString();
        EXPECT_EQ(nameList(v.contacts), vcardExpected) << "pieces of " << piece;
        EXPECT_EQ(version, QStringLiteral("3.0"));
        context.rollback();
        const KTCSVImportResult x = reader.importFromContactXMLFile(xmlPath, {}, piece);
        EXPECT_TRUE(x.error.isEmpty()) << x.error.toStdString();
        EXPECT_EQ(nameList(x.contacts), xmlExpected) << "pieces of " << piece;
        context.rollback();
    }
}

// For both formats: up to the limit the file imports, one contact more and it
// is refused with the limit's message; a fault at the end of thousands of
// good contacts adds nothing; the handler hears every batch and can stop.
TEST_F(ImportBounds, VCardAndXMLFilesKeepTheLimitFaultsAndProgressOfCSV)
{
    enum Format { VCard, XML };
    auto fileOf = [](Format format, int count, const QByteArray &end) {
        QByteArray bytes = format == XML ? xmlHead : QByteArray();
        for (int i = 0; i < count; ++i)
            bytes += format == XML ? xmlBlock(i) : vCardBlock(i);
        return bytes + end;
    };
    auto import = [&](Format format, const QString &path, const KTImportProgressHandler &progress = {}) {
        if (format == VCard) {
            KTVCardImport::Options options;
            options.progress = progress;
            options.pieceBytes = 4096;
            return KTVCardImport::importFile(&context, path, vp::Encoding::UTF8, options);
        }
        KTContactXML xml;
        xml.setManagedObjectContext(&context);
        return xml.importFromContactXMLFile(path, progress, 4096);
    };
    for (Format format : {VCard, XML}) {
        const char *name = format == VCard ? "vCard" : "XML";
        const QByteArray end = format == XML ? xmlTail : QByteArray();
        {
            const LimitSetting limit(5);
            KTCMContactDefaults::newRecord(&context, 0);
            for (int count : {5, 4}) {
                const QString path = writeFile(QStringLiteral("limit"), fileOf(format, count, end));
                const KTCSVImportResult result = import(format, path);
                if (count == 5) {
                    EXPECT_EQ(result.error, KTCMContactLimit::refusal(QStringLiteral("limit"), 1)) << name;
                    EXPECT_EQ(contactCount(), 1) << name;
                } else {
                    EXPECT_TRUE(result.error.isEmpty()) << name << result.error.toStdString();
                    EXPECT_EQ(contactCount(), 5) << name;
                }
            }
            context.rollback();
        }
        const QByteArray brokenEnd = format == XML ? QByteArray("<ContactXMLItem>") : QByteArray("BEGIN:VCARD\r\nN:x\r\n");
        const QString broken = writeFile(QStringLiteral("broken"), fileOf(format, 3000, brokenEnd));
        const KTCSVImportResult refused = import(format, broken);
        EXPECT_FALSE(refused.error.isEmpty()) << name;
        EXPECT_TRUE(refused.contacts.isEmpty()) << name;
        EXPECT_EQ(contactCount(), 0) << name;

        const QString many = writeFile(QStringLiteral("many"), fileOf(format, 2500, end));
        QList<QPair<qint64, qint64>> heard;
        KTCSVImportResult result = import(format, many, [&](qint64 done, qint64 total) {
            heard.append({done, total});
            return true;
        });
        EXPECT_FALSE(result.cancelled) << name;
        EXPECT_EQ(heard, (QList<QPair<qint64, qint64>>{{1000, 2500}, {2000, 2500}, {2500, 2500}})) << name;
        context.rollback();
        result = import(format, many, [](qint64 done, qint64) { return done < 2000; });
        EXPECT_TRUE(result.cancelled) << name;
        EXPECT_TRUE(result.error.isEmpty()) << name;
        EXPECT_EQ(result.contacts.size(), 2000) << name;
        context.rollback();
    }
}

// Files of hundreds of thousands of contacts (about 40 MB each) are read
// piece by piece and refused at the limit: a few megabytes, not the file's
// text and every card or element of it at once.
TEST_F(ImportBounds, LargeVCardAndXMLFilesAreRefusedWithBoundedMemory)
{
    const QString vcardPath = dir.filePath(QStringLiteral("many.vcf"));
    writeGenerated(vcardPath, {}, 400000, vCardBlock, {});
    const QString xmlPath = dir.filePath(QStringLiteral("many.xml"));
    writeGenerated(xmlPath, xmlHead, 300000, xmlBlock, xmlTail);
    const struct {
        QString path;
        std::function<KTCSVImportResult()> import;
    } files[] = {
        {vcardPath, [&] { return KTVCardImport::importFile(&context, vcardPath, vp::Encoding::UTF8); }},
        {xmlPath,
         [&] {
             KTContactXML xml;
             xml.setManagedObjectContext(&context);
             return xml.importFromContactXMLFile(xmlPath);
         }},
    };
    for (const auto &file : files) {
        const bool reset = resetPeakResident();
        const qint64 before = peakResidentKB();
        const KTCSVImportResult result = file.import();
        EXPECT_EQ(result.error, KTCMContactLimit::refusal(QFileInfo(file.path).fileName(), 0));
        EXPECT_EQ(contactCount(), 0);
        if (!memoryIsMeasurable || !reset || before < 0)
            continue; // the refusal is checked; the process's memory says nothing here
        EXPECT_LT(peakResidentKB() - before, 64 * 1024) << file.path.toStdString() << ": kB more at the peak";
    }
}

namespace {

// Every object of the book as text: per entity, each object's attribute
// values and the attribute values of the objects its to-one relationships
// name, sorted, so that two books compare whatever their objects' order.
QStringList bookText(vp::ManagedObjectContext *context)
{
    QStringList out;
    for (const auto &entity : context->model().entities()) {
        if (entity->isAbstract())
            continue;
        for (const vp::ManagedObject *o : context->fetch(entity->name())) {
            if (o->entity() != entity.get())
                continue;
            QStringList values{entity->name()};
            for (const auto &a : entity->attributes())
                values << a.name + u'=' + o->valueForKey(a.name).toString();
            for (const auto &r : entity->relationships())
                if (!r.toMany) {
                    const vp::ManagedObject *t = o->toOne(r.name);
                    values << r.name + u'>' + (t ? t->entity()->name() : QString());
                    if (t)
                        for (const auto &a : t->entity()->attributes())
                            values << t->valueForKey(a.name).toString();
                } else {
                    values << r.name + u'#' + QString::number(o->countOfMany(r.name));
                }
            out << values.join(u'|');
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

QByteArray csvBlock(int i)
{
    return "山田" + QByteArray::number(i) + ",太郎,03-1234-5678,100-0001,東京都千代田区" + QByteArray::number(i) + "\r\n";
}

} // namespace

// Tens of thousands of contacts from a CSV, vCard or XML file go into a new
// book and out to its file with a bounded cost per contact (the XML file's
// contacts with their empty greeting entries), and the book read back from
// the file is the book that was imported.
TEST(LargeImports, BooksOfManyContactsStayWithinTheirMemoryAndReadBackAsImported)
{
    QTemporaryDir dir;
    // Where memory cannot be measured only the reread is checked, on fewer
    // contacts, as every step there runs many times slower.
    constexpr int Contacts = memoryIsMeasurable ? 8000 : 800;
    enum Format { CSV, VCard, XML };
    const struct {
        Format format;
        const char *name;
        qint64 kBPerContact; // the peak growth allowed, file read and book saved
    } cases[] = {{CSV, "csv", 10}, {VCard, "vcf", 10}, {XML, "xml", 20}};
    for (const auto &c : cases) {
        const QString file = dir.filePath(QStringLiteral("many.") + QLatin1String(c.name));
        if (c.format == CSV)
            writeGenerated(file, "姓,名,自宅電話,自宅郵便番号,自宅住所1\r\n", Contacts, csvBlock, {});
        else if (c.format == VCard)
            writeGenerated(file, {}, Contacts, vCardBlock, {});
        else
            writeGenerated(file, xmlHead, Contacts, xmlBlock, xmlTail);
        const QString bookPath = dir.filePath(QStringLiteral("book-") + QLatin1String(c.name) + u".vrb29"_qs);
        QStringList imported;
        qint64 growth = -1;
        {
            KTCMAddressBook book;
            book.makeEmpty();
            book.setupAfterLoad();
            vp::ManagedObjectContext *context = book.managedObjectContext();
            // What the earlier formats freed goes back first, so that each
            // format's peak counts its own memory.
            malloc_trim(0);
            const bool reset = resetPeakResident();
            const qint64 before = peakResidentKB();
            KTCSVImportResult result;
            book.undoManager()->performWithoutUndoRegistration([&] {
                if (c.format == CSV) {
                    KTCSV csv;
                    csv.setManagedObjectContext(context);
                    csv.setDelimiterStr(QStringLiteral(","));
                    csv.setEnableItemNames(true);
                    KTCSV::Assignment assignment = {{QStringLiteral("lastName"), {1}},
                                                    {QStringLiteral("firstName"), {2}},
                                                    {QStringLiteral("homePhoneItems"), {3}},
                                                    {QStringLiteral("homePostCode"), {4}},
                                                    {QStringLiteral("homeAddressLine1"), {5}}};
                    result = csv.importFromCSVFile(file, vp::Encoding::UTF8, assignment);
                } else if (c.format == VCard) {
                    result = KTVCardImport::importFile(context, file, vp::Encoding::UTF8);
                } else {
                    KTContactXML xml;
                    xml.setManagedObjectContext(context);
                    result = xml.importFromContactXMLFile(file);
                }
            });
            ASSERT_TRUE(result.error.isEmpty()) << c.name << ": " << result.error.toStdString();
            ASSERT_EQ(result.contacts.size(), Contacts) << c.name;
            vp::Error error;
            ASSERT_TRUE(book.save(KTCMAddressBook::SaveOperation::SaveAs, bookPath, &error))
                << c.name << ": " << error.localizedDescription().toStdString();
            if (reset && before >= 0 && memoryIsMeasurable)
                growth = peakResidentKB() - before;
            imported = bookText(context);
        }
        KTCMAddressBook reread;
        vp::Error error;
        ASSERT_TRUE(reread.readFromFile(bookPath, QStringLiteral("VarnoPellik 住所録"), &error))
            << c.name << ": " << error.localizedDescription().toStdString();
        const QStringList read = bookText(reread.managedObjectContext());
        ASSERT_GT(imported.size(), Contacts) << c.name;
        EXPECT_EQ(read.size(), imported.size()) << c.name;
        EXPECT_TRUE(read == imported) << c.name << ": the book read back differs from the one imported";
        if (growth >= 0) {
            std::printf("%s: %lld kB at the peak, %lld bytes a contact\n", c.name, (long long)growth,
                        (long long)(growth * 1024 / Contacts));
            EXPECT_LT(growth, c.kBPerContact * Contacts) << c.name << ": kB more at the peak";
        }
    }
}
