// A JSON web-service client over KTHttpRequest: it asks for JSON replies and
// turns each reply into a decoded JSON value or an error of
// "KTRestClientErrorDomain": 1 the transfer failed, 2 the status is not 200,
// 3 the JSON's "result_code" is not "OK", 4 the body is no JSON. Handlers
// run on the network thread.
#pragma once

#include "Classes/Network/KTHttpRequest.h"

#include <QList>

class KTRestClient {
public:
    static constexpr const char *ErrorDomain = "KTRestClientErrorDomain";
    static constexpr const char *OriginalErrorKey = "KTRestClientOriginalError";
    static constexpr const char *HttpStatusCodeKey = "KTRestClientHttpStatusCode";

    using ErrorHandler = std::function<void(const vp::Error &error)>;
    using JsonHandler = std::function<void(const vp::Error &error, const std::optional<QJsonValue> &json)>;

    // Without a valid URL the client sends nothing and calls no handler.
    explicit KTRestClient(const QUrl &url, const QVariantMap &queryParameters = {});

    bool autoStartEnabled() const { return m_request && m_request->autoStartEnabled; }
    void setAutoStartEnabled(bool on);
    const std::optional<KTHttpRequest> &request() const { return m_request; }

    std::shared_ptr<KTHttpTask> getAsync(ErrorHandler handler);
    std::shared_ptr<KTHttpTask> postAsync(ErrorHandler handler);
    std::shared_ptr<KTHttpTask> getReceiveJsonAsync(JsonHandler handler);
    std::shared_ptr<KTHttpTask> postReceiveJsonAsync(JsonHandler handler);
    // A JSON body ("Content-Type: application/json").
    std::shared_ptr<KTHttpTask> postAsyncWithBody(const QByteArray &body, JsonHandler handler);

    static vp::Error checkErrorWithResponse(KTHttpResponse response, std::optional<QJsonValue> *json);
    // The socket addresses (as bytes) of a host for TCP; none with *error set.
    static std::optional<QList<QByteArray>> addressesForHost(const QString &host, int port, vp::Error *error);

private:
    std::shared_ptr<KTHttpTask> send(KTHttpRequest::Method method, JsonHandler handler);
    std::optional<KTHttpRequest> m_request;
};
