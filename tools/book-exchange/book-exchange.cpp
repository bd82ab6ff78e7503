// book-exchange import FILE BOOK.vrb29 [--format csv|tsv] [--encoding NAME]
// book-exchange export BOOK FILE --format csv|tsv [--encoding NAME]
//
// Import adds the records of a CSV or tab-text file to the book (a new book
// when it does not exist yet), its columns assigned by their titles. Export
// writes every item of every contact with a title record. Runs offscreen.
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/Exchange/KTCMCSVFiles.h"
#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTCSVItemKeys.h"
#include "Classes/Exchange/KTCSVSplitter.h"
#include "Platform/Foundation/Error.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "book-exchange: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// The format by the option, else by the file's extension (.txt and .tsv: tab text).
bool isTabText(const QString &format, const QString &file)
{
    if (!format.isEmpty())
        return format == QLatin1String("tsv");
    const QString suffix = QFileInfo(file).suffix().toLower();
    return suffix == QLatin1String("txt") || suffix == QLatin1String("tsv");
}

int importFile(const QString &file, const QString &bookPath, bool tab, vp::Encoding encoding)
{
    KTCMAddressBook book;
    vp::Error error;
    const bool exists = QFileInfo::exists(bookPath);
    if (exists) {
        if (!book.readFromFile(bookPath, QStringLiteral("VarnoPellik 住所録"), &error))
            return fail(error.localizedDescription());
    } else {
        book.makeEmpty();
    }
    // Root record, default groups and record numbers, as the window has them.
    book.setupAfterLoad();
    QString text, message;
    if (!KTCMCSVFiles::readText(file, encoding, &text, nullptr, &message))
        return fail(message);
    const QChar delimiter = tab ? u'\t' : u',';
    const KTCSVSplitResult split = KTCSVSplitter::split(text, delimiter);
    if (!split.error.isEmpty())
        return fail(split.error);
    const KTCSV::Assignment assignment = KTCSV::assignmentFromTitles(split.records.value(0));
    if (assignment.isEmpty())
        return fail(QStringLiteral("1 行目に項目名（姓、名、自宅住所1 など）がありません。"));
    KTCSV csv;
    csv.setManagedObjectContext(book.managedObjectContext());
    csv.setDelimiterStr(QString(delimiter));
    csv.setEnableItemNames(true);
    const KTCSVImportResult result = csv.importFromCSV2(text, assignment);
    if (!result.error.isEmpty())
        return fail(result.error);
    if (result.unterminatedRecord > 0)
        std::fprintf(stderr, "book-exchange: record %lld: a quote is never closed\n",
                     static_cast<long long>(result.unterminatedRecord));
    for (const KTCSVLengthReport &r : result.lengthReports)
        std::fprintf(stderr, "book-exchange: record %lld: cut to length: %s\n", static_cast<long long>(r.record),
                     r.fields.toLocal8Bit().constData());
    if (!book.save(exists ? KTCMAddressBook::SaveOperation::Save : KTCMAddressBook::SaveOperation::SaveAs, bookPath,
                   &error))
        return fail(error.localizedDescription());
    std::printf("%lld\n", static_cast<long long>(result.contacts.size()));
    return 0;
}

int exportFile(const QString &bookPath, const QString &file, bool tab, vp::Encoding encoding)
{
    KTCMAddressBook book;
    vp::Error error;
    if (!book.readFromFile(bookPath, QStringLiteral("VarnoPellik 住所録"), &error))
        return fail(error.localizedDescription());
    book.setupAfterLoad();
    KTCSV csv;
    csv.setManagedObjectContext(book.managedObjectContext());
    csv.setDelimiterStr(tab ? QStringLiteral("\t") : QStringLiteral(","));
    csv.setReturnCodeStr(QStringLiteral("\r\n"));
    csv.setEnableItemNames(true);
    QString message;
    if (!KTCMCSVFiles::writeText(file, csv.exportToCSV(KTCSVItemKeys::all()), encoding, &message))
        return fail(message);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Adds the contacts of a CSV or tab-text file to an address book, or writes an address book as one.\n"
        "  book-exchange import FILE BOOK.vrb29 [--format csv|tsv] [--encoding NAME]\n"
        "  book-exchange export BOOK FILE --format csv|tsv [--encoding NAME]"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("import or export"));
    parser.addPositionalArgument(QStringLiteral("from"), QStringLiteral("the file to read"));
    parser.addPositionalArgument(QStringLiteral("to"), QStringLiteral("the file to write"));
    parser.addOption({QStringLiteral("format"), QStringLiteral("csv or tsv"), QStringLiteral("format")});
    parser.addOption({QStringLiteral("encoding"),
                      QStringLiteral("text encoding (Shift_JIS, UTF-8, EUC-JP, UTF-16...); import guesses it when left out"),
                      QStringLiteral("name")});
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3 || (args.at(0) != QLatin1String("import") && args.at(0) != QLatin1String("export")))
        return fail(QStringLiteral("usage: book-exchange import|export FROM TO (see --help)"));
    const QString format = parser.value(QStringLiteral("format"));
    if (!format.isEmpty() && format != QLatin1String("csv") && format != QLatin1String("tsv"))
        return fail(QStringLiteral("unknown format: %1").arg(format));
    const bool importing = args.at(0) == QLatin1String("import");
    vp::Encoding encoding = importing ? vp::Encoding::Automatic : vp::Encoding::ShiftJIS_IANA;
    if (parser.isSet(QStringLiteral("encoding"))) {
        encoding = vp::TextEncoding::fromIANAName(parser.value(QStringLiteral("encoding")));
        if (encoding == vp::Encoding::Invalid)
            return fail(QStringLiteral("unknown encoding: %1").arg(parser.value(QStringLiteral("encoding"))));
    }
    if (importing)
        return importFile(args.at(1), args.at(2), isTabText(format, args.at(1)), encoding);
    return exportFile(args.at(1), args.at(2), isTabText(format, args.at(2)), encoding);
}
