/*
 * Runs print jobs over a small page source and judges them by what comes out: words and boxes read
 * back from the PDF, the bytes of files that were there before, and the values the page source
 * recorded. Three routes are driven: a PrintOperation writing a PDF in one call, a PrintJob that
 * draws from the event loop on a writer or a printer, and PageRenderer for images. Progress is
 * watched through the pageDrawn signal, which is also where several tests press Cancel. Page
 * numbers start at 1 throughout, so 0 in a "cancel at" or "fail at" setting means never.
 */
#include "PdfReadBack.h"
#include "TestSupport/SmallFileSystem.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Print/LabelSheet.h"
#include "Platform/Print/PageRenderer.h"
#include "Platform/Print/PrintInfo.h"
#include "Platform/Print/PrintJob.h"
#include "Platform/Print/PrintOperation.h"
#include "Platform/Print/PrintPauses.h"
#include "../../TestSupport/PrintJobEnd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QGuiApplication *app()
{
    // QGuiApplication keeps a reference to argc and the argv pointers for its whole life, so they
    // are static rather than locals of this call.
    static int argc = 1;
    static char name[] = "print_test";
    static char *argv[] = {name, nullptr};
    // Built on the first call and shared by the later ones, since a process may hold only one
    // application object. It is not deleted, so no teardown runs at exit.
    static QGuiApplication *a = new QGuiApplication(argc, argv);
    return a;
}

// Pages that write "PAGEn" at a known place and record what they were told.
class TextPages : public vp::PageSource {
public:
    int count = 3;
    // The page that reports failure; 0 matches no page.
    int failAt = 0;
    // One entry for each drawPage call, in call order. The lists are not cleared between runs, so
    // a source used by several operations shows them one after the other.
    QList<vp::JobDisposition> dispositions;
    QList<QRectF> rects;
    int pageCount() const override { return count; }
    bool drawPage(QPainter &p, const vp::PageContext &c, vp::Error *error) override
    {
        // Recorded before the failure check, so a page that fails is counted in the lists too.
        dispositions.append(c.disposition);
        rects.append(c.pageRect);
        if (c.page == failAt) {
            // Callers may pass no error object, so the pointer is tested before it is written.
            if (error)
                *error = vp::Error(QStringLiteral("test"), 1, QStringLiteral("page failed"));
            return false;
        }
        QFont f(QStringLiteral("IPAMincho"));
        // The painter's units are points here: the scale test reads this size back as a box about
        // 20 pt high.
        f.setPixelSize(20);
        p.setFont(f);
        p.setPen(Qt::black);
        // The point is the left end of the baseline, not the top of the text, which is why the
        // tests compare 144 with the bottom of the word's box.
        p.drawText(QPointF(72, 144), QStringLiteral("PAGE%1").arg(c.page));
        return true;
    }
};

class PrintOperationTest : public ::testing::Test {
protected:
    void SetUp() override { app(); }
    // A member, so the override lasts for the whole test body and jobs run without waiting. The
    // pause test puts its own override over it.
    vp::PrintPauses::Override noPauses{vp::PrintPauses::none()};
    // A new folder for each test, removed with the fixture, so file names need to differ only
    // within one test.
    QTemporaryDir dir;
};

} // namespace

