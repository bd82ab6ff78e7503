// The canvas core: its parts, the link to the document, geometry and
// sizing, invalidation, painting and the routing of its events.
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewDisplay.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewHitTesting.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemMenu.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMasks.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMouse.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewPainter.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewStamps.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTextFormat.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Canvas/KTDEHUDPanelPresenter.h"
#include "Classes/DesignEditor/Canvas/KTDERulerMarkers.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/Commands.h"

#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <vector>

// The parts of one canvas, made in this order and destroyed in reverse.
struct KTDEDesignView::Parts {
    std::unique_ptr<KTDEDesignViewItemHost> itemHost;
    std::unique_ptr<KTDEDesignItemController> controller;
    std::unique_ptr<KTDERulerMarkers> rulerMarkers;
    std::unique_ptr<KTDEDesignViewDisplay> display;
    std::unique_ptr<KTDEDesignViewEditing> editing;
    std::unique_ptr<KTDEDesignViewTools> tools;
    std::unique_ptr<KTDEDesignViewHitTesting> hitTesting;
    std::unique_ptr<KTDEDesignViewItemMenu> itemMenu;
    std::unique_ptr<KTDEHUDPanelPresenter> hudPresenter;
    std::unique_ptr<KTDEDesignViewCommands> commands;
    std::unique_ptr<KTDEDesignViewClipboard> clipboard;
    std::unique_ptr<KTDEDesignViewMasks> masks;
    std::unique_ptr<KTDEDesignViewMouse> mouse;
    std::unique_ptr<KTDEDesignViewTextFormat> textFormat;
    std::unique_ptr<KTDEDesignViewPainter> painter;
    std::unique_ptr<KTDEDesignViewStamps> stamps;
    // The document's list, layout and undo notices while a document is shown.
    std::vector<vp::ScopedObserver> documentObservers;
};

namespace {

// Forgets selected, edited and drop-target items that left the list.
void pruneSelection(KTDEDesignView &view)
{
    KTDEDesignItemController *c = view.designItemController();
    const QList<KTDEObject *> all = c->graphics();
    bool changed = false;
    // Copied, not referenced: dropSelectedGraphic() removes from the controller's own list, which
    // must not change under the running loop.
    const QList<KTDEObject *> selected = c->selectedGraphics();
    for (KTDEObject *g : selected)
        if (!all.contains(g)) {
            // Dropped without an undo step, because this often runs in answer to an undo or redo,
            // and a new step registered here would disturb that history. The test above compares
            // pointers only, so the item itself is not touched.
            c->dropSelectedGraphic(g);
            changed = true;
        }
    view.editing().forgetUnlessIn(all);
    view.clipboard().forgetDropTargetUnlessIn(all);
    // One notice for the whole pass, however many items went, and only after the editing and
    // clipboard parts have let go of theirs, so observers find all three in agreement.
    if (changed)
        c->postSelectionDidChange();
}

} // namespace

