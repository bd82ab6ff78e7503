// The mask group item.
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"

#include "Classes/DesignEditor/Items/KTDEMaskGroupHandles.h"

#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEPainterStateKeeper.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/BezierPathHitTest.h"

#include <QPainter>
#include <cmath>

// Keeps a picture and a path shape together as one canvas item, in which the shape clips the
// picture and, outside picture mode, supplies the group's bounds and angle. The mode decides which
// member a call reaches: in group mode the picture follows what is done to the mask, in the other
// modes the chosen member is handled alone. The group's own stored rectangle is a copy that
// prv_updateBounds refreshes from the members through the base class. Both members are observed,
// so a change in either is reported as a change of the group.
KTDE_REGISTER_ITEM(KTDEMaskGroup)

namespace {

// A Bezier mask is handled apart from other shapes in three places: its path is not turned, no
// transform is set to draw it, and its points are scaled along with its bounds.
bool isBezier(const KTDEObject *o) { return dynamic_cast<const KTDEBezierPath *>(o) != nullptr; }

// Scales and moves the picture with its mask, from the old mask bounds to the new.
void resizeImageWithMask(KTDEImage *image, const QRectF &N, const QRectF &O)
{
    // A mask without width or height gives no scale factor, so the picture stays as it is instead
    // of being divided by zero.
    if (!image || O.width() == 0 || O.height() == 0)
        return;
    // The picture keeps its offset from the mask's corner, scaled by the same factors. With O at x
    // 10 and 100 wide, N at x 10 and 200 wide, and a picture at x 0 and 120 wide, sx is 2, the new
    // x is 10 - 10 * 2 = -10 and the new width is 240.
    const double sx = N.width() / O.width(), sy = N.height() / O.height();
    const QRectF P = image->bounds();
    image->setBounds(QRectF(N.x() - (O.x() - P.x()) * sx, N.y() - (O.y() - P.y()) * sy, P.width() * sx,
                            P.height() * sy));
}

// A change of a member is a change of the group.
void observe(KTDEMaskGroup &group, KTDEObject *member, vp::ScopedObserver &observer)
{
    // The old observer goes first, so passing a null member simply stops the listening.
    observer.reset();
    if (!member)
        return;
    // The callback holds a plain pointer to the group, so the observer must not outlive it; the
    // destructor resets both.
    KTDEMaskGroup *self = &group;
    observer = vp::NotificationCenter::defaultCenter().observe(
        QStringLiteral("KTDEObjectDidChange"), member, [self](const vp::Notification &) { self->link().didChange(); });
}

} // namespace

KTDEMaskGroup::KTDEMaskGroup()
{
    state().setLockable(true);
    setHandles(std::make_unique<KTDEMaskGroupHandles>(*this));
    setEditing(std::make_unique<KTDEMaskGroupEditing>(*this));
    // Printing and turning reach both members; a given turn step the mask.
    state().addPassOnHook([this](KTDEPassedState what, std::optional<double> unit) {
        // Each member is given the group's present state. The casts give the list one element
        // type, and a group may lack either member.
        for (KTDEObject *member : {static_cast<KTDEObject *>(m_mask.get()), static_cast<KTDEObject *>(m_image.get())}) {
            if (!member)
                continue;
            if (what == KTDEPassedState::Printing)
                member->state().setPrinting(state().isPrinting());
            else if (what == KTDEPassedState::Rotating)
                member->state().setRotating(state().isRotating());
        }
        // Only the mask gets the turn step, and only when one was given; setAngle makes the
        // picture follow whatever angle the mask ends up with.
        if (what == KTDEPassedState::RotationUnit && unit && m_mask)
            m_mask->state().setRotationUnit(unit);
    });
}

KTDEMaskGroup::~KTDEMaskGroup()
{
    // The editing stops listening to the canvas before the members go.
    setEditing(nullptr);
    // An undo step can keep a member alive after the group is gone, so the callbacks into the
    // group have to end here.
    m_maskObserver.reset();
    m_imageObserver.reset();
}

// Copies the members too, so the two groups share neither mask nor picture.
std::shared_ptr<KTDEObject> KTDEMaskGroup::copy() const
{
    auto c = KTDEObject::copy();
    auto &g = static_cast<KTDEMaskGroup &>(*c);
    // The mask goes in before the picture. Without a picture isFixedRatio answers true, and
    // setImageObject then gives both members the picture's own setting.
    if (m_mask)
        g.setMaskObject(std::static_pointer_cast<KTDEPathObject>(m_mask->copy()));
    if (m_image)
        g.setImageObject(std::static_pointer_cast<KTDEImage>(m_image->copy()));
    return c;
}

