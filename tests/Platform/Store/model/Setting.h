// The hand-written class of an abstract parent entity; the generated bases of
// its sub-entities derive from it.
#pragma once

#include "_Setting.h"

class Setting : public _Setting {
public:
    bool isGrouped() const { return groupingValue() != 0; }
};
