// Content packages: gzip of the containers against zlib used directly, the
// "KTMG" container against AES-256-ECB of OpenSSL alone on the same data, and
// the fonts at launch: the first install of a font package (unpacked and
// registered) and the registration of a launch that finds them in place.
// A 20 MB body from a loopback server streamed to disk beside the same body
// held in memory; peak_MB is the highest resident size during the transfer
// above what the process held before it (the server's own copy included in
// both, so the difference is what streaming saves). The same 20 MB as an
// address dictionary: the archive streamed, checked, unpacked and moved into
// place by the dictionary download.
#include "Classes/Common/KTCryptorUtil.h"
#include "Classes/ContactManager/Document/KTCMDictionaryDownloader.h"
#include "Classes/Util/KTContentsPathManager.h"
#include "Classes/Network/KTArchive.h"
#include "Classes/Network/KTCryptor.h"
#include "Classes/Util/KTFontUtil.h"
#include "FontFixtures.h"
#include "HeapBytes.h"
#include "LoopbackHttpServer.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Net/HttpSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>

#include <minizip/zip.h>
#include <openssl/evp.h>
#include <QCryptographicHash>
#include <zlib.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// The directory is created on first use and the pointer is never deleted, so paths under it stay
// valid through static destruction, for example while the QApplication made by app() is still
// around.
QTemporaryDir &home()
{
    static QTemporaryDir *dir = new QTemporaryDir;
    return *dir;
}

// Makes the process-wide QApplication on the first call and returns the same one afterwards. The
// environment is set before the constructor runs, because Qt picks its platform plugin there. Code
// that needs fonts, the bundle or an event loop calls this first.
QApplication *app()
{
    // QApplication takes argc by reference and keeps using argv, so both have to live as long as
    // the application; locals of an ordinary call would dangle.
    static int argc = 1;
    static char name[] = "content_bench";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        fontfixtures::usePrivateHome(home().path());
        // A colon-separated list of three directories: the built resources, the source resources
        // and "res" in the private home, which is where makePackage() puts the font package.
        qputenv("VARNO_RESOURCES", QByteArray(VP_BINARY_DIR "/resources:" VP_SOURCE_DIR "/resources:")
                                       + QFile::encodeName(home().filePath(QStringLiteral("res"))));
        vp::initializeFonts();
        return new QApplication(argc, argv);
    }();
    return a;
}

// Text-like data: a contact list repeated with small changes.
QByteArray sample(qsizetype size)
{
    // One row is 75 bytes in UTF-8 and only its digit changes, so the text repeats every 750
    // bytes, well inside deflate's 32 KB window, and packs very tightly. Rates measured on it do
    // not carry over to less regular data.
    QByteArray out;
    int i = 0;
    while (out.size() < size)
        out += "山田太郎,やまだたろう,100-000" + QByteArray::number(i++ % 10) + ",東京都千代田区千代田1-1\n";
    // The loop overshoots by up to one row. For 4 MiB, 55,924 rows give 4,194,300 bytes, so 4
    // bytes of the next row remain and the end falls inside a character. Use the result as bytes,
    // not as valid UTF-8.
    out.truncate(size);
    return out;
}

// A multiple of 16, which BM_OpensslAesAlone relies on when it works out the ciphertext length.
constexpr qsizetype dataSize = 4 * 1024 * 1024;

