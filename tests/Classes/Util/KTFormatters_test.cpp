// Field formatters, the value transformer, comparisons and text helpers.
#include "Classes/Util/KTBeep.h"
#include "Classes/Util/KTCMAttributedStringTransformer.h"
#include "Classes/Util/KTCMPostCodeFormatter.h"
#include "Classes/Util/KTCMRequiredNumberFormatter.h"
#include "Classes/Util/KTCMShowOriginalValueFormatter.h"
#include "Classes/Util/KTCMStringFormatter.h"
#include "Classes/Util/KTCompareAdditions.h"
#include "Classes/Util/KTStringAdditions.h"
#include "Classes/Util/RuleViewStringLengthFormatter.h"

#include <QApplication>
#include <QColor>
#include <QLineEdit>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Runs each helper through its public calls and checks the text or number that comes back. The
// fixture swaps the beep handler for a counter, so its tests can also tell a silent change from
// one that beeps. Some formatters remember the last value they beeped for or the last text they
// showed, so the order of calls inside a test matters and a repeated call is often the point of
// the check. Tests without the fixture do not count beeps; the one with a real line edit installs
// a silent handler and removes it itself.
class Beeps : public ::testing::Test {
protected:
    void SetUp() override
    {
        count = 0;
        KTSetBeepHandler([this] { ++count; });
    }
    // The lambda holds a pointer to this fixture, which gtest destroys after each test, so the
    // handler has to be removed first.
    void TearDown() override { KTSetBeepHandler({}); }
    int count = 0;
};

} // namespace

