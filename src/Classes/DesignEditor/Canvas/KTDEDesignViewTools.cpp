// The canvas's item tools: creation of a tool's kind of item through the
// design's item factory, the hand-pen pictures, and the pen tool's mode.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewStamps.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEItemFactory.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"

// Creates items for the canvas's tools and switches the pen tool on and off. addGraphicOfClass
// clears editing and selection, then either starts the pen tool or goes to createGraphicOfClass,
// which has the factory make the item, lets it set itself up from the event, and inserts, selects
// and opens it for editing. m_creatingGraphic marks the item while this runs, and the pen tool's
// test for a new item reads it.
QRectF KTDEDesignViewTools::newBoundsForGraphic(KTDEObject *item) const
{
    KTDEDocument *document = m_view.drawDocument();
    if (!document || !item)
        return QRectF();
    return KTDEItemFactory(*document).newBoundsForGraphic(*item);
}

KTDEObjectRef KTDEDesignViewTools::createGraphicOfClass(const QString &className, const KTDEEvent *event,
                                                        bool selectAndInsert)
{
    // Any other class ends pen mode, and so does the empty name passed by the undo step.
    if (className != QLatin1String("KTDEBezierPath") && m_isPenToolMode)
        endPenTool();
    m_view.stamps().endKorokoroStampMode();
    KTDEDocument *document = m_view.drawDocument();
    if (!document)
        return nullptr;
    vp::UndoManager *um = document->undoManager();
    // The step that only re-registers itself and names undo and redo
    // "Create Item"; the document's own insert and remove steps do the work.
    auto registerName = [this, um] { um->registerUndo(&m_view, [this] { createGraphicOfClass(QString(), nullptr); }); };
    // This is the call made by the undo step. Registering again while undoing supplies the redo
    // step, and the other way round; no item is made.
    if (className.isEmpty() && !event) {
        registerName();
        um->setActionName(KTDEDesignItemController::undoString(QStringLiteral("Create Item")));
        return nullptr;
    }
    KTDEObjectRef item = KTDEItemFactory(*document).createItemOfClass(className);
    if (!item)
        return nullptr;
    // Set before the item handles the event, so that code called from there can see that a
    // creation is under way. Both ways out below must reset it.
    m_creatingGraphic = item;
    const KTDEEvent none;
    // If the item declines, it is still returned but is neither inserted nor registered for undo,
    // so a non-null result does not prove that it is in the document.
    if (!item->editing().createWithEvent(event ? *event : none, &m_view.itemHost())) {
        m_creatingGraphic.reset();
        return item;
    }
    // Registered here and again after the insertion, so the naming step stands at both ends of the
    // group. Undo runs steps in reverse, and redo reverses them again.
    registerName();
    if (selectAndInsert) {
        // The item must be in the document before it is selected, told that it was created, and
        // opened for editing.
        document->insertGraphicAtIndex(item, 0);
        m_view.designItemController()->selectGraphic(item.get());
        item->editing().didCreateItemWithEvent(event ? *event : none, &m_view.itemHost());
        if (item->capabilities().editable)
            m_view.editing().startEditingGraphicWithEvent(item.get(), nullptr);
    } else {
        item->editing().didCreateItemWithEvent(event ? *event : none, &m_view.itemHost());
    }
    um->setActionName(KTDEDesignItemController::undoString(QStringLiteral("Create Item")));
    registerName();
    m_creatingGraphic.reset();
    m_view.update();
    return item;
}

void KTDEDesignViewTools::addGraphicOfClass(const QString &className)
{
    // Editing ends while the edited item is still selected; only then is the selection cleared.
    if (m_view.editing().editingGraphic())
        m_view.editing().endEditing();
    m_view.designItemController()->clearSelection();
    // No path is made yet: this only turns the mode on.
    if (className == QLatin1String("KTDEBezierPath")) {
        startPenTool();
        return;
    }
    createGraphicOfClass(className, nullptr);
}

KTDEObjectRef KTDEDesignViewTools::setNewImageItemNotResizeFromImage(const QImage &image, QPointF origin, QSizeF size)
{
    KTDEDocument *document = m_view.drawDocument();
    if (!document || image.isNull())
        return nullptr;
    // The given rectangle is used as it stands, with no fitting to the sheet and no shift.
    auto item = KTDEItemFactory(*document).pictureItem(QRectF(origin, size), image);
    document->insertGraphicAtIndex(item, 0);
    m_view.designItemController()->clearSelection();
    m_view.designItemController()->selectGraphic(item.get());
    return item;
}

// The flag and cursor change before the notices go out, so listeners find the mode already on.
void KTDEDesignViewTools::startPenTool()
{
    m_isPenToolMode = true;
    m_view.setCursor(Qt::CrossCursor);
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(PenToolModeDidStartNotification),
                                                             &m_view.itemHost());
    emit m_view.penToolModeDidStart();
}

// True only with the pen on, no item being created and nothing selected. A missing item controller
// counts as an empty selection.
bool KTDEDesignViewTools::isNewItemWillCreateWithPenTool() const
{
    const KTDEDesignItemController *items = m_view.designItemController();
    return m_isPenToolMode && !m_creatingGraphic && (!items || items->selectedGraphics().isEmpty());
}

// The mode is not tested here, so each call sends both notices; callers that only want to leave an
// active mode check it first.
void KTDEDesignViewTools::endPenTool()
{
    m_isPenToolMode = false;
    m_view.unsetCursor();
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(PenToolModeDidEndNotification),
                                                             &m_view.itemHost());
    emit m_view.penToolModeDidEnd();
}
