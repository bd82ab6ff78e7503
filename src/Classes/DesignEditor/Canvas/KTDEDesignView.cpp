// The canvas core: links, geometry and sizing, the paint event, hit testing,
// selection forwarding and in-place editing.
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMasks.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMouse.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewPainter.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewStamps.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTextFormat.h"
#include "Classes/DesignEditor/Canvas/KTDEHUDPanelPresenter.h"
#include "Classes/DesignEditor/Canvas/KTDERulerMarkers.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Canvas/KTDETextAreaEditorWidget.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/UndoManager.h"

#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

KTDEDesignView::KTDEDesignView(QWidget *parent)
    : QWidget(parent), m_controller(std::make_unique<KTDEDesignItemController>(this)),
      m_rulerMarkers(std::make_unique<KTDERulerMarkers>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    m_unhideKnobsTimer.setSingleShot(true);
    m_unhideKnobsTimer.setInterval(500);
    connect(&m_unhideKnobsTimer, &QTimer::timeout, this, [this] { setKnobsHidden(false); });
    m_hudPresenter = std::make_unique<KTDEHUDPanelPresenter>(this);
    m_commands = std::make_unique<KTDEDesignViewCommands>(*this);
    m_clipboard = std::make_unique<KTDEDesignViewClipboard>(*this);
    m_masks = std::make_unique<KTDEDesignViewMasks>(*this);
    m_mouse = std::make_unique<KTDEDesignViewMouse>(*this);
    m_textFormat = std::make_unique<KTDEDesignViewTextFormat>(*this);
    m_painter = std::make_unique<KTDEDesignViewPainter>(*this);
    m_stamps = std::make_unique<KTDEDesignViewStamps>(*this);
    vp::CommandRouter::setCommandTarget(this, m_commands.get());
}

KTDEDesignView::~KTDEDesignView()
{
    vp::CommandRouter::setCommandTarget(this, nullptr);
    m_hudPresenter.reset();
    if (m_observing) {
        vp::NotificationCenter::defaultCenter().removeObserver(m_listObserver);
        for (const vp::ObserverToken &t : m_undoObservers)
            vp::NotificationCenter::defaultCenter().removeObserver(t);
    }
}

void KTDEDesignView::setDrawDocument(KTDEDocument *document)
{
    if (m_observing) {
        vp::NotificationCenter::defaultCenter().removeObserver(m_listObserver);
        for (const vp::ObserverToken &t : m_undoObservers)
            vp::NotificationCenter::defaultCenter().removeObserver(t);
        m_undoObservers.clear();
        m_observing = false;
    }
    m_document = document;
    m_controller->setDocument(document);
    if (document) {
        // Items leaving the list leave the selection too (undo of a paste,
        // a removal by another window).
        m_listObserver = vp::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(KTDEDocument::ObjectInsertOrRemoveNotification), document,
            [this](const vp::Notification &) {
                pruneSelection();
                update();
            });
        // A new layout size resizes the canvas and keeps the guides' distance
        // from the sheet's centre.
        m_undoObservers << vp::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(KTDEDocument::LayoutRectDidChangeNotification), document,
            [this](const vp::Notification &n) {
                const QVariant w = n.userInfo.value(QStringLiteral("oldLayoutWidth"));
                const QVariant h = n.userInfo.value(QStringLiteral("oldLayoutHeight"));
                if (m_scrollView && m_scrollView->scaleFactor() == KTDEScrollView::FitToWindow)
                    m_scrollView->adjustViewByWindowSizeScale();
                if (w.isValid() && h.isValid())
                    shouldResizeWithOldLayoutSize(QSizeF(w.toDouble(), h.toDouble()));
                else
                    resizeDesignViewWithScrollRect(QRectF());
            });
        // Undo and redo may swap items in place (replacements post no list
        // change): the selection keeps only items still in the list.
        for (const char *name : {vp::UndoManagerDidUndoChangeNotification, vp::UndoManagerDidRedoChangeNotification})
            m_undoObservers << vp::NotificationCenter::defaultCenter().addObserver(
                QString::fromLatin1(name), document->undoManager(), [this](const vp::Notification &) {
                    pruneSelection();
                    update();
                });
        m_observing = true;
    }
    resizeDesignView();
    update();
}