TEST_F(Beeps, PostCodeKeepsAsciiDigitsAndHyphens)
{
    KTCMPostCodeFormatter f(8);
    // Full-width digits are dropped, not converted, and neither the long vowel mark nor the
    // full-width hyphen counts as a hyphen. The first row has exactly eight characters left once
    // the postal mark is gone, which just fits the limit, so no row is cut and none beeps.
    struct Case {
        const char *in;
        const char *shown;
    } cases[] = {
        {"〒123-4567", "123-4567"},
        {"123ー4567", "1234567"},
        {"１２３", ""},
        {"123－4567", "1234567"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(f.stringForObjectValue(QString::fromUtf8(c.in)), QString::fromUtf8(c.shown)) << c.in;
    EXPECT_EQ(count, 0);

    f.setAllowHyphen(false);
    EXPECT_EQ(f.stringForObjectValue(QStringLiteral("123-4567")), QStringLiteral("1234567"));
    // What is stored keeps hyphens whatever the flag says.
    EXPECT_EQ(f.formattedStringForObject(QStringLiteral("〒123-4567")), QStringLiteral("123-4567"));
    // Nine characters, hyphen included, against a limit of 8: the last digit goes, and storing
    // does it without a beep.
    EXPECT_EQ(f.formattedStringForObject(QStringLiteral("123-45678")), QStringLiteral("123-4567"));
    EXPECT_EQ(count, 0);
}

TEST_F(Beeps, PostCodeDefaultsAndLayoutLoading)
{
    KTCMPostCodeFormatter f;
    EXPECT_EQ(f.maxLength(), 13);
    EXPECT_FALSE(f.allowHyphen());
    // Loading from a layout turns hyphens on for a formatter built without a length. One built
    // with a length allows them from the start.
    f.awakeFromNib();
    EXPECT_TRUE(f.allowHyphen());
    EXPECT_TRUE(KTCMPostCodeFormatter(7).allowHyphen());
}

TEST_F(Beeps, OverLongPostCodeBeepsOncePerValue)
{
    KTCMPostCodeFormatter f(7);
    const QString value = QStringLiteral("123-45678");
    // The hyphen takes one of the seven places, so only six digits remain.
    EXPECT_EQ(f.stringForObjectValue(value), QStringLiteral("123-456"));
    EXPECT_EQ(f.stringForObjectValue(value), QStringLiteral("123-456"));
    // The second call cut the same value again but stayed silent, because the formatter remembers
    // what it has already beeped for.
    EXPECT_EQ(count, 1);
    // A new committed text empties the memory, so the next cut beeps again.
    QVariant v;
    EXPECT_TRUE(f.getObjectValue(&v, QStringLiteral("999"), nullptr));
    EXPECT_EQ(v.toString(), QStringLiteral("999"));
    f.stringForObjectValue(value);
    EXPECT_EQ(count, 2);
}

// The limit counts what a reader sees, so a surrogate pair is never split: counting units would
// have stopped at "ab😀c". The literal with the combining mark is written in two pieces because a
// hex escape would otherwise swallow the letters b to e after it.
TEST_F(Beeps, StringFormatterCountsVisibleCharacters)
{
    KTCMStringFormatter f(5);
    const QString text = QStringLiteral("ab😀cde"); // six characters, seven UTF-16 units
    EXPECT_EQ(f.stringForObjectValue(text), QStringLiteral("ab😀cd"));
    EXPECT_EQ(f.stringForObjectValue(text), QStringLiteral("ab😀cd"));
    EXPECT_EQ(count, 1);
    // A letter with a combining mark counts as one.
    EXPECT_EQ(f.stringForObjectValue(QString::fromUtf8("e\xCC\x81" "bcde")), QString::fromUtf8("e\xCC\x81" "bcde"));
    // A plain number is not text for this formatter and gives an empty string.
    EXPECT_EQ(f.stringForObjectValue(42), QString());
    EXPECT_EQ(f.stringForObjectValue(QVariant::fromValue(KTAttributedText(QStringLiteral("abcdefg")))),
              QStringLiteral("abcde"));

    KTCMStringFormatter unlimited;
    // A limit of -1 means no limit.
    EXPECT_EQ(unlimited.maxLength(), -1);
    const QString longText(500, QLatin1Char('x'));
    EXPECT_EQ(unlimited.stringForObjectValue(longText), longText);
}

TEST_F(Beeps, StringFormatter2StoresTheCutTextWithoutBeeping)
{
    KTCMStringFormatter2 f(3);
    EXPECT_EQ(f.formattedStringForObject(QStringLiteral("東京都港区")), QStringLiteral("東京都"));
    // Here a number is turned into text first and then cut, unlike the display call of the
    // formatter tested above.
    EXPECT_EQ(f.formattedStringForObject(12345), QStringLiteral("123"));
    EXPECT_EQ(count, 0);
}

// The text is thirteen characters of one UTF-16 unit each, so ten units keep just the full-width
// digits. This formatter has no memory of earlier values, so the same text beeps on both calls.
TEST_F(Beeps, RuleFieldCutsUtf16UnitsAndBeepsEveryTime)
{
    RuleViewStringLengthFormatter f(10);
    const QString text = QStringLiteral("０１２３４５６７８９ABC");
    EXPECT_EQ(f.stringForObjectValue(text), text.left(10));
    EXPECT_EQ(f.stringForObjectValue(text), text.left(10));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(f.stringForObjectValue(QString()), QString());
    // A negative limit switches the cut off, and the beep count stays at 2.
    RuleViewStringLengthFormatter negative(-1);
    EXPECT_EQ(negative.stringForObjectValue(text), text);
    EXPECT_EQ(count, 2);
}

TEST_F(Beeps, ShowOriginalValue)
{
    KTCMShowOriginalValueFormatter f;
    f.setOrignalValue(QStringLiteral("住所"));
    // An empty value falls back to the original one.
    EXPECT_EQ(f.stringForObjectValue(QString()), QStringLiteral("住所"));
    EXPECT_EQ(f.stringForObjectValue(QStringLiteral("自宅住所")), QStringLiteral("自宅住所"));

    const KTAttributedText a = f.attributedStringForObjectValue(QStringLiteral("自宅住所"), QTextCharFormat());
    EXPECT_EQ(a.string, QStringLiteral("自宅住所 (住所)"));
    // Index 6 is the first character inside the parentheses: four characters of title, a space and
    // the bracket come before it. The grey marks the appended part only.
    EXPECT_EQ(a.formatAt(6).foreground().color(), QColor(Qt::gray));
    EXPECT_NE(a.formatAt(0).foreground().color(), QColor(Qt::gray));
    // Unchanged title: nothing appended.
    EXPECT_EQ(f.attributedStringForObjectValue(QString(), QTextCharFormat()).string, QStringLiteral("住所"));

    const QString longTitle(25, QChar(0x3042));
    // Titles are cut at 20 characters, and repeating the same title adds no second beep.
    EXPECT_EQ(f.stringForObjectValue(longTitle), longTitle.left(20));
    f.stringForObjectValue(longTitle);
    EXPECT_EQ(count, 1);
}

TEST(KTCMRequiredNumberFormatter, EmptyValueShowsTheLastNumber)
{
    KTCMRequiredNumberFormatter f;
    // Nothing has been shown yet, so there is no number to fall back on.
    EXPECT_EQ(f.stringForObjectValue(QVariant()), QString());
    EXPECT_EQ(f.stringForObjectValue(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(f.stringForObjectValue(QVariant()), QStringLiteral("2.5"));
    // An empty string is treated like an invalid variant; both bring back the last number shown.
    EXPECT_EQ(f.stringForObjectValue(QString()), QStringLiteral("2.5"));
    EXPECT_EQ(f.lastStringValue(), QStringLiteral("2.5"));
    QVariant v;
    EXPECT_TRUE(f.getObjectValue(&v, QStringLiteral("12"), nullptr));
    EXPECT_EQ(v.toDouble(), 12.0);
    EXPECT_FALSE(f.getObjectValue(&v, QStringLiteral("twelve"), nullptr));
}

TEST(KTCMAttributedStringTransformer, RoundTrip)
{
    KTCMAttributedStringTransformer t;
    const QVariant rich = t.transformedValue(QStringLiteral("宛名"));
    // Stops here on a wrong type, since value() would then hand back a default object and make the
    // next checks misleading.
    ASSERT_EQ(rich.userType(), qMetaTypeId<KTAttributedText>());
    EXPECT_TRUE(rich.value<KTAttributedText>().formats.isEmpty());
    EXPECT_EQ(t.reverseTransformedValue(rich).toString(), QStringLiteral("宛名"));
    EXPECT_EQ(t.transformedValue(QString(QLatin1String(""))).value<KTAttributedText>().string, QString());
    EXPECT_TRUE(KTCMAttributedStringTransformer::allowsReverseTransformation());
}

TEST(KTFormatter, AttachedFieldShowsTheFormattedTextAfterEditing)
{
    int argc = 1;
    char arg0[] = "test";
    char *argv[] = {arg0, nullptr};
    static QApplication *app = qApp ? nullptr : new QApplication(argc, argv);
    (void)app;
    KTSetBeepHandler([] {});
    QLineEdit field;
    KTCMPostCodeFormatter::setMaxLengthOnControl(8, &field, true);
    ASSERT_NE(KTFormatter::formatterOf(&field), nullptr);
    field.setText(QStringLiteral("〒100-0001"));
    // setText() does not emit editingFinished, so the signal is raised by hand to make the
    // attached formatter rewrite the field.
    emit field.editingFinished();
    EXPECT_EQ(field.text(), QStringLiteral("100-0001"));
    KTSetBeepHandler({});
}

TEST(KTCompare, CheckBoxStatesSortOffMixedOn)
{
    // 1 is on, -1 is mixed and 0 is off. Plain numeric order would put mixed first, so the
    // comparison has to rank it between the other two.
    QList<qint64> states{1, -1, 0};
    // std::sort wants a strict less-than, so the three-way result is tested against zero.
    std::sort(states.begin(), states.end(), [](qint64 a, qint64 b) { return KTCompare::mixedStateCompare(a, b) < 0; });
    EXPECT_EQ(states, (QList<qint64>{0, -1, 1}));
    EXPECT_EQ(KTCompare::convertNumber(5), 5);
}

TEST(KTCompare, EmptyTextsLastAndDigitsByValue)
{
    QStringList texts{QString(), QStringLiteral("b"), QStringLiteral("a10"), QStringLiteral("a2")};
    std::sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) {
        return KTCompare::localizedStandardSpaceSweepingCompare(a, b) < 0;
    });
    EXPECT_EQ(texts, (QStringList{QStringLiteral("a2"), QStringLiteral("a10"), QStringLiteral("b"), QString()}));
    // Two empty texts must compare equal; if each sorted after the other, std::sort would have no
    // consistent order to work with.
    EXPECT_EQ(KTCompare::localizedStandardSpaceSweepingCompare(QString(), QString()), 0);
    EXPECT_EQ(KTCompare::numericCompare(QStringLiteral("2"), QStringLiteral("10")), -1);
    EXPECT_EQ(KTCompare::numericCompare(QStringLiteral("x10"), QStringLiteral("x9")), 1);
    // Compared as text, "12" would come before "3"; numbers held in variants are compared by
    // value.
    EXPECT_EQ(KTCompare::localizedCompare(QVariant(3), QVariant(12)), -1);
    EXPECT_EQ(KTCompare::localizedCompare(QVariant(QDateTime::fromSecsSinceEpoch(10)),
                                          QVariant(QDateTime::fromSecsSinceEpoch(5))),
              1);
}

TEST(KTString, RunsEscapesAndCuts)
{
    EXPECT_EQ(KTString::stringByReplacingEverySeriesOfCharactersFromSet(QStringLiteral("a  b   c"), QStringLiteral(" "),
                                                                        QStringLiteral("_")),
              QStringLiteral("a_b_c"));
    // A run at either end is also replaced by one mark, not trimmed away.
    EXPECT_EQ(KTString::stringByReplacingEverySeriesOfCharactersFromSet(QStringLiteral("  a "), QStringLiteral(" "),
                                                                        QStringLiteral("-")),
              QStringLiteral("-a-"));
    EXPECT_EQ(KTString::stringWithEscapedDocomoSpecialCharacters(QStringLiteral("a\\b:c;d,e")),
              QStringLiteral("a\\\\b\\:c\\;d\\,e"));
    // The limit applies to the text before escaping: "a;b" has three characters and fits, though
    // the escaped result has four.
    EXPECT_EQ(KTString::stringWithDocomoEscapeAndMaxLength(QStringLiteral("a;b"), 3), QStringLiteral("a\\;b"));
    EXPECT_EQ(KTString::stringWithMaxLength(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    EXPECT_EQ(KTString::stringWithMaxLength(QStringLiteral("abcdef"), 2), QStringLiteral("ab"));
}
