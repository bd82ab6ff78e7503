// Opening a book through the program's shell as a user does (the command
// line, ファイル > 開く…): the window with its panes shows before the book
// is read, says so in its status line with every command of the book off,
// and lists the contacts once the read ends; a broken book gives its
// message and leaves no window; a window closed while its book is read
// leaves the file as it was.
#include "BookTestSupport.h"
#include "ShellTestSupport.h"

#include "Classes/Common/KTCMBookDesignBridge.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/ContactManager/Document/KTCMBookReadAhead.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowBottomBar.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowController.h"
#include "Platform/Graphics/Font.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

namespace {

// The number of contacts written to each book that goes on to expectReadInTheBackground, which
// checks for exactly this many. The broken-book test writes 400 instead and never reaches that
// check.
constexpr int kContacts = 40;

// Finds the open document for a file by comparing canonical paths, so a path through a symbolic
// link still matches. canonicalFilePath is empty for a file that does not exist, so path must name
// a file already written.
KTCMMainWindow *openBookOf(const QString &path)
{
    for (vp::Document *d : vp::DocumentController::shared().documents())
        if (auto *book = qobject_cast<KTCMMainWindow *>(d);
            book && QFileInfo(d->filePath()).canonicalFilePath() == QFileInfo(path).canonicalFilePath())
            return book;
    return nullptr;
}

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The book's bytes with the first page of a table overwritten.
QByteArray damagedTable(QByteArray bytes, const QString &path, const char *table)
{
    // SQLite itself is asked where the table starts, so the damage lands on the right page
    // whatever the book's layout. The bytes come in by value, and the caller's copy stays whole.
    sqlite3 *db = nullptr;
    int page = 0, pageSize = 0;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        // rootpage is the number of the table's first page. The table name is pasted into the SQL
        // as it stands, so pass plain literals only.
        const QByteArray sql = "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = '" +
                               QByteArray(table) + "'";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            page = sqlite3_column_int(st, 0);
            pageSize = sqlite3_column_int(st, 1);
        }
        // Finalizing a null statement does nothing, so this also serves when the prepare failed.
        sqlite3_finalize(st);
    }
    // sqlite3_open_v2 usually hands back a handle even when it fails, so the close stands outside
    // the success branch.
    sqlite3_close(db);
    // Page 1 holds the SQLite header and the schema. Overwriting it would make the file unreadable
    // as a database, which is a different case from one damaged table.
    EXPECT_GT(page, 1);
    EXPECT_GT(pageSize, 0);
    // Pages count from 1: page 5 of 4096 bytes covers bytes 16384 up to, not including, 20480. The
    // size test is done in 64 bits and keeps the fill inside the array; when it fails the bytes
    // come back unchanged.
    if (page > 1 && pageSize > 0 && qint64(page) * pageSize <= bytes.size())
        std::fill(bytes.begin() + (page - 1) * pageSize, bytes.begin() + page * pageSize, char(0xA5));
    return bytes;
}

// Answers the next open panel with the file.
void chooseInNextOpenPanel(const QString &path, int tries = 3000)
{
    // Polls from a timer because a modal panel holds its caller in a nested event loop, where
    // timers still fire. Call this before the panel is opened. 3000 tries at 10 ms give about 30
    // seconds, then the polling stops silently.
    QTimer::singleShot(10, [path, tries] {
        if (auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            panel->selectFile(path);
            // Called by name through the meta-object, since accept is protected in QFileDialog.
            QMetaObject::invokeMethod(panel, "accept");
        } else if (tries > 0) {
            chooseInNextOpenPanel(path, tries - 1);
        }
    });
}

