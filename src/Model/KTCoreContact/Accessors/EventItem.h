// A dated event of a contact or of one of its joint names.
#pragma once

#include "EventItemBase.h"

class EventItem : public EventItemBase {
public:
    // Archived dates (plain date attributes in models up to 10).
    QDateTime eventStartDate() const;
    void setEventStartDate(const QDateTime &date);
    QDateTime eventEndDate() const;
    void setEventEndDate(const QDateTime &date);
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;
};
