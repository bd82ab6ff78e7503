// Migrating a graph in place into the next model version: the context ends
// as a copy into a new context would leave that one, object for object and
// link for link, and where that cannot be promised nothing changes.
#include "GraphSnapshot.h"

#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/InPlaceMigration.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <iterator>

using namespace vp;

namespace {

// Tags come first in model order, so their links to cards are made before
// the cards' own (the copy's inverse maintenance); notes go in version 2.
const char *const Version1 = R"({"name": "InPlaceTest", "version": 1, "entities": [
  {"name": "Tag", "attributes": [{"name": "label", "type": "string"}],
   "relationships": [{"name": "cards", "destination": "Card", "toMany": true, "inverse": "tags"}]},
  {"name": "Item", "attributes": [{"name": "title", "type": "string"}, {"name": "size", "type": "int64", "default": 3}],
   "relationships": [{"name": "owner", "destination": "Card", "inverse": "items"}]},
  {"name": "Card", "attributes": [{"name": "name", "type": "string"}, {"name": "old", "type": "string"},
                                  {"name": "count", "type": "int64", "default": 0}],
   "relationships": [{"name": "items", "destination": "Item", "toMany": true, "inverse": "owner"},
                     {"name": "steps", "destination": "Step", "toMany": true, "ordered": true, "inverse": "card"},
                     {"name": "tags", "destination": "Tag", "toMany": true, "inverse": "cards"},
                     {"name": "note", "destination": "Note", "inverse": "card"},
                     {"name": "loose", "destination": "Item", "toMany": true}]},
  {"name": "Step", "attributes": [{"name": "n", "type": "int64"}],
   "relationships": [{"name": "card", "destination": "Card", "inverse": "steps"}]},
  {"name": "Note", "attributes": [{"name": "text", "type": "string"}],
   "relationships": [{"name": "card", "destination": "Card", "inverse": "note"}]}]})";

const char *const Version2 = R"({"name": "InPlaceTest", "version": 2, "entities": [
  {"name": "Tag", "attributes": [{"name": "label", "type": "string"}],
   "relationships": [{"name": "cards", "destination": "Card", "toMany": true, "inverse": "tags"}]},
  {"name": "Item", "attributes": [{"name": "title", "type": "string"}, {"name": "size", "type": "int64", "default": 3},
                                  {"name": "extra", "type": "string", "default": "new"}],
   "relationships": [{"name": "owner", "destination": "Card", "inverse": "items"}]},
  {"name": "Card", "attributes": [{"name": "name", "type": "string"}, {"name": "fresh", "type": "int64", "default": 7},
                                  {"name": "count", "type": "int64", "default": 0}],
   "relationships": [{"name": "items", "destination": "Item", "toMany": true, "inverse": "owner"},
                     {"name": "steps", "destination": "Step", "toMany": true, "ordered": true, "inverse": "card"},
                     {"name": "tags", "destination": "Tag", "toMany": true, "inverse": "cards"},
                     {"name": "loose", "destination": "Item", "toMany": true}]},
  {"name": "Step", "attributes": [{"name": "n", "type": "int64"}],
   "relationships": [{"name": "card", "destination": "Card", "inverse": "steps"}]}]})";

// Version 2 where an item's link to its card has another name: remapping by
// name would lose what the copy's inverse maintenance gives.
const char *const Version2Renamed = R"({"name": "InPlaceTest", "version": 2, "entities": [
  {"name": "Item", "attributes": [{"name": "title", "type": "string"}],
   "relationships": [{"name": "holder", "destination": "Card", "inverse": "items"}]},
  {"name": "Card", "attributes": [{"name": "name", "type": "string"}],
   "relationships": [{"name": "items", "destination": "Item", "toMany": true, "inverse": "holder"}]}]})";

