// The PDF's own text layer, read back by poppler's tools as a user's
// programs read it: plain pdftotext reads every vertical column whole and in
// order, characters outside the basic plane included, each character's box
// stands where it is drawn, and every font stays embedded.
#include "PdfReadBack.h"

#include "Platform/Graphics/AttributedString.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/TextLayout.h"
#include "Platform/Print/PdfTextLayer.h"
#include "Platform/Print/LabelSheet.h"
#include "Platform/Print/PageRenderer.h"
#include "Platform/Print/PrintInfo.h"
#include "Platform/Print/PrintJob.h"
#include "Platform/Print/PrintOperation.h"
#include "Platform/Print/PrintPauses.h"
#include "../../TestSupport/PrintJobEnd.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

namespace {

QGuiApplication *app()
{
    static int argc = 1;
    static char name[] = "print_text_layer_test";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *a = [] {
        vp::initializeFonts();
        return new QGuiApplication(argc, argv);
    }();
    return a;
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each page: an address of three vertical columns (right to left), a name
// column with a character outside the basic plane, and a horizontal line.
class CardPages : public vp::PageSource {
public:
    static QStringList columns(int page)
    {
        return {QStringLiteral("東京都千代田区千代田一丁目"),
                QStringLiteral("グランドメゾン（東館）"), QStringLiteral("𠮷野家ビル%1階").arg(page)};
    }
    static QString name() { return QStringLiteral("髙橋𠮷太郎様"); }
    static QRectF columnRect(int i) { return QRectF(230 - 34 * i, 40, 30, 300); }
    static QString line() { return QStringLiteral("〒100-0001 差出人"); }

    int pageCount() const override { return 2; }
    bool drawPage(QPainter &p, const vp::PageContext &c, vp::Error *) override
    {
        const auto font = vp::Font::withName(QStringLiteral("IPAMincho"), 18);
        vp::TextAttributes a;
        a.font = font.value_or(vp::Font::systemFont(18));
        const QStringList cols = columns(c.page);
        for (int i = 0; i < cols.size(); ++i) {
            vp::TextLayout column;
            column.setOrientation(vp::TextOrientation::Vertical);
            column.setContainerSize(QSizeF(300, 30));
            column.setAttributedString(vp::AttributedString(cols[i], a));
            column.draw(p, columnRect(i).topLeft());
        }
        vp::TextLayout nameColumn;
        nameColumn.setOrientation(vp::TextOrientation::Vertical);
        nameColumn.setContainerSize(QSizeF(300, 30));
        nameColumn.setAttributedString(vp::AttributedString(name(), a));
        nameColumn.draw(p, QPointF(120, 60));
        vp::TextLayout horizontal;
        horizontal.setContainerSize(QSizeF(250, 30));
        horizontal.setAttributedString(vp::AttributedString(line(), a));
        horizontal.draw(p, QPointF(20, 380));
        return true;
    }
};

class PdfTextLayerTest : public ::testing::Test {
protected:
    void SetUp() override { app(); }
    vp::PrintPauses::Override noPauses{vp::PrintPauses::none()};
    QTemporaryDir dir;
};

void expectReadable(const QString &pdf)
{
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_FALSE(text.isEmpty()) << "pdftotext failed";
    const QString compact = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    for (int page = 1; page <= 2; ++page) {
        for (const QString &column : CardPages::columns(page))
            EXPECT_TRUE(compact.contains(column)) << qPrintable(column) << "\n" << qPrintable(text);
    }
    EXPECT_TRUE(compact.contains(CardPages::name())) << qPrintable(text);
    EXPECT_TRUE(text.contains(CardPages::line())) << qPrintable(text);
    // Once each: the glyphs Qt drew are not read a second time.
    EXPECT_EQ(compact.count(CardPages::name()), 2);

    // Each column's box stands where the column is drawn.
    const QList<pdfreadback::Page> pages = pdfreadback::readPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    const QStringList columns = CardPages::columns(1);
    for (int i = 0; i < columns.size(); ++i) {
        const QRectF area = CardPages::columnRect(i).adjusted(-1, -1, 1, 1);
        QList<pdfreadback::Word> in;
        for (const pdfreadback::Word &w : pages.first())
            if (area.contains(w.box.center())) {
                EXPECT_TRUE(area.contains(w.box)) << qPrintable(w.text);
                in.append(w);
            }
        std::sort(in.begin(), in.end(), [](const auto &a, const auto &b) { return a.box.top() < b.box.top(); });
        EXPECT_EQ(pdfreadback::pageText(in), columns[i]);
    }
    // Every font embedded.
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    const QStringList rows = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(rows.isEmpty());
    for (const QString &row : rows)
        EXPECT_TRUE(row.contains(QStringLiteral(" yes "))) << qPrintable(row);
}

TEST_F(PdfTextLayerTest, ColumnsReadInOrderThroughThePdfWriter)
{
    if (run(QStringLiteral("pdftotext"), {QStringLiteral("-v")}).isNull() && !QFile::exists(QStringLiteral("/usr/bin/pdftotext")))
        GTEST_SKIP() << "pdftotext is not installed";
    CardPages pages;
    vp::PrintInfo info;
    info.paperSize = QSizeF(283.46, 419.53);
    vp::PrintOperation op(pages, info);
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    vp::Error error;
    ASSERT_TRUE(op.runToPdf(pdf, &error)) << qPrintable(error.localizedDescription());
    expectReadable(pdf);
    if (qEnvironmentVariableIsSet("VP_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("VP_KEEP_PDF"));
}

TEST_F(PdfTextLayerTest, ColumnsReadInOrderThroughAPrinterToFile)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext")))
        GTEST_SKIP() << "pdftotext is not installed";
    CardPages pages;
    vp::PrintInfo info;
    info.paperSize = QSizeF(283.46, 419.53);
    vp::PrintOperation op(pages, info);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("printer.pdf"));
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QSizeF(283.46, 419.53), QPageSize::Point));
    vp::Error error;
    ASSERT_TRUE(test_support::printOnPrinterToEnd(op, printer, &error, true)) << qPrintable(error.localizedDescription());
    expectReadable(pdf);
}