TEST_F(PrintOperationTest, PdfHasOnePageEachWithItsTextInPoints)
{
    TextPages pages;
    vp::PrintOperation op(pages, vp::PrintInfo());
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    vp::Error error;
    ASSERT_TRUE(op.runToPdf(pdf, &error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(op.jobDisposition(), vp::JobDisposition::Save);
    EXPECT_EQ(op.pagesDrawn(), 3);
    const auto read = pdfreadback::readPages(pdf);
    // An ASSERT, because the loop below indexes the pages and a short list would be read past its
    // end.
    ASSERT_EQ(read.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // "PAGE1" has no space in it, so a page holds exactly one word.
        ASSERT_EQ(read[i].size(), 1);
        EXPECT_EQ(read[i][0].text, QStringLiteral("PAGE%1").arg(i + 1));
        // The baseline at 144 pt: the word's box ends just below it.
        EXPECT_NEAR(read[i][0].box.left(), 72, 2);
        EXPECT_NEAR(read[i][0].box.bottom(), 144, 6);
    }
    EXPECT_EQ(pages.dispositions, QList<vp::JobDisposition>(3, vp::JobDisposition::Save));
    // The default paper is A4 in points, rounded to hundredths: 210 / 25.4 * 72 = 595.28 and 297 /
    // 25.4 * 72 = 841.89. QRectF's comparison forgives only tiny rounding, so an unrounded 595.276
    // would not match.
    EXPECT_EQ(pages.rects.first(), QRectF(0, 0, 595.28, 841.89));
}

// The print panel's scale moves and sizes what a page draws from the
// paper's corner; 100 % (and a scale too small to use) leaves it as drawn.
TEST_F(PrintOperationTest, TheScaleMovesAndSizesThePageFromItsCorner)
{
    // drawnAs is the scale the output must show. At 0.5 the word starts at 36 pt, ends near 72 and
    // is about 10 high. 0.05 would put it at 3.6 pt, but is expected back at 72, as if no scale
    // were set.
    const struct {
        double scale, drawnAs;
    } cases[] = {{1.0, 1.0}, {0.5, 0.5}, {2.0, 2.0}, {0.05, 1.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scale);
        TextPages pages;
        pages.count = 1;
        vp::PrintInfo info;
        info.scalingFactor = c.scale;
        vp::PrintOperation op(pages, info);
        const QString pdf = dir.filePath(QStringLiteral("scaled.pdf"));
        vp::Error error;
        ASSERT_TRUE(op.runToPdf(pdf, &error)) << error.localizedDescription().toStdString();
        const auto read = pdfreadback::readPages(pdf);
        ASSERT_EQ(read.size(), 1);
        ASSERT_EQ(read[0].size(), 1);
        EXPECT_EQ(read[0][0].text, QStringLiteral("PAGE1"));
        EXPECT_NEAR(read[0][0].box.left(), 72 * c.drawnAs, 2);
        // The tolerance shrinks and grows with the scale because the descent below the baseline
        // does so too.
        EXPECT_NEAR(read[0][0].box.bottom(), 144 * c.drawnAs, 6 * c.drawnAs);
        EXPECT_NEAR(read[0][0].box.height(), 20 * c.drawnAs, 6 * c.drawnAs);
    }
}

TEST_F(PrintOperationTest, AFailedPageLeavesNoFileAndKeepsTheOldOne)
{
    TextPages pages;
    // Page 1 is drawn before the failure, so output has already begun when the run has to be given
    // up.
    pages.failAt = 2;
    const QString pdf = dir.filePath(QStringLiteral("old.pdf"));
    {
        // The inner block closes the file, which flushes "old" to disk before the operation looks
        // at it.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    vp::PrintOperation op(pages, vp::PrintInfo());
    vp::Error error;
    EXPECT_FALSE(op.runToPdf(pdf, &error));
    // The page's own message must reach the caller, not a general one about printing.
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("page failed"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    EXPECT_FALSE(op.runToPdf(dir.filePath(QStringLiteral("missing/dir/x.pdf")), &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
}

// A PDF named through a link another user put in a sticky folder everyone
// may write is refused and the file it names kept; the user's own link there
// is followed and stays a link; a full disk says so. Needs root (a link of
// another owner, a small file system).
TEST_F(PrintOperationTest, APdfFollowsALinkOnlyWhereTheKernelWouldAndAFullDiskSaysSo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    TextPages pages;
    vp::PrintOperation op(pages, vp::PrintInfo());
    const QString open = dir.filePath(QStringLiteral("open")), own = dir.filePath(QStringLiteral("own.pdf"));
    const QString link = open + QStringLiteral("/out.pdf");
    ASSERT_TRUE(QDir().mkdir(open));
    // Sticky and writable by everyone, as /tmp is. A chmod after mkdir is needed because the umask
    // does not apply to it and mkdir alone does not set these bits.
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 01777), 0);
    {
        QFile f(own);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("own");
    }
    ASSERT_TRUE(QFile::link(own, link));
    // lchown changes the owner of the link itself; chown would follow it and change own.pdf. The
    // new owner is neither this process nor the folder's owner, the case in which Linux's
    // protected symlinks rule refuses to follow.
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 54321, 54321), 0);
    vp::Error error;
    EXPECT_FALSE(op.runToPdf(link, &error));
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("他のユーザーが置いたリンク")))
        << error.localizedDescription().toStdString();
    QFile kept(own);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("own"));
    // Closed so that the same QFile can be opened again below, by name, and see what the path
    // holds after the next run.
    kept.close();
    // Back to root, who runs the test and owns the folder, so the same link may now be followed.
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 0, 0), 0);
    EXPECT_TRUE(op.runToPdf(link, &error)) << error.localizedDescription().toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The link is still a link and its target now begins as a PDF: the write went through to
    // own.pdf instead of replacing the link.
    EXPECT_TRUE(kept.read(5).startsWith("%PDF"));

    const SmallFileSystem disk(dir.filePath(QStringLiteral("small")));
    // The link checks above have already run by now; their failures still count when the rest is
    // skipped.
    if (!disk.isMounted())
        GTEST_SKIP() << "cannot mount a small file system here";
    disk.fill();
    const QString &small = disk.path();
    // The refused link left its message here; cleared so that the text checked below can come only
    // from the full disk.
    error = {};
    EXPECT_FALSE(op.runToPdf(small + QStringLiteral("/full.pdf"), &error));
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("ディスクに空きがありません。")))
        << error.localizedDescription().toStdString();
    EXPECT_FALSE(QFileInfo::exists(small + QStringLiteral("/full.pdf")));
}

