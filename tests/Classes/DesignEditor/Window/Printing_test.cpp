/*
 * Checks what printing puts on paper and that it leaves the design alone. The fixture builds a
 * book of twelve contacts, a source over it and a postcard, then notes the postcard's property
 * lists as text. Tests that print to PDF read the words back by page or by label cell, while the
 * recording test draws a print view straight onto an image. Fixture tests that print successfully
 * end by comparing the design with the noted text, so a test that alters the design first has to
 * note it again. The turned sheet test needs neither book nor design and compares two computations
 * of one geometry.
 */
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Document/KTDELabelProperties.h"
#include "Classes/DesignEditor/Window/KTDELabelSheetInfo.h"
#include "Classes/DesignEditor/Window/KTDEPrintSetup.h"
#include "Classes/DesignEditor/Window/KTPrintSelectDialogData.h"
#include "KTPrintSelectDialog/KTPSDViewController.h"
#include "Platform/Foundation/UndoManager.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

using namespace printtest;

namespace {

class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        book = makeBook(12);
        source = std::make_unique<KTDEBookContactListSource>(book, QStringLiteral("テスト住所録"));
        design = makePostcard();
        before = describeDesign(*design);
    }
    // Binding an addressee rewrites the test item's text and enlarges its bounds. Printing that
    // bound the user's own item would therefore show in the property lists, the undo stack or the
    // edited flag.
    void expectDesignUnchanged()
    {
        EXPECT_EQ(describeDesign(*design), before);
        EXPECT_FALSE(design->undoManager()->canUndo());
        EXPECT_FALSE(design->changes().isDocumentEdited());
    }
    QString pdf(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Members are destroyed in reverse order, so the design and the source go before the book
    // whose contacts they use.
    QTemporaryDir dir;
    std::shared_ptr<vp::ManagedObjectContext> book;
    std::unique_ptr<KTDEBookContactListSource> source;
    std::unique_ptr<KTDEDocument> design;
    QString before;
};

// Picks a group's contacts in the dialog by hand, in the given row order.
QList<ContactXMLItem *> chooseInDialog(KTDEBookContactListSource &source, const QList<int> &rows)
{
    KTPSDViewController dialog;
    dialog.setupDataSource(std::make_unique<KTPrintSelectDialogData>(KTDEContactListAccessor(&source)));
    dialog.selectPrintTarget(QString::fromLatin1(KTPSDViewController::SelectList));
    // Rows are ticked in the order given, but the returned list does not follow it: ticking 7, 2,
    // 5, 0 yields rows 0, 2, 5, 7.
    for (int r : rows)
        dialog.setObjectValue(1, QString::fromLatin1(KTPSDViewController::CheckBoxCell), r);
    // The delegate's handlers do nothing; the choice is read from the dialog itself once the next
    // button's action has run.
    struct Next : KTPSDViewControllerDelegate {
        void nextFromPrintSelectDialog() override {}
        void cancelFromPrintSelectDialog() override {}
    } delegate;
    dialog.setDelegate(&delegate);
    dialog.nextButtonAction();
    return dialog.printAddressItemList();
}

} // namespace

TEST_F(PrintingTest, OnePagePerAddresseeInTheDialogsOrderAndTheDesignUntouched)
{
    const QList<ContactXMLItem *> chosen = chooseInDialog(*source, {7, 2, 5, 0});
    ASSERT_EQ(chosen.size(), 4);
    const QList<ContactXMLItem *> all = source->arrangedContacts();
    EXPECT_EQ(chosen, (QList<ContactXMLItem *>{all[0], all[2], all[5], all[7]}));

    vp::Error error;
    int pages = 0;
    ASSERT_TRUE(KTDEPrintSetup::printToPdf(*design, chosen, pdf("cards.pdf"), &error, &pages))
        << error.localizedDescription().toStdString();
    EXPECT_EQ(pages, 4);
    const auto read = pdfreadback::readPages(pdf("cards.pdf"));
    ASSERT_EQ(read.size(), 4);
    // Page i belongs to chosen[i], so a swapped or repeated addressee fails here even when the
    // page count is right.
    for (int i = 0; i < 4; ++i) {
        const QString text = pdfreadback::pageText(read[i]);
        EXPECT_TRUE(text.contains(chosen[i]->names().compNameNonSpace())) << text.toStdString();
        EXPECT_TRUE(text.contains(chosen[i]->printLocation().postCode())) << text.toStdString();
        // DESIGN is the text the item holds while unbound; finding it would mean the page was
        // drawn without its addressee.
        EXPECT_FALSE(text.contains(QStringLiteral("DESIGN")));
    }
    expectDesignUnchanged();
}

TEST_F(PrintingTest, AnEmptyListPrintsTheDesignOnceUnbound)
{
    ASSERT_TRUE(KTDEPrintSetup::printToPdf(*design, {}, pdf("one.pdf")));
    const auto read = pdfreadback::readPages(pdf("one.pdf"));
    ASSERT_EQ(read.size(), 1);
    // The item writes NOBODY only when it is passed a null contact. An empty list thus still goes
    // through binding, since skipping it would print DESIGN.
    EXPECT_EQ(pdfreadback::pageText(read[0]), QStringLiteral("NOBODY"));
    expectDesignUnchanged();
}

