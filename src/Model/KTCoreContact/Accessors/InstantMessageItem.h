// One location's InstantMessage slots of a contact.
#pragma once

#include "KTCMSlotItem.h"
#include "InstantMessageItemBase.h"

class InstantMessageItem : public KTCMSlotItem<InstantMessageItemBase> {
public:
    const KTCMSlotLayout &slotLayout() const override;
    // Adds the pair into the first free slot; false when it is there already or no slot is free.
    bool setIM(const QString &value, const QString &label) { return addValueWithLabel(value, label); }
    QString searchIMID(const QString &value) const { return searchValue(value); }
};
