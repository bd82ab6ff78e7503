// Unit conversions, rounding, polygon points and the text length helpers.
#include "Classes/Util/KTDETextUtil.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/Util/KTDESenderMenu.h"

#include "Platform/Graphics/AttributedString.h"
#include "Platform/Graphics/TextLayout.h"

#include "DesignTestSupport.h"

#include <cmath>
#include <memory>
#include <unicode/translit.h>

// The function name gives the unit of the result, not of the argument: convertPoint takes
// millimetres and returns points, convertMm takes points and returns millimetres. Swapping them in
// a caller still compiles, since both work on plain numbers.
TEST(KTDEUtilTest, ConvertsBetweenMillimetresAndPointsInTheStatedOrder)
{
    EXPECT_DOUBLE_EQ(KTDEUtil::convertPoint(25.4), 72.0);
    EXPECT_DOUBLE_EQ(KTDEUtil::convertMm(72), 25.4);
    // 100 / 25.4 * 72 = 283.4645..., one inch being 25.4 mm and 72 points. EXPECT_DOUBLE_EQ
    // tolerates four units in the last place, so the order of multiplying and dividing may change.
    EXPECT_DOUBLE_EQ(KTDEUtil::convertPoint(100), 283.46456692913387);
    EXPECT_DOUBLE_EQ(KTDEUtil::convertPixelWithDPI(25.4, 300), 300.0);
    EXPECT_DOUBLE_EQ(KTDEUtil::convertMmWithDPI(300, 300), 25.4);
    EXPECT_DOUBLE_EQ(KTDEUtil::convertRadian(180), M_PI);
}

TEST(KTDEUtilTest, MagnifyTextsAndValues)
{
    EXPECT_EQ(KTDEUtil::magnifyValueToString(50), QStringLiteral("50 %"));
    // Zero stands for "fit to window", not for a scale. A value that has no text of its own, such
    // as 33, falls back to "100 %".
    EXPECT_EQ(KTDEUtil::magnifyValueToString(0), QStringLiteral("ウインドウに合わせる"));
    EXPECT_EQ(KTDEUtil::magnifyValueToString(33), QStringLiteral("100 %"));
    // The texts carry a blank the parser does not expect.
    EXPECT_EQ(KTDEUtil::magnifyStringToValue(KTDEUtil::magnifyValueToString(50)), 100);
    // Without the blank the text is recognised. A null string takes the same fallback of 100 as an
    // unrecognised text, while 0 comes back only for the fit-to-window text here.
    EXPECT_EQ(KTDEUtil::magnifyStringToValue(QStringLiteral("50%")), 50);
    EXPECT_EQ(KTDEUtil::magnifyStringToValue(QStringLiteral("ウインドウに合わせる")), 0);
    EXPECT_EQ(KTDEUtil::magnifyStringToValue(QString()), 100);
}

