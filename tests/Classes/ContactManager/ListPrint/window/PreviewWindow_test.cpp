// The contact-list print preview driven through its window: reached from
// the address-book window's print menu, renders merged while one runs,
// page navigation, a layout that shrinks under the page shown, the error
// view, the header and footer pop-ups, and saving the list as PDF.
#include "PreviewTestSupport.h"

#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/ListPrint/KTCMListPrintPrinter.h"
#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/Extensions/FontPopupButton/FontStylePopUpButton.h"
#include "Classes/Util/KTFontUtil.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "Classes/ContactManager/ContactList/KTCMTableView.h"
#include "Classes/ContactManager/ListPrint/PrintFilter/KTCMPrintFilterViewController.h"
#include "Classes/ContactManager/ListPrint/KTCMPrintHeaderFooterMenus.h"
#include "Classes/ContactManager/ListPrint/KTCMPrintPreviewOptionControls.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/SegmentedControl.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPdfDocument>
#include <QPointer>
#include <QPrinter>
#include <QPdfView>
#include <QDir>
#include <QTimer>
#include "Platform/UI/Commands.h"
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>

namespace {

QComboBox *combo(QWidget *w, const char *name)
{
    return w->findChild<QComboBox *>(QString::fromLatin1(name));
}

// Chooses the item of a pop-up whose data is the tag, as a click does.
void choose(QComboBox *box, int tag)
{
    const int i = box->findData(tag);
    ASSERT_GE(i, 0) << tag;
    box->setCurrentIndex(i);
    emit box->activated(i);
}

void chooseTitle(QComboBox *box, const QString &title)
{
    const int i = box->findText(title);
    ASSERT_GE(i, 0) << title.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
}

void clickSegment(QWidget *w, const char *control, int segment)
{
    auto *c = w->findChild<vp::SegmentedControl *>(QString::fromLatin1(control));
    ASSERT_TRUE(c);
    QTest::mouseClick(c->segmentButton(segment), Qt::LeftButton);
}

bool enabled(QWidget *w, const char *control)
{
    return w->findChild<vp::SegmentedControl *>(QString::fromLatin1(control))->isEnabled();
}

// The preset with few columns, one page wide.
const QString kNarrowPreset = QStringLiteral("氏名と電話番号");

} // namespace


TEST_F(PreviewWindowTest, ReachedFromThePrintMenuShowsTheFirstPage)
{
    KTCMMainWindow *doc = open(12);
    ASSERT_TRUE(doc);
    ASSERT_FALSE(doc->isDocumentEdited());
    ASSERT_TRUE(choosePrintContactList(doc));
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("連絡先リストをプリント"));
    ASSERT_TRUE(waitForRenders());
    auto *view = preview->findChild<QPdfView *>(QStringLiteral("pdfView"));
    ASSERT_TRUE(view->document());
    EXPECT_EQ(view->document()->pageCount(), 1) << "only the page shown is rendered";
    EXPECT_EQ(pageField(), QStringLiteral("1/%1").arg(preview->renderer().lastPage()));
    EXPECT_TRUE(preview->findChild<QPushButton *>(QStringLiteral("printButton"))->isEnabled());
    // The rendered page is text, with the book's name in the header.
    const QString text = view->document()->getAllText(0).text();
    EXPECT_TRUE(text.contains(QStringLiteral("Book"))) << text.toStdString();
    // Looking at the preview and cancelling it change nothing in the book.
    EXPECT_FALSE(doc->isDocumentEdited());
    QPointer<KTCMPrintPreviewViewController> shown(preview);
    QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!shown || !shown->isVisible());
    EXPECT_FALSE(doc->isDocumentEdited());
}

