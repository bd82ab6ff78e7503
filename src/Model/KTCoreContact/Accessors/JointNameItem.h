// The twenty joint-name slots of one contact: names addressed together with
// the contact, with readings, honorifics, relations, birth dates and print flags.
#pragma once

#include "ItemObject.h"
#include "KTCMSlotItem.h"
#include "JointNameItemBase.h"

#include <optional>

class JointNameItem : public JointNameItemBase, public ItemObject {
public:
    static constexpr int SlotCount = 20;

    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;
    void awakeFromInsert() override;

    // Birth dates by slot number 1-20.
    QDateTime dateOfBirthAtIndex(int slot) const;
    void setDateOfBirthAtIndexValue(int slot, const QDateTime &date);
    static QString dateOfBirthDataNameAtIndex(int slot);
    static QString dateOfBirthNameAtIndexPreV22(int slot);
    std::optional<int> ageAtIndex(int slot) const;

    void addEventsObject(EventItem *event);
    void removeEventsObject(EventItem *event);

    // Adds into the first free slot; false when all twenty are occupied.
    bool setJointNameHonPrintFlagBirthDay(const QString &name, const QString &hon, bool printFlag,
                                          const QString &birthDay);
    bool setJointNameRelationString(const QString &name, const QString &relation);
    QDateTime searchJointNameHonorificNameToFind(const QString &name, const QString &hon) const;
    void setJointNamePrintMarkFlag(int index, bool flag);
    bool isToPrintAtIndex(int index) const;

    int itemCount() const override { return SlotCount; }
    QString itemString(int index) const override;
    QString itemStringWithSuffix(int index, bool withSuffix) const override;

    QString flattendJointName() const;
    QStringList allJointName() const;
    QString displayingString() const;
    QStringList jointNameForPrintIsPrintHonorificName(int limit, bool withHonorific) const;
    int numberOfValidItems(bool *hasGap = nullptr) const;
    QList<int> effectiveJointNameIndexs() const;

    KTCMMultiValue getMultiValue() const;
    KTCMMultiValue getMultiValueHon() const;
    KTCMMultiValue getMultiValueBir() const;
    KTCMMultiValue getMultiValueNamePronunciation() const;
    void setMultiValue(const KTCMMultiValue &mv);
    void setMultiValueHon(const KTCMMultiValue &mv);
    void setMultiValueBir(const KTCMMultiValue &mv);

    QString checkLength();
    int compare(const JointNameItem *other) const;
    int localizedCompare(const JointNameItem *other) const;
    // "name%d", "namePronunciation%d", "honorificName%d", "isToPrint%d", "dateOfBirth%d", "dateOfBirthData%d".
    static const QStringList &propNameCacheForIndex(int slot);

private:
    QString text(const char *field, int slot) const;
    bool isValidSlot(int slot) const;
    void stamp();
};
