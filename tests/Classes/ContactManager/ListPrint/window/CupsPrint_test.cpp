// The preview's Print button through a real queue: a private cupsd with a
// cups-pdf queue, started and stopped here; the queue's PDF has the pages
// of the preview.
#include "PreviewTestSupport.h"
#include "PrivateCups.h"

#include <QComboBox>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QUuid>
#include <QRegularExpression>

TEST_F(PreviewWindowTest, PrintSpoolsEveryPageToACupsQueue)
{
#ifndef VP_HAVE_LIBCUPS
    GTEST_SKIP() << "built without libcups";
#else
    VP_START_PRIVATE_CUPS(cups);
    const QPrinterInfo queue = QPrinterInfo::printerInfo(QString::fromLatin1(PrivateCups::Queue));
    ASSERT_FALSE(queue.isNull()) << "the queue is not visible to Qt";

    KTCMMainWindow *doc = open(70);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(waitForRenders());
    QComboBox *presets = preview->findChild<QComboBox *>(QStringLiteral("presetPopup"));
    const int narrow = presets->findText(QStringLiteral("氏名と電話番号"));
    ASSERT_GE(narrow, 0);
    presets->setCurrentIndex(narrow);
    emit presets->activated(narrow);
    // Three lines a contact: the group shown takes several pages.
    QComboBox *lines = preview->findChild<QComboBox *>(QStringLiteral("printLinesPopup"));
    lines->setCurrentIndex(lines->findData(3));
    emit lines->activated(lines->currentIndex());
    ASSERT_TRUE(waitForRenders());
    const int pages = preview->renderer().lastPage();
    ASSERT_GE(pages, 2);

    const QString title = QStringLiteral("vp-list-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    KTCMPrintPreviewViewController::setPrintDialogRunner([&](QPrinter &printer) {
        printer.setPrinterName(queue.printerName());
        printer.setDocName(title);
        return true;
    });
    QPointer<KTCMPrintPreviewViewController> sheet(preview);
    QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("printButton")), Qt::LeftButton);
    KTCMPrintPreviewViewController::setPrintDialogRunner({});
    // The pages go out from the event loop; the sheet closes once they have.
    QTRY_VERIFY_WITH_TIMEOUT(!sheet || sheet->result() == QDialog::Accepted, 90000);
    const QString pdf = cups.waitForOutput(title, 90000);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue\n" << cups.errorLog().toStdString();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pages))));
    QFile::remove(pdf);
#endif
}
