// A collage frame's outline in view coordinates: the rate polygon placed in
// the white paper area, inset by the frame's space, rounded by its round
// value and turned by its angle about its centre of gravity. The frame
// rebuilds it whenever one of those inputs changes.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>

class KTCollageCollageFrame;

class KTCollageCollageFrameOutline {
public:
    // Reads the inputs from `frame`, which owns this outline.
    explicit KTCollageCollageFrameOutline(const KTCollageCollageFrame &frame) : m_frame(frame) {}

    // Empty until the frame has rate points and a non-empty white paper area.
    const QPainterPath &drawPath() const { return m_drawPath; }
    const QPainterPath &beforeRoundPath() const { return m_beforeRoundPath; }
    void setupFramePaths();

    double spaceDistance() const;
    QList<QPointF> realPointsOnDrawViewApplySpaceBounds() const;
    QPointF centerOfGravity() const;
    QList<QPointF> applyFrameSpaceRealPointsOnDrawView() const;
    // The longest edge of a closed polygon; -1 for an empty one.
    static double longestOneside(const QList<QPointF> &points);
    QPainterPath roundBezierPath(const QList<QPointF> &points) const;

private:
    const KTCollageCollageFrame &m_frame;
    QPainterPath m_drawPath;
    QPainterPath m_beforeRoundPath;
};