std::shared_ptr<const ObjectModel> model(const char *json)
{
    auto m = ObjectModel::fromJson(QByteArray(json));
    EXPECT_TRUE(m.ok()) << (m.ok() ? "" : m.error().localizedDescription().toStdString());
    return m.ok() ? *m : nullptr;
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// A saved version 1 book whose link orders differ from the order objects
// were made in: items added to their cards back to front, tags linked from
// both sides, an ordered list built at the front, a list without inverse
// holding a repeat, and a deleted item.
QString writeBook(const QString &dir)
{
    ManagedObjectContext ctx(model(Version1));
    QList<ManagedObject *> cards, items, tags;
    for (int i = 0; i < 4; ++i) {
        ManagedObject *c = ctx.insertNewObject("Card");
        c->setValueForKey(QStringLiteral("card %1").arg(i), "name");
        c->setValueForKey(QStringLiteral("old %1").arg(i), "old");
        c->setValueForKey(i * 10, "count");
        cards << c;
        ManagedObject *t = ctx.insertNewObject("Tag");
        t->setValueForKey(QStringLiteral("tag %1").arg(i), "label");
        tags << t;
    }
    for (int i = 0; i < 12; ++i) {
        ManagedObject *item = ctx.insertNewObject("Item");
        item->setValueForKey(QStringLiteral("item %1").arg(i), "title");
        items << item;
    }
    for (int i = 11; i >= 0; --i)
        cards[i % 4]->addToMany("items", items[i]);
    for (int c = 0; c < 4; ++c) {
        for (int t = 3; t >= 0; --t)
            if ((c + t) % 2 == 0)
                cards[c]->addToMany("tags", tags[t]);
        tags[c]->addToMany("cards", cards[(c + 1) % 4]);
        for (int s = 0; s < 3; ++s) {
            ManagedObject *step = ctx.insertNewObject("Step");
            step->setValueForKey(c * 10 + s, "n");
            cards[c]->insertInMany("steps", step, 0);
        }
        if (c % 2) {
            ManagedObject *note = ctx.insertNewObject("Note");
            note->setValueForKey(QStringLiteral("note %1").arg(c), "text");
            cards[c]->setToOne("note", note);
        }
    }
    cards[0]->setPrimitiveValueForKey(objectValues({items[5], items[2], items[5], items[9]}), "loose");
    ctx.deleteObject(items[7]);
    const QString path = dir + QStringLiteral("/Cards.sqlite");
    EXPECT_TRUE(ctx.addStore(StoreType::SQLite, path));
    EXPECT_TRUE(ctx.save());
    return path;
}

// The book opened, with changes since its last save: a stored item deleted
// and a new card holding a stored item, or (deleteOne false) only new
// objects: a card holding a new item.
std::unique_ptr<ManagedObjectContext> openBook(const QString &path, bool deleteOne = true)
{
    auto ctx = std::make_unique<ManagedObjectContext>(model(Version1));
    EXPECT_TRUE(ctx->addStore(StoreType::SQLite, path));
    const auto items = ctx->fetch("Item", {}, {SortDescriptor("title")});
    if (deleteOne)
        ctx->deleteObject(items.value(3));
    ManagedObject *card = ctx->insertNewObject("Card");
    card->setValueForKey(QStringLiteral("late"), "name");
    card->addToMany("items", deleteOne ? items.value(0) : ctx->insertNewObject("Item"));
    return ctx;
}

QString valuesText(const ManagedObject *o)
{
    QStringList parts;
    for (const AttributeDescription &a : o->entity()->attributes())
        parts << a.name + QLatin1Char('=') + o->valueForKey(a.name).toString();
    int links = 0;
    for (const RelationshipDescription &r : o->entity()->relationships())
        links += r.toMany ? int(o->toMany(r.name).size()) : o->toOne(r.name) ? 1 : 0;
    return o->entity()->name() + QLatin1Char(' ') + parts.join(QLatin1Char(' ')) + QStringLiteral(" links=%1").arg(links);
}

TEST(InPlaceMigration, GivesTheCopysGraphAndHookCalls)
{
    QTemporaryDir dir;
    const QString path = writeBook(dir.path());
    const QByteArray saved = fileHash(path);
    auto v2 = model(Version2);

    auto source = openBook(path);
    ManagedObjectContext copy(v2);
    QStringList copied;
    copyObjectGraph(copy, *source, [&](ManagedObject *from, ManagedObject *to, const QString &entity) {
        copied << entity + QStringLiteral(": ") + valuesText(from) + QStringLiteral(" -> ") + valuesText(to);
    });

    auto ctx = openBook(path);
    QStringList migrated;
    ASSERT_TRUE(migrateContextInPlace(*ctx, v2, [&](ManagedObject *from, ManagedObject *to, const QString &entity) {
        EXPECT_EQ(from->managedObjectContext(), nullptr);
        migrated << entity + QStringLiteral(": ") + valuesText(from) + QStringLiteral(" -> ") + valuesText(to);
    }));
    EXPECT_EQ(&ctx->model(), v2.get());
    EXPECT_EQ(graphSnapshot(*ctx).toStdString(), graphSnapshot(copy).toStdString());
    EXPECT_EQ(migrated, copied);
    // The hook reads the older values (a stand-in outside the context) and
    // sees the newer object with its defaults and without links yet.
    const auto card0 = std::find_if(migrated.begin(), migrated.end(), [](const QString &line) {
        return line.startsWith(QStringLiteral("Card: Card name=card 0 old=old 0 count=0 links="));
    });
    ASSERT_NE(card0, migrated.end());
    EXPECT_TRUE(card0->endsWith(QStringLiteral(" -> Card name=card 0 fresh=7 count=0 links=0"))) << card0->toStdString();
    EXPECT_EQ(ctx->fetch("Note").size(), 0);
    EXPECT_EQ(fileHash(path), saved) << "the file the book was read from is never written";

    // A next step that changes no property keeps objects where they are;
    // links made since the last step still end in the copy's order, and an
    // object inserted or deleted since takes the long way.
    auto v3 = ObjectModel::fromJson(QByteArray(Version2).replace(R"("version": 2)", R"("version": 3)"));
    ASSERT_TRUE(v3.ok());
    const std::function<void(ManagedObjectContext &)> changes[] = {
        [](ManagedObjectContext &) {},
        [](ManagedObjectContext &c) {
            // Links from the side visited later: each lands at the end of
            // the other side's list, where the copy puts it first.
            const auto cards = c.fetch("Card", {}, {SortDescriptor("name")});
            cards.first()->addToMany("tags", c.fetch("Tag", {}, {SortDescriptor("label")}).at(1));
            cards.last()->addToMany("items", c.fetch("Item", {}, {SortDescriptor("title")}).last());
        },
        [](ManagedObjectContext &c) { c.insertNewObject("Step")->setToOne("card", c.fetch("Card").first()); },
        [](ManagedObjectContext &c) { c.deleteObject(c.fetch("Item").first()); },
    };
    ManagedObjectContext *from = &copy;
    std::unique_ptr<ManagedObjectContext> copies[std::size(changes)];
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i](*from);
        changes[i](*ctx);
        copies[i] = std::make_unique<ManagedObjectContext>(*v3);
        copyObjectGraph(*copies[i], *from);
        ASSERT_TRUE(migrateContextInPlace(*ctx, *v3)) << i;
        EXPECT_EQ(graphSnapshot(*ctx).toStdString(), graphSnapshot(*copies[i]).toStdString()) << i;
        from = copies[i].get();
    }

    // The migrated context works as any other: a save writes every object.
    const QString again = dir.filePath(QStringLiteral("Migrated.sqlite"));
    ASSERT_TRUE(ctx->migrateStore(again, StoreType::SQLite));
    ManagedObjectContext reopened(*v3);
    ASSERT_TRUE(reopened.addStore(StoreType::SQLite, again));
    EXPECT_EQ(reopened.fetch("Item").size(), from->fetch("Item").size());
    EXPECT_EQ(reopened.fetch("Card").size(), from->fetch("Card").size());
}