// Three font changes while a layout renders lead to exactly one more layout.
TEST_F(PreviewWindowTest, ChangesDuringARenderMergeIntoOneLayout)
{
    KTCMMainWindow *doc = open(8);
    ASSERT_TRUE(doc);
    QSemaphore entered, release;
    KTCMPrintPreviewRenderer::setRenderGate([&] {
        entered.release();
        release.acquire();
    });
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(entered.tryAcquire(1, 30000)) << "the first render did not start";
    auto *size = preview->findChild<QDoubleSpinBox *>(QStringLiteral("fontSize"));
    for (double s : {11.0, 12.0, 13.0})
        size->setValue(s);
    // A colour-only change as well: absorbed by the pending layout.
    preview->printOption().setFontColor(vp::Color::fromRGB(0.2, 0.2, 0.2));
    KTCMPrintPreviewRenderer::setRenderGate({});
    release.release();
    ASSERT_TRUE(waitForRenders());
    EXPECT_EQ(preview->renderer().layoutCount(), 2);
    // The second layout printed the last size.
    EXPECT_EQ(preview->printOption().fontSize(), 13.0);
}

TEST_F(PreviewWindowTest, OnePageDisablesNavigation)
{
    ASSERT_TRUE(showPreviewInPreset(1, kNarrowPreset));
    EXPECT_EQ(pageField(), QStringLiteral("1/1"));
    EXPECT_FALSE(enabled(preview, "forwardControl"));
    EXPECT_FALSE(enabled(preview, "backwardControl"));
    EXPECT_TRUE(enabled(preview, "zoomControl"));
}

namespace {

// A tag whose contacts, printed with the narrow preset at five lines a
// contact, make exactly `pages` pages.
GroupInfItem *tagOfPages(KTCMAddressBook *book, int pages)
{
    KTCMContactListPrintSetting setting = KTCMListPrintSetup::printSettingForBook(book);
    for (qsizetype i = 0; i < setting.presets().size(); ++i)
        if (setting.presets().at(i).settingName() == kNarrowPreset)
            KTCMListPrintSetup::selectPreset(setting, i);
    KTCMPrintOption option;
    option.setNumOfPrintLines(5);
    const vp::PrintInfo info = KTCMListPrintSetup::printInfoForOrientation(QPageLayout::Portrait);
    option.updatePaperInfo(info);
    GroupInfItem *tag = KTCMGroupListUtil::newUserGroup(book->managedObjectContext());
    for (ContactXMLItem *c : book->contacts()) {
        KTCMGroupListUtil::assignContactToGroup(c, tag);
        vp::Error error;
        auto d = KTCMListPrintSetup::prepareDocument(book, option, setting, tag, info, &error);
        if (d && int(d->pageCount()) == pages)
            return tag;
    }
    return nullptr;
}

} // namespace

