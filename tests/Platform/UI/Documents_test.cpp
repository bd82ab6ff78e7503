// Documents, window controllers and the document controller: types from an
// information dictionary, routing by extension, opening, held opens with the
// placeholder, change counts from the undo manager, saving and recent files.
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Document.h"
#include "Platform/UI/DocumentController.h"
#include "Platform/UI/SavePanel.h"
#include "Platform/UI/WindowController.h"
#include "Platform/UI/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using vp::Document;
using vp::DocumentController;

namespace {

// A text document: its content is the file's text.
class TextDocument : public Document {
public:
    QString text;
    // Counts constructions over the whole run and is not set back between tests, so a test takes
    // the value beforehand and compares.
    static inline int made = 0;
    TextDocument() { ++made; }
    // Takes the whole file as UTF-8. The result of vp::setError is returned directly, so filling
    // in the error and reporting failure are one step. The text is replaced last, which means a
    // failed read leaves the earlier text as it was.
    bool readFromFile(const QString &path, const QString &, vp::Error *error) override
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadNoPermissionError));
        const QByteArray bytes = f.readAll();
        // A file starting with BROKEN plays the part of content the reader rejects. Code 7 in
        // domain Test is the document's own error, and the failure table below expects it to reach
        // the caller unchanged.
        if (bytes.startsWith("BROKEN"))
            return vp::setError(error, vp::Error(QStringLiteral("Test"), 7, QStringLiteral("broken")));
        text = QString::fromUtf8(bytes);
        return true;
    }
    bool writeToFile(const QString &path, const QString &, SaveOperation, vp::Error *) override
    {
        QFile f(path);
        // WriteOnly truncates, so saving a shorter text leaves no tail of the longer one behind.
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(text.toUtf8());
        return true;
    }
    void makeWindowControllers() override { addWindowController(new vp::WindowController); }
};

// Four entries, each there for a case. The viewer type stands before the editor type so that the
// default type cannot simply be the first. Plain Text has two extensions to show which one is used
// for new files. The third names a class that SetUp does not register, and the last has no name.
QVariantMap infoDictionary()
{
    auto type = [](const QString &name, const QStringList &exts, const QString &cls, const QString &role) {
        return QVariantMap{{QStringLiteral("CFBundleTypeName"), name},
                           {QStringLiteral("CFBundleTypeExtensions"), exts},
                           {QStringLiteral("NSDocumentClass"), cls},
                           {QStringLiteral("CFBundleTypeRole"), role}};
    };
    return {{QStringLiteral("CFBundleDocumentTypes"),
             QVariantList{type(QStringLiteral("Viewer Text"), {QStringLiteral("view")}, QStringLiteral("TextDocument"),
                               QStringLiteral("Viewer")),
                          type(QStringLiteral("Plain Text"), {QStringLiteral("txt"), QStringLiteral("text")},
                               QStringLiteral("TextDocument"), QStringLiteral("Editor")),
                          type(QStringLiteral("Unregistered"), {QStringLiteral("zzz")}, QStringLiteral("NoSuchClass"),
                               QStringLiteral("Editor")),
                          QVariantMap{{QStringLiteral("CFBundleTypeExtensions"), QStringList{QStringLiteral("nameless")}}}}}};
}

