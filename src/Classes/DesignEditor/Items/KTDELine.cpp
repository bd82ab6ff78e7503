// The straight line item.
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"

#include "Classes/DesignEditor/Items/KTDEPathObjectHandles.h"
#include "Platform/Graphics/BezierPathHitTest.h"

#include <cmath>

KTDE_REGISTER_ITEM(KTDELine)

namespace {

// A line shows the two knobs at its ends.
class LineHandles : public KTDEPathObjectHandles {
public:
    explicit LineHandles(KTDELine &line) : KTDEPathObjectHandles(line), m_line(line) {}
    // Bit k stands for knob k: 72 is 8 + 64, knobs 3 and 6; 258 is 2 + 256, knobs 1 and 8.
    qint64 knobMask() const override { return m_line.startsAtLowerLeft() ? 72 : 258; }

private:
    KTDELine &m_line;
};

} // namespace

KTDELine::KTDELine()
{
    style().setFillDrawable(false);
    setHandles(std::make_unique<LineHandles>(*this));
    // At 315 degrees the line falls from upper left to lower right, so a new line shows knobs 1
    // and 8.
    setAngle(315);
    setFillType(FillTypeNone);
    style().setDrawsFill(false);
}

std::shared_ptr<KTDEObject> KTDELine::copy() const { return KTDEObject::copy(); }

// True in the two quarters where the line rises to the right, such as 45 or 225 degrees. The
// ranges are half open, so 90 and 270 count as falling.
bool KTDELine::startsAtLowerLeft() const
{
    const double a = angle();
    return (a >= 0 && a < 90) || (a >= 180 && a < 270);
}

std::optional<vp::BezierPath> KTDELine::bezierPath() const
{
    const QRectF b = bounds();
    vp::BezierPath p;
    p.moveTo(QPointF(b.x(), b.y() + b.height()));
    p.lineTo(QPointF(b.x() + b.width(), b.y() + b.height()));
    return withStroke(p);
}

bool KTDELine::hitTest(QPointF point, bool selected) const
{
    if (selected && handles().knobUnderPoint(point) != 0)
        return true;
    const QRectF ob = outerBounds();
    if (ob.width() == 0)
        return std::fabs(point.x() - ob.x()) <= style().strokeLineWidth() * 0.5 + 2;
    const std::optional<vp::BezierPath> p = rotatedPath();
    // Dividing by the scale keeps the reach constant on screen: at scale 2 it is 1.5 sheet units.
    return p && vp::BezierPathHitTest::strokeHitTest(*p, point, 3 / link().drawingScale());
}

QString KTDELine::knobNameWith(qint64 k)
{
    static const char *names[] = {"NoKnob",         "UpperLeftKnob",   "UpperMiddleKnob", "UpperRightKnob",
                                  "MiddleLeftKnob", "MiddleRightKnob", "LowerLeftKnob",   "LowerMiddleKnob",
                                  "LowerRightKnob"};
    return QString::fromLatin1(k >= 1 && k <= 8 ? names[k] : names[0]);
}

qint64 KTDELine::resizeLineLikeItem(KTDEObject &item, qint64 k, QPointF p, bool fixedRatio)
{
    item.state().setNewKnob(k);
    const double a = item.angle();
    const QRectF B0 = item.bounds();
    QRectF O0 = item.outerBounds();
    // Knob k names an end of the unturned line, while O0 is the box of the turned one. At 315
    // degrees, dragging 8 keeps corner 1 in place; at 135 the line points backwards, so the
    // resting end is corner 8 itself.
    const qint64 f = (a >= 90 && a < 270) ? k : 9 - k;
    const QPointF F = KTDEKnobs::pointOnKnobCenter(f, O0);
    const QPointF C0 = item.geometry().center();
    // Mirrors the angle and adds a half turn, kept within 0 to 360: 30 becomes 150. The result is
    // the line's direction from the dragged point to the resting end.
    double u = std::fmod(540 - std::fmod(KTDEGeometry::relativeAngleCenter(p, F) + 360, 360), 360);
    if (fixedRatio) {
        const double d = KTDEGeometry::distanceFromTo(p, F);
        u = KTDEGeometry::roundAngleWithUnit(u, 45);
        p = QPointF(F.x() - std::cos(u * M_PI / 180) * d, F.y() + std::sin(u * M_PI / 180) * d);
    }
    const double n = KTDESnapEngine::angleAndKnobCalc(u, a, item);
    const double L = KTDEGeometry::distanceFromTo(F, p);
    QPointF M = (F + p) / 2.0;
    // The width changes from B0's to L, so moving the corner by the centre's shift leaves the
    // middle off by half the difference; the translation after the turn puts it on M.
    item.setBounds(QRectF(B0.topLeft() + (M - C0), QSizeF(L, B0.height())));
    KTDEItemUndo::setAngleWithUndo(item, n);
    item.setBounds(item.bounds().translated(M - item.geometry().center()));
    // A level or upright line can have an outer box without height or width, and the snapping is
    // handed a tiny extent instead of zero. F was taken earlier and is unaffected.
    if (O0.width() == 0)
        O0.setWidth(double(0.000001f));
    if (O0.height() == 0)
        O0.setHeight(double(0.000001f));
    KTDEDesignViewInterface *view = item.link().designView();
    if (view && KTDESnapEngine::isLineSnapToObject(item)) {
        M = view->snapEngine().lineSnapping(p, F, fixedRatio, k, item.bounds(), B0, C0, M, O0, item.outerBounds(), a,
                                            item);
        item.setBounds(item.bounds().translated(M - item.geometry().center()));
    }
    if (KTDEDesignViewInterface *v = item.link().designView()) {
        v->snapLineConfirm();
        v->setNeedsDisplay();
    }
    // Read back from the state, as the number can change when the line swings into another
    // quarter.
    return item.state().newKnob();
}

qint64 KTDELine::resizeByMovingKnob(qint64 knob, QPointF point, bool fixedRatio)
{
    return resizeLineLikeItem(*this, knob, point, fixedRatio);
}

void KTDELine::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0008")); }
