// The contact list: a full rebuild of the sectioned row tree for 1,000,
// 10,000 and 65,535 generated contacts in the main section modes, with and
// without organizing; the model taking a rebuilt tree in place of the shown
// one, row by row; a sort by reading; a paste of 1,000 contacts; the
// repaint of a screenful of cells at the end of a 65,535-contact list.
#include "../tools/addressbook-fixtures/AddressBookFixture.h"

#include "ContactXMLItem.h"

#include "Classes/ContactManager/ContactList/KTCMContactListCellValues.h"
#include "Classes/ContactManager/ContactList/KTCMContactListModel.h"
#include "Classes/ContactManager/ContactList/KTCMContactListOperationHelper.h"
#include "Classes/ContactManager/ContactList/KTCMContactListSectionManager.h"
#include "Classes/ContactManager/ContactList/KTCMSectioningUtil.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

struct Book {
    std::unique_ptr<vp::ManagedObjectContext> context;
    std::vector<ContactXMLItem *> contacts;
};

Book &book(int n)
{
    static std::map<int, Book> books;
    auto it = books.find(n);
    if (it != books.end())
        return it->second;
    qputenv("VARNO_RESOURCES", QByteArray(VP_BINARY_DIR "/resources:" VP_SOURCE_DIR "/resources"));
    Book b;
    b.context = std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
    AddressBookFixture::Options o;
    o.contacts = n;
    o.history = false;
    AddressBookFixture::fill(*b.context, o);
    for (vp::ManagedObject *m : b.context->fetch(QStringLiteral("ContactXMLItem")))
        b.contacts.push_back(static_cast<ContactXMLItem *>(m));
    return books.emplace(n, std::move(b)).first->second;
}

const QList<vp::SortDescriptor> kByReading = {
    vp::SortDescriptor(QStringLiteral("lastNamePronunciation"), true, vp::SortComparison::LocalizedCompare),
    vp::SortDescriptor(QStringLiteral("firstNamePronunciation"), true, vp::SortComparison::LocalizedCompare)};

// Arguments: contacts, section mode, organizing.
void BM_SectionedRebuild(benchmark::State &state)
{
    Book &b = book(int(state.range(0)));
    KTCMContactListSectionManager manager(b.context.get());
    manager.setSectionMode(state.range(1));
    for (auto _ : state) {
        auto tree = manager.contentsUsingPredicateInContacts(b.contacts, kByReading, state.range(2) != 0);
        KTCMContactListOperationHelper::renumberingRecordNumberInContacts(*tree);
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(BM_SectionedRebuild)
    ->ArgsProduct({{1000, 10000, 65535}, {0, 1, 2, 6}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Arguments: contacts, section mode. The model follows a rebuilt tree of
// the same contacts with one contact gone, as a reload after a deletion.
void BM_ReplaceTree(benchmark::State &state)
{
    Book &b = book(int(state.range(0)));
    KTCMContactListSectionManager manager(b.context.get());
    manager.setSectionMode(state.range(1));
    KTCMContactListModel model;
    model.setColumns({QStringLiteral("index"), QStringLiteral("lastName")});
    std::vector<ContactXMLItem *> fewer(b.contacts.begin() + 1, b.contacts.end());
    bool full = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = manager.contentsUsingPredicateInContacts(full ? fewer : b.contacts, kByReading, false);
        full = !full;
        state.ResumeTiming();
        model.setTree(std::move(tree));
    }
}
BENCHMARK(BM_ReplaceTree)->ArgsProduct({{10000, 65535}, {0, 6}})->Unit(benchmark::kMillisecond);

void BM_SortByReading(benchmark::State &state)
{
    Book &b = book(int(state.range(0)));
    for (auto _ : state) {
        std::vector<ContactXMLItem *> c = b.contacts;
        KTCMSectioningUtil::sortContacts(c, kByReading);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_SortByReading)->Arg(10000)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_Paste1000(benchmark::State &state)
{
    Book &source = book(1000);
    const QList<ContactXMLItem *> copied(source.contacts.begin(), source.contacts.end());
    const auto data = KTCMContactListOperationHelper::copiedContactsData(copied, false, nullptr, QStringLiteral("a,"));
    for (auto _ : state) {
        state.PauseTiming();
        vp::ManagedObjectContext target(KTCMContactListMigrationManager::latestManagedObjectModel());
        target.insertNewObject(QStringLiteral("ContactXML"));
        KTCMContactListTarget t;
        t.context = &target;
        t.fileID = QStringLiteral("b,");
        state.ResumeTiming();
        auto r = KTCMContactListOperationHelper::pasteData(*data, t);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Paste1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every cell value of 40 rows and 16 columns at the end of the list, as one
// screen's repaint asks them: no search over the contacts per cell.
void BM_RepaintAtTheEnd(benchmark::State &state)
{
    Book &b = book(65535);
    KTCMContactListSectionManager manager(b.context.get());
    manager.setSectionMode(6);
    KTCMContactListModel model;
    model.setColumns({QStringLiteral("index"), QStringLiteral("printStatus"), QStringLiteral("defaultPrintTargetLocation"),
                      QStringLiteral("lastName"), QStringLiteral("firstName"), QStringLiteral("lastNamePronunciation"),
                      QStringLiteral("firstNamePronunciation"), QStringLiteral("jointNameItems"),
                      QStringLiteral("postCode"), QStringLiteral("addressLine1"), QStringLiteral("addressLine2"),
                      QStringLiteral("phoneItems"), QStringLiteral("defaultFax"), QStringLiteral("eMailItems"),
                      QStringLiteral("memoLine1"), QStringLiteral("checkMark")});
    model.setTree(manager.contentsUsingPredicateInContacts(b.contacts, kByReading, false));
    const int rows = model.rowCount();
    for (auto _ : state) {
        for (int r = rows - 40; r < rows; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
    }
}
BENCHMARK(BM_RepaintAtTheEnd)->Unit(benchmark::kMillisecond);

} // namespace
