// Contacts deleted from the list with the Delete key, with their entries,
// group and tag memberships and greeting history: 取り消す brings the book
// back as it was and やり直す deletes them again, and what a save writes and
// a reopen reads is the book as the window holds it after each step. More
// contacts than go at once are deleted in turns under a sheet that counts
// them and can stop the deletion; its undo and redo go in turns under a
// sheet too.
#include "ListWindow.h"

#include "AddressBookFixture.h"
#include "Classes/Common/KTAppMenu.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "KTCMProgressPanelController.h"
#include "KTCMSteppedDeletion.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/UI/Commands.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QModelIndex>
#include <QProgressBar>
#include <QPushButton>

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
    // The contacts brought back are the selection again.
    EXPECT_EQ(w.book()->selectedContacts(), chosen);
    EXPECT_EQ(w.list->selectedContacts(), chosen);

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

// The deletion's sheet on the window, while it shows.
KTCMProgressPanelController *sheetOf(ListWindow &w)
{
    for (auto *sheet : w.controller->window()->findChildren<KTCMProgressPanelController *>())
        if (sheet->isVisible())
            return sheet;
    return nullptr;
}

// All contacts but the first row chosen with Ctrl+A and Ctrl+click, then
// Delete answered with OK: the deletion starts under its sheet.
QList<ContactXMLItem *> startDeletingAllButTheFirst(ListWindow &w)
{
    const QList<ContactXMLItem *> shown = w.list->displayedContacts();
    w.outline()->setFocus();
    QTest::keyClick(w.outline(), Qt::Key_A, Qt::ControlModifier);
    const QModelIndex first = w.list->model()->indexForContact(shown.first());
    w.outline()->scrollTo(first);
    QTest::mouseClick(w.outline()->viewport(), Qt::LeftButton, Qt::ControlModifier, w.outline()->visualRect(first).center());
    KTPanel::setModalRunner([](QMessageBox &box) -> QAbstractButton * { return box.buttons().value(0); });
    QTest::keyClick(w.outline(), Qt::Key_Delete);
    return shown.mid(1);
}

constexpr int kBigBook = int(KTCMSteppedDeletion::ContactsAtOnce) + 500;

// The shown window of a book with more contacts than go at once, and the
// book as it was.
struct BigBook : ListWindow {
    QList<ContactXMLItem *> shown;
    QString before;
    bool couldUndo = false;

    BigBook() : ListWindow(kBigBook)
    {
        if (!list)
            return;
        // The program's menu bar, whose shortcuts (Ctrl+Z) the keys reach.
        KTAppMenu::install();
        vp::CommandRouter::shared().installMenuBar(controller->window());
        QApplication::setActiveWindow(controller->window());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
        shown = list->displayedContacts();
        before = AddressBookFixture::describe(*moc());
        couldUndo = book()->undoManager()->canUndo();
    }
};