// Each part gets a reference to a canvas that is still being filled. The accessors dereference the
// pointers in d, so a part that asks for another part in its constructor needs that one made
// earlier.
KTDEDesignView::KTDEDesignView(QWidget *parent) : QWidget(parent), d(std::make_unique<Parts>())
{
    // Qt no longer clears the background before a paint, so the painter has to cover the whole
    // exposed area or old pixels stay visible.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    // Move events then arrive with no button held as well, not just during drags.
    setMouseTracking(true);
    setAcceptDrops(true);
    d->itemHost = std::make_unique<KTDEDesignViewItemHost>(*this);
    d->controller = std::make_unique<KTDEDesignItemController>(this);
    d->rulerMarkers = std::make_unique<KTDERulerMarkers>();
    d->display = std::make_unique<KTDEDesignViewDisplay>(*this);
    d->editing = std::make_unique<KTDEDesignViewEditing>(*this);
    d->tools = std::make_unique<KTDEDesignViewTools>(*this);
    d->hitTesting = std::make_unique<KTDEDesignViewHitTesting>(*this);
    d->itemMenu = std::make_unique<KTDEDesignViewItemMenu>(*this);
    d->hudPresenter = std::make_unique<KTDEHUDPanelPresenter>(this);
    d->commands = std::make_unique<KTDEDesignViewCommands>(*this);
    d->clipboard = std::make_unique<KTDEDesignViewClipboard>(*this);
    d->masks = std::make_unique<KTDEDesignViewMasks>(*this);
    d->mouse = std::make_unique<KTDEDesignViewMouse>(*this);
    d->textFormat = std::make_unique<KTDEDesignViewTextFormat>(*this);
    d->painter = std::make_unique<KTDEDesignViewPainter>(*this);
    d->stamps = std::make_unique<KTDEDesignViewStamps>(*this);
    // The router gets a plain pointer to a part that d owns, so the registration has to end before
    // the parts are destroyed; the destructor sees to that.
    vp::CommandRouter::setCommandTarget(this, d->commands.get());
}

KTDEDesignView::~KTDEDesignView()
{
    vp::CommandRouter::setCommandTarget(this, nullptr);
    // Taken down ahead of the other parts. From here hudPanelPresenter() returns null, a state
    // hideEvent() tests for.
    d->hudPresenter.reset();
    // The observers' callbacks use this canvas and its parts, so they end while the parts still
    // exist.
    d->documentObservers.clear();
}

// The parts returned by reference are made once in the constructor and not replaced, so these
// references hold for the life of the canvas.
KTDEDesignViewItemHost &KTDEDesignView::itemHost() const { return *d->itemHost; }
KTDEDesignItemController *KTDEDesignView::designItemController() const { return d->controller.get(); }
KTDEDesignViewEditing &KTDEDesignView::editing() const { return *d->editing; }
KTDEDesignViewTools &KTDEDesignView::tools() const { return *d->tools; }
KTDEDesignViewDisplay &KTDEDesignView::display() const { return *d->display; }
KTDEDesignViewHitTesting &KTDEDesignView::hitTesting() const { return *d->hitTesting; }
KTDEDesignViewItemMenu &KTDEDesignView::itemMenu() const { return *d->itemMenu; }
KTDERulerMarkers *KTDEDesignView::rulerMarkers() const { return d->rulerMarkers.get(); }
KTDEHUDPanelPresenter *KTDEDesignView::hudPanelPresenter() const { return d->hudPresenter.get(); }
KTDEDesignViewCommands &KTDEDesignView::commands() const { return *d->commands; }
KTDEDesignViewClipboard &KTDEDesignView::clipboard() const { return *d->clipboard; }
KTDEDesignViewMasks &KTDEDesignView::masks() const { return *d->masks; }
KTDEDesignViewMouse &KTDEDesignView::mouse() const { return *d->mouse; }
KTDEDesignViewTextFormat &KTDEDesignView::textFormat() const { return *d->textFormat; }
KTDEDesignViewStamps &KTDEDesignView::stamps() const { return *d->stamps; }

