// A former job of a contact (element of its ordered occupation history).
#pragma once

#include "OccupationHistoryBase.h"

class OccupationHistory : public OccupationHistoryBase {
public:
    QDateTime finalUpdate() const;
    void setFinalUpdate(const QDateTime &date);
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;
};
