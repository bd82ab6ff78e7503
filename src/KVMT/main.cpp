// KVMTAgent: the kit's command tool. "--check" runs the update check once
// against the configured update server; the main program starts it so at launch.
#include "Common/KVMTDATFile.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "KVMT/KVMTService.h"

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
        std::printf("Usage: KVMTAgent --check\n"
                    "  --check   ask the update server for a newer build and hand it to the updater\n");
        return arguments.isEmpty() ? 2 : 0;
    }
    if (!arguments.contains(QStringLiteral("--check"))) {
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
    if (server.scheme() != QLatin1String("https")) {
        std::fprintf(stderr, "KVMTAgent: the update server must be an https address\n");
        KTLogger::flush();
        return 1;
    }
    KVMTService service(configuration.updateServerUrl());
    bool started = false;
    error = service.checkAndUpdate(&started);
    KTLogger::flush();
    return error.isNull() ? 0 : 1;
}
