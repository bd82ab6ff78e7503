// A small HTTP client object: a URL, query parameters, extra header fields
// and an optional body, sent as GET, POST or HEAD with a 30-second time-out;
// the outcome reaches the handler as a KTHttpResponse on the network thread
// (not the main thread). Query strings and form bodies are percent-encoded,
// so a value can never add a field of its own.
#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Net/HttpSession.h"

#include <QByteArray>
#include <QJsonValue>
#include <QMap>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class KTHttpResponse;

// One send: started at once unless the request's autoStartEnabled is off.
class KTHttpTask {
public:
    void resume();
    void cancel();

private:
    friend class KTHttpRequest;
    std::shared_ptr<vp::HttpSession> m_session;
    std::function<void()> m_start;
    bool m_started = false;
};

class KTHttpRequest {
public:
    enum Method { GET = 0, POST = 1, HEAD = 2 };
    using Handler = std::function<void(const KTHttpResponse &)>;
    static constexpr double TimeoutSeconds = 30;

    // None without a valid URL.
    static std::optional<KTHttpRequest> requestWithURL(const QUrl &url, const QVariantMap &queryParameters = {});

    void addHeader(const QString &name, const QString &value);
    std::shared_ptr<KTHttpTask> getAsync(Handler handler);
    std::shared_ptr<KTHttpTask> postAsync(Handler handler);
    // Stores the body for this and later sends.
    std::shared_ptr<KTHttpTask> postAsyncWithBody(const QByteArray &body, Handler handler);
    std::shared_ptr<KTHttpTask> doRequestAsyncWithMethod(Method method, Handler handler);

    static QUrl buildURL(const QUrl &url, const QVariantMap &query);
    static std::optional<QByteArray> buildRequestBody(const QVariantMap &parameters);
    static QByteArray httpMethodString(Method method);
    static int sufficientPortInURL(const QUrl &url);
    // A TCP connection to the host can be made (within timeoutMs).
    static bool checkConnectivityWithURL(const QUrl &url, int timeoutMs = 5000);
    static bool checkConnectivityWithHost(const QString &host, int port, int timeoutMs = 5000);

    bool autoStartEnabled = true;
    Method method = GET;
    QUrl url;
    QVariantMap queryParameters;
    QMap<QString, QString> additionalHeaders;
    std::optional<QByteArray> requestBody;
};

class KTHttpResponse {
public:
    KTHttpRequest request;
    vp::Error error;
    std::optional<QByteArray> data;
    std::optional<vp::HttpResponse> urlResponse;

    static bool isSuccessfulStatusCode(int status) { return status == 200; }
    bool isSuccess() const { return error.isNull() && statusCode() == 200; }
    bool isDispatched() const { return urlResponse.has_value() || !error.isNull(); }
    int statusCode() const { return urlResponse ? urlResponse->statusCode : -1; }
    // The body as JSON (an object or an array) when the reply is a success;
    // a body that is no JSON sets error, so isSuccess turns false.
    std::optional<QJsonValue> decodedJSONvalue();
    std::optional<QString> stringValue() const;
    // At most 200 characters, then "\n......".
    std::optional<QString> shortenedStringValue() const;
};
