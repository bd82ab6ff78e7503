// Log levels, the process-wide level mask and the call-site macros.
//
// A call site tests ddLogLevel first: when its flag's bit is clear nothing
// happens and the message expression is not even evaluated. In the frameworks
// error lines are written synchronously and the other levels asynchronously
// (KTLogError ... KTLogVerbose); the main application writes every level
// synchronously (KTAppLogError ... KTAppLogVerbose).
#pragma once

#include <QString>

#include <cstdint>

// One bit per message kind.
enum KTLogFlag : int32_t {
    KTLogFlagError = 1,
    KTLogFlagWarning = 2,
    KTLogFlagInfo = 4,
    KTLogFlagDebug = 8,
    KTLogFlagVerbose = 16,
};

// The union of the flags that pass.
enum KTLogLevel : int32_t {
    KTLogLevelOff = 0,
    KTLogLevelError = 1,
    KTLogLevelWarning = 3,
    KTLogLevelInfo = 7,
    KTLogLevelDebug = 15,
    KTLogLevelVerbose = 31,
    KTLogLevelAll = -1,
};

// The current level mask of the process (INFO at start); written only by
// KTLogger::setup, read without a lock everywhere.
extern int32_t ddLogLevel;

// Hands one line to every attached logger. file is the full source path, as
// the call site recorded it; function and file must outlive the call.
void KTLogWrite(bool asynchronous, int32_t flag, const char *file, const char *function,
                unsigned long line, const QString &message);

#define KTLOG_AT(flag, asynchronous, message)                                                    \
    do {                                                                                         \
        if (::ddLogLevel & (flag))                                                               \
            ::KTLogWrite((asynchronous), (flag), __FILE__, __func__, __LINE__, (message));       \
    } while (false)

#define KTLogError(message) KTLOG_AT(KTLogFlagError, false, message)
#define KTLogWarn(message) KTLOG_AT(KTLogFlagWarning, true, message)
#define KTLogInfo(message) KTLOG_AT(KTLogFlagInfo, true, message)
#define KTLogDebug(message) KTLOG_AT(KTLogFlagDebug, true, message)
#define KTLogVerbose(message) KTLOG_AT(KTLogFlagVerbose, true, message)

#define KTAppLogError(message) KTLOG_AT(KTLogFlagError, false, message)
#define KTAppLogWarn(message) KTLOG_AT(KTLogFlagWarning, false, message)
#define KTAppLogInfo(message) KTLOG_AT(KTLogFlagInfo, false, message)
#define KTAppLogDebug(message) KTLOG_AT(KTLogFlagDebug, false, message)
#define KTAppLogVerbose(message) KTLOG_AT(KTLogFlagVerbose, false, message)
