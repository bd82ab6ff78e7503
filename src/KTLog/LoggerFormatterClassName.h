// The line formatter every logger owns: one line per message in the form
// "<timestamp> [<LEVEL>] [<queue>] [<file>:<line> <function>] <message>".
#pragma once

#include "Platform/Foundation/DateFormatter.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

// One message as the call site handed it over.
struct KTLogMessage {
    QDateTime timestamp;
    int32_t flag = 0;
    QString queueLabel;
    QString file;        // the full source path
    unsigned long line = 0;
    QString function;
    QString message;
};

class LoggerFormatterClassName {
public:
    LoggerFormatterClassName();

    // The finished line, without a line break.
    QString formatLogMessage(const KTLogMessage &logMessage) const;

    // "ERROR", "WARN", "INFO", "DEBUG", "VERBOSE"; "UNKNOWN" for anything else.
    static QString levelWord(int32_t flag);

private:
    // "yyyy/MM/dd HH:mm:ss:SSS", locale "en_US_POSIX", the current time zone:
    // Gregorian years and Western digits whatever the user's settings. One per
    // formatter and not safe for two threads at once; every logger has its own.
    vp::DateFormatter threadUnsafeDateFormatter;
};
