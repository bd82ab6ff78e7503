// KVMTAgent: the kit's command tool. "--check" runs the update check once
// against the configured update server (the main program starts it so at
// launch); "--messages URL..." then shows the due service messages of the
// given message archives. With "--asked" (a check the user started) the exit
// status tells the program why nothing was checked, for it to explain.
#include "Common/KVMTDATFile.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "KVMT/KVHtmlViewManager.h"
#include "KVMT/KVMTService.h"
#include "Platform/CommandLine/CommandLine.h"
#include "Platform/Net/HttpSession.h"
#include "Platform/Foundation/PrivateFiles.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstdio>

namespace {

// The exit statuses of an asked check that the program explains.
constexpr int NoUpdateServerStatus = 3;
constexpr int UnreachableServerStatus = 4;

// The update server gave no answer at all (as opposed to a wrong one).
bool isUnreachable(const vp::Error &error)
{
    if (error.domain() != QLatin1String(vp::URLErrorDomain))
        return false;
    switch (error.code()) {
    case vp::URLErrorTimedOut:
    case vp::URLErrorCannotFindHost:
    case vp::URLErrorCannotConnectToHost:
    case vp::URLErrorNetworkConnectionLost:
    case vp::URLErrorNotConnectedToInternet:
        return true;
    default:
        return false;
    }
}

const vp::CommandLineUsage kUsage{
    "KVMTAgent",
    "--check [--asked] [--messages URL...]\n--messages URL...",
    "更新ツール: 設定（KVMT.DAT）の更新サーバに新しい版があるかを問い合わせ、あれば\n"
    "更新のウインドウに渡す。また、指定したアドレスのお知らせの書庫から、表示の時期が\n"
    "来たお知らせを表示する。",
    "  --check     更新サーバに新しい版を問い合わせ、あれば更新プログラムに渡す\n"
    "  --asked     利用者が求めた確認: 更新サーバの設定がなければ 3、つながらなければ 4 で終了する\n"
    "  --messages  https の URL にあるお知らせの書庫から、時期が来たお知らせを表示する\n",
    "  0  完了;  1  確認またはお知らせに失敗した;  2  引数の誤り;\n"
    "  3  更新サーバの設定がない（--asked のとき）;  4  サーバにつながらない（--asked のとき）\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    // Whatever this program writes in the user's home is the user's alone.
    vp::makeNewFilesPrivate();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KVMTAgent"));
    KVMTLogger::setup();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return vp::usageError(kUsage);
    // Every argument is an option or, after --messages, an address.
    const qsizetype messagesFrom = arguments.indexOf(QStringLiteral("--messages"));
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        const bool known = a == QLatin1String("--check") || a == QLatin1String("--asked") || a == QLatin1String("--messages");
        if (!known && (a.startsWith(QLatin1Char('-')) || messagesFrom < 0 || i < messagesFrom))
            return vp::usageError(kUsage, "不明な引数 " + a.toStdString());
    }
    const bool check = arguments.contains(QStringLiteral("--check"));
    const bool asked = check && arguments.contains(QStringLiteral("--asked"));
    std::vector<PVQList> messages;
    const qsizetype messagesAt = arguments.indexOf(QStringLiteral("--messages"));
    if (messagesAt >= 0) {
        for (const QString &url : arguments.mid(messagesAt + 1)) {
            if (url.startsWith(QLatin1String("--")))
                break;
            // A placeholder address is one a deployment has not set: nothing to fetch.
            if (!vp::isPlaceholderURL(QUrl(url)))
                messages.push_back({QStringLiteral("message"), url});
        }
    }
    if (!check && messagesAt < 0)
        return vp::usageError(kUsage, "--check か --messages を指定してください");
    KVMTDATFile configuration;
    vp::Error error = configuration.load();
    if (!error.isNull()) {
        std::fprintf(stderr, "KVMTAgent: プログラムのそばにキットの設定ファイルがありません\n");
        KTLogger::flush();
        return 1;
    }
    const QUrl server(configuration.updateServerUrl());
    if (check && server.scheme() != QLatin1String("https")) {
        std::fprintf(stderr, "KVMTAgent: アップデートサーバーのアドレスは https でなければなりません\n");
        KTLogger::flush();
        return 1;
    }
    int status = 0;
    if (check && vp::isPlaceholderURL(server)) {
        // The shipped configuration names no real server until a deployment sets one.
        KVMTLogInfo(QStringLiteral("The update server is not set: no update check."));
        if (asked)
            status = NoUpdateServerStatus;
    } else if (check) {
        KVMTService service(configuration.updateServerUrl());
        bool started = false;
        const vp::Error checked = service.checkAndUpdate(&started);
        if (!checked.isNull())
            status = asked && isUnreachable(checked) ? UnreachableServerStatus : 1;
    }
    if (!messages.empty()) {
        bool abort = false;
        if (!KVHtmlViewManager::showPVQViewProc(messages, &abort).isNull())
            status = 1;
    }
    KTLogger::flush();
    return status;
}
