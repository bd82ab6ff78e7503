// The sender block of the layout engine with fixed metrics (every glyph box
// is size x size): the fill percentage, the order of the bands per pattern,
// the postcode as text, joint names, readings and relations through the name
// block, and the three modes of the contact lines.
#include "Classes/DesignEditor/Layout/KTDEAutoLayout.h"
#include "Classes/DesignEditor/Layout/KTDELayoutMetrics.h"
#include "Classes/DesignEditor/Layout/KTDENameText.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace KTDENameText;

struct Placed {
    QString text;
    AtRect rect;
    int part;
};

class SenderBlock : public ::testing::Test {
protected:
    void SetUp() override
    {
        KTDELayoutContext::forCurrentThread().setMetrics(std::make_shared<KTDEFixedLayoutMetrics>());
        engine = std::make_unique<KTDEAutoLayout>(3);
        buffer = &KTDELayoutContext::forCurrentThread().getLayoutCharBuf();
        param = &engine->getLayoutParamBuf();
        param->sendZipPos = 1;
        param->mRenmeiDisp.printZok = 2;
        param->mRenmeiDisp.nextZok = 2;
        param->mRenmeiDisp.printKana = 2;
    }
    void TearDown() override { KTDELayoutContext::forCurrentThread().setMetrics(nullptr); }

    void layout(bool vertical, QRectF rect = {})
    {
        if (rect.isEmpty())
            rect = vertical ? QRectF(0, 0, 200, 400) : QRectF(0, 0, 400, 200);
        engine->makeLayout(rect, vertical ? 2 : 1);
        placed.clear();
        int part = 0;
        const KTVector &a = engine->layoutArray();
        for (size_t i = 0; i < a.size(); ++i) {
            const AtLayData &e = a[i];
            if (e.kind != 0) {
                const quint32 k = e.kind;
                placed.push_back({k > 0xFFFF ? QString(QChar(char16_t(k >> 16))) + QChar(char16_t(k & 0xFFFF))
                                             : QString(QChar(char16_t(k))),
                                  e.rect, part});
            } else if (e.ctrl.code == AtLayStart) {
                part = int(e.ctrl.aux1);
            } else if (e.ctrl.code == AtLayUprightGroup || e.ctrl.code == AtLayJoinedContact) {
                ++i;
            } else if (e.ctrl.code == AtLayZipFrame) {
                i += 7;
            } else if (e.ctrl.code == AtLayZipTextHorizontal || e.ctrl.code == AtLayZipTextVertical) {
                i += 2;
            }
        }
    }
    // The placed characters of a text (in order of placement).
    std::vector<Placed> of(const QString &chars) const
    {
        std::vector<Placed> out;
        for (const Placed &p : placed)
            if (chars.contains(p.text))
                out.push_back(p);
        return out;
    }
    static double midX(const AtRect &r) { return (r.left + r.right) / 2; }
    static double midY(const AtRect &r) { return (r.top + r.bottom) / 2; }
    double meanX(const QString &chars) const
    {
        const auto v = of(chars);
        double s = 0;
        for (const Placed &p : v)
            s += midX(p.rect);
        return v.empty() ? -1 : s / double(v.size());
    }
    double meanY(const QString &chars) const
    {
        const auto v = of(chars);
        double s = 0;
        for (const Placed &p : v)
            s += midY(p.rect);
        return v.empty() ? -1 : s / double(v.size());
    }
    const AtLayData *control(quint32 code) const
    {
        for (const AtLayData &e : engine->layoutArray())
            if (e.kind == 0 && e.ctrl.code == code)
                return &e;
        return nullptr;
    }
    void fullSender()
    {
        buffer->name = QStringLiteral("山田 太郎");
        buffer->adrs1 = QStringLiteral("東京都千代田区丸の内1-1");
        buffer->zip = QStringLiteral("100-0005");
        buffer->kaisha = QStringLiteral("商事会社");
        buffer->tel[0] = {QStringLiteral("03-1234-5678"), QStringLiteral("電話"), 2};
    }

    std::unique_ptr<KTDEAutoLayout> engine;
    AtLayChar *buffer = nullptr;
    AtLayParam *param = nullptr;
    std::vector<Placed> placed;
};

TEST_F(SenderBlock, NothingForPatternFiveOrWithoutNameAndOrganization)
{
    fullSender();
    param->jSendPattern = 5;
    layout(true);
    EXPECT_TRUE(engine->layoutArray().empty());
    param->jSendPattern = 1;
    buffer->name.clear();
    buffer->kaisha.clear();
    layout(true);
    EXPECT_TRUE(engine->layoutArray().empty());
}

