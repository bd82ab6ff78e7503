// The design item base: life cycle, document link, lock, geometry, drawing,
// hit testing, key-value access and the property-list form.
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include "Classes/DesignEditor/Items/KTDECustomHandle.h"
#include "Classes/DesignEditor/Items/KTDEItemDrawing.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"
#include "Classes/DesignEditor/Items/KTDEObjectResizing.h"
#include "Classes/DesignEditor/Items/KTDEPainterStateKeeper.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/BezierPathHitTest.h"

#include <QPainter>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

// Holds the behaviour that design items share and turns items into property lists and back.
// Changes of the bounds go through setBounds, which registers undo, updates the custom handle and
// tells the document link. Between manipulateBounds(true) and manipulateBounds(false) it skips the
// undo and the notices, and one step at the end covers the whole change. Millimetre and key-value
// edits of position and size end there too. A property list is read in a fixed order: size and
// nesting check, class lookup, creation, validation, loading. The usage report sender is one value
// for the process, made at its first use.
KTDEUsageReport::Sender &usageSender()
{
    static KTDEUsageReport::Sender s;
    return s;
}

// Compares exactly. The == of QRectF is fuzzy and could take a very small move for no change.
bool sameRect(const QRectF &a, const QRectF &b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// Writes the fewest digits that read back as the same double: 0.1 is stored as 0.1, and a
// rectangle survives saving and loading unchanged.
QString numberText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

const QString kClass = QStringLiteral("Class");

// Largest coordinate accepted from outside data, in points (about 35 m).
constexpr double kMaxCoordinate = 1.0e5;

} // namespace

void KTDEResizeViewWithScroll(KTDEObject &item)
{
    // An item outside a document has no layout views to resize.
    KTDEDocument *d = item.link().document();
    if (!d)
        return;
    for (KTDEDocumentWindowController *c : d->windowControllers())
        c->resizeLayoutViewWithScrollObject(&item);
}

// An empty sender switches reporting off, as both forms of send test it before the call.
void KTDEUsageReport::setSender(Sender sender) { usageSender() = std::move(sender); }

void KTDEUsageReport::send(const QString &functionID)
{
    if (usageSender())
        usageSender()(functionID, QString::fromLatin1(kClickActionID), QString(), QString());
}

void KTDEUsageReport::send(const QString &functionID, const QString &actionID, const QString &option1,
                           const QString &option2)
{
    if (usageSender())
        usageSender()(functionID, actionID, option1, option2);
}

// ---------------------------------------------------------------- life cycle

KTDEObject::KTDEObject()
    : m_handles(std::make_unique<KTDEObjectHandles>(*this)), m_editing(std::make_unique<KTDEItemEditing>(*this))
{
    vp::Color::registerArchiveCoder();
    // The handles must exist by now, because setBounds asks them for the custom handle. During
    // construction this call reaches KTDEObject's own setBounds, not an override.
    setBounds(QRectF(0, 0, 1, 1));
    m_geometry.setAngle(0);
}

KTDEObject::~KTDEObject() = default;

void KTDECopyItemBase(const KTDEObject &from, KTDEObject &to)
{
    // The bounds go before the handle. If the clone were already set, setBounds would recalculate
    // its distances from the target's old rectangle.
    to.setBounds(from.bounds());
    to.style().copyFrom(from.style());
    // Each item moves its own handle.
    const auto h = from.handles().customHandle();
    to.handles().setCustomHandle(h ? h->clone() : nullptr);
}

void KTDEObject::setHandles(std::unique_ptr<KTDEObjectHandles> handles)
{
    // The custom handle moves over before the old handles are destroyed. The argument must not be
    // null, unlike that of setEditing.
    handles->setCustomHandle(m_handles->customHandle());
    m_handles = std::move(handles);
}

void KTDEObject::setEditing(std::unique_ptr<KTDEItemEditing> editing)
{
    // Null puts the plain editing back, so m_editing can be used without a test.
    m_editing = editing ? std::move(editing) : std::make_unique<KTDEItemEditing>(*this);
}

std::shared_ptr<KTDEObject> KTDEObject::copy() const
{
    // Creates an item of the same class by name and then copies the base part only; what a
    // subclass adds is not copied here. A class name unknown to the registry gives a plain
    // KTDEObject.
    auto c = KTDEItemRegistry::createWithClassName(className());
    if (!c)
        c = std::make_shared<KTDEObject>();
    KTDECopyItemBase(*this, *c);
    return c;
}

