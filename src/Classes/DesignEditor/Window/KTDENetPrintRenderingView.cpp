// Online print images: the design fitted to the print service's sheet.
#include "Classes/DesignEditor/Window/KTDENetPrintRenderingView.h"

#include "Classes/DesignEditor/Items/KTDEDate.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoCustomerBarcode.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "Classes/DesignEditor/Layout/KTDESubitem.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/Bundle.h"

#include <QPainter>

#include <algorithm>

namespace {
// The service's sheet at its resolution, in pixels (portrait; landscape swaps).
constexpr double kPrintableShort = 1062, kPrintableLong = 1629;
constexpr double kPhotoFrameShort = 1098, kPhotoFrameLong = 1666;
// The box is 196 by 36 pixels on a portrait sheet and 36 by 196 on a landscape one. At 300 dpi the
// sides are about 16.6 and 3.05 mm.
constexpr double kBoxShort = 36, kBoxLong = 196;
constexpr QPointF kBoxCentrePortrait(956.6929133858268, 1456.2992125984254);
// This is the portrait box turned by a quarter: y is the portrait x, and this x plus the portrait
// y make 1748.03 pixels, which is 148 mm at 300 dpi. Moving one centre means moving the other to
// match.
constexpr QPointF kBoxCentreLandscape(291.73228346456693, 956.6929133858268);
// The design side is drawn a little larger, so that its edges reach the
// printable area's edges after the squeeze.
constexpr double kDesignScale = 1.002720027200271;
// An item cut back to less than this (mm) is left out of the page.
constexpr double kShortestCut = 0.4;
}

KTDENetPrintRenderingView::KTDENetPrintRenderingView(const QList<KTDEObjectRef> &graphics, KTDEDocument *document,
                                                     QSizeF layoutSize)
    : KTDERenderingView(graphics, document),
      m_bounds(0, 0, KTDEUtil::convertPoint(layoutSize.width()), KTDEUtil::convertPoint(layoutSize.height()))
{
    KTDERenderingInfo info;
    info.layoutSize = layoutSize;
    setRenderingInfo(info);
    // The rectangles are taken once, here, so an item moved later does not change what
    // hasObjectInUnprintableArea answers. Null references are skipped.
    for (const KTDEObjectRef &g : graphics)
        if (g && shouldAlertItem(*g))
            m_alertRects.append(convertItemMM(*g));
}

// The resolution has to be set first, since m_dpi starts at 0. At 300 dpi the portrait centre is
// 81 by 123.3 mm, so the box runs from about 72.7 to 89.3 mm across and from 121.78 to 124.82 mm
// down.
QRectF KTDENetPrintRenderingView::unprintableArea(bool isVertical) const
{
    const double d = double(m_dpi);
    const auto mm = [d](double px) { return KTDEUtil::convertMmWithDPI(px, d); };
    const QPointF c = isVertical ? kBoxCentrePortrait : kBoxCentreLandscape;
    const double w = mm(isVertical ? kBoxLong : kBoxShort);
    const double h = mm(isVertical ? kBoxShort : kBoxLong);
    return QRectF(mm(c.x()) - w / 2, mm(c.y()) - h / 2, w, h);
}

bool KTDENetPrintRenderingView::shouldCorrectItem(const KTDEObject &item)
{
    const bool textLike = dynamic_cast<const KTDETextArea *>(&item) || dynamic_cast<const KTDESubitem *>(&item) ||
                          dynamic_cast<const KTDEDate *>(&item) || dynamic_cast<const KTDEAutoPostalCode *>(&item) ||
                          dynamic_cast<const KTDEAutoAddress *>(&item) || dynamic_cast<const KTDEAutoName *>(&item) ||
                          dynamic_cast<const KTDEAutoCustomerBarcode *>(&item) ||
                          dynamic_cast<const KTDEAutoSenderPostalCode *>(&item) ||
                          dynamic_cast<const KTDESender *>(&item);
    // The cut works on plain x, y, width and height, so turned text is left as it is, and
    // drawWhite then covers what falls inside the box.
    return textLike && item.angle() == 0;
}

// These kinds are not cut back by correctProcess, so on photo paper the part of them inside the
// box ends up under the white fill.
bool KTDENetPrintRenderingView::shouldAlertItem(const KTDEObject &item)
{
    if (const auto *image = dynamic_cast<const KTDEImage *>(&item))
        return image->isMovable(); // a locked picture is part of the paper
    return dynamic_cast<const KTDEPathObject *>(&item) || dynamic_cast<const KTDEMaskGroup *>(&item) ||
           dynamic_cast<const KTDEGroup *>(&item);
}