// Runs all its tests against one launched shell, so each test has to leave it without documents.
// The alerts belong to the single test: the handler set in SetUp collects failure messages in
// place of the program's own alert.
class BookOpening : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        vp::initializeFonts();
        shell = shell_test::launch(VP_RESOURCES);
        KTCMBookDesignBridge::install(*shell.controller);
    }
    void SetUp() override
    {
        KTCMMainWindow::setReadFailureAlert([this](const QString &message) { alerts << message; });
    }
    void TearDown() override
    {
        // Reads still running are waited for and pending events handled before any document is
        // closed.
        KTCMBookReadAhead::waitForAll();
        QCoreApplication::processEvents();
        for (vp::Document *d : shell.controller->documents()) {
            // Clearing the change count lets the document close without a question about unsaved
            // changes.
            d->updateChangeCount(vp::Document::ChangeCleared);
            d->close();
        }
        // processEvents alone can leave objects given to deleteLater alive, so their deletions are
        // sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // The handler captures this fixture object, which gtest destroys after each test, so it
        // must not stay installed.
        KTCMMainWindow::setReadFailureAlert({});
    }

    // The window shows at once over an empty book that reads, then is
    // rebuilt over the book with its contacts.
    void expectReadInTheBackground(const QString &path)
    {
        // Call this straight after opening the file, while the read is still under way: everything
        // up to the wait checks the reading state. A failed ASSERT leaves only this function, and
        // the calling test goes on with its next line.
        KTCMMainWindow *doc = openBookOf(path);
        ASSERT_TRUE(doc) << "the book's document is there before its read ends";
        ASSERT_TRUE(doc->isReading());
        KTCMMainWindowController *c = doc->mainWindowController();
        ASSERT_TRUE(c && c->window());
        EXPECT_TRUE(c->window()->isVisible());
        // completeBaseName drops only the last suffix, so 住所録.vrb29 must give a title starting
        // with 住所録; text after it is allowed.
        EXPECT_TRUE(c->window()->windowTitle().startsWith(QFileInfo(path).completeBaseName()))
            << c->window()->windowTitle().toStdString();
        EXPECT_TRUE(c->groupList() && c->contactListPane()) << "the panes are there while it reads";
        EXPECT_EQ(c->bottomBar().statusText(), QStringLiteral("住所録を読み込んでいます…"));
        auto *busy = c->window()->findChild<QProgressBar *>(QStringLiteral("asyncIndicator"));
        EXPECT_TRUE(busy && busy->isVisibleTo(c->window()));
        EXPECT_FALSE(c->window()->centralWidget()->isEnabled());
        EXPECT_FALSE(c->toolbar()->isEnabled());
        EXPECT_FALSE(c->toolBarController()->searchField()->isEnabled());
        // The window is made the active one first, so the state of 保存 is judged with this book in
        // front.
        c->window()->activateWindow();
        QApplication::setActiveWindow(c->window());
        QAction *save = shell_test::menuAction(c->window()->menuBar(), QStringLiteral("ファイル"), QStringLiteral("保存"));
        ASSERT_TRUE(save);
        EXPECT_FALSE(save->isEnabled()) << "the book's commands wait for the book";
        EXPECT_TRUE(doc->addressBook()->arrangedContacts().isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(!doc->isReading(), 20000);
        // The document object stays the same across the read, but its window is rebuilt, so the
        // controller is fetched again and the earlier pointer is not used after the wait.
        ASSERT_EQ(openBookOf(path), doc);
        c = doc->mainWindowController();
        ASSERT_TRUE(c && c->window());
        EXPECT_TRUE(c->window()->isVisible());
        EXPECT_TRUE(c->window()->centralWidget()->isEnabled());
        EXPECT_TRUE(c->toolBarController()->searchField()->isEnabled());
        EXPECT_EQ(doc->addressBook()->contacts().size(), kContacts);
        // The window shows what the same book read in place shows.
        ScriptedDelegate answers; // the protected book's password
        answers.passwords = {QStringLiteral("pw")};
        // A second, direct reading of the file gives the expected length of the arranged list, so
        // the test need not assume that it equals the full count checked above.
        const std::unique_ptr<KTCMAddressBook> inPlace = openBook(path, &answers);
        ASSERT_TRUE(inPlace);
        EXPECT_EQ(doc->addressBook()->arrangedContacts().size(), inPlace->arrangedContacts().size());
        EXPECT_NE(c->bottomBar().statusText(), QStringLiteral("住所録を読み込んでいます…"));
        EXPECT_FALSE(doc->isDocumentEdited());
        // The design windows are offered the book read, in its new window.
        QMainWindow *listed = c->window();
        // The source may appear a little after the read ends, so it is polled for.
        QTRY_VERIFY_WITH_TIMEOUT(shell_test::sourceOfWindow(listed), 5000);
        KTDEContactListSource *source = shell_test::sourceOfWindow(listed);
        EXPECT_EQ(source->arrangedContacts(), doc->addressBook()->arrangedContacts());
        // and follow its selection.
        int selectionChanges = 0;
        QObject::connect(source, &KTDEContactListSource::selectionChanged, [&] { ++selectionChanges; });
        ASSERT_FALSE(doc->addressBook()->arrangedContacts().isEmpty());
        doc->addressBook()->setSelectedContacts({doc->addressBook()->arrangedContacts().first()});
        // Only that a signal came is checked, as one selection may be announced more than once.
        EXPECT_GT(selectionChanges, 0);
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    }

    static inline shell_test::Shell shell;
    QStringList alerts;
};

