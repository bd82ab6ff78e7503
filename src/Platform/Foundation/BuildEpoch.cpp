/*
 * Pins the clock and the shared random seed for repeatable output, touching neither unless
 * SOURCE_DATE_EPOCH parses as a whole number.
 */
#include "Platform/Foundation/BuildEpoch.h"

#include "Platform/Foundation/Clock.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QTimeZone>
#include <QtEndian>

namespace vp {

bool useSourceDateEpoch(const QString &name)
{
    bool ok = false;
    const qint64 seconds = qEnvironmentVariable("SOURCE_DATE_EPOCH").trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    Clock::setFixed(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()));
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    // First eight digest bytes, read big-endian so that the seed does not depend on the machine.
    RandomSource::setSharedSeed(qFromBigEndian<quint64>(digest.constData()));
    return true;
}

} // namespace vp
