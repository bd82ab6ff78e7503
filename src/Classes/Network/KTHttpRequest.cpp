/*
 * Turns a URL with parameters, headers and an optional body into one send, and wraps the outcome
 * in a KTHttpResponse. Each send gets its own session and a KTHttpTask, which can start it later
 * or cancel it. GET carries the parameters in the query, while POST without a stored body carries
 * them as a form. Two blocking helpers only test whether a TCP connection can be made.
 */
#include "Classes/Network/KTHttpRequest.h"

#include "KTLog/KTLogLevel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {

QString text(const QVariant &v)
{
    // A double is written with six significant digits, so 0.1 + 0.2 is sent as "0.3". Integers and
    // other types use their full text.
    return v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString();
}

// Names and values with every character but the unreserved ones encoded.
QByteArray encoded(const QString &s) { return QUrl::toPercentEncoding(s); }

} // namespace

void KTHttpTask::resume()
{
    // A task starts at most once, and one without a start function is left alone.
    if (m_started || !m_start)
        return;
    m_started = true;
    m_start();
}

void KTHttpTask::cancel()
{
    // Marking the task as started keeps a later resume from sending it after the cancel.
    m_started = true;
    if (m_session)
        m_session->invalidateAndCancel();
}

std::optional<KTHttpRequest> KTHttpRequest::requestWithURL(const QUrl &url, const QVariantMap &queryParameters)
{
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    KTHttpRequest r;
    r.url = url;
    r.queryParameters = queryParameters;
    return r;
}

void KTHttpRequest::addHeader(const QString &name, const QString &value)
{
    // A second value for the same spelling of a name replaces the first.
    additionalHeaders.insert(name, value.isNull() ? QString(QLatin1String("")) : value);
}

std::shared_ptr<KTHttpTask> KTHttpRequest::getAsync(Handler handler) { return doRequestAsyncWithMethod(GET, std::move(handler)); }

std::shared_ptr<KTHttpTask> KTHttpRequest::postAsync(Handler handler) { return doRequestAsyncWithMethod(POST, std::move(handler)); }

std::shared_ptr<KTHttpTask> KTHttpRequest::postAsyncWithBody(const QByteArray &body, Handler handler)
{
    // Once a body is stored, a later postAsync sends it as well and no longer builds a form from
    // queryParameters.
    requestBody = body;
    return doRequestAsyncWithMethod(POST, std::move(handler));
}

std::shared_ptr<KTHttpTask> KTHttpRequest::doRequestAsyncWithMethod(Method m, Handler handler)
{
    method = m;
    vp::HttpRequest send;
    send.url = url;
    send.method = httpMethodString(m);
    send.body = requestBody;
    if (m == POST && !requestBody)
        send.body = buildRequestBody(queryParameters);
    if (m == GET)
        send.url = buildURL(url, queryParameters);
    // Only a form built here gets this type. A caller with its own body names the type through
    // addHeader.
    if (m == POST && !requestBody && send.body)
        send.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    for (auto it = additionalHeaders.cbegin(); it != additionalHeaders.cend(); ++it)
        send.headers.append(qMakePair(it.key().toUtf8(), it.value().toUtf8()));

    vp::HttpSessionConfiguration config;
    config.timeoutIntervalForRequest = TimeoutSeconds;
    config.timeoutIntervalForResource = TimeoutSeconds;
    auto task = std::make_shared<KTHttpTask>();
    task->m_session = vp::HttpSession::create(config);
    // The response gets a copy taken now, so changes to this request after the call don't show up
    // in it.
    const KTHttpRequest self = *this;
    // The start function does not keep the session alive; the task does. With autoStartEnabled
    // off, the caller must therefore hold the task until resume, or nothing is sent.
    std::weak_ptr<vp::HttpSession> session = task->m_session;
    task->m_start = [session, send, self, handler] {
        std::shared_ptr<vp::HttpSession> s = session.lock();
        if (!s)
            return;
        // From here on the handler holds the session, so the caller may drop the task while the
        // request is running.
        s->dataTaskWithRequest(send, [s, self, handler](const std::optional<QByteArray> &data,
                                                        const std::optional<vp::HttpResponse> &response,
                                                        const vp::Error &error) {
            KTHttpResponse r;
            r.request = self;
            r.data = data;
            r.urlResponse = response;
            r.error = error;
            s->finishTasksAndInvalidate();
            if (handler)
                handler(r);
        });
    };
    // The handler runs on another thread and may be called before the caller has received the
    // returned task.
    if (autoStartEnabled)
        task->resume();
    return task;
}

