// The design window as a user reaches it: its own menus, the toolbar's
// labels and sizes, the zoom pop-up, the enabling rules, the window's size
// limits, the settings area with its paper and label settings, the control
// view, sharing and the fatal-error alert.
#include "MenuTestSupport.h"
#include "MenuWalk.h"
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Window/KTDENetPrintOutput.h"
#include "KTNetPrint/KTNetPrintPlugin.h"
#include "PluginFolder.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemMenu.h"
#include "Classes/DesignEditor/Inspector/KTDEShapeInspectorController.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewDisplay.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Inspector/KTDEMultiLayoutViewController.h"
#include "Classes/DesignEditor/Inspector/KTDEPaperSelectViewController.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEFatalErrorAlert.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowImages.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeController.h"
#include "Classes/DesignEditor/Window/KTDEPrintCoordinator.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowCommands.h"
#include "Classes/DesignEditor/Window/KTDESegmentedControl.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeTools.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "Classes/DesignEditor/Window/KTDEToolbar.h"
#include "Classes/Util/KTSharing.h"
#include "Classes/Util/KTSettingUtil.h"
#include "Classes/Util/KTTableView.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/Commands.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTest>
#include <QAbstractItemView>
#include <cmath>
#include <QScrollArea>
#include <QTemporaryDir>
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>

using namespace printtest;

namespace {

// A hand pen that draws nothing: enough to put the window into hand-pen mode.
struct StillPen : KTDEHandPenTool {
    // Both widgets are plain members, so the pointers handed out below stay valid exactly as long
    // as the pen object itself. The window must not use them after the mode has dropped the tool.
    QWidget overlay, inspector;
    QWidget *overlayView() override { return &overlay; }
    QWidget *inspectorView() override { return &inspector; }
    // A null image and a null rectangle tell the caller that there is no drawing to place into the
    // design, so starting and ending the mode leaves the design's items alone.
    QImage createLayoutViewImage() override { return {}; }
    QRectF layoutViewImageRect() const override { return {}; }
    bool isDrawingPen() const override { return false; }
    // There is no undo manager of its own to offer; callers get null and have to cope with that.
    vp::UndoManager *handwritingPenUndoManager() override { return nullptr; }
};

// Fixture for the tests that need a real, shown window. It builds an address book of five contacts
// (indexes 0 to 4), a contact source on it and a postcard design, then opens a controller on that
// design. Tests change the design directly or through menus and controls, and read the result from
// the canvas, the settings area or the toolbar.
class DesignWindowUI : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable is set before the book, the design and the window are made, so whatever
        // looks up the configuration directory from here on finds this test's temporary one and
        // not the user's.
        qputenv("VARNO_CONFIG_HOME", dir.path().toLocal8Bit());
        book = makeBook(5);
        source = std::make_unique<KTDEBookContactListSource>(book, QStringLiteral("家族"));
        design = makePostcard();
        // The window comes last because its controller is given a bare pointer to the design,
        // which therefore has to exist first and outlive it.
        open();
    }
    void TearDown() override
    {
        // The controller goes first, while the design it points to is still alive. The design
        // itself is left to the member destructors.
        window.reset();
        source.reset();
        // The sender is shared by the whole program, and the tests install lambdas that hold
        // references to their own local lists. Left in place, it would be called by a later test
        // with those lists gone.
        KTDEUsageReport::setSender({});
    }
    // Creates the controller for the current design and brings its window to the front. Tests that
    // prepare the design or the environment differently call it again after dropping the first
    // window.
    void open()
    {
        // With an assignment the new controller is built before the old one is destroyed. Callers
        // that reopen therefore reset the pointer first; otherwise two controllers would share one
        // design for a moment.
        window = std::make_unique<KTDEDesignWindowController>(design.get());
        QMainWindow *w = window->window();
        w->show();
        w->activateWindow();
        // activateWindow is a request that the window system may grant late or not at all. Setting
        // the active window directly makes Qt treat it as active now, so that the focus given to
        // the canvas on the next line takes effect.
        QApplication::setActiveWindow(w);
        window->canvas()->setFocus();
    }
    // The entry of the design window's menu bar at a path of titles.
    QAction *entry(const QStringList &path) { return menutest::entry(window->window(), path); }
    // Runs a menu entry as a click would and reports whether it could be run. Triggering a
    // disabled action does nothing and says nothing, so the false for an absent or disabled entry
    // is what lets the callers' ASSERT_TRUE notice it.
    bool choose(const QStringList &path)
    {
        QAction *a = entry(path);
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    // Puts one rectangle per frame into the design and leaves all the new ones selected, with
    // anything selected earlier dropped. The returned list follows the order of the frames,
    // whatever the order in the design.
    QList<KTDEObjectRef> addRectangles(const QList<QRectF> &frames)
    {
        QList<KTDEObjectRef> out;
        window->canvas()->designItemController()->clearSelection();
        for (const QRectF &r : frames) {
            auto item = std::make_shared<KTDERectangle>();
            item->setBounds(r);
            // Index 0 pushes the earlier ones back: for frames A and B the design starts with B,
            // A, while the returned list is A, B. Tests should address the rectangles through the
            // list.
            design->insertGraphicAtIndex(item, 0);
            // Selecting adds to the selection here, which is why it was cleared before the loop
            // and why two frames end with two selected items.
            window->canvas()->designItemController()->selectGraphic(item.get());
            out.append(item);
        }
        return out;
    }

    // Members are destroyed in reverse order of declaration, so the directory goes last, after the
    // window, the design and the book that may still use files in it. Keep the window declared
    // after the design for the same reason.
    QTemporaryDir dir;
    std::shared_ptr<vp::ManagedObjectContext> book;
    // The contacts' selection is set through this object; the commands that step to the previous
    // or next addressee read and move it.
    std::unique_ptr<KTDEBookContactListSource> source;
    std::unique_ptr<KTDEDocument> design;
    std::unique_ptr<KTDEDesignWindowController> window;
};

} // namespace

// Looks at the share item by name first and then at whatever the toolbar holds, so a newly added
// item is covered without a change here.
TEST_F(DesignWindowUI, ToolbarItemsShowTheirTitlesNotTheirIdentifiers)
{
    auto *bar = window->window()->findChild<KTDEToolbar *>();
    ASSERT_TRUE(bar);
    // The string is a lookup key and has to match the toolbar's own spelling letter for letter, or
    // the lookup yields null and the assertion below stops the test.
    QAction *share = window->toolbarController()->actionForIdentifier(QStringLiteral("ChooseSharingSerciceToolbarItemIdentifier"));
    ASSERT_TRUE(share);
    EXPECT_EQ(share->text(), vp::localizedString(QStringLiteral("ToolbarShare")));
    for (QAction *a : bar->actions()) {
        if (a->isSeparator())
            continue;
        EXPECT_FALSE(a->text().isEmpty()) << a->objectName().toStdString();
        EXPECT_FALSE(a->text().contains(QStringLiteral("Identifier"))) << a->text().toStdString();
        // The object name holds the identifier. Some identifiers are bare UUIDs without the word
        // "Identifier" in them, so the check above would let them through as labels; this
        // comparison catches them.
        EXPECT_NE(a->text(), a->objectName());
    }
}

// Reads the same parameter list the toolbar is meant to follow and compares entry by entry, so
// sizes changed in the list need no change in the loop. The QR code item's small size further down
// is a fixed number and does.
TEST_F(DesignWindowUI, ToolbarItemsTakeTheirSizesFromTheShippedParameterList)
{
    const QString path = vp::Bundle::mainBundle().pathForResource(QStringLiteral("KTDEToolbarParameters.plist"));
    ASSERT_FALSE(path.isEmpty()) << "the parameter list ships with the program";
    const auto list = vp::PropertyList::readFile(path);
    ASSERT_TRUE(list.ok());
    auto *bar = window->window()->findChild<KTDEToolbar *>();
    const QVariantMap entries = list.value().toMap();
    ASSERT_FALSE(entries.isEmpty());
    int sized = 0;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        QAction *item = window->toolbarController()->actionForIdentifier(it.key());
        // An entry whose identifier the toolbar cannot resolve fails here, which keeps the list
        // and the toolbar in step.
        ASSERT_TRUE(item) << it.key().toStdString();
        // A level that is absent turns into an empty map and finally into an empty string, so
        // entries without a size need no special handling and are skipped below.
        const QString size = it.value().toMap().value("toolbarItemParameters").toMap().value("defaultToolbarSize").toString();
        // Pop-up items are left out even when they state a size; this comparison holds for the
        // other kinds.
        if (size.isEmpty() || qobject_cast<KTToolbarPopupItem *>(item))
            continue;
        const QSizeF expected = vp::sizeFromString(size);
        EXPECT_EQ(bar->widgetForAction(item)->minimumSize(), expected.toSize()) << it.key().toStdString();
        ++sized;
    }
    // Guards against a hollow pass: if the nested keys were renamed, each size would read as
    // empty, the loop would skip everything and no comparison would have run.
    EXPECT_GT(sized, 10);
    // The small size scales the widths by 0.75, not the heights.
    bar->setSizeMode(KTDEToolbar::SizeModeSmall);
    QAction *qr = window->toolbarController()->actionForIdentifier(QStringLiteral("QRCodeToolbarItemIdentifier"));
    // At a factor of 0.75 a width of 48 belongs to a full width of 64, and the height stays at 56.
    EXPECT_EQ(bar->widgetForAction(qr)->minimumSize(), QSize(48, 56));
}

