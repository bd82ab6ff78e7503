// Line ends snapping: the dragged end of a line onto other items' edges and
// centre lines or the guides, and the knob and angle bookkeeping of a line
// that turns through the quadrants.
#include "Classes/DesignEditor/Items/KTDESnapEngine.h"
#include "Classes/Util/KTCMUserDefaultsUtil.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"

#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include <cmath>

namespace {

bool in(double a, double lo, double hi) { return a >= lo && a < hi; }

} // namespace

QPointF KTDESnapEngine::lineEndPass(Line line, QPointF Q, const QRectF &O, const QRectF &N, bool fixed,
                                    KTDEObject &g)
{
    const QPointF m = snapLineOfItem(line, g, O, N, N.topLeft() - O.topLeft());
    bool flag = false;
    switch (line) {
    case Line::Left:
    case Line::Right: flag = m_hSnap; break;
    case Line::Top:
    case Line::Bottom: flag = m_vSnap; break;
    case Line::HorizontalCenter: flag = m_hCenter; break;
    case Line::VerticalCenter: flag = m_vCenter; break;
    }
    if (!flag)
        return Q;
    const qint64 k = g.state().newKnob();
    const double a = g.angle();
    const bool vertical90 = a == 90 || a == 270;
    const bool flat = a == 0 || a == 180;
    QPointF r = Q;
    switch (line) {
    case Line::Left:
        r.setX(O.left() + m.x());
        if (fixed)
            r.setY((k == 1 || k == 8) ? O.top() + (vertical90 ? m.y() : m.x()) : O.bottom() - m.x());
        break;
    case Line::Right:
        r.setX(O.right() + m.x());
        if (fixed)
            r.setY((k == 3 || k == 6) ? O.top() - m.x() : O.bottom() + (vertical90 ? m.y() : m.x()));
        break;
    case Line::Top:
        r.setY(O.top() + m.y());
        if (fixed)
            r.setX((k == 1 || k == 8) ? O.left() + m.y() : (flat ? Q.x() : O.right() - m.y()));
        break;
    case Line::Bottom:
        r.setY(O.bottom() + m.y());
        if (fixed)
            r.setX((k == 3 || k == 6) ? (flat ? Q.x() : O.left() - m.y()) : O.right() + m.y());
        break;
    case Line::HorizontalCenter: {
        const bool left = isSnappingLeft(a, g);
        const double c = left ? 2 * m.x() : -2 * m.x();
        r.setX(left ? O.left() + c : O.right() - c);
        if (fixed) {
            if (!vertical90)
                r.setY(isSnappingTop(a, g) ? O.top() + c : O.bottom() - c);
        }
        break;
    }
    case Line::VerticalCenter: {
        const bool top = isSnappingTop(a, g);
        const double c = top ? 2 * m.y() : -2 * m.y();
        r.setY(top ? O.top() + c : O.bottom() - c);
        if (fixed) {
            if (!flat)
                r.setX(isSnappingLeft(a, g) ? O.left() + c : O.right() - c);
        }
        break;
    }
    }
    return r;
}

bool KTDESnapEngine::isSnappingLeft(double a, const KTDEObject &g)
{
    const qint64 k = g.state().newKnob();
    if ((k == 1 || k == 6) && in(a, 90, 270))
        return false;
    if ((k == 8 || k == 3) && (in(a, 270, 360) || in(a, 0, 90)))
        return false;
    return true;
}

bool KTDESnapEngine::isSnappingRight(double a, const KTDEObject &g)
{
    const qint64 k = g.state().newKnob();
    if ((k == 3 || k == 8) && in(a, 90, 270))
        return false;
    if ((k == 6 || k == 1) && (in(a, 270, 360) || in(a, 0, 90)))
        return false;
    return true;
}

bool KTDESnapEngine::isSnappingTop(double a, const KTDEObject &g)
{
    const qint64 k = g.state().newKnob();
    if ((k == 1 || k == 6) && in(a, 0, 180))
        return false;
    if ((k == 8 || k == 3) && in(a, 180, 360))
        return false;
    return true;
}

bool KTDESnapEngine::isSnappingBottom(double a, const KTDEObject &g)
{
    const qint64 k = g.state().newKnob();
    if ((k == 1 || k == 6) && in(a, 180, 360))
        return false;
    if ((k == 8 || k == 3) && in(a, 0, 180))
        return false;
    return true;
}

bool KTDESnapEngine::isLineSnapToObject(KTDEObject &g)
{
    if (!KTCMUserDefaultsUtil::loadEtcSettingsUseSnapMode() || g.state().isMask())
        return false;
    if (!g.state().isPushControlKey())
        return true;
    if (KTDEDesignViewInterface *v = g.link().designView()) {
        v->snapEngine().clearSnapLines();
        v->setNeedsDisplay();
    }
    return false;
}

