// The start and end dates are stored as archived dates and answered as
// dates, also through valueForKey for bindings and sorting.

#include "EventItem.h"

#include "KTCMModelSupport.h"

using namespace KTCMModel;

// Two attribute names go to the shared helper: the archived data attribute and the plain date
// attribute that models up to 10 carry, so one getter serves both kinds of model.
QDateTime EventItem::eventStartDate() const
{
    return archivedDate(this, QStringLiteral("eventStartDateData"), QStringLiteral("eventStartDate"));
}

void EventItem::setEventStartDate(const QDateTime &date)
{
    setArchivedDate(this, date, QStringLiteral("eventStartDateData"), QStringLiteral("eventStartDate"));
}

QDateTime EventItem::eventEndDate() const
{
    return archivedDate(this, QStringLiteral("eventEndDateData"), QStringLiteral("eventEndDate"));
}

void EventItem::setEventEndDate(const QDateTime &date)
{
    setArchivedDate(this, date, QStringLiteral("eventEndDateData"), QStringLiteral("eventEndDate"));
}

QVariant EventItem::valueForKey(const QString &key) const
{
    // The derived answer applies only when the entity has no attribute of this name; where the
    // model stores eventStartDate itself, the base class answers.
    if (entity() && entity()->attributeIndex(key) < 0) {
        if (key == QLatin1String("eventStartDate")) {
            const QDateTime d = eventStartDate();
            // An unset date is answered as a null variant, so a binding sees no value instead of a
            // variant that wraps an invalid QDateTime.
            return d.isValid() ? QVariant(d) : QVariant();
        }
        if (key == QLatin1String("eventEndDate")) {
            const QDateTime d = eventEndDate();
            return d.isValid() ? QVariant(d) : QVariant();
        }
    }
    return EventItemBase::valueForKey(key);
}

bool EventItem::setValueForKey(const QVariant &value, const QString &key)
{
    if (entity() && entity()->attributeIndex(key) < 0) {
        if (key == QLatin1String("eventStartDate")) {
            // A null value or one that is no date converts to an invalid QDateTime, which is
            // handed to the setter; the key still counts as handled.
            setEventStartDate(value.toDateTime());
            return true;
        }
        if (key == QLatin1String("eventEndDate")) {
            setEventEndDate(value.toDateTime());
            return true;
        }
    }
    return EventItemBase::setValueForKey(value, key);
}
