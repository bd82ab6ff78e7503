// Cell texts of the printed list and the wrap of appendix notes.
#include "ListPrintTestSupport.h"

#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/ContactManager/ListPrint/KTCMPrintPage.h"
#include "Classes/ContactManager/ListPrint/KTCMPrintText.h"
#include "Classes/ContactManager/ListPrint/KTCMPrintValueFetcher.h"
#include "ContactXML.h"

#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

namespace {

// Ties one fetcher to a test book, so each test asks for a cell by identifier. The fetcher is
// handed the addresses of this object's own option and setting, so a copied or moved Fetch would
// still refer to the first one's members. The book must outlive it.
struct Fetch {
    explicit Fetch(ListPrintBook &b, quint64 lines = 1) : setting(&b.book)
    {
        option.setNumOfPrintLines(lines);
        fetcher.setDocument(&b.book);
        fetcher.setPrintOption(&option);
        fetcher.setPrintSetting(&setting);
        // The year comes from the book, not the clock, so year-relative identifiers resolve
        // against the same value the greeting test computes from.
        fetcher.setNowYear(b.book.root()->valueForKey(u"nowYear"_qs).toInt());
    }
    QStringList operator()(const QString &id, ContactXMLItem *c, quint64 k = 0, quint64 j = 0) const
    {
        return fetcher.fetchDrawString(id, c, k, j).lines;
    }
    // Declared before the fetcher that is given their addresses: members are destroyed in reverse
    // order, so the fetcher goes first.
    KTCMPrintOption option;
    KTCMContactListPrintSetting setting;
    KTCMPrintValueFetcher fetcher;
};

} // namespace

TEST(ListPrintValues, PlainKinds)
{
    ListPrintBook b;
    ContactXMLItem *c = b.add(u"山田"_qs, u"やまだ"_qs);
    Fetch fetch(b, 2);
    fetch.fetcher.setStartIndex(40);
    // The printed number counts from one across the start index: 40 + row 2 + 1 = 43.
    EXPECT_EQ(fetch(u"index"_qs, c, 2), QStringList{u"43"_qs});
    c->setValueForKey(3, u"printStatus"_qs);
    EXPECT_EQ(fetch(u"printStatus"_qs, c), QStringList{u"印刷済"_qs});
    c->setValueForKey(0, u"printStatus"_qs);
    // A known item without a text gives one blank line, not an empty list; an empty list is what
    // an identifier that is no print item gives.
    EXPECT_EQ(fetch(u"printStatus"_qs, c), QStringList{QString()});
    c->setValueForKey(true, u"checkMark"_qs);
    // Calls the fetcher directly because the shorthand operator returns the lines and drops the
    // alignment.
    EXPECT_EQ(fetch.fetcher.fetchDrawString(u"checkMark"_qs, c, 0, 0).alignment, Qt::AlignHCenter);
    EXPECT_EQ(fetch(u"compName"_qs, c), QStringList{u"山田 太郎"_qs});
}

// Phone slots 1 and 3 with two lines a row: slot 2 is empty and slot 3 lies
// beyond the lines, so only the first number prints; with the label switch
// on it carries its label.
TEST(ListPrintValues, SlotsUpToTheLinesOfARow)
{
    ListPrintBook b;
    ContactXMLItem *c = b.add(u"山田"_qs, u"やまだ"_qs);
    // With the home as print target, phoneItems is expected to give the same number as
    // homePhoneItems below.
    c->setValueForKey(u"自宅"_qs, u"defaultPrintTargetLocation"_qs);
    vp::ManagedObject *phones = c->toOne(u"homePhoneItems"_qs);
    ASSERT_TRUE(phones);
    phones->setValueForKey(u"03-1111-2222"_qs, u"id1"_qs);
    phones->setValueForKey(u"携帯"_qs, u"phoneDevice1"_qs);
    phones->setValueForKey(u"090-3333-4444"_qs, u"id3"_qs);
    Fetch fetch(b, 2);
    // Switched after construction: the fetcher reads the setting at each fetch, so it need not be
    // set again.
    fetch.setting.setIsPrintContactCategory(false);
    EXPECT_EQ(fetch(u"homePhoneItems"_qs, c), QStringList{u"03-1111-2222"_qs});
    EXPECT_EQ(fetch(u"phoneItems"_qs, c), QStringList{u"03-1111-2222"_qs});
    fetch.setting.setIsPrintContactCategory(true);
    EXPECT_EQ(fetch(u"homePhoneItems"_qs, c), QStringList{u"03-1111-2222 (携帯)"_qs});
}