double KTDESnapEngine::angleAndKnobCalc(double a, double b, KTDEObject &g)
{
    if (g.state().newKnob() == 8 && in(b, 270, 360))
        a += 180;
    if (g.state().newKnob() == 8 && in(b, 90, 180))
        a -= 180;
    double e = std::fmod(a + 360, 360);
    if ((in(b, 90, 180) || in(b, 270, 360)) && (in(e, 0, 90) || in(e, 180, 270)))
        g.state().setNewKnob(g.state().newKnob() == 8 ? 3 : 6);
    if (in(b, 180, 270) && g.state().newKnob() == 3)
        e += 180;
    if (in(b, 0, 90) && g.state().newKnob() == 3)
        e -= 180;
    const double r = std::fmod(e + 360, 360);
    if (!in(b, 180, 270) && !in(b, 0, 90))
        return r;
    if (in(r, 90, 180) || in(r, 270, 360))
        g.state().setNewKnob(g.state().newKnob() == 3 ? 8 : 1);
    return r;
}

QRectF KTDESnapEngine::boundsRoundFloat(const QRectF &r, unsigned precision)
{
    const int n = int(precision);
    return QRectF(roundToDecimalPlaces(n, r.x()), roundToDecimalPlaces(n, r.y()), roundToDecimalPlaces(n, r.width()),
                  roundToDecimalPlaces(n, r.height()));
}

bool KTDESnapEngine::isSnapChangeRect(const KTDEObject &g, QPointF c, const QRectF &oldBounds)
{
    QRectF b = g.bounds();
    b.moveCenter(c);
    const QRectF x = boundsRoundFloat(b, 6), y = boundsRoundFloat(oldBounds, 6);
    return !(x.x() == y.x() && x.y() == y.y() && x.width() == y.width() && x.height() == y.height());
}

QPointF KTDESnapEngine::lineSnapping(QPointF P, QPointF F, bool fixedRatio, qint64 knob, const QRectF &bounds,
                                   const QRectF &oldBounds, QPointF oldCenter, QPointF newCenter, const QRectF &O,
                                   const QRectF &N, double currentAngle, KTDEObject &g)
{
    m_vToken = 0;
    m_hToken = 0;
    QPointF Q = P;
    if (isSnappingLeft(g.angle(), g)) {
        Q = lineEndPass(Line::HorizontalCenter, Q, O, N, fixedRatio, g);
        if (!m_hCenter)
            Q = lineEndPass(Line::Left, Q, O, N, fixedRatio, g);
    }
    if (isSnappingRight(g.angle(), g)) {
        Q = lineEndPass(Line::HorizontalCenter, Q, O, N, fixedRatio, g);
        if (!m_hCenter)
            Q = lineEndPass(Line::Right, Q, O, N, fixedRatio, g);
    }
    if (isSnappingTop(g.angle(), g)) {
        Q = lineEndPass(Line::VerticalCenter, Q, O, N, fixedRatio, g);
        if (!m_vCenter)
            Q = lineEndPass(Line::Top, Q, O, N, fixedRatio, g);
    }
    if (isSnappingBottom(g.angle(), g)) {
        Q = lineEndPass(Line::VerticalCenter, Q, O, N, fixedRatio, g);
        if (!m_vCenter)
            Q = lineEndPass(Line::Bottom, Q, O, N, fixedRatio, g);
    }
    QPointF result = newCenter;
    if (m_hSnap || m_vSnap || m_hCenter || m_vCenter) {
        g.state().setNewKnob(knob);
        const double A = KTDEGeometry::relativeAngleCenter(Q, F);
        double E = std::fmod(540 - std::fmod(A + 360, 360), 360);
        if (fixedRatio) {
            const double L = KTDEGeometry::distanceFromTo(Q, F);
            E = KTDEGeometry::roundAngleWithUnit(E, 45);
            Q = QPointF(F.x() - std::cos(E * M_PI / 180) * L, F.y() + std::sin(E * M_PI / 180) * L);
        }
        const double G = angleAndKnobCalc(E, currentAngle, g);
        const QPointF C = (Q + F) / 2.0;
        g.setBounds(QRectF(oldBounds.topLeft() + (C - oldCenter), QSizeF(KTDEGeometry::distanceFromTo(F, Q),
                                                                          bounds.height())));
        KTDEItemUndo::setAngleWithUndo(g, G);
        m_hSnap = m_vSnap = m_hCenter = m_vCenter = false;
        result = C;
    }
    // No feedback when the snap leaves the line where it was.
    performCollectedFeedback(isSnapChangeRect(g, result, oldBounds));
    return result;
}
