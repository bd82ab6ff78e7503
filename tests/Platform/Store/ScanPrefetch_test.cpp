// The scan hints read nothing a scan would not: over lists with null
// entries, at their ends, for stored attributes of every kind of value and
// for indexes the objects do not have, the values and the context's pending
// changes stay as they were.
#include "Person.h"

#include "Platform/Store/ScanPrefetch.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

TEST(ScanPrefetch, HintsLeaveTheObjectsAsTheyWere)
{
    auto ctx = newContext();
    const QVariantList names{QVariant(), QString(""), u"さとう"_qs, QString(300, u'あ'), u"a"_qs};
    const QVariantList ages{QVariant(), 0, 16384, -1};
    QList<Person *> people;
    for (int i = 0; i < 23; ++i) {
        Person *p = Person::insertInManagedObjectContext(ctx.get());
        p->setValueForKey(names[i % names.size()], u"name"_qs);
        p->setValueForKey(ages[i % ages.size()], u"age"_qs);
        // Gaps in the list, as a scan passes over.
        people << (i % 7 == 3 ? nullptr : p);
    }
    ctx->processPendingChanges();
    const auto values = [&people] {
        QVariantList out;
        for (const Person *p : std::as_const(people))
            out << (p ? p->valueForKey(u"name"_qs) : QVariant()) << (p ? p->valueForKey(u"age"_qs) : QVariant());
        return out;
    };
    const QVariantList before = values();
    const bool changes = ctx->hasChanges();
    const int attributes = int(people.first()->entity()->attributes().size());
    for (int attribute : {0, 1, attributes - 1, attributes, attributes + 40})
        for (qsizetype i = 0; i < people.size() + 8; ++i)
            vp::prefetchAttributeScan(people, i, attribute);
    const QList<Person *> none;
    vp::prefetchAttributeScan(none, 0, 0);
    EXPECT_EQ(values(), before);
    EXPECT_EQ(ctx->hasChanges(), changes);
}
