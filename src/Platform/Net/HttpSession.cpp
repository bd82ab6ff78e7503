// HTTP client sessions: every transfer runs on one network thread that owns the
// QNetworkAccessManager; sessions only count and cancel their own transfers.
#include "Platform/Net/HttpSession.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/FileIO.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <limits>

#include <climits>
#include <future>

namespace vp {

// Header names compare without regard to case, as HTTP defines them. When a field occurs more than
// once the first one is returned, and an absent field gives the same empty array as a field with
// an empty value.
QByteArray HttpResponse::headerValue(const QByteArray &name) const
{
    for (const auto &field : headers) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return field.second;
    }
    return {};
}

namespace {

QString urlErrorText(long code)
{
    switch (code) {
    case URLErrorCancelled: return QStringLiteral("キャンセルしました");
    case URLErrorBadURL: return QStringLiteral("URLが正しくありません。");
    case URLErrorTimedOut: return QStringLiteral("要求がタイムアウトになりました。");
    case URLErrorUnsupportedURL: return QStringLiteral("サポートされていないURLです。");
    case URLErrorCannotFindHost: return QStringLiteral("指定されたホスト名のサーバが見つかりませんでした。");
    case URLErrorCannotConnectToHost: return QStringLiteral("サーバに接続できませんでした。");
    case URLErrorNetworkConnectionLost: return QStringLiteral("ネットワーク接続が切れました。");
    case URLErrorHTTPTooManyRedirects: return QStringLiteral("リダイレクトが多すぎます。");
    case URLErrorNotConnectedToInternet: return QStringLiteral("インターネット接続がオフラインのようです。");
    case URLErrorBadServerResponse: return QStringLiteral("サーバから不正な応答がありました。");
    case URLErrorCannotDecodeContentData: return QStringLiteral("受け取ったデータが正しくありません。");
    case URLErrorCannotCreateFile: return QStringLiteral("ファイルを作成できませんでした。");
    case URLErrorCannotOpenFile: return QStringLiteral("ファイルを開けませんでした。");
    case URLErrorSecureConnectionFailed:
        return QStringLiteral("SSLエラーが起きたため、サーバへのセキュリティ保護された接続を確立できません。");
    default: return QStringLiteral("不明なエラーが起きました。");
    }
}

// Translates Qt's error into the code reported to callers. finishReply() handles time limits, the
// size cap and HTTP error statuses before it gets here, so OperationCanceledError at this point
// stands for an abort such as the one from invalidateAndCancel(). Errors without a case of their
// own become URLErrorUnknown.
long urlErrorCodeFor(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError: return URLErrorCannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError: return URLErrorNetworkConnectionLost;
    case QNetworkReply::HostNotFoundError: return URLErrorCannotFindHost;
    case QNetworkReply::TimeoutError: return URLErrorTimedOut;
    case QNetworkReply::OperationCanceledError: return URLErrorCancelled;
    case QNetworkReply::SslHandshakeFailedError: return URLErrorSecureConnectionFailed;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return URLErrorNotConnectedToInternet;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError: return URLErrorHTTPTooManyRedirects;
    case QNetworkReply::ProtocolUnknownError: return URLErrorUnsupportedURL;
    case QNetworkReply::ProtocolFailure: return URLErrorBadServerResponse;
    default: return URLErrorUnknown;
    }
}

