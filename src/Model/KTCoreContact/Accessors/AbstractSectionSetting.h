// What the section settings of the four list views share.
#pragma once

#include "_AbstractSectionSetting.h"

class AbstractSectionSetting : public _AbstractSectionSetting {
public:
    // A new section setting starts ungrouped.
    void awakeFromInsert() override
    {
        setPrimitiveValueForKey(qint64(0), QStringLiteral("grouping"));
        setPrimitiveValueForKey(false, QStringLiteral("groupByOfficeName"));
    }
};
