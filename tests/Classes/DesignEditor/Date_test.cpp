// The date item: its text for the clock's day in each format, drawing in both
// directions (read back from PDF), numerals and format switching with undo,
// font, colour, alignment and kerning, and the property-list form.
#include "Classes/DesignEditor/Items/KTDEDate.h"
#include "Classes/Util/KTDateFormatter.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Foundation/UndoManager.h"

#include "TextItemsTestSupport.h"

#include <QTimeZone>

namespace {

// Runs the date item against a fixed clock and, where the day could differ, a fixed time zone.
// createDateString() makes the text from clock, zone, format type and numerals, and drawing copies
// it into the contents, so tests of the contents draw first. A clock override lasts as long as its
// object, but the default time zone is global and has to be reset at the end of a test. The
// numerals and the format type are linked, so the order in which they are set matters.
QDateTime tokyo(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(12, 0), QTimeZone("Asia/Tokyo"));
}

// Holds a document with one date item in it, so that the item's setters can record undo steps.
struct DateFixture : ::testing::Test {
    std::unique_ptr<KTDEDocument> doc = textitems::makeDocument();
    std::shared_ptr<KTDEDate> date = std::make_shared<KTDEDate>();
    void SetUp() override
    {
        doc->insertGraphicAtIndex(date, 0);
        // Drops the insertion from the undo stack; what a test finds there comes from its own
        // changes.
        doc->undoManager()->removeAllActions();
    }
    vp::UndoManager &undo() { return *doc->undoManager(); }
    // Runs one change as an undo step of its own. The group open before it is closed first, or
    // earlier changes would be undone along with it.
    void step(const std::function<void()> &f)
    {
        undo().processEndOfEvent();
        f();
        undo().processEndOfEvent();
    }
};

TEST_F(DateFixture, NewDateDefaults)
{
    EXPECT_FALSE(date->isVertical());
    EXPECT_EQ(date->dateFormatType(), 0);
    EXPECT_FALSE(date->isKanji());
    EXPECT_EQ(date->fontSize(), 12);
    EXPECT_EQ(date->font()->postScriptName(), KTDEFonts::systemFontOfSize(12).postScriptName());
    EXPECT_EQ(date->fontColor(), vp::Color::black());
    EXPECT_EQ(date->alignment(), 0);
    EXPECT_EQ(date->textAlignment(), 0);
    EXPECT_EQ(date->kerning(), 0);
    EXPECT_FALSE(date->capabilities().canSetFillColor);
    EXPECT_FALSE(date->style().drawsStroke());
    // The item takes no fill colour: the setter may be called, but red must not arrive. A missing
    // fill is compared as a default colour so that the check also works without one.
    date->style().setFillColor(KTDEMakeColor(vp::Color::fromRGB(1, 0, 0)));
    EXPECT_NE(date->style().fillColor() ? *date->style().fillColor() : vp::Color(), vp::Color::fromRGB(1, 0, 0));
}

TEST_F(DateFixture, TextOfEachFormatForTheClocksDay)
{
    // Noon in Tokyo is 03:00 UTC on the same date, so the expected day also holds where the
    // program runs in UTC.
    vp::Clock::Override clock(tokyo(2018, 3, 5));
    struct Case {
        qint64 type;
        bool kanji;
        QString expected;
    } cases[] = {
        {5, false, QStringLiteral("2018.03.05")},
        {4, false, QStringLiteral("2018.3.5")},
        {6, false, QStringLiteral("2018/3/5")},
        {1, false, QStringLiteral("平成30年3月5日")},
        {3, true, QStringLiteral("二〇一八年三月五日")},
        {999, false, QString()},
    };
    for (const Case &c : cases) {
        date->setDateFormatType(c.type);
        // Called only on a real change, because switching to kanji can choose another format type:
        // 7 becomes 6 in KanjiSwitchPicksTheKanjiFormOfTheType.
        if (date->isKanji() != c.kanji)
            date->setIsKanji(c.kanji);
        EXPECT_EQ(date->createDateString(), c.expected) << c.type;
    }
}

