// The system's log line format.
#include "KTLog/LoggerFormatterClassName.h"


LoggerFormatterClassName::LoggerFormatterClassName()
    // An invalid zone follows the program's current zone at every use.
    : threadUnsafeDateFormatter(QStringLiteral("yyyy/MM/dd HH:mm:ss:SSS"),
                                QString::fromLatin1(vp::LocaleIdentifierPOSIX), vp::TimeZone())
{
}

QString LoggerFormatterClassName::levelWord(int32_t flag)
{
    switch (flag) {
    case 1: return QStringLiteral("ERROR");
    case 2: return QStringLiteral("WARN");
    case 4: return QStringLiteral("INFO");
    case 8: return QStringLiteral("DEBUG");
    case 16: return QStringLiteral("VERBOSE");
    default: return QStringLiteral("UNKNOWN");
    }
}

QString LoggerFormatterClassName::formatLogMessage(const KTLogMessage &m) const
{
    const qsizetype slash = m.file.lastIndexOf(QLatin1Char('/'));
    const QString fileName = slash >= 0 ? m.file.mid(slash + 1) : m.file;
    return QStringLiteral("%1 [%2] [%3] [%4:%5 %6] %7")
        .arg(threadUnsafeDateFormatter.stringFromDate(m.timestamp), levelWord(m.flag), m.queueLabel, fileName,
             QString::number(m.line), m.function, m.message);
}
