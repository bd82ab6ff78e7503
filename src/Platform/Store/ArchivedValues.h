// Binary attributes of a managed object that hold a keyed archive: decoded
// with the classes the model allows for the attribute (plus the property-list
// classes), and archived when set.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>
#include <QVariant>

namespace vp {

class ManagedObject;

class ArchivedValues {
public:
    ArchivedValues() = delete;

    // The decoded value of the binary attribute key (invalid when unset); an
    // error when key is no binary attribute or its data does not decode.
    static Result<QVariant> valueForKey(const ManagedObject &object, const QString &key);
    // Archives value and stores it in the binary attribute key (an invalid
    // value clears it).
    static bool setValueForKey(ManagedObject &object, const QVariant &value, const QString &key,
                               Error *error = nullptr);
};

} // namespace vp
