// HTTP client sessions over QNetworkAccessManager.
//
// A session is a light handle with a configuration (two time-outs); its
// transfers run on one shared network thread and each transfer's completion
// runs there too, never on the caller's thread. Transfers keep going when the
// caller drops its handle; invalidateAndCancel() stops them. Every transfer's
// completion runs exactly once: answered, failed, timed out or cancelled.
//
// Only http and https URLs are sent; an HTTP error status is an answer, not an
// error (the status is in the response). A URL whose host is a placeholder
// (isPlaceholderHost) fails with URLErrorCannotFindHost before anything is
// looked up or sent.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace vp {

inline constexpr const char *URLErrorDomain = "NSURLErrorDomain";
inline constexpr const char *URLErrorFailingURLStringKey = "NSErrorFailingURLStringKey";

enum URLErrorCode : long {
    URLErrorUnknown = -1,
    URLErrorCancelled = -999,
    URLErrorBadURL = -1000,
    URLErrorTimedOut = -1001,
    URLErrorUnsupportedURL = -1002,
    URLErrorCannotFindHost = -1003,
    URLErrorCannotConnectToHost = -1004,
    URLErrorNetworkConnectionLost = -1005,
    URLErrorHTTPTooManyRedirects = -1007,
    URLErrorNotConnectedToInternet = -1009,
    URLErrorBadServerResponse = -1011,
    URLErrorCannotDecodeContentData = -1016,
    URLErrorCannotCreateFile = -3000,
    URLErrorCannotOpenFile = -3001,
    URLErrorDataLengthExceedsMaximum = -1103,
    URLErrorSecureConnectionFailed = -1200,
};

// What the server answered with: final URL, status and header fields.
struct HttpResponse {
    QUrl url;
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> headers;

    // The first header field of that name (case-insensitive), or a null array.
    QByteArray headerValue(const QByteArray &name) const;
};

struct HttpSessionConfiguration {
    // Seconds without any data before a transfer fails with URLErrorTimedOut.
    double timeoutIntervalForRequest = 60.0;
    // Seconds for the whole transfer, from start to end.
    double timeoutIntervalForResource = 300.0;
    // The largest body accepted, in bytes; a larger answer fails with
    // URLErrorDataLengthExceedsMaximum and is not kept.
    qint64 maximumBodySize = qint64(64) * 1024 * 1024;
};

// What to send: method ("GET", "POST", "HEAD" …), URL, header fields (a
// later field of a name replaces an earlier one) and an optional body.
struct HttpRequest {
    QUrl url;
    QByteArray method = "GET";
    QList<QPair<QByteArray, QByteArray>> headers;
    std::optional<QByteArray> body;
};

// data: the body (nullopt when no answer came); response: nullopt when no
// answer came; error: null on success.
using HttpCompletion = std::function<void(const std::optional<QByteArray> &data,
                                          const std::optional<HttpResponse> &response,
                                          const Error &error)>;

// Bytes of the body received so far and the total the server announced (-1
// when it sent no length); called on the network thread as data arrives.
using HttpProgress = std::function<void(qint64 received, qint64 expected)>;

// Bytes of a request body sent since the previous report, sent in all, and
// the body's size; called on the network thread as the body goes out.
using HttpSendProgress = std::function<void(qint64 bytesSent, qint64 totalBytesSent,
                                            qint64 totalBytesExpectedToSend)>;

// A body streamed to a file. response: nullopt when no answer came;
// sha256Hex: the lowercase hex SHA-256 of the body received (empty when the
// status was not 2xx); error: null on success, URLErrorCannotDecodeContentData
// when the body's digest is not the one asked for.
using HttpDownloadCompletion = std::function<void(const std::optional<HttpResponse> &response,
                                                  const QByteArray &sha256Hex, const Error &error)>;

class HttpSession {
public:
    static std::shared_ptr<HttpSession> create(const HttpSessionConfiguration &configuration = {});
    ~HttpSession();
    HttpSession(const HttpSession &) = delete;
    HttpSession &operator=(const HttpSession &) = delete;

    const HttpSessionConfiguration &configuration() const;

    // Starts a plain GET with no body and no extra header fields. A session
    // that was invalidated answers with URLErrorCancelled; a URL that is not
    // http or https with URLErrorUnsupportedURL (both through the completion).
    void dataTaskWithURL(const QUrl &url, HttpCompletion completion);
    // The same, reporting the body's progress before the completion.
    void dataTaskWithURL(const QUrl &url, HttpProgress progress, HttpCompletion completion);
    // The same for a request with its method, header fields and body.
    void dataTaskWithRequest(const HttpRequest &request, HttpCompletion completion);
    void dataTaskWithRequest(const HttpRequest &request, HttpProgress progress,
                             HttpCompletion completion);

    // Streams the body of a 2xx answer to a temporary file beside `path`,
    // hashing it as it arrives, and renames it onto `path` only when the body
    // came whole and, when `sha256Hex` is not empty, its digest matches. On
    // any failure, a non-2xx status or a cancel, `path` is left as it was and
    // no temporary file stays. Memory stays bounded whatever the body's size.
    void downloadTaskWithRequest(const HttpRequest &request, const QString &path,
                                 const QByteArray &sha256Hex, HttpProgress progress,
                                 HttpDownloadCompletion completion);

    // Sends the request with its body streamed from the file at `bodyPath`
    // (the request's own body is not used), read a piece at a time so memory
    // stays bounded whatever the file's size. "Content-Length" is the file's
    // size unless the request sets it. A file that cannot be opened fails
    // with URLErrorCannotOpenFile.
    void uploadTaskWithRequest(const HttpRequest &request, const QString &bodyPath,
                               HttpSendProgress progress, HttpCompletion completion);

    // Cancels every transfer still running (their completions get
    // URLErrorCancelled) and refuses new ones.
    void invalidateAndCancel();
    // Refuses new transfers and lets running ones finish.
    void finishTasksAndInvalidate();
    bool isInvalidated() const;

    // Transfers of this session still running.
    int runningTaskCount() const;

    struct Impl; // shared with the transfers in flight

private:
    explicit HttpSession(const HttpSessionConfiguration &configuration);
    std::shared_ptr<Impl> d;
};

// True for a host under the reserved top-level name "invalid" (RFC 6761),
// which the shipped settings use for services not set up yet: such a name
// never resolves, so it is neither looked up nor sent to.
bool isPlaceholderHost(const QString &host);
inline bool isPlaceholderURL(const QUrl &url) { return isPlaceholderHost(url.host()); }

// The URL error for a code, with the platform's Japanese message and the URL.
Error urlError(long code, const QUrl &url, const QString &reason = {});

} // namespace vp
