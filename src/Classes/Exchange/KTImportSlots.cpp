/*
 * Offers a value to the slot object whose dynamic type matches, through one template that needs
 * only slotLayout, valueAtIndex, labelAtIndex and setValueLabelAtIndex of it.
 */
#include "KTImportSlots.h"

#include "EMailItem.h"
#include "InstantMessageItem.h"
#include "PhoneItem.h"
#include "URLItem.h"

namespace {

template <typename Slots>
bool addTo(Slots *o, const QString &value, const QString &label)
{
    const int count = o->slotLayout().slotCount;
    for (int i = 0; i < count; ++i)
        if (o->valueAtIndex(i) == value && o->labelAtIndex(i) == label)
            return false;
    // The duplicate search above has to cover every slot first, since an empty slot may come
    // before the one that already holds the pair.
    for (int i = 0; i < count; ++i)
        if (o->valueAtIndex(i).isEmpty()) {
            o->setValueLabelAtIndex(value, label, i);
            return true;
        }
    return false;
}

} // namespace

bool KTImportSlots::add(vp::ManagedObject *slotObject, const QString &value, const QString &label)
{
    if (value.isEmpty())
        return false;
    // A null slotObject fails each cast and ends in false.
    if (auto *p = dynamic_cast<PhoneItem *>(slotObject))
        return addTo(p, value, label);
    if (auto *e = dynamic_cast<EMailItem *>(slotObject))
        return addTo(e, value, label);
    if (auto *u = dynamic_cast<URLItem *>(slotObject))
        return addTo(u, value, label);
    if (auto *m = dynamic_cast<InstantMessageItem *>(slotObject))
        return addTo(m, value, label);
    return false;
}