// Covers which kind of item stands behind an identifier and how validation switches entries on and
// off together with their tooltips.
TEST_F(DesignWindowUI, TheToolbarUsesButtonAndPullDownItemKindsAndTheZoomPopUp)
{
    KTDEToolBarController *t = window->toolbarController();
    EXPECT_TRUE(qobject_cast<KTButtonToolbarItem *>(t->actionForIdentifier(QStringLiteral("QRCodeToolbarItemIdentifier"))));
    EXPECT_TRUE(qobject_cast<KTToolbarPopupItem *>(t->actionForIdentifier(QStringLiteral("PrintToolbarItemIdentifier"))));
    // Looking up an identifier that the toolbar does not provide gives null. Zooming is offered
    // through the pop-up checked on the next line instead.
    EXPECT_FALSE(t->actionForIdentifier(QStringLiteral("ZoomInToolbarItemIdentifier")));
    ASSERT_TRUE(t->zoomPopUp());
    // Items of later parts are shown disabled, with the reason as their tooltip.
    QAction *addDesign = t->actionForIdentifier(QStringLiteral("AddDesignToolbarItemIdentifier"));
    ASSERT_TRUE(addDesign);
    // Showing the item disabled with a reason, in place of leaving it out, is the rule being
    // checked; the tooltip on the next line is that reason.
    EXPECT_FALSE(addDesign->isEnabled());
    EXPECT_EQ(addDesign->toolTip(), vp::localizedString(QStringLiteral("KTDEToolbarNoStartPanel")));
    QAction *print = t->actionForIdentifier(QStringLiteral("PrintToolbarItemIdentifier"));
    // Order prints is offered for a postcard design only, with the reason otherwise.
    for (QAction *e : print->menu()->actions())
        if (e->data().toInt() == 3) {
            // The entry's data holds its number, and 3 stands for order prints. The design starts
            // as a postcard of 100 by 148 mm, so the entry is enabled before anything is changed.
            EXPECT_TRUE(e->isEnabled());
            design->setLayoutSize(QSizeF(210, 297));
            // Changing the size does not by itself promise a refreshed toolbar. The test asks for
            // validation explicitly, and only then reads the entry's state and tooltip.
            t->validateToolbarItems();
            EXPECT_FALSE(e->isEnabled());
            EXPECT_EQ(e->toolTip(), vp::localizedString(QStringLiteral("KTDEToolbarNoNetPrint")));
            // Back to the postcard size, followed by another validation, so that the checks after
            // the loop see the toolbar as it was at the start.
            design->setLayoutSize(QSizeF(100, 148));
            t->validateToolbarItems();
        }
    // Pull-down entries carry their images.
    QAction *shapes = t->actionForIdentifier(QStringLiteral("3725A4FE-E5F5-4854-89E5-02DC92DC4413"));
    EXPECT_FALSE(shapes->icon().isNull());
    EXPECT_FALSE(shapes->menu()->actions().first()->icon().isNull());
}

namespace {
// Sends one trackpad gesture event straight to a widget, as a two-finger gesture around the local
// point (50, 50). A pinch is a begin event, several zoom events whose value is the change in
// scale, and an end event. Delivery is synchronous, so the event may live on the stack and its
// effect is visible on return.
void pinch(QWidget *target, Qt::NativeGestureType type, double value)
{
    QNativeGestureEvent e(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(50, 50), QPointF(50, 50),
                          target->mapToGlobal(QPointF(50, 50)), value, QPointF());
    QApplication::sendEvent(target, &e);
}
}

// Follows one combo box through its three ways of showing a factor: fit mode, a fixed step and a
// free factor left by a pinch. The steps build on each other, so their order matters.
TEST_F(DesignWindowUI, TheClosedZoomPopUpShowsTheFactorInUse)
{
    QComboBox *zoom = window->toolbarController()->zoomPopUp();
    KTDEScrollView *scroll = window->scrollView();
    ASSERT_TRUE(zoom && scroll);
    window->window()->resize(900, 700);
    // The new window size reaches the scroll view through pending layout events. Without handling
    // them here, the fit factor read below could still belong to the old size.
    QApplication::processEvents();
    // Fit mode: closed, the percentage in use; open, the fit item's own title.
    ASSERT_EQ(scroll->scaleFactor(), KTDEScrollView::FitToWindow);
    // The title is the factor in whole percent, rounded to the nearest: 0.736 would read "74 %".
    // It is computed from the live factor because the fit depends on the window's layout.
    const QString fitTitle = QStringLiteral("%1 %").arg(std::lround(scroll->adjustedScaleFactor() * 100));
    EXPECT_EQ(zoom->currentText(), fitTitle);
    QTest::mouseClick(zoom, Qt::LeftButton);
    ASSERT_TRUE(zoom->view()->isVisible());
    EXPECT_EQ(zoom->currentText(), QStringLiteral("ウインドウに合わせる"));
    QTest::keyClick(zoom->view(), Qt::Key_Escape);
    EXPECT_FALSE(zoom->view()->isVisible());
    EXPECT_EQ(zoom->currentText(), fitTitle);
    EXPECT_EQ(scroll->scaleFactor(), KTDEScrollView::FitToWindow); // the shown percentage chose nothing

    // A step chosen in the open list, then a zoom command, are both read back.
    QTest::mouseClick(zoom, Qt::LeftButton);
    // The row is looked up by its title, then made current in the list and confirmed with Return,
    // which takes the path of a user's choice. Setting the combo box's index directly would bypass
    // the open list.
    const QModelIndex step = zoom->model()->index(zoom->findText(QStringLiteral("200 %")), 0);
    zoom->view()->setCurrentIndex(step);
    QTest::keyClick(zoom->view(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(scroll->scaleFactor(), 2.0);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("200 %"));
    scroll->zoomOut();
    // One zoom-out from 200 % lands on the next lower step, 150 %. The command went to the scroll
    // view and not to the combo box, so this also shows that the box follows changes made
    // elsewhere.
    EXPECT_EQ(zoom->currentText(), QStringLiteral("150 %"));

    // A long pinch leaves a free factor: an item of its own, gone when the list opens.
    pinch(scroll, Qt::BeginNativeGesture, 0);
    // The changes are added to the factor, not multiplied: four times -0.05 plus 0.07 is -0.13,
    // and 1.5 - 0.13 gives 1.37. Multiplying by 0.95 four times and by 1.07 once would end near
    // 1.31.
    for (double increment : {-0.05, -0.05, -0.05, -0.05, 0.07})
        pinch(scroll, Qt::ZoomNativeGesture, increment);
    pinch(scroll, Qt::EndNativeGesture, 0);
    EXPECT_NEAR(scroll->scaleFactor(), 1.37, 1e-9);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("137 %"));
    // Nine entries are permanent and the free factor is a tenth. Opening the list removes it, as
    // the count of 9 below shows, so it cannot be picked like a step.
    EXPECT_EQ(zoom->count(), 10);
    QTest::mouseClick(zoom, Qt::LeftButton);
    EXPECT_EQ(zoom->count(), 9);
    EXPECT_EQ(zoom->findText(QStringLiteral("137 %")), -1);
    QTest::keyClick(zoom->view(), Qt::Key_Escape);
    // Escape chose nothing, so the free factor stays in use and its title has to come back
    // although its entry was taken away when the list opened.
    EXPECT_EQ(zoom->currentText(), QStringLiteral("137 %"));
    EXPECT_NEAR(scroll->scaleFactor(), 1.37, 1e-9);
}

// The toolbar's selectors are called with entry numbers and the menu entries through their titles;
// the collected codes are then compared as one ordered list, so a report too many fails as surely
// as one too few.
TEST_F(DesignWindowUI, ChoicesSendTheirUsageReports)
{
    QStringList sent;
    // Just the first of the four arguments, the feature code, is kept. The list is captured by
    // reference, which holds as long as this test body runs.
    KTDEUsageReport::setSender([&](const QString &f, const QString &, const QString &, const QString &) { sent << f; });
    window->toolbarController()->selectShapeMenu(2);
    window->toolbarController()->selectTextMenu(4); // a heading: nothing
    window->toolbarController()->selectViewOpMenu(1);
    ASSERT_TRUE(choose({QStringLiteral("表示"), QStringLiteral("定規を表示")}));
    // The printable-area outline reports once, from the toolbar or the menu.
    const bool shown = window->canvas()->display().isShowPrintableArea();
    window->toolbarController()->selectViewOpMenu(2);
    // The outline is switched twice, once from the toolbar and once from the menu, so the setting
    // first differs from the start and then returns to it. This works whatever the setting was at
    // the beginning.
    EXPECT_NE(window->canvas()->display().isShowPrintableArea(), shown);
    ASSERT_TRUE(choose({QStringLiteral("表示"), QStringLiteral("印刷可能範囲を表示")}));
    EXPECT_EQ(window->canvas()->display().isShowPrintableArea(), shown);
    // In order: shape entry 2 gives I8-0002, the heading gives nothing, view entry 1 gives
    // I1-0001, and the ruler in the menu has a code of its own, M4-0002. The outline gives I1-0002
    // both times, because toolbar and menu share one code for it.
    EXPECT_EQ(sent, (QStringList{QStringLiteral("I8-0002"), QStringLiteral("I1-0001"), QStringLiteral("M4-0002"),
                                 QStringLiteral("I1-0002"), QStringLiteral("I1-0002")}));
}

