// The placement, group and lock inspectors in the settings area of a real
// design window, driven by selecting items on its canvas.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Inspector/KTDEGroupInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDELockInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEPlacementInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEShapeInspectorController.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEDate.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Layout/KTDEQRCode.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "Classes/DesignEditor/Layout/KTDESubitem.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QScrollBar>
#include <QSlider>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace printtest;

namespace {

// Fixture that drives the inspectors the way a user does: items are added to the design, selected
// on the canvas, and the pane that appears in the settings column is fetched by casting the
// column's widget. Panes are looked up again after a selection, because the column swaps its
// widget.
class InspectorWindow : public InspectorWindowTest {
protected:
    std::shared_ptr<KTDERectangle> addRectangle(const QRectF &frame) { return add<KTDERectangle>(frame); }
    // A group made on the canvas from two new rectangles, left selected.
    KTDEObject *addGroup(double y)
    {
        // These shared pointers end with the function, so the group that is returned as a bare
        // pointer belongs to the design, not to the caller.
        auto a = addRectangle(QRectF(10, y, 30, 20));
        auto b = addRectangle(QRectF(50, y, 30, 20));
        // The grouping command works on the canvas selection, so both rectangles must be selected
        // before it runs.
        select({a.get(), b.get()});
        window->canvas()->commands().performAction(QStringLiteral("createGroupItem:"));
        const QList<KTDEObject *> selection = window->canvas()->designItemController()->selectedGraphics();
        EXPECT_EQ(selection.size(), 1);
        // Without a selection the failed expectation is recorded and null is returned, rather than
        // reading the first entry of an empty list.
        return selection.isEmpty() ? nullptr : selection.first();
    }
    // Null when nothing is selected; the casts in the tests pass that null on to their assertions.
    QWidget *shownPane() const { return window->settingScrollView()->widget(); }
    // Selects the items and answers the placement pane of the lock pane shown.
    KTDEPlacementInspectorController *lockPanePlacement(const QList<KTDEObject *> &items)
    {
        select(items);
        // qobject_cast answers null both for a missing pane and for one of another kind, so the
        // caller's assertion covers the two cases.
        auto *lock = qobject_cast<KTDELockInspectorController *>(shownPane());
        return lock ? lock->placementInspectorController() : nullptr;
    }
    // Enters a value as if typed. setText() alone doesn't count as an edit by the user, so the
    // Return key is what commits the text to the inspector.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

} // namespace

TEST_F(InspectorWindow, AGroupAndARectangleShowTheLockPaneWhoseFieldsEditBothInOneStep)
{
    // The two rectangles span x from 10 to 80, so the group is about 70 wide against 40 for the
    // rectangle added next. That difference is what leaves the width field empty.
    KTDEObject *group = addGroup(10);
    auto rect = addRectangle(QRectF(10, 200, 40, 40));
    KTDEPlacementInspectorController *placement = lockPanePlacement({group, rect.get()});
    ASSERT_TRUE(placement);
    EXPECT_TRUE(placement->itemWidthField()->text().isEmpty()); // the widths differ
    EXPECT_TRUE(placement->itemWidthField()->isEnabled());
    // With no common width to show, the stepper rests at its minimum.
    EXPECT_DOUBLE_EQ(placement->itemWidthStepper()->value(), placement->itemWidthStepper()->minimum());

    vp::UndoManager *um = design->undoManager();
    // Adding and grouping may have left undo steps; clearing them lets the checks below see only
    // the typed change.
    um->removeAllActions();
    type(placement->itemWidthField(), QStringLiteral("６０")); // full-width digits through the input method
    EXPECT_NEAR(group->valueInMM(KTDEMMField::Width), 60, 0.01);
    EXPECT_NEAR(rect->valueInMM(KTDEMMField::Width), 60, 0.01);
    // The field is rewritten with the accepted number in plain digits.
    EXPECT_EQ(placement->itemWidthField()->text(), QStringLiteral("60"));
    EXPECT_EQ(um->undoActionName(), vp::localizedString(QStringLiteral("Set Size"), QStringLiteral("UndoStrings")));
    um->undo();
    // A single undo used up the history, so the two items were changed in one group of actions.
    EXPECT_FALSE(um->canUndo()); // one step for both items
    // Both items must have left 60 mm clearly, which shows that the one undo reached each of them.
    EXPECT_GT(std::abs(rect->valueInMM(KTDEMMField::Width) - 60), 1);
    EXPECT_GT(std::abs(group->valueInMM(KTDEMMField::Width) - 60), 1);
}

TEST_F(InspectorWindow, BadTypedValuesKeepTheItemsAsTheyAre)
{
    KTDEObject *group = addGroup(10);
    auto rect = addRectangle(QRectF(10, 200, 40, 40));
    KTDEPlacementInspectorController *placement = lockPanePlacement({group, rect.get()});
    ASSERT_TRUE(placement);
    // Copies taken before any typing; each entry in the table is compared with these same two.
    const QRectF groupBefore = group->bounds(), rectBefore = rect->bounds();
    design->undoManager()->removeAllActions();
    // The entries cover empty text, letters, negatives in plain and full-width form, a trailing
    // letter, a value that isn't a number, and numbers too large for their field.
    const QList<QPair<QLineEdit *, QString>> typed = {
        {placement->itemWidthField(), QStringLiteral("")},     {placement->itemWidthField(), QStringLiteral("abc")},
        {placement->itemWidthField(), QStringLiteral("-5")},   {placement->itemHeightField(), QStringLiteral("1e9")},
        {placement->itemPosXField(), QStringLiteral("12x")},   {placement->itemPosYField(), QStringLiteral("99999")},
        {placement->itemAngleField(), QStringLiteral("nan")},  {placement->itemHeightField(), QStringLiteral("－３")},
    };
    // The entries follow each other on the same pane, so a refused value must also not spoil the
    // next attempt.
    for (const auto &[field, text] : typed) {
        type(field, text);
        EXPECT_EQ(group->bounds(), groupBefore) << text.toStdString();
        EXPECT_EQ(rect->bounds(), rectBefore) << text.toStdString();
    }
    // Catches what equal bounds would miss, such as an undo step registered for a change that
    // altered nothing.
    EXPECT_FALSE(design->undoManager()->canUndo());
}

TEST_F(InspectorWindow, TwoGroupsShowTheLockBoxMixedAndOneClickLocksBothInOneStep)
{
    KTDEObject *a = addGroup(10);
    KTDEObject *b = addGroup(100);
    // Locked before the two are selected together, so the pane starts with one locked and one
    // unlocked group.
    a->setLocked(true);
    select({a, b});
    auto *inspector = qobject_cast<KTDEGroupInspectorController *>(shownPane());
    ASSERT_TRUE(inspector);
    QCheckBox *box = inspector->lockCheckBox();
    // The third state of the box stands for items that disagree.
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    // Both lock buttons of the placement pane are offered for mixed states.
    EXPECT_TRUE(inspector->placementInspectorController()->itemLockButton()->isEnabled());
    EXPECT_TRUE(inspector->placementInspectorController()->itemUnlockButton()->isEnabled());

    vp::UndoManager *um = design->undoManager();
    // From here the history holds only what the two clicks on the box add.
    um->removeAllActions();
    // A click on the mixed box locks everything instead of inverting each item: a stays locked and
    // b becomes locked.
    box->click();
    EXPECT_TRUE(a->state().isLocked());
    EXPECT_TRUE(b->state().isLocked());
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_EQ(um->undoActionName(), vp::localizedString(QStringLiteral("Lock"), QStringLiteral("UndoStrings")));
    // Locked items keep their steppers still.
    EXPECT_FALSE(inspector->placementInspectorController()->itemWidthStepper()->isEnabled());
    // The box is now fully checked, so this click unlocks both and makes a second undo step.
    box->click();
    EXPECT_FALSE(a->state().isLocked());
    EXPECT_FALSE(b->state().isLocked());
    // Takes back the unlocking, so both are locked again.
    um->undo();
    EXPECT_TRUE(a->state().isLocked());
    EXPECT_TRUE(b->state().isLocked());
    // Takes back the locking. Each group returns to its own earlier state, a locked and b not, so
    // the undo has to remember the items separately.
    um->undo();
    EXPECT_TRUE(a->state().isLocked());
    EXPECT_FALSE(b->state().isLocked());

    // A single locked group: only unlock is offered, and the pane's unlock
    // button unlocks it through the canvas.
    select({a});
    EXPECT_EQ(shownPane(), inspector); // the same pane serves every group selection
    EXPECT_FALSE(inspector->placementInspectorController()->itemLockButton()->isEnabled());
    ASSERT_TRUE(inspector->placementInspectorController()->itemUnlockButton()->isEnabled());
    inspector->placementInspectorController()->itemUnlockButton()->click();
    EXPECT_FALSE(a->state().isLocked());
    // The unlocking went through the canvas, yet the box follows, because the pane hears of the
    // change in its item.
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
}

TEST_F(InspectorWindow, TheAngleFieldAndStepperTurnEveryItem)
{
    KTDEObject *group = addGroup(10);
    auto rect = addRectangle(QRectF(10, 200, 40, 40));
    KTDEPlacementInspectorController *placement = lockPanePlacement({group, rect.get()});
    ASSERT_TRUE(placement);
    type(placement->itemAngleField(), QStringLiteral("12.35"));
    // The angle is kept to one decimal: 12.35 becomes 12.4 in the items as well as in the field,
    // not just in what is displayed.
    EXPECT_NEAR(group->angle(), 12.4, 1e-9);
    EXPECT_NEAR(rect->angle(), 12.4, 1e-9);
    EXPECT_EQ(placement->itemAngleField()->text(), QStringLiteral("12.4"));
    // Brings the angle to the bottom of the range, which the wrap-around step below starts from.
    type(placement->itemAngleField(), QStringLiteral("0"));
    EXPECT_NEAR(rect->angle(), 0, 1e-9);
    // A click down at the bottom of the stepper's range turns to 359°.
    placement->itemAngleStepper()->stepDown();
    // One step below 0 wraps round to 359 instead of stopping or going negative.
    EXPECT_NEAR(rect->angle(), 359, 1e-9);
    EXPECT_EQ(placement->itemAngleField()->text(), QStringLiteral("359"));
    // Stepping must not leave the item marked as being turned, since inspectors hold back
    // refreshes while that mark is set.
    EXPECT_FALSE(rect->state().isRotating());
}

TEST_F(InspectorWindow, DeselectingDetachesTheInspectorFromItsItems)
{
    KTDEObject *group = addGroup(10);
    auto *inspector = qobject_cast<KTDEGroupInspectorController *>(shownPane());
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->items(), QList<KTDEObject *>{group});
    // Clearing the selection on the canvas is enough; the inspector isn't told directly by the
    // test.
    window->canvas()->designItemController()->clearSelection();
    EXPECT_EQ(shownPane(), nullptr);
    // The pane has left the column but still exists, so it can be asked. It must have let go of
    // its items, or it would go on reacting to a group that is no longer selected.
    EXPECT_FALSE(inspector->haveItems());
}

