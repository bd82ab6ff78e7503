// The layout of a printed contact list: pages over columns and rows, page
// numbers and rectangles, running numbers and row parity across page
// breaks, sections, one-page scaling and the layout errors.
#include "ListPrintTestSupport.h"

#include "Classes/ContactManager/ListPrint/KTCMContactListPrintView.h"
#include "Classes/ContactManager/ListPrint/KTCMPrintText.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Default option: 10-point text, rows of 15 points and 1-point lines, a
// header and a footer band of 16 points, a column header of 15 points with a
// double line under it on the first page.
KTCMPrintOption option()
{
    KTCMPrintOption o;
    return o;
}

// The draw height that holds `rows` rows on the first page of a plain list
// with the default option (page overhead 16 + 16 + 15 + 1 + 3).
double heightForRows(int rows)
{
    return 51.0 + 16.0 * rows + 5.0;
}

// Every page of a prepared printout, laid out.
std::vector<std::unique_ptr<KTCMPrintPage>> pagesOf(const KTCMPrintDocument &d)
{
    std::vector<std::unique_ptr<KTCMPrintPage>> pages;
    for (qsizetype i = 0; i < d.pageCount(); ++i)
        pages.push_back(d.page(i));
    return pages;
}

// The section names of a printed list in page order, each once.
QStringList sectionNames(const KTCMPrintDocument &d)
{
    QStringList names;
    for (const auto &page : pagesOf(d))
        for (const auto &item : page->pageItems())
            if (names.isEmpty() || names.back() != item->metadata().sectionName)
                names << item->metadata().sectionName;
    return names;
}

} // namespace

TEST(ListPrintLayout, NoContactsGiveOnePageOfTheDrawRectangle)
{
    ListPrintBook b;
    GroupInfItem *tag = KTCMGroupListUtil::newUserGroup(b.book.managedObjectContext());
    b.addNumbered(3);
    vp::PrintInfo info;
    info.paperSize = QSizeF(400, 500);
    KTCMPrintOption o;
    o.setTopMargin(10);
    o.setLeftMargin(20);
    KTCMPrintDocument d(&b.book, info);
    d.setPrintOption(o);
    d.setPrintSetting(b.settingWith({u"index"_qs, u"compName"_qs}));
    d.setTargetGroup(tag);
    EXPECT_FALSE(d.prepare());
    const auto pages = pagesOf(d);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front()->pageNumber(), 1u);
    EXPECT_EQ(pages.front()->pageRect(), QRectF(0, 0, 380, 490));
    EXPECT_TRUE(pages.front()->pageItems().empty());
    EXPECT_EQ(d.printSize(), QSizeF(380, 490));
}

