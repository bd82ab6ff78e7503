// One location's Social slots of a contact.
#pragma once

#include "KTCMSlotItem.h"
#include "SocialItemBase.h"

class SocialItem : public KTCMSlotItem<SocialItemBase> {
public:
    const KTCMSlotLayout &slotLayout() const override;
    // Adds the pair into the first free slot; false when it is there already or no slot is free.
    bool setSocial(const QString &value, const QString &label) { return addValueWithLabel(value, label); }
    QString searchSocialID(const QString &value) const { return searchValue(value); }
};
