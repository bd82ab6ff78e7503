// The arrangement commands of a canvas's selection: deletion, z-order
// moves, alignment and distribution, moves to the sheet's edges, same size,
// natural size and the flips of pictures. Each names its undo step; the
// selection itself is the item controller's.
#include "Classes/DesignEditor/Canvas/KTDEDesignItemArrangement.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDESelection.h"

#include <QMap>
#include <algorithm>
#include <cmath>

// A reference to the controller's own list, in the order of selection, not a copy; a loop over it
// sees each change made to the selection meanwhile.
const QList<KTDEObject *> &KTDEDesignItemArrangement::selected() const { return m_items.selectedGraphics(); }

// ---------------------------------------------------------------- delete

void KTDEDesignItemArrangement::deleteWithType(int type)
{
    const QList<KTDEObject *> deletable = KTDESelectionHelper::helperWithObjects(selected()).deletableObjects();
    KTDEDesignView *view = m_items.view();
    KTDEDocument *document = m_items.document();
    // While an item is being edited the command goes to that item's own editing, and the selected
    // items stay in the document.
    if (view && view->editing().editingGraphic()) {
        KTDEObject *editing = view->editing().editingGraphic();
        if (type == 0)
            editing->editing().deleteForEditingInViewIsCut(&view->itemHost(), false);
        else
            editing->editing().deleteForEditingInViewIsCut(&view->itemHost(), true);
    } else if (!deletable.isEmpty() && document) {
        // The selection holds plain pointers and the document may let go of its last reference in
        // removeGraphic(). These references keep the items alive until the undo name is set and
        // the observers have been told.
        QList<KTDEObjectRef> keep;
        for (KTDEObject *g : deletable)
            keep << g->shared_from_this();
        for (KTDEObject *g : deletable) {
            // Dropped from the selection first, so that the selection does not point to an item
            // the document has already given up. The observers hear of it once, after the loop.
            m_items.dropSelectedGraphic(g);
            document->removeGraphic(g);
        }
        m_items.nameAction(QStringLiteral("Delete"));
        m_items.postSelectionDidChange();
    }
    if (view)
        view->update();
}

// ---------------------------------------------------------------- z-order

void KTDEDesignItemArrangement::moveGraphicTo(KTDEObject *item, qsizetype index)
{
    if (KTDEDocument *document = m_items.document())
        document->moveGraphicToIndex(item, index);
}

void KTDEDesignItemArrangement::bringToFullFront()
{
    const QList<KTDEObject *> ordered = m_items.orderedSelectedGraphics();
    if (ordered.isEmpty())
        return;
    // Index 0 is the front. Going from the rearmost item to the foremost keeps their order among
    // themselves: with b and d selected in [a, b, c, d], d goes first, [d, a, b, c], then b, [b,
    // d, a, c].
    for (qsizetype i = ordered.size() - 1; i >= 0; --i)
        moveGraphicTo(ordered[i], 0);
    m_items.nameAction(QStringLiteral("最前面へ"));
}

void KTDEDesignItemArrangement::bringToFront()
{
    const QList<KTDEObject *> ordered = m_items.orderedSelectedGraphics();
    KTDEDocument *document = m_items.document();
    if (ordered.isEmpty() || !document)
        return;
    const qsizetype i = document->indexOfGraphic(ordered.first());
    // The place just before the foremost selected item, or 0 when that is in front already. All
    // items go to this one place, rearmost first, so a scattered selection closes up in its old
    // order: with c and d selected in [a, b, c, d] the target is 1 and the result [a, c, d, b].
    const qsizetype target = i > 0 ? i - 1 : 0;
    for (qsizetype k = ordered.size() - 1; k >= 0; --k)
        moveGraphicTo(ordered[k], target);
    m_items.nameAction(QStringLiteral("最前面へ"));
}

void KTDEDesignItemArrangement::sendToFullBack()
{
    const QList<KTDEObject *> ordered = m_items.orderedSelectedGraphics();
    KTDEDocument *document = m_items.document();
    if (ordered.isEmpty() || !document)
        return;
    // One past the last index, meaning behind everything. Here the foremost item goes first, so
    // the one moved last ends up rearmost and the order within the selection holds.
    const qsizetype n = document->graphics().size();
    for (KTDEObject *g : ordered)
        moveGraphicTo(g, n);
    m_items.nameAction(QStringLiteral("最背面へ"));
}

void KTDEDesignItemArrangement::sendToBack()
{
    const QList<KTDEObject *> ordered = m_items.orderedSelectedGraphics();
    KTDEDocument *document = m_items.document();
    if (ordered.isEmpty() || !document)
        return;
    const qsizetype n = document->graphics().size();
    const qsizetype j = document->indexOfGraphic(ordered.last());
    // The gap behind the next item, counted while the moved item is still in the list. With b
    // selected in [a, b, c, d], j is 1 and the target 3, between c and d. For the last item j + 2
    // would be 5, so it is held to n, 4.
    const qsizetype target = std::min(j + 2, n);
    for (KTDEObject *g : ordered)
        moveGraphicTo(g, target);
    m_items.nameAction(QStringLiteral("最背面へ"));
}