// Five pages: forward only on the first, both in the middle, backward only
// on the last; a page seen before shows again from the cache. Then the list
// shrinks to two pages while page 4 is shown: page 2 is shown.
TEST_F(PreviewWindowTest, NavigationOverFivePagesAndAShrinkingLayout)
{
    KTCMMainWindow *doc = open(80);
    ASSERT_TRUE(doc);
    KTCMAddressBook *book = doc->mainWindowController()->addressBook();
    GroupInfItem *five = tagOfPages(book, 5);
    ASSERT_TRUE(five);
    five->setValueForKey(QStringLiteral("五ページ"), QStringLiteral("groupName"));
    GroupInfItem *two = tagOfPages(book, 2);
    ASSERT_TRUE(two);
    two->setValueForKey(QStringLiteral("二ページ"), QStringLiteral("groupName"));
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(waitForRenders());
    chooseTitle(combo(preview, "presetPopup"), kNarrowPreset);
    choose(combo(preview, "printLinesPopup"), 5);
    chooseTitle(combo(preview, "groupListPopup"), QStringLiteral("五ページ"));
    ASSERT_TRUE(waitForRenders());
    ASSERT_EQ(preview->renderer().lastPage(), 5) << pageField().toStdString();
    EXPECT_EQ(pageField(), QStringLiteral("1/5"));
    EXPECT_TRUE(enabled(preview, "forwardControl"));
    EXPECT_FALSE(enabled(preview, "backwardControl"));

    clickSegment(preview, "forwardControl", 0);
    ASSERT_TRUE(waitForRenders());
    EXPECT_EQ(pageField(), QStringLiteral("2/5"));
    EXPECT_TRUE(enabled(preview, "forwardControl"));
    EXPECT_TRUE(enabled(preview, "backwardControl"));
    clickSegment(preview, "forwardControl", 1);
    ASSERT_TRUE(waitForRenders());
    EXPECT_EQ(pageField(), QStringLiteral("5/5"));
    EXPECT_FALSE(enabled(preview, "forwardControl"));
    EXPECT_TRUE(enabled(preview, "backwardControl"));
    const int layouts = preview->renderer().layoutCount();
    clickSegment(preview, "backwardControl", 0);
    ASSERT_TRUE(waitForRenders());
    EXPECT_EQ(pageField(), QStringLiteral("1/5"));
    EXPECT_EQ(preview->renderer().layoutCount(), layouts) << "pages are shown without a new layout";

    for (int i = 0; i < 3; ++i) {
        clickSegment(preview, "forwardControl", 0);
        ASSERT_TRUE(waitForRenders());
    }
    ASSERT_EQ(pageField(), QStringLiteral("4/5"));
    chooseTitle(combo(preview, "groupListPopup"), QStringLiteral("二ページ"));
    ASSERT_TRUE(waitForRenders());
    EXPECT_EQ(pageField(), QStringLiteral("2/2"));
    EXPECT_FALSE(enabled(preview, "forwardControl"));
    EXPECT_TRUE(enabled(preview, "backwardControl"));
}

// Whether an image shows ink: a rule or a letter of a drawn page.
bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 80)
                return true;
    return false;
}

// Each page is a file of its own whose one page the view draws: the last
// page shows its own picture, not the one the view drew of the first.
TEST_F(PreviewWindowTest, TheLastPageShowsItsOwnPicture)
{
    KTCMMainWindow *doc = open(80);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(waitForRenders());
    ASSERT_GT(preview->renderer().lastPage(), 1);
    auto *view = preview->findChild<QPdfView *>(QStringLiteral("pdfView"));
    QImage first;
    QTRY_VERIFY_WITH_TIMEOUT(hasInk(first = view->grab().toImage()), 10000);
    clickSegment(preview, "forwardControl", 1);
    ASSERT_TRUE(waitForRenders());
    EXPECT_EQ(pageField(), QStringLiteral("%1/%1").arg(preview->renderer().lastPage()));
    QImage last;
    QTRY_VERIFY_WITH_TIMEOUT(hasInk(last = view->grab().toImage()) && last != first, 10000);
}

TEST_F(PreviewWindowTest, ALayoutErrorShowsTheErrorViewAndBlocksPrinting)
{
    KTCMMainWindow *doc = open(3);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(waitForRenders());
    // Margins that leave no room for a row.
    preview->findChild<QDoubleSpinBox *>(QStringLiteral("topMargin"))->setValue(100);
    preview->findChild<QDoubleSpinBox *>(QStringLiteral("bottomMargin"))->setValue(100);
    preview->findChild<QDoubleSpinBox *>(QStringLiteral("leftMargin"))->setValue(0);
    preview->printOption().setTopMargin(830);
    ASSERT_TRUE(waitForRenders());
    ASSERT_TRUE(preview->hasError());
    EXPECT_TRUE(preview->findChild<QWidget *>(QStringLiteral("errorView"))->isVisible());
    EXPECT_EQ(preview->findChild<QLabel *>(QStringLiteral("errorTitle"))->text(),
              vp::localizedString(QStringLiteral("print rect error.")));
    EXPECT_FALSE(preview->findChild<QPushButton *>(QStringLiteral("printButton"))->isEnabled());
    EXPECT_EQ(pageField(), QStringLiteral("-/-"));
    EXPECT_FALSE(enabled(preview, "forwardControl"));
    // A change that fits again renders without the error.
    preview->findChild<QDoubleSpinBox *>(QStringLiteral("topMargin"))->setValue(10);
    ASSERT_TRUE(waitForRenders());
    EXPECT_FALSE(preview->hasError());
    EXPECT_TRUE(preview->findChild<QPushButton *>(QStringLiteral("printButton"))->isEnabled());
}

