// The address book without its window: open, save and reopen field by field,
// older versions opening untitled, backups by name and content, the
// password, the greeting year, new contacts and a file changed by another program.
#include "BookTestSupport.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMBackup.h"
#include "KTCMBookFile.h"
#include "KTCMBookPassword.h"
#include "KTCMGroupListUtil.h"
#include "KTCMModelSupport.h"
#include "KTCMPasswordHash.h"
#include "KTCMBookBackups.h"
#include "KTCMBookViewState.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/Store.h"
#include "KTCMShownItemLists.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QTimeZone>

#include <sys/stat.h>

namespace {

// Reads a file whole for byte comparison. A file that cannot be opened gives an empty array rather
// than a failure, so comparing it with the bytes of a real book fails, while two unreadable files
// would compare equal.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Changes one name in a book of 40 contacts, saves it, closes it and opens it again. Both states
// are turned into text by AddressBookFixture::describe, so the comparison covers the object graph
// and not just the edited field.
TEST(AddressBook, OpenSaveReopenKeepsEveryField)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 40);
    auto book = openBook(path);
    ASSERT_TRUE(book);
    // Version 18 under the vrb29 extension is the current format, so the open needs no migration
    // and the document stays tied to its file.
    EXPECT_FALSE(book->file().wasMigrated());
    EXPECT_EQ(book->file().path(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(book->contacts().size(), 40);
    book->contacts().first()->setValueForKey(QStringLiteral("山田"), QStringLiteral("lastName"));
    vp::Error e;
    ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, &e)) << e.localizedDescription().toStdString();
    // The description is taken after the save, so whatever the save itself changes in memory
    // belongs to the expected state too.
    const QString before = AddressBookFixture::describe(*book->managedObjectContext());
    EXPECT_FALSE(book->file().isEdited());
    // The first book is released before the second open, so the later description comes from the
    // file and not from objects still alive in the first one.
    book.reset();

    auto again = openBook(path);
    ASSERT_TRUE(again);
    const QString after = AddressBookFixture::describe(*again->managedObjectContext());
    const QStringList a = before.split(QLatin1Char('\n')), b = after.split(QLatin1Char('\n'));
    // Comparing line by line names the first line that differs. The loop stops at the shorter text
    // to stay in range, so the sizes are compared after it to catch lines missing at the end.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i].toStdString(), b[i].toStdString()) << "line " << i;
    EXPECT_EQ(a.size(), b.size());
    // The version is read from the store's metadata directly, without opening a book, to show what
    // the save left in the file.
    auto md = vp::PersistentStore::metadataForStoreAtPath(path);
    ASSERT_TRUE(md);
    EXPECT_EQ(md->value(QStringLiteral("Version")).toInt(), 18);
    EXPECT_TRUE(md->contains(QStringLiteral("SavedVarnoVersion")));
}

// What a user sees of each contact's items: the shown kinds and the first
// label of every slot, per location.
static QString shownItems(KTCMAddressBook &book)
{
    // Builds one text line per contact: the record number, the three lists of shown kinds, then
    // the label values. Two books can then be compared as a single string.
    QString out;
    for (ContactXMLItem *c : book.contacts()) {
        out += QString::number(c->recordNumber());
        // Locations 0, 1 and 2 are home, office and etc, in the same order as the name table
        // below.
        for (int loc = 0; loc < 3; ++loc)
            out += QLatin1Char('|') + KTCMShownItemLists::tmpDisplayAddressItemList(c, loc).join(QLatin1Char(','));
        static const char *const locations[] = {"home", "office", "etc"};
        // Each pair is a relation suffix and the key of its first label. With the location in
        // front, "home" and "PhoneItems" make the relation homePhoneItems, whose phoneDevice1 is
        // then read.
        static const char *const kinds[][2] = {{"PhoneItems", "phoneDevice1"}, {"EMailItems", "device1"},
                                              {"InstantMessageItems", "iMDomain1"}, {"UrlItems", "urlType1"},
                                              {"SocialItems", "socialDomain1"}};
        // A contact without the related object adds nothing for that slot, so a missing relation
        // and one with an empty label still differ by a space.
        for (const char *loc : locations)
            for (const auto &slot : kinds)
                if (vp::ManagedObject *o = c->toOne(QString::fromLatin1(loc) + QString::fromLatin1(slot[0])))
                    out += QLatin1Char(' ') + o->valueForKey(QString::fromLatin1(slot[1])).toString();
        out += QLatin1Char('\n');
    }
    return out;
}

