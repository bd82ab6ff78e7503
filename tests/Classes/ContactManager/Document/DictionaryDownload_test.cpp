// The address-dictionary download against a loopback server: what is newer,
// checksums, hostile archives, staged installation, and the settings.
#include "BookTestSupport.h"

#include "KTCMDictionaryDownloader.h"
#include "KTZipExtractor/KTZipExtractor.h"

#include "../../../KTBackgroundDownloader/LoopbackHttpsServer.h"
#include "../../../Platform/Net/LoopbackHttpServer.h"

#include "Platform/Foundation/PropertyList.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <minizip/zip.h>

namespace {

// Entries become archive bytes in makeZip, which a loopback server hands out and sha() digests for
// the list that announces them. The download tests pass that list to the downloader, wait for its
// callback, and then check the installed files, the recorded release date and the reported error.
// The extractor tests skip the server and unpack such archives from a temporary folder. Entry
// names are passed on as given, so an archive can carry paths that point outside its folder.
struct ZipEntry {
    QByteArray name, data;
    bool symlink = false;
};

// minizip writes to a file here, so the archive is built in a temporary folder and read back whole
// before that folder goes away at the end of the function.
QByteArray makeZip(const QList<ZipEntry> &entries)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("a.zip")));
    zipFile z = zipOpen64(path.constData(), APPEND_STATUS_CREATE);
    for (const ZipEntry &e : entries) {
        zip_fileinfo info{};
        // The upper 16 bits of the external attributes hold the Unix mode; 0120777 is a symbolic
        // link with full permissions. The entry's data is then the link's target.
        if (e.symlink)
            info.external_fa = (0120777u << 16);
        // The version argument 3 << 8 marks the entry as made on Unix, which tells a reader to
        // take the upper attribute bits as a Unix mode. Without it the link entry could pass for a
        // plain file.
        zipOpenNewFileInZip4_64(z, e.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0,
                                -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8, 0, 0);
        zipWriteInFileInZip(z, e.data.constData(), unsigned(e.data.size()));
        zipCloseFileInZip(z);
    }
    // Closing writes the central directory, so the file is a complete archive only after this and
    // must not be read back earlier.
    zipClose(z, nullptr);
    QFile f(QFile::decodeName(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Lower-case hex, the form the list's checksums take. A digest of other bytes, such as
// sha("other"), serves as a well-formed but wrong checksum.
QString sha(const QByteArray &b)
{
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
}

// The content server over HTTPS with a certificate this process trusts;
// plain http is not allowed.
struct Server {
    // The handler looks files and truncated up at each request, so a test can change them between
    // downloads. It captures this, so a Server has to stay where it was built.
    testing_https::LoopbackHttpsServer https;
    QHash<QByteArray, QByteArray> files;
    // Bodies sent short of the length they announce, by target.
    QSet<QByteArray> truncated;
    Server()
    {
        https.handler = [this](const QByteArray &target) {
            testing_https::Reply r;
            if (files.contains(target))
                r.body = files[target];
            else
                r.status = 404;
            if (truncated.contains(target)) {
                // The full length is noted before the body is cut. A body of 101 bytes is
                // announced as 101 and sent as 51.
                r.announcedLength = r.body.size();
                r.body.chop(r.body.size() / 2);
            }
            return r;
        };
        // The address goes into the standard user defaults, so the BookEnvironment has to be built
        // first: its constructor resets them.
        vp::UserDefaults::standard().setObject(https.baseURL() + QStringLiteral("/content/"),
                                               QString::fromLatin1(KTCMDictionaryDownloader::BaseURLKey));
        vp::UserDefaults::standard().setObject(false, QString::fromLatin1(KTCMDictionaryDownloader::AllowsHTTPKey));
    }
};

// Paths sit at the top level of the list, keyed by dictionary, beside the release and checksums
// entries. The checksums use the same keys, and the release date is midnight UTC of the given day.
QVariantMap listFor(const QVariantMap &paths, const QVariantMap &checksums, const QDate &release)
{
    QVariantMap list = paths;
    list.insert(QStringLiteral("release"),
                QVariantMap{{QStringLiteral("releaseDate"), QDateTime(release, QTime(0, 0), Qt::UTC)}});
    list.insert(QStringLiteral("checksums"), checksums);
    return list;
}

struct Outcome {
    bool done = false;
    QStringList installed;
    vp::Error error;
};

// Makes the asynchronous download a plain call by turning the event loop until the callback has
// run, so a QCoreApplication must exist. If the wait gives up, the expectation fails and done
// stays false.
Outcome download(const QVariantMap &list)
{
    Outcome o;
    KTCMDictionaryDownloader::downloadNewDictionaries(list, [&](const QStringList &installed, const vp::Error &e) {
        o.installed = installed;
        o.error = e;
        o.done = true;
    });
    EXPECT_TRUE(testing_https::waitUntil([&] { return o.done; }));
    return o;
}

// A file that can't be opened reads as empty, so comparing with non-empty contents also catches a
// missing file.
QByteArray fileContents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(DictionaryDownload, DatesFromServerPaths)
{
    // The date is the third of exactly four dot-separated parts of the file name.
    // pmconv.zip.20260101.zip has four and gives 20260101; names with three or five parts give an
    // empty string.
    struct Case {
        const char *path, *date;
    } cases[] = {{"dic/pmconv.zip.20260101.zip", "20260101"}, {"dic/pmconv.20260101.zip", ""},
                 {"a.b.c.d.e", ""}, {"x/a.b.20251231.z", "20251231"}};
    for (const Case &c : cases)
        EXPECT_EQ(KTCMDictionaryDownloader::dateStringFromFilePath(QString::fromLatin1(c.path)),
                  QString::fromLatin1(c.date));
    const QDateTime installed(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    // The same day doesn't count as newer, while one day later does. a.20260102.z has just three
    // parts, so it yields no date and asks for no update in spite of its later day.
    EXPECT_FALSE(KTCMDictionaryDownloader::needsUpdateFileAtServerPath(QStringLiteral("a.b.20260101.z"), installed));
    EXPECT_TRUE(KTCMDictionaryDownloader::needsUpdateFileAtServerPath(QStringLiteral("a.b.20260102.z"), installed));
    EXPECT_FALSE(KTCMDictionaryDownloader::needsUpdateFileAtServerPath(QStringLiteral("a.20260102.z"), installed));
}

TEST(DictionaryDownload, InstallsNewerFilesAndRecordsTheRelease)
{
    // QCoreApplication keeps a reference to argc, so argc is declared first and outlives it.
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    BookEnvironment env;
    // BookEnvironment doesn't set this variable. It has to point into the temporary folder before
    // the install folder is asked for, and it is unset at the end so that later tests don't
    // inherit a folder that is gone.
    qputenv("VARNO_DATA_HOME", env.path(QStringLiteral("data")).toUtf8());
    Server server;
    const QByteArray pm = makeZip({{"pmconv.dic", "VPPMCONV 1\n"}});
    const QByteArray city = makeZip({{"postal-designated-cities.plist", "<plist/>"}});
    // The server knows the file under its full target, while the list below names it relative to
    // the base URL, which already ends in /content/.
    server.files["/content/dic/pmconv.dic.20270301.zip"] = pm;
    server.files["/content/dic/city.plist.20270301.zip"] = city;
    server.files["/content/_server_dic.plist"] = *vp::PropertyList::write(listFor(
        {{QStringLiteral("pmconv"), QStringLiteral("dic/pmconv.dic.20270301.zip")},
         {QStringLiteral("city"), QStringLiteral("dic/city.plist.20270301.zip")}},
        {{QStringLiteral("pmconv"), sha(pm)}, {QStringLiteral("city"), sha(city)}}, QDate(2027, 3, 1)));

    bool fetched = false;
    QVariantMap list;
    KTCMDictionaryDownloader::fetchList([&](const QVariantMap &l, const vp::Error &e) {
        EXPECT_TRUE(e.isNull()) << e.localizedDescription().toStdString();
        EXPECT_EQ(QThread::currentThread(), app.thread());
        list = l;
        fetched = true;
    });
    ASSERT_TRUE(testing_https::waitUntil([&] { return fetched; }));
    const Outcome o = download(list);
    EXPECT_TRUE(o.error.isNull()) << o.error.localizedDescription().toStdString();
    // The order is part of the check: the installed keys come back sorted, city before pmconv,
    // although the list was written the other way round.
    EXPECT_EQ(o.installed, (QStringList{QStringLiteral("city"), QStringLiteral("pmconv")}));
    EXPECT_EQ(fileContents(KTCMDictionaryDownloader::localFilePathWithKey(QStringLiteral("pmconv"))),
              QByteArray("VPPMCONV 1\n"));
    EXPECT_EQ(KTCMDictionaryDownloader::installedReleaseDate().date(), QDate(2027, 3, 1));
    // No staging folders are left.
    EXPECT_EQ(QDir(KTCMDictionaryDownloader::installFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);

    // The same list again: nothing newer.
    const Outcome again = download(list);
    // Having nothing newer is reported as an error with an empty list of installed files, not as a
    // silent success.
    EXPECT_FALSE(again.error.isNull());
    EXPECT_TRUE(again.installed.isEmpty());
    qunsetenv("VARNO_DATA_HOME");
}

TEST(DictionaryDownload, HostileAndBrokenDownloadsInstallNothing)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    BookEnvironment env;
    qputenv("VARNO_DATA_HOME", env.path(QStringLiteral("data")).toUtf8());
    Server server;
    const QByteArray good = makeZip({{"postal-designated-cities.plist", "new"}});
    // Where rightChecksum is true, the list carries the digest of the bad archive itself. The
    // checksum then matches, and the refusal has to come from unpacking it or from looking for the
    // expected file. The wrong-checksum case is the reverse: a sound archive under a digest of
    // other bytes.
    struct Case {
        const char *what;
        QByteArray archive;
        bool rightChecksum;
    } cases[] = {
        {"parent path", makeZip({{"../pmconv.dic", "evil"}}), true},
        {"absolute path", makeZip({{"/tmp/pmconv.dic", "evil"}}), true},
        {"link", makeZip({{"pmconv.dic", "/etc/passwd", true}}), true},
        {"wrong checksum", makeZip({{"pmconv.dic", "VPPMCONV 1\n"}}), false},
        {"not a zip", QByteArray("plain text"), true},
        {"missing file", makeZip({{"other.dic", "x"}}), true},
    };
    // Nothing has been installed yet, so the test makes the folder itself before it puts the old
    // city file there.
    QDir().mkpath(KTCMDictionaryDownloader::installFolder());
    const QString cityTarget = KTCMDictionaryDownloader::localFilePathWithKey(QStringLiteral("city"));
    QFile old(cityTarget);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    for (const Case &c : cases) {
        // city comes with a sound archive and the right digest in each round, so any failure is
        // down to pmconv.
        server.files["/content/dic/city.plist.20270301.zip"] = good;
        server.files["/content/dic/pmconv.dic.20270301.zip"] = c.archive;
        const QVariantMap list = listFor(
            {{QStringLiteral("city"), QStringLiteral("dic/city.plist.20270301.zip")},
             {QStringLiteral("pmconv"), QStringLiteral("dic/pmconv.dic.20270301.zip")}},
            {{QStringLiteral("city"), sha(good)},
             {QStringLiteral("pmconv"), c.rightChecksum ? sha(c.archive) : sha("other")}},
            QDate(2027, 3, 1));
        const Outcome o = download(list);
        EXPECT_FALSE(o.error.isNull()) << c.what;
        EXPECT_TRUE(o.installed.isEmpty()) << c.what;
        // The first file was fine, yet it is not installed alone.
        EXPECT_EQ(fileContents(cityTarget), QByteArray("old")) << c.what;
        EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("data/pmconv.dic")))) << c.what;
        // A failed run must not record the list's release date, or the dictionaries would count as
        // up to date.
        EXPECT_NE(KTCMDictionaryDownloader::installedReleaseDate().date(), QDate(2027, 3, 1)) << c.what;
    }
    // A server error and a list without checksums.
    server.files.remove("/content/dic/pmconv.dic.20270301.zip");
    const Outcome missing = download(listFor({{QStringLiteral("pmconv"), QStringLiteral("dic/pmconv.dic.20270301.zip")}},
                                             {{QStringLiteral("pmconv"), sha("x")}}, QDate(2027, 3, 1)));
    EXPECT_FALSE(missing.error.isNull());
    // The archive is still served and its name carries a date, so the missing digest is what makes
    // this download fail.
    const Outcome unchecked = download(listFor({{QStringLiteral("city"), QStringLiteral("dic/city.plist.20270301.zip")}},
                                               {}, QDate(2027, 3, 1)));
    EXPECT_FALSE(unchecked.error.isNull());
    EXPECT_EQ(fileContents(cityTarget), QByteArray("old"));
    qunsetenv("VARNO_DATA_HOME");
}

