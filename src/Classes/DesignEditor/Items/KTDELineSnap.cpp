// Line snapping.
#include "Classes/DesignEditor/Items/KTDELineSnap.h"

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include <cmath>

namespace {

// The edge or centre line of the outer box that a pass tries to align. Left, Right and HCenter
// work on x, the others on y.
enum class Pass { Left, Right, Top, Bottom, HCenter, VCenter };

// Half open, so neighbouring ranges never overlap: 90 belongs to 90..180 and not to 0..90.
bool in(double a, double lo, double hi) { return a >= lo && a < hi; }

// Tries one alignment of the line's outer box, which went from O to N in this drag step, and
// returns the dragged end Q with its snapped position. Q comes back unchanged without a canvas or
// a hit. The hit is read from flags on the canvas, which stay set until lineSnapping clears them.
QPointF runPass(KTDELineSnap &snap, Pass pass, QPointF Q, const QRectF &O, const QRectF &N, double, bool fixed,
                KTDEObject *g)
{
    KTDEDesignViewInterface *v = g->designView();
    if (!v)
        return Q;
    const bool horizontal = pass == Pass::Left || pass == Pass::Right || pass == Pass::HCenter;
    const QPointF m0 = N.topLeft() - O.topLeft();
    // Starts as the unsnapped movement of the box and is handed from candidate to candidate, so a
    // later item is weighed against the result so far.
    QPointF m = m0;
    const QPointF remembered = v->minMoved();
    const QList<KTDEObject *> selected = v->selectedGraphics();
    for (KTDEObject *item : v->graphics()) {
        if (item == g || v->hasSnapTargetRectToSelectedRect(selected, item) || !v->canSelectGraphic(item))
            continue;
        const QRectF T = item->outerBounds();
        switch (pass) {
        case Pass::Left: m = v->calcSnapDistanceLeft(O, T, N, m); break;
        case Pass::Right: m = v->calcSnapDistanceRight(O, T, N, m); break;
        case Pass::Top: m = v->calcSnapDistanceTop(O, T, N, m); break;
        case Pass::Bottom: m = v->calcSnapDistanceBottom(O, T, N, m); break;
        case Pass::HCenter: m = v->calcSnapDistanceHorizontalCenter(O, T, N, m); break;
        case Pass::VCenter: m = v->calcSnapDistanceVerticalCenter(O, T, N, m); break;
        }
    }
    auto pos = [&](const QRectF &r) {
        switch (pass) {
        case Pass::Left: return r.left();
        case Pass::Right: return r.right();
        case Pass::Top: return r.top();
        case Pass::Bottom: return r.bottom();
        case Pass::HCenter: return r.center().x();
        case Pass::VCenter: return r.center().y();
        }
        return 0.0;
    };
    if (v->hasRuler()) {
        const QList<float> markers = horizontal ? v->rulerHorizMarkers() : v->rulerVertMarkers();
        for (float marker : markers) {
            const double p = double(marker);
            // Rounding to six decimals keeps floating-point noise out of the distance. The limit
            // below is read afresh for each marker, unlike the remembered value taken before the
            // items were tried.
            const double d = roundToDecimalPlaces(6, std::fabs(pos(N) - p));
            const double limit = horizontal ? v->minMoved().x() : v->minMoved().y();
            const KTDEHapticToken token = v->isItemSnapRange(pos(O), p, pos(N), d, limit, horizontal);
            if (!token)
                continue;
            // Calculated from m0 and not from m, so an accepted marker replaces what the items
            // gave instead of adding to it.
            if (horizontal)
                m = v->snapPositionCalcOfHorizontal(pos(O), p, QPointF(d, remembered.y()), m0, token);
            else
                m = v->snapPositionCalcOfVertical(pos(O), p, QPointF(remembered.x(), d), m0, token);
            // The flag check below needs these for a marker hit on a centre.
            if (pass == Pass::HCenter)
                v->setIsSnappingHorizontalCenter(true);
            if (pass == Pass::VCenter)
                v->setIsSnappingVerticalCenter(true);
        }
    }
    bool flag = false;
    switch (pass) {
    case Pass::Left:
    case Pass::Right: flag = v->isHorizontalSnapMode(); break;
    case Pass::Top:
    case Pass::Bottom: flag = v->isVerticalSnapMode(); break;
    case Pass::HCenter: flag = v->isSnappingHorizontalCenter(); break;
    case Pass::VCenter: flag = v->isSnappingVerticalCenter(); break;
    }
    if (!flag)
        return Q;
    const qint64 k = g->newKnob();
    const double a = g->angle();
    const bool vertical90 = a == 90 || a == 270;
    const bool flat = a == 0 || a == 180;
    QPointF r = Q;
    switch (pass) {
    case Pass::Left:
        // The snapped x is the old edge plus the movement. With a fixed ratio y must follow by the
        // same amount to stay on the diagonal: for knob 1 with left 10, top 20 and m.x 5 the end
        // goes to (15, 25); for knob 6 with bottom 60 it goes to (15, 55).
        r.setX(O.left() + m.x());
        if (fixed)
            r.setY((k == 1 || k == 8) ? O.top() + (vertical90 ? m.y() : m.x()) : O.bottom() - m.x());
        break;
    case Pass::Right:
        r.setX(O.right() + m.x());
        if (fixed)
            r.setY((k == 3 || k == 6) ? O.top() - m.x() : O.bottom() + (vertical90 ? m.y() : m.x()));
        break;
    case Pass::Top:
        r.setY(O.top() + m.y());
        // A level line keeps Q's x here, since its vertical movement must not be carried over to
        // x.
        if (fixed)
            r.setX((k == 1 || k == 8) ? O.left() + m.y() : (flat ? Q.x() : O.right() - m.y()));
        break;
    case Pass::Bottom:
        r.setY(O.bottom() + m.y());
        if (fixed)
            r.setX((k == 3 || k == 6) ? (flat ? Q.x() : O.left() - m.y()) : O.right() + m.y());
        break;
    case Pass::HCenter: {
        const bool left = KTDELineSnap::isSnappingLeft(a, g);
        // The other end rests, so the centre moves half as far as the dragged end and the movement
        // is doubled. c counts inward movement as positive: with m.x 3, a left edge at 10 goes to
        // 16 (c is 6) and a right edge at 50 goes to 56 (c is -6). The same c then moves y along
        // the diagonal.
        const double c = left ? 2 * m.x() : -2 * m.x();
        r.setX(left ? O.left() + c : O.right() - c);
        if (fixed) {
            if (!vertical90)
                r.setY(KTDELineSnap::isSnappingTop(a, g) ? O.top() + c : O.bottom() - c);
        }
        break;
    }
    case Pass::VCenter: {
        // The same doubling on y, with x following unless the line is level.
        const bool top = KTDELineSnap::isSnappingTop(a, g);
        const double c = top ? 2 * m.y() : -2 * m.y();
        r.setY(top ? O.top() + c : O.bottom() - c);
        if (fixed) {
            if (!flat)
                r.setX(KTDELineSnap::isSnappingLeft(a, g) ? O.left() + c : O.right() - c);
        }
        break;
    }
    }
    (void)snap;
    return r;
}

} // namespace

