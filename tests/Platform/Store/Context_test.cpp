// The object context: inverses, delete rules, fetching, change tracking,
// rollback, notifications, undo; and the generated accessor classes.
#include "Person.h"
#include "Setting.h"
#include "CardBase.h"
#include "FolderBase.h"
#include "GroupBase.h"
#include "JobBase.h"
#include "PhoneBase.h"
#include "SettingABase.h"
#include "SettingBBase.h"
#include "TagBase.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/StoreErrors.h"
#include "Platform/Store/ObjectChanges.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <type_traits>

using namespace vp;

static_assert(std::is_base_of_v<Setting, SettingABase>, "a sub-entity's base derives from its parent's stored class");
static_assert(std::is_base_of_v<ManagedObject, PhoneBase>);

namespace {

// Reads by key, so it serves any entity that has a "name". An object without one adds a null
// string, which compares equal to an empty one.
QStringList names(const QList<ManagedObject *> &objects)
{
    QStringList out;
    for (ManagedObject *o : objects)
        out << o->valueForKey("name").toString();
    return out;
}

// The age is set even when the caller leaves it out, so these people hold a stored 0 rather than
// no value. Tests that count changes or undo steps get two changes besides the insertion.
Person *person(ManagedObjectContext &ctx, const QString &name, int age = 0)
{
    Person *p = Person::insertInManagedObjectContext(&ctx);
    p->setName(name);
    p->setAgeValue(qint16(age));
    return p;
}

TEST(GeneratedClasses, TypedAccessorsOverKeyedValues)
{
    auto ctx = newContext();
    Person *p = Person::insertInManagedObjectContext(ctx.get());
    ASSERT_NE(p, nullptr); // the registered stored class is made
    EXPECT_EQ(Person::entityName(), QStringLiteral("Person"));
    EXPECT_EQ(Person::entityInManagedObjectContext(ctx.get()), ctx->model().entity("Person"));
    EXPECT_EQ(Person::insertInManagedObjectContext(nullptr), nullptr);

    // nil and empty stay apart.
    EXPECT_TRUE(p->name().isNull());
    // An empty but non-null string is a stored value; the null string set below clears the
    // attribute, and its key then reads as an invalid QVariant.
    p->setName(QString(""));
    EXPECT_FALSE(p->name().isNull());
    EXPECT_TRUE(p->valueForKey("name").isValid());
    p->setName(QString());
    EXPECT_FALSE(p->valueForKey("name").isValid());

    // Scalars are cut to their width.
    p->setAgeValue(qint16(-3));
    EXPECT_EQ(p->ageValue(), -3);
    // The keyed setter accepts a number wider than the accessor's type. Reading it through the
    // 16-bit accessor keeps the low 16 bits: 70000 - 65536 = 4464, the number that shows up again
    // in the display name below.
    p->setValueForKey(70000, "age");
    EXPECT_EQ(p->ageValue(), qint16(70000));
    // Above 2147483647, the largest signed 32-bit number, so the value would come back negative if
    // it passed through a signed int of that width.
    p->setNumberValue(4000000000u);
    EXPECT_EQ(p->numberValue(), 4000000000u);
    p->setHeightValue(1.1f);
    EXPECT_EQ(p->heightValue(), 1.1f);
    EXPECT_FALSE(p->isFavoriteValue()); // the model's default
    p->setIsFavoriteValue(true);
    EXPECT_EQ(p->isFavorite(), QVariant(true));
    // A value of the wrong type is refused with false and leaves the attribute as it was: the age
    // still reads 4464 further down, and the name is still unset when the display name is checked.
    EXPECT_FALSE(p->setValueForKey(QStringLiteral("many"), "age")); // a text is not a number
    EXPECT_FALSE(p->setValueForKey(42, "name"));

    EXPECT_EQ(p->email(), QStringLiteral("nobody@example.invalid")); // awakeFromInsert of the stored class
    EXPECT_FALSE(p->valueForKey("displayName").isValid()); // a derived key of the stored class, nil without a name
    p->setName("Hana");
    EXPECT_EQ(p->valueForKey("displayName").toString(), QStringLiteral("Hana (4464)"));

    // Attribute with accessors off is still reachable by key.
    EXPECT_TRUE(p->setValueForKey(QStringLiteral("Taro"), "nickname"));
    EXPECT_EQ(p->valueForKey("nickname").toString(), QStringLiteral("Taro"));

    // Tells observers that the scalar accessor's key changes whenever the attribute behind it
    // does. A plain attribute depends on nothing else and gives an empty list.
    EXPECT_EQ(Person::keyPathsForValuesAffectingValueForKey("ageValue"), QStringList{"age"});
    EXPECT_TRUE(Person::keyPathsForValuesAffectingValueForKey("name").isEmpty());
    EXPECT_EQ(PersonBase::attributeNames().first(), QStringLiteral("age"));
    EXPECT_TRUE(std::is_sorted(PersonBase::attributeNames().begin(), PersonBase::attributeNames().end()));
    EXPECT_EQ(QString::fromLatin1(PersonBase::Relationships::jobs), QStringLiteral("jobs"));
}

TEST(GeneratedClasses, RelationshipAccessorsKeepInversesInStep)
{
    auto ctx = newContext();
    Person *a = person(*ctx, "a"), *b = person(*ctx, "b");
    PhoneBase *phone = PhoneBase::insertInManagedObjectContext(ctx.get());
    // Only the phone's side is set; the person's list has to follow by itself. The steps after
    // this change the link from either side and check the opposite one.
    phone->setOwner(a);
    EXPECT_EQ(a->phones(), QList<PhoneBase *>{phone});
    // Moving the phone takes it away from its previous owner.
    b->addPhonesObject(phone);
    EXPECT_TRUE(a->phones().isEmpty());
    EXPECT_EQ(phone->owner(), b);
    // The object returned by phonesSet() works on the relationship itself, not on a copy, so
    // removing from it clears the phone's owner too.
    b->phonesSet().removeObject(phone);
    EXPECT_EQ(phone->owner(), nullptr);

    // One-to-one: a card given to b leaves a.
    CardBase *card = CardBase::insertInManagedObjectContext(ctx.get());
    a->setCard(card);
    // The card can have one person only, so giving it to b has to clear a's side as well as set
    // b's. Otherwise two people would point to the same card.
    b->setCard(card);
    EXPECT_EQ(a->card(), nullptr);
    EXPECT_EQ(card->person(), b);

    // Many-to-many.
    GroupBase *g = GroupBase::insertInManagedObjectContext(ctx.get());
    g->addMembersObject(a);
    // Person a is a member already and is not added a second time, hence two members and not
    // three.
    g->addMembers({b, a});
    EXPECT_EQ(g->members().size(), 2);
    EXPECT_EQ(a->groups(), QList<GroupBase *>{g});
    a->removeGroupsObject(g);
    EXPECT_EQ(g->members(), QList<Person *>{b});

    // Ordered to-many keeps its order through every indexed operation.
    QList<JobBase *> jobs;
    for (int i = 0; i < 4; ++i) {
        jobs << JobBase::insertInManagedObjectContext(ctx.get());
        jobs.last()->setTitle(QString::number(i));
    }
    // By title the list grows as 0, then 1 0, then 1 2 0: an insertion at an index pushes what was
    // there towards the end.
    a->insertObjectInJobsAtIndex(jobs[0], 0);
    a->insertObjectInJobsAtIndex(jobs[1], 0);
    a->insertObjectInJobsAtIndex(jobs[2], 1);
    EXPECT_EQ(a->jobs(), (QList<JobBase *>{jobs[1], jobs[2], jobs[0]}));
    EXPECT_EQ(jobs[2]->person(), a);
    // The replaced job is not deleted, it only loses its person. The list goes from 1 2 0 to 1 3
    // 0.
    a->replaceObjectInJobsAtIndexWithObject(1, jobs[3]);
    EXPECT_EQ(a->jobs(), (QList<JobBase *>{jobs[1], jobs[3], jobs[0]}));
    EXPECT_EQ(jobs[2]->person(), nullptr);
    a->removeObjectFromJobsAtIndex(0);
    // The indexes are positions in the finished list, filled from low to high. From 3 0, job 2
    // goes to index 0, giving 2 3 0, and job 1 then to index 3, giving 2 3 0 1. Index 3 would be
    // past the end if it were applied first.
    a->insertJobsAtIndexes({jobs[2], jobs[1]}, {0, 3});
    EXPECT_EQ(a->jobs(), (QList<JobBase *>{jobs[2], jobs[3], jobs[0], jobs[1]}));
    // Here the indexes mean positions before anything is removed: 0 and 2 in 2 3 0 1 are the jobs
    // 2 and 0, which leaves 3 1. Removing one after the other from the front without adjusting
    // would take job 1 instead of job 0.
    a->removeJobsAtIndexes({0, 2});
    EXPECT_EQ(a->jobs(), (QList<JobBase *>{jobs[3], jobs[1]}));
    a->replaceJobsAtIndexesWithJobs({0}, {jobs[0]});
    EXPECT_EQ(a->jobs(), (QList<JobBase *>{jobs[0], jobs[1]}));

    // Objects of the wrong entity or of another context are refused.
    auto other = newContext();
    // The entity is right but the card lives in another context. In the next line the context is
    // right but a group is no phone. Both calls report the refusal with false instead of linking
    // the objects.
    EXPECT_FALSE(a->setToOne("card", other->insertNewObject("Card")));
    EXPECT_FALSE(a->addToMany("phones", g));
}

TEST(Context, DeleteRules)
{
    auto ctx = newContext();
    Person *a = person(*ctx, "a");
    PhoneBase *phone = PhoneBase::insertInManagedObjectContext(ctx.get());
    CardBase *card = CardBase::insertInManagedObjectContext(ctx.get());
    GroupBase *g = GroupBase::insertInManagedObjectContext(ctx.get());
    a->addPhonesObject(phone);
    a->setCard(card);
    g->addMembersObject(a);
    // The delete rules run within this call, without a save or any processing of pending changes.
    // The deleted objects can still be asked for their state afterwards, and fetches leave them
    // out at once.
    ctx->deleteObject(a);
    // cascade: phones and card go with the person; nullify: the group forgets it.
    EXPECT_TRUE(phone->isDeleted());
    EXPECT_TRUE(card->isDeleted());
    EXPECT_TRUE(g->members().isEmpty());
    EXPECT_FALSE(g->isDeleted());
    EXPECT_TRUE(ctx->fetch("Person").isEmpty());
    EXPECT_EQ(ctx->fetch("Group").size(), 1);
}

TEST(Context, DenyRuleAndMandatoryValuesFailTheSave)
{
    QTemporaryDir dir;
    auto ctx = newContext();
    ASSERT_TRUE(ctx->addStore(StoreType::SQLite, dir.filePath("deny.sqlite")));
    FolderBase *f = FolderBase::insertInManagedObjectContext(ctx.get());
    TagBase *t = TagBase::insertInManagedObjectContext(ctx.get());
    Error error;
    // The tag has no label yet, so the save fails as a whole. The error names the missing key, and
    // once the label is set the same context can be saved without starting over.
    EXPECT_FALSE(ctx->save(&error));
    EXPECT_EQ(error.code(), StoreError::ValidationMissingMandatoryProperty);
    EXPECT_EQ(error.userInfo().value(ValidationKeyErrorKey).toString(), QStringLiteral("label"));
    t->setLabel("x");
    f->addItemsObject(t);
    ASSERT_TRUE(ctx->save(&error)) << error.localizedDescription().toStdString();
    // Deleting a folder that still has an item is not refused here but at the save, which leaves
    // time to empty the folder first. The rollback after the failed save brings the folder back
    // along with its link to the tag.
    ctx->deleteObject(f);
    EXPECT_FALSE(ctx->save(&error));
    EXPECT_EQ(error.code(), StoreError::ValidationRelationshipDeniedDelete);
    ctx->rollback();
    EXPECT_FALSE(f->isDeleted());
    EXPECT_EQ(f->items(), QList<TagBase *>{t});
    // Emptying the folder first lets the deletion through.
    ctx->deleteObject(t);
    ctx->deleteObject(f);
    EXPECT_TRUE(ctx->save(&error)) << error.localizedDescription().toStdString();
}

TEST(Context, FetchWithPredicateSortOffsetAndLimit)
{
    auto ctx = newContext();
    const QStringList list{"ito", "abe", "kato", "sato", "ueda", "endo"};
    // Ages count down in list order: ito 30, abe 29, kato 28, sato 27, ueda 26, endo 25. The order
    // by age therefore differs from the order by name, and a sort that did nothing would be
    // noticed.
    int age = 30;
    for (const QString &n : list)
        person(*ctx, n, age--);
    FetchRequest r("Person", Predicate::format("age >= %d", {27}), {SortDescriptor("name")});
    EXPECT_EQ(names(*ctx->executeFetchRequest(r)), (QStringList{"abe", "ito", "kato", "sato"}));
    // Offset and limit apply after filtering and sorting: of abe, ito, kato, sato the first is
    // skipped and the next two are taken.
    r.fetchOffset = 1;
    r.fetchLimit = 2;
    EXPECT_EQ(names(*ctx->executeFetchRequest(r)), (QStringList{"ito", "kato"}));
    // An offset past the last match is a successful fetch with no objects, not an error.
    r.fetchOffset = 10;
    EXPECT_TRUE(ctx->executeFetchRequest(r)->isEmpty());
    // The new request starts with its own offset, so the 10 from before no longer counts. Sorted
    // by falling age, the first is ito with 30.
    r = FetchRequest("Person", {}, {SortDescriptor("age", false)});
    r.fetchLimit = 1;
    EXPECT_EQ(names(*ctx->executeFetchRequest(r)), QStringList{"ito"});
    // Unsorted fetches keep insertion order.
    EXPECT_EQ(names(ctx->fetch("Person")), list);
    EXPECT_EQ(*ctx->countForFetchRequest(FetchRequest("Person", Predicate::format("name ENDSWITH 'o'"))), 4);
    // An unknown entity is an error rather than an empty result, so a misspelled name does not
    // pass for "nothing found".
    EXPECT_FALSE(ctx->executeFetchRequest(FetchRequest("Nobody")).ok());
    // Derived keys of the stored class take part.
    EXPECT_EQ(names(ctx->fetch("Person", Predicate::format("displayName == 'abe (29)'"))), QStringList{"abe"});
}

TEST(Context, AbstractEntitiesFetchTheirSubEntities)
{
    auto ctx = newContext();
    // Nothing of the abstract entity itself can exist, which is why the fetch without sub-entities
    // below has to come back empty while the ordinary one finds both objects.
    EXPECT_EQ(ctx->insertNewObject("Setting"), nullptr); // abstract
    auto *a = SettingABase::insertInManagedObjectContext(ctx.get());
    auto *b = SettingBBase::insertInManagedObjectContext(ctx.get());
    b->setGroupingValue(2);
    EXPECT_EQ(ctx->fetch("Setting").size(), 2);
    EXPECT_EQ(ctx->fetch("Setting", Predicate::format("grouping == 2")), QList<ManagedObject *>{b});
    FetchRequest own("Setting");
    own.includesSubentities = false;
    EXPECT_TRUE(ctx->executeFetchRequest(own)->isEmpty());
    EXPECT_TRUE(b->isGrouped());
    EXPECT_FALSE(a->isGrouped());
    EXPECT_TRUE(b->enabledValue()); // default of the sub-entity
    // The parent's name matches an object of the sub-entity, so the test follows the inheritance
    // and does not just compare the object's own entity name.
    EXPECT_TRUE(Predicate::format("SELF isKindOfClass: %@", {"Setting"}).evaluate(objectValue(a)));
}

TEST(Context, PredicatesThroughRelationships)
{
    auto ctx = newContext();
    Person *a = person(*ctx, "a"), *b = person(*ctx, "b");
    GroupBase *g1 = GroupBase::insertInManagedObjectContext(ctx.get());
    GroupBase *g2 = GroupBase::insertInManagedObjectContext(ctx.get());
    g1->setTitle("friends");
    g2->setTitle("work");
    // Person a is in "friends" only, b is in both groups. Each predicate below is chosen to tell
    // these two cases apart, except the SUBQUERY, which both people meet through "friends".
    a->addGroupsObject(g1);
    b->addGroups({g1, g2});
    EXPECT_EQ(names(ctx->fetch("Person", Predicate::format("ANY groups.title == %@", {"work"}))), QStringList{"b"});
    // The list of objects is wrapped in a QVariant so that it stays one argument. Passed bare, its
    // elements would become the arguments and IN would get a single object in place of a
    // collection.
    EXPECT_EQ(names(ctx->fetch("Person", Predicate::format("ANY groups IN %@", QVariantList{QVariant(objectValues({g2}))}))), QStringList{"b"});
    EXPECT_EQ(names(ctx->fetch("Person", Predicate::format("groups.@count == 1"))), QStringList{"a"});
    EXPECT_EQ(names(ctx->fetch("Person", Predicate::format("SUBQUERY(groups, $g, $g.title BEGINSWITH 'f').@count > 0"))),
              (QStringList{"a", "b"}));
    // %K puts in a key path while %@ puts in a value. With %@ the word "members" would be compared
    // as a text and not looked up on the group.
    EXPECT_EQ(ctx->fetch("Group", Predicate::format("%K CONTAINS %@", {"members", objectValue(a)})), QList<ManagedObject *>{g1});
    EXPECT_EQ(names(ctx->fetch("Person", Predicate::format("NOT (SELF IN %@)", QVariantList{QVariant(objectValues({a}))}))), QStringList{"b"});
}

TEST(Context, ChangeSetsRollbackAndNotifications)
{
    QTemporaryDir dir;
    // Declared before the context so that it outlives it; the context keeps only a pointer to the
    // center.
    NotificationCenter center;
    auto ctx = newContext();
    ctx->setNotificationCenter(&center);
    QList<QVariantMap> changes, saves;
    (void)center.addObserver(ManagedObjectContextObjectsDidChangeNotification, ctx.get(),
                       [&](const Notification &n) { changes << n.userInfo; });
    (void)center.addObserver(ManagedObjectContextDidSaveNotification, ctx.get(),
                       [&](const Notification &n) { saves << n.userInfo; });
    ASSERT_TRUE(ctx->addStore(StoreType::SQLite, dir.filePath("c.sqlite")));
    Person *a = person(*ctx, "a"), *b = person(*ctx, "b");
    EXPECT_TRUE(ctx->hasChanges());
    EXPECT_EQ(ctx->insertedObjects().size(), 2);
    EXPECT_TRUE(a->objectID().isTemporaryID());
    // Posts what has gathered so far without waiting for an event loop. Two insertions with their
    // attribute changes make one notification, and the objects are listed as inserted only.
    ctx->processPendingChanges();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].value(InsertedObjectsKey).toList().size(), 2);
    ASSERT_TRUE(ctx->save());
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].value(InsertedObjectsKey).toList().size(), 2);
    EXPECT_FALSE(ctx->hasChanges());
    // The save replaces the temporary ID with a lasting one. An ID read before the save should not
    // be kept as a key, which is why the lookups here ask the object for its ID again.
    EXPECT_FALSE(a->objectID().isTemporaryID());
    EXPECT_EQ(ctx->objectWithID(a->objectID()), a);
    EXPECT_EQ(ctx->objectWithURI(a->objectID().uriRepresentation()), a);

    a->setName("changed");
    EXPECT_EQ(ObjectChanges::changedValues(*a).keys(), QStringList{"name"});
    EXPECT_EQ(ObjectChanges::committedValuesForKeys(*a, {"name"}).value("name").toString(), QStringLiteral("a"));
    // Sets up one object of each kind: a saved one changed, a saved one deleted and a new one.
    // Each shows up in its own set and in no other, although the new object also had its name and
    // age set.
    ctx->deleteObject(b);
    Person *c = person(*ctx, "c");
    EXPECT_EQ(ctx->updatedObjects(), QList<ManagedObject *>{a});
    EXPECT_EQ(ctx->deletedObjects(), QList<ManagedObject *>{b});
    EXPECT_EQ(ctx->insertedObjects(), QList<ManagedObject *>{c});
    // Drops the notifications gathered up to the save, so the next one can be checked as the only
    // entry.
    changes.clear();
    ctx->processPendingChanges();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].value(UpdatedObjectsKey).toList(), QVariantList{objectValue(a)});
    EXPECT_EQ(changes[0].value(DeletedObjectsKey).toList(), QVariantList{objectValue(b)});
    // The lists read as objects, and a list others post as values too.
    EXPECT_EQ(changedObjects(changes[0], UpdatedObjectsKey), QList<ManagedObject *>{a});
    EXPECT_EQ(changedObjects(changes[0], DeletedObjectsKey), QList<ManagedObject *>{b});
    EXPECT_EQ(changedObjects(changes[0], InsertedObjectsKey), QList<ManagedObject *>{c});
    EXPECT_TRUE(changedObjects({}, InsertedObjectsKey).isEmpty());
    // The invalid entry in the posted list is left out of the result instead of turning into a
    // null pointer that a caller would have to check for.
    EXPECT_EQ(changedObjects({{QString::fromLatin1(InsertedObjectsKey), QVariantList{objectValue(c), QVariant()}}},
                             InsertedObjectsKey),
              QList<ManagedObject *>{c});

    // Takes back all three kinds of change at once: the rename, the deletion and the insertion.
    // The new person no longer appears in a fetch, so its pointer is not used after this.
    ctx->rollback();
    EXPECT_EQ(a->name(), QStringLiteral("a"));
    EXPECT_FALSE(b->isDeleted());
    EXPECT_EQ(names(ctx->fetch("Person")), (QStringList{"a", "b"}));
    EXPECT_FALSE(ctx->hasChanges());
    // Setting the same value is no change.
    a->setName("a");
    EXPECT_FALSE(ctx->hasChanges());

    // Attributes and relationships keep their saved values apart: one part
    // changed first, the other later, each reads and rolls back as saved.
    auto *phone = PhoneBase::insertInManagedObjectContext(ctx.get());
    a->addPhonesObject(phone);
    ASSERT_TRUE(ctx->save());
    a->setName("renamed");
    a->setName("renamed again"); // the value as saved stays the first one
    EXPECT_EQ(ObjectChanges::changedValues(*a).keys(), QStringList{"name"});
    // The phones have not changed since the save, so their committed value is the current one,
    // even though the object already keeps a saved copy of its attributes.
    EXPECT_EQ(ObjectChanges::committedValuesForKeys(*a, {"phones"}).value("phones").toList(),
              QVariantList{objectValue(phone)});
    // The relationship's saved value is recorded only now, after the attributes were recorded
    // earlier. The committed values must still combine both as of the save: the name "a" and the
    // phone in the list.
    a->removePhonesObject(phone);
    EXPECT_EQ(ObjectChanges::changedValues(*a).keys(), (QStringList{"name", "phones"}));
    EXPECT_EQ(ObjectChanges::committedValuesForKeys(*a, {"name", "phones"}),
              (QVariantMap{{"name", QStringLiteral("a")}, {"phones", QVariantList{objectValue(phone)}}}));
    ctx->rollback();
    EXPECT_EQ(a->name(), QStringLiteral("a"));
    EXPECT_EQ(a->phones(), QList<PhoneBase *>{phone});
    // A relationship change alone leaves the attributes as saved.
    b->addPhonesObject(phone);
    EXPECT_EQ(ObjectChanges::changedValues(*b).keys(), QStringList{"phones"});
    EXPECT_EQ(ObjectChanges::changedValues(*a).keys(), QStringList{"phones"});
    EXPECT_EQ(ObjectChanges::committedValuesForKeys(*a, {"name"}).value("name").toString(), QStringLiteral("a"));
    ASSERT_TRUE(ctx->save());
    EXPECT_TRUE(a->phones().isEmpty());
    EXPECT_EQ(b->phones(), QList<PhoneBase *>{phone});
}

