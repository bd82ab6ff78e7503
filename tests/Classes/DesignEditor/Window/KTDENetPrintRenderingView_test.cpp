// The online-print images: the design fitted to the print service's sheet,
// text cut back out of its unprintable box, and the frame of thumbnails
// and previews, read back from the images the order uploads.
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/DesignEditor/Window/KTDEJpegCreatorForNetPrint.h"
#include "Classes/DesignEditor/Window/KTDENetPrintRenderingView.h"
#include "Platform/Print/PageRenderer.h"

#include <QImageReader>
#include <QPainter>

using namespace printtest;

namespace {
double pt(double mm) { return KTDEUtil::convertPoint(mm); }

KTDEColorRef black() { return KTDEMakeColor(vp::Color::fromRGB(0, 0, 0)); }

std::shared_ptr<KTDERectangle> blackRectangle(const QRectF &mm)
{
    auto r = std::make_shared<KTDERectangle>();
    r->setBounds(QRectF(pt(mm.x()), pt(mm.y()), pt(mm.width()), pt(mm.height())));
    r->style().setFillColor(black());
    r->style().setStrokeDrawable(false);
    return r;
}

std::shared_ptr<KTDETextArea> text(const QRectF &mm, double angle = 0)
{
    auto t = std::make_shared<KTDETextArea>();
    t->setBounds(QRectF(pt(mm.x()), pt(mm.y()), pt(mm.width()), pt(mm.height())));
    t->setContents(QStringLiteral("差出人"));
    if (angle != 0)
        t->setAngle(angle);
    return t;
}

std::unique_ptr<KTDEDocument> cardWith(const QList<KTDEObjectRef> &items)
{
    auto d = std::make_unique<KTDEDocument>();
    d->setLayoutSize(QSizeF(100, 148));
    for (const KTDEObjectRef &item : items) {
        item->setDocument(d.get());
        d->insertGraphicAtIndex(item, 0);
    }
    return d;
}

bool isDark(QRgb c) { return qGray(c) < 80; }
// Thin lines come back from a small JPEG blended with the white around them.
bool isCyan(QRgb c) { return qRed(c) + 25 < qGreen(c) && qRed(c) + 25 < qBlue(c); }
bool isRed(QRgb c) { return qRed(c) > qGreen(c) + 25 && qRed(c) > qBlue(c) + 25; }

// The portrait box at 300 dpi, in millimetres.
const QRectF kBox(81.0 - 196 / 300.0 * 25.4 / 2, 123.3 - 36 / 300.0 * 25.4 / 2, 196 / 300.0 * 25.4, 36 / 300.0 * 25.4);

class NetPrintView : public ::testing::Test {
protected:
    static void SetUpTestSuite() { application(); }
};
} // namespace