// Tells whether the dragged end lies on the left of the outer box. Knob 1 does at 315 degrees, but
// at 135 the turned line has carried it to the right. For the end knobs 1, 3, 6 and 8 and an angle
// from 0 up to 360, exactly one of this and isSnappingRight holds.
bool KTDELineSnap::isSnappingLeft(double a, const KTDEObject *g)
{
    const qint64 k = g->newKnob();
    if ((k == 1 || k == 6) && in(a, 90, 270))
        return false;
    if ((k == 8 || k == 3) && (in(a, 270, 360) || in(a, 0, 90)))
        return false;
    return true;
}

bool KTDELineSnap::isSnappingRight(double a, const KTDEObject *g)
{
    const qint64 k = g->newKnob();
    if ((k == 3 || k == 8) && in(a, 90, 270))
        return false;
    if ((k == 6 || k == 1) && (in(a, 270, 360) || in(a, 0, 90)))
        return false;
    return true;
}

// The vertical counterpart: knob 1 is the upper end at 315 degrees and the lower one at 45. For
// the end knobs exactly one of this and isSnappingBottom holds.
bool KTDELineSnap::isSnappingTop(double a, const KTDEObject *g)
{
    const qint64 k = g->newKnob();
    if ((k == 1 || k == 6) && in(a, 0, 180))
        return false;
    if ((k == 8 || k == 3) && in(a, 180, 360))
        return false;
    return true;
}

bool KTDELineSnap::isSnappingBottom(double a, const KTDEObject *g)
{
    const qint64 k = g->newKnob();
    if ((k == 1 || k == 6) && in(a, 180, 360))
        return false;
    if ((k == 8 || k == 3) && in(a, 0, 180))
        return false;
    return true;
}