void KTDEDesignView::setDrawDocument(KTDEDocument *document)
{
    // The old document's observers go before the new document is set, so no callback runs for a
    // document the canvas no longer shows, and setting the same document twice does not observe it
    // twice.
    d->documentObservers.clear();
    m_document = document;
    // The controller has to know the document before the resize at the end, because prv_minRect()
    // takes the union of the items from it.
    d->controller->setDocument(document);
    if (document) {
        vp::NotificationCenter &center = vp::NotificationCenter::defaultCenter();
        // Items leaving the list leave the selection too (undo of a paste,
        // a removal by another window).
        d->documentObservers.push_back(
            center.observe(QString::fromLatin1(KTDEDocument::ObjectInsertOrRemoveNotification), document,
                           [this](const vp::Notification &) {
                               pruneSelection(*this);
                               update();
                           }));
        // A new layout size resizes the canvas and keeps the guides' distance
        // from the sheet's centre.
        d->documentObservers.push_back(
            center.observe(QString::fromLatin1(KTDEDocument::LayoutRectDidChangeNotification), document,
                           [this](const vp::Notification &n) {
                               // A key that is not in the notice gives an invalid variant. The
                               // guides can be moved only when both old measures are known;
                               // otherwise the canvas is just resized.
                               const QVariant w = n.userInfo.value(QStringLiteral("oldLayoutWidth"));
                               const QVariant h = n.userInfo.value(QStringLiteral("oldLayoutHeight"));
                               if (m_scrollView && m_scrollView->scaleFactor() == KTDEScrollView::FitToWindow)
                                   m_scrollView->adjustViewByWindowSizeScale();
                               if (w.isValid() && h.isValid())
                                   shouldResizeWithOldLayoutSize(QSizeF(w.toDouble(), h.toDouble()));
                               else
                                   resizeDesignViewWithScrollRect(QRectF());
                           }));
        // Undo and redo may swap items in place (replacements post no list
        // change): the selection keeps only items still in the list.
        for (const char *name : {vp::UndoManagerDidUndoChangeNotification, vp::UndoManagerDidRedoChangeNotification})
            d->documentObservers.push_back(
                center.observe(QString::fromLatin1(name), document->undoManager(), [this](const vp::Notification &) {
                    pruneSelection(*this);
                    update();
                }));
    }
    // Runs for a null document too: layoutRect() is then empty and the bounds are worked out
    // around the origin.
    resizeDesignView();
    update();
}

// ---------------------------------------------------------------- geometry

QRectF KTDEDesignView::layoutRect() const
{
    if (!m_document)
        return QRectF();
    // The document keeps its size in millimetres, while everything on the canvas is measured in
    // points, so the conversion happens here.
    const QSizeF mm = m_document->layoutSize();
    return QRectF(0, 0, KTDEUtil::convertPoint(mm.width()), KTDEUtil::convertPoint(mm.height()));
}

double KTDEDesignView::adjustedScaleFactor() const
{
    return m_scrollView ? m_scrollView->adjustedScaleFactor() : 1.0;
}

QTransform KTDEDesignView::canvasTransform() const
{
    const double s = adjustedScaleFactor();
    const QPointF offset = m_scrollView ? m_scrollView->pixelOffset() : QPointF();
    // QTransform applies the last call first: a sheet point is made relative to the bounds'
    // corner, then scaled, then shifted by the pixel offset. With bounds starting at (-18, -18),
    // zoom 2 and no offset, sheet point (0, 0) lands on pixel (36, 36).
    QTransform t;
    t.translate(offset.x(), offset.y());
    t.scale(s, s);
    t.translate(-m_bounds.x(), -m_bounds.y());
    return t;
}

QPointF KTDEDesignView::mapToCanvas(QPointF widgetPoint) const
{
    return canvasTransform().inverted().map(widgetPoint);
}

QPointF KTDEDesignView::mapFromCanvas(QPointF canvasPoint) const { return canvasTransform().map(canvasPoint); }

QRectF KTDEDesignView::prv_minRect() const
{
    // The sheet with a margin of 15 points on each side is the least the canvas covers. The steps
    // below only ever widen it, by the same amount on opposite sides, so its centre stays the
    // centre of the sheet.
    QRectF r = layoutRect().adjusted(-15, -15, 15, 15);
    const QRectF u = d->controller->graphicsUnionRect();
    if (u.isNull() || r.contains(u))
        return r;
    if (u.left() < r.left()) {
        // This d is the overhang in points and hides the member d inside the block. For a sheet
        // 100 wide, r runs from -15 to 115; an item starting at -45 hangs over by 30, so r becomes
        // -45 to 145.
        const double d = r.left() - u.left();
        r.adjust(-d, 0, d, 0);
    }
    if (u.right() > r.right()) {
        // Measured against the r already widened for the left side, so an overhang is not counted
        // twice. If the same item ends at 150, only 5 more are needed and r becomes -50 to 150.
        const double e = u.right() - r.right();
        r.adjust(-e, 0, e, 0);
    }
    if (u.top() < r.top()) {
        const double d = r.top() - u.top();
        r.adjust(0, -d, 0, d);
    }
    if (u.bottom() > r.bottom()) {
        const double e = u.bottom() - r.bottom();
        r.adjust(0, -e, 0, e);
    }
    return r;
}

