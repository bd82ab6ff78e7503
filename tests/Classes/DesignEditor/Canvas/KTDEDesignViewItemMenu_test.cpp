// The item context menu of the canvas, and what the canvas says when
// locked items are to be deleted.
#include "CanvasTestSupport.h"

#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"

#include <QAbstractButton>
#include <QAction>
#include <QColorDialog>
#include <QFontDialog>
#include <QMenu>
#include <QMessageBox>

namespace {

// Opens the canvas's context menu with synthesized right clicks, triggers its entries and checks
// what they do to selection, locks and text. A test first places items through the fixture, then
// right-clicks at a canvas point, looks up the menu below the canvas by object name, and picks an
// action by title or command name. Dialogs are searched by object name once a command or key has
// opened them, and events are processed after they close, before results are read. The zoom test
// skips the menu and talks to the command object directly.
class ItemMenuTest : public CanvasFixture {
protected:
    // Gives the picture one pixel per point, so an 80 by 60 rectangle gets an 80 by 60 image;
    // fractions are cut off. A new QImage holds undefined pixels, hence the fill.
    std::shared_ptr<KTDEImage> picture(QRectF r)
    {
        auto pic = add<KTDEImage>(r);
        QImage pixels(int(r.width()), int(r.height()), QImage::Format_RGB32);
        pixels.fill(Qt::darkGreen);
        pic->setImage(pixels);
        return pic;
    }
    void rightClick(QPointF p)
    {
        // Mouse events carry widget coordinates while the tests think in canvas points, so the
        // point is converted first and the global position is derived from the converted one.
        const QPointF local = canvas->mapFromCanvas(p);
        QMouseEvent e(QEvent::MouseButtonPress, local, canvas->mapToGlobal(local), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &e);
        // The last button argument is the state after the event: the press reports the right
        // button as held, the release reports none.
        QMouseEvent up(QEvent::MouseButtonRelease, local, canvas->mapToGlobal(local), Qt::RightButton, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &up);
    }
    // Searched anew on each call, and null as long as the canvas has no menu of that name.
    QMenu *menu() { return canvas->findChild<QMenu *>(QStringLiteral("KTDEItemMenu")); }
    // Matches the whole title, including a trailing "…". Null means either no menu or no such
    // title, so a caller that uses the result unchecked crashes when a title changes.
    QAction *entry(const QString &title)
    {
        QMenu *m = menu();
        if (!m)
            return nullptr;
        for (QAction *a : m->actions())
            if (a->text() == title)
                return a;
        return nullptr;
    }
    template <typename T>
    T *openSheet(const char *name)
    {
        // Looks at top-level windows first, then at the children of the canvas's window, so a
        // dialog is found whether it floats or sits inside. Hidden ones are passed over, since a
        // closed dialog may still exist under the same name.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w); t && t->objectName() == QLatin1String(name) && t->isVisible())
                return t;
        for (T *t : canvas->window()->findChildren<T *>(QString::fromLatin1(name)))
            if (t->isVisible())
                return t;
        return nullptr;
    }
    void closeMenu()
    {
        // Hides the menu but does not delete it, so actions fetched from it stay usable for as
        // long as the menu keeps them.
        if (QMenu *m = menu())
            m->hide();
    }
};

TEST_F(ItemMenuTest, RightClickShowsTheItemMenuWithTheCommandsOfTheSelection)
{
    auto pic = picture(QRectF(40, 40, 80, 60));
    // The point lies inside the picture, which spans x 40 to 120 and y 40 to 100; after the click
    // the picture must be the only selected item.
    rightClick(QPointF(60, 60));
    ASSERT_TRUE(menu());
    EXPECT_TRUE(menu()->isVisible());
    EXPECT_TRUE(canvas->itemMenu().isShowing());
    EXPECT_EQ(controller()->selectedGraphics(), (QList<KTDEObject *>{pic.get()}));
    struct Row {
        const char *title;
        bool enabled;
    };
    // One unlocked picture: it can be locked, flipped and copied, not
    // unlocked, grouped or given the size of another.
    const Row rows[] = {{"コピー", true},       {"削除", true},           {"ロック", true},
                        {"ロック解除", false},  {"上下反転", true},       {"グループ化", false},
                        {"同じ幅にする", false}, {"最前面へ", true},       {"フォント…", false}};
    for (const Row &r : rows) {
        QAction *a = entry(QString::fromUtf8(r.title));
        // A fatal check, because the next line dereferences the action.
        ASSERT_TRUE(a) << r.title;
        EXPECT_EQ(a->isEnabled(), r.enabled) << r.title;
    }
    // Triggering an action from code runs it without closing the menu, which is why the menu is
    // closed by hand afterwards.
    entry(QStringLiteral("ロック"))->trigger();
    EXPECT_TRUE(pic->state().isLocked());
    closeMenu();
    EXPECT_FALSE(canvas->itemMenu().isShowing());

    // Locked now: the menu offers to unlock it and says why it cannot be deleted.
    rightClick(QPointF(60, 60));
    EXPECT_TRUE(entry(QStringLiteral("ロック解除"))->isEnabled());
    QAction *remove = entry(QStringLiteral("削除"));
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(remove->toolTip().contains(QStringLiteral("ロックを解除"))) << remove->toolTip().toStdString();
    entry(QStringLiteral("ロック解除"))->trigger();
    EXPECT_FALSE(pic->state().isLocked());
    closeMenu();
}

// "すべてを選択" and "すべての選択を解除" of the item menu, by their commands.
TEST_F(ItemMenuTest, TheItemMenuSelectsAndDeselectsAll)
{
    auto a = add<KTDERectangle>(QRectF(40, 40, 80, 60));
    auto b = add<KTDERectangle>(QRectF(200, 200, 40, 40));
    // Finds an action by its object name, which holds the command, so the lookup does not depend
    // on the title. It dereferences the menu and may be called only once a right click has
    // produced one.
    auto byCommand = [this](const char *command) -> QAction * {
        for (QAction *e : menu()->actions())
            if (e->objectName() == QLatin1String(command))
                return e;
        return nullptr;
    };
    rightClick(QPointF(60, 60));
    ASSERT_TRUE(menu());
    QAction *all = byCommand("selectAll:");
    QAction *none = byCommand("deselectAll:");
    ASSERT_TRUE(all && none);
    EXPECT_EQ(all->text(), QStringLiteral("すべてを選択"));
    EXPECT_EQ(none->text(), QStringLiteral("すべての選択を解除"));
    // Triggering a disabled action does nothing, so this check keeps the cause of a later failure
    // visible.
    ASSERT_TRUE(all->isEnabled());
    all->trigger();
    EXPECT_EQ(controller()->selectedGraphics().size(), 2);
    closeMenu();
    rightClick(QPointF(60, 60));
    // These pointers come from the first opening. The test relies on the menu keeping its action
    // objects from one opening to the next; if it built new ones each time, both would dangle
    // here.
    ASSERT_TRUE(none->isEnabled());
    none->trigger();
    EXPECT_TRUE(controller()->selectedGraphics().isEmpty());
    closeMenu();
    // With nothing selected there is nothing to deselect.
    rightClick(QPointF(250, 350));
    EXPECT_FALSE(none->isEnabled());
    EXPECT_TRUE(all->isEnabled());
    closeMenu();
}

TEST_F(ItemMenuTest, RightClickOnEmptyCanvasClearsTheSelection)
{
    auto r = add<KTDERectangle>(QRectF(40, 40, 80, 60));
    controller()->selectGraphic(r.get());
    // The point is well outside the rectangle, which ends at (120, 100), so the click hits no
    // item.
    rightClick(QPointF(250, 350));
    EXPECT_TRUE(controller()->selectedGraphics().isEmpty());
    ASSERT_TRUE(menu());
    // The entry is still listed without a selection; it is disabled, not left out.
    EXPECT_FALSE(entry(QStringLiteral("削除"))->isEnabled());
    closeMenu();
}

TEST_F(ItemMenuTest, DeletingALockedItemSaysWhyAndOffersToUnlockIt)
{
    auto pic = picture(QRectF(40, 40, 80, 60));
    pic->setLocked(true);
    controller()->selectGraphic(pic.get());
    QTest::keyClick(canvas, Qt::Key_Delete);
    // Nothing is removed; a sheet tells why.
    ASSERT_EQ(doc->graphics().size(), 1);
    // The key press has to return while the sheet is still open. A sheet that ran its own blocking
    // event loop would hold the test before this line.
    auto *alert = openSheet<QMessageBox>("KTDELockedItemAlert");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), QStringLiteral("ロックされている項目は削除できません。"));
    QAbstractButton *unlock = nullptr;
    // The button is picked by its exact label, since its position among the buttons depends on the
    // platform's layout.
    for (QAbstractButton *b : alert->buttons())
        if (b->text() == QStringLiteral("ロックを解除"))
            unlock = b;
    ASSERT_TRUE(unlock);
    unlock->click();
    // Lets work queued by the click run before the lock is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(pic->state().isLocked());
    // Now the key deletes it.
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_TRUE(doc->graphics().isEmpty());
}