void KTDEDesignView::pruneSelection()
{
    const QList<KTDEObject *> all = graphics();
    bool changed = false;
    for (KTDEObject *g : m_controller->selectedGraphics())
        if (!all.contains(g)) {
            m_controller->dropSelectedGraphic(g);
            changed = true;
        }
    if (m_editingGraphic && !all.contains(m_editingGraphic))
        m_editingGraphic = nullptr;
    m_clipboard->forgetDropTargetUnlessIn(all);
    if (changed)
        postSelectionDidChange();
}

void KTDEDesignView::setHasLayout(bool on)
{
    m_hasLayout = on;
    resizeDesignView();
    update();
}

void KTDEDesignView::setGridSpacing(double mm)
{
    if (mm == m_gridSpacing)
        return;
    m_gridSpacing = mm;
    update();
}

void KTDEDesignView::setIsShowPrintableArea(bool on)
{
    m_isShowPrintableArea = on;
    update();
}

bool KTDEDesignView::isEditMode() const { return m_controller->isEditMode(); }
void KTDEDesignView::setIsEditMode(bool on) { m_controller->setIsEditMode(on); }

void KTDEDesignView::setKnobsHidden(bool on)
{
    if (m_knobsHidden == on)
        return;
    m_knobsHidden = on;
    update();
}

void KTDEDesignView::scheduleUnhideKnobs() { m_unhideKnobsTimer.start(); }

void KTDEDesignView::beginExportToQuickLookInSecret()
{
    m_secret = true;
    update();
}

void KTDEDesignView::endExportToQuickLookInSecret()
{
    m_secret = false;
    update();
}

// ---------------------------------------------------------------- geometry

QRectF KTDEDesignView::layoutRect() const
{
    if (!m_document)
        return QRectF();
    const QSizeF mm = m_document->layoutSize();
    return QRectF(0, 0, KTDEUtil::convertPoint(mm.width()), KTDEUtil::convertPoint(mm.height()));
}

double KTDEDesignView::adjustedScaleFactor() const
{
    return m_scrollView ? m_scrollView->adjustedScaleFactor() : 1.0;
}

QPointF KTDEDesignView::centerForSelectedGraphics() const
{
    const QList<KTDEObject *> sel = selectedGraphics();
    if (sel.isEmpty())
        return QPointF();
    QPointF sum;
    for (KTDEObject *g : sel)
        sum += g->center();
    return sum / double(sel.size());
}

