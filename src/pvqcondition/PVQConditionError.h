// Errors of the condition language: invalid parameters (code 1) and invalid
// data (code 2), each with its message under "Message".
#pragma once

#include "Platform/Foundation/Error.h"

extern const QString PVQConditionErrorDomain;
extern const QString PVQConditionErrorMessageKey;

namespace PVQConditionError {
enum Code { InvalidParameter = 1, InvalidData = 2 };
vp::Error instantiateError(Code code, const QString &message);
vp::Error invalidParameter();
vp::Error invalidData();
} // namespace PVQConditionError