// The controller and the user defaults are shared by the process, so each test starts from a fresh
// controller, an empty recent list and the types above.
class Documents : public ::testing::Test {
protected:
    void SetUp() override
    {
        DocumentController::resetShared();
        vp::UserDefaults::standard().removeObjectForKey(QString::fromLatin1(DocumentController::RecentDocumentsKey));
        // The name given here has to equal the NSDocumentClass value in infoDictionary(), since
        // that string links a declared type to the factory.
        DocumentController::registerDocumentClass(QStringLiteral("TextDocument"), [] { return new TextDocument; });
        DocumentController::shared().setDocumentTypes(DocumentController::documentTypesFromInfoDictionary(infoDictionary()));
    }
    void TearDown() override { DocumentController::resetShared(); }
    // The file is closed when f goes out of scope, so its content can be read by the time the
    // caller has the path. An existing file of that name is overwritten.
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    // Opening a FIFO for reading blocks until some process opens it for writing, and nobody does
    // here. An open of this path therefore has to fail before readFromFile is reached, or the test
    // would hang.
    QString fifo(const QString &name)
    {
        const QString path = dir.filePath(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
    QString folder(const QString &name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    // Made anew with each test's fixture and removed with it. That happens after TearDown, so the
    // controller is reset while the files are still there.
    QTemporaryDir dir;
};

} // namespace

TEST_F(Documents, TypesAndRoutingByExtension)
{
    DocumentController &dc = DocumentController::shared();
    // Four entries less the nameless one gives 3. The type with the unregistered class still
    // counts, because a missing class matters when a file is opened.
    EXPECT_EQ(dc.documentTypes().size(), 3); // the entry without a name is skipped
    // Letter case is ignored, and the last suffix alone decides: a.txt.bak is looked up as bak,
    // which no type declares. No match gives an empty string.
    const struct {
        const char *path;
        const char *type;
    } cases[] = {
        {"/x/a.txt", "Plain Text"}, {"/x/a.TXT", "Plain Text"}, {"/x/a.text", "Plain Text"},
        {"/x/a.view", "Viewer Text"}, {"/x/a", ""}, {"/x/a.txt.bak", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dc.typeForPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.type)) << c.path;
    // Viewer Text is declared first but has the Viewer role, so the default is Plain Text, the
    // first type with the Editor role.
    EXPECT_EQ(dc.defaultType(), QStringLiteral("Plain Text"));
    EXPECT_EQ(dc.documentClassForType(QStringLiteral("Plain Text")), QStringLiteral("TextDocument"));
    EXPECT_EQ(dc.extensionForFileType(QStringLiteral("Plain Text")), QStringLiteral("txt"));
    // A type nobody declared comes back unchanged as its own extension.
    EXPECT_EQ(dc.extensionForFileType(QStringLiteral("Undeclared")), QStringLiteral("Undeclared"));
}

TEST_F(Documents, OpenAlreadyOpenErrorsAndRecentList)
{
    DocumentController &dc = DocumentController::shared();
    const QString path = write(QStringLiteral("Letters.txt"), "hello");
    vp::Error error;
    Document *doc = dc.openDocument(path, true, &error);
    ASSERT_NE(doc, nullptr) << error.localizedDescription().toStdString();
    EXPECT_EQ(static_cast<TextDocument *>(doc)->text, QStringLiteral("hello"));
    EXPECT_EQ(doc->displayName(), QStringLiteral("Letters"));
    EXPECT_EQ(doc->fileType(), QStringLiteral("Plain Text"));
    EXPECT_EQ(doc->className(), QStringLiteral("TextDocument"));
    ASSERT_EQ(doc->windowControllers().size(), 1);
    QMainWindow *window = doc->windowControllers().first()->window();
    EXPECT_TRUE(window->isVisible());
    // Qt shows the [*] mark as an asterisk while the window is modified and hides it otherwise, so
    // the raw title keeps it.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Letters[*]"));
    EXPECT_EQ(vp::WindowController::forWindow(window), doc->windowControllers().first());
    EXPECT_EQ(dc.recentDocumentPaths(), QStringList{path});

    bool alreadyOpen = false;
    // The flag is checked straight after the call, so the callback must have run by the time
    // openDocument returns.
    dc.openDocument(path, true, [&](Document *d, bool already, const vp::Error &) {
        EXPECT_EQ(d, doc);
        alreadyOpen = already;
    });
    EXPECT_TRUE(alreadyOpen);
    EXPECT_EQ(dc.documents().size(), 1);

    // Building the table also creates the files, the FIFO and the folder. Only missing.txt is left
    // absent on purpose.
    const struct {
        QString path;
        long code;
    } failures[] = {
        {dir.filePath(QStringLiteral("missing.txt")), vp::FileNoSuchFileError},
        {write(QStringLiteral("noext"), "x"), vp::FileReadUnknownError},
        {write(QStringLiteral("a.zzz"), "x"), vp::FileReadUnknownError}, // class not registered
        {write(QStringLiteral("bad.txt"), "BROKEN"), 7},                  // the reader's own error
        {fifo(QStringLiteral("pipe.txt")), vp::FileReadUnknownError},    // would block the reader
        {folder(QStringLiteral("folder.txt")), vp::FileReadUnknownError},
    };
    for (const auto &f : failures) {
        vp::Error e;
        EXPECT_EQ(dc.openDocument(f.path, true, &e), nullptr) << f.path.toStdString();
        EXPECT_EQ(e.code(), f.code) << f.path.toStdString();
        EXPECT_FALSE(e.localizedDescription().isEmpty());
    }
    // None of the failed opens may leave a document behind, so the one opened above is still
    // alone.
    EXPECT_EQ(dc.documents().size(), 1);

    // The recent list: newest first, no duplicates, bounded, cleared.
    dc.setMaximumRecentDocumentCount(2);
    // With a limit of 2 and Letters.txt already listed, 1.txt gives 1, Letters; 2.txt gives 2, 1
    // and drops Letters; 1.txt again moves to the front, giving 1, 2.
    dc.noteNewRecentDocumentPath(QStringLiteral("/x/1.txt"));
    dc.noteNewRecentDocumentPath(QStringLiteral("/x/2.txt"));
    dc.noteNewRecentDocumentPath(QStringLiteral("/x/1.txt"));
    EXPECT_EQ(dc.recentDocumentPaths(), (QStringList{QStringLiteral("/x/1.txt"), QStringLiteral("/x/2.txt")}));
    dc.clearRecentDocuments();
    EXPECT_TRUE(dc.recentDocumentPaths().isEmpty());

    doc->close();
    EXPECT_TRUE(dc.documents().isEmpty());
}

TEST_F(Documents, HeldOpensGetOnePlaceholderUntilARealDocumentComes)
{
    DocumentController &dc = DocumentController::shared();
    const QString path = write(QStringLiteral("a.txt"), "a");
    dc.setHoldsOpens(true);
    const int madeBefore = TextDocument::made;
    Document *first = nullptr;
    bool called = false;
    // While opens are held the callback still gets a document and no error, but it is a
    // placeholder without windows.
    dc.openDocument(path, true, [&](Document *d, bool already, const vp::Error &e) {
        first = d;
        called = true;
        EXPECT_FALSE(already);
        EXPECT_TRUE(e.isNull());
    });
    ASSERT_TRUE(called);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_TRUE(first->windowControllers().isEmpty());
    EXPECT_EQ(TextDocument::made, madeBefore); // nothing was read
    vp::Error e;
    // A second open during the hold returns null with an empty error. Null alone is thus no sign
    // of failure, and a caller has to look at the error as well.
    EXPECT_EQ(dc.openDocument(path, true, &e), nullptr);
    EXPECT_TRUE(e.isNull());
    EXPECT_EQ(dc.documents(), QList<Document *>{first});

    dc.setHoldsOpens(false);
    // The first real document takes the placeholder's place in the list, so the list holds one
    // entry and not two.
    Document *real = dc.openDocument(path, false, &e);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(dc.documents(), QList<Document *>{real});
}

TEST_F(Documents, ChangeCountFollowsTheUndoManagerAndSaves)
{
    DocumentController &dc = DocumentController::shared();
    vp::Error error;
    Document *doc = dc.makeUntitledDocumentOfType(QStringLiteral("Plain Text"), &error);
    ASSERT_NE(doc, nullptr);
    // Making an untitled document does not list it. It is added here before the next one is made,
    // and that one is then named with a 2.
    dc.addDocument(doc);
    EXPECT_EQ(doc->displayName(), QStringLiteral("名称未設定"));
    Document *second = dc.makeUntitledDocumentOfType(QStringLiteral("Plain Text"), &error);
    EXPECT_EQ(second->displayName(), QStringLiteral("名称未設定 2"));
    // The second document was never added to the controller, so the test deletes it itself.
    delete second;

    auto *text = static_cast<TextDocument *>(doc);
    vp::UndoManager *um = doc->undoManager();
    // A setter that registers its inverse, so undo makes the redo step.
    std::function<void(const QString &)> setText = [&](const QString &value) {
        // The old value must be taken before the assignment, or undo would restore the new text.
        const QString old = text->text;
        // setText is captured by reference because the step calls it again: during an undo that
        // call registers the opposite step, which becomes the redo. The registered steps can run
        // only while this local setText exists.
        um->registerUndo([&setText, old] { setText(old); });
        text->text = value;
    };
    // Closing the group by hand completes one undo step at once, without waiting for the event
    // loop. The change count then goes 1 after the edit, 0 after undo and 1 after redo.
    um->beginUndoGrouping();
    setText(QStringLiteral("one"));
    um->endUndoGrouping();
    EXPECT_EQ(doc->changeCount(), 1);
    EXPECT_TRUE(doc->isDocumentEdited());
    um->undo();
    EXPECT_EQ(doc->changeCount(), 0);
    um->redo();
    EXPECT_EQ(doc->changeCount(), 1);

    // An untitled document cannot save in place; autosave goes to the private folder.
    EXPECT_FALSE(doc->save(&error));
    ASSERT_TRUE(doc->hasUnautosavedChanges());
    const QString autosavePath = doc->autosavedContentsPath();
    // The suffix comes from the document's type, as an untitled document has no file name to take
    // it from.
    EXPECT_TRUE(autosavePath.endsWith(QStringLiteral(".txt"))) << autosavePath.toStdString();
    ASSERT_TRUE(doc->autosave(&error));
    EXPECT_TRUE(QFile::exists(autosavePath));
    EXPECT_FALSE(doc->hasUnautosavedChanges());
    // Autosaving settles just the autosave flag. The document stays edited until it is saved to a
    // file of the user's.
    EXPECT_TRUE(doc->isDocumentEdited());

    const QString path = dir.filePath(QStringLiteral("Saved.txt"));
    // Saving under a path does several things at once: the document takes the path, its edited
    // state is cleared, the autosaved copy is deleted, and the path heads the recent list.
    ASSERT_TRUE(doc->saveAs(path, {}, &error));
    EXPECT_EQ(doc->filePath(), path);
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_FALSE(QFile::exists(autosavePath));
    EXPECT_EQ(dc.recentDocumentPaths().value(0), path);
    EXPECT_EQ(dc.documentForPath(path), doc);

    // This assignment bypasses the undo manager, so the change has to be counted by hand.
    text->text = QStringLiteral("changed");
    doc->updateChangeCount(Document::ChangeDone);
    // Reverting reads back the "one" that saveAs wrote. The undo steps go too, because they belong
    // to the content that was thrown away.
    ASSERT_TRUE(doc->revertToSaved(&error));
    EXPECT_EQ(text->text, QStringLiteral("one"));
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_FALSE(um->canUndo());
}

TEST_F(Documents, ClosingTheLastWindowClosesTheDocument)
{
    DocumentController &dc = DocumentController::shared();
    vp::Error error;
    Document *doc = dc.openDocument(write(QStringLiteral("w.txt"), "w"), true, &error);
    ASSERT_NE(doc, nullptr);
    // A QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching a dead document.
    QPointer<Document> guard(doc);
    QMainWindow *window = doc->windowControllers().first()->window();
    doc->updateChangeCount(Document::ChangeDone);
    EXPECT_TRUE(window->isWindowModified());
    window->close();
    QTest::qWait(0);
    // processEvents alone does not carry out deleteLater requests made at this loop level, so they
    // are sent explicitly. The second pass catches deletions requested while the first pass and
    // processEvents ran.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dc.documents().isEmpty());
    EXPECT_TRUE(guard.isNull());
}

namespace {

// Clicks the button titled `title` of the save question once it is up.
void answerSaveQuestionWith(const QString &title, QStringList *asked)
{
    // Must be called before the code that raises the question, since that code blocks in the box's
    // own event loop, where this timer fires. It queues itself again until the box is up, so use
    // it only where a question is expected. The list has to outlive the answer.
    QTimer::singleShot(0, [title, asked] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QLatin1String("SaveChangesQuestion")) {
            answerSaveQuestionWith(title, asked);
            return;
        }
        *asked << box->text();
        for (QAbstractButton *b : box->buttons())
            if (b->text() == title) {
                b->click();
                return;
            }
    });
}

// The delegate is consulted after the save questions, so a count of 1 means the quit got past them
// and 0 means it was stopped there.
struct QuitRecorder : vp::ApplicationDelegate {
    int asked = 0;
    TerminateReply applicationShouldTerminate() override
    {
        ++asked;
        return TerminateReply::Cancel; // the test's loop goes on
    }
};

} // namespace

