// A design window as the program opens it, used with real keys and clicks
// and checked against the file saved and read back: closing an edited design
// asks first; the text being edited on the canvas keeps its editing keys; an
// empty new text leaves nothing behind in the format bar; a design that
// cannot be opened says why; the bottom bar warns once its only address
// book has closed.
#include "BookDesignShell.h"

#include "Classes/Common/KTDocumentControllerTemplates.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowController.h"
#include "Classes/ContactManager/ContactList/KTCMContactListPane.h"
#include "Classes/ContactManager/ContactList/KTCMDetailListViewController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Inspector/KTDEFormatViewController.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Classes/DesignEditor/Window/KTDEBottomBar.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"
#include "Classes/Migration/KTMigrationUtilities.h"
#include "Classes/Util/KTPanel.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/UndoManager.h"

#include <QAbstractSpinBox>
#include <QAbstractButton>
#include <QToolButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs `act` on the next application-modal window once it is up.
void whenModal(std::function<void(QWidget *)> act, int tries = 6000)
{
    QTimer::singleShot(10, [act, tries] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            act(w);
            return;
        }
        if (tries > 0)
            whenModal(act, tries - 1);
    });
}

// The titles of a box's buttons, left to right as added.
QStringList buttonTitles(QWidget *box)
{
    QStringList titles;
    if (auto *m = qobject_cast<QMessageBox *>(box))
        for (QAbstractButton *b : m->buttons())
            titles << b->text();
    return titles;
}

// Clicks the box's button of that title (closes the box when it has none).
void clickButton(QWidget *box, const QString &title)
{
    if (auto *m = qobject_cast<QMessageBox *>(box))
        for (QAbstractButton *b : m->buttons())
            if (b->text() == title) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
    ADD_FAILURE() << "no button " << title.toStdString();
    if (auto *d = qobject_cast<QDialog *>(box))
        d->reject();
}

QStringList textsOf(KTDEDocument &design)
{
    QStringList texts;
    for (const KTDEObjectRef &g : design.graphics())
        if (auto *t = dynamic_cast<KTDETextArea *>(g.get()))
            texts << (t->contents() ? t->contents()->string() : QString());
    texts.sort();
    return texts;
}

// The texts of the design file as a new open reads them.
QStringList textsInFile(const QString &path)
{
    KTDEDesignDocument reread;
    vp::Error error;
    if (!reread.readFromFile(path, vp::DocumentController::shared().typeForPath(path), &error)) {
        ADD_FAILURE() << error.localizedDescription().toStdString();
        return {QStringLiteral("(unreadable)")};
    }
    return textsOf(reread.design());
}

// Keys and text go to the widget that has the focus, as a user's do.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

void type(const char *ascii)
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClicks(focus, QString::fromLatin1(ascii));
}

// Japanese text arrives from the input method.
void commit(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(focus, &e);
}

class DesignWindowUse : public shell_test::BookDesignShellTest {
protected:
    void SetUp() override
    {
        // The program's own alerts are read and answered with their first button.
        KTPanel::setModalRunner([this](QMessageBox &box) -> QAbstractButton * {
            alerts << box.text() + QLatin1Char('|') + box.informativeText();
            for (QAbstractButton *b : box.buttons())
                if (b->property(KTPanel::ResponseProperty).value<long>() == KTPanelFirstButtonReturn)
                    return b;
            return nullptr;
        });
    }
    void TearDown() override
    {
        KTPanel::setModalRunner({});
        BookDesignShellTest::TearDown();
    }

