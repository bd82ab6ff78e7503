// Command routing: the responder chain's order, validation before a menu
// shows and before a shortcut fires, menu bars per window.
#include "Platform/UI/Commands.h"
#include "Platform/UI/Document.h"
#include "Platform/UI/WindowController.h"

#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using vp::CommandHandlers;
using vp::CommandResponse;
using vp::CommandRouter;

namespace {

// A text field that handles "copy:" itself.
class CopyingField : public QLineEdit, public vp::CommandTarget {
public:
    // Tells whether the field itself ran the command, as it writes nothing to the fixture's log.
    int copies = 0;
    bool enabled = true;
    // NotHandled lets the router ask the next target, while Disabled is an answer and ends the
    // search.
    CommandResponse validateCommand(const QString &command, QAction *) override
    {
        if (command != QLatin1String("copy:"))
            return CommandResponse::NotHandled;
        return enabled ? CommandResponse::Enabled : CommandResponse::Disabled;
    }
    // The enabled flag is not looked at here. A disabled copy is held back by the router, which
    // validates before it performs.
    bool performCommand(const QString &command, QAction *) override
    {
        if (command != QLatin1String("copy:"))
            return false;
        ++copies;
        return true;
    }
};

// Builds a document, its window with two fields, and an application target. "print:" is handled at
// three levels and "copy:" at two, so the log shows which level answered.
struct Fixture {
    vp::Document document;
    vp::WindowController *controller = new vp::WindowController;
    CopyingField *field = new CopyingField;
    QLineEdit *plain = new QLineEdit;
    CommandHandlers appTarget;
    QStringList log;

    Fixture()
    {
        document.addWindowController(controller);
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        layout->addWidget(field);
        layout->addWidget(plain);
        // The main window takes ownership of the central widget, and with it the fields in its
        // layout.
        controller->window()->setCentralWidget(central);
        controller->commands().add(QStringLiteral("print:"), [this] { log << QStringLiteral("window print"); });
        controller->commands().add(QStringLiteral("copy:"), [this] { log << QStringLiteral("window copy"); });
        document.commands().add(QStringLiteral("print:"), [this] { log << QStringLiteral("document print"); });
        // The second function is the validator: "save:" is enabled just while the document has
        // unsaved changes.
        document.commands().add(QStringLiteral("save:"), [this] { log << QStringLiteral("document save"); },
                                [this] { return document.isDocumentEdited(); });
        appTarget.add(QStringLiteral("about:"), [this] { log << QStringLiteral("app about"); });
        appTarget.add(QStringLiteral("print:"), [this] { log << QStringLiteral("app print"); });
        CommandRouter::shared().addApplicationTarget(&appTarget);
        // Keyboard focus needs an active window, so the constructor waits for it. The result is
        // dropped, so a timeout does not fail here.
        controller->showWindow();
        (void)QTest::qWaitForWindowActive(controller->window());
    }
    // The router is shared by the whole process and outlives the fixture, so it must not keep a
    // pointer to appTarget.
    ~Fixture() { CommandRouter::shared().removeApplicationTarget(&appTarget); }
};

} // namespace

TEST(Commands, TheChainAnswersFocusedWidgetFirstThenWindowDocumentApplication)
{
    Fixture f;
    CommandRouter &router = CommandRouter::shared();
    // The chain starts at the focused widget, so the test goes no further unless the focus has
    // really moved.
    f.field->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f.field);

    // The window controller also handles "copy:", but the field comes first, so the log stays
    // empty.
    EXPECT_TRUE(router.perform(QStringLiteral("copy:")));
    EXPECT_EQ(f.field->copies, 1);
    EXPECT_TRUE(f.log.isEmpty());
    // Disabled at the first target that handles it: nobody further down runs it.
    f.field->enabled = false;
    EXPECT_EQ(router.validate(QStringLiteral("copy:")), CommandResponse::Disabled);
    EXPECT_FALSE(router.perform(QStringLiteral("copy:")));
    EXPECT_TRUE(f.log.isEmpty());

    // From another widget the window controller answers.
    f.plain->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(router.perform(QStringLiteral("copy:")));
    EXPECT_TRUE(router.perform(QStringLiteral("print:")));
    EXPECT_TRUE(router.perform(QStringLiteral("about:")));
    EXPECT_EQ(f.log, (QStringList{QStringLiteral("window copy"), QStringLiteral("window print"), QStringLiteral("app about")}));

    // With the window's handler gone, "print:" falls through to the document, which comes before
    // the application target.
    f.controller->commands().remove(QStringLiteral("print:"));
    f.log.clear();
    EXPECT_TRUE(router.perform(QStringLiteral("print:")));
    EXPECT_EQ(f.log, QStringList{QStringLiteral("document print")});

    EXPECT_EQ(router.validate(QStringLiteral("save:")), CommandResponse::Disabled);
    f.document.updateChangeCount(vp::Document::ChangeDone);
    EXPECT_EQ(router.validate(QStringLiteral("save:")), CommandResponse::Enabled);
    // A command without any handler is told apart from a disabled one in validate, although
    // perform returns false for both.
    EXPECT_EQ(router.validate(QStringLiteral("nobody:")), CommandResponse::NotHandled);
    EXPECT_FALSE(router.perform(QStringLiteral("nobody:")));

    // A widget that is no target can have one set.
    CommandHandlers plainTarget;
    plainTarget.add(QStringLiteral("copy:"), [&] { f.log << QStringLiteral("plain copy"); });
    CommandRouter::setCommandTarget(f.plain, &plainTarget);
    f.log.clear();
    EXPECT_TRUE(router.perform(QStringLiteral("copy:")));
    EXPECT_EQ(f.log, QStringList{QStringLiteral("plain copy")});
    // plainTarget is destroyed before the fixture and its widgets, so the link is removed while
    // both ends exist.
    CommandRouter::setCommandTarget(f.plain, nullptr);
}

