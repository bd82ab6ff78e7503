// book-exchange import FILE BOOK.vrb29 [--format csv|tsv|vcard|xml|old] [--encoding NAME]
// book-exchange export BOOK FILE --format csv|tsv|vcard21|vcard30|xml [--encoding NAME]
//
// Import adds the records of a CSV or tab-text file (its columns assigned as the
// import panel assigns them: by their titles, then by what they hold), the cards of a vCard file or the contacts of an XML address
// format file or the records of an address book of the earlier binary
// releases (recognised by their signature) to the book (a new book when it
// does not exist yet). Export writes every item of every contact with a title
// record, or one card per contact (vCard 3.0 always in UTF-8). Runs offscreen.
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMUndoManager.h"
#include "Classes/Exchange/KTCMAutoAssignCSV.h"
#include "Classes/Exchange/KTCMCSVFiles.h"
#include "Classes/Exchange/KTCMExportText.h"
#include "Classes/Exchange/KTVCardImport.h"
#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Exchange/KTConvertedLengthChecker.h"
#include "Classes/Exchange/KTFileConverter.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTCSVItemKeys.h"
#include "Classes/Exchange/KTCSVSplitter.h"
#include "Platform/CommandLine/CommandLine.h"
#include "Platform/Foundation/Error.h"

#include <QGuiApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const vp::CommandLineUsage kUsage{
    "book-exchange",
    "import FILE BOOK.vrb29 [--format csv|tsv|vcard|xml|old] [--encoding NAME]\n"
    "export BOOK FILE --format csv|tsv|vcard21|vcard30|xml [--encoding NAME]",
    "CSV、タブ区切りテキスト、vCard、XML の住所ファイル（または以前のバイナリ版の住所録）の\n"
    "連絡先を住所録に加える（住所録がなければ作る）。または、住所録をそれらのファイルの\n"
    "いずれかとして書き出す。画面なしで動く。",
    "  --format FORMAT  読み込みは csv、tsv、xml、vcard、old、書き出しは csv、tsv、vcard21、\n"
    "                   vcard30、xml; 省略するとファイルの拡張子から決める\n"
    "  --encoding NAME  文字コード（Shift_JIS、UTF-8、EUC-JP、UTF-16 など）; 省略すると\n"
    "                   読み込みは推測し、書き出しは Shift_JIS で書く\n",
    "  0  完了;  1  ファイルを読めない・書けない、または連絡先が多すぎる;\n"
    "  2  引数の誤り\n"};

int wrongCall(const QString &problem) { return vp::usageError(kUsage, problem.toStdString()); }

int fail(const QString &message)
{
    std::fprintf(stderr, "book-exchange: %s\n", message.toLocal8Bit().constData());
    return 1;
}

enum class Format { CSV, TabText, VCard, VCard21, VCard30, XML, Old };

// The format by the option, else by the file's extension (.txt and .tsv: tab
// text; .vcf: vCard, written as 3.0).
Format formatOf(const QString &format, const QString &file)
{
    if (format.isEmpty() && KTFileConverter::isOldBinaryFile(file))
        return Format::Old;
    const QString f = !format.isEmpty() ? format : QFileInfo(file).suffix().toLower();
    if (f == QLatin1String("txt") || f == QLatin1String("tsv"))
        return Format::TabText;
    if (f == QLatin1String("vcard") || f == QLatin1String("vcf"))
        return Format::VCard;
    if (f == QLatin1String("vcard21"))
        return Format::VCard21;
    if (f == QLatin1String("vcard30"))
        return Format::VCard30;
    if (f == QLatin1String("xml"))
        return Format::XML;
    if (f == QLatin1String("old"))
        return Format::Old;
    return Format::CSV;
}

// Keys of the book's file that named no record were read as none: said on
// standard error, and the book is used as it was read.
void reportSkippedReferences(const KTCMAddressBook &book)
{
    if (const qsizetype n = book.danglingReferences(); n > 0)
        std::fprintf(stderr, "book-exchange: %s\n",
                     QStringLiteral("見つからない連絡先やグループを指す参照が %1 件あり、読み飛ばしました")
                         .arg(n)
                         .toLocal8Bit()
                         .constData());
}