    QString blankDesignCopy(const QString &fileName)
    {
        const QString path = folder.filePath(fileName);
        EXPECT_TRUE(QFile::copy(KTDocumentControllerTemplates::blankTemplateDirectory() +
                                    QStringLiteral("/BlankDesign.vrd29"),
                                path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }
    // A new book of contacts (last name, organization or none), saved under
    // fileName and opened in its window.
    KTCMMainWindow *openBook(const QString &fileName, const QList<QPair<QString, QString>> &people)
    {
        const QString path = folder.filePath(fileName);
        vp::Error error;
        {
            KTCMAddressBook made;
            made.makeEmpty();
            made.setupAfterLoad();
            for (const auto &[last, organization] : people) {
                ContactXMLItem *c = made.addRecord();
                c->setValueForKey(last, QStringLiteral("lastName"));
                if (!organization.isEmpty())
                    c->setValueForKey(organization, QStringLiteral("organizationName"));
            }
            EXPECT_TRUE(made.save(KTCMAddressBook::SaveOperation::SaveAs, path, &error))
                << error.localizedDescription().toStdString();
        }
        auto *book = qobject_cast<KTCMMainWindow *>(controller->openDocument(path, true, &error));
        EXPECT_TRUE(book) << error.localizedDescription().toStdString();
        // The contacts come after the window, from the event loop.
        vp::ManagedObjectContext *context = book ? book->addressBook()->managedObjectContext() : nullptr;
        while (context && context->isLoadingDeferredObjectsInBackground())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        return book;
    }
    // The design file opened in its window, the window in front.
    KTDEDesignWindowController *openDesign(const QString &path)
    {
        vp::Error error;
        vp::Document *doc = controller->openDocument(path, true, &error);
        EXPECT_TRUE(doc) << error.localizedDescription().toStdString();
        auto *window = doc ? qobject_cast<KTDEDesignWindowController *>(doc->windowControllers().value(0)) : nullptr;
        if (window)
            front(window->window());
        return window;
    }
    static void front(QMainWindow *window)
    {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }
    // A new text from デザイン ▸ 追加 ▸ テキスト; the canvas edits it.
    static KTDETextArea *newText(QMainWindow *window)
    {
        QAction *add = shell_test::menuAction(window->menuBar(), QStringLiteral("デザイン"), QStringLiteral("追加"));
        if (!add || !add->menu()) {
            ADD_FAILURE() << "no デザイン ▸ 追加";
            return nullptr;
        }
        vp::CommandRouter::shared().validateMenu(add->menu());
        for (QAction *a : add->menu()->actions())
            if (a->text() == QStringLiteral("テキスト") && a->isEnabled())
                a->trigger();
        QCoreApplication::processEvents();
        auto *canvas = window->findChild<KTDEDesignView *>();
        return canvas ? dynamic_cast<KTDETextArea *>(canvas->editing().editingGraphic()) : nullptr;
    }
    static QString text(const KTDETextArea *item)
    {
        return item && item->contents() ? item->contents()->string() : QStringLiteral("(none)");
    }

    QTemporaryDir folder;
    QStringList alerts;
};

} // namespace

// ファイル ▸ 閉じる and the window's close button ask what the quit asks;
// キャンセル, a cancelled save panel and a failed save keep the window open.
TEST_F(DesignWindowUse, ClosingAnEditedDesignAsksToSaveItFirst)
{
    const QString cancel = vp::localizedString(QStringLiteral("Cancel"));
    struct Case {
        const char *what;
        const char *file; // .vrd28: an older file, which opens untitled
        bool fromTheMenu;
        QStringList answers; // the question's button, then the save panel's (cancelled) or failure's
        bool closes;
        bool fileHasTheText;
        bool saveFails = false;
    } const cases[] = {
        {"キャンセル keeps the window and its edit", "a.vrd29", true, {cancel}, false, false},
        {"保存しない closes and the file stays as it was", "b.vrd29", false, {QStringLiteral("保存しない")}, true, false},
        {"保存 saves, then closes", "c.vrd29", true, {QStringLiteral("保存")}, true, true},
        {"保存 of an untitled design whose save panel is cancelled stays", "d.vrd28", false,
         {QStringLiteral("保存"), QString()}, false, false},
        {"保存 that fails keeps the window open", "e.vrd29", true, {QStringLiteral("保存"), QStringLiteral("OK")}, false,
         false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        const QString path = blankDesignCopy(QString::fromLatin1(c.file));
        KTDEDesignWindowController *controllerOfWindow = openDesign(path);
        ASSERT_TRUE(controllerOfWindow);
        QPointer<QMainWindow> window = controllerOfWindow->window();
        QPointer<vp::Document> doc = controllerOfWindow->document();
        const QString name = doc->displayName();
        ASSERT_TRUE(newText(window));
        type("hello");
        QCoreApplication::processEvents();
        ASSERT_TRUE(doc->isDocumentEdited());
        if (c.saveFails) {
            // A folder where the file was: the save cannot replace it.
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/in-the-way")));
        }

        QString asked;
        QStringList buttons;
        QStringList answers = c.answers;
        std::function<void(QWidget *)> answer = [&](QWidget *box) {
            const QString next = answers.takeFirst();
            if (asked.isEmpty()) {
                asked = qobject_cast<QMessageBox *>(box) ? qobject_cast<QMessageBox *>(box)->text() : QString();
                buttons = buttonTitles(box);
            }
            if (auto *panel = qobject_cast<QFileDialog *>(box))
                panel->reject();
            else
                clickButton(box, next);
            if (!answers.isEmpty())
                whenModal(answer);
        };
        whenModal(answer);
        if (c.fromTheMenu) {
            QAction *close = shell_test::menuAction(window->menuBar(), QStringLiteral("ファイル"), QStringLiteral("閉じる"));
            ASSERT_TRUE(close && close->isEnabled());
            close->trigger();
        } else {
            window->close();
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        EXPECT_TRUE(answers.isEmpty()) << "not every expected box came up";
        EXPECT_EQ(asked, vp::localizedString(QStringLiteral("Save Changes Question")).replace(QStringLiteral("%@"), name));
        buttons.sort();
        QStringList offered{QStringLiteral("保存"), QStringLiteral("保存しない"), cancel};
        offered.sort();
        EXPECT_EQ(buttons, offered);
        EXPECT_EQ(window.isNull() || !window->isVisible(), c.closes);
        EXPECT_EQ(doc.isNull() || doc->isClosed(), c.closes);
        if (!c.closes) {
            // Nothing was lost: the design still holds the text and counts as edited.
            ASSERT_TRUE(doc);
            EXPECT_TRUE(doc->isDocumentEdited());
            EXPECT_TRUE(textsOf(static_cast<KTDEDesignDocument *>(doc.data())->design()).contains(QStringLiteral("hello")));
        }
        if (c.saveFails) {
            QDir(path).removeRecursively();
        } else if (!QString::fromLatin1(c.file).endsWith(QLatin1String(".vrd28"))) {
            EXPECT_EQ(textsInFile(path), c.fileHasTheText ? QStringList{QStringLiteral("hello")} : QStringList{});
        }
        TearDown();
        SetUp();
    }
}

// While a text is edited, the standard editing keys and gestures act on its
// characters, never on the design's items; the saved file has what the
// window showed.
TEST_F(DesignWindowUse, TheTextBeingEditedKeepsItsEditingKeys)
{
    const QString path = blankDesignCopy(QStringLiteral("keys.vrd29"));
    KTDEDesignWindowController *w = openDesign(path);
    ASSERT_TRUE(w);
    auto *canvas = w->canvas();
    KTDEDocument &design = *w->designDocument();
    const qsizetype itemsBefore = design.graphics().size();

    // Clicks in the editor, in its own coordinates: at the caret, or at the
    // left end of the caret's line.
    auto caretPoint = [canvas](bool lineStart) {
        KTDETextAreaInPlaceEditor *editor = canvas->editing().textEditor();
        QWidget *view = canvas->editing().editorView();
        const double scale = view->width() / editor->frame().width();
        const QRectF caret = editor->drawing().caretRect();
        return QPoint(lineStart ? 1 : int(caret.center().x() * scale) + 2, int(caret.center().y() * scale));
    };
    struct Row {
        const char *what;
        std::function<void()> act;
        const char *expected; // UTF-8
    } const rows[] = {
        {"Ctrl+A selects the characters; Ctrl+C and Ctrl+V copy them inside the text",
         [] {
             type("abc");
             press(Qt::Key_A, Qt::ControlModifier);
             press(Qt::Key_C, Qt::ControlModifier);
             press(Qt::Key_Right);
             press(Qt::Key_V, Qt::ControlModifier);
         },
         "abcabc"},
        {"Shift+Left selects, Ctrl+X cuts, Home then Ctrl+V pastes at the start",
         [] {
             type("abcd");
             press(Qt::Key_Left, Qt::ShiftModifier);
             press(Qt::Key_Left, Qt::ShiftModifier);
             press(Qt::Key_X, Qt::ControlModifier);
             press(Qt::Key_Home);
             press(Qt::Key_V, Qt::ControlModifier);
         },
         "cdab"},
        {"Home and End go to the ends of the line",
         [] {
             type("bc");
             press(Qt::Key_Home);
             type("a");
             press(Qt::Key_End);
             type("d");
         },
         "abcd"},
        {"Shift+Home selects back to the start of the second line",
         [] {
             type("abc");
             press(Qt::Key_Return);
             type("def");
             press(Qt::Key_Home, Qt::ShiftModifier);
             type("x");
         },
         "abc\nx"},
        {"Up keeps the column",
         [] {
             type("abc");
             press(Qt::Key_Return);
             type("de");
             press(Qt::Key_Up);
             type("X");
         },
         "abXc\nde"},
        {"Ctrl+Left and Ctrl+Right move by words",
         [] {
             type("abc def");
             press(Qt::Key_Left, Qt::ControlModifier);
             type("X");
             press(Qt::Key_Left, Qt::ControlModifier);
             press(Qt::Key_Left, Qt::ControlModifier);
             press(Qt::Key_Right, Qt::ControlModifier);
             type("Y");
         },
         "abcY Xdef"},
        {"Ctrl+Left stops where kanji turn into kana",
         [] {
             commit(QStringLiteral("山田はなこ"));
             press(Qt::Key_Left, Qt::ControlModifier);
             type("X");
         },
         "山田Xはなこ"},
        {"Ctrl+Z takes back the whole run of typing, as the menu names it, and the text stays edited",
         [] {
             type("UVW");
             QCoreApplication::processEvents();
             press(Qt::Key_Z, Qt::ControlModifier);
             type("Z");
         },
         "Z"},
        {"A run of typing ends where the caret moves away: Ctrl+Z takes back only the last one",
         [] {
             type("ab");
             press(Qt::Key_Backspace);
             type("c");
             press(Qt::Key_Home);
             type("X");
             press(Qt::Key_Z, Qt::ControlModifier);
         },
         "ac"},
        {"Delete and Backspace remove characters, not the item",
         [] {
             type("abcd");
             press(Qt::Key_Home);
             press(Qt::Key_Delete);
             press(Qt::Key_End);
             press(Qt::Key_Backspace);
         },
         "bc"},
        {"a double-click selects the word",
         [&] {
             type("abc def");
             QWidget *view = canvas->editing().editorView();
             ASSERT_TRUE(view);
             QTest::mouseDClick(view, Qt::LeftButton, {}, caretPoint(false));
             type("X");
         },
         "abc X"},
        {"a drag selects the characters it passes",
         [&] {
             type("abc def");
             QWidget *view = canvas->editing().editorView();
             ASSERT_TRUE(view);
             const QPoint end = caretPoint(false), start = caretPoint(true);
             QTest::mousePress(view, Qt::LeftButton, {}, start);
             QTest::mouseMove(view, (start + end) / 2);
             QTest::mouseMove(view, end);
             QTest::mouseRelease(view, Qt::LeftButton, {}, end);
             type("Y");
         },
         "Y"},
    };
    QStringList expected;
    qsizetype added = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        KTDETextArea *item = newText(w->window());
        ASSERT_TRUE(item);
        ++added;
        row.act();
        QCoreApplication::processEvents();
        EXPECT_EQ(canvas->editing().editingGraphic(), item) << "the editing ended";
        EXPECT_EQ(design.graphics().size(), itemsBefore + added) << "items were added or removed";
        EXPECT_EQ(text(item).toStdString(), row.expected);
        // Escape ends the editing and leaves the text selected.
        press(Qt::Key_Escape);
        EXPECT_EQ(canvas->editing().editingGraphic(), nullptr);
        EXPECT_EQ(canvas->designItemController()->selectedGraphics(), QList<KTDEObject *>{item});
        expected << QString::fromUtf8(row.expected);
    }
    // Saved with Ctrl+S, the file has what the window shows.
    press(Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->document()->isDocumentEdited());
    expected.sort();
    EXPECT_EQ(textsOf(design), expected);
    EXPECT_EQ(textsInFile(path), expected);
}

// A new text left empty goes when a click ends its editing, and the format
// bar stops offering its size: typed there, nothing happens to the design.
TEST_F(DesignWindowUse, AnEmptyNewTextLeavesNothingInTheFormatBar)
{
    const QString path = blankDesignCopy(QStringLiteral("empty.vrd29"));
    KTDEDesignWindowController *w = openDesign(path);
    ASSERT_TRUE(w);
    KTDEDesignView *canvas = w->canvas();
    KTDEDocument &design = *w->designDocument();
    const qsizetype itemsBefore = design.graphics().size();
    QLineEdit *width = w->settingsArea().formatViewController()->itemWidthField();
    ASSERT_TRUE(newText(w->window()));
    EXPECT_TRUE(width->isEnabled());

    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(3, 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(canvas->editing().editingGraphic(), nullptr);
    EXPECT_EQ(design.graphics().size(), itemsBefore);
    EXPECT_TRUE(canvas->designItemController()->selectedGraphics().isEmpty());
    EXPECT_FALSE(width->isEnabled());
    EXPECT_TRUE(w->settingsArea().formatViewController()->items().isEmpty());

    const QString undoBefore = design.undoManager()->undoActionName();
    width->setFocus();
    QTest::keyClicks(width, QStringLiteral("50"));
    QTest::keyClick(width, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(design.undoManager()->undoActionName(), undoBefore);
    EXPECT_EQ(design.graphics().size(), itemsBefore);
}

// A design file that cannot be opened opens no window and says why in a
// Japanese alert, once.
TEST_F(DesignWindowUse, ADesignThatCannotBeOpenedSaysWhy)
{
    const QString invalid = vp::localizedString(QStringLiteral("File Counld't Open: File format was invalid."));
    const QString newer = vp::localizedString(QStringLiteral("file version was newer than current version"));
    struct Case {
        const char *what;
        std::function<void(const QString &path)> damage;
        QString alert;
    } const cases[] = {
        {"cut off half-way",
         [](const QString &path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         invalid},
        {"empty", [](const QString &path) { QFile(path).resize(0); }, invalid},
        {"not a design at all",
         [](const QString &path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(4096, 'x'));
         },
         invalid},
        {"saved by a newer release",
         [](const QString &path) {
             ASSERT_TRUE(MigrationUtilities::setMetadataForKeyInStoreWithPath(99, QStringLiteral("Version"), path, nullptr));
         },
         newer},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        const QString path = blankDesignCopy(QStringLiteral("broken%1.vrd29").arg(++n));
        c.damage(path);
        const qsizetype documentsBefore = controller->documents().size();
        vp::Error error;
        vp::Document *doc = controller->openDocument(path, true, &error);
        QCoreApplication::processEvents();
        EXPECT_EQ(doc, nullptr);
        EXPECT_FALSE(error.isNull());
        EXPECT_EQ(controller->documents().size(), documentsBefore);
        ASSERT_EQ(alerts.size(), 1) << alerts.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(alerts.first().startsWith(c.alert + QLatin1Char('|'))) << alerts.first().toStdString();
    }
}

// The bottom bar of a design offers the open address books; when the only
// one closes it shows the "No Contacts" warning, no empty entry.
TEST_F(DesignWindowUse, ClosingTheOnlyAddressBookLeavesTheWarningInTheBottomBar)
{
    KTCMMainWindow *book = openBook(QStringLiteral("家族.vrb29"), {{QStringLiteral("山田"), QString()}});
    ASSERT_TRUE(book);
    QCoreApplication::processEvents();
    KTDEDesignWindowController *w = openDesign(blankDesignCopy(QStringLiteral("bar.vrd29")));
    ASSERT_TRUE(w);
    QMainWindow *bookWindow = book->mainWindowController()->window();
    front(bookWindow);
    using T = KTDEBottomBar;
    KTDEBottomBar *bar = w->bottomBar();
    ASSERT_EQ(bar->popUpTags().count(T::OpenBookTag), 1);
    EXPECT_EQ(bar->addressBookPopUp()->currentText(), QStringLiteral("家族"));

    bookWindow->close();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    front(w->window());
    EXPECT_EQ(bar->popUpTags().count(T::OpenBookTag), 0);
    EXPECT_EQ(bar->popUpTags().value(0), T::WarningTag);
    EXPECT_EQ(bar->addressBookPopUp()->currentText(), vp::localizedString(QStringLiteral("No Contacts")));
    QComboBox *popUp = bar->addressBookPopUp();
    for (int i = 0; i < popUp->count(); ++i)
        if (popUp->itemData(i, Qt::AccessibleDescriptionRole).toString() != QLatin1String("separator")) {
            EXPECT_FALSE(popUp->itemText(i).isEmpty()) << i;
        }
}

// The book's list, its card and the design show one contact: each one the
// bottom bar's next arrow steps to, a member of a closed company included.
TEST_F(DesignWindowUse, TheDesignShowsTheContactTheBooksListHighlights)
{
    KTCMMainWindow *book = openBook(QStringLiteral("仕事.vrb29"), {{QStringLiteral("丸野"), QStringLiteral("岡谷電機産業")},
                                                               {QStringLiteral("前田"), QStringLiteral("岡谷電機産業")},
                                                               {QStringLiteral("山田"), QString()}});
    ASSERT_TRUE(book);
    QMainWindow *bookWindow = book->mainWindowController()->window();
    front(bookWindow);
    QAction *organize = shell_test::menuAction(bookWindow->menuBar(), QStringLiteral("表示"), QStringLiteral("組織ごとに表示"));
    ASSERT_TRUE(organize);
    organize->trigger();
    QCoreApplication::processEvents();
    auto *pane = bookWindow->findChild<KTCMContactListPane *>();
    ASSERT_TRUE(pane);
    if (!pane->isCardPanelActive()) {
        QAction *card = shell_test::menuAction(bookWindow->menuBar(), QStringLiteral("表示"), QStringLiteral("カードを表示"));
        ASSERT_TRUE(card);
        card->trigger();
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(pane->isCardPanelActive());
    KTCMDetailListViewController *list = pane->detailListController();
    // Nothing chosen: the list takes its first contact, the first member of
    // the closed company.
    book->addressBook()->setSelectedContacts({});
    list->reload();
    QCoreApplication::processEvents();

    KTDEDesignWindowController *w = openDesign(blankDesignCopy(QStringLiteral("card.vrd29")));
    ASSERT_TRUE(w);
    // The list fills its rows in steps from the event loop: all in first.
    QTRY_COMPARE_WITH_TIMEOUT(pane->contactsInDisplayOrder().size(), qsizetype(3), 10000);
    const auto lastNames = [](const QList<ContactXMLItem *> &contacts) {
        QStringList names;
        for (ContactXMLItem *c : contacts)
            names << c->valueForKey(QStringLiteral("lastName")).toString();
        return names;
    };
    // Each click of the next arrow shows one contact in all three places;
    // the first opens the company and takes its first member.
    QStringList seen;
    for (int step = 0; step < 3; ++step) {
        QTest::mouseClick(w->bottomBar()->moveButton(2), Qt::LeftButton);
        QCoreApplication::processEvents();
        const QStringList highlighted = lastNames(list->selectedContacts());
        ASSERT_EQ(highlighted.size(), 1) << step;
        EXPECT_EQ(lastNames(book->addressBook()->selectedContacts()), highlighted) << step;
        ContactXMLItem *shown = w->binding().currentContact();
        ASSERT_TRUE(shown) << step;
        EXPECT_EQ(lastNames({shown}), highlighted) << step;
        seen << highlighted;
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("丸野"), QStringLiteral("前田"), QStringLiteral("山田")}));
}

// The format bar's number fields: Return and Tab commit (Tab going on to the
// next field), Escape gives back the item's value, and a click on another
// item commits what was typed to the item it was typed for.
TEST_F(DesignWindowUse, TheFormatBarsFieldsCommitToTheItemTheyWereTypedFor)
{
    const QString path = blankDesignCopy(QStringLiteral("bar-fields.vrd29"));
    KTDEDesignWindowController *w = openDesign(path);
    ASSERT_TRUE(w);
    KTDEDesignView *canvas = w->canvas();
    KTDEFormatViewController *bar = w->settingsArea().formatViewController();
    QLineEdit *posX = bar->itemPosXField(), *posY = bar->itemPosYField();
    const QString moved = vp::localizedString(QStringLiteral("Move"), QStringLiteral("UndoStrings"));
    auto typeInto = [](QLineEdit *field, const char *typed) {
        QTest::mouseClick(field, Qt::LeftButton);
        press(Qt::Key_A, Qt::ControlModifier);
        type(typed);
    };
    auto mm = [](KTDETextArea *item, KTDEMMField field) { return item->valueInMM(field); };

    KTDETextArea *first = newText(w->window());
    ASSERT_TRUE(first);
    type("first");
    press(Qt::Key_Escape);
    typeInto(posX, "10");
    press(Qt::Key_Return);
    EXPECT_NEAR(mm(first, KTDEMMField::XPosition), 10, 0.05);
    EXPECT_EQ(w->designDocument()->undoManager()->undoActionName(), moved);
    typeInto(posY, "20");
    press(Qt::Key_Tab);
    EXPECT_NEAR(mm(first, KTDEMMField::YPosition), 20, 0.05);
    EXPECT_EQ(QApplication::focusWidget(), bar->itemAngleField());
    // Escape: the typed value goes, the item's comes back.
    typeInto(posX, "55");
    press(Qt::Key_Escape);
    EXPECT_EQ(posX->text(), QStringLiteral("10"));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(3, 3));
    QCoreApplication::processEvents();
    EXPECT_NEAR(mm(first, KTDEMMField::XPosition), 10, 0.05);

    KTDETextArea *second = newText(w->window());
    ASSERT_TRUE(second);
    type("second");
    press(Qt::Key_Escape);
    typeInto(posX, "70");
    press(Qt::Key_Return);
    // Typed for the second, then a click on the first.
    typeInto(posY, "40");
    const QPoint onFirst = canvas->itemHost().widgetRectForSheetRect(first->bounds()).center().toPoint();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, onFirst);
    QCoreApplication::processEvents();
    EXPECT_EQ(canvas->designItemController()->selectedGraphics(), QList<KTDEObject *>{first});
    EXPECT_NEAR(mm(second, KTDEMMField::YPosition), 40, 0.05);
    EXPECT_NEAR(mm(first, KTDEMMField::YPosition), 20, 0.05);
    EXPECT_EQ(posY->text(), QStringLiteral("20"));

    // Saved with Ctrl+S and read back, the items stand where the window showed them.
    canvas->setFocus();
    press(Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    KTDEDesignDocument reread;
    vp::Error error;
    ASSERT_TRUE(reread.readFromFile(path, controller->typeForPath(path), &error));
    int found = 0;
    for (const KTDEObjectRef &g : reread.design().graphics()) {
        auto *t = dynamic_cast<KTDETextArea *>(g.get());
        KTDETextArea *shown = !t ? nullptr : text(t) == QLatin1String("first") ? first : text(t) == QLatin1String("second") ? second : nullptr;
        if (!shown)
            continue;
        ++found;
        for (KTDEMMField f : {KTDEMMField::XPosition, KTDEMMField::YPosition, KTDEMMField::Width, KTDEMMField::Height})
            EXPECT_NEAR(mm(t, f), mm(shown, f), 0.05) << text(t).toStdString();
    }
    EXPECT_EQ(found, 2);
}

// Ctrl+S keeps the undo history and the selection, as the book keeps its
// history across a save: Ctrl+Z then takes the last step back.
TEST_F(DesignWindowUse, ASaveKeepsTheUndoHistoryAndTheSelection)
{
    const QString path = blankDesignCopy(QStringLiteral("save-undo.vrd29"));
    KTDEDesignWindowController *w = openDesign(path);
    ASSERT_TRUE(w);
    KTDEDesignView *canvas = w->canvas();
    KTDEDocument &design = *w->designDocument();
    const qsizetype itemsBefore = design.graphics().size();
    KTDETextArea *item = newText(w->window());
    ASSERT_TRUE(item);
    type("kept");
    press(Qt::Key_Escape);
    ASSERT_EQ(canvas->designItemController()->selectedGraphics(), QList<KTDEObject *>{item});
    const QString step = design.undoManager()->undoActionName();
    press(Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->document()->isDocumentEdited());
    EXPECT_EQ(canvas->designItemController()->selectedGraphics(), QList<KTDEObject *>{item});
    ASSERT_TRUE(design.undoManager()->canUndo()) << "the save emptied the undo history";
    EXPECT_EQ(design.undoManager()->undoActionName(), step) << "the save named a step of its own";
    canvas->setFocus();
    for (int i = 0; i < 4 && design.graphics().size() > itemsBefore; ++i) {
        press(Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(design.graphics().size(), itemsBefore) << "Ctrl+Z took the new text back";
    EXPECT_TRUE(w->document()->isDocumentEdited());
}

// Clicks on an inspector's arrows, then Ctrl+Z: the key takes back what
// 編集 ▸ 取り消す takes back, and a run of clicks on one stepper is one step.
TEST_F(DesignWindowUse, CtrlZAfterAnInspectorsArrowsTakesBackTheRunAsTheMenuNamesIt)
{
    const QString path = blankDesignCopy(QStringLiteral("stepper-undo.vrd29"));
    KTDEDesignWindowController *w = openDesign(path);
    ASSERT_TRUE(w);
    KTDETextArea *item = newText(w->window());
    ASSERT_TRUE(item);
    type("step");
    press(Qt::Key_Escape);
    QCoreApplication::processEvents();
    auto shownStepper = [&](const QString &name) -> QAbstractSpinBox * {
        for (auto *box : w->window()->findChildren<QAbstractSpinBox *>(name))
            if (box->isVisible())
                return box;
        return nullptr;
    };
    QAbstractSpinBox *width = shownStepper(QStringLiteral("itemWidthStepper"));
    QAbstractSpinBox *posX = shownStepper(QStringLiteral("itemPosXStepper"));
    ASSERT_TRUE(width && posX) << "no arrows shown for the selected text";
    auto clickUp = [](QAbstractSpinBox *stepper, int times) {
        for (int i = 0; i < times; ++i) {
            QTest::mouseClick(stepper, Qt::LeftButton, {}, QPoint(stepper->width() / 2, stepper->height() / 4));
            QCoreApplication::processEvents();
        }
    };
    vp::UndoManager *um = w->designDocument()->undoManager();
    // The item of 編集 whose title ends so, as the menu shows it.
    auto editItem = [&](const QString &ending) -> QAction * {
        for (QAction *top : w->window()->menuBar()->actions())
            if (top->text() == QStringLiteral("編集") && top->menu()) {
                vp::CommandRouter::shared().validateMenu(top->menu());
                for (QAction *a : top->menu()->actions())
                    if (a->text().endsWith(ending))
                        return a;
            }
        return nullptr;
    };
    auto undoTitle = [&] {
        QAction *undo = editItem(QStringLiteral("取り消す"));
        return undo ? undo->text() : QString();
    };
    const QString stepsBefore = um->undoActionName();
    const double before = item->bounds().width();
    clickUp(width, 3);
    const double stepped = item->bounds().width();
    ASSERT_GT(stepped, before);
    EXPECT_EQ(undoTitle(), QStringLiteral("「サイズの変更」を取り消す"));
    press(Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(item->bounds().width(), before) << "one Ctrl+Z did not take back the three clicks";
    EXPECT_EQ(um->undoActionName(), stepsBefore);
    QAction *redo = editItem(QStringLiteral("をやり直す"));
    ASSERT_TRUE(redo);
    redo->trigger();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(item->bounds().width(), stepped) << "the redo did not give back the run's last value";

    // Another stepper starts a run of its own: Ctrl+Z takes back its clicks
    // and leaves the width the first run set.
    const double x = item->bounds().x();
    clickUp(posX, 2);
    ASSERT_NE(item->bounds().x(), x);
    EXPECT_EQ(undoTitle(), QStringLiteral("「移動」を取り消す"));
    press(Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(item->bounds().x(), x);
    EXPECT_DOUBLE_EQ(item->bounds().width(), stepped);

    // A save ends a run: the click after it is a step of its own and marks
    // the design edited again.
    clickUp(width, 1);
    press(Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_FALSE(w->document()->isDocumentEdited());
    const double saved = item->bounds().width();
    clickUp(width, 1);
    EXPECT_TRUE(w->document()->isDocumentEdited()) << "a click after the save left the design unedited";
    press(Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(item->bounds().width(), saved);
}

// A value typed into an inspector's number box and entered, then Ctrl+Z with
// the box still focused: the key takes back what 編集 ▸ 取り消す takes back
// (not the box's own typing), and every box shows the item's value again;
// the redo key gives it back. A value typed and not entered is taken back
// the same way. A run of clicks on a box's arrows is one step.
// Every box and arrow the pane of each item kind shows.
TEST_F(DesignWindowUse, CtrlZInAnInspectorsNumberBoxTakesBackTheEnteredValue)
{
    const QString path = blankDesignCopy(QStringLiteral("number-box-undo.vrd29"));
    KTDEDesignWindowController *w = openDesign(path);
    ASSERT_TRUE(w);
    auto *canvas = w->window()->findChild<KTDEDesignView *>();
    ASSERT_TRUE(canvas);
    vp::UndoManager *um = w->designDocument()->undoManager();
    const QStringList placement{QStringLiteral("itemWidth"), QStringLiteral("itemHeight"), QStringLiteral("itemPosX"),
                                QStringLiteral("itemPosY"), QStringLiteral("itemAngle")};
    struct Box {
        QString field, stepper;
    };
    auto placementBoxes = [&] {
        QList<Box> boxes;
        for (const QString &name : placement)
            boxes.append({name + QStringLiteral("Field"), name + QStringLiteral("Stepper")});
        return boxes;
    };
    struct Kind {
        QString menuTitle;
        QList<Box> boxes;
        double turnStep = 0; // the steps the kind turns in, 0: any angle
    };
    QList<Box> textBoxes = placementBoxes();
    for (const char *name : {"fontSize_", "kern_", "lineMargin_"})
        textBoxes.append({QString::fromLatin1(name), QString::fromLatin1(name).chopped(1) + QStringLiteral("Stepper_")});
    const QList<Kind> kinds{{QStringLiteral("テキスト"), textBoxes},
                            {QStringLiteral("日付"), placementBoxes()},
                            {QStringLiteral("QRコード"), placementBoxes(), 90},
                            {QStringLiteral("宛先の住所"), placementBoxes()}};
    QWidget *pane = nullptr;
    auto shown = [&](const QString &name) -> QWidget * {
        for (auto *wgt : w->window()->findChildren<QWidget *>(name))
            if (wgt->isVisible())
                return wgt;
        return nullptr;
    };
    // What every box of the pane shows.
    auto shownValues = [&](const QList<Box> &boxes) {
        QStringList values;
        for (const Box &b : boxes) {
            auto *field = qobject_cast<QLineEdit *>(shown(b.field));
            values << (field ? field->text() : QStringLiteral("(none)"));
        }
        return values;
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.menuTitle.toStdString());
        QAction *add = shell_test::menuAction(w->window()->menuBar(), QStringLiteral("デザイン"), QStringLiteral("追加"));
        ASSERT_TRUE(add && add->menu());
        vp::CommandRouter::shared().validateMenu(add->menu());
        for (QAction *a : add->menu()->actions())
            if (a->text() == kind.menuTitle && a->isEnabled())
                a->trigger();
        QCoreApplication::processEvents();
        if (canvas->editing().editingGraphic()) {
            type("box");
            press(Qt::Key_Escape);
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(canvas->designItemController()->selectedGraphics().size(), 1);
        for (const Box &b : kind.boxes) {
            SCOPED_TRACE(b.field.toStdString());
            auto *field = qobject_cast<QLineEdit *>(shown(b.field));
            auto *stepper = qobject_cast<QAbstractSpinBox *>(shown(b.stepper));
            ASSERT_TRUE(field && stepper) << "the box or its arrows are not shown";
            pane = field->window();
            ASSERT_EQ(pane, w->window());
            const QStringList before = shownValues(kind.boxes);
            const QString stepBefore = um->undoActionName();
            bool ok = false;
            const double value = field->text().toDouble(&ok);
            ASSERT_TRUE(ok) << field->text().toStdString();
            // 60 degrees: a QR code turns in steps of 90 and takes 90.
            const QString typed = QString::number(b.field == QStringLiteral("itemAngleField") ? 60 : value + 3);
            QTest::mouseClick(field, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), field);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, typed);
            QTest::keyClick(field, Qt::Key_Return);
            QCoreApplication::processEvents();
            const QStringList entered = shownValues(kind.boxes);
            ASSERT_NE(entered, before) << "the typed value was not taken";
            ASSERT_EQ(QApplication::focusWidget(), field);
            press(Qt::Key_Z, Qt::ControlModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(shownValues(kind.boxes), before) << "Ctrl+Z in the box did not take the value back";
            EXPECT_EQ(um->undoActionName(), stepBefore);
            // The desktop's redo key (Ctrl+Shift+Z or Ctrl+Y) takes the same
            // way out of every box and gives back what was entered; a second
            // round shows the undo and redo hold their values.
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round);
                QTest::keySequence(QApplication::focusWidget(), QKeySequence(QKeySequence::Redo));
                QCoreApplication::processEvents();
                EXPECT_EQ(shownValues(kind.boxes), entered) << "the redo key did not give it back";
                press(Qt::Key_Z, Qt::ControlModifier);
                QCoreApplication::processEvents();
                ASSERT_EQ(shownValues(kind.boxes), before);
            }

            // Three clicks on the upper arrow, one Ctrl+Z.
            for (int i = 0; i < 3; ++i) {
                QTest::mouseClick(stepper, Qt::LeftButton, {}, QPoint(stepper->width() / 2, stepper->height() / 4));
                QCoreApplication::processEvents();
            }
            EXPECT_NE(shownValues(kind.boxes), before) << "the arrows changed nothing";
            press(Qt::Key_Z, Qt::ControlModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(shownValues(kind.boxes), before) << "one Ctrl+Z did not take back the run of clicks";
            EXPECT_EQ(um->undoActionName(), stepBefore) << "the run left a step of its own";

            // Typed and not entered: Ctrl+Z enters it and takes it back.
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, typed);
            press(Qt::Key_Z, Qt::ControlModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(shownValues(kind.boxes), before) << "Ctrl+Z left the value typed";
            EXPECT_EQ(um->undoActionName(), stepBefore);

            // An angle the kind's step rounds to the one it has changes
            // nothing and leaves no step behind.
            if (kind.turnStep != 0 && b.field == QStringLiteral("itemAngleField")) {
                QTest::mouseClick(field, Qt::LeftButton);
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(field, QString::number(kind.turnStep / 3));
                QTest::keyClick(field, Qt::Key_Return);
                QCoreApplication::processEvents();
                EXPECT_EQ(shownValues(kind.boxes), before);
                EXPECT_EQ(um->undoActionName(), stepBefore) << "the rounded angle left an empty step";
            }
        }
    }
}
