// The canvas's selection model: undoable selection changes, the
// selection's unions and centre, and the list changes sent to the document.
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemArrangement.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDESelection.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"

#include <algorithm>
#include <cmath>

namespace {

using WeakList = QList<std::weak_ptr<KTDEObject>>;

// Undo steps hold their items weakly, so that the undo stack does not keep deleted items alive.
// weak_from_this() gives a usable pointer only for items owned by a shared_ptr.
WeakList weakList(const QList<KTDEObject *> &items)
{
    WeakList out;
    for (KTDEObject *g : items)
        out << g->weak_from_this();
    return out;
}

// Items that no longer exist are left out. The plain pointers returned are good only as long as
// the caller's keep list, which holds the references.
QList<KTDEObject *> strongList(const WeakList &items, QList<KTDEObjectRef> &keep)
{
    QList<KTDEObject *> out;
    for (const auto &w : items)
        if (auto s = w.lock()) {
            keep << s;
            out << s.get();
        }
    return out;
}

// Lines have no width or height; they still widen a union.
QRectF widened(QRectF r)
{
    // QRectF::united() passes over a rectangle with neither width nor height, so a side of zero
    // becomes 0.000001 and the item still counts.
    if (r.width() == 0)
        r.setWidth(double(0.000001f));
    if (r.height() == 0)
        r.setHeight(double(0.000001f));
    return r;
}

QRectF unite(const QRectF &a, const QRectF &b)
{
    // A union starts from a null rectangle; the first item's rectangle replaces it, so the origin
    // does not get into the result.
    if (a.isEmpty() && a.isNull())
        return b;
    return a.united(b);
}

} // namespace

KTDEDesignItemController::KTDEDesignItemController(KTDEDesignView *view, KTDEDocument *document)
    : m_view(view), m_document(document), m_arrangement(std::make_unique<KTDEDesignItemArrangement>(*this))
{
}

KTDEDesignItemController::~KTDEDesignItemController() = default;

void KTDEDesignItemController::setDocument(KTDEDocument *document)
{
    // The selection points into the old document, so it goes when the document changes. This
    // registers no undo step and tells no observers.
    if (document != m_document)
        m_selected.clear();
    m_document = document;
}

// Builds a new list on each call, so callers may change the document while walking it. The
// pointers own nothing; the document does.
QList<KTDEObject *> KTDEDesignItemController::graphics() const
{
    QList<KTDEObject *> out;
    if (m_document)
        for (const KTDEObjectRef &g : m_document->graphics())
            out << g.get();
    return out;
}

vp::UndoManager *KTDEDesignItemController::documentUndoManager() const
{
    return m_document ? m_document->undoManager() : nullptr;
}

QString KTDEDesignItemController::undoString(const QString &key)
{
    const QString s = vp::localizedString(key, QStringLiteral("UndoStrings"));
    // Falls back on the key when the lookup gives an empty string.
    return s.isEmpty() ? key : s;
}

void KTDEDesignItemController::nameAction(const QString &key)
{
    if (vp::UndoManager *um = documentUndoManager())
        um->setActionName(undoString(key));
}

void KTDEDesignItemController::registerSelectionUndo(std::function<void()> inverse)
{
    // Without an undo manager the selection still changes, but the step cannot be undone.
    if (vp::UndoManager *um = documentUndoManager())
        um->registerUndo(this, std::move(inverse));
}

void KTDEDesignItemController::postSelectionDidChange()
{
    if (!m_view)
        return;
    // The change goes out twice: as a notification, whose sender is the view's item host and not
    // the view, and as the view's Qt signal. Without a view neither is sent.
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(SelectionDidChangeNotification),
                                                             &m_view->itemHost());
    emit m_view->selectionDidChange();
}

// ---------------------------------------------------------------- selection

bool KTDEDesignItemController::canSelectGraphic(KTDEObject *item) const
{
    if (!item)
        return false;
    // Outside edit mode a picture that is not movable cannot be selected. Null was refused above,
    // and selectGraphic() relies on that when it uses the item.
    if (m_isEditMode)
        return true;
    if (item->className() == QLatin1String("KTDEImage"))
        return static_cast<KTDEImage *>(item)->isMovable();
    return true;
}

bool KTDEDesignItemController::prv_selectGraphicMain(KTDEObject *item)
{
    // Keeps each item in the list at most once. The result tells whether the list changed; undo,
    // redrawing and observers are left to the caller.
    if (!item || m_selected.contains(item))
        return false;
    m_selected << item;
    return true;
}

