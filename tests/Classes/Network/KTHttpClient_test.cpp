// The HTTP request wrapper and the JSON client against a loopback server
// started here: encoded queries and form bodies, stored bodies, statuses,
// JSON and text views, the client's four errors, and the connectivity test.
#include "Classes/Network/KTHttpRequest.h"
#include "Classes/Network/KTRestClient.h"

#include "../../Platform/Net/LoopbackHttpServer.h"

#include <QJsonObject>
#include <QMutex>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// Collects one answer from the network thread.
template <typename T>
struct Answer {
    // Guards value: set() runs on the network thread while wait() reads on the test's thread. Once
    // wait() has returned true the tests read value without the lock, which holds because one
    // handler gives one answer.
    QMutex mutex;
    std::optional<T> value;
    void set(const T &v)
    {
        QMutexLocker lock(&mutex);
        value = v;
    }
    bool wait()
    {
        // The lock is taken anew for every check and not held across the whole wait, so set() can
        // get in between two checks.
        return testing_http::waitUntil([this] {
            QMutexLocker lock(&mutex);
            return value.has_value();
        });
    }
};

struct RestResult {
    vp::Error error;
    // Set beside the error, not instead of it: an answer of "NG" gives code 3 and the parsed body
    // together.
    std::optional<QJsonValue> json;
};

class HttpClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        // status and body are read when a request arrives, so a test chooses the next reply by
        // assigning them before it sends. They have no lock; change them only after the previous
        // answer has been waited for.
        http.handler = [this](const QByteArray &target) {
            testing_http::Reply r;
            r.status = status;
            r.body = body;
            (void)target;
            return r;
        };
    }
    QUrl url(const char *path) const { return QUrl(QString::fromLatin1(http.baseURL() + path)); }
    QByteArray lastBody() const
    {
        // With no request yet the index is -1 and value() gives an empty array, so the body is
        // empty too. Otherwise the body starts 4 bytes after the start of the first blank line.
        const QByteArray request = http.requests.value(http.requests.size() - 1);
        return request.mid(request.indexOf("\r\n\r\n") + 4);
    }
    RestResult rest(const std::function<void(KTRestClient &, KTRestClient::JsonHandler)> &send)
    {
        // The client and the answer live in this call and the handler refers to the answer, so the
        // wait has to come before the return.
        KTRestClient client(url("/api"));
        Answer<RestResult> answer;
        send(client, [&answer](const vp::Error &e, const std::optional<QJsonValue> &j) { answer.set({e, j}); });
        EXPECT_TRUE(answer.wait());
        return answer.value.value_or(RestResult());
    }

    testing_http::LoopbackHttpServer http;
    int status = 200;
    QByteArray body;
};

} // namespace

