// One location's URL slots of a contact.
#pragma once

#include "KTCMSlotItem.h"
#include "URLItemBase.h"

class URLItem : public KTCMSlotItem<URLItemBase> {
public:
    const KTCMSlotLayout &slotLayout() const override;
    // Adds the pair into the first free slot; false when it is there already or no slot is free.
    bool setUrl(const QString &value, const QString &label) { return addValueWithLabel(value, label); }
    QString searchUrl(const QString &value) const { return searchValue(value); }
};
