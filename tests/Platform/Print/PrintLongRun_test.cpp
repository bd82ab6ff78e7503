// Long print runs: thousands of pages go to the file as they are drawn, and
// the file that comes out is whole (every page, each with its own text
// layer, the shared drawing kept once); a run cancelled part way leaves the
// old file as it was and nothing beside it.
#include "PdfReadBack.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Graphics/TextLayer.h"
#include "Platform/Print/PageRenderer.h"
#include "Platform/Print/PdfTextLayer.h"
#include "Platform/Print/PrintInfo.h"
#include "Platform/Print/PrintJob.h"
#include "Platform/Print/PrintOperation.h"
#include "Platform/Print/PrintPauses.h"
#include "../../TestSupport/PrintJobEnd.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

QGuiApplication *app()
{
    static int argc = 1;
    static char name[] = "print_long_run_test";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *a = new QGuiApplication(argc, argv);
    return a;
}

// Pages whose own text Qt draws as "PAGEn" while the text layer records
// them as "頁n": what a reader reads back comes from the page's own part of
// the layer. With shared, a frame drawn on every page is a shared layer.
class NumberedPages : public vp::PageSource {
public:
    int count = 0;
    bool shared = false;
    std::function<void(int page)> onPage;

    int pageCount() const override { return count; }
    SharedLayers sharedLayers() const override { return {shared, false}; }
    bool drawPage(QPainter &p, const vp::PageContext &c, vp::Error *) override
    {
        if (c.layer == vp::PageLayer::SharedBelow || (c.layer == vp::PageLayer::Whole && shared)) {
            p.setPen(QPen(Qt::black, 2));
            p.drawRect(QRectF(36, 36, 200, 100));
            if (c.layer == vp::PageLayer::SharedBelow)
                return true;
        }
        if (onPage)
            onPage(c.page);
        QFont f(QStringLiteral("IPAMincho"));
        f.setPixelSize(20);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPointF(72, 144), QStringLiteral("PAGE%1").arg(c.page));
        if (vp::TextLayerRecorder *layer = vp::TextLayerRecorder::forDevice(p.device())) {
            const int group = layer->newGroup();
            const QString text = QStringLiteral("頁%1").arg(c.page);
            for (qsizetype i = 0; i < text.size(); ++i) {
                vp::TextLayerGlyph g;
                g.text = text.mid(i, 1);
                g.placement = QTransform::fromScale(20, -20) * QTransform::fromTranslate(72 + 20 * double(i), 144) *
                              p.combinedTransform();
                g.group = group;
                layer->add(g);
            }
        }
        return true;
    }
};

QString pdfinfoPages(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    if (!info.waitForFinished(60000) || info.exitCode() != 0)
        return QStringLiteral("pdfinfo failed: ") + QString::fromUtf8(info.readAllStandardError());
    // A damaged cross-reference table is repaired by the reader, which says so.
    const QString complaints = QString::fromUtf8(info.readAllStandardError());
    if (!complaints.isEmpty())
        return complaints;
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed();
    return QStringLiteral("no page count");
}

// Every page reads back as its own number, from its part of the layer.
void expectEveryPageNumbered(const QString &path, int count)
{
    EXPECT_EQ(pdfinfoPages(path), QString::number(count));
    const auto pages = pdfreadback::readPages(path);
    ASSERT_EQ(pages.size(), count);
    int wrong = 0;
    for (int i = 0; i < count; ++i)
        if (pdfreadback::pageText(pages[i]) != QStringLiteral("頁%1").arg(i + 1) && ++wrong < 5)
            ADD_FAILURE() << "page " << i + 1 << " reads " << pdfreadback::pageText(pages[i]).toStdString();
    EXPECT_EQ(wrong, 0);
}

class PrintLongRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        ASSERT_TRUE(pdfreadback::popplerInstalled());
        ASSERT_TRUE(QDir().mkpath(tempFolder()));
        qputenv("TMPDIR", QFile::encodeName(tempFolder()));
    }
    void TearDown() override { qputenv("TMPDIR", savedTemp); }
    QString tempFolder() const { return dir.filePath(QStringLiteral("tmp")); }
    // What the runs left in the temporary folder.
    QStringList leftInTemp() const
    {
        return QDir(tempFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    void writeOld(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }

    vp::PrintPauses::Override noPauses{vp::PrintPauses::none()};
    QTemporaryDir dir;
    const QByteArray savedTemp = qgetenv("TMPDIR");
    const QByteArray old = "the old file";
};

} // namespace

TEST_F(PrintLongRunTest, APdfOfThousandsOfPagesIsWholeAndACancelledOneLeavesTheOldFile)
{
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "with a shared layer" : "drawn whole");
        const QString path = dir.filePath(QStringLiteral("cards.pdf"));
        writeOld(path);
        NumberedPages pages;
        pages.count = 3000;
        pages.shared = shared;
        vp::PrintOperation op(pages, vp::PrintInfo());
        vp::Error error;
        ASSERT_TRUE(op.runToPdf(path, &error)) << error.localizedDescription().toStdString();
        EXPECT_EQ(op.pagesDrawn(), 3000);
        expectEveryPageNumbered(path, 3000);
        // The frame is one form that every page draws.
        EXPECT_EQ(pdfreadback::fileBytes(path).contains("/VPSharedBelow"), shared);

        writeOld(path);
        vp::PrintOperation cancelled(pages, vp::PrintInfo());
        pages.onPage = [&cancelled](int page) {
            if (page == 1500)
                cancelled.cancel();
        };
        EXPECT_FALSE(cancelled.runToPdf(path, &error));
        EXPECT_EQ(pdfreadback::fileBytes(path), old);
        EXPECT_EQ(vp::FileIO::leftoversBeside(path), QStringList());
        EXPECT_EQ(leftInTemp(), QStringList());
    }
}

TEST_F(PrintLongRunTest, APrinterJobOfThousandsOfPagesIsWholeAndACancelledOneLeavesTheOldFile)
{
    const QString path = dir.filePath(QStringLiteral("printer.pdf"));
    for (const int cancelAt : {0, 1200}) {
        SCOPED_TRACE(cancelAt);
        writeOld(path);
        NumberedPages pages;
        pages.count = 2000;
        pages.shared = true;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        vp::PrintJob job(pages, vp::PrintInfo(), printer, &printer, vp::JobDisposition::Save);
        QObject::connect(&job, &vp::PrintJob::pageDrawn, [&](int n, int) {
            if (n == cancelAt)
                job.cancel();
        });
        const bool printed = test_support::finishPrintJob(job);
        EXPECT_EQ(printed, cancelAt == 0) << job.error().localizedDescription().toStdString();
        if (printed)
            expectEveryPageNumbered(path, 2000);
        else
            EXPECT_EQ(pdfreadback::fileBytes(path), old);
        EXPECT_EQ(vp::FileIO::leftoversBeside(path), QStringList());
    }
    EXPECT_EQ(leftInTemp(), QStringList());
}

// A file the layer cannot read is left byte for byte as it was.
TEST_F(PrintLongRunTest, AFileTheLayerCannotAmendIsLeftAsItWas)
{
    const QString path = dir.filePath(QStringLiteral("broken.pdf"));
    const QByteArray broken = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\nstartxref\n999999\n%%EOF\n";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(broken);
    f.close();
    vp::PdfTextLayerBuilder builder(QPageLayout(), 1200);
    vp::TextLayerGlyph g;
    g.text = QStringLiteral("字");
    builder.addPage({g});
    vp::Error error;
    EXPECT_FALSE(builder.appendToFile(path, &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    EXPECT_EQ(pdfreadback::fileBytes(path), broken);
}
