// The login client: turns the service's answer to a login into either a
// certificate key or the message to show. The delegate hears on the main
// thread; nothing is reported once the client is gone.
#pragma once

#include "KTNetPrint/KTNetPrintMainQueue.h"

#include "Platform/Net/HttpSession.h"

#include <QString>

class KTRuvaskLoginDelegate {
public:
    virtual ~KTRuvaskLoginDelegate() = default;
    virtual void successCallLoginApiProc(const QString &certKey) = 0;
    virtual void errorCallLoginApiProc(const QString &message) = 0;
};

class KTRuvaskLogin {
public:
    KTRuvaskLoginDelegate *delegate = nullptr; // not owned

    void callLoginApiWithLoginIdPasswordCertKey(const QString &loginId, const QString &password,
                                                const QString &certKey);

    // The message for a refused login's error code.
    static QString errorStringFromErrorCode(const QString &errorCode);

    // What an answer comes to: the key on success, else the message.
    struct Outcome {
        bool success = false;
        QString certKey;
        QString message;
    };
    static Outcome outcomeOfSuccess(const std::optional<vp::HttpResponse> &response, const QByteArray &data);
    static Outcome outcomeOfError(const vp::Error &error, const std::optional<vp::HttpResponse> &response);

private:
    void report(const Outcome &outcome);
    KTNetPrintAliveToken m_alive = std::make_shared<int>(0);
};