// ---------------------------------------------------------------- document link

void KTDEObject::setDocument(KTDEDocument *document) { m_link.setDocument(document); }

// ---------------------------------------------------------------- capabilities and lock

KTDEItemCapabilities KTDEObject::capabilities() const
{
    KTDEItemCapabilities c;
    const bool unlocked = !state().isLocked();
    // The lock decides all of these together. moveBy, setAngle and setValueInMM ask for the
    // capability and do not test the lock themselves.
    c.deletable = c.movable = c.resizable = c.copyable = c.cuttable = c.flippable = c.rotatable = unlocked;
    c.widthEditable = c.heightEditable = c.resizable;
    return c;
}

void KTDEObject::setLocked(bool on)
{
    // Setting the same value again leaves no undo step and no notice.
    if (!m_state.lockable() || on == m_state.lockFlag())
        return;
    const bool old = m_state.lockFlag();
    // The undo runs through setLocked again, so it registers its own reverse and sends the notice
    // too.
    KTDEItemUndo::registerUndo<KTDEObject>(this, [old](KTDEObject &o) { o.setLocked(old); });
    m_state.setLockFlag(on);
    // Locking ends a running edit, so that it does not go on in a locked item. Unlocking leaves
    // the editing alone.
    if (on && state().isEditing())
        m_editing->endEditing();
    link().didChange();
}

// ---------------------------------------------------------------- geometry

std::optional<vp::BezierPath> KTDEObject::rotatedPath() const
{
    vp::BezierPath p;
    const QPolygonF poly = m_geometry.rotatedPath();
    // Only the first four corners are used, and closePath adds the last side. With fewer than four
    // the result is an empty path, not nullopt.
    if (poly.size() >= 4) {
        p.moveTo(poly[0]);
        for (int i = 1; i < 4; ++i)
            p.lineTo(poly[i]);
        p.closePath();
    }
    return p;
}

void KTDEObject::setBounds(const QRectF &r)
{
    const QRectF old = m_geometry.bounds();
    // An unchanged rectangle stops here, before any undo step or notice.
    if (sameRect(r, old))
        return;
    // didChange runs here while the old bounds are still in place, and again below with the new
    // ones. Both are skipped during a manipulation, and so is the undo.
    if (!m_state.isManipulatingBounds()) {
        link().didChange();
        KTDEItemUndo::registerUndo<KTDEObject>(this, [old](KTDEObject &o) { o.setBounds(old); });
        if (auto h = m_handles->customHandle()) {
            // Under manipulation the current distances may already have followed the change, so
            // undo must return to those kept at its start. This matters when
            // manipulateBounds(false) calls setBounds before it stops the handle.
            const bool under = h->isUnderBoundsManipulation();
            const double dx = under ? h->originalDistanceX() : h->distanceX();
            const double dy = under ? h->originalDistanceY() : h->distanceY();
            const double ox = h->originalDistanceX(), oy = h->originalDistanceY();
            KTDEItemUndo::registerUndoAction(*this, [h, dx, dy, ox, oy] {
                h->setDistanceX(dx);
                h->setDistanceY(dy);
                h->setOriginalDistanceX(ox);
                h->setOriginalDistanceY(oy);
            });
        }
    }
    m_geometry.setBounds(r);
    vp::UndoManager *um = link().undoManager();
    // While undoing, the action registered above gives the handle its distances back.
    // Recalculating them from the two rectangles as well would spoil the restored values.
    if (const auto h = m_handles->customHandle(); h && !(um && um->isUndoing()))
        h->updateWithFigureRectWithOriginal(r, old);
    if (!m_state.isManipulatingBounds()) {
        link().didChange();
        KTDEResizeViewWithScroll(*this);
    }
}

void KTDEObject::setBoundsRotation(double degrees)
{
    if (!m_state.isManipulatingBounds()) {
        link().didChange();
        // The old angle is read before setAngle changes it. The undo comes back through this
        // method, so it refreshes the views as well.
        const double old = angle();
        KTDEItemUndo::registerUndo<KTDEObject>(this, [old](KTDEObject &o) { o.setBoundsRotation(old); });
    }
    setAngle(degrees);
    if (!m_state.isManipulatingBounds()) {
        link().didChange();
        KTDEResizeViewWithScroll(*this);
    }
}

