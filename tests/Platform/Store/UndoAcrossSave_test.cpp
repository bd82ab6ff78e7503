// Undo and redo across a save: whatever the context holds after an undo or a
// redo, with a save between the edit and the undo (and between the undo and
// the redo), is what the file holds once saved again and read back.
#include "Platform/Foundation/UndoManager.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

using namespace vp;

namespace {

// The objects of one entity as sorted texts: each object's attributes, then
// its links as the attribute texts of their targets. Independent of keys
// and fetch order, so a context and the file it wrote compare equal.
QString attributesText(const ManagedObject *o)
{
    // Transient attributes are left out, so a difference in them never makes two texts unequal. An
    // attribute title holding friends adds "title=friends", and a null value leaves nothing after
    // the equals sign.
    QStringList parts;
    for (const AttributeDescription &a : o->entity()->attributes())
        if (!a.transient)
            parts << a.name + QLatin1Char('=') + o->primitiveValueForKey(a.name).toString();
    return parts.join(QLatin1Char(' '));
}

// Builds one line per object plus an indented line per relationship, which makes the text usable
// both for telling an edit from the original and for comparing a context with its file.
QString bookText(const ManagedObjectContext &ctx)
{
    QStringList lines;
    for (const auto &e : ctx.model().entities()) {
        if (e->isAbstract())
            continue;
        // An object is written only under its exact entity, so a fetch that also hands back
        // objects of sub-entities does not list them twice.
        for (const ManagedObject *o : ctx.fetch(e->name())) {
            if (o->entity() != e.get())
                continue;
            QString line = e->name() + QLatin1Char(' ') + attributesText(o);
            for (const RelationshipDescription &r : e->relationships()) {
                QStringList targets;
                // The else further down pairs with this if, because the for body is a single
                // statement. A to-one link that is null adds no target and prints as "card -> []".
                if (r.toMany)
                    for (const ManagedObject *t : o->toMany(r.name))
                        targets << attributesText(t);
                else if (const ManagedObject *t = o->toOne(r.name))
                    targets << attributesText(t);
                // Only ordered relationships keep their order in the text. Sorting those too would
                // hide the "reorder jobs" edit, which changes nothing but the order.
                if (!r.ordered)
                    targets.sort();
                line += QStringLiteral("\n  ") + r.name + QStringLiteral(" -> [") + targets.join(QStringLiteral("; "))
                    + QLatin1Char(']');
            }
            lines << line;
        }
    }
    // Each entry already carries its link lines, so sorting moves whole objects and never parts a
    // link from its owner.
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

// Returns the first object whose value matches as text. The edits use the result without checking
// it, so the names they pass must be the ones fillBook gives.
ManagedObject *one(ManagedObjectContext &ctx, const QString &entity, const QString &key, const QString &value)
{
    for (ManagedObject *o : ctx.fetch(entity))
        if (o->valueForKey(key).toString() == value)
            return o;
    // Records a failure without ending the test, and the caller receives null.
    ADD_FAILURE() << "no " << entity.toStdString() << " " << value.toStdString();
    return nullptr;
}

ManagedObject *person(ManagedObjectContext &ctx, const QString &name) { return one(ctx, "Person", "name", name); }

// Two people with phones, jobs, a card, a group and a folder of tags.
void fillBook(ManagedObjectContext &ctx)
{
    ManagedObject *group = ctx.insertNewObject("Group");
    group->setValueForKey(QStringLiteral("friends"), "title");
    ManagedObject *folder = ctx.insertNewObject("Folder");
    folder->setValueForKey(QStringLiteral("box"), "title");
    // The names made here are the ones the edits look up: for "ann" the phones are ann0 and ann1,
    // the jobs ann-job0 and ann-job1, the tag ann-tag.
    for (const QString &name : {QStringLiteral("ann"), QStringLiteral("bob")}) {
        ManagedObject *p = ctx.insertNewObject("Person");
        p->setValueForKey(name, "name");
        p->setValueForKey(30, "age");
        for (int i = 0; i < 2; ++i) {
            ManagedObject *phone = ctx.insertNewObject("Phone");
            phone->setValueForKey(name + QString::number(i), "number");
            phone->setToOne("owner", p);
            ManagedObject *job = ctx.insertNewObject("Job");
            job->setValueForKey(name + QStringLiteral("-job") + QString::number(i), "title");
            // Inserting at i puts job0 before job1, a known order for the reorder edit to reverse.
            p->insertInMany("jobs", job, i);
        }
        ManagedObject *card = ctx.insertNewObject("Card");
        card->setValueForKey(name + QStringLiteral("'s card"), "note");
        p->setToOne("card", card);
        p->addToMany("groups", group);
        ManagedObject *tag = ctx.insertNewObject("Tag");
        tag->setValueForKey(name + QStringLiteral("-tag"), "label");
        tag->setToOne("folder", folder);
    }
}

// One change to a filled context. The apply function neither saves nor ends the undo event; the
// fixture does both around it. The name labels the test case.
struct Edit {
    const char *name;
    std::function<void(ManagedObjectContext &)> apply;
};

// Built on the first call and then shared. Tests refer to entries by index, so a new entry adds
// one case to each of the three parameterized tests.
const std::vector<Edit> &edits()
{
    static const std::vector<Edit> table = {
        {"delete a person with phones, jobs, card and group",
         [](ManagedObjectContext &c) { c.deleteObject(person(c, "ann")); }},
        {"delete a phone", [](ManagedObjectContext &c) { c.deleteObject(one(c, "Phone", "number", "bob1")); }},
        {"delete a group", [](ManagedObjectContext &c) { c.deleteObject(one(c, "Group", "title", "friends")); }},
        {"delete a tag of a folder", [](ManagedObjectContext &c) { c.deleteObject(one(c, "Tag", "label", "ann-tag")); }},
        {"insert a person with a phone in the group",
         [](ManagedObjectContext &c) {
             ManagedObject *p = c.insertNewObject("Person");
             p->setValueForKey(QStringLiteral("cy"), "name");
             ManagedObject *phone = c.insertNewObject("Phone");
             phone->setValueForKey(QStringLiteral("cy0"), "number");
             phone->setToOne("owner", p);
             p->addToMany("groups", one(c, "Group", "title", "friends"));
         }},
        {"edit attributes",
         [](ManagedObjectContext &c) {
             person(c, "ann")->setValueForKey(QStringLiteral("anna"), "name");
             person(c, "bob")->setValueForKey(41, "age");
         }},
        {"leave the group", [](ManagedObjectContext &c) { person(c, "bob")->removeFromMany("groups", one(c, "Group", "title", "friends")); }},
        {"join a new group",
         [](ManagedObjectContext &c) {
             ManagedObject *g = c.insertNewObject("Group");
             g->setValueForKey(QStringLiteral("work"), "title");
             // The link is made through the group's members, whereas the insert and leave edits go
             // through a person's groups.
             g->addToMany("members", person(c, "ann"));
         }},
        {"move a phone to another person",
         [](ManagedObjectContext &c) { one(c, "Phone", "number", "ann0")->setToOne("owner", person(c, "bob")); }},
        {"reorder jobs",
         [](ManagedObjectContext &c) {
             ManagedObject *p = person(c, "ann");
             // The list is a local copy, so reversing it does nothing to the person until
             // setToMany hands it back.
             QList<ManagedObject *> jobs = p->toMany("jobs");
             std::reverse(jobs.begin(), jobs.end());
             p->setToMany("jobs", jobs);
         }},
        {"replace a card",
         [](ManagedObjectContext &c) {
             ManagedObject *card = c.insertNewObject("Card");
             card->setValueForKey(QStringLiteral("new card"), "note");
             // The old card is fetched before the link is replaced, since afterwards the person
             // leads to the new one.
             ManagedObject *old = person(c, "bob")->toOne("card");
             person(c, "bob")->setToOne("card", card);
             c.deleteObject(old);
         }},
    };
    return table;
}

class UndoAcrossSave : public ::testing::TestWithParam<size_t> {
protected:
    // The undo manager is attached only after the first save, so filling the book is not undoable
    // and the first undo can take back nothing but the edit. The original text is recorded last,
    // as the state every full undo must return to.
    void SetUp() override
    {
        path = dir.filePath("book.sqlite");
        ctx = newContext();
        fillBook(*ctx);
        Error e;
        ASSERT_TRUE(ctx->addStore(StoreType::SQLite, path, {}, &e));
        ASSERT_TRUE(ctx->save(&e)) << e.localizedDescription().toStdString();
        ctx->setUndoManager(&undo);
        original = bookText(*ctx);
    }
    void TearDown() override { ctx->setUndoManager(nullptr); }

    // Saves, reads the file into a new context and compares it with what
    // this context holds.
    void expectFileMatches(const char *when)
    {
        // A failed ASSERT here leaves only this helper, not the calling test; the label in when
        // tells which stage failed.
        Error e;
        ASSERT_TRUE(ctx->save(&e)) << when << ": " << e.localizedDescription().toStdString();
        auto reread = newContext();
        ASSERT_TRUE(reread->addStore(StoreType::SQLite, path, {}, &e)) << e.localizedDescription().toStdString();
        EXPECT_EQ(bookText(*reread).toStdString(), bookText(*ctx).toStdString()) << when;
    }
    // Ending the event after the action closes its undo group. An edit of several changes, such as
    // inserting a person with a phone, is then taken back by a single undo.
    void step(const std::function<void()> &action)
    {
        action();
        undo.processEndOfEvent();
    }
    void edit() { step([&] { edits()[GetParam()].apply(*ctx); }); }

    // Members are destroyed in reverse order, so the context goes before the undo manager and
    // before the directory that holds its file.
    QTemporaryDir dir;
    QString path;
    UndoManager undo;
    std::unique_ptr<ManagedObjectContext> ctx;
    QString original;
};

// Saves after every step, so each undo and redo has to be written over a file that holds the
// opposite state.
TEST_P(UndoAcrossSave, SavedEditThenUndoAndRedo)
{
    edit();
    const QString edited = bookText(*ctx);
    // An edit that changed nothing would let all later comparisons pass without testing anything,
    // so the test stops here.
    ASSERT_NE(edited, original);
    expectFileMatches("after the edit");
    step([&] { undo.undo(); });
    EXPECT_EQ(bookText(*ctx).toStdString(), original.toStdString());
    expectFileMatches("after the undo");
    step([&] { undo.redo(); });
    EXPECT_EQ(bookText(*ctx).toStdString(), edited.toStdString());
    expectFileMatches("after the redo");
    // Once more round, each step saved.
    step([&] { undo.undo(); });
    expectFileMatches("after the second undo");
    EXPECT_EQ(bookText(*ctx).toStdString(), original.toStdString());
}

// The edit is undone before it ever reaches the file. The save in between must write the original
// state, and the redo must then count as a fresh change that the next save writes.
TEST_P(UndoAcrossSave, UndoneEditSavedThenRedone)
{
    edit();
    const QString edited = bookText(*ctx);
    step([&] { undo.undo(); });
    expectFileMatches("after the undo");
    step([&] { undo.redo(); });
    EXPECT_EQ(bookText(*ctx).toStdString(), edited.toStdString());
    expectFileMatches("after the redo");
}

// The undo and redo cancel out between two saves, so the file must still hold the edit. The last
// undo then starts from that saved state.
TEST_P(UndoAcrossSave, UndoAndRedoBetweenTwoSaves)
{
    edit();
    expectFileMatches("after the edit");
    step([&] { undo.undo(); });
    step([&] { undo.redo(); });
    expectFileMatches("after undo and redo");
    step([&] { undo.undo(); });
    expectFileMatches("after the last undo");
    EXPECT_EQ(bookText(*ctx).toStdString(), original.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Edits, UndoAcrossSave, ::testing::Range<size_t>(0, edits().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             std::string n = edits()[info.param].name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "delete a phone" becomes "delete_a_phone". Entries must
                             // stay distinct after this replacement.
                             for (char &ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// An object brought back keeps its identity: the key it was saved under,
// found again by its identifier, once more in the file after the next save.
TEST(UndoAcrossSaveIdentity, AnUndeletedObjectKeepsItsKey)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.sqlite");
    UndoManager undo;
    auto ctx = newContext();
    fillBook(*ctx);
    Error e;
    ASSERT_TRUE(ctx->addStore(StoreType::SQLite, path, {}, &e));
    ASSERT_TRUE(ctx->save(&e));
    ctx->setUndoManager(&undo);
    ManagedObject *ann = person(*ctx, "ann");
    // The identifier is copied before the deletion, so that it can be used for lookups while the
    // object is gone.
    const ObjectID id = ann->objectID();
    ctx->deleteObject(ann);
    undo.processEndOfEvent();
    ASSERT_TRUE(ctx->save(&e));
    EXPECT_EQ(ctx->objectWithID(id), nullptr);
    undo.undo();
    undo.processEndOfEvent();
    // The very same object must return, not an equal new one; the test goes on using the ann
    // pointer below.
    EXPECT_EQ(ctx->objectWithID(id), ann);
    EXPECT_TRUE(ctx->hasChanges());
    // The saved deletion took the object out of the file, so the next save has to insert it again.
    EXPECT_TRUE(ctx->insertedObjects().contains(ann));
    ASSERT_TRUE(ctx->save(&e));
    EXPECT_EQ(ann->objectID(), id);
    auto reread = newContext();
    ASSERT_TRUE(reread->addStore(StoreType::SQLite, path, {}, &e));
    ManagedObject *back = person(*reread, "ann");
    ASSERT_TRUE(back);
    // Only the key is compared, because this object comes from a separate context with its own
    // store.
    EXPECT_EQ(back->objectID().key(), id.key());
    // A rollback after the undo takes the object out again.
    ctx->deleteObject(ann);
    undo.processEndOfEvent();
    ASSERT_TRUE(ctx->save(&e));
    // The last save recorded the deletion, so rolling back to it drops the object the undo brought
    // back and leaves no pending changes.
    undo.undo();
    ctx->rollback();
    EXPECT_EQ(ctx->objectWithID(id), nullptr);
    EXPECT_FALSE(ctx->hasChanges());
    ctx->setUndoManager(nullptr);
}

} // namespace