// Three columns each wider than half the page stand on three horizontal
// pages; 20 rows at 12 a page make two vertical pages: six pages in order.
TEST(ListPrintLayout, ThreeByTwoPagesAreNumberedRowByRow)
{
    ListPrintBook b;
    b.addNumbered(20);
    const double W = 40, Hd = heightForRows(12);
    auto d = b.document(option(), b.settingWith({u"index"_qs, u"compName"_qs, u"lastNamePronunciation"_qs}),
                        QSizeF(W, Hd));
    const auto pages = pagesOf(*d);
    ASSERT_EQ(pages.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(pages.at(i)->pageNumber(), i + 1);
    EXPECT_EQ(pages.at(1)->pageRect(), QRectF(W, 0, W, Hd));
    EXPECT_EQ(pages.at(3)->pageRect(), QRectF(0, Hd, W, Hd));
    EXPECT_EQ(d->pageIndexInRect(QRectF(0, Hd, W, Hd)), 3);
    EXPECT_EQ(d->page(6), nullptr);
    EXPECT_EQ(d->printSize(), QSizeF(3 * W, 2 * Hd));
    // Each horizontal page holds one column, widened or narrowed to the page.
    for (size_t i = 0; i < 3; ++i) {
        const auto &item = pages.at(i)->pageItems().front();
        ASSERT_EQ(item->dispItems().size(), 1);
        EXPECT_DOUBLE_EQ(item->drawRect().width(), W);
    }
    KTCMContactListPrintView view(d);
    int first = 0, count = 0;
    EXPECT_TRUE(view.knowsPageRange(&first, &count));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(view.rectForPage(4), QRectF(0, Hd, W, Hd));
    EXPECT_EQ(view.rectForPage(0), QRectF());
    EXPECT_EQ(view.rectForPage(7), QRectF());
}

// The rows of a multi-page list stretch so that the first page ends flush
// with the draw rectangle; the running number and the row shading go on
// across the break.
TEST(ListPrintLayout, RunningNumberAndParityContinueAcrossPages)
{
    ListPrintBook b;
    b.addNumbered(20);
    const double Hd = heightForRows(11);
    auto d = b.document(option(), b.settingWith({u"index"_qs, u"compName"_qs}), QSizeF(300, Hd));
    const auto pages = pagesOf(*d);
    ASSERT_EQ(pages.size(), 2u);
    const KTCMPrintPageItem &first = *pages.at(0)->pageItems().front();
    const KTCMPrintPageItem &second = *pages.at(1)->pageItems().front();
    const qsizetype rows = first.rowRects().size();
    EXPECT_EQ(rows, 11);
    EXPECT_EQ(second.rowRects().size(), 9);
    EXPECT_EQ(first.startIndex(), 0u);
    EXPECT_EQ(second.startIndex(), quint64(rows));
    EXPECT_TRUE(first.isStartOdd());
    EXPECT_EQ(second.isStartOdd(), rows % 2 == 0);
    // The stretched rows still leave the footer band on the page.
    const KTCMPrintPage &page = *pages.at(0);
    EXPECT_LE(first.drawRect().bottom() + page.footerRect().height(), Hd + 1e-6);
    EXPECT_GT(first.metadata().lineHeight, option().lineHeight());
}

TEST(ListPrintLayout, AListThatFitsKeepsTheRowHeight)
{
    ListPrintBook b;
    b.addNumbered(3);
    auto d = b.document(option(), b.settingWith({u"index"_qs, u"compName"_qs}), QSizeF(300, heightForRows(11)));
    const auto pages = pagesOf(*d);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_DOUBLE_EQ(pages.front()->pageItems().front()->metadata().lineHeight, option().lineHeight());
}

TEST(ListPrintLayout, IndexColumnIsMeasuredWithTheNumberAfterTheLast)
{
    ListPrintBook b;
    b.addNumbered(99);
    KTCMPrintOption o;
    o.setPrintColumnTypeValue(0);
    auto narrow = b.document(o, b.settingWith({u"index"_qs, u"checkMark"_qs}), QSizeF(2000, 20000));
    // Widths as measured, before the page widening: one page holds both.
    const double margins = 2 * o.columnMargin();
    const double index = std::max(KTCMPrintText::width(u"番号"_qs, o.font()), KTCMPrintText::width(u"100"_qs, o.font())) + margins;
    const double factor = (2000 - (1 + 2)) / (index + 24.0);
    EXPECT_NEAR(narrow->columnWidths().value(u"index"_qs), index * factor, 1e-6);
    EXPECT_NEAR(narrow->columnWidths().value(u"checkMark"_qs), 24.0 * factor, 1e-6);
}

TEST(ListPrintLayout, OnePageScalingWidensOrFailsBelowTheSmallestFont)
{
    ListPrintBook b;
    b.addNumbered(4);
    KTCMPrintOption o;
    o.setPrintColumnTypeValue(1);
    const auto setting = b.settingWith({u"index"_qs, u"compName"_qs});
    auto wide = b.document(o, setting, QSizeF(2000, 800));
    double sum = 0;
    for (const double w : wide->columnWidths())
        sum += w;
    EXPECT_NEAR(sum, 2000 - (1 + 2), 1e-6) << "the columns fill the page exactly";
    EXPECT_DOUBLE_EQ(wide->page(0)->printOption().fontSize(), 10.0) << "the font is not enlarged";

    // Columns far wider than the page would need a font of 4 points or less.
    KTCMPrintDocument d(&b.book, [] {
        vp::PrintInfo i;
        i.paperSize = QSizeF(2000, 800);
        return i;
    }());
    d.setPrintOption(o);
    d.setPrintSetting(setting);
    d.setTargetGroup(b.allContacts());
    ASSERT_FALSE(d.prepare());
    const qsizetype before = d.pageCount();
    vp::PrintInfo narrow;
    narrow.paperSize = QSizeF(20, 800);
    d.setPrintInfo(narrow);
    const auto error = d.prepare();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->is(QString::fromLatin1(vp::KTErrorDomain), 1000));
    EXPECT_EQ(d.pageCount(), before) << "the previous pages stay";
}

TEST(ListPrintLayout, APageTooShortForARowIsAnError)
{
    ListPrintBook b;
    b.addNumbered(2);
    vp::Error error;
    auto d = b.document(option(), b.settingWith({u"compName"_qs}), QSizeF(300, 60), &error);
    EXPECT_TRUE(error.is(QString::fromLatin1(vp::KTErrorDomain), 1000));
    EXPECT_EQ(d->pageCount(), 0);
}

