// One encoded QR symbol of a QR code item: the request it answers (bytes,
// level, version, auto-extend), the version the encoder reached, the symbol
// as an image (10 points a module, 4-module quiet zone) and as a black and
// white image of one pixel a module for drawing. An item keeps its last symbol and
// encodes again only when the request changes, so a print run encodes once
// and a PDF holds the drawn symbol once, lossless, for all its pages.
#pragma once

#include <QByteArray>
#include <QImage>

class QPainter;
class QRectF;

class KTDEQRSymbol {
public:
    struct Request {
        QByteArray data;
        int level = 0;
        int version = 0; // 0: the smallest that fits
        bool autoExtend = true;
        bool operator==(const Request &o) const = default;
    };
    static constexpr int QuietZone = 4;

    static KTDEQRSymbol encode(const Request &request);

    const Request &request() const { return m_request; }
    // The version the encoder reported (0 when nothing was encoded).
    int codeVersion() const { return m_codeVersion; }
    // None when the data did not fit the request.
    const QImage &image() const { return m_image; }
    // Modules per side with the quiet zone.
    int moduleCount() const { return m_moduleCount; }
    // The symbol with its quiet zone in target, modules as sharp squares.
    void draw(QPainter &painter, const QRectF &target) const;

private:
    Request m_request;
    int m_codeVersion = 0;
    int m_moduleCount = 0;
    QImage m_image;
    QImage m_modules; // one pixel a module, quiet zone included
};
