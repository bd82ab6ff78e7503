// Alerts and application starts of the message window.
#include "KVMTHtmlView/KVMTHtmlViewCommon.h"

#include "Common/KVMTDATFile.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Paths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QMutex>
#include <QProcess>
#include <QThread>

namespace {

QMutex g_presenterMutex;
std::function<void(const QString &)> g_presenter;

void presentAlert(const QString &message)
{
    std::function<void(const QString &)> presenter;
    {
        QMutexLocker lock(&g_presenterMutex);
        presenter = g_presenter;
    }
    if (presenter) {
        presenter(message);
        return;
    }
    QMessageBox box(QMessageBox::Warning, vp::localizedString(QStringLiteral("KVMTKVMTAgent")),
                    vp::localizedString(QStringLiteral("KVMTKVMTAgent")), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("KVMTErrorAlert"));
    box.addButton(vp::localizedString(QStringLiteral("KVMTOK")), QMessageBox::AcceptRole);
    box.setInformativeText(message);
    box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    if (QApplication::windowIcon().isNull())
        box.setIcon(QMessageBox::Warning);
    box.exec();
}

} // namespace

void KVMTHtmlViewCommon::setAlertPresenter(std::function<void(const QString &)> presenter)
{
    QMutexLocker lock(&g_presenterMutex);
    g_presenter = std::move(presenter);
}

void KVMTHtmlViewCommon::showErrorAlert(const QString &message)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        presentAlert(message);
        return;
    }
    QMetaObject::invokeMethod(app, [message] { presentAlert(message); }, Qt::BlockingQueuedConnection);
}

QMap<QString, QString> KVMTHtmlViewCommon::allowedApplications()
{
    QMap<QString, QString> allowed;
    KVMTDATFile configuration;
    if (configuration.load().isNull() && configuration.allowedApplications()) {
        const QVariantMap &map = *configuration.allowedApplications();
        for (auto it = map.begin(); it != map.end(); ++it)
            allowed.insert(it.key(), it.value().toString());
        return allowed;
    }
    allowed.insert(QStringLiteral("jp.co.tessaro.VarnoPellik"), QStringLiteral("VarnoPellik"));
    return allowed;
}

QString KVMTHtmlViewCommon::copyAppPathForBundleIdentifier(const QString &bundleId)
{
    const QString program = allowedApplications().value(bundleId);
    if (program.isEmpty()) {
        KVMTSystemLog(QStringLiteral("paths fail or empty"));
        return {};
    }
    // A bare name is a program of the kit (the kit folder, or the installed
    // programs' folder for the main program); nothing is looked up in PATH.
    const QString path = QDir::isAbsolutePath(program) ? program : vp::Paths::kitProgramPath(program);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isExecutable()) {
        KVMTSystemLog(QStringLiteral("paths fail or empty"));
        return {};
    }
    KVMTLogDebug(QStringLiteral("appPath=%1").arg(path));
    return path;
}

bool KVMTHtmlViewCommon::startupApplicationParamJson(const QString &bundleId, const QString &jsonParamStr)
{
    KVMTLogInfo(QStringLiteral("START startupApplicationParamJson: bundleId=%1, jsonParamStr=%2").arg(bundleId, jsonParamStr));
    QStringList params;
    if (!jsonParamStr.isEmpty()) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(jsonParamStr.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError) {
            KVMTSystemLog(QStringLiteral("JSON Parse Error: error.domain=%1,error.code=%2")
                              .arg(QStringLiteral("NSCocoaErrorDomain"))
                              .arg(int(error.error)));
            KVMTLogInfo(QStringLiteral("END startupApplicationParamJson: result=NO"));
            return false;
        }
        // Arguments are texts in a list; anything else is no argument list.
        bool texts = document.isArray();
        for (const QJsonValue &value : document.array()) {
            texts = texts && value.isString();
            params << value.toString();
        }
        if (!texts) {
            KVMTSystemLog(QStringLiteral("JSON Parse Error: the parameters are not a list of texts"));
            KVMTLogInfo(QStringLiteral("END startupApplicationParamJson: result=NO"));
            return false;
        }
    }
    const bool result = startupApplication(bundleId, params);
    KVMTLogInfo(QStringLiteral("END startupApplicationParamJson: result=%1").arg(int(result)));
    return result;
}

bool KVMTHtmlViewCommon::startupApplication(const QString &bundleId, const QStringList &params)
{
    KVMTLogInfo(QStringLiteral("START startupApplication: bundleId=%1, params=%2").arg(bundleId, params.join(QLatin1Char(','))));
    if (bundleId.isEmpty()) {
        KVMTLogInfo(QStringLiteral("END startupApplication bundleId empty: result=NO"));
        return false;
    }
    const QString path = copyAppPathForBundleIdentifier(bundleId);
    if (path.isNull()) {
        KVMTLogInfo(QStringLiteral("END startupApplication app not found: result=NO"));
        return false;
    }
    const bool result = QProcess::startDetached(path, params);
    if (!result)
        KVMTSystemLog(QStringLiteral("Error: exception.name = %1, exception.reason = %2")
                          .arg(QStringLiteral("NSInvalidArgumentException"), QStringLiteral("launch path not accessible")));
    KVMTLogInfo(QStringLiteral("END startupApplication: result=%1").arg(int(result)));
    return result;
}
