// The update query and the local update window.
#include "Common/KVUpdateLib.h"

#include "Common/KVMTCommon.h"
#include "Common/KVMTError.h"
#include "Common/KVMTHandOffFiles.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "Common/KVMTProgram.h"
#include "Platform/Foundation/XmlPreScan.h"

#include <QMutex>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

QMutex g_settleMutex;
double g_windowSettleSeconds = 0.5;

vp::Error invalidReply()
{
    return KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("'Invald HTTP Response XML."));
}

// The first element at rootName/childName and its string value; a document
// with a DTD is refused, so no entity can be declared, let alone expanded.
vp::Error findValue(const QByteArray &xml, const QString &rootName, const QString &childName, QString *value, bool *found)
{
    *found = false;
    if (vp::xml::tooManyAttributes(xml))
        return invalidReply();
    QXmlStreamReader reader(xml);
    int depth = 0;
    bool rootMatches = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("Failed Initialize Response XML."));
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1)
                rootMatches = reader.name() == rootName;
            if (depth == 2 && rootMatches && !*found && reader.name() == childName) {
                // The string value: every text inside the element.
                QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
                if (reader.hasError())
                    break;
                *found = true;
                *value = text;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (reader.hasError()) {
        *found = false; // a broken document names nothing
        return KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("Failed Initialize Response XML."));
    }
    return {};
}

// Modes 1 and 2: a query whose reply names one value.
vp::Error queryValue(const QString &url, const QString &productCode, const QString &displayVersion,
                     const QString &suite, long scanMode, const QString &childName, QString *value)
{
    QByteArray reply;
    vp::Error error = KVUpdateLib::queryUpdate(url, productCode, displayVersion, suite, scanMode, &reply);
    if (!error.isNull())
        return error;
    bool found = false;
    error = findValue(reply, QStringLiteral("root"), childName, value, &found);
    if (!error.isNull()) {
        KVMTLogError(QStringLiteral("Failed Initialize Response XML."));
        return error;
    }
    if (!found) {
        KVMTLogError(QStringLiteral("'%1' is not found.").arg(childName));
        return invalidReply();
    }
    return {};
}

} // namespace

QString KVUpdateLib::encodeUrl(const QString &text)
{
    return QString::fromLatin1(KVMTCommon::percentEncodeNonAlphanumeric(text));
}

QString KVUpdateLib::createQuery(const QString &productCode, const QString &displayVersion, const QString &suite,
                                 long scanMode)
{
    // Every value is encoded once: a suite name with "&" cannot add a field.
    // One arg() call: an encoded value's "%2D" must not be read as a marker.
    return QStringLiteral("ProductCode=%1&Suite=%2&DisplayVersion=%3&ScanMode=%4")
        .arg(encodeUrl(productCode), encodeUrl(suite), encodeUrl(displayVersion), QString::number(scanMode));
}

vp::Error KVUpdateLib::queryUpdate(const QString &url, const QString &productCode, const QString &displayVersion,
                                   const QString &suite, long scanMode, QByteArray *responseData)
{
    KVMTLogDebug(QStringLiteral("START"));
    const QString query = createQuery(productCode, displayVersion, suite, scanMode);
    KVMTLogInfo(QStringLiteral("query=%1").arg(query));
    vp::HttpRequest request;
    request.url = QUrl(url, QUrl::StrictMode);
    request.method = "POST";
    request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    request.body = query.toUtf8();
    const KVMTServerResponse answer = KVMTCommon::synchroServerRequestWithRequest(request);
    vp::Error error;
    if (!answer.error.isNull()) {
        KVMTLogError(QStringLiteral("Failed HTTP Request."));
        error = answer.error;
    } else {
        const int status = answer.response ? answer.response->statusCode : 0;
        if (status == 200 && answer.body && !answer.body->isEmpty()) {
            if (responseData)
                *responseData = *answer.body;
        } else if (status == 200) {
            KVMTLogError(QStringLiteral("'HTTP Response is empty."));
            error = invalidReply();
        } else {
            KVMTLogError(QStringLiteral("HTTP Resonse is not OK > %1").arg(status));
            error = KVMTError::initHTTPError(status, QStringLiteral("HTTP Response is not OK"));
        }
    }
    KVMTLogDebug(QStringLiteral("END"));
    return error;
}

vp::Error KVUpdateLib::checkUpdate(const QString &url, const QString &productCode, const QString &displayVersion,
                                   const QString &suite, bool *isUpdate)
{
    if (isUpdate)
        *isUpdate = false;
    QString value;
    const vp::Error error = queryValue(url, productCode, displayVersion, suite, 1, QStringLiteral("Boolean"), &value);
    if (error.isNull() && isUpdate)
        *isUpdate = value == QLatin1String("1");
    return error;
}