// A quit asks about every edited document: キャンセル keeps the program and
// the changes, 保存 writes the file first, 保存しない lets the changes go.
TEST_F(Documents, QuitAsksToSaveEachEditedDocument)
{
    DocumentController &dc = DocumentController::shared();
    auto *edited = static_cast<TextDocument *>(dc.openDocument(write(QStringLiteral("a.txt"), "old"), true, nullptr));
    auto *clean = static_cast<TextDocument *>(dc.openDocument(write(QStringLiteral("b.txt"), "b"), true, nullptr));
    ASSERT_TRUE(edited && clean);
    edited->text = QStringLiteral("new");
    edited->updateChangeCount(Document::ChangeDone);

    QuitRecorder delegate;
    auto *app = vp::Application::instance();
    app->setDelegate(&delegate);
    // The order matters. The first two answers leave the document edited, so the next round has
    // something to ask about. 保存 comes last and leaves nothing edited for the check after the
    // loop.
    struct Answer {
        const char *button;
        bool quitGoesOn;
        QByteArray fileAfter;
        bool editedAfter;
    } const answers[] = {
        {"キャンセル", false, "old", true},
        {"保存しない", true, "old", true},
        {"保存", true, "new", false},
    };
    for (const Answer &a : answers) {
        QStringList asked;
        delegate.asked = 0;
        answerSaveQuestionWith(QString::fromUtf8(a.button), &asked);
        app->terminate();
        // Only the edited document is asked about, by its name.
        EXPECT_EQ(asked, QStringList{QStringLiteral("“a”への変更を保存しますか？")}) << a.button;
        EXPECT_EQ(delegate.asked, a.quitGoesOn ? 1 : 0) << a.button;
        // Read from disk, not from the document, to show whether the answer really wrote the file:
        // "old" after the first two, "new" after 保存.
        QFile f(edited->filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), a.fileAfter) << a.button;
        EXPECT_EQ(edited->isDocumentEdited(), a.editedAfter) << a.button;
    }
    // Nothing edited: no question at all.
    delegate.asked = 0;
    app->terminate();
    EXPECT_EQ(delegate.asked, 1);
    // The delegate is a local object, so the application must let go of it before the test
    // returns.
    app->setDelegate(nullptr);
}

