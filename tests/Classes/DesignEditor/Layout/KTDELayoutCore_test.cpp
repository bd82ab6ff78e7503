// The layout engine with fixed metrics (every glyph box is size x size): the
// font-size search, the address block's placement and the postal-code boxes.
#include "Classes/DesignEditor/Layout/KTDEAutoLayout.h"
#include "Classes/DesignEditor/Layout/KTDELayoutMetrics.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Runs the layout engine on known text and rectangles and compares the entries it leaves in its
// layout array. Fixed metrics are set on the calling thread's layout context before each test and
// taken away afterwards, so the expected positions can be worked out by hand. Text goes into the
// context's character buffer and options into the engine's parameter buffer, and both have to be
// filled before makeLayout runs. In the array a non-zero kind is a character, while kind 0 marks a
// control entry with a code and a value.
class Engine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The metrics belong to the thread's context, not to an engine, so they serve every engine
        // a test builds on this thread.
        KTDELayoutContext::forCurrentThread().setMetrics(std::make_shared<KTDEFixedLayoutMetrics>());
    }
    // Without this, later tests on the same thread would go on measuring with the fixed metrics.
    void TearDown() override { KTDELayoutContext::forCurrentThread().setMetrics(nullptr); }

    // Character entries in order.
    static std::vector<AtLayData> characters(const KTDELayoutCore &e)
    {
        std::vector<AtLayData> out;
        const KTVector &a = e.layoutArray();
        for (size_t i = 0; i < a.size(); ++i) {
            // An upright group is a control entry followed by the entry of its cell. The cell is
            // taken whatever its kind, and the extra step keeps it from being looked at twice, so
            // a group counts as one character.
            if (a[i].kind == 0 && a[i].ctrl.code == AtLayUprightGroup) {
                ++i; // the group's cell entry
                out.push_back(a[i]);
                continue;
            }
            if (a[i].kind != 0)
                out.push_back(a[i]);
        }
        return out;
    }
    // One font-size entry means that all lines share a size; a second one appears when the lines
    // after the first get a size of their own.
    static int sizeEntries(const KTDELayoutCore &e)
    {
        int n = 0;
        for (const AtLayData &d : e.layoutArray())
            if (d.kind == 0 && d.ctrl.code == AtLayFontSize)
                ++n;
        return n;
    }
    // Asking for the character buffer clears it, so fields left over from an earlier layout, such
    // as a name, do not get into this one.
    static void address(KTDEAutoLayout &e, const QString &a1, const QString &a2 = {}, const QString &a3 = {})
    {
        AtLayChar &b = KTDELayoutContext::forCurrentThread().getLayoutCharBuf();
        b.adrs1 = a1;
        b.adrs2 = a2;
        b.adrs3 = a3;
        e.getLayoutParamBuf();
    }
};

TEST_F(Engine, NewEngineDefaultsAndBuffers)
{
    KTDEAutoLayout e(1);
    const AtLayParam &p = e.layoutParam();
    EXPECT_EQ(p.mAdrsNumDisp.adrs1Num, 4);
    EXPECT_EQ(p.mAdrsNumDisp.adrs2Num, 4);
    EXPECT_EQ(p.mAdrsNumDisp.adrs3Num, 3);
    EXPECT_EQ(p.mKaishaDisp.yakuPos, 5);
    EXPECT_EQ(p.mKaishaDisp.ryakuNum, 20);
    EXPECT_EQ(p.fntAdrsZip.font, QStringLiteral("Osaka"));
    EXPECT_EQ(p.fntSendZip.font, QStringLiteral("Osaka"));
    EXPECT_EQ(p.fntZipForSend.font, QStringLiteral("Osaka"));
    EXPECT_EQ(e.GetLayoutDir(), 1);

    AtLayChar &b = KTDELayoutContext::forCurrentThread().getLayoutCharBuf();
    b.name = QStringLiteral("x");
    b.tel[2].sideArrange = 1;
    b.telJoin12 = 1;
    // Each request resets the buffer: texts become empty, while sideArrange and telJoin12 go back
    // to 2, not to 0. Code that fills the buffer should ask once and keep the reference, since a
    // second request loses what was written.
    AtLayChar &again = KTDELayoutContext::forCurrentThread().getLayoutCharBuf();
    EXPECT_TRUE(again.name.isEmpty());
    EXPECT_EQ(again.tel[2].sideArrange, 2);
    EXPECT_EQ(again.telJoin12, 2);

    AtLayParam &q = e.getLayoutParamBuf();
    q.mAdrsNumDisp.adrs1Num = 1;
    // The parameter buffer behaves differently: a second request keeps adrs1Num as it was set.
    AtLayParam &r = e.getLayoutParamBuf();
    EXPECT_TRUE(r.mNameDisp.nameKeisho.isEmpty());
    EXPECT_EQ(r.mAdrsNumDisp.adrs1Num, 1);
}