TEST_F(InspectorWindow, AGroupBeingTurnedRefreshesItsLockBoxOnlyWhenTheTurnEnds)
{
    KTDEObject *group = addGroup(10);
    auto *inspector = qobject_cast<KTDEGroupInspectorController *>(shownPane());
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->lockCheckBox()->checkState(), Qt::Unchecked);
    // Set before the lock changes, so that the change falls within the turn and the box keeps its
    // old state.
    group->state().setRotating(true);
    group->setLocked(true);
    EXPECT_EQ(inspector->lockCheckBox()->checkState(), Qt::Unchecked);
    group->state().setRotating(false);
    // Sends the change notice by hand now that the turn is over; the box catches up with the lock
    // set earlier.
    group->link().didChange();
    EXPECT_EQ(inspector->lockCheckBox()->checkState(), Qt::Checked);
}

TEST_F(InspectorWindow, ThePenToolShowsTheShapeInspectorWithoutItems)
{
    auto rect = addRectangle(QRectF(10, 10, 40, 40));
    // Brings up the shape inspector once, so its pointer can be compared with the pane the pen
    // tool shows later.
    select({rect.get()});
    auto *shape = qobject_cast<KTDEShapeInspectorController *>(shownPane());
    ASSERT_TRUE(shape);
    window->canvas()->designItemController()->clearSelection();
    EXPECT_EQ(shownPane(), nullptr);
    window->canvas()->tools().startPenTool();
    EXPECT_EQ(shownPane(), shape); // the window's own, kept shape inspector
    // An empty list still counts as having items: the pane is in use for a path not yet drawn.
    // After a plain deselection haveItems() is false instead.
    EXPECT_TRUE(shape->haveItems());
    EXPECT_TRUE(shape->items().isEmpty());
    // Leaves the pen mode before the window is taken down.
    window->canvas()->tools().endPenTool();
}