QRectF KTDENetPrintRenderingView::convertItemMM(const KTDEObject &item)
{
    return QRectF(item.valueInMM(KTDEMMField::XPosition), item.valueInMM(KTDEMMField::YPosition),
                  item.valueInMM(KTDEMMField::Width), item.valueInMM(KTDEMMField::Height));
}

bool KTDENetPrintRenderingView::isIncludedInUnprintableArea(const KTDEObject &item, const QRectF &unprintableRect)
{
    // QRectF::intersects is false for rects that only touch and for empty ones.
    return convertItemMM(item).intersects(unprintableRect);
}

bool KTDENetPrintRenderingView::hasObjectInUnprintableArea(bool isVertical) const
{
    const QRectF box = unprintableArea(isVertical);
    return std::any_of(m_alertRects.crbegin(), m_alertRects.crend(), [&box](const QRectF &r) { return r.intersects(box); });
}

bool KTDENetPrintRenderingView::correctObjectInUnprintableArea(KTDEObject &item, const QRectF &box,
                                                               bool isVertical) const
{
    if (!isIncludedInUnprintableArea(item, box))
        return true;
    const QRectF r = convertItemMM(item);
    // The cut ignores a fixed ratio: only the one side changes. The page
    // puts the item's bounds back after it is drawn.
    const bool ratio = item.isFixedRatio();
    // With a fixed ratio, setting one side would change the other as well. The flag is put back
    // below on both outcomes, so an item that is left out keeps it too.
    item.setFixedRatio(false);
    bool drawn = false;
    if (isVertical) {
        // With the box starting at 121.78 mm, text at y 100 and 30 mm high is cut to 21.78 mm.
        // Text at y 121.5 would keep 0.28 mm, and text starting below the box's top edge gives a
        // negative height; both return false.
        const double h = float(box.y() - r.y());
        if (h >= kShortestCut) {
            item.setValueInMM(KTDEMMField::Height, h);
            drawn = true;
        }
    } else {
        // The right edge stays where it was. With the box ending at 26.22 mm, an item from 10 to
        // 50 mm gets x 26.22 and width 23.78. The width is worked out before the position is
        // changed.
        const double w = float((r.x() + r.width()) - (box.x() + box.width()));
        if (w >= kShortestCut) {
            item.setValueInMM(KTDEMMField::XPosition, box.x() + box.width());
            item.setValueInMM(KTDEMMField::Width, w);
            drawn = true;
        }
    }
    item.setFixedRatio(ratio);
    return drawn;
}

// Goes from points to millimetres to pixels at m_dpi: a sheet 100 mm wide is 283.46 points, or
// 1181.1 pixels at 300 dpi.
QSizeF KTDENetPrintRenderingView::pixelSize(const QRectF &rect) const
{
    const double d = double(m_dpi);
    return QSizeF(KTDEUtil::convertPixelWithDPI(KTDEUtil::convertMm(rect.width()), d),
                  KTDEUtil::convertPixelWithDPI(KTDEUtil::convertMm(rect.height()), d));
}

void KTDENetPrintRenderingView::beforeDrawingProcess(QPainter &painter, const QRectF &rect)
{
    // The frame has to come before the squeeze, which stays on the painter: drawn afterwards it
    // would be shrunk along with the design.
    if (m_preview && m_design && !m_photo)
        drawPrintableArea(painter, rect);
    if (m_design && !m_photo)
        scaleDownInsidePrintableArea(painter, rect);
}

QRectF KTDENetPrintRenderingView::clipProcess(const QRectF &rect, const KTDERenderingInfo &, const QRectF &clip)
{
    // Only the block copy of the address side is cut to the printable area;
    // every other image is drawn whole (the base's printable area is not used).
    if (m_design || m_preview)
        return clip;
    const QSizeF px = pixelSize(rect);
    // An empty pixel size would make the divisions below fail, so the clip is handed back
    // unchanged.
    if (px.isEmpty())
        return clip;
    const QSizeF area = px.height() > px.width() ? QSizeF(kPrintableShort, kPrintableLong)
                                                 : QSizeF(kPrintableLong, kPrintableShort);
    // At 300 dpi a 283.46 point wide sheet gives 283.46 × 1062 / 1181.1 = 254.88 points, which
    // leaves about 14.3 points on either side once centred.
    const QSizeF size(rect.width() * area.width() / px.width(), rect.height() * area.height() / px.height());
    const QPointF origin = rect.topLeft() + QPointF(rect.width() - size.width(), rect.height() - size.height()) / 2;
    return clip & QRectF(origin, size);
}

