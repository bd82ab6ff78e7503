// What the section settings of the four list views share.
#pragma once

#include "AbstractSectionSettingBase.h"

class AbstractSectionSetting : public AbstractSectionSettingBase {
public:
    // A new section setting starts ungrouped.
    void awakeFromInsert() override
    {
        setPrimitiveValueForKey(qint64(0), QStringLiteral("grouping"));
        setPrimitiveValueForKey(false, QStringLiteral("groupByOfficeName"));
    }
};
