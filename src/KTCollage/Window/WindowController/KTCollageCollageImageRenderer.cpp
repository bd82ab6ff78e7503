// Off-screen rendering of the finished collage.
#include "KTCollage/Window/WindowController/KTCollageCollageImageRenderer.h"

#include "KTCollage/EditViwe/ViewController/KTCollageEditAreaLayerManager.h"

#include <QPainter>

#include <cmath>

namespace KTCollageCollageImageRenderer {

// Paints the finished collage into an image of its own, using the edit area's drawing routine. The
// paper is first scaled to the output size, so 400 by 300 gives a factor of 2 and 800 by 600. The
// painter then maps paper coordinates onto the image, and the frames draw with their geometry
// unchanged.
QSizeF collageImageSize(QSizeF size)
{
    const float fw = static_cast<float>(KTCollageCollageImageSize / size.width());
    const float fh = static_cast<float>(KTCollageCollageImageSize / size.height());
    const double f = std::isnan(fh) ? fw : std::min(fw, fh);
    return {size.width() * f, size.height() * f};
}

QImage renderCollageImage(const KTCollageCollageFrameList &frames, const QRectF &paper)
{
    // Written as negations so that NaN is refused along with zero and negative sizes.
    if (!(paper.width() > 0) || !(paper.height() > 0))
        return {};
    const QSizeF size = collageImageSize(paper.size());
    const int w = static_cast<int>(size.width()), h = static_cast<int>(size.height());
    // A very thin paper can truncate to nothing: 1000 by 1 scales to a height of 0.8.
    if (w <= 0 || h <= 0)
        return {};
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // 72 dpi: one pixel per point of the 800-point picture.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Painter transforms apply last to first: the paper's corner moves to the origin, then
    // everything is scaled.
    painter.scale(size.width() / paper.width(), size.height() / paper.height());
    painter.translate(-paper.topLeft());
    KTCollageDrawOptions options;
    options.displaySelectedFrameLayer = false;
    options.displayDefaultImageLayer = false;
    options.displayDefaultImageBackgroundLayer = false;
    options.displayDefaultImageShadowLayer = false;
    KTCollageEditAreaLayerManager::drawFrames(painter, frames, paper, options);
    return image;
}

} // namespace KTCollageCollageImageRenderer