TEST_F(InspectorWindow, APathEditedWithThePenKeepsItsPane)
{
    auto rect = addRectangle(QRectF(10, 10, 40, 40));
    select({rect.get()});
    auto *shape = qobject_cast<KTDEShapeInspectorController *>(shownPane());
    ASSERT_TRUE(shape);
    // Editing the outline turns the shape into a path and starts the pen on it.
    window->canvas()->commands().performAction(QStringLiteral("editPath:"));
    ASSERT_TRUE(window->canvas()->tools().isPenToolMode());
    // Read again after the command, because the selected object is now a path and no longer the
    // rectangle added above.
    const QList<KTDEObject *> selection = window->canvas()->designItemController()->selectedGraphics();
    ASSERT_EQ(selection.size(), 1);
    EXPECT_EQ(selection.first()->className(), QStringLiteral("KTDEBezierPath"));
    // The pen is editing the existing path, so it must not be in the state where it would create a
    // new item.
    EXPECT_FALSE(window->canvas()->tools().isNewItemWillCreateWithPenTool());
    EXPECT_EQ(shownPane(), shape);
    // The kept pane has to point at the new path; holding on to the replaced rectangle would edit
    // the wrong object.
    EXPECT_EQ(shape->items(), selection);
    window->canvas()->tools().endPenTool();
}

