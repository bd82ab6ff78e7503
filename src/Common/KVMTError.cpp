// Factories of the helpers' error values.
#include "Common/KVMTError.h"

vp::Error KVMTError::initErrorProc(const QString &domain, long code, const QString &message)
{
    // The helpers fill the user info themselves: only "Message", no description.
    return vp::Error(domain, code, QString(), {{QStringLiteral("Message"), message}});
}

vp::Error KVMTError::initError(long code, const QString &message)
{
    return initErrorProc(QString::fromLatin1(vp::KVMTErrorDomain), code, message);
}

vp::Error KVMTError::initResponseError(long code, const QString &message)
{
    return initErrorProc(QString::fromLatin1(KVMTResponseErrorDomain), code, message);
}

vp::Error KVMTError::initHTTPError(long code, const QString &message)
{
    return initErrorProc(QString::fromLatin1(KVMTHTTPErrorDomain), code, message);
}

QString KVMTError::message(const vp::Error &error)
{
    return error.userInfo().value(QStringLiteral("Message")).toString();
}
