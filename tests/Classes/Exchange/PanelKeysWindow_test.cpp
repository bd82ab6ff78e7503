// The address-book window after its import and export panels: once
// 住所録 ▸ 読み込む… (file dialog, column panel) or 書き出す… (export panel,
// column panel) is over and a list row is clicked, Ctrl+S saves the book
// and Ctrl+Z takes back the import, each read back from the file. A CSV
// file opened as a new book shows its first row selected, on the card and
// the status line.
#include "BookTestSupport.h"
#include "ExchangeWaits.h"
#include "FixtureBookWindow.h"
#include "ModalSteps.h"
#include "OpenImportedBook.h"
#include "WindowTestSupport.h"

#include "Classes/Common/KTAppMenu.h"
#include "Classes/ContactManager/ContactList/KTCMContactListModel.h"
#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/ContactList/KTCMListTableView.h"
#include "Classes/ContactManager/ContactList/KTCMTableView.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"
#include "Classes/Exchange/UI/KTCMDocumentReader.h"
#include "Classes/Exchange/UI/KTCMExportPanelController.h"
#include "Classes/Exchange/UI/KTCMReadCSVPanel.h"
#include "Classes/Exchange/UI/KTCMWriteCSVPanel.h"
#include "ContactXMLItem.h"
#include "KTCMMainWindowBottomBar.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowRegistration.h"
#include "Platform/Foundation/TextEncoding.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Commands.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Fixture for the tests that press keys after a panel. The book is saved once in SetUp, so an
// edited state seen later comes from the test's own change, and the file at path is the baseline
// that the saves are read back against.
class PanelKeys : public FixtureBookWindow<> {
protected:
    void SetUp() override
    {
        // The program's menus, whose shortcuts the keys reach; no autosave
        // saves for the keys.
        KTAppMenu::install();
        // Set before the base SetUp, which makes the window and book; an autosave would clear the
        // edited state that the tests credit to Ctrl+S.
        vp::UserDefaults::standard().setObject(3600, QStringLiteral("KTCMAutosaveDelay"));
        FixtureBookWindow<>::SetUp();
        c->setCardViewVisible(false);
        c->groupList()->selectGroupID(0);
        QCoreApplication::processEvents();
        path = book->file().path();
        vp::Error e;
        ASSERT_TRUE(doc->save(&e)) << e.localizedDescription().toStdString();
    }

    // The item of the 住所録 menu, validated as when the menu opens.
    QAction *bookMenuItem(const QString &title) const
    {
        // Menu and item are found by their exact text, the "…" included. Validation runs before
        // the search because callers go on to check isEnabled(). The result is null when the menu
        // or the item is not there.
        for (QAction *top : c->window()->menuBar()->actions())
            if (top->text() == QStringLiteral("住所録") && top->menu()) {
                vp::CommandRouter::shared().validateMenu(top->menu());
                for (QAction *a : top->menu()->actions())
                    if (a->text() == title)
                        return a;
            }
        return nullptr;
    }
    // A click on the first row of the list, as the user comes back to it.
    void clickFirstRow()
    {
        // The assertions end this helper and not the test that calls it. An empty list gives a
        // null contact here, which the check of the row index is there to catch.
        KTCMListTableView *list = listPaneOf(c)->listController();
        KTCMTableView *outline = list->outlineView();
        const QModelIndex row = list->model()->indexForContact(list->displayedContacts().value(0));
        ASSERT_TRUE(row.isValid());
        // Scrolling comes before visualRect(), whose result is in viewport coordinates: the centre
        // of a row out of view would put the click outside the viewport.
        outline->scrollTo(row);
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier, outline->visualRect(row).center());
        QCoreApplication::processEvents();
        ASSERT_TRUE(QApplication::focusWidget());
        // isAncestorOf() is false for the widget itself, so focus on the list and focus on a child
        // of it are tested separately.
        ASSERT_TRUE(outline->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == outline);
    }
    // The key where the keyboard is: the focused widget, else the active window.
    static void press(Qt::Key key, Qt::KeyboardModifiers mods)
    {
        // The key goes to a widget and not to the action, so a shortcut works here only if focus
        // and active window are right after the panels.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, key, mods);
        QCoreApplication::processEvents();
    }
    // Ctrl+S; the contacts the file holds then.
    qsizetype pressSaveAndReopen()
    {
        press(Qt::Key_S, Qt::ControlModifier);
        // An EXPECT, since a function that returns a value cannot use ASSERT. The count comes from
        // the file opened afresh, not from the book in memory, so a save that did nothing shows up
        // as the old count.
        EXPECT_FALSE(book->file().isEdited()) << "Ctrl+S saved nothing";
        return openBook(path)->contacts().size();
    }
    static QPushButton *buttonTitled(QWidget *w, const QString &title)
    {
        // Hidden buttons with the same text are passed over; null means that no visible one
        // matched.
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->text() == title && b->isVisible())
                return b;
        return nullptr;
    }
    // The column panel's first two items chosen, then its run button.
    static std::function<bool(QWidget *)> exportFirstTwoColumns()
    {
        // A step for onModals: it returns false on a widget that is not the column panel and true
        // once the run button has been clicked.
        return [](QWidget *w) {
            auto *columns = dynamic_cast<KTCMWriteCSVPanel *>(w);
            if (!columns)
                return false;
            auto *items = columns->findChild<QListView *>(QStringLiteral("KoumokuIn"));
            // The current index is set before each addSelected() call, so rows 0 and 1 are added
            // one after the other.
            for (int row : {0, 1}) {
                items->setCurrentIndex(items->model()->index(row, 0));
                columns->addSelected(false);
            }
            QTest::mouseClick(columns->findChild<QPushButton *>(QStringLiteral("Run")), Qt::LeftButton);
            return true;
        };
    }

    QString path;
};

} // namespace

