// The update check of the command tool.
#include "KVMT/KVMTService.h"

#include "Common/KVMTError.h"
#include "Common/KVMTHandOffFiles.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "Common/KVMTProgram.h"
#include "Common/KVUpdateLib.h"
#include "Common/ProductInfoFile.h"

#include <QUrl>

// The members are assigned only after a successful load, so a failure leaves their previous
// values.
vp::Error KVMTService::getProductInfo()
{
    ProductInfoFile info;
    const vp::Error error = info.loadFile();
    if (!error.isNull())
        return error;
    m_suite = info.suite();
    m_productCode = info.productCode();
    m_displayVersion = info.displayVersion();
    return {};
}

// updateStarted is only ever set to true, so the caller must start it at false; it may be null.
vp::Error KVMTService::checkAndUpdate(bool *updateStarted)
{
    KVMTLogDebug(QStringLiteral("START"));
    vp::Error error = getProductInfo();
    if (!error.isNull()) {
        KVMTLogError(QStringLiteral("Failed Load ProductInfo"));
        return error;
    }
    QString updateUrl;
    error = KVUpdateLib::checkAndGetUrl(m_updateServerUrl, m_productCode, m_displayVersion, m_suite, &updateUrl);
    if (!error.isNull()) {
        KVMTLogError(QStringLiteral("Failed CheckUpdate"));
        return error;
    }
    // An empty address without an error is the normal answer when nothing newer exists, and
    // updateStarted stays as it was.
    if (updateUrl.isEmpty()) {
        KVMTLogInfo(QStringLiteral("There is no update."));
        return {};
    }
    // Set before the hand-off, so it remains true even if downloadUpdater then refuses the address
    // or cannot start the updater.
    if (updateStarted)
        *updateStarted = true;
    error = downloadUpdater(updateUrl);
    KVMTLogDebug(QStringLiteral("END"));
    return error;
}

vp::Error KVMTService::downloadUpdater(const QString &updateUrl)
{
    // The updater fetches only over https; any other address is the server's fault.
    const QUrl url(updateUrl, QUrl::StrictMode);
    // QUrl lowercases the scheme while parsing, so "HTTPS" passes too.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        KVMTSystemLog(QStringLiteral("Refused an installer address that is not https."));
        return KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("'Invald HTTP Response XML."));
    }
    // The updater is started without arguments and takes the address from this file, so the file
    // must be written first.
    KVMTUpdateCombinationFile::saveFile(updateUrl);
    return KVMTProgram::run(QStringLiteral("KVMTUpdate"), {}, false);
}
