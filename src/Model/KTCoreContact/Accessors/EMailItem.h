// One location's EMail slots of a contact.
#pragma once

#include "KTCMSlotItem.h"
#include "EMailItemBase.h"

class EMailItem : public KTCMSlotItem<EMailItemBase> {
public:
    const KTCMSlotLayout &slotLayout() const override;
    // Adds the pair into the first free slot; false when it is there already or no slot is free.
    bool setEMail(const QString &value, const QString &label) { return addValueWithLabel(value, label); }
    QString searchEMailAddress(const QString &value) const { return searchValue(value); }
};
