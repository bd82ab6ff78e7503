// Encoding of a QR code item's symbol and its vector drawing.
#include "Classes/DesignEditor/Layout/KTDEQRSymbol.h"

#include "Classes/DesignEditor/Layout/QREncode.h"

#include <QPainter>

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
    const int n = encoder.symbolSize();
    s.m_moduleCount = n + 2 * QuietZone;
    // One rectangle per run of dark modules in a row.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n;) {
            if (!encoder.isDark(x, y)) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < n && encoder.isDark(end, y))
                ++end;
            s.m_dark.addRect(QuietZone + x, QuietZone + y, end - x, 1);
            x = end;
        }
    s.m_dark.setFillRule(Qt::WindingFill);
    return s;
}

void KTDEQRSymbol::draw(QPainter &painter, const QRectF &target) const
{
    if (m_moduleCount <= 0 || target.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(target, Qt::white);
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_moduleCount, target.height() / m_moduleCount);
    painter.fillPath(m_dark, Qt::black);
    painter.restore();
}
