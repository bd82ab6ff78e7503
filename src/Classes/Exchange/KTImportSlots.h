// Imported values go into a location's slots: the first slot without a value
// takes the value and its label (a new contact's slots carry default labels
// only), a value already there with the same label is not added again, and
// a full location takes no more.
#pragma once

#include <QString>

namespace vp {
class ManagedObject;
}

namespace KTImportSlots {

// For the phone, e-mail, URL and messaging slot objects; false when the
// value was not added (a duplicate, a full location or another object).
bool add(vp::ManagedObject *slotObject, const QString &value, const QString &label);

} // namespace KTImportSlots
