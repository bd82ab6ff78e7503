// The template catalogue and its thumbnails: loading a catalogue into one
// category's sections, filtering per keystroke, fetching 200 thumbnails from
// a server that answers after 50 ms (five at a time), and decoding a
// thumbnail scaled to 200 px against decoding it whole.
#include "KTBackgroundDownloader/KTCollectionViewThumbnailDownloader.h"
#include "KTBackgroundDownloader/LoopbackHttpsServer.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTTemplateSelector/KTTemplateSelectorFilter.h"
#include "KTThumbnailCollection/LayerImageView.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Writes rows of nine comma-separated fields, with the keywords in the eighth joined by "|". Row
// 100 has id 1000100, subcategory 20_分類20, keywords 桜3, 春9, 冬, 年賀 and 写真2, and a last field of 0.
// All rows share one category, so asking for it takes in the whole catalogue.
QByteArray catalogue(int rows)
{
    QByteArray csv;
    for (int i = 0; i < rows; ++i) {
        const QByteArray id = QByteArray::number(1000000 + i);
        csv += id + ",1,テンプレート" + QByteArray::number(i) + ",01_挨拶状,"
            + QByteArray::number(i % 40) + "_分類" + QByteArray::number(i % 40) + ",thumb/" + id + ".png,design/" + id
            + ".vrd29,桜" + QByteArray::number(i % 97) + "|春" + QByteArray::number(i % 13) + "|冬|年賀|写真"
            + QByteArray::number(i % 7) + "," + QByteArray::number(i % 4) + "\r\n";
    }
    return csv;
}

void setUp()
{
    KTCommonConfig::sharedKTCommonConfig()->setCommonDirectoryPath(QStringLiteral("TESSARO/VARNO29"));
    vp::UserDefaults::standard().setString(QStringLiteral("https://cs.example/VARNO29"), QStringLiteral("KTContentServerURL"));
}

void BM_CatalogueLoad(benchmark::State &state)
{
    setUp();
    const QByteArray csv = catalogue(int(state.range(0)));
    for (auto _ : state) {
        // Parsing is inside the loop on purpose: the time covers the way from CSV bytes to the
        // category's sections. Only the generation of the CSV is left out.
        const KTTemplateDataList items = KTTemplateSelectorTemlpateCSVServiceImpl::itemsFromCatalogue(csv, {});
        KTTemplateSelectorCategoryDataServiceImpl service(items, QStringList{QStringLiteral("冬")});
        benchmark::DoNotOptimize(service.categoryModelWithCategoryName(QStringLiteral("挨拶状")));
    }
}
BENCHMARK(BM_CatalogueLoad)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_FilterPerKeystroke(benchmark::State &state)
{
    setUp();
    KTTemplateSelectorDataListManager manager;
    const KTTemplateDataList items = KTTemplateSelectorTemlpateCSVServiceImpl::itemsFromCatalogue(catalogue(10000), {});
    KTTemplateSelectorCategoryDataServiceImpl service(items, std::nullopt);
    // The filter's input is prepared once, so the loop times the search alone and not the loading
    // of the catalogue.
    manager.dataListModel().selectedCategoryList = service.categoryModelWithCategoryName(QStringLiteral("挨拶状")).categoryTemplates;
    // A mix of broad and narrow searches. 桜 and テ occur in every row, 桜1 only where i % 97 is 1 or
    // 10 to 19, and テンプレート12 in the 111 titles whose number starts with 12.
    const QStringList typed{QStringLiteral("桜"), QStringLiteral("桜1"), QStringLiteral("テ"), QStringLiteral("テンプレート12")};
    int i = 0;
    for (auto _ : state) {
        // Steps through the four strings in turn, so each update has a different search string
        // from the one before.
        manager.filterManager().setSearchString(typed.at(i++ % typed.size()));
        manager.updateDisplayList(false);
        benchmark::DoNotOptimize(manager.dataListModel().displayList.size());
    }
}
BENCHMARK(BM_FilterPerKeystroke)->Unit(benchmark::kMillisecond);