// Errors Qt raises for an HTTP error status; the exchange itself worked.
bool isStatusError(QNetworkReply::NetworkError e)
{
    // Relies on the numeric order of Qt's enum: 4xx statuses give the content errors, 5xx the
    // server errors. A 404 arrives as ContentNotFoundError and falls in the first range, a 503 in
    // the last one. Status 400 is the exception, which Qt reports as
    // ProtocolInvalidOperationError, outside both ranges.
    return (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError)
        || e == QNetworkReply::ProtocolInvalidOperationError
        || (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}

// Converts a configured time limit for QTimer, whose interval is an int of milliseconds. The
// negated test sends zero, negative values and NaN to the fallback. 1.5 gives 1500; anything from
// about 2.1 million seconds up is held at INT_MAX, because converting a larger double to int would
// be undefined.
int toMilliseconds(double seconds, double fallback)
{
    if (!(seconds > 0))
        seconds = fallback;
    const double ms = seconds * 1000.0;
    return ms >= double(INT_MAX) ? INT_MAX : int(ms);
}

// The thread all transfers run on, with its access manager. Started on first
// use; stopped when the application object goes away.
class NetworkThread {
public:
    static NetworkThread &instance()
    {
        static NetworkThread *t = new NetworkThread; // lives until the process ends
        return *t;
    }

    // The object whose thread runs the transfers, or null without an application.
    QObject *context()
    {
        QMutexLocker lock(&m_mutex);
        // Without an application object nothing is started; queueTransfer() then answers the
        // transfer on the calling thread.
        if (!QCoreApplication::instance())
            return nullptr;
        if (!m_thread) {
            m_thread = new QThread;
            m_thread->setObjectName(QStringLiteral("vp.network"));
            // The object has no parent, which moveToThread() requires. It does no work itself:
            // calls queued on it run in its thread's event loop, and that is how sessions reach
            // the network thread.
            m_context = new QObject;
            m_context->moveToThread(m_thread);
            m_thread->start();
            // Post routines run while the application object is being destroyed, so the thread is
            // joined before the process leaves main's scope of Qt.
            qAddPostRoutine(&NetworkThread::stop);
        }
        return m_context;
    }

    // Only on the network thread.
    QNetworkAccessManager *manager()
    {
        // Created here rather than in context() because a QObject belongs to the thread that
        // creates it, and context() runs on the caller's thread. Being confined to one thread,
        // m_manager needs no lock.
        if (!m_manager) {
            // Requests start from the default SSL configuration, so any change to it has to be
            // made before the manager sends the first one.
            trustTestCertificates();
            m_manager = new QNetworkAccessManager;
            m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        }
        return m_manager;
    }

private:
    // Tests of the installed programs serve https from loopback with a
    // certificate of their own: the PEM file named by the test-only setting
    // VARNO_TEST_CA_CERTIFICATES is trusted besides the system's authorities.
    // Nothing else adds trust.
    static void trustTestCertificates()
    {
        const QString path = qEnvironmentVariable("VARNO_TEST_CA_CERTIFICATES");
        if (path.isEmpty())
            return;
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(path, QSsl::Pem);
        // A path that yields no certificate leaves the default configuration as it was.
        if (extra.isEmpty())
            return;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates(configuration.caCertificates() + extra);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    // Shuts the thread down in a fixed order: free the manager while the event loop still runs,
    // end the loop, join the thread, then delete the two objects. Quitting first would leave the
    // queued deletion without a loop to run it, and done.wait() would block for good.
    static void stop()
    {
        NetworkThread &self = instance();
        QThread *thread = nullptr;
        QObject *context = nullptr;
        {
            // The pointers are taken out under the lock, but the waiting below happens without it.
            // A completion running on the network thread may start another transfer and so call
            // context(); it would deadlock against a lock held here.
            QMutexLocker lock(&self.m_mutex);
            thread = self.m_thread;
            context = self.m_context;
            self.m_thread = nullptr;
            self.m_context = nullptr;
        }
        if (!thread)
            return;
        // The manager is freed on its own thread; the wait is a future, so
        // the thread checker sees the hand-off both ways.
        std::promise<void> freed;
        std::future<void> done = freed.get_future();
        // Capturing the local promise by reference works because this function does not return
        // before done.wait() has seen the value set.
        queueOnThreadOf(context, [&self, &freed] {
            delete self.m_manager;
            self.m_manager = nullptr;
            freed.set_value();
        });
        done.wait();
        thread->quit();
        // Once the thread has ended, its context object can be deleted from this thread.
        thread->wait();
        delete context;
        delete thread;
    }

    QMutex m_mutex;
    QThread *m_thread = nullptr;
    QObject *m_context = nullptr;
    QNetworkAccessManager *m_manager = nullptr;
};

} // namespace

// Recognises the reserved top-level name "invalid", which never resolves, so queueTransfer() can
// answer without a lookup. Case and trailing dots of a fully qualified name are ignored:
// "Api.INVALID." becomes "api.invalid" and matches, while "myinvalid" does not, since the dot is
// part of the suffix.
bool isPlaceholderHost(const QString &host)
{
    QString name = host.toLower();
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name == QLatin1String("invalid") || name.endsWith(QLatin1String(".invalid"));
}

// Builds the errors of this client in one form. The failing URL and the reason are added only when
// they are not empty, so readers of the info map must expect either key to be absent.
Error urlError(long code, const QUrl &url, const QString &reason)
{
    QVariantMap info;
    info.insert(QString::fromLatin1(LocalizedDescriptionKey), urlErrorText(code));
    if (!url.isEmpty())
        info.insert(QString::fromLatin1(URLErrorFailingURLStringKey), url.toString(QUrl::FullyEncoded));
    if (!reason.isEmpty())
        info.insert(QString::fromLatin1(LocalizedFailureReasonKey), reason);
    return Error(QString::fromLatin1(URLErrorDomain), code, urlErrorText(code), info);
}

// State shared by a session and its transfers. Transfers hold it through a shared_ptr, so it
// outlives the HttpSession object while any of them is pending. The mutex guards the two flags and
// the counter; the configuration is set in the constructor and afterwards read without a lock.
struct HttpSession::Impl {
    HttpSessionConfiguration configuration;
    mutable QMutex mutex;
    // Kept apart from cancelled because finishTasksAndInvalidate() sets this flag alone and lets
    // transfers already accepted run to their end.
    bool invalidated = false; // no new transfers
    bool cancelled = false;   // running transfers are stopped
    // Raised by queueTransfer() and lowered once per transfer by deliver(), so it also counts
    // transfers that are still queued or about to be refused.
    int running = 0;
    // Only touched on the network thread.
    QList<QPointer<QNetworkReply>> replies;

    bool isCancelled() const
    {
        QMutexLocker lock(&mutex);
        return cancelled;
    }

    void finished()
    {
        QMutexLocker lock(&mutex);
        --running;
    }
};

namespace {

// One transfer from queueing to its completion call. The handlers connected to the reply hold it
// by shared_ptr, so it lives at least as long as they do. After queueing, its fields are used on
// the network thread and have no lock.
struct Transfer {
    std::shared_ptr<HttpSession::Impl> session;
    HttpCompletion completion;
    HttpProgress progress;
    QUrl url;
    HttpRequest request;
    // Set for a transfer whose body goes to a file rather than to memory.
    struct ToFile {
        QString path;
        QByteArray expectedSha256;
        HttpDownloadCompletion completion;
        std::unique_ptr<FileIO::OutputFile> file;
        QCryptographicHash hash{QCryptographicHash::Sha256};
        bool writeFailed = false;
        // Counts the body bytes taken for the file, which deliver() compares with the announced
        // length.
        qint64 received = 0;
    };
    std::unique_ptr<ToFile> toFile;
    // Set for a transfer whose request body is streamed from a file.
    bool upload = false;
    QString uploadPath;
    HttpSendProgress sendProgress;
    // Highest upload count reported so far; the next step is measured from it.
    qint64 lastSent = 0;
    // This flag and tooLarge record why the transfer itself aborted the reply, since Qt reports
    // both as a plain cancellation.
    bool timedOut = false;
    bool tooLarge = false;
    bool done = false;
};

// The single exit of a transfer: success, failure and refusal all pass through here, and the done
// flag makes sure the completion is called at most once. For a file transfer it also decides
// whether the received file is kept. Completions run on the thread that calls this, which is the
// network thread unless there is no application object.
void deliver(const std::shared_ptr<Transfer> &t, const std::optional<QByteArray> &data,
             const std::optional<HttpResponse> &response, const Error &error)
{
    if (t->done)
        return;
    t->done = true;
    // Dropping the callbacks also releases whatever they captured, even if the transfer object
    // lives on in the reply's handlers.
    t->progress = nullptr;
    t->sendProgress = nullptr;
    // Lowered before the completion runs, so a completion that asks for runningTaskCount() no
    // longer finds its own transfer in the count.
    t->session->finished();
    if (t->toFile) {
        std::unique_ptr<Transfer::ToFile> sink = std::move(t->toFile);
        Error failure = error;
        QByteArray digest;
        // Another status, such as 404, is not an error here: the completion gets the response with
        // an empty digest and a null error, and the file is not committed. Callers have to look at
        // the status code.
        const bool ok2xx = failure.isNull() && response && response->statusCode / 100 == 2;
        if (ok2xx) {
            digest = sink->hash.result().toHex();
            const QByteArray length = response->headerValue("Content-Length");
            bool announced = false;
            const qint64 expected = length.trimmed().toLongLong(&announced);
            // Detects a body cut short: with 1000 bytes announced and 600 received the transfer
            // fails as a lost connection. A missing or unreadable Content-Length leaves announced
            // false, and the comparison is skipped.
            if (announced && expected != sink->received)
                failure = urlError(URLErrorNetworkConnectionLost, t->url);
            else if (sink->writeFailed || !sink->file || !sink->file->isOpen())
                failure = urlError(URLErrorCannotCreateFile, t->url,
                                   QStringLiteral("Cannot write %1.").arg(sink->path));
            else if (!sink->expectedSha256.isEmpty()
                     && digest != sink->expectedSha256.trimmed().toLower())
                failure = urlError(URLErrorCannotDecodeContentData, t->url,
                                   QStringLiteral("The body's SHA-256 does not match."));
            else if (!sink->file->commit())
                failure = urlError(URLErrorCannotCreateFile, t->url,
                                   QStringLiteral("Cannot write %1.").arg(sink->path));
        }
        sink->file.reset(); // removes the temporary file unless it was committed
        // Called after the file has been committed or dropped, so the completion finds the path in
        // its final state.
        if (sink->completion)
            sink->completion(response, digest, failure);
        t->completion = nullptr;
        return;
    }
    if (t->completion)
        t->completion(data, response, error);
    t->completion = nullptr;
}

// Moves what has arrived of a file transfer's body onto its file.
void drainToFile(const std::shared_ptr<Transfer> &t, QNetworkReply *reply)
{
    Transfer::ToFile *sink = t->toFile.get();
    if (!sink || t->done)
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The body of an answer other than 2xx is an error page, not the wanted file. It is still
    // read, and discarded, because the reply's read buffer is limited and an unread buffer would
    // stall the transfer.
    const bool success = status.isValid() && status.toInt() / 100 == 2;
    while (reply->bytesAvailable() > 0) {
        const QByteArray chunk = reply->read(256 * 1024);
        // An empty read despite available bytes would otherwise repeat this loop without end.
        if (chunk.isEmpty())
            break;
        if (!success || sink->writeFailed)
            continue;
        sink->hash.addData(chunk);
        sink->received += chunk.size();
        // After a failed write the rest of the body is read and thrown away; deliver() reports the
        // failure when the reply finishes.
        if (!sink->file->write(chunk))
            sink->writeFailed = true;
    }
    // A file transfer reports what it has written: the network layer's own
    // progress signal is throttled and may come only once for a fast body.
    if (t->progress && success && !sink->writeFailed && sink->received > 0) {
        const qint64 expected = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        // An unknown total is passed as -1.
        t->progress(sink->received, expected > 0 ? expected : -1);
    }
}

// Turns a finished reply into one call of deliver(). The order of the tests matters: the
// transfer's own reasons for aborting come first, then answers with a status, then network errors.
void finishReply(const std::shared_ptr<Transfer> &t, QNetworkReply *reply)
{
    if (t->done)
        return;
    t->session->replies.removeAll(QPointer<QNetworkReply>(reply));
    const QNetworkReply::NetworkError e = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool answered = status.isValid() && status.toInt() > 0;
    // Deferred deletion is needed because this runs inside a signal of the reply, and the reply is
    // still read below.
    reply->deleteLater();

    // An abort by a timer or by the size cap ends as OperationCanceledError. Testing the two flags
    // first keeps it from being reported as a cancellation.
    if (t->timedOut) {
        deliver(t, std::nullopt, std::nullopt, urlError(URLErrorTimedOut, t->url));
        return;
    }
    if (t->tooLarge) {
        deliver(t, std::nullopt, std::nullopt,
                urlError(URLErrorDataLengthExceedsMaximum, t->url,
                         QStringLiteral("The answer is larger than %1 bytes.").arg(t->session->configuration.maximumBodySize)));
        return;
    }
    // An HTTP error status counts as an answer: a 404 reaches the completion with its headers and
    // body and a null error. A connection that breaks after a 200 header has a status too, but
    // isStatusError() rejects its error, so it is reported as a failure.
    if (e == QNetworkReply::NoError || (answered && isStatusError(e))) {
        HttpResponse response;
        response.url = reply->url();
        response.statusCode = answered ? status.toInt() : 0;
        response.headers = reply->rawHeaderPairs();
        if (t->toFile) {
            // Takes what arrived after the last readyRead. It must come before deliver(), which
            // finishes the hash and compares the length, and after which drainToFile() does
            // nothing.
            drainToFile(t, reply);
            deliver(t, std::nullopt, response, Error());
            return;
        }
        deliver(t, reply->readAll(), response, Error());
        return;
    }
    deliver(t, std::nullopt, std::nullopt, urlError(urlErrorCodeFor(e), t->url, reply->errorString()));
}

// Starts the request and wires up its limits. Runs on the network thread, as the manager, the
// reply and the timers all belong there.
void startTransfer(const std::shared_ptr<Transfer> &t)
{
    // Catches a transfer that was queued before invalidateAndCancel() but had not started: it has
    // no reply yet, so there is nothing in the list to abort.
    if (t->session->isCancelled()) {
        deliver(t, std::nullopt, std::nullopt, urlError(URLErrorCancelled, t->url));
        return;
    }
    if (t->toFile) {
        t->toFile->file = std::make_unique<FileIO::OutputFile>(t->toFile->path);
        // The output is opened before anything is sent, so a path that cannot be written costs no
        // request.
        if (!t->toFile->file->open()) {
            deliver(t, std::nullopt, std::nullopt,
                    urlError(URLErrorCannotCreateFile, t->url,
                             QStringLiteral("Cannot write %1.").arg(t->toFile->path)));
            return;
        }
    }
    QNetworkRequest request(t->url);
    for (const auto &[name, value] : t->request.headers)
        request.setRawHeader(name, value);
    QNetworkAccessManager *manager = NetworkThread::instance().manager();
    const QByteArray method = t->request.method.toUpper();
    QNetworkReply *reply = nullptr;
    if (t->upload) {
        auto body = std::make_unique<QFile>(t->uploadPath);
        if (!body->open(QIODevice::ReadOnly)) {
            deliver(t, std::nullopt, std::nullopt,
                    urlError(URLErrorCannotOpenFile, t->url,
                             QStringLiteral("Cannot read %1.").arg(t->uploadPath)));
            return;
        }
        // The length comes from the file unless the caller has set the header.
        if (!request.hasRawHeader("Content-Length"))
            request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
        reply = manager->sendCustomRequest(request, method, body.get());
        // Until this point the unique_ptr owns the file; from here the reply does, and it deletes
        // the file along with itself.
        body.release()->setParent(reply); // read while the reply sends, closed with it
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [t](qint64 sent, qint64 total) {
            // Signals that repeat or fall below the highest count are ignored, so the steps add up
            // to the bytes sent: counts of 1000, 1000 and 4000 give steps of 1000 and 3000.
            if (!t->sendProgress || t->done || sent <= t->lastSent)
                return;
            const qint64 step = sent - t->lastSent;
            t->lastSent = sent;
            t->sendProgress(step, sent, total);
        });
    } else if (method == "GET" && !t->request.body)
        reply = manager->get(request);
    else if (method == "HEAD")
        reply = manager->head(request);
    else
        reply = manager->sendCustomRequest(request, method, t->request.body.value_or(QByteArray()));
    t->session->replies.append(reply);
    if (t->toFile) {
        // Reading as data arrives keeps at most this much of the body in memory.
        reply->setReadBufferSize(1024 * 1024);
        QObject::connect(reply, &QIODevice::readyRead, reply, [t, reply] { drainToFile(t, reply); });
    }

    const HttpSessionConfiguration &config = t->session->configuration;
    // Two limits run side by side: idle restarts whenever the reply shows activity, total is never
    // restarted. With the fallbacks, a transfer ends after 60 seconds of silence or after 300
    // seconds in all, even if data is still arriving. Both timers are children of the reply and go
    // away with it.
    auto *idle = new QTimer(reply);
    idle->setSingleShot(true);
    idle->setInterval(toMilliseconds(config.timeoutIntervalForRequest, 60.0));
    auto *total = new QTimer(reply);
    total->setSingleShot(true);
    total->setInterval(toMilliseconds(config.timeoutIntervalForResource, 300.0));
    auto onTimeout = [t, reply] {
        // Set before abort(), because abort() can emit finished at once and finishReply() reads
        // this flag.
        t->timedOut = true;
        reply->abort();
    };
    QObject::connect(idle, &QTimer::timeout, reply, onTimeout);
    QObject::connect(total, &QTimer::timeout, reply, onTimeout);
    auto progressed = [idle] { idle->start(); };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, idle, progressed);
    QObject::connect(reply, &QNetworkReply::downloadProgress, idle, progressed);
    QObject::connect(reply, &QNetworkReply::uploadProgress, idle, progressed);
    // A body past the cap (announced or received) stops the transfer.
    const qint64 cap = config.maximumBodySize > 0 ? config.maximumBodySize : std::numeric_limits<qint64>::max();
    auto overCap = [t, reply, cap](qint64 size) {
        // The flag is set ahead of the abort for finishReply(), and testing it keeps a later
        // signal from aborting a second time.
        if (size > cap && !t->tooLarge) {
            t->tooLarge = true;
            reply->abort();
        }
    };
    // An announced length over the cap ends the transfer as soon as the headers are in. A body
    // without a length is caught below by the bytes received.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, overCap] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            overCap(length.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [t, overCap](qint64 received, qint64 expected) {
        overCap(received);
        // File transfers are left out because drainToFile() reports their progress.
        if (t->progress && !t->toFile && !t->done && !t->tooLarge && received > 0)
            t->progress(received, expected > 0 ? expected : -1);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [t, reply] { finishReply(t, reply); });
    idle->start();
    total->start();
}