// The mask's class name is stored next to its data because any path shape can be a mask and
// loading has to create the same class again. The picture needs no such key. An absent member
// leaves its keys out, and the mode is not written here.
QVariantMap KTDEMaskGroup::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    if (m_mask) {
        d.insert(QStringLiteral("MaskItemMaskObjectClass"), m_mask->className());
        d.insert(QStringLiteral("MaskItemMaskObject"), m_mask->propertyListRepresentation());
    }
    if (m_image)
        d.insert(QStringLiteral("MaskItemImageObject"), m_image->propertyListRepresentation());
    return d;
}

// Checks the data on throwaway objects, so this group is not touched.
bool KTDEMaskGroup::validatePropertyList(const QVariantMap &p, vp::Error *error, int depth) const
{
    if (!KTDEObject::validatePropertyList(p, error))
        return false;
    // A mask's data may itself hold nested items. Each level passes depth + 1, so the descent ends
    // at kMaxNesting instead of following damaged data without limit.
    if (depth >= KTDEObjectPlist::kMaxNesting)
        return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("MaskItemMaskObject")));
    const QString cls = p.value(QStringLiteral("MaskItemMaskObjectClass")).toString();
    // A class name the registry cannot create passes the check, and loading then leaves the group
    // without a new mask. A class that can be created but is not a path shape is refused.
    if (auto m = KTDEItemRegistry::createWithClassName(cls)) {
        if (!dynamic_cast<KTDEPathObject *>(m.get()))
            return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("MaskItemMaskObjectClass")));
        if (!m->validatePropertyList(p.value(QStringLiteral("MaskItemMaskObject")).toMap(), error, depth + 1))
            return false;
    }
    if (p.contains(QStringLiteral("MaskItemImageObject"))) {
        KTDEImage probe;
        if (!probe.validatePropertyList(p.value(QStringLiteral("MaskItemImageObject")).toMap(), error))
            return false;
    }
    return true;
}

// An empty list changes nothing. Otherwise the base values are loaded first, because setMaskObject
// afterwards replaces the group's bounds and lock state with the mask's.
void KTDEMaskGroup::loadPropertyListRepresentation(const QVariantMap &p)
{
    if (p.isEmpty())
        return;
    KTDEObject::loadPropertyListRepresentation(p);
    auto m = std::dynamic_pointer_cast<KTDEPathObject>(
        KTDEItemRegistry::createWithClassName(p.value(QStringLiteral("MaskItemMaskObjectClass")).toString()));
    if (m) {
        // The mask is filled before it is set, since setMaskObject reads its bounds and lock state
        // at that moment.
        m->loadPropertyListRepresentation(p.value(QStringLiteral("MaskItemMaskObject")).toMap());
        setMaskObject(m);
    }
    if (p.contains(QStringLiteral("MaskItemImageObject"))) {
        auto img = std::make_shared<KTDEImage>();
        img->loadPropertyListRepresentation(p.value(QStringLiteral("MaskItemImageObject")).toMap());
        setImageObject(img);
    }
}

void KTDEMaskGroup::setDocument(KTDEDocument *d)
{
    // Members present now get the document here; those set later get it from setMaskObject and
    // setImageObject.
    KTDEObject::setDocument(d);
    if (m_mask)
        m_mask->setDocument(d);
    if (m_image)
        m_image->setDocument(d);
}


std::optional<vp::BezierPath> KTDEMaskGroup::maskPath() const
{
    if (!m_mask)
        return std::nullopt;
    // A Bezier mask's path is used as it stands, while other shapes need their turn applied.
    // drawItem makes the same distinction when it draws the outline.
    return isBezier(m_mask.get()) ? m_mask->bezierPath() : m_mask->rotatedPath();
}