// Opens one file three times. The first open repairs and saves, the second must find nothing to
// repair and then changes one contact's list, and the third reads back what that save stored.
TEST(AddressBook, TheOpenRepairsLabelsOnceAndASavedBookOpensUnchanged)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 12);
    // Declared outside the block because it must outlive the first book, which closes at the end
    // of the block before the file is opened again.
    QString firstView;
    {
        auto book = openBook(path);
        ASSERT_TRUE(book);
        // The generated book stores labels on kinds no location shows and none
        // on some shown ones; the open mends both and keeps the change to save.
        ContactXMLItem *c = book->contacts().first();
        // Home shows phone and email here, so the next checks expect no label on the url slot and
        // some label on the phone and email slots.
        EXPECT_EQ(KTCMShownItemLists::tmpDisplayAddressItemList(c, 0), (QStringList{QStringLiteral("phone"), QStringLiteral("email")}));
        EXPECT_FALSE(c->toOne(QStringLiteral("homeUrlItems"))->valueForKey(QStringLiteral("urlType1")).isValid());
        EXPECT_FALSE(c->toOne(QStringLiteral("homePhoneItems"))->valueForKey(QStringLiteral("phoneDevice1")).toString().isEmpty());
        EXPECT_FALSE(c->toOne(QStringLiteral("homeEMailItems"))->valueForKey(QStringLiteral("device1")).toString().isEmpty());
        // A location without a stored order shows the default kinds.
        ContactXMLItem *noEtc = book->contacts().at(1);
        // The order is still unset after the open, so the list checked next comes from the default
        // and was not written into the contact by the repair.
        EXPECT_FALSE(noEtc->primitiveValueForKey(QStringLiteral("etcContactItemsOrder")).isValid());
        EXPECT_EQ(KTCMShownItemLists::tmpDisplayAddressItemList(noEtc, 2), (QStringList{QStringLiteral("phone"), QStringLiteral("email")}));
        EXPECT_FALSE(book->managedObjectContext()->updatedObjects().isEmpty());
        firstView = shownItems(*book);
        vp::Error e;
        ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, &e)) << e.localizedDescription().toStdString();
    }
    // The saved book opens as it was saved: nothing edited, nothing to save.
    auto again = openBook(path);
    ASSERT_TRUE(again);
    // Updated and inserted objects are checked apart from hasChanges, so a failure tells whether
    // the second open altered existing rows or added new ones.
    EXPECT_TRUE(again->managedObjectContext()->updatedObjects().isEmpty());
    EXPECT_TRUE(again->managedObjectContext()->insertedObjects().isEmpty());
    EXPECT_FALSE(again->managedObjectContext()->hasChanges());
    EXPECT_FALSE(again->file().isEdited());
    EXPECT_EQ(shownItems(*again).toStdString(), firstView.toStdString());

    // A save writes the shown kinds of the one contact whose list changed.
    ContactXMLItem *changed = again->contacts().at(2);
    // Adds url to the office list of the third contact. Nothing else is edited before the save, so
    // other contacts in the written set would come from the save itself.
    KTCMShownItemLists::addTmpDisplayAddressItem(changed, 1, QStringLiteral("url"));
    // Collects the contacts that change notices report as updated from here on. The cast drops
    // objects of other entities, such as item rows, which the save may touch as well.
    QSet<vp::ManagedObject *> written;
    vp::ManagedObjectContext *moc = again->managedObjectContext();
    vp::ScopedObserver observer(
        QString::fromLatin1(vp::ManagedObjectContextObjectsDidChangeNotification), moc,
        [&](const vp::Notification &n) {
            for (const QVariant &v : n.userInfo.value(QString::fromLatin1(vp::UpdatedObjectsKey)).toList())
                if (auto *c = dynamic_cast<ContactXMLItem *>(v.value<vp::ManagedObject *>()))
                    written.insert(c);
        },
        moc->notificationCenter());
    ASSERT_TRUE(again->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr));
    // Comparing whole sets checks both sides: the changed contact was written, and none of its
    // neighbours was.
    EXPECT_EQ(written, QSet<vp::ManagedObject *>{changed});
    again.reset();
    auto third = openBook(path);
    // This reads the list through ContactShownItems rather than the temporary list used above, to
    // check the order that the save stored in the contact.
    EXPECT_EQ(ContactShownItems::displayAddressItemList(*third->contacts().at(2), 1),
              (QStringList{QStringLiteral("phone"), QStringLiteral("email"), QStringLiteral("url")}));
    // The next contact was not edited, so its office list must still hold the two kinds and no
    // url.
    EXPECT_EQ(ContactShownItems::displayAddressItemList(*third->contacts().at(3), 1),
              (QStringList{QStringLiteral("phone"), QStringLiteral("email")}));
}

// Runs versions 1 to 17 through the same path: open as an untitled edited document, refuse a plain
// save, accept a Save As, and find the old file byte for byte as it was.
TEST(AddressBook, EveryOlderVersionOpensUntitledAndLeavesTheFile)
{
    BookEnvironment env;
    // The extension number runs 11 ahead of the version: version 1 is written as Old1.vrb12 and
    // version 17 as Old17.vrb28. Version 18 would be vrb29, the current format, and is left out.
    for (int version = 1; version < 18; ++version) {
        const QString path = writeFixtureBook(env.path(QStringLiteral("Old%1.vrb%2").arg(version).arg(version + 11)),
                                              version, 5);
        const QByteArray original = contents(path);
        auto book = openBook(path);
        ASSERT_TRUE(book) << version;
        EXPECT_TRUE(book->file().wasMigrated()) << version;
        // The path is empty so that a save cannot land on the old file, yet the display name still
        // comes from it: Old3.vrb14 is shown as Old3.
        EXPECT_TRUE(book->file().path().isEmpty()) << version;
        EXPECT_EQ(book->file().displayName(), QStringLiteral("Old%1").arg(version));
        // The migrated content exists in memory alone until it is saved, so the document has to
        // count as edited from the start.
        EXPECT_TRUE(book->file().isEdited()) << version;
        EXPECT_EQ(book->contacts().size(), 5) << version;
        // Whatever groups the old version had, the migrated book must end up with the three system
        // groups and consistent group relations.
        EXPECT_EQ(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::System, book->managedObjectContext()).size(), 3)
            << version;
        EXPECT_TRUE(KTCMGroupListUtil::validateGroupRelations(book->managedObjectContext())) << version;
        vp::Error e;
        // Without a path a plain save has no target, so it must fail rather than fall back to the
        // old file.
        EXPECT_FALSE(book->save(KTCMAddressBook::SaveOperation::Save, {}, &e)) << "no file yet";
        const QString saved = env.path(QStringLiteral("New%1.vrb29").arg(version));
        ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::SaveAs, saved, &e))
            << version << e.localizedDescription().toStdString();
        // Checked after the Save As, so it covers the open, the refused save and the write of the
        // new file together.
        EXPECT_EQ(contents(path), original) << version;
        auto reopened = openBook(saved);
        ASSERT_TRUE(reopened) << version;
        EXPECT_FALSE(reopened->file().wasMigrated());
        EXPECT_EQ(reopened->contacts().size(), 5);
    }
}