QTransform KTDEDesignView::canvasTransform() const
{
    const double s = adjustedScaleFactor();
    const QPointF offset = m_scrollView ? m_scrollView->pixelOffset() : QPointF();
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
    QRectF r = layoutRect().adjusted(-15, -15, 15, 15);
    const QRectF u = m_controller->graphicsUnionRect();
    if (u.isNull() || r.contains(u))
        return r;
    if (u.left() < r.left()) {
        const double d = r.left() - u.left();
        r.adjust(-d, 0, d, 0);
    }
    if (u.right() > r.right()) {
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
    if (m_scrollView && m_scrollView->scaleFactor() == KTDEScrollView::FitToWindow) {
        m_scrollView->adjustViewByWindowSizeScale();
        return;
    }
    const double s = adjustedScaleFactor();
    const QRectF sheet = layoutRect();
    QSizeF clip = m_scrollView ? QSizeF(m_scrollView->viewport()->size()) / s : QSizeF(size());
    const QRectF clipRect(sheet.center() - QPointF(clip.width() / 2, clip.height() / 2), clip);
    QRectF target = clipRect.united(prv_minRect()).adjusted(-3, -3, 3, 3);
    target.setSize(QSizeF(std::floor(target.width() * 10) / 10, std::floor(target.height() * 10) / 10));
    // Centre the sheet in the bounds on whole points.
    target.moveTopLeft(QPointF(std::floor(sheet.width() / 2 - target.width() / 2),
                               std::floor(sheet.height() / 2 - target.height() / 2)));
    m_bounds = target;
    if (m_scrollView)
        m_scrollView->updateScrollBars();
    transformDidChange();
}

void KTDEDesignView::resizeDesignViewWithScrollRect(const QRectF &r)
{
    resizeDesignView();
    if (m_doScroll && m_scrollView && !r.isNull())
        m_scrollView->scrollRectToVisible(r);
}

void KTDEDesignView::shouldResizeWithOldLayoutSize(QSizeF oldLayoutMM)
{
    resizeDesignViewWithScrollRect(QRectF());
    if (!m_document || !oldLayoutMM.isValid())
        return;
    const QSizeF now = m_document->layoutSize();
    m_rulerMarkers->moveHorizontalMarkersBy(KTDEUtil::convertPoint(now.width() - oldLayoutMM.width()) / 2);
    m_rulerMarkers->moveVerticalMarkersBy(KTDEUtil::convertPoint(now.height() - oldLayoutMM.height()) / 2);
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
    setNeedsDisplayInRect(item->drawingBounds());
    if (!graphics().contains(item))
        m_controller->dropSelectedGraphic(item);
}

void KTDEDesignView::invalidateGraphics(const QList<KTDEObject *> &items)
{
    for (KTDEObject *g : items)
        invalidateGraphic(g);
}

void KTDEDesignView::setNeedsDisplayInRect(const QRectF &r)
{
    const double s = adjustedScaleFactor();
    // Grown for the handles drawn around the item at every zoom.
    const QRectF grown = r.adjusted(-30 / s, -30 / s, 30 / s, 30 / s);
    update(canvasTransform().mapRect(grown).toAlignedRect());
}

// ---------------------------------------------------------------- drawing

void KTDEDesignView::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QTransform t = canvasTransform();
    p.setTransform(t);
    m_painter->drawRect(p, t.inverted().mapRect(QRectF(e->rect())));
}

