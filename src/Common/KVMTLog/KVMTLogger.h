// Logging set-up of the helper programs: the system-log logger, the level
// mask read from the helpers' own logging suite, and the call-site macros.
//
// The helpers share the process-wide mask ddLogLevel and the loggers of the
// logging framework; what differs from the main program is the suite the
// level comes from, the starting mask (WARN) and the timestamps, which follow
// the user's locale.
#pragma once

#include "KTLog/KTLog.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <cstdint>

class KVMTLogger {
public:
    KVMTLogger() = delete;

    // Installs the system-log logger, then reads "level" of the suite. The
    // first call of a process starts from WARN; an absent key keeps the mask.
    // May run many times: the logger is added once, the suite read each time.
    static void setup();

    // The levels are ignored: the loggers have no level of their own.
    static void setupAppleSystemLogger(uint32_t level);
    static void setupConcoleLogger(uint32_t level);

    // The mask of a stored level word (exact, upper case); 0 for anything else.
    static int32_t formatLogLevelToInt(const QVariant &level);
    static const QMap<QString, int32_t> &logLevelMap();

    // The suite that holds "level": "jp.co.tessaro.kvlog" unless set.
    static QString logLevelSuiteName();
    static void setLogLevelSuiteName(const QString &name);
};

// Call sites of the helpers; lines other than errors are written in the background.
#define KVMTLogError(message) KTLOG_AT(KTLogFlagError, false, message)
#define KVMTLogWarn(message) KTLOG_AT(KTLogFlagWarning, true, message)
#define KVMTLogInfo(message) KTLOG_AT(KTLogFlagInfo, true, message)
#define KVMTLogDebug(message) KTLOG_AT(KTLogFlagDebug, true, message)
#define KVMTLogVerbose(message) KTLOG_AT(KTLogFlagVerbose, true, message)

// A line for the system log whatever the mask: failures of the helpers.
#define KVMTSystemLog(message) ::KTLogWrite(false, KTLogFlagError, __FILE__, __func__, __LINE__, (message))