TEST_F(ItemMenuTest, CancellingTheLockedItemSheetKeepsTheLock)
{
    auto pic = picture(QRectF(40, 40, 80, 60));
    pic->setLocked(true);
    controller()->selectGraphic(pic.get());
    // Backspace has to lead to the same sheet as Delete does in the test above.
    QTest::keyClick(canvas, Qt::Key_Backspace);
    auto *alert = openSheet<QMessageBox>("KTDELockedItemAlert");
    ASSERT_TRUE(alert);
    // Dismisses the sheet without clicking a button, as Escape would.
    alert->reject();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pic->state().isLocked());
    EXPECT_EQ(doc->graphics().size(), 1);
}

TEST_F(ItemMenuTest, FontAndColourDialogsChangeTheSelectedText)
{
    auto text = add<KTDETextArea>(QRectF(40, 40, 150, 60));
    // The string starts without attributes, so the colours read later can only come from the
    // dialog.
    text->setContents(vp::AttributedString(QStringLiteral("あけまして")));
    controller()->selectGraphic(text.get());
    rightClick(QPointF(60, 60));
    QAction *colour = entry(QStringLiteral("文字の色…"));
    ASSERT_TRUE(colour && colour->isEnabled());
    colour->trigger();
    closeMenu();
    auto *colours = openSheet<QColorDialog>("KTDEColorPanel");
    ASSERT_TRUE(colours);
    colours->setCurrentColor(QColor(0, 0, 255));
    colours->accept();
    QCoreApplication::processEvents();
    // Index 2 is the middle of the five characters, which shows that the change reaches beyond the
    // first one.
    const vp::TextAttributes a = text->contents()->attributedString().attributesAt(2);
    ASSERT_TRUE(a.foregroundColor);
    EXPECT_EQ(a.foregroundColor->toQColor(), QColor(0, 0, 255));
    // One pick sets both colours: the stroke has to follow the fill, or outlined text would keep
    // its old edge.
    ASSERT_TRUE(a.strokeColor);
    EXPECT_EQ(a.strokeColor->toQColor(), QColor(0, 0, 255));
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Set Font Attribute"));

    canvas->commands().performAction("orderFrontFontPanel:");
    auto *fonts = openSheet<QFontDialog>("KTDEFontPanel");
    ASSERT_TRUE(fonts);
    // Starts from the dialog's own font and changes the size alone, leaving family and style as
    // they were offered.
    QFont chosen = fonts->currentFont();
    chosen.setPointSizeF(30);
    fonts->setCurrentFont(chosen);
    fonts->accept();
    QCoreApplication::processEvents();
    const vp::TextAttributes b = text->contents()->attributedString().attributesAt(0);
    ASSERT_TRUE(b.font);
    EXPECT_EQ(b.font->pointSize(), 30);
    // Font and colour changes carry different undo names, so this also proves that the second
    // dialog registered its own action.
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Set Font"));
}

} // namespace

