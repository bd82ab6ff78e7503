// The contact card: the refresh of the whole card while the selection moves
// through a 10,000-contact book (one frame is 16 ms), the name-dictionary
// search of each keystroke of a reading (its 99th percentile is reported as
// p99_ms), and the thumbnails of an album of 200 pictures, one after the
// other and on the thread pool as the album decodes them.
#include "AddressBookFixture.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/KTCMNameDic/KTCMNameDicPanelController.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "KTCMCardPanelController.h"
#include "KTCMImageRegister.h"
#include "KTCMImageRegisterViewController.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QApplication *app()
{
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VARNO_RESOURCES", QByteArray(VP_BINARY_DIR "/resources:" VP_SOURCE_DIR "/resources"));
        qputenv("HOME", workDir().path().toUtf8());
        qputenv("VARNO_CONFIG_HOME", (workDir().path() + QStringLiteral("/config")).toUtf8());
        vp::UserDefaults::resetStandardUserDefaults();
        vp::Bundle::resetMainBundle();
        static int argc = 1;
        static char name[] = "card_bench";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return a;
}

// A book of n generated contacts, written once and opened as the program opens it.
KTCMAddressBook &bookOf(int n)
{
    // Kept for the whole run and never torn down (the application outlives main).
    static auto &books = *new std::map<int, std::unique_ptr<KTCMAddressBook>>;
    if (auto it = books.find(n); it != books.end())
        return *it->second;
    const QString path = workDir().filePath(QStringLiteral("Book%1.vrb29").arg(n));
    AddressBookFixture::Options o;
    o.contacts = n;
    AddressBookFixture::write(KTCMContactListMigrationManager::latestManagedObjectModel(), 18, path, o);
    auto book = std::make_unique<KTCMAddressBook>();
    book->readFromFile(path, {}, nullptr);
    book->setupAfterLoad();
    return *books.emplace(n, std::move(book)).first->second;
}

void BM_CardRefreshMovingSelection(benchmark::State &state)
{
    app();
    KTCMAddressBook &book = bookOf(int(state.range(0)));
    const QList<ContactXMLItem *> shown = book.contacts();
    KTCMCardPanelController card;
    card.resize(600, 900);
    card.show();
    card.setCurrentDoc(&book);
    QApplication::processEvents();
    qsizetype i = 0;
    for (auto _ : state) {
        // One step of the selection, the refresh it causes and the layout after it.
        book.setSelectedContacts({shown.at(i)});
        QApplication::processEvents();
        i = (i + 97) % shown.size();
    }
    state.counters["contacts"] = double(shown.size());
}
BENCHMARK(BM_CardRefreshMovingSelection)->Arg(10000)->Unit(benchmark::kMillisecond);

// Each keystroke of a reading typed into the panel's field searches again.
void BM_NameDictionarySearchPerKeystroke(benchmark::State &state)
{
    app();
    KTCMNameDicPanelController panel;
    const QStringList readings = {
        QStringLiteral("たろう"),   QStringLiteral("はなこ"),   QStringLiteral("やまだ"),   QStringLiteral("さとう"),
        QStringLiteral("すずき"),   QStringLiteral("たかはし"), QStringLiteral("いちろう"), QStringLiteral("ゆうこ"),
        QStringLiteral("けんじ"),   QStringLiteral("みどり"),   QStringLiteral("しょうた"), QStringLiteral("あきこ"),
        QStringLiteral("わたなべ"), QStringLiteral("こばやし"), QStringLiteral("ひろし"),   QStringLiteral("まさこ")};
    std::vector<double> times;
    for (auto _ : state) {
        for (const QString &reading : readings) {
            for (qsizetype n = 1; n <= reading.size(); ++n) {
                const auto start = std::chrono::steady_clock::now();
                panel.inputField()->setText(reading.left(n));
                times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            panel.inputField()->clear();
        }
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["p50_ms"] = times[times.size() / 2];
        state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
        state.counters["keystrokes"] = double(times.size());
    }
}
BENCHMARK(BM_NameDictionarySearchPerKeystroke)->Unit(benchmark::kMillisecond);

// 200 album pictures as the album stores them (1024 x 768 JPEG).
QStringList albumPictures()
{
    static QStringList paths = [] {
        QStringList out;
        QDir().mkpath(workDir().filePath(QStringLiteral("album")));
        QImage image(1024, 768, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        for (int i = 1; i <= 200; ++i) {
            const QString path =
                workDir().filePath(QStringLiteral("album/") + KTCMImageRegister::pictureFileName(i));
            image.save(path, "JPEG", 100);
            out << path;
        }
        return out;
    }();
    return paths;
}

void BM_AlbumThumbnails200(benchmark::State &state)
{
    app();
    const QStringList paths = albumPictures();
    for (auto _ : state)
        for (const QString &path : paths)
            benchmark::DoNotOptimize(KTCMImageRegister::thumbnail(path, KTCMImageRegisterViewController::ThumbnailSide));
    state.counters["pictures"] = double(paths.size());
}
BENCHMARK(BM_AlbumThumbnails200)->Unit(benchmark::kMillisecond);

// As the album decodes them: all 200 on the thread pool at once.
void BM_AlbumThumbnails200OnThePool(benchmark::State &state)
{
    app();
    const QStringList paths = albumPictures();
    for (auto _ : state) {
        for (const QString &path : paths)
            vp::workerPool().start([path] {
                benchmark::DoNotOptimize(KTCMImageRegister::thumbnail(path, KTCMImageRegisterViewController::ThumbnailSide));
            });
        vp::workerPool().waitForDone();
    }
    state.counters["threads"] = double(vp::workerPool().maxThreadCount());
}
BENCHMARK(BM_AlbumThumbnails200OnThePool)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
