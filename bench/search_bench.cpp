// Searches over 10,000 generated contacts, read from a saved book as the app
// opens it: the all-items text search (every rule of the 58 items, every key
// path), fuzzy and exact, building the query and testing every contact.
// (The search field's own search is measured with the search group in
// addressbook_bench.)
#include "AddressBookFixture.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "Classes/SearchCore/KTCMPredicateParser.h"
#include "ContactXMLItem.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Book {
    QTemporaryDir dir;
    vp::ManagedObjectContext moc{KTCMContactListMigrationManager::latestManagedObjectModel()};
    QList<QVariant> contacts;

    Book()
    {
        AddressBookFixture::Options o;
        o.contacts = 10000;
        const QString path = dir.filePath(QStringLiteral("Book.vrb29"));
        if (!AddressBookFixture::write(KTCMContactListMigrationManager::latestManagedObjectModel(), 18, path, o)
            || !moc.addStore(vp::StoreType::SQLite, path))
            qFatal("the generated book could not be saved and opened");
        for (vp::ManagedObject *c : moc.fetch(ContactXMLItem::entityName()))
            contacts << QVariant::fromValue(c);
    }
};

Book &book()
{
    static Book b;
    return b;
}

qsizetype run(const KTCMPredicate &rules)
{
    const vp::Predicate query = KTCMPredicate(rules).makePredicate();
    return query.filter(book().contacts).size();
}

KTCMPredicate allItems(const QString &text, bool exact)
{
    KTCMPredicate rules;
    KTCMPredicateParser parser;
    parser.beginEditing(&rules);
    parser.setRowCount(1);
    parser.setRowAtIndex(0, true, 1, 1, 0, 1, text, {}, exact, false, 1, {});
    return rules;
}

// A reading of a contact in the middle of the book, alternated with its first
// character so that no pass reuses a result.
QString someReading()
{
    const auto *c = book().contacts.at(4711).value<vp::ManagedObject *>();
    return c->valueForKey(QStringLiteral("lastNamePronunciation")).toString();
}

void BM_AllItemsSearch(benchmark::State &state)
{
    const bool exact = state.range(0) != 0;
    const QString name = someReading();
    qsizetype shown = 0;
    int i = 0;
    for (auto _ : state)
        shown = run(allItems((++i % 2) ? name : name.left(1), exact));
    state.counters["contacts"] = double(book().contacts.size());
    state.counters["shown"] = double(shown);
}

} // namespace

BENCHMARK(BM_AllItemsSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