bool KTDEDesignItemController::prv_deselectGraphicMain(KTDEObject *item)
{
    return m_selected.removeAll(item) > 0;
}

void KTDEDesignItemController::selectGraphic(KTDEObject *item)
{
    if (!canSelectGraphic(item))
        return;
    // Comes before the test for an item already selected, so selecting an item again still
    // replaces a font that is not installed.
    if (!item->passesFontCheck(KTDEFontCheck::Installed))
        item->useSystemFontIfNeed();
    if (m_selected.contains(item))
        return;
    std::weak_ptr<KTDEObject> w = item->weak_from_this();
    // The inverse registers selectGraphic() in its turn, so the step can be taken back and forth.
    // An item that has gone by then is skipped.
    registerSelectionUndo([this, w] {
        if (auto s = w.lock())
            deselectGraphic(s.get());
    });
    nameAction(QStringLiteral("Selection Change"));
    prv_selectGraphicMain(item);
    if (m_view)
        m_view->invalidateGraphic(item);
    postSelectionDidChange();
}

void KTDEDesignItemController::deselectGraphic(KTDEObject *item)
{
    if (!item || !m_selected.contains(item))
        return;
    std::weak_ptr<KTDEObject> w = item->weak_from_this();
    registerSelectionUndo([this, w] {
        if (auto s = w.lock())
            selectGraphic(s.get());
    });
    nameAction(QStringLiteral("Selection Change"));
    // Editing ends while the item is still selected, before it leaves the list.
    if (item->state().isEditing())
        item->editing().endEditing();
    prv_deselectGraphicMain(item);
    if (m_view)
        m_view->invalidateGraphic(item);
    postSelectionDidChange();
}

void KTDEDesignItemController::toggleSelection(KTDEObject *item)
{
    if (isGraphicSelected(item))
        deselectGraphic(item);
    else
        selectGraphic(item);
}

void KTDEDesignItemController::selectGraphics(const QList<KTDEObject *> &items)
{
    QList<KTDEObject *> added;
    for (KTDEObject *g : items) {
        // Only items that are newly selected are noted, so undo deselects just these: with a
        // selected already and a and b passed in, undo leaves a selected.
        if (canSelectGraphic(g) && prv_selectGraphicMain(g)) {
            if (!g->passesFontCheck(KTDEFontCheck::Installed))
                g->useSystemFontIfNeed();
            added << g;
        }
    }
    if (added.isEmpty())
        return;
    const QList<KTDEObject *> all = graphics();
    // Ends the editing of items outside the new selection; selected ones go on with theirs. A path
    // still being extended ends the view's editing as a whole. With a single item in the document
    // there is no other to end.
    if (all.size() > 1 && m_view) {
        for (qsizetype i = all.size() - 1; i >= 0; --i) {
            KTDEObject *g = all[i];
            auto *path = dynamic_cast<KTDEBezierPath *>(g);
            if (path && path->isExtendingPath())
                m_view->editing().endEditing();
            else if (!isGraphicSelected(g) && g->state().isEditing())
                g->editing().endEditingInView(m_view ? &m_view->itemHost() : nullptr);
        }
    }
    // Reached only when something was added, so a call that changes nothing leaves the pen tool
    // running.
    if (m_view)
        m_view->tools().endPenTool();
    const WeakList w = weakList(added);
    registerSelectionUndo([this, w] {
        QList<KTDEObjectRef> keep;
        deselectGraphics(strongList(w, keep));
    });
    nameAction(QStringLiteral("Selection Change"));
    if (m_view)
        m_view->invalidateGraphics(m_selected);
    postSelectionDidChange();
}

void KTDEDesignItemController::deselectGraphics(const QList<KTDEObject *> &items)
{
    QList<KTDEObject *> removed;
    // Takes items out of m_selected while walking the list passed in, so that list has to be the
    // caller's own and not the live selection.
    for (KTDEObject *g : items) {
        if (!isGraphicSelected(g))
            continue;
        if (g->state().isEditing())
            g->editing().endEditingInView(m_view ? &m_view->itemHost() : nullptr);
        prv_deselectGraphicMain(g);
        removed << g;
    }
    if (removed.isEmpty())
        return;
    if (m_view)
        m_view->tools().endPenTool();
    const WeakList w = weakList(removed);
    registerSelectionUndo([this, w] {
        QList<KTDEObjectRef> keep;
        selectGraphics(strongList(w, keep));
    });
    nameAction(QStringLiteral("Selection Change"));
    // The items are out of m_selected by now, so the removed ones are named for redrawing.
    if (m_view)
        m_view->invalidateGraphics(removed);
    postSelectionDidChange();
}

