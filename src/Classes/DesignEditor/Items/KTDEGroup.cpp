// The group item.
#include "Classes/DesignEditor/Items/KTDEGroup.h"

#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/UndoManager.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

// Carries moves, turns and resizes of the group's frame over to its members, which lie in sheet
// coordinates and do not follow by themselves. setGroupItems takes in a new list of members and
// derives the frame, minimum size, turn step and class names from it. Turns and resizes change the
// frame through KTDEObject first and then walk the members by what the frame really did, recursing
// through nested groups. Saving writes the members' property lists and class names as two parallel
// lists, which loading pairs by index.
KTDE_REGISTER_ITEM(KTDEGroup)

KTDEGroup::KTDEGroup()
{
    state().setLockable(true);
    m_minSize = KTDEObject::minSize();
    setFixedRatio(true);
    // Printing and the contact reach every member; a turn step of none
    // takes the members' largest.
    state().addPassOnHook([this](KTDEPassedState what, std::optional<double> unit) {
        for (const KTDEObjectRef &c : m_groupItems) {
            if (what == KTDEPassedState::Printing)
                c->state().setPrinting(state().isPrinting());
            else if (what == KTDEPassedState::Contact)
                c->state().setContactXMLItem(state().contactXMLItem());
        }
        if (what == KTDEPassedState::RotationUnit && !unit)
            prepareRotationUnit();
    });
}

std::shared_ptr<KTDEObject> KTDEGroup::copy() const
{
    auto c = KTDEObject::copy();
    auto &g = static_cast<KTDEGroup &>(*c);
    // The copy owns copies of the children (through their property lists,
    // which keep every setting, angles included), never the originals.
    QList<KTDEObjectRef> children;
    for (const KTDEObjectRef &child : m_groupItems) {
        KTDEObjectRef twin = KTDEObjectPlist::itemFromPropertyList(child->propertyListRepresentation());
        // A member that cannot be rebuilt from its property list falls back to its own copy, so
        // none is lost.
        children << (twin ? twin : child->copy());
    }
    g.setGroupItems(children);
    // setGroupItems has just set the frame to the union of the members' outer boxes, which for a
    // turned group is not its own frame, so that is put back.
    g.setBounds(bounds());
    return c;
}

void KTDEGroup::setGroupItems(const QList<KTDEObjectRef> &items)
{
    // Equal means the same references in the same order. An empty list goes through even when the
    // group is already empty, so that frame and minimum size are reset.
    if (items == m_groupItems && !items.isEmpty())
        return;
    m_groupItems = items;
    // Comes before prepareMinSize, which reads the new bounds.
    prepareGroupBounds();
    prepareMinSize();
    prepareRotationUnit();
    prepareGroupItemsClass();
}

void KTDEGroup::setDocument(KTDEDocument *d)
{
    KTDEObject::setDocument(d);
    setDocumentForGroupItems(d);
}

void KTDEGroup::setDocumentForGroupItems(KTDEDocument *d)
{
    for (const KTDEObjectRef &c : m_groupItems)
        c->setDocument(d);
}

void KTDEGroup::prepareGroupItemsClass()
{
    m_groupItemClasses.clear();
    for (const KTDEObjectRef &c : m_groupItems)
        m_groupItemClasses << c->className();
}

void KTDEGroup::prepareGroupBounds()
{
    QRectF u;
    bool first = true;
    for (const KTDEObjectRef &c : m_groupItems) {
        const QRectF ob = c->outerBounds();
        u = first ? ob : u.united(ob);
        first = false;
    }
    setBounds(first ? QRectF() : u);
}

// Members scale in proportion to the group, so each lets the group shrink by its own spare width
// times the ratio of the widths, and the smallest result decides. In a group 200 wide, a member 50
// wide with a minimum of 10 has ratio 4 and slack 4 * 40 = 160; the group may go down to 40, where
// the member is 10 wide.
void KTDEGroup::prepareMinSize()
{
    const QRectF G = bounds();
    double wSlack = std::numeric_limits<double>::infinity();
    double hSlack = std::numeric_limits<double>::infinity();
    bool counted = false;
    for (qsizetype i = m_groupItems.size() - 1; i >= 0; --i) {
        const KTDEObject &c = *m_groupItems[i];
        const QRectF b = c.bounds();
        const QSizeF m = c.minSize();
        const double rw = b.width() != 0 ? G.width() / b.width() : 0;
        const double rh = b.height() != 0 ? G.height() / b.height() : 0;
        wSlack = std::min(wSlack, rw * (b.width() - m.width()));
        const auto *bez = dynamic_cast<const KTDEBezierPath *>(&c);
        // A straight line can lie flat with no height, so it limits the width only. If the group
        // holds nothing else, the base minimum height applies.
        if (dynamic_cast<const KTDELine *>(&c) || (bez && bez->isLineSegment()))
            continue;
        hSlack = std::min(hSlack, rh * (b.height() - m.height()));
        counted = true;
    }
    const QSizeF base = KTDEObject::minSize();
    // The small addition keeps the limit just above the computed one, so rounding does not push a
    // member below its own minimum.
    m_minSize.setWidth(m_groupItems.isEmpty() ? base.width() : G.width() - wSlack + 0.00001);
    m_minSize.setHeight(counted ? G.height() - hSlack + 0.00001 : base.height());
}

