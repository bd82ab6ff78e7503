// The clip-art catalogue: 10,000 rows into items and the category tree
// (target under 100 ms), and one keystroke of the search (matching items
// and the sorted completion list, target under 10 ms).
#include "KTCommon/KTCommonConfig.h"
#include "KTImageBrowser/KTImageBrowserCatalogue.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times the building and the searching of a clip-art catalogue made from generated rows. Both
// benchmarks call setUp() first, which points the data and settings directories at a temporary
// one, then pass the output of rows() to the catalogue.
QList<QStringList> rows(int count)
{
    QList<QStringList> all;
    for (int i = 0; i < count; ++i) {
        const QString id = QString::number(700000 + i);
        // Row 1234 gets id 701234, category "01_分類1", subcategory "12_小分類2" and the keywords 花70,
        // Flower, 季節12 and 春. 10,000 rows thus give ten categories of 1,000 rows, each with ten
        // subcategories of 100. The closing carriage return is what a CRLF text file leaves on its
        // last column when split at line feeds.
        all.append({id, QStringLiteral("1"), QStringLiteral("イラスト%1").arg(i),
                    QStringLiteral("0%1_分類%1").arg(i / 1000), QStringLiteral("%1_小分類%2").arg(10 + (i / 100) % 10).arg((i / 100) % 10),
                    QStringLiteral("thumb/%1.png").arg(id), QStringLiteral("art/%1.png").arg(id),
                    QStringLiteral("花%1|Flower|季節%2|春\r").arg(i % 97).arg(i % 13)});
    }
    return all;
}

void setUp()
{
    // Static, so the directory outlasts the benchmarks and a second call sets the same path again.
    static QTemporaryDir home;
    qputenv("VARNO_DATA_HOME", home.path().toLocal8Bit());
    qputenv("VARNO_CONFIG_HOME", home.path().toLocal8Bit());
    KTCommonConfig::sharedKTCommonConfig()->setCommonDirectoryPath(QStringLiteral("TESSARO/VARNO29"));
    vp::UserDefaults::standard().setString(QStringLiteral("https://cs.example/VARNO29"), QStringLiteral("KTContentServerURL"));
}

void BM_ClipArtTree10000(benchmark::State &state)
{
    setUp();
    const QList<QStringList> all = rows(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // fromRows() takes the list by move, so each iteration needs a fresh one. A plain copy
        // would still share its row data with "all"; detaching here keeps that copying out of the
        // measured time.
        QList<QStringList> copy = all;
        for (QStringList &r : copy)
            r.detach();
        state.ResumeTiming();
        KTImageBrowserCatalogue c = KTImageBrowserCatalogue::fromRows(std::move(copy), {});
        benchmark::DoNotOptimize(c.categoryLists().size());
        // The old catalogue goes away outside the measured time.
        state.PauseTiming();
        // Without this the full catalogue would be destroyed at the end of the loop body, after
        // timing has resumed.
        c = KTImageBrowserCatalogue();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClipArtTree10000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One keystroke: the items that match and the completions, as the window
// computes them.
void BM_ClipArtSearchPerKeystroke(benchmark::State &state)
{
    setUp();
    const KTImageBrowserCatalogue c = KTImageBrowserCatalogue::fromRows(rows(10000), {});
    const QStringList typed = {QStringLiteral("イ"), QStringLiteral("イラスト1"), QStringLiteral("花"),
                               QStringLiteral("f"), QStringLiteral("flo")};
    int i = 0;
    for (auto _ : state) {
        // The five texts take turns, so the reported time is a mean over short and longer inputs.
        const QString &text = typed.at(i++ % typed.size());
        const KTTemplateDataList found = c.itemsMatching(text);
        QStringList completions = KTThumbnailCollectionCommonUtil::createCompleteListWithSearchString(
            text, c.thumbnailNameAry(), c.keywordsAry());
        // Sorting is part of the keystroke cost; strings that differ only in case may come out in
        // either order.
        std::sort(completions.begin(), completions.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        benchmark::DoNotOptimize(found.size() + completions.size());
    }
}
BENCHMARK(BM_ClipArtSearchPerKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
