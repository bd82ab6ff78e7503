// An item's fill and stroke settings with undo, and the base fill-and-stroke
// drawing of an outline.
#include "Classes/DesignEditor/Items/KTDEObjectStyle.h"

#include "Classes/DesignEditor/Items/KTDEItemUndo.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Platform/Graphics/BezierPath.h"

#include <cmath>

// Holds the fill and stroke switches, colours and line width of one item and draws an outline with
// them. A setter that finds a real change registers an undo step with the old value, stores the
// new one and then reports the change to the item's link. The undo steps call the same setters, so
// undoing passes through the same path. The colour setters for background and stroke, and the
// width setter, also work the matching switch.
KTDEObjectStyle::KTDEObjectStyle(KTDEObject &item)
    : m_item(item), m_fillColor(KTDEMakeColor(vp::Color::white())), m_strokeColor(KTDEMakeColor(vp::Color::black()))
{
}

void KTDEObjectStyle::setDrawsFill(bool on)
{
    if (on == m_drawsFill)
        return;
    const bool old = m_drawsFill;
    KTDEItemUndo::registerUndo<KTDEObject>(&m_item, [old](KTDEObject &o) { o.style().setDrawsFill(old); });
    m_drawsFill = on;
    m_item.link().didChange();
}

// An installed taker gets the colour instead: nothing is stored and no undo is registered here.
void KTDEObjectStyle::setFillColor(const KTDEColorRef &color)
{
    if (m_fillColorTaker) {
        m_fillColorTaker(color);
        return;
    }
    // Identity decides, so a second KTDEMakeColor of the same white counts as a change.
    if (color == m_fillColor)
        return;
    const KTDEColorRef old = m_fillColor;
    KTDEItemUndo::registerUndo<KTDEObject>(&m_item, [old](KTDEObject &o) { o.style().setFillColor(old); });
    m_fillColor = color;
    m_item.link().didChange();
}

void KTDEObjectStyle::setBackgroundColor(const KTDEColorRef &color)
{
    if (color != m_fillColor) {
        const KTDEColorRef old = m_fillColor;
        KTDEItemUndo::registerUndo<KTDEObject>(&m_item, [old](KTDEObject &o) { o.style().setBackgroundColor(old); });
        m_fillColor = color;
        m_item.link().didChange();
    }
    // Set even when the colour is unchanged, since the fill may have been switched off on its own.
    setDrawsFill(color != nullptr);
}

void KTDEObjectStyle::setDrawsStroke(bool on)
{
    if (on == m_drawsStroke)
        return;
    const bool old = m_drawsStroke;
    KTDEItemUndo::registerUndo<KTDEObject>(&m_item, [old](KTDEObject &o) { o.style().setDrawsStroke(old); });
    m_drawsStroke = on;
    m_item.link().didChange();
}

void KTDEObjectStyle::setStrokeColor(const KTDEColorRef &color)
{
    if (color != m_strokeColor) {
        const KTDEColorRef old = m_strokeColor;
        KTDEItemUndo::registerUndo<KTDEObject>(&m_item, [old](KTDEObject &o) { o.style().setStrokeColor(old); });
        m_strokeColor = color;
        m_item.link().didChange();
    }
    setDrawsStroke(color != nullptr);
}

// NaN is refused because it equals nothing, not even itself. Going from 2 to -1 switches the
// stroke off and stores 0; a width of zero or more that differs from the stored one switches it
// on.
void KTDEObjectStyle::setStrokeLineWidth(double width)
{
    if (width == m_lineWidth || std::isnan(width))
        return;
    const double old = m_lineWidth;
    // Must be read while the wider stroke is still in force, as the area is needed after the
    // change.
    const QRectF before = old > width ? m_item.drawingBounds() : QRectF();
    KTDEItemUndo::registerUndo<KTDEObject>(&m_item, [old](KTDEObject &o) { o.style().setStrokeLineWidth(old); });
    setDrawsStroke(width >= 0);
    m_lineWidth = width < 0 ? 0 : width;
    m_item.link().didChange();
    if (KTDEDesignViewInterface *v = m_item.link().designView(); v && old > width)
        v->setNeedsDisplayInRect(before);
}

// The fill goes first so that the stroke lies over its edge. The stored line width is not handed
// on here.
void KTDEObjectStyle::drawPath(QPainter &p, const vp::BezierPath &path) const
{
    if (drawsFill() && m_fillColor)
        path.fill(p, m_fillColor->toQColor());
    if (drawsStroke() && m_strokeColor)
        path.stroke(p, m_strokeColor->toQColor());
}

// Colours are shared, not duplicated. The drawable switches, the gradient settings and the fill
// colour taker stay the item's own.
void KTDEObjectStyle::copyFrom(const KTDEObjectStyle &o)
{
    m_fillColor = o.m_fillColor;
    m_drawsFill = o.m_drawsFill;
    m_strokeColor = o.m_strokeColor;
    m_drawsStroke = o.m_drawsStroke;
    m_lineWidth = o.m_lineWidth;
}
