// The font menus with every installed font: the first build of the family
// menu (titles measured and stored), a rebuild from the process-wide menu
// (the target is under 5 ms), and the Japanese-family classification of a
// first run (no verdicts kept yet).
#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/Util/KTContentsPathManager.h"
#include "Classes/Util/KTFontUtil.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/FontCatalog.h"
#include "Platform/Graphics/FontNameLanguageCache.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds the one QApplication on the first call and hands the same one back afterwards, so each
// benchmark can call it first, whichever of them a filter selects.
QApplication *app()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both must
    // be static rather than locals of the lambda.
    static int argc = 1;
    static char name[] = "fonts_bench";
    static char *argv[] = {name, nullptr};
    // Held by a pointer that is not deleted, so no static destructor removes the folder while the
    // application still exists.
    static QTemporaryDir *home = new QTemporaryDir;
    static QApplication *a = [] {
        // The platform plugin is chosen in the QApplication constructor, so this has to be set
        // before it; offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VARNO_CONFIG_HOME", (home->path() + QStringLiteral("/config")).toLocal8Bit());
        qputenv("VARNO_DATA_HOME", (home->path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("VARNO_CACHE_HOME", (home->path() + QStringLiteral("/cache")).toLocal8Bit());
        vp::initializeFonts();
        return new QApplication(argc, argv);
    }();
    return a;
}

QString contentsFile(const char *key)
{
    return KTContentsPathManager::sharedContentsPathManager()->pathForKey(QString::fromLatin1(key),
                                                                           KTContentsPathManager::UserLocation);
}

// Every family, so the menus hold every installed font.
void listEveryFamily()
{
    // Stores a map with this one entry as the whole KTInputSettings value. The settings home was
    // pointed at the temporary folder by app(), which therefore has to run first.
    vp::UserDefaults::standard().setObject(QVariantMap{{"OnlyJpFont", false}}, QStringLiteral("KTInputSettings"));
}

void BM_FamilyMenuFirstBuild(benchmark::State &state)
{
    app();
    listEveryFamily();
    // Called once ahead of the loop, so that any cost of a first listing falls outside the timing.
    KTFontUtil::availableFamilies(false);
    int items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The menu in memory and the stored file both go before each pass; otherwise the second
        // and third passes could reuse what the first one left. The clock is stopped meanwhile.
        FontPopUpButton::resetMenuCaches();
        QFile::remove(contentsFile("defFontMenuItemInfo"));
        state.ResumeTiming();
        // Declared inside the loop, so the measured time covers the button's destruction as well
        // as its construction.
        FontPopUpButton button;
        items = button.count();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = items;
}
// The count is fixed at three passes, so the library does not repeat the build until it has
// gathered enough time.
BENCHMARK(BM_FamilyMenuFirstBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FamilyMenuCachedBuild(benchmark::State &state)
{
    app();
    listEveryFamily();
    FontPopUpButton first; // fills the process-wide menu
    int items = 0;
    for (auto _ : state) {
        FontPopUpButton button;
        items = button.count();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = items;
}
BENCHMARK(BM_FamilyMenuCachedBuild)->Unit(benchmark::kMillisecond);

void BM_JapaneseClassificationFirstRun(benchmark::State &state)
{
    app();
    int families = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(contentsFile("defJapaneseFont"));
        state.ResumeTiming();
        families = int(KTFontUtil::availableJapaneseFontWithFontSize(12).size());
        benchmark::DoNotOptimize(families);
    }
    state.counters["japanese"] = families;
}
BENCHMARK(BM_JapaneseClassificationFirstRun)->Unit(benchmark::kMillisecond);

void BM_JapaneseListWithKeptVerdicts(benchmark::State &state)
{
    app();
    // Makes sure the verdicts exist before timing starts, even when this benchmark is run alone.
    KTFontUtil::availableJapaneseFontWithFontSize(12);
    for (auto _ : state)
        benchmark::DoNotOptimize(KTFontUtil::availableJapaneseFontWithFontSize(12));
}
BENCHMARK(BM_JapaneseListWithKeptVerdicts)->Unit(benchmark::kMillisecond);

// The regular face of every family, as the classification asks for them.
QList<vp::FontFace> everyFamilysFace()
{
    QList<vp::FontFace> faces;
    // A family without a regular face is skipped, so the list can be shorter than the family list;
    // the "faces" counters report its real length.
    for (const QString &family : KTFontUtil::availableFamilies(false))
        if (const std::optional<vp::FontFace> face = KTFontUtil::regularFaceOfFamily(family))
            faces.append(*face);
    return faces;
}

QString languageCacheFile()
{
    // Static, so every call gives the same path: the file removed or filled by one statement is
    // the one the next cache opens.
    static QTemporaryDir *folder = new QTemporaryDir;
    return folder->filePath(QStringLiteral("font-name-languages.json"));
}

// One pass over every family's name table, no cache: what each of the
// classification's look-ups cost before the answers were kept.
void BM_FamilyNameLanguagesReadFromFiles(benchmark::State &state)
{
    app();
    const QList<vp::FontFace> faces = everyFamilysFace();
    for (auto _ : state)
        for (const vp::FontFace &face : faces)
            benchmark::DoNotOptimize(vp::FontCatalog::readFamilyNameLanguages(face));
    state.counters["faces"] = double(faces.size());
}
BENCHMARK(BM_FamilyNameLanguagesReadFromFiles)->Unit(benchmark::kMillisecond);

void BM_FamilyNameLanguagesFirstRun(benchmark::State &state)
{
    app();
    const QList<vp::FontFace> faces = everyFamilysFace();
    for (auto _ : state) {
        state.PauseTiming();
        // With the file gone, the new cache has no stored answers and must get them through the
        // reader function it is given.
        QFile::remove(languageCacheFile());
        state.ResumeTiming();
        vp::FontNameLanguageCache cache(languageCacheFile(), &vp::FontCatalog::readFamilyNameLanguages);
        benchmark::DoNotOptimize(cache.languagesOfFaces(faces, 1));
    }
    state.counters["faces"] = double(faces.size());
}
BENCHMARK(BM_FamilyNameLanguagesFirstRun)->Unit(benchmark::kMillisecond);

void BM_FamilyNameLanguagesLaterRun(benchmark::State &state)
{
    app();
    const QList<vp::FontFace> faces = everyFamilysFace();
    {
        // Fills the file before the loop, so the result does not depend on the first-run benchmark
        // having run. The inner block destroys this cache before timing begins.
        vp::FontNameLanguageCache first(languageCacheFile(), &vp::FontCatalog::readFamilyNameLanguages);
        first.languagesOfFaces(faces, 1);
    }
    for (auto _ : state) {
        // A new object for each pass, so answers held in memory by an earlier cache object cannot
        // serve this one.
        vp::FontNameLanguageCache cache(languageCacheFile(), &vp::FontCatalog::readFamilyNameLanguages);
        benchmark::DoNotOptimize(cache.languagesOfFaces(faces, 1));
    }
    state.counters["faces"] = double(faces.size());
}
BENCHMARK(BM_FamilyNameLanguagesLaterRun)->Unit(benchmark::kMillisecond);

} // namespace