TEST_F(HttpClient, QueriesAndFormBodiesAreEncodedSoValuesAddNoFields)
{
    // The parameters replace the query already in the URL: "old=1" is gone from the target below.
    // "+" becomes %2B because a form decoder reads a bare "+" as a space, and "&admin=1" stays the
    // value of "x".
    auto request = KTHttpRequest::requestWithURL(url("/get?old=1"), {{"q", QStringLiteral("a+b")}, {"x", QStringLiteral("&admin=1")}});
    ASSERT_TRUE(request);
    Answer<int> got;
    request->getAsync([&got](const KTHttpResponse &r) { got.set(r.statusCode()); });
    ASSERT_TRUE(got.wait());
    EXPECT_EQ(http.targets.last(), QByteArrayLiteral("/get?q=a%2Bb&x=%26admin%3D1"));

    // Values are percent-encoded as UTF-8, so the one character 山 becomes the three bytes E5 B1
    // B1, and the number 5 is written as text.
    auto post = KTHttpRequest::requestWithURL(url("/post"), {{"n", 5}, {"note", QStringLiteral("山&role=admin")}});
    Answer<int> posted;
    post->postAsync([&posted](const KTHttpResponse &r) { posted.set(r.statusCode()); });
    ASSERT_TRUE(posted.wait());
    EXPECT_TRUE(http.requests.last().startsWith("POST /post HTTP/1.1"));
    EXPECT_EQ(lastBody(), QByteArrayLiteral("n=5&note=%E5%B1%B1%26role%3Dadmin"));

    // A stored body is sent again by a later POST, not the parameters.
    Answer<int> first, second;
    // A null value still sends the header, with nothing after the colon. The check below accepts
    // the line with or without a space there.
    post->addHeader(QStringLiteral("X-Trace"), QString());
    post->postAsyncWithBody("{\"a\":1}", [&first](const KTHttpResponse &r) { first.set(r.statusCode()); });
    ASSERT_TRUE(first.wait());
    post->postAsync([&second](const KTHttpResponse &r) { second.set(r.statusCode()); });
    ASSERT_TRUE(second.wait());
    EXPECT_EQ(lastBody(), QByteArrayLiteral("{\"a\":1}"));
    EXPECT_TRUE(http.requests.last().contains("X-Trace: \r\n") || http.requests.last().contains("X-Trace:\r\n"));

    // HEAD keeps the URL as it is.
    Answer<int> head;
    // The same request object sent "q" and "x" with its GET, yet HEAD goes out with "old=1": the
    // parameters are applied while sending and do not alter the stored URL.
    request->doRequestAsyncWithMethod(KTHttpRequest::HEAD, [&head](const KTHttpResponse &r) { head.set(r.statusCode()); });
    ASSERT_TRUE(head.wait());
    EXPECT_TRUE(http.requests.last().startsWith("HEAD /get?old=1 HTTP/1.1"));

    EXPECT_FALSE(KTHttpRequest::requestWithURL(QUrl()));
    // No parameters means no body at all, which differs from an empty one.
    EXPECT_FALSE(KTHttpRequest::buildRequestBody({}));
}

TEST_F(HttpClient, ResponsesTellSuccessJsonAndText)
{
    // Success needs status 200 and a body that parses. The 201 row has the JSON of the first row
    // and still fails, without a decoded value; stringValue() gives the body in all four rows.
    const struct {
        int status;
        QByteArray body;
        bool success;
        bool json;
    } cases[] = {
        {200, "{\"a\":1}", true, true},
        {200, "[1,2]", true, true},
        {201, "{\"a\":1}", false, false},
        {200, "not json", false, false},
    };
    for (const auto &c : cases) {
        status = c.status;
        body = c.body;
        auto request = KTHttpRequest::requestWithURL(url("/r"));
        Answer<KTHttpResponse> answer;
        request->getAsync([&answer](const KTHttpResponse &r) { answer.set(r); });
        ASSERT_TRUE(answer.wait());
        KTHttpResponse r = *answer.value;
        EXPECT_TRUE(r.isDispatched());
        EXPECT_EQ(r.decodedJSONvalue().has_value(), c.json) << c.body.constData();
        EXPECT_EQ(r.isSuccess(), c.success) << c.body.constData();
        EXPECT_EQ(r.stringValue(), std::optional<QString>(QString::fromUtf8(c.body)));
    }
    KTHttpResponse text;
    // The limit itself counts as too long: 200 characters get the mark appended, 199 come back
    // unchanged.
    text.data = QString(200, QLatin1Char('x')).toUtf8();
    EXPECT_EQ(text.shortenedStringValue(), std::optional<QString>(QString(200, QLatin1Char('x')) + QStringLiteral("\n......")));
    text.data = QString(199, QLatin1Char('x')).toUtf8();
    EXPECT_EQ(text.shortenedStringValue(), std::optional<QString>(QString(199, QLatin1Char('x'))));
    // The bytes FF and FE never occur in UTF-8, so there is no string, rather than one with
    // replacement characters. The response was never sent, hence status -1.
    text.data = QByteArray("\xff\xfe", 2);
    EXPECT_FALSE(text.stringValue());
    EXPECT_EQ(text.statusCode(), -1);

    // A port in the URL wins over the scheme. Without one https gives 443, and ftp falls back to
    // 80 rather than to its own port.
    EXPECT_EQ(KTHttpRequest::sufficientPortInURL(QUrl(QStringLiteral("https://a.invalid:8080/"))), 8080);
    EXPECT_EQ(KTHttpRequest::sufficientPortInURL(QUrl(QStringLiteral("https://a.invalid/"))), 443);
    EXPECT_EQ(KTHttpRequest::sufficientPortInURL(QUrl(QStringLiteral("ftp://a.invalid/"))), 80);
}