void KTDEDesignItemArrangement::bringToFullFrontMenu()
{
    // Reported before the command runs, so a choice with nothing selected is counted too; the
    // three twins below do the same.
    KTDEUsageReport::send(QStringLiteral("M5-0001"));
    bringToFullFront();
}
void KTDEDesignItemArrangement::bringToFrontMenu()
{
    KTDEUsageReport::send(QStringLiteral("M5-0002"));
    bringToFront();
}
void KTDEDesignItemArrangement::sendToBackMenu()
{
    KTDEUsageReport::send(QStringLiteral("M5-0003"));
    sendToBack();
}
void KTDEDesignItemArrangement::sendToFullBackMenu()
{
    KTDEUsageReport::send(QStringLiteral("M5-0004"));
    sendToFullBack();
}

// ---------------------------------------------------------------- alignment

QList<KTDEObject *> KTDEDesignItemArrangement::movableSelection() const
{
    return KTDESelectionHelper::helperWithObjects(selected()).movableObjects();
}

// which: 0 smallest edge, 1 middle of the extremes, 2 largest edge.
void KTDEDesignItemArrangement::alignEdge(bool horizontal, int which)
{
    const QList<KTDEObject *> items = movableSelection();
    if (items.isEmpty())
        return;
    // The extremes are taken over all items before any of them moves, as the second loop changes
    // the very bounds they come from. The first item seeds both values; starting from 0 would draw
    // the coordinate origin into the range.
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
        // Items spanning 10 to 30 and 50 to 90 give lo 10 and hi 90. Centring moves them by 30 and
        // -20, so that both have their middle at 50; aligning to the largest edge moves the first
        // by 60 and leaves the second. A single item is its own extreme and stays.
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

void KTDEDesignItemArrangement::alignLeft() { alignEdge(true, 0); }
void KTDEDesignItemArrangement::alignHorizontalCenter() { alignEdge(true, 1); }
void KTDEDesignItemArrangement::alignRight() { alignEdge(true, 2); }
void KTDEDesignItemArrangement::alignTop() { alignEdge(false, 0); }
void KTDEDesignItemArrangement::alignVerticalCenter() { alignEdge(false, 1); }
void KTDEDesignItemArrangement::alignBottom() { alignEdge(false, 2); }
void KTDEDesignItemArrangement::alignHorizontalCenterJustify() { distribute(true); }
void KTDEDesignItemArrangement::alignVerticalCenterJustify() { distribute(false); }

void KTDEDesignItemArrangement::distribute(bool horizontal)
{
    QList<KTDEObject *> items = movableSelection();
    // One item would divide by zero and store non-finite bounds.
    if (items.size() < 2)
        return;
    // Stable, so that items with the same origin keep their order of selection.
    std::stable_sort(items.begin(), items.end(), [horizontal](KTDEObject *a, KTDEObject *b) {
        return horizontal ? a->bounds().x() < b->bounds().x() : a->bounds().y() < b->bounds().y();
    });
    auto middle = [horizontal](KTDEObject *g) {
        const QRectF r = g->outerBounds();
        return horizontal ? r.left() + r.width() / 2 : r.top() + r.height() / 2;
    };
    // Both ends are read before the loop and serve as fixed points; the first and last item stay
    // where they are. Middles at 10, 20 and 70 give a step of 30, so the one at 20 moves by 20 to
    // 40.
    const double first = middle(items.first());
    const double last = middle(items.last());
    const double step = (last - first) / double(items.size() - 1);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const double d = first + double(i) * step - middle(items[i]);
        items[i]->moveBy(horizontal ? QPointF(d, 0) : QPointF(0, d));
    }
}

