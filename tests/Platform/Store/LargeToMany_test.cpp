// To-many relationships with thousands of members: membership stays exact
// (no member twice, removed members can come back) through every way the
// member list changes — adds, removals, moves between owners, undo,
// rollback, primitive writes and a save and reopen — and removing many
// members one by one (a delete of many objects) leaves the rest in order.
#include "Person.h"
#include "GroupBase.h"
#include "PhoneBase.h"

#include "Platform/Foundation/UndoManager.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

using namespace vp;

namespace {

constexpr int Many = 3000; // far past the size where membership is indexed

// The position in the returned list is also the number in the name: with the prefix "b", element 3
// is "b3". Tests that reopen a store rely on these names, since pointers mean nothing in another
// context.
QList<ManagedObject *> people(ManagedObjectContext &ctx, int n, const QString &prefix = QStringLiteral("p"))
{
    QList<ManagedObject *> out;
    for (int i = 0; i < n; ++i) {
        Person *p = Person::insertInManagedObjectContext(&ctx);
        p->setName(prefix + QString::number(i));
        out.append(p);
    }
    return out;
}

// Every member once, and every member's inverse names the owner.
void expectConsistent(ManagedObject *group, const QList<ManagedObject *> &expected)
{
    const QList<ManagedObject *> members = group->toMany("members");
    EXPECT_EQ(members.size(), expected.size());
    // The set comparison below would hide a repeated member, so the sizes are compared first: a
    // list x, x, y has size 3 but its set has size 2.
    EXPECT_EQ(QSet<ManagedObject *>(members.begin(), members.end()).size(), members.size()) << "a member twice";
    // Order is left out on purpose of this helper's checks. A test that cares about order compares
    // the lists themselves.
    EXPECT_EQ(QSet<ManagedObject *>(members.begin(), members.end()),
              QSet<ManagedObject *>(expected.begin(), expected.end()));
    for (ManagedObject *m : members)
        EXPECT_TRUE(m->toMany("groups").contains(group));
}

// Membership is tried from both sides of the relationship, and each removal or second add has to
// agree with what the member list really holds.
TEST(LargeToMany, AddsAndRemovesOneByOneKeepMembershipExact)
{
    auto ctx = newContext();
    ManagedObject *g = ctx->insertNewObject("Group");
    const QList<ManagedObject *> all = people(*ctx, Many);
    for (ManagedObject *p : all)
        EXPECT_TRUE(g->addToMany("members", p));
    // Adding again changes nothing, from either side.
    for (int i = 0; i < Many; i += 7) {
        // The step of 7 tries 429 of the 3000 members, spread over the whole list, once from the
        // group and once from the person.
        g->addToMany("members", all[i]);
        all[i]->addToMany("groups", g);
    }
    expectConsistent(g, all);
    EXPECT_EQ(g->toMany("members"), all) << "members keep the order they were added in";

    // Remove every third, then add them back: each comes back once, at the end.
    QList<ManagedObject *> kept, removed;
    // The condition picks the list to append to. Indexes 0, 3, 6 and so on go to removed (1000
    // people), the others to kept (2000).
    for (int i = 0; i < Many; ++i)
        (i % 3 ? kept : removed).append(all[i]);
    for (ManagedObject *p : removed)
        g->removeFromMany("members", p);
    expectConsistent(g, kept);
    for (ManagedObject *p : removed)
        EXPECT_FALSE(ToManyProxy(g, "members").containsObject(p));
    for (ManagedObject *p : removed) {
        // The member comes back through the inverse side this time. The second call must find the
        // membership the first one made, or the person would be listed twice.
        p->addToMany("groups", g);
        p->addToMany("groups", g);
    }
    expectConsistent(g, all);
    // A returning member is appended, not put back in its old place, so the kept members come
    // first and the removed ones follow in the order of their return.
    EXPECT_EQ(g->toMany("members"), kept + removed);

    // Deleting members takes them out (nullify), and they cannot be found.
    for (int i = 0; i < 100; ++i)
        ctx->deleteObject(kept[i]);
    // The first 100 of kept are gone, which leaves 1900 of kept and the 1000 that came back. The
    // deleted pointers are not part of the expected list.
    expectConsistent(g, kept.mid(100) + removed);
}

// A phone has one owner, so giving it a new one from either side must also take it off the old
// owner's list.
TEST(LargeToMany, MovingMembersBetweenOwnersOfAOneToMany)
{
    auto ctx = newContext();
    ManagedObject *a = ctx->insertNewObject("Person");
    ManagedObject *b = ctx->insertNewObject("Person");
    QList<ManagedObject *> phones;
    for (int i = 0; i < Many; ++i) {
        phones.append(ctx->insertNewObject("Phone"));
        a->addToMany("phones", phones.last());
    }
    EXPECT_EQ(a->countOfMany("phones"), Many);
    // Every other phone moves to b through its to-one side, some twice.
    QList<ManagedObject *> toB, stayA;
    // Odd indexes go to toB and even ones stay, 1500 phones each, so the removals from a are
    // spread through its whole list.
    for (int i = 0; i < Many; ++i)
        (i % 2 ? toB : stayA).append(phones[i]);
    for (ManagedObject *p : toB) {
        p->setToOne("owner", b);
        // The second call names the owner the phone already has and must not list the phone in b
        // again.
        p->setToOne("owner", b);
    }
    // Comparing lists, not sets, also checks that the gaps closed without disturbing the order of
    // the phones that stayed.
    EXPECT_EQ(a->toMany("phones"), stayA);
    EXPECT_EQ(b->toMany("phones"), toB);
    // Back to a through a's to-many side: a gets each once, b loses each.
    for (ManagedObject *p : toB)
        a->addToMany("phones", p);
    // The phones that return go to the end, so a ends with the even ones followed by the odd ones,
    // not with its first order.
    EXPECT_EQ(a->toMany("phones"), stayA + toB);
    EXPECT_TRUE(b->toMany("phones").isEmpty());
    for (ManagedObject *p : phones)
        EXPECT_EQ(p->toOne("owner"), a);
}

TEST(LargeToMany, UndoRollbackAndPrimitiveWritesLeaveNoStaleMembership)
{
    auto ctx = newContext();
    UndoManager undo;
    ctx->setUndoManager(&undo);
    ManagedObject *g = ctx->insertNewObject("Group");
    const QList<ManagedObject *> first = people(*ctx, Many, "a");
    g->addToMany("members", first);
    // Forgetting the setup keeps the undo below from reaching back into the insertion of the group
    // and its first members.
    undo.removeAllActions();

    // Undo of a bulk add: the added members are gone and can be added again.
    const QList<ManagedObject *> second = people(*ctx, 50, "b");
    // The fifty people exist before the group opens, so the group holds the change of membership
    // and second.first() can still be added again after the undo.
    undo.beginUndoGrouping();
    g->addToMany("members", second);
    undo.endUndoGrouping();
    expectConsistent(g, first + second);
    undo.undo();
    expectConsistent(g, first);
    // If the undo had shortened the list but left the person known as a member, this add would be
    // taken for a repeat and do nothing.
    g->addToMany("members", second.first());
    expectConsistent(g, first + QList<ManagedObject *>{second.first()});
    // The undo manager is declared after the context and so is destroyed before it. Detaching it
    // here keeps the context from holding a dangling pointer, and keeps the writes below out of
    // the undo history.
    ctx->setUndoManager(nullptr);

    // A primitive write replaces the list; membership follows the new list.
    g->setPrimitiveValueForKey(objectValues(first.mid(0, 10)), "members");
    EXPECT_EQ(g->countOfMany("members"), 10);
    EXPECT_TRUE(ToManyProxy(g, "members").containsObject(first[5]));
    // Person 500 was a member until the write cut the list to the first ten. An answer kept from
    // before the write would still be true.
    EXPECT_FALSE(ToManyProxy(g, "members").containsObject(first[500]));
    g->setPrimitiveValueForKey(objectValues(first), "members");
    // The second primitive write brought person 500 back, so this add has to find it and leave the
    // count at 3000.
    g->addToMany("members", first[500]);
    EXPECT_EQ(g->countOfMany("members"), Many);
}

// The list is followed through a whole life in a store: written, read back, changed and rolled
// back, then changed, saved and read once more.
TEST(LargeToMany, SurvivesSaveReopenRollbackAndFurtherAdds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.vpstore");
    {
        auto ctx = newContext();
        ManagedObject *g = ctx->insertNewObject("Group");
        g->setValueForKey(QStringLiteral("all"), "title");
        g->addToMany("members", people(*ctx, Many));
        ASSERT_TRUE(ctx->addStore(StoreType::SQLite, path));
        ASSERT_TRUE(ctx->save());
    }
    auto ctx = newContext();
    ASSERT_TRUE(ctx->addStore(StoreType::SQLite, path));
    // value(0) gives null for an empty result, so a store without a group stops at the assertion
    // below and not at a crash.
    ManagedObject *g = ctx->fetch("Group").value(0);
    ASSERT_TRUE(g);
    // This is the order as read from the store, and the reference for the exact comparisons after
    // the rollback.
    const QList<ManagedObject *> loaded = g->toMany("members");
    // The only people in the store are the group's members, so fetching every person gives the
    // expected membership without going through the relationship.
    expectConsistent(g, ctx->fetch("Person"));

    // Members read from the store are known members: adding them again does
    // nothing and leaves the book unchanged.
    for (ManagedObject *p : loaded)
        g->addToMany("members", p);
    EXPECT_FALSE(ctx->hasChanges());

    // Changes thrown away by a rollback leave the stored membership exact.
    for (int i = 0; i < 200; ++i)
        g->removeFromMany("members", loaded[i]);
    g->addToMany("members", people(*ctx, 20, "new"));
    ctx->rollback();
    // The removed people were the first 200, so the rollback has to restore their places at the
    // front and drop the twenty new ones, not just restore the count.
    EXPECT_EQ(g->toMany("members"), loaded);
    for (int i = 0; i < 200; ++i)
        g->addToMany("members", loaded[i]);
    // These adds must again be repeats. A person whose membership was lost in the rollback would
    // show up a second time at the end.
    EXPECT_EQ(g->toMany("members"), loaded);

    // A removal saved and reopened stays removed; the rest stay once.
    QSet<QString> leaving;
    for (int i = 0; i < 10; ++i) {
        // The names are noted because the context opened below has its own objects, which cannot
        // be matched with these by pointer.
        leaving.insert(loaded[i]->valueForKey("name").toString());
        g->removeFromMany("members", loaded[i]);
    }
    ASSERT_TRUE(ctx->save());
    auto again = newContext();
    ASSERT_TRUE(again->addStore(StoreType::SQLite, path));
    ManagedObject *g2 = again->fetch("Group").value(0);
    ASSERT_TRUE(g2);
    EXPECT_EQ(g2->countOfMany("members"), Many - 10);
    QList<ManagedObject *> stillMembers;
    // Each person in the reopened store falls into one of two groups: without a group, and then
    // among the ten who left, or still a member and expected in the list.
    for (ManagedObject *p : again->fetch("Person"))
        if (p->toMany("groups").isEmpty())
            EXPECT_TRUE(leaving.contains(p->valueForKey("name").toString()));
        else
            stillMembers.append(p);
    expectConsistent(g2, stillMembers);
}

// A member list changed the way the context changes it, beside a plain list
// changed the plain way (a removal takes the first copy out at once).
struct Lists {
    // Each method below makes the same change to both lists, so a later difference points at the
    // bookkeeping in MemberList.
    MemberList members;
    QList<ManagedObject *> plain;
    void assign(const QList<ManagedObject *> &list)
    {
        members = list;
        plain = list;
    }
    void append(ManagedObject *m)
    {
        members.append(m);
        plain.append(m);
    }
    void insert(qsizetype at, ManagedObject *m)
    {
        members.insert(at, m);
        plain.insert(at, m);
    }
    void removeAt(qsizetype at)
    {
        members.removeAt(at);
        plain.removeAt(at);
    }
    void removeOne(ManagedObject *m)
    {
        // The plain list is asked before either list changes. Its answer also says what removeOne
        // must return: true if there was a copy to remove, false if there was none.
        const qsizetype at = plain.indexOf(m);
        EXPECT_EQ(members.removeOne(m), at >= 0);
        if (at >= 0)
            plain.removeAt(at);
    }
};

// Each case starts from the same 200 people and makes its own mix of changes. The plain list gives
// the right answer for every question asked afterwards.
TEST(LargeToMany, RemovingManyMembersMatchesRemovingEachFirstCopyAtOnce)
{
    auto ctx = newContext();
    const QList<ManagedObject *> all = people(*ctx, 200);
    // This person is in no list, so it stands for a lookup that must fail.
    ManagedObject *outsider = ctx->insertNewObject("Person");
    struct Case {
        const char *name;
        std::function<void(Lists &)> change;
        // Asks the size and membership between the changes as well.
        bool looksBetween;
    };
    const Case cases[] = {
        {"every member, in list order", [&](Lists &l) { for (ManagedObject *m : all) l.removeOne(m); }, false},
        {"every member, backwards", [&](Lists &l) { for (qsizetype i = all.size() - 1; i >= 0; --i) l.removeOne(all[i]); }, true},
        {"every third, then the list is read, then every other of the rest", [&](Lists &l) {
             for (qsizetype i = 0; i < all.size(); i += 3)
                 l.removeOne(all[i]);
             // Reading the list in the middle makes the second round of removals start from a list
             // that has just been read. Of the odd indexes that follow, 33 (3, 9, up to 195) are
             // already gone, so those removals must report false.
             EXPECT_EQ(l.members.list(), l.plain);
             for (qsizetype i = 1; i < all.size(); i += 2)
                 l.removeOne(all[i]);
         }, true},
        {"removed, appended again, removed and appended again", [&](Lists &l) {
             for (qsizetype i = 0; i < 50; ++i) {
                 // Each pass moves one person to the end twice. The place it left must not be
                 // mistaken for the copy appended after it.
                 l.removeOne(all[i]);
                 l.append(all[i]);
                 l.removeOne(all[i]);
                 l.append(all[i]);
             }
         }, true},
        {"a member written twice loses its first copy, then its second", [&](Lists &l) {
             // The first 40 people appear twice, person 0 at positions 0 and 200. The first
             // removal takes position 0, the second takes the later copy, and the third finds
             // nothing and must report false.
             l.assign(all + all.mid(0, 40));
             l.removeOne(all[0]);
             l.removeOne(all[5]);
             EXPECT_TRUE(l.members.contains(all[0]));
             l.removeOne(all[0]);
             l.removeOne(all[0]);
         }, true},
        {"an insert and a removal by position after marked removals", [&](Lists &l) {
             // This leaves 110 people. The positions used next count only those: person 50 goes in
             // at 5, slides to 4 when the first entry is removed, and is then removed by value.
             for (qsizetype i = 10; i < 100; ++i)
                 l.removeOne(all[i]);
             l.insert(5, all[50]);
             l.removeAt(0);
             l.removeOne(all[50]);
             l.insert(l.plain.size(), all[60]);
         }, false},
        {"a copy made while removals are marked", [&](Lists &l) {
             for (qsizetype i = 0; i < 100; ++i)
                 l.removeOne(all[i * 2]);
             // The copy has to carry the removals made so far and then stay independent: taking
             // person 1 out of the original must not change it.
             const MemberList copy = l.members;
             EXPECT_EQ(copy.list(), l.plain);
             EXPECT_EQ(copy, l.members);
             l.removeOne(all[1]);
             EXPECT_NE(copy, l.members);
         }, false},
        {"what is not a member", [&](Lists &l) {
             l.removeOne(outsider);
             // The first removal succeeds and the second finds nothing, since person 7 was listed
             // once.
             l.removeOne(all[7]);
             l.removeOne(all[7]);
         }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Lists l;
        l.assign(all);
        // A list this large looks members up in its index.
        ASSERT_TRUE(l.members.contains(all.last()));
        c.change(l);
        // For these cases membership is asked before anything below reads the list as a whole. In
        // the other cases the first contains and indexOf calls come after list().
        if (c.looksBetween) {
            EXPECT_EQ(l.members.size(), l.plain.size());
            for (ManagedObject *m : all)
                EXPECT_EQ(l.members.contains(m), l.plain.contains(m));
        }
        EXPECT_EQ(l.members.size(), l.plain.size());
        EXPECT_EQ(l.members.isEmpty(), l.plain.isEmpty());
        EXPECT_EQ(l.members.list(), l.plain);
        // The outsider is added to the questions so that each case has at least one person who
        // must be reported absent, with an index of -1.
        for (ManagedObject *m : all + QList<ManagedObject *>{outsider}) {
            EXPECT_EQ(l.members.contains(m), l.plain.contains(m));
            EXPECT_EQ(l.members.indexOf(m), l.plain.indexOf(m));
        }
    }
}

// The names of objects, in the order given.
QStringList namesOf(const QList<ManagedObject *> &objects, const QString &key = QStringLiteral("name"))
{
    QStringList out;
    for (const ManagedObject *o : objects)
        out << o->valueForKey(key).toString();
    return out;
}

// The list is taken by value, so the caller's own list keeps its order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The person who has the phones.
ManagedObject *owned(ManagedObjectContext &ctx)
{
    for (ManagedObject *p : ctx.fetch("Person"))
        if (p->valueForKey("name").toString() == QLatin1String("owner"))
            return p;
    // Null means nobody has that name. The callers assert on the result before using it.
    return nullptr;
}

// Objects are compared by pointer and not read, so the expected list can be built even when those
// in gone have been deleted.
QList<ManagedObject *> without(const QList<ManagedObject *> &list, const QSet<ManagedObject *> &gone)
{
    QList<ManagedObject *> out;
    for (ManagedObject *o : list)
        if (!gone.contains(o))
            out.append(o);
    return out;
}

// Which of the people and phones a delete of many takes.
struct DeleteOrder {
    const char *name;
    // Takes the number of objects and returns the positions to delete, in the order the deletions
    // are to happen.
    std::function<QList<qsizetype>(qsizetype)> indexes;
};

class DeleteMany : public ::testing::TestWithParam<DeleteOrder> {};

// One run builds and saves a graph, reopens it, deletes many members and phones in the given
// order, and follows that through undo, redo, a save and an undo after the save. Fresh contexts
// then show what reached the file.
TEST_P(DeleteMany, TheRestKeepTheirOrderThroughUndoRedoSaveAndReopen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("many.vpstore");
    {
        auto ctx = newContext();
        ManagedObject *g = ctx->insertNewObject("Group");
        g->setValueForKey(QStringLiteral("all"), "title");
        // The owner is a person outside the group, which is why the count of people further down
        // is the kept members plus one.
        ManagedObject *owner = ctx->insertNewObject("Person");
        owner->setValueForKey(QStringLiteral("owner"), "name");
        const QList<ManagedObject *> members = people(*ctx, Many);
        g->addToMany("members", members);
        for (int i = 0; i < Many; ++i) {
            ManagedObject *phone = ctx->insertNewObject("Phone");
            phone->setValueForKey(QString::number(i), "number");
            owner->addToMany("phones", phone);
        }
        ASSERT_TRUE(ctx->addStore(StoreType::SQLite, path));
        ASSERT_TRUE(ctx->save());
    }
    auto ctx = newContext();
    ASSERT_TRUE(ctx->addStore(StoreType::SQLite, path));
    UndoManager undo;
    ctx->setUndoManager(&undo);
    ManagedObject *g = ctx->fetch("Group").value(0);
    ManagedObject *owner = owned(*ctx);
    ASSERT_TRUE(g && owner);
    const QList<ManagedObject *> members = g->toMany("members");
    const QList<ManagedObject *> phones = owner->toMany("phones");
    ASSERT_EQ(members.size(), Many);
    ASSERT_EQ(phones.size(), Many);

    QSet<ManagedObject *> gone;
    // All deletions form one group, so a single undo must bring back every member and every phone.
    undo.beginUndoGrouping();
    for (qsizetype i : GetParam().indexes(Many)) {
        // Members and phones are deleted in turn, so two long lists of different relationship
        // kinds shrink side by side.
        ctx->deleteObject(members[i]);
        ctx->deleteObject(phones[i]);
        gone << members[i] << phones[i];
    }
    undo.endUndoGrouping();
    ctx->processPendingChanges();
    EXPECT_EQ(g->toMany("members"), without(members, gone));
    EXPECT_EQ(owner->toMany("phones"), without(phones, gone));
    expectConsistent(g, without(members, gone));

    undo.undo();
    ctx->processPendingChanges();
    // The undo is checked for content but not for order. The lists are therefore read again here,
    // and the result of the redo is measured against them.
    const QList<ManagedObject *> membersBack = g->toMany("members");
    const QList<ManagedObject *> phonesBack = owner->toMany("phones");
    // This compares pointers, so the undo has to revive the same objects, not equal new ones. The
    // set gone relies on that again after the redo.
    expectConsistent(g, members);
    EXPECT_EQ(sorted(namesOf(phonesBack, "number")), sorted(namesOf(phones, "number")));
    for (ManagedObject *p : phones)
        EXPECT_EQ(p->toOne("owner"), owner);

    undo.redo();
    ctx->processPendingChanges();
    EXPECT_EQ(g->toMany("members"), without(membersBack, gone));
    EXPECT_EQ(owner->toMany("phones"), without(phonesBack, gone));
    ASSERT_TRUE(ctx->save());

    // The file holds what the context holds.
    const QStringList keptMembers = namesOf(g->toMany("members"));
    const QStringList keptPhones = namesOf(owner->toMany("phones"), "number");
    auto again = newContext();
    ASSERT_TRUE(again->addStore(StoreType::SQLite, path));
    ManagedObject *g2 = again->fetch("Group").value(0);
    ManagedObject *owner2 = owned(*again);
    ASSERT_TRUE(g2 && owner2);
    // The two contexts have different objects, so names are compared. Sorting both sides leaves
    // the order in the file out of the check.
    EXPECT_EQ(sorted(namesOf(g2->toMany("members"))), sorted(keptMembers));
    EXPECT_EQ(sorted(namesOf(owner2->toMany("phones"), "number")), sorted(keptPhones));
    // Counting all phones shows that the deleted ones left the file and were not just cut off from
    // their owner. With every index deleted this is 0 phones and, below, 1 person.
    EXPECT_EQ(again->fetch("Phone").size(), keptPhones.size());
    EXPECT_EQ(again->fetch("Person").size(), keptMembers.size() + 1);

    // An undo after the save brings every one back to the file as well.
    undo.undo();
    ASSERT_TRUE(ctx->save());
    auto third = newContext();
    ASSERT_TRUE(third->addStore(StoreType::SQLite, path));
    ManagedObject *g3 = third->fetch("Group").value(0);
    ASSERT_TRUE(g3);
    EXPECT_EQ(sorted(namesOf(g3->toMany("members"))), sorted(namesOf(members)));
    EXPECT_EQ(third->fetch("Phone").size(), Many);
    // The undo manager is destroyed before the context, so it is detached first.
    ctx->setUndoManager(nullptr);
}

// Gives from, from + step and so on, staying below n. For n 1500, from 1000 and step 97 that is
// 1000, 1097, 1194, 1291, 1388 and 1485.
QList<qsizetype> everyIndex(qsizetype n, qsizetype from, qsizetype step)
{
    QList<qsizetype> out;
    for (qsizetype i = from; i < n; i += step)
        out.append(i);
    return out;
}

// The last argument turns each order's name into part of the test's name. GoogleTest wants these
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Orders, DeleteMany,
    ::testing::Values(DeleteOrder {"all_in_order", [](qsizetype n) { return everyIndex(n, 0, 1); }},
                      DeleteOrder {"all_backwards",
                                   [](qsizetype n) {
                                       QList<qsizetype> out = everyIndex(n, 0, 1);
                                       // The last index comes first, so each deletion takes the
                                       // member at the end of what is left.
                                       std::reverse(out.begin(), out.end());
                                       return out;
                                   }},
                      DeleteOrder {"every_other", [](qsizetype n) { return everyIndex(n, 1, 2); }},
                      DeleteOrder {"a_few_from_the_middle", [](qsizetype n) { return everyIndex(n / 2, n / 3, 97); }}),
    [](const ::testing::TestParamInfo<DeleteOrder> &info) { return std::string(info.param.name); });

} // namespace