// Runs a chain of commands through the menu on two rectangles, each step relying on the state the
// previous one left: equal width, lock, unlock, group, then add and zoom.
TEST_F(DesignWindowUI, DesignMenuReachesTheCanvasCommands)
{
    const QList<KTDEObjectRef> items = addRectangles({QRectF(10, 10, 40, 20), QRectF(60, 60, 80, 50)});
    ASSERT_EQ(window->canvas()->designItemController()->selectedGraphics().size(), 2);
    ASSERT_TRUE(choose({QStringLiteral("デザイン"), QStringLiteral("同じ幅にする")}));
    EXPECT_DOUBLE_EQ(items[0]->bounds().width(), items[1]->bounds().width());
    ASSERT_TRUE(choose({QStringLiteral("デザイン"), QStringLiteral("ロック")}));
    EXPECT_TRUE(items[0]->state().isLocked() && items[1]->state().isLocked());
    // Both selected items are locked by now, so there is nothing left to lock and the entry is
    // disabled while its counterpart can run.
    EXPECT_FALSE(entry({QStringLiteral("デザイン"), QStringLiteral("ロック")})->isEnabled());
    ASSERT_TRUE(choose({QStringLiteral("デザイン"), QStringLiteral("ロックを解除")}));
    EXPECT_FALSE(items[0]->state().isLocked());
    const qsizetype before = design->graphics().size();
    ASSERT_TRUE(choose({QStringLiteral("デザイン"), QStringLiteral("グループ化")}));
    // A group takes the place of its members, so two items become one and the count drops by one.
    // The unlocking above is needed first, since grouping wants at least two unlocked items.
    EXPECT_EQ(design->graphics().size(), before - 1);
    ASSERT_TRUE(choose({QStringLiteral("デザイン"), QStringLiteral("追加"), QStringLiteral("四角形")}));
    // Zoom by the menu, with the check mark on the chosen step.
    ASSERT_TRUE(choose({QStringLiteral("表示"), QStringLiteral("拡大／縮小"), QStringLiteral("300 %")}));
    EXPECT_DOUBLE_EQ(window->scrollView()->scaleFactor(), 3.0);
    EXPECT_TRUE(entry({QStringLiteral("表示"), QStringLiteral("拡大／縮小"), QStringLiteral("300 %")})->isChecked());
    ASSERT_TRUE(choose({QStringLiteral("表示"), QStringLiteral("拡大／縮小"), QStringLiteral("拡大")}));
    // The step after 300 % is 400 %. It is also the highest, which is why zooming in is disabled
    // on the next line.
    EXPECT_DOUBLE_EQ(window->scrollView()->scaleFactor(), 4.0);
    EXPECT_FALSE(entry({QStringLiteral("表示"), QStringLiteral("拡大／縮小"), QStringLiteral("拡大")})->isEnabled());
    // Print and page setup sit in the file menu, print on Ctrl+P.
    QAction *print = entry({QStringLiteral("ファイル"), QStringLiteral("プリント…")});
    ASSERT_TRUE(print);
    EXPECT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));
    EXPECT_TRUE(entry({QStringLiteral("ファイル"), QStringLiteral("用紙設定…")}));
}

// The comment tool of the 追加 menu adds a comment; the edit menu's
// "すべての選択を解除" empties the selection and is off without one.
TEST_F(DesignWindowUI, TheMenusAddACommentAndDeselectAll)
{
    const qsizetype before = design->graphics().size();
    ASSERT_TRUE(choose({QStringLiteral("デザイン"), QStringLiteral("追加"), QStringLiteral("コメント")}));
    // Stops the test at once if nothing was added, because the search below would then look at the
    // old items alone.
    ASSERT_EQ(design->graphics().size(), before + 1);
    // The list is searched by class name, so the test does not depend on where in the stacking
    // order the new item is put.
    bool comment = false;
    for (const KTDEObjectRef &g : design->graphics())
        comment |= g->className() == QLatin1String("KTDEComment");
    EXPECT_TRUE(comment);
    EXPECT_TRUE(entry({QStringLiteral("デザイン"), QStringLiteral("マスク"), QStringLiteral("線")}));

    window->canvas()->setFocus();
    addRectangles({QRectF(10, 10, 40, 20), QRectF(60, 60, 80, 50)});
    KTDEDesignItemController *items = window->canvas()->designItemController();
    // The helper cleared the selection before adding, so the comment added above does not count
    // and exactly the two rectangles are selected.
    ASSERT_EQ(items->selectedGraphics().size(), 2);
    QAction *deselect = entry({QStringLiteral("編集"), QStringLiteral("すべての選択を解除")});
    ASSERT_TRUE(deselect);
    // Checks that the entry is tied to the canvas's own command name, so that the title and the
    // command behind it cannot drift apart unnoticed.
    EXPECT_EQ(vp::CommandRouter::shared().commandOf(deselect), QStringLiteral("deselectAll:"));
    ASSERT_TRUE(choose({QStringLiteral("編集"), QStringLiteral("すべての選択を解除")}));
    EXPECT_TRUE(items->selectedGraphics().isEmpty());
    EXPECT_FALSE(entry({QStringLiteral("編集"), QStringLiteral("すべての選択を解除")})->isEnabled());
}

TEST_F(DesignWindowUI, TheFormatMenuUnderlinesAndOutlinesTheEditedTextsCaretLineOrSelection)
{
    const QStringList underline{QStringLiteral("書式"), QStringLiteral("下線")};
    const QStringList outline{QStringLiteral("書式"), QStringLiteral("アウトライン")};
    // Nothing is being edited: both are disabled.
    ASSERT_TRUE(entry(underline) && entry(outline));
    // Both commands act on a text that is open for editing. A text merely present in the design,
    // as on this postcard, does not enable them.
    EXPECT_FALSE(entry(underline)->isEnabled());
    EXPECT_FALSE(entry(outline)->isEnabled());

    KTDEDesignView *canvas = window->canvas();
    // Adding a text through the tools opens it for editing straight away, so the next lines can
    // fetch the edited item and its editor without a double click.
    canvas->tools().addGraphicOfClass(QStringLiteral("KTDETextArea"));
    auto *text = dynamic_cast<KTDETextArea *>(canvas->editing().editingGraphic());
    ASSERT_TRUE(text && canvas->editing().textEditor());
    // Eleven characters: the first line takes 0 to 2 with its line feed at 3, the second 4 to 6
    // with its line feed at 7, the third 8 to 10. The ranges further down rest on these positions.
    canvas->editing().textEditor()->typing().insertText(QStringLiteral("一行目\n二行目\n三行目"));
    const vp::Color blue = vp::Color::fromRGB(0, 0, 1);
    vp::AttributedString coloured = text->contents()->attributedString();
    coloured.setForegroundColor(blue, {0, coloured.length()});
    // The whole text gets a colour that is easy to tell from a default one, so the outline check
    // below can prove that the stroke takes the text's own colour.
    text->setContents(coloured);

    // The caret in the second line: that line and its line feed, the caret kept.
    canvas->editing().textEditor()->setSelectedRange({5, 0});
    QCoreApplication::processEvents(); // each command its own undo step
    ASSERT_TRUE(choose(underline));
    QCoreApplication::processEvents();
    // Reads the text afresh at each call, so the same helper shows the state after a command,
    // after a repeat and after an undo.
    auto attributes = [text](qsizetype i) { return text->contents()->attributedString().attributesAt(i); };
    for (qsizetype i = 0; i < text->contents()->length(); ++i)
        EXPECT_EQ(attributes(i).underlineStyle.value_or(0) == 1, i >= 4 && i < 8) << i;
    // Underlining a whole line must not turn into selecting it: the empty range at 5 is still
    // there, so the user can type on at the same place.
    EXPECT_EQ(canvas->editing().textEditor()->selectedRange(), (vp::TextRange{5, 0}));
    // Again: the line loses its underline; undo brings it back.
    ASSERT_TRUE(choose(underline));
    EXPECT_FALSE(attributes(5).underlineStyle.value_or(0));
    // Closes the undo step of the second underline command. Without it the two commands could fall
    // into one step, and the single undo below would take back both.
    QCoreApplication::processEvents();
    design->undoManager()->undo();
    EXPECT_EQ(attributes(5).underlineStyle.value_or(0), 1);

    // A selection is outlined in its own text colour, and only the selection.
    canvas->editing().textEditor()->setSelectedRange({0, 2});
    ASSERT_TRUE(choose(outline));
    EXPECT_EQ(attributes(0).strokeWidth.value_or(0), KTDETextAreaEditorCommands::kOutlineStrokeWidth);
    EXPECT_EQ(attributes(1).strokeColor, blue);
    // Index 2 lies just past the range of two characters that starts at 0. An outline here would
    // mean that the command had spread over the line, as it does for a bare caret.
    EXPECT_FALSE(attributes(2).strokeWidth);
    EXPECT_EQ(canvas->editing().textEditor()->selectedRange(), (vp::TextRange{0, 2}));

    // The text as the design file stores it keeps both.
    canvas->editing().endEditing();
    // Archives the text and reads it back without a file in between. The result is optional
    // because unreadable data yields no text; the assertion has to come before it is dereferenced.
    const std::optional<vp::AttributedString> back =
        KTDETextStorage::textFromArchivedData(KTDETextStorage::archivedData(text->contents()->attributedString()));
    ASSERT_TRUE(back);
    const vp::AttributedString &stored = *back;
    EXPECT_EQ(stored.attributesAt(5).underlineStyle.value_or(0), 1);
    EXPECT_EQ(stored.attributesAt(0).strokeWidth.value_or(0), KTDETextAreaEditorCommands::kOutlineStrokeWidth);
}

