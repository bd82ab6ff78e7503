// The scan hints read nothing a scan would not: over lists with null
// entries, at their ends, for stored attributes of every kind of value and
// for indexes the objects do not have, the values and the context's pending
// changes stay as they were; a scan of a key answers as asking each object
// does, also over objects of two entities.
#include "Person.h"
#include "PhoneBase.h"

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

// A scan of a key answers what asking each object gives: a stored attribute
// read in place (also where two entities keep it at different places), a
// derived key by asking, nothing for a gap; it stops where its visitor says.
TEST(ScanPrefetch, AScanOfAKeyAnswersAsEachObjectDoes)
{
    auto ctx = newContext();
    // A gap first, then people with a phone here and there.
    QList<vp::ManagedObject *> objects {nullptr};
    for (int i = 0; i < 19; ++i) {
        Person *p = Person::insertInManagedObjectContext(ctx.get());
        p->setValueForKey(i % 5 == 0 ? QVariant() : QVariant(u"人%1"_qs.arg(i)), u"name"_qs);
        p->setValueForKey(i * 3, u"age"_qs);
        p->setValueForKey(i * 7, u"number"_qs);
        objects << (i % 6 == 4 ? nullptr : p);
        if (i % 4 == 1) {
            PhoneBase *phone = PhoneBase::insertInManagedObjectContext(ctx.get());
            phone->setValueForKey(u"03-%1"_qs.arg(i), u"number"_qs);
            objects << phone;
        }
    }
    ASSERT_NE(Person::insertInManagedObjectContext(ctx.get())->entity()->attributeIndex(u"number"_qs),
              PhoneBase::insertInManagedObjectContext(ctx.get())->entity()->attributeIndex(u"number"_qs));
    for (const QString &key : {u"name"_qs, u"age"_qs, u"number"_qs, u"displayName"_qs, u"noSuchKey"_qs}) {
        SCOPED_TRACE(key.toStdString());
        QVariantList expected, scanned;
        for (const vp::ManagedObject *o : std::as_const(objects))
            expected << (o ? o->valueForKey(key) : QVariant());
        QList<qsizetype> positions;
        vp::scanValuesForKey(objects, key, [&](qsizetype i, const QVariant &v) {
            positions << i;
            scanned << v;
            return true;
        });
        EXPECT_EQ(scanned, expected);
        EXPECT_EQ(positions.size(), objects.size());
        EXPECT_EQ(positions.last(), objects.size() - 1);
        int visits = 0;
        vp::scanValuesForKey(objects, key, [&](qsizetype, const QVariant &) { return ++visits < 7; });
        EXPECT_EQ(visits, 7);
    }
    int visits = 0;
    vp::scanValuesForKey(QList<Person *>(), u"name"_qs, [&](qsizetype, const QVariant &) { return ++visits > 0; });
    EXPECT_EQ(visits, 0);
}
