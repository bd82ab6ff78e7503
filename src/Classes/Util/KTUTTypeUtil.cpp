// Conversions between file names, extensions and types over the MIME database.
#include "Classes/Util/KTUTTypeUtil.h"

#include "Classes/Util/KTPathComponents.h"
#include "KTLog/KTLogLevel.h"

#include <QMimeDatabase>

namespace {

QString typeForExtension(const QString &ext)
{
    if (ext.isEmpty())
        return QString();
    const QMimeType t = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension);
    return t.isValid() && !t.isDefault() ? t.name() : QString();
}

QString typeForMime(const QString &mime)
{
    const QMimeType t = QMimeDatabase().mimeTypeForName(mime);
    return t.isValid() ? t.name() : QString();
}

} // namespace

QString KTUTTypeUtil::fileNameExtensionFromMimeType(const QString &mimeType)
{
    KTAppLogInfo(QStringLiteral("Start fileNameExtensionFromMimeType:mimeType=%1").arg(mimeType));
    const QMimeType t = QMimeDatabase().mimeTypeForName(mimeType);
    const QString out = t.isValid() && !t.preferredSuffix().isEmpty() ? t.preferredSuffix() : QString();
    KTAppLogInfo(QStringLiteral("End fileNameExtensionFromMimeType:fileNameExtension=%1").arg(out));
    return out;
}

QString KTUTTypeUtil::mimeTypeFromFileName(const QString &fileName)
{
    KTAppLogInfo(QStringLiteral("Start mimeTypeFromFileName:fileName=%1").arg(fileName));
    const QString out = mimeTypeFromFileNameExtension(KTPath::extension(fileName));
    KTAppLogInfo(QStringLiteral("End mimeTypeFromFileName:uti=%1").arg(out));
    return out;
}

QString KTUTTypeUtil::mimeTypeFromFileNameExtension(const QString &fileNameExtension)
{
    KTAppLogInfo(QStringLiteral("Start mimeTypeFromFileNameExtension:fileNameExtension=%1").arg(fileNameExtension));
    const QString out = typeForExtension(fileNameExtension);
    KTAppLogInfo(QStringLiteral("End mimeTypeFromFileNameExtension:mimeType=%1").arg(out));
    return out;
}

QString KTUTTypeUtil::utiFromMimeType(const QString &mimeType)
{
    KTAppLogInfo(QStringLiteral("Start utiFromMimeType:mimeType=%1").arg(mimeType));
    const QString out = typeForMime(mimeType);
    KTAppLogInfo(QStringLiteral("End utiFromMimeType:uti=%1").arg(out));
    return out;
}

QString KTUTTypeUtil::utiFromFileName(const QString &fileName)
{
    KTAppLogInfo(QStringLiteral("Start utiFromFileName:fileName=%1").arg(fileName));
    const QString out = utiFromFileNameExtension(KTPath::extension(fileName));
    KTAppLogInfo(QStringLiteral("End utiFromFileName:uti=%1").arg(out));
    return out;
}

QString KTUTTypeUtil::utiFromFileNameExtension(const QString &fileNameExtension)
{
    KTAppLogInfo(QStringLiteral("Start utiFromFileNameExtension:fileNameExtension=%1").arg(fileNameExtension));
    const QString out = typeForExtension(fileNameExtension);
    KTAppLogInfo(QStringLiteral("End utiFromFileNameExtension:uti=%1").arg(out));
    return out;
}
