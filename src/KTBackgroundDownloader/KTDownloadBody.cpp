#include "KTDownloadBody.h"

#include "KTLog/KTLog.h"
#include "Platform/Foundation/FileIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>


namespace KTDownloadBody {
namespace {

// Renames a finished file onto path: over an existing file with Replace
// (rename(2) swaps it atomically), never over one with Keep, where a file
// that appeared meanwhile stays and counts as existingIsSuccess says.
bool moveIntoPlace(const QString &from, const QString &path, Existing existing, bool existingIsSuccess)
{
    QString problem;
    if (vp::FileIO::renameOver(from, path, &problem,
                               existing == Existing::Replace ? vp::FileIO::RenameExisting::Replace
                                                             : vp::FileIO::RenameExisting::Keep))
        return true;
    if (existing == Existing::Keep && QFileInfo::exists(path))
        return existingIsSuccess;
    KTAppLogError(QStringLiteral("Cannot move the download to %1: %2").arg(path, problem));
    return false;
}

} // namespace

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
    if (const QString why = refusal(response, error); !why.isEmpty())
        return why;
    const QByteArray length = response->headerValue("Content-Length");
    bool ok = false;
    const qint64 announced = length.trimmed().toLongLong(&ok);
    if (ok && announced != data->size())
        return QStringLiteral("%1 of %2 bytes arrived").arg(data->size()).arg(announced);
    return {};
}

QString refusal(const std::optional<vp::HttpResponse> &response, const vp::Error &error)
{
    if (!error.isNull())
        return error.localizedDescription();
    if (!response)
        return QStringLiteral("no answer");
    if (response->statusCode != 200)
        return QStringLiteral("HTTP status %1").arg(response->statusCode);
    if (!isAllowedURL(response->url))
        return QStringLiteral("redirected away from https to %1").arg(response->url.toString());
    const QByteArray type = response->headerValue("Content-Type").trimmed().toLower();
    if (type.startsWith("text/html") || type.startsWith("application/xhtml"))
        return QStringLiteral("an HTML page instead of a file");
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

void fetch(const std::shared_ptr<vp::HttpSession> &session, const QUrl &url, const QString &path, Existing existing,
           bool existingIsSuccess, FileValidator validator, vp::HttpProgress progress, std::function<void(bool ok)> done)
{
    const QFileInfo target(path);
    if (existing == Existing::Keep && target.exists()) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done] { done(true); }, Qt::QueuedConnection);
        return;
    }
    // A name of our own beside the target: the session writes the body
    // there and the checks below decide whether it moves into place.
    QString staged;
    if (QDir().mkpath(target.absolutePath())) {
        QTemporaryFile reserve(target.absolutePath() + QStringLiteral("/.download-XXXXXX"));
        if (reserve.open()) {
            reserve.setAutoRemove(false);
            staged = reserve.fileName();
        }
    }
    if (staged.isEmpty()) {
        KTAppLogError(QStringLiteral("Cannot write the download for %1").arg(path));
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    vp::HttpRequest request;
    request.url = url;
    session->downloadTaskWithRequest(
        request, staged, {}, std::move(progress),
        [url, path, staged, existing, existingIsSuccess, validator = std::move(validator),
         done = std::move(done)](const std::optional<vp::HttpResponse> &response, const QByteArray &, const vp::Error &error) {
            QString why = refusal(response, error);
            if (why.isEmpty() && validator && !validator(staged))
                why = QStringLiteral("the body is not what was asked for");
            bool ok = false;
            if (!why.isEmpty())
                KTAppLogError(QStringLiteral("Download of %1 failed: %2").arg(url.toString(), why));
            else
                ok = moveIntoPlace(staged, path, existing, existingIsSuccess);
            QFile::remove(staged);
            done(ok);
        });
}

} // namespace KTDownloadBody
