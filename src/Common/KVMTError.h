// The helpers' error values: three domains, an integer code and the message
// under the user-info key "Message".
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

inline constexpr const char *KVMTResponseErrorDomain = "KVMTResponseErrorDomain";
inline constexpr const char *KVMTHTTPErrorDomain = "KVMTHTTPErrorDomain";
inline constexpr const char *KVMTExceptionDomain = "NSExceptionDomain";

// Codes of "KVMTErrorDomain" the helpers raise.
enum KVMTErrorCode : long {
    KVMTErrorNoOutput = 3,     // a window left no readable result
    KVMTErrorCancelled = 6,    // the user cancelled
    KVMTErrorInvalidData = 7,  // invalid or empty data, a missing file or program
};

class KVMTError {
public:
    KVMTError() = delete;

    static vp::Error initErrorProc(const QString &domain, long code, const QString &message);
    static vp::Error initError(long code, const QString &message);
    static vp::Error initResponseError(long code, const QString &message);
    static vp::Error initHTTPError(long code, const QString &message);

    // The "Message" of an error value, empty when it has none.
    static QString message(const vp::Error &error);
};