void KTDEObject::setAngle(double degrees)
{
    // Sets the angle without undo or notice; setBoundsRotation adds both. A locked item, the angle
    // already set, nan and infinity are ignored.
    if (!capabilities().rotatable || degrees == m_geometry.angle() || !std::isfinite(degrees))
        return;
    // A unit of 0 leaves the angle as given.
    if (const double unit = m_state.rotationUnit(); unit != 0)
        degrees = KTDEGeometry::roundAngleWithUnit(degrees, unit);
    m_geometry.setAngle(degrees);
}

void KTDEObject::manipulateBounds(bool on)
{
    // Starts a series of changes that ends as one undo step. If x goes from 10 over 15 and 20 to
    // 30, the calls in between register nothing; the end puts 10 back and calls setBounds with 30,
    // so one undo returns to 10.
    if (on) {
        m_state.setManipulatingBounds(true);
        m_state.setOriginalBounds(bounds());
        if (const auto h = m_handles->customHandle())
            h->startManipulateOuterBounds(m_state.originalBounds());
        return;
    }
    // An end without a start does nothing.
    if (!m_state.isManipulatingBounds())
        return;
    // The flag must be cleared before setBounds below, which would otherwise skip the undo and the
    // notices again.
    m_state.setManipulatingBounds(false);
    const QRectF cur = m_geometry.bounds();
    if (!sameRect(cur, m_state.originalBounds())) {
        // Writes to the geometry directly, so that setBounds finds the starting rectangle as the
        // old one and registers it for undo.
        m_geometry.setBounds(m_state.originalBounds());
        setBounds(cur);
        m_state.setOriginalBounds(cur);
    }
    // Stops the handle only after setBounds, whose undo still needs the distances kept at the
    // start.
    if (const auto h = m_handles->customHandle())
        h->stopManipulateOuterBounds(m_geometry.bounds());
}

void KTDEObject::moveBy(QPointF d, bool byKeyboard)
{
    // Printing moves what the user may not (members of a group); the keys never do.
    if ((byKeyboard || !m_state.isPrinting()) && !capabilities().movable)
        return;
    setBounds(bounds().translated(d));
}

QSizeF KTDEObject::minSize(bool) const
{
    // The float 0.4f widened to double is about 0.400000006, so this limit lies slightly above
    // that of a double 0.4.
    const double v = KTDEUtil::convertPoint(double(0.4f));
    return QSizeF(v, v);
}

QSizeF KTDEObject::maxSize() const
{
    const double v = KTDEUtil::convertPoint(std::numeric_limits<double>::max());
    return QSizeF(v, v);
}

qint64 KTDEObject::resizeByMovingKnob(qint64 knob, QPointF point, bool fixedRatio)
{
    return KTDEObjectResizing::resizeByMovingKnob(*this, knob, point, fixedRatio);
}

double KTDEObject::valueInMM(KTDEMMField field) const
{
    // Positions come from outerBounds() and sizes from bounds(). The keys xPosition and yPosition
    // read bounds(), so they can differ from the millimetre keys by more than the unit.
    switch (field) {
    case KTDEMMField::XPosition: return KTDEUtil::convertMm(outerBounds().x());
    case KTDEMMField::YPosition: return KTDEUtil::convertMm(outerBounds().y());
    case KTDEMMField::Width: return KTDEUtil::convertMm(bounds().width());
    case KTDEMMField::Height: return KTDEUtil::convertMm(bounds().height());
    }
    return 0;
}

