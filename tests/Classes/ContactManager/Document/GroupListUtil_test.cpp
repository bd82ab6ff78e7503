// Group operations: sidebar numbers, unique names, memberships, folders,
// filters, random sequences undone and redone back to the start, and the
// duplicate finder against a plain all-pairs oracle.
#include "BookTestSupport.h"

#include "ContactXMLItem.h"
#include "GroupAndListItem.h"
#include "GroupInfItem.h"
#include "KTCMDuplicateFinder.h"
#include "KTCMGroupListUtil.h"

#include "Classes/SearchCore/KTCMPredicate.h"
#include "Classes/SearchCore/KTCMPredicateParser.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "KTCMBookSearchGroup.h"
#include "KTCMBookViewState.h"

#include <algorithm>
#include <random>

namespace {

// Expected group names go through the same lookup by key, so the checks hold in whichever language
// the test runs.
QString loc(const char *key)
{
    return vp::localizedString(QString::fromLatin1(key));
}

// The book lives in memory with no file behind it. The tests rely on the sidebar it has after both
// calls: three system groups numbered 0 to 2, followed by nine smart groups.
std::unique_ptr<KTCMAddressBook> newBook()
{
    auto book = std::make_unique<KTCMAddressBook>();
    book->makeEmpty();
    book->setupAfterLoad();
    return book;
}

// Gives "number:type" per group in the order groups() returns them, so one list comparison covers
// order, numbering and kind. A folder numbered 1 reads "1:40".
QStringList sidebar(vp::ManagedObjectContext *moc)
{
    QStringList out;
    for (GroupInfItem *g : KTCMGroupListUtil::groups(moc))
        out << QStringLiteral("%1:%2").arg(g->groupIDValue()).arg(g->groupTypeIDValue());
    return out;
}

} // namespace

TEST(GroupListUtil, FoldersAndTagsKeepTheSidebarNumbersDense)
{
    BookEnvironment env;
    auto book = newBook();
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    ContactXMLItem *c = book->addRecord();
    // The system groups hold 0 to 2, and tags stand ahead of the smart groups, so the first tag
    // takes 3 and the smart groups move up.
    GroupInfItem *tagA = KTCMGroupListUtil::newUserGroup(moc);
    KTCMGroupListUtil::assignContactToGroup(c, tagA);
    EXPECT_EQ(tagA->groupIDValue(), 3u);
    // A folder is placed directly behind the group at 0, so everything after it moves up by one:
    // Unclassified to 2, Duplicates to 3 and the tag from 3 to 4. Code that keeps a group number
    // across such a call would then point at the wrong group.
    GroupInfItem *folder = KTCMGroupListUtil::newFolderGroup(moc);
    EXPECT_EQ(folder->groupIDValue(), 1u);
    EXPECT_EQ(KTCMGroupListUtil::systemGroupIDForDivision(KTCMGroupListUtil::Unclassified, moc), 2);
    EXPECT_EQ(KTCMGroupListUtil::systemGroupIDForDivision(KTCMGroupListUtil::Duplicates, moc), 3);
    EXPECT_EQ(tagA->groupIDValue(), 4u);
    // The membership follows its tag's new number.
    EXPECT_EQ(c->groupAndListItems().first()->groupIDValue(), 4);
    EXPECT_TRUE(KTCMGroupListUtil::validateGroupRelations(moc));
    // The types seen here are 0 for system groups, 40 for folders, 10 for tags and 20 for smart
    // groups.
    QStringList expected{QStringLiteral("0:0"), QStringLiteral("1:40"), QStringLiteral("2:0"), QStringLiteral("3:0"),
                         QStringLiteral("4:10")};
    // The nine smart groups end the list. They began at 3 and moved twice, once for the tag and
    // once for the folder, so they now run from 5 to 13.
    for (int i = 5; i <= 13; ++i)
        expected << QStringLiteral("%1:20").arg(i);
    EXPECT_EQ(sidebar(moc), expected);
    // The division does not depend on names.
    KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::Unclassified, moc)->setGroupName(QStringLiteral("x"));
    EXPECT_EQ(KTCMGroupListUtil::divisionOfSystemGroup(
                  KTCMGroupListUtil::findGroupInfItemByID(2, moc)), KTCMGroupListUtil::Unclassified);
}

