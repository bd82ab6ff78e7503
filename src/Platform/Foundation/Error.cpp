// Error values shared by every module.
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/ErrorTexts.h"

#include <QFileInfo>

namespace vp {

Error::Error(QString domain, long code, QString localizedDescription, QVariantMap userInfo)
    : m_domain(std::move(domain)), m_code(code), m_userInfo(std::move(userInfo))
{
    if (!localizedDescription.isNull())
        m_userInfo.insert(LocalizedDescriptionKey, localizedDescription);
}

QString Error::localizedDescription() const
{
    const QVariant d = m_userInfo.value(LocalizedDescriptionKey);
    if (d.isValid() && !d.toString().isEmpty())
        return d.toString();
    return errorText(m_domain, m_code);
}

QString Error::localizedFailureReason() const
{
    return m_userInfo.value(LocalizedFailureReasonKey).toString();
}

Error outOfMemoryError(const QString &path)
{
    return Error(QString::fromLatin1(CocoaErrorDomain), FileReadTooLargeError,
                 QStringLiteral("「%1」を読み込むためのメモリが足りません。").arg(QFileInfo(path).fileName()),
                 {{QString::fromLatin1(FilePathErrorKey), path}});
}

} // namespace vp
