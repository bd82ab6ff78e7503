// The order upload: one order body file, streamed to the upload address
// the authentication returned, and the order page address of its answer.
// The delegate hears on the main thread; progress comes as the bytes sent
// since the previous report.
#pragma once

#include "KTNetPrint/KTNetPrintMainQueue.h"

#include "Platform/Net/HttpSession.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class KTNetPrintOrderApiCallerDelegate {
public:
    virtual ~KTNetPrintOrderApiCallerDelegate() = default;
    virtual void successCallNetPrintApiData(const std::optional<vp::HttpResponse> &response, const QByteArray &data) = 0;
    virtual void errorCallNetPritnApiNSError(const std::optional<vp::HttpResponse> &response, const vp::Error &error) = 0;
    virtual void didSendBodyDataTotalBytesSentTotalBytesExpectedToSend(qint64 bytesSent, qint64 totalBytesSent,
                                                                       qint64 totalBytesExpectedToSend) = 0;
};

// One upload. Its callbacks run on the network thread.
class KTNetPrintOrderApiCaller : public std::enable_shared_from_this<KTNetPrintOrderApiCaller> {
public:
    bool isAbort() const;
    std::weak_ptr<KTNetPrintOrderApiCallerDelegate> delegate;
    QString streamPath;

    void callNetPrintApiWithImagePathsServerPath(const QString &streamPath, const QString &serverPath,
                                                 bool isNetPrint);
    void abortSession();

private:
    std::atomic<bool> m_abort{false};
    std::shared_ptr<vp::HttpSession> m_session;
    std::mutex m_mutex;
};

class KTNetPrintOrderDelegate {
public:
    virtual ~KTNetPrintOrderDelegate() = default;
    virtual void successCallNetPrintOrderApi(const QString &orderUrl) = 0;
    virtual void errorCallNetPrintOrderApi(const QString &message) = 0;
    virtual void didSendBodyDataWith(qint64 bytesSent) = 0;
};

class KTNetPrintOrder {
public:
    KTNetPrintOrder();
    ~KTNetPrintOrder();
    KTNetPrintOrderDelegate *delegate = nullptr; // not owned

    // isNetPrint names the service whose host the upload address must be on.
    void callApiWithStreamPathServerPath(const QString &streamPath, const QString &serverPath,
                                         bool isNetPrint = true);
    void cancelCallApi();

    struct Outcome {
        bool success = false;
        QString orderUrl;
        QString message;
    };
    static Outcome outcomeOfSuccess(const std::optional<vp::HttpResponse> &response, const QByteArray &data);
    static Outcome outcomeOfError(const std::optional<vp::HttpResponse> &response, const vp::Error &error);

private:
    class Relay;
    KTNetPrintAliveToken m_alive = std::make_shared<int>(0);
    std::shared_ptr<Relay> m_relay;
    std::shared_ptr<KTNetPrintOrderApiCaller> m_apiCaller;
};