TEST_F(Engine, FontSizeSearch)
{
    KTDEAutoLayout e(1);
    // The size found comes first and the reduction after it. A height of 20.5 gives 20.4, and 95 %
    // of that is 19.38; a height of 7.5 gives 7.4, and 85 % of that is 6.29.
    struct Case {
        AtPoint cell;
        qint16 percentage;
        double size;
    } cases[] = {
        {{64, 64}, 100, 64},         // fits exactly: no reduction
        {{20, 7.5}, 100, 7.4 * 0.85}, // a cell 8 or less: 85 %
        {{40, 20.5}, 100, 20.4 * 0.95},
        {{100, 100}, 150, 127},      // the percentage is limited to 127
        {{0.5, 0.5}, 100, 1},        // never below 1
    };
    for (const Case &c : cases) {
        // GetFontSizeSub writes to the cell it is given, so it gets a copy and the table keeps its
        // values for the failure message.
        AtPoint cell = c.cell;
        EXPECT_NEAR(e.GetFontSizeSub(cell, QStringLiteral("Osaka"), c.percentage, true), c.size, 1e-6)
            << c.cell.width << "x" << c.cell.height;
    }
    AtPoint cell{40, 20.5};
    e.GetFontSizeSub(cell, QStringLiteral("Osaka"), 100, true);
    EXPECT_NEAR(cell.height, 20.4, 1e-6); // the box before the reduction
}

TEST_F(Engine, VerticalLineTwoEndsBesideLineOne)
{
    KTDEAutoLayout e(1);
    // 100 x 320: 16 cells of 20 points, pitch 20; 13 and 9 cells (too long to join).
    address(e, QStringLiteral("あいうえおかきくけこまみむ"), QStringLiteral("さしすせそたちつて"));
    e.makeLayout(QRectF(0, 0, 100, 320), 2);
    auto c = characters(e);
    ASSERT_EQ(c.size(), 22u);
    EXPECT_DOUBLE_EQ(c[0].rect.top, 0);
    EXPECT_DOUBLE_EQ(c[0].rect.right, 100); // line 1 at the right
    EXPECT_DOUBLE_EQ(c[0].rect.left, 50);
    EXPECT_DOUBLE_EQ(c[13].rect.top, 5 * 20); // line 2 starts 5 pitches down
    EXPECT_DOUBLE_EQ(c[13].rect.right, 50);
    EXPECT_DOUBLE_EQ(c[21].rect.top, c[12].rect.top + 20); // ends one cell beyond line 1

    address(e, QStringLiteral("あいうえおかきくけこ"), QStringLiteral("さしすせそたちつてとなに"));
    e.makeLayout(QRectF(0, 0, 100, 320), 2);
    c = characters(e);
    // Here the same sum, 10 + 1 - 12, gives -1, and the start is held at one pitch.
    EXPECT_DOUBLE_EQ(c[10].rect.top, 20); // a longer line 2 starts one pitch down
}

