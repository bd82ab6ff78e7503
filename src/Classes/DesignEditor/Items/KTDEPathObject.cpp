// Path shapes base.
#include "Classes/DesignEditor/Items/KTDEPathObject.h"

#include "Classes/DesignEditor/Items/KTDEPathObjectHandles.h"

#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/BezierPathHitTest.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <cmath>

namespace {

// The archived outline: element codes and points, and the stroke width.
struct ArchivedPath {
    vp::BezierPath path;
};

} // namespace

// Lets a QVariant carry the struct to and from the archiver. It has to stand at global scope and
// ahead of the first use.
Q_DECLARE_METATYPE(ArchivedPath)

KTDE_REGISTER_ITEM(KTDEPathObject)

namespace {

// These keys are part of the saved format; encode and decode must use the same ones or stored
// outlines can no longer be read.
const QString kElements = QStringLiteral("KTPathElements");
const QString kLineWidth = QStringLiteral("NSLineWidth");

// Registers the coder once, through a function-local static, however often it is called. Both
// archivedPath and pathFromArchive call it first, so neither depends on the other having run.
void registerPathCoder()
{
    static const bool done = [] {
        vp::ArchiveClass c;
        c.className = QStringLiteral("NSBezierPath");
        c.classes = {QStringLiteral("NSBezierPath"), QStringLiteral("NSObject")};
        c.metaTypeId = qRegisterMetaType<ArchivedPath>();
        c.encode = [](const QVariant &v, vp::KeyedArchiver &a) {
            const vp::BezierPath &p = v.value<ArchivedPath>().path;
            QByteArray bytes;
            QDataStream s(&bytes, QIODevice::WriteOnly);
            // QDataStream is big-endian by default, so writer and reader both have to switch. The
            // data is a 4-byte count, then for each element a type byte and its points as pairs of
            // 8-byte doubles: move, line, close takes 4 + 17 + 17 + 1 = 39 bytes.
            s.setByteOrder(QDataStream::LittleEndian);
            s << quint32(p.elementCount());
            for (const vp::BezierPath::Element &e : p.elements()) {
                // The enum's numeric value goes into the file, and the reader expects 0 move, 1
                // line, 2 curve and 3 close, so the order of the enum must not change.
                s << quint8(e.type);
                const int n = e.type == vp::BezierPath::ElementType::Curve ? 3
                              : e.type == vp::BezierPath::ElementType::Close ? 0
                                                                             : 1;
                for (int i = 0; i < n; ++i)
                    s << e.points[size_t(i)].x() << e.points[size_t(i)].y();
            }
            a.encodeBytes(bytes, kElements);
            a.encodeDouble(p.lineWidth(), kLineWidth);
            return true;
        };
        c.decode = [](vp::KeyedUnarchiver &u) -> QVariant {
            const QByteArray bytes = u.decodeBytes(kElements);
            QDataStream s(bytes);
            s.setByteOrder(QDataStream::LittleEndian);
            quint32 count = 0;
            s >> count;
            // Every element needs at least one byte: a count beyond the data is damage.
            if (s.status() != QDataStream::Ok || count > quint32(bytes.size())) {
                u.failWithReason(QStringLiteral("bad path element count"));
                return {};
            }
            ArchivedPath out;
            for (quint32 i = 0; i < count; ++i) {
                quint8 t = 0;
                s >> t;
                if (t > 3) {
                    u.failWithReason(QStringLiteral("bad path element"));
                    return {};
                }
                std::array<QPointF, 3> pts{};
                // Has to match the point counts of the encoder, or everything after this element
                // is read out of step.
                const int n = t == 2 ? 3 : (t == 3 ? 0 : 1);
                for (int k = 0; k < n; ++k) {
                    double x = 0, y = 0;
                    s >> x >> y;
                    // Refuses infinite, NaN and far-off coordinates before they get into a path.
                    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6) {
                        u.failWithReason(QStringLiteral("bad path point"));
                        return {};
                    }
                    pts[size_t(k)] = QPointF(x, y);
                }
                // Reading past the end yields zeros, which pass the checks above, so the stream
                // status has to be asked before the element is added.
                if (s.status() != QDataStream::Ok) {
                    u.failWithReason(QStringLiteral("truncated path"));
                    return {};
                }
                switch (t) {
                case 0: out.path.moveTo(pts[0]); break;
                case 1: out.path.lineTo(pts[0]); break;
                // The end point is stored last, after the two control points, but curveTo takes it
                // first.
                case 2: out.path.curveTo(pts[2], pts[0], pts[1]); break;
                default: out.path.closePath(); break;
                }
            }
            const double w = u.decodeDouble(kLineWidth);
            // An unusable width does not cost the outline: NaN, a negative value or 10000 and more
            // becomes 1.
            out.path.setLineWidth(std::isfinite(w) && w >= 0 && w < 1e4 ? w : 1.0);
            return QVariant::fromValue(out);
        };
        vp::KeyedArchiver::registerClass(c);
        return true;
    }();
    (void)done;
}

} // namespace