TEST(KTDEUtilTest, PolygonPointsRunClockwiseAndRepeatTheFirst)
{
    QList<QPointF> pts;
    // The start angle of a quarter turn points up because y grows downwards: (cos, -sin) of M_PI /
    // 2 is (0, -1). Each of the four steps then lowers the angle by another quarter turn, giving
    // (1, 0) next.
    ASSERT_TRUE(KTDEUtil::makePolygonPoint(pts, 4, QPointF(0, 0), 1, M_PI / 2));
    const QPointF expected[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    // Four corners give five points, the last closing the outline. The check has to be fatal
    // because the loop below indexes the list up to 4.
    ASSERT_EQ(pts.size(), 5);
    for (int i = 0; i < 5; ++i) {
        // cos(M_PI / 2) is about 6e-17 in doubles, not zero, so the coordinates can't be compared
        // exactly.
        EXPECT_NEAR(pts[i].x(), expected[i].x(), 1e-12) << i;
        EXPECT_NEAR(pts[i].y(), expected[i].y(), 1e-12) << i;
    }
    QList<QPointF> none;
    // Zero corners are refused through the return value, and the caller's list is left untouched.
    EXPECT_FALSE(KTDEUtil::makePolygonPoint(none, 0, QPointF(), 1, 0));
    EXPECT_TRUE(none.isEmpty());
}

TEST(KTDEUtilTest, CentredRectanglesAndTypedSizes)
{
    const QRectF r(0, 0, 10, 20), o(0, 0, 100, 100);
    // Horizontally both calls give (100 - 10) / 2 = 45. Vertically the flag decides which edge is
    // returned: 50 - 20 / 2 = 40 when true, 50 + 20 / 2 = 60 when false.
    EXPECT_EQ(KTDEUtil::adjustedCenterRectOther(r, o, true).topLeft(), QPointF(45, 40));
    EXPECT_EQ(KTDEUtil::adjustedCenterRectOther(r, o, false).topLeft(), QPointF(45, 60));
    // A typed height whose proportional width exceeds the maximum width.
    const QSizeF s = KTDEUtil::canResizeWithHeightMMValue(KTDEUtil::convertMm(100), QSizeF(1, 1), QSizeF(150, 1000),
                                                          QRectF(0, 0, 200, 50));
    // The typed value is 100 points expressed in millimetres. The 200 x 50 rectangle has a ratio
    // of 4, so height 100 would need width 400; that is cut to the maximum of 150, and the height
    // follows as 150 / 4 = 37.5.
    EXPECT_DOUBLE_EQ(s.width(), 150);
    EXPECT_DOUBLE_EQ(s.height(), 37.5);
}

TEST(KTDEUtilTest, RoundingAndTolerance)
{
    // Scaled by a million the value is -2.5, and the half goes away from zero to -3. Adding 0.5
    // and taking the floor would give -2, which is why both signs are checked.
    EXPECT_DOUBLE_EQ(roundToDecimalPlaces(6, -0.0000025), -0.000003);
    EXPECT_DOUBLE_EQ(roundToDecimalPlaces(6, 0.0000025), 0.000003);
    EXPECT_TRUE(isNearlyEqual(1.0, 1.05, 0.1));
    // 1.1 - 1.0 is slightly more than 0.1 in doubles, so this holds whether the tolerance is
    // inclusive or strict.
    EXPECT_FALSE(isNearlyEqual(1.0, 1.1, 0.1));
}

TEST(KTDEUtilTest, SenderPopupEntries)
{
    QTemporaryDir dir;
    // The configuration directory is redirected before the defaults are reset, so that the senders
    // stored below go to the temporary directory.
    qputenv("VARNO_CONFIG_HOME", dir.path().toUtf8());
    vp::UserDefaults::resetStandardUserDefaults();
    QVariantList senders;
    senders << QVariantMap{{"name", "自宅"}, {"LastName", "山田"}, {"FirstName", "太郎"}}
            << QVariantMap{{"name", "会社"}, {"LastName", "山田"}, {"FirstName", "花子"}};
    vp::UserDefaults::standard().setObject(senders, QStringLiteral("KTSenders"));
    const auto entries = KTDESenderMenu::senderMenuEntries(true, true);
    ASSERT_EQ(entries.size(), 5);
    // Three fixed entries come first, the separator among them with tag -2. The senders follow,
    // each tagged with its index in the stored list, so negative tags never collide with a sender.
    const qint64 tags[] = {-999, -1, -2, 0, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(entries[i].tag, tags[i]);
    EXPECT_TRUE(entries[2].separator);
    EXPECT_EQ(entries[3].title, QStringLiteral("自宅:山田 太郎"));
}

TEST(KTDETextUtilTest, HyphensAndWidths)
{
    // The full-width long vowel mark U+30FC is not a hyphen by itself, but its half-width form
    // U+FF70 is. toPostCode still turns the full-width mark into "-", as checked below.
    EXPECT_FALSE(KTDETextUtil::isHyphen(0x30FC));
    EXPECT_TRUE(KTDETextUtil::isHyphen(0xFF70));
    EXPECT_TRUE(KTDETextUtil::isHyphen(0x2212));
    EXPECT_EQ(KTDETextUtil::toPostCode(QStringLiteral("１２３−４５６７")), QStringLiteral("123-4567"));
    EXPECT_EQ(KTDETextUtil::toPostCode(QStringLiteral("１２３ー４５６７")), QStringLiteral("123-4567"));
    // QString treats null and empty as equal, so this only shows that no characters come back. The
    // isNull checks below tell the two apart: zenkaku turns null into a non-null string, hankaku
    // keeps it null.
    EXPECT_EQ(KTDETextUtil::toPostCode(QString()), QStringLiteral(""));
    EXPECT_FALSE(KTDETextUtil::zenkaku(QString()).isNull());
    EXPECT_TRUE(KTDETextUtil::hankaku(QString()).isNull());
    EXPECT_EQ(KTDETextUtil::zenkaku(QStringLiteral("A1")), QStringLiteral("Ａ１"));
}

// The table layout uses must give what the transliterator gives for each
// half-width unit alone, and leave every other unit as it is.
TEST(KTDETextUtilTest, ZenkakuUnitMatchesZenkakuForEveryHalfWidthUnit)
{
    for (char16_t c = 1; c < 0x80; ++c)
        EXPECT_EQ(QString(QChar(KTDETextUtil::zenkakuUnit(c))), KTDETextUtil::zenkaku(QString(QChar(c)))) << int(c);
    // This range holds the half-width katakana and their sound marks. Each unit is converted
    // alone, because a table of single units cannot join a letter and a following sound mark into
    // one character.
    for (char16_t c = 0xFF61; c <= 0xFF9F; ++c)
        EXPECT_EQ(QString(QChar(KTDETextUtil::zenkakuUnit(c))), KTDETextUtil::zenkaku(QString(QChar(c)))) << int(c);
    for (char16_t c : {char16_t(0x3042), char16_t(0xFF21), char16_t(0xFFA0), char16_t(0x00A5)})
        EXPECT_EQ(KTDETextUtil::zenkakuUnit(c), c);
}

// hankaku converts unit by unit from a table: it must give what the
// Fullwidth-Halfwidth transliteration gives, for every unit alone and for
// strings mixing converted and unconverted units.
TEST(KTDETextUtilTest, HankakuMatchesTheTransliterator)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance(icu::UnicodeString("Fullwidth-Halfwidth"), UTRANS_FORWARD, status));
    // The check must be fatal: on failure the pointer may be null, and the lambda below
    // dereferences it.
    ASSERT_TRUE(U_SUCCESS(status));
    auto reference = [&](const QString &s) {
        icu::UnicodeString u(reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
        t->transliterate(u);
        // The buffer is not guaranteed to be terminated, so the length is passed. QString copies
        // the units, which lets the result outlive the local UnicodeString.
        return QString(reinterpret_cast<const QChar *>(u.getBuffer()), u.length());
    };
    // The counter is wider than 16 bits on purpose; a char16_t would wrap to 0 and never reach
    // 0x10000.
    for (char32_t c = 1; c < 0x10000; ++c) {
        // Surrogates are no characters on their own, so they appear only as a pair in the mixed
        // strings below.
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const QString one = QString(QChar(char16_t(c)));
        ASSERT_EQ(KTDETextUtil::hankaku(one), reference(one)) << int(c);
    }
    const QStringList mixed{QStringLiteral("ガギグ・ゲゴ　ＡＢＣ１２３－４５６"), QStringLiteral("東京都千代田区１－２－３　パレス"),
                            QStringLiteral("カ\u3099ヴ"), QStringLiteral("𠮷野家ｶﾞ￥＄"), QString()};
    for (const QString &s : mixed)
        EXPECT_EQ(KTDETextUtil::hankaku(s), s.isNull() ? QString() : reference(s)) << qPrintable(s);
}

TEST(KTDETextUtilTest, CountsAndCutsCharacters)
{
    EXPECT_EQ(KTDETextUtil::numOfChars(QStringLiteral("ｱｲｳ")), 3);
    const QString kanji = QString::fromUcs4(U"\U00020BB7a");
    // The string has three UTF-16 units, but the surrogate pair counts as one character.
    EXPECT_EQ(KTDETextUtil::numOfChars(kanji), 2);
    EXPECT_EQ(KTDETextUtil::numOfChars(QString()), 0);
    // One composed sequence of eight units: a letter with seven combining marks.
    const QString composed = QStringLiteral("e") + QString(7, QChar(0x0301));
    EXPECT_EQ(KTDETextUtil::numOfChars(composed), 4);
    // Cutting after one character keeps both units of the pair. A limit of 0 gives an empty
    // string, and one beyond the end gives the whole string.
    EXPECT_EQ(KTDETextUtil::substringWithNumOfChars(kanji, 1), kanji.left(2));
    EXPECT_EQ(KTDETextUtil::substringWithNumOfChars(kanji, 0), QStringLiteral(""));
    EXPECT_TRUE(KTDETextUtil::substringWithNumOfChars(QString(), 1).isNull());
    EXPECT_EQ(KTDETextUtil::substringWithNumOfChars(kanji, 5), kanji);
}

TEST(KTDETextUtilTest, GlyphsAreDrawnOnlyWhenAWholeLineFits)
{
    // Qt's font handling needs a QGuiApplication, so it has to exist before the layout is built.
    ensureGuiApp();
    vp::TextLayout layout;
    layout.setAttributedString(vp::AttributedString(QStringLiteral("あいう")));
    layout.setContainerSize(QSizeF(200, 100));
    EXPECT_GT(KTDETextUtil::heightOfFirstLineForLayout(layout), 0);
    EXPECT_TRUE(KTDETextUtil::shouldDrawGlyphsForLayout(layout));
    // A height of 2 is too small for the first line, so nothing is to be drawn, although the width
    // has not changed.
    layout.setContainerSize(QSizeF(200, 2));
    EXPECT_FALSE(KTDETextUtil::shouldDrawGlyphsForLayout(layout));
}
