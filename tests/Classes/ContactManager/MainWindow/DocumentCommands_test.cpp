// Commands of the address-book document: the save panel's password box,
// duplicating a book, and bringing back an earlier version from its backups.
#include "BookTestSupport.h"
#include "Classes/ContactManager/Document/KTCMBackup.h"
#include "WindowTestSupport.h"

#include "ContactXMLItem.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"
#include "KTCMMainWindowBookCommands.h"
#include "KTCMBookBackups.h"
#include "KTCMBookFile.h"
#include "KTCMBookPassword.h"
#include "KTCMPasswordHash.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/DocumentController.h"
#include "Platform/UI/SavePanel.h"

#include "Classes/ContactManager/ListPrint/KTCMListPrintRegistration.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

bool fileOpensWith(const QString &path, const QString &password)
{
    const QString stored = KTCMBookPassword::passwordStringOfFile(path);
    return password.isEmpty() ? stored.isEmpty() : KTCMPasswordHash::verify(password, stored);
}

// The keys of the File menu's Save As on the desktop (the offscreen
// platform has no binding of its own for it).
const QKeySequence kSaveAs(QStringLiteral("Ctrl+Shift+S"));

// The File menu's save commands with their shortcuts, in the window.
void giveSaveShortcuts(QWidget *window)
{
    auto &router = vp::CommandRouter::shared();
    window->addAction(router.action(QStringLiteral("saveDocument:"), QStringLiteral("保存"), QKeySequence(QStringLiteral("Ctrl+S"))));
    window->addAction(router.action(QStringLiteral("saveDocumentAs:"), QStringLiteral("別名で保存…"), kSaveAs));
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The warning about a backup that could not be made, when one shows.
QMessageBox *backupWarning()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("KTCMBackupFailed") && w->isVisible())
            return qobject_cast<QMessageBox *>(w);
    return nullptr;
}

struct Prompts {
    Prompts() = default;
    ~Prompts()
    {
        KTCMMainWindow::setSavePanelPrompt({});
        KTCMMainWindow::setPasswordPrompt({});
        KTCMMainWindow::setConfirmation({});
        KTCMMainWindow::setVersionChooser({});
        KTCMMainWindow::setSavePathPrompt({});
    }
};

} // namespace

TEST(DocumentCommands, TheSavePanelBoxDecidesTheNewFilesPassword)
{
    BookEnvironment env;
    Prompts prompts;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 3));
    ASSERT_TRUE(doc);
    KTCMMainWindow::setConfirmation([](const QString &) { return true; });
    QStringList answers;
    KTCMMainWindow::setPasswordPrompt([&](const QString &) -> std::optional<QString> {
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    });
    bool box = false, shownTicked = false;
    QString target;
    KTCMMainWindow::setSavePanelPrompt([&](const QString &, bool isProtected) {
        shownTicked = isProtected;
        return std::optional<KTCMMainWindow::SavePanelChoice>({target, box});
    });

    // An unprotected book: the ticked box asks for a first password (a kana
    // entry is refused, then a good one); cancelling it saves nothing.
    target = env.path(QStringLiteral("Cancelled.vrb29"));
    box = true;
    EXPECT_FALSE(doc->saveDocumentFromMenu(true));
    EXPECT_FALSE(shownTicked);
    EXPECT_FALSE(QFileInfo::exists(target));
    target = env.path(QStringLiteral("First.vrb29"));
    answers = {QStringLiteral("かな"), QStringLiteral("abc")};
    ASSERT_TRUE(doc->saveDocumentFromMenu(true));
    EXPECT_TRUE(fileOpensWith(target, QStringLiteral("abc")));

    // Now protected: the box opens ticked and keeps the password ...
    target = env.path(QStringLiteral("Kept.vrb29"));
    ASSERT_TRUE(doc->saveDocumentFromMenu(true));
    EXPECT_TRUE(shownTicked);
    EXPECT_TRUE(fileOpensWith(target, QStringLiteral("abc")));
    // ... and unticked, the new file has none.
    target = env.path(QStringLiteral("Open.vrb29"));
    box = false;
    ASSERT_TRUE(doc->saveDocumentFromMenu(true));
    EXPECT_TRUE(fileOpensWith(target, QString()));
    EXPECT_TRUE(fileOpensWith(env.path(QStringLiteral("Kept.vrb29")), QStringLiteral("abc")));
    doc->close();
}

