// The search group: shown after the stored groups, never saved, its making
// and removal no undo steps and the book not marked edited, left by choosing
// another group, and turned into a smart group (one step whose undo shows the
// search again).
#include "BookTestSupport.h"

#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMGroupListUtil.h"

#include "Classes/SearchCore/KTCMPredicateParser.h"
#include "Platform/Foundation/Bundle.h"
#include "KTCMBookFile.h"
#include "KTCMBookSearchGroup.h"

namespace {

// "Last name contains" the text.
KTCMPredicate lastNameContains(const QString &text)
{
    // The parser gets the address of rules and works on it between beginEditing() and
    // endEditing(), so rules is returned after the editing has ended.
    KTCMPredicate rules;
    KTCMPredicateParser parser;
    parser.beginEditing(&rules);
    // The row count is set first, so that row 0 exists when it is filled in.
    parser.setRowCount(1);
    parser.setRowAtIndex(0, true, 5, 1, 0, 1, text, {}, false, false, 1, {});
    parser.endEditing();
    return rules;
}

// One name per contact in the order given; a contact without a last name gives an empty string, so
// positions still match.
QStringList lastNames(const QList<ContactXMLItem *> &contacts)
{
    QStringList out;
    for (ContactXMLItem *c : contacts)
        out << c->valueForKey(QStringLiteral("lastName")).toString();
    return out;
}

} // namespace

// Takes a baseline of the undo state and the edited flag, then compares with it after a search, a
// second search and the leaving of the search.
TEST(AddressBookSearch, TheSearchGroupFiltersWithoutAnUndoStepOrMarkingTheBook)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 30);
    auto book = openBook(path);
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    // The count of stored groups is also the number the search group is expected to get, since
    // group numbers start at 0. With 20 stored groups, numbered 0 to 19, the search group is 20.
    const qint64 stored = KTCMGroupListUtil::groups(moc).size();
    const QString name = book->contacts().at(3)->valueForKey(QStringLiteral("lastName")).toString();
    ASSERT_FALSE(name.isEmpty());
    book->selectGroupID(KTCMGroupListUtil::systemGroupIDForDivision(KTCMGroupListUtil::Unclassified, moc));
    const qint64 before = book->selectedGroup()->groupIDValue();
    // Ends the current event for the undo manager before the baseline is read, so that work
    // pending from opening the book and choosing a group is not mistaken later for a step of the
    // search.
    book->undoManager()->processEndOfEvent();
    const bool edited = book->file().isEdited();
    const bool couldUndo = book->undoManager()->canUndo();
    const QString undoName = book->undoManager()->undoActionName();
    // The action name is compared as well as canUndo(): if a step existed before, canUndo() would
    // stay true even with a new one on top. canRedo() must be false, since nothing has been
    // undone.
    const auto undoStepsAsBefore = [&] {
        book->undoManager()->processEndOfEvent();
        EXPECT_EQ(book->undoManager()->canUndo(), couldUndo);
        EXPECT_EQ(book->undoManager()->undoActionName(), undoName);
        EXPECT_FALSE(book->undoManager()->canRedo());
    };

    book->searchGroups().addSearchGroup(lastNameContains(name));
    ASSERT_TRUE(book->searchGroups().searchGroup());
    EXPECT_TRUE(book->searchGroups().isSelected());
    EXPECT_EQ(book->selectedGroup(), book->searchGroups().searchGroup());
    EXPECT_EQ(book->searchGroups().searchGroup()->groupTypeIDValue(), int(GroupInfItem::Search));
    EXPECT_EQ(book->searchGroups().searchGroup()->groupIDValue(), stored);
    EXPECT_EQ(KTCMGroupListUtil::groups(moc).size(), stored); // not in the book
    // The loop below would pass on an empty list without checking a name, so at least one match is
    // required first.
    ASSERT_FALSE(book->arrangedContacts().isEmpty());
    for (const QString &n : lastNames(book->arrangedContacts()))
        EXPECT_TRUE(n.contains(name)) << n.toStdString();
    EXPECT_EQ(book->file().isEdited(), edited);

    undoStepsAsBefore();

    // A second search replaces the rules of the one group.
    book->searchGroups().addSearchGroup(lastNameContains(QStringLiteral("存在しない名前")));
    // The first search found contacts, so an empty list here shows that the new rules are in force
    // and not the old ones.
    EXPECT_TRUE(book->arrangedContacts().isEmpty());
    // The number stays the same; a second search group beside the first would have moved it to
    // stored + 1.
    EXPECT_EQ(book->searchGroups().searchGroup()->groupIDValue(), stored);
    undoStepsAsBefore();

    // Choosing another group ends the search, no step either.
    book->selectGroupID(before);
    // Ending the event between the two choices lets the first be handled by itself, before group 0
    // is chosen.
    book->undoManager()->processEndOfEvent();
    book->selectGroupID(0);
    EXPECT_FALSE(book->searchGroups().searchGroup());
    EXPECT_EQ(book->selectedGroup()->groupIDValue(), 0);
    EXPECT_EQ(book->file().isEdited(), edited);
    undoStepsAsBefore();
    book->searchGroups().addSearchGroup(lastNameContains(name));
    ASSERT_TRUE(book->searchGroups().searchGroup());
    EXPECT_EQ(book->searchGroups().searchGroup()->groupIDValue(), stored);

    // A contact added while searching joins no group.
    book->selectGroupID(stored);
    // The search group can be chosen by its number like a stored one, although groups() does not
    // list it.
    ASSERT_TRUE(book->searchGroups().isSelected());
    ContactXMLItem *added = book->addRecord();
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->groupAndListItems().isEmpty());

    // Nothing of the search reaches the file.
    vp::Error e;
    ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, QString(), &e)) << e.localizedDescription().toStdString();
    // A second book read from the same path shows what was written to disk; the first book's
    // memory would not prove that.
    auto reopened = openBook(path);
    EXPECT_EQ(KTCMGroupListUtil::groups(reopened->managedObjectContext()).size(), stored);
    EXPECT_TRUE(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Search, reopened->managedObjectContext()).isEmpty());
}