// Only the elements and the line width are kept. Dash, cap and join are set again by drawItem
// whenever it strokes.
QByteArray KTDEPathObject::archivedPath(const vp::BezierPath &path)
{
    registerPathCoder();
    return KTDEObjectPlist::archive(QVariant::fromValue(ArchivedPath{path}));
}

// Answers no path when the data does not unarchive to an ArchivedPath, so callers must be ready
// for nullopt.
std::optional<vp::BezierPath> KTDEPathObject::pathFromArchive(const QByteArray &data)
{
    registerPathCoder();
    const QVariant v = KTDEObjectPlist::unarchive(data);
    if (!v.canConvert<ArchivedPath>())
        return std::nullopt;
    return v.value<ArchivedPath>().path;
}

// Starts without a stored outline, lockable, with a solid line and a grey fill.
KTDEPathObject::KTDEPathObject()
{
    state().setLockable(true);
    setHandles(std::make_unique<KTDEPathObjectHandles>(*this));
    m_bezierPath.reset();
    initializeLine();
    initializeFill();
}

void KTDEPathObject::initializeFill()
{
    setFillType(FillTypeFill);
    style().setFillColor(
        KTDEMakeColor(vp::Color::fromRGB(0.8117647058823529, 0.8117647058823529, 0.8117647058823529, 1)));
    // Needed as a step of its own, because setFillColor leaves the fill switch alone and the
    // switch starts off.
    style().setDrawsFill(true);
}

// Needs no call to switch the stroke on: a width of zero or more and a colour each do so.
void KTDEPathObject::initializeLine()
{
    setLineType(LineTypeLine);
    setLineStyle(LineStyleSolid);
    style().setStrokeLineWidth(KTDEUtil::convertPoint(1));
    style().setStrokeColor(KTDEMakeColor(vp::Color::black()));
}

// The pattern grows with the stroke: at width 2 dashes are 4 on and 4 off, dots 2 on and 2 off. An
// empty pattern clears a dash the path may already carry.
void KTDEPathObject::prv_updatetLineDashStyleToPath(vp::BezierPath &path) const
{
    const double w = style().strokeLineWidth();
    if (m_lineStyle == LineStyleDashed)
        path.setLineDash({2 * w, 2 * w}, 0);
    else if (m_lineStyle == LineStyleDotted)
        path.setLineDash({w, w}, 0);
    else
        path.setLineDash({}, 0);
}

