// Shape handles, their keyed-archive form and the rotation knob.
#include "Classes/DesignEditor/Items/KTDECustomHandle.h"

#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Classes/DesignEditor/Items/KTDEGeometry.h"
#include "Platform/Foundation/KeyedArchiver.h"

#include <QPainter>
#include <algorithm>

namespace {

// The archived value of a handle: its class and distances.
struct HandleArchive {
    // Decides in fromArchivedData which concrete handle is built, since both share this one value
    // type.
    QString className;
    double dx = 0, dy = 0;
};

// These keys are part of the stored format: renaming one would make the distances in existing
// archives unreadable.
const QString kDX = QStringLiteral("KTDECustomHandleDistanceX");
const QString kDY = QStringLiteral("KTDECustomHandleDistanceY");

} // namespace

Q_DECLARE_METATYPE(HandleArchive)

namespace {

// Both handle classes archive the same fields; each is registered under its
// own name, and the value says which one it is.
struct RoundedTag {};
struct ArrowTag {};

void registerHandleCoders()
{
    // The static initializer makes the registration run once, however often handles are read or
    // written.
    static const bool done = [] {
        for (const QString &name :
             {QStringLiteral("KTDERoundedRectangleCustomHandle"), QStringLiteral("KTDEArrowPathCustomHandle")}) {
            vp::ArchiveClass c;
            c.className = name;
            c.classes = {name, QStringLiteral("KTDEAbstractCustomHandle"), QStringLiteral("NSObject")};
            c.metaTypeId = 0; // decoder only; encoding goes through the neutral entry below
            // The name is captured by value because the decoder outlives the loop, and it is what
            // tells the decoded value its class.
            c.decode = [name](vp::KeyedUnarchiver &u) {
                HandleArchive h;
                h.className = name;
                h.dx = u.decodeDouble(kDX);
                h.dy = u.decodeDouble(kDY);
                return QVariant::fromValue(h);
            };
            vp::KeyedArchiver::registerClass(c);
        }
        return true;
    }();
    (void)done;
}

} // namespace

// The originals start equal to the distances, so they hold usable values even before any bounds
// manipulation.
KTDEAbstractCustomHandle::KTDEAbstractCustomHandle(double dx, double dy)
    : m_distanceX(dx), m_distanceY(dy), m_originalDistanceX(dx), m_originalDistanceY(dy)
{
}

// Freezes the distances and bounds as they are at the start of a resize. Until the stop call,
// updateWithFigureRectWithOriginal of the arrow handle scales from these and not from the previous
// step.
void KTDEAbstractCustomHandle::startManipulateOuterBounds(const QRectF &r)
{
    m_underManipulation = true;
    m_originalDistanceX = m_distanceX;
    m_originalDistanceY = m_distanceY;
    m_originalOuterBounds = r;
}

// The distances reached by the resize become the new originals, together with the final bounds.
void KTDEAbstractCustomHandle::stopManipulateOuterBounds(const QRectF &r)
{
    m_underManipulation = false;
    m_originalDistanceX = m_distanceX;
    m_originalDistanceY = m_distanceY;
    m_originalOuterBounds = r;
}

QRectF KTDEAbstractCustomHandle::handleRectWithFigureRect(const QRectF &figure) const
{
    const QPointF p = handlePointWithFigureRect(figure);
    return QRectF(p.x() - 3.5, p.y() - 3.5, 7, 7);
}

QRectF KTDEAbstractCustomHandle::handleRectWithFigureRectWithScale(const QRectF &figure, double s) const
{
    QRectF r = handleRectWithFigureRect(figure);
    if (s <= 0)
        s = 1;
    const double ix = (r.width() - r.width() / s) / 2.0;
    const double iy = (r.height() - r.height() / s) / 2.0;
    return r.adjusted(ix, iy, -ix, -iy);
}

QByteArray KTDEAbstractCustomHandle::archivedData(vp::Error *error) const
{
    // Written by hand so that each concrete class keeps its own name.
    const QString name = className();
    // One metatype serves both handle classes, so the type alone cannot supply the archived class
    // name. It comes from className() through the entry registered below, which is why that is
    // done on each call.
    static const int typeId = qRegisterMetaType<HandleArchive>();
    vp::ArchiveClass c;
    c.className = name;
    c.classes = {name, QStringLiteral("KTDEAbstractCustomHandle"), QStringLiteral("NSObject")};
    c.metaTypeId = typeId;
    c.encode = [](const QVariant &v, vp::KeyedArchiver &a) {
        const HandleArchive h = v.value<HandleArchive>();
        a.encodeDouble(h.dx, kDX);
        a.encodeDouble(h.dy, kDY);
        return true;
    };
    c.decode = [name](vp::KeyedUnarchiver &u) {
        HandleArchive h;
        h.className = name;
        h.dx = u.decodeDouble(kDX);
        h.dy = u.decodeDouble(kDY);
        return QVariant::fromValue(h);
    };
    vp::KeyedArchiver::registerClass(c);
    // Only the current distances are stored. The originals, outer bounds and manipulation flag
    // belong to a running resize and start fresh in a handle that is read back.
    HandleArchive h{name, m_distanceX, m_distanceY};
    auto r = vp::KeyedArchiver::archivedData(QVariant::fromValue(h));
    registerHandleCoders();
    if (!r.ok()) {
        if (error)
            *error = r.error();
        return {};
    }
    return r.value();
}