// Follows one search through conversion, undo, redo and undo again, comparing the number of smart
// groups and the presence of the search group at each stage.
TEST(AddressBookSearch, ASearchBecomesASmartGroup)
{
    BookEnvironment env;
    auto book = openBook(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 20));
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    const QString name = book->contacts().first()->valueForKey(QStringLiteral("lastName")).toString();
    const int smartBefore = int(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, moc).size());
    book->searchGroups().addSearchGroup(lastNameContains(name));
    // Kept to compare after the conversion and after the undo: the same contact objects must
    // appear in the same order.
    const QList<ContactXMLItem *> found = book->arrangedContacts();
    // Closes the event of the search, so that the conversion below starts an undo step of its own.
    book->undoManager()->processEndOfEvent();

    GroupInfItem *smart = book->searchGroups().saveSearchGroupAsSmartGroup();
    ASSERT_TRUE(smart);
    EXPECT_FALSE(book->searchGroups().searchGroup());
    EXPECT_EQ(book->selectedGroup(), smart);
    const QList<GroupInfItem *> smarts = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, moc);
    ASSERT_EQ(smarts.size(), smartBefore + 1);
    EXPECT_EQ(smarts.last(), smart);
    // The smart group takes the last number, the one the search had. With 20 groups before, the
    // search was 20; now there are 21 groups and the new one is 21 - 1 = 20.
    EXPECT_EQ(smart->groupIDValue(), KTCMGroupListUtil::groups(moc).size() - 1);
    EXPECT_EQ(book->arrangedContacts(), found);
    EXPECT_TRUE(book->file().isEdited());
    // The expected name comes from the same string table, so the test does not depend on the
    // language it runs in.
    EXPECT_EQ(book->undoManager()->undoActionName(),
              vp::localizedString(QStringLiteral("KTCM Add Smart Group"), QStringLiteral("UndoStrings")));

    // One undo both removes the smart group and brings the search back with its results, although
    // making the search was no undo step itself.
    book->undoManager()->undo();
    EXPECT_EQ(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, moc).size(), smartBefore);
    ASSERT_TRUE(book->searchGroups().searchGroup());
    EXPECT_EQ(book->arrangedContacts(), found);
    // Redo makes the smart group again out of the search, and undo again shows it.
    book->undoManager()->redo();
    // From the undo on, groups are counted instead of compared with smart, because that pointer
    // names a group the undo took out of the book.
    EXPECT_EQ(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, moc).size(), smartBefore + 1);
    EXPECT_FALSE(book->searchGroups().searchGroup());
    book->undoManager()->undo();
    ASSERT_TRUE(book->searchGroups().searchGroup());
    EXPECT_EQ(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, moc).size(), smartBefore);
    // Without a search there is nothing to save.
    book->searchGroups().deleteSearchGroup();
    // With no search group the call returns null, which a caller has to check before using the
    // result.
    EXPECT_FALSE(book->searchGroups().saveSearchGroupAsSmartGroup());
}
