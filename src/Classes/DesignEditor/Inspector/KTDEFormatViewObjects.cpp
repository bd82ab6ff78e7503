// Several design items as one object with millimetre geometry.
#include "Classes/DesignEditor/Inspector/KTDEFormatViewObjects.h"

#include "Classes/DesignEditor/Items/KTDEGeometry.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/KTDEDocument.h"

#include <algorithm>
#include <cmath>

namespace {
// Two decimals, half away from zero.
double roundedToHundredths(double v)
{
    // Scaling by 100 puts the second decimal in the units place for std::round: 2.678 becomes
    // 267.8, then 268, then 2.68.
    return std::round(v * 100.0) / 100.0;
}
} // namespace

// Every item is compared with the first one, not with its neighbours, so the first item decides:
// 10.00, 10.06 and 9.95 agree, while the same values led by 10.06 do not, since 9.95 is 0.11 away.
// An empty list has no common value, and a single item agrees with itself.
template <typename Get>
std::optional<double> KTDEFormatViewObjects::commonValue(Get get) const
{
    if (m_items.isEmpty())
        return std::nullopt;
    const double first = get(m_items.first());
    const double firstRounded = roundedToHundredths(first);
    for (qsizetype i = 1; i < m_items.size(); ++i)
        if (std::abs(roundedToHundredths(get(m_items.at(i))) - firstRounded) >= 0.1)
            return std::nullopt;
    // The first item's own value goes back unrounded; rounding serves the comparison only.
    return first;
}

std::optional<double> KTDEFormatViewObjects::widthInMM() const
{
    return commonValue([](KTDEObject *o) { return o->valueInMM(KTDEMMField::Width); });
}
std::optional<double> KTDEFormatViewObjects::heightInMM() const
{
    return commonValue([](KTDEObject *o) { return o->valueInMM(KTDEMMField::Height); });
}
std::optional<double> KTDEFormatViewObjects::posXInMM() const
{
    return commonValue([](KTDEObject *o) { return o->valueInMM(KTDEMMField::XPosition); });
}
std::optional<double> KTDEFormatViewObjects::posYInMM() const
{
    return commonValue([](KTDEObject *o) { return o->valueInMM(KTDEMMField::YPosition); });
}
// The comparison knows nothing of full turns: items at 0 and 359.99 degrees count as different.
std::optional<double> KTDEFormatViewObjects::angle() const
{
    return commonValue([](KTDEObject *o) { return o->angle(); });
}

// The item with the lowest index in the document's graphics counts as frontmost. Without a
// document the order of the list stands in for it.
std::optional<double> KTDEFormatViewObjects::angleOfFrontObject() const
{
    if (m_items.isEmpty())
        return std::nullopt;
    QList<KTDEObject *> sorted = m_items;
    if (m_document) {
        const auto &order = m_document->graphics();
        const auto position = [&](KTDEObject *o) {
            for (qsizetype i = 0; i < order.size(); ++i)
                if (order.at(i).get() == o)
                    return i;
            // An item the document does not hold sorts behind all those it does; the stable sort
            // keeps several such items in list order.
            return order.size();
        };
        std::stable_sort(sorted.begin(), sorted.end(), [&](KTDEObject *a, KTDEObject *b) { return position(a) < position(b); });
    }
    // The empty list has already returned, so sorted.first() exists when no item can be rotated.
    const auto rotatable = std::find_if(sorted.begin(), sorted.end(), [](KTDEObject *o) { return o->capabilities().rotatable; });
    return (rotatable != sorted.end() ? *rotatable : sorted.first())->angle();
}

void KTDEFormatViewObjects::setWidthInMM(double mm)
{
    // Each change refreshes the panes, which hand this wrapper its list again:
    // the setters walk a copy.
    const QList<KTDEObject *> items = m_items;
    for (KTDEObject *o : items)
        o->setValueInMM(KTDEMMField::Width, mm);
}
void KTDEFormatViewObjects::setHeightInMM(double mm)
{
    const QList<KTDEObject *> items = m_items;
    for (KTDEObject *o : items)
        o->setValueInMM(KTDEMMField::Height, mm);
}
void KTDEFormatViewObjects::setPosXInMM(double mm)
{
    const QList<KTDEObject *> items = m_items;
    // The test for zero turns -0.0 into 0.0, because the two compare equal; other values pass
    // unchanged.
    for (KTDEObject *o : items)
        o->setValueInMM(KTDEMMField::XPosition, mm == 0 ? 0.0 : mm);
}
void KTDEFormatViewObjects::setPosYInMM(double mm)
{
    const QList<KTDEObject *> items = m_items;
    for (KTDEObject *o : items)
        o->setValueInMM(KTDEMMField::YPosition, mm == 0 ? 0.0 : mm);
}