TEST_F(PrintOperationTest, NothingToPrintIsAnError)
{
    TextPages pages;
    pages.count = 0;
    vp::PrintOperation op(pages, vp::PrintInfo());
    vp::Error error;
    EXPECT_FALSE(op.runToPdf(dir.filePath(QStringLiteral("none.pdf")), &error));
    // The refusal must also leave no empty file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.pdf"))));
}

// The page pause belongs to a printer's queue only: files, previews and
// images never wait, and a spooled job waits between its pages from the
// event loop rather than inside a call.
TEST_F(PrintOperationTest, OnlyASpooledJobWaitsThePagePauseAndItDrawsFromTheEventLoop)
{
    // Default PrintPauses carry the real waits, in place of the fixture's none, so there is
    // something to measure.
    vp::PrintPauses::Override pauses{vp::PrintPauses()};
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1700000000000LL, QTimeZone::utc());
    // Time stands at start unless a wait moves it on, which is why exact differences can be
    // checked below without the test really waiting.
    vp::Clock::Override clock(start);
    TextPages pages;
    vp::PrintOperation op(pages, vp::PrintInfo());
    ASSERT_TRUE(op.runToPdf(dir.filePath(QStringLiteral("file.pdf"))));
    // One page drawn for an image, which adds a single Preview entry to the dispositions.
    EXPECT_FALSE(vp::PageRenderer::renderImage(pages, 1, vp::PrintInfo(), 36).isNull());
    EXPECT_EQ(start.msecsTo(vp::Clock::now()), 0) << "a file or an image waited";

    QPdfWriter writer(dir.filePath(QStringLiteral("spooled.pdf")));
    // The Spool disposition is what brings the pause in: the device is a plain PDF writer and no
    // printer is passed.
    vp::PrintJob job(pages, vp::PrintInfo(), writer, nullptr, vp::JobDisposition::Spool);
    QList<int> drawn;
    QObject::connect(&job, &vp::PrintJob::pageDrawn, [&](int n, int total) {
        drawn.append(n);
        EXPECT_EQ(total, 3);
    });
    job.start();
    EXPECT_EQ(job.pagesDrawn(), 0) << "pages are drawn from the event loop, not inside start()";
    // This job is already started, while other tests hand over jobs that are not; the helper has
    // to take both.
    ASSERT_TRUE(test_support::finishPrintJob(job)) << job.error().localizedDescription().toStdString();
    EXPECT_EQ(drawn, (QList<int>{1, 2, 3}));
    // One pause of 400 ms for each of the three pages, 1200 in all, not just for the two gaps
    // between them, which would give 800.
    EXPECT_EQ(start.msecsTo(vp::Clock::now()), 3 * 400);
    using D = vp::JobDisposition;
    // Three pages to the file, one image, then three spooled pages, in the order the calls were
    // made.
    EXPECT_EQ(pages.dispositions, (QList<D>{D::Save, D::Save, D::Save, D::Preview, D::Spool, D::Spool, D::Spool}));
    // The step is a float widened to double, about 0.1000000015. Written as the double 0.1 the
    // expected value would differ by far more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(vp::PrintPauses().writeBackStep, double(0.1f));
}

