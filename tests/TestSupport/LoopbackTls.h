// TLS for loopback test servers: a self-signed certificate for 127.0.0.1,
// made by openssl in the given folder (no network), set on the server and
// trusted by the client side of this process. False when openssl failed.
#pragma once

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>

inline bool useLoopbackTls(QSslServer &server, const QTemporaryDir &dir)
{
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), key,
                   QStringLiteral("-out"), cert});
    openssl.waitForFinished(60000);
    QFile k(key), c(cert);
    if (!k.open(QIODevice::ReadOnly) || !c.open(QIODevice::ReadOnly))
        return false;
    const QSslCertificate certificate(c.readAll());
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificate);
    config.setPrivateKey(QSslKey(k.readAll(), QSsl::Rsa));
    server.setSslConfiguration(config);
    QSslConfiguration client = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> cas = client.caCertificates();
    cas.append(certificate);
    client.setCaCertificates(cas);
    QSslConfiguration::setDefaultConfiguration(client);
    return true;
}