// A custom label typed for the header's left position is offered in all six
// pop-ups; when no position uses it any more it leaves them.
TEST_F(PreviewWindowTest, CustomHeaderLabels)
{
    KTCMMainWindow *doc = open(2);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(waitForRenders());
    KTCMPrintPreviewOptionControls::setCustomLabelRunner([](KTCMPrintCustomLabelWindowController &dialog) {
        dialog.labelName()->setText(QString(40, u'あ'));
        EXPECT_EQ(dialog.label().size(), 30) << "cut to 30 characters";
        dialog.labelName()->setText(QString());
        EXPECT_FALSE(dialog.isOkButtonEnable());
        dialog.labelName()->setText(QStringLiteral("社外秘"));
        EXPECT_TRUE(dialog.isOkButtonEnable());
        return std::optional<QString>(dialog.label());
    });
    QComboBox *left = combo(preview, "headerLeftPopUp");
    choose(left, 3);
    KTCMPrintPreviewOptionControls::setCustomLabelRunner({});
    EXPECT_EQ(preview->printOption().header.left.type(), 99);
    EXPECT_EQ(preview->printOption().header.left.customString(), QStringLiteral("社外秘"));
    QComboBox *footerRight = combo(preview, "footerRightPopUp");
    EXPECT_EQ(footerRight->itemText(0), QStringLiteral("社外秘"));
    chooseTitle(footerRight, QStringLiteral("社外秘"));
    EXPECT_EQ(preview->printOption().footer.right.customString(), QStringLiteral("社外秘"));
    ASSERT_TRUE(waitForRenders());
    const QString text = preview->findChild<QPdfView *>(QStringLiteral("pdfView"))->document()->getAllText(0).text();
    EXPECT_GE(text.count(QStringLiteral("社外秘")), 2) << text.toStdString();
    choose(left, 2);
    choose(footerRight, 2);
    EXPECT_EQ(left->findText(QStringLiteral("社外秘")), -1);
    EXPECT_EQ(left->itemText(0), QStringLiteral("ファイル名"));
}

TEST_F(PreviewWindowTest, SaveAsPdfWritesEveryPage)
{
    ASSERT_TRUE(showPreviewInPreset(60, kNarrowPreset));
    const QString path = env.path(QStringLiteral("list.pdf"));
    KTCMPrintPreviewViewController::setSavePathChooser([path](QWidget *) { return path; });
    QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("savePdfButton")), Qt::LeftButton);
    KTCMPrintPreviewViewController::setSavePathChooser({});
    QPdfDocument saved;
    saved.load(path);
    EXPECT_EQ(saved.pageCount(), preview->renderer().lastPage());
    // The options are kept for the next time.
    EXPECT_TRUE(vp::UserDefaults::standard().objectForKey(QStringLiteral("KTPrintPreviewSettings")).isValid());
}