// Opens the book, or makes a new one when there is no file yet.
bool openBook(KTCMAddressBook &book, const QString &bookPath, vp::Error *error)
{
    if (QFileInfo::exists(bookPath)) {
        if (!book.readFromFile(bookPath, QStringLiteral("VarnoPellik 住所録"), error))
            return false;
    } else {
        book.makeEmpty();
    }
    // Root record, default groups and record numbers, as the window has
    // them, and the contacts the window reads after it shows.
    book.setupAfterLoad();
    if (!book.loadContacts(error))
        return false;
    reportSkippedReferences(book);
    return true;
}

int saveBook(KTCMAddressBook &book, const QString &bookPath, bool existed, qsizetype added)
{
    // The book as it was before this run is kept among the backups when it
    // existed; what the tool writes is no copy of the user's work, so none
    // is kept of it (a book just made leaves no backup at all).
    book.setBacksUpWrittenFile(false);
    vp::Error error;
    if (!book.save(existed ? KTCMAddressBook::SaveOperation::Save : KTCMAddressBook::SaveOperation::SaveAs, bookPath,
                   &error))
        return fail(error.localizedDescription());
    std::printf("%lld\n", static_cast<long long>(added));
    return 0;
}

// Cuts the over-long fields of the new contacts and writes the report of the
// import-error window to standard error.
void reportLengths(const QList<ContactXMLItem *> &contacts)
{
    const QString report = KTConvertedLengthChecker::checkLength(contacts);
    if (!report.isEmpty())
        std::fprintf(stderr, "book-exchange: %s\n%s\n", QStringLiteral("長すぎるため切り詰めた項目:").toLocal8Bit().constData(),
                     report.toLocal8Bit().constData());
}

// Runs f with undo registration off: the tool keeps no undo history, and the
// steps of a large import would hold about as much memory as its contacts.
void withoutUndo(KTCMAddressBook &book, const std::function<void()> &f)
{
    if (KTCMUndoManager *undo = book.undoManager())
        undo->performWithoutUndoRegistration(f);
    else
        f();
}

// Opens (or makes) the book, lets read add its contacts, reports the fields
// cut to their lengths and saves the book.
using Reader = std::function<bool(KTCMAddressBook &book, QList<ContactXMLItem *> *made, QString *message)>;
int importWith(const QString &bookPath, const Reader &read)
{
    KTCMAddressBook book;
    vp::Error error;
    const bool exists = QFileInfo::exists(bookPath);
    if (!openBook(book, bookPath, &error))
        return fail(error.localizedDescription());
    QList<ContactXMLItem *> contacts;
    QString message;
    bool ok = false;
    withoutUndo(book, [&] { ok = read(book, &contacts, &message); });
    if (!ok)
        return fail(message);
    reportLengths(contacts);
    return saveBook(book, bookPath, exists, contacts.size());
}

int importVCard(const QString &file, const QString &bookPath, vp::Encoding encoding)
{
    return importWith(bookPath, [&](KTCMAddressBook &book, QList<ContactXMLItem *> *made, QString *message) {
        // The file is read as it is imported, never held whole.
        KTCSVImportResult result = KTVCardImport::importFile(book.managedObjectContext(), file, encoding);
        *message = result.error;
        *made = std::move(result.contacts);
        return message->isEmpty();
    });
}

int importXML(const QString &file, const QString &bookPath)
{
    return importWith(bookPath, [&](KTCMAddressBook &book, QList<ContactXMLItem *> *made, QString *message) {
        KTContactXML xml;
        xml.setManagedObjectContext(book.managedObjectContext());
        // The file is read as it is imported, never held whole.
        KTCSVImportResult result = xml.importFromContactXMLFile(file);
        *message = result.error;
        *made = std::move(result.contacts);
        return message->isEmpty();
    });
}

// An old binary book: added to an existing book its greeting history moves to
// that book's year; a new book takes the file's year.
int importOld(const QString &file, const QString &bookPath)
{
    const bool exists = QFileInfo::exists(bookPath);
    return importWith(bookPath, [&](KTCMAddressBook &book, QList<ContactXMLItem *> *made, QString *message) {
        KTFileConverter converter;
        converter.SetManagedObjectContext(book.managedObjectContext());
        converter.setIsAppend(exists);
        if (!converter.VarnoToContactInf(file)) {
            *message = converter.errorMessage();
            return false;
        }
        if (converter.damagedRecordCount() > 0)
            std::fprintf(stderr, "book-exchange: %s\n",
                         QStringLiteral("壊れたレコード %1 件を読み飛ばしました").arg(converter.damagedRecordCount()).toLocal8Bit().constData());
        *made = converter.contacts();
        KTCMContactListMigrationManager::migrateHistoryV20toV21(*book.managedObjectContext(), made);
        return true;
    });
}

