// Guide lines of the canvas's rulers.
#include "Classes/DesignEditor/Canvas/KTDERulerMarkers.h"

#include <QPainter>
#include <cmath>

// Keeps the positions of the guides in two lists and draws them across the canvas. A guide is
// known by its index in its list, so the index of the guide under drag is held beside the lists
// and loses its meaning when a list changes. Drawing skips the guide at that index, and removal
// and reset clear it.
void KTDERulerMarkers::moveHorizMarker(qsizetype i, double x)
{
    if (i >= 0 && i < m_horiz.size())
        m_horiz[i] = float(x);
}

void KTDERulerMarkers::moveVertMarker(qsizetype i, double y)
{
    if (i >= 0 && i < m_vert.size())
        m_vert[i] = float(y);
}

void KTDERulerMarkers::removeHorizMarker(qsizetype i)
{
    if (i >= 0 && i < m_horiz.size())
        m_horiz.removeAt(i);
    // Later guides move down one index on removal, so a kept index could hide the wrong guide.
    m_movingHoriz = -1;
}

void KTDERulerMarkers::removeVertMarker(qsizetype i)
{
    if (i >= 0 && i < m_vert.size())
        m_vert.removeAt(i);
    m_movingVert = -1;
}

void KTDERulerMarkers::moveHorizontalMarkersBy(double dx)
{
    for (float &x : m_horiz)
        x = float(x + dx);
}

void KTDERulerMarkers::moveVerticalMarkersBy(double dy)
{
    for (float &y : m_vert)
        y = float(y + dy);
}

void KTDERulerMarkers::reset()
{
    m_horiz.clear();
    m_vert.clear();
    clearMovingMarkerInfo();
}

namespace {
qsizetype nearest(const QList<float> &list, double v, double tol)
{
    qsizetype best = -1;
    double bestD = tol;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const double d = std::fabs(list[i] - v);
        // The bound tightens with each hit and includes equality, so the later of two equal guides
        // wins: {10, 14} with v = 12 and tol = 4 gives index 1.
        if (d <= bestD) {
            best = i;
            bestD = d;
        }
    }
    return best;
}
} // namespace

qsizetype KTDERulerMarkers::horizMarkerNear(double x, double tol) const { return nearest(m_horiz, x, tol); }
qsizetype KTDERulerMarkers::vertMarkerNear(double y, double tol) const { return nearest(m_vert, y, tol); }

void KTDERulerMarkers::drawGuideLinesOn(QPainter &p, const QRectF &b, double scale) const
{
    if (m_horiz.isEmpty() && m_vert.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::magenta);
    // Dividing by the scale keeps the line one pixel wide under a scaled painter: 0.5 units at
    // scale 2.
    pen.setWidthF(1.0 / (scale > 0 ? scale : 1));
    p.setPen(pen);
    for (qsizetype i = 0; i < m_horiz.size(); ++i)
        if (i != m_movingHoriz)
            p.drawLine(QPointF(m_horiz[i], b.top()), QPointF(m_horiz[i], b.bottom()));
    for (qsizetype i = 0; i < m_vert.size(); ++i)
        if (i != m_movingVert)
            p.drawLine(QPointF(b.left(), m_vert[i]), QPointF(b.right(), m_vert[i]));
    p.restore();
}