TEST_F(PrintOperationTest, ACancelledJobStopsBeforeItsNextPage)
{
    TextPages pages;
    pages.count = 50;
    QPdfWriter writer(dir.filePath(QStringLiteral("cancelled.pdf")));
    vp::PrintJob job(pages, vp::PrintInfo(), writer, nullptr, vp::JobDisposition::Save);
    // The cancel comes from inside the job's own signal, while a step is still under way. Page 4
    // is already counted then, so the job must end at exactly 4.
    QObject::connect(&job, &vp::PrintJob::pageDrawn, [&](int n, int) {
        if (n == 4)
            job.cancel();
    });
    EXPECT_FALSE(test_support::finishPrintJob(job));
    EXPECT_TRUE(job.wasCancelled());
    EXPECT_EQ(job.pagesDrawn(), 4);
    EXPECT_EQ(job.error().code(), 3072);
}

// A Cancel pressed between the job's steps ends it there, so that its
// caller need not wait for a next step; not before it started.
TEST_F(PrintOperationTest, ACancelBetweenStepsEndsTheJobAtOnce)
{
    TextPages pages;
    // Far more pages than a few milliseconds of events can draw, so the wait
    // below always stops while the job is still running.
    pages.count = 5000;
    QPdfWriter writer(dir.filePath(QStringLiteral("cancelled-between.pdf")));
    vp::PrintJob job(pages, vp::PrintInfo(), writer, nullptr, vp::JobDisposition::Save);
    int finishedCount = 0;
    // Counts the signal, so a job that announced its end both from cancel() and from a later step
    // would show 2.
    QObject::connect(&job, &vp::PrintJob::finished, [&](bool) { ++finishedCount; });
    job.start();
    // Returns between two steps with the job under way, so the cancel below comes from outside the
    // job's own calls.
    ASSERT_TRUE(test_support::waitUntil([&] { return job.pagesDrawn() >= 2; }));
    job.cancel();
    // No events are processed after cancel(), so this holds only if cancel() itself finished the
    // job.
    EXPECT_TRUE(job.isFinished());
    EXPECT_EQ(finishedCount, 1);
    EXPECT_TRUE(job.wasCancelled());
    EXPECT_EQ(job.error().code(), 3072);
    EXPECT_LT(job.pagesDrawn(), 5000);

    vp::PrintJob unstarted(pages, vp::PrintInfo(), writer, nullptr, vp::JobDisposition::Save);
    unstarted.cancel();
    EXPECT_FALSE(unstarted.isFinished()) << "a job not started ends on the next step";
    // start() is not called on this job: the cancel alone has to bring it to its end once events
    // run.
    EXPECT_TRUE(test_support::waitUntil([&] { return unstarted.isFinished(); }));
    EXPECT_TRUE(unstarted.wasCancelled());
}