namespace {

// The zoom pop-up of the window calls these commands: a step by its
// percentage, 0 for fit to window, and the steps in and out.
TEST_F(ItemMenuTest, ZoomCommandsSetTheStepsAndFitToTheWindow)
{
    struct Row {
        int tag;
        double factor;
    };
    for (const Row &r : {Row{50, 0.5}, Row{150, 1.5}, Row{400, 4}, Row{0, KTDEScrollView::FitToWindow}}) {
        ASSERT_TRUE(canvas->commands().validateAction("zoomToScale:", r.tag)) << r.tag;
        canvas->commands().performAction("zoomToScale:", r.tag);
        // Exact comparison works because 0.5, 1.5 and 4 have exact binary forms. For tag 0 the
        // scroll view must report the fit constant itself, not the scale that results from
        // fitting.
        EXPECT_EQ(scroll->scaleFactor(), r.factor) << r.tag;
    }
    // A percentage that is not one of the steps is refused rather than rounded to a neighbour.
    EXPECT_FALSE(canvas->commands().validateAction("zoomToScale:", 123));
    // The loop ends on fit to window, so a known step is set again. 400 is the highest one:
    // zooming in is refused there, and one step out gives 300, a factor of 3.
    canvas->commands().performAction("zoomToScale:", 400);
    EXPECT_FALSE(canvas->commands().validateAction("zoomIn:"));
    canvas->commands().performAction("zoomOut:");
    EXPECT_EQ(scroll->scaleFactor(), 3);
    // Zoom stays available while the hand pen draws; item commands do not.
    canvas->commands().setHandPenModeProvider([] { return true; });
    EXPECT_TRUE(canvas->commands().validateAction("zoomOut:"));
    EXPECT_FALSE(canvas->commands().validateAction("selectAll:"));
}

} // namespace
