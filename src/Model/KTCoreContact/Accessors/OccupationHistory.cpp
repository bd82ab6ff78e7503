// The final-update date is stored as an archived date and answered as a
// date, also through valueForKey.

#include "OccupationHistory.h"

#include "KTCMModelSupport.h"

using namespace KTCMModel;

// Presents a date kept in archived form under "finalUpdateData" as a QDateTime. The keyed
// overrides answer "finalUpdate" by calling the typed getter and setter, and hand other keys to
// the base class.
QDateTime OccupationHistory::finalUpdate() const
{
    return archivedDate(this, QStringLiteral("finalUpdateData"), QStringLiteral("finalUpdate"));
}

void OccupationHistory::setFinalUpdate(const QDateTime &date)
{
    setArchivedDate(this, date, QStringLiteral("finalUpdateData"), QStringLiteral("finalUpdate"));
}

QVariant OccupationHistory::valueForKey(const QString &key) const
{
    // Taken only when the entity has no attribute of this name; a model that declares one is
    // served by the base class.
    if (key == QLatin1String("finalUpdate") && entity() && entity()->attributeIndex(key) < 0) {
        const QDateTime d = finalUpdate();
        // An invalid date becomes a null variant, so keyed readers see "no value".
        return d.isValid() ? QVariant(d) : QVariant();
    }
    return OccupationHistoryBase::valueForKey(key);
}

bool OccupationHistory::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("finalUpdate") && entity() && entity()->attributeIndex(key) < 0) {
        setFinalUpdate(value.toDateTime());
        return true;
    }
    return OccupationHistoryBase::setValueForKey(value, key);
}