TEST_F(PrintingTest, OnlySpooledPagesRecordTheirAddressees)
{
    const QList<ContactXMLItem *> all = source->arrangedContacts().mid(0, 3);
    // Five pages for three addressees, so that pages past the end of the list are drawn too.
    auto view = KTDEPrintSetup::newPrintView(*design, all, 5, {});
    ASSERT_TRUE(view);
    const vp::PrintInfo info = KTDEPrintSetup::printInfoForDocument(*design);
    QImage image(10, 10, QImage::Format_RGB32);
    for (auto disposition : {vp::JobDisposition::Save, vp::JobDisposition::Preview}) {
        // The painter lives inside the loop body because an image takes one active painter at a
        // time; it ends before the next one begins.
        QPainter p(&image);
        for (int page = 1; page <= 5; ++page)
            vp::PageRenderer::drawPage(*view, p, page, info, disposition);
    }
    EXPECT_TRUE(view->newlyMarkedArray().isEmpty());
    QPainter p(&image);
    for (int page = 1; page <= 5; ++page) // pages 4 and 5 have no addressee
        vp::PageRenderer::drawPage(*view, p, page, info, vp::JobDisposition::Spool);
    // Equality covers order and count: one entry for each of pages 1 to 3, and no null entries
    // from pages 4 and 5.
    EXPECT_EQ(view->newlyMarkedArray(), all);
    expectDesignUnchanged();
}

TEST_F(PrintingTest, LabelSheetsPlaceAddresseesInTheirCells)
{
    QVariantMap label{{"paperName", "A4"},
                      {"paperWidth", 210.0},
                      {"paperHeight", 297.0},
                      {"labelWidth", 86.4},
                      {"labelHeight", 42.3},
                      {"paperTopMargin", 21.5},
                      {"paperLeftMargin", 18.6},
                      {"labelVertilcalSpacing", 0.0},
                      {"labelHorizontalSpacing", 2.5},
                      {"numberOfHorizontalLabels", 2},
                      {"numberOfVerticalLabels", 5},
                      {"numberOfSkipLabels", 3},
                      {"numberOfLabelCopies", 2}};
    design->labelSheet().setLabelLayoutInfoDict(label);
    design->setLayoutSize(QSizeF(86.4, 42.3));
    // The label set-up itself changes the design, so undo, change count and the noted text are
    // taken afresh; otherwise the final check would report the set-up instead of the printing.
    design->undoManager()->removeAllActions();
    design->changes().updateChangeCount(KTDEDocumentChanges::ChangeCleared);
    before = describeDesign(*design);
    const QList<ContactXMLItem *> four = source->arrangedContacts().mid(0, 4);
    int pages = 0;
    vp::Error error;
    ASSERT_TRUE(KTDEPrintSetup::printToPdf(*design, four, pdf("labels.pdf"), &error, &pages))
        << error.localizedDescription().toStdString();
    // 3 skipped labels and 4 addressees at 2 copies take 11 labels; a sheet holds 2 x 5 = 10, so
    // one spills onto a second sheet.
    EXPECT_EQ(pages, 2);
    const auto read = pdfreadback::readPages(pdf("labels.pdf"));
    ASSERT_EQ(read.size(), 2);
    // Sheet 1: labels 3-4 addressee 1, 5-6 addressee 2, 7-8 addressee 3, 9 addressee 4.
    const double mm = 72 / 25.4;
    // Gives the zero-based label, counted along rows, that holds a word's top left corner. The
    // divisors are slightly under the real pitches of 88.9 and 42.3 mm, so a corner exactly on a
    // cell's edge is not rounded down into the previous cell: the fifth row starts at 169.2 mm,
    // and 169.2 / 42 = 4.03 gives row 4.
    auto cellOf = [&](const QRectF &box) {
        const int col = int((box.left() - 18.6 * mm) / (88 * mm));
        const int row = int((box.top() - 21.5 * mm) / (42 * mm));
        return row * 2 + col;
    };
    QMap<int, QString> cells;
    for (const auto &w : read[0])
        cells[cellOf(w.box)] += w.text;
    // Index into the four addressees for each label of the first sheet; -1 marks a skipped label,
    // which must hold no words at all.
    const int expected[] = {-1, -1, -1, 0, 0, 1, 1, 2, 2, 3};
    for (int i = 0; i < 10; ++i) {
        if (expected[i] < 0)
            EXPECT_FALSE(cells.contains(i)) << "label " << i;
        else
            EXPECT_TRUE(cells.value(i).contains(four[expected[i]]->names().compNameNonSpace())) << "label " << i;
    }
    ASSERT_FALSE(read[1].isEmpty());
    // The skip applies to the first sheet only: the eleventh label, the second copy of the fourth
    // addressee, sits in the very first cell.
    EXPECT_EQ(cellOf(read[1].first().box), 0);
    EXPECT_TRUE(pdfreadback::pageText(read[1]).contains(four[3]->names().compNameNonSpace()));
    expectDesignUnchanged();
}