void KTDEObject::setValueInMM(KTDEMMField field, double mm)
{
    if (field == KTDEMMField::XPosition) {
        // Moves by the gap between the wanted and the current outer edge: with the edge at 30
        // points and a target of 50 the item moves by 20. moveBy still refuses a locked item.
        moveBy(QPointF(KTDEUtil::convertPoint(mm) - outerBounds().x(), 0));
        return;
    }
    if (field == KTDEMMField::YPosition) {
        moveBy(QPointF(0, KTDEUtil::convertPoint(mm) - outerBounds().y()));
        return;
    }
    const bool width = field == KTDEMMField::Width;
    if (!(width ? capabilities().widthEditable : capabilities().heightEditable) || !std::isfinite(mm))
        return;
    const QRectF B = bounds();
    const QRectF OB = outerBounds();
    // The qualified call takes KTDEObject's own minimum, even for a subclass with another one.
    const QSizeF mn = KTDEObject::minSize(), mx = maxSize();
    // The edited side within the limits; the other follows a fixed ratio.
    double v = KTDEUtil::convertPoint(mm);
    if (const double lo = width ? mn.width() : mn.height(); v < lo)
        v = lo;
    else if (const double hi = width ? mx.width() : mx.height(); v > hi)
        v = hi;
    double w = B.width(), h = B.height();
    if (width) {
        // At 100 by 50 a new width of 200 gives a height of 200 / 100 * 50 = 100. A side of 0 has
        // no ratio, so the other side then stays as it is.
        if (isFixedRatio() && B.width() != 0)
            h = v / B.width() * B.height();
        w = v;
    } else {
        if (isFixedRatio() && B.height() != 0)
            w = v / B.height() * B.width();
        h = v;
    }
    setBounds(QRectF(B.x(), B.y(), w, h));
    // Resizing can shift the outer corner of a rotated item. Moving back by the difference keeps
    // the corner in place: if its x went from 10 to 4, shift is -6 and the bounds move by +6.
    const QPointF shift = outerBounds().topLeft() - OB.topLeft();
    setBounds(bounds().translated(-shift));
}

// ---------------------------------------------------------------- drawing

void KTDEObject::drawItem(QPainter &p, KTDEDesignViewInterface *, bool)
{
    if (auto path = bezierPath())
        m_style.drawPath(p, *path);
}

void KTDEObject::drawInView(QPainter &p, KTDEDesignViewInterface *view, bool selected)
{
    {
        // The keeper's scope ends before the handles are drawn, so the item's transform is meant
        // for drawItem alone.
        KTDEPainterStateKeeper keep(p);
        // An unturned item needs no transform: a set one costs a printed page
        // a graphics state of its own.
        if (!m_geometry.affine().isIdentity())
            p.setTransform(m_geometry.affine(), true);
        drawItem(p, view, selected);
    }
    if (selected)
        m_handles->drawHandlesInView(p, view);
    if (view)
        view->resetCursorRects();
}

QRectF KTDEObject::drawingBounds() const
{
    const double s = link().drawingScale();
    // k grows as the view is zoomed out: 4 at scale 1, 8 at scale 0.5.
    const double k = std::floor(4.0 / s);
    double grow = 51 + k;
    const double half = m_style.strokeLineWidth() / 2 + 1;
    // A wide stroke needs a larger margin. At scale 1 a stroke of 2 gives half = 2, below k = 4,
    // and the margin stays 55. A stroke of 10 gives half = 6 and a margin of 51 + 11.5 * 6 = 120.
    if (style().drawsStroke() && k < half)
        grow = 51 + 11.5 * half;
    return outerBounds().adjusted(-grow, -grow, grow, grow);
}

// ---------------------------------------------------------------- hit testing

bool KTDEObject::hitTest(QPointF point, bool selected) const
{
    // Overlays come first, as they can be hit at points outside the item's path.
    if (m_handles->hitTestOverLays(point, selected))
        return true;
    if (auto path = bezierPath()) {
        // A path already in view coordinates must not be transformed again, or the rotation would
        // be applied twice.
        const vp::BezierPath inView =
            m_geometry.pathInViewCoordinates() ? *path : path->transformed(m_geometry.affine());
        return vp::BezierPathHitTest::containsPoint(inView, point);
    }
    // Without a path the whole rotated rectangle counts as the item.
    return m_geometry.rotatedPath().containsPoint(point, Qt::OddEvenFill);
}

bool KTDEObject::intersectsRect(const QRectF &rect) const
{
    if (auto path = bezierPath()) {
        const bool inViewAlready = m_geometry.pathInViewCoordinates();
        vp::BezierPath inView = inViewAlready ? *path : path->transformed(m_geometry.affine());
        // Closing adds the side from the last point to the first, so a rectangle that meets only
        // this side can count too.
        if (inViewAlready && !inView.isEmpty() &&
            inView.elementTypeAt(inView.elementCount() - 1) != vp::BezierPath::ElementType::Close)
            inView.closePath();
        // The second test covers an item lying wholly inside the rectangle. It uses the box of the
        // control points, which can be larger than the curve itself.
        return vp::BezierPathHitTest::intersectsRect(inView, rect) ||
               (!inView.isEmpty() && rect.contains(inView.controlPointBounds()));
    }
    return QPolygonF(rect).intersects(m_geometry.rotatedPath());
}