TEST(Commands, MenusAndShortcutsAreValidatedBeforeUse)
{
    CommandRouter &router = CommandRouter::shared();
    // The router keeps one action per command. Asking again with the command alone returns the
    // same object, so text and shortcut are given here once.
    QAction *save = router.action(QStringLiteral("save:"), QStringLiteral("保存"), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(router.action(QStringLiteral("save:")), save); // shared
    EXPECT_EQ(router.commandOf(save), QStringLiteral("save:"));
    // Set before the fixture creates its window, whose menu bar is then expected to hold this
    // menu.
    router.setMenuBarFactory([&](QMenuBar *bar) {
        QMenu *file = bar->addMenu(QStringLiteral("ファイル"));
        file->addAction(save);
    });
    Fixture f;
    f.plain->setFocus();
    QCoreApplication::processEvents();
    QMenuBar *bar = f.controller->window()->menuBar();
    ASSERT_NE(bar, nullptr);
    QMenu *file = bar->findChild<QMenu *>();
    ASSERT_NE(file, nullptr);

    // Enabled by hand, so that the false below can come only from the validation when the menu
    // opens.
    save->setEnabled(true);
    // Stands in for opening the menu, without a popup on screen.
    emit file->aboutToShow();
    EXPECT_FALSE(save->isEnabled()); // nothing to save

    // The shortcut validates first: an edited document makes it work.
    f.document.updateChangeCount(vp::Document::ChangeDone);
    // The edit alone does not refresh the action; it keeps its last state until a menu or shortcut
    // validates it. A disabled action would not fire by itself, so the key press below works only
    // through that validation.
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClick(f.plain, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f.log, QStringList{QStringLiteral("document save")});
    // And refuses again once there is nothing to save.
    f.document.updateChangeCount(vp::Document::ChangeCleared);
    QTest::keyClick(f.plain, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f.log.size(), 1);
    EXPECT_FALSE(save->isEnabled());
    // The factory captures a local variable by reference and the router outlives this test, so it
    // is cleared before returning.
    router.setMenuBarFactory({});
}

// A command's action in the menus of two windows keeps its accessible name
// in the one left open when the other window goes.
TEST(Commands, ASharedMenuItemKeepsItsAccessibleNameWhenAnotherWindowGoes)
{
    CommandRouter &router = CommandRouter::shared();
    QAction *close = router.action(QStringLiteral("performClose:"), QStringLiteral("閉じる"));
    router.setMenuBarFactory([&](QMenuBar *bar) { bar->addMenu(QStringLiteral("ファイル"))->addAction(close); });
    // Reads the name as a screen reader would. A missing or invalid item gives an empty string,
    // which fails the comparison instead of crashing.
    auto nameInMenu = [](QMenu *menu) {
        QAccessibleInterface *m = QAccessible::queryAccessibleInterface(menu);
        QAccessibleInterface *item = m ? m->child(0) : nullptr;
        return item && item->isValid() ? item->text(QAccessible::Name) : QString();
    };
    // Allocated on the heap so that it can be destroyed while the second window stays open.
    auto *first = new QMainWindow;
    router.installMenuBar(first);
    QMainWindow second;
    router.installMenuBar(&second);
    QMenu *firstMenu = first->menuBar()->findChild<QMenu *>();
    QMenu *secondMenu = second.menuBar()->findChild<QMenu *>();
    ASSERT_TRUE(firstMenu && secondMenu);
    // Both names are read before the delete, so accessible objects already exist for both menus
    // when the first window goes.
    EXPECT_EQ(nameInMenu(firstMenu), QStringLiteral("閉じる"));
    EXPECT_EQ(nameInMenu(secondMenu), QStringLiteral("閉じる"));
    delete first;
    // Lets events posted by the destruction run before the name is read again.
    QCoreApplication::processEvents();
    EXPECT_EQ(nameInMenu(secondMenu), QStringLiteral("閉じる"));
    router.setMenuBarFactory({});
}