// A new group takes the plain base name if that is free, and otherwise the base with the lowest
// free number, starting at 2.
TEST(GroupListUtil, UniqueNamesCountOnlyEqualNames)
{
    BookEnvironment env;
    auto book = newBook();
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    const QString base = loc("NewUserGroup");
    EXPECT_EQ(KTCMGroupListUtil::newUserGroup(moc)->groupName(), base);
    GroupInfItem *second = KTCMGroupListUtil::newUserGroup(moc);
    EXPECT_EQ(second->groupName(), base + QStringLiteral(" 2"));
    EXPECT_EQ(KTCMGroupListUtil::newUserGroup(moc)->groupName(), base + QStringLiteral(" 3"));
    EXPECT_EQ(KTCMGroupListUtil::newUserGroup(moc)->groupName(), base + QStringLiteral(" 4"));
    // Renaming frees "2" while the base, "3" and "4" stay taken. The next group must fill that
    // hole; a name derived from the number of tags would give "5" instead.
    second->setGroupName(QStringLiteral("other"));
    EXPECT_EQ(KTCMGroupListUtil::newUserGroup(moc)->groupName(), base + QStringLiteral(" 2"));
    // A name that only begins with the base does not block it.
    auto fresh = newBook();
    // The first tag takes the base name and gives it up again through the rename, so the base is
    // free for the next one.
    GroupInfItem *t = KTCMGroupListUtil::newUserGroup(fresh->managedObjectContext());
    t->setGroupName(base + QStringLiteral("abc"));
    EXPECT_EQ(KTCMGroupListUtil::newUserGroup(fresh->managedObjectContext())->groupName(), base);
}

TEST(GroupListUtil, FoldersAreExclusiveAndUnclassifiedMeansNone)
{
    BookEnvironment env;
    auto book = newBook();
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    ContactXMLItem *c = book->addRecord();
    GroupInfItem *a = KTCMGroupListUtil::newFolderGroup(moc);
    GroupInfItem *b = KTCMGroupListUtil::newFolderGroup(moc);
    GroupInfItem *tag = KTCMGroupListUtil::newUserGroup(moc);
    // The order matters: the tag is assigned between two folders, so moving the contact from the
    // first folder to the second must replace the folder membership and leave the tag alone. Two
    // memberships remain, for the second folder and the tag.
    KTCMGroupListUtil::assignContactToGroup(c, a);
    KTCMGroupListUtil::assignContactToGroup(c, tag);
    KTCMGroupListUtil::assignContactToGroup(c, b);
    EXPECT_EQ(KTCMGroupListUtil::folderForContact(c), b);
    EXPECT_TRUE(KTCMGroupListUtil::contactBelongsToGroup(c, tag));
    EXPECT_EQ(c->groupAndListItems().size(), 2);
    // Counted over the whole context, because a membership merely detached from the contact would
    // disappear from the contact's own list and go unnoticed there.
    const qsizetype memberships = moc->fetch(GroupAndListItem::entityName()).size();
    KTCMGroupListUtil::assignContactToGroup(
        c, KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::Unclassified, moc));
    EXPECT_EQ(KTCMGroupListUtil::folderForContact(c), nullptr);
    // The folder membership is deleted, not left behind without a contact.
    EXPECT_EQ(moc->fetch(GroupAndListItem::entityName()).size(), memberships - 1);
    // The group of all contacts and the smart groups refuse assignment, unlike Unclassified, which
    // accepts it as a way to take a contact out of its folder.
    EXPECT_FALSE(KTCMGroupListUtil::canAssignContactsToGroup(
        KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, moc)));
    EXPECT_FALSE(KTCMGroupListUtil::canAssignContactsToGroup(KTCMGroupListUtil::groupsOfTypeID(20, moc).first()));
}

