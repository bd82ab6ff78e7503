// A run whose pages share drawing below and above their own keeps it once,
// as forms, and reads back exactly as the same pages drawn whole: text and
// pixels of every page. A PDF the forms cannot be written into is left as it
// was, and the run then draws every page whole.
#include "PdfReadBack.h"

#include "Platform/Print/PageRenderer.h"
#include "Platform/Print/PdfSharedForms.h"
#include "Platform/Print/PrintInfo.h"
#include "Platform/Print/PrintOperation.h"
#include "Platform/Print/PrintPauses.h"
#include "../../TestSupport/PrintJobEnd.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QGuiApplication *app()
{
    static int argc = 1;
    static char name[] = "shared_forms_test";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *a = new QGuiApplication(argc, argv);
    return a;
}

void drawText(QPainter &p, const QString &text, QPointF at, int pixels, const QColor &color)
{
    QFont f(QStringLiteral("IPAMincho"));
    f.setPixelSize(pixels);
    p.setFont(f);
    p.setPen(color);
    p.drawText(at, text);
}

// Cards with a picture frame and a heading below each card's own text and a
// stamp above it that overlaps the text, so the order of the layers shows.
class Cards : public vp::PageSource {
public:
    SharedLayers shared;
    int count = 3;
    int pageCount() const override { return count; }
    SharedLayers sharedLayers() const override { return shared; }
    bool drawPage(QPainter &p, const vp::PageContext &c, vp::Error *) override
    {
        // What is not shared is the page's own.
        const vp::PageLayer layer = c.layer;
        const bool whole = layer == vp::PageLayer::Whole;
        const bool own = layer == vp::PageLayer::Own;
        if (whole || layer == vp::PageLayer::SharedBelow || (own && !shared.below)) {
            p.fillRect(QRectF(20, 20, 200, 120), QColor(240, 200, 80));
            p.setPen(QPen(QColor(30, 90, 160), 3));
            p.drawEllipse(QRectF(40, 160, 120, 80));
            drawText(p, QStringLiteral("謹賀新年"), QPointF(40, 60), 24, Qt::darkRed);
        }
        if (whole || own)
            drawText(p, QStringLiteral("宛名%1様").arg(c.page), QPointF(60, 120), 28, Qt::black);
        if (whole || layer == vp::PageLayer::SharedAbove || (own && !shared.above)) {
            p.setBrush(QColor(200, 30, 30, 160));
            p.setPen(Qt::NoPen);
            p.drawRect(QRectF(100, 90, 60, 50));
            drawText(p, QStringLiteral("印"), QPointF(115, 125), 20, Qt::white);
        }
        return true;
    }
};

vp::PrintInfo postcard()
{
    vp::PrintInfo info;
    info.paperSize = QSizeF(283.46, 419.53);
    return info;
}

class PdfSharedFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        vp::PrintPauses::setCurrent(vp::PrintPauses::none());
        ASSERT_TRUE(dir.isValid());
        if (!pdfreadback::popplerInstalled())
            GTEST_SKIP() << "poppler-utils are not installed";
    }
    QString run(Cards &cards, const QString &name)
    {
        const QString path = dir.filePath(name);
        vp::PrintOperation operation(cards, postcard());
        vp::Error error;
        EXPECT_TRUE(operation.runToPdf(path, &error)) << error.localizedDescription().toStdString();
        EXPECT_EQ(operation.pagesDrawn(), cards.count);
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

// Below and above, below only, above only: each run's pages read back as the
// pages drawn whole, and the shared drawing is in the file once.
TEST_F(PdfSharedFormsTest, SharedPagesReadBackAsPagesDrawnWhole)
{
    Cards whole;
    const QString wholePdf = run(whole, QStringLiteral("whole.pdf"));
    const QList<QImage> wholeImages = pdfreadback::pageImages(wholePdf, dir.filePath(QStringLiteral("whole")));
    const QList<pdfreadback::Page> wholeText = pdfreadback::readPages(wholePdf);
    ASSERT_EQ(wholeImages.size(), 3);
    ASSERT_EQ(wholeText.size(), 3);
    EXPECT_TRUE(pdfreadback::pageText(wholeText[1]).contains(QStringLiteral("謹賀新年")));

    const struct {
        bool below, above;
        const char *name;
    } cases[] = {{true, true, "both"}, {true, false, "below"}, {false, true, "above"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Cards shared;
        shared.shared = {c.below, c.above};
        const QString pdf = run(shared, QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        const QByteArray bytes = pdfreadback::fileBytes(pdf);
        EXPECT_EQ(bytes.count("/Subtype /Form"), int(c.below) + int(c.above));
        EXPECT_EQ(bytes.contains("/VPSharedBelow"), c.below);
        EXPECT_EQ(bytes.contains("/VPSharedAbove"), c.above);
        const QList<QImage> images = pdfreadback::pageImages(pdf, dir.filePath(QString::fromLatin1(c.name)));
        const QList<pdfreadback::Page> text = pdfreadback::readPages(pdf);
        ASSERT_EQ(images.size(), 3);
        ASSERT_EQ(text.size(), 3);
        for (int n = 0; n < 3; ++n) {
            EXPECT_TRUE(images[n] == wholeImages[n]) << "page " << n + 1;
            EXPECT_EQ(pdfreadback::pageText(text[n]), pdfreadback::pageText(wholeText[n])) << "page " << n + 1;
        }
    }
}

// A job on a printer with an output file (drawn through its job file)
// shares the drawing too, also over a page range.
TEST_F(PdfSharedFormsTest, APrinterJobSharesItsDrawingToo)
{
    Cards whole;
    whole.count = 4;
    const QString wholePdf = run(whole, QStringLiteral("whole.pdf"));
    const QList<QImage> wholeImages = pdfreadback::pageImages(wholePdf, dir.filePath(QStringLiteral("whole")));
    const QList<pdfreadback::Page> wholeText = pdfreadback::readPages(wholePdf);
    ASSERT_EQ(wholeImages.size(), 4);

    Cards shared;
    shared.count = 4;
    shared.shared = {true, true};
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dir.filePath(QStringLiteral("printer.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    vp::PrintOperation operation(shared, postcard());
    vp::Error error;
    ASSERT_TRUE(test_support::printOnPrinterToEnd(operation, printer, &error))
        << error.localizedDescription().toStdString();
    EXPECT_EQ(operation.pagesDrawn(), 2);
    const QByteArray bytes = pdfreadback::fileBytes(pdf);
    EXPECT_EQ(bytes.count("/Subtype /Form"), 2);
    const QList<QImage> images = pdfreadback::pageImages(pdf, dir.filePath(QStringLiteral("printer")));
    const QList<pdfreadback::Page> text = pdfreadback::readPages(pdf);
    ASSERT_EQ(images.size(), 2);
    ASSERT_EQ(text.size(), 2);
    for (int n = 0; n < 2; ++n) {
        // The printer's page has its own size in whole device pixels: compare
        // its text, and its pixels with the whole page's where both have them.
        EXPECT_EQ(pdfreadback::pageText(text[n]), pdfreadback::pageText(wholeText[n + 1])) << "page " << n + 2;
        const QSize common = images[n].size().boundedTo(wholeImages[n + 1].size());
        EXPECT_TRUE(images[n].copy(QRect(QPoint(), common)) == wholeImages[n + 1].copy(QRect(QPoint(), common)))
            << "page " << n + 2;
    }
}

// A single page has nothing to share: it is drawn whole, without forms.
TEST_F(PdfSharedFormsTest, ASinglePageIsDrawnWhole)
{
    Cards one;
    one.count = 1;
    one.shared = {true, true};
    const QByteArray bytes = pdfreadback::fileBytes(run(one, QStringLiteral("one.pdf")));
    EXPECT_FALSE(bytes.contains("/Subtype /Form"));
    EXPECT_EQ(pdfreadback::readPages(dir.filePath(QStringLiteral("one.pdf"))).size(), 1);
}

// What the forms cannot be written into is refused and left as it was.
TEST_F(PdfSharedFormsTest, APdfItCannotAmendIsLeftAsItWas)
{
    QByteArray qtPdf;
    {
        QFile f(run(*std::make_unique<Cards>(), QStringLiteral("plain.pdf")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        qtPdf = f.readAll();
    }
    const QByteArray nested = QByteArray(qtPdf).replace("/Type /Pages", "/Type /Catalog");
    const struct {
        QByteArray pdf;
        int below, above;
        const char *why;
    } cases[] = {
        {QByteArray("not a pdf"), 0, -1, "not a PDF"},
        {QByteArray(), 0, 1, "empty"},
        {qtPdf, 3, -1, "no such page"},
        {qtPdf, 1, 1, "one page for both"},
        {qtPdf.left(qtPdf.size() / 2), 0, -1, "cut short"},
        {nested, 0, -1, "no page tree"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        QByteArray pdf = c.pdf;
        vp::Error error;
        EXPECT_FALSE(vp::PdfSharedForms::apply(pdf, c.below, c.above, &error));
        EXPECT_EQ(pdf, c.pdf);
        EXPECT_FALSE(error.localizedDescription().isEmpty());
    }
    QByteArray unchanged = qtPdf;
    EXPECT_TRUE(vp::PdfSharedForms::apply(unchanged, -1, -1));
    EXPECT_EQ(unchanged, qtPdf);
}