// A save panel refuses a folder that takes no new files and stays open.
TEST_F(Documents, SavePanelRefusesAFolderTheValidatorRejects)
{
    // The validator is static and applies to every save panel, so it is taken off again at the end
    // of the test.
    vp::SavePanel::setValidator([](const QString &path, vp::Error *error) {
        if (path.contains(QLatin1String("locked")))
            return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteNoPermissionError,
                                                 QStringLiteral("書き込めません")));
        return true;
    });
    QDir(dir.path()).mkpath(QStringLiteral("locked"));
    vp::SavePanel panel;
    QStringList refusals;
    // exec() blocks until the panel closes, so the user's part is queued beforehand and runs
    // inside the panel's loop.
    QTimer::singleShot(0, [&] {
        panel.selectFile(dir.filePath(QStringLiteral("locked/x.txt")));
        // Queued before accept(), because the refusal box holds that call until it is dismissed.
        // This timer fires in the box's loop, notes its text and closes it.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                refusals << box->text();
                box->accept();
            }
        });
        panel.accept();
        EXPECT_TRUE(panel.isVisible());
        // The same panel then takes a path outside the locked folder, which ends exec() with
        // Accepted.
        panel.selectFile(dir.filePath(QStringLiteral("x.txt")));
        panel.accept();
    });
    EXPECT_EQ(panel.exec(), QDialog::Accepted);
    EXPECT_EQ(refusals, QStringList{QStringLiteral("書き込めません")});
    vp::SavePanel::setValidator({});
}