// ---------------------------------------------------------------- key-value access

QVariant KTDEObject::valueForKey(const QString &key) const
{
    // This key can be read but not set: setValueForKey has no branch for it and answers false.
    if (key == QLatin1String("graphicType"))
        return className();
    if (key == QLatin1String("xPosition"))
        return bounds().x();
    if (key == QLatin1String("yPosition"))
        return bounds().y();
    if (key == QLatin1String("width"))
        return bounds().width();
    if (key == QLatin1String("height"))
        return bounds().height();
    if (key == QLatin1String("xPositionInMM"))
        return valueInMM(KTDEMMField::XPosition);
    if (key == QLatin1String("yPositionInMM"))
        return valueInMM(KTDEMMField::YPosition);
    if (key == QLatin1String("widthInMM"))
        return valueInMM(KTDEMMField::Width);
    if (key == QLatin1String("heightInMM"))
        return valueInMM(KTDEMMField::Height);
    if (key == QLatin1String("angle"))
        return angle();
    if (key == QLatin1String("drawsFill"))
        return style().drawsFill();
    if (key == QLatin1String("drawsStroke"))
        return style().drawsStroke();
    if (key == QLatin1String("strokeLineWidth"))
        return m_style.strokeLineWidth();
    if (key == QLatin1String("isLocked"))
        return state().isLocked();
    if (key == QLatin1String("isGradiation"))
        return m_style.isGradiation();
    if (key == QLatin1String("gradiationDirection"))
        return m_style.gradiationDirection();
    if (key == QLatin1String("gradiationPattern"))
        return m_style.gradiationPattern();
    // An unknown key gives an invalid QVariant.
    return {};
}

bool KTDEObject::setValueForKey(const QVariant &value, const QString &key)
{
    bool ok = true;
    const double d = value.toDouble(&ok);
    // Text that is no number, nan and infinity fail the numeric branches and fall through to the
    // final false. The on/off keys and the gradiation direction take their value without this
    // test.
    const bool numeric = ok && std::isfinite(d);
    QRectF b = bounds();
    if (key == QLatin1String("xPosition") && numeric) {
        b.moveLeft(d);
        setBounds(b);
    } else if (key == QLatin1String("yPosition") && numeric) {
        b.moveTop(d);
        setBounds(b);
    } else if (key == QLatin1String("width") && numeric && d >= 0) {
        // A negative size is refused with false, while 0 is accepted.
        b.setWidth(d);
        setBounds(b);
    } else if (key == QLatin1String("height") && numeric && d >= 0) {
        b.setHeight(d);
        setBounds(b);
    } else if (key == QLatin1String("xPositionInMM") && numeric)
        setValueInMM(KTDEMMField::XPosition, d);
    else if (key == QLatin1String("yPositionInMM") && numeric)
        setValueInMM(KTDEMMField::YPosition, d);
    else if (key == QLatin1String("widthInMM") && numeric)
        setValueInMM(KTDEMMField::Width, d);
    else if (key == QLatin1String("heightInMM") && numeric)
        setValueInMM(KTDEMMField::Height, d);
    else if (key == QLatin1String("angle") && numeric)
        setBoundsRotation(d);
    else if (key == QLatin1String("drawsFill"))
        m_style.setDrawsFill(value.toBool());
    else if (key == QLatin1String("drawsStroke"))
        m_style.setDrawsStroke(value.toBool());
    else if (key == QLatin1String("strokeLineWidth") && numeric)
        style().setStrokeLineWidth(d);
    else if (key == QLatin1String("isLocked"))
        setLocked(value.toBool());
    else if (key == QLatin1String("isGradiation"))
        m_style.setGradiation(value.toBool());
    else if (key == QLatin1String("gradiationDirection"))
        m_style.setGradiationDirection(value.toString());
    else if (key == QLatin1String("gradiationPattern") && numeric)
        m_style.setGradiationPattern(qint64(d));
    else
        return false;
    // True means that the key and value were accepted, not that the item changed: a locked item
    // ignores a new angle and the answer is still true.
    return true;
}