TEST(InPlaceMigration, BookWithOnlyNewObjectsGivesTheCopysGraph)
{
    // Objects as read and objects inserted since, nothing else changed: the
    // one-pass way, from a store.
    QTemporaryDir dir;
    const QString path = writeBook(dir.path());
    auto v2 = model(Version2);
    const QString second = dir.filePath(QStringLiteral("Second.sqlite"));
    ASSERT_TRUE(QFile::copy(path, second));
    for (bool save : {false, true}) {
        // Each on a file of its own, as a save writes it.
        auto source = openBook(path, false);
        auto ctx = openBook(second, false);
        if (save) {
            ASSERT_TRUE(source->save());
            ASSERT_TRUE(ctx->save());
        }
        ManagedObjectContext copy(v2);
        copyObjectGraph(copy, *source);
        ASSERT_TRUE(migrateContextInPlace(*ctx, v2)) << save;
        EXPECT_EQ(graphSnapshot(*ctx).toStdString(), graphSnapshot(copy).toStdString()) << save;
        EXPECT_EQ(ctx->fetch("Note").size(), 0);
    }
}

TEST(InPlaceMigration, WhatCannotMatchTheCopyChangesNothing)
{
    QTemporaryDir dir;
    const QString path = writeBook(dir.path());
    struct Case {
        const char *what;
        std::shared_ptr<const ObjectModel> to;
        bool undo;
    };
    auto otherName = ObjectModel::fromJson(QByteArray(Version2).replace("InPlaceTest", "OtherBook"));
    ASSERT_TRUE(otherName.ok());
    const Case cases[] = {
        {"a relationship's inverse renamed", model(Version2Renamed), false},
        {"another model name (other classes)", *otherName, false},
        {"undo is recorded", model(Version2), true},
        {"no model", nullptr, false},
    };
    for (const Case &c : cases) {
        auto ctx = openBook(path);
        UndoManager undo;
        if (c.undo)
            ctx->setUndoManager(&undo);
        const QString before = graphSnapshot(*ctx);
        EXPECT_FALSE(migrateContextInPlace(*ctx, c.to)) << c.what;
        EXPECT_EQ(graphSnapshot(*ctx), before) << c.what;
        EXPECT_NE(ctx->store(), nullptr) << c.what;
        ctx->setUndoManager(nullptr);
    }
}

} // namespace
