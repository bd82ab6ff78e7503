#include "PrintTestSupport.h"
#include "PrivateCups.h"

#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintCoordinator.h"
#include "Classes/DesignEditor/Window/KTDEPrintSetup.h"
#include "Classes/Util/KTPanel.h"
#include "Platform/Print/PrintJob.h"
#include "Platform/Print/PrintOperation.h"
#include "PrintJobEnd.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QUuid>

using namespace printtest;

// One print through a real queue: a private cupsd with a cups-pdf queue,
// three addressees, three pages spooled; the PDF the queue wrote shows each
// addressee on its page, and the run counts as spooled.
TEST(CupsPrint, ThreeAddresseesThroughACupsPdfQueue)
{
#ifndef VP_HAVE_LIBCUPS
    GTEST_SKIP() << "built without libcups";
#else
    VP_START_PRIVATE_CUPS(cups);

    auto book = makeBook(5);
    KTDEBookContactListSource source(book, QStringLiteral("住所録"));
    const QList<ContactXMLItem *> three = source.arrangedContacts().mid(1, 3);
    auto design = makePostcard();
    const QString before = describeDesign(*design);

    const QPrinterInfo queue = QPrinterInfo::printerInfo(QString::fromLatin1(PrivateCups::Queue));
    ASSERT_FALSE(queue.isNull()) << "the queue is not visible to Qt";
    QPrinter printer(queue, QPrinter::HighResolution);
    const QString title = QStringLiteral("vp-cups-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    printer.setDocName(title);

    auto view = KTDEPrintSetup::newPrintView(*design, three, 3, {});
    ASSERT_TRUE(view);
    vp::PrintOperation operation(*view, KTDEPrintSetup::printInfoForDocument(*design));
    vp::Error printError;
    ASSERT_TRUE(test_support::printOnPrinterToEnd(operation, printer, &printError)) << printError.localizedDescription().toStdString();
    EXPECT_EQ(operation.jobDisposition(), vp::JobDisposition::Spool);
    EXPECT_EQ(view->newlyMarkedArray(), three);

    const QString pdf = cups.waitForOutput(title, 90000);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue\n" << cups.errorLog().toStdString();
    const auto pages = pdfreadback::readPages(pdf);
    ASSERT_EQ(pages.size(), 3) << cups.errorLog().toStdString();
    // The queue's PDF went through PostScript and Ghostscript onto the
    // queue's paper: the glyphs survive but not the characters of CJK fonts,
    // and the page may be moved. Compare with the same pages written straight
    // to a file: every page differs from its direct twin in the same way.
    QTemporaryDir dir;
    const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
    ASSERT_TRUE(KTDEPrintSetup::printToPdf(*design, three, direct));
    const auto expected = pdfreadback::readPages(direct);
    ASSERT_EQ(expected.size(), 3);
    QList<qsizetype> countDifference;
    QList<QPointF> shift;
    for (int i = 0; i < 3; ++i) {
        const QString want = pdfreadback::pageText(expected[i]);
        EXPECT_TRUE(want.contains(three[i]->names().compNameNonSpace()));
        ASSERT_FALSE(pages[i].isEmpty()) << "page " << i + 1;
        countDifference.append(pdfreadback::pageText(pages[i]).size() - want.size());
        shift.append(pages[i].first().box.topLeft() - expected[i].first().box.topLeft());
    }
    EXPECT_NE(pdfreadback::pageText(expected[0]).size(), pdfreadback::pageText(expected[1]).size())
        << "the fixture should give pages of different lengths";
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(countDifference[i], countDifference[0]) << "page " << i + 1;
        EXPECT_NEAR(shift[i].x(), shift[0].x(), 0.5);
        EXPECT_NEAR(shift[i].y(), shift[0].y(), 0.5);
    }
    EXPECT_LE(std::abs(countDifference[0]), 1);
    EXPECT_EQ(describeDesign(*design), before);
#endif
}