// Print hands back at once: the pages go to the printer (here its output
// file) from the event loop, and the sheet closes once they all have.
TEST_F(PreviewWindowTest, PrintReturnsAtOnceAndClosesTheSheetOnceThePagesAreOut)
{
    ASSERT_TRUE(showPreviewInPreset(60, kNarrowPreset));
    const int pages = preview->renderer().lastPage();
    const QString path = env.path(QStringLiteral("printed.pdf"));
    KTCMPrintPreviewViewController::setPrintDialogRunner([path](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    QPointer<KTCMPrintPreviewViewController> sheet(preview);
    QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("printButton")), Qt::LeftButton);
    KTCMPrintPreviewViewController::setPrintDialogRunner({});
    EXPECT_FALSE(QFile::exists(path)) << "the file comes once every page is drawn";
    ASSERT_TRUE(sheet);
    EXPECT_NE(sheet->result(), QDialog::Accepted);
    QTRY_VERIFY_WITH_TIMEOUT(!sheet || sheet->result() == QDialog::Accepted, 60000);
    QPdfDocument printed;
    printed.load(path);
    EXPECT_EQ(printed.pageCount(), pages);
}

// A render prints what was set when it started: a preset chosen while it
// runs reaches only the next render.
TEST_F(PreviewWindowTest, ARenderPrintsTheSettingsOfItsStart)
{
    KTCMMainWindow *doc = open(4);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(waitForRenders());
    chooseTitle(combo(preview, "presetPopup"), kNarrowPreset);
    ASSERT_TRUE(waitForRenders());
    QSemaphore entered, release;
    KTCMPrintPreviewRenderer::setRenderGate([&] {
        entered.release();
        release.acquire();
    });
    preview->findChild<QDoubleSpinBox *>(QStringLiteral("fontSize"))->setValue(11);
    ASSERT_TRUE(entered.tryAcquire(1, 30000));
    chooseTitle(combo(preview, "presetPopup"), QStringLiteral("会社と部署"));
    QStringList texts;
    QObject::connect(&preview->renderer(), &KTCMPrintPreviewRenderer::pageChanged, preview, [&] {
        QPdfDocument pdf;
        QBuffer buffer;
        buffer.setData(preview->renderer().currentPdf());
        buffer.open(QIODevice::ReadOnly);
        pdf.load(&buffer);
        texts << (pdf.pageCount() > 0 ? pdf.getAllText(0).text() : QString());
    });
    KTCMPrintPreviewRenderer::setRenderGate({});
    release.release();
    ASSERT_TRUE(waitForRenders());
    ASSERT_EQ(texts.size(), 2);
    EXPECT_FALSE(texts.at(0).contains(QStringLiteral("役職"))) << texts.at(0).toStdString();
    EXPECT_TRUE(texts.at(1).contains(QStringLiteral("役職"))) << texts.at(1).toStdString();
}

