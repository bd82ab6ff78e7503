// The hand-written class of an abstract parent entity; the generated bases of
// its sub-entities derive from it.
#pragma once

#include "SettingBase.h"

class Setting : public SettingBase {
public:
    bool isGrouped() const { return groupingValue() != 0; }
};
