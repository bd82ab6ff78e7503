// Fills a print run writes into its pages itself: their numbers and matrices
// are the ones Qt's engine writes for the same rectangles, a run with them
// prints the same pixels and text as the shapes drawn by Qt, and a run whose
// fill turns out covered is drawn again with every shape on Qt's pages.
#include "PdfReadBack.h"

#include "Platform/Graphics/PageMarks.h"
#include "Platform/Print/PdfPageFills.h"
#include "Platform/Print/PrintInfo.h"
#include "Platform/Print/PrintOperation.h"
#include "Platform/Print/PrintPauses.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QGuiApplication *app()
{
    static int argc = 1;
    static char name[] = "page_fills_test";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *a = new QGuiApplication(argc, argv);
    return a;
}

// Black rectangles with and without a transform, stroked text over them on
// the same page, a grey ground under them.
class BarPages : public vp::PageSource {
public:
    bool useFills = true;
    bool spoil = false;
    int fillsTaken = 0;
    int drawn = 0;
    int pageCount() const override { return 2; }
    bool drawPage(QPainter &p, const vp::PageContext &c, vp::Error *) override
    {
        ++drawn;
        p.fillRect(QRectF(10, 10, 200, 120), QColor(220, 220, 220));
        vp::PageMarksRecorder *marks = useFills ? vp::PageMarksRecorder::forDevice(p.device()) : nullptr;
        if (marks)
            marks->setCoverTest([](const QRectF &) { return false; });
        const QList<QRectF> bars{QRectF(0, 0, 1, 6), QRectF(2, 2, 1, 4), QRectF(4, 0, 1, 4), QRectF(6, 2, 1, 2)};
        for (const QTransform &t : {QTransform(2.3, 0, 0, 2.3, 30 + c.page, 40),
                                    QTransform().translate(120, 60).rotate(30).scale(3.7, 3.7)}) {
            p.save();
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.setTransform(t, true);
            if (marks)
                marks->beginItem();
            if (marks && marks->fillRects(p, bars.constData(), int(bars.size())))
                ++fillsTaken;
            else
                p.drawRects(bars.constData(), int(bars.size()));
            p.restore();
        }
        if (marks && spoil) {
            // Something drawn later turns out over the first fill.
            marks->beginItem();
            marks->drewElsewhere(p.combinedTransform().mapRect(QRectF(30, 40, 5, 5)));
        }
        QFont f(QStringLiteral("IPAMincho"));
        f.setPixelSize(18);
        p.setFont(f);
        p.setPen(Qt::darkBlue);
        p.drawText(QPointF(40, 100), QStringLiteral("郵便%1").arg(c.page));
        if (marks)
            marks->setCoverTest({});
        return true;
    }
};

class PdfPageFillsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        vp::PrintPauses::setCurrent(vp::PrintPauses::none());
        ASSERT_TRUE(dir.isValid());
        if (!pdfreadback::popplerInstalled())
            GTEST_SKIP() << "poppler-utils are not installed";
    }
    QString run(BarPages &pages, const QString &name)
    {
        vp::PrintInfo info;
        info.paperSize = QSizeF(283.46, 419.53);
        const QString path = dir.filePath(name);
        vp::PrintOperation operation(pages, info);
        vp::Error error;
        EXPECT_TRUE(operation.runToPdf(path, &error)) << error.localizedDescription().toStdString();
        return path;
    }
    // The pages of a run at 100 dpi; pdf, when given, gets the file's path.
    QList<QImage> printed(BarPages &pages, const QString &name, QString *pdf = nullptr)
    {
        const QString path = run(pages, name + QStringLiteral(".pdf"));
        if (pdf)
            *pdf = path;
        return pdfreadback::pageImages(path, dir.filePath(name));
    }
    // The same pages with every bar drawn by Qt.
    QList<QImage> drawnByQt()
    {
        BarPages drawn;
        drawn.useFills = false;
        return printed(drawn, QStringLiteral("drawn"));
    }
    QTemporaryDir dir;
};

} // namespace

// What Qt's engine writes for a rectangle under a transform is, line for
// line, what the fills write for it: the same numbers reach the reader.
TEST(PdfPageFills, NumbersAreWrittenAsQtsEngineWritesThem)
{
    app();
    struct Case {
        QTransform transform;
        QRectF rect;
    };
    const Case cases[] = {
        {QTransform(22.6771653543, 0, 0, 22.6771653543, 1469.2913385, 6073.7007874), QRectF(3, 2, 1, 4)},
        {QTransform(16.6666666667, 0, 0, 16.6666666667, 0, 0), QRectF(0.5, 0.25, 283.464566929, 419.527559055)},
        {QTransform().translate(812.5, 77.125).rotate(-37).scale(5.5, 5.5), QRectF(-12.75, -0.000012345, 7, 0.1)},
        {QTransform(0.001, 0, 0, 0.001, 99999.75, 12.5), QRectF(123456.5, 65432.125, 1, 1)},
        {QTransform(1, 0, 0, 1, -3, 0), QRectF(1234, 999, 10000, 12)},
    };
    for (const Case &c : cases) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(1200);
            writer.setPageLayout(QPageLayout(QPageSize(QSizeF(283.46, 419.53), QPageSize::Point),
                                             QPageLayout::Portrait, QMarginsF()));
            QPainter p(&writer);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.setTransform(c.transform);
            p.drawRects(&c.rect, 1);
        }
        const QByteArray qt = pdfreadback::inflatedStreams(pdf);
        const QTransform deviceToPage(72.0 / 1200, 0, 0, -72.0 / 1200, 0, 419);
        const QByteArray ours = vp::pdfPageFills({vp::PageFill{c.transform, {c.rect}}}, deviceToPage);
        for (const QByteArray &line : ours.split('\n')) {
            if (line.endsWith(" cm") || line.endsWith(" re")) {
                EXPECT_TRUE(qt.contains(line + '\n')) << line.constData() << "\nnot in\n" << qt.constData();
            }
        }
    }
}

// Pages whose bars are fills print the same pixels and text as the pages
// whose bars Qt drew, the fills under text and over a ground.
TEST_F(PdfPageFillsTest, FillsPrintAsTheShapesTheyStandFor)
{
    const QList<QImage> expected = drawnByQt();
    ASSERT_EQ(expected.size(), 2);
    BarPages filled;
    QString pdf;
    const QList<QImage> images = printed(filled, QStringLiteral("filled"), &pdf);
    EXPECT_EQ(filled.fillsTaken, 4);
    ASSERT_EQ(images.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(images[i] == expected[i]) << "page " << i + 1;
    const QList<pdfreadback::Page> text = pdfreadback::readPages(pdf);
    ASSERT_EQ(text.size(), 2);
    EXPECT_EQ(pdfreadback::pageText(text[1]), QStringLiteral("郵便2"));
}

// A fill found covered after it was taken makes the run draw every page
// again with the shapes on Qt's pages; what prints is the same.
TEST_F(PdfPageFillsTest, ARunWithACoveredFillIsDrawnAgain)
{
    const QList<QImage> expected = drawnByQt();
    ASSERT_EQ(expected.size(), 2);
    BarPages spoiled;
    spoiled.spoil = true;
    const QList<QImage> images = printed(spoiled, QStringLiteral("spoiled"));
    EXPECT_EQ(spoiled.drawn, 4);
    ASSERT_EQ(images.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(images[i] == expected[i]) << "page " << i + 1;
}
