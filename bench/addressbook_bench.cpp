// The address-book document: opening a whole book (store, defaults, groups,
// record numbers, undo manager) at 1,000 to 30,000 contacts with its peak
// memory and what the open book holds on the heap, both a generated book's
// first open and a book the app has saved, an autosave after one edit, the
// duplicate finder, and undo and redo
// of clearing every printed mark, and a search-field search shown as the
// search group over 10,000 contacts (fuzzy and exact).
#include "AddressBookFixture.h"
#include "HeapBytes.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMDuplicateFinder.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/SearchCore/KTCMPredicUtil.h"
#include "ContactXMLItem.h"
#include "Classes/ContactManager/Document/KTCMBookSearchGroup.h"

#include "Platform/Foundation/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>

namespace {

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    static const bool once = [] {
        qputenv("HOME", dir.path().toUtf8());
        qputenv("VARNO_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        vp::UserDefaults::resetStandardUserDefaults();
        // Backups are part of a save; the benchmark measures the save itself.
        vp::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("backup"), false}},
                                               QStringLiteral("KTEtcSettings"));
        return true;
    }();
    (void)once;
    return dir;
}

// A book of n contacts, written once per size.
QString bookOf(int n)
{
    static QHash<int, QString> made;
    if (made.contains(n))
        return made[n];
    const QString path = workDir().filePath(QStringLiteral("Book%1.vrb29").arg(n));
    AddressBookFixture::Options o;
    o.contacts = n;
    AddressBookFixture::write(KTCMContactListMigrationManager::latestManagedObjectModel(), 18, path, o);
    made[n] = path;
    return path;
}

std::unique_ptr<KTCMAddressBook> open(const QString &path)
{
    auto book = std::make_unique<KTCMAddressBook>();
    if (!book->readFromFile(path, {}, nullptr))
        return nullptr;
    book->setupAfterLoad();
    return book;
}

// The generated book as the app keeps it: opened once (which fills in the
// item labels the generator leaves out or sets on hidden kinds) and saved.
QString savedBookOf(int n)
{
    static QHash<int, QString> made;
    if (made.contains(n))
        return made[n];
    const QString path = workDir().filePath(QStringLiteral("Saved%1.vrb29").arg(n));
    QFile::remove(path);
    QFile::copy(bookOf(n), path);
    if (auto book = open(path))
        book->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr);
    made[n] = path;
    return path;
}

void measureOpen(benchmark::State &state, const QString &path)
{
    double heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const double before = heapBytes();
        state.ResumeTiming();
        auto book = open(path);
        benchmark::DoNotOptimize(book->contacts().size());
        state.PauseTiming();
        heap = heapBytes() - before;
        book.reset();
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    // What the open document holds on the heap.
    state.counters["heap_MB"] = heap / (1024.0 * 1024.0);
}

// The first open of a generated book, with the label repairs it makes.
void BM_OpenWholeDocument(benchmark::State &state)
{
    measureOpen(state, bookOf(int(state.range(0))));
}

// A book the app has saved: its open changes nothing.
void BM_OpenSavedDocument(benchmark::State &state)
{
    measureOpen(state, savedBookOf(int(state.range(0))));
}

void BM_AutosaveAfterOneEdit(benchmark::State &state)
{
    const QString source = bookOf(10000);
    const QString path = workDir().filePath(QStringLiteral("Autosave.vrb29"));
    QFile::remove(path);
    QFile::copy(source, path);
    malloc_trim(0);
    const double before = heapBytes();
    auto book = open(path);
    ContactXMLItem *c = book->contacts().first();
    // The first save writes the shown-item lists and labels the open filled in.
    book->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr);
    int i = 0;
    for (auto _ : state) {
        c->setValueForKey(QStringLiteral("memo %1").arg(++i), QStringLiteral("memoLine1"));
        if (!book->save(KTCMAddressBook::SaveOperation::Autosave, {}, nullptr))
            state.SkipWithError("autosave failed");
    }
    // What the open book holds on the heap after its saves.
    state.counters["heap_MB"] = (heapBytes() - before) / (1024.0 * 1024.0);
}

void BM_DuplicateFinder(benchmark::State &state)
{
    auto book = open(bookOf(10000));
    const QList<ContactXMLItem *> contacts = book->contacts();
    for (auto _ : state)
        benchmark::DoNotOptimize(KTCMDuplicateFinder::findDuplicates(contacts));
}

void BM_UndoRedoClearPrinted(benchmark::State &state)
{
    auto book = open(bookOf(10000));
    for (ContactXMLItem *c : book->contacts())
        c->setValueForKey(3, QStringLiteral("printStatus"));
    book->undoManager()->removeAllActions();
    book->clearAllPrintStatus();
    for (auto _ : state) {
        book->undoManager()->undo();
        book->undoManager()->redo();
    }
}

// One keystroke of the search field: the template's rules for the text, the
// search group, and the contacts it shows.
void BM_SearchFieldSearch(benchmark::State &state)
{
    auto book = open(bookOf(10000));
    const bool exact = state.range(0) != 0;
    const QString name = book->contacts().at(17)->valueForKey(QStringLiteral("lastNamePronunciation")).toString();
    const QString path = KTCMPredicUtil::predicateTemplatePath();
    qsizetype shown = 0;
    int i = 0;
    for (auto _ : state) {
        // Alternate two texts so every pass searches anew.
        auto rules = KTCMPredicUtil::predicateWithTemplate(path, (++i % 2) ? name : name.left(1), 0, exact, false);
        if (!rules) {
            state.SkipWithError("no search template");
            break;
        }
        rules->makePredicate();
        book->searchGroups().addSearchGroup(*rules);
        shown = book->arrangedContacts().size();
    }
    state.counters["shown"] = double(shown);
}

} // namespace

BENCHMARK(BM_OpenWholeDocument)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenSavedDocument)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutosaveAfterOneEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DuplicateFinder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoClearPrinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchFieldSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