// Covers a current book under an upper-case extension, a path with no file, a file with the right
// extension but foreign content, and a format name that has no reader.
TEST(AddressBook, ExtensionTestIsCaseSensitiveAndUnreadableFilesFail)
{
    BookEnvironment env;
    const QString upper = writeFixtureBook(env.path(QStringLiteral("a.VRB29")), 18, 2);
    auto book = openBook(upper);
    ASSERT_TRUE(book);
    // The content is already version 18, but VRB29 does not match vrb29, so the book is handled
    // like a migrated one and takes just the base name "a" as its title.
    EXPECT_TRUE(book->file().wasMigrated());
    EXPECT_EQ(book->file().displayName(), QStringLiteral("a"));

    vp::Error e;
    EXPECT_FALSE(openBook(env.path(QStringLiteral("missing.vrb29")), nullptr, &e));
    // A missing book is told as missing, not as a matter of permission.
    EXPECT_EQ(e.code(), vp::FileNoSuchFileError);
    EXPECT_EQ(e.localizedDescription(), QStringLiteral("「missing.vrb29」が見つかりません。"));
    QFile junk(env.path(QStringLiteral("junk.vrb29")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a book at all");
    junk.close();
    // The error is cleared between the cases, otherwise the one left by the missing file would
    // satisfy the next check.
    e = {};
    EXPECT_FALSE(openBook(junk.fileName(), nullptr, &e));
    EXPECT_FALSE(e.isNull());
    // Imported formats are refused clearly until their readers exist.
    KTCMAddressBook csv;
    e = {};
    // The type name is passed explicitly and decides the outcome, so the content of the junk file
    // does not matter here.
    EXPECT_FALSE(csv.readFromFile(junk.fileName(), QStringLiteral("CSV Text"), &e));
    EXPECT_EQ(e.code(), vp::FileReadUnknownError);
}

// Builds a book without a file and checks the defaults it starts with: the root object, the twelve
// groups and the two window layouts.
TEST(AddressBook, NewBookHasRootLayoutAndTwelveGroups)
{
    BookEnvironment env;
    KTCMAddressBook book;
    // The order matters: makeEmpty supplies the fresh content, and setupAfterLoad then prepares it
    // as it would a loaded book.
    book.makeEmpty();
    book.setupAfterLoad();
    EXPECT_TRUE(book.file().isNewDocument());
    // Filling in the defaults must not look like the user's work: the new book is unedited and
    // offers nothing to undo.
    EXPECT_FALSE(book.file().isEdited());
    EXPECT_FALSE(book.undoManager()->canUndo());
    ASSERT_TRUE(book.root());
    const QList<GroupInfItem *> groups = KTCMGroupListUtil::groups(book.managedObjectContext());
    ASSERT_EQ(groups.size(), 12);
    // The groups come sorted by identifier, 0 to 11. The first three have type 0 and the other
    // nine type 20.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(int(groups[i]->groupIDValue()), i);
        EXPECT_EQ(groups[i]->groupTypeIDValue(), i < 3 ? 0 : 20);
    }
    KTCMListWindowLayout list;
    ASSERT_TRUE(KTCMWindowStatus::loadListWindowStatus(book.managedObjectContext(), &list));
    EXPECT_EQ(list.width, 1110);
    EXPECT_EQ(list.height, 686);
    EXPECT_EQ(list.groupListViewWidth, 215);
    EXPECT_EQ(list.toolbarSizeMode, 1);
    EXPECT_TRUE(list.isToolbarVisible);
    // A new book stores a size but no position for the list window, and the layout has to report
    // that instead of passing off a default position as a stored one.
    EXPECT_FALSE(list.hasOrigin);
    KTCMCardWindowLayout card;
    ASSERT_TRUE(KTCMWindowStatus::loadCardWindowStatus(book.managedObjectContext(), &card));
    EXPECT_FALSE(card.isWindowVisible);
    EXPECT_EQ(card.selectedAddressViewID, 1);
    EXPECT_EQ(card.selectedInfoViewID, 2);
}

// Adds a contact while a folder is selected, takes it back and brings it again, then repeats the
// addition with a smart group selected.
TEST(AddressBook, AddRecordDefaultsNumbersAndFolderMembership)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 12);
    auto book = openBook(path);
    ASSERT_TRUE(book);
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    // value(0) gives null for an empty list, so a fixture without folders stops at the assertion
    // below instead of reading past the end.
    GroupInfItem *folder = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Folder, moc).value(0);
    ASSERT_TRUE(folder);
    // The selected group decides which group the new contact joins, so the selection has to come
    // before addRecord.
    book->viewState().selectGroup(folder);
    // The open may already have left repairs to save, so the undo is checked against this earlier
    // state and not against plain false.
    const bool editedBefore = book->file().isEdited();
    ContactXMLItem *c = book->addRecord();
    ASSERT_TRUE(c);
    // The fixture holds 12 contacts, so the new one takes the next number, 13, and the same value
    // as its custom sort index.
    EXPECT_EQ(c->recordNumber(), 13);
    EXPECT_EQ(c->valueForKey(QStringLiteral("varnoModeCustomIndex")).toLongLong(), 13);
    EXPECT_EQ(c->valueForKey(QStringLiteral("printStatus")).toInt(), 1);
    EXPECT_FALSE(c->uniqueID().isEmpty());
    EXPECT_EQ(KTCMShownItemLists::tmpDisplayAddressItemList(c, 0), (QStringList{QStringLiteral("phone"), QStringLiteral("email")}));
    // A new contact gets labels on the kinds it shows and none on the hidden url slot, the same
    // rule the open applies to stored contacts.
    EXPECT_FALSE(c->toOne(QStringLiteral("homeEMailItems"))->valueForKey(QStringLiteral("device1")).toString().isEmpty());
    EXPECT_FALSE(c->toOne(QStringLiteral("homeUrlItems"))->valueForKey(QStringLiteral("urlType1")).isValid());
    EXPECT_TRUE(KTCMGroupListUtil::contactBelongsToGroup(c, folder));
    EXPECT_TRUE(book->arrangedContacts().contains(c));
    EXPECT_TRUE(book->file().isEdited());

    book->undoManager()->undo();
    EXPECT_FALSE(book->contacts().contains(c));
    // Undoing the addition must also take back the edited mark that it set.
    EXPECT_EQ(book->file().isEdited(), editedBefore);
    book->undoManager()->redo();
    EXPECT_EQ(book->contacts().size(), 13);

    // A smart group takes no members.
    GroupInfItem *smart = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, moc).value(0);
    ASSERT_TRUE(smart);
    book->viewState().selectGroup(smart);
    ContactXMLItem *d = book->addRecord();
    EXPECT_TRUE(d->groupAndListItems().isEmpty());
}

