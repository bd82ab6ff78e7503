// Resize snapping of items: while a knob is dragged, the dragged edge or the
// item's centre line is moved onto a nearby edge or centre line of another
// item, or onto a ruler marker, by the canvas's snap engine.
#include "Classes/DesignEditor/Items/KTDEObjectResizing.h"

#include "Classes/DesignEditor/Items/KTDEKnobs.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/Util/KTCMUserDefaultsUtil.h"

#include <cmath>

namespace {

// An all-zero rectangle is the mark for "no candidate"; a default QRectF has exactly these values,
// so a side that did not snap can stay unset.
bool isZero(const QRectF &r) { return r.x() == 0 && r.y() == 0 && r.width() == 0 && r.height() == 0; }
// The knobs run row by row: 1 2 3 along the top, 4 and 5 at the left and right middle, 6 7 8 along
// the bottom. A corner belongs to one horizontal and one vertical group, so knob 1 is both left
// and upper, while 4 is left only.
bool leftKnob(qint64 k) { return k == 1 || k == 4 || k == 6; }
bool rightKnob(qint64 k) { return k == 3 || k == 5 || k == 8; }
bool upperKnob(qint64 k) { return k == 1 || k == 2 || k == 3; }
bool lowerKnob(qint64 k) { return k == 6 || k == 7 || k == 8; }

// Takes out floating-point noise before two bounds are compared with sameRect.
QRectF rounded6(const QRectF &r)
{
    return QRectF(roundToDecimalPlaces(6, r.x()), roundToDecimalPlaces(6, r.y()), roundToDecimalPlaces(6, r.width()),
                  roundToDecimalPlaces(6, r.height()));
}

// Compares field by field and exactly, where QRectF's own == is fuzzy, so even a tiny snap counts
// as a change.
bool sameRect(const QRectF &a, const QRectF &b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

enum class Pass { Left, Right, Top, Bottom, HCenter, VCenter };

KTDESnapEngine::Line snapLine(Pass pass)
{
    switch (pass) {
    case Pass::Left: return KTDESnapEngine::Line::Left;
    case Pass::Right: return KTDESnapEngine::Line::Right;
    case Pass::Top: return KTDESnapEngine::Line::Top;
    case Pass::Bottom: return KTDESnapEngine::Line::Bottom;
    case Pass::HCenter: return KTDESnapEngine::Line::HorizontalCenter;
    case Pass::VCenter: return KTDESnapEngine::Line::VerticalCenter;
    }
    return KTDESnapEngine::Line::Left;
}

} // namespace

// Control is looked at last: holding it drops the snap lines still showing and asks for a repaint,
// so that no guide stays on the canvas while the drag goes on without snapping.
bool KTDEObjectResizing::isSnapToObject(KTDEObject &item)
{
    if (!KTCMUserDefaultsUtil::loadEtcSettingsUseSnapMode())
        return false;
    if (item.angle() != 0 || item.state().isMask())
        return false;
    if (!item.state().isPushControlKey())
        return true;
    if (KTDEDesignViewInterface *v = item.link().designView()) {
        v->snapEngine().clearSnapLines();
        v->setNeedsDisplay();
    }
    return false;
}

namespace {

// P is where the knob would sit without snapping. The comparison is strict, so at equal distance
// the current bounds stay.
bool isLessThanMinSnapMove(const QRectF &candidate, const QRectF &current, QPointF P, qint64 knob)
{
    return KTDEGeometry::distanceFromTo(KTDEKnobs::pointOnKnobCenter(knob, candidate), P) <
           KTDEGeometry::distanceFromTo(KTDEKnobs::pointOnKnobCenter(knob, current), P);
}

// Folds one candidate into the best so far: the first real one is taken as it is, later ones only
// when their knob lies nearer to P, and an all-zero candidate never wins.
QRectF minDistanceKnobBounds(const QRectF &current, const QRectF &candidate, QPointF P, qint64 knob)
{
    if (isZero(current) && !isZero(candidate))
        return candidate;
    if (!isZero(candidate) && isLessThanMinSnapMove(candidate, current, P, knob))
        return candidate;
    return current;
}

// Picks the candidate that moves the dragged knob least from its place in R0. Ties go to the
// earlier one in the order left, right, top, bottom; without candidates the answer is the all-zero
// rectangle.
QRectF minDistanceKnobSnapBounds(const QRectF &R0, const QRectF &l, const QRectF &r, const QRectF &t, const QRectF &b,
                                 qint64 knob)
{
    const QPointF P = KTDEKnobs::pointOnKnobCenter(knob, R0);
    QRectF result;
    for (const QRectF &c : {l, r, t, b})
        result = minDistanceKnobBounds(result, c, P, knob);
    return result;
}

// One pass of the family, parameterised by its line: the engine snaps the
// line, then the bounds follow the dragged knob.
QRectF runPass(KTDEObject &self, KTDESnapEngine &v, Pass pass, const QRectF &B, const QRectF &O, const QRectF &D,
               qint64 knob, QPointF m, bool fixedArg)
{
    const bool horizontal = pass == Pass::Left || pass == Pass::Right || pass == Pass::HCenter;
    const bool centre = pass == Pass::HCenter || pass == Pass::VCenter;
    // The engine keeps the smallest snap distance across passes. Remembering it before the call
    // shows afterwards whether this line came nearer than those tried earlier.
    const double start = v.minResized();
    // Cleared first, so that the flag read after the call speaks for this call and not for an
    // earlier drag step.
    if (centre) {
        if (horizontal)
            v.setIsSnappingHorizontalCenter(false);
        else
            v.setIsSnappingVerticalCenter(false);
    }
    const QPointF mm = v.snapLineOfItem(snapLine(pass), self, O, D, m);
    const bool fixed = fixedArg || self.isFixedRatio();
    const bool nearer = v.minResized() < start;
    auto unchanged = [&]() {
        if ((pass == Pass::Top || pass == Pass::Bottom) && !v.isSnappingVerticalCenter())
            v.setVerticalHapticFeedBack(0);
        return B;
    };
    if (centre) {
        const bool flag = horizontal ? v.isSnappingHorizontalCenter() : v.isSnappingVerticalCenter();
        // With a fixed ratio one snap decides the whole size, so a line no nearer than an earlier
        // one is turned down. Without it each axis may take its own snap.
        if (!flag || (!nearer && fixed)) {
            if (horizontal)
                v.setIsSnappingHorizontalCenter(false);
            else
                v.setIsSnappingVerticalCenter(false);
            return B;
        }
    } else {
        const bool flag = horizontal ? v.isHorizontalSnapMode() : v.isVerticalSnapMode();
        if (!flag)
            return unchanged();
        if (!nearer && fixed)
            return unchanged();
    }
    // mm is applied to the edges of O, the bounds at the start of the drag, while the other axis
    // keeps what B brought from earlier passes.
    QRectF result = B;
    QPointF vk;
    const double oMinX = O.left(), oMaxX = O.right(), oMinY = O.top(), oMaxY = O.bottom();
    switch (pass) {
    case Pass::Left:
        vk = QPointF(oMinX + mm.x(), knob == 1 ? oMinY + mm.x() : oMaxY - mm.x());
        // setX keeps the right edge and so changes the width; the width is therefore set after it.
        // With O from 10 to 110 and mm.x() = -3, x becomes 7 and the width 103, leaving the right
        // edge at 110.
        result.setX(oMinX + mm.x());
        result.setWidth(O.width() - mm.x());
        break;
    case Pass::Right:
        vk = QPointF(oMaxX + mm.x(), knob == 3 ? oMinY - mm.x() : oMaxY + mm.x());
        result.setWidth(O.width() + mm.x());
        break;
    case Pass::Top:
        vk = QPointF(knob == 1 ? oMinX + mm.y() : oMaxX - mm.y(), oMinY + mm.y());
        result.setY(oMinY + mm.y());
        result.setHeight(O.height() - mm.y());
        break;
    case Pass::Bottom:
        vk = QPointF(knob == 6 ? oMinX - mm.y() : oMaxX + mm.y(), oMaxY + mm.y());
        result.setHeight(O.height() + mm.y());
        break;
    case Pass::HCenter: {
        const bool left = leftKnob(knob);
        // The opposite edge stays put, so the dragged edge must travel twice as far as the centre.
        // For O from 0 to 100 and mm.x() = 5, a left knob gives x 10 and width 90, a right knob
        // width 110; both centres land on 55.
        const double c = left ? 2 * mm.x() : -2 * mm.x();
        if (left) {
            vk = QPointF(oMinX + c, knob == 1 ? oMinY + c : oMaxY - c);
            result.setX(oMinX + c);
        } else {
            vk = QPointF(oMaxX - c, knob == 3 ? oMinY + c : oMaxY - c);
        }
        result.setWidth(O.width() - c);
        break;
    }
    case Pass::VCenter: {
        const bool upper = upperKnob(knob);
        const double c = upper ? 2 * mm.y() : -2 * mm.y();
        if (knob == 1)
            vk = QPointF(oMinX + c, oMinY + c);
        else if (knob == 2 || knob == 3)
            vk = QPointF(oMaxX - c, oMinY + c);
        else if (knob == 6)
            vk = QPointF(oMinX + c, oMaxY - c);
        else
            vk = QPointF(oMaxX - c, oMaxY - c);
        // Only an upper knob moves the top edge; a lower one keeps it and changes the height
        // alone.
        if (upper)
            result.setY(oMinY + c);
        result.setHeight(O.height() - c);
        break;
    }
    }
    // The ratio resize replaces the edges set above: it works from B, O and the virtual knob point
    // vk.
    if (fixed) {
        result = KTDEObjectResizing::resizeFixedRatioTrueOfBounds(B, O, knob, self.minSize(), vk);
        if (pass == Pass::Top || pass == Pass::Bottom || pass == Pass::VCenter)
            v.setHorizontalHapticFeedBack(0);
    }
    // The mode is used up here, so a centre snap is not taken for an edge snap in the next pass
    // unless the engine raises it again.
    if (horizontal)
        v.setIsHorizontalSnapMode(false);
    else
        v.setIsVerticalSnapMode(false);
    return result;
}

} // namespace

QRectF KTDEObjectResizing::snapResizeBounds(KTDEObject &item, const QRectF &R0, const QRectF &O, qint64 knob,
                                            QPointF m, bool fixedRatio)
{
    KTDEDesignViewInterface *view = item.link().designView();
    if (!view)
        return R0;
    KTDESnapEngine *v = &view->snapEngine();
    v->setHorizontalHapticFeedBack(0);
    v->setVerticalHapticFeedBack(0);
    // Starts the distance contest afresh for this drag step; all passes below share it.
    v->setMinResized(100);
    auto pass = [&](Pass p, const QRectF &from, const QRectF &snapped) {
        return runPass(item, *v, p, from, O, snapped, knob, m, fixedRatio);
    };
    // R is the result so far, D the rectangle the engine measures from. D follows a centre snap,
    // so the edge pass starts from the snapped bounds.
    QRectF R = R0, D = R0;
    QRectF cl, cr, ct, cb;
    if (leftKnob(knob) || rightKnob(knob)) {
        const QRectF H1 = pass(Pass::HCenter, R, D);
        if (v->isSnappingHorizontalCenter())
            D = H1;
        const QRectF H2 = pass(leftKnob(knob) ? Pass::Left : Pass::Right, H1, D);
        R = H2;
        if (!sameRect(H2, R0))
            (leftKnob(knob) ? cl : cr) = H2;
    }
    if (upperKnob(knob) || lowerKnob(knob)) {
        // Vertical passes are measured against the bounds the horizontal ones left, so a
        // horizontal snap alone does not enter a top or bottom candidate.
        const QRectF S = R;
        const QRectF V1 = pass(Pass::VCenter, R, D);
        if (v->isSnappingVerticalCenter())
            D = V1;
        const QRectF V2 = pass(upperKnob(knob) ? Pass::Top : Pass::Bottom, V1, D);
        R = V2;
        if (!sameRect(V2, S))
            (upperKnob(knob) ? ct : cb) = V2;
    }
    // A fixed ratio cannot generally meet a line on both axes, so a corner drag keeps the one
    // candidate nearest to the unsnapped knob. Without candidates R stays.
    if (fixedRatio || item.state().fixedRatio()) {
        const QRectF M = minDistanceKnobSnapBounds(R0, cl, cr, ct, cb, knob);
        if (!isZero(M))
            R = M;
    }
    // Bounds that end where the drag began, to six decimals, are no move, so they give no haptic
    // feedback.
    if (sameRect(rounded6(R), rounded6(O))) {
        v->setHorizontalHapticFeedBack(0);
        v->setVerticalHapticFeedBack(0);
    }
    return R;
}
