// How address-book exports and imports scale: 1,000, 10,000, 65,535 and 100,000
// generated contacts written as vCard 2.1 and 3.0, CSV, tab text, the XML
// address format and CSV in ISO-2022-JP (a stateful encoding), and the
// program's own full CSV, vCard and XML exports read back into an empty book.
// Each run is a child process of its own, so that its peak resident memory is
// its own: the counters give the time, the memory the work added at its peak
// (extra_MiB), that per contact, its ratio to the 1,000-contact run of the
// same work, for an export what it left in the book after it
// (left_in_book_MiB), and for an import the memory of the book it made
// (book_MiB), that book saved and opened afterwards in a process of its own
// (opened_MiB) and with the rows an open leaves for later read (read_MiB), the
// ratios of the import's peak to these, and whether the imported contacts
// equal the exported ones field by field.
#include "BenchResources.h"
#include "HeapBytes.h"
#include "../tools/addressbook-fixtures/AddressBookFixture.h"

#include "Classes/Exchange/KTCMExportText.h"
#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTCSVItemKeys.h"
#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Exchange/KTVCardImport.h"
#include "Classes/Exchange/KTExportFile.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>

#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The first seven keep the numbers of earlier runs, so that their figures compare.
enum Work { VCard30, CSV, TabText, XML, CSVImport, VCardImport, XMLImport, VCard21, CSVISO2022JP };
const char *const kWorkNames[] = {"vcard30",    "csv",          "tab",        "xml",    "csv-import",
                                  "vcard-import", "xml-import", "vcard21", "csv-iso2022jp"};
bool isImport(Work work) { return work == CSVImport || work == VCardImport || work == XMLImport; }
// The export an import reads back.
Work exportOf(Work import)
{
    return import == VCardImport ? VCard30 : import == XMLImport ? XML : CSV;
}

struct Figures {
    double seconds = 0;
    double extraBytes = 0; // the peak above what was resident before the work
    double bookBytes = 0;  // import: what the book it made holds; export: what it left in the book
    qint64 contacts = 0;
    double openedBytes = 0; // import: the book it made, saved and opened again
    double readBytes = 0;   // that book with every row read
    char error[512] = {}; // what went wrong, UTF-8
};

std::unique_ptr<vp::ManagedObjectContext> newContext()
{
    setUpResources();
    return std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
}

// A generated book of n contacts; of none: a new book (its root, settings
// and greeting categories) for an import to fill.
std::unique_ptr<vp::ManagedObjectContext> bookOf(int n)
{
    auto context = newContext();
    AddressBookFixture::Options o;
    o.contacts = n;
    AddressBookFixture::fill(*context, o);
    return context;
}

QString exportPath(int n, Work work)
{
    return workDir().filePath(QStringLiteral("scale-%1-%2.out").arg(n).arg(kWorkNames[work]));
}

QString savedBookPath(int n, Work work)
{
    return workDir().filePath(QStringLiteral("imported-%1-%2.vrb29").arg(n).arg(kWorkNames[work]));
}

bool exportBook(vp::ManagedObjectContext *context, Work work, const QString &path, QString *message = nullptr)
{
    const vp::Encoding encoding = work == CSVISO2022JP ? vp::Encoding::ISO2022JP : vp::Encoding::UTF8;
    KTExportFile file(path, encoding);
    bool written = false;
    if (work == VCard30 || work == VCard21) {
        written = KTCMCSVCommands::writeVCard(context, nullptr,
                                              work == VCard21 ? KTVCardParser::Version::V21 : KTVCardParser::Version::V30,
                                              QStringLiteral("\r\n"), encoding, file.writer());
    } else if (work == XML) {
        written = KTCMCSVCommands::writeContactXML(context, nullptr, vp::Encoding::UTF8, QStringLiteral("\n"),
                                                   file.writer());
    } else {
        KTCSV csv;
        csv.setManagedObjectContext(context);
        csv.setDelimiterStr(work == TabText ? QStringLiteral("\t") : QStringLiteral(","));
        csv.setReturnCodeStr(QStringLiteral("\r\n"));
        csv.setEnableItemNames(true);
        KTExportTextWriter out = file.writer();
        if (work == CSVISO2022JP) {
            // The generated names hold a few characters ISO-2022-JP lacks
            // ("ゔ"); they go as "?", as a user would have to change them.
            out = [&file](const QString &piece) {
                QString text = piece;
                for (qsizetype i; (i = vp::TextEncoding::firstUnconvertible(text, vp::Encoding::ISO2022JP)) >= 0;)
                    text.replace(i, text.at(i).isHighSurrogate() ? 2 : 1, QLatin1Char('?'));
                return file.write(text);
            };
        }
        written = csv.exportToCSV(KTCSVItemKeys::all(), out);
    }
    written = written && file.commit();
    if (!written && message)
        *message = file.message();
    return written;
}

