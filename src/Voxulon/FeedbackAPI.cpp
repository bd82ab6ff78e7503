// The feedback post: body, address, send date and the staging copy.
#include "Voxulon/FeedbackAPI.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpSession.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLocale>
#include <QLoggingCategory>
#include <QMutex>
#include <QTimeZone>

#include <memory>
#include <mutex>

Q_LOGGING_CATEGORY(lcFeedback, "varno.feedback")

namespace {

QMutex g_appDirMutex;
QString g_appDir;

void registerSettings()
{
    static std::once_flag once;
    std::call_once(once, [] {
        vp::UserDefaults::standard().registerDefaults({
            {QString::fromLatin1(Voxulon::ProductionDomainKey), QStringLiteral("https://feedback.tessaro.invalid")},
            {QString::fromLatin1(Voxulon::StagingDomainKey), QStringLiteral("https://feedback-staging.tessaro.invalid")},
            {QString::fromLatin1(Voxulon::RequestTimeoutKey), 30.0},
            {QString::fromLatin1(Voxulon::ResourceTimeoutKey), 120.0},
        });
    });
}

vp::Bundle &frameworkBundle()
{
    static std::shared_ptr<vp::Bundle> bundle = [] {
        std::shared_ptr<vp::Bundle> b = vp::Bundle::bundleWithPath(vp::Paths::findResource(QStringLiteral("Voxulon")));
        return b ? b : std::make_shared<vp::Bundle>(QStringList());
    }();
    return *bundle;
}

double seconds(const char *key, double fallback)
{
    const double value = vp::UserDefaults::standard().doubleForKey(QString::fromLatin1(key));
    return value > 0 ? value : fallback;
}

} // namespace

QByteArray FeedbackAPI::multipartFormDataBodyWithValue(const QString &value, const QString &parameterName,
                                                       const QString &boundary)
{
    QByteArray part = "--" + boundary.toUtf8() + "\r\n";
    part += "Content-Disposition: form-data; name=\"" + parameterName.toUtf8() + "\"\r\n\r\n";
    part += value.toUtf8() + "\r\n";
    return part;
}

QByteArray FeedbackAPI::multipartFormDataPNGImageBody(const QImage &image, const QString &parameterName,
                                                      const QString &boundary, const QString &fileName)
{
    QByteArray part = "--" + boundary.toUtf8() + "\r\n";
    part += "Content-Disposition: form-data; name=\"" + parameterName.toUtf8() + "\"; filename=\"" + fileName.toUtf8()
            + "\"\r\n";
    // Two blanks after the colon, as the service has always received it.
    part += "Content-Type:  image/png\r\n\r\n";
    part += convertDataFromImage(image) + "\r\n";
    return part;
}

QByteArray FeedbackAPI::createBody(const QString &productId, const QString &feedback, const QImage &screenShot,
                                   const QString &serialNumber, const QString &sendDate, const QString &kvId,
                                   const QString &email, const QString &uid, const QStringList &options,
                                   const QString &boundary)
{
    QByteArray body;
    auto text = [&](const QString &value, const char *name) {
        if (!value.isEmpty())
            body += multipartFormDataBodyWithValue(value, QString::fromLatin1(name), boundary);
    };
    text(productId, Voxulon::ProductIdParamaterName);
    text(feedback, Voxulon::FeedbackParameterName);
    if (!screenShot.isNull())
        body += multipartFormDataPNGImageBody(screenShot, QString::fromLatin1(Voxulon::ScreenShotParameterName),
                                              boundary, vp::RandomSource::shared().uuidString() + QStringLiteral(".png"));
    text(serialNumber, Voxulon::SerialNumberParameterName);
    text(sendDate, Voxulon::SendDateParameterName);
    text(kvId, Voxulon::KvIdParameterName);
    text(email, Voxulon::EmailParameterName);
    text(uid, Voxulon::UIdParameterName);
    int number = 0;
    for (const QString &option : options) {
        if (option.isEmpty())
            continue;
        if (number == Voxulon::MaximumOptionCount)
            break;
        ++number;
        body += multipartFormDataBodyWithValue(option, QString::fromLatin1(Voxulon::OptionParameterName)
                                                           + QString::number(number), boundary);
    }
    body += "--" + boundary.toUtf8() + "--\r\n";
    return body;
}

QString FeedbackAPI::applicationDirectory()
{
    {
        QMutexLocker lock(&g_appDirMutex);
        if (!g_appDir.isEmpty())
            return g_appDir;
    }
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void FeedbackAPI::setApplicationDirectory(const QString &folder)
{
    QMutexLocker lock(&g_appDirMutex);
    g_appDir = folder;
}

bool FeedbackAPI::existFeedbackAPIDebugFileWithAppDir(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(Voxulon::StagingMarkerName)));
}

