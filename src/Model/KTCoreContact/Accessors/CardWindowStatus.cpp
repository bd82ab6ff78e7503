// Each setting is one stored attribute read and written by key.

#include "CardWindowStatus.h"

qint64 CardWindowStatus::displayType() const
{
    return primitiveValueForKey(QStringLiteral("displayType")).toLongLong();
}

void CardWindowStatus::setDisplayType(qint64 type)
{
    setValueForKey(type, QStringLiteral("displayType"));
}

bool CardWindowStatus::isCardViewCollapsed() const
{
    return primitiveValueForKey(QStringLiteral("isCardViewCollapsed")).toBool();
}

void CardWindowStatus::setIsCardViewCollapsed(bool collapsed)
{
    setValueForKey(collapsed, QStringLiteral("isCardViewCollapsed"));
}

bool CardWindowStatus::isGroupViewCollapsed() const
{
    return primitiveValueForKey(QStringLiteral("isGroupViewCollapsed")).toBool();
}

void CardWindowStatus::setIsGroupViewCollapsed(bool collapsed)
{
    setValueForKey(collapsed, QStringLiteral("isGroupViewCollapsed"));
}
