// The list filters and find-and-replace: sections by distinct organization
// (5,000 organizations over 10,000 contacts) and by creation-date buckets
// (10,000 contacts), each a filter rebuild plus placing every contact; and
// a replace-all with 10,000 hits, counting the change notifications it posts;
// and each section filter of the list (and of its printouts) over a saved
// generated book of 65,535 contacts, as one build of the list makes it.
#include "../tools/addressbook-fixtures/AddressBookFixture.h"
#include "ContactXMLItem.h"

#include "Classes/ContactManager/ContactList/KTCMListNode.h"
#include "Classes/ContactManager/ContactList/KTCMSectionFilter.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "Classes/SearchCore/KTCMFilter.h"
#include "Classes/SearchCore/KTCMFilterSections.h"
#include "Classes/SearchCore/KTCMReplaceFuncController.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/Store.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

struct Book {
    std::unique_ptr<vp::ManagedObjectContext> context;
    QList<ContactXMLItem *> contacts;
};

// n contacts over `organizations` organization names written in two forms,
// created over the last ten years, every 97th without a date.
Book &book(int n, int organizations)
{
    static std::map<std::pair<int, int>, Book> books;
    if (auto it = books.find({n, organizations}); it != books.end())
        return it->second;
    qputenv("VARNO_RESOURCES", QByteArray(VP_BINARY_DIR "/resources:" VP_SOURCE_DIR "/resources"));
    Book b;
    b.context = std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
    // A saved book, so that later changes are updates of stored contacts.
    static QTemporaryDir folder;
    b.context->addStore(vp::StoreType::SQLite, folder.filePath(QStringLiteral("book%1-%2.vrb").arg(n).arg(organizations)));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < n; ++i) {
        auto *c = b.context->insertNewObject<ContactXMLItem>(ContactXMLItem::entityName());
        const int o = i % organizations;
        c->setValueForKey(i % 2 ? QStringLiteral("株式会社商会%1").arg(o) : QStringLiteral(" ㈱商会%1").arg(o),
                          QStringLiteral("organizationName"));
        c->setValueForKey(QStringLiteral("旧番地%1").arg(i), QStringLiteral("memoLine1"));
        c->setDateOfCreation(i % 97 == 0 ? QDateTime() : now.addSecs(-qint64(i) * 31'000));
        KTCMContactSearchKeys::updateFilterFieldValue(c);
        b.contacts << c;
    }
    b.context->save();
    b.context->processPendingChanges();
    return books.emplace(std::make_pair(n, organizations), std::move(b)).first->second;
}

KTCMFilterConf conf(int id)
{
    return KTCMFilterFactory::filterConfForID(id).value_or(KTCMFilterConf());
}

void BM_SectionsByOrganization(benchmark::State &state)
{
    Book &b = book(int(state.range(0)), int(state.range(1)));
    const KTCMFilterConf organizations = conf(13);
    for (auto _ : state) {
        KTCMFilterUnique filter(organizations, b.contacts);
        filter.updateFilter();
        const auto placed = KTCMFilterSections::itemIndexes(filter, filter.filterItems(), b.contacts);
        benchmark::DoNotOptimize(placed);
        state.counters["items"] = double(filter.filterItems().size());
    }
}
BENCHMARK(BM_SectionsByOrganization)->Args({10000, 5000})->Unit(benchmark::kMillisecond);

void BM_SectionsByCreationDate(benchmark::State &state)
{
    Book &b = book(int(state.range(0)), 5000);
    const KTCMFilterConf created = conf(16);
    for (auto _ : state) {
        KTCMFilterFromFile filter(created);
        filter.setContactXMLItems(b.contacts);
        const QList<KTCMFilterItemRef> items = filter.filterItems();
        const auto placed = KTCMFilterSections::itemIndexes(filter, items, b.contacts);
        benchmark::DoNotOptimize(placed);
    }
}
BENCHMARK(BM_SectionsByCreationDate)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every contact's memo holds the text once; each run replaces it and the next one back.
void BM_ReplaceAll(benchmark::State &state)
{
    Book &b = book(int(state.range(0)), 5000);
    int notices = 0;
    vp::ScopedObserver watch = b.context->notificationCenter().observe(
        QString::fromLatin1(vp::ManagedObjectContextObjectsDidChangeNotification), b.context.get(),
        [&](const vp::Notification &) { ++notices; });
    bool forward = true;
    for (auto _ : state) {
        notices = 0;
        KTCMReplaceFuncController engine(b.contacts, {QStringLiteral("memoLine1")}, false, false, nullptr);
        engine.search(forward ? QStringLiteral("旧番地") : QStringLiteral("新番地"));
        engine.replaceAll(forward ? QStringLiteral("新番地") : QStringLiteral("旧番地"));
        b.context->processPendingChanges();
        forward = !forward;
        state.counters["hits"] = double(engine.foundResults().size());
        state.counters["change notifications"] = notices;
    }
}
BENCHMARK(BM_ReplaceAll)->Arg(10000)->Unit(benchmark::kMillisecond);

// A generated book saved and opened again, so that its contacts lie in memory
// as a store load puts them.
const std::vector<ContactXMLItem *> &savedBook(int n)
{
    static std::map<int, std::pair<std::unique_ptr<vp::ManagedObjectContext>, std::vector<ContactXMLItem *>>> books;
    if (auto it = books.find(n); it != books.end())
        return it->second.second;
    qputenv("VARNO_RESOURCES", QByteArray(VP_BINARY_DIR "/resources:" VP_SOURCE_DIR "/resources"));
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("generated%1.vrb29").arg(n));
    AddressBookFixture::Options o;
    o.contacts = n;
    o.seed = 7;
    o.history = false;
    AddressBookFixture::write(KTCMContactListMigrationManager::latestManagedObjectModel(), 18, path, o);
    auto context = std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
    context->addStore(vp::StoreType::SQLite, path);
    std::vector<ContactXMLItem *> contacts;
    for (vp::ManagedObject *c : context->fetch(ContactXMLItem::entityName()))
        contacts.push_back(static_cast<ContactXMLItem *>(c));
    return books.emplace(n, std::make_pair(std::move(context), std::move(contacts))).first->second.second;
}

// The section filter of one number made and asked for every contact's item,
// as a build of the list does.
void BM_SectionFilterForID(benchmark::State &state)
{
    const std::vector<ContactXMLItem *> &contacts = savedBook(int(state.range(1)));
    std::vector<std::unique_ptr<KTCMListNode>> nodes;
    for (ContactXMLItem *c : contacts)
        nodes.push_back(KTCMListNode::makeContact(c));
    for (auto _ : state) {
        const std::optional<KTCMSectionFilter> f = KTCMSectionFilter::filterForID(state.range(0), contacts);
        int placed = 0;
        for (const auto &n : nodes)
            placed += f->classify(*n) >= 0;
        benchmark::DoNotOptimize(placed);
        state.counters["items"] = double(f->itemNames.size());
    }
}
BENCHMARK(BM_SectionFilterForID)
    ->ArgsProduct({{11, 12, 13, 14, 15, 16, 17}, {65535}})
    ->Unit(benchmark::kMillisecond);

} // namespace