void KTDEDesignView::resizeDesignView()
{
    // In fit mode the zoom follows from the window size, so the scroll view does the work and the
    // fixed-zoom calculation below is skipped.
    if (m_scrollView && m_scrollView->scaleFactor() == KTDEScrollView::FitToWindow) {
        m_scrollView->adjustViewByWindowSizeScale();
        return;
    }
    const double s = adjustedScaleFactor();
    const QRectF sheet = layoutRect();
    // The viewport is measured in pixels, so it is divided by the zoom to get points: 800 pixels
    // at zoom 2 show 400 points. Without a scroll view the zoom is 1 and the widget's size serves
    // as it is.
    QSizeF clip = m_scrollView ? QSizeF(m_scrollView->viewport()->size()) / s : QSizeF(size());
    const QRectF clipRect(sheet.center() - QPointF(clip.width() / 2, clip.height() / 2), clip);
    // The bounds fill the viewport and still reach all items. For a sheet 300 wide and a clip 400
    // wide, the clip runs from -50 to 350 and covers the sheet's margin; 3 more points on each
    // side give a width of 406, and centring puts the left edge at -53.
    QRectF target = clipRect.united(prv_minRect()).adjusted(-3, -3, 3, 3);
    target.setSize(QSizeF(std::floor(target.width() * 10) / 10, std::floor(target.height() * 10) / 10));
    // Centre the sheet in the bounds on whole points.
    target.moveTopLeft(QPointF(std::floor(sheet.width() / 2 - target.width() / 2),
                               std::floor(sheet.height() / 2 - target.height() / 2)));
    // Set before the calls below, because canvasTransform() reads the bounds and the in-place
    // editor is placed by it.
    m_bounds = target;
    if (m_scrollView)
        m_scrollView->updateScrollBars();
    transformDidChange();
}

void KTDEDesignView::transformDidChange()
{
    if (m_scrollView)
        m_scrollView->updateRulers();
    d->editing->followTransform();
    update();
}

void KTDEDesignView::resizeDesignViewWithScrollRect(const QRectF &r)
{
    resizeDesignView();
    // Scrolling comes after the resize so that it works with the new bounds. A null rectangle
    // means resize only, and setDoScroll(false) holds back the scrolling but not the resize.
    if (m_doScroll && m_scrollView && !r.isNull())
        m_scrollView->scrollRectToVisible(r);
}

void KTDEDesignView::shouldResizeWithOldLayoutSize(QSizeF oldLayoutMM)
{
    resizeDesignViewWithScrollRect(QRectF());
    if (!m_document || !oldLayoutMM.isValid())
        return;
    const QSizeF now = m_document->layoutSize();
    // The sheet starts at 0, so its centre moves by half of the growth. From 100 to 140 mm wide
    // the centre goes from 50 to 70, and a guide at 60 moves by 20 to 80, still 10 mm from the
    // centre. A smaller sheet gives a negative shift.
    d->rulerMarkers->moveHorizontalMarkersBy(KTDEUtil::convertPoint(now.width() - oldLayoutMM.width()) / 2);
    d->rulerMarkers->moveVerticalMarkersBy(KTDEUtil::convertPoint(now.height() - oldLayoutMM.height()) / 2);
    update();
}

void KTDEDesignView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    resizeDesignView();
}

// ---------------------------------------------------------------- invalidation