// Queues a transfer on the network thread, or answers at once when it cannot run.
void queueTransfer(const std::shared_ptr<HttpSession::Impl> &d, bool invalidated,
                   const std::shared_ptr<Transfer> &t, const HttpRequest &request)
{
    const QUrl &url = request.url;
    t->session = d;
    t->url = url;
    t->request = request;
    {
        QMutexLocker lock(&d->mutex);
        // Counted before any of the ways out below, since deliver() lowers the counter on each of
        // them.
        ++d->running;
    }
    QObject *context = NetworkThread::instance().context();
    if (!context) {
        // No application object, so no thread to run on: answer at once.
        deliver(t, std::nullopt, std::nullopt,
                urlError(URLErrorUnknown, url, QStringLiteral("no application object")));
        return;
    }
    const QString scheme = url.scheme().toLower();
    long refusal = 0;
    if (invalidated)
        refusal = URLErrorCancelled;
    else if (!url.isValid())
        refusal = URLErrorBadURL;
    else if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        refusal = URLErrorUnsupportedURL;
    else if (url.host().isEmpty())
        refusal = URLErrorBadURL;
    else if (isPlaceholderHost(url.host()))
        refusal = URLErrorCannotFindHost;
    queueOnThreadOf(context, [t, refusal]() mutable {
        // This call's hold on the transfer ends here, on the network thread,
        // and not wherever Qt happens to free its copy of the call.
        const std::shared_ptr<Transfer> transfer = std::move(t);
        if (refusal)
            deliver(transfer, std::nullopt, std::nullopt, urlError(refusal, transfer->url));
        else
            startTransfer(transfer);
    });
}

} // namespace

