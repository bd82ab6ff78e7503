// Contact import and export: a 50,000-record Shift_JIS CSV of about 10 MB
// read into new contacts (with and without an undo manager) beside a plain
// split and decode of the same file; 10,000 contacts written as CSV, tab
// text, vCard 2.1 and 3.0 and the XML address format; the XML format read
// back, from bytes and from a file read piece by piece; a 10,000-contact
// vCard file read piece by piece; 5,000 records of an old binary book of two
// layouts; the length check over 20,000 contacts; and the refusal of a line
// that never ends, 2 GB of a sparse file, by a CSV import and by a read held
// only by the whole-file read cap.
#include "BenchResources.h"
#include "../tools/addressbook-fixtures/AddressBookFixture.h"
#include "../tests/Classes/Exchange/OldBinaryFixture.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMUndoManager.h"
#include "Classes/Exchange/KTCMCSVFiles.h"
#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTCSVItemKeys.h"
#include "Classes/Exchange/KTCSVSplitter.h"
#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Exchange/KTConvertedLengthChecker.h"
#include "Classes/Exchange/KTFileConverter.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "Classes/Exchange/KTVCardImport.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/TextEncoding.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

std::unique_ptr<vp::ManagedObjectContext> newContext()
{
    setUpResources();
    return std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
}

// A context of n generated contacts, made once per size.
vp::ManagedObjectContext &book(int n)
{
    static std::map<int, std::unique_ptr<vp::ManagedObjectContext>> books;
    auto &c = books[n];
    if (!c) {
        c = newContext();
        AddressBookFixture::Options o;
        o.contacts = n;
        AddressBookFixture::fill(*c, o);
    }
    return *c;
}

// The CSV file: a title record, then 50,000 records of names, readings, an
// address, a phone, an e-mail address and a memo, in Shift_JIS with CR LF.
const QString &csvPath()
{
    static const QString path = [] {
        QString text = QStringLiteral("姓,名,姓かな,名かな,自宅〒,自宅住所1,自宅住所2,自宅電話,自宅E-mail,会社名,メモ1\r\n");
        for (int i = 0; i < 50000; ++i)
            text += QStringLiteral("山田%1,太郎,やまだ,たろう,100-%2,東京都千代田区千代田,一丁目%1番地 グランドハイツ%2号室,"
                                   "03-1234-%2,taro%1@example.jp,\"株式会社 山田商店, 本社\",いつもお世話になっております\r\n")
                        .arg(i)
                        .arg(i % 10000, 4, 10, QLatin1Char('0'));
        const QString p = workDir().filePath(QStringLiteral("book.csv"));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(vp::TextEncoding::encode(text, vp::Encoding::ShiftJIS));
        return p;
    }();
    return path;
}

