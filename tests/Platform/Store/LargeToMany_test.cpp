// To-many relationships with thousands of members: membership stays exact
// (no member twice, removed members can come back) through every way the
// member list changes — adds, removals, moves between owners, undo,
// rollback, primitive writes and a save and reopen.
#include "Person.h"
#include "GroupBase.h"
#include "PhoneBase.h"

#include "Platform/Foundation/UndoManager.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

using namespace vp;

namespace {

constexpr int Many = 3000; // far past the size where membership is indexed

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
    EXPECT_EQ(QSet<ManagedObject *>(members.begin(), members.end()).size(), members.size()) << "a member twice";
    EXPECT_EQ(QSet<ManagedObject *>(members.begin(), members.end()),
              QSet<ManagedObject *>(expected.begin(), expected.end()));
    for (ManagedObject *m : members)
        EXPECT_TRUE(m->toMany("groups").contains(group));
}

TEST(LargeToMany, AddsAndRemovesOneByOneKeepMembershipExact)
{
    auto ctx = newContext();
    ManagedObject *g = ctx->insertNewObject("Group");
    const QList<ManagedObject *> all = people(*ctx, Many);
    for (ManagedObject *p : all)
        EXPECT_TRUE(g->addToMany("members", p));
    // Adding again changes nothing, from either side.
    for (int i = 0; i < Many; i += 7) {
        g->addToMany("members", all[i]);
        all[i]->addToMany("groups", g);
    }
    expectConsistent(g, all);
    EXPECT_EQ(g->toMany("members"), all) << "members keep the order they were added in";

    // Remove every third, then add them back: each comes back once, at the end.
    QList<ManagedObject *> kept, removed;
    for (int i = 0; i < Many; ++i)
        (i % 3 ? kept : removed).append(all[i]);
    for (ManagedObject *p : removed)
        g->removeFromMany("members", p);
    expectConsistent(g, kept);
    for (ManagedObject *p : removed)
        EXPECT_FALSE(ToManyProxy(g, "members").containsObject(p));
    for (ManagedObject *p : removed) {
        p->addToMany("groups", g);
        p->addToMany("groups", g);
    }
    expectConsistent(g, all);
    EXPECT_EQ(g->toMany("members"), kept + removed);

    // Deleting members takes them out (nullify), and they cannot be found.
    for (int i = 0; i < 100; ++i)
        ctx->deleteObject(kept[i]);
    expectConsistent(g, kept.mid(100) + removed);
}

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
    for (int i = 0; i < Many; ++i)
        (i % 2 ? toB : stayA).append(phones[i]);
    for (ManagedObject *p : toB) {
        p->setToOne("owner", b);
        p->setToOne("owner", b);
    }
    EXPECT_EQ(a->toMany("phones"), stayA);
    EXPECT_EQ(b->toMany("phones"), toB);
    // Back to a through a's to-many side: a gets each once, b loses each.
    for (ManagedObject *p : toB)
        a->addToMany("phones", p);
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
    undo.removeAllActions();

    // Undo of a bulk add: the added members are gone and can be added again.
    const QList<ManagedObject *> second = people(*ctx, 50, "b");
    undo.beginUndoGrouping();
    g->addToMany("members", second);
    undo.endUndoGrouping();
    expectConsistent(g, first + second);
    undo.undo();
    expectConsistent(g, first);
    g->addToMany("members", second.first());
    expectConsistent(g, first + QList<ManagedObject *>{second.first()});
    ctx->setUndoManager(nullptr);

    // A primitive write replaces the list; membership follows the new list.
    g->setPrimitiveValueForKey(objectValues(first.mid(0, 10)), "members");
    EXPECT_EQ(g->countOfMany("members"), 10);
    EXPECT_TRUE(ToManyProxy(g, "members").containsObject(first[5]));
    EXPECT_FALSE(ToManyProxy(g, "members").containsObject(first[500]));
    g->setPrimitiveValueForKey(objectValues(first), "members");
    g->addToMany("members", first[500]);
    EXPECT_EQ(g->countOfMany("members"), Many);
}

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
    ManagedObject *g = ctx->fetch("Group").value(0);
    ASSERT_TRUE(g);
    const QList<ManagedObject *> loaded = g->toMany("members");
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
    EXPECT_EQ(g->toMany("members"), loaded);
    for (int i = 0; i < 200; ++i)
        g->addToMany("members", loaded[i]);
    EXPECT_EQ(g->toMany("members"), loaded);

    // A removal saved and reopened stays removed; the rest stay once.
    QSet<QString> leaving;
    for (int i = 0; i < 10; ++i) {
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
    for (ManagedObject *p : again->fetch("Person"))
        if (p->toMany("groups").isEmpty())
            EXPECT_TRUE(leaving.contains(p->valueForKey("name").toString()));
        else
            stillMembers.append(p);
    expectConsistent(g2, stillMembers);
}

} // namespace