void KTDEDesignItemArrangement::alignItemTo(int tag)
{
    switch (tag) {
    case 0: alignTop(); break;
    case 1: alignVerticalCenter(); break;
    case 2: alignBottom(); break;
    case 3:
        // Tested here although distribute() tests it as well: returning at this point keeps a
        // refused distribution from naming an undo step. An unknown tag leaves by the default case
        // for the same reason.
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
    m_items.nameAction(QStringLiteral("Set Item Alignments"));
}

void KTDEDesignItemArrangement::alignItemToMenu(int tag)
{
    static const QMap<int, QString> ids = {
        {7, QStringLiteral("M5-0005")},  {8, QStringLiteral("M5-0006")}, {9, QStringLiteral("M5-0007")},
        {10, QStringLiteral("M5-0008")}, {0, QStringLiteral("M5-0009")}, {1, QStringLiteral("M5-0010")},
        {2, QStringLiteral("M5-0011")},  {3, QStringLiteral("M5-0012")},
    };
    if (ids.contains(tag))
        KTDEUsageReport::send(ids.value(tag));
}

// ---------------------------------------------------------------- moves to the sheet

QRectF KTDEDesignItemArrangement::prv_outerBoundsForMove(KTDEObject *item) const
{
    // In mode 2 a mask group is measured by its image and in mode 1 by its mask. When that part is
    // not there, or in another mode, the group's own bounds count. moveEach() only measures with
    // this; it moves the group itself.
    if (auto *mg = dynamic_cast<KTDEMaskGroup *>(item)) {
        if (mg->mode() == 2 && mg->imageObject())
            return mg->imageObject()->outerBounds();
        if (mg->mode() == 1 && mg->maskObject())
            return mg->maskObject()->outerBounds();
    }
    return item->outerBounds();
}

void KTDEDesignItemArrangement::moveEach(int tag)
{
    KTDEDesignView *view = m_items.view();
    if (!view)
        return;
    const QRectF sheet = view->layoutRect();
    for (KTDEObject *g : movableSelection()) {
        const QRectF r = prv_outerBoundsForMove(g);
        QPointF d;
        // Tags 8 and 9 are swapped against alignItemTo(): here 8 is the right edge and 9 the
        // middle. Each item is placed by itself, without regard to its distance from the others.
        // On a sheet from 0 to 100, an item from 20 to 50 moves by 50 for the bottom and by 15 for
        // the middle.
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

void KTDEDesignItemArrangement::moveItemTo(int tag)
{
    static const QList<int> tags = {0, 1, 2, 7, 8, 9};
    // Refused before anything is done, so that an unknown tag names no undo step.
    if (!tags.contains(tag))
        return;
    moveEach(tag);
    m_items.nameAction(QStringLiteral("Set Bounds"));
}

void KTDEDesignItemArrangement::moveItemToMenu(int tag)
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

void KTDEDesignItemArrangement::makeSameWidth()
{
    if (selected().size() < 2)
        return;
    // The item selected first sets the width, whatever its place in the z-order. The whole
    // selection is resized, not only its movable items, and each item keeps its top left corner.
    const double w = selected().first()->bounds().width();
    for (qsizetype i = 1; i < selected().size(); ++i) {
        const QRectF b = selected()[i]->bounds();
        if (b.width() != w)
            selected()[i]->setBounds(QRectF(b.topLeft(), QSizeF(w, b.height())));
    }
    m_items.nameAction(QStringLiteral("Make Same Width"));
}

void KTDEDesignItemArrangement::makeSameHeight()
{
    if (selected().size() < 2)
        return;
    // As for the width: the first selected item is the measure, and items that already match are
    // not touched.
    const double h = selected().first()->bounds().height();
    for (qsizetype i = 1; i < selected().size(); ++i) {
        const QRectF b = selected()[i]->bounds();
        if (b.height() != h)
            selected()[i]->setBounds(QRectF(b.topLeft(), QSizeF(b.width(), h)));
    }
    m_items.nameAction(QStringLiteral("Make Same Height"));
}

void KTDEDesignItemArrangement::makeNaturalSize()
{
    if (selected().isEmpty())
        return;
    // Each item works out its natural size for itself; the selection sets no common measure.
    for (KTDEObject *g : selected())
        g->makeNaturalSize();
    m_items.nameAction(QStringLiteral("Make Natural Size"));
}

namespace {
QList<KTDEImage *> flippablePictures(const QList<KTDEObject *> &selected)
{
    QList<KTDEImage *> out;
    for (KTDEObject *g : KTDESelectionHelper::helperWithObjects(selected).flipppableObjects()) {
        KTDEObject *target = g;
        // In a mask group of mode 2 the image inside is flipped in place of the group.
        if (auto *mg = dynamic_cast<KTDEMaskGroup *>(g); mg && mg->mode() == 2 && mg->imageObject())
            target = mg->imageObject().get();
        // The class name is what makes the static_cast valid, so targets with any other name are
        // left out.
        if (target->className() == QLatin1String("KTDEImage"))
            out << static_cast<KTDEImage *>(target);
    }
    return out;
}
} // namespace

void KTDEDesignItemArrangement::flipVertical()
{
    for (KTDEImage *img : flippablePictures(selected())) {
        img->setFlippedVertically(!img->flippedVertically());
        // Mirroring reverses the sense of the rotation: 30 degrees becomes 330.
        img->setBoundsRotation(360.0 - img->angle());
    }
}

void KTDEDesignItemArrangement::flipHrizonal()
{
    for (KTDEImage *img : flippablePictures(selected())) {
        img->setFlippedHorizontally(!img->flippedHorizontally());
        // This is 180 minus the angle; the extra 360 and the fmod bring it into the range from 0
        // up to 360. An angle of 30 gives 150, and 200 gives 340.
        img->setBoundsRotation(std::fmod(540.0 - img->angle(), 360.0));
    }
}
