// Layout contexts: two layouts filled and run in different contexts never see
// each other's buffer or part, and layouts on worker threads, each in its own
// context, place exactly what the same layouts place one after another.
#include "Classes/DesignEditor/Layout/KTDEAutoLayout.h"
#include "Classes/DesignEditor/Layout/KTDELayoutMetrics.h"
#include "LayoutItemsTestSupport.h"

#include <gtest/gtest.h>

#include <QRectF>

#include <thread>
#include <vector>

namespace {

std::vector<quint32> placedCharacters(const KTDELayoutCore &e)
{
    std::vector<quint32> out;
    for (const AtLayData &d : e.layoutArray())
        if (d.kind != 0)
            out.push_back(d.kind);
    return out;
}

std::vector<quint32> unitsOf(const QString &s)
{
    std::vector<quint32> out;
    for (QChar c : s)
        out.push_back(c.unicode());
    return out;
}

TEST(LayoutContext, InterleavedFillsStayApart)
{
    auto metrics = std::make_shared<KTDEFixedLayoutMetrics>();
    KTDELayoutContext a(metrics), b(metrics);
    KTDEAutoLayout ea(1), eb(1);
    // Both buffers are filled before either layout runs: with one buffer for
    // the program the second fill would overwrite the first.
    a.getLayoutCharBuf().adrs1 = QStringLiteral("東京都千代田区");
    ea.getLayoutParamBuf();
    b.getLayoutCharBuf().adrs1 = QStringLiteral("大阪府大阪市");
    eb.getLayoutParamBuf();
    ea.makeLayout(a, QRectF(0, 0, 100, 320), 2);
    eb.makeLayout(b, QRectF(0, 0, 100, 320), 2);
    EXPECT_EQ(placedCharacters(ea), unitsOf(QStringLiteral("東京都千代田区")));
    EXPECT_EQ(placedCharacters(eb), unitsOf(QStringLiteral("大阪府大阪市")));
    // The calling thread's own context was never touched.
    EXPECT_TRUE(KTDELayoutContext::forCurrentThread().charBuf().adrs1.isEmpty());
}

TEST(LayoutContext, SenderPartBelongsToItsContext)
{
    KTDELayoutContext a, b;
    a.setCurrentPart(3);
    EXPECT_EQ(b.currentPart(), 0);
    KTDEAutoLayout e(1);
    a.getLayoutCharBuf().adrs1 = QStringLiteral("京都");
    e.makeLayout(a, QRectF(0, 0, 100, 320), 2);
    EXPECT_EQ(a.currentPart(), 0); // every layout starts at part 0
}

TEST(LayoutContext, WorkerThreadsMatchSerialLayouts)
{
    layoutitems::application(); // real fonts and metrics
    const QStringList lines = {QStringLiteral("東京都新宿区西新宿２－８－１"), QStringLiteral("北海道札幌市中央区北三条西６"),
                               QStringLiteral("神奈川県横浜市中区山下町２７９"),
                               QStringLiteral("京都府京都市下京区東塩小路町７２１－１")};
    auto layout = [&](KTDELayoutContext &ctx, int i) {
        KTDEAutoLayout e(1);
        AtLayChar &buf = ctx.getLayoutCharBuf();
        buf.adrs1 = lines[i % lines.size()];
        buf.adrs2 = QStringLiteral("コーポ") + QString::number(i);
        e.getLayoutParamBuf().mAdrsNumDisp.adrs1Num = qint16(1 + i % 4);
        e.makeLayout(ctx, QRectF(0, 0, 90 + i % 7, 300), 1 + i % 2);
        return e.layoutArray();
    };
    constexpr int kLayouts = 200, kThreads = 4;
    std::vector<KTVector> serial(kLayouts), parallel(kLayouts);
    {
        KTDELayoutContext ctx;
        for (int i = 0; i < kLayouts; ++i)
            serial[size_t(i)] = layout(ctx, i);
    }
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            KTDELayoutContext ctx;
            for (int i = t; i < kLayouts; i += kThreads)
                parallel[size_t(i)] = layout(ctx, i);
        });
    for (std::thread &w : workers)
        w.join();
    for (int i = 0; i < kLayouts; ++i) {
        ASSERT_EQ(serial[size_t(i)].size(), parallel[size_t(i)].size()) << i;
        ASSERT_FALSE(serial[size_t(i)].empty());
        for (size_t k = 0; k < serial[size_t(i)].size(); ++k) {
            const AtLayData &x = serial[size_t(i)][k], &y = parallel[size_t(i)][k];
            ASSERT_EQ(x.kind, y.kind) << i << ':' << k;
            ASSERT_EQ(x.rect, y.rect) << i << ':' << k;
            ASSERT_EQ(x.ctrl.value, y.ctrl.value) << i << ':' << k;
        }
    }
}

} // namespace