TEST(DocumentCommands, DuplicateMakesAnUntitledCopyWithTheUnsavedChanges)
{
    BookEnvironment env;
    Prompts prompts;
    // An untitled book has nothing to duplicate.
    auto *untitled = new KTCMMainWindow;
    untitled->makeWindowControllers();
    EXPECT_EQ(untitled->validateCommand(QStringLiteral("duplicateDocument:"), nullptr),
              vp::CommandResponse::Disabled);
    untitled->close();

    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 4);
    KTCMMainWindow *doc = openWindow(path);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->validateCommand(QStringLiteral("duplicateDocument:"), nullptr), vp::CommandResponse::Enabled);
    doc->addressBook()->contacts().first()->setValueForKey(QStringLiteral("before copy"), QStringLiteral("memoLine3"));
    doc->addressBook()->undoManager()->processEndOfEvent();
    vp::Error e;
    KTCMMainWindow *copy = doc->duplicateDocument(&e);
    ASSERT_TRUE(copy) << e.localizedDescription().toStdString();
    waitForContactsIn(copy->addressBook());
    EXPECT_TRUE(copy->addressBook()->file().path().isEmpty());
    EXPECT_EQ(copy->displayName(), KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("%@ Copy")),
                                                              QStringLiteral("Book")));
    EXPECT_TRUE(copy->isDocumentEdited());
    EXPECT_NE(copy->addressBook()->file().documentUUID(), doc->addressBook()->file().documentUUID());
    EXPECT_EQ(copy->addressBook()->contacts().size(), 4);
    EXPECT_EQ(copy->addressBook()->contacts().first()->valueForKey(QStringLiteral("memoLine3")).toString(),
              QStringLiteral("before copy"));
    EXPECT_TRUE(vp::DocumentController::shared().documents().contains(copy));
    EXPECT_FALSE(doc->isDocumentEdited());
    copy->close();

    // A protected book asks for its password again; cancelling is no error to show.
    doc->addressBook()->password().changePassword(QStringLiteral("pw"));
    ASSERT_TRUE(doc->save(&e));
    KTCMMainWindow::setPasswordPrompt([](const QString &) { return std::nullopt; });
    const int documents = int(vp::DocumentController::shared().documents().size());
    EXPECT_FALSE(doc->duplicateDocument(&e));
    EXPECT_TRUE(e.is(QString::fromLatin1(vp::CocoaErrorDomain), 3072));
    EXPECT_EQ(vp::DocumentController::shared().documents().size(), documents);
    doc->close();
}

