// Fetches read stored attributes in place: for every operator, option and kind
// of stored value (nil, values held in their cell, listed values, texts with
// case and diacritic variants, numbers against texts) a fetch selects exactly
// the objects that evaluating the predicate on each object selects.
#include "Person.h"
#include "SettingABase.h"
#include "SettingBBase.h"

#include "Platform/Store/Predicate.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace vp;

namespace {

// Checks two routes to one answer against each other: fillPeople builds a mixed set of objects,
// personCases supplies the predicates, and expected filters a plain fetch one object at a time,
// after which the filtered fetch must give the same list in the same order. The second test does
// the same with objects of two classes fetched under one entity name. The last builds
// ScanPredicate directly and looks at the attribute indexes it holds. Each test starts from its
// own newContext and none of them saves, so every object stays a pending insert.
QDateTime day(int y, int m, int d)
{
    // Fixed to UTC so that a stored day and the same day passed as a predicate argument are one
    // instant, whatever time zone the machine is in.
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC);
}

// Enough objects that every stage of the scan's look-ahead takes part.
void fillPeople(ManagedObjectContext &ctx)
{
    const QVariantList names{QVariant(), QString(""), "さとう", "サトウ", "ザトウ", "Émile", "emile", "EMILE",
                             "sato*?", "山田 太郎", "1", "a"};
    // int16: 0..16383 live in the cell, the rest in the list.
    const QVariantList ages{QVariant(), 0, 5, 300, 16383, 16384, 32767, -1, -32768};
    // The cast comes before the shift because shifting a plain int by 40 bits is undefined; the
    // result needs more than 32 bits.
    const QVariantList counters{0, 1, -5, qint64(1) << 40, 16384, QVariant()};
    const QVariantList scores{0.0, 1.5, -2.25, QVariant(), 300.0};
    const QVariantList favorites{QVariant(), false, true};
    const QVariantList birthdays{QVariant(), day(1980, 5, 1), day(2001, 1, 1), day(1970, 1, 1)};
    const QVariantList emails{"1", QVariant(), "さとう", "x@example.invalid", "5"};
    // 60 is the least common multiple of the 12 names and 5 emails, so every name meets every
    // email once: both are さとう at i = 2 and both "1" at i = 10, which gives "name == email"
    // something to find. Ages (9) and favorites (3) share a factor, so an age keeps its favorite:
    // 0 is always paired with false. Changing a list's length changes these pairs.
    for (int i = 0; i < 60; ++i) {
        Person *p = Person::insertInManagedObjectContext(&ctx);
        p->setValueForKey(names[i % names.size()], "name");
        p->setValueForKey(ages[i % ages.size()], "age");
        p->setValueForKey(counters[i % counters.size()], "counter");
        p->setValueForKey(scores[i % scores.size()], "score");
        p->setValueForKey(favorites[i % favorites.size()], "isFavorite");
        p->setValueForKey(birthdays[i % birthdays.size()], "birthday");
        p->setValueForKey(emails[i % emails.size()], "email");
    }
}

// What evaluating the predicate on each selectable object gives, in scan order.
QList<ManagedObject *> expected(ManagedObjectContext &ctx, const QString &entity, const Predicate &p)
{
    QList<ManagedObject *> out;
    // The fetch without a predicate decides which objects are candidates and in what order, so a
    // deleted object is absent from both sides and only the predicate's effect is compared.
    for (ManagedObject *o : ctx.fetch(entity))
        if (p.evaluate(objectValue(o)))
            out.append(o);
    return out;
}

struct Case {
    const char *format;
    // Filled in for the format's placeholders; empty where the constants stand in the format
    // itself.
    QVariantList args;
};

// One argument that is itself a list: written out, because a braced list of
// one list is read as the list's own elements by some compilers.
QVariantList listArgument(const QVariantList &list)
{
    QVariantList args;
    // The explicit QVariant matters: append(list) would pick the overload that adds each element,
    // turning {"a", "z"} into two arguments instead of one.
    args.append(QVariant(list));
    return args;
}