void KTDEMaskGroup::drawItem(QPainter &p, KTDEDesignViewInterface *view, bool selected)
{
    // The base drawing applied the group's own transform; the group never
    // turns itself (its angle is its members'), so undo it for the members.
    // An identity is not set: each transform set costs a printed page a
    // graphics state of its own.
    KTDEPainterStateKeeper keep(p);
    if (!geometry().affine().isIdentity())
        p.setTransform(geometry().affine().inverted(), true);
    // While editing, the whole picture is first drawn at half strength without the clip, so the
    // parts outside the mask can be seen; the clipped picture is then drawn over it.
    if (state().isEditing() && m_image) {
        m_image->setAlpha(0.5);
        m_image->drawInView(p, view, false);
        m_image->setAlpha(1);
    }
    // The clip is confined to the picture by save and restore; otherwise it would also cut the
    // outline drawn below. Without a mask the picture is drawn unclipped.
    if (m_image) {
        p.save();
        if (const std::optional<vp::BezierPath> clip = maskPath())
            p.setClipPath(clip->toPainterPath(), Qt::IntersectClip);
        m_image->drawInView(p, view, false);
        p.restore();
    }
    // The mask comes last so that its outline lies over the picture. A shape without a line is
    // left out in group mode but still drawn while a member is being edited.
    if (m_mask) {
        KTDEPainterStateKeeper keepForMask(p);
        if (!isBezier(m_mask.get()) && !m_mask->geometry().affine().isIdentity())
            p.setTransform(m_mask->geometry().affine(), true);
        if (!(m_mode == ModeGroup && m_mask->lineType() == KTDEPathObject::LineTypeNone))
            m_mask->drawItem(p, view, selected);
    }
}

QRectF KTDEMaskGroup::drawingBounds() const
{
    // The margin grows as the scale shrinks: 4 at scale 1, 8 at scale 0.5. A wide stroke can
    // exceed it: at scale 1 a 12 wide stroke gives 12 * 0.5 + 1 = 7, so each side is widened by 7
    // + 51 = 58.
    double m = std::floor(4 / link().drawingScale());
    if (style().drawsStroke())
        m = std::max(style().strokeLineWidth() * 0.5 + 1, m);
    QRectF u;
    if (m_image)
        u = m_image->drawingBounds();
    if (m_mask)
        u = u.isNull() ? m_mask->drawingBounds() : u.united(m_mask->drawingBounds());
    return u.adjusted(-(m + 51), -(m + 51), m + 51, m + 51);
}

// Setting the same shape again does nothing, not even an undo step. A null shape removes the mask
// and leaves the group's own rectangle and lock state as they were.
void KTDEMaskGroup::setMaskObject(const std::shared_ptr<KTDEPathObject> &shape)
{
    if (shape == m_mask)
        return;
    const std::shared_ptr<KTDEPathObject> old = m_mask;
    observe(*this, nullptr, m_maskObserver);
    // The undo step owns the old mask, which keeps it alive after the group lets go. Undoing calls
    // this method again, and that call registers the reverse step.
    KTDEItemUndo::registerUndo<KTDEMaskGroup>(this, [old](KTDEMaskGroup &o) { o.setMaskObject(old); });
    m_mask = shape;
    if (m_mask) {
        m_mask->setDocument(link().document());
        observe(*this, m_mask.get(), m_maskObserver);
        m_mask->setFixedRatio(isFixedRatio());
        // The base versions are called on purpose: the overrides would pass the values on to the
        // mask they have just come from.
        KTDEObject::setBounds(m_mask->bounds());
        KTDEObject::setLocked(m_mask->state().isLocked());
    }
    link().didChange();
}

// Works like setMaskObject, except that the picture leaves the group's bounds and lock state
// alone.
void KTDEMaskGroup::setImageObject(const std::shared_ptr<KTDEImage> &image)
{
    if (image == m_image)
        return;
    const std::shared_ptr<KTDEImage> old = m_image;
    observe(*this, nullptr, m_imageObserver);
    KTDEItemUndo::registerUndo<KTDEMaskGroup>(this, [old](KTDEMaskGroup &o) { o.setImageObject(old); });
    m_image = image;
    if (m_image) {
        m_image->setDocument(link().document());
        observe(*this, m_image.get(), m_imageObserver);
        // The picture brings its fixed ratio with it. This must follow the assignment to m_image,
        // because setFixedRatio passes the value on to both members.
        setFixedRatio(m_image->state().fixedRatio());
    }
    link().didChange();
}

void KTDEMaskGroup::setMode(qint64 mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // The mask alone may be stretched freely; on leaving mask mode it gets the group's setting
    // back.
    if (m_mask)
        m_mask->setFixedRatio(mode == ModeMask ? false : isFixedRatio());
    // This has to come after the new mode is stored, since the rectangle covers the mask alone in
    // group mode and both members otherwise.
    prv_updateBounds();
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(SelectionDidChangeNotification),
                                                             link().designView());
}