// The item keeps the text it made while the day, the zone, the format and
// the numerals stay: asked again and again through a run of clock times, it
// answers what a formatter made afresh for each time answers.
TEST_F(DateFixture, KeptTextIsTheTextOfEachMoment)
{
    auto at = [](int y, int m, int d, int h, int min, int sec, const char *zone) {
        return QDateTime(QDate(y, m, d), QTime(h, min, sec), QTimeZone(zone));
    };
    struct Moment {
        QDateTime time;
        const char *zone; // the program's zone
    };
    // The order matters, since each moment meets the text kept from the one before. Some
    // neighbours share the day and must give the same text; others change only the zone, or cross
    // the end of a year or an era.
    const Moment moments[] = {
        {at(2024, 12, 31, 9, 0, 0, "Asia/Tokyo"), "Asia/Tokyo"},
        {at(2024, 12, 31, 23, 59, 59, "Asia/Tokyo"), "Asia/Tokyo"}, // the same day
        {at(2025, 1, 1, 0, 0, 0, "Asia/Tokyo"), "Asia/Tokyo"},     // year end
        {at(2025, 1, 1, 0, 0, 0, "Asia/Tokyo"), "UTC"},            // still the old year there
        {at(2025, 1, 1, 9, 0, 0, "Asia/Tokyo"), "UTC"},
        {at(2019, 4, 29, 12, 0, 0, "Asia/Tokyo"), "Asia/Tokyo"},
        {at(2019, 4, 30, 23, 59, 59, "Asia/Tokyo"), "Asia/Tokyo"}, // the last day of an era
        {at(2019, 5, 1, 0, 0, 0, "Asia/Tokyo"), "Asia/Tokyo"},     // the first of the next
        {at(2019, 5, 1, 0, 0, 0, "Asia/Tokyo"), "UTC"},
        {at(2019, 5, 1, 8, 59, 59, "UTC"), "UTC"},
        // One day of the zone on both sides of the era's first instant,
        // whether that instant is midnight in Tokyo or in London.
        {at(2019, 4, 30, 14, 0, 0, "UTC"), "UTC"},
        {at(2019, 4, 30, 16, 0, 0, "UTC"), "UTC"},
        {at(2019, 4, 30, 23, 0, 0, "UTC"), "Asia/Tokyo"},
        {at(2019, 5, 1, 1, 0, 0, "UTC"), "Asia/Tokyo"},
        {at(2019, 5, 2, 12, 0, 0, "Asia/Tokyo"), "Asia/Tokyo"},
        {at(2019, 5, 3, 12, 0, 0, "Asia/Tokyo"), "Asia/Tokyo"},
        {at(1989, 1, 7, 23, 59, 59, "Asia/Tokyo"), "Asia/Tokyo"},  // Showa's last day
        {at(1989, 1, 8, 0, 0, 1, "Asia/Tokyo"), "Asia/Tokyo"},     // Heisei's first
        {at(2019, 1, 1, 0, 0, 0, "Asia/Tokyo"), "Asia/Tokyo"},     // a first year written 元
        {at(2020, 2, 29, 12, 0, 0, "Asia/Tokyo"), "Asia/Tokyo"},
    };
    // Includes 999, which has no format, so that an empty text is kept and renewed correctly as
    // well.
    const qint64 types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 101, 102, 999};
    // The moments follow one another for each format, so that the text kept
    // from one moment meets the next.
    for (bool vertical : {false, true}) {
        // The expected text is the same in both directions. The full-width slash of a vertical
        // date appears in the contents after drawing, not in createDateString().
        date->setVertical(vertical);
        for (bool kanji : {false, true}) {
            // The numerals are set before the type, because switching them can change the type;
            // the other way round the loop might test a type it didn't choose.
            if (date->isKanji() != kanji)
                date->setIsKanji(kanji);
            for (qint64 type : types) {
                date->setDateFormatType(type);
                for (const Moment &m : moments) {
                    // The same instant can be another day in another zone: midnight of 1 January
                    // 2025 in Tokyo is 15:00 on 31 December 2024 in UTC.
                    vp::TimeZone::setDefault(vp::TimeZone::named(QString::fromLatin1(m.zone)));
                    vp::Clock::Override clock(m.time);
                    // The formatter is built anew for each moment and so can't hold an old text.
                    // It takes the type from the item, so both sides work with the same one.
                    const QString fresh = KTDateFormatter(vp::Clock::now().toLocalTime(), date->dateFormatType())
                                              .formattedDateWithIsKanji(kanji);
                    // Twice: made, then kept.
                    for (int ask = 0; ask < 2; ++ask)
                        EXPECT_EQ(date->createDateString(), fresh)
                            << m.time.toString(Qt::ISODate).toStdString() << " in " << m.zone << " type " << type
                            << (kanji ? " kanji" : "");
                }
            }
        }
    }
    // Puts the default zone back, or the tests that follow in this process would run in the last
    // one used here.
    vp::TimeZone::resetDefault();
}

