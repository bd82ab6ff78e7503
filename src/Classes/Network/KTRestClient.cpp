/*
 * Runs GET and POST calls on one optional request that the constructor builds and the client
 * keeps. The public call methods go through send, which puts the response through
 * checkErrorWithResponse and then hands the handler an error and, where a body was decoded, its
 * JSON. Settings such as auto start, the body and the headers are written to that kept request, so
 * they must be in place before the call that needs them. The host lookup stands apart: it uses
 * neither the request nor any other state of the client.
 */
#include "Classes/Network/KTRestClient.h"

#include "Platform/Foundation/Bundle.h"

#include <QJsonObject>

#include <netdb.h>
#include <sys/socket.h>

namespace {

vp::Error restError(long code, const QString &description, const QVariantMap &info = {})
{
    return vp::Error(QString::fromLatin1(KTRestClient::ErrorDomain), code, description, info);
}

// The text comes back with its placeholder still in it, and callers fill it by plain text
// replacement. A translation must therefore keep the very same "%ld" or "%@", or the value is
// missing from the message.
QString format(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }

} // namespace

KTRestClient::KTRestClient(const QUrl &url, const QVariantMap &queryParameters)
    : m_request(KTHttpRequest::requestWithURL(url, queryParameters))
{
    if (m_request)
        m_request->addHeader(QStringLiteral("Accept"), QStringLiteral("application/json"));
}

void KTRestClient::setAutoStartEnabled(bool on)
{
    if (m_request)
        m_request->autoStartEnabled = on;
}

// The checks run from the outside in: transfer, status, parsing, result_code. *json is written
// once the first three have passed, so with codes 1, 2 and 4 it keeps what the caller put there.
// {"result_code":"OK"} gives a null error, {"result_code":"NG"} gives code 3 with the reason "NG",
// and [] gives code 3 with "No result_code".
vp::Error KTRestClient::checkErrorWithResponse(KTHttpResponse response, std::optional<QJsonValue> *json)
{
    if (!response.error.isNull())
        return restError(1, format("Network error (%ld)").replace(QStringLiteral("%ld"), QString::number(response.error.code())),
                         {{QString::fromLatin1(OriginalErrorKey), QVariant::fromValue(response.error.localizedDescription())},
                          {QStringLiteral("KTRestClientOriginalErrorCode"), qint64(response.error.code())}});
    if (!response.isSuccess())
        return restError(2, format("Unexpected HTTP status code : %ld").replace(QStringLiteral("%ld"), QString::number(response.statusCode())),
                         {{QString::fromLatin1(HttpStatusCodeKey), response.statusCode()}});
    // An empty body is no parse error: value stays empty, and the reply ends as code 3 with "No
    // result_code".
    const bool hasBody = response.data && !response.data->isEmpty();
    const std::optional<QJsonValue> value = hasBody ? response.decodedJSONvalue() : std::nullopt;
    if (hasBody && !value)
        return restError(4, format("Response Parse error : %@").replace(QStringLiteral("%@"),
                                                                         response.shortenedStringValue().value_or(QString())));
    // Stored before result_code is judged, so a caller that gets code 3 can still read the reply.
    if (json)
        *json = value;
    // Anything but an object yields a null value here. A result_code that is a number fails the
    // isString tests below and is reported as missing.
    const QJsonValue code = value && value->isObject() ? value->toObject().value(QStringLiteral("result_code")) : QJsonValue();
    if (code.isString() && code.toString() == QLatin1String("OK"))
        return {};
    const QString reason = code.isString() ? code.toString() : QStringLiteral("No result_code");
    return restError(3, format("API Response has error : %@").replace(QStringLiteral("%@"), reason),
                     {{QString::fromLatin1(vp::LocalizedFailureReasonKey), reason}});
}

std::shared_ptr<KTHttpTask> KTRestClient::send(KTHttpRequest::Method method, JsonHandler handler)
{
    if (!m_request)
        return nullptr;
    // The callback captures the handler alone, and checkErrorWithResponse is static, so the
    // callback itself never touches the client.
    return m_request->doRequestAsyncWithMethod(method, [handler](const KTHttpResponse &response) {
        std::optional<QJsonValue> json;
        const vp::Error error = checkErrorWithResponse(response, &json);
        if (handler)
            handler(error, json);
    });
}

std::shared_ptr<KTHttpTask> KTRestClient::getAsync(ErrorHandler handler)
{
    return send(KTHttpRequest::GET, [handler](const vp::Error &e, const std::optional<QJsonValue> &) { handler(e); });
}

std::shared_ptr<KTHttpTask> KTRestClient::postAsync(ErrorHandler handler)
{
    return send(KTHttpRequest::POST, [handler](const vp::Error &e, const std::optional<QJsonValue> &) { handler(e); });
}

std::shared_ptr<KTHttpTask> KTRestClient::getReceiveJsonAsync(JsonHandler handler) { return send(KTHttpRequest::GET, std::move(handler)); }

std::shared_ptr<KTHttpTask> KTRestClient::postReceiveJsonAsync(JsonHandler handler) { return send(KTHttpRequest::POST, std::move(handler)); }

std::shared_ptr<KTHttpTask> KTRestClient::postAsyncWithBody(const QByteArray &body, JsonHandler handler)
{
    // Tested here as well as in send, because the header and the body are written through
    // m_request before send is reached.
    if (!m_request)
        return nullptr;
    m_request->addHeader(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    m_request->requestBody = body;
    return send(KTHttpRequest::POST, std::move(handler));
}

std::optional<QList<QByteArray>> KTRestClient::addressesForHost(const QString &host, int port, vp::Error *error)
{
    // getaddrinfo wants the hint fields it is not given to be zero or null, which the braces see
    // to.
    addrinfo hints{};
    // AF_UNSPEC admits both IPv4 and IPv6 results; the socket type and protocol keep an address
    // from being listed again for other kinds of socket.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo *found = nullptr;
    // This call blocks until the resolver answers. The two temporary byte arrays live until the
    // end of the statement, long enough for the pointers passed in.
    const int status = getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found);
    if (status != 0) {
        // status is a getaddrinfo code, not an errno value, so its text comes from gai_strerror.
        vp::setError(error, vp::Error(QStringLiteral("MyDomain"), status, QString::fromLocal8Bit(gai_strerror(status))));
        return std::nullopt;
    }
    QList<QByteArray> out;
    // The socket address bytes are copied, port included, so the result stays valid after
    // freeaddrinfo. The length differs by address family, so it is taken from each entry.
    for (addrinfo *a = found; a; a = a->ai_next)
        out << QByteArray(reinterpret_cast<const char *>(a->ai_addr), qsizetype(a->ai_addrlen));
    freeaddrinfo(found);
    return out;
}
