// The keyboard on the canvas: nudging the selection with the arrow keys,
// the pen tool's ending keys, scrolling by pages, deletion and the
// clipboard, select-all, undo and redo; typed text only beeps.
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewDisplay.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDESelection.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/UndoManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace {

// Moves the movable selection by an offset in millimetres ("Nudge"); the
// knobs hide while the keys repeat.
void nudgeSelectionBy(KTDEDesignView &view, QPointF mm)
{
    // The offset arrives in millimetres and is converted once per axis, since moveBy below takes
    // the converted value.
    const QPointF pt(KTDEUtil::convertPoint(mm.x()), KTDEUtil::convertPoint(mm.y()));
    const QList<KTDEObject *> sel = view.designItemController()->selectedGraphics();
    const QList<KTDEObject *> items = KTDESelectionHelper::helperWithObjects(sel).movableObjects();
    // Leaves before the knobs are hidden and before the undo step is named, so a key press that
    // moves nothing has no side effects.
    if (items.isEmpty())
        return;
    // Asks the whole selection, not just the movable items: one selected item that cannot hide its
    // knobs keeps them shown for all. The items are then invalidated so that they are redrawn
    // without knobs.
    if (std::all_of(sel.begin(), sel.end(), [](KTDEObject *g) { return g->capabilities().canHideKnobs; })) {
        view.display().hideKnobsForAWhile();
        view.invalidateGraphics(sel);
    }
    for (KTDEObject *g : items)
        g->moveBy(pt, true);
    // Set once after the loop, so that moving several items carries a single name.
    if (KTDEDocument *document = view.drawDocument())
        document->undoManager()->setActionName(KTDEDesignItemController::undoString(QStringLiteral("Nudge")));
    view.update();
}

} // namespace

// The order of the tests matters, since a branch that handles the key returns: arrows with Shift
// come before the pen tool, and the pen tool's ending keys before mask editing. Keys that no
// branch takes reach the base class.
void KTDEDesignView::keyPressEvent(QKeyEvent *e)
{
    const int k = e->key();
    const bool arrow = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
    // The vertical axis grows downwards, so Up is negative. Down is the default case, so this must
    // be called for arrow keys only.
    auto arrowOffset = [k](double step) {
        switch (k) {
        case Qt::Key_Left: return QPointF(-step, 0);
        case Qt::Key_Right: return QPointF(step, 0);
        case Qt::Key_Up: return QPointF(0, -step);
        default: return QPointF(0, step);
        }
    };
    // Shift makes the step 5 mm instead of 1. No check for movable items is needed here, as
    // nudgeSelectionBy returns when there are none.
    if (arrow && (e->modifiers() & Qt::ShiftModifier)) {
        nudgeSelectionBy(*this, arrowOffset(5));
        return;
    }
    KTDEDesignViewEditing &editing = this->editing();
    KTDEDesignViewTools &tools = this->tools();
    // Qt reports the main key as Return and the keypad's as Enter, so both are listed.
    if (tools.isPenToolMode() && (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter)) {
        KTDEObject *edited = editing.editingGraphic();
        // In a mask group the path being drawn is the mask. A missing mask gives a null pointer,
        // and the cast below then gives null too.
        if (auto *mg = dynamic_cast<KTDEMaskGroup *>(edited))
            edited = mg->maskObject().get();
        auto *path = dynamic_cast<KTDEBezierPath *>(edited);
        // A path with a single anchor point has no segment to show, so it is removed from the
        // document instead of being kept.
        if (path && path->numberOfAnchorPoint() == 1 && m_document) {
            // Keeps the path alive until the end of this branch, even if the document held the
            // last other reference.
            KTDEObjectRef keep = path->shared_from_this();
            vp::UndoManager *um = m_document->undoManager();
            // Dropping the unfinished path must not become an undo step. The branch must reach
            // enableUndoRegistration below, or later edits would not be recorded either.
            um->disableUndoRegistration();
            // Editing ends before the removal, so that the editing part is not left with an item
            // the document no longer has.
            editing.endEditing();
            m_document->removeGraphic(path);
            tools.endPenTool();
            um->enableUndoRegistration();
            return;
        }
        // A longer path stays, but it must stop being extended before its editing ends.
        if (path && path->isExtendingPath())
            path->setExtendingPath(false);
        editing.endEditing();
        tools.endPenTool();
        return;
    }
    // Outside the pen tool, Return or Enter finishes the editing of a mask group. Escape is not
    // handled here.
    if (editing.editingGraphic() && dynamic_cast<KTDEMaskGroup *>(editing.editingGraphic()) &&
        (k == Qt::Key_Return || k == Qt::Key_Enter)) {
        editing.endEditing();
        return;
    }
    if (arrow) {
        // With nothing movable the arrow key is still consumed and does not reach the base class.
        if (!KTDESelectionHelper::helperWithObjects(designItemController()->selectedGraphics()).hasMovableObject())
            return;
        nudgeSelectionBy(*this, arrowOffset(1));
        return;
    }
    // The bar limits the value to its range, so paging past either end stops there. Without a
    // scroll view the key goes on to the tests below.
    if ((k == Qt::Key_PageUp || k == Qt::Key_PageDown) && m_scrollView) {
        QScrollBar *v = m_scrollView->verticalScrollBar();
        v->setValue(v->value() + (k == Qt::Key_PageUp ? -v->pageStep() : v->pageStep()));
        return;
    }
    if (k == Qt::Key_Delete || k == Qt::Key_Backspace) {
        // An item being edited lets the deletion through even when the command's own check
        // refuses. If neither allows it and locked items are the cause, the user is told why.
        if (commands().validateAction(QStringLiteral("delete:")) || editing.editingGraphic())
            commands().deleteSelection();
        else if (commands().isHeldBackByLockedItems())
            commands().explainLockedSelection();
        return;
    }
    // The comparison with a standard key accepts the shortcuts of the running platform. The
    // clipboard keys go through performAction, by the same command names as the context menu.
    if (e == QKeySequence::Copy) {
        commands().performAction(QStringLiteral("copy:"));
        return;
    }
    if (e == QKeySequence::Cut) {
        commands().performAction(QStringLiteral("cut:"));
        return;
    }
    if (e == QKeySequence::Paste) {
        commands().performAction(QStringLiteral("paste:"));
        return;
    }
    if (e == QKeySequence::SelectAll) {
        commands().performAction(QStringLiteral("selectAll:"));
        return;
    }
    // Undo and redo need a document; without one the key falls through to the base class.
    if (e == QKeySequence::Undo && m_document) {
        m_document->undoManager()->undo();
        update();
        return;
    }
    if (e == QKeySequence::Redo && m_document) {
        m_document->undoManager()->redo();
        update();
        return;
    }
    // Typed text never reaches the canvas itself.
    if (!e->text().isEmpty() && e->text().at(0).isPrint())
        QApplication::beep();
    // Reached after the beep as well. The base class ignores keys it does not use, so the parent
    // widget can still handle them.
    QWidget::keyPressEvent(e);
}

void KTDEDesignView::inputMethodEvent(QInputMethodEvent *e)
{
    // Composed text is the in-place editor's; the canvas only beeps.
    if (!e->commitString().isEmpty())
        QApplication::beep();
    // Accepted in either case, also while text is still being composed and nothing has been
    // committed.
    e->accept();
}

QVariant KTDEDesignView::inputMethodQuery(Qt::InputMethodQuery q) const
{
    // Tells Qt that the canvas itself takes no input method; the other queries get the usual
    // answers.
    if (q == Qt::ImEnabled)
        return false;
    return QWidget::inputMethodQuery(q);
}

