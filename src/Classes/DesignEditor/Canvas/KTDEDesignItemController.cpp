// The canvas's selection model and arrangement commands.
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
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

WeakList weakList(const QList<KTDEObject *> &items)
{
    WeakList out;
    for (KTDEObject *g : items)
        out << g->weak_from_this();
    return out;
}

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
    if (r.width() == 0)
        r.setWidth(double(0.000001f));
    if (r.height() == 0)
        r.setHeight(double(0.000001f));
    return r;
}

QRectF unite(const QRectF &a, const QRectF &b)
{
    if (a.isEmpty() && a.isNull())
        return b;
    return a.united(b);
}

} // namespace

KTDEDesignItemController::KTDEDesignItemController(KTDEDesignView *view, KTDEDocument *document)
    : m_view(view), m_document(document)
{
}

void KTDEDesignItemController::setDocument(KTDEDocument *document)
{
    if (document != m_document)
        m_selected.clear();
    m_document = document;
}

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
    return s.isEmpty() ? key : s;
}

void KTDEDesignItemController::nameAction(const QString &key)
{
    if (vp::UndoManager *um = documentUndoManager())
        um->setActionName(undoString(key));
}

void KTDEDesignItemController::registerSelectionUndo(std::function<void()> inverse)
{
    if (vp::UndoManager *um = documentUndoManager())
        um->registerUndo(this, std::move(inverse));
}

void KTDEDesignItemController::postSelectionDidChange()
{
    if (m_view)
        m_view->postSelectionDidChange();
}

// ---------------------------------------------------------------- selection

bool KTDEDesignItemController::canSelectGraphic(KTDEObject *item) const
{
    if (!item)
        return false;
    if (m_isEditMode)
        return true;
    if (item->className() == QLatin1String("KTDEImage"))
        return static_cast<KTDEImage *>(item)->isMovable();
    return true;
}

bool KTDEDesignItemController::prv_selectGraphicMain(KTDEObject *item)
{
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
    if (!item->isExistUsingFont())
        item->useSystemFontIfNeed();
    if (m_selected.contains(item))
        return;
    std::weak_ptr<KTDEObject> w = item->weak_from_this();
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
    if (item->isEditing())
        item->endEditing();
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
        if (canSelectGraphic(g) && prv_selectGraphicMain(g)) {
            if (!g->isExistUsingFont())
                g->useSystemFontIfNeed();
            added << g;
        }
    }
    if (added.isEmpty())
        return;
    const QList<KTDEObject *> all = graphics();
    if (all.size() > 1 && m_view) {
        for (qsizetype i = all.size() - 1; i >= 0; --i) {
            KTDEObject *g = all[i];
            auto *path = dynamic_cast<KTDEBezierPath *>(g);
            if (path && path->isExtendingPath())
                m_view->endEditing();
            else if (!isGraphicSelected(g) && g->isEditing())
                g->endEditingInView(m_view);
        }
    }
    if (m_view)
        m_view->endPenTool();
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
    for (KTDEObject *g : items) {
        if (!isGraphicSelected(g))
            continue;
        if (g->isEditing())
            g->endEditingInView(m_view);
        prv_deselectGraphicMain(g);
        removed << g;
    }
    if (removed.isEmpty())
        return;
    if (m_view)
        m_view->endPenTool();
    const WeakList w = weakList(removed);
    registerSelectionUndo([this, w] {
        QList<KTDEObjectRef> keep;
        selectGraphics(strongList(w, keep));
    });
    nameAction(QStringLiteral("Selection Change"));
    if (m_view)
        m_view->invalidateGraphics(removed);
    postSelectionDidChange();
}