TEST(AddressBook, RecordNumbersCloseGapsOnOpen)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 3);
    auto book = openBook(path);
    QList<qint64> numbers;
    for (ContactXMLItem *c : book->contacts())
        numbers << c->recordNumber();
    // After the open the numbers follow the order of contacts() and run from 1 without a gap.
    EXPECT_EQ(numbers, (QList<qint64>{1, 2, 3}));
}

// Follows the two fixed copies, before and after a save, through a user save, an autosave and
// another user save, then turns the limit off to get a copy with a time in its name.
TEST(AddressBook, BackupsByNameAndContent)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 3);
    // These are the bytes before the book is opened, which the copy made ahead of the first save
    // must reproduce.
    const QByteArray first = contents(path);
    auto book = openBook(path);
    book->contacts().first()->setValueForKey(QStringLiteral("A"), QStringLiteral("memoLine1"));
    vp::Error e;
    ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, &e));
    // The copies may still be under way when save returns, so the test waits for them before
    // reading the backup folder.
    book->backups().waitForCopies();
    // The book's copies are filed under its identifier.
    ASSERT_FALSE(book->backups().backupIdentifier().isEmpty());
    const QString folder = env.backupFolder() + book->backups().backupIdentifier() + QLatin1Char('/');
    const QString before = folder + QStringLiteral("_$Book.vrb29");
    const QString after = folder + QStringLiteral("_$lastSavedBook.vrb29");
    EXPECT_EQ(contents(before), first);
    EXPECT_EQ(contents(after), contents(path));
    // Keeps the bytes of the last user save, because the autosave that follows overwrites the book
    // file itself.
    const QByteArray deliberate = contents(path);

    // An autosave does not replace the deliberate copies; the next user save
    // backs up the last deliberate save, not the autosaved state.
    book->contacts().first()->setValueForKey(QStringLiteral("B"), QStringLiteral("memoLine1"));
    ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Autosave, {}, &e));
    book->backups().waitForCopies();
    EXPECT_EQ(contents(before), first);
    EXPECT_TRUE(book->file().holdsAutosave());
    book->contacts().first()->setValueForKey(QStringLiteral("C"), QStringLiteral("memoLine1"));
    ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, &e));
    book->backups().waitForCopies();
    // Three states exist by now, A, B and C. The copy made before the save holds A, the last user
    // save, although the file held the autosaved B just before C was written.
    EXPECT_EQ(contents(before), deliberate);
    EXPECT_EQ(contents(after), contents(path));
    // No temporary files are left beside the copies.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);

    // Time-stamped copies when the limit is off.
    vp::UserDefaults::standard().setObject(
        QVariantMap{{QStringLiteral("backupLimit"), false}, {QStringLiteral("backupLocation"), 1},
                    {QStringLiteral("backupPath"), env.path(QStringLiteral("gone"))}},
        QStringLiteral("KTEtcSettings"));
    // The clock is fixed until the end of the test, so the name is known: 2 January 2026, 03:04:05
    // becomes "Book 2026-01-02 030405.vrb29".
    vp::Clock::Override clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone("Asia/Tokyo")));
    ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, &e));
    book->backups().waitForCopies();
    // The settings name another folder, which this test does not create. The copy is still
    // expected in the book's usual backup folder.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Book 2026-01-02 030405.vrb29")));
}

// A book holds people's addresses and phones: the book, its backups and the
// backup folders are the user's alone (an older book readable by others is
// closed up by its next save).
TEST(AddressBook, BooksAndBackupsArePrivate)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 2);
    // Opens the file to group and others, mode 0644, so that the 0600 expected later can come only
    // from the save.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
    auto book = openBook(path);
    book->contacts().first()->setValueForKey(QStringLiteral("A"), QStringLiteral("memoLine1"));
    vp::Error e;
    ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, &e));
    book->backups().waitForCopies();
    const QString folder = env.backupFolder() + book->backups().backupIdentifier();
    // Gives the permission bits of the path itself, since lstat does not follow a symbolic link. A
    // failed call gives 0, so a missing file cannot pass for 0600 or 0700.
    auto mode = [](const QString &p) {
        struct stat st {};
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
    };
    EXPECT_EQ(mode(path), 0600u);
    // The folder needs the execute bit so that its owner can enter it, hence 0700 where the files
    // have 0600.
    EXPECT_EQ(mode(folder), 0700u);
    for (const QString &name : {QStringLiteral("_$Book.vrb29"), QStringLiteral("_$lastSavedBook.vrb29")})
        EXPECT_EQ(mode(folder + QLatin1Char('/') + name), 0600u) << name.toStdString();
    const QString saveAs = env.path(QStringLiteral("New.vrb29"));
    ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::SaveAs, saveAs, &e)) << qPrintable(e.localizedDescription());
    // Save As creates a file that had no earlier mode to take over, so this checks the mode given
    // to a new file.
    EXPECT_EQ(mode(saveAs), 0600u);
}