// Ctrl+S writes the edit and leaves the two copies to a worker: the one
// before the save is the book as opened (or as last saved), the one after
// is the new file. A copy that cannot be made is reported in a warning on
// the window, the save stands, and the next backup before a save reads the
// file itself.
TEST(DocumentCommands, SavesWithTheirBackupsMadeAsideAndAFailedCopyReported)
{
    BookEnvironment env;
    Prompts prompts;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 4);
    const QByteArray opened = contents(path);
    KTCMMainWindow *doc = openWindow(path);
    ASSERT_TRUE(doc);
    auto guard = qScopeGuard([] { closeAllDocumentsDiscardingChanges(); });
    QMainWindow *window = doc->windowControllers().first()->window();
    giveSaveShortcuts(window);
    KTCMAddressBook *book = doc->addressBook();
    auto editAndSave = [&](const QString &memo) {
        book->contacts().first()->setValueForKey(memo, QStringLiteral("memoLine2"));
        book->undoManager()->processEndOfEvent();
        ASSERT_TRUE(doc->isDocumentEdited());
        // The window has the activation again after a warning.
        QApplication::setActiveWindow(window);
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(doc->isDocumentEdited());
        book->backups().waitForCopies();
        QCoreApplication::processEvents();
    };
    const QString folder = env.backupFolder() + book->backups().backupIdentifier() + QLatin1Char('/');
    const QString before = folder + QStringLiteral("_$Book.vrb29");
    const QString after = folder + QStringLiteral("_$lastSavedBook.vrb29");

    // The copy after the first save cannot be written (a folder has its name).
    ASSERT_TRUE(QDir().mkpath(after));
    editAndSave(QStringLiteral("first"));
    EXPECT_EQ(contents(before), opened);
    QMessageBox *warning = backupWarning();
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->text().contains(QStringLiteral("_$lastSavedBook.vrb29"))) << warning->text().toStdString();
    EXPECT_EQ(warning->parentWidget(), window);
    QTest::keyClick(warning, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(backupWarning());

    // The copy before the second save is of the first, read from the file.
    const QByteArray first = contents(path);
    ASSERT_TRUE(QDir().rmdir(after));
    editAndSave(QStringLiteral("second"));
    EXPECT_EQ(contents(before), first);
    EXPECT_EQ(contents(after), contents(path));

    // The copy before the third save comes from the copy after the second.
    const QByteArray second = contents(path);
    editAndSave(QStringLiteral("third"));
    EXPECT_EQ(contents(before), second);
    EXPECT_EQ(contents(after), contents(path));
    EXPECT_FALSE(backupWarning());
    // No snapshot or temporary file is left beside the two copies.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    std::unique_ptr<KTCMAddressBook> reread = openBook(path);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->contacts().first()->valueForKey(QStringLiteral("memoLine2")).toString(), QStringLiteral("third"));
}

TEST(DocumentCommands, AnEarlierVersionComesBackFromTheBackups)
{
    BookEnvironment env;
    Prompts prompts;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 4);
    KTCMMainWindow *doc = openWindow(path);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->documentVersions().isEmpty());
    vp::Error e;
    auto memo = [&] { return doc->addressBook()->contacts().first()->valueForKey(QStringLiteral("memoLine2")).toString(); };
    doc->addressBook()->password().changePassword(QStringLiteral("pw"));
    doc->addressBook()->contacts().first()->setValueForKey(QStringLiteral("first"), QStringLiteral("memoLine2"));
    ASSERT_TRUE(doc->save(&e));
    doc->addressBook()->contacts().first()->setValueForKey(QStringLiteral("second"), QStringLiteral("memoLine2"));
    ASSERT_TRUE(doc->save(&e));
    // The copy made before the last save and the one after it.
    const QStringList versions = doc->documentVersions();
    ASSERT_EQ(versions.size(), 2);
    QString before;
    for (const QString &v : versions)
        if (QFileInfo(v).fileName() == QStringLiteral("_$Book.vrb29"))
            before = v;
    ASSERT_FALSE(before.isEmpty());
    // The chooser shows dates and what each copy is, not the backups' names.
    for (const QString &v : versions) {
        const QString title = KTCMBackup::versionTitle(v);
        EXPECT_FALSE(title.contains(QStringLiteral("_$"))) << title.toStdString();
        EXPECT_TRUE(title.endsWith(v == before ? QStringLiteral("保存する前の版") : QStringLiteral("最後に保存した版")))
            << title.toStdString();
    }

    // A protected book's version asks no password: the book is open already.
    int asked = 0;
    KTCMMainWindow::setPasswordPrompt([&](const QString &) -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    });
    KTCMMainWindow::setVersionChooser([&](const QStringList &offered) {
        EXPECT_EQ(offered, versions);
        return before;
    });
    ASSERT_TRUE(doc->validateCommand(QStringLiteral("browseDocumentVersions:"), nullptr) ==
                vp::CommandResponse::Enabled);
    ASSERT_TRUE(doc->performCommand(QStringLiteral("browseDocumentVersions:"), nullptr));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(memo(), QStringLiteral("first"));
    EXPECT_TRUE(doc->isDocumentEdited());
    EXPECT_EQ(doc->addressBook()->file().path(), QFileInfo(path).absoluteFilePath());
    ASSERT_TRUE(doc->mainWindowController());
    EXPECT_EQ(doc->mainWindowController()->addressBook(), doc->addressBook());
    // The file changes only with the next save.
    ScriptedDelegate user;
    user.passwords = {QStringLiteral("pw"), QStringLiteral("pw")};
    EXPECT_EQ(openBook(path, &user)->contacts().first()->valueForKey(QStringLiteral("memoLine2")).toString(),
              QStringLiteral("second"));
    ASSERT_TRUE(doc->save(&e)) << e.localizedDescription().toStdString();
    EXPECT_EQ(openBook(path, &user)->contacts().first()->valueForKey(QStringLiteral("memoLine2")).toString(),
              QStringLiteral("first"));
    // Only the book's own backups can be restored.
    EXPECT_FALSE(doc->restoreDocumentVersion(path, &e));
    doc->close();
}