// A job on a printer is delivered only when every page is drawn: cancelled
// or failed, it leaves no partial file and an older file of that name stays.
TEST_F(PrintOperationTest, ACancelledOrFailedPrinterJobLeavesNoPartialFile)
{
    struct Case {
        const char *name;
        bool old;     // a file of that name exists before
        int cancelAt; // pages drawn when Cancel is pressed, or 0
        int failAt;   // the page that fails, or 0
    } const cases[] = {{"cancelled.pdf", false, 4, 0}, {"kept.pdf", true, 2, 0}, {"failed.pdf", false, 0, 3}};
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (c.old) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        TextPages pages;
        pages.count = 20;
        pages.failAt = c.failAt;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // The printer is given twice, as the device to paint on and as the printer; jobs on a
        // plain writer pass null for the second.
        vp::PrintJob job(pages, vp::PrintInfo(), printer, &printer, vp::JobDisposition::Save);
        QObject::connect(&job, &vp::PrintJob::pageDrawn, [&](int n, int) {
            if (n == c.cancelAt)
                job.cancel();
        });
        EXPECT_FALSE(test_support::finishPrintJob(job)) << c.name;
        // A failed page is not a cancel: for "failed.pdf" this expects false although the job
        // ended early.
        EXPECT_EQ(job.wasCancelled(), c.cancelAt > 0) << c.name;
        EXPECT_EQ(QFileInfo::exists(path), c.old) << c.name;
        if (c.old) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("old"));
        }
    }
    // Run to its end, the same job writes every page.
    TextPages pages;
    // The loop left "old" under this name, so the full run also has to replace an existing file.
    const QString path = dir.filePath(QStringLiteral("kept.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    vp::PrintJob job(pages, vp::PrintInfo(), printer, &printer, vp::JobDisposition::Save);
    EXPECT_TRUE(test_support::finishPrintJob(job)) << job.error().localizedDescription().toStdString();
    EXPECT_EQ(pdfreadback::readPages(path).size(), 3);
}

TEST_F(PrintOperationTest, APrinterWithAnOutputFileSavesAndTakesItsPageRange)
{
    TextPages pages;
    pages.count = 5;
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dir.filePath(QStringLiteral("printer.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPrintRange(QPrinter::PageRange);
    // Pages 2 and 3 of 5. pagesDrawn counts the pages drawn, 2, not the number of the last one,
    // and the pages keep their own numbers in the file.
    printer.setFromTo(2, 3);
    vp::PrintOperation op(pages, vp::PrintInfo());
    ASSERT_TRUE(test_support::printOnPrinterToEnd(op, printer));
    EXPECT_EQ(op.jobDisposition(), vp::JobDisposition::Save);
    EXPECT_EQ(op.pagesDrawn(), 2);
    const auto read = pdfreadback::readPages(pdf);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(pdfreadback::pageText(read[0]), QStringLiteral("PAGE2"));
    EXPECT_EQ(pdfreadback::pageText(read[1]), QStringLiteral("PAGE3"));
}

// Printing to a file that exists replaces it whole when the job ends and
// leaves it as it was when the job is cancelled; no temporary file stays.
TEST_F(PrintOperationTest, APrinterWithAnOutputFileReplacesAnExistingFileOnlyWhenDone)
{
    const QString pdf = dir.filePath(QStringLiteral("existing.pdf"));
    const QByteArray old("the old file");
    const auto writeOld = [&] {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    };
    // A file that is missing or cannot be opened gives empty bytes, which can never equal the old
    // content.
    const auto bytes = [&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "finished");
        writeOld();
        TextPages pages;
        pages.count = 6;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        vp::PrintOperation op(pages, vp::PrintInfo());
        // The test owns the job. It is declared after the pages, the printer and the operation it
        // works with, so it is destroyed before them.
        std::unique_ptr<vp::PrintJob> job = op.newJobOnPrinter(printer);
        ASSERT_TRUE(job);
        QByteArray during;
        QObject::connect(job.get(), &vp::PrintJob::pageDrawn, [&](int n, int) {
            if (n == 3) {
                // Read half way, with three of six pages drawn and before any cancel. If page 3
                // were never announced, this would stay empty and fail the check below.
                during = bytes();
                if (cancel)
                    job->cancel();
            }
        });
        EXPECT_EQ(test_support::finishPrintJob(*job), !cancel);
        EXPECT_EQ(during, old) << "the file is replaced only when the job ends";
        if (cancel) {
            EXPECT_EQ(bytes(), old);
        } else {
            ASSERT_EQ(pdfreadback::readPages(pdf).size(), 6);
            EXPECT_EQ(pdfreadback::pageText(pdfreadback::readPages(pdf)[5]), QStringLiteral("PAGE6"));
        }
        // Whatever the job does with its output while running, the caller's printer must name the
        // same file afterwards, finished or cancelled.
        EXPECT_EQ(printer.outputFileName(), pdf);
        // The names looked for begin with a dot, so they are listed only with QDir::Hidden.
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".existing.pdf*")}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
}

TEST_F(PrintOperationTest, ImagesHaveTheResolutionAndSizeAsked)
{
    TextPages pages;
    vp::PrintInfo info;
    info.paperSize = QSizeF(283.46, 419.53); // 100 x 148 mm
    vp::Error error;
    const QImage image = vp::PageRenderer::renderImage(pages, 1, info, 300, &error);
    ASSERT_FALSE(image.isNull());
    // Points to pixels at 300 dpi: 283.46 * 300 / 72 = 1181.08 and 419.53 * 300 / 72 = 1748.04,
    // giving 1181 x 1748.
    EXPECT_EQ(image.size(), QSize(1181, 1748));
    // QImage stores whole dots per metre, so 300 dpi is kept as about 11811, which comes back
    // slightly under 300.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 300, 0.05);
    // A corner far from the text, which starts 300 pixels in. It must be opaque white, so the
    // image has to be filled before the page is drawn.
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(pages.dispositions.last(), vp::JobDisposition::Preview);
}
