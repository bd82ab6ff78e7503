// One location's Phone slots of a contact.
#pragma once

#include "KTCMSlotItem.h"
#include "PhoneItemBase.h"

class PhoneItem : public KTCMSlotItem<PhoneItemBase> {
public:
    const KTCMSlotLayout &slotLayout() const override;
    // Adds the pair into the first free slot; false when it is there already or no slot is free.
    bool setPhoneDevice(const QString &value, const QString &label) { return addValueWithLabel(value, label); }
    QString searchPhoneID(const QString &value) const { return searchValue(value); }
    // The fax label (string-table key "fax").
    static QString faxLabel();
    QString faxDisplayingString() const;
    // 0-based index of the first fax slot, or the largest qint64 when none.
    qint64 firstFaxItemIndex() const;
    void addFaxItem(const QString &value);
};
