// Colours of the collage window and the placeholder picture, drawn once.
#include "KTCollage/Common/KTCollageAssets.h"

#include <QPainter>
#include <QPainterPath>

namespace KTCollageAssetsColor {
// Gives fixed colours, built afresh on each call, and one placeholder picture that is painted on
// first use and then shared by reference for the rest of the run.
QColor collageFrameHighlightColor() { return QColor(80, 150, 255, 110); }
QColor collageEditViewSelectedFrameBorderColor() { return QColor(40, 120, 240); }
// Alpha 77 of 255 is about 30 % white, so what lies beneath still shows through.
QColor collageEditViewWhiteAreaOutsideTransparentMaskColor() { return QColor(255, 255, 255, 77); }
QColor collageEditViewBackgroundColor() { return QColor(96, 96, 96); }
QColor collageInspectorArrangementTemplateFrameColor() { return QColor(120, 120, 120); }
QColor collageInspectorArrangementTemplateSelectedFrameColor() { return QColor(255, 255, 255); }
QColor collageInspectorArrangementTemplateSelectedBackgroundColor() { return QColor(40, 120, 240); }
QColor collageImageCollectionViewPlacedMarkColor() { return QColor(40, 160, 80); }
QColor collageInspectorFilterCollectionViewItemTextColor() { return QColor(40, 40, 40); }
QColor collageInspectorFilterCollectionViewItemHighlightTextColor() { return QColor(255, 255, 255); }
// Alpha 0 paints nothing, leaving the view's own background visible.
QColor collageInspectorFilterCollectionViewItemBackgroundColor() { return QColor(0, 0, 0, 0); }
QColor collageInspectorFilterCollectionViewItemHighlightBackgroundColor() { return QColor(40, 120, 240); }
} // namespace KTCollageAssetsColor

const QImage &KTCollageAssetsImage::collageFrameDefaultImage()
{
    // A simple camera outline on transparency.
    static const QImage image = [] {
        QImage img(300, 300, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it must be cleared before drawing.
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen reaches 7 pixels to each side of a line, so the body from x = 40 to 260 covers
        // 33 to 267 and stays inside the 300-pixel picture.
        p.setPen(QPen(QColor(255, 255, 255, 220), 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath body;
        body.addRoundedRect(QRectF(40, 90, 220, 150), 24, 24);
        p.drawPath(body);
        // The lens is centred in the body: 40 + 220 / 2 = 150 and 90 + 150 / 2 = 165.
        p.drawEllipse(QPointF(150, 165), 48, 48);
        // Three separate lines form the hump on the body's top edge at y = 90; the round caps
        // close the joints between them.
        p.drawLine(QPointF(110, 90), QPointF(125, 62));
        p.drawLine(QPointF(125, 62), QPointF(175, 62));
        p.drawLine(QPointF(175, 62), QPointF(190, 90));
        return img;
    }();
    return image;
}
