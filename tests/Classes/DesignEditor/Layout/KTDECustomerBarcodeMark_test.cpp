// The customer barcode item in the real canvas: an item too short to carry a
// barcode shows why in the design view and prints nothing; a long enough one
// shows no such mark.
#include "../Canvas/CanvasTestSupport.h"
#include "Classes/DesignEditor/Layout/KTDEAutoCustomerBarcode.h"

#include <QPainter>

namespace {

class BarcodeMark : public CanvasFixture {
protected:
    // Reddish pixels of the mark inside a rectangle of the sheet.
    int markPixels(const QImage &img, const QRectF &sheetRect) const
    {
        const QRect r = QRectF(canvas->mapFromCanvas(sheetRect.topLeft()), canvas->mapFromCanvas(sheetRect.bottomRight()))
                            .toAlignedRect()
                            .intersected(img.rect());
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.red() > 150 && c.green() < 120 && c.blue() < 120;
            }
        return n;
    }
};

TEST_F(BarcodeMark, TooShortItemIsMarkedOnTheCanvasOnly)
{
    // 50 mm along: below the 65 mm a barcode needs.
    const QRectF shortBounds(10, 10, KTDEUtil::convertPoint(50), KTDEUtil::convertPoint(7));
    auto item = add<KTDEAutoCustomerBarcode>(shortBounds);
    QImage shown = render();
    EXPECT_GT(markPixels(shown, shortBounds), 20);

    // Printing draws nothing for it.
    QImage printed(400, 400, QImage::Format_RGB32);
    printed.fill(Qt::white);
    {
        QPainter p(&printed);
        item->drawItem(p, nullptr, false);
    }
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x)
            ASSERT_EQ(printed.pixel(x, y), qRgb(255, 255, 255));

    // Long enough (the default 88.2 mm, vertical): no mark.
    const QRectF longBounds(10, 10, KTDEUtil::convertPoint(7), KTDEUtil::convertPoint(88.2));
    item->setBounds(longBounds);
    item->setVertical(true);
    shown = render();
    EXPECT_EQ(markPixels(shown, longBounds), 0);
    // Short and vertical: the mark again, along the item's height.
    const QRectF shortVertical(10, 10, KTDEUtil::convertPoint(7), KTDEUtil::convertPoint(40));
    item->setBounds(shortVertical);
    shown = render();
    EXPECT_GT(markPixels(shown, shortVertical), 20);
}

} // namespace