void KTDEGroup::prepareRotationUnit()
{
    double u = 0;
    for (const KTDEObjectRef &c : m_groupItems)
        u = std::max(u, c->state().rotationUnit());
    state().setRotationUnit(u);
}

bool KTDEGroup::hitTest(QPointF point, bool selected) const
{
    // The group's own handles and overlays are asked first; after that only members count, so a
    // gap between them is no hit.
    if (handles().hitTestOverLays(point, selected))
        return true;
    for (qsizetype i = m_groupItems.size() - 1; i >= 0; --i)
        if (m_groupItems[i]->hitTest(point, selected))
            return true;
    return false;
}

bool KTDEGroup::intersectsRect(const QRectF &rect) const
{
    if (KTDEObject::intersectsRect(rect))
        return true;
    for (const KTDEObjectRef &c : m_groupItems)
        if (c->intersectsRect(rect))
            return true;
    return false;
}

void KTDEGroup::moveBy(QPointF d, bool byKeyboard)
{
    if ((byKeyboard || !state().isPrinting()) && !capabilities().movable)
        return;
    KTDEObject::moveBy(d);
    for (qsizetype i = m_groupItems.size() - 1; i >= 0; --i) {
        KTDEObject &c = *m_groupItems[i];
        // Members move with the group even when they would refuse alone.
        const bool wasPrinting = c.state().isPrinting();
        if (!wasPrinting)
            c.state().setPrinting(true);
        // byKeyboard stays false here: with true, a nested group would test movable in spite of
        // the printing flag and stay behind.
        c.moveBy(d);
        if (!wasPrinting)
            c.state().setPrinting(false);
    }
}

void KTDEGroup::manipulateBounds(bool on)
{
    for (qsizetype i = m_groupItems.size() - 1; i >= 0; --i)
        m_groupItems[i]->manipulateBounds(on);
    KTDEObject::manipulateBounds(on);
}

// Turns the member about its own centre, then carries that centre round C. delta is the old angle
// minus the new one, so a group going from 0 to 90 passes -90: a member at 30 ends at 120, and one
// centred 10 to the right of C moves by (-10, -10) to lie 10 above it.
void KTDEGroup::rotationAndSetBoundsAngleForGraphic(KTDEObject &child, double delta, QPointF C)
{
    vp::UndoManager *um = child.link().undoManager();
    // Covers both the turn and the move, so the member leaves no undo steps of its own. Members of
    // nested groups pass through here again, so every disable needs its matching enable.
    if (um)
        um->disableUndoRegistration();
    child.setBoundsRotation(child.angle() - delta);
    const QPointF d = child.geometry().center() - C;
    const double t = delta * 0.017453292519943295;
    const bool wasPrinting = child.state().isPrinting();
    if (!wasPrinting)
        child.state().setPrinting(true);
    child.moveBy(QPointF(std::cos(t) * d.x() - std::sin(t) * d.y() - d.x(),
                         std::cos(t) * d.y() + std::sin(t) * d.x() - d.y()));
    if (!wasPrinting)
        child.state().setPrinting(false);
    if (um)
        um->enableUndoRegistration();
}

void KTDEGroup::setBoundsRotation(double v)
{
    const double a0 = angle();
    const QPointF C = geometry().center();
    KTDEObject::setBoundsRotation(v);
    // If the base left the angle as it was, the members must stay too, or they would turn out of
    // the frame.
    if (angle() == a0)
        return;
    // With a turn step the angle reached can differ from the one asked for, and the members have
    // to follow the one reached.
    if (state().rotationUnit() != 0)
        v = angle();
    const double delta = a0 - v;
    for (qsizetype i = m_groupItems.size() - 1; i >= 0; --i)
        rotationAndSetBoundsAngleForGraphic(*m_groupItems[i], delta, C);
}