// Two books of one file name keep their own copies, and a copy protected by
// a password asks for it unless the book reading it answered for the same.
TEST(AddressBook, BackupsBelongToTheirBookAndAskForTheirPassword)
{
    BookEnvironment env;
    QDir().mkpath(env.path(QStringLiteral("a")));
    QDir().mkpath(env.path(QStringLiteral("b")));
    // The last argument differs between the two fixtures, and the books must come out with
    // different identifiers, because their file name is the same.
    const QString pathA = writeFixtureBook(env.path(QStringLiteral("a/Book.vrb29")), 18, 2, 1);
    const QString pathB = writeFixtureBook(env.path(QStringLiteral("b/Book.vrb29")), 18, 3, 2);
    auto a = openBook(pathA);
    auto b = openBook(pathB);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a->backups().backupIdentifier(), b->backups().backupIdentifier());
    // The password is set before the save, so the copy made after the save is protected. The copy
    // of the earlier state still holds the book without a password.
    a->password().changePassword(QStringLiteral("pw"));
    vp::Error e;
    ASSERT_TRUE(a->save(KTCMAddressBook::SaveOperation::Save, {}, &e));
    ASSERT_TRUE(b->save(KTCMAddressBook::SaveOperation::Save, {}, &e));
    a->backups().waitForCopies();
    b->backups().waitForCopies();
    const KTCMBackupSettings settings = KTCMBackupSettings::fromUserDefaults();
    const QStringList ofA = KTCMBackup::backupsOf(pathA, a->backups().backupIdentifier(), settings);
    const QStringList ofB = KTCMBackup::backupsOf(pathB, b->backups().backupIdentifier(), settings);
    ASSERT_EQ(ofA.size(), 2);
    ASSERT_EQ(ofB.size(), 2);
    // Both folders hold copies with the same file names, so the full paths are compared to show
    // that neither list contains a copy of the other book.
    for (const QString &copy : ofA)
        EXPECT_FALSE(ofB.contains(copy)) << copy.toStdString();
    // Picks the copy made after the save, the one that carries the password, by its fixed file
    // name.
    QString lastSavedA;
    for (const QString &copy : ofA)
        if (QFileInfo(copy).fileName() == QStringLiteral("_$lastSavedBook.vrb29"))
            lastSavedA = copy;
    ASSERT_FALSE(lastSavedA.isEmpty());
    EXPECT_EQ(contents(lastSavedA), contents(pathA));

    // Reads the copy in a book that answered for `answered`, giving the
    // passwords in turn; whether it opened and how often it asked.
    auto readCopy = [&](const QString &answered, const QStringList &passwords) {
        ScriptedDelegate delegate;
        delegate.passwords = passwords;
        KTCMAddressBook reader;
        reader.setDelegate(&delegate);
        // The answered password must be in place before the read, since the read decides from it
        // whether to ask. It takes the stored form, not the typed word.
        reader.password().setAnsweredPassword(answered);
        vp::Error error;
        const bool opened = reader.readFromFile(lastSavedA, QString(), &error);
        return std::make_pair(opened, delegate.asked);
    };
    // Read by an unprotected book: the protected copy asks for its own password.
    EXPECT_EQ(readCopy(b->password().storedPassword(), {QStringLiteral("wrong")}), std::make_pair(false, 1));
    EXPECT_EQ(readCopy(b->password().storedPassword(), {QStringLiteral("pw")}), std::make_pair(true, 1));
    // Read by its own book, which answered for the same password: nothing asked.
    EXPECT_EQ(readCopy(a->password().storedPassword(), {}), std::make_pair(true, 0));
}

// Checks the name on its own, without files. The limit matters just for the copy made before a
// save: on, it gives a fixed name that is replaced, and off, a name with the time. The copy made
// after a save has the same name either way.
TEST(AddressBook, BackupNames)
{
    const QDateTime t(QDate(2025, 12, 31), QTime(23, 59, 58), QTimeZone("Asia/Tokyo"));
    struct Case {
        bool before, limit;
        const char *name;
    } cases[] = {{true, true, "_$Book.vrb29"}, {true, false, "Book 2025-12-31 235958.vrb29"},
                 {false, true, "_$lastSavedBook.vrb29"}, {false, false, "_$lastSavedBook.vrb29"}};
    // The path /x/Book.vrb29 need not exist, because the name is worked out from the path, the two
    // switches and the time.
    for (const Case &c : cases)
        EXPECT_EQ(KTCMBackup::backupName(QStringLiteral("/x/Book.vrb29"), c.before, c.limit, t), QString::fromUtf8(c.name));
}

// Takes one protected book through setting the password, opening with wrong and right answers,
// cancelling, Save As with the old and a new password, and removal.
TEST(AddressBook, PasswordSetCheckedChangedAndKeptOverSaveAs)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 2);
    auto book = openBook(path);
    book->password().changePassword(QStringLiteral("secret"));
    // The stored form is hashed as soon as the password is changed, before the save, so the plain
    // word does not reach the file.
    EXPECT_TRUE(KTCMPasswordHash::isHashed(book->password().storedPassword()));
    EXPECT_FALSE(book->password().storedPassword().contains(QStringLiteral("secret")));
    vp::Error e;
    ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, &e));
    EXPECT_TRUE(book->password().hasPassword());

    // Wrong twice, then right.
    ScriptedDelegate delegate;
    // "Secret" differs from the right word in one capital letter, so the check must be case
    // sensitive. Two refusals and one success make the three questions expected below.
    delegate.passwords = {QStringLiteral("x"), QStringLiteral("Secret"), QStringLiteral("secret")};
    auto again = openBook(path, &delegate, &e);
    ASSERT_TRUE(again);
    EXPECT_EQ(delegate.asked, 3);

    // Cancel fails with 3000.
    ScriptedDelegate cancel;
    e = {};
    // A delegate without any scripted password stands for a user who cancels the question.
    EXPECT_FALSE(openBook(path, &cancel, &e));
    EXPECT_TRUE(e.is(QString::fromLatin1(vp::KTErrorDomain), 3000));

    // Save As keeps the protection; with a new password the copy takes it.
    const QString copy = env.path(QStringLiteral("Copy.vrb29"));
    ASSERT_TRUE(again->save(KTCMAddressBook::SaveOperation::SaveAs, copy, &e));
    // Reads the stored password from the file directly, so the check needs no delegate and shows
    // what the copy holds.
    EXPECT_FALSE(KTCMBookPassword::passwordStringOfFile(copy).isEmpty());
    const QString other = env.path(QStringLiteral("Other.vrb29"));
    // The last argument sets a password for the new file. It is checked by verifying the word
    // against the stored hash, since the hash cannot be compared with the plain word.
    ASSERT_TRUE(again->save(KTCMAddressBook::SaveOperation::SaveAs, other, &e, QStringLiteral("neu")));
    EXPECT_TRUE(KTCMPasswordHash::verify(QStringLiteral("neu"), KTCMBookPassword::passwordStringOfFile(other)));

    // An empty password removes the protection after the next save.
    again->password().changePassword(QString());
    ASSERT_TRUE(again->save(KTCMAddressBook::SaveOperation::Save, {}, &e));
    EXPECT_FALSE(again->password().hasPassword());
}