// A job cancelled on its way to the queue sends nothing. A postcard printed
// from the design window to a queue that has no postcard paper: before
// anything is sent the user is told which paper the queue will use. Cancel
// there sends nothing; printing anyway sends the whole job.
TEST(CupsPrint, APostcardToAQueueWithoutPostcardsSaysWhichPaperItWillUse)
{
#ifndef VP_HAVE_LIBCUPS
    GTEST_SKIP() << "built without libcups";
#else
    VP_START_PRIVATE_CUPS(cups);
    vp::PrintPauses::Override noPauses{vp::PrintPauses::none()};

    auto book = makeBook(3);
    KTDEBookContactListSource source(book, QStringLiteral("住所録"));
    auto design = makePostcard();
    KTDEDesignWindowController window(design.get());
    const QString title = QStringLiteral("vp-cups-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    window.printCoordinator().setPrintDialogRunner([&](QPrinter &printer, QWidget *) {
        printer.setPrinterName(QString::fromLatin1(PrivateCups::Queue));
        printer.setDocName(title);
        return true;
    });
    window.printCoordinator().setWriteBackRunner([](const QList<ContactXMLItem *> &) {});
    QStringList alerts;
    long answer = KTPanelSecondButtonReturn; // キャンセル
    KTPanel::setModalRunner([&](QMessageBox &box) -> QAbstractButton * {
        alerts << box.text() + QLatin1Char('\n') + box.informativeText();
        for (QAbstractButton *b : box.buttons())
            if (b->property(KTPanel::ResponseProperty).toLongLong() == answer)
                return b;
        return nullptr;
    });
    auto jobs = [] {
        cups_job_t *list = nullptr;
        const int n = cupsGetJobs(&list, PrivateCups::Queue, 0, CUPS_WHICHJOBS_ALL);
        cupsFreeJobs(n, list);
        return n;
    };

    // A job cancelled after its first page sends nothing to the queue.
    {
        const QList<ContactXMLItem *> three = source.arrangedContacts().mid(0, 3);
        auto view = KTDEPrintSetup::newPrintView(*design, three, 3, {});
        ASSERT_TRUE(view);
        vp::PrintOperation operation(*view, KTDEPrintSetup::printInfoForDocument(*design));
        QPrinter printer(QPrinterInfo::printerInfo(QString::fromLatin1(PrivateCups::Queue)), QPrinter::HighResolution);
        printer.setDocName(title);
        vp::Error jobError;
        std::unique_ptr<vp::PrintJob> job = operation.newJobOnPrinter(printer, &jobError);
        ASSERT_TRUE(job) << jobError.localizedDescription().toStdString();
        QObject::connect(job.get(), &vp::PrintJob::pageDrawn, [&](int n, int) {
            if (n == 1)
                job->cancel();
        });
        EXPECT_FALSE(test_support::finishPrintJob(*job));
        EXPECT_TRUE(job->wasCancelled());
        EXPECT_EQ(jobs(), 0) << "a cancelled job reached the queue";
    }

    window.printCoordinator().setPrintContactXMLItemList(source.arrangedContacts().mid(0, 1));
    EXPECT_FALSE(window.printCoordinator().showPrintDocumentWindow());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains(QString::fromLatin1(PrivateCups::Queue))) << alerts.first().toStdString();
    EXPECT_TRUE(alerts.first().contains(QStringLiteral("100 × 148 mm"))) << alerts.first().toStdString();
    EXPECT_TRUE(alerts.first().contains(QStringLiteral("A4"))) << alerts.first().toStdString();
    EXPECT_EQ(jobs(), 0) << "a cancelled print reached the queue";

    answer = KTPanelFirstButtonReturn; // このまま印刷
    alerts.clear();
    EXPECT_TRUE(window.printCoordinator().showPrintDocumentWindow());
    EXPECT_EQ(alerts.size(), 1);
    const QString pdf = cups.waitForOutput(title, 90000);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue\n" << cups.errorLog().toStdString();
    EXPECT_EQ(pdfreadback::readPages(pdf).size(), 1);
    KTPanel::setModalRunner({});
#endif
}
