// The order's authentication: the certificate key, the application
// identifier and the version go to the service's authentication address,
// which answers with this order's upload address ("dataurl"). An upload
// address that is not https on the service's own host is refused, so the
// key is sent nowhere else. The delegate hears on the main thread.
#pragma once

#include "KTNetPrint/KTNetPrintMainQueue.h"

#include "KTNetPrint/KTNetPrintPost.h"

#include "Platform/Net/HttpSession.h"

#include <QString>

class KTNetPrintAuthDelegate {
public:
    virtual ~KTNetPrintAuthDelegate() = default;
    virtual void successCallNetPrintAuthApi(const QString &dataUrl) = 0;
    virtual void errorCallNetPrintAuthApi(const QString &message) = 0;
};

class KTNetPrintAuthApiCaller {
public:
    using SuccessCallBack = KTNetPrintSuccessCallBack;
    using ErrorCallBack = KTNetPrintErrorCallBack;

    // isNetPrint: the order service, else the convenience-store service.
    static void callNetPrintAuthApiWithCertkeyAppIdVersionIsNetPrint(const QString &certKey, const QString &appId,
                                                                     const QString &version, bool isNetPrint,
                                                                     SuccessCallBack success, ErrorCallBack error);
    // certkey, appid, ver and the closing line.
    static QByteArray createBodyDataWithCertkeyAppIdVersionBoundary(const QString &certKey, const QString &appId,
                                                                    const QString &version,
                                                                    const QByteArray &boundary);
};

class KTNetPrintAuth {
public:
    KTNetPrintAuthDelegate *delegate = nullptr; // not owned

    void callApiWithCertkeyAppidVersionIsNetPrint(const QString &certKey, const QString &appId,
                                                  const QString &version, bool isNetPrint);

    struct Outcome {
        bool success = false;
        QString dataUrl; // null when the answer names none
        QString message;
    };
    static Outcome outcomeOfSuccess(const std::optional<vp::HttpResponse> &response, const QByteArray &data,
                                    bool isNetPrint);
    static Outcome outcomeOfError(const vp::Error &error, const std::optional<vp::HttpResponse> &response);

private:
    KTNetPrintAliveToken m_alive = std::make_shared<int>(0);
};