// Sections by reading: every section is named by its syllabary row; a
// section cut by a page break goes on under the same name, and with the
// column header on the first line only it has no header line there.
TEST(ListPrintLayout, SectionsRepeatTheirNameAfterAPageBreak)
{
    ListPrintBook b;
    for (int i = 0; i < 30; ++i)
        b.add(QStringLiteral("赤井%1").arg(i), QStringLiteral("あかい"));
    for (int i = 0; i < 3; ++i)
        b.add(QStringLiteral("加藤%1").arg(i), QStringLiteral("かとう"));
    KTCMPrintOption o;
    o.setPrintStyleTypeValue(1);
    auto d = b.document(o, b.settingWith({u"index"_qs, u"compName"_qs}), QSizeF(300, 500));
    const auto pages = pagesOf(*d);
    ASSERT_GE(pages.size(), 2u);
    const auto &firstItems = pages.at(0)->pageItems();
    const auto &secondItems = pages.at(1)->pageItems();
    ASSERT_FALSE(firstItems.empty());
    ASSERT_FALSE(secondItems.empty());
    const QString a = firstItems.front()->metadata().sectionName;
    EXPECT_EQ(a, u"あ行"_qs);
    EXPECT_EQ(secondItems.front()->metadata().sectionName, a);
    EXPECT_TRUE(firstItems.front()->metadata().printColumnHeaderLine);
    EXPECT_FALSE(secondItems.front()->metadata().printColumnHeaderLine);
    EXPECT_TRUE(secondItems.front()->columnHeaderRect().isNull());
    // The running number goes on in the continued section, and restarts in the next one.
    EXPECT_EQ(secondItems.front()->startIndex(), quint64(firstItems.front()->rowRects().size()));
    const KTCMPrintPageItem &last = *secondItems.back();
    const QString ka = last.metadata().sectionName;
    EXPECT_EQ(ka, u"か行"_qs);
    EXPECT_EQ(last.startIndex(), 0u);
    EXPECT_TRUE(last.isStartOdd());
}

// A printout sectioned by reading, drawn page by page as a print run draws
// it, keeps no filter forms on the book's contacts: each contact's form
// follows its reading at once afterwards.
TEST(ListPrintLayout, APrintoutKeepsNothingOnItsContacts)
{
    ListPrintBook b;
    QList<ContactXMLItem *> contacts;
    for (int i = 0; i < 40; ++i)
        contacts << b.add(QStringLiteral("赤井%1").arg(i), i % 2 ? QStringLiteral("あかい") : QStringLiteral("かとう"));
    KTCMPrintOption o;
    o.setPrintStyleTypeValue(1);
    auto d = b.document(o, b.settingWith({u"index"_qs, u"compName"_qs, u"constellation"_qs, u"addressLine"_qs}),
                        QSizeF(300, 500));
    ASSERT_GE(d->pageCount(), 2);
    EXPECT_EQ(sectionNames(*d), (QStringList{u"あ行"_qs, u"か行"_qs}));
    KTCMContactListPrintView view(d);
    QImage image(300, 500, QImage::Format_ARGB32);
    for (int page = 1; page <= view.pageCount(); ++page) {
        QPainter painter(&image);
        vp::PageContext context;
        context.page = page;
        EXPECT_TRUE(view.drawPage(painter, context, nullptr));
    }
    for (ContactXMLItem *c : contacts) {
        const QString before = KTCMContactSearchKeys::lastNamePronunciationFilter(c);
        c->setValueForKey(QStringLiteral("さとう"), QStringLiteral("lastNamePronunciation"));
        ASSERT_NE(KTCMContactSearchKeys::lastNamePronunciationFilter(c), before) << c->lastName().toStdString();
    }
}

// Sectioned styles take their sections from the application's filters:
// style 1 the kana rows and Latin groups of the surname reading (voiced
// kana in their plain row, no reading under "その他"), style 2 the
// organization names in the order of their readings, as the list shows them.
TEST(ListPrintLayout, SectionedStylesUseTheFiltersOfTheList)
{
    {
        ListPrintBook b;
        b.add(u"赤井"_qs, u"あかい"_qs);
        b.add(u"後藤"_qs, u"ごとう"_qs);
        b.add(u"千葉"_qs, u"ちば"_qs);
        b.add(u"Brown"_qs, u"brown"_qs);
        b.add(u"某"_qs, QString());
        KTCMPrintOption o;
        o.setPrintStyleTypeValue(1);
        auto d = b.document(o, b.settingWith({u"index"_qs, u"compName"_qs}), QSizeF(600, 800));
        EXPECT_EQ(sectionNames(*d), (QStringList{u"あ行"_qs, u"か行"_qs, u"た行"_qs, u"A"_qs, u"その他"_qs}));
    }
    {
        ListPrintBook b;
        const auto company = [&b](const QString &name, const QString &reading) {
            ContactXMLItem *c = b.add(u"社員"_qs, u"しゃいん"_qs);
            c->setValueForKey(name, u"organizationName"_qs);
            c->setValueForKey(reading, u"organizationNamePronunciation"_qs);
        };
        company(u"三井"_qs, u"みつい"_qs);
        company(u"会津天宝醸造"_qs, u"あいづてんぽうじょうぞう"_qs);
        KTCMPrintOption o;
        o.setPrintStyleTypeValue(2);
        auto d = b.document(o, b.settingWith({u"index"_qs, u"compName"_qs}), QSizeF(600, 800));
        EXPECT_EQ(sectionNames(*d), (QStringList{u"会津天宝醸造"_qs, u"三井"_qs}));
    }
}