// Numeric rows straddle the border between cell and list: "age BETWEEN {1, 20000}" covers 5, 300
// and 16383 from the cell and 16384 from the list.
const Case personCases[] = {
    {"name == %@", {"さとう"}},
    {"name ==[c] %@", {"emile"}},
    {"name ==[cd] %@", {"EMILE"}},
    {"name ==[d] %@", {"サトウ"}},
    {"name != %@", {"さとう"}},
    {"name == nil", {}},
    {"name != nil", {}},
    {"name == ''", {}},
    {"name == 1", {}},
    {"name BEGINSWITH %@", {"さ"}},
    {"name BEGINSWITH[cd] %@", {"e"}},
    {"name BEGINSWITH %@", {""}},
    {"name ENDSWITH[c] %@", {"LE"}},
    {"name CONTAINS %@", {" "}},
    {"name CONTAINS[d] %@", {"ト"}},
    {"name LIKE %@", {"sato\\*?"}},
    {"name LIKE[c] 'e*e'", {}},
    {"name MATCHES %@", {"[さサ].*"}},
    {"name MATCHES[c] %@", {"e.*"}},
    {"name IN %@", listArgument({"さとう", "a", QVariant()})},
    {"name IN[c] %@", {"XEMILEX"}},
    {"name < %@", {"m"}},
    {"name >=[c] %@", {"EMILE"}},
    {"name BETWEEN %@", listArgument({"a", "z"})},
    {"name == email", {}},
    {"name ==[cd] email", {}},
    {"ANY name == 'さとう'", {}},
    {"ALL name BEGINSWITH 'さ'", {}},
    {"age == 0", {}},
    {"age == nil", {}},
    {"age == %@", {"5"}},
    {"age > 300", {}},
    {"age <= 16383", {}},
    {"age >= 16384", {}},
    {"age < 0", {}},
    {"age BETWEEN {1, 20000}", {}},
    {"age IN {0, 32767, -1}", {}},
    {"age == isFavorite", {}},
    {"counter == %lld", {qint64(1) << 40}},
    {"counter > 16383", {}},
    {"counter != 0", {}},
    {"score > 1", {}},
    {"score == 0", {}},
    {"score == nil", {}},
    {"score < counter", {}},
    {"isFavorite == YES", {}},
    {"isFavorite == NO", {}},
    {"isFavorite == nil", {}},
    {"isFavorite == 1", {}},
    {"birthday > %@", {day(1975, 1, 1)}},
    {"birthday == nil", {}},
    {"birthday == %@", {day(2001, 1, 1)}},
    {"email == %@", {"1"}},
    {"email BEGINSWITH 'x'", {}},
    {"NOT (name BEGINSWITH 'さ')", {}},
    {"name == nil OR age > 300", {}},
    {"age > 0 AND displayName BEGINSWITH 'さ'", {}},
    {"displayName BEGINSWITH 'さ' OR isFavorite == YES", {}},
    {"self.name == 'さとう'", {}},
    {"SELF isKindOfClass: 'Person'", {}},
    {"name == 'a' AND (age == nil OR NOT (counter > 0)) AND email != nil", {}},
};

TEST(FetchScan, StoredValuesSelectWhatEvaluatingEachObjectSelects)
{
    auto ctx = newContext();
    fillPeople(*ctx);
    // Selection rules apply as before: deleted objects never, unsaved ones on request.
    ctx->deleteObject(ctx->fetch("Person").at(3));
    for (const Case &c : personCases) {
        auto p = Predicate::fromFormat(QString::fromUtf8(c.format), c.args);
        // A format that does not parse ends the whole test here, before p is dereferenced; later
        // rows are then not run.
        ASSERT_TRUE(p.ok()) << c.format << ": " << p.error().localizedDescription().toStdString();
        const QList<ManagedObject *> want = expected(*ctx, "Person", *p);
        EXPECT_EQ(ctx->fetch("Person", *p), want) << c.format;
        FetchRequest saved("Person", *p);
        // Nothing has been saved, so leaving pending changes out must give an empty result however
        // many objects the predicate matches.
        saved.includesPendingChanges = false;
        EXPECT_TRUE(ctx->executeFetchRequest(saved)->isEmpty()) << c.format;
        // With at least four matches the window has one before it and one after it: a, b, c, d
        // must give b, c, so ignoring either the offset or the limit shows.
        if (want.size() > 3) {
            FetchRequest window("Person", *p);
            window.fetchOffset = 1;
            window.fetchLimit = 2;
            EXPECT_EQ(*ctx->executeFetchRequest(window), want.mid(1, 2)) << c.format;
        }
    }
}

TEST(FetchScan, SubEntitiesResolveTheirOwnAttributes)
{
    auto ctx = newContext();
    for (int i = 0; i < 40; ++i) {
        if (i % 2) {
            auto *a = SettingABase::insertInManagedObjectContext(ctx.get());
            // Odd multiples of three get nil, so 3, 9 and 15 have no label while 1, 11, 13, 17 and
            // 19 match 'a1'.
            a->setValueForKey(i % 3 ? QVariant(QStringLiteral("a%1").arg(i)) : QVariant(), "label");
            a->setValueForKey(i % 5, "grouping");
        } else {
            auto *b = SettingBBase::insertInManagedObjectContext(ctx.get());
            // Always true or false here, so "enabled == nil" can only select objects of the other
            // class.
            b->setValueForKey(i % 4 == 0, "enabled");
            b->setValueForKey(i % 7, "grouping");
        }
    }
    for (const char *format : {"label BEGINSWITH 'a1' OR enabled == YES", "grouping == 2", "label == nil",
                               "enabled == nil AND grouping > 1", "NOT (enabled == NO)"}) {
        const Predicate p = Predicate::format(QString::fromUtf8(format));
        EXPECT_EQ(ctx->fetch("Setting", p), expected(*ctx, "Setting", p)) << format;
    }
}

TEST(FetchScan, ResolvesStoredKeysOnceAndReadsTheFirstForEveryObject)
{
    auto ctx = newContext();
    Person *p = Person::insertInManagedObjectContext(ctx.get());
    const int name = p->entity()->attributeIndex("name"), age = p->entity()->attributeIndex("age");
    auto stored = [p](const QString &key) { return p->storedAttributeIndex(key); };
    const ScanPredicate both(Predicate::format("name BEGINSWITH 'a' AND (age > 1 OR displayName == nil)"), stored);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(both.storedAttributes(), (std::vector<int>{name, age}));
    // The left side of the AND is tested on every object, while age is needed only once name has
    // matched.
    EXPECT_EQ(both.leadingAttribute(), name);
    // A derived key comes first: no stored value is read for every object.
    const ScanPredicate derived(Predicate::format("displayName == nil AND age > 1"), stored);
    EXPECT_EQ(derived.storedAttributes(), std::vector<int>{age});
    EXPECT_EQ(derived.leadingAttribute(), -1);
    EXPECT_TRUE(ScanPredicate(Predicate(), stored).storedAttributes().empty());
}

} // namespace