TEST(DictionaryDownload, AFailedTransferKeepsTheInstalledDictionary)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    BookEnvironment env;
    qputenv("VARNO_DATA_HOME", env.path(QStringLiteral("data")).toUtf8());
    Server server;
    // 2000 repeats of an 11-byte line unpack to 22000 bytes. The text differs from the installed
    // VPPMCONV 1, so the contents tell which of the two files is in place.
    const QByteArray fresh = makeZip({{"pmconv.dic", QByteArray("VPPMCONV 2\n").repeated(2000)}});
    const QByteArray target = "/content/dic/pmconv.dic.20270301.zip";
    QDir().mkpath(KTCMDictionaryDownloader::installFolder());
    const QString installed = KTCMDictionaryDownloader::localFilePathWithKey(QStringLiteral("pmconv"));
    QFile old(installed);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("VPPMCONV 1\n");
    old.close();
    struct Case {
        const char *what;
        // served puts the file on the server, cut sends half its body, and rightDigest lists the
        // digest of the whole archive. The truncated case keeps the right digest, so what is wrong
        // there is the transfer and not the list.
        bool served, cut, rightDigest;
    } cases[] = {
        {"truncated body", true, true, true},
        {"wrong digest", true, false, false},
        {"not found", false, false, true},
    };
    // Drops the nine characters of /content/, which leaves dic/pmconv.dic.20270301.zip, relative
    // to the base URL.
    const QVariantMap paths{{QStringLiteral("pmconv"), QString::fromLatin1(target.mid(9))}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // One server is shared by the cases, so what the last one served and cut is taken back
        // first.
        server.files.remove(target);
        if (c.served)
            server.files[target] = fresh;
        server.truncated.clear();
        if (c.cut)
            server.truncated.insert(target);
        const Outcome o = download(
            listFor(paths, {{QStringLiteral("pmconv"), c.rightDigest ? sha(fresh) : sha("other")}}, QDate(2027, 3, 1)));
        EXPECT_FALSE(o.error.isNull());
        EXPECT_TRUE(o.installed.isEmpty());
        EXPECT_EQ(fileContents(installed), QByteArray("VPPMCONV 1\n"));
        EXPECT_NE(KTCMDictionaryDownloader::installedReleaseDate().date(), QDate(2027, 3, 1));
        // Neither a staging folder nor a partial file stays behind.
        EXPECT_EQ(QDir(KTCMDictionaryDownloader::installFolder())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(installed).fileName()});
    }
    // The whole body with its digest replaces the old file.
    server.files[target] = fresh;
    server.truncated.clear();
    // This follows three failed attempts in the same folder, so it also shows that a failure
    // doesn't block a later try.
    const Outcome good = download(listFor(paths, {{QStringLiteral("pmconv"), sha(fresh)}}, QDate(2027, 3, 1)));
    EXPECT_TRUE(good.error.isNull()) << good.error.localizedDescription().toStdString();
    EXPECT_EQ(fileContents(installed), QByteArray("VPPMCONV 2\n").repeated(2000));
    EXPECT_EQ(KTCMDictionaryDownloader::installedReleaseDate().date(), QDate(2027, 3, 1));
    qunsetenv("VARNO_DATA_HOME");
}