TEST(DeleteUndoWindow, ABigDeletionRunsInTurnsUnderASheetAndOneUndoBringsItAllBack)
{
    BigBook w;
    ASSERT_TRUE(w.list);
    const QList<ContactXMLItem *> &shown = w.shown;
    ASSERT_EQ(shown.size(), kBigBook);

    const QList<ContactXMLItem *> chosen = startDeletingAllButTheFirst(w);
    // The key returns at once: the sheet shows and counts, the rows wait.
    KTCMProgressPanelController *sheet = sheetOf(w);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->progressIndicator()->maximum(), chosen.size());
    EXPECT_FALSE(chosen.first()->isDeleted());
    EXPECT_EQ(w.list->displayedContacts().size(), kBigBook);
    QTRY_VERIFY_WITH_TIMEOUT(!sheetOf(w), 120000);

    for (ContactXMLItem *c : chosen)
        ASSERT_TRUE(c->isDeleted());
    EXPECT_EQ(w.list->displayedContacts(), QList<ContactXMLItem *> {shown.first()});
    EXPECT_EQ(w.book()->selectedContacts(), QList<ContactXMLItem *> {shown.first()});
    EXPECT_EQ(w.book()->contacts().size(), 1);
    const QString deleted = AddressBookFixture::describe(*w.moc());

    // One step takes it all back, and one does it again: in turns too,
    // each under a sheet that counts the step's parts and cannot stop it,
    // the list keeping the keyboard.
    w.book()->undoManager()->processEndOfEvent();
    EXPECT_EQ(w.book()->undoManager()->undoActionName(), u"KTCM Del Item"_qs);
    const auto replayInTurns = [&](QKeySequence::StandardKey key, const QString &caption) {
        ASSERT_EQ(QApplication::focusWidget(), w.outline());
        QTest::keySequence(w.outline(), key);
        KTCMProgressPanelController *sheet = sheetOf(w);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(sheet->progressCaption()->text().startsWith(caption)) << sheet->progressCaption()->text().toStdString();
        EXPECT_FALSE(sheet->cancelButton()->isVisible());
        QTest::keyClick(sheet, Qt::Key_Escape);
        EXPECT_EQ(sheetOf(w), sheet) << "Escape does not stop it";
        QTRY_VERIFY_WITH_TIMEOUT(!sheetOf(w), 120000);
        // The rows of so many come over a few turns more.
        EXPECT_TRUE(w.waitForRows());
        EXPECT_FALSE(w.book()->undoManager()->isReplaying());
        EXPECT_EQ(QApplication::focusWidget(), w.outline());
    };
    replayInTurns(QKeySequence::Undo, u"取り消しています..."_qs);
    EXPECT_EQ(AddressBookFixture::describe(*w.moc()), w.before);
    EXPECT_EQ(w.list->displayedContacts(), shown);
    EXPECT_EQ(w.book()->selectedContacts().size(), chosen.size());
    EXPECT_EQ(w.list->selectedContacts().size(), chosen.size());
    EXPECT_EQ(w.book()->undoManager()->canUndo(), w.couldUndo);
    EXPECT_EQ(w.book()->undoManager()->redoActionName(), u"KTCM Del Item"_qs);
    replayInTurns(QKeySequence::Redo, u"やり直しています..."_qs);
    EXPECT_EQ(AddressBookFixture::describe(*w.moc()), deleted);
    EXPECT_EQ(w.list->displayedContacts(), QList<ContactXMLItem *> {shown.first()});
    EXPECT_EQ(w.book()->undoManager()->undoActionName(), u"KTCM Del Item"_qs);
}

TEST(DeleteUndoWindow, ABigDeletionStoppedOnItsSheetLeavesTheBookAsItWas)
{
    BigBook w;
    ASSERT_TRUE(w.list);

    const QList<ContactXMLItem *> chosen = startDeletingAllButTheFirst(w);
    // Stopped once a turn has deleted some of them.
    QTRY_VERIFY_WITH_TIMEOUT(chosen.first()->isDeleted(), 60000);
    ASSERT_TRUE(sheetOf(w));
    EXPECT_FALSE(chosen.last()->isDeleted());
    QTest::mouseClick(sheetOf(w)->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(sheetOf(w));
    // The next turn takes the deleted ones back: the events are turned one
    // pass at a time, so that the rows' build after it is caught under way
    // however fast the machine turns.
    for (int pass = 0; pass < 100000 && chosen.first()->isDeleted(); ++pass)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_FALSE(chosen.first()->isDeleted());
    // The rows of so many come over a few turns; a key the list gets
    // meanwhile finds them in.
    EXPECT_TRUE(w.pane->isFilling());
    QTest::keyClick(w.outline(), Qt::Key_Shift);
    EXPECT_FALSE(w.pane->isFilling());

    EXPECT_EQ(AddressBookFixture::describe(*w.moc()), w.before);
    EXPECT_EQ(w.list->displayedContacts(), w.shown);
    EXPECT_EQ(w.book()->selectedContacts().size(), chosen.size());
    w.book()->undoManager()->processEndOfEvent();
    EXPECT_EQ(w.book()->undoManager()->canUndo(), w.couldUndo);
    EXPECT_FALSE(w.book()->undoManager()->canRedo());
}

} // namespace