TEST_F(NetPrintView, TheUnprintableBoxAndTheItemsItWarnsAbout)
{
    auto d = cardWith({});
    KTDENetPrintRenderingView view(d->graphics(), d.get(), d->layoutSize());
    view.setExportingDPIForNetPrint(300);
    const QRectF portrait = view.unprintableArea(true);
    EXPECT_NEAR(portrait.x(), kBox.x(), 1e-9);
    EXPECT_NEAR(portrait.y(), 121.776, 1e-9);
    EXPECT_NEAR(portrait.width(), 16.594666666, 1e-6);
    EXPECT_NEAR(portrait.height(), 3.048, 1e-9);
    const QRectF landscape = view.unprintableArea(false);
    EXPECT_NEAR(landscape.center().x(), 24.7, 1e-9);
    EXPECT_NEAR(landscape.center().y(), 81.0, 1e-9);
    EXPECT_NEAR(landscape.width(), 3.048, 1e-9);

    struct Case {
        const char *what;
        std::function<KTDEObjectRef()> make;
        bool warns;
    } const cases[] = {
        {"a movable picture over the box",
         [] {
             auto image = std::make_shared<KTDEImage>();
             image->setBounds(QRectF(pt(70), pt(110), pt(20), pt(20)));
             return image;
         },
         true},
        {"a locked picture (part of the paper) over the box",
         [] {
             auto image = std::make_shared<KTDEImage>();
             image->setBounds(QRectF(pt(70), pt(110), pt(20), pt(20)));
             image->setMovable(false);
             return image;
         },
         false},
        {"a shape reaching into the box", [] { return blackRectangle(QRectF(60, 100, 15, 22.5)); }, true},
        {"a shape clear of the box", [] { return blackRectangle(QRectF(10, 10, 20, 20)); }, false},
        {"text over the box (cut back, not warned about)", [] { return text(QRectF(75, 100, 10, 30)); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto card = cardWith({c.make()});
        KTDENetPrintRenderingView v(card->graphics(), card.get(), card->layoutSize());
        v.setExportingDPIForNetPrint(300);
        EXPECT_EQ(v.hasObjectInUnprintableArea(true), c.warns);
    }
    // Rects that only touch the box do not overlap it.
    auto item = text(QRectF(10, 100, 10, 30));
    const QRectF at = KTDENetPrintRenderingView::convertItemMM(*item);
    EXPECT_FALSE(KTDENetPrintRenderingView::isIncludedInUnprintableArea(*item, QRectF(at.topRight(), QSizeF(5, 5))));
    EXPECT_TRUE(KTDENetPrintRenderingView::isIncludedInUnprintableArea(*item, QRectF(at.center(), QSizeF(5, 5))));
}

TEST_F(NetPrintView, TextIsCutBackOutOfTheBoxForOnePage)
{
    auto d = cardWith({});
    KTDENetPrintRenderingView view(d->graphics(), d.get(), d->layoutSize());
    view.setExportingDPIForNetPrint(300);
    const QRectF box = view.unprintableArea(true);

    struct Case {
        const char *what;
        QRectF at;
        double angle;
        bool drawn;
        double cutHeight; // 0: drawn with its own height
    } const cases[] = {
        {"ends where the box begins", QRectF(75, 100, 10, 30), 0, true, double(float(121.776 - 100))},
        {"too little left above the box", QRectF(75, 121.5, 10, 30), 0, false, 0},
        {"rotated: drawn unchanged", QRectF(75, 100, 10, 30), 90, true, 0},
        {"clear of the box", QRectF(10, 100, 10, 30), 0, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto t = text(c.at, c.angle);
        const double height = KTDENetPrintRenderingView::convertItemMM(*t).height();
        bool drawn = true;
        if (KTDENetPrintRenderingView::shouldCorrectItem(*t))
            drawn = view.correctObjectInUnprintableArea(*t, box, true);
        EXPECT_EQ(drawn, c.drawn);
        if (c.drawn) {
            EXPECT_NEAR(KTDENetPrintRenderingView::convertItemMM(*t).height(), c.cutHeight ? c.cutHeight : height, 1e-4);
        }
    }
    // Landscape: the item begins where the box ends and keeps its right edge.
    const QRectF across = view.unprintableArea(false);
    auto t = text(QRectF(20, 75, 30, 10));
    const QRectF before = KTDENetPrintRenderingView::convertItemMM(*t);
    ASSERT_TRUE(view.correctObjectInUnprintableArea(*t, across, false));
    const QRectF after = KTDENetPrintRenderingView::convertItemMM(*t);
    EXPECT_NEAR(after.x(), across.right(), 1e-6);
    EXPECT_NEAR(after.right(), before.right(), 1e-4);

    // Drawn on a page of the address side on photo paper: the copy is cut for
    // the page and has its own height again afterwards; the design's item is
    // never touched; the box is painted white over everything.
    auto sender = text(QRectF(75, 100, 10, 30));
    auto ground = blackRectangle(QRectF(0, 0, 100, 148));
    auto card = cardWith({ground, sender});
    KTDENetPrintRenderingView page(card->graphics(), card.get(), card->layoutSize());
    page.setExportingDPIForNetPrint(300);
    page.setIsExportingToPhoto(true);
    page.setTotalPages(1);
    QImage image(1181, 1748, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(1181 / pt(100), 1748 / pt(148));
        vp::PrintInfo info;
        info.paperSize = QSizeF(pt(100), pt(148));
        ASSERT_TRUE(vp::PageRenderer::drawPage(page, p, 1, info, vp::JobDisposition::Preview));
    }
    const QRectF copy = KTDENetPrintRenderingView::convertItemMM(*page.printItems().first());
    EXPECT_NEAR(copy.height(), 30, 1e-6);
    EXPECT_NEAR(KTDENetPrintRenderingView::convertItemMM(*sender).height(), 30, 1e-6);
    const auto px = [](double mm) { return int(mm / 25.4 * 300); };
    EXPECT_FALSE(isDark(image.pixel(px(box.center().x()), px(box.center().y())))) << "the box is painted white";
    EXPECT_TRUE(isDark(image.pixel(px(box.center().x()), px(box.bottom() + 3)))) << "the ground below the box";
    // The block copy is cut to the printable area, not squeezed into it.
    EXPECT_FALSE(isDark(image.pixel(20, 874)));
    EXPECT_TRUE(isDark(image.pixel(64, 874)));
}

TEST_F(NetPrintView, TheOrderImagesAreFittedAndFramed)
{
    auto card = cardWith({blackRectangle(QRectF(0, 0, 100, 148))});
    KTDEJpegCreatorForNetPrint creator;
    ASSERT_TRUE(creator.exportJpegForNetPrint(*card, {}, true, KTDEJpegCreatorForNetPrint::NormalPostcard));
    const KTDEJpegCreatorForNetPrint::OneSide &side = creator.designPathAry()->first();

    // The design side of ordinary paper is squeezed into the printable area
    // (1062 x 1629 of 1181 x 1748 px), centred; the margins stay white.
    const QImage block = QImageReader(side.blockCopyPath).read();
    ASSERT_EQ(block.size(), QSize(1181, 1748));
    EXPECT_FALSE(isDark(block.pixel(50, 874)));
    EXPECT_TRUE(isDark(block.pixel(70, 874)));
    EXPECT_TRUE(isDark(block.pixel(1110, 874)));
    EXPECT_FALSE(isDark(block.pixel(1135, 874)));
    EXPECT_FALSE(isDark(block.pixel(590, 45)));
    EXPECT_TRUE(isDark(block.pixel(590, 75)));
    EXPECT_FALSE(isDark(block.pixel(590, 1700)));
    // No frame on the block copy.
    for (int x = 0; x < 60; ++x)
        ASSERT_FALSE(isCyan(block.pixel(x, 874))) << x;

    // The preview shows the cyan frame in the margin and the red label above it.
    const QImage preview = QImageReader(side.previewPath).read();
    ASSERT_EQ(preview.size(), QSize(270, 399));
    bool frame = false, label = false;
    for (int x = 0; x < 20 && !frame; ++x)
        frame = isCyan(preview.pixel(x, 200));
    for (int y = 0; y < 12 && !label; ++y)
        for (int x = 80; x < 190 && !label; ++x)
            label = isRed(preview.pixel(x, y));
    EXPECT_TRUE(frame);
    EXPECT_TRUE(label);

    // The address side on photo paper: no block copy; its thumbnail framed too.
    KTDEJpegCreatorForNetPrint photo;
    ASSERT_TRUE(photo.exportJpegForNetPrint(*card, {}, false, KTDEJpegCreatorForNetPrint::PhotoNewYearsCard));
    const QImage thumbnail = QImageReader(photo.adressPathAry()->first().previewPath).read();
    const QPoint centre(int(81.0 / 100 * 270), int(123.3 / 148 * 399));
    EXPECT_FALSE(isDark(thumbnail.pixel(centre))) << "the unprintable box is white on the preview";
    EXPECT_TRUE(isDark(thumbnail.pixel(centre + QPoint(0, 20))));
}
