// KVMTAgent: the kit's command tool. "--check" runs the update check once
// against the configured update server (the main program starts it so at
// launch); "--messages URL..." then shows the due service messages of the
// given message archives.
#include "Common/KVMTDATFile.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "KVMT/KVHtmlViewManager.h"
#include "KVMT/KVMTService.h"
#include "Platform/Net/HttpSession.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KVMTAgent"));
    KVMTLogger::setup();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.contains(QStringLiteral("--help")) || arguments.isEmpty()) {
        std::printf("Usage: KVMTAgent [--check] [--messages URL...]\n"
                    "  --check      ask the update server for a newer build and hand it to the updater\n"
                    "  --messages   show the due messages of the message archives at the https URLs\n");
        return arguments.isEmpty() ? 2 : 0;
    }
    const bool check = arguments.contains(QStringLiteral("--check"));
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
    if (!check && messagesAt < 0) {
        std::fprintf(stderr, "KVMTAgent: unknown arguments\n");
        return 2;
    }
    KVMTDATFile configuration;
    vp::Error error = configuration.load();
    if (!error.isNull()) {
        std::fprintf(stderr, "KVMTAgent: no kit configuration beside the program\n");
        KTLogger::flush();
        return 1;
    }
    const QUrl server(configuration.updateServerUrl());
    if (check && server.scheme() != QLatin1String("https")) {
        std::fprintf(stderr, "KVMTAgent: the update server must be an https address\n");
        KTLogger::flush();
        return 1;
    }
    int status = 0;
    if (check && vp::isPlaceholderURL(server)) {
        // The shipped configuration names no real server until a deployment sets one.
        KVMTLogInfo(QStringLiteral("The update server is not set: no update check."));
    } else if (check) {
        KVMTService service(configuration.updateServerUrl());
        bool started = false;
        if (!service.checkAndUpdate(&started).isNull())
            status = 1;
    }
    if (!messages.empty()) {
        bool abort = false;
        if (!KVHtmlViewManager::showPVQViewProc(messages, &abort).isNull())
            status = 1;
    }
    KTLogger::flush();
    return status;
}
