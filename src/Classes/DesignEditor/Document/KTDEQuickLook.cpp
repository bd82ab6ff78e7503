// Quick Look images drawn from the items.
#include "Classes/DesignEditor/Document/KTDEQuickLook.h"

#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/LegacyArchiver.h"
#include "Platform/Foundation/LegacyUnarchiver.h"
#include "Platform/Graphics/Image.h"

#include <QPainter>
#include <cmath>

namespace KTDEQuickLook {

namespace {
// Largest side drawn (pixels), whatever a damaged layout size says.
constexpr int kMaxSide = 8000;

// Being a local static, the function object is constructed on first use, so it can be set at any
// point of start-up. It stays empty until then, which renderImage tests for.
ItemPainter &installedItemPainter()
{
    static ItemPainter painter;
    return painter;
}
}

void setItemPainter(ItemPainter painter) { installedItemPainter() = std::move(painter); }

// Paints from the end of the list so the first item lands on top. No view is passed, so the items
// must draw with a null one.
void drawItems(const KTDEDocument &document, QPainter &painter)
{
    const QList<KTDEObjectRef> &items = document.graphics();
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        KTDEObject &item = *items[i];
        if (isSecretItemClass(item.className()))
            continue;
        painter.save();
        // A group has its own class name and so passes the test above even with an auto item
        // inside; it needs the variant that draws the group without that item.
        if (auto *group = dynamic_cast<KTDEGroup *>(&item); group && group->hasKTDEAutoItem())
            group->drawInViewWithoutAutoItem(painter, nullptr, false);
        else
            item.drawInView(painter, nullptr, false);
        painter.restore();
    }
}

bool isSecretItemClass(const QString &c)
{
    return c == QLatin1String("KTDEAutoAddress") || c == QLatin1String("KTDEAutoName") ||
           c == QLatin1String("KTDEAutoPostalCode") || c == QLatin1String("KTDEAutoCustomerBarcode") ||
           c == QLatin1String("KTDESubitem");
}

// The pixel size of the image at dpi and its border; none when it cannot be drawn.
static std::optional<QSize> imageSize(const KTDEDocument &document, double dpi, int *borderOut = nullptr)
{
    // The layout size is in millimetres. For 100 mm at 300 dpi, w is 1181 and border is ceil(2.08)
    // = 3, so the image is 1175 pixels wide.
    const QSizeF mm = document.layoutSize();
    const int w = int(std::lround(mm.width() / 25.4 * dpi));
    const int h = int(std::lround(mm.height() / 25.4 * dpi));
    const int border = int(std::ceil(dpi / 72.0 * 0.5));
    // The upper limit applies to the size before the border is cut, and at least one pixel must
    // remain between the borders.
    if (w <= 2 * border || h <= 2 * border || w > kMaxSide || h > kMaxSide)
        return std::nullopt;
    if (borderOut)
        *borderOut = border;
    return QSize(w - 2 * border, h - 2 * border);
}

static void setResolution(QImage &image, double dpi)
{
    // QImage records resolution in dots per metre: 300 dpi is stored as 11811.
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
}

static QByteArray jpegOf(const QImage &image)
{
    if (image.isNull())
        return {};
    const vp::Result<QByteArray> data = vp::ImageIO::jpegData(image, 100);
    return data.ok() ? data.value() : QByteArray();
}

QImage renderImage(const KTDEDocument &document, double dpi)
{
    int border = 0;
    const std::optional<QSize> size = imageSize(document, dpi, &border);
    if (!size)
        return {};
    QImage image(*size, QImage::Format_RGB32);
    image.fill(Qt::white);
    setResolution(image, dpi);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The shift comes before the scale so that border counts in pixels, not points. At 144 dpi the
    // border is 1, and the page point (72, 72) lands on pixel (143, 143).
    painter.translate(-border, -border);
    painter.scale(dpi / 72.0, dpi / 72.0);
    // An installed painter replaces drawItems entirely, so it has to leave out the secret items
    // itself.
    if (const ItemPainter &installed = installedItemPainter())
        installed(document, painter);
    else
        drawItems(document, painter);
    painter.end();
    return image;
}

QByteArray jpegData(const KTDEDocument &document, double dpi) { return jpegOf(renderImage(document, dpi)); }

Images jpegImages(const KTDEDocument &document)
{
    Images out;
    const QImage preview = renderImage(document, kPreviewDPI);
    // Taken from the same calculation a direct drawing uses, so the thumbnail has the same size
    // whichever way it is made.
    const std::optional<QSize> thumbnailSize = imageSize(document, kThumbnailDPI);
    out.preview = jpegOf(preview);
    // A side of 700 mm needs 8268 pixels at 300 dpi, over the limit, but only 3969 at 144 dpi, so
    // the thumbnail can still be drawn when the preview cannot.
    if (preview.isNull() || !thumbnailSize) {
        out.thumbnail = jpegData(document, kThumbnailDPI);
        return out;
    }
    // Rounding and the border differ between the two resolutions, so the proportions are not quite
    // equal; ignoring the ratio gives exactly the wanted size.
    QImage thumbnail = preview.scaled(*thumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    setResolution(thumbnail, kThumbnailDPI);
    out.thumbnail = jpegOf(thumbnail);
    return out;
}

QByteArray archivedImageData(const QByteArray &jpeg)
{
    auto r = vp::LegacyArchiver::archivedData(jpeg);
    return r.ok() ? r.value() : QByteArray();
}

std::optional<QImage> imageFromArchivedData(const QByteArray &archive)
{
    if (archive.isEmpty())
        return std::nullopt;
    auto r = vp::LegacyUnarchiver::unarchivedObject(archive, vp::LegacyUnarchiver::propertyListClasses());
    // The root must be plain bytes; another property-list type is refused before image decoding is
    // tried.
    if (!r.ok() || r.value().typeId() != QMetaType::QByteArray)
        return std::nullopt;
    auto image = KTDEImage::imageFromData(r.value().toByteArray());
    if (!image || image->isNull())
        return std::nullopt;
    return image;
}

} // namespace KTDEQuickLook
