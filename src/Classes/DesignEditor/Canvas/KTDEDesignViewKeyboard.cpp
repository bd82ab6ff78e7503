// The keyboard on the canvas: nudging the selection with the arrow keys,
// the pen tool's ending keys, scrolling by pages, deletion and the
// clipboard, select-all, undo and redo; typed text only beeps.
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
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

void KTDEDesignView::nudgeSelectionBy(QPointF mm)
{
    const QPointF pt(KTDEUtil::convertPoint(mm.x()), KTDEUtil::convertPoint(mm.y()));
    const QList<KTDEObject *> items = KTDESelectionHelper::helperWithObjects(selectedGraphics()).movableObjects();
    if (items.isEmpty())
        return;
    const QList<KTDEObject *> sel = selectedGraphics();
    if (std::all_of(sel.begin(), sel.end(), [](KTDEObject *g) { return g->canHideKnobs(); })) {
        m_knobsHidden = true;
        scheduleUnhideKnobs();
        invalidateGraphics(sel);
    }
    for (KTDEObject *g : items)
        g->moveByKeyBoard(pt);
    if (m_document)
        m_document->undoManager()->setActionName(KTDEDesignItemController::undoString(QStringLiteral("Nudge")));
    update();
}

void KTDEDesignView::keyPressEvent(QKeyEvent *e)
{
    const int k = e->key();
    const bool arrow = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
    auto arrowOffset = [k](double step) {
        switch (k) {
        case Qt::Key_Left: return QPointF(-step, 0);
        case Qt::Key_Right: return QPointF(step, 0);
        case Qt::Key_Up: return QPointF(0, -step);
        default: return QPointF(0, step);
        }
    };
    if (arrow && (e->modifiers() & Qt::ShiftModifier)) {
        nudgeSelectionBy(arrowOffset(5));
        return;
    }
    if (m_isPenToolMode && (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter)) {
        KTDEObject *edited = m_editingGraphic;
        if (auto *mg = dynamic_cast<KTDEMaskGroup *>(edited))
            edited = mg->maskObject().get();
        auto *path = dynamic_cast<KTDEBezierPath *>(edited);
        if (path && path->numberOfAnchorPoint() == 1 && m_document) {
            KTDEObjectRef keep = path->shared_from_this();
            vp::UndoManager *um = m_document->undoManager();
            um->disableUndoRegistration();
            endEditing();
            m_document->removeGraphic(path);
            endPenTool();
            um->enableUndoRegistration();
            return;
        }
        if (path && path->isExtendingPath())
            path->setExtendingPath(false);
        endEditing();
        endPenTool();
        return;
    }
    if (m_editingGraphic && dynamic_cast<KTDEMaskGroup *>(m_editingGraphic) &&
        (k == Qt::Key_Return || k == Qt::Key_Enter)) {
        endEditing();
        return;
    }
    if (arrow) {
        if (!KTDESelectionHelper::helperWithObjects(selectedGraphics()).hasMovableObject())
            return;
        nudgeSelectionBy(arrowOffset(1));
        return;
    }
    if ((k == Qt::Key_PageUp || k == Qt::Key_PageDown) && m_scrollView) {
        QScrollBar *v = m_scrollView->verticalScrollBar();
        v->setValue(v->value() + (k == Qt::Key_PageUp ? -v->pageStep() : v->pageStep()));
        return;
    }
    if (k == Qt::Key_Delete || k == Qt::Key_Backspace) {
        if (m_commands->validateAction(QStringLiteral("delete:")) || m_editingGraphic)
            m_commands->deleteSelection();
        else if (!m_commands->disabledReason(QStringLiteral("delete:")).isEmpty())
            m_commands->explainLockedSelection();
        return;
    }
    if (e == QKeySequence::Copy) {
        m_commands->performAction(QStringLiteral("copy:"));
        return;
    }
    if (e == QKeySequence::Cut) {
        m_commands->performAction(QStringLiteral("cut:"));
        return;
    }
    if (e == QKeySequence::Paste) {
        m_commands->performAction(QStringLiteral("paste:"));
        return;
    }
    if (e == QKeySequence::SelectAll) {
        m_commands->performAction(QStringLiteral("selectAll:"));
        return;
    }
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
    QWidget::keyPressEvent(e);
}

void KTDEDesignView::inputMethodEvent(QInputMethodEvent *e)
{
    // Composed text is the in-place editor's; the canvas only beeps.
    if (!e->commitString().isEmpty())
        QApplication::beep();
    e->accept();
}

QVariant KTDEDesignView::inputMethodQuery(Qt::InputMethodQuery q) const
{
    if (q == Qt::ImEnabled)
        return false;
    return QWidget::inputMethodQuery(q);
}