TEST(DocumentCommands, SelectedContactsAreSharedAsAPrivateVCardFile)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Friends.vrb29")), 18, 3));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    vp::Error e;
    c->groupList()->selectGroupID(0); // the list selects only contacts it shows
    book->setSelectedContacts({});
    EXPECT_TRUE(c->bookCommands().shareItemsForSharingService(&e).isEmpty());
    EXPECT_EQ(c->validateCommand(QStringLiteral("chooseFromSharingServicePicker:"), nullptr),
              vp::CommandResponse::Disabled);
    EXPECT_EQ(c->validateCommand(QStringLiteral("shareByAirDrop:"), nullptr), vp::CommandResponse::Disabled);

    book->setSelectedContacts(book->contacts().mid(0, 2));
    EXPECT_EQ(c->validateCommand(QStringLiteral("chooseFromSharingServicePicker:"), nullptr),
              vp::CommandResponse::Enabled);
    const QString path = c->bookCommands().shareItemsForSharingService(&e);
    ASSERT_FALSE(path.isEmpty()) << e.localizedDescription().toStdString();
    const QFileInfo info(path);
    EXPECT_EQ(info.fileName(), QStringLiteral("Friends.vcf"));
    // Written in a folder of this run that only the user can enter.
    EXPECT_EQ(QFileInfo(info.absolutePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
              QFile::Permissions());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.count("BEGIN:VCARD"), 2);
    EXPECT_EQ(text.count("\n"), text.count("\r\n"));
    EXPECT_FALSE(text.contains("\r\r\n"));
    doc->close();
}

TEST(DocumentCommands, TheAddressBookMenuReachesTheCommandsAndRevertAsks)
{
    BookEnvironment env;
    Prompts prompts;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 3);
    KTCMMainWindow *doc = openWindow(path);
    ASSERT_TRUE(doc);
    QStringList commands;
    for (const QString &name : {QStringLiteral("KTCMAddressBookMenu"), QStringLiteral("KTCMViewMenu")}) {
        QMenu *menu = doc->mainWindowController()->window()->findChild<QMenu *>(name);
        ASSERT_TRUE(menu) << name.toStdString();
        for (QAction *a : menu->actions())
            commands << a->objectName();
    }
    for (const char *c : {"duplicateDocument:", "browseDocumentVersions:", "revertDocumentToSaved:", "searchInDocument:",
                          "saveAsSmartGroup:", "showQuickHelp:", "chooseFromSharingServicePicker:"})
        EXPECT_TRUE(commands.contains(QString::fromLatin1(c))) << c;

    // Revert only with changes; the answer "no" keeps them.
    vp::Error e;
    ASSERT_TRUE(doc->save(&e));
    EXPECT_EQ(doc->validateCommand(QStringLiteral("revertDocumentToSaved:"), nullptr), vp::CommandResponse::Disabled);
    doc->addressBook()->addRecord();
    doc->addressBook()->undoManager()->processEndOfEvent();
    EXPECT_EQ(doc->validateCommand(QStringLiteral("revertDocumentToSaved:"), nullptr), vp::CommandResponse::Enabled);
    bool answer = false;
    KTCMMainWindow::setConfirmation([&](const QString &) { return answer; });
    doc->performCommand(QStringLiteral("revertDocumentToSaved:"), nullptr);
    EXPECT_EQ(doc->addressBook()->contacts().size(), 4);
    answer = true;
    doc->performCommand(QStringLiteral("revertDocumentToSaved:"), nullptr);
    EXPECT_EQ(doc->addressBook()->contacts().size(), 3);
    EXPECT_FALSE(doc->isDocumentEdited());
    doc->close();
}