// Renders leave no file behind in the temporary folder.
TEST_F(PreviewWindowTest, RendersLeaveNoTemporaryFiles)
{
    const QByteArray oldTmp = qgetenv("TMPDIR");
    const QString tmp = env.path(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    qputenv("TMPDIR", tmp.toLocal8Bit());
    KTCMMainWindow *doc = open(30);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(waitForRenders());
    preview->findChild<QDoubleSpinBox *>(QStringLiteral("fontSize"))->setValue(20);
    ASSERT_TRUE(waitForRenders());
    EXPECT_TRUE(QDir(tmp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << QDir(tmp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(u' ').toStdString();
    qputenv("TMPDIR", oldTmp);
}

// The history filter of a gift preset, edited in its popover, narrows the
// printed entries; the list preset has no filter to edit.
TEST_F(PreviewWindowTest, TheFilterPopoverNarrowsTheHistoryPrinted)
{
    KTCMMainWindow *doc = open(6);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(waitForRenders());
    auto *filterButton = preview->findChild<QPushButton *>(QStringLiteral("filterButton"));
    EXPECT_FALSE(filterButton->isEnabled());
    EXPECT_FALSE(filterButton->toolTip().isEmpty());
    chooseTitle(combo(preview, "presetPopup"), QStringLiteral("贈答の履歴"));
    ASSERT_TRUE(waitForRenders());
    ASSERT_TRUE(filterButton->isEnabled());
    const QString eventName = firstGiftEventName(doc);
    ASSERT_FALSE(eventName.isEmpty()) << "the fixture has gifts";
    EXPECT_TRUE(pageText().contains(eventName));

    QTest::mouseClick(filterButton, Qt::LeftButton);
    KTCMPrintFilterViewController *popover = preview->filterPopover();
    ASSERT_TRUE(popover->isVisible());
    EXPECT_FALSE(popover->findChild<QPushButton *>(QStringLiteral("okButton"))->isVisible())
        << "a print filter takes effect at once";
    popover->findChild<QCheckBox *>(QStringLiteral("filterEventNameCheckbox"))->setChecked(true);
    QComboBox *names = popover->findChild<QComboBox *>(QStringLiteral("eventNameCombobox"));
    ASSERT_TRUE(names->isVisible());
    names->setCurrentText(QStringLiteral("ありえない行事"));
    popover->close();
    ASSERT_TRUE(waitForRenders());
    EXPECT_FALSE(pageText().contains(eventName)) << pageText().toStdString();
    EXPECT_TRUE(preview->printSetting().selectedPreset()->filter().isSetPredicate());
}


// 用紙設定… runs the page setup on the book's paper; the paper chosen there
// (B5 here) is what the preview lays out and what the saved PDF's pages
// measure, and the orientation pop-up then turns that paper.
TEST_F(PreviewWindowTest, ThePageSetupChoosesThePaper)
{
    KTCMMainWindow *doc = open(5);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(waitForRenders());
    const QSizeF b5(515.91, 728.5);
    vp::PrintInfo shown;
    KTCMListPrintSetup::setPageLayoutPanel([&](QWidget *, const vp::PrintInfo &info) {
        shown = info;
        vp::PrintInfo chosen = info;
        chosen.paperSize = b5;
        return std::optional<vp::PrintInfo>(chosen);
    });
    auto *pageSetup = preview->findChild<QPushButton *>(QStringLiteral("pageSetupButton"));
    ASSERT_TRUE(pageSetup);
    EXPECT_EQ(pageSetup->text(), QStringLiteral("用紙設定…"));
    QTest::mouseClick(pageSetup, Qt::LeftButton);
    KTCMListPrintSetup::setPageLayoutPanel({});
    EXPECT_NEAR(shown.paperSize.width(), 595.28, 0.01); // the book's paper so far: A4
    ASSERT_TRUE(waitForRenders());
    const auto pageSizeOfSavedPdf = [&](const QString &name) {
        const QString path = env.path(name);
        KTCMPrintPreviewViewController::setSavePathChooser([path](QWidget *) { return path; });
        QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("savePdfButton")), Qt::LeftButton);
        KTCMPrintPreviewViewController::setSavePathChooser({});
        QPdfDocument saved;
        saved.load(path);
        return saved.pageCount() > 0 ? saved.pagePointSize(0) : QSizeF();
    };
    QSizeF page = pageSizeOfSavedPdf(QStringLiteral("b5.pdf"));
    EXPECT_NEAR(page.width(), b5.width(), 1.0);
    EXPECT_NEAR(page.height(), b5.height(), 1.0);
    EXPECT_NEAR(KTCMListPrintSetup::printInfoOfBook(doc->addressBook()).paperSize.width(), b5.width(), 0.01);

    chooseTitle(combo(preview, "paperOrientation"), QStringLiteral("横"));
    ASSERT_TRUE(waitForRenders());
    page = pageSizeOfSavedPdf(QStringLiteral("b5-landscape.pdf"));
    EXPECT_NEAR(page.width(), b5.height(), 1.0);
    EXPECT_NEAR(page.height(), b5.width(), 1.0);
}

// The font is chosen by family and face: a family goes first among the
// recently used ones and lists its faces; the chosen face is what prints.
TEST_F(PreviewWindowTest, TheFontIsChosenByFamilyAndFace)
{
    KTCMMainWindow *doc = open(3);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(waitForRenders());
    auto *family = preview->findChild<FontPopUpButton *>(QStringLiteral("fontList"));
    auto *face = preview->findChild<FontStylePopUpButton *>(QStringLiteral("fontStyle"));
    ASSERT_TRUE(family && face);
    int noto = -1;
    for (int i = 0; i < family->count() && noto < 0; ++i)
        if (family->itemText(i).startsWith(QStringLiteral("Noto Sans CJK JP")))
            noto = i;
    ASSERT_GE(noto, 0) << "the Noto CJK fonts are installed";
    family->setCurrentIndex(noto);
    emit family->activated(noto);
    const QString chosenFamily = KTFontUtil::familyNameFromLocalizedFamilyName(family->currentText());
    EXPECT_EQ(KTFontUtil::checkUserDefaultRecentlyUsedFontList().value(0), chosenFamily);
    ASSERT_GT(face->count(), 1) << "Noto Sans CJK JP has several weights";
    EXPECT_EQ(preview->printOption().fontName(), face->selectedDisplayFontName());
    const int other = face->currentIndex() == 0 ? 1 : 0;
    face->setCurrentIndex(other);
    emit face->activated(other);
    EXPECT_EQ(preview->printOption().fontName(), face->selectedDisplayFontName());
    EXPECT_FALSE(preview->printOption().fontName().isEmpty());
    ASSERT_TRUE(waitForRenders());
}

// Phone numbers still in the file when the preview asks for them (the card
// hidden, no item column in the list) are read on the main thread before
// the render's worker starts, and the page prints them as it does once they
// are read.
TEST_F(PreviewWindowTest, ItemsStillInTheFileAreReadBeforeTheRenderStarts)
{
    // The card hidden while the book's contacts come in: nothing shown reads
    // their items.
    KTCMMainWindow *doc = openLoadingWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 12));
    ASSERT_TRUE(doc);
    vp::SegmentedControl *card = doc->mainWindowController()->toolBarController()->cardVisibilitySegmentControl();
    ASSERT_TRUE(card);
    if (card->selectedSegment() != 0)
        QTest::mouseClick(card->segmentButton(0), Qt::LeftButton);
    ASSERT_EQ(card->selectedSegment(), 0);
    waitForContactsIn(doc->addressBook());
    QCoreApplication::processEvents();
    doc->mainWindowController()->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(doc->mainWindowController()->window()));
    KTCMAddressBook *book = doc->mainWindowController()->addressBook();
    const vp::ManagedObjectContext *context = book->managedObjectContext();
    // Whether or not the window has read the items by now (the card built
    // after the first picture may have), the render's worker starts with
    // every item read on this thread.

    QSemaphore entered, release;
    KTCMPrintPreviewRenderer::setRenderGate([&] {
        entered.release();
        release.acquire();
    });
    ASSERT_TRUE(choosePrintContactList(doc));
    ASSERT_TRUE(entered.tryAcquire(1, 30000)) << "the first render did not start";
    const bool pendingAtStart = context->hasDeferredObjects();
    KTCMPrintPreviewRenderer::setRenderGate({});
    release.release();
    ASSERT_TRUE(waitForRenders());
    EXPECT_FALSE(pendingAtStart) << "the worker was left to read the items";
    chooseTitle(combo(preview, "presetPopup"), kNarrowPreset);
    ASSERT_TRUE(waitForRenders());
    const QString first = pageText();

    // The fixture's numbers ("03-1234-5678") are printed.
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("0[345]-\\d{4}-\\d{4}")))) << first.toStdString();

    // A layout over the items read prints the same page.
    choose(combo(preview, "printLinesPopup"), 2);
    ASSERT_TRUE(waitForRenders());
    choose(combo(preview, "printLinesPopup"), 1);
    ASSERT_TRUE(waitForRenders());
    EXPECT_EQ(pageText(), first);
}
