// The sync run's log (see KTSyncLog.h).
#include "KTSyncLog.h"

#include "Classes/Exchange/KTConvertedLengthChecker.h"
#include "Platform/Foundation/Bundle.h"

void KTSyncLog::initLog(qint64 direction)
{
    m_syncDir = direction;
    m_logFormat1 = vp::localizedString(QStringLiteral("sync error format log1"));
    m_logFormat2 = vp::localizedString(QStringLiteral("sync error format log2"));
    m_sections[0] = QString();
    m_sections[1] = QString();
    m_logNameDic.clear();
}

void KTSyncLog::addLogLogCode(const QString &text, qint64 code)
{
    // The code serves directly as an index into the two-element m_sections, so this test also
    // keeps the access in bounds.
    if (code != SearchMatch && code != MaxLength)
        return;
    // The line break follows even an empty text, so one call is enough to make the section
    // non-empty and bring its heading into logFormat.
    m_sections[code] += text;
    m_sections[code] += QLatin1Char('\n');
}

void KTSyncLog::addFoundPersonLogUniqid(const QString &name, const QString &uniqueId)
{
    // The inner map is keyed by id: two people of the same name keep separate entries, and
    // recording the same person twice leaves one.
    m_logNameDic[name].insert(uniqueId, name);
}

QString KTSyncLog::logFormat() const
{
    QString out;
    if (!m_sections[0].isEmpty()) {
        // Only zero against non-zero matters for the direction here.
        out += vp::localizedString(m_syncDir != 0 ? QStringLiteral("sync error search match msg_1")
                                                  : QStringLiteral("sync error search match msg"));
        out += m_sections[0];
        out += vp::localizedString(QStringLiteral("sync error search match msg2"));
        out += QLatin1Char('\n');
    }
    if (!m_sections[1].isEmpty()) {
        out += vp::localizedString(QStringLiteral("sync error maxlength msg"));
        out += m_sections[1];
    }
    return out;
}

bool KTSyncLog::logMaxLength(vp::ManagedObjectContext *context)
{
    if (!context)
        return false;
    const QString report = KTConvertedLengthChecker::checkLength(context);
    // Leaving before addLogLogCode matters: an empty report would still add its line break, and
    // the user would see a heading with nothing below it.
    if (report.isEmpty())
        return false;
    addLogLogCode(report, MaxLength);
    return true;
}
