// The name-block options that recipient names and sender blocks share: the
// company tab (company-name size, abbreviation and its length threshold,
// department size and arrangement, job-title arrangement) and the joint-name
// tab (lines, joining, sizes, alignment), read and written by exact class.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QList>
#include <QString>

namespace KTDENameOptions {

enum Option {
    CompanyNameSizeType,
    CompanyNameConvertType,
    CompanyNameThreshold,
    DepartmentSizeType,
    DepartmentArrangementType,
    PositionNameArrangementType,
    NameAndJointNameArrangementType,
    JoinNameAndJointNameType,
    JointNameSingleSizeType,
    JointNameJoinSizeType,
    JointNameAlignmentType,
    NameAndJointNameAlignmentOnlyLastNameType,
    OptionCount
};

qint64 valueFromItem(Option option, const KTDEObject *item);
void setValueForItem(Option option, KTDEObject *item, qint64 value);
qint64 commonValue(Option option, const QList<KTDEObject *> &items);
// The "UndoStrings" key a write over several items names its step with;
// empty for the company options and the name arrangement, which name none.
QString undoKey(Option option);

} // namespace KTDENameOptions