// F is the outline to fill and S the one to stroke; they may differ. Without F nothing is drawn,
// without S only the fill.
void KTDEPathObject::drawItem(QPainter &p, KTDEDesignViewInterface *view, bool)
{
    const std::optional<vp::BezierPath> F = bezierPathForDraw();
    if (!F)
        return;
    // A part is drawn only if the style switch is on, the type is not none and there is a colour.
    // The colour test also guards the dereferences below.
    const bool fills = style().drawsFill() && m_fillType != FillTypeNone && style().fillColor();
    std::optional<vp::BezierPath> S = bezierPath();
    if (!S) {
        if (fills)
            p.fillPath(m_fillCache.painterPath(*F), style().fillColor()->toQColor());
        return;
    }
    const bool strokes =
        style().drawsStroke() && m_lineType != LineTypeNone && m_lineStyle != LineStyleNone && style().strokeColor();
    if (strokes) {
        // Works on the local copy S, so the item's own path keeps its dash, cap and join.
        prv_updatetLineDashStyleToPath(*S);
        S->setLineCapStyle(vp::BezierPath::LineCap::Butt);
        S->setLineJoinStyle(vp::BezierPath::LineJoin::Miter);
    }
    // One drawPath gives the same picture as a fill followed by a stroke only if both outlines
    // agree in elements and winding rule.
    if (fills && strokes && F->elements() == S->elements() && F->windingRule() == S->windingRule()) {
        // Fill and stroke of one outline in one drawing: a printed page then
        // holds the outline once and sets its graphics state once.
        const QPen oldPen = p.pen();
        const QBrush oldBrush = p.brush();
        p.setPen(S->pen(style().strokeColor()->toQColor()));
        p.setBrush(style().fillColor()->toQColor());
        p.drawPath(m_fillCache.painterPath(*F));
        p.setPen(oldPen);
        p.setBrush(oldBrush);
    } else {
        // Fill and stroke have separate caches, so two differing outlines do not push each other
        // out at every drawing.
        if (fills)
            p.fillPath(m_fillCache.painterPath(*F), style().fillColor()->toQColor());
        if (strokes)
            p.strokePath(m_strokeCache.painterPath(*S), S->pen(style().strokeColor()->toQColor()));
    }
    prv_drawEmptyPath(p, *S, view);
}

// Gives an item with neither line nor fill a thin grey dashed outline, so that it can still be
// found on the canvas.
void KTDEPathObject::prv_drawEmptyPath(QPainter &p, const vp::BezierPath &path, KTDEDesignViewInterface *view)
{
    // Only on screen: never when printing or exporting.
    if (!view || state().isPrinting() || view->isExportingToJPEG())
        return;
    // The style's stroke switch is separate from the line type: an item whose stroke is switched
    // off gets no hint even if both types are none.
    if (!(style().drawsStroke() && m_lineType == LineTypeNone && m_fillType == FillTypeNone))
        return;
    // Lengths are divided by the view's scale so that the hint looks the same at every zoom: at
    // scale 2 the line is 0.5 wide. A scale of zero would divide by zero, so 1 stands in.
    double s = view->adjustedScaleFactor();
    if (s == 0)
        s = 1;
    vp::BezierPath hint = path;
    hint.setLineCapStyle(vp::BezierPath::LineCap::Butt);
    hint.setLineJoinStyle(vp::BezierPath::LineJoin::Miter);
    hint.setLineWidth(1 / s);
    const double d = KTDEUtil::convertPoint(1.5) / s;
    hint.setLineDash({d, d, 1 / s, d}, 0);
    const double g = double(float(179 / 255.0));
    p.save();
    hint.stroke(p, QColor::fromRgbF(g, g, g));
    p.restore();
}

// Takes nullopt as well, which removes the outline. Paths are compared by value, and the undo step
// holds a full copy of the old one.
void KTDEPathObject::setBezierPath(const std::optional<vp::BezierPath> &path)
{
    if (path == m_bezierPath)
        return;
    const std::optional<vp::BezierPath> old = m_bezierPath;
    KTDEItemUndo::registerUndo<KTDEPathObject>(this, [old](KTDEPathObject &o) { o.setBezierPath(old); });
    m_bezierPath = path;
    link().didChange();
}

// The outline with the item's geometry transform applied, on a new path; hitTest uses it for
// shapes other than KTDEBezierPath.
std::optional<vp::BezierPath> KTDEPathObject::rotatedPath() const
{
    const std::optional<vp::BezierPath> p = bezierPath();
    if (!p)
        return std::nullopt;
    return p->transformed(geometry().affine());
}

