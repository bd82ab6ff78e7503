// Contacts deleted from the list with the Delete key, with their entries,
// group and tag memberships and greeting history: 取り消す brings the book
// back as it was and やり直す deletes them again, and what a save writes and
// a reopen reads is the book as the window holds it after each step.
#include "ListWindow.h"

#include "AddressBookFixture.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/UI/Commands.h"

#include <QApplication>
#include <QMainWindow>
#include <QModelIndex>

namespace {

QString reopened(const QString &path)
{
    vp::ManagedObjectContext ctx(KTCMContactListMigrationManager::latestManagedObjectModel());
    vp::Error e;
    EXPECT_TRUE(ctx.addStore(vp::StoreType::SQLite, path, {}, &e)) << e.localizedDescription().toStdString();
    return AddressBookFixture::describe(ctx);
}

TEST(DeleteUndoWindow, PartOfTheContactsDeletedUndoneRedoneSavedAndReopened)
{
    ListWindow w(30);
    ASSERT_TRUE(w.list);
    QApplication::setActiveWindow(w.controller->window());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.controller->window()));
    const QString path = w.book()->file().path();
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    ASSERT_EQ(shown.size(), 30);
    const QString before = AddressBookFixture::describe(*w.moc());

    // Every third row chosen by Ctrl+click, then Delete, answered with OK.
    QList<ContactXMLItem *> chosen, rest;
    for (qsizetype i = 0; i < shown.size(); ++i)
        (i % 3 == 1 ? chosen : rest) << shown[i];
    w.outline()->setFocus();
    bool first = true;
    for (ContactXMLItem *c : chosen) {
        const QModelIndex row = w.list->model()->indexForContact(c);
        w.outline()->scrollTo(row);
        QTest::mouseClick(w.outline()->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                          w.outline()->visualRect(row).center());
        first = false;
    }
    ASSERT_EQ(w.book()->selectedContacts().size(), chosen.size());
    int asked = 0;
    KTPanel::setModalRunner([&asked](QMessageBox &box) -> QAbstractButton * {
        ++asked;
        return box.buttons().value(0); // OK
    });
    QTest::keyClick(w.outline(), Qt::Key_Delete);
    EXPECT_EQ(asked, 1);
    for (ContactXMLItem *c : chosen)
        EXPECT_TRUE(c->isDeleted());
    EXPECT_EQ(w.list->displayedContacts(), rest);
    const QString deleted = AddressBookFixture::describe(*w.moc());
    EXPECT_NE(deleted, before);

    w.book()->undoManager()->processEndOfEvent();
    w.outline()->setFocus();
    ASSERT_TRUE(vp::CommandRouter::shared().perform(u"undo:"_qs, vp::CommandRouter::shared().action(u"undo:"_qs)));
    EXPECT_EQ(AddressBookFixture::describe(*w.moc()), before);
    EXPECT_EQ(w.list->displayedContacts(), shown);

    ASSERT_TRUE(vp::CommandRouter::shared().perform(u"redo:"_qs, vp::CommandRouter::shared().action(u"redo:"_qs)));
    EXPECT_EQ(AddressBookFixture::describe(*w.moc()), deleted);
    EXPECT_EQ(w.list->displayedContacts(), rest);

    vp::Error e;
    ASSERT_TRUE(w.book()->save(KTCMAddressBook::SaveOperation::Save, path, &e)) << e.localizedDescription().toStdString();
    // The save writes the window's state beside the contacts: the file
    // holds what the window holds then.
    EXPECT_EQ(reopened(path).toStdString(), AddressBookFixture::describe(*w.moc()).toStdString());
    EXPECT_EQ(w.book()->contacts().size(), rest.size());

    // Undone after the save: the contacts come back to the file as well.
    ASSERT_TRUE(vp::CommandRouter::shared().perform(u"undo:"_qs, vp::CommandRouter::shared().action(u"undo:"_qs)));
    EXPECT_EQ(w.list->displayedContacts().size(), shown.size());
    ASSERT_TRUE(w.book()->save(KTCMAddressBook::SaveOperation::Save, path, &e)) << e.localizedDescription().toStdString();
    EXPECT_EQ(reopened(path).toStdString(), AddressBookFixture::describe(*w.moc()).toStdString());
    EXPECT_EQ(w.book()->contacts().size(), shown.size());
}

} // namespace
