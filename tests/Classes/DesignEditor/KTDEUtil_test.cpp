// Unit conversions, rounding, polygon points and the text length helpers.
#include "Classes/Util/KTDETextUtil.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/Util/KTDESenderMenu.h"

#include "Platform/Graphics/AttributedString.h"
#include "Platform/Graphics/TextLayout.h"

#include "DesignTestSupport.h"

#include <cmath>

TEST(KTDEUtilTest, ConvertsBetweenMillimetresAndPointsInTheStatedOrder)
{
    EXPECT_DOUBLE_EQ(KTDEUtil::convertPoint(25.4), 72.0);
    EXPECT_DOUBLE_EQ(KTDEUtil::convertMm(72), 25.4);
    EXPECT_DOUBLE_EQ(KTDEUtil::convertPoint(100), 283.46456692913387);
    EXPECT_DOUBLE_EQ(KTDEUtil::convertPixelWithDPI(25.4, 300), 300.0);
    EXPECT_DOUBLE_EQ(KTDEUtil::convertMmWithDPI(300, 300), 25.4);
    EXPECT_DOUBLE_EQ(KTDEUtil::convertRadian(180), M_PI);
}

TEST(KTDEUtilTest, MagnifyTextsAndValues)
{
    EXPECT_EQ(KTDEUtil::magnifyValueToString(50), QStringLiteral("50 %"));
    EXPECT_EQ(KTDEUtil::magnifyValueToString(0), QStringLiteral("ウインドウに合わせる"));
    EXPECT_EQ(KTDEUtil::magnifyValueToString(33), QStringLiteral("100 %"));
    // The texts carry a blank the parser does not expect.
    EXPECT_EQ(KTDEUtil::magnifyStringToValue(KTDEUtil::magnifyValueToString(50)), 100);
    EXPECT_EQ(KTDEUtil::magnifyStringToValue(QStringLiteral("50%")), 50);
    EXPECT_EQ(KTDEUtil::magnifyStringToValue(QStringLiteral("ウインドウに合わせる")), 0);
    EXPECT_EQ(KTDEUtil::magnifyStringToValue(QString()), 100);
}