// Leaves the style's stroke switch as it is; drawItem asks for both. The line style and fill type
// setters below work in the same way.
void KTDEPathObject::setLineType(qint64 t)
{
    if (t == m_lineType)
        return;
    const qint64 old = m_lineType;
    KTDEItemUndo::registerUndo<KTDEPathObject>(this, [old](KTDEPathObject &o) { o.setLineType(old); });
    m_lineType = t;
    link().didChange();
}

void KTDEPathObject::setLineStyle(qint64 s)
{
    if (s == m_lineStyle)
        return;
    const qint64 old = m_lineStyle;
    KTDEItemUndo::registerUndo<KTDEPathObject>(this, [old](KTDEPathObject &o) { o.setLineStyle(old); });
    m_lineStyle = s;
    link().didChange();
}

void KTDEPathObject::setFillType(qint64 t)
{
    if (t == m_fillType)
        return;
    const qint64 old = m_fillType;
    KTDEItemUndo::registerUndo<KTDEPathObject>(this, [old](KTDEPathObject &o) { o.setFillType(old); });
    m_fillType = t;
    link().didChange();
}

// The BezierPath key is left out when there is no outline or it could not be archived; the three
// types are written in every case.
QVariantMap KTDEPathObject::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    if (const std::optional<vp::BezierPath> p = bezierPath()) {
        const QByteArray data = archivedPath(*p);
        if (!data.isEmpty())
            d.insert(QStringLiteral("BezierPath"), data);
    }
    d.insert(QStringLiteral("LineType"), m_lineType);
    d.insert(QStringLiteral("LineStyle"), m_lineStyle);
    d.insert(QStringLiteral("FillType"), m_fillType);
    return d;
}

// A key that is absent leaves the present value alone. The values go through the setters, so each
// real change registers undo and is reported.
void KTDEPathObject::loadPropertyListRepresentation(const QVariantMap &p)
{
    KTDEObject::loadPropertyListRepresentation(p);
    // When the key is there but its data yields no path, the outline becomes nullopt.
    if (p.contains(QStringLiteral("BezierPath")))
        setBezierPath(pathFromArchive(p.value(QStringLiteral("BezierPath")).toByteArray()));
    if (p.contains(QStringLiteral("LineType")))
        setLineType(p.value(QStringLiteral("LineType")).toLongLong());
    if (p.contains(QStringLiteral("LineStyle")))
        setLineStyle(p.value(QStringLiteral("LineStyle")).toLongLong());
    if (p.contains(QStringLiteral("FillType")))
        setFillType(p.value(QStringLiteral("FillType")).toLongLong());
}

// Tries the knobs of a selected item first, then the outline, then the filled area. The outline
// counts even if no line is drawn, so an item without a stroke can still be picked by its edge.
bool KTDEPathObject::hitTest(QPointF point, bool selected) const
{
    if (selected && handles().knobUnderPoint(point) != 0)
        return true;
    // A KTDEBezierPath is tested with its outline as it is, other shapes with the transformed one.
    const auto *bez = dynamic_cast<const KTDEBezierPath *>(this);
    std::optional<vp::BezierPath> O = bez ? bezierPath() : rotatedPath();
    if (O) {
        // Closes the copy only, so that the gap between the last and first point of an open path
        // can be hit too.
        if (bez && !bez->points().isPathClosed() && O->elementCount() >= 1)
            O->closePath();
        if (vp::BezierPathHitTest::strokeHitTest(*O, point, 3))
            return true;
    }
    // The inside counts only for a fill that shows: switched on, of a type other than none, and
    // with a colour that is not fully transparent. Otherwise a click there falls through to
    // whatever the caller tries next.
    if (style().drawsFill() && m_fillType != FillTypeNone) {
        if (KTDEObject::hitTest(point, selected))
            return style().fillColor() && style().fillColor()->alpha() > 0;
    }
    return false;
}
