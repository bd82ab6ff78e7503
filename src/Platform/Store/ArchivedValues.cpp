// Keyed-archive attributes of managed objects (see ArchivedValues.h).
#include "Platform/Store/ArchivedValues.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/StoreErrors.h"

namespace vp {

Result<QVariant> ArchivedValues::valueForKey(const ManagedObject &object, const QString &key)
{
    // An object without an entity gives null here, just as an unknown key does, so both end in the
    // error below.
    const AttributeDescription *a = object.entity() ? object.entity()->attribute(key) : nullptr;
    if (!a || a->type != AttributeType::Binary)
        return Error(QString::fromLatin1(CocoaErrorDomain), CoderValueNotFoundError,
                     QStringLiteral("%1 is not a binary attribute of %2.")
                         .arg(key, object.entity() ? object.entity()->name() : QString()));
    const QVariant data = object.primitiveValueForKey(key);
    // An unset attribute is a success with an invalid value. Without this return, toByteArray()
    // would turn it into empty bytes and those would be decoded as an archive.
    if (!data.isValid())
        return QVariant();
    // The property-list classes are accepted for every attribute, so the model's allowedClasses
    // need to name only the others.
    QStringList allowed = KeyedUnarchiver::propertyListClasses();
    allowed += a->allowedClasses;
    return KeyedUnarchiver::unarchivedObject(data.toByteArray(), allowed);
}

bool ArchivedValues::setValueForKey(ManagedObject &object, const QVariant &value, const QString &key, Error *error)
{
    const AttributeDescription *a = object.entity() ? object.entity()->attribute(key) : nullptr;
    if (!a || a->type != AttributeType::Binary)
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), CoderValueNotFoundError,
                                     QStringLiteral("%1 is not a binary attribute.").arg(key)));
    // Clearing skips the archiver: the attribute is left without data, which valueForKey tells
    // from an archive by isValid().
    if (!value.isValid())
        return object.setValueForKey(QVariant(), key);
    auto data = KeyedArchiver::archivedData(value);
    // A value that can't be archived returns before the object is touched, so the attribute keeps
    // its earlier data.
    if (!data)
        return setError(error, data.error());
    return object.setValueForKey(QVariant(*data), key);
}

} // namespace vp
