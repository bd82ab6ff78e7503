// A printed card's customer barcode is written into its PDF page after the
// card's own drawing when nothing drawn after it comes near its bars: a name
// whose box holds the barcode but whose text stays clear of it lets it go
// there; a shape between the name and the barcode, over the bars, keeps them
// on Qt's page under it, as does one in front of them in their group; a
// shape in front of every card's items is drawn over them once for all
// cards, after them.
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Layout/KTDEAutoCustomerBarcode.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/DesignEditor/Window/KTDEPrintSetup.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QRectF mm(double x, double y, double w, double h)
{
    return QRectF(KTDEUtil::convertPoint(x), KTDEUtil::convertPoint(y), KTDEUtil::convertPoint(w),
                  KTDEUtil::convertPoint(h));
}

enum class Shape { None, Behind, Between, InFront, GroupedInFront };

class BarcodeOnPrintedPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        printtest::application();
        vp::PrintPauses::setCurrent(vp::PrintPauses::none());
        ASSERT_TRUE(dir.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
        book = printtest::makeBook(12);
        for (vp::ManagedObject *m : book->fetch(QStringLiteral("ContactXMLItem")))
            if (auto *c = dynamic_cast<ContactXMLItem *>(m); c && !KTDEAutoCustomerBarcode::barcodeStringForContact(c).isEmpty())
                addressees.append(c);
        ASSERT_GE(addressees.size(), 3);
        addressees = addressees.mid(0, 3);
    }

    // A postcard with the barcode at its foot under a name whose box spans
    // the card, and a grey rectangle over the bars' place behind them, in
    // front of them under the name, or in front of both.
    void design(KTDEDocument &d, Shape shape)
    {
        d.setLayoutSize(QSizeF(100, 148));
        d.printSettings().setDocumentSize(QSizeF(283.46, 419.53));
        auto barcode = std::make_shared<KTDEAutoCustomerBarcode>();
        barcode->setBounds(barcodeAt);
        auto name = std::make_shared<KTDEAutoName>();
        name->setBounds(QRectF(58, 24, 189, 382));
        QList<KTDEObjectRef> items{name, barcode};
        if (shape != Shape::None) {
            auto r = std::make_shared<KTDERectangle>();
            r->setBounds(shapeAt);
            r->style().setFillColor(KTDEMakeColor(vp::Color::fromRGB(0.6, 0.6, 0.6)));
            r->style().setDrawsFill(true);
            r->style().setStrokeDrawable(false);
            if (shape == Shape::GroupedInFront) {
                auto group = std::make_shared<KTDEGroup>();
                group->setGroupItems({r, barcode});
                items = {name, group};
            } else {
                items.insert(shape == Shape::InFront ? 0 : shape == Shape::Between ? 1 : 2, r);
            }
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            items[i]->setDocument(&d);
            d.insertGraphicAtIndex(items[i], i);
        }
    }

    QString print(KTDEDocument &d, const QString &name)
    {
        const QString pdf = dir.filePath(name);
        vp::Error error;
        int pages = 0;
        EXPECT_TRUE(KTDEPrintSetup::printToPdf(d, addressees, pdf, &error, &pages))
            << error.localizedDescription().toStdString();
        EXPECT_EQ(pages, 3);
        return pdf;
    }

    const QRectF barcodeAt = mm(3, 140, 67, 4);
    const QRectF shapeAt = mm(10, 138, 20, 8);
    QTemporaryDir dir;
    std::shared_ptr<vp::ManagedObjectContext> book;
    QList<ContactXMLItem *> addressees;
};

// 100-dpi pixels of a rectangle in points.
QRect at100dpi(const QRectF &r) { return QRectF(r.topLeft() * 100 / 72, r.bottomRight() * 100 / 72).toAlignedRect(); }

int darkPixels(const QImage &page, const QRect &area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(page.pixel(x, y)) < 60;
    return dark;
}

} // namespace

TEST_F(BarcodeOnPrintedPageTest, BarsGoToThePageEndOnlyWhereNothingComesOverThem)
{
    struct Case {
        const char *name;
        Shape shape;
        bool barsAtTheEnd;
        bool barsShowInTheShape;
    };
    const Case cases[] = {
        {"name only", Shape::None, true, true},
        {"shape behind", Shape::Behind, true, true},
        {"shape between", Shape::Between, false, false},
        {"shape in front", Shape::InFront, true, false},
        {"shape in front in a group", Shape::GroupedInFront, false, false},
    };
    for (const Case &c : cases) {
        KTDEDocument d;
        design(d, c.shape);
        const QString pdf = print(d, QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The bars written by the run itself fill with "rg"; Qt's own with "scn".
        EXPECT_EQ(pdfreadback::inflatedStreams(f.readAll()).contains("0 0 0 rg\n"), c.barsAtTheEnd) << c.name;
        const QList<QImage> pages = pdfreadback::pageImages(pdf, dir.filePath(QString::fromLatin1(c.name)));
        ASSERT_EQ(pages.size(), 3) << c.name;
        for (const QImage &page : pages) {
            EXPECT_GT(darkPixels(page, at100dpi(barcodeAt)), 0) << c.name;
            EXPECT_EQ(darkPixels(page, at100dpi(shapeAt.adjusted(1, 1, -1, -1) & barcodeAt)) > 0, c.barsShowInTheShape)
                << c.name;
        }
    }
}
