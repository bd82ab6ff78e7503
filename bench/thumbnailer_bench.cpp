// The design thumbnailer on a saved design with twenty pictures: reading the
// stored picture and scaling it in process, and the whole program run the way
// a file manager starts it.
#include "ThumbnailProvider.h"

#include "Classes/DesignEditor/KTDEDocument.h"
#include "DesignFixture.h"
#include "Platform/Graphics/Font.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

const QString &design()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        static int argc = 1;
        static char name[] = "thumbnailer_bench";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
        vp::initializeFonts();
        KTDEDocument document;
        DesignFixtures::Options options;
        options.extraPictures = 19; // with the fixture's own picture: twenty
        DesignFixtures::fill(document, options);
        path = dir.path() + QStringLiteral("/twenty.vrd29");
        vp::Error error;
        if (!document.store().writeSafelyToURL(path, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveAs, &error))
            qFatal("cannot save the benchmark design");
    }
    return path;
}

void BM_ThumbnailInProcess(benchmark::State &state)
{
    const QString path = design();
    for (auto _ : state)
        benchmark::DoNotOptimize(ThumbnailProvider::provideThumbnailForFile(path, QSizeF(256, 256)));
    state.counters["file_kB"] = double(QFileInfo(path).size()) / 1024;
}
BENCHMARK(BM_ThumbnailInProcess)->Unit(benchmark::kMillisecond);

double childCpuSeconds()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The program as a file manager starts it: wall time per run, and the
// program's own processor time (a loaded machine stretches the first only).
void BM_ThumbnailerProgram(benchmark::State &state)
{
    const QString path = design();
    QTemporaryDir out;
    const double cpuBefore = childCpuSeconds();
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(VP_BINARY_DIR "/bin/varno-thumbnailer"),
                {QStringLiteral("-s"), QStringLiteral("256"), path, out.path() + QStringLiteral("/t.png")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            state.SkipWithError("the thumbnailer failed");
    }
    state.counters["program_cpu_ms"] =
        benchmark::Counter((childCpuSeconds() - cpuBefore) * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ThumbnailerProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