// Group mode answers with the mask, and the result is null when the member in question is absent,
// so callers have to check it.
KTDEObject *KTDEMaskGroup::graphicForMode() const
{
    return m_mode == ModeImage ? static_cast<KTDEObject *>(m_image.get()) : static_cast<KTDEObject *>(m_mask.get());
}

void KTDEMaskGroup::moveBy(QPointF d, bool byKeyboard)
{
    // The keys move only the mask while it is chosen.
    if (byKeyboard && m_mode == ModeMask && m_mask) {
        m_mask->moveBy(d, true);
        return;
    }
    // Printing overrides the movable check, so an item that the user cannot move can still be
    // placed for output.
    if (!state().isPrinting() && !capabilities().movable)
        return;
    // The moves and the bounds update run inside one manipulateBounds pair. The returns above come
    // before it opens, so it cannot be left open.
    manipulateBounds(true);
    if (m_mode == ModeGroup || m_mode == ModeMask)
        if (m_mask)
            m_mask->moveBy(d);
    if (m_mode == ModeGroup || m_mode == ModeImage)
        if (m_image)
            m_image->moveBy(d);
    prv_updateBounds();
    manipulateBounds(false);
}

void KTDEMaskGroup::setFixedRatio(bool on)
{
    KTDEObject::setFixedRatio(on);
    if (m_image)
        m_image->setFixedRatio(on);
    if (m_mask)
        m_mask->setFixedRatio(on);
}

// The picture's setting counts, not the one stored in the group; without a picture the ratio is
// fixed.
bool KTDEMaskGroup::isFixedRatio() const { return m_image ? m_image->state().fixedRatio() : true; }

// In a member mode the turn is left to that member. In group mode the old angle is read before the
// change for the undo step. While the bounds are being manipulated neither undo nor change notice
// is made here, so the steps of a running turn do not pile up as separate undo steps.
void KTDEMaskGroup::setBoundsRotation(double v)
{
    if (m_mode == ModeMask && m_mask)
        m_mask->setBoundsRotation(v);
    else if (m_mode == ModeImage && m_image)
        m_image->setBoundsRotation(v);
    else if (m_mode == ModeGroup) {
        const double old = angle();
        if (!state().isManipulatingBounds()) {
            link().didChange();
            KTDEItemUndo::registerUndo<KTDEMaskGroup>(this, [old](KTDEMaskGroup &o) { o.setBoundsRotation(old); });
        }
        setAngle(v);
        if (!state().isManipulatingBounds()) {
            link().didChange();
            KTDEResizeViewWithScroll(*this);
        }
    }
}

// Both members enter and leave this state with the group in every mode, since a group move or turn
// changes both.
void KTDEMaskGroup::manipulateBounds(bool on)
{
    if (m_mask)
        m_mask->manipulateBounds(on);
    if (m_image)
        m_image->manipulateBounds(on);
    KTDEObject::manipulateBounds(on);
}

// In group mode the knob belongs to the mask, and the picture is scaled by the ratio of the mask's
// bounds after and before. M0 must therefore be read before the mask is resized. Without the
// needed member the knob comes back unchanged.
qint64 KTDEMaskGroup::resizeByMovingKnob(qint64 knob, QPointF point, bool fixedRatio)
{
    if (m_mode == ModeGroup) {
        if (!m_mask)
            return knob;
        const QRectF M0 = m_mask->bounds();
        const qint64 k = m_mask->resizeByMovingKnob(knob, point, fixedRatio);
        resizeImageWithMask(m_image.get(), m_mask->bounds(), M0);
        prv_updateBounds();
        return k;
    }
    KTDEObject *g = graphicForMode();
    if (!g)
        return knob;
    g->state().setIsMask(true);
    const qint64 k = g->resizeByMovingKnob(knob, point, fixedRatio);
    link().didChange();
    return k;
}