// Filling a new tag at once gives the memberships that one-by-one
// assignment gives: each contact once, a contact named twice included; a
// folder is no new tag and takes none this way.
TEST(GroupListUtil, ANewTagFilledAtOnceHoldsEachContactOnce)
{
    BookEnvironment env;
    auto book = newBook();
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    ContactXMLItem *a = book->addRecord();
    ContactXMLItem *b = book->addRecord();
    GroupInfItem *byOne = KTCMGroupListUtil::newUserGroup(moc);
    GroupInfItem *atOnce = KTCMGroupListUtil::newUserGroup(moc);
    // The first contact comes twice, so the second assignment to the same tag must add nothing.
    for (ContactXMLItem *c : {a, b, a})
        KTCMGroupListUtil::assignContactToGroup(c, byOne);
    // The null entry must be skipped as well as the repeated contact: four entries give two
    // memberships.
    KTCMGroupListUtil::assignContactsToNewTag({a, b, a, nullptr}, atOnce);
    // Sorting by pointer makes the comparison independent of the order in which memberships were
    // created. Repeats are kept, so a doubled membership would show up as an extra entry.
    auto members = [](const GroupInfItem *g) {
        QList<ContactXMLItem *> out;
        for (GroupAndListItem *m : g->groupAndListItems())
            out << m->contactXMLItem();
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(members(atOnce), members(byOne));
    EXPECT_EQ(members(atOnce).size(), 2);
    for (ContactXMLItem *c : {a, b})
        EXPECT_TRUE(KTCMGroupListUtil::contactBelongsToGroup(c, atOnce));
    GroupInfItem *folder = KTCMGroupListUtil::newFolderGroup(moc);
    // The call must leave a folder untouched, since filling it this way would bypass the rule that
    // a contact has one folder at a time.
    KTCMGroupListUtil::assignContactsToNewTag({a}, folder);
    EXPECT_EQ(KTCMGroupListUtil::folderForContact(a), nullptr);
}

TEST(GroupListUtil, GroupsFilterTheShownContacts)
{
    BookEnvironment env;
    auto book = newBook();
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    QList<ContactXMLItem *> cs;
    for (int i = 0; i < 4; ++i)
        cs << book->addRecord();
    GroupInfItem *folder = KTCMGroupListUtil::newFolderGroup(moc);
    GroupInfItem *tag = KTCMGroupListUtil::newUserGroup(moc);
    KTCMGroupListUtil::assignContactToGroup(cs[0], folder);
    KTCMGroupListUtil::assignContactToGroup(cs[1], tag);
    // One contact gets a print status other than 1. The rest keep what a new record has, which the
    // smart group at the end relies on.
    cs[2]->setValueForKey(3, QStringLiteral("printStatus"));

    int starts = 0;
    auto token = vp::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(KTCMStartSearchNotification), nullptr, [&](const vp::Notification &) { ++starts; });
    // Division 0 is the group of all contacts; selecting it shows the four records without
    // announcing a search.
    book->viewState().selectGroup(KTCMGroupListUtil::systemGroupForDivision(0, moc));
    EXPECT_EQ(book->arrangedContacts().size(), 4);
    EXPECT_EQ(starts, 0);
    book->viewState().selectGroup(folder);
    EXPECT_EQ(book->arrangedContacts(), QList<ContactXMLItem *>{cs[0]});
    book->viewState().selectGroup(tag);
    EXPECT_EQ(book->arrangedContacts(), QList<ContactXMLItem *>{cs[1]});
    // Unclassified means in no folder, so the tagged contact is listed too and just the one in the
    // folder is missing.
    book->viewState().selectGroup(KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::Unclassified, moc));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(book->arrangedContacts(), (QList<ContactXMLItem *>{cs[1], cs[2], cs[3]}));
    // The count is a running total: the folder, tag and Unclassified selections together announce
    // one search.
    EXPECT_EQ(starts, 1);
    // Default smart group 7: print status 1 (to print).
    book->viewState().selectGroup(KTCMGroupListUtil::groupsOfTypeID(20, moc).at(7));
    // The third contact is left out because its status was set to 3. The contact in the folder is
    // back, as this group looks at the status and not at folders.
    EXPECT_EQ(book->arrangedContacts(), (QList<ContactXMLItem *>{cs[0], cs[1], cs[3]}));
    // The handler holds a reference to the local counter while the default centre outlives this
    // test, so it has to be removed before the counter goes out of scope.
    vp::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(GroupListUtil, DeletingAFolderTakesItsContactsAndClosesTheGap)
{
    BookEnvironment env;
    auto book = newBook();
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    ContactXMLItem *in = book->addRecord();
    ContactXMLItem *out = book->addRecord();
    GroupInfItem *a = KTCMGroupListUtil::newFolderGroup(moc);
    GroupInfItem *b = KTCMGroupListUtil::newFolderGroup(moc);
    // Both contacts share this tag, so deleting one of them with its folder must not disturb the
    // other's membership in it.
    GroupInfItem *tag = KTCMGroupListUtil::newUserGroup(moc);
    KTCMGroupListUtil::assignContactToGroup(in, a);
    KTCMGroupListUtil::assignContactToGroup(in, tag);
    KTCMGroupListUtil::assignContactToGroup(out, b);
    KTCMGroupListUtil::assignContactToGroup(out, tag);
    EXPECT_EQ(KTCMGroupListUtil::contactsInFolder(a).size(), 1);
    book->undoManager()->processEndOfEvent();
    // The result is the number of contacts deleted with the folder, here one.
    EXPECT_EQ(KTCMGroupListUtil::deleteFolderWithContacts(a, moc), 1);
    moc->processPendingChanges();
    EXPECT_TRUE(in->isDeleted());
    // The remaining folder is now the sole one and stands directly behind the group at 0.
    EXPECT_EQ(b->groupIDValue(), 1u);
    // The surviving contact keeps both its folder and its tag membership.
    EXPECT_EQ(out->groupAndListItems().size(), 2);
    EXPECT_TRUE(KTCMGroupListUtil::validateGroupRelations(moc));
    EXPECT_EQ(book->contacts(), QList<ContactXMLItem *>{out});
}

