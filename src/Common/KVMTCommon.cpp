// The kit's shared helpers.
#include "Common/KVMTCommon.h"

#include "Common/KVMTError.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

#include <memory>

namespace {

QMutex g_settingsMutex;
double g_requestWaitSeconds = 10.0;

vp::Error fileError(const QString &what, const QString &path, long code = vp::FileWriteUnknownError)
{
    return vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), code, what,
                     {{QString::fromLatin1(vp::FilePathErrorKey), path}});
}

void logFailure(const char *operation, const vp::Error &error)
{
    if (!error.isNull())
        KVMTSystemLog(QStringLiteral("Error %1: errorDomain=%2, errorCode=%3")
                          .arg(QLatin1String(operation), error.domain())
                          .arg(error.code()));
}

// The result shared a request shares with its completion, which may outlive
// the wait and write into them later.
struct RequestShared {
    QSemaphore done;
    KVMTServerResponse result;
};

} // namespace

double KVMTCommon::requestWaitSeconds()
{
    QMutexLocker lock(&g_settingsMutex);
    return g_requestWaitSeconds;
}

void KVMTCommon::setRequestWaitSeconds(double seconds)
{
    QMutexLocker lock(&g_settingsMutex);
    g_requestWaitSeconds = seconds;
}

KVMTServerResponse KVMTCommon::synchroServerRequestWithRequest(const vp::HttpRequest &request)
{
    KVMTLogDebug(QStringLiteral("START"));
    if (request.url.scheme() != QLatin1String("https")) {
        KVMTSystemLog(QStringLiteral("Refused a request that is not https."));
        KVMTServerResponse refused;
        refused.error = vp::urlError(vp::URLErrorUnsupportedURL, request.url);
        return refused;
    }
    vp::HttpSessionConfiguration configuration;
    configuration.timeoutIntervalForRequest = 10;
    configuration.timeoutIntervalForResource = 600;
    auto session = vp::HttpSession::create(configuration);
    auto shared = std::make_shared<RequestShared>();
    KVMTSystemLog(QStringLiteral("Start Server Request"));
    session->dataTaskWithRequest(request, [shared](const std::optional<QByteArray> &data,
                                                  const std::optional<vp::HttpResponse> &response,
                                                  const vp::Error &error) {
        shared->result.body = data;
        shared->result.response = response;
        shared->result.error = error;
        shared->done.release();
    });
    KVMTLogInfo(QStringLiteral("Start wait semaphore"));
    const bool answered = shared->done.tryAcquire(1, int(requestWaitSeconds() * 1000));
    KVMTLogInfo(QStringLiteral("End wait semaphore"));
    KVMTServerResponse result;
    if (answered) {
        KVMTSystemLog(QStringLiteral("End Server Request"));
        result = shared->result;
    } else {
        // The transfer is dropped; a late completion writes into shared nobody reads.
        session->invalidateAndCancel();
    }
    KVMTLogDebug(QStringLiteral("END"));
    return result;
}

vp::Error KVMTCommon::createDirectory(const QString &path)
{
    KVMTLogDebug(QStringLiteral("START"));
    vp::Error error;
    if (!QFileInfo::exists(path) && !QDir().mkpath(path)) {
        error = fileError(QStringLiteral("The folder could not be created."), path);
        KVMTSystemLog(QStringLiteral("Error : %1 code : %2").arg(error.domain()).arg(error.code()));
    }
    KVMTLogDebug(QStringLiteral("END"));
    return error;
}

vp::Error KVMTCommon::createParentDirectory(const QString &filePath)
{
    return createDirectory(QFileInfo(filePath).absolutePath());
}

QString KVMTCommon::getExecutableDirectoryPath()
{
    return vp::Paths::kitProgramDirectory();
}

QString KVMTCommon::getBundleDirectoryPath()
{
    return vp::Paths::kitDataDirectory();
}

