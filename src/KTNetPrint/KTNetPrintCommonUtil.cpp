// Multipart pieces and the megabyte figures of the upload progress.
#include "KTNetPrint/KTNetPrintCommonUtil.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Shared by the in-memory and the streaming image part, so both send the same header lines. Only
// the last component of the path is sent: /tmp/a/card.jpg goes out as card.jpg. The final blank
// line separates the headers from the image bytes.
QByteArray imagePartHead(const QString &path, const QString &name, const QByteArray &boundary)
{
    return "--" + boundary + "\r\n" + "Content-Disposition: form-data; name=\"" + name.toUtf8()
        + "\"; filename=\"" + QFileInfo(path).fileName().toUtf8() + "\"\r\n"
        + "Content-Type:  image/jpeg\r\n\r\n";
}

// QIODevice::write returns the number of bytes taken, or -1 on error, so one comparison catches
// both a short and a failed write.
bool writeAll(QIODevice &out, const QByteArray &bytes)
{
    return out.write(bytes) == bytes.size();
}

} // namespace

const QByteArray &KTNetPrintCommonUtil::boundary()
{
    // A function-local static, so the returned reference stays valid after the call and callers
    // may keep it.
    static const QByteArray value("a6bftk613vl79csay");
    return value;
}

QByteArray KTNetPrintCommonUtil::multipartContentType(const QByteArray &boundary)
{
    return "multipart/form-data; boundary=" + boundary;
}

QByteArray KTNetPrintCommonUtil::createBodyDataWithStringValueParameterNameBoundary(
    const QString &value, const QString &name, const QByteArray &boundary)
{
    return "--" + boundary + "\r\n" + "Content-Disposition: form-data; name=\"" + name.toUtf8()
        + "\"\r\n\r\n" + value.toUtf8() + "\r\n";
}

QByteArray KTNetPrintCommonUtil::createImageBodyDataWithPathParameterNameBoundary(
    const QString &path, const QString &name, const QByteArray &boundary)
{
    // Stays empty if the file cannot be opened; the part is still well formed, and the caller gets
    // no sign of the failure.
    QByteArray bytes;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    return imagePartHead(path, name, boundary) + bytes + "\r\n";
}

QByteArray KTNetPrintCommonUtil::closingLine(const QByteArray &boundary)
{
    return "--" + boundary + "--\r\n";
}

// Nothing is written if the file cannot be opened, but a later failure leaves part of the image in
// out, so the caller must discard that output.
bool KTNetPrintCommonUtil::writeImagePart(QIODevice &out, const QString &path, const QString &name,
                                          const QByteArray &boundary)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (!writeAll(out, imagePartHead(path, name, boundary)))
        return false;
    constexpr qint64 chunk = 256 * 1024;
    qint64 copied = 0;
    while (!file.atEnd()) {
        const QByteArray piece = file.read(chunk);
        // An empty piece before the end of the file means a read error; without this test the loop
        // could spin forever.
        if (piece.isEmpty() || !writeAll(out, piece))
            return false;
        copied += piece.size();
    }
    // Comparing with the size after the loop catches a file whose length does not match what was
    // copied.
    return copied == file.size() && writeAll(out, QByteArrayLiteral("\r\n"));
}

double KTNetPrintCommonUtil::convertMegaByte(qint64 bytes)
{
    constexpr qint64 mega = 1024 * 1024;
    // Whole megabytes and the remainder are scaled separately, so a huge count does not overflow
    // when multiplied by 100. For 1,060,000 bytes: 1 * 100, plus 11,424 * 100 / 1,048,576 = 1,
    // gives 101 hundredths, or 1.01. Negative counts are negated first and mirror the positive
    // result.
    const qint64 hundredths = bytes >= 0 ? bytes / mega * 100 + bytes % mega * 100 / mega
                                         : -((-bytes) / mega * 100 + (-bytes) % mega * 100 / mega);
    return double(hundredths) / 100.0;
}