QUrl KTHttpRequest::buildURL(const QUrl &u, const QVariantMap &query)
{
    // Without parameters a query already in the URL stays; otherwise setQuery below replaces it.
    if (query.isEmpty())
        return u;
    QByteArray encodedQuery;
    // The map is sorted by key, so b = 2 and a = "x&y" give "a=x%26y&b=2" whatever the order of
    // insertion.
    for (auto it = query.cbegin(); it != query.cend(); ++it) {
        if (!encodedQuery.isEmpty())
            encodedQuery += '&';
        encodedQuery += encoded(it.key()) + '=' + encoded(text(it.value()));
    }
    QUrl out = u;
    out.setQuery(QString::fromLatin1(encodedQuery), QUrl::StrictMode);
    return out;
}

std::optional<QByteArray> KTHttpRequest::buildRequestBody(const QVariantMap &parameters)
{
    // No value, rather than an empty body, also tells doRequestAsyncWithMethod to leave out the
    // form's Content-Type.
    if (parameters.isEmpty())
        return std::nullopt;
    QByteArray body;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        if (!body.isEmpty())
            body += '&';
        // Encoded, so that "&" or "=" in a value stays inside that value.
        body += encoded(it.key()) + '=' + encoded(text(it.value()));
    }
    return body;
}

QByteArray KTHttpRequest::httpMethodString(Method m)
{
    switch (m) {
    case POST: return "POST";
    case HEAD: return "HEAD";
    default: return "GET";
    }
}

int KTHttpRequest::sufficientPortInURL(const QUrl &u)
{
    // QUrl gives -1 when the URL names no port.
    if (u.port() > 0)
        return u.port();
    return u.scheme() == QLatin1String("https") ? 443 : 80;
}

bool KTHttpRequest::checkConnectivityWithURL(const QUrl &u, int timeoutMs)
{
    return checkConnectivityWithHost(u.host(), sufficientPortInURL(u), timeoutMs);
}

bool KTHttpRequest::checkConnectivityWithHost(const QString &host, int port, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(host, quint16(port));
    // This blocks the calling thread for up to timeoutMs, host lookup included, so it doesn't
    // belong on the main thread.
    if (!socket.waitForConnected(timeoutMs)) {
        KTLogWarn(QStringLiteral("failed : %1").arg(socket.errorString()));
        return false;
    }
    // The connection itself was the answer; abort closes it at once and no data is sent.
    socket.abort();
    return true;
}

std::optional<QJsonValue> KTHttpResponse::decodedJSONvalue()
{
    // Only status 200 passes, so the body of a 201 or 204 is not decoded, and error stays as it
    // was.
    if (!isSuccess())
        return std::nullopt;
    QJsonParseError parse;
    // A reply without data is parsed as empty text, which is no JSON and so takes the error path.
    const QJsonDocument doc = QJsonDocument::fromJson(data.value_or(QByteArray()), &parse);
    if (parse.error != QJsonParseError::NoError) {
        KTLogError(QStringLiteral("-[KTHttpResponse decodedJSONvalue] JsonParseError : %1").arg(parse.errorString()));
        error = vp::Error(QStringLiteral("NSCocoaErrorDomain"), vp::PropertyListReadCorruptError, parse.errorString());
        return std::nullopt;
    }
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

std::optional<QString> KTHttpResponse::stringValue() const
{
    if (!data)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder's call yields a lazy result that is decoded on conversion to QString, so
    // hasError has an answer only after this line.
    const QString s = utf8(*data);
    if (utf8.hasError())
        return std::nullopt;
    return s;
}

std::optional<QString> KTHttpResponse::shortenedStringValue() const
{
    const std::optional<QString> s = stringValue();
    // Up to 199 characters come back unchanged; from 200 on the ending is added.
    if (!s || s->size() < 200)
        return s;
    return s->left(200) + QStringLiteral("\n......");
}