// Pages handed over one by one as they are drawn make the same layer, byte
// for byte, as the whole run recorded and written at its end; the last page
// comes with finishPages().
TEST_F(PdfTextLayerTest, PagesHandedOverAsDrawnMakeTheSameLayerAsAWholeRecord)
{
    CardPages pages;
    vp::PrintInfo info;
    info.paperSize = QSizeF(283.46, 419.53);
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    QPageLayout layout = info.pageLayout();
    layout.setMargins(QMarginsF());
    writer.setPageLayout(layout);

    vp::PdfTextLayerBuilder builder(writer.pageLayout(), writer.resolution());
    QImage elsewhere(10, 10, QImage::Format_RGB32);
    vp::TextLayerRecorder whole(&elsewhere);
    int handedOver = 0;
    {
        vp::TextLayerRecorder recorder(&writer);
        recorder.setPageSink([&](const QList<vp::TextLayerGlyph> &page) {
            EXPECT_FALSE(page.isEmpty());
            if (handedOver++ > 0)
                whole.newPage();
            for (const vp::TextLayerGlyph &g : page)
                whole.add(g);
            builder.addPage(page);
        });
        QPainter painter(&writer);
        vp::Error error;
        ASSERT_TRUE(vp::PageRenderer::drawPages(pages, painter, writer, info, vp::JobDisposition::Save, 1, 0, &error,
                                                [] { return false; }));
        painter.end();
        EXPECT_EQ(handedOver, 1) << "the page being drawn is kept until the run ends";
        EXPECT_EQ(recorder.pages().size(), 1);
        recorder.finishPages();
    }
    buffer.close();
    ASSERT_EQ(handedOver, 2);

    QByteArray wholeAtTheEnd = pdf, pageByPage = pdf;
    vp::Error error;
    ASSERT_TRUE(vp::PdfTextLayer::append(wholeAtTheEnd, whole, writer.pageLayout(), writer.resolution(), &error))
        << qPrintable(error.localizedDescription());
    ASSERT_TRUE(builder.appendTo(pageByPage, &error)) << qPrintable(error.localizedDescription());
    EXPECT_GT(pageByPage.size(), pdf.size());
    EXPECT_EQ(pageByPage, wholeAtTheEnd);

    // A page the layer cannot amend, found after others were written, still
    // leaves the PDF as it was.
    QByteArray broken = pdf;
    const qsizetype secondContents = broken.lastIndexOf("/Contents");
    ASSERT_GT(secondContents, broken.indexOf("/Contents"));
    broken.replace(secondContents, 9, "/Contentz");
    const QByteArray before = broken;
    EXPECT_FALSE(builder.appendTo(broken, &error));
    EXPECT_EQ(broken, before);
}

