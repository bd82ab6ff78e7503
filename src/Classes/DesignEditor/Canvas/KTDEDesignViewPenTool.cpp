// The pen tool on the canvas: its mode and cursor, and the presses that add
// anchor points to a new or extended bezier path or end the drawing.
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"

void KTDEDesignView::startPenTool()
{
    m_isPenToolMode = true;
    setCursor(Qt::CrossCursor);
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(PenToolModeDidStartNotification),
                                                             this);
    emit penToolModeDidStart();
}

void KTDEDesignView::startPenToolWithItem(KTDEObject *) { startPenTool(); }

void KTDEDesignView::endPenTool()
{
    m_isPenToolMode = false;
    unsetCursor();
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(PenToolModeDidEndNotification), this);
    emit penToolModeDidEnd();
}

void KTDEDesignView::penToolMouseDown(const KTDEEvent &e)
{
    auto *path = dynamic_cast<KTDEBezierPath *>(m_editingGraphic);
    KTDEObjectRef keep = path ? path->shared_from_this() : nullptr;
    if (path && e.clickCount > 1 && path->isExtendingPath()) {
        if (path->numberOfAnchorPoint() < 2)
            return;
        path->setExtendingPath(false);
        endEditing();
        endPenTool();
        return;
    }
    if (path && !path->isExtendingPath()) {
        KTDEObject *under = graphicUnderPoint(e.location);
        if (!path->hitTest(e.location, true) || (under && under != path)) {
            endEditing();
            endPenTool();
            if (e.type == KTDEEvent::RightMouseDown || e.control()) {
                if (under && under != path)
                    m_controller->deselectGraphic(path);
                if (under)
                    m_controller->selectGraphic(under);
                showContextMenu(under, mapToGlobal(mapFromCanvas(e.location).toPoint()));
            } else {
                selectAndTrackMouseWithEvent(e);
            }
            return;
        }
    }
    if (e.type == KTDEEvent::RightMouseDown || e.control()) {
        showContextMenu(path, mapToGlobal(mapFromCanvas(e.location).toPoint()));
        return;
    }
    if (!path) {
        if (e.clickCount != 1 || !m_document)
            return;
        vp::UndoManager *um = m_document->undoManager();
        um->disableUndoRegistration();
        KTDEObjectRef created = createGraphicOfClass(QStringLiteral("KTDEBezierPath"), &e);
        auto *np = dynamic_cast<KTDEBezierPath *>(created.get());
        if (np) {
            m_editingGraphic = np;
            np->startEditingWithEvent(&e, this);
            np->appendAnchorPointWithEvent(e, this, true);
        }
        um->enableUndoRegistration();
        // The pen tool stays on while the new path is extended.
        m_isPenToolMode = true;
        update();
        return;
    }
    path->editWithEvent(e, this);
    update();
}