void KTDEGroup::drawInView(QPainter &p, KTDEDesignViewInterface *view, bool selected)
{
    KTDEObject::drawInView(p, view, selected);
    for (qsizetype i = m_groupItems.size() - 1; i >= 0; --i)
        m_groupItems[i]->drawInView(p, view, selected);
}

void KTDEGroup::drawInViewWithoutAutoItem(QPainter &p, KTDEDesignViewInterface *view, bool selected)
{
    static const QSet<QString> automatic = {QStringLiteral("KTDESubitem"), QStringLiteral("KTDEAutoPostalCode"),
                                            QStringLiteral("KTDEAutoAddress"), QStringLiteral("KTDEAutoName"),
                                            QStringLiteral("KTDEAutoCustomerBarcode")};
    // The base is called directly because the group's own drawInView would draw the members
    // unfiltered.
    KTDEObject::drawInView(p, view, selected);
    for (qsizetype i = m_groupItems.size() - 1; i >= 0; --i) {
        KTDEObject &c = *m_groupItems[i];
        // Nested groups are tested first: their own class name is not in the set, so drawInView
        // would bring their automatic members back.
        if (auto *g = dynamic_cast<KTDEGroup *>(&c))
            g->drawInViewWithoutAutoItem(p, view, selected);
        else if (!automatic.contains(c.className()))
            c.drawInView(p, view, selected);
    }
}

// Maps each member from the old frame O to the new frame N. With O 100 wide and N 200 wide, both
// starting at 0, a member at x 10 with width 20 goes to x 20 with width 40. Along an axis where O
// has no extent the factor is 1, so sizes there stay.
void KTDEGroup::resizeGroupItemByMovingKnobWithOriginalBounds(const QRectF &O, const QRectF &N)
{
    for (qsizetype i = m_groupItems.size() - 1; i >= 0; --i) {
        KTDEObject &c = *m_groupItems[i];
        const QRectF b = c.bounds();
        const double fx = O.width() != 0 ? N.width() / O.width() : 1;
        const double fy = O.height() != 0 ? N.height() / O.height() : 1;
        const QRectF nb((b.x() - O.x()) * fx + N.x(), (b.y() - O.y()) * fy + N.y(), b.width() * fx, b.height() * fy);
        if (auto *bez = dynamic_cast<KTDEBezierPath *>(&c)) {
            const QPointF oldCenter = b.center();
            const double sx = b.width() > 0 ? nb.width() / b.width() : 1;
            const double sy = b.height() > 0 ? nb.height() / b.height() : 1;
            bez->setBounds(nb);
            bez->points().setPoints(bez->points().scaleControlPointsBy(sx, sy, oldCenter));
        } else {
            c.setBounds(nb);
            // setBounds changes only the nested group's frame, so its members are mapped from the
            // old frame b to nb in turn.
            if (auto *g = dynamic_cast<KTDEGroup *>(&c))
                g->resizeGroupItemByMovingKnobWithOriginalBounds(b, nb);
        }
    }
}

qint64 KTDEGroup::resizeByMovingKnob(qint64 knob, QPointF point, bool fixedRatio)
{
    const QRectF before = bounds();
    const qint64 k = KTDEObject::resizeByMovingKnob(knob, point, fixedRatio);
    resizeGroupItemByMovingKnobWithOriginalBounds(before, bounds());
    return k;
}

void KTDEGroup::setValueInMM(KTDEMMField field, double mm)
{
    const bool width = field == KTDEMMField::Width;
    if (!width && field != KTDEMMField::Height) {
        KTDEObject::setValueInMM(field, mm);
        return;
    }
    if (!capabilities().resizable || !std::isfinite(mm))
        return;
    const QRectF B = bounds(), OB = outerBounds();
    const QSizeF mx = KTDEObject::maxSize();
    const QSizeF s = width ? KTDEUtil::canResizeWithWidthMMValue(mm, m_minSize, mx, B)
                           : KTDEUtil::canResizeWithHeightMMValue(mm, m_minSize, mx, B);
    setBounds(QRectF(B.topLeft(), s));
    // Resizing a turned group moves its centre and thereby its outer box; this shift puts the
    // box's top left back. At 90 degrees, bounds (0, 0, 100, 40) have their outer corner at (30,
    // -30); widened to 200 it lands at (80, -80), so the bounds move by (-50, 50). The members are
    // mapped afterwards because the shift is part of the new frame.
    setBounds(bounds().translated(-(outerBounds().topLeft() - OB.topLeft())));
    resizeGroupItemByMovingKnobWithOriginalBounds(B, bounds());
}

