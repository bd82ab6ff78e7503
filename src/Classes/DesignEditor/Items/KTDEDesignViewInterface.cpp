// The canvas's shared snapping bookkeeping.
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"

#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include <cmath>

// Pulls a dragged rectangle onto the edges or centre of another one. Six thin entry points each
// pick one line of the dragged item and a guide key, and calcSnap tries that line against the
// target's three positions on the same axis. A candidate passes isItemSnapRange when it is at
// least as near as the best so far and gets a token. The winner is stored in members that outlive
// the call, so successive calls compete for the nearest snap on each axis.
KTDEHapticToken KTDEDesignViewInterface::isItemSnapRange(double own, double target, double dragged, double minMove,
                                                         double minMovedLimit, bool horizontal)
{
    // Written as a negated comparison so that a NaN distance is refused too; 0 means no token, and
    // farther candidates never reach the token request.
    if (!(minMove <= minMovedLimit))
        return 0;
    return requestAlignmentToken(own, target, dragged, horizontal);
}

QPointF KTDEDesignViewInterface::snapPositionCalcOfHorizontal(double own, double target, QPointF minMove, QPointF move,
                                                              KTDEHapticToken token)
{
    // The accepted distance becomes the limit that the next candidate on this axis has to meet.
    m_minMoved = minMove;
    m_minResized = std::fabs(minMove.x());
    m_hSnap = true;
    m_hToken = token;
    // The offset counts from the undragged position: own 10 and target 50 give x = 40, wherever
    // the pointer is. The y already reached is kept.
    return QPointF(target - own, move.y());
}

QPointF KTDEDesignViewInterface::snapPositionCalcOfVertical(double own, double target, QPointF minMove, QPointF move,
                                                            KTDEHapticToken token)
{
    m_minMoved = minMove;
    m_minResized = std::fabs(minMove.y());
    m_vSnap = true;
    m_vToken = token;
    return QPointF(move.x(), target - own);
}

// O is the rectangle before the drag, T the one to align with, D the dragged one, and m the offset
// reached so far. Pass each result on as the next m, or a snap found on the other axis is lost.
QPointF KTDEDesignViewInterface::calcSnap(const QRectF &O, const QRectF &T, const QRectF &D, QPointF m, Line line,
                                          const QString &key)
{
    const bool horizontal = line == Line::MinX || line == Line::MaxX || line == Line::MidX;
    const bool centre = line == Line::MidX || line == Line::MidY;
    auto pos = [&](const QRectF &r) {
        switch (line) {
        case Line::MinX: return r.left();
        case Line::MaxX: return r.right();
        case Line::MidX: return r.center().x();
        case Line::MinY: return r.top();
        case Line::MaxY: return r.bottom();
        case Line::MidY: return r.center().y();
        }
        return 0.0;
    };
    const double own = pos(O), dragged = pos(D);
    const double targets[3] = {horizontal ? T.left() : T.top(), horizontal ? T.right() : T.bottom(),
                               horizontal ? T.center().x() : T.center().y()};
    bool snapped = false;
    QPointF move = m;
    for (double t : targets) {
        // Rounding keeps floating-point noise from deciding between equally near candidates.
        const double dist = roundToDecimalPlaces(6, std::fabs(dragged - t));
        // Read again for each target because an accepted one lowers it: after a snap at distance
        // 2, a target 3 away is refused, while another at 2 replaces the first.
        const double limit = horizontal ? m_minMoved.x() : m_minMoved.y();
        const KTDEHapticToken token = isItemSnapRange(own, t, dragged, dist, limit, horizontal);
        if (!token)
            continue;
        snapped = true;
        if (horizontal)
            move = snapPositionCalcOfHorizontal(own, t, QPointF(dist, m_minMoved.y()), move, token);
        else
            move = snapPositionCalcOfVertical(own, t, QPointF(m_minMoved.x(), dist), move, token);
        if (centre) {
            if (horizontal)
                m_hCenter = true;
            else
                m_vCenter = true;
        }
        m_snapLines.insert(key, O.translated(move).united(T));
    }
    if (snapped)
        return move;
    // An earlier call already snapped this axis, so its offset in m must survive this miss.
    const bool axisMode = horizontal ? m_hSnap : m_vSnap;
    const bool centreFlag = horizontal ? m_hCenter : m_vCenter;
    if (axisMode || (centre && centreFlag))
        return m;
    // Without a snap on this axis the item follows the drag: dragged 48 and own 10 give 38.
    return horizontal ? QPointF(dragged - own, m.y()) : QPointF(m.x(), dragged - own);
}

QPointF KTDEDesignViewInterface::calcSnapDistanceLeft(const QRectF &O, const QRectF &T, const QRectF &D, QPointF m)
{
    return calcSnap(O, T, D, m, Line::MinX, QStringLiteral("SnapLineLeft"));
}
QPointF KTDEDesignViewInterface::calcSnapDistanceRight(const QRectF &O, const QRectF &T, const QRectF &D, QPointF m)
{
    return calcSnap(O, T, D, m, Line::MaxX, QStringLiteral("SnapLineRight"));
}
QPointF KTDEDesignViewInterface::calcSnapDistanceTop(const QRectF &O, const QRectF &T, const QRectF &D, QPointF m)
{
    return calcSnap(O, T, D, m, Line::MinY, QStringLiteral("SnapLineTop"));
}
QPointF KTDEDesignViewInterface::calcSnapDistanceBottom(const QRectF &O, const QRectF &T, const QRectF &D, QPointF m)
{
    return calcSnap(O, T, D, m, Line::MaxY, QStringLiteral("SnapLineBottom"));
}
QPointF KTDEDesignViewInterface::calcSnapDistanceHorizontalCenter(const QRectF &O, const QRectF &T, const QRectF &D,
                                                                  QPointF m)
{
    return calcSnap(O, T, D, m, Line::MidX, QStringLiteral("SnapLineHorizontalCenter"));
}
QPointF KTDEDesignViewInterface::calcSnapDistanceVerticalCenter(const QRectF &O, const QRectF &T, const QRectF &D,
                                                                QPointF m)
{
    return calcSnap(O, T, D, m, Line::MidY, QStringLiteral("SnapLineVerticalCenter"));
}
