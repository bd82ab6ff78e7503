#include "KTDownloadBody.h"

#include "KTLog/KTLog.h"
#include "Platform/Foundation/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace KTDownloadBody {

bool isAllowedURL(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !url.host().isEmpty();
}

QString refusal(const std::optional<QByteArray> &data, const std::optional<vp::HttpResponse> &response,
                const vp::Error &error)
{
    if (!error.isNull())
        return error.localizedDescription();
    if (!response || !data)
        return QStringLiteral("no answer");
    if (response->statusCode != 200)
        return QStringLiteral("HTTP status %1").arg(response->statusCode);
    if (!isAllowedURL(response->url))
        return QStringLiteral("redirected away from https to %1").arg(response->url.toString());
    const QByteArray type = response->headerValue("Content-Type").trimmed().toLower();
    if (type.startsWith("text/html") || type.startsWith("application/xhtml"))
        return QStringLiteral("an HTML page instead of a file");
    const QByteArray length = response->headerValue("Content-Length");
    bool ok = false;
    const qint64 announced = length.trimmed().toLongLong(&ok);
    if (ok && announced != data->size())
        return QStringLiteral("%1 of %2 bytes arrived").arg(data->size()).arg(announced);
    return {};
}

bool store(const QString &path, const QByteArray &bytes, Existing existing, bool existingIsSuccess)
{
    const QFileInfo target(path);
    if (existing == Existing::Keep && target.exists())
        return true;
    if (!QDir().mkpath(target.absolutePath())) {
        KTAppLogError(QStringLiteral("Cannot make the folder of %1").arg(path));
        return false;
    }
    if (existing == Existing::Replace) {
        QString problem;
        if (!vp::FileIO::writeAtomically(path, bytes, &problem)) {
            KTAppLogError(QStringLiteral("Cannot store %1: %2").arg(path, problem));
            return false;
        }
        return true;
    }
    // A file that appeared meanwhile stays.
    QString problem;
    if (vp::FileIO::writeAtomically(path, bytes, &problem, vp::FileIO::RenameExisting::Keep))
        return true;
    if (QFileInfo::exists(path))
        return existingIsSuccess;
    KTAppLogError(QStringLiteral("Cannot move the download to %1: %2").arg(path, problem));
    return false;
}

} // namespace KTDownloadBody