TEST_F(Engine, ThreeLinesAndTheSizeOfLinesTwoAndThree)
{
    KTDEAutoLayout e(1);
    address(e, QStringLiteral("あいうえおかきくけこ"), QStringLiteral("さしすせそたちつ"),
            QStringLiteral("なにぬねの"));
    e.makeLayout(QRectF(0, 0, 150, 320), 2);
    auto c = characters(e);
    ASSERT_EQ(c.size(), 23u);
    EXPECT_DOUBLE_EQ(c[18].rect.top, 7 * 20); // line 3 starts 7 pitches after the start
    EXPECT_EQ(sizeEntries(e), 1);

    address(e, QStringLiteral("あいうえおかきくけこ"), QStringLiteral("さしすせそたちつて"));
    e.getLayoutParamBuf().mAdrsNumDisp.adrs23Siz = 1;
    e.makeLayout(QRectF(0, 0, 100, 320), 2);
    EXPECT_EQ(sizeEntries(e), 2);

    // Size 3: smaller only when line 1 is shorter.
    address(e, QStringLiteral("あいうえおかきくけこ"), QStringLiteral("さしすせそたちつて"));
    e.getLayoutParamBuf().mAdrsNumDisp.adrs23Siz = 3;
    e.makeLayout(QRectF(0, 0, 100, 320), 2);
    EXPECT_EQ(sizeEntries(e), 1);
    address(e, QStringLiteral("あいうえおかきく"), QStringLiteral("さしすせそたちつてとな"));
    e.getLayoutParamBuf().mAdrsNumDisp.adrs23Siz = 3;
    e.makeLayout(QRectF(0, 0, 100, 320), 2);
    EXPECT_EQ(sizeEntries(e), 2);
}

TEST_F(Engine, SingleLineAndHorizontal)
{
    KTDEAutoLayout e(1);
    e.getLayoutParamBuf().mAdrsNumDisp.adrs23Siz = 2;
    address(e, QStringLiteral("千代田区"));
    e.makeLayout(QRectF(10, 20, 60, 320), 2);
    auto c = characters(e);
    ASSERT_EQ(c.size(), 4u);
    // The rectangle starts at 10 and is 60 wide. With no second line to make room for, the single
    // line takes all of it, from 10 to 70.
    EXPECT_DOUBLE_EQ(c[0].rect.left, 10);
    EXPECT_DOUBLE_EQ(c[0].rect.right, 70);
    EXPECT_DOUBLE_EQ(c[1].rect.top, c[0].rect.bottom);

    address(e, QStringLiteral("あいうえおかきくけこまみむ"), QStringLiteral("さしすせそたちつて"));
    e.makeLayout(QRectF(0, 0, 320, 100), 1);
    c = characters(e);
    EXPECT_DOUBLE_EQ(c[0].rect.top, 0);
    EXPECT_DOUBLE_EQ(c[0].rect.bottom, 50);
    EXPECT_DOUBLE_EQ(c[13].rect.left, 100);
    EXPECT_DOUBLE_EQ(c[13].rect.top, 50);
}

TEST_F(Engine, EmptyLineOneAndUprightGroups)
{
    KTDEAutoLayout e(1);
    address(e, QString(), QString(), QString());
    e.makeLayout(QRectF(0, 0, 100, 320), 2);
    EXPECT_TRUE(e.layoutArray().empty());

    address(e, QStringLiteral("港区1丁目12-3"));
    auto &p = e.getLayoutParamBuf();
    // With these options the hyphen stays inside the group instead of splitting "12-3" into two
    // numbers.
    p.mAdrsNumDisp.adrs1Num = 3;
    p.mAdrsNumDisp.numHyphen = 1;
    e.makeLayout(QRectF(0, 0, 100, 320), 2);
    const KTVector &a = e.layoutArray();
    int groups = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind == 0 && a[i].ctrl.code == AtLayUprightGroup) {
            ++groups;
            EXPECT_LE(a[i].ctrl.value, 4);
        }
    EXPECT_EQ(groups, 1); // "1" is a full-width digit, "12-3" one group
    // Weight 4 of the four-character group: the line still takes the whole width.
    EXPECT_DOUBLE_EQ(characters(e)[0].rect.right, 100);
}

