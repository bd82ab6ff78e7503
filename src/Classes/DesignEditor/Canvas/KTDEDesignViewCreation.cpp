// Item creation on the canvas: a new item of a tool's kind made by the
// design's item factory, inserted, selected and started editing with one
// "Create Item" undo step; the hand-pen pictures.
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewStamps.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEItemFactory.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/UndoManager.h"

// Answers an empty rectangle without a document or an item.
QRectF KTDEDesignView::newBoundsForGraphic(KTDEObject *item)
{
    if (!m_document || !item)
        return QRectF();
    return KTDEItemFactory(*m_document).newBoundsForGraphic(*item);
}

// A returned item is not proof of an insertion: when createWithEvent() answers false, the item
// comes back without having been inserted, selected or given an undo step. Null means no document,
// a class the factory does not make, or the undo form of the call.
KTDEObjectRef KTDEDesignView::createGraphicOfClass(const QString &className, const KTDEEvent *event,
                                                   bool selectAndInsert)
{
    if (className != QLatin1String("KTDEBezierPath") && m_isPenToolMode)
        endPenTool();
    m_stamps->endKorokoroStampMode();
    if (!m_document)
        return nullptr;
    vp::UndoManager *um = m_document->undoManager();
    // The step that only re-registers itself and names undo and redo
    // "Create Item"; the document's own insert and remove steps do the work.
    auto registerName = [this, um] { um->registerUndo(this, [this] { createGraphicOfClass(QString(), nullptr); }); };
    // The registered step calls back in this form. Registering again during an undo gives redo its
    // own step, and returning here keeps the replay from making a second item.
    if (className.isEmpty() && !event) {
        registerName();
        um->setActionName(KTDEDesignItemController::undoString(QStringLiteral("Create Item")));
        return nullptr;
    }
    KTDEObjectRef item = KTDEItemFactory(*m_document).createItemOfClass(className);
    if (!item)
        return nullptr;
    // Held while the item sets itself up with this canvas. Both ways out below reset it, and a
    // further early return would have to do the same.
    m_creatingGraphic = item;
    const KTDEEvent none;
    if (!item->createWithEvent(event ? *event : none, this)) {
        m_creatingGraphic.reset();
        return item;
    }
    registerName();
    if (selectAndInsert) {
        m_document->insertGraphicAtIndex(item, 0);
        m_controller->selectGraphic(item.get());
        item->didCreateItemWithEvent(event ? *event : none, this);
        if (item->isEditable())
            startEditingGraphicWithEvent(item.get(), nullptr);
    } else {
        item->didCreateItemWithEvent(event ? *event : none, this);
    }
    um->setActionName(KTDEDesignItemController::undoString(QStringLiteral("Create Item")));
    // The naming step is registered on both sides of the insertion. Steps replay last to first, so
    // in either direction one of the two runs after the document's own step and "Create Item"
    // stays the name.
    registerName();
    m_creatingGraphic.reset();
    update();
    return item;
}

// The bezier class starts the pen tool instead of making an item here. The name must not be empty:
// without an event, createGraphicOfClass() would take that for its undo step.
void KTDEDesignView::addGraphicOfClass(const QString &className)
{
    if (m_editingGraphic)
        endEditing();
    m_controller->clearSelection();
    if (className == QLatin1String("KTDEBezierPath")) {
        startPenTool();
        return;
    }
    createGraphicOfClass(className, nullptr);
}

// The picture gets the rectangle of origin and size, whatever the image's pixel size. No undo name
// is set here.
KTDEObjectRef KTDEDesignView::setNewImageItemNotResizeFromImage(const QImage &image, QPointF origin, QSizeF size)
{
    if (!m_document || image.isNull())
        return nullptr;
    auto item = KTDEItemFactory(*m_document).pictureItem(QRectF(origin, size), image);
    m_document->insertGraphicAtIndex(item, 0);
    m_controller->clearSelection();
    m_controller->selectGraphic(item.get());
    return item;
}