TEST(DictionaryDownload, PlainHttpNeedsTheSettingAndBadListsFail)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    BookEnvironment env;
    testing_http::LoopbackHttpServer http;
    // The Server struct is not used here because it sets an HTTPS address; this test puts in the
    // plain http one by hand.
    vp::UserDefaults::standard().setObject(QString::fromLatin1(http.baseURL() + "/content/"),
                                           QString::fromLatin1(KTCMDictionaryDownloader::BaseURLKey));
    http.handler = [](const QByteArray &) {
        testing_http::Reply r;
        // The transfer itself works, so the error expected below has to come from reading the body
        // as a property list.
        r.body = "this is no property list";
        return r;
    };
    vp::UserDefaults::standard().setObject(false, QString::fromLatin1(KTCMDictionaryDownloader::AllowsHTTPKey));
    // With the setting off, the http address gives an invalid URL although it is still stored.
    // Turning the setting on is enough to make the same address valid.
    EXPECT_FALSE(KTCMDictionaryDownloader::serverBaseURL().isValid());
    vp::UserDefaults::standard().setObject(true, QString::fromLatin1(KTCMDictionaryDownloader::AllowsHTTPKey));
    ASSERT_TRUE(KTCMDictionaryDownloader::serverBaseURL().isValid());
    bool done = false;
    vp::Error error;
    KTCMDictionaryDownloader::fetchList([&](const QVariantMap &, const vp::Error &e) {
        error = e;
        done = true;
    });
    ASSERT_TRUE(testing_http::waitUntil([&] { return done; }));
    EXPECT_FALSE(error.isNull());
}

