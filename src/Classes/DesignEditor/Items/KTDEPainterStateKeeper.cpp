// A painter state kept by value and put back field by field.
#include "Classes/DesignEditor/Items/KTDEPainterStateKeeper.h"

KTDEPainterStateKeeper::KTDEPainterStateKeeper(QPainter &painter)
    : m_painter(painter), m_pen(painter.pen()), m_brush(painter.brush()), m_background(painter.background()),
      m_font(painter.font()), m_transform(painter.worldTransform()), m_brushOrigin(painter.brushOrigin()),
      m_opacity(painter.opacity()), m_hints(painter.renderHints()), m_composition(painter.compositionMode()),
      m_backgroundMode(painter.backgroundMode()), m_layoutDirection(painter.layoutDirection()),
      m_clipping(painter.hasClipping())
{
}

KTDEPainterStateKeeper::~KTDEPainterStateKeeper()
{
    QPainter &p = m_painter;
    // Each setter marks its part of the state changed even when the value is
    // the same, so only what differs is set.
    if (p.pen() != m_pen)
        p.setPen(m_pen);
    if (p.brush() != m_brush)
        p.setBrush(m_brush);
    if (p.background() != m_background)
        p.setBackground(m_background);
    if (p.font() != m_font)
        p.setFont(m_font);
    if (p.worldTransform() != m_transform)
        p.setWorldTransform(m_transform);
    if (p.brushOrigin() != m_brushOrigin)
        p.setBrushOrigin(m_brushOrigin);
    if (p.opacity() != m_opacity)
        p.setOpacity(m_opacity);
    if (p.renderHints() != m_hints) {
        p.setRenderHints(~m_hints, false);
        p.setRenderHints(m_hints, true);
    }
    if (p.compositionMode() != m_composition)
        p.setCompositionMode(m_composition);
    if (p.backgroundMode() != m_backgroundMode)
        p.setBackgroundMode(m_backgroundMode);
    if (p.layoutDirection() != m_layoutDirection)
        p.setLayoutDirection(m_layoutDirection);
    if (p.hasClipping() != m_clipping)
        p.setClipping(m_clipping);
}