TEST_F(Engine, SetNameDataDistribution)
{
    KTDEAutoLayout e(2);
    e.makeLayout(QRectF(0, 0, 10, 10), 1); // empty: clears the array
    // AtRect takes top, left, bottom, right, so this area is 100 high and 20 wide. Its first half
    // runs from 0 to 50 with the centre at 25, which puts a 20-point character at 15 to 35.
    e.SetNameData(QStringLiteral("様"), AtRect{0, 0, 100, 20}, 20, 4, 20, 4, true);
    auto c = characters(e);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_DOUBLE_EQ(c[0].rect.top, 15); // centred in the first half
    EXPECT_DOUBLE_EQ(c[0].rect.bottom, 35);

    e.makeLayout(QRectF(0, 0, 10, 10), 1);
    // Five characters of 20 points need 100 of the 140, and the remaining 40 go into the four gaps
    // between them.
    e.SetNameData(QStringLiteral("あいうえお"), AtRect{0, 0, 140, 20}, 20, 1, 20, 4, true);
    c = characters(e);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_DOUBLE_EQ(c[0].rect.top, 0);
    EXPECT_DOUBLE_EQ(c[4].rect.bottom, 140); // spread from end to end

    e.makeLayout(QRectF(0, 0, 10, 10), 1);
    e.SetNameData(QString(), AtRect{0, 0, 140, 20}, 20, 1, 20, 4, true);
    EXPECT_TRUE(e.layoutArray().empty()); // not even a size entry
}

TEST_F(Engine, RecipientBoxGeometry)
{
    KTDEAutoLayout e(4);
    const double W = KTDEUtil::convertPoint(48.7);
    // CalcZipFrame returns its results through these: seven boxes, two line thicknesses and the
    // two box sizes, all in points. The checks below convert to millimetres where the expected
    // values are round.
    AtRect boxes[7];
    double thick = 0, thin = 0, upper = 0, lower = 0;
    ASSERT_TRUE(e.CalcZipFrame(AtRect{0, 0, 30, W}, boxes, &thick, &thin, &upper, &lower));
    EXPECT_NEAR(thick, KTDEUtil::convertPoint(0.5), 1e-9);
    EXPECT_NEAR(thin, KTDEUtil::convertPoint(0.25), 1e-9);
    EXPECT_NEAR(KTDEUtil::convertMm(upper), 5.7, 1e-9);
    EXPECT_NEAR(KTDEUtil::convertMm(boxes[1].left - boxes[0].right), 1.3, 1e-9);
    EXPECT_NEAR(KTDEUtil::convertMm(boxes[6].left - boxes[5].right), 1.1, 1e-9);
    // The gap after the third box is the widest, as it separates the first three digits from the
    // last four.
    EXPECT_NEAR(KTDEUtil::convertMm(boxes[3].left - boxes[2].right), 1.9, 1e-9);

    KTDEAutoLayout s(5);
    ASSERT_TRUE(s.CalcZipFrame(AtRect{0, 0, 20, 290}, boxes, &thick, &thin, &upper, &lower));
    EXPECT_DOUBLE_EQ(upper, 38);
    // The area is 290 wide, so the last box ends 2 points before its right edge.
    EXPECT_DOUBLE_EQ(boxes[6].right, 288);
    EXPECT_DOUBLE_EQ(boxes[1].left - boxes[0].right, 2);
    // An engine built with 1, as in the address tests, has no postal-code frame, and the call
    // reports that by returning false.
    KTDEAutoLayout a(1);
    EXPECT_FALSE(a.CalcZipFrame(AtRect{0, 0, 20, 290}, boxes, &thick, &thin, &upper, &lower));
}

