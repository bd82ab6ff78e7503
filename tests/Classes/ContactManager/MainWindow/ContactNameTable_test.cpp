// The window's plain contact table, shown when no contact-list pane is
// registered: its model runs under the model tester, and the table keeps its
// selection, current row and scroll position while the book deletes, edits
// and re-sorts contacts.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"
#include "ContactXMLItem.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"
#include "KTCMPaneFactory.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Platform/UI/ArrayController.h"
#include "Platform/UI/ArrayTableModel.h"
#include "Classes/ContactManager/Document/KTCMBookViewState.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QMainWindow>
#include <QScrollBar>
#include <QTableView>

#include <functional>

// Opens a generated book of 120 contacts, selects one, scrolls it out of view, then runs a list of
// changes against the book. After each change the book's selection, the table's selected and
// current row, the scroll value and the row count are compared. The changes add up: each step
// starts from the book the previous one left.
TEST(ContactNameTable, KeepsSelectionAndScrollWhileTheBookChanges)
{
    BookEnvironment env;
    KTCMPaneFactory *registered = KTCMPaneFactory::shared();
    // The shared factory is null only while the window is built, and is put back before the first
    // assertion so that an early return cannot leave it cleared for later tests.
    KTCMPaneFactory::setShared(nullptr);
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 120));
    KTCMPaneFactory::setShared(registered);
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    c->groupList()->selectGroupID(0);
    c->window()->resize(1200, 700);
    QApplication::processEvents();
    auto *table = c->window()->findChild<QTableView *>(QStringLiteral("TableView"));
    ASSERT_TRUE(table);
    auto *model = qobject_cast<vp::ArrayTableModel *>(table->model());
    ASSERT_TRUE(model);
    // Fatal mode aborts the run at the first inconsistent model signal or index, and the tester
    // watches until the test body ends.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // This list is taken once, so the positions used in the steps refer to the order before any
    // deletion.
    const QList<ContactXMLItem *> shown = book->arrangedContacts();
    ASSERT_GE(shown.size(), 100);
    ContactXMLItem *chosen = shown.at(60);
    book->setSelectedContacts({chosen});
    QApplication::processEvents();
    // The chosen row out of sight: nothing may scroll it back in.
    ASSERT_TRUE(table->isVisible());
    ASSERT_GT(table->verticalScrollBar()->maximum(), 80);
    table->verticalScrollBar()->setValue(5);
    ASSERT_FALSE(table->viewport()->rect().intersects(table->visualRect(table->currentIndex())));
    // Looks the row up afresh on each call, because it moves: a contact at row 60 is at 59 once
    // one above it is deleted. The cast matters since QVariant records the static pointer type.
    const auto chosenRow = [&] { return model->controller()->indexOfArrangedObject(QVariant::fromValue(static_cast<vp::ManagedObject *>(chosen))); };
    ASSERT_EQ(table->currentIndex().row(), chosenRow());

    struct Step {
        const char *what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a contact above deleted", [&] { book->deleteContacts({shown.at(2)}); }},
        {"a contact below deleted", [&] { book->deleteContacts({shown.at(100)}); }},
        {"the chosen contact edited", [&] {
             chosen->setValueForKey(QStringLiteral("編集済み"), QStringLiteral("lastName"));
             book->viewState().resort();
         }},
        {"the book sorted again", [&] { book->viewState().resort(); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        // Read anew before each change, so a step is judged only by its own effect.
        const int scroll = table->verticalScrollBar()->value();
        step.change();
        QApplication::processEvents();
        EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{chosen});
        // Asserted rather than expected, because first() on the next line needs a non-empty list.
        ASSERT_EQ(table->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(table->selectionModel()->selectedRows().first().row(), chosenRow());
        EXPECT_EQ(table->currentIndex().row(), chosenRow());
        EXPECT_EQ(table->verticalScrollBar()->value(), scroll);
        EXPECT_EQ(model->rowCount(), book->arrangedContacts().size());
    }
    doc->updateChangeCount(vp::Document::ChangeCleared);
    doc->close();
}
