// Encoding of a QR code item's symbol and its lossless drawing.
#include "Classes/DesignEditor/Layout/KTDEQRSymbol.h"

#include "Classes/DesignEditor/Layout/QREncode.h"

#include <QPainter>

// Encodes a request and keeps two pictures of it: the encoder's own image and a small one of one
// pixel a module, which draw scales to the target. When encoding fails, the small image stays null
// and draw paints nothing.
KTDEQRSymbol KTDEQRSymbol::encode(const Request &request)
{
    KTDEQRSymbol s;
    s.m_request = request;
    QREncode encoder;
    const std::optional<QImage> image = encoder.encodeWithData(request.data, request.level, request.version,
                                                               request.autoExtend, -1, QuietZone, 10);
    s.m_codeVersion = encoder.codeVersion();
    if (!image)
        return s;
    s.m_image = *image;
    // With n = 21 the side is 21 + 2 * 4 = 29 modules.
    const int n = encoder.symbolSize();
    s.m_moduleCount = n + 2 * QuietZone;
    s.m_modules = QImage(s.m_moduleCount, s.m_moduleCount, QImage::Format_Grayscale8);
    // White first, so the loop writes just the dark modules and the quiet zone stays light.
    s.m_modules.fill(255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (encoder.isDark(x, y))
                s.m_modules.scanLine(QuietZone + y)[QuietZone + x] = 0;
    return s;
}

void KTDEQRSymbol::draw(QPainter &painter, const QRectF &target) const
{
    if (m_modules.isNull() || target.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Smoothing would blur the module edges when single pixels are enlarged.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Lossless: PDF output would otherwise store the modules as a JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.drawImage(target, m_modules);
    painter.restore();
}