// Starts from the composite's answer and lets the member being edited override parts of it.
KTDEItemCapabilities KTDEMaskGroup::capabilities() const
{
    KTDEItemCapabilities c = KTDECompositeObject::capabilities();
    if (m_mode == ModeMask && m_mask) {
        // A Bezier path is asked specifically in its role as a mask, other shapes through their
        // general capabilities.
        if (auto *b = dynamic_cast<KTDEBezierPath *>(m_mask.get()))
            c.deletable = b->deletableWhenMask(true);
        else
            c.deletable = m_mask->capabilities().deletable;
    }
    // A locked group in picture mode moves, turns and resizes as its picture allows.
    if (state().isLocked() && m_mode == ModeImage && m_image) {
        const KTDEItemCapabilities image = m_image->capabilities();
        c.resizable = image.resizable;
        c.rotatable = image.rotatable;
        c.movable = image.movable;
        c.flippable = image.flippable;
    }
    // This has to follow the block for the locked group, which may have changed resizable.
    c.widthEditable = c.resizable;
    if (m_mode == ModeImage)
        c.heightEditable = m_image ? m_image->capabilities().heightEditable : false;
    else
        c.heightEditable = m_mask ? m_mask->capabilities().heightEditable : false;
    // The knobs may be hidden except while the mask itself is being edited in mask mode.
    c.canHideKnobs = !(m_mode == ModeMask && m_mask && m_mask->state().isEditing());
    c.editable = true;
    return c;
}

// The picture is not locked along with the mask, so capabilities can still ask it what it allows
// in a locked group.
void KTDEMaskGroup::setLocked(bool on)
{
    KTDEObject::setLocked(on);
    if (m_mask)
        m_mask->setLocked(on);
}

bool KTDEMaskGroup::intersectsRect(const QRectF &r) const
{
    const KTDEObject *g = graphicForMode();
    return g && g->intersectsRect(r);
}

// In group mode the mask counts first, then the picture, but only inside the mask's outline,
// because the rest of it is clipped away. With the pen tool on, a hit on either member counts;
// otherwise only the chosen member is tested.
bool KTDEMaskGroup::hitTest(QPointF p, bool selected) const
{
    if (m_mode == ModeGroup && !editing().isPenToolMode()) {
        if (!m_mask)
            return false;
        if (m_mask->hitTest(p, selected))
            return true;
        const std::optional<vp::BezierPath> path = maskPath();
        return path && vp::BezierPathHitTest::containsPoint(*path, p) && m_image && m_image->hitTest(p, false);
    }
    if (editing().isPenToolMode())
        return (m_mask && m_mask->hitTest(p, selected)) || (m_image && m_image->hitTest(p, selected));
    const KTDEObject *g = graphicForMode();
    return g && g->hitTest(p, selected);
}

// In group mode the picture adds nothing, as it shows only inside the mask. In the other modes
// both members count, since the whole picture is visible then.
QRectF KTDEMaskGroup::outerBounds() const
{
    if (m_mode == ModeGroup)
        return m_mask ? m_mask->outerBounds() : QRectF();
    QRectF u = m_mask ? m_mask->outerBounds() : QRectF();
    if (m_image)
        u = m_mask ? u.united(m_image->outerBounds()) : m_image->outerBounds();
    return u;
}

// Unlike outerBounds, this never joins the members: the rulers get the mask, or in picture mode
// the picture.
QRectF KTDEMaskGroup::rulerBounds() const
{
    if (m_mode == ModeMask || m_mode == ModeGroup)
        return m_mask ? m_mask->outerBounds() : QRectF();
    if (m_mode == ModeImage)
        return m_image ? m_image->outerBounds() : QRectF();
    return QRectF();
}

// Only group mode passes the rectangle on to the members; otherwise just the group's own copy
// changes.
void KTDEMaskGroup::setBounds(const QRectF &r)
{
    KTDEItemUndo::withoutUndo(*this, [&] { KTDEObject::setBounds(r); });
    if (m_mode == ModeGroup && m_mask) {
        const QRectF M0 = m_mask->bounds();
        setMaskObjectBounds(r);
        // The mask's bounds are read back rather than taking r, so the picture follows what the
        // mask really accepted.
        resizeImageWithMask(m_image.get(), m_mask->bounds(), M0);
    }
}

void KTDEMaskGroup::setMaskObjectBounds(const QRectF &r)
{
    if (!m_mask)
        return;
    // Size and centre are saved before setBounds, because the control points of a Bezier mask
    // still have to be scaled from the old size about the old centre. Going from 100 by 40 to 150
    // by 40 gives the factors 1.5 and 1. A mask without width or height keeps its points, as no
    // factor exists.
    const QRectF old = m_mask->bounds();
    const QPointF oldCenter = m_mask->geometry().center();
    m_mask->setBounds(r);
    if (auto *b = dynamic_cast<KTDEBezierPath *>(m_mask.get()); b && old.width() > 0 && old.height() > 0)
        b->points().setPoints(b->points().scaleControlPointsBy(r.width() / old.width(), r.height() / old.height(), oldCenter));
}