TEST_F(SenderBlock, PostcodeRules)
{
    buffer->name = QStringLiteral("山田 太郎");
    buffer->adrs1 = QStringLiteral("東京都千代田区");
    struct Case {
        QString zip;
        qint16 zipPos, zipPat, mark;
        bool vertical;
        quint32 code; // 0: no postcode entries
        quint32 markFlag;
    } cases[] = {
        {QStringLiteral("100-0"), 1, 1, 1, false, 0, 0},            // four digits are not printed
        {QStringLiteral("1000005"), 1, 1, 1, false, AtLayZipTextHorizontal, 1},
        {QStringLiteral("1000005"), 1, 2, 1, false, AtLayZipTextHorizontal, 2}, // a mark only with pattern 1
        {QStringLiteral("1000005"), 2, 1, 1, false, 0, 0},          // the sender postcode item prints it
        {QStringLiteral("1000005"), 1, 2, 2, true, AtLayZipTextVertical, 2},
        {QStringLiteral("1000005"), 3, 1, 2, false, AtLayZipTextHorizontal, 2},
    };
    for (const Case &c : cases) {
        buffer->zip = c.zip;
        param->sendZipPos = c.zipPos;
        param->sendZipPat = c.zipPat;
        param->zipMark = c.mark;
        layout(c.vertical);
        const AtLayData *ctl = control(AtLayZipTextHorizontal);
        if (!ctl)
            ctl = control(AtLayZipTextVertical);
        if (c.code == 0) {
            EXPECT_EQ(ctl, nullptr) << qPrintable(c.zip) << " pos " << c.zipPos;
            continue;
        }
        ASSERT_NE(ctl, nullptr) << qPrintable(c.zip) << " pos " << c.zipPos;
        EXPECT_EQ(ctl->ctrl.code, c.code);
        EXPECT_EQ(ctl->ctrl.aux1, c.markFlag);
        EXPECT_EQ(ctl->ctrl.value, 8) << "three digits, a hyphen and four digits";
        const AtRect area = (ctl + 1)->rect;
        EXPECT_GE(area.left, -0.01);
        EXPECT_LE(area.right, (c.vertical ? 200 : 400) + 0.01);
        if (!c.vertical && c.zipPos == 3) {
            // Above the address: its bottom is 5 % of the height over the address characters.
            EXPECT_LT(area.bottom, meanY(QStringLiteral("東京都千代田区")));
        }
    }
}

TEST_F(SenderBlock, FillPercentageAndSizeCap)
{
    // Only a name: 31 % of the advance extent, centred; the column is at most 20 % of the width.
    buffer->name = QStringLiteral("山田 太郎");
    layout(true, QRectF(0, 0, 1000, 400));
    const auto name = of(QStringLiteral("山田太郎"));
    ASSERT_EQ(name.size(), 4u);
    const double used = (31 * 1000.0 + 99) / 100;
    for (const Placed &p : name) {
        EXPECT_GE(p.rect.left, (1000 - used) / 2 - 0.01);
        EXPECT_LE(p.rect.right, (1000 + used) / 2 + 0.01);
        EXPECT_LE(p.rect.right - p.rect.left, 200 + 0.01);
    }
    // Name, two address lines of weight 2 and a contact line: N = 3, 91 % of the extent.
    buffer->name = QStringLiteral("山田 太郎");
    buffer->adrs1 = QStringLiteral("東京都千代田区丸の内");
    buffer->adrs2 = QStringLiteral("丸の内ビル");
    buffer->tel[0] = {QStringLiteral("0312345678"), QStringLiteral("電話"), 2};
    layout(true, QRectF(0, 0, 200, 400));
    double lo = 1e9, hi = -1e9;
    for (const Placed &p : placed) {
        lo = std::min(lo, p.rect.left);
        hi = std::max(hi, p.rect.right);
    }
    const double u = (91 * 200.0 + 99) / 100;
    EXPECT_GE(lo, (200 - u) / 2 - 0.01);
    EXPECT_LE(hi, (200 + u) / 2 + 0.01);
    EXPECT_GT(hi - lo, 0.5 * u) << "the block fills most of its share";
}