void BM_GzipDeflate(benchmark::State &state)
{
    const QByteArray data = sample(dataSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(KTArchive::gzipDeflate(data));
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_GzipDeflate)->Unit(benchmark::kMillisecond);

void BM_ZlibCompressAlone(benchmark::State &state)
{
    const QByteArray data = sample(dataSize);
    // compressBound() is the worst case for this input size, so compress2 cannot run out of room
    // even on data that does not shrink.
    QByteArray out(qsizetype(compressBound(uLong(data.size()))), Qt::Uninitialized);
    for (auto _ : state) {
        // In and out parameter: the capacity going in, the packed size coming out. It is therefore
        // set afresh in each iteration.
        uLongf length = uLongf(out.size());
        compress2(reinterpret_cast<Bytef *>(out.data()), &length, reinterpret_cast<const Bytef *>(data.constData()),
                  uLong(data.size()), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_ZlibCompressAlone)->Unit(benchmark::kMillisecond);

void BM_GzipInflate(benchmark::State &state)
{
    const QByteArray packed = *KTArchive::gzipDeflate(sample(dataSize));
    for (auto _ : state)
        benchmark::DoNotOptimize(KTArchive::gzipInflate(packed));
    // Counts unpacked bytes, as BM_ZlibUncompressAlone does, so the two rates can be compared
    // directly.
    state.SetBytesProcessed(state.iterations() * dataSize);
}
BENCHMARK(BM_GzipInflate)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompressAlone(benchmark::State &state)
{
    const QByteArray data = sample(dataSize);
    QByteArray packed(qsizetype(compressBound(uLong(data.size()))), Qt::Uninitialized);
    uLongf packedLength = uLongf(packed.size());
    // Packs once outside the timed loop and leaves the real size in packedLength, which uncompress
    // needs in place of the buffer's full capacity.
    compress2(reinterpret_cast<Bytef *>(packed.data()), &packedLength, reinterpret_cast<const Bytef *>(data.constData()),
              uLong(data.size()), Z_DEFAULT_COMPRESSION);
    // A zlib stream does not record its unpacked size, so the buffer is sized from the original
    // data.
    QByteArray out(data.size(), Qt::Uninitialized);
    for (auto _ : state) {
        uLongf length = uLongf(out.size());
        uncompress(reinterpret_cast<Bytef *>(out.data()), &length, reinterpret_cast<const Bytef *>(packed.constData()),
                   packedLength);
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_ZlibUncompressAlone)->Unit(benchmark::kMillisecond);

void BM_ContainerSealAndOpen(benchmark::State &state)
{
    const QByteArray data = sample(dataSize);
    const QString password = QStringLiteral("benchmark");
    for (auto _ : state) {
        const auto box = KTCryptor::encryptData(data, password, nullptr);
        benchmark::DoNotOptimize(KTCryptor::decryptData(*box, password, nullptr));
    }
    // Each iteration passes the data through the cipher twice, once sealing and once opening, so 4
    // MiB counts as 8 MiB. BM_OpensslAesAlone counts the same way.
    state.SetBytesProcessed(state.iterations() * data.size() * 2);
}
BENCHMARK(BM_ContainerSealAndOpen)->Unit(benchmark::kMillisecond);

// The cipher alone, as `openssl enc -aes-256-ecb` runs it, both ways.
void BM_OpensslAesAlone(benchmark::State &state)
{
    const QByteArray data = sample(dataSize);
    // The key is derived once, before the loop, so its cost is not part of the figure.
    const QByteArray key = KTCryptor::keyData(QStringLiteral("benchmark"));
    // Padding adds 1 to 16 bytes. As the data is already a whole number of blocks, it adds a full
    // one: 4,194,304 bytes become 4,194,320.
    QByteArray out(data.size() + 16, Qt::Uninitialized), back(data.size() + 16, Qt::Uninitialized);
    for (auto _ : state) {
        // 1 encrypts data into out, 0 decrypts out into back. The order matters, since the second
        // pass reads what the first one wrote.
        for (int dir : {1, 0}) {
            EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
            int n = 0, last = 0;
            EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                              nullptr, dir);
            const QByteArray &in = dir ? data : out;
            QByteArray &target = dir ? out : back;
            EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char *>(target.data()), &n,
                             reinterpret_cast<const unsigned char *>(in.constData()), int(dir ? in.size() : data.size() + 16));
            // Writes what Update held back, directly after its n bytes: the 16-byte padding block
            // when encrypting, nothing when decrypting, where the last block is all padding and is
            // dropped.
            EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char *>(target.data()) + n, &last);
            EVP_CIPHER_CTX_free(ctx);
        }
    }
    state.SetBytesProcessed(state.iterations() * data.size() * 2);
}
BENCHMARK(BM_OpensslAesAlone)->Unit(benchmark::kMillisecond);

// A package of two renamed Japanese fonts in the private resources.
bool makePackage()
{
    // Has to come first: it sets up the private home and the resource path before the fonts are
    // written and the bundle is asked for the password.
    app();
    const QString res = home().filePath(QStringLiteral("res"));
    QDir().mkpath(res);
    const QString a = home().filePath(QStringLiteral("a.ttf")), b = home().filePath(QStringLiteral("b.ttf"));
    if (!fontfixtures::makeRenamedFont(fontfixtures::ipaGothic, a, QStringLiteral("Bench Gothic A"), QStringLiteral("BenchGothicA"))
        || !fontfixtures::makeRenamedFont(fontfixtures::ipaGothic, b, QStringLiteral("Bench Gothic B"), QStringLiteral("BenchGothicB")))
        return false;
    QProcess p;
    // With -c, Python's argv[0] is "-c" itself, so the arguments after the script are numbered
    // from 1: the package path, the password and the two fonts. The script zips the fonts in
    // memory and writes the sealed result to the package path.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import io, sys, zipfile\nsys.path.insert(0, '" VP_SOURCE_DIR "/tests/Classes/Network/data')\n"
                            "import ktcontainer_pack as k\nbuf = io.BytesIO()\n"
                            "with zipfile.ZipFile(buf, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                            "    z.write(sys.argv[3], 'a.ttf'); z.write(sys.argv[4], 'b.ttf')\n"
                            "open(sys.argv[1], 'wb').write(k.seal(buf.getvalue(), sys.argv[2]))\n"),
             res + QStringLiteral("/.font-package-1.0.ktmg"),
             vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("KTFontPackagePassword")).toString(), a, b});
    // False if Python cannot be started, runs longer than 60 seconds or ends with an exception,
    // which gives a non-zero exit code. Both font benchmarks then skip with "no package".
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

