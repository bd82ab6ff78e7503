// Undo and redo in the address-book window across its saves and autosaves:
// after each step and a save, the book read back from the file holds what
// the window shows, object for object (contacts with their slots, joint
// names, history entries and group memberships).
#include "BookTestSupport.h"
#include "Classes/ContactManager/ContactList/KTCMContactListRowCommands.h"
#include "WindowTestSupport.h"

#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMGroupSidebar.h"

#include "Classes/ContactManager/ContactList/KTCMContactListOperationHelper.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Foundation/UndoManager.h"

#include <QTest>

#include <functional>

namespace {

// Each entry of a table of edits runs through two tests: one puts an autosave after the edit and
// after the redo, the other saves only once the edit has been undone. SetUp opens a book, saves it
// and keeps the document, its controller and its address book in one Window that the edits and
// checks share. Edits, undos and redos go through step(), so the undo manager's event has ended
// before the next step or save. The check saves, reads the file into a second context and compares
// text descriptions of the two.
struct Window {
    KTCMMainWindow *doc = nullptr;
    KTCMMainWindowController *c = nullptr;
    KTCMAddressBook *book = nullptr;
};

// The name becomes part of the test's name, so two entries must differ in their letters or digits.
// An ASSERT that fails inside apply returns from apply alone: the failure is recorded and the test
// goes on to its undo.
struct Edit {
    const char *name;
    std::function<void(Window &)> apply;
};

// The contacts with the most linked objects first: their deletion takes the
// most relationships with it.
QList<ContactXMLItem *> richestContacts(KTCMAddressBook *book, int n)
{
    QList<ContactXMLItem *> all = book->arrangedContacts();
    auto links = [](ContactXMLItem *c) {
        qsizetype count = 0;
        // A to-many relationship adds its size, a to-one adds 1 when set: three history entries
        // and two set to-one items make 5.
        for (const vp::RelationshipDescription &r : c->entity()->relationships())
            count += r.toMany ? c->toMany(r.name).size() : (c->toOne(r.name) ? 1 : 0);
        return count;
    };
    // Stable, so contacts with equal counts keep the list's order and the same ones are picked
    // each time.
    std::stable_sort(all.begin(), all.end(), [&](ContactXMLItem *a, ContactXMLItem *b) { return links(a) > links(b); });
    return all.mid(0, n);
}

const std::vector<Edit> &edits()
{
    // Built on the first call, so the table is there when the suite's instantiation asks for its
    // size.
    static const std::vector<Edit> table = {
        {"delete contacts from the list",
         [](Window &w) {
             w.c->setCardViewVisible(false);
             w.book->setSelectedContacts(richestContacts(w.book, 2));
             listPaneOf(w.c)->listController()->rowCommands()->deleteSelected(KTCMContactListOperationHelper::DeleteFromBook);
         }},
        {"add a contact",
         [](Window &w) {
             ASSERT_TRUE(w.c->performCommand(QStringLiteral("addAction:"), nullptr));
             // The new contact's name is being edited: leave it, as the
             // autosave waits for the edit to end.
             w.c->commitEditing();
             // Moves the focus to the list, out of the field that was being edited.
             listPaneOf(w.c)->setFocus();
         }},
        {"edit a field",
         [](Window &w) {
             w.book->setValueOnContacts({w.book->arrangedContacts().first()}, QStringLiteral("memoLine1"),
                                        QStringLiteral("書き換え"));
         }},
        {"drop contacts on a new tag",
         [](Window &w) {
             const QList<ContactXMLItem *> shown = w.book->arrangedContacts();
             ASSERT_GE(shown.size(), 2);
             GroupInfItem *tag = w.c->groupList()->addUserGroup();
             ASSERT_TRUE(tag);
             // Ends the event between adding the tag and dropping on it, so they are separate undo
             // steps: one undo takes back the drop and leaves the tag.
             w.book->undoManager()->processEndOfEvent();
             ASSERT_TRUE(w.c->groupList()->assignDroppedContacts({shown[0], shown[1]}, w.c->groupList()->rowOfGroup(tag)));
         }},
        {"delete a folder with its contacts",
         [](Window &w) {
             // value(0) gives null when the book has no folder, which the next check catches.
             GroupInfItem *folder =
                 KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Folder, w.book->managedObjectContext()).value(0);
             ASSERT_TRUE(folder);
             // Answers the deletion's question with yes. The handler is static and would outlive
             // this edit, so it is reset below.
             KTCMMainWindow::setConfirmation([](const QString &) { return true; });
             w.c->groupList()->selectGroupID(folder->groupIDValue());
             w.c->groupList()->deleteSelectedGroup();
             KTCMMainWindow::setConfirmation({});
             w.c->groupList()->selectGroupID(0);
         }},
    };
    return table;
}

