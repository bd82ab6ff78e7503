// A loopback HTTPS print service for tests: a self-signed certificate made
// by the test (openssl, no network) that this process is told to trust. It
// reads each request whole (header fields and the announced body), records
// it, and answers as the handler says: an XML answer with a status, an
// answer after a delay, silence, or a connection closed part-way through
// the body (a truncated upload).
#pragma once

#include "../TestSupport/LoopbackTls.h"
#include "../TestSupport/WaitUntil.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

namespace mock_print {

struct Request {
    QByteArray method;
    QByteArray target;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[n, v] : headers)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return {};
    }
};

struct Reply {
    int status = 200;
    QByteArray body;
    bool neverAnswer = false;
    int delayMs = 0;
    // Close the connection once this many body bytes have come, unanswered.
    qint64 dropAfterBodyBytes = -1;
    // The answer's media type (a web page: "text/html; charset=utf-8").
    QByteArray contentType = "text/xml";
};

inline QByteArray xmlAnswer(const QByteArray &root, const QList<QPair<QByteArray, QByteArray>> &children)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root + ">";
    for (const auto &[name, text] : children)
        xml += "<" + name + ">" + text + "</" + name + ">";
    return xml + "</" + root + ">";
}

class MockPrintService {
public:
    MockPrintService()
    {
        if (!useLoopbackTls(m_server, m_dir))
            return;
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    bool isListening() const { return m_server.isListening(); }
    QString baseURL() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort()); }

    std::function<Reply(const Request &)> handler = [](const Request &) { return Reply(); };
    QList<Request> requests;
    // Bodies are counted and dropped as they come, not kept (benchmarks).
    bool discardBodies = false;
    qint64 discardedBytes = 0;

private:
    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        auto done = std::make_shared<bool>(false);
        auto pending = std::make_shared<qint64>(-1); // body bytes still to come when discarding
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, done, pending] {
            if (*done) {
                socket->readAll();
                return;
            }
            if (*pending >= 0) {
                const qint64 n = socket->readAll().size();
                discardedBytes += n;
                *pending -= n;
                if (*pending <= 0) {
                    *done = true;
                    answer(socket, handler(Request{}));
                }
                return;
            }
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (*done || end < 0)
                return;
            Request request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            qint64 length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                if (colon < 0)
                    continue;
                const QByteArray name = lines.at(i).left(colon).trimmed();
                const QByteArray value = lines.at(i).mid(colon + 1).trimmed();
                request.headers.append({name, value});
                if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                    length = value.toLongLong();
            }
            request.body = buffer->mid(end + 4);
            if (discardBodies) {
                discardedBytes += request.body.size();
                *pending = length - request.body.size();
                buffer->clear();
                if (*pending <= 0) {
                    *done = true;
                    answer(socket, handler(request));
                }
                return;
            }
            Reply reply = handler(request);
            if (reply.dropAfterBodyBytes >= 0 && request.body.size() >= reply.dropAfterBodyBytes) {
                *done = true;
                socket->abort();
                return;
            }
            if (request.body.size() < length)
                return; // the rest of the body is still coming
            *done = true;
            requests.append(request);
            answer(socket, reply);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    static void answer(QTcpSocket *socket, const Reply &reply)
    {
        if (reply.neverAnswer)
            return;
        auto send = [socket, reply] {
            socket->write("HTTP/1.1 " + QByteArray::number(reply.status)
                          + " X\r\nContent-Type: " + reply.contentType
                          + "\r\nConnection: close\r\nContent-Length: "
                          + QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body);
            socket->flush();
            socket->disconnectFromHost();
        };
        if (reply.delayMs > 0)
            QTimer::singleShot(reply.delayMs, socket, send);
        else
            send();
    }

    QTemporaryDir m_dir;
    QSslServer m_server;
};

using test_support::waitUntil;

} // namespace mock_print
