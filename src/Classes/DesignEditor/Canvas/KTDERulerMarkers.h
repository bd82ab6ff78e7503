// The guide lines of the canvas's rulers: positions in sheet points of the
// guides dragged out of the horizontal ruler (vertical lines, x) and the
// vertical ruler (horizontal lines, y). Guides last as long as the canvas;
// they are not stored with the design. Positions are single precision, as
// the snapping compares them.
#pragma once
#include <QList>
#include <QRectF>

class QPainter;

class KTDERulerMarkers {
public:
    const QList<float> &horizMarkers() const { return m_horiz; }
    const QList<float> &vertMarkers() const { return m_vert; }
    void addHorizMarker(double x) { m_horiz << float(x); }
    void addVertMarker(double y) { m_vert << float(y); }
    // Moves or removes one guide by index; out-of-range indexes do nothing.
    void moveHorizMarker(qsizetype index, double x);
    void moveVertMarker(qsizetype index, double y);
    void removeHorizMarker(qsizetype index);
    void removeVertMarker(qsizetype index);
    void moveHorizontalMarkersBy(double dx);
    void moveVerticalMarkersBy(double dy);
    void reset();
    // The guide of either list within tolerance of a sheet point: index into
    // the list, or -1.
    qsizetype horizMarkerNear(double x, double tolerance) const;
    qsizetype vertMarkerNear(double y, double tolerance) const;
    // The guide being dragged along its ruler is not drawn on the canvas.
    void setMovingHorizMarker(qsizetype index) { m_movingHoriz = index; }
    void setMovingVertMarker(qsizetype index) { m_movingVert = index; }
    void clearMovingMarkerInfo() { m_movingHoriz = m_movingVert = -1; }
    qsizetype movingHorizMarker() const { return m_movingHoriz; }
    qsizetype movingVertMarker() const { return m_movingVert; }
    // Magenta hairlines across the canvas bounds.
    void drawGuideLinesOn(QPainter &p, const QRectF &canvasBounds, double scale) const;

private:
    QList<float> m_horiz, m_vert;
    qsizetype m_movingHoriz = -1, m_movingVert = -1;
};
