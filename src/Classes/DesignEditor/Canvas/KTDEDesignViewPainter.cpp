// The canvas's drawing passes.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewPainter.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewDisplay.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMouse.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Canvas/KTDERulerMarkers.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "KTCommon/KTCommonColorUtil.h"

#include <QPainter>

namespace {

// Exact class names of the items that show the addressee's data.
const QStringList &contactItemClasses()
{
    // Built on the first call and shared afterwards. Whole names are compared, so a class missing
    // from this list does not count as a contact item, even if it derives from one that is listed.
    static const QStringList names = {QStringLiteral("KTDEAutoAddress"), QStringLiteral("KTDEAutoCustomerBarcode"),
                                      QStringLiteral("KTDEAutoName"), QStringLiteral("KTDEAutoPostalCode"),
                                      QStringLiteral("KTDESubitem")};
    return names;
}

// The colour lookups may give an invalid colour, and the fallback keeps the canvas from being
// filled with it.
QColor colorOr(QColor c, QColor fallback) { return c.isValid() ? c : fallback; }

} // namespace

bool KTDEDesignViewPainter::isContactItem(const KTDEObject *item)
{
    return item && contactItemClasses().contains(item->className());
}

bool KTDEDesignViewPainter::skipDrawingItemInSecret(KTDEObject *item) const
{
    // The automatic kinds have no subclasses of their own, so the exact
    // class names stand for "a kind of".
    return m_view.display().isExportingToQuickLookInSecret() && isContactItem(item);
}

// Paints from the end of the list to its start, so the item at index 0 ends up on top. Changing
// the direction would turn the stacking order around.
void KTDEDesignViewPainter::drawItems(QPainter &p, const QRectF &dirty) const
{
    const QList<KTDEObjectRef> &items = m_view.drawDocument()->graphics();
    KTDEObject *dropTarget = m_view.clipboard().dropTargetGraphic();
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        KTDEObject *g = items[i].get();
        if (skipDrawingItemInSecret(g))
            continue;
        const QRectF db = g->drawingBounds();
        if (!db.intersects(dirty))
            continue;
        p.save();
        // The clip narrows the one already set, so in the second pass of drawRect an item stays
        // inside the sheet as well as inside its own bounds.
        p.setClipRect(db, Qt::IntersectClip);
        // The drop target is drawn by its handles' highlight call in place of the normal drawing,
        // not in addition to it.
        if (g == dropTarget)
            g->handles().drawHilightInView(p, &m_view.itemHost(), false);
        else if (m_view.display().isExportingToQuickLookInSecret() && dynamic_cast<KTDEGroup *>(g))
            static_cast<KTDEGroup *>(g)->drawInViewWithoutAutoItem(p, &m_view.itemHost(), false);
        else
            g->drawInView(p, &m_view.itemHost(), false);
        p.restore();
    }
    // The item being created is drawn separately and after the list, so it appears above the
    // others.
    if (KTDEObject *creating = m_view.tools().creatingGraphic();
        creating && creating->drawingBounds().intersects(dirty)) {
        p.save();
        p.setClipRect(creating->drawingBounds(), Qt::IntersectClip);
        creating->drawInView(p, &m_view.itemHost(), false);
        p.restore();
    }
}

// Draws the items twice. The first pass covers the whole canvas and is then dimmed, so that parts
// beyond the sheet look faded. The sheet is painted white over it and the items are drawn again,
// clipped to the sheet, at full strength. The guides, handles and snap lines follow without that
// clip, so they can reach past the sheet.
void KTDEDesignViewPainter::drawRect(QPainter &p, const QRectF &dirty) const
{
    if (!m_view.display().hasLayout()) {
        p.fillRect(dirty, QColor::fromRgbF(1, 1, 1, 0.5));
        return;
    }
    p.save();
    p.fillRect(dirty, colorOr(KTCommonColorUtil::designViewBackgroundColor(), QColor(0xd8, 0xd8, 0xd8)));
    const QRectF sheet = m_view.layoutRect();
    p.fillRect(sheet, Qt::white);
    if (!m_view.drawDocument()) {
        p.restore();
        return;
    }
    drawItems(p, dirty);
    p.fillRect(dirty, colorOr(KTCommonColorUtil::designViewMaskColor(), QColor(0x80, 0x80, 0x80, 0x80)));
    // The sheet with its soft shadow covers the dimmed first pass.
    const double s = m_view.adjustedScaleFactor();
    // Six rectangles of faint black lie over each other, the largest first. The outermost ring
    // gets one layer, about 4 percent black, and the ring next to the sheet gets all six, about 21
    // percent, which gives the soft falloff. Dividing by the scale keeps the shadow 6 screen
    // points wide at any zoom.
    for (int k = 6; k >= 1; --k)
        p.fillRect(sheet.adjusted(-k / s, -k / s, k / s, k / s), QColor(0, 0, 0, 10));
    p.fillRect(sheet, Qt::white);
    p.restore();
    p.save();
    p.setClipRect(sheet, Qt::IntersectClip);
    drawItems(p, dirty);
    p.restore();
    // An exported picture ends here, so it holds no guides, printable area, rubber band, handles
    // or snap lines.
    if (m_view.display().isExportingToJPEG())
        return;
    if (m_view.itemHost().hasRuler())
        m_view.rulerMarkers()->drawGuideLinesOn(p, m_view.canvasBounds(), s);
    drawPrintableArea(p);
    m_view.mouse().rubberBand().drawSelectionWithScale(p, s);
    drawSelectedHandles(p, dirty);
    drawSnapLines(p);
}