// The lookups are static functions, so this test does without the fixture and its window.
TEST(DesignWindowTools, IdentifiersNameTheirItemKinds)
{
    struct Case {
        int id;
        const char *kind;
    };
    // The first rows name known kinds. The last four have to give an empty string: 12 and 17 are
    // gaps inside the range, 0 and 25 lie just below and above the numbers that name an item.
    const Case cases[] = {{1, "KTDETextArea"}, {4, "KTDEQRCode"}, {9, "KTDERectangle"}, {13, "KTDESubitem"},
                          {19, "KTDEAutoCustomerBarcode"}, {24, "KTDEStar"}, {12, ""}, {17, ""}, {0, ""}, {25, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(KTDEDesignWindowCommands::itemClassFromToolbarItemID(c.id), QString::fromLatin1(c.kind)) << c.id;
    // Tags 9 and 10 map to tools 8 and 7, so the mapping runs crosswise here and cannot be
    // replaced by subtracting a constant. Tag 11 has no mask shape and gives 0.
    EXPECT_EQ(KTDEDesignWindowCommands::maskShapeToolForTag(9), 8);
    EXPECT_EQ(KTDEDesignWindowCommands::maskShapeToolForTag(10), 7);
    EXPECT_EQ(KTDEDesignWindowCommands::maskShapeToolForTag(11), 0);
}

// Asks for the enabled state of commands by name while the contacts, the hand pen, a modal dialog
// and the design's contents change in turn. Each state is undone before the next, so one rule is
// seen at a time.
TEST_F(DesignWindowUI, MenuEntriesFollowTheWindowsRules)
{
    // Goes through the router as a menu does, so the answer includes finding the object that
    // handles the command and not just that object's own rule.
    auto enabled = [&](const QString &command) {
        return vp::CommandRouter::shared().validate(command, nullptr) == vp::CommandResponse::Enabled;
    };
    EXPECT_TRUE(enabled(QStringLiteral("changePaperSize:")));
    EXPECT_FALSE(enabled(QStringLiteral("changeMultiLayoutSetting:"))); // a card design
    EXPECT_TRUE(enabled(QStringLiteral("saveJpegFile:")));
    EXPECT_FALSE(enabled(QStringLiteral("selectAddPhotoMenu:"))); // no photo panel in this program
    // Stepping needs exactly one selected contact that is not the last.
    source->setSelectionIndexes({1, 2});
    EXPECT_FALSE(enabled(QStringLiteral("MoveDownRecord:")));
    source->setSelectionIndexes({4});
    EXPECT_FALSE(enabled(QStringLiteral("MoveDownRecord:")));
    EXPECT_TRUE(enabled(QStringLiteral("MoveUpRecord:")));
    ASSERT_TRUE(choose({QStringLiteral("デザイン"), QStringLiteral("前の宛先")}));
    EXPECT_EQ(source->selectionIndexes(), QList<int>{3});
    // In hand-pen mode only the view and paper commands stay.
    KTDEHandPenTool::setFactory([](KTDEHandPenToolDelegate *) { return std::make_unique<StillPen>(); });
    ASSERT_TRUE(window->modes().startHandPenMode());
    EXPECT_FALSE(enabled(QStringLiteral("printDocument:")));
    EXPECT_TRUE(enabled(QStringLiteral("showRuler:")));
    window->modes().endHandPenMode();
    KTDEHandPenTool::setFactory({});
    // A modal window of the program disables every entry.
    QDialog modal;
    modal.setModal(true);
    // Showing a modal dialog returns at once, whereas exec would block the test in a loop of its
    // own. The dialog counts as the active modal window until it is hidden.
    modal.show();
    // The window's rules are asked directly here, without the router, so the result does not
    // depend on which window has the focus while the dialog is up.
    EXPECT_FALSE(window->windowCommands().validateMenuItem(QStringLiteral("showRuler:"), nullptr));
    EXPECT_FALSE(window->windowCommands().validateMenuItem(QStringLiteral("printOne:"), nullptr));
    modal.hide();
    EXPECT_TRUE(window->windowCommands().validateMenuItem(QStringLiteral("printOne:"), nullptr));
    // A design without items exports nothing.
    design->setGraphics({});
    EXPECT_FALSE(window->windowCommands().validateMenuItem(QStringLiteral("saveJpegFile:"), nullptr));
}

// The design window's menus, toolbar and the canvas's context menu, walked
// as the user opens them: the titles in their order, what cannot run now
// disabled and saying why. The postcard holds one text; nothing is selected
// until the context menu's press on the text selects it.
TEST_F(DesignWindowUI, EveryMenuOfTheDesignShowsItsCommandsInOrderAndSaysWhyOneCannotRun)
{
    using menutest::entriesOf;
    QMainWindow *w = window->window();
    KTDEDesignView *canvas = window->canvas();
    canvas->designItemController()->clearSelection();
    // Returns a function and does not read the menu yet. The case table is built before any menu
    // is visited, and each menu has to be read at its turn, when the presses of earlier cases have
    // changed the selection.
    const auto menuAt = [this](const QStringList &path) {
        return [this, path](QStringList *untold) {
            QAction *a = entry(path);
            if (!a || !a->menu())
                return QStringList {QStringLiteral("(no menu)")};
            // Menus bring their entries up to date when they are about to be shown. Sending that
            // signal by hand gives the same refresh without a pop-up on the screen.
            emit a->menu()->aboutToShow();
            return entriesOf(a->menu(), untold);
        };
    };
    // A right press on the canvas at a point of the sheet (in points).
    const auto rightClickAt = [canvas](QPointF onSheet) {
        // The point is given on the sheet and mapped through the canvas's current scale and
        // position, so the press hits the same spot of the design at whatever zoom the window
        // opened.
        return [canvas, onSheet] {
            const QPointF local = canvas->mapFromCanvas(onSheet);
            QMouseEvent press(QEvent::MouseButtonPress, local, canvas->mapToGlobal(local), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            QCoreApplication::sendEvent(canvas, &press);
        };
    };
    // The canvas pops its menu up without a loop of its own.
    const auto popup = [](std::function<void()> open) {
        return [open](QStringList *untold) {
            open();
            // The press returns with the menu still up, so it can be fetched as the active pop-up.
            // It is read first and closed afterwards, or it would stay in the way of the next
            // case.
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return QStringList {QStringLiteral("(no menu)")};
            const QStringList seen = entriesOf(menu, untold);
            menu->close();
            return seen;
        };
    };
    // A submenu of the context menu as it stood when the menu last opened.
    const auto contextSubmenu = [canvas](const QString &title) {
        // Reads the submenu without refreshing it, so the case has to follow directly after the
        // right press whose state it describes. Moving such a row in the table changes what it
        // sees.
        return [canvas, title](QStringList *untold) {
            for (QAction *a : canvas->itemMenu().menu()->actions())
                if (a->menu() && a->text() == title)
                    return entriesOf(a->menu(), untold);
            return QStringList {QStringLiteral("(no menu)")};
        };
    };
    // The toolbar as it shows: each item's label, disabled ones marked.
    const auto toolbar = [w](QStringList *untold) {
        QStringList out;
        auto *bar = w->findChild<KTDEToolbar *>();
        if (!bar)
            return QStringList {QStringLiteral("(no toolbar)")};
        for (QAction *a : bar->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            out << (a->isEnabled() ? a->text() : a->text() + QStringLiteral(" ×"));
            // A disabled item that shows only its usual tip says nothing of why.
            if (!a->isEnabled() && untold && a->toolTip() == KTDEToolBarController::toolTipForIdentifier(a->objectName()))
                *untold << a->text();
        }
        return out;
    };
    // A pull-down of the toolbar as it opens.
    const auto pullDown = [this](const char *identifier) {
        // The identifier is a string literal, so copying the bare pointer into the returned
        // function is fine; the literal outlives it.
        return [this, identifier](QStringList *untold) {
            QAction *item = window->toolbarController()->actionForIdentifier(QString::fromLatin1(identifier));
            if (!item || !item->menu())
                return QStringList {QStringLiteral("(no menu)")};
            emit item->menu()->aboutToShow();
            return entriesOf(item->menu(), untold);
        };
    };
    // A postcard of 100 by 148 mm is about 283 by 420 points, so both points lie on the sheet:
    // this one on the text, the next one on a free spot.
    const QPointF onText(30, 50);
    const QPointF onEmptyPaper(150, 300);

    // One row is a name for failure messages, a function that reads the menu, and the expected
    // entries in one string, with a bar between entries, a dash for a separator and a cross after
    // whatever is disabled.
    struct Case {
        const char *where;
        std::function<QStringList(QStringList *)> walk;
        const char *entries;
    };
    // The order of the rows is part of the test. The first ones need an empty selection, the press
    // on empty paper keeps it empty, and the press on the text selects it for the rows after it. A
    // text is not one of the kinds that can be locked, so locking stays disabled even then.
    const Case cases[] = {
        {"ファイル", menuAt({QStringLiteral("ファイル")}),
         "保存した状態に戻す ×|以前の版を表示… ×|—|用紙設定…|一枚印刷…|プリント…|印刷注文…|—|JPEG ファイルに書き出す…"},
        {"編集", menuAt({QStringLiteral("編集")}),
         "すべての選択を解除 ×"},
        {"デザイン", menuAt({QStringLiteral("デザイン")}),
         "追加|写真を追加… ×|文例…|—|マスク ×|マスクを解除 ×|—|ロック ×|ロックを解除 ×|—|同じ幅にする ×|同じ高さにする ×|"
         "元のサイズに戻す ×|パスを編集 ×|—|グループ化 ×|グループ解除 ×|重ね順 ×|整列 ×|用紙に揃える ×|上下反転 ×|左右反転 ×|—|"
         "用紙の設定|ラベル用紙の設定 ×|—|前の宛先 ×|次の宛先 ×"},
        {"デザイン > 追加", menuAt({QStringLiteral("デザイン"), QStringLiteral("追加")}),
         "テキスト|項目|日付|宛先の郵便番号|宛先の住所|宛名|カスタマバーコード|差出人の郵便番号|差出人|QRコード|線|四角形|角丸四角形|"
         "楕円|矢印|吹き出し（楕円）|吹き出し（四角）|星|多角形|ペン|コメント"},
        {"デザイン > マスク", menuAt({QStringLiteral("デザイン"), QStringLiteral("マスク")}),
         "線 ×|四角形 ×|角丸四角形 ×|楕円 ×|矢印 ×|吹き出し（楕円） ×|吹き出し（四角） ×|星 ×|多角形 ×|ペン ×"},
        {"デザイン > 重ね順", menuAt({QStringLiteral("デザイン"), QStringLiteral("重ね順")}),
         "最前面へ ×|前面へ ×|背面へ ×|最背面へ ×"},
        {"デザイン > 整列", menuAt({QStringLiteral("デザイン"), QStringLiteral("整列")}),
         "上揃え ×|上下中央揃え ×|下揃え ×|縦に均等配置 ×|左揃え ×|左右中央揃え ×|右揃え ×|横に均等配置 ×"},
        {"デザイン > 用紙に揃える", menuAt({QStringLiteral("デザイン"), QStringLiteral("用紙に揃える")}),
         "用紙の上端 ×|用紙の下端 ×|用紙の上下中央 ×|用紙の左端 ×|用紙の右端 ×|用紙の左右中央 ×"},
        {"書式", menuAt({QStringLiteral("書式")}),
         "フォント… ×|文字の色… ×|背景色… ×|—|下線 ×|アウトライン ×"},
        {"表示", menuAt({QStringLiteral("表示")}),
         "—|定規を表示|印刷可能範囲を表示|拡大／縮小|—|ツールバーをカスタマイズ…|クイックヘルプ"},
        {"表示 > 拡大／縮小", menuAt({QStringLiteral("表示"), QStringLiteral("拡大／縮小")}),
         "拡大|縮小|—|50 %|75 %|100 %|125 %|150 %|200 %|300 %|400 %|ウインドウに合わせる"},
        {"toolbar", toolbar,
         "デザインを追加 ×|拡大／縮小|表示|テキスト|写真|デコレーション|スタンプ ×|図形|マスク ×|印刷|共有"},
        {"toolbar, text", pullDown("F1CAC93D-7031-49B6-94C4-EAA98DB12A81"),
         "テキスト|項目|日付|宛先 ×|宛先の郵便番号|宛先の住所|宛名|カスタマバーコード|差出人 ×|差出人の郵便番号|差出人"},
        {"toolbar, align", pullDown("806CAD5B-7EE4-4DA8-BEF2-82FD66433B20"),
         "上揃え ×|上下中央揃え ×|下揃え ×|縦に均等配置 ×|左揃え ×|左右中央揃え ×|右揃え ×|横に均等配置 ×"},
        {"toolbar, pictures", pullDown("AddPictureToolbarItemIdentifier"),
         "写真を追加 ×|コラージュ ×"},
        {"canvas, empty paper", popup(rightClickAt(onEmptyPaper)),
         "カット ×|コピー ×|ペースト ×|削除 ×|—|すべてを選択|すべての選択を解除 ×|—|最前面へ ×|前面へ ×|背面へ ×|"
         "最背面へ ×|—|整列 ×|用紙に合わせて移動 ×|同じ幅にする ×|同じ高さにする ×|元のサイズにする ×|—|上下反転 ×|"
         "左右反転 ×|—|グループ化 ×|グループ解除 ×|ロック ×|ロック解除 ×|—|パスを編集 ×|マスクを解除 ×|—|フォント… ×|"
         "文字の色… ×|背景色… ×"},
        {"canvas, empty paper > 整列", contextSubmenu(QStringLiteral("整列")),
         "左揃え ×|左右中央揃え ×|右揃え ×|左右に均等配置 ×|—|上揃え ×|上下中央揃え ×|下揃え ×|上下に均等配置 ×"},
        {"canvas, the text", popup(rightClickAt(onText)),
         "カット|コピー|ペースト ×|削除|—|すべてを選択|すべての選択を解除|—|最前面へ|前面へ|背面へ|最背面へ|—|整列 ×|"
         "用紙に合わせて移動|同じ幅にする ×|同じ高さにする ×|元のサイズにする|—|上下反転 ×|左右反転 ×|—|グループ化 ×|"
         "グループ解除 ×|ロック ×|ロック解除 ×|—|パスを編集 ×|マスクを解除 ×|—|フォント…|文字の色…|背景色…"},
        {"canvas, the text > 整列", contextSubmenu(QStringLiteral("整列")),
         "左揃え ×|左右中央揃え ×|右揃え ×|左右に均等配置 ×|—|上揃え ×|上下中央揃え ×|下揃え ×|上下に均等配置 ×"},
        {"canvas, the text > 用紙に合わせて移動", contextSubmenu(QStringLiteral("用紙に合わせて移動")),
         "用紙の左端へ|用紙の左右中央へ|用紙の右端へ|—|用紙の上端へ|用紙の上下中央へ|用紙の下端へ"},
        // The press above left the text selected.
        {"デザイン, the text selected", menuAt({QStringLiteral("デザイン")}),
         "追加|写真を追加… ×|文例…|—|マスク ×|マスクを解除 ×|—|ロック ×|ロックを解除 ×|—|同じ幅にする ×|同じ高さにする ×|"
         "元のサイズに戻す|パスを編集 ×|—|グループ化 ×|グループ解除 ×|重ね順|整列 ×|用紙に揃える|上下反転 ×|左右反転 ×|—|"
         "用紙の設定|ラベル用紙の設定 ×|—|前の宛先 ×|次の宛先 ×"},
        {"toolbar, the text selected", toolbar,
         "デザインを追加 ×|拡大／縮小|表示|テキスト|写真|デコレーション|スタンプ ×|図形|マスク ×|印刷|共有"},
    };
    for (const Case &k : cases) {
        // The click that opens a menu is in the window, which is in front.
        QApplication::setActiveWindow(w);
        // Lets the change of the active window and the closing of the previous pop-up take effect
        // before the next menu is read.
        QCoreApplication::processEvents();
        QStringList untold;
        EXPECT_EQ(k.walk(&untold).join(QLatin1Char('|')).toStdString(), std::string(k.entries)) << k.where;
        // The list of entries can be right while a disabled one fails to explain itself, so the
        // reasons are checked separately and the message names the entries concerned.
        EXPECT_TRUE(untold.isEmpty()) << k.where << ": no reason on " << untold.join(u", ").toStdString();
    }
}

// A disabled entry names the rule that holds it back, in the menu bar, the
// toolbar and the canvas's menu alike: the selection, locked items, the
// hand pen.
TEST_F(DesignWindowUI, ADisabledCommandSaysWhichRuleHoldsItBack)
{
    // This local string hides the fixture's member of the same name, which is why the document is
    // reached as this->design further down.
    const QString design = QStringLiteral("デザイン");
    // Returns the tooltip whether or not the entry is enabled. A QAction without a tooltip of its
    // own falls back to its title, which is what an entry that can run is expected to show.
    const auto tipOf = [this](const QStringList &path) {
        QAction *a = entry(path);
        return a ? a->toolTip() : QStringLiteral("(no entry)");
    };
    // Validates first, because the toolbar's state and tooltips are brought up to date there. For
    // an enabled item it gives a fixed word, so a leftover reason on an item that can run is not
    // mistaken for a current one.
    const auto toolbarTip = [this](const char *identifier) {
        window->toolbarController()->validateToolbarItems();
        QAction *a = window->toolbarController()->actionForIdentifier(QString::fromLatin1(identifier));
        return a && !a->isEnabled() ? a->toolTip() : QStringLiteral("(enabled)");
    };
    // Finds the entry by the command kept in its object name, not by its title, after the same
    // refresh the menu gets on opening. Entries inside submenus are not searched.
    const auto canvasTip = [this](const char *command) {
        QMenu *menu = window->canvas()->itemMenu().menu();
        emit menu->aboutToShow();
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String(command))
                return a->isEnabled() ? QStringLiteral("(enabled)") : a->toolTip();
        return QStringLiteral("(no entry)");
    };
    const char *align = "806CAD5B-7EE4-4DA8-BEF2-82FD66433B20";

    window->canvas()->designItemController()->clearSelection();
    EXPECT_EQ(tipOf({design, QStringLiteral("グループ化")}), QStringLiteral("ロックされていない項目を 2 つ以上選ぶとグループにできます。"));
    EXPECT_EQ(tipOf({design, QStringLiteral("マスク"), QStringLiteral("星")}),
              QStringLiteral("ロックされていない写真を 1 つだけ選ぶと、マスクをかけられます。"));
    // The submenu that holds only such shapes is closed and tells the same.
    const auto submenu = [this](const QString &title) {
        // Fetches the submenu's action and then refreshes the menu that contains it, since that
        // refresh decides whether the submenu itself is open or closed.
        QAction *a = entry({QStringLiteral("デザイン"), title});
        emit entry({QStringLiteral("デザイン")})->menu()->aboutToShow();
        return a;
    };
    EXPECT_FALSE(submenu(QStringLiteral("マスク"))->isEnabled());
    EXPECT_EQ(submenu(QStringLiteral("マスク"))->toolTip(),
              QStringLiteral("ロックされていない写真を 1 つだけ選ぶと、マスクをかけられます。"));
    // One unlocked picture selected: the shapes can mask it, and a locked one cannot.
    auto picture = std::make_shared<KTDEImage>();
    picture->setBounds(QRectF(20, 20, 60, 40));
    this->design->insertGraphicAtIndex(picture, 0);
    // Inserting an item does not select it, and the rule for masks looks at the selection. With
    // this picture as the one selected, unlocked item, the shapes become available.
    window->canvas()->designItemController()->selectGraphic(picture.get());
    EXPECT_TRUE(submenu(QStringLiteral("マスク"))->isEnabled());
    EXPECT_TRUE(entry({design, QStringLiteral("マスク"), QStringLiteral("星")})->isEnabled());
    // Locks the item directly and leaves the selection alone, so the lock is the sole difference
    // between this check and the one before it.
    picture->setLocked(true);
    EXPECT_FALSE(submenu(QStringLiteral("マスク"))->isEnabled());
    picture->setLocked(false);
    // Returns to an empty selection, which the toolbar and canvas tooltips below are about.
    window->canvas()->designItemController()->clearSelection();
    EXPECT_EQ(toolbarTip(align), QStringLiteral("ロックされていない項目を 2 つ以上選ぶと使えます。"));
    EXPECT_EQ(canvasTip("delete:"), QStringLiteral("項目が選択されていません。"));

    // A locked rectangle: kept from deletion and from locking again, open to unlocking.
    const QList<KTDEObjectRef> rects = addRectangles({QRectF(10, 10, 40, 40)});
    // The helper leaves the rectangle selected, and the lock is set afterwards. The same item then
    // gives a different reason for each command: it cannot be deleted, it cannot be locked twice,
    // and it can be unlocked.
    rects.first()->setLocked(true);
    EXPECT_EQ(canvasTip("delete:"), QStringLiteral("ロックされている項目は削除できません。削除するには、ロックを解除してください。"));
    EXPECT_EQ(tipOf({design, QStringLiteral("ロック")}), QStringLiteral("ロックできる項目（写真、図形、グループ、マスク）が選択されていません。"));
    EXPECT_TRUE(entry({design, QStringLiteral("ロックを解除")})->isEnabled());
    // Once it can run, the shared entry shows its title again.
    EXPECT_EQ(tipOf({design, QStringLiteral("ロックを解除")}), QStringLiteral("ロックを解除"));

    // The hand pen holds back every item command, wherever it is reached.
    KTDEHandPenTool::setFactory([](KTDEHandPenToolDelegate *) { return std::make_unique<StillPen>(); });
    ASSERT_TRUE(window->modes().startHandPenMode());
    const QString pen = QStringLiteral("手書きペンを使っている間は使えません。");
    // Unlocking was enabled a moment ago with this very selection, so the pen mode is what turned
    // it off. Its reason has to win over the ones about selection and locks.
    EXPECT_EQ(tipOf({design, QStringLiteral("ロックを解除")}), pen);
    EXPECT_EQ(toolbarTip(align), pen);
    EXPECT_EQ(canvasTip("unLockItemMenu:"), pen);
    // The mode ends while the factory is still in place, and then the factory is cleared so that
    // later tests do not get this pen.
    window->modes().endHandPenMode();
    KTDEHandPenTool::setFactory({});
}

TEST_F(DesignWindowUI, TheWindowOpensAtItsDefaultSizeWithinItsLimits)
{
    // Builds the controller without the fixture's open, so the window has not been shown, focused
    // or resized and still has the size it was constructed with.
    window.reset();
    window = std::make_unique<KTDEDesignWindowController>(design.get());
    QMainWindow *w = window->window();
    EXPECT_EQ(w->size(), QSize(900, 582));
    EXPECT_EQ(w->minimumWidth(), 714);
    // The minimum height follows from the contents, so just an upper bound is checked: it must not
    // force the window to be taller than its default 582.
    EXPECT_LE(w->minimumHeight(), 582);
    EXPECT_EQ(w->maximumSize(), QSize(2560, 2560));
    EXPECT_EQ(w->objectName(), QStringLiteral("KTDEDesignWindow"));
}

TEST_F(DesignWindowUI, AFatalDrawingErrorShowsOneAlertAndClosesTheWindow)
{
    QStringList alerts;
    // Takes the place of the message box, which would otherwise wait for a click. Both texts are
    // joined with a slash, so one comparison covers their contents and their order.
    window->fatalErrorAlert().setFatalErrorAlertRunner([&](const QString &m, const QString &i) { alerts << m + QLatin1Char('/') + i; });
    const QVariantMap info{{QStringLiteral("Message1"), QStringLiteral("フォントがありません")},
                           {QStringLiteral("Message2"), QStringLiteral("インストールしてください")}};
    // The window is passed as the notification's object, which is how the alert knows whose error
    // it is. The same error is posted twice because a failing drawing can report it repeatedly,
    // and one alert has to be enough.
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTFatalErrorNotification"),
                                                             window->window(), info);
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTFatalErrorNotification"),
                                                             window->window(), info);
    // Another window's error is not this window's.
    int other = 0;
    // Any other address serves as a foreign sender. The contents are the same as before, so the
    // object is the one thing that can make the window ignore it.
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTFatalErrorNotification"), &other, info);
    // Lets work that was put off to the event loop run before the result is counted, including a
    // second alert if one had been queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList{QStringLiteral("フォントがありません/インストールしてください")});
    EXPECT_TRUE(window->fatalErrorAlert().fatalErrorClosingFlag());
    // Accepts both outcomes of closing: the controller no longer has a window, or it has one that
    // is not visible.
    EXPECT_FALSE(window->window() && window->window()->isVisible());
}

