// A small HTTPS server on 127.0.0.1 for tests, with a self-signed
// certificate made by the test (openssl, no network) that this process is
// told to trust. It lives on the thread that made it (run that thread's
// events while waiting, see waitUntil), records the request targets and
// answers as the handler says: a body, a status, silence (a stall), a
// redirect, or a body cut short of its announced length.
#pragma once

#include "../TestSupport/LoopbackTls.h"
#include "../TestSupport/WaitUntil.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace testing_https {

struct Reply {
    int status = 200;
    QByteArray body{};
    QByteArray contentType = "application/octet-stream";
    QByteArray location{};   // a Location header (for 30x)
    bool neverAnswer = false; // keep the connection open and silent
    qint64 announcedLength = -1; // Content-Length to send when not the body's size
    bool noLength = false;   // send no Content-Length (close ends the body)
    int delayMs = 0;         // answer after this long (a real server's latency)
    // A body made as it goes out, never held whole: this chunk again and
    // again, streamedBytes in all (announced), or without end when -1.
    QByteArray streamedChunk{};
    qint64 streamedBytes = -1;
};

class LoopbackHttpsServer {
public:
    LoopbackHttpsServer()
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
    quint16 port() const { return m_server.serverPort(); }
    QString baseURL() const { return QStringLiteral("https://127.0.0.1:%1").arg(port()); }
    // The server's self-signed certificate (PEM), for programs run by a test.
    QString certificatePath() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    void close() { m_server.close(); }

    std::function<Reply(const QByteArray &target)> handler = [](const QByteArray &) { return Reply(); };

    QList<QByteArray> targets() const
    {
        QMutexLocker lock(&m_mutex);
        return m_targets;
    }
    int requestCount(const QByteArray &target) const
    {
        QMutexLocker lock(&m_mutex);
        return int(m_targets.count(target));
    }
    // The most requests the server had open at once.
    int peakOpen() const { return m_peakOpen; }

private:
    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, answered] {
            buffer->append(socket->readAll());
            if (*answered || buffer->indexOf("\r\n\r\n") < 0)
                return;
            *answered = true;
            const QList<QByteArray> first = buffer->left(buffer->indexOf("\r\n")).split(' ');
            const QByteArray target = first.size() >= 2 ? first.at(1) : QByteArray();
            {
                QMutexLocker lock(&m_mutex);
                m_targets.append(target);
            }
            m_peakOpen = std::max(m_peakOpen, ++m_open);
            QObject::connect(socket, &QObject::destroyed, &m_server, [this] { --m_open; });
            const Reply reply = handler(target);
            if (reply.neverAnswer)
                return;
            if (!reply.streamedChunk.isEmpty()) {
                stream(socket, reply);
                return;
            }
            auto send = [socket, reply] {
                QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: " + reply.contentType
                    + "\r\nConnection: close\r\n";
                if (!reply.noLength)
                    head += "Content-Length: "
                        + QByteArray::number(reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size())
                        + "\r\n";
                if (!reply.location.isEmpty())
                    head += "Location: " + reply.location + "\r\n";
                socket->write(head + "\r\n" + reply.body);
                socket->flush();
                socket->disconnectFromHost();
            };
            if (reply.delayMs > 0)
                QTimer::singleShot(reply.delayMs, socket, send);
            else
                send();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    // Writes the streamed body a chunk at a time as the socket drains.
    static void stream(QTcpSocket *socket, const Reply &reply)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: " + reply.contentType
            + "\r\nConnection: close\r\n";
        if (reply.streamedBytes >= 0)
            head += "Content-Length: " + QByteArray::number(reply.streamedBytes) + "\r\n";
        socket->write(head + "\r\n");
        auto left = std::make_shared<qint64>(reply.streamedBytes);
        const QByteArray chunk = reply.streamedChunk;
        // What waits to go out, encrypted or not.
        auto pending = [socket] {
            auto *ssl = qobject_cast<QSslSocket *>(socket);
            return socket->bytesToWrite() + (ssl ? ssl->encryptedBytesToWrite() : 0);
        };
        auto more = [socket, left, chunk, pending] {
            while (socket->state() == QAbstractSocket::ConnectedState && pending() < 4 * chunk.size()) {
                if (*left == 0) {
                    socket->disconnectFromHost();
                    return;
                }
                const qint64 n = *left < 0 ? chunk.size() : std::min<qint64>(*left, chunk.size());
                socket->write(chunk.constData(), n);
                if (*left > 0)
                    *left -= n;
            }
        };
        QObject::connect(socket, &QIODevice::bytesWritten, socket, more);
        if (auto *ssl = qobject_cast<QSslSocket *>(socket))
            QObject::connect(ssl, &QSslSocket::encryptedBytesWritten, socket, more);
        more();
    }

    QTemporaryDir m_dir;
    QSslServer m_server;
    mutable QMutex m_mutex;
    QList<QByteArray> m_targets;
    int m_open = 0;
    int m_peakOpen = 0;
};

using test_support::waitUntil;

} // namespace testing_https
