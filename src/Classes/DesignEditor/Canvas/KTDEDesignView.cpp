// The canvas core: links, geometry and sizing, drawing, hit testing,
// selection forwarding and in-place editing.
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMasks.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMouse.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTextFormat.h"
#include "Classes/DesignEditor/Canvas/KTDEHUDPanelPresenter.h"
#include "Classes/DesignEditor/Canvas/KTDERulerMarkers.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Canvas/KTDETextAreaEditorWidget.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "KTCommon/KTCommonColorUtil.h"
#include "Platform/Foundation/UndoManager.h"

#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace {

// Exact class names of the items that show the addressee's data.
const QStringList &contactItemClasses()
{
    static const QStringList names = {QStringLiteral("KTDEAutoAddress"), QStringLiteral("KTDEAutoCustomerBarcode"),
                                      QStringLiteral("KTDEAutoName"), QStringLiteral("KTDEAutoPostalCode"),
                                      QStringLiteral("KTDESubitem")};
    return names;
}

QColor colorOr(QColor c, QColor fallback) { return c.isValid() ? c : fallback; }

} // namespace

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
    drawRect(p, t.inverted().mapRect(QRectF(e->rect())));
}

QImage KTDEDesignView::renderToImage()
{
    QImage img(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QTransform t = canvasTransform();
    p.setTransform(t);
    drawRect(p, t.inverted().mapRect(QRectF(img.rect())));
    p.end();
    return img;
}

bool KTDEDesignView::prv_graphicIsKindOfContactItem(KTDEObject *item)
{
    return item && contactItemClasses().contains(item->className());
}

bool KTDEDesignView::prv_skipDrawingItemInSecret(KTDEObject *item) const
{
    // The automatic kinds have no subclasses of their own, so the exact
    // class names stand for "a kind of".
    return m_secret && prv_graphicIsKindOfContactItem(item);
}

void KTDEDesignView::drawItems(QPainter &p, const QRectF &dirty)
{
    const QList<KTDEObjectRef> &items = m_document->graphics();
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        KTDEObject *g = items[i].get();
        if (prv_skipDrawingItemInSecret(g))
            continue;
        const QRectF db = g->drawingBounds();
        if (!db.intersects(dirty))
            continue;
        p.save();
        p.setClipRect(db, Qt::IntersectClip);
        if (g == dropTargetGraphic())
            g->drawHilightInView(p, this, false);
        else if (m_secret && dynamic_cast<KTDEGroup *>(g))
            static_cast<KTDEGroup *>(g)->drawInViewWithoutAutoItem(p, this, false);
        else
            g->drawInView(p, this, false);
        p.restore();
    }
    if (m_creatingGraphic && m_creatingGraphic->drawingBounds().intersects(dirty)) {
        p.save();
        p.setClipRect(m_creatingGraphic->drawingBounds(), Qt::IntersectClip);
        m_creatingGraphic->drawInView(p, this, false);
        p.restore();
    }
}

void KTDEDesignView::drawRect(QPainter &p, const QRectF &dirty)
{
    if (!m_hasLayout) {
        p.fillRect(dirty, QColor::fromRgbF(1, 1, 1, 0.5));
        return;
    }
    p.save();
    p.fillRect(dirty, colorOr(KTCommonColorUtil::designViewBackgroundColor(), QColor(0xd8, 0xd8, 0xd8)));
    const QRectF sheet = layoutRect();
    p.fillRect(sheet, Qt::white);
    if (!m_document) {
        p.restore();
        return;
    }
    drawItems(p, dirty);
    p.fillRect(dirty, colorOr(KTCommonColorUtil::designViewMaskColor(), QColor(0x80, 0x80, 0x80, 0x80)));
    // The sheet with its soft shadow covers the dimmed first pass.
    const double s = adjustedScaleFactor();
    for (int k = 6; k >= 1; --k)
        p.fillRect(sheet.adjusted(-k / s, -k / s, k / s, k / s), QColor(0, 0, 0, 10));
    p.fillRect(sheet, Qt::white);
    p.restore();
    p.save();
    p.setClipRect(sheet, Qt::IntersectClip);
    drawItems(p, dirty);
    p.restore();
    if (m_exportingToJPEG)
        return;
    if (hasRuler())
        m_rulerMarkers->drawGuideLinesOn(p, m_bounds, s);
    drawPrintableArea(p);
    m_selection.drawSelectionWithScale(p, s);
    drawSelectedHandles(p, dirty);
    drawSnapLines(p);
}