// Writes a book with a plain password, opens it with that word, and checks that a save replaces
// the word by a hash which still accepts it.
TEST(AddressBook, LegacyPlainPasswordOpensAndIsHashedOnSave)
{
    BookEnvironment env;
    const QString path = env.path(QStringLiteral("Plain.vrb29"));
    {
        // The file is built through a bare context, because changePassword would hash the word and
        // an unhashed one is needed here. The block closes the context before the book is opened.
        auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
        vp::ManagedObjectContext ctx(model);
        AddressBookFixture::Options o;
        o.contacts = 2;
        AddressBookFixture::fill(ctx, o);
        for (vp::ManagedObject *r : ctx.fetch(QStringLiteral("ContactXML")))
            r->setValueForKey(QStringLiteral("abc"), QStringLiteral("password"));
        // The version mark makes the file count as a current book, so the open goes straight to
        // the password without a migration.
        ctx.setMetadataValue(QStringLiteral("Version"), 18);
        ASSERT_TRUE(ctx.addStore(vp::StoreType::SQLite, path));
        ASSERT_TRUE(ctx.save());
    }
    ScriptedDelegate delegate;
    delegate.passwords = {QStringLiteral("abc")};
    auto book = openBook(path, &delegate);
    ASSERT_TRUE(book);
    vp::Error e;
    // Nothing was edited and the password was not changed by hand, so the hashing has to come from
    // the save itself.
    ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, &e));
    const QString stored = KTCMBookPassword::passwordStringOfFile(path);
    EXPECT_TRUE(KTCMPasswordHash::isHashed(stored));
    ScriptedDelegate again;
    again.passwords = {QStringLiteral("abc")};
    EXPECT_TRUE(openBook(path, &again));
}

// A stored password whose iteration count is not one the program writes
// (5,000,000 would make each attempt take seconds) marks the book damaged:
// nothing is asked and nothing is derived.
TEST(AddressBook, APasswordWithAnIterationCountFromOutsideTheRangeIsDamaged)
{
    BookEnvironment env;
    const QString path = env.path(QStringLiteral("Costly.vrb29"));
    // The digest is 32 bytes, the length SHA-256 gives, so it is well formed and the iteration
    // count is left as the reason for the refusal.
    const QString digest = QString::fromLatin1(QByteArray(32, 'd').toBase64());
    {
        auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
        vp::ManagedObjectContext ctx(model);
        AddressBookFixture::Options o;
        o.contacts = 1;
        AddressBookFixture::fill(ctx, o);
        for (vp::ManagedObject *r : ctx.fetch(QStringLiteral("ContactXML")))
            r->setValueForKey(QStringLiteral("$pbkdf2-sha256$5000000$c2FsdHNhbHRzYWx0$") + digest,
                              QStringLiteral("password"));
        ctx.setMetadataValue(QStringLiteral("Version"), 18);
        ASSERT_TRUE(ctx.addStore(vp::StoreType::SQLite, path));
        ASSERT_TRUE(ctx.save());
    }
    ScriptedDelegate delegate;
    // An answer is ready in case the book asks, so the count of 0 below shows that the refusal
    // came before the question.
    delegate.passwords = {QStringLiteral("x")};
    vp::Error error;
    EXPECT_FALSE(openBook(path, &delegate, &error));
    EXPECT_EQ(delegate.asked, 0);
    EXPECT_EQ(error.code(), vp::FileReadCorruptFileError);
}

// Books written elsewhere with a trigger of their own (it deleted contacts on
// the first save), a table with a REPLACE conflict clause of its own (a save
// replaced other contacts) or keys at the end of the 64-bit range are
// refused as damaged and left as they were.
TEST(AddressBook, BooksWithForeignSchemaOrKeysOutOfRangeAreRefused)
{
    BookEnvironment env;
    for (const char *name : {"trigger-wipe.vrb29", "replace-conflict.vrb29", "pk-max.vrb29"}) {
        SCOPED_TRACE(name);
        const QString path = env.path(QString::fromLatin1(name));
        // Works on a copy in the test's own folder, so the stored samples stay as they are even if
        // an open should write.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VP_CM_DOCUMENT_TEST_DATA "/") + QLatin1String(name), path));
        const QByteArray before = contents(path);
        vp::Error error;
        EXPECT_FALSE(openBook(path, nullptr, &error));
        EXPECT_EQ(error.code(), vp::FileReadCorruptFileError) << qPrintable(error.localizedDescription());
        // Compares the bytes after the refusal, so a change made while the schema was being
        // examined would show up as well.
        EXPECT_EQ(contents(path), before);
    }
}