TEST_F(DateFixture, DrawsTheDayInBothDirections)
{
    vp::Clock::Override clock(tokyo(2018, 3, 15));
    date->setBounds(QRectF(20, 20, 200, 40));
    date->setDateFormatType(6);
    auto words = textitems::drawToPdfAndRead(QSizeF(300, 300), [&](QPainter &p) { date->drawInView(p, nullptr, false); });
    EXPECT_EQ(textitems::joinedText(words), QStringLiteral("2018/3/15"));
    // Drawing puts the day's text into the contents, where it can be read afterwards.
    EXPECT_EQ(date->contents()->string(), QStringLiteral("2018/3/15"));

    date->setVertical(true);
    // The box is made narrow and tall to suit a column; setting the direction doesn't do that
    // here.
    date->setBounds(QRectF(20, 20, 40, 250));
    words = textitems::drawToPdfAndRead(QSizeF(300, 300), [&](QPainter &p) { date->drawInView(p, nullptr, false); });
    // The slash becomes the full-width one, and the column runs down the page.
    EXPECT_EQ(date->contents()->string(), QStringLiteral("2018／3／15"));
    QString all = textitems::joinedText(words);
    // U+FF0F is the full-width slash. It is looked for in the PDF as well, to show that it was
    // drawn and not only stored.
    EXPECT_TRUE(all.contains(QChar(0xFF0F))) << all.toStdString();
    ASSERT_FALSE(words.isEmpty());
    // The last word may not start above the first. The one unit of slack also lets the check pass
    // if the whole column is read as a single word.
    EXPECT_GT(words.last().box.top(), words.first().box.top() - 1);
    // The allowed area is the item's box with 2 units added on each side: from 18 to 62 across and
    // from 18 to 272 down.
    for (const auto &w : words)
        EXPECT_TRUE(QRectF(18, 18, 44, 254).contains(w.box)) << w.text.toStdString();
}

TEST_F(DateFixture, AnUnknownTypeDrawsNothingAndKeepsTheText)
{
    date->setContents(QStringLiteral("前のまま"));
    // There is no format 57, so there is no text to put in, and the draw leaves the contents alone
    // where it would otherwise replace them.
    date->setDateFormatType(57);
    QImage img(100, 100, QImage::Format_ARGB32);
    QPainter p(&img);
    date->drawInView(p, nullptr, false);
    EXPECT_EQ(date->contents()->string(), QStringLiteral("前のまま"));
}

TEST_F(DateFixture, KanjiSwitchPicksTheKanjiFormOfTheType)
{
    step([&] { date->setDateFormatType(7); });
    step([&] { date->setIsKanji(true); });
    // Type 7 has moved to 6 together with the switch to kanji numerals, and both belong to one
    // undo step, named after the numerals.
    EXPECT_EQ(date->dateFormatType(), 6);
    EXPECT_EQ(undo().undoActionName(), vp::localizedString(QStringLiteral("Set Numeric Notation"), QStringLiteral("UndoStrings")));
    step([&] { date->setIsKanji(false); });
    // Switching back does not restore type 7. Only undo does that: the first undo takes back the
    // switch to ordinary numerals, the second the switch to kanji with its change of type.
    EXPECT_EQ(date->dateFormatType(), 6);
    undo().undo();
    undo().undo();
    EXPECT_FALSE(date->isKanji());
    EXPECT_EQ(date->dateFormatType(), 7);
}

