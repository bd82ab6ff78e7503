/*
 * Checks the text, number, size and image helpers of KTConvertUtil, together with the digit test
 * of KTNumberUtil and the KTPair holder. Most tests run a table of inputs and expected results
 * through one static function, and the tables gather the borders where an answer changes: empty
 * text, a value exactly at a unit limit, a width of zero. The image tests draw small
 * single-coloured pictures in memory, so they need neither files nor a window. No test leaves
 * state behind for another, so their order does not matter.
 */
#include "KTCommon/KTConvertUtil.h"
#include "KTCommon/KTNumberUtil.h"
#include "KTCommon/KTPair.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(KTNumberUtil, DigitsOfAnyScriptCountAndTheEmptyTextToo)
{
    // The texts are UTF-16 and zero-terminated, which is how fromUtf16 finds their end. The
    // mathematical bold digits take two code units each, so a check that looks at single QChars
    // would see surrogates and reject them.
    const struct {
        const char16_t *text;
        bool only;
    } cases[] = {
        {u"", true},
        {u"0123456789", true},
        {u"１２３", true},            // full-width
        {u"\u0661\u0662", true},      // Arabic-Indic
        {u"\U0001D7CE\U0001D7CF", true}, // mathematical bold, outside the basic plane
        {u"12a", false},
        {u" 12", false},
        {u"-1", false},
        {u"1.5", false},
        {u"一二", false},             // kanji numerals are not decimal digits
        {u"²", false},               // a superscript is a digit but not a decimal one
        {u"\xBD", false},              // ½
    };
    for (const auto &c : cases)
        EXPECT_EQ(KTNumberUtil::isOnlyNumber(QString::fromUtf16(c.text)), c.only) << QString::fromUtf16(c.text).toStdString();
}

TEST(KTPair, HoldsAndReplacesBothValues)
{
    auto pair = KTPair<QString, int>::initWithFirstSecond(QStringLiteral("a"), 1);
    EXPECT_EQ(pair.first(), QStringLiteral("a"));
    EXPECT_EQ(pair.second(), 1);
    pair.setFirst(QStringLiteral("b"));
    pair.setSecond(2);
    EXPECT_EQ(pair, (KTPair<QString, int>(QStringLiteral("b"), 2)));
}

