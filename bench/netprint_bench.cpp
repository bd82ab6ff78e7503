// The print order's upload of a 100-addressee image set: writing the order
// body file (each addressee's block-copy, thumbnail and preview JPEGs) and
// streaming it to a loopback HTTPS service. Peak memory is reported beside
// the body's size: it stays near a fixed amount, not the sum of the files.
#include "KTNetPrint/KTNetPrintConfig.h"
#include "KTNetPrint/KTNetPrintOrder.h"
#include "KTNetPrint/KTNetPrintOrderBody.h"
#include "KTNetPrint/MockPrintService.h"

#include "Platform/Foundation/UserDefaults.h"

#include "HeapBytes.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Measures the two halves of sending a print order: joining 300 generated image files into one
// body file, and streaming such a file to a service in the same process. imageSet() creates the
// files once and both benchmarks reuse them. Done receives the order's callbacks, and the upload
// benchmark polls it to learn when a transfer has ended and whether each byte was reported as
// sent.
QApplication *app()
{
    static int argc = 1;
    static char name[] = "netprint_bench";
    static char *argv[] = {name, nullptr};
    static QTemporaryDir *config = new QTemporaryDir;
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VARNO_CONFIG_HOME", config->path().toUtf8());
        return new QApplication(argc, argv);
    }();
    return a;
}

// 100 addressees: a 300 dpi block copy (~400 KB), a thumbnail and a preview.
const QStringList &imageSet()
{
    static QTemporaryDir *dir = new QTemporaryDir;
    static QStringList paths = [] {
        QStringList out;
        const struct {
            const char *kind;
            int size;
        } kinds[] = {{"block", 400 * 1024}, {"thumb", 16 * 1024}, {"preview", 80 * 1024}};
        // Files come out grouped by addressee: block, thumb, preview. Each is one digit repeated
        // to the given size, so the content is no real JPEG and just the size counts: 496 KB per
        // addressee, 49,600 KB or about 48.4 MB for all 100.
        for (int i = 0; i < 100; ++i)
            for (const auto &k : kinds) {
                const QString path = dir->filePath(QStringLiteral("%1-%2.jpg").arg(QLatin1String(k.kind)).arg(i));
                QFile f(path);
                if (f.open(QIODevice::WriteOnly))
                    f.write(QByteArray(k.size, char('0' + i % 10)));
                out << path;
            }
        return out;
    }();
    return paths;
}

// Both outcomes set finished, so a wait on it also ends after an error; ok tells them apart. sent
// adds up the increments of one transfer.
struct Done : KTNetPrintOrderDelegate {
    bool finished = false;
    bool ok = false;
    qint64 sent = 0;
    void successCallNetPrintOrderApi(const QString &) override { finished = ok = true; }
    void errorCallNetPrintOrderApi(const QString &) override { finished = true; }
    void didSendBodyDataWith(qint64 bytes) override { sent += bytes; }
};

void BM_WriteOrderBody(benchmark::State &state)
{
    app();
    const QStringList &images = imageSet();
    KTNetPrintOrderBodyFolder folder;
    qint64 bytes = 0;
    // Taken after the images are written, so that creating them does not count as growth.
    const double base = startPeak();
    for (auto _ : state) {
        const QString body = folder.writeOrderBody(images, {"CERTKEY", 0, "3", "PELLIK"});
        bytes = QFileInfo(body).size();
        KTNetPrintOrderBodyFolder::removeBody(body);
    }
    state.counters["body_MB"] = double(bytes) / (1024 * 1024);
    state.counters["peak_rss_growth_MB"] = (statusBytes("VmHWM") - base) / (1024 * 1024);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}
BENCHMARK(BM_WriteOrderBody)->Unit(benchmark::kMillisecond);

void BM_StreamedUpload(benchmark::State &state)
{
    app();
    mock_print::MockPrintService service;
    // The service shares this process, whose own peak is measured, so bodies it kept would show up
    // in the figure.
    service.discardBodies = true;
    service.handler = [](const mock_print::Request &) {
        return mock_print::Reply{200, mock_print::xmlAnswer("response", {{"result", "OK"}, {"orderurl", "https://o/1"}})};
    };
    vp::UserDefaults::standard().setObject(service.baseURL() + QStringLiteral("/api"),
                                           QString::fromLatin1(KTNetPrintConfig::APIDomainKey));
    KTNetPrintOrderBodyFolder folder;
    const QString body = folder.writeOrderBody(imageSet(), {"CERTKEY", 0, "3", "PELLIK"});
    const qint64 size = QFileInfo(body).size();
    const double base = startPeak();
    bool allOk = true;
    for (auto _ : state) {
        // A new delegate per pass starts sent at 0, which the comparison with size relies on. It
        // is declared before the order and so outlives it, keeping the delegate pointer valid.
        Done done;
        KTNetPrintOrder order;
        order.delegate = &done;
        order.callApiWithStreamPathServerPath(body, service.baseURL() + QStringLiteral("/upload"));
        mock_print::waitUntil([&] { return done.finished; }, 120000);
        // One bad pass keeps all_ok at 0 for the whole run. If the wait above runs out, ok is
        // still false and the pass counts as failed.
        allOk = allOk && done.ok && done.sent == size;
    }
    state.counters["body_MB"] = double(size) / (1024 * 1024);
    state.counters["peak_rss_growth_MB"] = (statusBytes("VmHWM") - base) / (1024 * 1024);
    state.counters["all_ok"] = allOk ? 1 : 0;
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}
BENCHMARK(BM_StreamedUpload)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