// The fields every format carries, per contact in the book's order.
QStringList fieldsOf(vp::ManagedObjectContext &context)
{
    static const char *const keys[] = {"lastName",     "firstName",        "lastNamePronunciation",
                                       "firstNamePronunciation", "organizationName", "homePostCode",
                                       "homeAddressLine1", "homeAddressLine2", "officePostCode",
                                       "officeAddressLine1"};
    QList<const ContactXMLItem *> contacts;
    for (vp::ManagedObject *o : context.fetch(ContactXMLItem::entityName()))
        contacts << static_cast<const ContactXMLItem *>(o);
    std::stable_sort(contacts.begin(), contacts.end(), [](const ContactXMLItem *a, const ContactXMLItem *b) {
        return a->recordNumber() < b->recordNumber();
    });
    QStringList out;
    for (const ContactXMLItem *c : contacts) {
        QStringList fields;
        for (const char *key : keys)
            fields << c->valueForKey(QString::fromLatin1(key)).toString();
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// In a child: the memory the saved book holds once opened as the program
// opens a book, and once the rows it leaves for later (phones, mail,
// greeting entries...) are read, as the first card or history shown reads
// them.
std::pair<double, double> openedBookBytes(const QString &path)
{
    setUpResources();
    const double before = startPeak();
    auto book = std::make_unique<KTCMAddressBook>();
    vp::Error error;
    if (!book->readFromFile(path, {}, &error))
        return {-1, -1};
    book->setupAfterLoad();
    startPeak();
    const double opened = statusBytes("VmRSS") - before;
    if (!book->managedObjectContext()->loadDeferredObjects(&error))
        return {opened, -1};
    startPeak();
    return {opened, statusBytes("VmRSS") - before};
}

// The work in this process (a child): its figures.
Figures run(int n, Work work)
{
    Figures f;
    QElapsedTimer timer;
    if (!isImport(work)) {
        auto context = bookOf(n);
        const double before = startPeak();
        timer.start();
        QString message;
        if (!exportBook(context.get(), work, exportPath(n, work), &message)) {
            qstrncpy(f.error, message.toUtf8().constData(), sizeof f.error);
            return f;
        }
        f.seconds = timer.nsecsElapsed() / 1e9;
        f.extraBytes = statusBytes("VmHWM") - before;
        f.contacts = n;
        startPeak();
        f.bookBytes = statusBytes("VmRSS") - before;
        return f;
    }
    const QString path = exportPath(n, exportOf(work));
    if (!QFile::exists(path)) {
        auto context = bookOf(n);
        if (!exportBook(context.get(), exportOf(work), path))
            return f;
    }
    auto context = bookOf(0);
    const double before = startPeak();
    timer.start();
    KTCSVImportResult result;
    if (work == CSVImport) {
        QStringList titles;
        for (const QString &key : KTCSVItemKeys::all())
            titles << KTCSVItemKeys::title(key);
        KTCSV csv;
        csv.setManagedObjectContext(context.get());
        csv.setDelimiterStr(QStringLiteral(","));
        csv.setEnableItemNames(true);
        result = csv.importFromCSVFile(path, vp::Encoding::UTF8, KTCSV::assignmentFromTitles(titles));
    } else if (work == VCardImport) {
        result = KTVCardImport::importFile(context.get(), path, vp::Encoding::UTF8);
    } else {
        KTContactXML xml;
        xml.setManagedObjectContext(context.get());
        result = xml.importFromContactXMLFile(path);
    }
    f.seconds = timer.nsecsElapsed() / 1e9;
    f.extraBytes = statusBytes("VmHWM") - before;
    f.contacts = result.error.isEmpty() ? result.contacts.size() : -1;
    qstrncpy(f.error, result.error.toUtf8().constData(), sizeof f.error);
    startPeak(); // gives back what the import freed
    f.bookBytes = statusBytes("VmRSS") - before;
    if (f.contacts != n)
        return f;
    // The book made, saved for the open; the contacts read back against
    // those that were written.
    vp::Error error;
    QFile::remove(savedBookPath(n, work));
    context->setMetadataValue(QStringLiteral("Version"), 18); // the version the program writes
    if (!context->addStore(vp::StoreType::SQLite, savedBookPath(n, work), {}, &error) || !context->save(&error)) {
        qstrncpy(f.error, error.localizedDescription().toUtf8().constData(), sizeof f.error);
        f.contacts = -1;
        return f;
    }
    const QStringList read = fieldsOf(*context);
    context.reset();
    if (read != fieldsOf(*bookOf(n))) {
        qstrncpy(f.error, "the imported contacts differ from the exported ones", sizeof f.error);
        f.contacts = -1;
    }
    return f;
}

Figures runInChild(int n, Work work, bool open = false)
{
    int out[2];
    Figures f;
    if (pipe(out) != 0)
        return f;
    const pid_t pid = fork();
    if (pid == 0) {
        Figures mine;
        if (open)
            std::tie(mine.openedBytes, mine.readBytes) = openedBookBytes(savedBookPath(n, work));
        else
            mine = run(n, work);
        (void)!write(out[1], &mine, sizeof mine);
        _exit(0);
    }
    close(out[1]);
    if (read(out[0], &f, sizeof f) != sizeof f)
        f = Figures{};
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return f;
}

void BM_ExchangeScale(benchmark::State &state)
{
    static std::map<int, double> extraAt1000;
    const auto work = Work(state.range(0));
    const int n = int(state.range(1));
    workDir(); // made here, so that every child writes into the same folder
    Figures f;
    for (auto _ : state) {
        f = runInChild(n, work);
        state.SetIterationTime(f.seconds);
    }
    if (isImport(work) && f.contacts == n) {
        const Figures opened = runInChild(n, work, true);
        f.openedBytes = opened.openedBytes;
        f.readBytes = opened.readBytes;
    }
    if (f.contacts != n) {
        state.SkipWithError(f.error[0] ? f.error : "the work failed or made the wrong number of contacts");
        return;
    }
    if (n == 1000)
        extraAt1000[work] = f.extraBytes;
    state.SetLabel(kWorkNames[work]);
    state.counters["extra_MiB"] = f.extraBytes / (1024.0 * 1024.0);
    state.counters["extra_KiB_per_contact"] = f.extraBytes / 1024.0 / n;
    if (extraAt1000.count(work) && extraAt1000[work] > 0)
        state.counters["extra_vs_1000"] = f.extraBytes / extraAt1000[work];
    if (!isImport(work)) {
        state.counters["left_in_book_MiB"] = f.bookBytes / (1024.0 * 1024.0);
    } else {
        state.counters["book_MiB"] = f.bookBytes / (1024.0 * 1024.0);
        if (f.bookBytes > 0)
            state.counters["extra_vs_book"] = f.extraBytes / f.bookBytes;
        state.counters["opened_MiB"] = f.openedBytes / (1024.0 * 1024.0);
        if (f.openedBytes > 0)
            state.counters["extra_vs_opened"] = f.extraBytes / f.openedBytes;
        state.counters["read_MiB"] = f.readBytes / (1024.0 * 1024.0);
        if (f.readBytes > 0)
            state.counters["extra_vs_read"] = f.extraBytes / f.readBytes;
    }
}
BENCHMARK(BM_ExchangeScale)
    ->ArgsProduct({{VCard21, VCard30, CSV, TabText, XML, CSVISO2022JP, CSVImport, VCardImport, XMLImport},
                   {1000, 10000, 65535, 100000}})
    ->ArgNames({"work", "contacts"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