void BM_FontPackageFirstInstall(benchmark::State &state)
{
    static const bool made = makePackage();
    if (!made) {
        state.SkipWithError("no package");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Removes the fonts installed by the previous iteration, outside the timing, so that each
        // iteration unpacks the package again.
        QDir(KTCryptorUtil::fontIntallDirectory()).removeRecursively();
        state.ResumeTiming();
        vp::Error error;
        if (!KTCryptorUtil::installFont(&error))
            state.SkipWithError(error.localizedDescription().toUtf8().constData());
    }
}
BENCHMARK(BM_FontPackageFirstInstall)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FontRegistrationAtLaunch(benchmark::State &state)
{
    // The library may call this function several times while it looks for an iteration count; the
    // static keeps the package from being rebuilt on each call.
    static const bool made = makePackage();
    vp::Error error;
    // Installs once before the loop, so the timed calls find the fonts already in place.
    if (!made || !KTCryptorUtil::installFont(&error)) {
        state.SkipWithError("no package");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(KTCryptorUtil::installFont(&error));
}
BENCHMARK(BM_FontRegistrationAtLaunch)->Unit(benchmark::kMillisecond);

constexpr qsizetype downloadSize = 20 * 1024 * 1024;

// Runs one download of the body (the 20 MB sample unless given) per
// iteration and reports its peak resident growth.
template <typename Start>
void measureDownload(benchmark::State &state, Start start, const QByteArray &served = {})
{
    app();
    // The handler refers to this array instead of owning a copy. It is declared before the server
    // and so is destroyed after it.
    const QByteArray body = served.isEmpty() ? sample(downloadSize) : served;
    testing_http::LoopbackHttpServer server;
    server.handler = [&body](const QByteArray &) {
        testing_http::Reply r;
        r.body = body;
        r.contentType = "application/octet-stream";
        return r;
    };
    const QUrl url = QUrl::fromEncoded(server.baseURL() + "/content.bin");
    double peak = 0;
    for (auto _ : state) {
        const double rss = startPeak();
        // Shared with the completion callback, which may still run after the wait has timed out
        // and this function has returned; a local flag would be gone by then.
        auto done = std::make_shared<std::atomic<int>>(0); // 1 ok, -1 failed
        start(url, done);
        if (!testing_http::waitUntil([&] { return done->load() != 0; }, 60000) || done->load() < 0) {
            state.SkipWithError("download failed");
            return;
        }
        // Keeps the highest growth of all iterations, not that of the last one.
        peak = std::max(peak, statusBytes("VmHWM") - rss);
    }
    state.counters["peak_MB"] = peak / (1024.0 * 1024.0);
    state.SetBytesProcessed(state.iterations() * downloadSize);
}

void BM_DownloadStreamedToDisk(benchmark::State &state)
{
    const QString path = home().filePath(QStringLiteral("download.bin"));
    measureDownload(state, [&](const QUrl &url, const std::shared_ptr<std::atomic<int>> &done) {
        vp::HttpRequest request;
        request.url = url;
        vp::HttpSession::create()->downloadTaskWithRequest(
            request, path, QByteArray(), {},
            [done](const std::optional<vp::HttpResponse> &response, const QByteArray &, const vp::Error &error) {
                done->store(error.isNull() && response && response->statusCode == 200 ? 1 : -1);
            });
    });
    QFile::remove(path);
}
BENCHMARK(BM_DownloadStreamedToDisk)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DownloadHeldInMemory(benchmark::State &state)
{
    measureDownload(state, [](const QUrl &url, const std::shared_ptr<std::atomic<int>> &done) {
        vp::HttpSession::create()->dataTaskWithURL(
            url, [done](const std::optional<QByteArray> &data, const std::optional<vp::HttpResponse> &,
                        const vp::Error &error) {
                // Success here means exactly 20,971,520 bytes with no error; the status code is
                // not looked at, while the streamed variant checks the status and not the size.
                done->store(error.isNull() && data && data->size() == downloadSize ? 1 : -1);
            });
    });
}
BENCHMARK(BM_DownloadHeldInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// A zip archive holding one stored (not deflated) file, so the body is the
// file's size.
QByteArray storedZip(const QByteArray &name, const QByteArray &data)
{
    const QByteArray path = QFile::encodeName(home().filePath(QStringLiteral("dictionary.zip")));
    zipFile z = zipOpen64(path.constData(), APPEND_STATUS_CREATE);
    zip_fileinfo info{};
    // The two zeros before the final 1 are the method (store) and the level; the 1 turns on zip64
    // fields for the entry.
    zipOpenNewFileInZip64(z, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1);
    zipWriteInFileInZip(z, data.constData(), unsigned(data.size()));
    zipCloseFileInZip(z);
    // Closing writes the central directory, without which the archive cannot be read, so the file
    // is read back only after this.
    zipClose(z, nullptr);
    QFile f(QFile::decodeName(path));
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    QFile::remove(QFile::decodeName(path));
    return bytes;
}

void BM_DictionaryDownload(benchmark::State &state)
{
    app();
    static const QByteArray archive = storedZip("pmconv.dic", sample(downloadSize));
    vp::UserDefaults::standard().setObject(true, QString::fromLatin1(KTCMDictionaryDownloader::AllowsHTTPKey));
    // The checksum covers the archive as served, not the dictionary inside it, and shares the
    // "pmconv" key with the file entry. The 2099 date makes the release later than the shipped
    // one.
    const QVariantMap list{
        {QStringLiteral("pmconv"), QStringLiteral("dic/pmconv.dic.20990101.zip")},
        {QStringLiteral("release"), QVariantMap{{QStringLiteral("releaseDate"), QDateTime(QDate(2099, 1, 1), QTime(0, 0), Qt::UTC)}}},
        {QStringLiteral("checksums"),
         QVariantMap{{QStringLiteral("pmconv"),
                      QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex())}}}};
    measureDownload(
        state,
        [&list](const QUrl &url, const std::shared_ptr<std::atomic<int>> &done) {
            // The server exists only inside measureDownload, so its address is known only here.
            // Resolving "/content/" keeps the host and port and replaces "/content.bin"; the
            // handler ignores the requested path and answers with the archive whatever is asked
            // for.
            vp::UserDefaults::standard().setObject(url.resolved(QUrl(QStringLiteral("/content/"))).toString(),
                                                   QString::fromLatin1(KTCMDictionaryDownloader::BaseURLKey));
            // Every run finds the shipped release list only, so the file is due.
            QFile::remove(KTCMDictionaryDownloader::localReleasePath());
            KTCMDictionaryDownloader::downloadNewDictionaries(list, [done](const QStringList &installed, const vp::Error &error) {
                // The list names one dictionary, so exactly one must be installed. A run that ends
                // without error but installs nothing counts as failed, not as a very fast
                // download.
                done->store(error.isNull() && installed.size() == 1 ? 1 : -1);
            });
        },
        archive);
}
BENCHMARK(BM_DictionaryDownload)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
