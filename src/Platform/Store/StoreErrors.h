// Error codes of the object store, in the platform's general error domain
// (CocoaErrorDomain) with the platform's numbers.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QFileDevice>
#include <QString>

namespace vp {

namespace StoreError {
enum : long {
    ValidationMissingMandatoryProperty = 1570,
    ValidationRelationshipDeniedDelete = 1600,
    ValidationMultipleErrors = 1560,
    PersistentStoreInvalidType = 134000,
    PersistentStoreTypeMismatch = 134010,
    PersistentStoreIncompatibleSchema = 134020,
    PersistentStoreSave = 134030,
    PersistentStoreIncompleteSave = 134040,
    PersistentStoreOperation = 134070,
    PersistentStoreOpen = 134080,
    PersistentStoreTimeout = 134090,
    PersistentStoreIncompatibleVersionHash = 134100,
    Migration = 134110,
    InvalidModel = 134140, // the model description itself is faulty
};
}

// The user-info key naming the store file of an error.
inline constexpr const char *StoreFilePathKey = "NSFilePath";
// User-info keys of validation errors.
inline constexpr const char *ValidationObjectErrorKey = "NSValidationErrorObject";
inline constexpr const char *ValidationKeyErrorKey = "NSValidationErrorKey";
inline constexpr const char *DetailedErrorsKey = "NSDetailedErrors";

// The file-read error code for a QFile that failed to open.
inline long fileErrorCode(QFileDevice::FileError e)
{
    switch (e) {
    case QFileDevice::PermissionsError:
        return FileReadNoPermissionError;
    case QFileDevice::OpenError:
        return FileNoSuchFileError;
    default:
        return FileReadUnknownError;
    }
}

// An error of the store about a file.
inline Error storeFileError(long code, const QString &message, const QString &path)
{
    return Error(QString::fromLatin1(CocoaErrorDomain), code, message,
                 {{QString::fromLatin1(StoreFilePathKey), path}});
}

} // namespace vp
