// An SVG drawing that names a file outside it (an image element by path or
// file URL), as a hostile design or download may carry: what it draws
// itself is green, the named file is red, so a red pixel in the output
// shows the file was read.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace test_support {

// A red PNG to be named; true once written.
inline bool writeRedPng(const QString &path, int side = 64)
{
    QImage red(side, side, QImage::Format_RGB32);
    red.fill(Qt::red);
    return red.save(path, "PNG");
}

inline QByteArray svgNamingFile(const QString &href, int side = 64)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "width=\"%1\" height=\"%1\"><rect width=\"%1\" height=\"%1\" fill=\"#00ff00\"/>"
                          "<image width=\"%1\" height=\"%1\" xlink:href=\"%2\"/></svg>")
        .arg(side)
        .arg(href)
        .toUtf8();
}

// Pixels of the image that are plainly red, or plainly green.
inline int pixelsOf(const QImage &image, bool red)
{
    int n = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            const int strong = red ? qRed(p) : qGreen(p), weak = red ? qGreen(p) : qRed(p);
            n += strong > 200 && weak < 80 && qBlue(p) < 80;
        }
    return n;
}
inline int redPixels(const QImage &image) { return pixelsOf(image, true); }
inline int greenPixels(const QImage &image) { return pixelsOf(image, false); }

} // namespace test_support