TEST_F(BookOpening, ABookOnTheCommandLineShowsItsWindowThenItsContacts)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("住所録.vrb29")), 18, kContacts);
    shell.delegate->openFiles({path});
    expectReadInTheBackground(path);
    // The newest path is expected first. On an empty list value(0) gives an empty string, so the
    // comparison fails instead of crashing.
    EXPECT_EQ(vp::DocumentController::shared().recentDocumentPaths().value(0), QFileInfo(path).absoluteFilePath());
}

TEST_F(BookOpening, ABookChosenInTheFileMenusOpenPanelShowsItsContacts)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("取引先.vrb29")), 18, kContacts);
    shell.delegate->showStartPanelProc(0);
    QMainWindow *panel = shell_test::startPanelWindow();
    ASSERT_TRUE(panel);
    // The item is titled for the kind of the window last in front.
    QAction *open = shell_test::menuAction(panel->menuBar(), QStringLiteral("ファイル"), QStringLiteral("開く…"));
    if (!open)
        open = shell_test::menuAction(panel->menuBar(), QStringLiteral("ファイル"), QStringLiteral("住所録を開く…"));
    ASSERT_TRUE(open && open->isEnabled());
    // Must come before the trigger, which may not return until the panel is closed.
    chooseInNextOpenPanel(path);
    open->trigger();
    // Stops waiting as soon as the document is listed, so its read can still be running when the
    // next call requires it.
    QTRY_VERIFY_WITH_TIMEOUT(openBookOf(path), 20000);
    expectReadInTheBackground(path);
}

