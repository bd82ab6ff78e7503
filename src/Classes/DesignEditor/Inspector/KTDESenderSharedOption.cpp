// Options shared by recipient automatic items and sender blocks.
#include "Classes/DesignEditor/Inspector/KTDESenderSharedOption.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"

namespace KTDESenderSharedOption {

// Reads and writes one option through either of two routes: the accessors of the recipient class,
// or a keyed setting of a KTDESender. The class is matched exactly, so a subclass of either takes
// neither route. The Table methods check the index and then pass the option on to the free
// functions.
qint64 valueFromItem(const Option &option, const KTDEObject *item)
{
    if (KTDEItemKinds::isExactly(item, option.recipientClass))
        return option.read(*item);
    if (KTDEItemKinds::isExactly(item, "KTDESender")) {
        const QVariant v = static_cast<const KTDESender &>(*item).setting(QString::fromLatin1(option.senderKey));
        // A flag becomes exactly 1 or 0, so that it can be compared with the number read from a
        // recipient item.
        if (option.isFlag)
            return v.toBool() ? 1 : 0;
        return v.toLongLong();
    }
    return KTDEInspectorMultipleValues::kMixed;
}

void setValueForItem(const Option &option, KTDEObject *item, qint64 value)
{
    if (KTDEItemKinds::isExactly(item, option.recipientClass)) {
        option.write(*item, value);
    } else if (KTDEItemKinds::isExactly(item, "KTDESender")) {
        // For a flag only 1 is stored as true; 0 and kMixed both become false.
        static_cast<KTDESender &>(*item).setSetting(QString::fromLatin1(option.senderKey),
                                                    option.isFlag ? QVariant(value == 1) : QVariant(value));
    }
}

// Items reading 1 and 1 give 1, while 1 and 0 give kMixed. An item of another class reads kMixed
// itself, so the result cannot tell a foreign item from differing values.
qint64 commonValue(const Option &option, const QList<KTDEObject *> &items)
{
    return KTDEInspectorMultipleValues::commonValue<qint64>(
        items, [&option](KTDEObject *o) { return valueFromItem(option, o); }, KTDEInspectorMultipleValues::kMixed);
}

qint64 Table::valueFromItem(int index, const KTDEObject *item) const
{
    // The range is tested before options[index] is formed, since options is a bare pointer without
    // a length of its own.
    return index >= 0 && index < count ? KTDESenderSharedOption::valueFromItem(options[index], item)
                                       : KTDEInspectorMultipleValues::kMixed;
}

void Table::setValueForItem(int index, KTDEObject *item, qint64 value) const
{
    if (index >= 0 && index < count)
        KTDESenderSharedOption::setValueForItem(options[index], item, value);
}

qint64 Table::commonValue(int index, const QList<KTDEObject *> &items) const
{
    return index >= 0 && index < count ? KTDESenderSharedOption::commonValue(options[index], items)
                                       : KTDEInspectorMultipleValues::kMixed;
}

} // namespace KTDESenderSharedOption
