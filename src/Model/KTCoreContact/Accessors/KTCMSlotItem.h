// The shared behaviour of the slot classes (phones, e-mail addresses, URLs,
// messaging and social accounts): numbered (value, label) slotCount of one
// location of one contact, with first-free-slot insertion, search, the
// multi-value form, the length check, display texts and stamping of the
// owning contact.
#pragma once

#include "ItemObject.h"

#include "Platform/Store/ManagedObject.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// A list of (value, label) pairs, the exchange form of the importers,
// exporters and the Contacts sync.
struct KTCMMultiValue {
    QList<QPair<QVariant, QString>> entries;
    int count() const { return int(entries.size()); }
    QVariant valueAtIndex(int i) const { return entries.value(i).first; }
    QString labelAtIndex(int i) const { return entries.value(i).second; }
    void addValueWithLabel(const QVariant &value, const QString &label) { entries.append({value, label}); }
};

// The label of an entry without one.
QString KTCMOtherLabel();

struct KTCMSlotLayout {
    int slotCount;
    const char *valueKey;   // "id" -> id1...
    const char *labelKey;   // "phoneDevice" -> phoneDevice1...
    int valueLimit;
    const char *reportName; // "電話"
    bool countLabels;       // numberOfNonBlankField counts the labels (URLItem)
};

namespace KTCMSlot {
QString valueKey(const KTCMSlotLayout &s, int slot);
QString labelKey(const KTCMSlotLayout &s, int slot);
void stampOwners(vp::ManagedObject *o);
bool addValue(vp::ManagedObject *o, const KTCMSlotLayout &s, const QString &value, const QString &label);
QString search(const vp::ManagedObject *o, const KTCMSlotLayout &s, const QString &value, bool *found = nullptr);
void setMultiValue(vp::ManagedObject *o, const KTCMSlotLayout &s, const KTCMMultiValue &mv);
KTCMMultiValue getMultiValue(const vp::ManagedObject *o, const KTCMSlotLayout &s);
QString checkLength(vp::ManagedObject *o, const KTCMSlotLayout &s);
bool isAllBlank(const vp::ManagedObject *o, const KTCMSlotLayout &s);
int numberOfNonBlankField(const vp::ManagedObject *o, const KTCMSlotLayout &s);
QString itemString(const vp::ManagedObject *o, const KTCMSlotLayout &s, int index, bool suffixForm, bool withSuffix);
} // namespace KTCMSlot

template <typename Base>
class KTCMSlotItem : public Base, public ItemObject {
public:
    virtual const KTCMSlotLayout &slotLayout() const = 0;

    bool setValueForKey(const QVariant &value, const QString &key) override
    {
        const bool ok = Base::setValueForKey(value, key);
        if (ok)
            KTCMSlot::stampOwners(this);
        return ok;
    }
    bool addValueWithLabel(const QString &value, const QString &label)
    {
        return KTCMSlot::addValue(this, slotLayout(), value, label);
    }
    // The label of the first slot holding value, or a null text.
    QString searchValue(const QString &value) const { return KTCMSlot::search(this, slotLayout(), value); }
    void setMultiValue(const KTCMMultiValue &mv) { KTCMSlot::setMultiValue(this, slotLayout(), mv); }
    KTCMMultiValue getMultiValue() const { return KTCMSlot::getMultiValue(this, slotLayout()); }
    QString checkLength() { return KTCMSlot::checkLength(this, slotLayout()); }
    bool isAllBlank() const { return KTCMSlot::isAllBlank(this, slotLayout()); }
    int numberOfNonBlankField() const { return KTCMSlot::numberOfNonBlankField(this, slotLayout()); }
    QStringList labelfieldNames() const
    {
        QStringList out;
        for (int i = 1; i <= slotLayout().slotCount; ++i)
            out << (slotLayout().countLabels ? KTCMSlot::labelKey(slotLayout(), i) : KTCMSlot::valueKey(slotLayout(), i));
        return out;
    }
    QString valueAtIndex(int index) const
    {
        if (index < 0 || index >= slotLayout().slotCount)
            return {};
        return this->primitiveValueForKey(KTCMSlot::valueKey(slotLayout(), index + 1)).toString();
    }
    QString labelAtIndex(int index) const
    {
        if (index < 0 || index >= slotLayout().slotCount)
            return {};
        return this->primitiveValueForKey(KTCMSlot::labelKey(slotLayout(), index + 1)).toString();
    }
    void setValueLabelAtIndex(const QString &value, const QString &label, int index)
    {
        if (index < 0 || index >= slotLayout().slotCount)
            return;
        setValueForKey(value.isNull() ? QVariant() : QVariant(value), KTCMSlot::valueKey(slotLayout(), index + 1));
        setValueForKey(label.isNull() ? QVariant() : QVariant(label), KTCMSlot::labelKey(slotLayout(), index + 1));
    }

    int itemCount() const override { return slotLayout().slotCount; }
    QString itemString(int index) const override { return KTCMSlot::itemString(this, slotLayout(), index, false, false); }
    QString itemStringWithSuffix(int index, bool withSuffix) const override
    {
        return KTCMSlot::itemString(this, slotLayout(), index, true, withSuffix);
    }
    QStringList idKeys() const override
    {
        QStringList out;
        for (int i = 1; i <= slotLayout().slotCount; ++i)
            out << KTCMSlot::valueKey(slotLayout(), i);
        return out;
    }
};
