// Rubber-band selection and the selection capability filters.
#include "Classes/DesignEditor/Utils/KTDESelection.h"

#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QPainter>
#include <functional>

// Resetting m_graphics returns it to the unset state, not to an empty set; addGraphic() creates
// the set again when needed.
void KTDESelection::clear()
{
    m_rect = QRectF();
    m_graphics.reset();
}

// Only four zeros mean "no rectangle". A rectangle of zero size at (5, 5) still counts as one.
bool KTDESelection::hasRect() const
{
    return !(m_rect.x() == 0 && m_rect.y() == 0 && m_rect.width() == 0 && m_rect.height() == 0);
}

bool KTDESelection::isRectEquals(const QRectF &r) const
{
    // The fields are compared exactly. QRectF's own operator== is approximate and could treat a
    // very small change as no change.
    return r.x() == m_rect.x() && r.y() == m_rect.y() && r.width() == m_rect.width() && r.height() == m_rect.height();
}

void KTDESelection::addGraphic(KTDEObject *item)
{
    if (!m_graphics)
        m_graphics = QSet<KTDEObject *>();
    // A set keeps one entry per item, so adding the same item again changes nothing.
    m_graphics->insert(item);
}

void KTDESelection::drawSelectionWithScale(QPainter &p, double s) const
{
    if (!hasRect())
        return;
    // The scale divides the pen width below, so zero or a negative value falls back to 1.
    if (s <= 0)
        s = 1;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The width is in unscaled units: at scale 2 the pen is 1 wide, which a painter scaled by 2
    // draws as 2 pixels.
    p.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.3), 2 / s));
    p.setBrush(Qt::NoBrush);
    p.drawRect(m_rect);
    p.restore();
    p.fillRect(m_rect, QColor::fromRgbF(0.8, 0.8, 0.8, 0.35));
}

void KTDESelection::invalidateRectWithView(KTDEDesignViewInterface *view) const
{
    // The outline is centred on the edge, so it reaches outside the rectangle. At scale 0.5 it is
    // 4 units wide with 2 of them outside, which the 3-unit margin covers.
    if (view)
        view->setNeedsDisplayInRect(m_rect.adjusted(-3, -3, 3, 3));
}

void KTDESelection::invalidateGraphicsInRectWithView(KTDEDesignViewInterface *view) const
{
    if (!view)
        return;
    // The collected items are invalidated as well, since the rectangle alone need not cover them.
    view->setNeedsDisplayInRect(m_rect.adjusted(-1, -1, 1, 1));
    if (m_graphics)
        for (KTDEObject *g : *m_graphics)
            view->invalidateGraphic(g);
}

namespace {

// The cast gives null for anything that is not a mask group, so other items are never in picture
// mode.
bool inPictureMode(const KTDEObject *o)
{
    const auto *m = dynamic_cast<const KTDEMaskGroup *>(o);
    return m && m->mode() == KTDEMaskGroup::ModeImage;
}
// This and unlockableNow() exclude each other through isLocked(). A mask group in ModeImage fails
// both, so it can be neither locked nor unlocked from the selection.
bool lockableNow(const KTDEObject *o) { return o->state().lockable() && !o->state().isLocked() && !inPictureMode(o); }
bool unlockableNow(const KTDEObject *o) { return o->state().lockable() && o->state().isLocked() && !inPictureMode(o); }

bool any(const QList<KTDEObject *> &l, const std::function<bool(const KTDEObject *)> &f)
{
    for (const KTDEObject *o : l)
        if (f(o))
            return true;
    return false;
}

// Keeps the order of the input and returns the same pointers; no item is copied and no ownership
// passes.
QList<KTDEObject *> filter(const QList<KTDEObject *> &l, const std::function<bool(const KTDEObject *)> &f)
{
    QList<KTDEObject *> out;
    for (KTDEObject *o : l)
        if (f(o))
            out << o;
    return out;
}

} // namespace

// The has… queries are true as soon as one selected object qualifies, and false for an empty
// selection. With one movable and one fixed object this returns true, while movableObjects() holds
// just the movable one.
bool KTDESelectionHelper::hasMovableObject() const { return any(m_objects, [](auto o) { return o->capabilities().movable; }); }
bool KTDESelectionHelper::hasCopyableObject() const { return any(m_objects, [](auto o) { return o->capabilities().copyable; }); }
bool KTDESelectionHelper::hasDeletableObject() const { return any(m_objects, [](auto o) { return o->capabilities().deletable; }); }
bool KTDESelectionHelper::hasCuttableObject() const { return any(m_objects, [](auto o) { return o->capabilities().cuttable; }); }
bool KTDESelectionHelper::hasRotatableObject() const
{
    return any(m_objects, [](auto o) { return o->capabilities().rotatable; });
}
bool KTDESelectionHelper::hasResizableObject() const { return any(m_objects, [](auto o) { return o->capabilities().resizable; }); }
bool KTDESelectionHelper::hasLockableObject() const { return any(m_objects, lockableNow); }
bool KTDESelectionHelper::hasUnlockableObject() const { return any(m_objects, unlockableNow); }
QList<KTDEObject *> KTDESelectionHelper::copyableObjects() const
{
    return filter(m_objects, [](auto o) { return o->capabilities().copyable; });
}
QList<KTDEObject *> KTDESelectionHelper::movableObjects() const
{
    return filter(m_objects, [](auto o) { return o->capabilities().movable; });
}
QList<KTDEObject *> KTDESelectionHelper::deletableObjects() const
{
    return filter(m_objects, [](auto o) { return o->capabilities().deletable; });
}
QList<KTDEObject *> KTDESelectionHelper::cuttableObjects() const
{
    return filter(m_objects, [](auto o) { return o->capabilities().cuttable; });
}
QList<KTDEObject *> KTDESelectionHelper::rotatableObjects() const
{
    return filter(m_objects, [](auto o) { return o->capabilities().rotatable; });
}
QList<KTDEObject *> KTDESelectionHelper::resizableObjects() const
{
    return filter(m_objects, [](auto o) { return o->capabilities().resizable; });
}
// The lock state is read at the time of the call, so a list fetched before items are locked or
// unlocked does not follow the change.
QList<KTDEObject *> KTDESelectionHelper::lockableObjects() const { return filter(m_objects, lockableNow); }
QList<KTDEObject *> KTDESelectionHelper::unlockableObjects() const { return filter(m_objects, unlockableNow); }
QList<KTDEObject *> KTDESelectionHelper::flipppableObjects() const
{
    return filter(m_objects, [](auto o) { return o->capabilities().flippable; });
}
