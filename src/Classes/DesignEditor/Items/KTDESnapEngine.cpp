// The snapping rules of the canvas: edges and centre lines against other
// items and the rulers' guides, for moves and knob resizes.
#include "Classes/DesignEditor/Items/KTDESnapEngine.h"
#include "Classes/Util/KTCMUserDefaultsUtil.h"

#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include <cmath>

namespace {

using Line = KTDESnapEngine::Line;

// Turns a dragged rectangle into a move that lands edges or centre lines on nearby targets. O or S
// is the rectangle before the drag, D the one the mouse asks for, T a target, and the returned
// point is an offset from the starting rectangle. Left, right and horizontal centre work on x, the
// other lines on y. Items are tried before ruler guides, and each accepted snap makes its distance
// the new limit in m_minMoved, so later candidates must be at least as near. Flags, tokens and
// m_snapLines gather on the way for confirmSnapLines() and performCollectedFeedback().
bool isHorizontal(Line l) { return l == Line::Left || l == Line::Right || l == Line::HorizontalCenter; }
bool isCentre(Line l) { return l == Line::HorizontalCenter || l == Line::VerticalCenter; }

double position(Line l, const QRectF &r)
{
    switch (l) {
    case Line::Left: return r.left();
    case Line::Right: return r.right();
    case Line::HorizontalCenter: return r.center().x();
    case Line::Top: return r.top();
    case Line::Bottom: return r.bottom();
    case Line::VerticalCenter: return r.center().y();
    }
    return 0.0;
}

// confirmSnapLines() compares against these same strings, so a key changed here must be changed
// there too.
QString snapLineKey(Line l)
{
    switch (l) {
    case Line::Left: return QStringLiteral("SnapLineLeft");
    case Line::Right: return QStringLiteral("SnapLineRight");
    case Line::HorizontalCenter: return QStringLiteral("SnapLineHorizontalCenter");
    case Line::Top: return QStringLiteral("SnapLineTop");
    case Line::Bottom: return QStringLiteral("SnapLineBottom");
    case Line::VerticalCenter: return QStringLiteral("SnapLineVerticalCenter");
    }
    return QString();
}

// Rounding to six decimals keeps floating-point noise from deciding whether two positions meet or
// which distance is smaller.
double q6(double v) { return roundToDecimalPlaces(6, v); }

} // namespace

KTDEHapticToken KTDESnapEngine::isItemSnapRange(double own, double target, double dragged, double minMove,
                                                double minMovedLimit, bool horizontal)
{
    // Written as a negated comparison so that a NaN distance is refused as well. Equal distances
    // pass, so on a tie the later target can win. The view has the last word: a token of 0 means
    // no snap.
    if (!(minMove <= minMovedLimit))
        return 0;
    return m_view.requestAlignmentToken(own, target, dragged, horizontal);
}

QPointF KTDESnapEngine::snapPositionCalcOfHorizontal(double own, double target, QPointF minMove, QPointF move,
                                                     KTDEHapticToken token)
{
    // The caller passes the other axis's limit through unchanged, so a snap on x does not tighten
    // the search on y.
    m_minMoved = minMove;
    m_minResized = std::fabs(minMove.x());
    m_hSnap = true;
    m_hToken = token;
    // The offset is measured from the starting rectangle, not the dragged one: an edge that began
    // at 10 and snaps to 50 gives 40, wherever the mouse is.
    return QPointF(target - own, move.y());
}

QPointF KTDESnapEngine::snapPositionCalcOfVertical(double own, double target, QPointF minMove, QPointF move,
                                                   KTDEHapticToken token)
{
    m_minMoved = minMove;
    m_minResized = std::fabs(minMove.y());
    m_vSnap = true;
    m_vToken = token;
    return QPointF(move.x(), target - own);
}