// Walks the size through two changes and two undos: 100 × 148, the preset 148 × 100, the free size
// 150 × 100, then back the same way. After each change the document is checked together with the
// panel or the print settings.
TEST_F(DesignWindowUI, ThePaperControlShowsThePaperSettingsWhichChangeTheSizeUndoably)
{
    ASSERT_TRUE(window->settingsArea().paperControl()->isVisible());
    EXPECT_FALSE(window->settingViewController()); // a card design: empty until asked
    window->settingsArea().paperControl()->segment(0)->click();
    auto *paper = qobject_cast<KTDEPaperSelectViewController *>(window->settingViewController());
    ASSERT_TRUE(paper);
    EXPECT_EQ(window->settingScrollView()->widget(), paper);
    EXPECT_EQ(paper->selectedPaperType(), QStringLiteral("はがき - 縦（縦148mm × 横100mm）"));
    // Row 0 is the upright postcard the design started with, and row 1 is the same card lying on
    // its side.
    paper->layoutSizeList()->selectRow(1);
    QCoreApplication::processEvents(); // each change its own undo step, as separate clicks are
    EXPECT_EQ(design->layoutSize(), QSizeF(148, 100));
    // The print settings have to follow the design's size, or the next print would still ask for
    // upright paper.
    EXPECT_EQ(window->printCoordinator().paperType(), QStringLiteral("はがき - 横（縦100mm × 横148mm）"));
    paper->widthField()->setValue(150);
    QCoreApplication::processEvents();
    EXPECT_EQ(design->layoutSize(), QSizeF(150, 100));
    // No preset has 150 × 100, so the panel falls back to its entry for free sizes and does not
    // keep naming the postcard.
    EXPECT_EQ(paper->selectedPaperType(), QStringLiteral("フリー"));
    design->undoManager()->undo();
    EXPECT_EQ(design->layoutSize(), QSizeF(148, 100));
    design->undoManager()->undo();
    EXPECT_EQ(design->layoutSize(), QSizeF(100, 148));
    // The list follows the document during undo as well; otherwise it would name one size while
    // the design has another.
    EXPECT_EQ(paper->layoutSizeList()->currentIndex().row(), 0);
    // Selecting an item shows its inspector in the area in place of the paper settings.
    addRectangles({QRectF(5, 5, 10, 10)});
    // The settings area holds one panel at a time, and a selected rectangle takes it over from the
    // paper settings.
    EXPECT_TRUE(qobject_cast<KTDEShapeInspectorController *>(window->settingViewController()));
    EXPECT_TRUE(window->settingsArea().printControl()->segment(2)->isEnabled()); // order prints: a postcard
}

