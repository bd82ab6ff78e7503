// The stored results of a sync run: archiving and reading back 10,000 results
// against a plain property-list parse of the same bytes (the reader should
// stay within twice the parse); and the pairing and preparation of a run.
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/KTSync/KTSyncAddressBook.h"
#include "Classes/KTSync/KTSyncResultArchive.h"
#include "BenchResources.h"
#include "ContactXMLItem.h"
#include "PhoneItem.h"

#include "Platform/Contacts/ContactsLabels.h"
#include "Platform/Foundation/PropertyList.h"

#include <benchmark/benchmark.h>

namespace {

// Builds results that differ by index but are the same in every run, so the archive's size stays
// comparable. Each one mixes plain strings, a date, a dictionary and a labelled multi-value, so
// the archiver meets nested content as well as flat fields.
QList<KTSyncResultPtr> results(int count)
{
    QList<KTSyncResultPtr> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto r = std::make_shared<KTSyncResult>();
        r->setAbUniqueId(QStringLiteral("AB-%1").arg(i));
        r->setLastUpdate(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        r->setValue(QStringLiteral("lastName"), QStringLiteral("山田%1").arg(i));
        r->setValue(QStringLiteral("firstName"), QStringLiteral("花子"));
        r->setValue(QStringLiteral("lastNamePronunciation"), QStringLiteral("やまだ"));
        // Padded to four digits: i = 42 gives "100-0042".
        r->setValue(QStringLiteral("homePostCode"), QStringLiteral("100-%1").arg(i % 10000, 4, 10, QChar(u'0')));
        r->setValue(QStringLiteral("homeAddressLine1"), QStringLiteral("東京都千代田区丸の内%1-1").arg(i % 9));
        r->setDictionary(QStringLiteral("homePhoneItems"),
                         {{QStringLiteral("id1"), QStringLiteral("03-1234-%1").arg(i)},
                          {QStringLiteral("phoneDevice1"), QStringLiteral("電話")}});
        // The same number as id1 above, this time as a value with a label, so both forms of a
        // phone entry are archived.
        vp::contacts::MultiValue phones;
        phones.add(QStringLiteral("03-1234-%1").arg(i), QString::fromUtf8(vp::contacts::PhoneHomeLabel));
        r->setMultiValue(QStringLiteral("phoneItemAddressBook"), phones);
        out.append(r);
    }
    return out;
}

// Archived once and kept, so BM_ReadResults and BM_ParsePlainPropertyList work on identical bytes
// and their times can be divided by one another.
QByteArray archive10000()
{
    static const QByteArray data = KTSyncResultArchive::archivedData(results(10000)).value();
    return data;
}

void BM_ArchiveResults(benchmark::State &state)
{
    // Built before the loop, so only the archiving is timed.
    const auto list = results(10000);
    for (auto _ : state)
        benchmark::DoNotOptimize(KTSyncResultArchive::archivedData(list));
}

void BM_ReadResults(benchmark::State &state)
{
    const QByteArray data = archive10000();
    for (auto _ : state) {
        auto r = KTSyncResultArchive::resultsFromData(data);
        // A reader that failed early or dropped entries would look fast; the count check turns
        // that into a reported error.
        if (!r || r->size() != 10000)
            state.SkipWithError("the archive did not read back");
        benchmark::DoNotOptimize(r);
    }
    state.counters["bytes"] = double(data.size());
}

void BM_ParsePlainPropertyList(benchmark::State &state)
{
    const QByteArray data = archive10000();
    for (auto _ : state)
        benchmark::DoNotOptimize(vp::PropertyList::read(data));
}

BENCHMARK(BM_ArchiveResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParsePlainPropertyList)->Unit(benchmark::kMillisecond);

} // namespace

// Pairing and preparation of a run: n contacts and n persons, four in five
// of them paired by name (the rest left over on each side), against the
// in-memory desktop address book. Target: under 2 s at 5,000 each side.
namespace {

// Holds both sides of a run, the document and the in-memory address book, filled from the same
// index so that contact i faces person i. The driver is given a pointer to book, so the fixture
// must outlive it.
struct SyncFixture {
    explicit SyncFixture(int n)
    {
        setUpResources();
        book.makeEmpty();
        book.setupAfterLoad();
        store = std::shared_ptr<vp::contacts::ContactsStore>(vp::contacts::makeMemoryContactsStore());
        vp::ManagedObjectContext *moc = book.managedObjectContext();
        for (int i = 0; i < n; ++i) {
            ContactXMLItem *c = KTCMContactDefaults::newRecord(moc, i);
            c->setValueForKey(QStringLiteral("山田%1").arg(i), QStringLiteral("lastName"));
            c->setValueForKey(QStringLiteral("太郎"), QStringLiteral("firstName"));
            c->homePhoneItems()->setValueForKey(QStringLiteral("03-1234-%1").arg(i), QStringLiteral("id1"));
            vp::contacts::Person p;
            // Four in five share the contact's name; the rest have their own.
            p.lastName = i % 5 ? QStringLiteral("やまだ%1").arg(i) : QStringLiteral("佐藤%1").arg(i);
            p.firstName = QStringLiteral("たろう");
            p.phones.add(QStringLiteral("03-1234-%1").arg(i), QString::fromUtf8(vp::contacts::PhoneHomeLabel));
            store->addPerson(p);
        }
        // Handles the changes queued by the insertions during set-up, so that they are not left
        // for the timed preparation.
        moc->processPendingChanges();
    }
    KTCMAddressBook book;
    std::shared_ptr<vp::contacts::ContactsStore> store;
};

void BM_PairAndPrepare(benchmark::State &state)
{
    SyncFixture fixture(int(state.range(0)));
    for (auto _ : state) {
        // A new driver for each iteration, so no pairing is carried over from an earlier
        // preparation.
        KTSyncAddressBook driver(&fixture.book, false);
        driver.setAddressbook(fixture.store);
        // Both the return value and the prepared state are checked, so a preparation that stops
        // early is reported as an error and not as a good time.
        if (!driver.prepareSynchronizeAddressBook(false, {}, {}) || !driver.isPrepared())
            state.SkipWithError("the preparation did not finish");
        benchmark::DoNotOptimize(driver.syncItemList().updateItems().size());
    }
}

// One iteration per repetition: each of the three repetitions enters the function again and builds
// a fresh fixture, so every figure comes from a book that has not been prepared before.
BENCHMARK(BM_PairAndPrepare)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
