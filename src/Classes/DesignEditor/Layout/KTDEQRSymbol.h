// One encoded QR symbol of a QR code item: the request it answers (bytes,
// level, version, auto-extend), the version the encoder reached, the symbol
// as an image (10 points a module, 4-module quiet zone) and its dark modules
// as vector squares for drawing. An item keeps its last symbol and encodes
// again only when the request changes, so a print run encodes once.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainterPath>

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
    // The symbol with its quiet zone in target: a white square and the dark
    // modules as filled squares (sharp at any resolution, a few hundred bytes
    // in a PDF).
    void draw(QPainter &painter, const QRectF &target) const;

private:
    Request m_request;
    int m_codeVersion = 0;
    int m_moduleCount = 0;
    QImage m_image;
    QPainterPath m_dark; // in modules, quiet zone included
};