void KTDEDesignItemController::clearSelection()
{
    if (m_selected.isEmpty())
        return;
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

void KTDEDesignItemController::selectAll()
{
    if (m_view)
        m_view->endEditing();
    selectGraphics(graphics());
}

QList<KTDEObject *> KTDEDesignItemController::orderedSelectedGraphics() const
{
    const QList<KTDEObject *> all = graphics();
    QList<KTDEObject *> out = m_selected;
    std::stable_sort(out.begin(), out.end(),
                     [&](KTDEObject *a, KTDEObject *b) { return all.indexOf(a) < all.indexOf(b); });
    return out;
}

QRectF KTDEDesignItemController::graphicsUnionRect() const
{
    QRectF r;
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

// ---------------------------------------------------------------- delete

void KTDEDesignItemController::deleteWithType(int type)
{
    const QList<KTDEObject *> deletable = KTDESelectionHelper::helperWithObjects(m_selected).deletableObjects();
    if (m_view && m_view->editingGraphic()) {
        KTDEObject *editing = m_view->editingGraphic();
        if (type == 0)
            editing->deleteForEditingInView(m_view);
        else
            editing->deleteForEditingInViewIsCut(m_view, true);
    } else if (!deletable.isEmpty() && m_document) {
        QList<KTDEObjectRef> keep;
        for (KTDEObject *g : deletable)
            keep << g->shared_from_this();
        for (KTDEObject *g : deletable) {
            m_selected.removeAll(g);
            m_document->removeGraphic(g);
        }
        nameAction(QStringLiteral("Delete"));
        postSelectionDidChange();
    }
    if (m_view)
        m_view->update();
}

// ---------------------------------------------------------------- z-order

void KTDEDesignItemController::moveGraphicTo(KTDEObject *item, qsizetype index)
{
    if (m_document)
        m_document->moveGraphicToIndex(item, index);
}

void KTDEDesignItemController::bringToFullFront()
{
    const QList<KTDEObject *> ordered = orderedSelectedGraphics();
    if (ordered.isEmpty())
        return;
    for (qsizetype i = ordered.size() - 1; i >= 0; --i)
        moveGraphicTo(ordered[i], 0);
    nameAction(QStringLiteral("最前面へ"));
}

void KTDEDesignItemController::bringToFront()
{
    const QList<KTDEObject *> ordered = orderedSelectedGraphics();
    if (ordered.isEmpty() || !m_document)
        return;
    const qsizetype i = m_document->indexOfGraphic(ordered.first());
    const qsizetype target = i > 0 ? i - 1 : 0;
    for (qsizetype k = ordered.size() - 1; k >= 0; --k)
        moveGraphicTo(ordered[k], target);
    nameAction(QStringLiteral("最前面へ"));
}

void KTDEDesignItemController::sendToFullBack()
{
    const QList<KTDEObject *> ordered = orderedSelectedGraphics();
    if (ordered.isEmpty() || !m_document)
        return;
    const qsizetype n = m_document->graphics().size();
    for (KTDEObject *g : ordered)
        moveGraphicTo(g, n);
    nameAction(QStringLiteral("最背面へ"));
}

void KTDEDesignItemController::sendToBack()
{
    const QList<KTDEObject *> ordered = orderedSelectedGraphics();
    if (ordered.isEmpty() || !m_document)
        return;
    const qsizetype n = m_document->graphics().size();
    const qsizetype j = m_document->indexOfGraphic(ordered.last());
    const qsizetype target = std::min(j + 2, n);
    for (KTDEObject *g : ordered)
        moveGraphicTo(g, target);
    nameAction(QStringLiteral("最背面へ"));
}

void KTDEDesignItemController::bringToFullFrontMenu()
{
    KTDEUsageReport::send(QStringLiteral("M5-0001"));
    bringToFullFront();
}
void KTDEDesignItemController::bringToFrontMenu()
{
    KTDEUsageReport::send(QStringLiteral("M5-0002"));
    bringToFront();
}
void KTDEDesignItemController::sendToBackMenu()
{
    KTDEUsageReport::send(QStringLiteral("M5-0003"));
    sendToBack();
}
void KTDEDesignItemController::sendToFullBackMenu()
{
    KTDEUsageReport::send(QStringLiteral("M5-0004"));
    sendToFullBack();
}

// ---------------------------------------------------------------- alignment

QList<KTDEObject *> KTDEDesignItemController::movableSelection() const
{
    return KTDESelectionHelper::helperWithObjects(m_selected).movableObjects();
}

// which: 0 smallest edge, 1 middle of the extremes, 2 largest edge.
void KTDEDesignItemController::alignEdge(bool horizontal, int which)
{
    const QList<KTDEObject *> items = movableSelection();
    if (items.isEmpty())
        return;
    double lo = 0, hi = 0;
    bool first = true;
    for (KTDEObject *g : items) {
        const QRectF r = g->outerBounds();
        const double a = horizontal ? r.left() : r.top();
        const double b = horizontal ? r.left() + r.width() : r.top() + r.height();
        lo = first ? a : std::min(lo, a);
        hi = first ? b : std::max(hi, b);
        first = false;
    }
    for (KTDEObject *g : items) {
        const QRectF r = g->outerBounds();
        const double pos = horizontal ? r.left() : r.top();
        const double size = horizontal ? r.width() : r.height();
        double d = 0;
        if (which == 0)
            d = lo - pos;
        else if (which == 1)
            d = (lo + hi) / 2 - (pos + size / 2);
        else
            d = hi - (pos + size);
        g->moveBy(horizontal ? QPointF(d, 0) : QPointF(0, d));
    }
}

void KTDEDesignItemController::alignLeft() { alignEdge(true, 0); }
void KTDEDesignItemController::alignHorizontalCenter() { alignEdge(true, 1); }
void KTDEDesignItemController::alignRight() { alignEdge(true, 2); }
void KTDEDesignItemController::alignTop() { alignEdge(false, 0); }
void KTDEDesignItemController::alignVerticalCenter() { alignEdge(false, 1); }
void KTDEDesignItemController::alignBottom() { alignEdge(false, 2); }
void KTDEDesignItemController::alignHorizontalCenterJustify() { distribute(true); }
void KTDEDesignItemController::alignVerticalCenterJustify() { distribute(false); }

void KTDEDesignItemController::distribute(bool horizontal)
{
    QList<KTDEObject *> items = movableSelection();
    // One item would divide by zero and store non-finite bounds.
    if (items.size() < 2)
        return;
    std::stable_sort(items.begin(), items.end(), [horizontal](KTDEObject *a, KTDEObject *b) {
        return (horizontal ? a->xPositionCompare(*b) : a->yPositionCompare(*b)) < 0;
    });
    auto middle = [horizontal](KTDEObject *g) {
        const QRectF r = g->outerBounds();
        return horizontal ? r.left() + r.width() / 2 : r.top() + r.height() / 2;
    };
    const double first = middle(items.first());
    const double last = middle(items.last());
    const double step = (last - first) / double(items.size() - 1);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const double d = first + double(i) * step - middle(items[i]);
        items[i]->moveBy(horizontal ? QPointF(d, 0) : QPointF(0, d));
    }
}

void KTDEDesignItemController::alignItemTo(int tag)
{
    switch (tag) {
    case 0: alignTop(); break;
    case 1: alignVerticalCenter(); break;
    case 2: alignBottom(); break;
    case 3:
        if (movableSelection().size() < 2)
            return;
        alignVerticalCenterJustify();
        break;
    case 7: alignLeft(); break;
    case 8: alignHorizontalCenter(); break;
    case 9: alignRight(); break;
    case 10:
        if (movableSelection().size() < 2)
            return;
        alignHorizontalCenterJustify();
        break;
    default: return;
    }
    nameAction(QStringLiteral("Set Item Alignments"));
}

void KTDEDesignItemController::alignItemToMenu(int tag)
{
    static const QMap<int, QString> ids = {
        {7, QStringLiteral("M5-0005")}, {8, QStringLiteral("M5-0006")}, {9, QStringLiteral("M5-0007")},
        {10, QStringLiteral("M5-0008")}, {0, QStringLiteral("M5-0009")}, {1, QStringLiteral("M5-0010")},
        {2, QStringLiteral("M5-0011")}, {3, QStringLiteral("M5-0012")},
    };
    if (ids.contains(tag))
        KTDEUsageReport::send(ids.value(tag));
}

// ---------------------------------------------------------------- moves to the sheet

QRectF KTDEDesignItemController::prv_outerBoundsForMove(KTDEObject *item) const
{
    if (auto *mg = dynamic_cast<KTDEMaskGroup *>(item)) {
        if (mg->mode() == 2 && mg->imageObject())
            return mg->imageObject()->outerBounds();
        if (mg->mode() == 1 && mg->maskObject())
            return mg->maskObject()->outerBounds();
    }
    return item->outerBounds();
}

void KTDEDesignItemController::moveEach(int tag)
{
    if (!m_view)
        return;
    const QRectF sheet = m_view->layoutRect();
    for (KTDEObject *g : movableSelection()) {
        const QRectF r = prv_outerBoundsForMove(g);
        QPointF d;
        switch (tag) {
        case 0: d = QPointF(0, sheet.top() - r.top()); break;
        case 1: d = QPointF(0, sheet.top() + sheet.height() - (r.top() + r.height())); break;
        case 2: d = QPointF(0, sheet.center().y() - r.center().y()); break;
        case 7: d = QPointF(sheet.left() - r.left(), 0); break;
        case 8: d = QPointF(sheet.left() + sheet.width() - (r.left() + r.width()), 0); break;
        case 9: d = QPointF(sheet.center().x() - r.center().x(), 0); break;
        default: return;
        }
        g->moveBy(d);
    }
}

void KTDEDesignItemController::moveItemTo(int tag)
{
    static const QList<int> tags = {0, 1, 2, 7, 8, 9};
    if (!tags.contains(tag))
        return;
    moveEach(tag);
    nameAction(QStringLiteral("Set Bounds"));
}

void KTDEDesignItemController::moveItemToMenu(int tag)
{
    static const QMap<int, QString> ids = {
        {7, QStringLiteral("M5-0013")}, {9, QStringLiteral("M5-0014")}, {8, QStringLiteral("M5-0015")},
        {0, QStringLiteral("M5-0016")}, {2, QStringLiteral("M5-0017")}, {1, QStringLiteral("M5-0018")},
    };
    if (ids.contains(tag))
        KTDEUsageReport::send(ids.value(tag));
    moveItemTo(tag);
}

// ---------------------------------------------------------------- sizes and flips

void KTDEDesignItemController::makeSameWidth()
{
    if (m_selected.size() < 2)
        return;
    const double w = m_selected.first()->bounds().width();
    for (qsizetype i = 1; i < m_selected.size(); ++i) {
        const QRectF b = m_selected[i]->bounds();
        if (b.width() != w)
            m_selected[i]->setBounds(QRectF(b.topLeft(), QSizeF(w, b.height())));
    }
    nameAction(QStringLiteral("Make Same Width"));
}

void KTDEDesignItemController::makeSameHeight()
{
    if (m_selected.size() < 2)
        return;
    const double h = m_selected.first()->bounds().height();
    for (qsizetype i = 1; i < m_selected.size(); ++i) {
        const QRectF b = m_selected[i]->bounds();
        if (b.height() != h)
            m_selected[i]->setBounds(QRectF(b.topLeft(), QSizeF(b.width(), h)));
    }
    nameAction(QStringLiteral("Make Same Height"));
}

void KTDEDesignItemController::makeNaturalSize()
{
    if (m_selected.isEmpty())
        return;
    for (KTDEObject *g : m_selected)
        g->makeNaturalSize();
    nameAction(QStringLiteral("Make Natural Size"));
}

namespace {
QList<KTDEImage *> flippablePictures(const QList<KTDEObject *> &selected)
{
    QList<KTDEImage *> out;
    for (KTDEObject *g : KTDESelectionHelper::helperWithObjects(selected).flipppableObjects()) {
        KTDEObject *target = g;
        if (auto *mg = dynamic_cast<KTDEMaskGroup *>(g); mg && mg->mode() == 2 && mg->imageObject())
            target = mg->imageObject().get();
        if (target->className() == QLatin1String("KTDEImage"))
            out << static_cast<KTDEImage *>(target);
    }
    return out;
}
} // namespace

void KTDEDesignItemController::flipVertical()
{
    for (KTDEImage *img : flippablePictures(m_selected)) {
        img->setFlippedVertically(!img->flippedVertically());
        img->setBoundsRotation(360.0 - img->angle());
    }
}

void KTDEDesignItemController::flipHrizonal()
{
    for (KTDEImage *img : flippablePictures(m_selected)) {
        img->setFlippedHorizontally(!img->flippedHorizontally());
        img->setBoundsRotation(std::fmod(540.0 - img->angle(), 360.0));
    }
}