// The constellation and the Chinese zodiac come from the birth date by their
// own rules; identifiers that are no print item read nothing of the contact.
TEST(ListPrintValues, OnlyPrintItemsReadTheContact)
{
    ListPrintBook b;
    ContactXMLItem *c = b.add(u"山田"_qs, u"やまだ"_qs);
    c->setDateOfBirth(QDateTime(QDate(1990, 4, 1), QTime(12, 0)));
    c->setValueForKey(u"secret"_qs, u"memoLine1"_qs);
    Fetch fetch(b);
    // The expected text comes from the contact's own reading, so two empty results would match;
    // the check that follows rules that out.
    EXPECT_EQ(fetch(u"constellation"_qs, c), QStringList{c->birthReadings().constellation()});
    EXPECT_FALSE(c->birthReadings().constellation().isEmpty());
    EXPECT_EQ(fetch(u"eto"_qs, c), QStringList{c->birthReadings().eto()});
    EXPECT_FALSE(c->birthReadings().eto().isEmpty());
    EXPECT_EQ(fetch(u"dateOfBirth"_qs, c), QStringList{u"1990/04/01"_qs});
    EXPECT_EQ(fetch(u"memoLine1"_qs, c), QStringList{u"secret"_qs});
    for (const QString &notAnItem : {u"uniqueID"_qs, u"passwordString"_qs, u"imageRegisterData"_qs, u"compNameX"_qs,
                                     u"appendixInf9"_qs})
        EXPECT_TRUE(fetch(notAnItem, c).isEmpty()) << notAnItem.toStdString();
}

TEST(ListPrintValues, AppendixNotesSplitAtLineBreaksUpToTheLines)
{
    ListPrintBook b;
    ContactXMLItem *c = b.add(u"山田"_qs, u"やまだ"_qs);
    // Five lines against a limit of three: 四 and 五 are dropped here, not joined to the last line.
    c->setValueForKey(u"一\n二\n三\n四\n五"_qs, u"appendixInf2"_qs);
    Fetch fetch(b, 3);
    EXPECT_EQ(fetch(u"appendixInf2"_qs, c), (QStringList{u"一"_qs, u"二"_qs, u"三"_qs}));
}

TEST(ListPrintValues, GreetingMarksOfTheYearAndCategory)
{
    ListPrintBook b;
    ContactXMLItem *c = b.add(u"山田"_qs, u"やまだ"_qs);
    const int now = b.book.root()->valueForKey(u"nowYear"_qs).toInt();
    KTCMHistoryDataManager::createHistoryGreetingItemOn(
        c, 3, now + 1, KTCMHistoryDataManager::greetingCategories(b.book.managedObjectContext()), now);
    // Stays null when no entry fits both the year and the category; the assertion after the loop
    // then ends the test before it is used.
    vp::ManagedObject *next = nullptr;
    for (vp::ManagedObject *e : c->toMany(u"historyGreetingItems"_qs)) {
        const vp::ManagedObject *category = e->toOne(u"historyGreetingCategory"_qs);
        if (e->valueForKey(u"year"_qs).toInt() == now + 1 && category &&
            category->valueForKey(u"name"_qs).toString() == u"年賀状"_qs)
            next = e;
    }
    ASSERT_TRUE(next);
    next->setValueForKey(1, u"sent"_qs);
    next->setValueForKey(u"礼状"_qs, u"memoRecieved"_qs);
    Fetch fetch(b);
    // The signed suffix is an offset from the book's year, so +01 finds the entry marked above.
    // +00 is a valid item with nothing sent, hence one blank line, while -05 gives no lines at
    // all.
    EXPECT_EQ(fetch(u"greetingSentCardNY+01"_qs, c), QStringList{u"送"_qs});
    EXPECT_EQ(fetch(u"greetingReceivedCardNYMemo+01"_qs, c), QStringList{u"礼状"_qs});
    EXPECT_EQ(fetch(u"greetingSentCardNY+00"_qs, c), QStringList{QString()});
    EXPECT_TRUE(fetch(u"greetingSentCardNY-05"_qs, c).isEmpty());
}