TEST_F(DateFixture, AttributeSettersAreUndoableWithTheirNames)
{
    auto name = [](const char *k) { return vp::localizedString(QString::fromLatin1(k), QStringLiteral("UndoStrings")); };
    // Needs the IPAGothic font to be installed. The setter takes the display name, while the check
    // further down compares the PostScript name.
    const vp::Font gothic = *vp::Font::withName(QStringLiteral("IPAGothic"), 12);
    // Each case has the name of the undo action, the change, and a test for whether the change is
    // in force. That test must be false for a new item, since it is also run after the undo.
    struct Case {
        const char *action;
        std::function<void(KTDEDate &)> change;
        std::function<bool(const KTDEDate &)> changed;
    } cases[] = {
        {"Set Font", [&](KTDEDate &d) { d.setFontName(gothic.displayName()); },
         [](const KTDEDate &d) { return d.font()->postScriptName() == QStringLiteral("IPAGothic"); }},
        {"Set Size", [](KTDEDate &d) { d.setFontSize(30); }, [](const KTDEDate &d) { return d.fontSize() == 30; }},
        {"Set Font Color", [](KTDEDate &d) { d.setFontColor(vp::Color::fromRGB(1, 0, 0)); },
         [](const KTDEDate &d) { return d.fontColor() == vp::Color::fromRGB(1, 0, 0); }},
        {"Set Align", [](KTDEDate &d) { d.setAlignment(1); }, [](const KTDEDate &d) { return d.textAlignment() == 2; }},
        {"Set Kerning", [](KTDEDate &d) { d.setKerning(2.5); }, [](const KTDEDate &d) { return d.kerning() == 2.5; }},
        {"Set Direction", [](KTDEDate &d) { d.setVertical(true); }, [](const KTDEDate &d) { return d.isVertical(); }},
        {"Set Date Format", [](KTDEDate &d) { d.setDateFormatType(9); },
         [](const KTDEDate &d) { return d.dateFormatType() == 9; }},
    };
    // Change, undo, redo and a last undo: the last one puts the item back to its defaults, so that
    // no case depends on the one before.
    for (const Case &c : cases) {
        step([&] { c.change(*date); });
        EXPECT_TRUE(c.changed(*date)) << c.action;
        EXPECT_EQ(undo().undoActionName(), name(c.action)) << c.action;
        undo().undo();
        EXPECT_FALSE(c.changed(*date)) << c.action;
        undo().redo();
        EXPECT_TRUE(c.changed(*date)) << c.action;
        undo().undo();
    }
    // Every character keeps the first one's attributes.
    date->setContents(QStringLiteral("abc"));
    date->setKerning(1);
    // Looks at the last of the three characters, as a setter that reached only the first would
    // otherwise go unnoticed.
    EXPECT_EQ(date->contents()->attributesAt(2).kern, 1.0);
}

TEST_F(DateFixture, AlignmentIndexesAndPlatformValues)
{
    // Two numberings meet here. alignment() is an index and textAlignment() the platform's value,
    // and they agree only in part: index 1 is value 2, index 2 is value 1, index 3 is value 3, and
    // index 0 is natural, value 4.
    date->setTextAlignment(4); // natural
    EXPECT_EQ(date->alignment(), 0);
    date->setAlignment(2);
    EXPECT_EQ(date->textAlignment(), 1);
    date->setAlignment(3);
    EXPECT_EQ(date->textAlignment(), 3);
    // An index outside the list, such as 7, falls back to natural.
    date->setAlignment(7);
    EXPECT_EQ(date->textAlignment(), 4);
}

TEST_F(DateFixture, PropertyListRoundTripAndStoredTypeWins)
{
    date->setBounds(QRectF(1, 2, 150, 20));
    date->setFontSize(18);
    date->setVertical(true);
    QVariantMap p = date->propertyListRepresentation();
    // Yes and no are stored as the words YES and NO, not as booleans.
    EXPECT_EQ(p.value(QStringLiteral("IsVertical")).toString(), QStringLiteral("YES"));
    EXPECT_EQ(p.value(QStringLiteral("IsKanji")).toString(), QStringLiteral("NO"));
    // Kanji numerals and type 9 are stored side by side. Loading must keep the 9 and not let the
    // numerals choose a type, as the setter may do on a live item.
    p.insert(QStringLiteral("IsKanji"), QStringLiteral("YES"));
    p.insert(QStringLiteral("DateFormatType"), 9);
    vp::Error e;
    auto back = std::dynamic_pointer_cast<KTDEDate>(KTDEObjectPlist::itemFromPropertyList(p, &e));
    ASSERT_TRUE(back) << e.localizedDescription().toStdString();
    EXPECT_TRUE(back->isKanji());
    EXPECT_EQ(back->dateFormatType(), 9);
    EXPECT_TRUE(back->isVertical());
    EXPECT_EQ(back->fontSize(), 18);

    // One value at a time is spoiled in a list that otherwise loads: a word for a number, a type
    // that doesn't exist, bytes that aren't stored text, and a number that is neither yes nor no.
    // Loading is stricter here than the setter, which takes an unknown type and just gives an
    // empty text.
    for (auto [key, value] : {std::pair{"DateFormatType", QVariant(QStringLiteral("x"))},
                              std::pair{"DateFormatType", QVariant(12345)},
                              std::pair{"Date", QVariant(QByteArray("broken"))},
                              std::pair{"IsKanji", QVariant(3)}}) {
        QVariantMap bad = p;
        bad.insert(QString::fromLatin1(key), value);
        EXPECT_FALSE(KTDEObjectPlist::itemFromPropertyList(bad, &e)) << key;
    }
}