// Opening in a new year saves the book first (its backup keeps last year's
// book), then moves the greeting year without an edit or an undo step.
TEST(AddressBook, NewYearSavesTheBookFirstThenMovesTheYear)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 2);
    QString backups; // the book's own backup folder, named by its identifier
    {
        auto book = openBook(path);
        // Sets the greeting year on the root to 2025, one behind the year the clock is set to
        // further down.
        for (vp::ManagedObject *r : book->managedObjectContext()->fetch(QStringLiteral("ContactXML")))
            r->setValueForKey(2025, QStringLiteral("nowYear"));
        ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr));
        book->backups().waitForCopies();
        backups = env.backupFolder() + book->backups().backupIdentifier() + QLatin1Char('/');
    }
    const QByteArray saved = contents(path);
    const QString before = backups + QStringLiteral("_$Book.vrb29");
    // The earlier save left a copy under this name. With it removed, a copy found after the next
    // open must come from the save made by that open.
    QFile::remove(before);
    // Five minutes past midnight on 1 January 2026 in Tokyo. The override stays in force to the
    // end of the test, so the last open falls in the same year.
    vp::Clock::Override clock(QDateTime(QDate(2026, 1, 1), QTime(0, 5), QTimeZone("Asia/Tokyo")));
    auto book = openBook(path);
    // The year has moved from 2025 to 2026 in memory, and the next two checks show that this is
    // neither an edit nor an undo step.
    EXPECT_EQ(book->root()->valueForKey(QStringLiteral("nowYear")).toInt(), 2026);
    EXPECT_FALSE(book->file().isEdited());
    EXPECT_FALSE(book->undoManager()->canUndo());
    // The save before the move made the backup of the book as it was.
    book->backups().waitForCopies();
    // The copy equals the file as it was before the open, so it still holds 2025.
    EXPECT_EQ(contents(before), saved);

    // The same year again: nothing is saved and nothing changes.
    ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr));
    // A copy still being written could bring the file back after the removal and spoil the last
    // check, so the test waits first.
    book->backups().waitForCopies();
    QFile::remove(before);
    auto same = openBook(path);
    EXPECT_FALSE(same->file().isEdited());
    EXPECT_FALSE(QFileInfo::exists(before));
}

// Opens the same file in two books, saves the second, and then tries to save the first over it,
// once without and once with leave to overwrite.
TEST(AddressBook, FileChangedByAnotherProgramAsksBeforeOverwriting)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 2);
    ScriptedDelegate delegate;
    auto book = openBook(path, &delegate);
    {
        auto other = openBook(path);
        other->contacts().first()->setValueForKey(QStringLiteral("other"), QStringLiteral("memoLine2"));
        ASSERT_TRUE(other->save(KTCMAddressBook::SaveOperation::Save, {}, nullptr));
        // Another program's write: a modification time unlike our own read's.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Moves the time to 2030, so that the change is seen even if both saves fall within the
        // resolution of the file system's clock. Opening with ReadWrite leaves the content in
        // place.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC), QFileDevice::FileModificationTime));
    }
    book->contacts().first()->setValueForKey(QStringLiteral("mine"), QStringLiteral("memoLine2"));
    vp::Error e;
    // The delegate does not agree to overwriting yet, so the save must fail and the file must keep
    // the other book's text, as the reopening below shows.
    EXPECT_FALSE(book->save(KTCMAddressBook::SaveOperation::Save, {}, &e));
    EXPECT_EQ(e.code(), 3072);
    EXPECT_EQ(openBook(path)->contacts().first()->valueForKey(QStringLiteral("memoLine2")).toString(),
              QStringLiteral("other"));
    // Overwriting writes our book whole, although both programs added rows
    // of their own (the greeting entries each open fills in).
    delegate.overwrite = true;
    ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, &e)) << e.localizedDescription().toStdString();
    auto reread = openBook(path);
    // Still two contacts: the overwrite replaces the content and does not merge the rows of both
    // books.
    ASSERT_EQ(reread->contacts().size(), 2);
    EXPECT_EQ(reread->contacts().first()->valueForKey(QStringLiteral("memoLine2")).toString(), QStringLiteral("mine"));
    // Later saves go on into the same file.
    book->contacts().first()->setValueForKey(QStringLiteral("later"), QStringLiteral("memoLine2"));
    // The book must go on from its own overwritten file, and not stay tied to the state it first
    // read.
    ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::Save, {}, &e)) << e.localizedDescription().toStdString();
    EXPECT_EQ(openBook(path)->contacts().first()->valueForKey(QStringLiteral("memoLine2")).toString(),
              QStringLiteral("later"));
}

// Sets ten contacts to print status 3, clears them to 1 in one call, and expects a single undo to
// bring back 3 on the whole list.
TEST(AddressBook, ClearAllPrintStatusIsOneUndoStep)
{
    BookEnvironment env;
    auto book = openBook(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 10));
    for (ContactXMLItem *c : book->contacts())
        c->setValueForKey(3, QStringLiteral("printStatus"));
    // Closes the undo group of the setup. Otherwise the undo below could take back the setup along
    // with the clearing, and the status would not return to 3.
    book->undoManager()->processEndOfEvent();
    book->clearAllPrintStatus();
    for (ContactXMLItem *c : book->contacts())
        EXPECT_EQ(c->valueForKey(QStringLiteral("printStatus")).toInt(), 1);
    book->undoManager()->undo();
    for (ContactXMLItem *c : book->contacts())
        EXPECT_EQ(c->valueForKey(QStringLiteral("printStatus")).toInt(), 3);
}

