// The line formatter every logger owns: one line per message in the form
// "<timestamp> [<LEVEL>] [<queue>] [<file>:<line> <function>] <message>".
// Control characters of the message are written as escapes, so a message
// (a file name with a line break in it) can never forge a line of its own.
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
    // forSystemLog: the lines leave the machine, so the message loses its
    // file paths, document file names and quoted names (see withoutFileNames).
    explicit LoggerFormatterClassName(bool forSystemLog = false);

    // The finished line, without a line break.
    QString formatLogMessage(const KTLogMessage &logMessage) const;

    // "ERROR", "WARN", "INFO", "DEBUG", "VERBOSE"; "UNKNOWN" for anything else.
    static QString levelWord(int32_t flag);
    // Line breaks, tabs and other control characters as "\n", "\r", "\t",
    // "\x1b".
    static QString escapedControlCharacters(const QString &text);
    // Absolute paths, names of document files (by their suffix) and text in
    // quotation marks replaced by "<file>".
    static QString withoutFileNames(const QString &text);
    bool isForSystemLog() const { return m_forSystemLog; }

    // The locale of the timestamps of formatters made from now on: the POSIX
    // locale unless set (the helper programs write dates in the user's locale).
    static void setDateLocaleIdentifier(const QString &identifier);
    static QString dateLocaleIdentifier();

private:
    // "yyyy/MM/dd HH:mm:ss:SSS", locale "en_US_POSIX", the current time zone:
    // Gregorian years and Western digits whatever the user's settings. One per
    // formatter and not safe for two threads at once; every logger has its own.
    vp::DateFormatter threadUnsafeDateFormatter;
    bool m_forSystemLog = false;
};