bool KTDENetPrintRenderingView::correctProcess(const QRectF &rect, KTDEObject &item)
{
    // True means draw the item. The design side, ordinary paper and items that are not upright
    // text pass untouched; false leaves the item out of the page.
    if (m_design || !m_photo || !shouldCorrectItem(item))
        return true;
    const bool vertical = rect.height() > rect.width();
    return correctObjectInUnprintableArea(item, unprintableArea(vertical), vertical);
}

void KTDENetPrintRenderingView::drawProcess(QPainter &painter, KTDEObject &item)
{
    if (m_preview)
        item.state().setExportingToThumnailAndPreviewForNetPrint(true);
    if (m_design) {
        // The enlargement is about the sheet's top left corner, so it grows to the right and
        // downwards. It is undone per item, otherwise the factors would multiply from one item to
        // the next.
        painter.save();
        painter.scale(kDesignScale, kDesignScale);
        item.drawInView(painter, nullptr, false);
        painter.restore();
    } else {
        item.drawInView(painter, nullptr, false);
    }
    // The flag belongs to the item's state, not to this view, so it is cleared after the draw to
    // keep it from affecting later drawing of the same item.
    item.state().setExportingToThumnailAndPreviewForNetPrint(false);
}

void KTDENetPrintRenderingView::afterDrawingProcess(QPainter &painter, const QRectF &rect)
{
    // Here the frame lies on top of the items. The ordinary design side is excluded because its
    // painter is still squeezed and its frame was drawn beforehand.
    if (m_preview && (!m_design || m_photo))
        drawPrintableArea(painter, rect);
    if (!m_design && m_photo)
        drawWhite(painter, rect);
}

void KTDENetPrintRenderingView::scaleDownInsidePrintableArea(QPainter &painter, const QRectF &rect) const
{
    const QSizeF px = pixelSize(rect);
    if (px.isEmpty())
        return;
    // Width and height get their own factors: a 100 × 148 mm sheet at 300 dpi gives 1062 / 1181.1
    // = 0.899 and 1629 / 1748.03 = 0.932. A square sheet counts as landscape here, as it does in
    // clipProcess.
    const double sx = (px.width() < px.height() ? kPrintableShort : kPrintableLong) / px.width();
    const double sy = (px.height() > px.width() ? kPrintableLong : kPrintableShort) / px.height();
    painter.translate((rect.width() - rect.width() * sx) / 2, (rect.height() - rect.height() * sy) / 2);
    painter.scale(sx, sy);
}

void KTDENetPrintRenderingView::drawWhite(QPainter &painter, const QRectF &rect) const
{
    const QRectF box = unprintableArea(rect.width() < rect.height());
    painter.save();
    painter.fillRect(QRectF(KTDEUtil::convertPoint(box.x()), KTDEUtil::convertPoint(box.y()),
                            KTDEUtil::convertPoint(box.width()), KTDEUtil::convertPoint(box.height())),
                     Qt::white);
    painter.restore();
}

void KTDENetPrintRenderingView::drawPrintableArea(QPainter &painter, const QRectF &rect) const
{
    const QSizeF px = pixelSize(rect);
    if (px.isEmpty())
        return;
    painter.save();
    const QString label = vp::localizedString(QStringLiteral("PrintableArea"));
    const int f = m_design && m_photo ? 8 : 12;
    QFont font = painter.font();
    font.setPixelSize(f); // the painter draws in points
    painter.setFont(font);
    painter.setPen(Qt::red);
    // The label's width is estimated as one font size per character, so 5 characters at 12 points
    // start 30 points left of the middle. The text rectangle is twice the estimate, which leaves
    // room for wider glyphs.
    const double x = rect.width() / 2 - double(label.size()) * f / 2;
    painter.drawText(QRectF(x, 0, double(label.size()) * f * 2, f * 1.5), Qt::AlignLeft | Qt::AlignTop, label);

    const bool tall = px.height() > px.width();
    QSizeF frame = m_design && m_photo ? (tall ? QSizeF(kPhotoFrameShort, kPhotoFrameLong)
                                                : QSizeF(kPhotoFrameLong, kPhotoFrameShort))
                                       : (tall ? QSizeF(kPrintableShort, kPrintableLong)
                                               : QSizeF(kPrintableLong, kPrintableShort));
    QSizeF size(rect.width() * frame.width() / px.width(), rect.height() * frame.height() / px.height());
    // The extra point puts half a point on each side, so the inner edge of the one point wide line
    // falls on the printable area's edge instead of inside it.
    if (m_design && !m_photo)
        size += QSizeF(1, 1);
    painter.setPen(QPen(Qt::cyan, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF((rect.width() - size.width()) / 2, (rect.height() - size.height()) / 2, size.width(),
                            size.height()));
    painter.restore();
}