vp::Error KVUpdateLib::checkUpdateInfo(const QString &url, const QString &productCode, const QString &displayVersion,
                                       const QString &suite, bool *hasInfo)
{
    if (hasInfo)
        *hasInfo = false;
    QByteArray reply;
    const vp::Error error = queryUpdate(url, productCode, displayVersion, suite, 0, &reply);
    if (error.isNull() && hasInfo)
        *hasInfo = true;
    return error;
}

QString KVUpdateLib::getUpdateInfoUrl(const QString &url, const QString &productCode, const QString &displayVersion,
                                      const QString &suite)
{
    return QStringLiteral("%1?%2").arg(url, createQuery(productCode, displayVersion, suite, 0));
}

vp::Error KVUpdateLib::getUpdateInfo(const QString &url, const QString &productCode, const QString &displayVersion,
                                     const QString &suite, QString *updateInfo)
{
    QByteArray reply;
    const vp::Error error = queryUpdate(url, productCode, displayVersion, suite, 0, &reply);
    if (error.isNull() && updateInfo)
        *updateInfo = QString::fromUtf8(reply);
    return error;
}

vp::Error KVUpdateLib::getUpdateUrl(const QString &url, const QString &productCode, const QString &displayVersion,
                                    const QString &suite, QString *updateUrl)
{
    QString value;
    const vp::Error error = queryValue(url, productCode, displayVersion, suite, 2, QStringLiteral("String"), &value);
    if (error.isNull() && updateUrl)
        *updateUrl = value;
    return error;
}

vp::Error KVUpdateLib::checkAndGetUrl(const QString &url, const QString &productCode, const QString &displayVersion,
                                      const QString &suite, QString *updateUrl)
{
    if (updateUrl)
        *updateUrl = QString();
    bool isUpdate = false;
    vp::Error error = checkUpdate(url, productCode, displayVersion, suite, &isUpdate);
    if (!error.isNull()) {
        KVMTLogError(QStringLiteral("Error domain: %1 - code: %2").arg(error.domain()).arg(error.code()));
        return error;
    }
    if (!isUpdate)
        return {};
    bool hasInfo = false;
    // A failure here only means there is no page about the update to show:
    // hasInfo stays false and the update itself is still offered.
    (void)checkUpdateInfo(url, productCode, displayVersion, suite, &hasInfo);
    bool doUpdate = false;
    error = showUpdateInfo(&doUpdate, hasInfo);
    if (!error.isNull() || !doUpdate)
        return error;
    return getUpdateUrl(url, productCode, displayVersion, suite, updateUrl);
}

vp::Error KVUpdateLib::showLocalWindow(const QString &windowName, QString *normalOutput, QString *errorOutput)
{
    // A result a former run left behind is not this run's answer.
    KVMTViewOutputFile::loadOutputFile();
    KVMTViewOutputFile::loadErrorFile();
    const vp::Error error = KVMTProgram::run(QStringLiteral("KVMTView"), {windowName}, true);
    if (!error.isNull())
        return error;
    QThread::msleep(static_cast<unsigned long>(windowSettleSeconds() * 1000));
    const QString errorText = KVMTViewOutputFile::loadErrorFile();
    const QString outputText = KVMTViewOutputFile::loadOutputFile();
    if (errorOutput)
        *errorOutput = errorText;
    if (normalOutput)
        *normalOutput = outputText;
    return {};
}

vp::Error KVUpdateLib::showUpdateInfo(bool *doUpdate, bool hasInfo)
{
    if (doUpdate)
        *doUpdate = false;
    QString output;
    const vp::Error error = showLocalWindow(
        hasInfo ? QStringLiteral("LocalUpdateWindow") : QStringLiteral("SimpleLocalUpdateWindow"), &output, nullptr);
    if (!error.isNull())
        return error;
    const bool update = output.trimmed().toInt() == 10;
    KVMTLogInfo(update ? QStringLiteral("Do Update.") : QStringLiteral("Cancel Update."));
    if (doUpdate)
        *doUpdate = update;
    return {};
}

double KVUpdateLib::windowSettleSeconds()
{
    QMutexLocker lock(&g_settleMutex);
    return g_windowSettleSeconds;
}

void KVUpdateLib::setWindowSettleSeconds(double seconds)
{
    QMutexLocker lock(&g_settleMutex);
    g_windowSettleSeconds = seconds;
}

vp::Error KVUpdateLib::valueAtPath(const QByteArray &xml, const QString &rootName, const QString &childName,
                                   QString *value, bool *found)
{
    bool f = false;
    QString v;
    const vp::Error error = findValue(xml, rootName, childName, &v, &f);
    if (found)
        *found = f;
    if (value)
        *value = v;
    return error;
}