// The leading records of a delimited file that the automatic assignment
// looks at, read no further than them.
bool leadingRecords(const QString &file, QChar delimiter, vp::Encoding encoding, QList<QStringList> *records,
                    vp::Encoding *used, QString *message)
{
    KTCSVSplitter::Incremental splitter(delimiter, [records](QStringList &record) {
        *records << record;
        return records->size() < KTCMAutoAssignCSV::SampledRecords;
    });
    if (!KTCMCSVFiles::readTextPieces(file, encoding, [&](QStringView piece) { return splitter.feed(piece); }, used,
                                      message, KTCMCSVFiles::DefaultPieceBytes, '\r', KTCSVSplitter::MaxLineBytes))
        return false;
    if (!splitter.stopped())
        splitter.finish();
    if (!splitter.error().isEmpty()) {
        *message = splitter.error();
        return false;
    }
    return true;
}

// Names on the standard error the columns the assignment leaves unread, by
// number and title.
void reportUnreadColumns(const QList<QStringList> &records, const KTCSV::Assignment &assignment)
{
    qsizetype columns = 0;
    for (const QStringList &record : records)
        columns = std::max(columns, record.size());
    QStringList unread;
    for (int c = 1; c <= columns; ++c) {
        bool assigned = false;
        for (const QList<int> &taken : assignment)
            assigned = assigned || taken.contains(c);
        if (assigned)
            continue;
        const QString title = records.value(0).value(c - 1).trimmed();
        unread << (title.isEmpty() ? QStringLiteral("%1 列目").arg(c) : QStringLiteral("%1 列目「%2」").arg(c).arg(title));
    }
    if (!unread.isEmpty())
        std::fprintf(stderr, "book-exchange: 読み込まない列: %s\n", unread.join(QStringLiteral("、")).toLocal8Bit().constData());
}

int importFile(const QString &file, const QString &bookPath, bool tab, vp::Encoding encoding)
{
    KTCMAddressBook book;
    vp::Error error;
    const bool exists = QFileInfo::exists(bookPath);
    if (!openBook(book, bookPath, &error))
        return fail(error.localizedDescription());
    const QChar delimiter = tab ? u'\t' : u',';
    QList<QStringList> records;
    QString message;
    vp::Encoding used = encoding;
    if (!leadingRecords(file, delimiter, encoding, &records, &used, &message))
        return fail(message);
    // The import panel's automatic assignment: the titles, then what the
    // columns hold.
    // The tool imports files with a title record only.
    if (KTCSV::assignmentFromTitles(records.value(0)).isEmpty())
        return fail(QStringLiteral("1 行目に項目名（姓、名、自宅住所1 など）がありません。"));
    const KTCSV::Assignment assignment = KTCMAutoAssignCSV::assign(records);
    reportUnreadColumns(records, assignment);
    KTCSV csv;
    csv.setManagedObjectContext(book.managedObjectContext());
    csv.setDelimiterStr(QString(delimiter));
    csv.setEnableItemNames(true);
    // The file is read as it is imported, never held whole.
    KTCSVImportResult result;
    withoutUndo(book, [&] { result = csv.importFromCSVFile(file, used, assignment); });
    if (!result.error.isEmpty())
        return fail(result.error);
    if (result.unterminatedRecord > 0)
        std::fprintf(stderr, "book-exchange: %s\n",
                     QStringLiteral("%1 件目のレコード: 引用符が閉じていません").arg(result.unterminatedRecord).toLocal8Bit().constData());
    reportLengths(result.contacts);
    return saveBook(book, bookPath, exists, result.contacts.size());
}

