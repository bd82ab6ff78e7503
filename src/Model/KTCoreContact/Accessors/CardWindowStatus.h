// The saved layout of the card panel.
#pragma once

#include "CardWindowStatusBase.h"

class CardWindowStatus : public CardWindowStatusBase {
public:
    // Attributes without generated accessors (from model versions 17 and 18).
    qint64 displayType() const;
    void setDisplayType(qint64 type);
    bool isCardViewCollapsed() const;
    void setIsCardViewCollapsed(bool collapsed);
    bool isGroupViewCollapsed() const;
    void setIsGroupViewCollapsed(bool collapsed);
};