class UndoAcrossSave : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override
    {
        // A delay this long keeps timed autosaves from falling between the steps; the tests call
        // autosave() themselves.
        vp::UserDefaults::standard().setObject(3600, QStringLiteral("KTCMAutosaveDelay"));
        path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 8);
        w.doc = openWindow(path);
        ASSERT_TRUE(w.doc);
        w.c = w.doc->mainWindowController();
        w.book = w.doc->addressBook();
        w.c->groupList()->selectGroupID(0);
        vp::Error e;
        ASSERT_TRUE(w.doc->save(&e)) << e.localizedDescription().toStdString();
        w.book->undoManager()->processEndOfEvent();
    }
    // Runs before the fixture's members are destroyed, so the documents close while env still
    // exists.
    void TearDown() override { closeAllDocumentsDiscardingChanges(); }

    void step(const std::function<void()> &action)
    {
        action();
        w.book->undoManager()->processEndOfEvent();
        QCoreApplication::processEvents();
    }
    void autosave()
    {
        vp::Error e;
        ASSERT_TRUE(w.doc->autosave(&e)) << e.localizedDescription().toStdString();
        EXPECT_FALSE(w.doc->isDocumentEdited());
    }
    // Saves from the window, reads the file into a context of its own and
    // compares it with the window's book.
    void expectFileMatchesWindow(const char *when)
    {
        SCOPED_TRACE(when);
        vp::Error e;
        ASSERT_TRUE(w.doc->save(&e)) << e.localizedDescription().toStdString();
        // This context shares no objects with the window's, so what it fetches comes from the
        // file.
        vp::ManagedObjectContext reread(KTCMContactListMigrationManager::managedObjectModelForVersion(18));
        ASSERT_TRUE(reread.addStore(vp::StoreType::SQLite, path, {}, &e)) << e.localizedDescription().toStdString();
        EXPECT_EQ(reread.fetch(ContactXMLItem::entityName()).size(), w.book->contacts().size());
        // Group 0 lists the whole book; with another group selected, the shown count below could
        // be smaller than the book's.
        w.c->groupList()->selectGroupID(0);
        EXPECT_EQ(shownContactCount(w.c), w.book->contacts().size());
        EXPECT_EQ(AddressBookFixture::describe(reread).toStdString(),
                  AddressBookFixture::describe(*w.book->managedObjectContext()).toStdString());
    }

    BookEnvironment env;
    QString path;
    Window w;
};

// For the deletion of two contacts, the book's 8 become 6, then 8 when undone, 6 when redone and 8
// again.
TEST_P(UndoAcrossSave, UndoAndRedoAfterAnAutosaveReachTheFile)
{
    const qsizetype contacts = w.book->contacts().size();
    step([&] { edits()[GetParam()].apply(w); });
    autosave();
    step([&] { w.book->undoManager()->undo(); });
    EXPECT_EQ(w.book->contacts().size(), contacts);
    expectFileMatchesWindow("undone after the autosave");
    step([&] { w.book->undoManager()->redo(); });
    autosave();
    expectFileMatchesWindow("redone after the autosave");
    step([&] { w.book->undoManager()->undo(); });
    expectFileMatchesWindow("undone once more");
    EXPECT_EQ(w.book->contacts().size(), contacts);
}

// Here the file is first written with the edit already taken back, so the redo has to bring the
// edit into a file that never held it.
TEST_P(UndoAcrossSave, AnUndoneEditSavedAndRedoneReachesTheFile)
{
    step([&] { edits()[GetParam()].apply(w); });
    step([&] { w.book->undoManager()->undo(); });
    expectFileMatchesWindow("undone");
    step([&] { w.book->undoManager()->redo(); });
    expectFileMatchesWindow("redone after the save");
}

INSTANTIATE_TEST_SUITE_P(Edits, UndoAcrossSave, ::testing::Range<size_t>(0, edits().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             std::string n = edits()[info.param].name;
                             // The test framework takes only letters, digits and underscores here:
                             // "add a contact" becomes "add_a_contact". The cast matters because
                             // isalnum is undefined for negative char values.
                             for (char &ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

} // namespace