TEST_F(PanelKeys, CtrlSAndCtrlZWorkAfterTheImportPanels)
{
    // A header and two data rows, so the import must add exactly two contacts.
    const QString source = write(QStringLiteral("in.csv"),
                                 vp::TextEncoding::encode(QStringLiteral("姓,名\r\n新井,一郎\r\n木村,二郎\r\n"),
                                                          vp::Encoding::ShiftJIS));
    const qsizetype before = book->contacts().size();
    QAction *import = bookMenuItem(QStringLiteral("読み込む…"));
    ASSERT_TRUE(import && import->isEnabled());
    bool ran = false;
    // The steps are handed over before the menu item is triggered, because the trigger is what
    // brings up the dialogs they answer. The second step sets ran only when it finds the button
    // enabled, so the test can tell a panel that was run from one that did not appear.
    onModals({chooseFile(source), [&ran](QWidget *w) {
                  auto *panel = dynamic_cast<KTCMReadCSVPanel *>(w);
                  if (!panel)
                      return false;
                  QPushButton *run = buttonTitled(panel, QStringLiteral("読み込む"));
                  if (!run || !run->isEnabled())
                      return false;
                  ran = true;
                  QTest::mouseClick(run, Qt::LeftButton);
                  return true;
              }});
    import->trigger();
    waitForExchanges();
    ASSERT_TRUE(ran);
    ASSERT_EQ(book->contacts().size(), before + 2);
    // The shortcuts belong to the book's window, so it must be active again once the panels are
    // gone.
    EXPECT_TRUE(QApplication::activeWindow() == c->window());

    clickFirstRow();
    // With 10 contacts at the start, the file holds 12 after the first save. A single Ctrl+Z takes
    // back both imported contacts, and the second save brings the file to 10 again.
    EXPECT_EQ(pressSaveAndReopen(), before + 2);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(book->contacts().size(), before);
    EXPECT_EQ(pressSaveAndReopen(), before);
}