TEST_F(HttpClient, TheJsonClientGivesItsFourErrors)
{
    auto get = [](KTRestClient &c, KTRestClient::JsonHandler h) { c.getReceiveJsonAsync(std::move(h)); };
    status = 200;
    body = "{\"result_code\":\"OK\",\"name\":\"山田\"}";
    RestResult ok = rest(get);
    EXPECT_TRUE(ok.error.isNull());
    ASSERT_TRUE(ok.json);
    EXPECT_EQ(ok.json->toObject().value(QStringLiteral("name")).toString(), QStringLiteral("山田"));
    EXPECT_TRUE(http.requests.last().contains("Accept: application/json"));

    body = "{\"result_code\":\"NG\"}";
    RestResult ng = rest(get);
    EXPECT_EQ(ng.error.code(), 3);
    EXPECT_EQ(ng.error.localizedFailureReason(), QStringLiteral("NG"));
    EXPECT_TRUE(ng.json.has_value());
    body = "{\"other\":1}";
    EXPECT_EQ(rest(get).error.localizedFailureReason(), QStringLiteral("No result_code"));
    // An array is valid JSON but has no "result_code", so this is code 3 and not the parse error
    // 4.
    body = "[1]";
    EXPECT_EQ(rest(get).error.code(), 3);
    body = "<html>maintenance</html>";
    RestResult parse = rest(get);
    EXPECT_EQ(parse.error.code(), 4);
    EXPECT_TRUE(parse.error.localizedDescription().contains(QStringLiteral("maintenance")));
    // The body is still the HTML page from above. Code 2 instead of 4 shows that the status is
    // judged before the body is parsed.
    status = 500;
    RestResult server = rest(get);
    EXPECT_EQ(server.error.code(), 2);
    EXPECT_EQ(server.error.userInfo().value(QString::fromLatin1(KTRestClient::HttpStatusCodeKey)).toInt(), 500);

    // A JSON body.
    status = 200;
    body = "{\"result_code\":\"OK\"}";
    rest([](KTRestClient &c, KTRestClient::JsonHandler h) { c.postAsyncWithBody("{\"id\":7}", std::move(h)); });
    EXPECT_TRUE(http.requests.last().contains("Content-Type: application/json"));
    EXPECT_EQ(lastBody(), QByteArrayLiteral("{\"id\":7}"));

    // No server at all: a transfer error.
    QTcpServer closed;
    // Port 0 lets the system choose a free port. Closing the socket again leaves a number on which
    // nothing listens, used here for the client and below for the failing connectivity test.
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    KTRestClient nowhere(QUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(port)));
    Answer<vp::Error> failed;
    nowhere.getAsync([&failed](const vp::Error &e) { failed.set(e); });
    ASSERT_TRUE(failed.wait());
    EXPECT_EQ(failed.value->code(), 1);
    EXPECT_TRUE(failed.value->userInfo().contains(QString::fromLatin1(KTRestClient::OriginalErrorKey)));

    EXPECT_TRUE(KTHttpRequest::checkConnectivityWithHost(QStringLiteral("127.0.0.1"), http.port()));
    EXPECT_FALSE(KTHttpRequest::checkConnectivityWithHost(QStringLiteral("127.0.0.1"), port));
    vp::Error error;
    const auto addresses = KTRestClient::addressesForHost(QStringLiteral("127.0.0.1"), 80, &error);
    ASSERT_TRUE(addresses);
    EXPECT_FALSE(addresses->isEmpty());
}
