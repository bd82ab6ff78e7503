// A design window that prints from an address book keeps following it when
// the book is reverted to its saved file: the contact it shows comes from
// the new store (the same contact where the file has it), and the list's
// selection changes in the rebuilt window reach it.
#include "BookDesignShell.h"
#include "MenuWalk.h"

#include "Classes/Common/KTDocumentControllerTemplates.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Three contacts, listed by reading: 伊藤, 佐藤, 山田.
const char *const kLastNames[] = {"山田", "伊藤", "佐藤"};
const char *const kReadings[] = {"やまだ", "いとう", "さとう"};

std::string lastNameOf(const ContactXMLItem *c)
{
    return c ? c->valueForKey(QStringLiteral("lastName")).toString().toStdString() : std::string("(none)");
}

class BookRevertDesign : public shell_test::BookDesignShellTest {
protected:
    // The book of three contacts saved in the folder, opened in its window.
    KTCMMainWindow *openSavedBook(const QString &name)
    {
        const QString path = folder.filePath(name + QStringLiteral(".vrb29"));
        {
            KTCMAddressBook made;
            made.makeEmpty();
            made.setupAfterLoad();
            for (int i = 0; i < 3; ++i) {
                ContactXMLItem *c = made.addRecord();
                c->setValueForKey(QString::fromUtf8(kLastNames[i]), QStringLiteral("lastName"));
                c->setValueForKey(QString::fromUtf8(kReadings[i]), QStringLiteral("lastNamePronunciation"));
            }
            vp::Error error;
            if (!made.save(KTCMAddressBook::SaveOperation::SaveAs, path, &error)) {
                ADD_FAILURE() << error.localizedDescription().toStdString();
                return nullptr;
            }
        }
        vp::Error error;
        auto *book = qobject_cast<KTCMMainWindow *>(controller->openDocument(path, true, &error));
        EXPECT_TRUE(book) << error.localizedDescription().toStdString();
        // The contacts come after the window, from the event loop.
        vp::ManagedObjectContext *context = book ? book->addressBook()->managedObjectContext() : nullptr;
        while (context && context->isLoadingDeferredObjectsInBackground())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        return book;
    }
    // A design opened beside the book, following it.
    KTDEDesignWindowController *openDesign(const QString &name)
    {
        const QString card = folder.filePath(name + QStringLiteral(".vrd29"));
        QFile::copy(KTDocumentControllerTemplates::blankTemplateDirectory() + QStringLiteral("/BlankDesign.vrd29"), card);
        QFile(card).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        vp::Error error;
        vp::Document *design = controller->openDocument(card, true, &error);
        EXPECT_TRUE(design) << error.localizedDescription().toStdString();
        QCoreApplication::processEvents();
        return design ? qobject_cast<KTDEDesignWindowController *>(design->windowControllers().value(0)) : nullptr;
    }
    // Clicks the list row of the contact of that last name, as a user does.
    static bool clickContact(KTCMMainWindow *book, const QString &lastName)
    {
        QWidget *pane = book->mainWindowController()->window()->findChild<QWidget *>(QStringLiteral("ContactListPane"));
        auto *list = pane ? pane->findChild<QTreeView *>() : nullptr;
        if (!list)
            return false;
        QAbstractItemModel *rows = list->model();
        for (int column = 0; column < rows->columnCount(); ++column) {
            const QModelIndexList found = rows->match(rows->index(0, column), Qt::DisplayRole, lastName, 1,
                                                      Qt::MatchContains | Qt::MatchRecursive);
            if (!found.isEmpty()) {
                list->scrollTo(found.first());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found.first()).center());
                QCoreApplication::processEvents();
                return true;
            }
        }
        return false;
    }
    static bool revertFromTheMenu(KTCMMainWindow *book)
    {
        // The menus act on the window in front.
        QMainWindow *window = book->mainWindowController()->window();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QAction *revert = menutest::commandEntry(window, QStringLiteral("revertDocumentToSaved:"));
        if (!revert || !revert->isEnabled()) {
            ADD_FAILURE() << (revert ? revert->toolTip().toStdString() : std::string("no revert item"));
            return false;
        }
        revert->trigger();
        QCoreApplication::processEvents();
        return true;
    }

    QTemporaryDir folder;
};

} // namespace