QImage KTDEDesignView::renderToImage()
{
    QImage img(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QTransform t = canvasTransform();
    p.setTransform(t);
    m_painter->drawRect(p, t.inverted().mapRect(QRectF(img.rect())));
    p.end();
    return img;
}

// ---------------------------------------------------------------- hit testing

bool KTDEDesignView::isRotateHandleUnderPoint(QPointF p, const QRectF &b, const KTDEGeometry &geo, double s)
{
    if (s <= 0)
        s = 1;
    const QPointF q = geo.reversePoint(p);
    const QPointF c(b.x() + b.width() / 2, b.y() - 20 / s);
    const double side = 6 + 2 / s;
    return QRectF(c.x() - side / 2, c.y() - side / 2, side, side).contains(q);
}

bool KTDEDesignView::isHitRotateHandleWithPoint(KTDEObject *item, QPointF p)
{
    if (!item)
        return false;
    KTDEObject *part = item;
    if (auto *mg = dynamic_cast<KTDEMaskGroup *>(item)) {
        KTDEObject *sub = mg->mode() == 2 ? static_cast<KTDEObject *>(mg->imageObject().get())
                                          : static_cast<KTDEObject *>(mg->maskObject().get());
        if (sub)
            part = sub;
    }
    return isRotateHandleUnderPoint(p, part->bounds(), part->geometry(), part->drawingScale());
}

KTDEObject *KTDEDesignView::graphicUnderPoint(QPointF p)
{
    for (KTDEObject *g : selectedGraphics()) {
        m_hitRotateHandle = isHitRotateHandleWithPoint(g, p);
        if (g->hitTestOverLays(p, true) || (m_hitRotateHandle && m_controller->isGraphicSelected(g)))
            return g;
    }
    for (KTDEObject *g : graphics()) {
        if (g->drawingBounds().adjusted(-2.5, -2.5, 2.5, 2.5).contains(p) &&
            g->hitTest(p, m_controller->isGraphicSelected(g)))
            return g;
    }
    return nullptr;
}

bool KTDEDesignView::hitTestForSelectedObjects(QPointF p) const
{
    for (KTDEObject *g : selectedGraphics())
        if (g->hitTest(p, true) && g->canRotateByMouse(p))
            return true;
    return false;
}

QList<KTDEObject *> KTDEDesignView::graphicsIntersectingRect(const QRectF &r) const
{
    QList<KTDEObject *> out;
    for (KTDEObject *g : graphics())
        if (g->intersectsRect(r))
            out << g;
    return out;
}

KTDEObject *KTDEDesignView::dropTargetGraphicUnderPoint(QPointF p) const
{
    for (KTDEObject *g : graphics()) {
        const bool inside = g->outerBounds().adjusted(-2.5, -2.5, 2.5, 2.5).contains(p);
        const bool selected = m_controller->isGraphicSelected(g);
        auto *mg = dynamic_cast<KTDEMaskGroup *>(g);
        auto *path = dynamic_cast<KTDEPathObject *>(g);
        if (!path && !mg) {
            if (inside && g->hitTest(p, selected))
                return nullptr;
            continue;
        }
        if (path) {
            if (inside && g->hitTest(p, selected)) {
                if (dynamic_cast<KTDELine *>(g))
                    return nullptr;
                if (auto *bp = dynamic_cast<KTDEBezierPath *>(g); bp && bp->numberOfAnchorPoint() < 3)
                    return nullptr;
                return g;
            }
            continue;
        }
        if (!inside || !mg->maskObject() || !mg->imageObject())
            continue;
        KTDEPathObject *mask = mg->maskObject().get();
        std::optional<vp::BezierPath> outline =
            dynamic_cast<KTDEBezierPath *>(mask) ? mask->bezierPath() : mask->rotatedPath();
        const bool inMask = outline && outline->containsPoint(p);
        if (mask->hitTest(p, selected) || (inMask && mg->imageObject()->hitTest(p, selected)))
            return g;
        if (g == m_editingGraphic && mg->mode() != 3 && !inMask) {
            auto pic = mg->imageObject()->rotatedPath();
            if (pic && pic->containsPoint(p))
                return nullptr;
        }
    }
    return nullptr;
}

QPointF KTDEDesignView::rotationCenterOfGraphic(KTDEObject *item) const
{
    if (auto *mg = dynamic_cast<KTDEMaskGroup *>(item))
        return mg->graphicCenterForCurrentMode();
    return item->center();
}

// ---------------------------------------------------------------- selection

QList<KTDEObject *> KTDEDesignView::graphics() const { return m_controller->graphics(); }
QList<KTDEObject *> KTDEDesignView::selectedGraphics() const { return m_controller->selectedGraphics(); }
void KTDEDesignView::selectGraphic(KTDEObject *item) { m_controller->selectGraphic(item); }
void KTDEDesignView::deselectGraphic(KTDEObject *item) { m_controller->deselectGraphic(item); }
void KTDEDesignView::clearSelection() { m_controller->clearSelection(); }
bool KTDEDesignView::canSelectGraphic(KTDEObject *item) const { return m_controller->canSelectGraphic(item); }

void KTDEDesignView::postSelectionDidChange()
{
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(SelectionDidChangeNotification),
                                                             this);
    emit selectionDidChange();
}

// ---------------------------------------------------------------- editing

void KTDEDesignView::setEditingGraphic(KTDEObject *item, void *)
{
    m_editingGraphic = item;
}

KTDETextAreaInPlaceEditor *KTDEDesignView::textEditor() const
{
    auto *text = dynamic_cast<KTDETextArea *>(m_editingGraphic);
    return text ? dynamic_cast<KTDETextAreaInPlaceEditor *>(text->textView()) : nullptr;
}