TEST_F(SenderBlock, BandsFollowThePattern)
{
    fullSender();
    const QString adrs = QStringLiteral("東京都千代田区丸の内"), org = QStringLiteral("商事会社"),
                  name = QStringLiteral("山田太郎"), tel = QStringLiteral("０３１２３４５６７８");
    // Vertical pattern 2: from the right address, organization, name, phone; pattern 1 swaps the last two.
    param->jSendPattern = 2;
    layout(true);
    EXPECT_GT(meanX(adrs), meanX(org));
    EXPECT_GT(meanX(org), meanX(name));
    EXPECT_GT(meanX(name), meanX(tel));
    param->jSendPattern = 1;
    layout(true);
    EXPECT_GT(meanX(org), meanX(tel));
    EXPECT_GT(meanX(tel), meanX(name));
    // Pattern 3: organization, name, address, contacts.
    param->jSendPattern = 3;
    layout(true);
    EXPECT_GT(meanX(org), meanX(name));
    EXPECT_GT(meanX(name), meanX(adrs));
    EXPECT_GT(meanX(adrs), meanX(tel));
    // Horizontal pattern 4 with an organization: organization on top, name at the bottom.
    param->jSendPattern = 4;
    layout(false);
    EXPECT_LT(meanY(org), meanY(adrs));
    EXPECT_LT(meanY(adrs), meanY(tel));
    EXPECT_LT(meanY(tel), meanY(name));
    // Without one: name on top, address at the bottom.
    buffer->kaisha.clear();
    buffer->name = QStringLiteral("山田 太郎");
    buffer->adrs1 = QStringLiteral("東京都千代田区丸の内1-1");
    buffer->zip = QStringLiteral("100-0005");
    buffer->tel[0] = {QStringLiteral("03-1234-5678"), QStringLiteral("電話"), 2};
    layout(false);
    EXPECT_TRUE(of(org).empty());
    EXPECT_LT(meanY(name), meanY(tel));
    EXPECT_LT(meanY(tel), meanY(adrs));
}

TEST_F(SenderBlock, JointNamesOnLinesOfTheirOwnOrJoined)
{
    buffer->name = QStringLiteral("山田 太郎");
    buffer->renmei = QStringLiteral("花子") + QChar(kHonorificMark) + QChar(kEntryEnd) + QStringLiteral("一郎") +
                     QChar(kHonorificMark) + QChar(kEntryEnd) + QStringLiteral("次郎") + QChar(kHonorificMark) +
                     QChar(kCountMark) + QStringLiteral("3");
    // printLine 3: one joined line, the names separated by "・".
    param->mRenmeiDisp.send.printLine = 3;
    layout(true);
    const auto dots = of(QStringLiteral("・"));
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_NEAR(midX(of(QStringLiteral("花")).front().rect), midX(of(QStringLiteral("次")).front().rect), 0.01);
    EXPECT_LT(meanX(QStringLiteral("花")), meanX(QStringLiteral("太")));
    // printLine 1 without an organization: three lines of their own, given
    // names under the sender's given name.
    param->mRenmeiDisp.send.printLine = 1;
    layout(true);
    EXPECT_TRUE(of(QStringLiteral("・")).empty());
    const double x0 = meanX(QStringLiteral("太")), x1 = meanX(QStringLiteral("花子")), x2 = meanX(QStringLiteral("一")),
                 x3 = meanX(QStringLiteral("次"));
    EXPECT_GT(x0, x1);
    EXPECT_GT(x1, x2);
    EXPECT_GT(x2, x3);
    EXPECT_NEAR(of(QStringLiteral("子")).front().rect.bottom, of(QStringLiteral("郎")).back().rect.bottom, 0.5);
}