TEST(KTConvertUtil, ByteSizesAreCutNeverRounded)
{
    // A unit changes only once the value is above 1024, not at it: 1024 stays "1024.00B" while
    // 1025 becomes "1.00KB". Two decimals are then cut: 2047 / 1024 is 1.9990, which gives 1.99
    // where rounding would give 2.00.
    const struct {
        double bytes;
        const char *text;
    } cases[] = {
        {0, "0.00B"},           {1023.999, "1023.99B"}, {1024, "1024.00B"},       {1025, "1.00KB"},
        {1536, "1.50KB"},       {2047, "1.99KB"},       {1048576, "1024.00KB"},   {1048577, "1.00MB"},
        {1073741824.0, "1024.00MB"}, {1073741825.0, "1.00GB"}, {5.0 * 1073741824.0 * 1.999, "9.99GB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KTConvertUtil::byteSizeConvertToString(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(KTConvertUtil, TruncationGoesDownTowardsMinusInfinity)
{
    // The first argument is the number of decimals kept. For -1.001 with two decimals, -100.1 goes
    // down to -101 and so to -1.01; cutting towards zero would give -1.00. The comparison has a
    // tolerance because such decimals have no exact binary form.
    EXPECT_NEAR(KTConvertUtil::truncationDecimalTargetNumber(2, 1.999), 1.99, 1e-12);
    EXPECT_NEAR(KTConvertUtil::truncationDecimalTargetNumber(2, -1.001), -1.01, 1e-12);
    EXPECT_NEAR(KTConvertUtil::truncationDecimalTargetNumber(0, 7.9), 7.0, 1e-12);
    EXPECT_NEAR(KTConvertUtil::truncationDecimalTargetNumber(3, 0.12345), 0.123, 1e-12);
}

TEST(KTConvertUtil, DigitAndUnderscoreTexts)
{
    // Only the ASCII digits go. The full-width zero at the end stays, although KTNumberUtil counts
    // full-width digits as numbers.
    EXPECT_EQ(KTConvertUtil::removeNumberFromTargetString(QStringLiteral("a1b2_3０")), QStringLiteral("ab_０"));
    EXPECT_EQ(KTConvertUtil::removeNumberAndUnderBarFromTargetString(QStringLiteral("a1b2_3")), QStringLiteral("ab"));
    // The result is what follows the first underscore, so "a_b_c" keeps its second one. Text
    // without an underscore comes back whole, while "abc_" has nothing behind it and gives an
    // empty text.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {{"a_b_c", "b_c"}, {"abc", "abc"}, {"abc_", ""}, {"_x", "x"}, {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(KTConvertUtil::underbarBehindString(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(KTConvertUtil, BinaryAndHexadecimalTexts)
{
    // Reading skips leading blanks and stops at the first character that is not 0 or 1: "10x1" is
    // read as 10, which is 2, and "2" yields no digits and so 0. The hexadecimal result has no
    // leading zeros, and 64 ones still fit.
    const struct {
        const char *binary;
        const char *hex;
    } toHex[] = {{"11111111", "FF"}, {"0101", "5"}, {"", "0"}, {"10x1", "2"}, {"2", "0"}, {"  11", "3"},
                 {"1111111111111111111111111111111111111111111111111111111111111111", "FFFFFFFFFFFFFFFF"}};
    for (const auto &c : toHex)
        EXPECT_EQ(KTConvertUtil::convertBinaryDigitStrToHexStr(QString::fromLatin1(c.binary)), QString::fromLatin1(c.hex))
            << c.binary;

    // The width decides the length and the low bits win: 5 is 101, so width 4 pads to 0101 and
    // width 2 keeps 01. Zero or a negative width gives an empty text, and positions beyond the
    // 64th are filled with zeros. A null in the bits column stands for 64 ones, built in the loop.
    const struct {
        uint64_t number;
        int width;
        const char *bits;
    } toBits[] = {{5, 4, "0101"}, {5, 2, "01"}, {5, 0, ""}, {5, -3, ""}, {0xFFFFFFFFFFFFFFFFull, 64, nullptr},
                  {1, 66, "000000000000000000000000000000000000000000000000000000000000000001"}};
    for (const auto &c : toBits) {
        const QString expected = c.bits ? QString::fromLatin1(c.bits) : QString(64, QLatin1Char('1'));
        EXPECT_EQ(KTConvertUtil::convertNumberToBinaryDigitStrDigit(c.number, c.width), expected) << c.width;
    }
}

TEST(KTConvertUtil, HexDumpPutsABlankAfterEveryFourthByte)
{
    // The blank belongs to each full group of four bytes and not to the gap between groups, so
    // four bytes end in "3D >" with a blank before the bracket, while three bytes have none.
    const struct {
        QByteArray data;
        const char *text;
    } cases[] = {
        {QByteArray(), "<>"},
        {QByteArray::fromHex("0a1b2c"), "<0A1B2C>"},
        {QByteArray::fromHex("0a1b2c3d"), "<0A1B2C3D >"},
        {QByteArray::fromHex("0a1b2c3d4e"), "<0A1B2C3D 4E>"},
        {QByteArray::fromHex("0001020304050607"), "<00010203 04050607 >"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KTConvertUtil::convertHexOfNSData(c.data), QString::fromLatin1(c.text));
}

TEST(KTConvertUtil, UnicharBufferAndAngles)
{
    // Conversion ends at the zero unit, so the x behind it must not appear. A null pointer gives a
    // null text, which isNull tells apart from a merely empty one.
    const char16_t buffer[] = {u'日', u'本', 0, u'x'};
    EXPECT_EQ(KTConvertUtil::convertUnicharToNSString(buffer), QStringLiteral("日本"));
    EXPECT_TRUE(KTConvertUtil::convertUnicharToNSString(nullptr).isNull());
    EXPECT_DOUBLE_EQ(KTConvertUtil::covertDegreeToRadian(180), 3.141592653589793);
    EXPECT_DOUBLE_EQ(KTConvertUtil::covertDegreeToRadian(-90), -3.141592653589793 / 2);
}

TEST(KTConvertUtil, AspectRatioSizes)
{
    // The longer side is brought to the given length and the other follows: 400 x 200 with 100
    // gives 200 * 100 / 400 = 50 for the height. The next case has the height as the longer side.
    EXPECT_EQ(KTConvertUtil::sizeHoldingAspectRatioWithSizeAdjustSize(QSizeF(400, 200), 100), QSizeF(100, 50));
    EXPECT_EQ(KTConvertUtil::sizeHoldingAspectRatioWithSizeAdjustSize(QSizeF(200, 400), 100), QSizeF(50, 100));
    const QSizeF third = KTConvertUtil::sizeHoldingAspectRatioWithSizeAdjustSize(QSizeF(300, 300), 100);
    EXPECT_NEAR(third.width(), 100.0, 1e-4);
}

TEST(KTConvertUtil, ResizedImagesAreRedrawnPremultiplied)
{
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Fractions of the target size are cut, so 10.7 x 30.2 becomes 10 x 30. The shape is not kept
    // here: 40 x 20 is stretched to fit.
    const QImage resized = KTConvertUtil::resizeImageSize(red, QSizeF(10.7, 30.2));
    EXPECT_EQ(resized.size(), QSize(10, 30));
    EXPECT_EQ(resized.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(resized.pixelColor(5, 15), QColor(Qt::red));

    EXPECT_TRUE(KTConvertUtil::resizeImageSize(QImage(), QSizeF(10, 10)).isNull());
    // A target with a zero side leaves the picture at its own size instead of producing an empty
    // one.
    EXPECT_EQ(KTConvertUtil::resizeImageSize(red, QSizeF(0, 10)).size(), red.size());

    // QImage stores whole dots per metre, so 300 dpi (11811.02) is held as 11811. The width
    // computed back is therefore only close to 72, hence the tolerance of 0.1.
    const QImage printed = KTConvertUtil::resizeImagePixelSizeDpi(red, QSizeF(300, 150), 300);
    EXPECT_EQ(printed.size(), QSize(300, 150));
    // 300 pixels at 300 dpi are 72 points wide.
    EXPECT_NEAR(printed.width() * 72.0 / (printed.dotsPerMeterX() * 0.0254), 72.0, 0.1);
}

TEST(KTConvertUtil, ImagesOverTheMaximumShrinkKeepingTheirShape)
{
    QImage wide(400, 200, QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::blue);
    // A longer side equal to the maximum is not over it, so 400 against 400 is left alone; against
    // 100, both sides shrink to a quarter.
    EXPECT_EQ(KTConvertUtil::resizeImageHoldingAspectRatioIfOverMaxSizeWithImageMaxImageSize(wide, 400).size(), wide.size());
    EXPECT_EQ(KTConvertUtil::resizeImageHoldingAspectRatioIfOverMaxSizeWithImageMaxImageSize(wide, 100).size(), QSize(100, 50));
    EXPECT_TRUE(KTConvertUtil::resizeImageHoldingAspectRatioIfOverMaxSizeWithImageMaxImageSize(QImage(), 100).isNull());
}

TEST(KTConvertUtil, FileNameTableAnswersNullForUnknownNames)
{
    EXPECT_TRUE(KTConvertUtil::convertFileNameByPlist(QStringLiteral("no-such-name.png")).isNull());
}

} // namespace
