// Resizing by knobs: the base knob drag of every kind, free or with the
// ratio kept, with the opposite knob held in place on screen.
#include "Classes/DesignEditor/Items/KTDEObjectResizing.h"

#include "Classes/DesignEditor/Items/KTDECustomHandle.h"
#include "Classes/DesignEditor/Items/KTDEKnobs.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include <algorithm>
#include <cmath>

namespace {

// max(v, minimum), a minimum that is not a number being ignored.
double atLeast(double v, double minimum) { return std::isnan(minimum) ? v : std::max(v, minimum); }

} // namespace

// Scales B by one factor for both sides so that knob k follows P, a point in unrotated
// coordinates. M is the smallest size and O supplies the size when B has a zero side the knob
// depends on. An unknown knob gives B back.
QRectF KTDEObjectResizing::resizeFixedRatioTrueOfBounds(const QRectF &B, const QRectF &O, qint64 k, QSizeF M,
                                                        QPointF P)
{
    if (k < 1 || k > 8)
        return B;
    const double L = B.x(), R = B.x() + B.width(), T = B.y(), Bot = B.y() + B.height();
    // The smallest factor at which both sides reach their minimum: for B 100 by 50 and M 10 by 10
    // it is max(0.1, 0.2) = 0.2. A zero side adds no limit.
    const double s0 = std::max(B.width() != 0 ? M.width() / B.width() : 0.0,
                               B.height() != 0 ? M.height() / B.height() : 0.0);
    // A pointer beyond the opposite edge counts as distance 0, so the factor drops to s0 instead
    // of going negative.
    auto nn = [](double v) { return v < 0 ? 0.0 : v; };
    const bool needW = k != 2 && k != 7, needH = k != 4 && k != 5;
    double s = 0;
    bool zeroDivisor = (needW && B.width() == 0) || (needH && B.height() == 0);
    if (!zeroDivisor) {
        // A side the knob does not need may still be zero here; its quotient is then meaningless,
        // but the switch does not read it.
        const double wl = nn(R - P.x()) / B.width(), wr = nn(P.x() - L) / B.width();
        const double ht = nn(Bot - P.y()) / B.height(), hb = nn(P.y() - T) / B.height();
        switch (k) {
        // Corners take the smaller factor, so neither side passes the pointer. With B 100 by 50 at
        // the origin, knob 8 and P (150, 60), the factors are 1.5 and 1.2, giving 120 by 60.
        case 1: s = std::min(wl, ht); break;
        case 2: s = ht; break;
        case 3: s = std::min(wr, ht); break;
        case 4: s = wl; break;
        case 5: s = wr; break;
        case 6: s = std::min(wl, hb); break;
        case 7: s = hb; break;
        case 8: s = std::min(wr, hb); break;
        }
    }
    const QSizeF base = zeroDivisor ? O.size() : B.size();
    s = std::max(s, s0);
    const double w = s * base.width(), h = s * base.height();
    const double cx = B.center().x(), cy = B.center().y();
    // Corner knobs keep the opposite corner fixed; side knobs keep the opposite edge and grow
    // evenly about the centre on the other axis.
    switch (k) {
    case 1: return QRectF(R - w, Bot - h, w, h);
    case 2: return QRectF(cx - w / 2, Bot - h, w, h);
    case 3: return QRectF(L, Bot - h, w, h);
    case 4: return QRectF(R - w, cy - h / 2, w, h);
    case 5: return QRectF(L, cy - h / 2, w, h);
    case 6: return QRectF(R - w, T, w, h);
    case 7: return QRectF(cx - w / 2, T, w, h);
    default: return QRectF(L, T, w, h);
    }
}