TEST_F(PrintingTest, LabelSheetsWithoutRowsColumnsOrCopiesAreRefused)
{
    for (const char *key : {"numberOfHorizontalLabels", "numberOfVerticalLabels", "numberOfLabelCopies"}) {
        QVariantMap label{{"paperWidth", 210.0}, {"paperHeight", 297.0}, {"labelWidth", 50.0},
                          {"labelHeight", 30.0}, {"numberOfHorizontalLabels", 2}, {"numberOfVerticalLabels", 5},
                          {"numberOfLabelCopies", 1}};
        // Replaces one count with zero in a map rebuilt on each pass, so the other two counts stay
        // valid and the refusal is down to this key alone.
        label.insert(QString::fromLatin1(key), 0);
        design->labelSheet().setLabelLayoutInfoDict(label);
        vp::Error error;
        EXPECT_FALSE(KTDEPrintSetup::printToPdf(*design, {}, pdf("bad.pdf"), &error)) << key;
        EXPECT_FALSE(error.localizedDescription().isEmpty());
        // Refusal must come before any output is left behind; the passes share one file name, so a
        // file from an earlier pass would show as well.
        EXPECT_FALSE(QFile::exists(pdf("bad.pdf")));
    }
}

TEST(TurnedLabelSheets, PrintWhereTheLabelPropertiesShowThem)
{
    // An A4 sheet of 2 x 5 labels, printed in landscape: the printed sheet and
    // the label properties' turned view are one geometry.
    const QVariantMap label{{"paperWidth", 210.0},       {"paperHeight", 297.0},
                            {"labelWidth", 86.4},        {"labelHeight", 42.3},
                            {"paperTopMargin", 21.5},    {"paperLeftMargin", 18.6},
                            {"labelVertilcalSpacing", 1.0}, {"labelHorizontalSpacing", 2.5},
                            {"numberOfHorizontalLabels", 2}, {"numberOfVerticalLabels", 5}};
    KTDEFlippableLabelProperties view;
    view.delegatedProperty().loadFromDictionaryPresentation(label);
    view.setIsVertical(false);
    const vp::LabelSheet sheet = KTDELabelSheetInfo::sheetFromDictionary(label, false);
    EXPECT_FALSE(sheet.vertical);
    EXPECT_EQ(sheet.across, view.numberOfHorizontalLabels());
    EXPECT_EQ(sheet.down, view.numberOfVerticalLabels());
    // Comparing sheet and view alone would pass if neither were turned. The literals rule that
    // out: the stored 5 rows become 5 columns, and the stored height of 42.3 becomes the width.
    EXPECT_EQ(sheet.across, 5);
    EXPECT_DOUBLE_EQ(sheet.labelWidth, view.labelWidth());
    EXPECT_DOUBLE_EQ(sheet.labelHeight, view.labelHeight());
    EXPECT_DOUBLE_EQ(sheet.labelWidth, 42.3);
    EXPECT_DOUBLE_EQ(sheet.horizontalSpacing, view.labelHorizontalSpacing());
    EXPECT_DOUBLE_EQ(sheet.verticalSpacing, view.labelVertilcalSpacing());
    EXPECT_DOUBLE_EQ(sheet.paperTopMargin, view.paperTopMargin());

    // Every label of the turned sheet lies on the turned paper, the first one
    // at the view's top margin.
    const QRectF paper(0, 0, vp::LabelSheet::points(view.paperWidth()), vp::LabelSheet::points(view.paperHeight()));
    // Asks for page 1 with exactly one sheet's worth of labels, so every cell of the sheet comes
    // back.
    const QList<vp::LabelSheet::Cell> cells = sheet.cellsOnPage(1, sheet.labelsPerSheet(), paper.width());
    ASSERT_EQ(cells.size(), 10);
    for (const vp::LabelSheet::Cell &cell : cells)
        EXPECT_TRUE(paper.contains(cell.rect)) << cell.labelIndex;
    EXPECT_NEAR(cells.first().rect.top(), vp::LabelSheet::points(view.paperTopMargin()), 1e-9);
    // The labels span the view's margins: the first column at the right (the
    // stored top margin from the edge), the last at the view's left margin.
    const double mm = vp::LabelSheet::points(1);
    EXPECT_NEAR(cells.first().rect.right(), paper.width() - 21.5 * mm, 1e-6);
    EXPECT_NEAR(cells.last().rect.left(), view.paperLeftMargin() * mm, 1e-6);
    // Guards the two checks above. The turned row is 5 x 42.3 + 4 x 1.0 = 215.5 mm wide on 297 mm
    // paper, leaving 297 - 21.5 - 215.5 = 60 mm at the left. With nearly equal side margins, a
    // print mirrored left to right would go unnoticed.
    EXPECT_GT(std::abs(view.paperLeftMargin() - 21.5), 10) << "an asymmetric sheet shows a mirrored print";
}