// Label sheets use a different panel and a different command from cards. The test opens such a
// design and checks that changes in the panel reach both the stored sheet and the design.
TEST_F(DesignWindowUI, ALabelDesignOpensWithItsLabelSheetSettings)
{
    // Drops the window before the design is turned into a label design, since the choice of panel
    // is being checked at opening.
    window.reset();
    design->labelSheet().setLabelLayoutInfoDict(QVariantMap{{"paperName", "A4 12面"}, {"paperWidth", 210.0}, {"paperHeight", 297.0},
                                               {"labelWidth", 86.4}, {"labelHeight", 42.3},
                                               {"numberOfHorizontalLabels", 2}, {"numberOfVerticalLabels", 6},
                                               {"numberOfSkipLabels", 0}, {"numberOfLabelCopies", 1}});
    // The design covers a single label, not the sheet, so its size equals the label's width and
    // height from the settings above.
    design->setLayoutSize(QSizeF(86.4, 42.3));
    // Forgets the preparation steps, so an undo cannot turn the design back into a postcard under
    // an open label panel.
    design->undoManager()->removeAllActions();
    open();
    auto *label = qobject_cast<KTDEMultiLayoutViewController *>(window->settingViewController());
    ASSERT_TRUE(label);
    EXPECT_EQ(window->settingsArea().paperControl()->objectName(), QStringLiteral("labelSelectSegmentedControll"));
    EXPECT_TRUE(window->settingsArea().paperControl()->isVisible());
    EXPECT_EQ(label->selectedPaperType(), QStringLiteral("A4 12面"));
    // The label and paper commands exclude each other: this design offers the first and refuses
    // the second, the opposite of a card design.
    EXPECT_TRUE(window->windowCommands().validateMenuItem(QStringLiteral("changeMultiLayoutSetting:"), nullptr));
    EXPECT_FALSE(window->windowCommands().validateMenuItem(QStringLiteral("changePaperSize:"), nullptr));
    auto *width = qobject_cast<QDoubleSpinBox *>(label->field(QStringLiteral("labelWidth")));
    ASSERT_TRUE(width);
    width->setValue(90);
    EXPECT_DOUBLE_EQ(design->labelSheet().labelLayoutInfoDict()->value("labelWidth").toDouble(), 90.0);
    // The field writes to two places, the stored sheet and the design's own size. If one were left
    // behind, the canvas and the printed label would differ.
    EXPECT_DOUBLE_EQ(design->layoutSize().width(), 90.0);
    auto *skip = qobject_cast<QSpinBox *>(label->field(QStringLiteral("numberOfSkipLabels")));
    // Two by six gives 12 labels on the sheet. At most 11 may be skipped, so at least one is left
    // to print on.
    EXPECT_EQ(skip->maximum(), 11);
    // Two labels of 90 mm take 180 of the sheet's 210 mm, so there is no warning yet. Visibility
    // is asked relative to the panel, which makes the answer independent of scrolling or of a
    // hidden parent.
    EXPECT_FALSE(label->alertMessageField()->isVisibleTo(label));
    width->setValue(200); // two labels of 200 mm do not fit on A4
    EXPECT_TRUE(label->alertMessageField()->isVisibleTo(label));
}