TEST(GroupListUtil, RandomGroupOperationsUndoAndRedoToTheStart)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 30, 7);
    auto book = openBook(path);
    ASSERT_TRUE(book);
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    KTCMUndoManager *undo = book->undoManager();
    // The whole context is rendered as text, so undo and redo can be checked by comparing strings
    // instead of individual objects.
    const QString start = AddressBookFixture::describe(*moc);
    // The fixed seed repeats the sequence from run to run of the same build, so the step number
    // printed on failure leads back to the same operation.
    std::mt19937 rng(42);
    const int steps = 60;
    for (int step = 0; step < steps; ++step) {
        // An explicit group makes each pass one undo step, including a pass whose case finds
        // nothing to work on. The count after undoing depends on this.
        undo->beginUndoGrouping();
        // Both lists are fetched anew in each pass, because an earlier step may have deleted
        // contacts or groups and renumbered the rest.
        const QList<GroupInfItem *> groups = KTCMGroupListUtil::groups(moc);
        const QList<ContactXMLItem *> contacts = book->contacts();
        switch (rng() % 8) {
        case 0: KTCMGroupListUtil::newUserGroup(moc); break;
        case 1: KTCMGroupListUtil::newFolderGroup(moc); break;
        // The group is drawn from the whole sidebar, so system and smart groups come up as targets
        // too. The call has to cope with them and leave the relations valid.
        case 2:
            if (!contacts.isEmpty())
                KTCMGroupListUtil::assignContactToGroup(contacts[rng() % contacts.size()], groups[rng() % groups.size()]);
            break;
        // Moves the last tag to the place of the first, which takes at least two tags. Both
        // positions are indexes into the full sidebar, not among the tags.
        case 3: {
            const QList<GroupInfItem *> tags = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc);
            if (tags.size() > 1)
                KTCMGroupListUtil::moveGroupFrom(int(groups.indexOf(tags.last())), int(groups.indexOf(tags.first())), moc);
            break;
        }
        case 4: {
            const QList<GroupInfItem *> tags = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc);
            if (!tags.isEmpty())
                KTCMGroupListUtil::deleteGroup(tags[rng() % tags.size()], moc);
            break;
        }
        case 5: {
            const QList<GroupInfItem *> folders = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Folder, moc);
            if (!folders.isEmpty())
                KTCMGroupListUtil::deleteFolderWithContacts(folders[rng() % folders.size()], moc);
            break;
        }
        case 6: {
            // A search, shown as the search group (never stored); none once
            // deleted folders took every contact.
            if (contacts.isEmpty())
                break;
            // The rules are filled in between beginEditing and endEditing, and handed to the book
            // after editing has ended. The row searches for the last name of a random contact.
            KTCMPredicate rules;
            KTCMPredicateParser parser;
            parser.beginEditing(&rules);
            parser.setRowCount(1);
            parser.setRowAtIndex(0, true, 5, 1, 0, 1,
                                 contacts[rng() % contacts.size()]->valueForKey(QStringLiteral("lastName")), {}, false,
                                 false, 1, {});
            parser.endEditing();
            book->searchGroups().addSearchGroup(rules);
            break;
        }
        // Turns the search on show into a stored smart group, which is possible only after an
        // earlier pass has made one.
        case 7:
            if (book->searchGroups().searchGroup())
                book->searchGroups().saveSearchGroupAsSmartGroup();
            break;
        }
        // Pending changes are processed while the group is still open, so that undo actions
        // registered by this land in the current step and not after it.
        moc->processPendingChanges();
        undo->endUndoGrouping();
        ASSERT_TRUE(KTCMGroupListUtil::validateGroupRelations(moc)) << step;
    }
    // Taken before anything is undone, as the state that redoing must reach again.
    const QString end = AddressBookFixture::describe(*moc);
    int undone = 0;
    while (undo->canUndo()) {
        undo->undo();
        ++undone;
    }
    // One undo per pass: fewer would mean that passes were merged or lost, more that a change was
    // recorded outside its group.
    EXPECT_EQ(undone, steps);
    EXPECT_EQ(AddressBookFixture::describe(*moc), start);
    // A search shown is no step of its own: it stays, numbered after the stored groups.
    if (GroupInfItem *search = book->searchGroups().searchGroup()) {
        // Stored groups are numbered from 0, so their count is the first number after them: with
        // 14 groups, numbered 0 to 13, the search has 14.
        EXPECT_EQ(search->groupIDValue(), KTCMGroupListUtil::groups(moc).size());
    }
    while (undo->canRedo())
        undo->redo();
    EXPECT_EQ(AddressBookFixture::describe(*moc), end);
}