// The numbers of the text stream: each glyph's matrix to three decimals,
// halves of a thousandth rounded away from zero, no trailing zeros, a value
// no page has written as 0, and a glyph of the last one's size moved from
// where that one was written.
TEST_F(PdfTextLayerTest, MatricesAreWrittenToThreeDecimals)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    const QPageLayout layout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF());
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageLayout(layout);
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, 10, 10), Qt::black);
    }
    buffer.close();

    // Each glyph given by its matrix on the page (points, y up); the
    // device's y runs down from the top.
    const double height = layout.fullRectPoints().height();
    const QTransform pageToDevice(1, 0, 0, -1, 0, height);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        QTransform onPage;
        const char *line;
    } glyphs[] = {
        {QTransform(10, 0, 0, 10, 0.0625, 2.25), "10 0 0 10 0.063 2.25 Tm <0001> Tj"},
        {QTransform(12.5, 0, 0, 12.5, -0.0625, 1234.5), "12.5 0 0 12.5 -0.063 1234.5 Tm <0002> Tj"},
        {QTransform(0, -8, 8, 0, 20.125, 0.5), "0 -8 8 0 20.125 0.5 Tm <0003> Tj"},
        {QTransform(0.0078125, 0, 0, 0.0078125, 100.0009765625, 7), "0.008 0 0 0.008 100.001 7 Tm <0004> Tj"},
        {QTransform(10, 0, 0, 10, nan, 1e13), "10 0 0 10 0 0 Tm <0005> Tj"},
        {QTransform(10, 0, 0, 10, 30.0625, 2.25), "3.006 0.225 Td <0006> Tj"},
    };
    QImage device(10, 10, QImage::Format_RGB32);
    vp::TextLayerRecorder layer(&device);
    QByteArray expected = "\nEMC\nQ\nBT\n3 Tr\n/VPTLH 1 Tf\n";
    char text = 'a';
    for (const auto &g : glyphs) {
        vp::TextLayerGlyph glyph;
        glyph.text = QString(QLatin1Char(text++));
        glyph.placement = g.onPage * pageToDevice;
        layer.add(glyph);
        expected += QByteArray(g.line) + "\n";
    }
    expected += "ET\n";
    const qsizetype original = pdf.size();
    vp::Error error;
    ASSERT_TRUE(vp::PdfTextLayer::append(pdf, layer, layout, 72, &error)) << qPrintable(error.localizedDescription());

    // The update's compressed streams, the page's text among them.
    QByteArrayList streams;
    const QByteArray head = "/Filter /FlateDecode >>\nstream\n";
    for (qsizetype at = pdf.indexOf(head, original); at >= 0; at = pdf.indexOf(head, at + 1)) {
        const qsizetype from = at + head.size(), to = pdf.indexOf("\nendstream", from);
        ASSERT_GT(to, from);
        // qUncompress takes the zlib stream after its size, four bytes big-endian.
        const QByteArray sized = QByteArray("\x00\x01\x00\x00", 4) + pdf.mid(from, to - from);
        streams.append(qUncompress(sized));
    }
    EXPECT_TRUE(streams.contains(expected)) << qPrintable(streams.join("\n----\n"));
}

// A PDF this cannot read is left exactly as it was, with an error; one
// without recorded text is not touched at all.
TEST_F(PdfTextLayerTest, UnreadablePdfsAreLeftAsTheyWere)
{
    QImage device(10, 10, QImage::Format_RGB32);
    vp::TextLayerRecorder layer(&device);
    const QPageLayout layout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF());
    QByteArray untouched = "%PDF-1.4\n%%EOF\n";
    EXPECT_TRUE(vp::PdfTextLayer::append(untouched, layer, layout, 1200));
    EXPECT_EQ(untouched, QByteArray("%PDF-1.4\n%%EOF\n"));
    vp::TextLayerGlyph g;
    g.text = QStringLiteral("𠮷");
    layer.add(g);
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("%PDF-1.4\nstartxref\n999999\n%%EOF\n"),
        QByteArray("%PDF-1.4\nxref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 1 >>\nstartxref\n9\n%%EOF\n"),
        QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 1 0 R >>\nendobj\nxref\n0 2\n0000000000 65535 f \n"
                   "0000000009 00000 n \ntrailer\n<< /Size 2 /Root 1 0 R >>\nstartxref\n62\n%%EOF\n"),
    };
    for (const QByteArray &c : cases) {
        QByteArray pdf = c;
        vp::Error error;
        EXPECT_FALSE(vp::PdfTextLayer::append(pdf, layer, layout, 1200, &error)) << c.constData();
        EXPECT_EQ(pdf, c);
        EXPECT_FALSE(error.isNull());
    }
}

} // namespace