struct Thumb : KTThumbnailRequest {
    QString path;
    QUrl url;
    QString thumbnailPath() const override { return path; }
    QUrl thumbnailUrl() const override { return url; }
};

// Counts the finished downloads; the benchmark waits on this number to know when a round is over.
struct Count : KTCollectionViewDownloaderDelegate {
    int done = 0;
    void didFinishDownload(KTThumbnailRequest *) override { ++done; }
};

void BM_Thumbnails200At50ms(benchmark::State &state)
{
    testing_https::LoopbackHttpsServer server;
    // The body is 2,000 filler bytes and not a real PNG, which is enough because this benchmark
    // fetches thumbnails and never decodes them.
    server.handler = [](const QByteArray &) {
        testing_https::Reply r{200, QByteArray(2000, 'p'), "image/png"};
        r.delayMs = 50;
        return r;
    };
    QObject guard;
    int round = 0;
    for (auto _ : state) {
        // An empty directory for each iteration, together with the round number in the URL, keeps
        // files and addresses from an earlier round from answering for this one.
        QTemporaryDir dir;
        QVector<std::shared_ptr<KTThumbnailRequest>> requests;
        for (int i = 0; i < 200; ++i) {
            auto t = std::make_shared<Thumb>();
            t->path = dir.filePath(QStringLiteral("%1.png").arg(i));
            t->url = QUrl(server.baseURL() + QStringLiteral("/%1/%2.png").arg(round).arg(i));
            requests.append(t);
        }
        ++round;
        KTCollectionViewThumbnailDownloader tracker(requests);
        Count count;
        tracker.setDelegate(&count, &guard);
        tracker.start();
        // Passes raw pointers; the requests vector owns the objects and is declared before the
        // tracker, so it outlives it.
        for (const auto &r : requests)
            tracker.addRequestHighPriority(r.get());
        // With five requests at a time, 200 thumbnails need 40 turns of 50 ms, so about 2 seconds
        // is the least a round can take. The limit here is 120 seconds.
        testing_https::waitUntil([&] { return count.done == 200; }, 120000);
        state.counters["peak_in_flight"] = tracker.pool()->peakInFlight();
    }
}
// Nearly all of a round is spent waiting for replies, which uses little CPU time, so wall-clock
// time is the figure that matters.
BENCHMARK(BM_Thumbnails200At50ms)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Paints and encodes the picture on the first call only; later calls find the file in the static
// directory. Both decoding benchmarks therefore read the same JPEG, and call this before their
// loops start.
QString bigPhoto()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    if (!QFile::exists(path)) {
        QImage image(2400, 1800, QImage::Format_RGB32);
        QPainter p(&image);
        // Tiles of 60 px, 40 across and 30 down, with a hue that follows the position: the tile at
        // (360, 60) gets 420 % 360 = 60. The picture therefore has varied content to decode.
        for (int y = 0; y < 1800; y += 60)
            for (int x = 0; x < 2400; x += 60)
                p.fillRect(x, y, 60, 60, QColor::fromHsv((x + y) % 360, 150, 220));
        // Painting has to be finished before the image is saved.
        p.end();
        image.save(path, "JPEG", 90);
    }
    return path;
}

void BM_DecodeScaledTo200(benchmark::State &state)
{
    const QString path = bigPhoto();
    for (auto _ : state)
        benchmark::DoNotOptimize(LayerImageView::resizeImage(path, 200));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeScaledTo200)->Unit(benchmark::kMillisecond);

void BM_DecodeWhole(benchmark::State &state)
{
    const QString path = bigPhoto();
    for (auto _ : state) {
        // A reader is made for each iteration so that every pass opens the file and decodes all
        // 2400 by 1800 pixels, the baseline for the scaled decode.
        QImageReader reader(path);
        benchmark::DoNotOptimize(reader.read());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeWhole)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Declared before the application object, so the directory is removed only after the
    // application has been destroyed.
    QTemporaryDir home;
    qputenv("VARNO_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("VARNO_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    // Must be set before QGuiApplication is constructed, since that is when Qt picks its platform
    // plugin. Offscreen lets the benchmarks run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Runs after Qt has taken its own options out of argv, and removes the benchmark options in
    // turn.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