TEST(GroupListUtil, DuplicateFinderMatchesAllPairsOracle)
{
    BookEnvironment env;
    auto book = newBook();
    // The checks at the end refer to these rows by index. A null leaves the field unset, while an
    // empty string is written to it. The rows vary a trailing space, the kana form and letter
    // case, and include contacts with just an organization, with both, and with nothing.
    struct Person {
        const char *last, *first, *organization;
    } people[] = {
        {"山田", "太郎", nullptr},  {"山田 ", "太郎", nullptr}, {"ﾔﾏﾀﾞ", "", nullptr},   {"ヤマダ", "", nullptr},
        {"やまだ", "", nullptr},     {"Smith", "John", nullptr}, {"smith", "john", nullptr}, {nullptr, nullptr, "大発"},
        {nullptr, nullptr, "大発"}, {"鈴木", "一郎", "大発"},  {nullptr, nullptr, "山田太郎"}, {nullptr, nullptr, nullptr},
    };
    QList<ContactXMLItem *> cs;
    for (const Person &p : people) {
        ContactXMLItem *c = book->addRecord();
        if (p.last)
            c->setValueForKey(QString::fromUtf8(p.last), QStringLiteral("lastName"));
        if (p.first)
            c->setValueForKey(QString::fromUtf8(p.first), QStringLiteral("firstName"));
        if (p.organization)
            c->setValueForKey(QString::fromUtf8(p.organization), QStringLiteral("organizationName"));
        cs << c;
    }
    // The contact without any name or organization gets an old mark, to show that the finder
    // clears marks which no longer apply.
    KTCMContactSearchKeys::setDuplicateName(cs[11], QStringLiteral("stale"));
    KTCMDuplicateFinder::findDuplicates(cs);

    // Oracle: the comparison of every pair, as the query states it.
    auto key = [](const ContactXMLItem *c, bool name) {
        return name ? KTCMContactSearchKeys::compNameSearchString(c) : KTCMContactSearchKeys::organizationNameSearchString(c);
    };
    // Case and diacritics are folded away, so "Smith John" and "smith john" count as equal.
    const int opts = vp::Predicate::CaseInsensitive | vp::Predicate::DiacriticInsensitive;
    // Pairs are taken in both directions, because the prefix test below is one-sided.
    for (ContactXMLItem *a : cs)
        for (ContactXMLItem *b : cs) {
            if (a == b)
                continue;
            // A name takes precedence over the organization. Two named contacts are compared by
            // name, two unnamed ones by organization, and a named one never matches an unnamed
            // one, even if both have the same organization.
            const bool aName = !KTCMContactSearchKeys::compNameExcludeSpace(a).isEmpty(), bName = !KTCMContactSearchKeys::compNameExcludeSpace(b).isEmpty();
            bool same = false;
            if (aName && bName)
                same = key(a, true).size() == key(b, true).size() &&
                       vp::foldForComparison(key(b, true), opts).startsWith(vp::foldForComparison(key(a, true), opts));
            else if (!aName && !bName && !KTCMContactSearchKeys::organizationNameExcludeSpace(a).isEmpty() &&
                     !KTCMContactSearchKeys::organizationNameExcludeSpace(b).isEmpty())
                same = key(a, false).size() == key(b, false).size() &&
                       vp::foldForComparison(key(b, false), opts).startsWith(vp::foldForComparison(key(a, false), opts));
            // The finder marks duplicates by giving them the same non-empty text. Two empty marks
            // are equal as well, which is why emptiness is tested first.
            EXPECT_EQ(same, !KTCMContactSearchKeys::duplicateName(a).isEmpty() && KTCMContactSearchKeys::duplicateName(a) == KTCMContactSearchKeys::duplicateName(b))
                << a->names().compName().toStdString() << " / " << b->names().compName().toStdString();
        }
    // The mark is the name without its space, so the row with a trailing space in the last name
    // gets the same one.
    EXPECT_EQ(KTCMContactSearchKeys::duplicateName(cs[0]), QStringLiteral("山田太郎"));
    EXPECT_EQ(KTCMContactSearchKeys::duplicateName(cs[0]), KTCMContactSearchKeys::duplicateName(cs[1]));
    EXPECT_FALSE(KTCMContactSearchKeys::duplicateName(cs[7]).isEmpty());
    // This contact shares its organization with two others, but it has a name that nobody else
    // has, so the organization is not considered.
    EXPECT_TRUE(KTCMContactSearchKeys::duplicateName(cs[9]).isEmpty());
    // The organization here reads just like the mark of the first two contacts, yet an unnamed
    // contact must not be joined to named ones.
    EXPECT_TRUE(KTCMContactSearchKeys::duplicateName(cs[10]).isEmpty());
    EXPECT_TRUE(KTCMContactSearchKeys::duplicateName(cs[11]).isEmpty());
}