void KTDEDesignView::drawPrintableArea(QPainter &p)
{
    if (!m_isShowPrintableArea || m_printableRect.isEmpty() || (m_document && m_document->isLabelDesign()))
        return;
    const double s = adjustedScaleFactor();
    // A one-pixel line whose dashes (6, 2, 3, 2, 3, 2 screen points) are
    // counted in pen widths.
    QPen pen(QColor::fromRgbF(0, 144 / 255.0, 0), 1.0 / s);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    pen.setDashPattern({6, 2, 3, 2, 3, 2});
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(m_printableRect);
    p.restore();
}

bool KTDEDesignView::prv_isNeedDrawSelectedHandle(const QRectF &dirty, KTDEObject *g) const
{
    if (!g->drawingBounds().intersects(dirty))
        return false;
    if (g == m_editingGraphic && !dynamic_cast<KTDEMaskGroup *>(g) && !dynamic_cast<KTDEBezierPath *>(g))
        return false;
    if (m_selection.containsObject(g))
        return !m_mouse->rubberbandToggles() || !m_controller->isGraphicSelected(g);
    return m_controller->isGraphicSelected(g);
}

void KTDEDesignView::drawSelectedHandles(QPainter &p, const QRectF &dirty)
{
    if (m_knobsHidden || !m_document)
        return;
    const double s = adjustedScaleFactor();
    const QList<KTDEObjectRef> &items = m_document->graphics();
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        KTDEObject *g = items[i].get();
        if (!prv_isNeedDrawSelectedHandle(dirty, g))
            continue;
        QRectF clip = g->drawingBounds();
        if (s != 1)
            clip.adjust(-3 / s, -3 / s, 3 / s, 3 / s);
        p.save();
        p.setClipRect(clip, Qt::IntersectClip);
        g->drawOverLaysInView(p, this);
        p.restore();
    }
}

void KTDEDesignView::drawSnapLines(QPainter &p)
{
    const QMap<QString, QRectF> &lines = snapEngine().snapLineDic();
    if (lines.isEmpty())
        return;
    const double s = adjustedScaleFactor();
    // Each line stands on the selection's edge and spans the selection and
    // its target.
    const QRectF N = m_controller->selectedGraphicsUnionRect(false);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::magenta);
    pen.setWidthF(1.0 / s);
    p.setPen(pen);
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        const QRectF u = it.value().united(N);
        const QString &key = it.key();
        double x = -1e300, y = -1e300;
        if (key == QLatin1String("SnapLineLeft"))
            x = N.left();
        else if (key == QLatin1String("SnapLineRight"))
            x = N.right();
        else if (key == QLatin1String("SnapLineHorizontalCenter"))
            x = N.center().x();
        else if (key == QLatin1String("SnapLineTop"))
            y = N.top();
        else if (key == QLatin1String("SnapLineBottom"))
            y = N.bottom();
        else
            y = N.center().y();
        if (x > -1e300)
            p.drawLine(QPointF(x, u.top()), QPointF(x, u.bottom()));
        else
            p.drawLine(QPointF(u.left(), y), QPointF(u.right(), y));
    }
    p.restore();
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

QPointF KTDEDesignView::prv_rotationCenterOfGraphic(KTDEObject *item) const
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

bool KTDEDesignView::validateAction(const QString &action, int tag) const
{
    return m_commands->validateAction(action, tag);
}

void KTDEDesignView::performAction(const QString &action, int tag) { m_commands->performAction(action, tag); }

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