// Appendix notes wrap at the column's width, never inside a character made
// of two UTF-16 units or a base and its combining mark.
TEST(ListPrintValues, AppendixWrapKeepsCharactersWhole)
{
    // Fonts and their metrics need the Qt application, so this comes before the first QFont.
    listPrintApp();
    QFont font = KTCMPrintOption().font();
    // 𠮷 and 𩸽 are surrogate pairs, か with U+3099 is a base and its mark, and the flag is two pairs
    // that form a single grapheme.
    const QString text = u"𠮷野家で𩸽を食べたか\u3099"_qs + u"🇯🇵終わり"_qs;
    const double width = KTCMPrintText::width(u"𠮷野"_qs, font) + 0.5;
    // The text has 14 graphemes, so even one a line stays under the limit of 20. At the limit the
    // last line would take the rest and could exceed the width checked below.
    const QStringList lines = KTCMPrintPageItem::wrapAppendixTexts({text}, width, font, 20);
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), text);
    for (const QString &line : lines) {
        // Must stop the test, since front() and back() are undefined on an empty string.
        ASSERT_FALSE(line.isEmpty());
        EXPECT_FALSE(line.front().isLowSurrogate()) << line.toStdString();
        EXPECT_FALSE(line.back().isHighSurrogate()) << line.toStdString();
        EXPECT_NE(line.front(), QChar(0x3099));
        QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, line);
        qsizetype graphemes = 0;
        // Each call returns the next boundary and -1 past the end: two characters of one unit each
        // give 1, 2, -1 and count as two.
        while (f.toNextBoundary() > 0)
            ++graphemes;
        // A single grapheme wider than the column is allowed, as it cannot be split further.
        EXPECT_TRUE(KTCMPrintText::width(line, font) <= width || graphemes == 1) << line.toStdString();
    }
}

TEST(ListPrintValues, AppendixWrapCases)
{
    listPrintApp();
    const QFont font = KTCMPrintOption().font();
    // Room for two characters; the extra 0.1 absorbs rounding but is too little for a third.
    const double two = KTCMPrintText::width(u"あい"_qs, font) + 0.1;
    struct Case {
        QStringList texts;
        quint64 lines;
        QStringList want;
    };
    const Case cases[] = {
        {{u"あいうえお"_qs}, 1, {u"あいうえお"_qs}},                       // one line takes it all
        {{u"あいうえお"_qs}, 2, {u"あい"_qs, u"うえお"_qs}},               // the last line takes the rest
        {{u"あいうえお"_qs}, 5, {u"あい"_qs, u"うえ"_qs, u"お"_qs}},
        {{QString(), u"あいう"_qs}, 5, {QString(), u"あい"_qs, u"う"_qs}}, // an empty text is an empty line
        {{u"あいう"_qs, u"かき"_qs, u"さ"_qs}, 2, {u"あい"_qs, u"う"_qs}},  // later texts are dropped
    };
    for (const Case &c : cases)
        EXPECT_EQ(KTCMPrintPageItem::wrapAppendixTexts(c.texts, two, font, c.lines), c.want)
            << c.texts.join(u'|').toStdString() << " in " << c.lines;
}