TEST_F(PanelKeys, CtrlSAndCtrlZWorkAfterTheExportPanels)
{
    // An edit to save and to take back.
    ContactXMLItem *first = listPaneOf(c)->listController()->displayedContacts().value(0);
    // The export itself is not expected to change the book, so this edit gives Ctrl+S something to
    // write and Ctrl+Z something to undo. The old memo is kept to compare with after the undo.
    ASSERT_TRUE(first);
    const QString old = first->valueForKey(QStringLiteral("memoLine1")).toString();
    book->setValueOnContacts({first}, QStringLiteral("memoLine1"), QStringLiteral("書き出し前"));
    // Ends the edit's event for the undo manager before the export starts, as no pass through the
    // event loop has come between.
    book->undoManager()->processEndOfEvent();

    const QString target = env.path(QStringLiteral("out.csv"));
    QAction *exportAction = bookMenuItem(QStringLiteral("書き出す…"));
    ASSERT_TRUE(exportAction && exportAction->isEnabled());
    // The path is typed into the field and the panel accepted directly; the column panel that
    // follows is answered by the second step.
    onModals({[target](QWidget *w) {
                  auto *panel = dynamic_cast<KTCMExportPanelController *>(w);
                  if (!panel)
                      return false;
                  panel->findChild<QLineEdit *>(QStringLiteral("exportPath"))->setText(target);
                  panel->accept();
                  return true;
              },
              exportFirstTwoColumns()});
    exportAction->trigger();
    waitForExchanges();
    ASSERT_TRUE(QFile::exists(target));

    clickFirstRow();
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(book->file().isEdited()) << "Ctrl+S saved nothing";
    // The book opened from the file has contact objects of its own, so the edited one is matched
    // by uniqueID and not by pointer. "(none)" keeps a contact missing from the file apart from
    // one with an empty memo. Each call opens the file again.
    const auto memoInFile = [this, first] {
        const QString id = first->valueForKey(QStringLiteral("uniqueID")).toString();
        const auto saved = openBook(path);
        for (ContactXMLItem *x : saved->contacts())
            if (x->valueForKey(QStringLiteral("uniqueID")).toString() == id)
                return x->valueForKey(QStringLiteral("memoLine1")).toString();
        return QStringLiteral("(none)");
    };
    EXPECT_EQ(memoInFile(), QStringLiteral("書き出し前"));
    press(Qt::Key_Z, Qt::ControlModifier);
    // The undo is checked in memory first, then saved and checked in the file, so a failure shows
    // which of the two keys did not work.
    EXPECT_EQ(first->valueForKey(QStringLiteral("memoLine1")).toString(), old);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(memoInFile(), old);
}

// Opened as a new book, a CSV file's contacts come in with the first row
// of the list selected: the card shows it and the status line counts it.
TEST(ImportedBookSelection, ACSVFileOpenedAsABookSelectsItsFirstRow)
{
    // A plain test without the fixture, so it does its own registering and uses the shared
    // controller.
    registerContactListPane();
    registerKTCMDocumentClass();
    KTCMImportDocumentReader::registerImportReaders();
    BookEnvironment env;
    const QString path = writeTestFile(env, QStringLiteral("b.csv"),
                                       vp::TextEncoding::encode(QStringLiteral("姓,名\r\n山田,太郎\r\n石井,花子\r\n上野,翔\r\n"),
                                                                vp::Encoding::ShiftJIS));
    // Set before the open, since the column panel comes up while openImportedBook() waits for the
    // import.
    onModals({[](QWidget *w) {
        auto *panel = dynamic_cast<KTCMReadCSVPanel *>(w);
        if (!panel)
            return false;
        for (QPushButton *b : panel->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("読み込む"))
                QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }});
    vp::Error error;
    auto *doc = dynamic_cast<KTCMMainWindow *>(openImportedBook(vp::DocumentController::shared(), path, &error));
    ASSERT_TRUE(doc) << error.localizedDescription().toStdString();
    QCoreApplication::processEvents();
    KTCMMainWindowController *c = doc->mainWindowController();
    const QList<ContactXMLItem *> shown = listPaneOf(c)->contactsInDisplayOrder();
    ASSERT_EQ(shown.size(), 3);
    // Compared with the first contact in display order, which need not be the first row of the
    // file. List equality also rules out a second selected contact.
    EXPECT_EQ(doc->addressBook()->selectedContacts(), QList<ContactXMLItem *> {shown.first()});
    EXPECT_EQ(c->bottomBar().statusText(), QStringLiteral("3 件中の 1 件を選択"));
    // The card shows it.
    c->setCardViewVisible(true);
    QCoreApplication::processEvents();
    auto *lastName = c->window()->findChild<QLineEdit *>(QStringLiteral("lastNameField"));
    ASSERT_TRUE(lastName);
    EXPECT_EQ(lastName->text(), shown.first()->valueForKey(QStringLiteral("lastName")).toString());
    // Closed here, while env still exists; it is destroyed when the test returns.
    closeAllDocumentsDiscardingChanges();
}
