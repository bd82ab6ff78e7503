// The helpers' logging set-up over the logging framework's loggers.
#include "Common/KVMTLog/KVMTLogger.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QLocale>
#include <QMutex>

namespace {

QMutex g_suiteMutex;
QString g_suiteName = QStringLiteral("jp.co.tessaro.kvlog");
bool g_firstSetup = true;

} // namespace

void KVMTLogger::setup()
{
    {
        QMutexLocker lock(&g_suiteMutex);
        if (g_firstSetup) {
            g_firstSetup = false;
            ddLogLevel = KTLogLevelWarning;
            // Timestamps in the user's own locale and calendar.
            LoggerFormatterClassName::setDateLocaleIdentifier(QLocale::system().name());
        }
    }
    setupAppleSystemLogger(0xffffffffu);
    vp::UserDefaults suite(logLevelSuiteName());
    const QVariant level = suite.objectForKey(QStringLiteral("level"));
    if (level.isValid())
        ddLogLevel = formatLogLevelToInt(level);
}

void KVMTLogger::setupAppleSystemLogger(uint32_t)
{
    // Added once per process, so a repeated set-up never doubles the lines.
    KTLogger::setupAppleSystemLogger(KTLogLevelAll);
}

void KVMTLogger::setupConcoleLogger(uint32_t)
{
    KTLogger::setupConcoleLogger(KTLogLevelAll);
}

int32_t KVMTLogger::formatLogLevelToInt(const QVariant &level)
{
    return KTLogger::formatLogLevelToInt(level);
}

const QMap<QString, int32_t> &KVMTLogger::logLevelMap()
{
    return KTLogger::logLevelMap();
}

QString KVMTLogger::logLevelSuiteName()
{
    QMutexLocker lock(&g_suiteMutex);
    return g_suiteName;
}

void KVMTLogger::setLogLevelSuiteName(const QString &name)
{
    QMutexLocker lock(&g_suiteMutex);
    g_suiteName = name;
}