// Returns null on any failure, but fills the error only when the unarchiver itself fails. A value
// of another type, a distance that is not finite or an unknown class name gives null with the
// error untouched, so callers must test the pointer.
std::shared_ptr<KTDEAbstractCustomHandle> KTDEAbstractCustomHandle::fromArchivedData(const QByteArray &data,
                                                                                     vp::Error *error)
{
    registerHandleCoders();
    vp::KeyedUnarchiver::Options o;
    o.requiresSecureCoding = false;
    auto r = vp::KeyedUnarchiver::unarchivedObject(data, o);
    if (!r.ok()) {
        if (error)
            *error = r.error();
        return nullptr;
    }
    if (!r.value().canConvert<HandleArchive>())
        return nullptr;
    const HandleArchive h = r.value().value<HandleArchive>();
    if (!std::isfinite(h.dx) || !std::isfinite(h.dy))
        return nullptr;
    if (h.className == QStringLiteral("KTDERoundedRectangleCustomHandle"))
        return std::make_shared<KTDERoundedRectangleCustomHandle>(h.dx, h.dy);
    if (h.className == QStringLiteral("KTDEArrowPathCustomHandle"))
        return std::make_shared<KTDEArrowPathCustomHandle>(h.dx, h.dy);
    return nullptr;
}

QPointF KTDERoundedRectangleCustomHandle::handlePointWithFigureRect(const QRectF &f) const
{
    return QPointF(f.x() + distanceX(), f.y() + distanceY());
}

// The handle slides along one edge, from the left corner to the middle. For a figure at x = 10
// with width 100, a mouse at 90 is held at 60 and gives a distance of 50; a mouse at 0 gives 0.
// The width must not be negative, as std::clamp needs its limits in order.
void KTDERoundedRectangleCustomHandle::moveWithFigureRectWithMousePoint(const QRectF &f, QPointF mouse)
{
    const double x = std::clamp(mouse.x(), f.x(), f.x() + f.width() / 2.0);
    setDistanceX(x - f.x());
    setDistanceY(0);
}

void KTDERoundedRectangleCustomHandle::updateWithFigureRectWithOriginal(const QRectF &f, const QRectF &)
{
    // A distance is only cut down, never scaled or restored: 50 becomes 30 when the width shrinks
    // to 60, and stays 30 when the figure grows again.
    setDistanceX(std::min(distanceX(), f.width() / 2.0));
    setDistanceY(0);
}

QPointF KTDEArrowPathCustomHandle::handlePointWithFigureRect(const QRectF &R) const
{
    // The horizontal distance counts from the right edge, so the handle keeps its place relative
    // to that side when the width changes.
    return QPointF(R.x() + R.width() - distanceX(), R.y() + distanceY());
}

// For a figure at the origin, 100 wide and 40 high, a mouse at (70, 30) gives distances 30 and 20:
// y is held to the first half of the height. Width and height must not be negative.
void KTDEArrowPathCustomHandle::moveWithFigureRectWithMousePoint(const QRectF &R, QPointF mouse)
{
    const double mx = std::clamp(mouse.x(), R.x(), R.x() + R.width());
    const double my = std::clamp(mouse.y(), R.y(), R.y() + R.height() / 2.0);
    setDistanceX((R.x() + R.width()) - mx);
    setDistanceY(my - R.y());
}

// The horizontal distance is kept and only capped at the width, while the vertical one scales with
// the height. With an original height of 40 and distance 10, a height of 80 gives 20.
void KTDEArrowPathCustomHandle::updateWithFigureRectWithOriginal(const QRectF &R, const QRectF &P)
{
    double sdx = distanceX(), sdy = distanceY();
    QRectF ref = P;
    // During a resize each step starts from the frozen values, so a cap hit at a small size is not
    // carried into the next step when the figure grows again.
    if (isUnderBoundsManipulation()) {
        sdx = originalDistanceX();
        sdy = originalDistanceY();
        ref = originalOuterBounds();
    }
    setDistanceX(std::min(sdx, R.width()));
    // A reference without height offers no ratio, so the distance is taken unscaled; the cap at
    // half the height still applies.
    const double dy = ref.height() > 0 ? sdy / ref.height() * R.height() : sdy;
    setDistanceY(std::min(dy, R.height() * 0.5));
}

void KTDERotateHandle::drawRotateHandleAtPoint(QPainter &p, QPointF point, KTDEDesignViewInterface *view,
                                               double s, const KTDEGeometry &geo) const
{
    if (s <= 0)
        s = 1;
    const QColor grey = QColor::fromRgbF(84 / 255.0, 84 / 255.0, 84 / 255.0);
    // Both ends of the line are rotated, not just the knob, so the line turns with the figure.
    // Lengths are divided by the scale to stay constant on screen: at scale 2 the line is 10 units
    // long and the knob 3 wide.
    const QPointF c = geo.rotatePoint(point);
    const QPointF top = geo.rotatePoint(QPointF(point.x(), point.y() + 20.0 / s));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(grey, 1.0 / s));
    p.drawLine(c, top);
    QRectF sq(c.x() - 3.0 / s, c.y() - 3.0 / s, 6.0 / s, 6.0 / s);
    // The view is optional; without one the square is used as computed.
    if (view)
        sq = view->centerScanRect(sq);
    p.fillRect(sq, Qt::green);
    p.setPen(QPen(grey, 2.0 / s));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(sq);
    p.restore();
}
