// Pieces of the print service's multipart form bodies and the byte counts
// of the upload progress. Parts are made with no escaping: names are fixed
// words and file names come from the design window.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

class KTNetPrintCommonUtil {
public:
    // The boundary of every body the service is sent.
    static const QByteArray &boundary();
    // "multipart/form-data; boundary=…", the request's "Content-Type".
    static QByteArray multipartContentType(const QByteArray &boundary);

    static QByteArray createBodyDataWithStringValueParameterNameBoundary(
        const QString &value, const QString &name, const QByteArray &boundary);
    // The whole file between the part's header lines and its final CR LF;
    // a file that cannot be read contributes no bytes.
    static QByteArray createImageBodyDataWithPathParameterNameBoundary(
        const QString &path, const QString &name, const QByteArray &boundary);
    // "--boundary--" and CR LF.
    static QByteArray closingLine(const QByteArray &boundary);

    // The image part written to `out` a piece at a time, so a large image
    // never lies in memory whole. False when the file cannot be read or a
    // write is short or fails.
    static bool writeImagePart(QIODevice &out, const QString &path, const QString &name,
                               const QByteArray &boundary);

    // Megabytes truncated to two decimals (1,048,575 bytes give 0.99);
    // computed in integers so no step is lost to rounding.
    static double convertMegaByte(qint64 bytes);
};