TEST(ZipExtractor, RefusesEntriesThatLeaveTheFolder)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("x.zip"));
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(makeZip({{"ok.txt", "fine"}, {"sub/../../escape.txt", "evil"}}));
    f.close();
    vp::Error e;
    EXPECT_FALSE(KTZipExtractor::extract(archive, dir.filePath(QStringLiteral("out")), nullptr, &e));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escape.txt"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out/ok.txt"))));
    QStringList written;
    // Opening with WriteOnly truncates, so the new archive replaces the refused one. The same
    // target folder must still be usable after the refusal.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(makeZip({{"a/b.txt", "fine"}}));
    f.close();
    EXPECT_TRUE(KTZipExtractor::extract(archive, dir.filePath(QStringLiteral("out")), &written, &e));
    // Written files are reported relative to the target folder, with their subfolder.
    EXPECT_EQ(written, QStringList{QStringLiteral("a/b.txt")});
}

// The downloads unpack on a worker: while the worker is busy nothing is
// unpacked however long the window's event loop runs, and the result comes
// back on the main thread once the worker is done. A cap that the archive
// passes refuses it there too.
TEST(ZipExtractor, UnpacksOnAWorkerAndAnswersOnTheMainThread)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("x.zip"));
    // 200000 equal bytes compress to a small archive, so the cap of 100000 used below can stop it
    // only if it counts unpacked bytes.
    const QByteArray zip = makeZip({{"a.dic", QByteArray(200000, 'x')}});
    QThreadPool pool;
    // With a single thread, the blocking task below keeps the extraction queued until the
    // semaphore is released.
    pool.setMaxThreadCount(1);
    QSemaphore release;
    pool.start([&release] { release.acquire(); }); // holds the only worker
    struct Run {
        bool done = false;
        QStringList written;
        vp::Error error;
        Qt::HANDLE thread = nullptr;
    };
    auto start = [&](Run &run, const QString &folder, qint64 cap) {
        // The first callback runs ahead of the unpacking and creates the archive; the null error
        // it returns lets the work go on. The second gets the result. Both capture by reference,
        // so the Run and the locals have to outlive the job.
        KTZipExtractor::extractInBackground(
            archive, folder,
            [&] {
                QFile f(archive);
                f.open(QIODevice::WriteOnly);
                f.write(zip);
                return vp::Error();
            },
            [&run](const QStringList &written, const vp::Error &error) {
                run.done = true;
                run.written = written;
                run.error = error;
                run.thread = QThread::currentThreadId();
            },
            cap, &pool);
    };
    Run run;
    start(run, dir.filePath(QStringLiteral("out")), KTZipExtractor::DefaultMaxBytes);
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(run.done);
    // The archive is written by the job's first step, so its absence shows that this step hasn't
    // run either.
    EXPECT_FALSE(QFile::exists(archive));
    release.release();
    // Waiting for the pool doesn't turn the event loop, so the files are on disk while the answer
    // is still undelivered.
    ASSERT_TRUE(pool.waitForDone(10000));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out/a.dic"))));
    EXPECT_FALSE(run.done); // the answer waits for the main thread's loop
    ASSERT_TRUE(testing_http::waitUntil([&] { return run.done; }));
    EXPECT_EQ(run.thread, QThread::currentThreadId());
    EXPECT_TRUE(run.error.isNull());
    EXPECT_EQ(run.written, QStringList{QStringLiteral("a.dic")});

    Run capped;
    // The worker is free by now, so this run needs no release. The 200000 bytes pass the cap of
    // 100000, and no partly written a.dic may stay behind.
    start(capped, dir.filePath(QStringLiteral("capped")), 100000);
    ASSERT_TRUE(testing_http::waitUntil([&] { return capped.done; }));
    EXPECT_FALSE(capped.error.isNull());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("capped/a.dic"))));
}