namespace {

// Clicks the button of the first confirmation alert that comes up on window
// (from the event loop its wait spins), and counts the alerts seen at once.
struct AlertClicker {
    QMessageBox::StandardButton button = QMessageBox::Ok;
    int shown = 0;
    int mostAtOnce = 0;
    QTimer timer;
    explicit AlertClicker(QWidget *window)
    {
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this, window] {
            QList<QMessageBox *> up;
            for (QMessageBox *box : window->findChildren<QMessageBox *>())
                if (box->isVisible())
                    up << box;
            mostAtOnce = qMax(mostAtOnce, int(up.size()));
            if (up.isEmpty())
                return;
            ++shown;
            QTest::mouseClick(up.first()->button(button), Qt::LeftButton);
        });
        timer.start();
    }
};

int contactsInFile(const QString &path)
{
    const auto book = openBook(path);
    return book ? int(book->contacts().size()) : -1;
}

} // namespace

// Save As onto a book that another window of the program shows: the user is
// told and may close that window first; refused, nothing is written.
TEST(DocumentCommands, SaveAsOntoABookOpenInAnotherWindowClosesItFirstOrRefuses)
{
    BookEnvironment env;
    Prompts prompts;
    const QString work = writeFixtureBook(env.path(QStringLiteral("仕事用.vrb29")), 18, 3, 1);
    const QString other = writeFixtureBook(env.path(QStringLiteral("Other.vrb29")), 18, 5, 2);
    KTCMMainWindow *open = openWindow(work);
    KTCMMainWindow *saving = openWindow(other);
    ASSERT_TRUE(open && saving);
    auto &documents = vp::DocumentController::shared();
    documents.addDocument(open);
    documents.addDocument(saving);
    const auto cleanup = qScopeGuard([] { closeAllDocumentsDiscardingChanges(); });
    KTCMMainWindow::setSavePathPrompt([&](const QString &) { return work; });
    QWidget *window = saving->mainWindowController()->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    giveSaveShortcuts(window);

    {
        AlertClicker clicker(window);
        clicker.button = QMessageBox::Cancel;
        QTest::keySequence(window, kSaveAs);
        EXPECT_EQ(clicker.shown, 1);
    }
    EXPECT_EQ(documents.documentForPath(work), open);
    EXPECT_EQ(contactsInFile(work), 3);
    EXPECT_EQ(saving->filePath(), QFileInfo(other).absoluteFilePath());

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    {
        AlertClicker clicker(window);
        QTest::keySequence(window, kSaveAs);
        EXPECT_EQ(clicker.shown, 1);
        EXPECT_EQ(clicker.mostAtOnce, 1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(documents.documents().contains(open));
    EXPECT_EQ(documents.documentForPath(work), saving);
    EXPECT_EQ(contactsInFile(work), 5);
    EXPECT_FALSE(saving->isDocumentEdited());
}

// Opening the contact-list print panel from the book menu changes nothing.
TEST(DocumentCommands, OpeningTheListPrintPanelLeavesTheBookUnedited)
{
    BookEnvironment env;
    registerContactListPrinting();
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 4));
    ASSERT_TRUE(doc);
    const auto cleanup = qScopeGuard([] { closeAllDocumentsDiscardingChanges(); });
    QWidget *window = doc->mainWindowController()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    vp::Error e;
    ASSERT_TRUE(doc->save(&e));
    ASSERT_FALSE(doc->isDocumentEdited());
    QAction *print = nullptr;
    for (QMenu *menu : window->findChildren<QMenu *>())
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String("printContactList:"))
                print = a;
    ASSERT_TRUE(print);
    vp::CommandRouter::shared().validateAll();
    ASSERT_TRUE(print->isEnabled());
    print->trigger();
    QCoreApplication::processEvents();
    doc->addressBook()->undoManager()->processEndOfEvent();
    QWidget *panel = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("KTCMPrintPreviewWindow") && w->isVisible())
            panel = w;
    ASSERT_TRUE(panel);
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(doc->addressBook()->undoManager()->canUndo());
    panel->close();
}