QVariantMap KTDEGroup::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    QVariantList children;
    for (const KTDEObjectRef &c : m_groupItems)
        children << c->propertyListRepresentation();
    d.insert(QStringLiteral("GroupItemsProperty"), children);
    d.insert(QStringLiteral("GroupItemsClass"), m_groupItemClasses);
    return d;
}

bool KTDEGroup::validatePropertyList(const QVariantMap &p, vp::Error *error, int depth) const
{
    if (!KTDEObject::validatePropertyList(p, error))
        return false;
    const QVariantList props = p.value(QStringLiteral("GroupItemsProperty")).toList();
    const QVariantList classes = p.value(QStringLiteral("GroupItemsClass")).toList();
    // Count and nesting limits are tested before any child is created, so an oversized list costs
    // no further work.
    if (props.size() > KTDEObjectPlist::kMaxChildren || classes.size() > KTDEObjectPlist::kMaxChildren)
        return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("GroupItemsProperty")));
    if (depth >= KTDEObjectPlist::kMaxNesting)
        return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("GroupItemsProperty")));
    if (props.size() != classes.size())
        return true; // loads without children
    for (qsizetype i = 0; i < props.size(); ++i) {
        const QString cls = classes[i].toString();
        // A temporary item of the child's class runs the checks of its own kind; a nested group
        // recurses this way with depth + 1. An unknown class fails here, while loading merely
        // skips it.
        auto child = KTDEItemRegistry::createWithClassName(cls);
        if (!child)
            return vp::setError(error, vp::Error(QString::fromLatin1(vp::KTErrorDomain), 4864,
                                                 QStringLiteral("未知のデザインアイテムの種類です（%1）。").arg(cls)));
        if (!child->validatePropertyList(props[i].toMap(), error, depth + 1))
            return false;
    }
    return true;
}

void KTDEGroup::loadPropertyListRepresentation(const QVariantMap &p)
{
    const QVariantList props = p.value(QStringLiteral("GroupItemsProperty")).toList();
    const QVariantList classes = p.value(QStringLiteral("GroupItemsClass")).toList();
    // Lists that are empty, too long or of unequal length leave the present members in place.
    if (!props.isEmpty() && props.size() == classes.size() && props.size() <= KTDEObjectPlist::kMaxChildren) {
        QList<KTDEObjectRef> children;
        for (qsizetype i = 0; i < props.size(); ++i) {
            // Unknown kinds are skipped; the rest of the group still loads.
            auto child = KTDEItemRegistry::createWithClassName(classes[i].toString());
            if (!child)
                continue;
            child->loadPropertyListRepresentation(props[i].toMap());
            children << child;
        }
        setGroupItems(children);
    }
    // Comes after the members so that what it sets stands; the other way round, setGroupItems
    // would replace the bounds with the union of the members' boxes.
    KTDEObject::loadPropertyListRepresentation(p);
}

bool KTDEGroup::hasClassObjectWithSet(const QSet<QString> &names) const
{
    for (const KTDEObjectRef &c : m_groupItems) {
        if (names.contains(c->className()))
            return true;
        if (auto *g = dynamic_cast<const KTDEGroup *>(c.get()); g && g->hasClassObjectWithSet(names))
            return true;
    }
    return false;
}

bool KTDEGroup::hasKTDEAutoItem() const
{
    // These five names are also listed in drawInViewWithoutAutoItem; the two lists have to agree,
    // or a group reports an item that is drawn as fixed.
    return hasClassObjectWithSet({QStringLiteral("KTDESubitem"), QStringLiteral("KTDEAutoPostalCode"),
                                  QStringLiteral("KTDEAutoAddress"), QStringLiteral("KTDEAutoName"),
                                  QStringLiteral("KTDEAutoCustomerBarcode")});
}

bool KTDEGroup::hasKTDEAddressItem() const
{
    return hasClassObjectWithSet({QStringLiteral("KTDEAutoPostalCode"), QStringLiteral("KTDEAutoAddress"),
                                  QStringLiteral("KTDEAutoName"), QStringLiteral("KTDEAutoCustomerBarcode")});
}

bool KTDEGroup::drawsTheSameForEveryAddressee() const
{
    // A null member counts as varying, and an empty group as the same for everyone.
    return std::all_of(m_groupItems.cbegin(), m_groupItems.cend(),
                       [](const KTDEObjectRef &item) { return item && item->drawsTheSameForEveryAddressee(); });
}
