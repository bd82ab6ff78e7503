// The shape cache's runs: the width a run carries is the width the real
// metrics measure for its text on their own, whether the cache takes it from
// its own shaping or has the metrics measure it (sizes past 127 points, names
// that resolve to no font), and whether the run was shaped before its width
// was first asked for.
#include "Classes/DesignEditor/Layout/KTDELayoutMetrics.h"
#include "Classes/DesignEditor/Layout/KTDELayoutShapeCache.h"
#include "LayoutItemsTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct RunCase {
    const char *font;
    double size;
    const char16_t *text;
};

const RunCase kRuns[] = {
    {"Osaka", 12, u"国"},
    {"Osaka", 20.709, u"静"},
    {"Osaka", 16.149, u"-"},
    {"Osaka", 13.68, u"1234"},
    {"Osaka", 13.68, u"12-3"},
    {"Osaka", 10, u"Ａｂ 様"},
    {"Osaka", 9.5, u"静岡県静岡市葵区追手町９ー６"}, // longer than a short key
    {"Osaka", 127, u"〒"},
    {"Osaka", 150, u"〒"}, // measured at 127 points
    {"NoSuchFontName", 12, u"国"}, // drawn in the system font, measured as none
    {"Osaka", 0, u"国"},
    {"Osaka", 12, u"𠮷"}, // a surrogate pair
};

TEST(LayoutShapeCache, RunWidthsAreWhatTheMetricsMeasure)
{
    layoutitems::application();
    for (bool shapedFirst : {false, true}) {
        const auto metrics = KTDELayoutMetrics::createRealMetrics();
        const auto oracle = KTDELayoutMetrics::createRealMetrics();
        KTDELayoutShapeCache cache;
        for (const RunCase &c : kRuns) {
            const QString font = QString::fromLatin1(c.font);
            const QString text = QString::fromUtf16(c.text);
            SCOPED_TRACE(QStringLiteral("%1 %2 %3 shaped first %4")
                             .arg(font)
                             .arg(c.size)
                             .arg(text)
                             .arg(shapedFirst)
                             .toStdString());
            if (shapedFirst)
                cache.shaped(font, c.size, text, false);
            const auto &run = cache.shapedRun(font, c.size, text, *metrics);
            ASSERT_TRUE(run.width.has_value());
            EXPECT_EQ(*run.width, oracle->stringWidth(text, font, std::min(c.size, 127.0)));
            // The metrics keep the width they were given for their own later questions.
            EXPECT_EQ(metrics->stringWidth(text, font, std::min(c.size, 127.0)), *run.width);
        }
    }
}

} // namespace
