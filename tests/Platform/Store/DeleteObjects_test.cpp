// Deleting many objects in one call (deleteObjects) leaves the graph as
// deleting them one by one does, through its undo, redo, a save, a reopen
// and an undo after the save; its undo also puts the members of the lists
// that stayed back in their places, and a rollback undoes it whole. The
// values as last saved that a deletion keeps once for its undo and for a
// rollback stay right through any sequence of those steps and edits.
#include "GraphSnapshot.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ObjectChanges.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

using namespace vp;

namespace {

constexpr int People = 60;

// A saved book: people with phones, ordered jobs and some with a card, in
// groups (each person in one or two of three), and a folder whose tags deny
// its deletion while they are there.
void writeBook(const QString &path)
{
    auto ctx = newContext();
    QList<ManagedObject *> groups;
    for (int g = 0; g < 3; ++g) {
        groups << ctx->insertNewObject("Group");
        groups.last()->setValueForKey(QStringLiteral("g%1").arg(g), "title");
    }
    for (int i = 0; i < People; ++i) {
        ManagedObject *p = ctx->insertNewObject("Person");
        p->setValueForKey(QStringLiteral("p%1").arg(i), "name");
        for (int n = 0; n < 2; ++n) {
            ManagedObject *phone = ctx->insertNewObject("Phone");
            phone->setValueForKey(QStringLiteral("%1-%2").arg(i).arg(n), "number");
            p->addToMany("phones", phone);
        }
        for (int j = 0; j < i % 4; ++j) {
            ManagedObject *job = ctx->insertNewObject("Job");
            job->setValueForKey(QStringLiteral("job%1-%2").arg(i).arg(j), "title");
            p->addToMany("jobs", job);
        }
        if (i % 3 == 0) {
            ManagedObject *card = ctx->insertNewObject("Card");
            card->setValueForKey(QStringLiteral("card%1").arg(i), "note");
            p->setToOne("card", card);
        }
        groups[i % 3]->addToMany("members", p);
        if (i % 5 == 0)
            groups[(i + 1) % 3]->addToMany("members", p);
    }
    ManagedObject *folder = ctx->insertNewObject("Folder");
    folder->setValueForKey(QStringLiteral("f"), "title");
    for (int t = 0; t < 3; ++t) {
        ManagedObject *tag = ctx->insertNewObject("Tag");
        tag->setValueForKey(QStringLiteral("t%1").arg(t), "label");
        folder->addToMany("items", tag);
    }
    ASSERT_TRUE(ctx->addStore(StoreType::SQLite, path));
    ASSERT_TRUE(ctx->save());
}

// The graph's text with the unordered lists' members sorted: the two ways
// may put members that come back in another order there.
QString graphText(const ManagedObjectContext &ctx)
{
    static const QRegularExpression unordered(QStringLiteral("^  (members|groups|phones|items) -> (.*)$"),
                                              QRegularExpression::MultilineOption);
    QString text = graphSnapshot(ctx);
    QString out;
    qsizetype last = 0;
    for (auto it = unordered.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QStringList targets = m.captured(2).split(u',');
        targets.sort();
        out += text.mid(last, m.capturedStart() - last);
        out += QStringLiteral("  ") + m.captured(1) + QStringLiteral(" -> ") + targets.join(u',');
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// The objects a deletion is asked for, found by their texts in a context.
using Pick = std::function<QList<ManagedObject *>(ManagedObjectContext &)>;

QList<ManagedObject *> named(ManagedObjectContext &ctx, const char *entity, const std::function<bool(int)> &which)
{
    QList<ManagedObject *> out;
    const QList<ManagedObject *> all = ctx.fetch(QString::fromLatin1(entity));
    for (int i = 0; i < all.size(); ++i)
        if (which(i))
            out << all[i];
    return out;
}

struct DeleteCase {
    const char *name;
    Pick pick;
    // Deleted in one step (not one by one): what stayed gets its lists back in order.
    bool oneStep = true;
};

std::vector<DeleteCase> deleteCases()
{
    return {
        {"every_person", [](ManagedObjectContext &c) { return named(c, "Person", [](int) { return true; }); }},
        {"every_other_person",
         [](ManagedObjectContext &c) { return named(c, "Person", [](int i) { return i % 2 == 1; }); }},
        // Lists of the people who stay lose members in the middle (jobs keep an order).
        {"jobs_and_phones_alone",
         [](ManagedObjectContext &c) {
             return named(c, "Job", [](int i) { return i % 2 == 0; })
                 + named(c, "Phone", [](int i) { return i % 3 == 1; });
         }},
        // Asked twice, and asked for what a person's deletion reaches anyway.
        {"people_with_their_phones_and_twice",
         [](ManagedObjectContext &c) {
             const QList<ManagedObject *> some = named(c, "Person", [](int i) { return i < 10; });
             QList<ManagedObject *> out = some + some;
             for (ManagedObject *p : some)
                 out += p->toMany("phones");
             return out;
         }},
        // A folder's tags deny its deletion while they stay: it is deleted
        // one by one, as before.
        {"a_folder_with_its_tags_and_people",
         [](ManagedObjectContext &c) {
             return named(c, "Tag", [](int) { return true; }) + named(c, "Folder", [](int) { return true; })
                 + named(c, "Person", [](int i) { return i % 7 == 0; });
         },
         false},
    };
}

class DeleteObjects : public ::testing::TestWithParam<size_t> {};

// Two copies of one book, the same objects deleted one by one in one and
// in one call in the other: equal after each step.
TEST_P(DeleteObjects, EqualsDeletingOneByOneThroughUndoRedoSaveAndReopen)
{
    const DeleteCase c = deleteCases()[GetParam()];
    QTemporaryDir dir;
    const QString onePath = dir.filePath("one.vpstore"), batchPath = dir.filePath("batch.vpstore");
    writeBook(onePath);
    ASSERT_TRUE(QFile::copy(onePath, batchPath));
    auto one = newContext(), batch = newContext();
    ASSERT_TRUE(one->addStore(StoreType::SQLite, onePath));
    ASSERT_TRUE(batch->addStore(StoreType::SQLite, batchPath));
    UndoManager oneUndo, batchUndo;
    one->setUndoManager(&oneUndo);
    batch->setUndoManager(&batchUndo);
    const QString original = graphSnapshot(*batch);
    const auto expectEqual = [&](const char *step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(graphText(*batch).remove(batchPath).toStdString(), graphText(*one).remove(onePath).toStdString());
    };

    const QList<ManagedObject *> oneGoing = c.pick(*one), batchGoing = c.pick(*batch);
    ASSERT_FALSE(batchGoing.isEmpty());
    oneUndo.beginUndoGrouping();
    for (ManagedObject *o : oneGoing)
        one->deleteObject(o);
    oneUndo.endUndoGrouping();
    batchUndo.beginUndoGrouping();
    batch->deleteObjects(batchGoing);
    batchUndo.endUndoGrouping();
    one->processPendingChanges();
    batch->processPendingChanges();
    expectEqual("deleted");
    EXPECT_EQ(batch->deletedObjects().size(), one->deletedObjects().size());
    for (ManagedObject *o : batch->deletedObjects())
        for (const RelationshipDescription &r : o->entity()->relationships())
            EXPECT_TRUE(r.toMany ? o->toMany(r.name).isEmpty() || r.deleteRule == DeleteRule::Deny
                                 : !o->toOne(r.name));

    oneUndo.undo();
    batchUndo.undo();
    expectEqual("undone");
    // The lists come back as they were, members in their places.
    static const QRegularExpression state(QStringLiteral(" (inserted|updated|deleted)"));
    if (c.oneStep) {
        EXPECT_EQ(graphSnapshot(*batch).remove(state).toStdString(), QString(original).remove(state).toStdString());
    }

    oneUndo.redo();
    batchUndo.redo();
    expectEqual("redone");
    ASSERT_TRUE(one->save());
    ASSERT_TRUE(batch->save());
    expectEqual("saved");
    {
        auto oneAgain = newContext(), batchAgain = newContext();
        ASSERT_TRUE(oneAgain->addStore(StoreType::SQLite, onePath));
        ASSERT_TRUE(batchAgain->addStore(StoreType::SQLite, batchPath));
        SCOPED_TRACE("reopened");
        EXPECT_EQ(graphText(*batchAgain).remove(batchPath).toStdString(), graphText(*oneAgain).remove(onePath).toStdString());
    }

    // An undo after the save writes every object back.
    oneUndo.undo();
    batchUndo.undo();
    expectEqual("undone after the save");
    ASSERT_TRUE(one->save());
    ASSERT_TRUE(batch->save());
    auto oneThird = newContext(), batchThird = newContext();
    ASSERT_TRUE(oneThird->addStore(StoreType::SQLite, onePath));
    ASSERT_TRUE(batchThird->addStore(StoreType::SQLite, batchPath));
    EXPECT_EQ(graphText(*batchThird).remove(batchPath).toStdString(), graphText(*oneThird).remove(onePath).toStdString());
    one->setUndoManager(nullptr);
    batch->setUndoManager(nullptr);
}

TEST_P(DeleteObjects, ARollbackBringsTheGraphBackAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.vpstore");
    writeBook(path);
    auto ctx = newContext();
    ASSERT_TRUE(ctx->addStore(StoreType::SQLite, path));
    UndoManager undo;
    ctx->setUndoManager(&undo);
    undo.beginUndoGrouping();
    ctx->deleteObjects(deleteCases()[GetParam()].pick(*ctx));
    undo.endUndoGrouping();
    ctx->processPendingChanges();
    ctx->rollback();
    EXPECT_EQ(graphText(*ctx), [&] {
        auto again = newContext();
        EXPECT_TRUE(again->addStore(StoreType::SQLite, path));
        return graphText(*again);
    }());
    EXPECT_FALSE(ctx->hasChanges());
    EXPECT_FALSE(undo.canUndo());
    ctx->setUndoManager(nullptr);
}

// The values as last saved of every object (deleted ones too) and its
// changed attributes and to-one links, each object named by its key: the
// same in both copies of one book. (An undo one by one may put a list's
// members back in another order, which counts as a change of the list.)
QString savedValuesText(const QList<ManagedObject *> &objects)
{
    const auto valueText = [](const QVariant &v) {
        if (ManagedObject *o = managedObject(v))
            return QString::number(o->objectID().key());
        if (v.metaType() == QMetaType::fromType<QVariantList>()) {
            QStringList keys;
            for (const QVariant &m : v.toList())
                keys << QString::number(managedObject(m)->objectID().key());
            keys.sort();
            return keys.join(u',');
        }
        return v.toString();
    };
    QString out;
    for (ManagedObject *o : objects) {
        out += QString::number(o->objectID().key()) + u':';
        for (const auto &[kind, values] : {std::pair{"saved", ObjectChanges::committedValuesForKeys(*o)},
                                           std::pair{"changed", ObjectChanges::changedValues(*o)}}) {
            out += QLatin1String(kind);
            for (auto it = values.begin(); it != values.end(); ++it)
                if (kind[0] == 's' || it.value().metaType() != QMetaType::fromType<QVariantList>())
                    out += u' ' + it.key() + u'=' + valueText(it.value());
        }
        out += u'\n';
    }
    return out;
}

// Steps, one letter each: D deletes every other person and some jobs, U
// undoes, R redoes, B rolls back, S saves, E edits people (a name, a phone
// moved to another person), L links a deleted phone to a person staying.
struct SequenceCase {
    const char *name;
    const char *steps;
};

const SequenceCase sequenceCases[] = {
    {"delete_undo_rollback", "DUB"},
    {"delete_undo_redo_rollback", "DURB"},
    {"delete_undo_edit_rollback", "DUEB"},
    {"delete_undo_save", "DUS"},
    {"delete_undo_edit_save", "DUES"},
    {"delete_undo_delete_again_undo_rollback", "DUDUB"},
    {"delete_undo_delete_again_save_undo", "DUDSU"},
    {"edit_delete_undo_rollback", "EDUB"},
    {"edit_delete_undo_redo_undo_save", "EDURUS"},
    {"delete_save_undo_rollback", "DSUB"},
    {"delete_save_undo_redo_save", "DSURS"},
    {"delete_link_deleted_undo_rollback", "DLUB"},
    {"delete_link_deleted_undo_save", "DLUS"},
    {"delete_rollback_delete_undo", "DBDU"},
};

void PrintTo(const SequenceCase &c, std::ostream *os)
{
    *os << c.steps;
}

class DeleteObjectsSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(DeleteObjectsSequence, KeepsTheValuesAsLastSavedAsDeletingOneByOneDoes)
{
    const SequenceCase c = GetParam();
    QTemporaryDir dir;
    const QString onePath = dir.filePath("one.vpstore"), batchPath = dir.filePath("batch.vpstore");
    writeBook(onePath);
    ASSERT_TRUE(QFile::copy(onePath, batchPath));
    struct Copy {
        std::unique_ptr<ManagedObjectContext> ctx;
        UndoManager undo;
        QList<ManagedObject *> all;
        bool byOne;
    };
    Copy one{newContext(), {}, {}, true}, batch{newContext(), {}, {}, false};
    for (Copy *k : {&one, &batch}) {
        ASSERT_TRUE(k->ctx->addStore(StoreType::SQLite, k->byOne ? onePath : batchPath));
        k->undo.setGroupsByEvent(false);
        k->ctx->setUndoManager(&k->undo);
        for (const char *e : {"Group", "Person", "Phone", "Job", "Card"})
            k->all += k->ctx->fetch(QString::fromLatin1(e));
    }
    const auto step = [](Copy &k, char s) {
        ManagedObjectContext &ctx = *k.ctx;
        const auto grouped = [&](const std::function<void()> &change) {
            k.undo.beginUndoGrouping();
            change();
            k.undo.endUndoGrouping();
        };
        const QList<ManagedObject *> people = named(ctx, "Person", [](int) { return true; });
        switch (s) {
        case 'D':
            grouped([&] {
                const QList<ManagedObject *> going =
                    named(ctx, "Person", [](int i) { return i % 2 == 1; }) + named(ctx, "Job", [](int i) { return i % 3 == 0; });
                if (k.byOne)
                    for (ManagedObject *o : going)
                        ctx.deleteObject(o);
                else
                    ctx.deleteObjects(going);
            });
            break;
        case 'U':
            k.undo.undo();
            break;
        case 'R':
            k.undo.redo();
            break;
        case 'B':
            ctx.rollback();
            break;
        case 'S':
            EXPECT_TRUE(ctx.save());
            break;
        case 'E':
            grouped([&] {
                people[0]->setValueForKey(QStringLiteral("renamed"), "name");
                people[3]->addToMany("phones", people[1]->toMany("phones").value(0));
            });
            break;
        case 'L':
            grouped([&] {
                for (ManagedObject *o : k.all)
                    if (o->isDeleted() && o->entity()->name() == u"Phone") {
                        people[0]->addToMany("phones", o);
                        break;
                    }
            });
            break;
        }
        ctx.processPendingChanges();
    };
    for (const char *s = c.steps; *s; ++s) {
        SCOPED_TRACE(std::string("after step ") + *s);
        step(one, *s);
        step(batch, *s);
        ASSERT_EQ(graphText(*batch.ctx).remove(batchPath).toStdString(), graphText(*one.ctx).remove(onePath).toStdString());
        EXPECT_EQ(savedValuesText(batch.all).toStdString(), savedValuesText(one.all).toStdString());
        EXPECT_EQ(batch.ctx->hasChanges(), one.ctx->hasChanges());
    }
    for (Copy *k : {&one, &batch}) {
        ASSERT_TRUE(k->ctx->save());
        k->ctx->setUndoManager(nullptr);
    }
    auto oneAgain = newContext(), batchAgain = newContext();
    ASSERT_TRUE(oneAgain->addStore(StoreType::SQLite, onePath));
    ASSERT_TRUE(batchAgain->addStore(StoreType::SQLite, batchPath));
    EXPECT_EQ(graphText(*batchAgain).remove(batchPath).toStdString(), graphText(*oneAgain).remove(onePath).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Sequences, DeleteObjectsSequence, ::testing::ValuesIn(sequenceCases),
                         [](const ::testing::TestParamInfo<SequenceCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Cases, DeleteObjects, ::testing::Range<size_t>(0, deleteCases().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             return std::string(deleteCases()[info.param].name);
                         });

TEST(DeleteObjectsUndo, IsOneStepThatSurvivesRegistrationOff)
{
    auto ctx = newContext();
    UndoManager undo;
    undo.setGroupsByEvent(false);
    ctx->setUndoManager(&undo);
    QList<ManagedObject *> people;
    undo.disableUndoRegistration();
    for (int i = 0; i < 5; ++i) {
        people << ctx->insertNewObject("Person");
        ManagedObject *phone = ctx->insertNewObject("Phone");
        people.last()->addToMany("phones", phone);
    }
    undo.enableUndoRegistration();
    // Without registration the deletion leaves nothing to undo.
    undo.disableUndoRegistration();
    ctx->deleteObjects({people[0]});
    undo.enableUndoRegistration();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_TRUE(people[0]->isDeleted());
    undo.beginUndoGrouping();
    ctx->deleteObjects(people.mid(1));
    undo.endUndoGrouping();
    EXPECT_EQ(ctx->fetch("Person").size(), 0);
    EXPECT_EQ(ctx->fetch("Phone").size(), 0);
    undo.undo();
    EXPECT_EQ(ctx->fetch("Person").size(), 4);
    EXPECT_EQ(ctx->fetch("Phone").size(), 4);
    for (ManagedObject *p : people.mid(1))
        EXPECT_EQ(p->toMany("phones").value(0)->toOne("owner"), p);
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_EQ(ctx->fetch("Person").size(), 0);
    ctx->setUndoManager(nullptr);
}

// Many deletions one after another (past the 255 a deletion's mark counts
// before it starts again) each take what they were asked for and no more.
TEST(DeleteObjectsUndo, ManyDeletionsInARowEachUndoneInTurn)
{
    auto ctx = newContext();
    UndoManager undo;
    undo.setGroupsByEvent(false);
    ctx->setUndoManager(&undo);
    ManagedObject *g = ctx->insertNewObject("Group");
    QList<ManagedObject *> people;
    undo.disableUndoRegistration();
    for (int i = 0; i < 300; ++i) {
        people << ctx->insertNewObject("Person");
        people.last()->addToMany("phones", ctx->insertNewObject("Phone"));
        g->addToMany("members", people.last());
    }
    undo.enableUndoRegistration();
    for (ManagedObject *p : people) {
        undo.beginUndoGrouping();
        ctx->deleteObjects({p});
        undo.endUndoGrouping();
        ASSERT_TRUE(p->isDeleted());
    }
    EXPECT_TRUE(g->toMany("members").isEmpty());
    EXPECT_EQ(ctx->fetch("Phone").size(), 0);
    for (qsizetype i = people.size(); i-- > 0;) {
        undo.undo();
        ASSERT_FALSE(people[i]->isDeleted());
        ASSERT_EQ(g->toMany("members").size(), people.size() - i);
    }
    EXPECT_EQ(g->toMany("members"), people);
    EXPECT_EQ(ctx->fetch("Phone").size(), people.size());
    ctx->setUndoManager(nullptr);
}

} // namespace