// The six wrappers pick the pass. Their angle a has no effect, because runPass asks the item for
// its present angle.
QPointF KTDELineSnap::lineSnappingLeft(QPointF Q, const QRectF &O, const QRectF &N, double a, bool f, KTDEObject *g)
{
    return runPass(*this, Pass::Left, Q, O, N, a, f, g);
}
QPointF KTDELineSnap::lineSnappingRight(QPointF Q, const QRectF &O, const QRectF &N, double a, bool f, KTDEObject *g)
{
    return runPass(*this, Pass::Right, Q, O, N, a, f, g);
}
QPointF KTDELineSnap::lineSnappingTop(QPointF Q, const QRectF &O, const QRectF &N, double a, bool f, KTDEObject *g)
{
    return runPass(*this, Pass::Top, Q, O, N, a, f, g);
}
QPointF KTDELineSnap::lineSnappingBottom(QPointF Q, const QRectF &O, const QRectF &N, double a, bool f,
                                         KTDEObject *g)
{
    return runPass(*this, Pass::Bottom, Q, O, N, a, f, g);
}
QPointF KTDELineSnap::lineSnappingHorizontalCenter(QPointF Q, const QRectF &O, const QRectF &N, double a, bool f,
                                                   KTDEObject *g)
{
    return runPass(*this, Pass::HCenter, Q, O, N, a, f, g);
}
QPointF KTDELineSnap::lineSnappingVerticalCenter(QPointF Q, const QRectF &O, const QRectF &N, double a, bool f,
                                                 KTDEObject *g)
{
    return runPass(*this, Pass::VCenter, Q, O, N, a, f, g);
}

bool KTDELineSnap::isLineSnapToObject(KTDEObject *g)
{
    if (!KTDEObject::loadEtcSettingsUseSnapMode() || g->isMask())
        return false;
    if (!g->isPushControlKey())
        return true;
    // Holding Control suspends snapping, so the snap lines are emptied and the canvas redrawn.
    if (KTDEDesignViewInterface *v = g->designView()) {
        v->setSnapLineDic({});
        v->setNeedsDisplay();
    }
    return false;
}

// Turns the direction a, from dragged to resting end, into the line's angle, and renumbers the
// knob when the line changes between the quarters of knobs 1 and 8 and those of 3 and 6. b is the
// angle before the drag step and must lie from 0 up to 360. With knob 8, b 315 and a 190, the half
// turn gives 370, so 10; that is a rising line, so the knob becomes 3.
double KTDELineSnap::angleAndKnobCalc(double a, double b, QPointF, QPointF, KTDEObject *g)
{
    if (g->newKnob() == 8 && in(b, 270, 360))
        a += 180;
    if (g->newKnob() == 8 && in(b, 90, 180))
        a -= 180;
    double e = std::fmod(a + 360, 360);
    if ((in(b, 90, 180) || in(b, 270, 360)) && (in(e, 0, 90) || in(e, 180, 270)))
        g->setNewKnob(g->newKnob() == 8 ? 3 : 6);
    // Knob 3 is the right end too and needs the half turn as 8 does. The knob change above cannot
    // lead here, as it requires b in the other quarters.
    if (in(b, 180, 270) && g->newKnob() == 3)
        e += 180;
    if (in(b, 0, 90) && g->newKnob() == 3)
        e -= 180;
    const double r = std::fmod(e + 360, 360);
    if (!in(b, 180, 270) && !in(b, 0, 90))
        return r;
    // The reverse change: a line that was rising and now falls swaps knob 3 for 8 and 6 for 1.
    if (in(r, 90, 180) || in(r, 270, 360))
        g->setNewKnob(g->newKnob() == 3 ? 8 : 1);
    return r;
}

QRectF KTDELineSnap::boundsRoundFloat(const QRectF &r, unsigned precision)
{
    const int n = int(precision);
    return QRectF(roundToDecimalPlaces(n, r.x()), roundToDecimalPlaces(n, r.y()), roundToDecimalPlaces(n, r.width()),
                  roundToDecimalPlaces(n, r.height()));
}

// Compares the bounds, moved to centre c on a copy, with the old ones at six decimals, so rounding
// noise does not count as a change.
bool KTDELineSnap::isSnapChangeRect(KTDEObject *g, QPointF c, const QRectF &oldBounds)
{
    QRectF b = g->bounds();
    b.moveCenter(c);
    const QRectF x = boundsRoundFloat(b, 6), y = boundsRoundFloat(oldBounds, 6);
    return !(x.x() == y.x() && x.y() == y.y() && x.width() == y.width() && x.height() == y.height());
}

