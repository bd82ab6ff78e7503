// Name-block options of recipient names and sender blocks.
#include "Classes/DesignEditor/Inspector/KTDENameOptions.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"
#include "Classes/DesignEditor/Inspector/KTDESenderSharedOption.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"

namespace KTDENameOptions {

namespace {

using Shared = KTDESenderSharedOption::Option;
// The casts are unchecked, so the accessors built on them may only be given items of the class
// named in their table row.
const KTDEAutoName &N(const KTDEObject &o) { return static_cast<const KTDEAutoName &>(o); }
KTDEAutoName &N(KTDEObject &o) { return static_cast<KTDEAutoName &>(o); }

// The setting is a template argument, so each instance has the plain item-and-value signature that
// the table rows take.
template <KTDEAutoName::Setting s>
qint64 readSetting(const KTDEObject &o)
{
    return N(o).setting(s);
}
// Stores the number unchanged; any limit on it has to be applied by the caller, as the threshold
// field does with 0 to 99.
template <KTDEAutoName::Setting s>
void writeSetting(KTDEObject &o, qint64 v)
{
    N(o).setSetting(s, v);
}
// Only 1 turns the flag on. Any other number, such as 2 or -1, is stored as 0.
template <KTDEAutoName::Setting s>
void writeFlag(KTDEObject &o, qint64 v)
{
    N(o).setSetting(s, v == 1 ? 1 : 0);
}

// A recipient name knows four department arrangements; here 3 is "not
// placed" and every other value "placed" (the sender stores 1 and 0).
qint64 readDepartment(const KTDEObject &o)
{
    // A stored 0, 1 or 2 reads as 0, so names with different placed arrangements still show one
    // common value.
    return N(o).setting(KTDEAutoName::DepertmentArrangement) == 3 ? 1 : 0;
}
void writeDepartment(KTDEObject &o, qint64 v)
{
    // Values other than 0 and 1 are ignored. Writing 1 stores 3, and writing 0 stores 0 even if
    // the name held 1 or 2 before.
    if (v == 0 || v == 1)
        N(o).setSetting(KTDEAutoName::DepertmentArrangement, v == 1 ? 3 : 0);
}

using S = KTDEAutoName;
// The rows stand in the order of enum Option: the threshold is enumerator 2 and the third row. The
// last field is true in exactly the rows that write through writeFlag. A missing row would still
// compile, leaving an empty one at the end.
const Shared kOptions[OptionCount] = {
    {"KTDEAutoName", readSetting<S::IsOrganizationSizeSmall>, writeFlag<S::IsOrganizationSizeSmall>,
     "isOrganizationSizeSmall", true},
    {"KTDEAutoName", readSetting<S::IsOrganizationNameConvert>, writeFlag<S::IsOrganizationNameConvert>,
     "isOrganizationNameConvert", true},
    {"KTDEAutoName", readSetting<S::OrganizationNameThreshold>, writeSetting<S::OrganizationNameThreshold>,
     "organizationNameThreshold", false},
    {"KTDEAutoName", readSetting<S::IsDepartmentSizeSmall>, writeFlag<S::IsDepartmentSizeSmall>,
     "isDepartmentSizeSmall", true},
    {"KTDEAutoName", readDepartment, writeDepartment, "depertmentArrangement", false},
    {"KTDEAutoName", readSetting<S::PositionNameArrangement>, writeSetting<S::PositionNameArrangement>,
     "positionNameArrangement", false},
    {"KTDEAutoName", readSetting<S::NameArangement>, writeSetting<S::NameArangement>, "nameArangement", false},
    {"KTDEAutoName", readSetting<S::IsJointNameJoinSingleLine>, writeFlag<S::IsJointNameJoinSingleLine>,
     "isJointNameJoinSingleLine", true},
    {"KTDEAutoName", readSetting<S::JointNameSingleSize>, writeSetting<S::JointNameSingleSize>, "jointNameSingleSize",
     false},
    {"KTDEAutoName", readSetting<S::JointNamejoinSize>, writeSetting<S::JointNamejoinSize>, "jointNamejoinSize", false},
    {"KTDEAutoName", readSetting<S::NameAlignment>, writeSetting<S::NameAlignment>, "nameAlignment", false},
    {"KTDEAutoName", readSetting<S::NameAlignmentOnlyLastName>, writeSetting<S::NameAlignmentOnlyLastName>,
     "nameAlignmentOnlyLastName", false},
};

// The three functions below all go through this table, so a new option needs an enumerator before
// OptionCount and a row at the same position.
const KTDESenderSharedOption::Table kTable{kOptions, OptionCount};

} // namespace

qint64 valueFromItem(Option option, const KTDEObject *item)
{
    return kTable.valueFromItem(option, item);
}

void setValueForItem(Option option, KTDEObject *item, qint64 value)
{
    kTable.setValueForItem(option, item, value);
}

qint64 commonValue(Option option, const QList<KTDEObject *> &items)
{
    return kTable.commonValue(option, items);
}

QString undoKey(Option option)
{
    // The test depends on the enum order. Options 0 to 6 give an empty key, and 7 to 11, from
    // JoinNameAndJointNameType on, give the shared one. Moving an enumerator across that border
    // changes how its undo step is named.
    return option > NameAndJointNameArrangementType && option < OptionCount ? QStringLiteral("Set Property") : QString();
}

} // namespace KTDENameOptions