void KTDEDesignItemController::clearSelection()
{
    if (m_selected.isEmpty())
        return;
    // The list for undo and the redraw both read m_selected, so they have to come before it is
    // cleared.
    const WeakList w = weakList(m_selected);
    registerSelectionUndo([this, w] {
        QList<KTDEObjectRef> keep;
        selectGraphics(strongList(w, keep));
    });
    if (m_view)
        m_view->invalidateGraphics(m_selected);
    nameAction(QStringLiteral("Selection Change"));
    m_selected.clear();
    postSelectionDidChange();
}

QList<KTDEObject *> KTDEDesignItemController::setSelectionAside()
{
    // Meant to be handed to putSelectionBack() later. Neither of the two registers an undo step,
    // though observers hear of both.
    const QList<KTDEObject *> aside = m_selected;
    if (aside.isEmpty())
        return aside;
    if (m_view)
        m_view->invalidateGraphics(m_selected);
    m_selected.clear();
    postSelectionDidChange();
    return aside;
}

void KTDEDesignItemController::putSelectionBack(const QList<KTDEObject *> &items)
{
    const QList<KTDEObject *> shown = graphics();
    // Pointers are only compared with the document's items, never followed, so one whose item has
    // since left the document is simply dropped.
    for (KTDEObject *g : items)
        if (shown.contains(g) && !m_selected.contains(g))
            m_selected.append(g);
    if (m_selected.isEmpty())
        return;
    if (m_view)
        m_view->invalidateGraphics(m_selected);
    postSelectionDidChange();
}

void KTDEDesignItemController::selectAll()
{
    if (m_view)
        m_view->editing().endEditing();
    // canSelectGraphic() still applies, so outside edit mode pictures that are not movable stay
    // unselected.
    selectGraphics(graphics());
}

QList<KTDEObject *> KTDEDesignItemController::orderedSelectedGraphics() const
{
    const QList<KTDEObject *> all = graphics();
    QList<KTDEObject *> out = m_selected;
    // Front to back, the order the z-order commands build on. A copy is sorted, so the selection
    // keeps its own order, whose first item is the measure for equal sizes.
    std::stable_sort(out.begin(), out.end(),
                     [&](KTDEObject *a, KTDEObject *b) { return all.indexOf(a) < all.indexOf(b); });
    return out;
}

QRectF KTDEDesignItemController::graphicsUnionRect() const
{
    QRectF r;
    // Bounds are not widened here: an item with neither width nor height does not count, unlike in
    // the selection's union below.
    for (KTDEObject *g : graphics())
        r = unite(r, g->outerBounds());
    return r;
}

QRectF KTDEDesignItemController::selectedGraphicsUnionRect(bool allSelected) const
{
    const QList<KTDEObject *> items =
        allSelected ? m_selected : KTDESelectionHelper::helperWithObjects(m_selected).movableObjects();
    QRectF r;
    for (KTDEObject *g : items)
        r = unite(r, widened(g->outerBounds()));
    return r;
}

// ---------------------------------------------------------------- list changes

void KTDEDesignItemController::insertItemAtIndex(qsizetype index, const KTDEObjectRef &item)
{
    // Takes only the place of an existing item: with three items, index 3 is ignored, so nothing
    // can be appended this way.
    if (m_document && index < m_document->graphics().size())
        m_document->insertGraphicAtIndex(item, index);
}

void KTDEDesignItemController::replaceItemAtIndex(qsizetype index, const KTDEObjectRef &item)
{
    if (m_document && index < m_document->graphics().size())
        m_document->replaceItemAtIndexWith(index, item);
}

void KTDEDesignItemController::removeGraphic(KTDEObject *item)
{
    if (m_document)
        m_document->removeGraphic(item);
}

QPointF KTDEDesignItemController::centerForSelectedGraphics() const
{
    if (m_selected.isEmpty())
        return QPointF();
    QPointF sum;
    for (KTDEObject *g : m_selected)
        sum += g->geometry().center();
    // The mean of the items' centres, not the centre of their union: centres at 0, 10 and 50 give
    // 20, not 25. The test for an empty selection above keeps this from dividing by zero.
    return sum / double(m_selected.size());
}
