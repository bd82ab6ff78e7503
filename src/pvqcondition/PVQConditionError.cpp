// The condition library's error domain and its two errors.
#include "PVQConditionError.h"

// Builds both condition errors through one function, which puts the same text into the error
// twice, as its message and under the Message key, so that readers of either place see the same
// words.
const QString PVQConditionErrorDomain = QStringLiteral("PVQConditionErrorDomain");
const QString PVQConditionErrorMessageKey = QStringLiteral("Message");

namespace PVQConditionError {

vp::Error instantiateError(Code code, const QString &message)
{
    return vp::Error(PVQConditionErrorDomain, code, message, {{PVQConditionErrorMessageKey, message}});
}

vp::Error invalidParameter()
{
    return instantiateError(InvalidParameter, QStringLiteral("PVQConditionErrorInvalidParameter"));
}

vp::Error invalidData()
{
    return instantiateError(InvalidData, QStringLiteral("PVQConditionErrorInvalidData"));
}

} // namespace PVQConditionError
