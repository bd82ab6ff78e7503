/*
 * Derives displayName from name and age, such as "ann (30)", or null without a name; sets a
 * default email on insert and counts fetch awakenings.
 */
#include "Person.h"

QVariant Person::valueForKey(const QString &key) const
{
    if (key == QLatin1String("displayName"))
        return name().isNull() ? QVariant() : QVariant(name() + QStringLiteral(" (") + QString::number(ageValue()) + QLatin1Char(')'));
    return PersonBase::valueForKey(key);
}

void Person::awakeFromInsert()
{
    setPrimitiveEmail(QStringLiteral("nobody@example.invalid"));
}

void Person::awakeFromFetch()
{
    ++fetchAwakenings;
}
