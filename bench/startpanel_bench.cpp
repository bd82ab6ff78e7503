// The start panel with 5,000 found address books (walk, file tests, sort and
// rows; then drawing every row's picture once through the preview cache), and
// a Pictures folder of 2,000 photos listed with scaled thumbnails.
#include "KTPhotoPanel/PhotoLibrary.h"
#include "KTStartPanel/KTStartPanelDocumentSearch.h"
#include "KTStartPanel/KTStartPanelFileList.h"
#include "KTStartPanel/KTStartPanelFileTableModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Qt allows one application object per process, so the first benchmark to run makes it and later
// calls find the instance and return.
void ensureApp()
{
    if (QCoreApplication::instance())
        return;
    // QApplication keeps a reference to argc and needs argv for as long as it lives, so these are
    // static like the object itself.
    static int argc = 1;
    static char name[] = "startpanel_bench";
    static char *argv[] = {name, nullptr};
    // Has to come before the constructor, which picks the platform plugin. It replaces a value
    // already in the environment, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

const QString &foundFiles()
{
    static QTemporaryDir dir;
    static bool made = false;
    // Only the first call writes the files. The benchmarks call this ahead of their loops, which
    // keeps that work out of the times.
    if (!made) {
        for (int i = 0; i < 5000; ++i) {
            // The remainders spread the files evenly: 100 in each of f0 to f49, with endings from
            // vrb27 to vrb29. Number 4999 becomes f49/book4999.vrb28.
            const QString folder = dir.path() + QStringLiteral("/f%1").arg(i % 50);
            QDir().mkpath(folder);
            QFile f(folder + QStringLiteral("/book%1.vrb%2").arg(i).arg(27 + i % 3));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        made = true;
    }
    static const QString path = dir.path();
    return path;
}

void BM_StartPanelFind5000(benchmark::State &state)
{
    ensureApp();
    const QString root = foundFiles();
    for (auto _ : state) {
        const QStringList found = KTStartPanelDocumentSearch::findFiles({root}, QStringLiteral("vrb"));
        auto rows = KTStartPanelBuildRows(KTStartPanelFileList::Kind::AddressBook, found);
        benchmark::DoNotOptimize(rows.data());
        state.counters["rows"] = double(rows.size());
    }
}
BENCHMARK(BM_StartPanelFind5000)->Unit(benchmark::kMillisecond);

void BM_StartPanelRowPictures5000(benchmark::State &state)
{
    ensureApp();
    const QStringList found = KTStartPanelDocumentSearch::findFiles({foundFiles()}, QStringLiteral("vrb"));
    KTStartPanelFileTableModel model;
    for (auto _ : state) {
        state.PauseTiming();
        // Rows are built anew for each pass while the clock is stopped, so only the picture
        // requests below are timed.
        model.setRows(KTStartPanelBuildRows(KTStartPanelFileList::Kind::AddressBook, found));
        state.ResumeTiming();
        for (int row = 0; row < model.rowCount(); ++row)
            benchmark::DoNotOptimize(model.data(model.index(row), Qt::DecorationRole));
    }
    // A fixed figure that matches the number of files foundFiles() writes; change the two
    // together.
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_StartPanelRowPictures5000)->Unit(benchmark::kMillisecond);

const QString &picturesFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        QImage image(1600, 1200, QImage::Format_RGB32);
        image.fill(QColor(80, 120, 200));
        // The picture is encoded once in memory and the same bytes go into every file, so the
        // setup costs one encoding and 2,000 writes.
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
        for (int i = 0; i < 2000; ++i) {
            // Padded to four digits, from IMG_0000.JPG to IMG_1999.JPG, so that name order is also
            // number order.
            QFile f(dir.path() + QStringLiteral("/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
            f.write(jpeg);
        }
        made = true;
    }
    static const QString path = dir.path();
    return path;
}

void BM_PicturesFolder2000Thumbnails(benchmark::State &state)
{
    ensureApp();
    const PicturesFolderLibrary library(picturesFolder());
    for (auto _ : state) {
        int shown = 0;
        // Listing the album is inside the loop and timed with the scaling. Null images are not
        // counted, so a "photos" figure below 2,000 shows that some gave no thumbnail.
        for (const QImage &image : PhotoLibraryImages::thumbnails(library.photosInAlbum(library.root()), 256))
            shown += !image.isNull();
        state.counters["photos"] = shown;
    }
}
BENCHMARK(BM_PicturesFolder2000Thumbnails)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