void BM_CSVImportShiftJIS(benchmark::State &state)
{
    const QString path = csvPath();
    for (auto _ : state) {
        state.PauseTiming();
        auto context = newContext();
        state.ResumeTiming();
        QString text, message;
        vp::Encoding used = vp::Encoding::Automatic;
        if (!KTCMCSVFiles::readText(path, vp::Encoding::Automatic, &text, &used, &message))
            state.SkipWithError("the CSV file does not read");
        const KTCSVSplitResult split = KTCSVSplitter::split(text.left(text.indexOf(u'\n') + 1), u',');
        KTCSV csv;
        csv.setManagedObjectContext(context.get());
        csv.setDelimiterStr(QStringLiteral(","));
        csv.setEnableItemNames(true);
        const KTCSVImportResult result = csv.importFromCSV2(text, KTCSV::assignmentFromTitles(split.records.value(0)));
        if (result.contacts.size() != 50000)
            state.SkipWithError("not every record became a contact");
        benchmark::DoNotOptimize(result.contacts.size());
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_CSVImportShiftJIS)->Unit(benchmark::kMillisecond)->Iterations(2);

// The floor: the file decoded as Shift_JIS and cut at line ends and commas.
void BM_CSVPlainSplitAndDecode(benchmark::State &state)
{
    const QString path = csvPath();
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("no file");
        const QString text = vp::TextEncoding::decode(f.readAll(), vp::Encoding::ShiftJIS);
        qsizetype fields = 0;
        for (QStringView line : QStringView(text).split(u'\n'))
            fields += line.split(u',').size();
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(BM_CSVPlainSplitAndDecode)->Unit(benchmark::kMillisecond);

void BM_Export10000(benchmark::State &state)
{
    vp::ManagedObjectContext &context = book(10000);
    QList<const ContactXMLItem *> contacts;
    for (vp::ManagedObject *o : context.fetch(ContactXMLItem::entityName()))
        contacts << static_cast<const ContactXMLItem *>(o);
    const int format = int(state.range(0));
    static const char *const names[] = {"csv", "tsv", "vcard21", "vcard30", "xml"};
    state.SetLabel(names[format]);
    qsizetype bytes = 0;
    for (auto _ : state) {
        QString text;
        if (format <= 1) {
            KTCSV csv;
            csv.setManagedObjectContext(&context);
            csv.setDelimiterStr(format == 0 ? QStringLiteral(",") : QStringLiteral("\t"));
            csv.setReturnCodeStr(QStringLiteral("\r\n"));
            csv.setEnableItemNames(true);
            csv.setEnableQuote(true);
            text = csv.exportToCSV(KTCSVItemKeys::all());
        } else if (format <= 3) {
            text = KTVCardConverter::textFromContacts(contacts,
                                                      format == 2 ? KTVCardParser::Version::V21 : KTVCardParser::Version::V30,
                                                      QStringLiteral("\r\n"), vp::Encoding::UTF8);
        } else {
            KTContactXML xml;
            xml.setManagedObjectContext(&context);
            text = xml.exportToContactXML();
        }
        bytes = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["kchars"] = double(bytes) / 1e3;
}
BENCHMARK(BM_Export10000)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_XMLImport10000(benchmark::State &state)
{
    KTContactXML writer;
    writer.setManagedObjectContext(&book(10000));
    const QByteArray bytes = writer.exportToContactXML().toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        auto context = newContext();
        state.ResumeTiming();
        KTContactXML xml;
        xml.setManagedObjectContext(context.get());
        QList<ContactXMLItem *> made;
        QString message;
        if (!xml.importFromContactXML(bytes, &made, &message) || made.size() != 10000)
            state.SkipWithError("the XML document does not read back");
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_XMLImport10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10,000 generated contacts written as a file (vCard 3.0 or the XML address
// format) and read back into a new book piece by piece, as the window and
// book-exchange read files.
void BM_FileImportStreamed10000(benchmark::State &state)
{
    const bool xml = state.range(0) == 1;
    state.SetLabel(xml ? "xml" : "vcard");
    QList<const ContactXMLItem *> contacts;
    for (vp::ManagedObject *o : book(10000).fetch(ContactXMLItem::entityName()))
        contacts << static_cast<const ContactXMLItem *>(o);
    const QString path = workDir().filePath(xml ? QStringLiteral("book.xml") : QStringLiteral("book.vcf"));
    {
        QString text;
        if (xml) {
            KTContactXML writer;
            writer.setManagedObjectContext(&book(10000));
            text = writer.exportToContactXML();
        } else {
            text = KTVCardConverter::textFromContacts(contacts);
        }
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
            state.SkipWithError("the file cannot be written");
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto context = newContext();
        state.ResumeTiming();
        KTCSVImportResult result;
        if (xml) {
            KTContactXML reader;
            reader.setManagedObjectContext(context.get());
            result = reader.importFromContactXMLFile(path);
        } else {
            result = KTVCardImport::importFile(context.get(), path, vp::Encoding::UTF8);
        }
        if (result.contacts.size() != contacts.size())
            state.SkipWithError("the file does not read back");
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_FileImportStreamed10000)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10,000 contacts of a CSV, vCard or XML file imported into a new book (its
// greeting entries made for the XML file's contacts) and the book saved as a
// new file, as book-exchange does: contacts a second through the whole path.
void BM_BookImportAndSave10000(benchmark::State &state)
{
    constexpr int n = 10000;
    const int format = int(state.range(0));
    const char *names[] = {"csv", "vcf", "xml"};
    state.SetLabel(names[format]);
    setUpResources();
    const QString path = workDir().filePath(QStringLiteral("import.") + QLatin1String(names[format]));
    {
        QByteArray bytes = format == 0 ? QByteArray("姓,名,自宅電話,自宅住所1\r\n")
                           : format == 2 ? QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ContactXML "
                                                      "xmlns=\"http://www.xmlns.org/2002/ContactXML\" version=\"1.1\">\n")
                                         : QByteArray();
        for (int i = 0; i < n; ++i) {
            const QByteArray number = QByteArray::number(i);
            if (format == 0)
                bytes += "山田" + number + ",太郎,03-1234-5678,東京都千代田区" + number + "\r\n";
            else if (format == 1)
                bytes += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田" + number + ";太郎;;;\r\nTEL;TYPE=HOME:03-1234-5678\r\nEND:VCARD\r\n";
            else
                bytes += "<ContactXMLItem><PersonName><PersonNameItem><LastName pronunciation=\"やまだ\">山田" + number
                         + "</LastName><FirstName>太郎</FirstName></PersonNameItem></PersonName></ContactXMLItem>\n";
        }
        if (format == 2)
            bytes += "</ContactXML>\n";
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) < 0)
            state.SkipWithError("the file cannot be written");
    }
    int round = 0;
    for (auto _ : state) {
        KTCMAddressBook book;
        book.makeEmpty();
        book.setupAfterLoad();
        vp::ManagedObjectContext *context = book.managedObjectContext();
        KTCSVImportResult result;
        book.undoManager()->performWithoutUndoRegistration([&] {
            if (format == 0) {
                KTCSV csv;
                csv.setManagedObjectContext(context);
                csv.setDelimiterStr(QStringLiteral(","));
                csv.setEnableItemNames(true);
                result = csv.importFromCSVFile(path, vp::Encoding::UTF8,
                                               {{QStringLiteral("lastName"), {1}},
                                                {QStringLiteral("firstName"), {2}},
                                                {QStringLiteral("homePhoneItems"), {3}},
                                                {QStringLiteral("homeAddressLine1"), {4}}});
            } else if (format == 1) {
                result = KTVCardImport::importFile(context, path, vp::Encoding::UTF8);
            } else {
                KTContactXML xml;
                xml.setManagedObjectContext(context);
                result = xml.importFromContactXMLFile(path);
            }
        });
        vp::Error error;
        if (result.contacts.size() != n
            || !book.save(KTCMAddressBook::SaveOperation::SaveAs,
                          workDir().filePath(QStringLiteral("import-%1.vrb29").arg(++round)), &error))
            state.SkipWithError("the file does not import and save");
    }
    state.counters["contacts/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BookImportAndSave10000)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);

// Reads the old book into a new context per iteration; it must give n contacts.
void readOldBook(benchmark::State &state, const QByteArray &bytes, qsizetype n)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto context = newContext();
        state.ResumeTiming();
        KTFileConverter converter;
        converter.SetManagedObjectContext(context.get());
        if (!converter.VarnoToContactInfWithData(bytes) || converter.contacts().size() != n)
            state.SkipWithError("the old book does not read");
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
    }
}

// 5,000 records of an old binary book, in the layout of version A (the last
// classic one) or C (the newest).
void BM_OldBinaryImport5000(benchmark::State &state)
{
    const char version = state.range(0) == 0 ? 'A' : 'C';
    state.SetLabel(std::string("version ") + version);
    OldBinaryFixture::File file;
    file.version = version;
    file.historyYear = 2020;
    for (int i = 0; i < 5000; ++i) {
        OldBinaryFixture::Record r;
        r.fullName = QStringLiteral("山田　太郎%1").arg(i), r.fullNamePron = QStringLiteral("やまだ　たろう");
        r.lastName = QStringLiteral("山田%1").arg(i), r.firstName = QStringLiteral("太郎");
        r.jointText = QStringLiteral("花子¥様/次郎¥君#1");
        r.joints = {{QStringLiteral("花子"), QStringLiteral("様"), 1, 1990, 4, 1}};
        r.home.postCode = QStringLiteral("100-0001"), r.home.line1 = QStringLiteral("東京都千代田区千代田");
        r.home.line2 = QStringLiteral("一丁目%1番地").arg(i);
        r.home.phone = QStringLiteral("03-1234-5678"), r.home.email = QStringLiteral("taro@example.jp");
        r.home.comm = {{1, QStringLiteral("03-1234-5678")}, {7, QStringLiteral("taro@example.jp")}};
        r.organization = QStringLiteral("山田商店"), r.memo[0] = QStringLiteral("メモ");
        r.groupName = i % 2 ? QStringLiteral("友人") : QStringLiteral("仕事");
        r.cells[1][0][0][0] = 2;
        r.greetingMemo[8] = QStringLiteral("済");
        file.records << r;
    }
    file.sets = {{QStringLiteral("年賀"), {1, 2, 3, 4, 5}}};
    readOldBook(state, OldBinaryFixture::write(file), 5000);
}
BENCHMARK(BM_OldBinaryImport5000)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

// An old book of n records and n sets of 100 members each: n tags placed in
// the sidebar in one pass.
void BM_OldBinaryGroups(benchmark::State &state)
{
    const int n = int(state.range(0));
    OldBinaryFixture::File file;
    file.version = 'C';
    for (int i = 0; i < n; ++i) {
        OldBinaryFixture::Record r;
        r.lastName = QStringLiteral("山田%1").arg(i), r.firstName = QStringLiteral("太郎");
        file.records << r;
    }
    for (int g = 0; g < n; ++g) {
        OldBinaryFixture::Set set{QStringLiteral("グループ%1").arg(g), {}};
        for (int m = 0; m < 100; ++m)
            set.members << quint32((g + m) % n + 1);
        file.sets << set;
    }
    readOldBook(state, OldBinaryFixture::write(file), n);
}
// 2,000 sets of 100 are the most memberships an old book may bring in.
BENCHMARK(BM_OldBinaryGroups)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The 50,000-record CSV file read piece by piece into new contacts.
// Argument 1: into a context with an undo manager and an open group, as the
// window imports (the new contacts' values keep no undo steps of their own).
void BM_CSVFileImportStreamed(benchmark::State &state)
{
    const QString path = csvPath();
    KTCSV::Assignment assignment;
    for (auto _ : state) {
        state.PauseTiming();
        auto context = newContext();
        vp::UndoManager undo;
        if (state.range(0) == 1) {
            context->setUndoManager(&undo);
            undo.beginUndoGrouping();
        }
        state.ResumeTiming();
        KTCSV csv;
        csv.setManagedObjectContext(context.get());
        csv.setDelimiterStr(QStringLiteral(","));
        csv.setEnableItemNames(true);
        if (assignment.isEmpty())
            assignment = KTCSV::assignmentFromTitles(QStringList{QStringLiteral("姓"), QStringLiteral("名")});
        const KTCSVImportResult result = csv.importFromCSVFile(path, vp::Encoding::ShiftJIS, assignment);
        if (result.contacts.size() != 50000)
            state.SkipWithError("the file does not import");
        state.PauseTiming();
        if (state.range(0) == 1)
            undo.endUndoGrouping();
        context.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CSVFileImportStreamed)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CheckLength20000(benchmark::State &state)
{
    vp::ManagedObjectContext &context = book(20000);
    for (auto _ : state)
        benchmark::DoNotOptimize(KTConvertedLengthChecker::checkLength(&context).size());
}
BENCHMARK(BM_CheckLength20000)->Unit(benchmark::kMillisecond);

// A quoted field opened and never closed, its line never ended: the import
// (0) refuses it at the longest line a record may take, a plain read (1) at
// the read cap, each searching only the new block for a line end.
void BM_EndlessLineRefused(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("endless.csv"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write("姓,名\r\n山田,\"") < 0 || !f.resize(qint64(2) << 30)) {
            state.SkipWithError("the sparse file cannot be made");
            return;
        }
    }
    const KTCSV::Assignment assignment{{QStringLiteral("lastName"), {1}}, {QStringLiteral("firstName"), {2}}};
    for (auto _ : state) {
        QString message;
        if (state.range(0) == 0) {
            auto context = newContext();
            KTCSV csv;
            csv.setManagedObjectContext(context.get());
            csv.setDelimiterStr(QStringLiteral(","));
            csv.setEnableItemNames(true);
            message = csv.importFromCSVFile(path, vp::Encoding::UTF8, assignment).error;
        } else {
            KTCMCSVFiles::readTextPieces(
                path, vp::Encoding::UTF8, [](QStringView) { return true; }, nullptr, &message);
        }
        if (message.isEmpty())
            state.SkipWithError("the line was not refused");
    }
}
BENCHMARK(BM_EndlessLineRefused)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