TEST_F(Engine, PostCodeDigitsInTheirBoxes)
{
    // Type 1 places the digits alone, type 3 keeps the hyphen and type 2 adds the frame.
    // Half-width digits come out full-width, the postal mark is dropped and an eighth digit is cut
    // off. A code with too few digits, such as 123-45, places none at all, yet its frame is still
    // there.
    struct Case {
        QString zip;
        qint16 printType;
        QString digits;
        bool frame;
    } cases[] = {
        {QStringLiteral("１２３－４５６７"), 1, QStringLiteral("１２３４５６７"), false},
        {QStringLiteral("１２３－４５６７"), 3, QStringLiteral("１２３－４５６７"), false},
        {QStringLiteral("12345678"), 1, QStringLiteral("１２３４５６７"), false},
        {QStringLiteral("123-45"), 2, QString(), true},
        {QStringLiteral("〒100-0001"), 2, QStringLiteral("１０００００１"), true},
    };
    for (const Case &c : cases) {
        KTDEAutoLayout e(4);
        AtLayChar &b = KTDELayoutContext::forCurrentThread().getLayoutCharBuf();
        b.zip = c.zip;
        e.getLayoutParamBuf().adrsZipPrint = c.printType;
        e.makeLayout(QRectF(0, 0, 138, 28), 2); // a vertical item still lays its digits out horizontally
        QString placed;
        int frames = 0, boxesAfterFrame = -1;
        const KTVector &a = e.layoutArray();
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].kind)
                placed += QChar(char16_t(a[i].kind));
            if (a[i].kind == 0 && a[i].ctrl.code == AtLayZipFrame) {
                ++frames;
                // Counts whatever follows the frame entry. It has to be exactly seven, also for
                // 123-45 where no digit is placed, so an entry added behind the boxes would break
                // this check.
                boxesAfterFrame = int(a.size() - i - 1);
            }
            if (a[i].kind == 0 && a[i].ctrl.code == AtLayDirection) {
                EXPECT_EQ(a[i].ctrl.value, 1);
            }
        }
        EXPECT_EQ(placed, c.digits) << qPrintable(c.zip);
        EXPECT_EQ(frames, c.frame ? 1 : 0) << qPrintable(c.zip);
        if (c.frame) {
            EXPECT_EQ(boxesAfterFrame, 7);
        }
    }
}

// Metrics that fail: the driver catches the failure and leaves an empty layout.
class ThrowingMetrics : public KTDEFixedLayoutMetrics {
public:
    // Only the font metrics fail; everything else is inherited from the fixed metrics, so the
    // exception comes up from within a running layout.
    std::optional<KTDEFontMetrics> metrics(const QString &, double) const override
    {
        throw std::runtime_error("metrics unavailable");
    }
};

TEST_F(Engine, FailureInsideTheLayoutIsContained)
{
    // Replaces the metrics set by SetUp; TearDown removes these in the same way.
    KTDELayoutContext::forCurrentThread().setMetrics(std::make_shared<ThrowingMetrics>());
    KTDEAutoLayout e(1);
    address(e, QStringLiteral("千代田区"));
    EXPECT_NO_THROW(e.makeLayout(QRectF(0, 0, 100, 320), 2));
    EXPECT_TRUE(e.layoutArray().empty());
}

TEST_F(Engine, HostileInputGivesALayout)
{
    // Controls, lone surrogates, emoji, over-long text, a zero-size rectangle.
    KTDEAutoLayout e(1);
    // The lone surrogates are added as single QChars. The first is followed by the emoji's own
    // high surrogate and the second by nothing that could pair with it, so both stay unpaired.
    const QString hostile = QStringLiteral("\u0001\u0007港区") + QChar(0xD800) + QStringLiteral("😀") +
                            QString(200, QChar(u'1')) + QChar(0xDC00);
    // An ordinary rectangle, an empty one and one with a negative width.
    for (const QRectF &r : {QRectF(0, 0, 100, 320), QRectF(0, 0, 0, 0), QRectF(0, 0, -5, 10)}) {
        address(e, hostile, hostile, hostile);
        e.getLayoutParamBuf().mAdrsNumDisp.adrs1Num = 3;
        EXPECT_NO_THROW(e.makeLayout(r, 2));
    }
    KTDEAutoLayout z(4);
    KTDELayoutContext::forCurrentThread().getLayoutCharBuf().zip = QString(100, QChar(u'９'));
    z.makeLayout(QRectF(0, 0, 0, 0), 1);
    // No positions are compared here: the test passes when each call returns without an exception.
    SUCCEED();
}

} // namespace