// The design shows the contact selected before the revert when the saved
// file has it, else what the reverted book selects; a later click in the
// rebuilt list reaches it either way.
TEST_F(BookRevertDesign, TheDesignFollowsTheRevertedBook)
{
    struct Case {
        const char *what;
        bool previewAddedContact; // the shown contact was made after the save
        const char *shownAfterRevert; // null: whatever the reverted book selects
    } const cases[] = {
        {"the shown contact is in the saved file", false, "佐藤"},
        {"the shown contact was made after the save", true, nullptr},
    };
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::number(++run);
        KTCMMainWindow *book = openSavedBook(name);
        ASSERT_TRUE(book);
        KTDEDesignWindowController *design = openDesign(name);
        ASSERT_TRUE(design);
        KTDEDesignWindowBinding &binding = design->binding();

        // A change, and the contact the design shows.
        if (c.previewAddedContact) {
            ASSERT_TRUE(book->mainWindowController()->performCommand(QStringLiteral("addAction:"), nullptr));
            ContactXMLItem *added = book->addressBook()->selectedContacts().value(0);
            ASSERT_TRUE(added);
            added->setValueForKey(QStringLiteral("新井"), QStringLiteral("lastName"));
            book->addressBook()->undoManager()->processEndOfEvent();
            QCoreApplication::processEvents();
            ASSERT_TRUE(clickContact(book, QStringLiteral("新井")));
            ASSERT_EQ(lastNameOf(binding.currentContact()), "新井");
        } else {
            ASSERT_TRUE(clickContact(book, QStringLiteral("佐藤")));
            ASSERT_EQ(lastNameOf(binding.currentContact()), "佐藤");
            book->addressBook()->arrangedContacts().first()->setValueForKey(QStringLiteral("変更"),
                                                                             QStringLiteral("memoLine1"));
            book->addressBook()->undoManager()->processEndOfEvent();
        }
        ASSERT_TRUE(book->isDocumentEdited());

        // The design is told to show its contact again when the book is replaced.
        int refreshes = 0;
        const vp::ScopedObserver told(QString::fromLatin1(KTDEDesignWindowBinding::ContactInfDidUpdateNotification),
                                      design, [&](const vp::Notification &) { ++refreshes; });
        vp::ManagedObjectContext *oldStore = book->addressBook()->managedObjectContext();
        ASSERT_TRUE(revertFromTheMenu(book));
        EXPECT_GT(refreshes, 0);
        KTCMAddressBook *reverted = book->addressBook();
        ASSERT_NE(reverted->managedObjectContext(), oldStore);
        EXPECT_FALSE(book->isDocumentEdited());

        // What the design shows is a contact of the new store.
        ContactXMLItem *shown = binding.currentContact();
        EXPECT_TRUE(!shown || reverted->contacts().contains(shown));
        if (c.shownAfterRevert) {
            EXPECT_EQ(lastNameOf(shown), c.shownAfterRevert);
        } else {
            EXPECT_EQ(shown, reverted->selectedContacts().value(0));
        }

        // The rebuilt list's selection reaches the design: it is told to
        // show its contact again, and its counter shows the row.
        auto *counter = design->window()->findChild<QLabel *>(QStringLiteral("counter"));
        ASSERT_TRUE(counter);
        std::vector<std::string> counts;
        for (const char *name : {"山田", "伊藤"}) {
            const int refreshesBefore = refreshes;
            ASSERT_TRUE(clickContact(book, QString::fromUtf8(name)));
            EXPECT_EQ(lastNameOf(binding.currentContact()), name);
            EXPECT_TRUE(reverted->contacts().contains(binding.currentContact()));
            EXPECT_GT(refreshes, refreshesBefore) << name;
            counts.push_back(counter->text().toStdString());
        }
        EXPECT_NE(counts.front(), counts.back());
        TearDown(); // the next case opens its own book and design
    }
}