int exportFile(const QString &bookPath, const QString &file, Format format, vp::Encoding encoding)
{
    KTCMAddressBook book;
    vp::Error error;
    if (!book.readFromFile(bookPath, QStringLiteral("VarnoPellik 住所録"), &error))
        return fail(error.localizedDescription());
    book.setupAfterLoad();
    if (!book.loadContacts(&error))
        return fail(error.localizedDescription());
    reportSkippedReferences(book);
    if (format == Format::VCard21 || format == Format::VCard30 || format == Format::VCard) {
        const bool v21 = format == Format::VCard21;
        if (!v21)
            encoding = vp::Encoding::UTF8;
        KTExportFile out(file, encoding);
        if (!KTCMCSVCommands::writeVCard(book.managedObjectContext(), nullptr,
                                         v21 ? KTVCardParser::Version::V21 : KTVCardParser::Version::V30,
                                         QStringLiteral("\r\n"), encoding, out.writer()) ||
            !out.commit())
            return fail(out.message());
        return 0;
    }
    if (format == Format::XML) {
        if (encoding != vp::Encoding::UTF8 && !vp::TextEncoding::isShiftJIS(encoding))
            return fail(QStringLiteral("XML の住所ファイルは UTF-8 か Shift_JIS で書き出します"));
        KTExportFile out(file, encoding);
        if (!KTCMCSVCommands::writeContactXML(book.managedObjectContext(), nullptr, encoding, QStringLiteral("\n"),
                                              out.writer()) ||
            !out.commit())
            return fail(out.message());
        return 0;
    }
    const bool tab = format == Format::TabText;
    KTCSV csv;
    csv.setManagedObjectContext(book.managedObjectContext());
    csv.setDelimiterStr(tab ? QStringLiteral("\t") : QStringLiteral(","));
    csv.setReturnCodeStr(QStringLiteral("\r\n"));
    csv.setEnableItemNames(true);
    KTExportFile out(file, encoding);
    if (!csv.exportToCSV(KTCSVItemKeys::all(), out.writer()) || !out.commit())
        return fail(out.message());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("import or export"));
    parser.addPositionalArgument(QStringLiteral("from"), QStringLiteral("the file to read"));
    parser.addPositionalArgument(QStringLiteral("to"), QStringLiteral("the file to write"));
    parser.addOption({QStringLiteral("format"), QStringLiteral("csv, tsv, xml, vcard or old (import), vcard21 or vcard30 (export)"),
                      QStringLiteral("format")});
    parser.addOption({QStringLiteral("encoding"),
                      QStringLiteral("text encoding (Shift_JIS, UTF-8, EUC-JP, UTF-16...); import guesses it when left out"),
                      QStringLiteral("name")});
    if (!parser.parse(QCoreApplication::arguments()))
        return wrongCall(parser.unknownOptionNames().isEmpty()
                             ? QStringLiteral("オプションの後に値がありません")
                             : QStringLiteral("不明なオプション %1").arg(parser.unknownOptionNames().first()));
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3 || (args.at(0) != QLatin1String("import") && args.at(0) != QLatin1String("export")))
        return wrongCall(QString());
    const QString format = parser.value(QStringLiteral("format"));
    const bool importing = args.at(0) == QLatin1String("import");
    const QStringList formats =
        importing ? QStringList{QStringLiteral("csv"), QStringLiteral("tsv"), QStringLiteral("vcard"), QStringLiteral("xml"),
                                QStringLiteral("old")}
                  : QStringList{QStringLiteral("csv"), QStringLiteral("tsv"), QStringLiteral("vcard21"),
                                QStringLiteral("vcard30"), QStringLiteral("xml")};
    if (!format.isEmpty() && !formats.contains(format))
        return wrongCall(QStringLiteral("不明な形式 %1").arg(format));
    vp::Encoding encoding = importing ? vp::Encoding::Automatic : vp::Encoding::ShiftJIS_IANA;
    if (parser.isSet(QStringLiteral("encoding"))) {
        encoding = vp::TextEncoding::fromIANAName(parser.value(QStringLiteral("encoding")));
        if (encoding == vp::Encoding::Invalid)
            return wrongCall(QStringLiteral("不明な文字コード %1").arg(parser.value(QStringLiteral("encoding"))));
    }
    if (importing) {
        const Format f = formatOf(format, args.at(1));
        if (f == Format::VCard)
            return importVCard(args.at(1), args.at(2), encoding);
        if (f == Format::XML)
            return importXML(args.at(1), args.at(2));
        if (f == Format::Old)
            return importOld(args.at(1), args.at(2));
        return importFile(args.at(1), args.at(2), f == Format::TabText, encoding);
    }
    return exportFile(args.at(1), args.at(2), formatOf(format, args.at(2)), encoding);
}