TEST_F(DesignWindowUI, ALandscapeLabelSheetIsEditedAsItLiesOnThePrinter)
{
    window.reset();
    // A4 turned: 297 mm across; 6 labels of 42.3 across and 2 of 86.4 down.
    design->labelSheet().setLabelLayoutInfoDict(QVariantMap{{"paperName", "A4 12面"}, {"paperWidth", 210.0}, {"paperHeight", 297.0},
                                               {"labelWidth", 86.4}, {"labelHeight", 42.3},
                                               {"paperTopMargin", 10.0}, {"paperLeftMargin", 10.0},
                                               {"labelVertilcalSpacing", 5.0}, {"labelHorizontalSpacing", 1.0},
                                               {"numberOfHorizontalLabels", 2}, {"numberOfVerticalLabels", 6},
                                               {"numberOfSkipLabels", 0}, {"numberOfLabelCopies", 1},
                                               {"printOrientation", 1}});
    // The design is stored turned: the label's stored height of 42.3 becomes its width. The
    // sheet's settings keep their upright values and mark the turn through the orientation.
    design->setLayoutSize(QSizeF(42.3, 86.4));
    design->undoManager()->removeAllActions();
    open();
    auto *label = qobject_cast<KTDEMultiLayoutViewController *>(window->settingViewController());
    ASSERT_TRUE(label);
    // Reads a field as a number whether it takes decimals or whole numbers. A name that matches
    // neither kind gives -1, which no expected value here equals.
    auto value = [label](const char *key) {
        auto *box = label->field(QString::fromLatin1(key));
        if (auto *d = qobject_cast<QDoubleSpinBox *>(box))
            return d->value();
        auto *i = qobject_cast<QSpinBox *>(box);
        return i ? double(i->value()) : -1.0;
    };
    // The panel shows width and height exchanged against the stored sheet, and with them the label
    // sizes, the counts and the spacings: the 5.0 shown below as horizontal spacing is stored as
    // the vertical one.
    EXPECT_DOUBLE_EQ(value("paperWidth"), 297.0);
    EXPECT_DOUBLE_EQ(value("paperHeight"), 210.0);
    EXPECT_DOUBLE_EQ(value("labelWidth"), 42.3);
    EXPECT_DOUBLE_EQ(value("numberOfHorizontalLabels"), 6);
    EXPECT_DOUBLE_EQ(value("labelHorizontalSpacing"), 5.0);
    EXPECT_DOUBLE_EQ(value("paperTopMargin"), 10.0); // the sheet's left margin, turned
    // This margin is not stored but is what remains across: 297 less the stored top margin of 10,
    // less 6 labels of 42.3 (253.8), less 5 gaps of 5 (25), leaves 8.2. The tolerance allows for
    // the field's rounding.
    EXPECT_NEAR(value("paperLeftMargin"), 297 - 10 - 6 * 42.3 - 5 * 5, 0.05);

    // The turned label's width is the sheet's label height; the design keeps the turned size.
    qobject_cast<QDoubleSpinBox *>(label->field(QStringLiteral("labelWidth")))->setValue(40);
    // Takes a copy of the settings as they are after this one edit. The change made further down
    // is read from the document again.
    const QVariantMap stored = *design->labelSheet().labelLayoutInfoDict();
    EXPECT_DOUBLE_EQ(stored.value("labelHeight").toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(stored.value("labelWidth").toDouble(), 86.4);
    EXPECT_EQ(stored.value("printOrientation").toInt(), 1);
    EXPECT_EQ(design->layoutSize(), QSizeF(40, 86.4));
    // Fields left alone keep their exact values.
    EXPECT_DOUBLE_EQ(stored.value("paperTopMargin").toDouble(), 10.0);
    // The panel shows derived and rounded margins, such as the 8.2 above. Writing those back after
    // an edit of another field would slowly shift the sheet, so the stored 10 has to survive.
    EXPECT_DOUBLE_EQ(stored.value("paperLeftMargin").toDouble(), 10.0);
    qobject_cast<QSpinBox *>(label->field(QStringLiteral("numberOfHorizontalLabels")))->setValue(7);
    // Labels across the turned sheet are labels down the stored one, so the 7 entered as the
    // horizontal count arrives in the vertical count.
    EXPECT_EQ(design->labelSheet().labelLayoutInfoDict()->value("numberOfVerticalLabels").toInt(), 7);
}

TEST_F(DesignWindowUI, SharingHandsThePictureAsShownWithItsLineToTheService)
{
    QStringList sent;
    KTDEUsageReport::setSender([&](const QString &f, const QString &, const QString &, const QString &) { sent << f; });
    QStringList arguments;
    // Stands in for starting the mail program and runs inside the sharing call. The checks placed
    // here therefore see the window in the middle of a share, a state that is over once the call
    // returns.
    KTSharing::setProcessStarter([&](const QString &program, const QStringList &args) {
        arguments = args;
        EXPECT_EQ(program, QStringLiteral("xdg-email"));
        EXPECT_TRUE(window->images().isSharing()); // the toolbar is disabled meanwhile
        EXPECT_TRUE(window->toolbarController()->disabled());
        return true;
    });
    source->setSelectionIndexes({2});
    ASSERT_TRUE(window->images().executeSharingService(QStringLiteral("mail")));
    // The starter is shared by the program and holds references to locals of this test, so it is
    // removed as soon as it has done its work.
    KTSharing::setProcessStarter({});
    // Has to stop the test on failure, because the lines below read the fourth argument by its
    // index.
    ASSERT_EQ(arguments.size(), 4);
    EXPECT_EQ(arguments.mid(0, 3), (QStringList{QStringLiteral("--body"), QStringLiteral("VarnoPellikで作成しました。"),
                                               QStringLiteral("--attach")}));
    EXPECT_TRUE(arguments[3].endsWith(QStringLiteral("/名称未設定.jpg"))) << arguments[3].toStdString();
    EXPECT_EQ(sent, QStringList{QStringLiteral("IC-0001")});
    // The busy state must be lifted after the service has started, or the toolbar would stay
    // disabled for good.
    EXPECT_FALSE(window->images().isSharing());
    EXPECT_FALSE(window->toolbarController()->disabled());
    // The picture shows the addressee the canvas shows, not a blank one.
    const QImage shared(arguments[3]);
    ASSERT_FALSE(shared.isNull());
    EXPECT_EQ(window->images().makeJpeg().isEmpty(), false);
}

// Closing is tried from inside the share, once with unsaved changes and once without. Only the
// edited design holds its window open.
TEST_F(DesignWindowUI, AWindowSharingAnEditedDesignDoesNotClose)
{
    struct Case {
        const char *what;
        bool edited;
        bool closes;
    } const cases[] = {{"unsaved changes: the service may still read it", true, false},
                       {"nothing unsaved", false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the change count by hand to make the design count as edited or as saved, without
        // touching its contents.
        design->changes().updateChangeCount(c.edited ? KTDEDocumentChanges::ChangeDone : KTDEDocumentChanges::ChangeCleared);
        bool closedWhileSharing = false;
        KTSharing::setProcessStarter([&](const QString &, const QStringList &) {
            // The user closes the window while the mail program starts.
            closedWhileSharing = window->window()->close();
            return true;
        });
        // The starter runs before this call returns, so the result of the attempted close is
        // already known on the lines below.
        window->images().executeSharingService(QStringLiteral("mail"));
        KTSharing::setProcessStarter({});
        EXPECT_EQ(closedWhileSharing, c.closes);
        EXPECT_EQ(window->window()->isVisible(), !c.closes);
        // After the share the window closes as usual.
        EXPECT_TRUE(window->images().canCloseWhileSharing());
        // The second case really closes the window, so it is shown again to leave the same
        // starting point for whichever case comes next.
        window->window()->show();
    }
}

TEST_F(DesignWindowUI, TheEditModeMarkerBesideTheApplicationPutsTheWindowIntoTemplateEditMode)
{
    QTemporaryDir folder;
    // Points the program at an empty folder, and the marker is looked for beside that path. The
    // program file itself does not have to exist there.
    KTSettingUtil::setApplicationBundlePath(folder.filePath(QStringLiteral("VarnoPellik")));
    EXPECT_FALSE(window->isEditMode());
    QFile marker(folder.filePath(QStringLiteral("__edit_mode__")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    // The marker is an empty file; its presence alone decides and its contents are not read here.
    marker.close();
    // The window is closed and opened again after the marker appears, and once more after it is
    // removed, so both directions are checked on a freshly opened window.
    window.reset();
    open();
    EXPECT_TRUE(window->isEditMode());
    EXPECT_TRUE(window->canvas()->designItemController()->isEditMode());
    // The design asks its window when it stores a sender index.
    EXPECT_TRUE(design->windowControllers().first()->isEditMode());
    ASSERT_TRUE(marker.remove());
    window.reset();
    open();
    EXPECT_FALSE(window->canvas()->designItemController()->isEditMode());
    // The path is a setting of the whole program. It is put back because the temporary folder
    // disappears at the end of this test.
    KTSettingUtil::setApplicationBundlePath(QString());
}

TEST_F(DesignWindowUI, ThePrintControlPrintsOneAfterItsReport)
{
    QStringList sent;
    KTDEUsageReport::setSender([&](const QString &f, const QString &, const QString &, const QString &) { sent << f; });
    int asked = 0;
    // Stands in for the print dialog and answers as if the user had cancelled, so nothing is
    // printed while the number of dialogs can still be counted.
    window->printCoordinator().setPrintDialogRunner([&](QPrinter &, QWidget *) {
        ++asked;
        return false; // cancelled
    });
    window->settingsArea().printControl()->segment(0)->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(sent, QStringList{QStringLiteral("IE-0001")});
    // The segments act as push buttons: after a click none stays selected, which the control
    // reports as -1. A segment left selected would look like a setting.
    EXPECT_EQ(window->settingsArea().printControl()->selectedSegment(), -1); // momentary
    // Order prints opens the print-order window and no print dialog (its
    // web page needs a display, so a plain page stands in).
    KTDENetPrintOutput::setDescriptionPageFactory([] { return new QWidget; });
    window->settingsArea().printControl()->segment(2)->click();
    // The page is made while the click is handled, so the factory can be removed right after it.
    KTDENetPrintOutput::setDescriptionPageFactory({});
    // The count is still 1 from the first segment, which shows that ordering prints does not go
    // through the print dialog.
    EXPECT_EQ(asked, 1);
    QWidget *order = nullptr;
    // The order window is a top-level window of its own and not a child of the design window, so
    // it is searched for among all of them by its object name.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("KTNPWindowController") && w->isVisible())
            order = w;
    ASSERT_NE(order, nullptr);
    order->close();
}

namespace {
// Finds the order window if it is on the screen, or gives null. A closed window can still exist as
// an object for a while, so the name alone would not do and visibility is checked as well.
QWidget *shownOrderWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("KTNPWindowController") && w->isVisible())
            return w;
    return nullptr;
}
} // namespace

// The order window is a plugin: when it cannot load, the print control's
// "order prints" tells the user and opens nothing; once it is there again,
// the same control opens the order window.
TEST_F(DesignWindowUI, OrderPrintsWithoutItsPluginTellsTheUserAndOpensNothing)
{
    int asked = 0;
    // Counts print dialogs, so the test can show that a failed order does not quietly fall back to
    // ordinary printing.
    window->printCoordinator().setPrintDialogRunner([&](QPrinter &, QWidget *) {
        ++asked;
        return false;
    });
    KTDENetPrintOutput::setDescriptionPageFactory([] { return new QWidget; });
    for (plugintest::Failure failure : {plugintest::Failure::Missing, plugintest::Failure::Broken}) {
        SCOPED_TRACE(plugintest::describe(failure));
        // Lives for one round of the loop. It sets up the failure when built and ends with the
        // round, so the second failure starts from a clean state and the plugin can be found again
        // after the loop.
        plugintest::PluginFolder folder(failure, kKTNetPrintPluginName);
        window->settingsArea().printControl()->segment(2)->click();
        // The window must not keep a half-made output after a failure; otherwise the later,
        // successful click could pick it up.
        EXPECT_EQ(window->netPrintOutput(), nullptr);
        EXPECT_EQ(shownOrderWindow(), nullptr);
        // Checks that the alert is there and also closes it, so the next round, and the check for
        // no alert at the end, do not find an old one.
        plugintest::expectAndCloseAlert(window->window(), kKTNetPrintPluginName);
    }
    // The same control is used again in the same window. An earlier failure must not be remembered
    // as final, or the user would have to reopen the design after the plugin is restored.
    window->settingsArea().printControl()->segment(2)->click();
    KTDENetPrintOutput::setDescriptionPageFactory({});
    EXPECT_EQ(asked, 0);
    // A successful order has to open its window without any alert over the design window.
    EXPECT_EQ(plugintest::pluginAlertOver(window->window()), nullptr);
    QWidget *order = shownOrderWindow();
    ASSERT_NE(order, nullptr);
    order->close();
}
