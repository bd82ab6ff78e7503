// The system's log line format.
#include "KTLog/LoggerFormatterClassName.h"

#include <QMutex>
#include <QRegularExpression>

namespace {

QMutex g_localeMutex;
QString g_dateLocale = QString::fromLatin1(vp::LocaleIdentifierPOSIX);

} // namespace

// The constructor reads this once, and a sink gets its formatter in addSink, so it must be called
// before KTLogger::setup() to reach those loggers.
void LoggerFormatterClassName::setDateLocaleIdentifier(const QString &identifier)
{
    QMutexLocker lock(&g_localeMutex);
    g_dateLocale = identifier;
}

QString LoggerFormatterClassName::dateLocaleIdentifier()
{
    QMutexLocker lock(&g_localeMutex);
    return g_dateLocale;
}

LoggerFormatterClassName::LoggerFormatterClassName(bool forSystemLog)
    // An invalid zone follows the program's current zone at every use.
    : threadUnsafeDateFormatter(QStringLiteral("yyyy/MM/dd HH:mm:ss:SSS"),
                                dateLocaleIdentifier(), vp::TimeZone()),
      m_forSystemLog(forSystemLog)
{
}

// The width of 2 is a minimum: ESC becomes \x1b, U+2028 becomes \x2028. The Unicode line and
// paragraph separators are included because a viewer may break the line at them.
QString LoggerFormatterClassName::escapedControlCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            out += QLatin1String("\\n");
        else if (u == u'\r')
            out += QLatin1String("\\r");
        else if (u == u'\t')
            out += QLatin1String("\\t");
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Quoted text comes first, so it goes as a whole, spaces included. The lookbehind spares a slash
// inside a word: "and/or" stays, while in "Saved /tmp/a.csv twice" the whole path is replaced.
QString LoggerFormatterClassName::withoutFileNames(const QString &text)
{
    static const QRegularExpression names(QStringLiteral(
        // quoted text: “…”, "…", 「…」, 『…』
        "“[^”]*”|\"[^\"]*\"|「[^」]*」|『[^』]*』"
        // absolute and home paths, file URLs
        "|(?<![\\w.])(?:file://)?~?/[^\\s\"“”「」『』]*"
        // names of the files a user opens, by their suffix
        "|[^\\s\"“”「」『』/]+\\.(?:vrb\\d*|vrd\\d*|vcf|csv|tsv|txt|xml|plist|zip|pdf|jpe?g|png|tiff?|heic|gif|bmp)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QString out = text;
    out.replace(names, QStringLiteral("<file>"));
    return out;
}

// Takes one flag, not a level mask: 3 gives UNKNOWN. The numbers must stay equal to KTLogFlag.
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
    // Names are removed before escaping, because the path pattern ends at white space and an
    // escaped line break no longer counts as that.
    const QString message = m_forSystemLog ? withoutFileNames(m.message) : m.message;
    // All values go into one arg() call, so a %1 inside the message is not taken as a placeholder.
    // The escaping covers the whole line, thus also the queue label, which can be a thread's
    // object name.
    return escapedControlCharacters(QStringLiteral("%1 [%2] [%3] [%4:%5 %6] %7")
                                        .arg(threadUnsafeDateFormatter.stringFromDate(m.timestamp), levelWord(m.flag),
                                             m.queueLabel, fileName, QString::number(m.line), m.function, message));
}