QPointF KTDESnapEngine::calcSnapDistance(Line line, const QRectF &O, const QRectF &T, const QRectF &D, QPointF m)
{
    const bool horizontal = isHorizontal(line);
    const bool centre = isCentre(line);
    const double own = position(line, O), dragged = position(line, D);
    const double targets[3] = {horizontal ? T.left() : T.top(), horizontal ? T.right() : T.bottom(),
                               horizontal ? T.center().x() : T.center().y()};
    bool snapped = false;
    QPointF move = m;
    for (double t : targets) {
        const double dist = q6(std::fabs(dragged - t));
        // Read anew for each target, because an accepted snap has just lowered it. With the
        // dragged edge at 103, targets 100, 150 and 125 and a limit of 5, the distance 3 can snap;
        // 47 and 22 then fail against 3.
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
        // One rectangle is kept per kind of line, so a later snap replaces an earlier one. It
        // spans the moved item and the target.
        m_snapLines.insert(snapLineKey(line), O.translated(move).united(T));
    }
    if (snapped)
        return move;
    const bool axisMode = horizontal ? m_hSnap : m_vSnap;
    const bool centreFlag = horizontal ? m_hCenter : m_vCenter;
    // Once the axis has snapped, a line that finds nothing must leave the move alone, or it would
    // overwrite the snap with the mouse offset. Otherwise the axis follows the mouse: from 10 to
    // 17 gives 7.
    if (axisMode || (centre && centreFlag))
        return m;
    return horizontal ? QPointF(dragged - own, m.y()) : QPointF(m.x(), dragged - own);
}

QPointF KTDESnapEngine::snapToGuides(std::initializer_list<Line> lines, const QRectF &O, const QRectF &D, QPointF m,
                                     bool *accepted)
{
    if (accepted)
        *accepted = false;
    if (!m_view.hasRuler() || lines.size() == 0)
        return m;
    // The first line decides the axis for the whole call, so the lines passed together must all
    // belong to one axis.
    const bool horizontal = isHorizontal(*lines.begin());
    for (float marker : horizontal ? m_view.rulerHorizMarkers() : m_view.rulerVertMarkers()) {
        const double g = marker;
        for (Line line : lines) {
            const double own = position(line, O), dragged = position(line, D);
            const double d = q6(std::fabs(dragged - g));
            const double limit = horizontal ? m_minMoved.x() : m_minMoved.y();
            const KTDEHapticToken token = isItemSnapRange(own, g, dragged, d, limit, horizontal);
            if (!token)
                continue;
            if (horizontal)
                m = snapPositionCalcOfHorizontal(own, g, QPointF(d, m_minMoved.y()), m, token);
            else
                m = snapPositionCalcOfVertical(own, g, QPointF(m_minMoved.x(), d), m, token);
            if (line == Line::HorizontalCenter)
                m_hCenter = true;
            else if (line == Line::VerticalCenter)
                m_vCenter = true;
            if (accepted)
                *accepted = true;
        }
    }
    return m;
}

QList<QRectF> KTDESnapEngine::targetRects(const QList<KTDEObject *> &excluded, bool growEmpty) const
{
    const QList<KTDEObject *> items = m_view.graphics();
    QList<QRectF> out;
    out.reserve(items.size());
    for (KTDEObject *g : items) {
        if (excluded.contains(g) || !m_view.canSelectGraphic(g))
            continue;
        QRectF T = g->outerBounds();
        // QRectF::united() ignores a rectangle whose width and height are both zero, so a
        // point-like target would drop out of the recorded snap rectangle without this tiny size.
        if (growEmpty && T.width() == 0)
            T.setWidth(double(0.000001f));
        if (growEmpty && T.height() == 0)
            T.setHeight(double(0.000001f));
        out << T;
    }
    return out;
}

QPointF KTDESnapEngine::snapLineOfItem(Line line, const KTDEObject &item, const QRectF &O, const QRectF &D, QPointF m)
{
    QList<KTDEObject *> excluded = m_view.selectedGraphics();
    // The item is left out even when it is not selected, or it would snap to itself. The cast
    // serves only the pointer comparison in targetRects().
    excluded << const_cast<KTDEObject *>(&item);
    for (const QRectF &T : targetRects(excluded, false))
        m = calcSnapDistance(line, O, T, D, m);
    return snapToGuides({line}, O, D, m);
}

