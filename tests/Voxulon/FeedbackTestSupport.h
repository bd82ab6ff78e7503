// What the feedback tests share: an https server on 127.0.0.1 that the
// feedback post trusts, and a reader of the multipart body it received.
#pragma once

#include "Platform/Net/LoopbackHttpServer.h"
#include "TestSupport/LoopbackTls.h"

#include <QByteArray>
#include <QList>
#include <QSslServer>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace feedback_test {

// A loopback https server whose self-signed certificate this process trusts.
inline std::unique_ptr<testing_http::LoopbackHttpServer> makeHttpsServer(const QTemporaryDir &dir)
{
    QSslServer probe;
    if (!useLoopbackTls(probe, dir))
        return nullptr;
    return std::make_unique<testing_http::LoopbackHttpServer>(probe.sslConfiguration());
}

struct Part {
    QByteArray name;
    QByteArray fileName;
    QByteArray head; // the lines before the blank line
    QByteArray value;
};

// The parts of a multipart body with this boundary, in order; empty when
// the body does not end with the closing line.
inline QList<Part> parts(const QByteArray &body, const QByteArray &boundary)
{
    QList<Part> result;
    const QByteArray separator = "--" + boundary + "\r\n";
    const QByteArray closing = "--" + boundary + "--\r\n";
    if (!body.endsWith(closing))
        return {};
    const QByteArray inner = body.left(body.size() - closing.size());
    qsizetype at = 0;
    while (at < inner.size()) {
        if (inner.mid(at, separator.size()) != separator)
            return {};
        at += separator.size();
        qsizetype next = inner.indexOf(separator, at);
        if (next < 0)
            next = inner.size();
        const QByteArray chunk = inner.mid(at, next - at);
        const qsizetype blank = chunk.indexOf("\r\n\r\n");
        Part part;
        part.head = chunk.left(blank);
        part.value = chunk.mid(blank + 4);
        part.value.chop(2); // the part's closing CRLF
        const qsizetype n = part.head.indexOf("name=\"");
        part.name = part.head.mid(n + 6, part.head.indexOf('"', n + 6) - n - 6);
        const qsizetype f = part.head.indexOf("filename=\"");
        if (f >= 0)
            part.fileName = part.head.mid(f + 10, part.head.indexOf('"', f + 10) - f - 10);
        result.append(part);
        at = next;
    }
    return result;
}

inline QList<QByteArray> names(const QList<Part> &list)
{
    QList<QByteArray> out;
    for (const Part &p : list)
        out.append(p.name);
    return out;
}

inline const Part *find(const QList<Part> &list, const QByteArray &name)
{
    for (const Part &p : list)
        if (p.name == name)
            return &p;
    return nullptr;
}

// Head and body of one received request.
struct Request {
    QByteArray head;
    QByteArray body;
    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith(name.toLower() + ':'))
                return line.mid(name.size() + 1).trimmed();
        return {};
    }
    QByteArray boundary() const
    {
        const QByteArray type = header("Content-Type");
        const qsizetype at = type.indexOf("boundary=");
        return at < 0 ? QByteArray() : type.mid(at + 9);
    }
};

inline Request split(const QByteArray &raw)
{
    const qsizetype end = raw.indexOf("\r\n\r\n");
    return Request{raw.left(end), raw.mid(end + 4)};
}

} // namespace feedback_test