TEST(KTDEUtilTest, PolygonPointsRunClockwiseAndRepeatTheFirst)
{
    QList<QPointF> pts;
    ASSERT_TRUE(KTDEUtil::makePolygonPoint(pts, 4, QPointF(0, 0), 1, M_PI / 2));
    const QPointF expected[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    ASSERT_EQ(pts.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(pts[i].x(), expected[i].x(), 1e-12) << i;
        EXPECT_NEAR(pts[i].y(), expected[i].y(), 1e-12) << i;
    }
    QList<QPointF> none;
    EXPECT_FALSE(KTDEUtil::makePolygonPoint(none, 0, QPointF(), 1, 0));
    EXPECT_TRUE(none.isEmpty());
}

TEST(KTDEUtilTest, CentredRectanglesAndTypedSizes)
{
    const QRectF r(0, 0, 10, 20), o(0, 0, 100, 100);
    EXPECT_EQ(KTDEUtil::adjustedCenterRectOther(r, o, true).topLeft(), QPointF(45, 40));
    EXPECT_EQ(KTDEUtil::adjustedCenterRectOther(r, o, false).topLeft(), QPointF(45, 60));
    // A typed height whose proportional width exceeds the maximum width.
    const QSizeF s = KTDEUtil::canResizeWithHeightMMValue(KTDEUtil::convertMm(100), QSizeF(1, 1), QSizeF(150, 1000),
                                                          QRectF(0, 0, 200, 50));
    EXPECT_DOUBLE_EQ(s.width(), 150);
    EXPECT_DOUBLE_EQ(s.height(), 37.5);
}

TEST(KTDEUtilTest, RoundingAndTolerance)
{
    EXPECT_DOUBLE_EQ(roundToDecimalPlaces(6, -0.0000025), -0.000003);
    EXPECT_DOUBLE_EQ(roundToDecimalPlaces(6, 0.0000025), 0.000003);
    EXPECT_TRUE(isNearlyEqual(1.0, 1.05, 0.1));
    EXPECT_FALSE(isNearlyEqual(1.0, 1.1, 0.1));
}

TEST(KTDEUtilTest, SenderPopupEntries)
{
    QTemporaryDir dir;
    qputenv("VARNO_CONFIG_HOME", dir.path().toUtf8());
    vp::UserDefaults::resetStandardUserDefaults();
    QVariantList senders;
    senders << QVariantMap{{"name", "自宅"}, {"LastName", "山田"}, {"FirstName", "太郎"}}
            << QVariantMap{{"name", "会社"}, {"LastName", "山田"}, {"FirstName", "花子"}};
    vp::UserDefaults::standard().setObject(senders, QStringLiteral("KTSenders"));
    const auto entries = KTDESenderMenu::senderMenuEntries(true, true);
    ASSERT_EQ(entries.size(), 5);
    const qint64 tags[] = {-999, -1, -2, 0, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(entries[i].tag, tags[i]);
    EXPECT_TRUE(entries[2].separator);
    EXPECT_EQ(entries[3].title, QStringLiteral("自宅:山田 太郎"));
}

TEST(KTDETextUtilTest, HyphensAndWidths)
{
    EXPECT_FALSE(KTDETextUtil::isHyphen(0x30FC));
    EXPECT_TRUE(KTDETextUtil::isHyphen(0xFF70));
    EXPECT_TRUE(KTDETextUtil::isHyphen(0x2212));
    EXPECT_EQ(KTDETextUtil::toPostCode(QStringLiteral("１２３−４５６７")), QStringLiteral("123-4567"));
    EXPECT_EQ(KTDETextUtil::toPostCode(QStringLiteral("１２３ー４５６７")), QStringLiteral("123-4567"));
    EXPECT_EQ(KTDETextUtil::toPostCode(QString()), QStringLiteral(""));
    EXPECT_FALSE(KTDETextUtil::zenkaku(QString()).isNull());
    EXPECT_TRUE(KTDETextUtil::hankaku(QString()).isNull());
    EXPECT_EQ(KTDETextUtil::zenkaku(QStringLiteral("A1")), QStringLiteral("Ａ１"));
}

TEST(KTDETextUtilTest, CountsAndCutsCharacters)
{
    EXPECT_EQ(KTDETextUtil::numOfChars(QStringLiteral("ｱｲｳ")), 3);
    const QString kanji = QString::fromUcs4(U"\U00020BB7a");
    EXPECT_EQ(KTDETextUtil::numOfChars(kanji), 2);
    EXPECT_EQ(KTDETextUtil::numOfChars(QString()), 0);
    // One composed sequence of eight units: a letter with seven combining marks.
    const QString composed = QStringLiteral("e") + QString(7, QChar(0x0301));
    EXPECT_EQ(KTDETextUtil::numOfChars(composed), 4);
    EXPECT_EQ(KTDETextUtil::substringWithNumOfChars(kanji, 1), kanji.left(2));
    EXPECT_EQ(KTDETextUtil::substringWithNumOfChars(kanji, 0), QStringLiteral(""));
    EXPECT_TRUE(KTDETextUtil::substringWithNumOfChars(QString(), 1).isNull());
    EXPECT_EQ(KTDETextUtil::substringWithNumOfChars(kanji, 5), kanji);
}

TEST(KTDETextUtilTest, GlyphsAreDrawnOnlyWhenAWholeLineFits)
{
    ensureGuiApp();
    vp::TextLayout layout;
    layout.setAttributedString(vp::AttributedString(QStringLiteral("あいう")));
    layout.setContainerSize(QSizeF(200, 100));
    EXPECT_GT(KTDETextUtil::heightOfFirstLineForLayout(layout), 0);
    EXPECT_TRUE(KTDETextUtil::shouldDrawGlyphsForLayout(layout));
    layout.setContainerSize(QSizeF(200, 2));
    EXPECT_FALSE(KTDETextUtil::shouldDrawGlyphsForLayout(layout));
}