// Save of a book migrated from an older release (it has no file of this
// release yet) opens the save panel on the documents folder with the book's
// name alone as the file name, whatever folder the program was started
// from; Return saves it there. With the documents folder missing, the panel
// proposes the nearest folder above it that is there, and saves there.
TEST(DocumentCommands, SaveOfAMigratedBookSavesWhereThePanelProposes)
{
    BookEnvironment env;
    Prompts prompts;
    QTemporaryDir elsewhere;
    const QString startFolder = QDir::currentPath();
    auto restore = qScopeGuard([&] {
        QDir::setCurrent(startFolder);
        closeAllDocumentsDiscardingChanges();
    });
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const QByteArray documents = qgetenv("VARNO_DOCUMENTS");
    auto restoreDocuments = qScopeGuard([&] { qputenv("VARNO_DOCUMENTS", documents); });
    const struct {
        const char *what;
        QString documents; // the documents folder
    } cases[] = {
        {"documents folder there", env.path(QStringLiteral("Documents"))},
        {"documents folder missing", env.path(QStringLiteral("gone/Documents"))},
    };
    ASSERT_TRUE(QDir().mkpath(env.path(QStringLiteral("old"))));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        qputenv("VARNO_DOCUMENTS", c.documents.toUtf8());
        const QString old = writeFixtureBook(env.path(QStringLiteral("old/old.vrb20")), 10, 3);
        KTCMMainWindow *doc = openWindow(old);
        ASSERT_TRUE(doc);
        ASSERT_TRUE(doc->addressBook()->file().path().isEmpty()) << "the book was not migrated";
        QMainWindow *window = doc->windowControllers().first()->window();
        giveSaveShortcuts(window);
        QString shownFolder, shownName;
        QStringList alerts;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                // A failed save's alert is told and closed, so the test goes on.
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    alerts << box->text();
                    box->reject();
                    return;
                }
                auto *panel = qobject_cast<vp::SavePanel *>(w);
                if (!panel || !panel->isVisible() || !shownName.isNull())
                    continue;
                auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                ASSERT_TRUE(name);
                shownFolder = panel->directory().absolutePath();
                shownName = name->text();
                QTest::keyClick(name, Qt::Key_Return);
                return;
            }
        });
        poll.start(10);
        // The documents folder, or the nearest one above it that is there.
        QString proposed = c.documents;
        while (!QFileInfo(proposed).isDir())
            proposed = QFileInfo(proposed).absolutePath();
        QApplication::setActiveWindow(window);
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        poll.stop();
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(shownFolder, proposed);
        EXPECT_EQ(shownName, QStringLiteral("old.vrb29"));
        const QString saved = QDir(proposed).filePath(QStringLiteral("old.vrb29"));
        EXPECT_EQ(doc->addressBook()->file().path(), saved);
        EXPECT_TRUE(QFileInfo::exists(saved));
        EXPECT_FALSE(QFileInfo::exists(QDir(elsewhere.path()).filePath(QStringLiteral("old.vrb29"))));
        EXPECT_FALSE(doc->isDocumentEdited());
        closeAllDocumentsDiscardingChanges();
    }
}
