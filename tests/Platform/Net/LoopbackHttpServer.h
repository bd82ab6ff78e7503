// A small HTTP server on 127.0.0.1 for tests: it lives on the thread that
// made it (run that thread's events while waiting, see waitUntil), records the
// request targets it gets and answers as the handler says.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace testing_http {

struct Reply {
    int status = 200;
    QByteArray body{};
    QByteArray contentType = "text/plain";
    bool neverAnswer = false; // keep the connection open and silent
    int dribbleMs = 0;        // send the body one byte at a time with this pause
    qsizetype sendOnly = -1;  // announce the whole body but close after this many bytes
    qsizetype holdAfter = -1; // announce the whole body, send this many bytes, then keep silent
    bool withoutLength = false; // announce no length: the body ends when the connection does
};

class LoopbackHttpServer {
public:
    // Plain HTTP, or HTTPS with the given configuration (certificate and key).
    explicit LoopbackHttpServer(const std::optional<QSslConfiguration> &tls = std::nullopt)
    {
        if (tls) {
            auto *ssl = new QSslServer;
            ssl->setSslConfiguration(*tls);
            m_owned.reset(ssl);
        } else {
            m_owned.reset(new QTcpServer);
        }
        m_tls = tls.has_value();
        QTcpServer &server = *m_owned;
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [this] {
            while (QTcpSocket *socket = m_owned->nextPendingConnection())
                serve(socket);
        });
    }

    bool isListening() const { return m_owned->isListening(); }
    quint16 port() const { return m_owned->serverPort(); }
    QByteArray baseURL() const { return (m_tls ? "https" : "http") + QByteArray("://127.0.0.1:") + QByteArray::number(port()); }

    std::function<Reply(const QByteArray &target)> handler = [](const QByteArray &) { return Reply(); };
    QList<QByteArray> targets; // request targets, in arrival order
    QList<QByteArray> requests; // whole requests (head and body), in arrival order

private:
    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0 || buffer->isEmpty())
                return;
            // A body announced by its length is waited for.
            qsizetype length = 0;
            for (const QByteArray &line : buffer->left(end).split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (buffer->size() < end + 4 + length)
                return;
            requests.append(buffer->left(end + 4 + length));
            const QList<QByteArray> first = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->clear();
            const QByteArray target = first.size() >= 2 ? first.at(1) : QByteArray();
            targets.append(target);
            const Reply reply = handler(target);
            if (reply.neverAnswer)
                return;
            const QByteArray lengthField =
                reply.withoutLength ? QByteArray() : "\r\nContent-Length: " + QByteArray::number(reply.body.size());
            QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: "
                + reply.contentType + lengthField + "\r\nConnection: close\r\n\r\n";
            if (reply.holdAfter >= 0) {
                socket->write(head + reply.body.left(reply.holdAfter));
                return;
            }
            if (reply.dribbleMs <= 0) {
                socket->write(head + (reply.sendOnly >= 0 ? reply.body.left(reply.sendOnly) : reply.body));
                socket->disconnectFromHost();
                return;
            }
            socket->write(head);
            auto *timer = new QTimer(socket);
            auto sent = std::make_shared<qsizetype>(0);
            QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = reply.body] {
                if (*sent >= body.size()) {
                    timer->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(body.mid(*sent, 1));
                ++*sent;
            });
            timer->start(reply.dribbleMs);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    std::unique_ptr<QTcpServer> m_owned;
    bool m_tls = false;
};

// Runs this thread's events until the condition holds or the time is up.
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

} // namespace testing_http