TEST(GroupListUtil, FirstGroupLayoutBecomesTheCurrentOne)
{
    BookEnvironment env;
    // A bare context is used in place of a book, so that the groups in it are exactly those
    // inserted below.
    vp::ManagedObjectContext ctx(KTCMContactListMigrationManager::latestManagedObjectModel());
    vp::ManagedObjectContext *moc = &ctx;
    auto group = [&](int id, const char *type) {
        auto *g = moc->insertNewObject<GroupInfItem>(GroupInfItem::entityName());
        g->setGroupIDValue(quint32(id));
        g->setGroupType(QString::fromLatin1(type));
        g->setGroupName(QStringLiteral("G%1").arg(id));
        return g;
    };
    // The first layout has eight system groups, 0 to 7, with the user groups following from 8.
    QList<GroupInfItem *> old;
    for (int i = 0; i < 8; ++i)
        old << group(i, "system");
    old[0]->setDisplayItemList(QStringList{QStringLiteral("lastName"), QStringLiteral("memoLine1")});
    GroupInfItem *u8 = group(8, "user");
    GroupInfItem *u9 = group(9, "user");
    auto *k = moc->insertNewObject<ContactXMLItem>(ContactXMLItem::entityName());
    // One membership is in a system group that the conversion drops, the other in a user group
    // that it keeps. Each carries a copy of its group's number, which has to be renewed along with
    // the group.
    for (GroupInfItem *g : {old[3], u9}) {
        auto *m = moc->insertNewObject<GroupAndListItem>(GroupAndListItem::entityName());
        m->setGroupIDValue(qint32(g->groupIDValue()));
        m->setGroupInfo(g);
        k->addGroupAndListItemsObject(m);
    }
    KTCMGroupListUtil::convertFirstGroupLayout(moc);
    KTCMGroupListUtil::convertOneSystemGroupLayout(moc); // adds nothing more
    moc->processPendingChanges();
    // Eight system groups shrink to three, the user groups become tags at 3 and 4, and nine smart
    // groups are added behind them.
    QStringList expected{QStringLiteral("0:0"), QStringLiteral("1:0"), QStringLiteral("2:0"), QStringLiteral("3:10"),
                         QStringLiteral("4:10")};
    for (int i = 5; i <= 13; ++i)
        expected << QStringLiteral("%1:20").arg(i);
    EXPECT_EQ(sidebar(moc), expected);
    EXPECT_EQ(u8->groupIDValue(), 3u);
    EXPECT_EQ(u9->groupIDValue(), 4u);
    // The membership of the dropped system group is gone. The other still points to the same group
    // object, and its copied number went from 9 to 4.
    ASSERT_EQ(k->groupAndListItems().size(), 1);
    EXPECT_EQ(k->groupAndListItems().first()->groupInfo(), u9);
    EXPECT_EQ(k->groupAndListItems().first()->groupIDValue(), 4);
    // The column choice made on the old first group has to survive the conversion.
    EXPECT_EQ(KTCMGroupListUtil::systemGroupForDivision(0, moc)->displayItemList(),
              (QStringList{QStringLiteral("lastName"), QStringLiteral("memoLine1")}));
    EXPECT_TRUE(KTCMGroupListUtil::validateGroupRelations(moc));
}
