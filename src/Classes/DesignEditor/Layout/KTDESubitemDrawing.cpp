// Drawing of the single-field item's photo and text.
#include "Classes/DesignEditor/Layout/KTDESubitemDrawing.h"

#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Classes/DesignEditor/Layout/KTDESubitemStyle.h"
#include "ContactXMLItem.h"
#include "Platform/Graphics/AttributedString.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/TextLayout.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

vp::TextLayout &sharedLayout()
{
    static vp::TextLayout *l = [] {
        auto *t = new vp::TextLayout;
        t->setLineFragmentPadding(0);
        return t;
    }();
    return *l;
}

constexpr double kMinSize = 0.1;

} // namespace

namespace KTDESubitemDrawing {

QImage photoFor(qint64 subitemType, const QRectF &bounds, const ContactXMLItem *contact, const QPainter &painter)
{
    if (subitemType != 7013 || !contact)
        return QImage();
    const QByteArray data = contact->picture();
    if (data.isEmpty())
        return QImage();
    // Decoded no larger than the item covers on the device, within the
    // drawing layer's memory limit; data that is no image gives no photo.
    const QTransform t = painter.deviceTransform();
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    const QSizeF onDevice = bounds.size() * std::clamp(scale, 1.0, 64.0);
    vp::ImageReadOptions options;
    options.maxPixelSize = QSize(std::max(1, int(std::ceil(onDevice.width()))), std::max(1, int(std::ceil(onDevice.height()))));
    const vp::Result<QImage> image = vp::ImageIO::readData(data, options);
    return image ? image.value() : QImage();
}

double drawText(QPainter &painter, const QRectF &b, const KTDESubitemStyle &style, const QString &text,
                const QImage &picture)
{
    if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
        const double f = std::min(b.width() / picture.width(), b.height() / picture.height());
        const QSizeF s(picture.width() * f, picture.height() * f);
        painter.drawImage(QRectF(b.center() - QPointF(s.width() / 2, s.height() / 2), s), picture);
    }
    if (text.isEmpty())
        return 0;
    const bool vertical = style.isVertical;
    // Along the lines and across them.
    const double along = vertical ? b.height() : b.width(), across = vertical ? b.width() : b.height();
    double size = style.fontSizeType == 2 ? along / std::max<qsizetype>(1, text.size()) : style.fontSize;
    size = std::clamp(size, kMinSize, 1000.0);
    vp::Font base = KTDEFonts::fontWithName(style.fontName, 12).value_or(KTDEFonts::systemFontOfSize(12));
    vp::TextLayout &L = sharedLayout();
    L.setOrientation(vertical ? vp::TextOrientation::Vertical : vp::TextOrientation::Horizontal);
    auto apply = [&](double s, bool wrap) {
        vp::TextAttributes a;
        a.font = base.withSize(s);
        a.foregroundColor = style.fontColor;
        if (style.kern != 0)
            a.kern = style.kern;
        vp::ParagraphStyle p;
        p.alignment = style.alignment == 4 ? vp::TextAlignment::Left : vp::TextAlignment(style.alignment);
        p.lineSpacing = style.lineSpacing;
        a.paragraphStyle = p;
        // Shrunk texts are fitted on one line first, so they never need to wrap.
        (void)wrap;
        L.setAttributedString(vp::AttributedString(text, a));
    };
    const bool shrink = style.fontSizeType == 1 || style.fontSizeType == 2;
    // Shrinks by 0.2 points while the measure says too big; stops at the floor.
    auto shrinkWhile = [&](const std::function<bool()> &tooBig) {
        for (int guard = 0; guard < 10000 && tooBig(); ++guard) {
            if (size <= kMinSize) {
                size = kMinSize;
                apply(size, !shrink);
                break;
            }
            size = std::max(kMinSize, size - 0.2);
            apply(size, !shrink);
        }
    };
    apply(size, !shrink);
    if (shrink) {
        L.setContainerSize(QSizeF(vp::TextLayout::LargeContainerExtent, vp::TextLayout::LargeContainerExtent));
        shrinkWhile([&] { return L.usedRect().width() > along - 6; });
        shrinkWhile([&] { return L.usedRect().height() > across - 10; });
    }
    L.setContainerSize(QSizeF(along, across));
    if (shrink) {
        shrinkWhile([&] { return L.usedRect().width() > along - 6; });
        shrinkWhile([&] { return L.usedRect().height() > across - 10; });
        for (int guard = 0; guard < 10000 && L.characterRangeThatFits().length == 0 && size > kMinSize; ++guard) {
            if (size - 0.2 <= kMinSize)
                return size;
            size -= 0.2;
            apply(size, false);
        }
    }
    if (L.characterRangeThatFits().length == 0 || !L.firstLineFits())
        return size;
    painter.save();
    painter.setClipRect(b, Qt::IntersectClip);
    const QSizeF page = L.pageSize();
    L.draw(painter, QPointF(b.center().x() - page.width() / 2, b.center().y() - page.height() / 2));
    painter.restore();
    return size;
}

} // namespace KTDESubitemDrawing