// ---------------------------------------------------------------- property list

namespace {

QString rectText(const QRectF &r)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(numberText(r.x()), numberText(r.y()), numberText(r.width()), numberText(r.height()));
}

QList<double> numbersIn(const QString &text)
{
    // Braces, commas and other text are skipped, so "{{1, 2}, {3, 4}}" gives 1, 2, 3, 4. The words
    // nan and inf are matched as entries of their own: "{{inf, 0}, {1, 1}}" still has four, and
    // the caller's finite test refuses it.
    static const QRegularExpression re(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?|nan|inf"),
                                       QRegularExpression::CaseInsensitiveOption);
    QList<double> out;
    auto it = re.globalMatch(text);
    while (it.hasNext())
        out << it.next().captured(0).toDouble();
    return out;
}

} // namespace

QString KTDEObjectPlist::rectToString(const QRectF &r) { return rectText(r); }

std::optional<QRectF> KTDEObjectPlist::rectFromString(const QString &text)
{
    const QList<double> n = numbersIn(text);
    if (n.size() != 4)
        return std::nullopt;
    // The limit holds for each number by itself, sizes included, and the limit value is still
    // accepted.
    for (double v : n)
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate)
            return std::nullopt;
    // An empty rectangle is valid, a negative size is not.
    if (n[2] < 0 || n[3] < 0)
        return std::nullopt;
    return QRectF(n[0], n[1], n[2], n[3]);
}

QString KTDEObjectPlist::pointToString(QPointF p)
{
    return QStringLiteral("{%1, %2}").arg(numberText(p.x()), numberText(p.y()));
}

std::optional<QPointF> KTDEObjectPlist::pointFromString(const QString &text)
{
    // Follows the rules of rectFromString with two numbers; negative coordinates are allowed.
    const QList<double> n = numbersIn(text);
    if (n.size() != 2)
        return std::nullopt;
    for (double v : n)
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate)
            return std::nullopt;
    return QPointF(n[0], n[1]);
}

QByteArray KTDEObjectPlist::archive(const QVariant &value)
{
    auto r = vp::KeyedArchiver::archivedData(value);
    // A failure is logged and gives an empty array, which propertyListRepresentation takes as a
    // sign to leave the key out.
    if (!r.ok()) {
        qCritical("Error Occurs During Archiving code=%ld description=%s ", r.error().code(),
                  qPrintable(r.error().localizedDescription()));
        return {};
    }
    return r.value();
}

QVariant KTDEObjectPlist::unarchive(const QByteArray &data)
{
    vp::KeyedUnarchiver::Options o;
    o.requiresSecureCoding = false;
    auto r = vp::KeyedUnarchiver::unarchivedObject(data, o);
    // A failure gives an invalid QVariant, which colorFromData turns into a null color.
    if (!r.ok()) {
        qCritical("Error Occurs During Initializing Unarchiver code=%ld description=%s ", r.error().code(),
                  qPrintable(r.error().localizedDescription()));
        // The older non-keyed archive form has no reader here.
        return {};
    }
    return r.value();
}

KTDEColorRef KTDEObjectPlist::colorFromData(const QVariant &data)
{
    if (data.typeId() != QMetaType::QByteArray)
        return nullptr;
    // The color functions need no item, so they cannot count on KTDEObject's constructor having
    // registered the coder.
    vp::Color::registerArchiveCoder();
    const QVariant v = unarchive(data.toByteArray());
    if (!v.canConvert<vp::Color>())
        return nullptr;
    return KTDEMakeColor(v.value<vp::Color>());
}

QByteArray KTDEObjectPlist::dataFromColor(const KTDEColorRef &c)
{
    if (!c)
        return {};
    vp::Color::registerArchiveCoder();
    return archive(QVariant::fromValue(*c));
}

// Only the text YES in capitals counts. A boolean true gives false here, as the list stores these
// flags as the texts YES and NO.
bool KTDEObjectPlist::yes(const QVariant &v) { return v.typeId() == QMetaType::QString && v.toString() == "YES"; }