QPointF KTDESnapEngine::snapMove(const QList<KTDEObject *> &moved, const QRectF &S, const QRectF &D, QPointF R)
{
    // Only tokens and centre flags start afresh here; the limits in m_minMoved and the flags
    // m_hSnap and m_vSnap carry in whatever was set before the call.
    m_hToken = m_vToken = 0;
    m_hCenter = m_vCenter = false;
    for (const QRectF &T : targetRects(moved, true))
        for (Line line : {Line::Left, Line::Right, Line::Top, Line::Bottom, Line::HorizontalCenter,
                          Line::VerticalCenter})
            R = calcSnapDistance(line, S, T, D, R);
    // With the rulers shown, an axis that snapped to nothing follows the mouse.
    if (m_view.hasRuler()) {
        bool accepted = false;
        R = snapToGuides({Line::Left, Line::Right, Line::HorizontalCenter}, S, D, R, &accepted);
        if (!accepted && !m_hSnap)
            R = QPointF(D.x() - S.x(), R.y());
        // The flag can be reused for the second axis because snapToGuides() clears it on entry.
        R = snapToGuides({Line::Top, Line::Bottom, Line::VerticalCenter}, S, D, R, &accepted);
        if (!accepted && !m_vSnap)
            R = QPointF(R.x(), D.y() - S.y());
    }
    performCollectedFeedback();
    return R;
}

bool KTDESnapEngine::isSnapToGraphics(const QList<KTDEObject *> &moved, bool controlKey)
{
    if (!KTCMUserDefaultsUtil::loadEtcSettingsUseSnapMode())
        return false;
    // A single KTDEMaskGroup whose mode() is not 3 turns snapping off for the whole selection.
    for (KTDEObject *g : moved)
        if (auto *mg = dynamic_cast<KTDEMaskGroup *>(g); mg && mg->mode() != 3)
            return false;
    // Holding the key suspends snapping, so lines recorded by an earlier step are dropped and the
    // view redrawn.
    if (controlKey) {
        clearSnapLines();
        m_view.setNeedsDisplay();
        return false;
    }
    return true;
}

void KTDESnapEngine::confirmSnapLines(const QRectF &N)
{
    auto same = [](double a, double b) { return q6(a) == q6(b); };
    // A line stays when the selection's edge still meets the target's edge
    // (the recorded rectangle spans both) or its axis still holds a snap.
    auto edgeHolds = [&](double edge, double lo, double hi, bool axisSnapped) {
        // For a recorded span from 10 to 50, a left edge at 10 or 50 is kept outright, while one
        // at 30 is kept only if the axis has snapped.
        return same(edge, lo) || same(edge, hi) || (axisSnapped && edge > lo && edge < hi);
    };
    for (auto it = m_snapLines.begin(); it != m_snapLines.end();) {
        const QString &k = it.key();
        const QRectF &u = it.value();
        bool keep = false;
        if (k == QLatin1String("SnapLineLeft"))
            keep = edgeHolds(N.left(), u.left(), u.right(), m_hSnap);
        else if (k == QLatin1String("SnapLineRight"))
            keep = edgeHolds(N.right(), u.left(), u.right(), m_hSnap);
        else if (k == QLatin1String("SnapLineHorizontalCenter"))
            keep = m_hCenter;
        else if (k == QLatin1String("SnapLineTop"))
            keep = edgeHolds(N.top(), u.top(), u.bottom(), m_vSnap);
        else if (k == QLatin1String("SnapLineBottom"))
            keep = edgeHolds(N.bottom(), u.top(), u.bottom(), m_vSnap);
        else
            keep = m_vCenter;
        if (keep)
            ++it;
        else
            it = m_snapLines.erase(it);
    }
}

void KTDESnapEngine::performCollectedFeedback(bool changed)
{
    if (!m_view.isHapticFeedbackButton())
        return;
    // Holds at most one token per axis, that of the last accepted snap. When nothing changed, the
    // view is still called, with an empty list.
    QList<KTDEHapticToken> tokens;
    if (m_hToken)
        tokens << m_hToken;
    if (m_vToken)
        tokens << m_vToken;
    if (!changed)
        tokens.clear();
    m_view.performFeedback(tokens, 2);
}