QUrl FeedbackAPI::feedbackAPIURL()
{
    registerSettings();
    const bool staging = existFeedbackAPIDebugFileWithAppDir(applicationDirectory());
    QString base = vp::UserDefaults::standard().stringForKey(
        QString::fromLatin1(staging ? Voxulon::StagingDomainKey : Voxulon::ProductionDomainKey));
    QString path = frameworkBundle().objectForInfoDictionaryKey(QString::fromLatin1(Voxulon::FeedbackAPIURLKeyName)).toString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    const QUrl url(path.isEmpty() ? base : base + QLatin1Char('/') + path, QUrl::StrictMode);
    qCInfo(lcFeedback).noquote() << "FeedbackAPI URL =" << url.toString(QUrl::RemoveUserInfo);
    // The message and the computer's identifier travel encrypted or not at all.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        qCWarning(lcFeedback).noquote() << "The feedback service address is not an https address; nothing is sent";
        return QUrl();
    }
    return url;
}

QUrl FeedbackAPI::privacyPolicyPageURL()
{
    return QUrl(frameworkBundle().objectForInfoDictionaryKey(QString::fromLatin1(Voxulon::PrivacyPolicyPageURLKeyName)).toString());
}

QString FeedbackAPI::currentJSTTimeWithFormat(const QString &format)
{
    return QLocale::c().toString(vp::Clock::now().toTimeZone(QTimeZone("Asia/Tokyo")), format);
}

QString FeedbackAPI::requestSendDate()
{
    return currentJSTTimeWithFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString FeedbackAPI::sendDataTempFileName()
{
    return currentJSTTimeWithFormat(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}

QByteArray FeedbackAPI::convertDataFromImage(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Not interlaced.
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(image))
        return {};
    return data;
}

QString FeedbackAPI::localCopyDirectory()
{
    return vp::Paths::runtimeDirectory() + QStringLiteral("/TESSARO/Voxulon");
}

void FeedbackAPI::saveSendData(const QString &feedback, const QImage &screenShot)
{
    const QString folder = localCopyDirectory();
    if (!QDir().mkpath(folder)) {
        qCWarning(lcFeedback).noquote() << "The local copy's folder could not be made:" << folder;
        return;
    }
    // The copies hold what the user wrote: never in a folder others can read.
    if (!QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        qCWarning(lcFeedback).noquote() << "The local copy's folder could not be made private:" << folder;
        return;
    }
    const QString base = folder + QLatin1Char('/') + sendDataTempFileName();
    auto write = [](const QString &path, const QByteArray &data) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qCWarning(lcFeedback).noquote() << "The local copy could not be written:" << path;
            return;
        }
        if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || file.write(data) != data.size()) {
            qCWarning(lcFeedback).noquote() << "The local copy could not be written:" << path;
            file.remove();
        }
    };
    if (!feedback.isEmpty())
        write(base + QStringLiteral(".txt"), feedback.toUtf8());
    const QByteArray png = convertDataFromImage(screenShot);
    if (!png.isEmpty())
        write(base + QStringLiteral(".png"), png);
}

bool FeedbackAPI::callFeedbackAPI(const QString &productId, const QString &feedback, const QImage &screenShot,
                                  const QString &serialNumber, const QString &kvId, const QString &email,
                                  const QString &uid, const QStringList &options)
{
    registerSettings();
    const QUrl url = feedbackAPIURL();
    if (!url.isValid())
        return false;
    const QString boundary = vp::RandomSource::shared().uuidString();
    const QString sendDate = requestSendDate();
    vp::HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.headers.append({"Content-Type", "multipart/form-data; boundary=" + boundary.toUtf8()});
    request.body = createBody(productId, feedback, screenShot, serialNumber, sendDate, kvId, email, uid, options, boundary);
    if (existFeedbackAPIDebugFileWithAppDir(applicationDirectory()))
        saveSendData(feedback, screenShot);

    vp::HttpSessionConfiguration configuration;
    configuration.timeoutIntervalForRequest = seconds(Voxulon::RequestTimeoutKey, 30.0);
    configuration.timeoutIntervalForResource = seconds(Voxulon::ResourceTimeoutKey, 120.0);
    configuration.maximumBodySize = 64 * 1024;
    // The transfer goes on when this handle is dropped; its answer is not read.
    std::shared_ptr<vp::HttpSession> session = vp::HttpSession::create(configuration);
    session->dataTaskWithRequest(request, [](const std::optional<QByteArray> &, const std::optional<vp::HttpResponse> &,
                                             const vp::Error &) {});
    session->finishTasksAndInvalidate();
    return true;
}