QWidget *KTDEDesignView::editorView() const
{
    auto *text = dynamic_cast<KTDETextArea *>(m_editingGraphic);
    auto *editor = text ? dynamic_cast<KTDETextAreaInPlaceEditor *>(text->textView()) : nullptr;
    return KTDETextAreaEditorWidget::widgetOf(editor);
}

void KTDEDesignView::beginEchoingMoveToRulers(const QRectF &r) { continueEchoingMoveToRulers(r); }

void KTDEDesignView::continueEchoingMoveToRulers(const QRectF &r)
{
    m_rulerEcho = r;
    if (m_scrollView)
        m_scrollView->updateRulers();
}

void KTDEDesignView::stopEchoingMoveToRulers()
{
    m_rulerEcho = QRectF();
    if (m_scrollView)
        m_scrollView->updateRulers();
}

void KTDEDesignView::transformDidChange()
{
    if (m_scrollView)
        m_scrollView->updateRulers();
    if (auto *text = dynamic_cast<KTDETextArea *>(m_editingGraphic))
        if (KTDETextAreaEditor *editor = text->textView())
            editor->setFrame(editor->frame());
    update();
}

void KTDEDesignView::startEditingGraphicWithEvent(KTDEObject *item, const KTDEEvent *event)
{
    if (!item)
        return;
    m_controller->clearSelection();
    m_controller->selectGraphic(item);
    item->startEditingWithEvent(event, this);
    update();
}

namespace {
KTDEDesignView::SenderPopoverPresenter &senderPopoverPresenter()
{
    static KTDEDesignView::SenderPopoverPresenter presenter;
    return presenter;
}
} // namespace

void KTDEDesignView::setSenderPopoverPresenter(SenderPopoverPresenter presenter)
{
    senderPopoverPresenter() = std::move(presenter);
}

void KTDEDesignView::showSenderPopoverIfNeededWithEvent(const KTDEEvent *event, KTDEObject *item)
{
    if (!event || event->clickCount <= 1 || !item || !senderPopoverPresenter())
        return;
    senderPopoverPresenter()(this, item);
}

void KTDEDesignView::endEditing()
{
    if (!m_editingGraphic) {
        postSelectionDidChange();
        return;
    }
    KTDEObject *g = m_editingGraphic;
    KTDEObjectRef keep = g->shared_from_this();
    m_editingGraphic = nullptr;
    g->endEditingInView(this);
    if (g->className() == QLatin1String("KTDETextArea") && m_document) {
        auto *text = static_cast<KTDETextArea *>(g);
        if (!text->contents() || text->contents()->length() == 0)
            m_document->removeGraphic(g);
    }
    update();
}

// ---------------------------------------------------------------- the parts' entries

KTDEObject *KTDEDesignView::dropTargetGraphic() const { return m_clipboard->dropTargetGraphic(); }

void KTDEDesignView::dragEnterEvent(QDragEnterEvent *e) { m_clipboard->dragEnterEvent(e); }
void KTDEDesignView::dragMoveEvent(QDragMoveEvent *e) { m_clipboard->dragMoveEvent(e); }
void KTDEDesignView::dragLeaveEvent(QDragLeaveEvent *) { m_clipboard->dragLeaveEvent(); }
void KTDEDesignView::dropEvent(QDropEvent *e) { m_clipboard->dropEvent(e); }

void KTDEDesignView::changeFont(const std::function<vp::Font(const vp::Font &)> &convert)
{
    m_textFormat->changeFont(convert);
}

void KTDEDesignView::changeAttributes(const std::function<vp::TextAttributes(const vp::TextAttributes &)> &convert)
{
    m_textFormat->changeAttributes(convert);
}

void KTDEDesignView::changeDocumentBackgroundColor(const KTDEColorRef &color)
{
    m_textFormat->changeDocumentBackgroundColor(color);
}