TEST_F(SenderBlock, ReadingsSitOverTheirNamesAndRelationsFollow)
{
    buffer->name = QStringLiteral("山田 太郎");
    buffer->nameKana = QStringLiteral("やまだ たろう");
    buffer->renmei = QStringLiteral("花子") + QChar(kHonorificMark) + QStringLiteral("妻") + QChar(kReadingMark) +
                     QStringLiteral("はなこ") + QChar(kCountMark) + QStringLiteral("1");
    param->mRenmeiDisp.printKana = 1;
    param->mRenmeiDisp.printZok = 1;
    param->mRenmeiDisp.send.printLine = 1;
    layout(true);
    // The reading of the surname over the surname's extent, in a column of its own to the right.
    const auto sei = of(QStringLiteral("山田"));
    const auto kana = of(QStringLiteral("やまだ"));
    ASSERT_EQ(kana.size(), 3u);
    for (const Placed &k : kana) {
        EXPECT_GE(midY(k.rect), sei.front().rect.top - 0.01);
        EXPECT_LE(midY(k.rect), sei.back().rect.bottom + 0.01);
        EXPECT_GT(midX(k.rect), midX(sei.front().rect));
        EXPECT_LT(k.rect.right - k.rect.left, sei.front().rect.right - sei.front().rect.left);
    }
    ASSERT_EQ(of(QStringLiteral("はなこ")).size(), 3u);
    // The relation stands at the end of the joint name's line.
    const auto zok = of(QStringLiteral("妻"));
    ASSERT_EQ(zok.size(), 1u);
    EXPECT_NEAR(midX(zok.front().rect), meanX(QStringLiteral("花子")), 0.5);
    EXPECT_GT(midY(zok.front().rect), of(QStringLiteral("子")).front().rect.bottom);

    // Without readings printed nothing of them is placed.
    param->mRenmeiDisp.printKana = 2;
    layout(true);
    EXPECT_TRUE(of(QStringLiteral("やまだはなこ")).empty());

    // The first joint name on the name line with its relation on a line of its own.
    param->mRenmeiDisp.send.unionType = 1;
    param->mRenmeiDisp.nextZok = 1;
    layout(true);
    ASSERT_EQ(of(QStringLiteral("・")).size(), 1u);
    EXPECT_NEAR(meanX(QStringLiteral("花子")), meanX(QStringLiteral("太郎")), 0.5);
    ASSERT_EQ(of(QStringLiteral("妻")).size(), 1u);
    EXPECT_LT(meanX(QStringLiteral("妻")), meanX(QStringLiteral("花子")) - 1);
}

TEST_F(SenderBlock, ContactLinesPlainJoinedAndSideArranged)
{
    buffer->name = QStringLiteral("山田 太郎");
    buffer->tel[0] = {QStringLiteral("0312345678"), QStringLiteral("電話番"), 2};
    buffer->tel[1] = {QStringLiteral("0398765432"), QStringLiteral("ＦＡＸ"), 2};
    // Plain, horizontal: titles in a three-cell column, values one cell after, both rows alike.
    layout(false);
    std::vector<Placed> contact;
    for (const Placed &p : placed)
        if (p.part == 3)
            contact.push_back(p);
    ASSERT_EQ(contact.size(), 26u);
    const Placed &t1 = contact[0], &v1 = contact[3], &t2 = contact[13], &v2 = contact[16];
    const double cellW = (v1.rect.left - t1.rect.left) / 4;
    EXPECT_GT(cellW, 0);
    EXPECT_NEAR(v2.rect.left - t2.rect.left, v1.rect.left - t1.rect.left, 0.01);
    EXPECT_NEAR(t1.rect.left, t2.rect.left, 0.01);
    EXPECT_LT(midY(t1.rect), midY(t2.rect));

    // Joined: both lines in one row, the first ending before the second begins.
    buffer->telJoin12 = 1;
    layout(false);
    contact.clear();
    for (const Placed &p : placed)
        if (p.part == 3)
            contact.push_back(p);
    ASSERT_FALSE(contact.empty());
    for (const Placed &p : contact)
        EXPECT_NEAR(midY(p.rect), midY(contact.front().rect), 0.01);
    EXPECT_LT(of(QStringLiteral("電")).front().rect.left, of(QStringLiteral("Ｆ")).front().rect.left);
    double firstEnd = -1, secondStart = 1e9;
    for (size_t i = 0; i < contact.size(); ++i)
        (i < 14 ? firstEnd : secondStart) =
            i < 14 ? std::max(firstEnd, contact[i].rect.right) : std::min(secondStart, contact[i].rect.left);
    EXPECT_LT(firstEnd, secondStart);

    // Side-arranged in vertical writing: the line becomes one run across its column.
    buffer->telJoin12 = 2;
    buffer->tel[1] = {QStringLiteral("taro@example.jp"), QStringLiteral("Mail"), 1};
    layout(true);
    const AtLayData *run = control(AtLayJoinedContact);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(engine->entries().unionContactText(run->ctrl.value), QStringLiteral("Mail taro@example.jp"));
    const AtRect area = (run + 1)->rect;
    EXPECT_GT(area.bottom - area.top, area.right - area.left);
    EXPECT_LE(area.bottom, 400.01);
    EXPECT_GT(midX(area), meanX(QStringLiteral("山田太郎"))) << "pattern 1: contact lines before the name";
    // The other line is end-aligned in its own column.
    EXPECT_NEAR(of(QStringLiteral("８")).back().rect.bottom, area.bottom, 0.5);
}

} // namespace
