// The finished collage: the white paper and the visible frames drawn off
// screen at the output size (800 on the longer side), without selection
// outlines and without the placeholders of empty frames.
#pragma once

#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

inline constexpr double KTCollageCollageImageSize = 800.0;

namespace KTCollageCollageImageRenderer {
// (w × f, h × f) with f = min(800 / w, 800 / h), each quotient in single
// precision; the pixel counts are the truncated products.
QSizeF collageImageSize(QSizeF whitePaperSize);
// A null image for an empty white paper.
QImage renderCollageImage(const KTCollageCollageFrameList &framesAscending, const QRectF &whitePaper);
} // namespace KTCollageCollageImageRenderer