bool KVMTCommon::isNilOrEmptyString(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

QDateTime KVMTCommon::getCurrentTimeGMT()
{
    return vp::Clock::now();
}

QDateTime KVMTCommon::getCurrentTimeInJPN()
{
    return vp::Clock::now().addSecs(32400);
}

QFileDevice::Permissions KVMTCommon::getOutputFileAttribute()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

vp::Error KVMTCommon::saveFile(const QString &path, const QString &text)
{
    KVMTLogDebug(QStringLiteral("START"));
    vp::Error error;
    // A temporary file (created 0600, no link followed) renamed over the
    // path: a link or a file someone else left there is replaced, not written through.
    QTemporaryFile temporary(QFileInfo(path).absolutePath() + QStringLiteral("/.kvmt-XXXXXX"));
    const QByteArray bytes = text.toUtf8();
    if (!temporary.open() || temporary.write(bytes) != bytes.size() || !temporary.flush()
        || ::fsync(temporary.handle()) != 0 || !temporary.setPermissions(getOutputFileAttribute())
        || ::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        error = fileError(QStringLiteral("Failed writeToFile"), path);
    else
        temporary.setAutoRemove(false);
    logFailure("saveFile", error);
    KVMTLogDebug(QStringLiteral("END"));
    return error;
}

vp::Error KVMTCommon::loadFile(QString *text, const QString &path, bool deleting)
{
    KVMTLogDebug(QStringLiteral("START"));
    if (text)
        *text = QString();
    KVMTLogInfo(QStringLiteral("filePath=%1,deletingFlag=%2").arg(path).arg(int(deleting)));
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        KVMTSystemLog(QStringLiteral("File not found."));
        KVMTLogDebug(QStringLiteral("END"));
        return {};
    }
    vp::Error error;
    if (info.isSymLink()) {
        // Results are never read through a link someone else may have planted.
        error = KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("File not found."));
        if (deleting)
            QFile::remove(path);
        logFailure("loadFile", error);
        KVMTLogDebug(QStringLiteral("END"));
        return error;
    }
    // Not followed either when a link comes between the check and the read.
    const vp::FileIO::ReadResult read = vp::FileIO::readWhole(path, 1024 * 1024, vp::FileIO::Links::NotFollowed);
    if (read.ok()) {
        if (text)
            *text = QString::fromUtf8(read.bytes);
    } else {
        error = fileError(vp::FileIO::readProblem(read), path, vp::FileReadUnknownError);
    }
    if (deleting && !QFile::remove(path))
        error = fileError(QStringLiteral("The file could not be removed."), path);
    logFailure("loadFile", error);
    KVMTLogDebug(QStringLiteral("END"));
    return error;
}

vp::Error KVMTCommon::deleteFile(const QString &path)
{
    KVMTLogDebug(QStringLiteral("START"));
    vp::Error error;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        KVMTSystemLog(QStringLiteral("File not found."));
    else if (!QFile::remove(path))
        error = fileError(QStringLiteral("The file could not be removed."), path);
    logFailure("deleteFile", error);
    KVMTLogDebug(QStringLiteral("END"));
    return error;
}

vp::Error KVMTCommon::composeJson(QString *text, const QVariant &contents)
{
    KVMTLogDebug(QStringLiteral("START"));
    if (text)
        *text = QString();
    const int type = contents.typeId();
    const bool container = type == QMetaType::QVariantMap || type == QMetaType::QVariantList
        || type == QMetaType::QStringList;
    if (container) {
        // Only what JSON can hold: a date (or any other value) makes the whole object invalid.
        std::function<bool(const QVariant &)> valid = [&valid](const QVariant &v) {
            switch (v.typeId()) {
            case QMetaType::QVariantMap:
                for (const QVariant &x : v.toMap())
                    if (!valid(x))
                        return false;
                return true;
            case QMetaType::QVariantList:
                for (const QVariant &x : v.toList())
                    if (!valid(x))
                        return false;
                return true;
            case QMetaType::QStringList: case QMetaType::QString: case QMetaType::Bool:
            case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
            case QMetaType::Double: case QMetaType::Nullptr:
                return true;
            default:
                return false;
            }
        };
        if (valid(contents) && text)
            *text = QString::fromUtf8(QJsonDocument::fromVariant(contents).toJson(QJsonDocument::Indented));
    }
    KVMTLogDebug(QStringLiteral("END"));
    return {};
}

QByteArray KVMTCommon::percentEncodeNonAlphanumeric(const QString &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : char32_t(text.at(i).unicode());
        const QString one = text.mid(i, pair ? 2 : 1);
        const QChar::Category category = QChar::category(c);
        const bool keep = QChar::isLetterOrNumber(c) || category == QChar::Mark_NonSpacing
            || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing;
        if (keep) {
            out += one.toUtf8();
        } else {
            for (const char byte : one.toUtf8())
                out += '%' + QByteArray::number(uchar(byte), 16).rightJustified(2, '0').toUpper();
        }
        if (pair)
            ++i;
    }
    return out;
}

QByteArray KVMTCommon::formatRequestParamsToData(const QList<QPair<QString, QString>> &params)
{
    KVMTLogDebug(QStringLiteral("START"));
    QByteArray body;
    for (const auto &pair : params) {
        if (!body.isEmpty())
            body += '&';
        body += pair.first.toUtf8() + '=' + percentEncodeNonAlphanumeric(pair.second);
    }
    KVMTLogDebug(QStringLiteral("END"));
    return body;
}

vp::Error KVMTException::allocToError() const
{
    return vp::Error(QString::fromLatin1(KVMTExceptionDomain), 1, QString(),
                     {{QStringLiteral("Name"), m_name}, {QStringLiteral("Reason"), m_reason}});
}

QVariant KVMTException::getUserInfoValue(const vp::Error &error, const QString &key)
{
    if (error.isNull())
        return {};
    return error.userInfo().value(key);
}

QString KVMTException::getExceptionName(const vp::Error &error)
{
    return getUserInfoValue(error, QStringLiteral("Name")).toString();
}

QString KVMTException::getExceptionReason(const vp::Error &error)
{
    return getUserInfoValue(error, QStringLiteral("Reason")).toString();
}