void KTDEDesignView::invalidateGraphic(KTDEObject *item)
{
    if (!item)
        return;
    // The item is asked for its bounds before the list is checked, so it must still be alive even
    // when it has already left the document.
    setNeedsDisplayInRect(item->drawingBounds());
    // An item that left the design leaves the selection, and the settings
    // column and format bar stop showing it.
    if (d->controller->isGraphicSelected(item) && !d->controller->graphics().contains(item)) {
        // Dropped first and announced second, so that observers reading the selection no longer
        // find the item.
        d->controller->dropSelectedGraphic(item);
        d->controller->postSelectionDidChange();
    }
}

void KTDEDesignView::invalidateGraphics(const QList<KTDEObject *> &items)
{
    for (KTDEObject *g : items)
        invalidateGraphic(g);
}

void KTDEDesignView::setNeedsDisplayInRect(const QRectF &r)
{
    // Dividing by the zoom makes the margin 30 pixels on screen at any zoom: at zoom 2 it is 15
    // points, which the transform turns back into 30 pixels.
    const double s = adjustedScaleFactor();
    // Grown for the handles drawn around the item at every zoom.
    const QRectF grown = r.adjusted(-30 / s, -30 / s, 30 / s, 30 / s);
    // toAlignedRect() rounds outwards, so pixels the item covers only in part are repainted too.
    update(canvasTransform().mapRect(grown).toAlignedRect());
}

// ---------------------------------------------------------------- drawing

void KTDEDesignView::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QTransform t = canvasTransform();
    p.setTransform(t);
    // The exposed pixels are mapped back to sheet points, the units the painter works in, so it
    // can limit itself to what needs redrawing.
    d->painter->drawRect(p, t.inverted().mapRect(QRectF(e->rect())));
}

QImage KTDEDesignView::renderToImage()
{
    // A widget of zero width or height would give a null image that cannot be painted on, hence at
    // least one pixel each way.
    QImage img(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QTransform t = canvasTransform();
    p.setTransform(t);
    d->painter->drawRect(p, t.inverted().mapRect(QRectF(img.rect())));
    // The painter lets go of the image before it is handed to the caller.
    p.end();
    return img;
}

// ---------------------------------------------------------------- hit testing

// ---------------------------------------------------------------- events

bool KTDEDesignView::event(QEvent *e)
{
    // Returning true keeps these events from QWidget::event(), so QWidget's own mouse and drag
    // handlers are not called for them. Paint, key, resize and hide events take the default branch
    // and reach their overrides from there.
    switch (e->type()) {
    case QEvent::MouseButtonPress: d->mouse->mousePressEvent(static_cast<QMouseEvent *>(e)); return true;
    case QEvent::MouseButtonDblClick: d->mouse->mouseDoubleClickEvent(static_cast<QMouseEvent *>(e)); return true;
    case QEvent::MouseMove: d->mouse->mouseMoveEvent(static_cast<QMouseEvent *>(e)); return true;
    case QEvent::MouseButtonRelease: d->mouse->mouseReleaseEvent(static_cast<QMouseEvent *>(e)); return true;
    case QEvent::DragEnter: d->clipboard->dragEnterEvent(static_cast<QDragEnterEvent *>(e)); return true;
    case QEvent::DragMove: d->clipboard->dragMoveEvent(static_cast<QDragMoveEvent *>(e)); return true;
    case QEvent::DragLeave: d->clipboard->dragLeaveEvent(); return true;
    case QEvent::Drop: d->clipboard->dropEvent(static_cast<QDropEvent *>(e)); return true;
    default: return QWidget::event(e);
    }
}

void KTDEDesignView::hideEvent(QHideEvent *e)
{
    // A hidden canvas may not see the button release that would end a drag, so the tracker is
    // finished here.
    d->mouse->finishTracker();
    if (d->hudPresenter)
        d->hudPresenter->hideAll();
    QWidget::hideEvent(e);
}