TEST(AddressBook, ExchangingAddressesTwiceRestoresTheContact)
{
    BookEnvironment env;
    auto book = openBook(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 4));
    ContactXMLItem *c = book->contacts().first();
    // An exchange starts the sync's row identifiers afresh; begin from that state.
    if (vp::ManagedObject *ids = c->toOne(QStringLiteral("syncMultiValueIds"))) {
        // An exchange leaves lastId at 0 and the identifier lists empty. Without this start the
        // second exchange could not lead back to the same description.
        ids->setValueForKey(qint64(0), QStringLiteral("lastId"));
        for (const char *key : {"socialIds", "imIds", "emailIds", "urlIds", "phoneIds", "jointNameIds"})
            ids->setValueForKey(QVariant(), QString::fromLatin1(key));
    }
    const QString before = AddressBookFixture::describe(*book->managedObjectContext());
    const QVariant homeLine = c->valueForKey(QStringLiteral("homeAddressLine1"));
    const QVariant officeLine = c->valueForKey(QStringLiteral("officeAddressLine1"));
    // Keeps the object itself, because the exchange is expected to hand the related row to the
    // other location and not to copy its values.
    vp::ManagedObject *homePhones = c->toOne(QStringLiteral("homePhoneItems"));
    const QVariant country = c->valueForKey(QStringLiteral("homeCountry"));
    // Closes the undo group here, so that the reset of the identifiers above is not part of the
    // exchange's undo step.
    book->undoManager()->processEndOfEvent();
    // The exchange stamps the contact; the graphs are compared without the stamp.
    KTCMModel::StampingSuspender stamping;
    // Swaps location 0, home, with location 1, office, for this one contact.
    book->exchangeAddresses({c}, 0, 1);
    EXPECT_EQ(c->valueForKey(QStringLiteral("officeAddressLine1")), homeLine);
    EXPECT_EQ(c->valueForKey(QStringLiteral("homeAddressLine1")), officeLine);
    EXPECT_EQ(c->toOne(QStringLiteral("officePhoneItems")), homePhones);
    // The home country keeps its value through the exchange, unlike the address line.
    EXPECT_EQ(c->valueForKey(QStringLiteral("homeCountry")), country);
    EXPECT_EQ(book->undoManager()->undoActionName(),
              vp::localizedString(QStringLiteral("KTCM Exchange Address"), QStringLiteral("UndoStrings")));
    book->exchangeAddresses({c}, 0, 1);
    EXPECT_EQ(AddressBookFixture::describe(*book->managedObjectContext()), before);
    // Each exchange is a step of its own: the first undo goes back to the exchanged state, the
    // second to the start.
    book->undoManager()->undo();
    book->undoManager()->undo();
    EXPECT_EQ(AddressBookFixture::describe(*book->managedObjectContext()), before);
    EXPECT_EQ(c->toOne(QStringLiteral("homePhoneItems")), homePhones);

    // The sync's row identifiers start afresh with an exchange, and come back with its undo.
    ContactXMLItem *d = book->contacts().last();
    // Gives the last contact identifiers that are not empty, so that both the reset and its undo
    // can be seen in the values.
    vp::ManagedObject *ids = book->managedObjectContext()->insertNewObject(QStringLiteral("SyncMultiValueIds"));
    ids->setValueForKey(qint64(7), QStringLiteral("lastId"));
    ids->setValueForKey(QByteArray("\x01\x02"), QStringLiteral("phoneIds"));
    d->setToOne(QStringLiteral("syncMultiValueIds"), ids);
    book->undoManager()->processEndOfEvent();
    book->exchangeAddresses({d}, 2, 0);
    // The same object is reset in place: its counter goes from 7 to 0 and its phone list becomes
    // null, and the undo restores both.
    EXPECT_EQ(ids->valueForKey(QStringLiteral("lastId")).toLongLong(), 0);
    EXPECT_FALSE(ids->valueForKey(QStringLiteral("phoneIds")).isValid());
    book->undoManager()->undo();
    EXPECT_EQ(ids->valueForKey(QStringLiteral("lastId")).toLongLong(), 7);
    EXPECT_EQ(ids->valueForKey(QStringLiteral("phoneIds")).toByteArray(), QByteArray("\x01\x02"));
}

// The identifier becomes a folder name below the common folder, so it must be a UUID as a whole.
// Otherwise parts such as ".." or a slash could lead to another place.
TEST(AddressBook, CommonFolderOnlyForUUIDs)
{
    const QString uuid = QStringLiteral("547E1915-8AA1-5889-BB5A-534E3CA90E50");
    EXPECT_EQ(KTCMAddressBook::commonFolderPath(QStringLiteral("/c"), uuid), QStringLiteral("/c/") + uuid);
    // The list includes an empty string and a valid UUID followed by "/..", so neither a missing
    // identifier nor a good beginning is enough.
    for (const char *bad : {"../../etc", "", "547E1915-8AA1-5889-BB5A-534E3CA90E50/..", "/abs", "x"})
        EXPECT_TRUE(KTCMAddressBook::commonFolderPath(QStringLiteral("/c"), QString::fromLatin1(bad)).isEmpty()) << bad;
    // An empty base folder gives an empty path too, and not one that starts at the root of the
    // file system.
    EXPECT_TRUE(KTCMAddressBook::commonFolderPath(QString(), uuid).isEmpty());
}

// While the shown contacts' notices are held (an import's turns), changes
// still make the lists stale but are told once, when the last hold ends;
// a hold over no change tells nothing, and a hold may outlive its book.
TEST(AddressBook, HeldArrangedChangesAreToldOnceWhenTheLastHoldEnds)
{
    BookEnvironment env;
    auto book = openBook(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 12));
    ASSERT_TRUE(book);
    int told = 0;
    auto &center = vp::NotificationCenter::defaultCenter();
    // Listens for notices sent by this book alone and counts them. The observer is released at the
    // end of the test, after the book has gone.
    const vp::ScopedObserver observer(
        center, center.addObserver(QString::fromLatin1(KTCMDocumentArrangedContactsChangedNotification), book.get(),
                                   [&told](const vp::Notification &) { ++told; }));
    // Two holds overlap. Each is a shared pointer, and resetting it ends that hold.
    std::shared_ptr<void> outer = book->viewState().holdArrangedChanges();
    std::shared_ptr<void> inner = book->viewState().holdArrangedChanges();
    ASSERT_TRUE(book->addRecord());
    // Makes the context work off its changes now, so the count of 0 is owed to the holds and not
    // to a notice still waiting to be sent.
    book->managedObjectContext()->processPendingChanges();
    EXPECT_EQ(told, 0);
    EXPECT_EQ(book->contacts().size(), 13) << "the lists are read again all the same";
    // One hold has ended but the outer one remains, so the notice stays back until the next reset.
    inner.reset();
    EXPECT_EQ(told, 0);
    outer.reset();
    EXPECT_EQ(told, 1);

    outer = book->viewState().holdArrangedChanges();
    // Nothing changed during this hold, so its end must leave the count at 1.
    outer.reset();
    EXPECT_EQ(told, 1);

    outer = book->viewState().holdArrangedChanges();
    ASSERT_TRUE(book->addRecord());
    book->managedObjectContext()->processPendingChanges();
    // The book goes while a notice is owed and the hold still exists. Ending the hold afterwards
    // must neither reach into the book nor send that notice.
    book.reset();
    outer.reset();
    EXPECT_EQ(told, 1);
}