// The angle is first rounded to tenths: 45.27 becomes 452.7, then 453, then 45.3. The whole change
// runs between startRotating and stopRotating, so the inspectors that skip their refresh during a
// rotation stay quiet.
void KTDEFormatViewObjects::setAngle(double degrees)
{
    const double a = std::round(degrees * 10.0) / 10.0;
    const QList<KTDEObject *> items = m_items;
    // This comes before the loop because it gives the items a shared turn step, which the
    // comparison below reads back through rotationUnit. The fmod makes an entered 360 compare as
    // 0.
    startRotating();
    // An item already at the angle is left alone: a value entered again
    // (the box losing the focus), or one an item's turn step rounds to the
    // angle it has, makes no undo step.
    for (KTDEObject *o : items)
        if (o->angle() != std::fmod(KTDEGeometry::roundAngleWithUnit(a, o->state().rotationUnit()), 360.0))
            o->setBoundsRotation(a == 0 ? 0.0 : a);
    // stopRotating walks m_items, which a refresh may have replaced during the loop. Putting the
    // list back makes sure that the items marked as rotating are the ones unmarked.
    m_items = items;
    stopRotating();
}

bool KTDEFormatViewObjects::widthEditable() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](KTDEObject *o) { return o->capabilities().widthEditable; });
}
bool KTDEFormatViewObjects::heightEditable() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](KTDEObject *o) { return o->capabilities().heightEditable; });
}
bool KTDEFormatViewObjects::isMovable() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](KTDEObject *o) { return o->capabilities().movable; });
}
// Stricter than isMovable, where one movable item is enough: an item that is neither lockable nor
// rotatable refuses the whole list. A lockable item that cannot rotate is tolerated, but at least
// one other item must then be rotatable.
bool KTDEFormatViewObjects::isRotatable() const
{
    if (m_items.isEmpty())
        return false;
    bool any = false;
    for (KTDEObject *o : m_items) {
        if (!o->state().lockable() && !o->capabilities().rotatable)
            return false;
        any = any || o->capabilities().rotatable;
    }
    return any;
}
bool KTDEFormatViewObjects::hasLockedItem() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](KTDEObject *o) { return o->state().isLocked(); });
}
// Searches all graphics of the document, so the answer does not depend on the items held here.
bool KTDEFormatViewObjects::hasSenderItem() const
{
    if (!m_document)
        return false;
    for (const auto &item : m_document->graphics())
        if (item && (item->className() == QLatin1String("KTDESender") ||
                     item->className() == QLatin1String("KTDEAutoSenderPostalCode")))
            return true;
    return false;
}
// The first item answers for the list, since startRotating and stopRotating set the flag on every
// item.
bool KTDEFormatViewObjects::isRotating() const
{
    return !m_items.isEmpty() && m_items.first()->state().isRotating();
}

// The last turn step in the list that is not 0 is given to all items: steps of 0, 15 and 5 leave
// every item with 5. If all are 0, none is changed.
void KTDEFormatViewObjects::startRotating()
{
    double unit = 0;
    for (KTDEObject *o : m_items) {
        o->state().setRotating(true);
        if (o->state().rotationUnit() != 0)
            unit = o->state().rotationUnit();
    }
    // Text areas being edited leave editing before the rotation goes on.
    for (KTDEObject *o : m_items)
        if (o->state().isEditing() && dynamic_cast<KTDETextArea *>(o))
            o->editing().endEditing();
    if (unit != 0)
        for (KTDEObject *o : m_items)
            o->state().setRotationUnit(unit);
}

// Clears the turn step along with the flag, so the shared step lasts no longer than the rotation.
void KTDEFormatViewObjects::stopRotating()
{
    for (KTDEObject *o : m_items) {
        o->state().setRotating(false);
        o->state().setRotationUnit(std::nullopt);
    }
}

QRectF KTDEFormatViewObjects::outerBounds() const
{
    // Uniting with a null rectangle returns the other one, so the origin is not drawn into the
    // result. An empty list gives a null rectangle.
    QRectF r;
    for (KTDEObject *o : m_items)
        r = r.united(o->outerBounds());
    return r;
}

// Angle 0 gives 450 mod 360 = 90, 90 gives 0 and 180 gives 270. Above 450 the remainder is
// negative and one turn is added: 500 gives -50, then 310.
double KTDEFormatViewObjects::sliderValueForAngle(double angle)
{
    const double v = std::fmod(450.0 - angle, 360.0);
    return v < 0 ? v + 360.0 : v;
}

// The upper limit also catches values slightly over a full turn: 359.5 and 360.04 show as 0, while
// 359.4 stays as it is.
double KTDEFormatViewObjects::shownAngle(double a)
{
    return a >= 359.5 && a < 360.05 ? 0.0 : a;
}
