// What the layout drawing keeps from one card to the next: an engine drawn
// again reuses the glyphs of its last drawing, and that must never show a
// stale picture. After each change an engine that was drawn before draws
// exactly what a fresh engine and context draw after the same change; the
// font sizes a context keeps for its cells follow its metrics the same way.
#include "Classes/DesignEditor/Layout/KTDEAutoLayout.h"
#include "Classes/DesignEditor/Layout/KTDELayoutMetrics.h"
#include "LayoutItemsTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kZip = KTDELayoutCore::RecipientZip;

// Metrics of fonts twice as large as the fixed ones: other sizes fit a cell.
class DoubledMetrics : public KTDEFixedLayoutMetrics {
public:
    std::optional<KTDEFontMetrics> metrics(const QString &name, double size) const override
    {
        return KTDEFixedLayoutMetrics::metrics(name, 2 * size);
    }
    double stringWidth(const QString &text, const QString &name, double size) const override
    {
        return KTDEFixedLayoutMetrics::stringWidth(text, name, 2 * size);
    }
};

void layOutZip(KTDEAutoLayout &e, KTDELayoutContext &ctx, const QString &digits)
{
    ctx.getLayoutCharBuf().zip = digits;
    e.getLayoutParamBuf().adrsZipPrint = 2; // digits in drawn frames
    e.setLayoutFont(QStringLiteral("Osaka"), -1);
    e.setLayoutSize(100, -1);
    e.setLayoutColor(vp::Color::black(), -1);
    e.makeLayout(ctx, QRectF(10, 10, 180, 40), KTDELayoutCore::Horizontal);
    e.correctDrawZipcode(10, 50);
}

QImage drawn(const KTDEAutoLayout &e, KTDELayoutContext &ctx)
{
    QImage image(200, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    EXPECT_TRUE(e.drawLayoutToView(ctx, p, nullptr));
    p.end();
    return image;
}

struct Change {
    const char *name;
    std::function<void(KTDEAutoLayout &, KTDELayoutContext &)> apply;
    bool changesPicture = true;
};

TEST(LayoutReuse, AnEngineDrawnBeforeDrawsWhatAFreshOneDraws)
{
    layoutitems::application();
    const Change changes[] = {
        {"a new layout of other digits", [](KTDEAutoLayout &e, KTDELayoutContext &c) { layOutZip(e, c, QStringLiteral("9876543")); }},
        {"the same layout made again",
         [](KTDEAutoLayout &e, KTDELayoutContext &c) { layOutZip(e, c, QStringLiteral("1234567")); }, false},
        {"other zip-band corrections", [](KTDEAutoLayout &e, KTDELayoutContext &) { e.correctDrawZipcode(0, 30); }},
        {"another colour without a layout",
         [](KTDEAutoLayout &e, KTDELayoutContext &) { e.setLayoutColor(vp::Color::fromRGB(1, 0, 0), -1); }},
        {"other metrics for the context",
         [](KTDEAutoLayout &, KTDELayoutContext &c) { c.setMetrics(std::make_shared<DoubledMetrics>()); }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        KTDELayoutContext reusedContext;
        KTDEAutoLayout reused(kZip);
        layOutZip(reused, reusedContext, QStringLiteral("1234567"));
        const QImage before = drawn(reused, reusedContext);
        ASSERT_EQ(drawn(reused, reusedContext), before); // drawn again unchanged
        change.apply(reused, reusedContext);

        KTDELayoutContext freshContext;
        KTDEAutoLayout fresh(kZip);
        layOutZip(fresh, freshContext, QStringLiteral("1234567"));
        change.apply(fresh, freshContext);
        const QImage expected = drawn(fresh, freshContext);
        EXPECT_EQ(expected != before, change.changesPicture);
        EXPECT_EQ(drawn(reused, reusedContext), expected);
        EXPECT_EQ(drawn(reused, reusedContext), expected) << "a third drawing";
    }
}

TEST(LayoutReuse, KeptFontSizesFollowTheContextsMetrics)
{
    layoutitems::application();
    auto sizesIn = [](KTDELayoutContext &ctx) {
        KTDEAutoLayout e(kZip);
        layOutZip(e, ctx, QStringLiteral("1234567"));
        std::vector<qint64> sizes;
        for (const AtLayData &d : e.layoutArray())
            if (d.kind == 0 && d.ctrl.code == AtLayFontSize)
                sizes.push_back(d.ctrl.value);
        return sizes;
    };
    KTDELayoutContext fixedContext(std::make_shared<KTDEFixedLayoutMetrics>());
    KTDELayoutContext doubledContext(std::make_shared<DoubledMetrics>());
    const std::vector<qint64> fixed = sizesIn(fixedContext), doubled = sizesIn(doubledContext);
    ASSERT_FALSE(fixed.empty());
    ASSERT_NE(fixed, doubled); // else the case shows nothing

    KTDELayoutContext ctx(std::make_shared<KTDEFixedLayoutMetrics>());
    EXPECT_EQ(sizesIn(ctx), fixed);
    ctx.setMetrics(std::make_shared<DoubledMetrics>());
    EXPECT_EQ(sizesIn(ctx), doubled);
    ctx.setMetrics(std::make_shared<KTDEFixedLayoutMetrics>());
    EXPECT_EQ(sizesIn(ctx), fixed);
}

} // namespace
