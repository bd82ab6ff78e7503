// Usage reports caught by a test: a loopback HTTP server the report client
// is pointed at (the endpoint of an Info.plist in a resources folder of the
// test's own, searched first), and the reports that reached it.
#pragma once

#include "LoopbackHttpServer.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "Platform/Foundation/Bundle.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace usage_reports {

class UsageReportServer {
public:
    UsageReportServer()
    {
        m_oldResources = qgetenv("VARNO_RESOURCES");
        QFile f(m_resources.filePath(QStringLiteral("Info.plist")));
        if (f.open(QIODevice::WriteOnly))
            f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                    "<key>KTOperationAPIURL</key><string>" + server.baseURL() + "/operation</string></dict></plist>\n");
        f.close();
        qputenv("VARNO_RESOURCES", m_resources.path().toLocal8Bit() + ':' + m_oldResources);
        vp::Bundle::resetMainBundle();
        KTOperationAPICaller::setUpWithSerialNumberProductId(QStringLiteral("SERIAL-1"), QStringLiteral("VARNO29"));
    }
    ~UsageReportServer()
    {
        qputenv("VARNO_RESOURCES", m_oldResources);
        vp::Bundle::resetMainBundle();
    }
    // "function action option1" of each report so far, in arrival order.
    QStringList reports() const
    {
        QStringList out;
        for (const QByteArray &target : server.targets) {
            const QUrlQuery q(QUrl(QString::fromLatin1(target)).query(QUrl::FullyEncoded));
            out << QStringLiteral("%1 %2 %3").arg(q.queryItemValue(QStringLiteral("functionid"), QUrl::FullyDecoded),
                                                  q.queryItemValue(QStringLiteral("actionid"), QUrl::FullyDecoded),
                                                  q.queryItemValue(QStringLiteral("option1"), QUrl::FullyDecoded));
        }
        return out;
    }
    // Sends a marker report and waits until it arrived: every report sent
    // before it has arrived by then (one client, reports in order of sending
    // to one server are not guaranteed, so the wait is for all of them).
    QStringList reportsAfterMarker(int expectedBefore)
    {
        KTOperationAPICaller::sharedInstance()->callOperationAPIWithFunctionIDActionIDOption1Option2(
            QStringLiteral("MARK"), QStringLiteral("0000"));
        testing_http::waitUntil([&] {
            return reports().contains(QStringLiteral("MARK 0000 (null)")) && reports().size() >= expectedBefore + 1;
        });
        QStringList all = reports();
        all.removeAll(QStringLiteral("MARK 0000 (null)"));
        server.targets.clear();
        return all;
    }

    testing_http::LoopbackHttpServer server;

private:
    QTemporaryDir m_resources;
    QByteArray m_oldResources;
};

} // namespace usage_reports
