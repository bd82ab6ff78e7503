// The phone slots' layout, and the fax number found by its label among them.

#include "PhoneItem.h"

#include "Platform/Foundation/Bundle.h"

#include <limits>

// Describes ten phone slots to the shared slot code, and finds the fax number by comparing each
// slot's label with the localized fax label.
const KTCMSlotLayout &PhoneItem::slotLayout() const
{
    static const KTCMSlotLayout layout{10, "id", "phoneDevice", 30, "電話", false};
    return layout;
}

QString PhoneItem::faxLabel()
{
    return vp::localizedString(QStringLiteral("fax"));
}

QString PhoneItem::faxDisplayingString() const
{
    const qint64 i = firstFaxItemIndex();
    // This test must come before the cast below, because the "none" value does not fit an int.
    if (i == std::numeric_limits<qint64>::max())
        return QString(QLatin1String(""));
    const QString v = valueAtIndex(int(i));
    return v.isNull() ? QString(QLatin1String("")) : v;
}

qint64 PhoneItem::firstFaxItemIndex() const
{
    const QString fax = faxLabel();
    // The lowest slot wins: with fax labels in slots 2 and 5 the answer is 2.
    for (int i = 0; i < slotLayout().slotCount; ++i)
        if (labelAtIndex(i) == fax)
            return i;
    return std::numeric_limits<qint64>::max();
}

void PhoneItem::addFaxItem(const QString &value)
{
    setPhoneDevice(value, faxLabel());
}