TEST_F(DateFixture, NaturalSizeOfAVerticalDateIsTheHorizontalMeasure)
{
    vp::Clock::Override clock(tokyo(2018, 3, 15));
    date->setBounds(QRectF(10, 10, 30, 200));
    date->setVertical(true);
    QImage img(300, 300, QImage::Format_ARGB32);
    QPainter p(&img);
    // The draw fills the contents with the day's text, which makeNaturalSize() then measures.
    date->drawInView(p, nullptr, false);
    p.end();
    date->makeNaturalSize();
    // The text is measured as a horizontal line even for a vertical date, so the tall box of 30 by
    // 200 becomes wider than high. Its top left corner stays where it was.
    EXPECT_GT(date->bounds().width(), date->bounds().height());
    EXPECT_EQ(date->bounds().topLeft(), QPointF(10, 10));
}

TEST_F(DateFixture, CreationPicksTheDirectionFromTheBox)
{
    // A square is the border case: 30 is not more than 30, so the date becomes vertical.
    date->setBounds(QRectF(0, 0, 30, 30));
    undo().processEndOfEvent();
    // Clears the step from setBounds(), so that the last check speaks only of the creation call.
    // The direction picked there is not an undo step of its own.
    undo().removeAllActions();
    date->editing().didCreateItemWithEvent(KTDEEvent(), nullptr);
    EXPECT_TRUE(date->isVertical()); // width <= height
    EXPECT_FALSE(undo().canUndo());
}

// Through the hours of the last era change, the item names the era of the day
// it shows in the program's zone, not the era of Tokyo's day.
TEST_F(DateFixture, EraOfTheShownDayAroundTheEraChange)
{
    // The day alone tells the month: below 10 it is in May 2019, otherwise in April. So utc(30,
    // 15) is 30 April and utc(1, 0) is 1 May.
    auto utc = [](int d, int h, int mi = 0) {
        return QDateTime(QDate(2019, d < 10 ? 5 : 4, d), QTime(h, mi), QTimeZone::utc());
    };
    // In Tokyo the new era starts at 15:00 UTC on 30 April. At that moment UTC still shows 30
    // April and with it the old era. Los Angeles is seven hours behind UTC then, so 06:59 UTC on 1
    // May is 23:59 on 30 April there, and one minute later both day and era change.
    struct Case {
        const char *zone;
        QDateTime moment;
        qint64 type;
        bool kanji;
        const char *expected;
    } cases[] = {
        {"UTC", utc(29, 15), 1, false, "平成31年4月29日"},
        {"UTC", utc(30, 14, 59), 1, false, "平成31年4月30日"},
        {"UTC", utc(30, 15), 1, false, "平成31年4月30日"},
        {"UTC", utc(30, 23, 59), 0, false, "平成31年4月30日 火曜日"},
        {"UTC", utc(1, 0), 0, true, "令和元年五月一日 水曜日"},
        {"Asia/Tokyo", utc(30, 14, 59), 1, false, "平成31年4月30日"},
        {"Asia/Tokyo", utc(30, 15), 1, true, "令和元年五月一日"},
        {"America/Los_Angeles", utc(1, 6, 59), 1, false, "平成31年4月30日"},
        {"America/Los_Angeles", utc(1, 7), 1, false, "令和元年5月1日"},
        {"UTC", utc(30, 15), 3, false, "2019年4月30日"},
    };
    for (const Case &c : cases) {
        // The zone decides on which day the clock's moment falls, so both are set before the text
        // is made.
        vp::TimeZone::setDefault(vp::TimeZone::named(QString::fromLatin1(c.zone)));
        vp::Clock::Override clock(c.moment);
        date->setDateFormatType(c.type);
        if (date->isKanji() != c.kanji)
            date->setIsKanji(c.kanji);
        EXPECT_EQ(date->createDateString().toStdString(), c.expected)
            << c.zone << " " << c.moment.toString(Qt::ISODate).toStdString();
    }
    // The zone is global and was changed in every round, so it is put back for the tests that
    // follow.
    vp::TimeZone::resetDefault();
}

} // namespace
