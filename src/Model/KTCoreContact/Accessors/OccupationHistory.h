// A former job of a contact (element of its ordered occupation history).
#pragma once

#include "_OccupationHistory.h"

class OccupationHistory : public _OccupationHistory {
public:
    QDateTime finalUpdate() const;
    void setFinalUpdate(const QDateTime &date);
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;
};