// Every pane the settings column shows is usable whole at the window's
// default size and at its minimum: each visible control lies inside the
// pane, the pane fits the column without a sideways scroll bar and its
// steppers are plain arrows.
TEST_F(InspectorWindow, EveryPaneIsWholeAtTheWindowsDefaultAndMinimumSizes)
{
    // One item of each kind is added up front, and the shared pointers keep them alive through all
    // the selections below, which refer to them by bare pointer.
    auto text = add<KTDETextArea>(QRectF(10, 10, 60, 20));
    text->setContents(QStringLiteral("謹賀新年"));
    auto date = add<KTDEDate>(QRectF(10, 40, 60, 12));
    auto field = add<KTDESubitem>(QRectF(10, 60, 60, 12));
    auto address = add<KTDEAutoAddress>(QRectF(10, 80, 40, 100));
    auto name = add<KTDEAutoName>(QRectF(60, 80, 30, 100));
    auto code = add<KTDEAutoPostalCode>(QRectF(10, 190, 60, 12));
    auto sender = add<KTDESender>(QRectF(100, 80, 30, 100));
    auto senderCode = add<KTDEAutoSenderPostalCode>(QRectF(100, 190, 60, 12));
    auto qr = add<KTDEQRCode>(QRectF(150, 10, 30, 30));
    auto rect = addRectangle(QRectF(150, 50, 30, 20));
    // Nine single items and eight pairs. The pairs bring up the panes that serve mixed selections,
    // which no single item would show.
    const QList<QList<KTDEObject *>> selections{
        {text.get()},          {date.get()},           {field.get()},
        {address.get()},       {name.get()},           {code.get()},
        {sender.get()},        {senderCode.get()},     {qr.get()},
        {rect.get()},          {text.get(), field.get()}, {address.get(), name.get()},
        {text.get(), address.get()}, {address.get(), sender.get()}, {name.get(), sender.get()},
        {code.get(), senderCode.get()}, {senderCode.get(), sender.get()},
    };
    QMainWindow *w = window->window();
    w->show();
    QScrollArea *column = window->settingScrollView();
    // The first size is written out instead of read from the window, so this test fixes the width
    // that the panes have to fit.
    for (const QSize size : {QSize(900, 582), w->minimumSize()}) {
        w->resize(size);
        for (const QList<KTDEObject *> &selection : selections) {
            QWidget *pane = select(selection);
            // The new pane gets its final geometry only after pending layout events have run, so
            // measuring waits for them.
            QCoreApplication::processEvents();
            ASSERT_TRUE(pane) << selection.first()->className().toStdString();
            const QString kind = QString::fromLatin1(pane->metaObject()->className());
            // The search covers all levels, so controls inside boxes and tab pages are included.
            const QList<QWidget *> controls = pane->findChildren<QWidget *>();
            for (QWidget *c : controls) {
                // Only widgets the user operates are judged; labels, frames and containers may
                // reach past the edge without failing the test.
                const bool control = qobject_cast<QAbstractButton *>(c) || qobject_cast<QComboBox *>(c)
                                     || qobject_cast<QLineEdit *>(c) || qobject_cast<QAbstractSpinBox *>(c)
                                     || qobject_cast<QSlider *>(c);
                // Controls hidden within the pane, such as those on a tab page that is not in
                // front, are skipped. So are widgets inside a line edit, which are part of that
                // field and not controls of their own.
                if (!control || !c->isVisibleTo(pane) || qobject_cast<QLineEdit *>(c->parentWidget()))
                    continue;
                // Position and size in the pane's coordinates, however deeply the control is
                // nested. QRect counts its right edge inclusively: a control at x 200 that is 100
                // wide ends at 299 and just fits a pane 300 wide.
                const QRect inPane(c->mapTo(pane, QPoint(0, 0)), c->size());
                EXPECT_TRUE(pane->rect().contains(inPane))
                    << size.width() << " " << kind.toStdString() << " " << c->objectName().toStdString() << " "
                    << inPane.right() << " > " << pane->width();
            }
            // The pane fits the column: no sideways scroll bar.
            EXPECT_LE(pane->width(), column->viewport()->width()) << size.width() << " " << kind.toStdString();
            EXPECT_FALSE(column->horizontalScrollBar()->isVisible()) << size.width() << " " << kind.toStdString();
            // A stepper beside a field is its arrows alone, without a number of its own.
            for (QAbstractSpinBox *box : pane->findChildren<QAbstractSpinBox *>()) {
                // Here the word may stand anywhere in the object name and in any letter case.
                if (!box->objectName().contains(QStringLiteral("Stepper"), Qt::CaseInsensitive))
                    continue;
                auto *own = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
                // The editor has to exist and be hidden; a box without one fails too.
                EXPECT_TRUE(own && !own->isVisibleTo(box)) << kind.toStdString() << " " << box->objectName().toStdString();
                EXPECT_LE(box->width(), 24) << kind.toStdString() << " " << box->objectName().toStdString();
            }
        }
    }
    w->hide();
}