// Returns the knob now being held, which differs from the one passed in when the pointer crosses
// the opposite edge. The caller needs it to continue the drag.
qint64 KTDEObjectResizing::resizeByMovingKnob(KTDEObject &item, qint64 knob, QPointF q, bool f)
{
    KTDEGeometry &geometry = item.geometry();
    qint64 k = knob;
    const QRectF B = item.bounds();
    const QRectF O = B;
    const QPointF P = geometry.reversePoint(q);
    qint64 C = KTDEKnobs::counterKnob(k);
    // The anchor must be taken before the geometry receives new bounds, as it records where the
    // opposite knob stands now.
    const QPointF A = geometry.rotatePoint(KTDEKnobs::pointOnKnobCenter(C, B));
    const QSizeF M = item.minSize();
    const double R = B.x() + B.width(), L = B.x(), T = B.y(), Bot = B.y() + B.height();
    QRectF N = B;
    if (k < 1 || k > 8)
        return k;
    if (!item.isFixedRatio() && !f) {
        double w = B.width(), h = B.height();
        if (KTDEKnobs::inLeftColumn(k)) {
            if (P.x() <= R) {
                w = atLeast(R - P.x(), M.width());
            } else {
                // Past the far edge the width is measured from that edge and both knobs swap
                // sides. With x from 0 to 100 and knob 4 dragged to 130, the width is 30 and the
                // knob becomes 5; the shift below then places the item from 100 to 130.
                w = atLeast(P.x() - R, M.width());
                k = KTDEKnobs::flipKnobHorizontal(k, true);
                C = KTDEKnobs::flipKnobHorizontal(C, true);
            }
        } else if (KTDEKnobs::inRightColumn(k)) {
            if (P.x() >= L) {
                w = atLeast(P.x() - L, M.width());
            } else {
                w = atLeast(R - P.x(), M.width());
                k = KTDEKnobs::flipKnobHorizontal(k, true);
                C = KTDEKnobs::flipKnobHorizontal(C, true);
            }
        }
        // A corner can cross both edges in one move: the sideways swap above leaves the row
        // unchanged, so this test still applies.
        if (KTDEKnobs::inTopRow(k)) {
            if (P.y() <= Bot) {
                h = atLeast(Bot - P.y(), M.height());
            } else {
                h = atLeast(P.y() - Bot, M.height());
                k = KTDEKnobs::flipKnobHorizontal(k, false);
                C = KTDEKnobs::flipKnobHorizontal(C, false);
            }
        } else if (KTDEKnobs::inBottomRow(k)) {
            if (P.y() >= T) {
                h = atLeast(P.y() - T, M.height());
            } else {
                h = atLeast(Bot - P.y(), M.height());
                k = KTDEKnobs::flipKnobHorizontal(k, false);
                C = KTDEKnobs::flipKnobHorizontal(C, false);
            }
        }
        // Only the size is final here; the origin is corrected by the anchor shift below.
        N = QRectF(B.x(), B.y(), w, h);
    } else {
        if ((KTDEKnobs::inLeftColumn(k) && P.x() > R) || (KTDEKnobs::inRightColumn(k) && P.x() < L)) {
            k = KTDEKnobs::flipKnobHorizontal(k, true);
            C = KTDEKnobs::flipKnobHorizontal(C, true);
        }
        if ((KTDEKnobs::inTopRow(k) && P.y() > Bot) || (KTDEKnobs::inBottomRow(k) && P.y() < T)) {
            k = KTDEKnobs::flipKnobHorizontal(k, false);
            C = KTDEKnobs::flipKnobHorizontal(C, false);
        }
        N = resizeFixedRatioTrueOfBounds(B, O, k, M, P);
    }
    // Keep the opposite knob where it was on screen.
    geometry.setBounds(N);
    const QPointF A2 = geometry.rotatePoint(KTDEKnobs::pointOnKnobCenter(C, N));
    N.translate(A - A2);
    geometry.setBounds(N);
    const QRectF R1 = N;
    QRectF rect = R1;
    // Snapping is skipped on a move that swapped the knob.
    if (k == knob && isSnapToObject(item))
        rect = snapResizeBounds(item, R1, O, k, QPointF(R1.x() - O.x(), R1.y() - O.y()), f);
    if (const auto h = item.handles().customHandle())
        h->updateWithFigureRectWithOriginal(rect, O);
    KTDEDesignViewInterface *view = item.link().designView();
    const QSizeF sm = item.minSize(true);
    // Rounding to six places keeps tiny floating-point differences from deciding the comparisons
    // with the minimum.
    const double rw = roundToDecimalPlaces(6, rect.width()), rh = roundToDecimalPlaces(6, rect.height());
    const double mw = roundToDecimalPlaces(6, sm.width()), mh = roundToDecimalPlaces(6, sm.height());
    if (!f && !item.state().fixedRatio()) {
        if (!(rw > mw)) {
            // Without the ratio, a snap that leaves one axis at or below its minimum is dropped
            // for that axis alone. QRectF::setX moves the left edge and so changes the width,
            // which is why setWidth must follow.
            rect.setX(R1.x());
            rect.setWidth(R1.width());
            if (view)
                view->snapEngine().setHorizontalHapticFeedBack(0);
        }
        if (!(rh > mh)) {
            rect.setY(R1.y());
            rect.setHeight(R1.height());
            if (view)
                view->snapEngine().setVerticalHapticFeedBack(0);
        }
    } else if (!(rw > mw) || !(rh > mh)) {
        // With the ratio kept, both axes return to the unsnapped rectangle together, as restoring
        // one alone would distort the item.
        rect = R1;
        if (view) {
            view->snapEngine().setHorizontalHapticFeedBack(0);
            view->snapEngine().setVerticalHapticFeedBack(0);
        }
    }
    if (view)
        view->snapEngine().performCollectedFeedback();
    // The earlier bounds went straight into the geometry; the item's virtual setBounds runs once,
    // with the final rectangle.
    item.setBounds(rect);
    if (view) {
        view->snapLineConfirm();
        view->setNeedsDisplay();
    }
    return k;
}
