// The errors of the print runs (KTErrorDomain), shared by the PDF runs and
// the printer runs.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>
#include <QVariantMap>

namespace vp {

inline Error printError(long code, const QString &message, const QString &path = {})
{
    QVariantMap info;
    if (!path.isEmpty())
        info.insert(QString::fromLatin1(FilePathErrorKey), path);
    return Error(QString::fromLatin1(KTErrorDomain), code, message, info);
}

} // namespace vp