std::optional<double> KTDEObjectPlist::finiteNumber(const QVariant &v, double limit)
{
    bool ok = false;
    // Text that reads as a number is accepted too, which StrokeLineWidth needs because it is saved
    // as text. The limit is included: with 1.0e4 the value 10000 passes and 10001 does not.
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > limit)
        return std::nullopt;
    return d;
}

QVariantMap KTDEObject::propertyListRepresentation() const
{
    QVariantMap d;
    QString cls = className();
    // The prefix is cut from the stored name, so KTDEImage is saved as Image.
    // classNameForPropertyListClass puts it back when reading.
    if (cls.startsWith(QStringLiteral("KTDE")))
        cls = cls.mid(4);
    d.insert(kClass, cls);
    d.insert(QStringLiteral("Bounds"), rectText(bounds()));
    d.insert(QStringLiteral("DrawsFill"), style().drawsFill() ? "YES" : "NO");
    // A missing color, or one that cannot be archived, writes no key. When the list is loaded, the
    // item then keeps the color it already has.
    if (const KTDEColorRef fill = m_style.fillColor()) {
        const QByteArray data = KTDEObjectPlist::dataFromColor(fill);
        if (!data.isEmpty())
            d.insert(QStringLiteral("FillColor"), data);
    }
    d.insert(QStringLiteral("DrawsStroke"), style().drawsStroke() ? "YES" : "NO");
    if (const KTDEColorRef stroke = m_style.strokeColor()) {
        const QByteArray data = KTDEObjectPlist::dataFromColor(stroke);
        if (!data.isEmpty())
            d.insert(QStringLiteral("StrokeColor"), data);
    }
    d.insert(QStringLiteral("StrokeLineWidth"), QString::asprintf("%.16f", m_style.strokeLineWidth()));
    d.insert(QStringLiteral("Angle"), angle());
    d.insert(QStringLiteral("LockStatus"), state().isLocked());
    if (const auto handle = m_handles->customHandle()) {
        vp::Error e;
        const QByteArray data = handle->archivedData(&e);
        // A handle that cannot be archived is logged and left out; the rest of the item is still
        // saved.
        if (data.isEmpty())
            qCritical("Error Occurs During Archiving code=%ld description=%s ", e.code(),
                      qPrintable(e.localizedDescription()));
        else
            d.insert(QStringLiteral("CustomHandle"), data);
    }
    return d;
}

void KTDEObject::loadPropertyListRepresentation(const QVariantMap &p)
{
    // A missing key leaves the current value, here and for the other keys below. So do bounds, a
    // line width or an angle that cannot be read.
    if (p.contains(QStringLiteral("Bounds")))
        if (auto r = KTDEObjectPlist::rectFromString(p.value(QStringLiteral("Bounds")).toString()))
            setBounds(*r);
    // Unlike a missing key, a color that is present but unreadable sets the color to null.
    if (p.contains(QStringLiteral("FillColor")))
        style().setFillColor(KTDEObjectPlist::colorFromData(p.value(QStringLiteral("FillColor"))));
    if (p.contains(QStringLiteral("DrawsFill")))
        m_style.setDrawsFill(KTDEObjectPlist::yes(p.value(QStringLiteral("DrawsFill"))));
    if (p.contains(QStringLiteral("StrokeColor")))
        m_style.setStrokeColor(KTDEObjectPlist::colorFromData(p.value(QStringLiteral("StrokeColor"))));
    if (p.contains(QStringLiteral("StrokeLineWidth")))
        if (auto w = KTDEObjectPlist::finiteNumber(p.value(QStringLiteral("StrokeLineWidth")), 1.0e4))
            style().setStrokeLineWidth(*w);
    if (p.contains(QStringLiteral("DrawsStroke")))
        m_style.setDrawsStroke(KTDEObjectPlist::yes(p.value(QStringLiteral("DrawsStroke"))));
    // The angle must come before the lock, because setAngle ignores a locked item.
    if (p.contains(QStringLiteral("Angle")))
        if (auto a = KTDEObjectPlist::finiteNumber(p.value(QStringLiteral("Angle")), 1.0e9))
            setAngle(*a);
    if (p.contains(QStringLiteral("LockStatus")))
        setLocked(p.value(QStringLiteral("LockStatus")).toBool());
    // The handle comes last, after the bounds; otherwise setBounds would change the distances just
    // loaded. Data that gives no handle removes the present one.
    if (p.contains(QStringLiteral("CustomHandle"))) {
        vp::Error e;
        auto h = KTDEAbstractCustomHandle::fromArchivedData(p.value(QStringLiteral("CustomHandle")).toByteArray(), &e);
        if (!h && !e.isNull())
            qCritical("Error Occurs During Initializing Unarchiver code=%ld description=%s ", e.code(),
                      qPrintable(e.localizedDescription()));
        m_handles->setCustomHandle(h);
    }
}

