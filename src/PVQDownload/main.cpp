// PVQDownload ADDRESS FOLDER: downloads the message archive at the https
// address to FOLDER/PVQ.zip (a temporary file renamed into place, replacing
// an older one) and unpacks it into FOLDER.
// Exit codes: 0 done, 1 wrong number of arguments (what the command tool
// reads), 2 no archive or a wrong option, 3 not unpacked.
// The whole download is bounded (PVQDOWNLOAD_TIME_LIMIT seconds, 120 unless set).
#include "KTZipExtractor/KTZipExtractor.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "Platform/CommandLine/CommandLine.h"
#include "Platform/Net/HttpSession.h"
#include "Platform/Foundation/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSemaphore>

#include <memory>

namespace {

const vp::CommandLineUsage kUsage{
    "PVQDownload",
    "ADDRESS FOLDER",
    "https の ADDRESS にあるお知らせの書庫を FOLDER/PVQ.zip にダウンロードし、FOLDER に\n"
    "展開する。ダウンロード全体は PVQDOWNLOAD_TIME_LIMIT 秒（120 秒）以内に終わる。",
    {},
    "  0  完了;  1  引数の数の誤り;  2  書庫がない、またはオプションの誤り;\n"
    "  3  書庫を展開できなかった\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with("-"))
            return vp::usageError(kUsage, std::string("不明なオプション ") + argv[i]);
    // Whatever this program writes in the user's home is the user's alone.
    vp::makeNewFilesPrivate();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("PVQDownload"));
    KVMTLogger::setup();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 2)
        return 1;
    const QUrl address(arguments.at(0), QUrl::StrictMode);
    QString folder = arguments.at(1);
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QString target = folder + QStringLiteral("/PVQ.zip");
    if (address.scheme() != QLatin1String("https") || !QFileInfo(folder).isDir()) {
        KVMTSystemLog(QStringLiteral("Refused: not an https address or no folder."));
        return 2;
    }
    double limit = 120.0;
    if (qEnvironmentVariableIsSet("PVQDOWNLOAD_TIME_LIMIT")) {
        bool ok = false;
        const double value = qEnvironmentVariable("PVQDOWNLOAD_TIME_LIMIT").toDouble(&ok);
        if (ok && value > 0)
            limit = value;
    }
    vp::HttpSessionConfiguration configuration;
    configuration.timeoutIntervalForResource = limit;
    configuration.timeoutIntervalForRequest = std::min(30.0, configuration.timeoutIntervalForResource);
    configuration.maximumBodySize = qint64(64) * 1024 * 1024;
    auto session = vp::HttpSession::create(configuration);
    auto done = std::make_shared<QSemaphore>();
    vp::HttpRequest request;
    request.url = address;
    session->downloadTaskWithRequest(request, target, {}, {},
                                     [done](const std::optional<vp::HttpResponse> &response, const QByteArray &,
                                            const vp::Error &error) {
                                         if (response)
                                             KVMTLogDebug(QStringLiteral("did finish download.\n%1").arg(response->url.toString()));
                                         if (!error.isNull())
                                             KVMTSystemLog(QStringLiteral("Error : %1 code : %2").arg(error.domain()).arg(error.code()));
                                         done->release();
                                     });
    // Every transfer ends within the session's time limit, so this wait does too.
    done->acquire();
    if (!QFileInfo(target).isFile())
        return 2;
    vp::Error error;
    if (!KTZipExtractor::extract(target, folder, nullptr, &error)) {
        KVMTSystemLog(QStringLiteral("Error : %1 code : %2").arg(error.domain()).arg(error.code()));
        return 3;
    }
    return 0;
}