HttpSession::HttpSession(const HttpSessionConfiguration &configuration)
    : d(std::make_shared<Impl>())
{
    d->configuration = configuration;
}

// Destroying a session does not cancel anything: pending transfers hold the shared state and still
// call their completions.
HttpSession::~HttpSession() = default;

std::shared_ptr<HttpSession> HttpSession::create(const HttpSessionConfiguration &configuration)
{
    return std::shared_ptr<HttpSession>(new HttpSession(configuration));
}

const HttpSessionConfiguration &HttpSession::configuration() const
{
    return d->configuration;
}

void HttpSession::dataTaskWithURL(const QUrl &url, HttpCompletion completion)
{
    HttpRequest request;
    request.url = url;
    dataTaskWithRequest(request, HttpProgress(), std::move(completion));
}

void HttpSession::dataTaskWithURL(const QUrl &url, HttpProgress progress, HttpCompletion completion)
{
    HttpRequest request;
    request.url = url;
    dataTaskWithRequest(request, std::move(progress), std::move(completion));
}

void HttpSession::dataTaskWithRequest(const HttpRequest &request, HttpCompletion completion)
{
    dataTaskWithRequest(request, HttpProgress(), std::move(completion));
}

void HttpSession::dataTaskWithRequest(const HttpRequest &request, HttpProgress progress,
                                      HttpCompletion completion)
{
    auto t = std::make_shared<Transfer>();
    t->completion = std::move(completion);
    t->progress = std::move(progress);
    queueTransfer(d, isInvalidated(), t, request);
}