void KTDEDesignViewPainter::drawPrintableArea(QPainter &p) const
{
    const QRectF printable = m_view.display().printableAreaRect();
    if (!m_view.display().isShowPrintableArea() || printable.isEmpty() ||
        (m_view.drawDocument() && m_view.drawDocument()->labelSheet().isLabelDesign()))
        return;
    const double s = m_view.adjustedScaleFactor();
    // A one-pixel line whose dashes (6, 2, 3, 2, 3, 2 screen points) are
    // counted in pen widths.
    QPen pen(QColor::fromRgbF(0, 144 / 255.0, 0), 1.0 / s);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    // At a scale of 2 the pen is 0.5 units wide, so the first dash is 6 times 0.5 = 3 units, which
    // is again 6 points on the screen.
    pen.setDashPattern({6, 2, 3, 2, 3, 2});
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(printable);
    p.restore();
}

bool KTDEDesignViewPainter::isNeedDrawSelectedHandle(const QRectF &dirty, KTDEObject *g) const
{
    if (!g->drawingBounds().intersects(dirty))
        return false;
    // The item being edited shows no selection handles. Mask groups and bezier paths are the
    // exceptions and keep theirs.
    if (g == m_view.editing().editingGraphic() && !dynamic_cast<KTDEMaskGroup *>(g) &&
        !dynamic_cast<KTDEBezierPath *>(g))
        return false;
    KTDEDesignItemController *controller = m_view.designItemController();
    // During a rubber band the handles preview the outcome. In toggle mode an item inside the band
    // that is already selected loses its handles, and an unselected one shows them. Items outside
    // the band follow the selection as it stands.
    if (m_view.mouse().rubberBand().containsObject(g))
        return !m_view.mouse().rubberbandToggles() || !controller->isGraphicSelected(g);
    return controller->isGraphicSelected(g);
}

void KTDEDesignViewPainter::drawSelectedHandles(QPainter &p, const QRectF &dirty) const
{
    if (m_view.display().knobsHidden() || !m_view.drawDocument())
        return;
    const double s = m_view.adjustedScaleFactor();
    const QList<KTDEObjectRef> &items = m_view.drawDocument()->graphics();
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        KTDEObject *g = items[i].get();
        if (!isNeedDrawSelectedHandle(dirty, g))
            continue;
        QRectF clip = g->drawingBounds();
        // At other scales the clip grows by 3 screen points on each side, for example 1.5 units at
        // a scale of 2, so that handles on the edge are not cut off.
        if (s != 1)
            clip.adjust(-3 / s, -3 / s, 3 / s, 3 / s);
        p.save();
        p.setClipRect(clip, Qt::IntersectClip);
        g->handles().drawOverLaysInView(p, &m_view.itemHost());
        p.restore();
    }
}

void KTDEDesignViewPainter::drawSnapLines(QPainter &p) const
{
    const QMap<QString, QRectF> &lines = m_view.itemHost().snapEngine().snapLineDic();
    if (lines.isEmpty())
        return;
    const double s = m_view.adjustedScaleFactor();
    // Each line stands on the selection's edge and spans the selection and
    // its target.
    const QRectF N = m_view.designItemController()->selectedGraphicsUnionRect(false);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::magenta);
    pen.setWidthF(1.0 / s);
    p.setPen(pen);
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        // The line has to reach both items. With a selection from y 10 to 30 and a target from 50
        // to 90, a left snap line runs from 10 to 90 at the selection's left edge.
        const QRectF u = it.value().united(N);
        const QString &key = it.key();
        // The huge negative value marks a coordinate as not set. Each key sets just one of the
        // two, and that decides below between an upright and a level line.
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