// Expects the item already resized to N, with its new angle and knob set, while currentAngle is
// the angle before that. On a hit it sets bounds and angle again. The returned centre still has to
// be applied by the caller, because the bounds set here are placed by their corner.
QPointF KTDELineSnap::lineSnapping(QPointF P, QPointF F, bool fixedRatio, qint64 knob, const QRectF &bounds,
                                   const QRectF &oldBounds, QPointF oldCenter, QPointF newCenter, const QRectF &O,
                                   const QRectF &N, double currentAngle, KTDEObject *g)
{
    KTDEDesignViewInterface *v = g->designView();
    if (!v)
        return newCenter;
    // Cleared first so that the tokens read at the end belong to this drag step.
    v->setVerticalHapticFeedBack(0);
    v->setHorizontalHapticFeedBack(0);
    QPointF Q = P;
    // The centre is tried before the edge, and a centre hit leaves the edge out.
    if (isSnappingLeft(g->angle(), g)) {
        Q = lineSnappingHorizontalCenter(Q, O, N, currentAngle, fixedRatio, g);
        if (!v->isSnappingHorizontalCenter())
            Q = lineSnappingLeft(Q, O, N, currentAngle, fixedRatio, g);
    }
    if (isSnappingRight(g->angle(), g)) {
        Q = lineSnappingHorizontalCenter(Q, O, N, currentAngle, fixedRatio, g);
        if (!v->isSnappingHorizontalCenter())
            Q = lineSnappingRight(Q, O, N, currentAngle, fixedRatio, g);
    }
    // Works on the Q left by the horizontal passes, so x and y can both snap. With a fixed ratio a
    // vertical hit also rewrites x, except on a level line's edge passes.
    if (isSnappingTop(g->angle(), g)) {
        Q = lineSnappingVerticalCenter(Q, O, N, currentAngle, fixedRatio, g);
        if (!v->isSnappingVerticalCenter())
            Q = lineSnappingTop(Q, O, N, currentAngle, fixedRatio, g);
    }
    if (isSnappingBottom(g->angle(), g)) {
        Q = lineSnappingVerticalCenter(Q, O, N, currentAngle, fixedRatio, g);
        if (!v->isSnappingVerticalCenter())
            Q = lineSnappingBottom(Q, O, N, currentAngle, fixedRatio, g);
    }
    QPointF result = newCenter;
    if (v->isHorizontalSnapMode() || v->isVerticalSnapMode() || v->isSnappingHorizontalCenter() ||
        v->isSnappingVerticalCenter()) {
        // The knob may have been renumbered by the resize, but angleAndKnobCalc needs the knob and
        // angle from before it as a pair. With 3 left in place of 8 at 315 degrees, it would skip
        // the half turn.
        g->setNewKnob(knob);
        const double A = KTDEGeometry::relativeAngleCenter(Q, F);
        double E = std::fmod(540 - std::fmod(A + 360, 360), 360);
        // Snapping may have moved Q off the 45 degree steps, so it is put back on one at the same
        // distance from F.
        if (fixedRatio) {
            const double L = KTDEGeometry::distanceFromTo(Q, F);
            E = KTDEGeometry::roundAngleWithUnit(E, 45);
            Q = QPointF(F.x() - std::cos(E * M_PI / 180) * L, F.y() + std::sin(E * M_PI / 180) * L);
        }
        const double G = angleAndKnobCalc(E, currentAngle, Q, F, g);
        const QPointF C = (Q + F) / 2.0;
        g->setBounds(QRectF(oldBounds.topLeft() + (C - oldCenter), QSizeF(KTDEGeometry::distanceFromTo(F, Q),
                                                                          bounds.height())));
        g->setAngleWithUndo(G);
        // Left set, these would make the next drag step's passes report a hit without one.
        v->setIsHorizontalSnapMode(false);
        v->setIsVerticalSnapMode(false);
        v->setIsSnappingHorizontalCenter(false);
        v->setIsSnappingVerticalCenter(false);
        result = C;
    }
    if (v->isHapticFeedbackButton()) {
        QList<KTDEHapticToken> tokens;
        if (v->horizontalHapticFeedBack())
            tokens << v->horizontalHapticFeedBack();
        if (v->verticalHapticFeedBack())
            tokens << v->verticalHapticFeedBack();
        // A line resting at the same snapped place gives no feedback again.
        if (!isSnapChangeRect(g, result, oldBounds))
            tokens.clear();
        v->performFeedback(tokens, 2);
    }
    return result;
}
