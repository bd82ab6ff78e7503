// Logging set-up of the process: which loggers receive lines, each with its own
// line formatter, and the level read from the shared logging defaults suite.
#pragma once

#include "KTLog/KTLogLevel.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <cstdint>

class KTLogger {
public:
    KTLogger() = delete;

    // Adds the system-log logger and the file logger, then reads the level
    // from the key "level" of the logging suite. Runs once, on the main
    // thread, before any other thread logs.
    static void setup();

    // The masks are ignored: loggers have no level of their own.
    static void setupAppleSystemLogger(int32_t level);
    static void setupFileLogger(int32_t level);
    static void setupConcoleLogger(int32_t level);

    // The mask the level map holds for a stored value (exact, case-sensitive
    // text); 0 for anything else.
    static int32_t formatLogLevelToInt(const QVariant &level);
    // "ERROR" 1, "WARN" 3, "INFO" 7, "DEBUG" 15, "VERBOSE" 31, "OFF" 0.
    static const QMap<QString, int32_t> &logLevelMap();

    // The user-defaults suite that holds "level", shared by the publisher's
    // programs. Set it before setup() to read another suite.
    static QString loggingSuiteName();
    static void setLoggingSuiteName(const QString &name);

    // Folder of the file logger: $XDG_STATE_HOME/VarnoPellik/Logs
    // (~/.local/state/VarnoPellik/Logs), and the file being written.
    static QString logDirectory();
    static QString logFilePath();

    // Waits until every line handed over so far is written and flushed.
    static void flush();
};