// Reads the live bounds of a member, not the group's stored rectangle; without that member the
// result is an empty rectangle.
QRectF KTDEMaskGroup::bounds() const
{
    if (m_mode == ModeGroup)
        return m_mask ? m_mask->bounds() : QRectF();
    const KTDEObject *g = graphicForMode();
    return g ? g->bounds() : QRectF();
}

double KTDEMaskGroup::angle() const
{
    const KTDEObject *g = graphicForMode();
    return g ? g->angle() : 0;
}

// In group mode the picture turns with the mask about the mask's centre, in two parts: its centre
// moves along the arc, then its own angle changes by the same amount.
void KTDEMaskGroup::setAngle(double v)
{
    if (m_mode == ModeImage) {
        if (m_image)
            m_image->setAngle(v);
        return;
    }
    if (!m_mask)
        return;
    const double a0 = m_mask->angle();
    m_mask->setAngle(v);
    // The angle is read back so that the picture follows the turn the mask really made.
    const double a1 = m_mask->angle();
    if (m_mode == ModeGroup && m_image && a0 != a1) {
        // From 30 to 75 degrees delta is -45, so the picture's centre is turned by 45.
        const double delta = a0 - a1;
        const QTransform t = KTDEGeometry::affineForRotationByAngleCenter(-delta, m_mask->geometry().center());
        const QPointF target = t.map(m_image->geometry().center());
        // No undo is needed for this move, because setting the old angle again carries the centre
        // back.
        KTDEItemUndo::withoutUndo(*m_image, [&] {
            const bool wasPrinting = m_image->state().isPrinting();
            // Printing is the state that lets the group's own moveBy past an immovable item. It is
            // switched on for this move and off again only if it was not on before.
            if (!wasPrinting)
                m_image->state().setPrinting(true);
            m_image->moveBy(target - m_image->geometry().center());
            if (!wasPrinting)
                m_image->state().setPrinting(false);
        });
        // Adding 720 keeps the sum positive before fmod: a picture at 10 with delta -45 gives 775
        // and so 55, and with delta 350 it gives 380 and so 20.
        m_image->setAngle(std::fmod(m_image->angle() - delta + 720, 360));
    }
}

// In mask or image mode the fields show the part being edited; the height
// is the part's in every mode.
double KTDEMaskGroup::valueInMM(KTDEMMField field) const
{
    const KTDEObject *g = graphicForMode();
    if (!g || (m_mode == ModeGroup && field != KTDEMMField::Height))
        return KTDEObject::valueInMM(field);
    return g->valueInMM(field);
}
// In group mode every field, the height included, is written through the base class, although
// valueInMM reads the height from the mask.
void KTDEMaskGroup::setValueInMM(KTDEMMField field, double mm)
{
    KTDEObject *g = graphicForMode();
    if (m_mode == ModeGroup || !g)
        KTDEObject::setValueInMM(field, mm);
    else
        g->setValueInMM(field, mm);
}
bool KTDEMaskGroup::canRotateByMouse(QPointF p) const
{
    if (m_mode == ModeMask && m_mask)
        return m_mask->canRotateByMouse(p);
    return KTDEObject::canRotateByMouse(p);
}
QPointF KTDEMaskGroup::graphicCenterForCurrentMode() const
{
    const KTDEObject *g = graphicForMode();
    return g ? g->geometry().center() : QPointF();
}

// Brings the group's stored rectangle up to date after a member or the mode has changed. Outside
// group mode a mask at 0, 0 sized 50 by 50 and a picture at 20, 20 sized 80 by 40 give 0, 0 sized
// 100 by 60. Without a mask the picture's bounds are used, but in group mode the rectangle is left
// alone.
void KTDEMaskGroup::prv_updateBounds()
{
    if (!m_mask) {
        if (m_image && m_mode != ModeGroup)
            KTDEObject::setBounds(m_image->bounds());
        return;
    }
    QRectF r = m_mask->bounds();
    if (m_mode != ModeGroup && m_image)
        r = r.united(m_image->bounds());
    // The base version is needed here, as the override would resize the members in group mode.
    KTDEItemUndo::withoutUndo(*this, [&] { KTDEObject::setBounds(r); });
}
