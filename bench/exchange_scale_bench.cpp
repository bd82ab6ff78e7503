// How address-book exports and imports scale: 1,000, 10,000 and 100,000
// generated contacts written as vCard 3.0, CSV, tab text and the XML address
// format, and the program's own full CSV, vCard and XML exports read back
// into an empty book. Each run is a child process of its own, so that its peak resident
// memory is its own: the counters give the time, the memory the work added
// at its peak (extra_MiB), that per contact, its ratio to the 1,000-contact
// run of the same work, for an export what it left in the book after it
// (left_in_book_MiB), and for an import the memory of the book it made
// (book_MiB) and the ratio of the two.
#include "BenchResources.h"
#include "HeapBytes.h"
#include "../tools/addressbook-fixtures/AddressBookFixture.h"

#include "Classes/Exchange/KTCMExportText.h"
#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTCSVItemKeys.h"
#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Exchange/KTVCardImport.h"
#include "Classes/Exchange/KTExportFile.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>

#include <map>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

namespace {

enum Work { VCard30, CSV, TabText, XML, CSVImport, VCardImport, XMLImport };
const char *const kWorkNames[] = {"vcard30", "csv", "tab", "xml", "csv-import", "vcard-import", "xml-import"};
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
    char error[512] = {}; // what went wrong, UTF-8
};

std::unique_ptr<vp::ManagedObjectContext> newContext()
{
    setUpResources();
    return std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
}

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

bool exportBook(vp::ManagedObjectContext *context, Work work, const QString &path)
{
    KTExportFile file(path, vp::Encoding::UTF8);
    bool written = false;
    if (work == VCard30) {
        written = KTCMCSVCommands::writeVCard(context, nullptr, KTVCardParser::Version::V30, QStringLiteral("\r\n"),
                                              vp::Encoding::UTF8, file.writer());
    } else if (work == XML) {
        written = KTCMCSVCommands::writeContactXML(context, nullptr, vp::Encoding::UTF8, QStringLiteral("\n"),
                                                   file.writer());
    } else {
        KTCSV csv;
        csv.setManagedObjectContext(context);
        csv.setDelimiterStr(work == TabText ? QStringLiteral("\t") : QStringLiteral(","));
        csv.setReturnCodeStr(QStringLiteral("\r\n"));
        csv.setEnableItemNames(true);
        written = csv.exportToCSV(KTCSVItemKeys::all(), file.writer());
    }
    return written && file.commit();
}

// The work in this process (a child): its figures.
Figures run(int n, Work work)
{
    Figures f;
    QElapsedTimer timer;
    if (work < CSVImport) {
        auto context = bookOf(n);
        const double before = startPeak();
        timer.start();
        if (!exportBook(context.get(), work, exportPath(n, work)))
            return f;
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
    auto context = newContext();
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
    return f;
}

Figures runInChild(int n, Work work)
{
    int out[2];
    Figures f;
    if (pipe(out) != 0)
        return f;
    const pid_t pid = fork();
    if (pid == 0) {
        const Figures mine = run(n, work);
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
    if (work < CSVImport) {
        state.counters["left_in_book_MiB"] = f.bookBytes / (1024.0 * 1024.0);
    } else {
        state.counters["book_MiB"] = f.bookBytes / (1024.0 * 1024.0);
        if (f.bookBytes > 0)
            state.counters["extra_vs_book"] = f.extraBytes / f.bookBytes;
    }
}
BENCHMARK(BM_ExchangeScale)
    ->ArgsProduct({{VCard30, CSV, TabText, XML, CSVImport, VCardImport, XMLImport}, {1000, 10000, 100000}})
    ->ArgNames({"work", "contacts"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