// Garbage is refused before any window shows; a book whose version reads but
// whose contacts' table is damaged shows its window, then its message, and
// the window goes.
TEST_F(BookOpening, ABrokenBookGivesItsMessageAndLeavesNoWindow)
{
    BookEnvironment env;
    const QString whole = writeFixtureBook(env.path(QStringLiteral("whole.vrb29")), 18, 400);
    const QByteArray bytes = contentsOf(whole);
    // windowFirst says whether the document must exist right after openFiles. The damaged book
    // keeps its header and schema page, while the garbage has neither.
    struct Case {
        const char *name;
        QByteArray contents;
        bool windowFirst;
    } cases[] = {
        {"garbage.vrb29", QByteArray("not a book at all").repeated(64), false},
        {"damaged.vrb29", damagedTable(bytes, whole, "ContactXMLItem"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        const QString path = env.path(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contents);
        // Closing writes out the buffered bytes before the shell opens the file.
        f.close();
        shell.delegate->openFiles({path});
        // Checked before the test runs any events, while a book that shows its window first is
        // still there.
        EXPECT_EQ(openBookOf(path) != nullptr, c.windowFirst);
        KTCMBookReadAhead::waitForAll();
        QTRY_VERIFY_WITH_TIMEOUT(!openBookOf(path), 20000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (c.windowFirst) {
            // Exactly one alert, naming the file, is expected for a read that fails after the
            // window has shown.
            ASSERT_EQ(alerts.size(), 1);
            EXPECT_TRUE(alerts.first().contains(QStringLiteral("ファイルを読み込めません。")));
            EXPECT_TRUE(alerts.first().contains(QString::fromLatin1(c.name)));
        }
        EXPECT_EQ(contentsOf(path), c.contents) << "the file is left as it was";
    }
    EXPECT_TRUE(shell.controller->documents().isEmpty());
}

// A protected book asks for its password over its window once the file is
// read: the right one lists the contacts, a cancel takes the window away
// without an alert.
TEST_F(BookOpening, AProtectedBookAsksOverItsWindowOnceRead)
{
    BookEnvironment env;
    const QString plain = writeFixtureBook(env.path(QStringLiteral("plain.vrb29")), 18, kContacts);
    const QString path = env.path(QStringLiteral("秘密.vrb29"));
    {
        // The inner scope destroys this book object before the shell opens the protected copy. The
        // password must match the one expectReadInTheBackground gives for its direct reading.
        const std::unique_ptr<KTCMAddressBook> book = openBook(plain);
        ASSERT_TRUE(book);
        vp::Error e;
        ASSERT_TRUE(book->save(KTCMAddressBook::SaveOperation::SaveAs, path, &e, QStringLiteral("pw")))
            << e.localizedDescription().toStdString();
    }
    // The cancelled round comes first, so the second also shows that the same file opens normally
    // after a cancel.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "answered");
        alerts.clear();
        int asked = 0;
        bool windowUp = false;
        // The prompt captures this round's locals by reference, so it is removed at the end of the
        // round, before they go out of scope.
        KTCMMainWindow::setPasswordPrompt([&](const QString &) -> std::optional<QString> {
            ++asked;
            KTCMMainWindow *doc = openBookOf(path);
            // Recorded while the question is being asked, because after a cancel the window is
            // gone and could no longer be examined.
            windowUp = doc && doc->isReading() && doc->mainWindowController()->window()->isVisible();
            // No value means cancelled, which is distinct from an empty password.
            if (cancel)
                return std::nullopt;
            return QStringLiteral("pw");
        });
        shell.delegate->openFiles({path});
        if (cancel) {
            QTRY_VERIFY_WITH_TIMEOUT(asked == 1, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(!openBookOf(path), 5000);
            EXPECT_TRUE(alerts.isEmpty()) << "a cancelled password is the user's own answer";
        } else {
            expectReadInTheBackground(path);
            // The direct reading gets its password from ScriptedDelegate, so the count covers the
            // document's own question alone.
            EXPECT_EQ(asked, 1);
        }
        EXPECT_TRUE(windowUp) << "the question comes over the book's window";
        KTCMMainWindow::setPasswordPrompt({});
    }
}

TEST_F(BookOpening, ClosingTheWindowWhileItsBookIsReadLosesNothing)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("家族.vrb29")), 18, kContacts);
    const QByteArray before = contentsOf(path);
    shell.delegate->openFiles({path});
    KTCMMainWindow *doc = openBookOf(path);
    ASSERT_TRUE(doc && doc->isReading());
    // The guarded pointer turns null if the window is deleted, so the later check can accept
    // either a deleted window or a hidden one. The plain doc pointer is not used after the close.
    QPointer<QMainWindow> window(doc->mainWindowController()->window());
    ASSERT_TRUE(window);
    window->close();
    KTCMBookReadAhead::waitForAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Sent a second time because the events just handled can themselves ask for further deletions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(openBookOf(path));
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_TRUE(alerts.isEmpty());
    // A byte-for-byte comparison, so any write to the file that changed it would show.
    EXPECT_EQ(contentsOf(path), before);

    // Opened again, it reads whole.
    shell.delegate->openFiles({path});
    expectReadInTheBackground(path);
}

} // namespace