TEST(Context, ChangesArePostedOnceWhenTheEventLoopTurnEnds)
{
    int argc = 1;
    // QCoreApplication keeps referring to argc and argv, so these are locals that outlive it, and
    // the name is an array it may write to.
    char name[] = "store-test";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    NotificationCenter center;
    int posts = 0;
    qsizetype inserted = 0;
    {
        auto ctx = newContext();
        ctx->setNotificationCenter(&center);
        (void)center.addObserver(ManagedObjectContextObjectsDidChangeNotification, ctx.get(), [&](const Notification &n) {
            ++posts;
            inserted += n.userInfo.value(InsertedObjectsKey).toList().size();
        });
        person(*ctx, "a");
        person(*ctx, "b");
        // Nothing is posted while the code still runs. The post waits for the event loop, so both
        // insertions and their values arrive together in one notification.
        EXPECT_EQ(posts, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(posts, 1);
        EXPECT_EQ(inserted, 2);
        // Leaves a change waiting when the context is destroyed. Handling the events afterwards
        // must neither post it nor reach into the destroyed context, so the count stays at 1.
        person(*ctx, "c");
    } // the context goes away with a post still queued
    QCoreApplication::processEvents();
    EXPECT_EQ(posts, 1);
}

// An object inserted in the open group keeps no undo step per change: the
// group's undo deletes it and redo brings it back as it was at the group's
// end. Objects older than the group, and one inserted while registration was
// off, still undo each change.
TEST(Context, ChangesOfAnObjectNewInTheOpenGroupUndoWithItsInsertion)
{
    UndoManager undo;
    auto ctx = newContext();
    ctx->setUndoManager(&undo);
    Person *a = person(*ctx, "a");
    // Closes the group that inserted a. In the next group a is therefore an older object, whose
    // changes are recorded one by one, unlike those of p.
    undo.processEndOfEvent();

    undo.beginUndoGrouping();
    Person *p = person(*ctx, "p", 3);
    p->setName("q");
    PhoneBase *phone = PhoneBase::insertInManagedObjectContext(ctx.get());
    phone->setOwner(a);
    // A group opened inside the outer one. Person p was inserted in the outer group and still
    // counts as new here, so the age 9 comes back with the redo of the insertion.
    undo.beginUndoGrouping();
    p->setAgeValue(9);
    undo.endUndoGrouping();
    a->setName("a2");
    // The insertion of x leaves no undo step, so nothing later can stand in for its changes. Its
    // rename is recorded by itself, and the undo puts back "x" without deleting the person.
    undo.disableUndoRegistration();
    Person *x = person(*ctx, "x");
    undo.enableUndoRegistration();
    x->setName("y");
    undo.endUndoGrouping();

    // One undo takes back the outer group with the inner one. The phone goes as a new object, and
    // a's list of phones has to become empty with it.
    undo.undo();
    EXPECT_TRUE(p->isDeleted());
    EXPECT_TRUE(phone->isDeleted());
    EXPECT_TRUE(a->phones().isEmpty());
    EXPECT_EQ(a->name(), QStringLiteral("a"));
    EXPECT_FALSE(x->isDeleted());
    EXPECT_EQ(x->name(), QStringLiteral("x"));
    // Brings p back with "q" and 9, its values when the group closed, not the "p" and 3 it was
    // first given. The link between the phone and its owner returns on both sides.
    undo.redo();
    EXPECT_FALSE(p->isDeleted());
    EXPECT_EQ(p->name(), QStringLiteral("q"));
    EXPECT_EQ(p->ageValue(), 9);
    EXPECT_EQ(phone->owner(), a);
    EXPECT_EQ(a->phones(), QList<PhoneBase *>{phone});
    EXPECT_EQ(a->name(), QStringLiteral("a2"));
    EXPECT_EQ(x->name(), QStringLiteral("y"));
    EXPECT_EQ(ctx->fetch("Person").size(), 3);

    // A later group records the changes of the object made before it.
    p->setName("r");
    undo.processEndOfEvent();
    undo.undo();
    EXPECT_EQ(p->name(), QStringLiteral("q"));
    EXPECT_FALSE(p->isDeleted());
}

TEST(Context, UndoAndRedoThroughTheUndoManager)
{
    UndoManager undo;
    auto ctx = newContext();
    ctx->setUndoManager(&undo);
    Person *a = person(*ctx, "a");
    PhoneBase *phone = PhoneBase::insertInManagedObjectContext(ctx.get());
    a->addPhonesObject(phone);
    // Ends the group holding the insertions, so the first undo below takes back just the rename
    // and the age and does not delete the person.
    undo.processEndOfEvent();

    a->setName("renamed");
    a->setAgeValue(7);
    undo.processEndOfEvent();
    undo.undo();
    EXPECT_EQ(a->name(), QStringLiteral("a"));
    EXPECT_EQ(a->ageValue(), 0);
    undo.redo();
    EXPECT_EQ(a->name(), QStringLiteral("renamed"));
    EXPECT_EQ(a->ageValue(), 7);

    // Undoing a cascading deletion brings back the object, its phones and the links.
    ctx->deleteObject(a);
    undo.processEndOfEvent();
    EXPECT_TRUE(phone->isDeleted());
    undo.undo();
    EXPECT_FALSE(a->isDeleted());
    EXPECT_FALSE(phone->isDeleted());
    EXPECT_EQ(phone->owner(), a);
    EXPECT_EQ(a->phones(), QList<PhoneBase *>{phone});
    EXPECT_EQ(ctx->fetch("Person").size(), 1);
    undo.redo();
    EXPECT_TRUE(a->isDeleted());
    EXPECT_TRUE(phone->isDeleted());

    // Membership changes undo as one step, in order.
    Person *c = person(*ctx, "c"), *d = person(*ctx, "d");
    GroupBase *g = GroupBase::insertInManagedObjectContext(ctx.get());
    // Both jobs are made before the group closes, so the undo further down only takes j2 out of
    // the list. It stays an object without a person and can still be asked for one.
    JobBase *j1 = JobBase::insertInManagedObjectContext(ctx.get()), *j2 = JobBase::insertInManagedObjectContext(ctx.get());
    c->insertObjectInJobsAtIndex(j1, 0);
    undo.processEndOfEvent();
    g->addMembers({c, d});
    c->insertObjectInJobsAtIndex(j2, 0);
    undo.processEndOfEvent();
    undo.undo();
    EXPECT_TRUE(g->members().isEmpty());
    EXPECT_TRUE(c->groups().isEmpty());
    EXPECT_EQ(c->jobs(), QList<JobBase *>{j1});
    EXPECT_EQ(j2->person(), nullptr);
    undo.redo();
    // The redo has to restore the order as well as the membership: c before d, and j2, which was
    // inserted at the front, before j1.
    EXPECT_EQ(g->members(), (QList<Person *>{c, d}));
    EXPECT_EQ(c->jobs(), (QList<JobBase *>{j2, j1}));

    // Primitive setters record nothing.
    Person *b = person(*ctx, "b");
    // Closes the group that inserted b. Had the primitive setter recorded a step, it would form
    // the next group, and the undo would take back the name and leave b in place.
    undo.processEndOfEvent();
    b->setPrimitiveName("quiet");
    undo.processEndOfEvent();
    undo.undo(); // undoes the insertion of b
    EXPECT_TRUE(b->isDeleted());
}

TEST(Context, KeyObserversSeeEveryChangedKey)
{
    auto ctx = newContext();
    QStringList seen;
    // The token is the handle for taking the observer off again. The callback writes to a local
    // list by reference, so it may be called only while that list exists.
    const int token = ctx->addKeyObserver([&](ManagedObject *, const QString &key) { seen << key; });
    Person *a = person(*ctx, "a");
    PhoneBase *phone = PhoneBase::insertInManagedObjectContext(ctx.get());
    phone->setOwner(a);
    EXPECT_TRUE(seen.contains("name"));
    EXPECT_TRUE(seen.contains("owner"));
    EXPECT_TRUE(seen.contains("phones")); // the inverse side too
    ctx->removeKeyObserver(token);
    seen.clear();
    a->setName("b");
    EXPECT_TRUE(seen.isEmpty());
}

} // namespace