bool KTDEObject::validatePropertyList(const QVariantMap &p, vp::Error *error, int) const
{
    // Only bounds that are present and unreadable refuse the item here. A list without bounds
    // passes, and bad colors, widths or angles are left to the loading.
    if (p.contains(QStringLiteral("Bounds")) &&
        !KTDEObjectPlist::rectFromString(p.value(QStringLiteral("Bounds")).toString()))
        return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("Bounds")));
    return true;
}

vp::Error KTDEObjectPlist::damaged(const QString &key)
{
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), 4864,
                     QStringLiteral("デザインアイテムのデータが壊れています（%1）。").arg(key));
}

QString KTDEObjectPlist::classNameForPropertyListClass(const QString &value)
{
    if (value.isEmpty())
        return {};
    // The name is tried as it stands first, then with the prefix: Image becomes KTDEImage. If
    // neither is registered the result is empty, and build reports an unknown class.
    if (KTDEItemRegistry::isRegisteredClass(value))
        return value;
    const QString full = QStringLiteral("KTDE") + value;
    if (KTDEItemRegistry::isRegisteredClass(full))
        return full;
    return {};
}

std::shared_ptr<KTDEObject> KTDEObjectPlist::itemFromPropertyList(const QVariantMap &p, vp::Error *error)
{
    return KTDEObjectPlist::build(p, 0, error);
}

bool KTDEObjectPlist::fitsItemBudget(const QVariantMap &p, qsizetype &budget, int depth)
{
    // The budget is one counter for the whole tree, passed by reference, and each item takes 1
    // from it. A group that holds one mask group with its mask and its image costs 1 + 1 + 2 = 4.
    // Depth is counted separately along each branch.
    if (--budget < 0 || depth > kMaxNesting)
        return false;
    const QVariant members = p.value(QStringLiteral("GroupItemsProperty"));
    // Entries that are not maps are passed over and cost nothing.
    if (members.typeId() == QMetaType::QVariantList)
        for (const QVariant &m : members.toList())
            if (m.typeId() == QMetaType::QVariantMap && !fitsItemBudget(m.toMap(), budget, depth + 1))
                return false;
    for (const char *part : {"MaskItemMaskObject", "MaskItemImageObject"}) {
        const QVariant m = p.value(QString::fromLatin1(part));
        if (m.typeId() == QMetaType::QVariantMap && !fitsItemBudget(m.toMap(), budget, depth + 1))
            return false;
    }
    return true;
}

std::shared_ptr<KTDEObject> KTDEObjectPlist::build(const QVariantMap &p, int depth, vp::Error *error)
{
    qsizetype budget = kMaxItems;
    // The whole tree is counted once, at depth 0, before any item is created. A call at a greater
    // depth checks only its nesting, as its items were already counted from the top.
    if (depth > kMaxNesting || (depth == 0 && !fitsItemBudget(p, budget))) {
        vp::setError(error, damaged(QStringLiteral("GroupItemsProperty")));
        return nullptr;
    }
    const QString cls = classNameForPropertyListClass(p.value(kClass).toString());
    if (cls.isEmpty()) {
        vp::setError(error, vp::Error(QString::fromLatin1(vp::KTErrorDomain), 4864,
                                      QStringLiteral("未知のデザインアイテムの種類です（%1）。")
                                          .arg(p.value(kClass).toString())));
        return nullptr;
    }
    auto item = KTDEItemRegistry::createWithClassName(cls);
    if (!item)
        return nullptr;
    vp::Error e;
    // Validation runs before loading, so an item with damaged data is dropped without having taken
    // over any of it.
    if (!item->validatePropertyList(p, &e, depth)) {
        vp::setError(error, e);
        return nullptr;
    }
    item->loadPropertyListRepresentation(p);
    return item;
}