// The result goes to the download completion inside toFile; the ordinary completion stays empty.
// The body is hashed as it is written, and sha256Hex may be empty when no check is wanted.
void HttpSession::downloadTaskWithRequest(const HttpRequest &request, const QString &path,
                                          const QByteArray &sha256Hex, HttpProgress progress,
                                          HttpDownloadCompletion completion)
{
    auto t = std::make_shared<Transfer>();
    t->progress = std::move(progress);
    t->toFile = std::make_unique<Transfer::ToFile>();
    t->toFile->path = path;
    t->toFile->expectedSha256 = sha256Hex;
    t->toFile->completion = std::move(completion);
    queueTransfer(d, isInvalidated(), t, request);
}

// The body file is opened when the transfer starts, not here, so it has to exist until then and a
// file that cannot be read is reported through the completion.
void HttpSession::uploadTaskWithRequest(const HttpRequest &request, const QString &bodyPath,
                                        HttpSendProgress progress, HttpCompletion completion)
{
    auto t = std::make_shared<Transfer>();
    t->completion = std::move(completion);
    t->upload = true;
    t->uploadPath = bodyPath;
    t->sendProgress = std::move(progress);
    queueTransfer(d, isInvalidated(), t, request);
}

// Refuses new transfers and aborts the running ones. The aborts are queued, so completions can
// still arrive after this returns.
void HttpSession::invalidateAndCancel()
{
    {
        QMutexLocker lock(&d->mutex);
        // Both flags are set before the aborts are queued, so a transfer waiting ahead of them is
        // stopped by the test in startTransfer().
        d->invalidated = true;
        d->cancelled = true;
    }
    QObject *context = NetworkThread::instance().context();
    if (!context)
        return;
    auto impl = d;
    queueOnThreadOf(context, [impl] {
        // Iterates over a copy, because abort() can lead straight to finishReply(), which removes
        // the reply from the list.
        const auto replies = impl->replies;
        for (const auto &reply : replies) {
            if (reply)
                reply->abort();
        }
    });
}

void HttpSession::finishTasksAndInvalidate()
{
    QMutexLocker lock(&d->mutex);
    d->invalidated = true;
}

bool HttpSession::isInvalidated() const
{
    QMutexLocker lock(&d->mutex);
    return d->invalidated;
}

int HttpSession::runningTaskCount() const
{
    QMutexLocker lock(&d->mutex);
    return d->running;
}

} // namespace vp
