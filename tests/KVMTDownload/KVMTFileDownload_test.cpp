/*
 * Runs real downloads against a loopback HTTPS server and checks what they report, show and leave
 * on disk. The fixture's serve() puts a file and its checksum list into a map that the server
 * answers from; run() then starts a download and turns the event loop until the delegate has a
 * result. A fake user interface stands in for the save panel, windows and alerts and records each
 * call that the tests compare. The stall and unpack limits are shared by the whole program, so a
 * test that changes one sets it back. The last test starts the updater program itself and hands it
 * an address through a file.
 */
#include "Common/KVMTHandOffFiles.h"
#include "KVMTDownload/KVMTChecksumList.h"
#include "KVMTDownload/KVMTFileDownload.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "Common/KitTestEnvironment.h"
#include "KTCommon/TestEnvironment.h"

#include <map>
#include <string_view>

namespace {

using kit_test::readFile;
using kit_test::writeFile;

// Records what the download showed; the save panel answers with savePath.
class FakeUserInterface : public KVMTDownloadUserInterface {
public:
    // An empty savePath is the answer of a cancelled panel.
    std::optional<QString> chooseSavePath(const QString &proposedName) override
    {
        proposed = proposedName;
        return savePath;
    }
    // Opened and closed windows are counted apart so that run() can check that they balance.
    void showDownloadingWindow(const QString &, const QString &) override { ++windowsShown; }
    // Only the latest figure is kept; after a complete download it must equal the size of the
    // file.
    void updateProgress(qint64 written, qint64) override { lastWritten = written; }
    void updateDownloadingMessage(const QString &) override {}
    void closeDownloadingWindow() override { ++windowsClosed; }
    void showAlert(KVMTDownloadAlert alert) override { alerts.push_back(alert); }
    void openFolder(const QString &path) override { opened.push_back(path); }

    std::optional<QString> savePath;
    QString proposed;
    int windowsShown = 0;
    int windowsClosed = 0;
    qint64 lastWritten = 0;
    std::vector<KVMTDownloadAlert> alerts;
    std::vector<QString> opened;
};

// Keeps a list and not just the last code, so that a second report for the same download shows up.
class Recorder : public KVMTFileDownloadDelegate {
public:
    void didFinishFileDownload(int resultCode) override { results.push_back(resultCode); }
    std::vector<int> results;
};

QByteArray sha256(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

// A zip archive made by Python's zipfile from (name, content, unix mode) entries.
QByteArray makeZip(const QDir &dir, const QList<std::tuple<QString, QByteArray, int>> &entries)
{
    // The archive comes from a script because ZipInfo writes a name as it is given, including ../
    // and a leading slash, which the refusal cases need.
    QString script = QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\n");
    int i = 0;
    for (const auto &[name, content, mode] : entries) {
        // Contents travel through files, so their bytes need no escaping in the script. Names and
        // paths are put between single quotes as they stand and must hold no quote or backslash.
        const QString data = dir.filePath(QStringLiteral("entry%1").arg(i++));
        writeFile(data, content);
        // The upper 16 bits of external_attr hold the Unix mode, file type included. The mode is
        // written in decimal: 0100644 becomes 33188, then is shifted by 16.
        script += QStringLiteral("i=zipfile.ZipInfo(%1)\ni.external_attr=%2<<16\nz.writestr(i,open(%3,'rb').read())\n")
                      .arg(QStringLiteral("'%1'").arg(name), QString::number(mode), QStringLiteral("'%1'").arg(data));
    }
    // Closing writes the archive's directory; without it the file cannot be read as a zip.
    script += QStringLiteral("z.close()\n");
    const QString out = dir.filePath(QStringLiteral("made.zip"));
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, out});
    python.waitForFinished(30000);
    return readFile(out);
}

// The members are public because the failure cases change the fixture through a FileDownload
// reference, which protected access would not allow.
class FileDownload : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        // The map is searched at each request, so a test may change replies after SetUp. A path
        // that is not in it gets a 404.
        server.handler = [this](const QByteArray &target) {
            const auto it = files.find(target);
            if (it == files.end()) {
                testing_https::Reply r;
                r.status = 404;
                r.body = "missing";
                return r;
            }
            return it->second;
        };
        ui.savePath = folder.filePath(QStringLiteral("varno_2.0_amd64.deb"));
    }

    // Also replaces the SHA256SUMS of the same folder: for /pool/x.deb that is /pool/SHA256SUMS. A
    // folder therefore lists only the file served last. Pass listedDigest to list a digest that
    // does not belong to the body.
    void serve(const QByteArray &path, const QByteArray &body, const QByteArray &listedDigest = {})
    {
        testing_https::Reply r;
        r.body = body;
        files[path] = r;
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        testing_https::Reply list;
        // A line for another file stands first, so a reader that took the first digest without
        // looking at the name would fail.
        list.body = "0000000000000000000000000000000000000000000000000000000000000000  other.deb\n"
            + (listedDigest.isEmpty() ? sha256(body) : listedDigest) + "  " + name + "\n";
        files[path.left(path.lastIndexOf('/') + 1) + "SHA256SUMS"] = list;
    }

    // Clear recorder.results before a second run in one test; with an old result still there the
    // wait ends at once and the old code is returned. Gives -1 when no report comes within the
    // limit.
    int run(const QString &url)
    {
        KVMTFileDownload download(url, QString(), QStringLiteral("アップデート"), QStringLiteral("…"), &recorder, &ui);
        download.startDownload();
        testing_https::waitUntil([&] { return !recorder.results.empty(); }, 30000);
        // A late second report would land here.
        QCoreApplication::processEvents();
        EXPECT_EQ(recorder.results.size(), 1u);
        // Also holds when no window was shown: both counts are then zero.
        EXPECT_EQ(ui.windowsShown, ui.windowsClosed);
        return recorder.results.empty() ? -1 : recorder.results.front();
    }

    // Lists folders and hidden entries too, at every depth, so a leftover temporary file shows up.
    // Sorting makes the result independent of the order on disk.
    QStringList filesIn(const QString &path) const
    {
        QStringList names;
        QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(path).relativeFilePath(it.next());
        names.sort();
        return names;
    }

    QString url(const char *path) const { return server.baseURL() + QLatin1String(path); }

    testing_https::LoopbackHttpsServer server;
    std::map<QByteArray, testing_https::Reply> files;
    QTemporaryDir folder;
    FakeUserInterface ui;
    Recorder recorder;
};

TEST(KVMTChecksumList, FindsTheDigestOfTheNamedFileOnly)
{
    // The upper-case digest must come back in lower case, and the asterisk before two.zip is not
    // part of the name. The digest of three has 63 characters, one too few, so it counts as not
    // listed.
    const QByteArray a(64, 'a'), b(64, 'B');
    const QByteArray list = a + "  one.deb\n" + b + " *two.zip\nbroken line\n" + QByteArray(63, 'c') + "  three\n";
    EXPECT_EQ(KVMTChecksumList::digestFor(list, QStringLiteral("one.deb")), a);
    EXPECT_EQ(KVMTChecksumList::digestFor(list, QStringLiteral("two.zip")), b.toLower());
    EXPECT_TRUE(KVMTChecksumList::digestFor(list, QStringLiteral("three")).isEmpty());
    // The name must match whole: one is not one.deb.
    EXPECT_TRUE(KVMTChecksumList::digestFor(list, QStringLiteral("one")).isEmpty());
    EXPECT_EQ(KVMTFileDownload::encordingFilePath(QStringLiteral("https://h.example/p/%E5%B9%B4%20a.deb")),
              QStringLiteral("年 a.deb"));
    // The last path component is taken before the percent signs are decoded. The decoded slashes
    // then become underscores, so the name cannot lead into another folder.
    EXPECT_EQ(KVMTFileDownload::encordingFilePath(QStringLiteral("https://h.example/p/..%2F..%2Fevil")),
              QStringLiteral(".._.._evil"));
    // The list is looked for beside the file, and the query is dropped.
    EXPECT_EQ(KVMTChecksumList::listUrlFor(QUrl(QStringLiteral("https://h.example/a/b.deb?x=1"))),
              QUrl(QStringLiteral("https://h.example/a/SHA256SUMS")));
}

TEST_F(FileDownload, CheckedFileReplacesTheTargetAndItsFolderIsShown)
{
    const QByteArray body(300 * 1024, 'd');
    serve("/pool/varno_2.0_amd64.deb", body);
    ASSERT_TRUE(writeFile(*ui.savePath, "an older download"));
    EXPECT_EQ(run(url("/pool/varno_2.0_amd64.deb")), KVMTDownloadDone);
    EXPECT_EQ(ui.proposed, QStringLiteral("varno_2.0_amd64.deb"));
    EXPECT_EQ(readFile(*ui.savePath), body);
    EXPECT_EQ(ui.lastWritten, body.size());
    EXPECT_EQ(ui.alerts, std::vector<KVMTDownloadAlert>{KVMTDownloadAlert::UpdateDownloadSuccess});
    // What is opened is the folder that holds the file, not the file.
    EXPECT_EQ(ui.opened, std::vector<QString>{folder.path()});
    // Nothing but the file: no temporary left behind, nothing started.
    EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("varno_2.0_amd64.deb")});
}

TEST_F(FileDownload, FailuresKeepNothingAndSayTheDownloadFailed)
{
    testing_https::Reply stall;
    stall.neverAnswer = true;
    // The alert has a default, so only the mismatch case names its own.
    const struct {
        const char *name;
        std::function<void(FileDownload &)> prepare;
        const char *path;
        KVMTDownloadAlert alert = KVMTDownloadAlert::DownloadFailed;
    } cases[] = {
        // The file came but is not the one listed: the alert says so, not the network.
        {"checksum mismatch", [](FileDownload &t) { t.serve("/a/varno_2.0_amd64.deb", "real", sha256("other")); }, "/a/varno_2.0_amd64.deb",
         KVMTDownloadAlert::ChecksumMismatch},
        {"not listed", [](FileDownload &t) {
             // The list is there and well formed but has no line for this file; without a digest
             // to compare, the file is not kept.
             t.serve("/b/varno_2.0_amd64.deb", "real");
             t.files["/b/SHA256SUMS"].body = QByteArray(64, 'a') + "  another.deb\n";
         }, "/b/varno_2.0_amd64.deb"},
        {"no list", [](FileDownload &t) {
             t.serve("/c/varno_2.0_amd64.deb", "real");
             t.files.erase("/c/SHA256SUMS");
         }, "/c/varno_2.0_amd64.deb"},
        {"status 404", [](FileDownload &t) { t.serve("/d/SHA256SUMS-only", "x"); }, "/d/varno_2.0_amd64.deb"},
        {"stall", [stall](FileDownload &t) {
             // Called first for its checksum list; the reply for the file itself is then replaced
             // by the one that does not answer.
             t.serve("/e/varno_2.0_amd64.deb", "real");
             t.files["/e/varno_2.0_amd64.deb"] = stall;
         }, "/e/varno_2.0_amd64.deb"},
    };
    // All cases share one fixture, so replies, results and alerts are cleared each time.
    for (const auto &c : cases) {
        files.clear();
        recorder.results.clear();
        ui.alerts.clear();
        c.prepare(*this);
        // Only the stalled case waits for the stall limit: the others must
        // not be taken for a stall on a loaded machine.
        const bool stalls = c.name == std::string_view("stall");
        KVMTFileDownload::setStallLimitSeconds(stalls ? 0.5 : 60);
        EXPECT_EQ(run(url(c.path)), KVMTDownloadFailed) << c.name;
        EXPECT_EQ(ui.alerts, std::vector<KVMTDownloadAlert>{c.alert}) << c.name;
        EXPECT_TRUE(ui.opened.empty()) << c.name;
        // Neither the target nor a temporary file may remain.
        EXPECT_EQ(filesIn(folder.path()), QStringList()) << c.name;
    }
    KVMTFileDownload::setStallLimitSeconds(60);
}

TEST_F(FileDownload, RefusedAddressesAndACancelledPanelFetchNothing)
{
    const int before = int(server.targets().size());
    // The port is the test server's own, so a request sent in spite of the refusal would be
    // counted in targets().
    EXPECT_EQ(run(QStringLiteral("http://127.0.0.1:%1/varno.deb").arg(server.port())), KVMTDownloadFailed);
    EXPECT_EQ(ui.windowsShown, 0);
    recorder.results.clear();
    ui.alerts.clear();
    ui.savePath.reset();
    serve("/f/varno.deb", "x");
    // A cancelled panel ends with the failed code, not KVMTDownloadCancelled, and shows no alert.
    EXPECT_EQ(run(url("/f/varno.deb")), KVMTDownloadFailed);
    EXPECT_TRUE(ui.alerts.empty());
    EXPECT_EQ(ui.windowsShown, 0);
    EXPECT_EQ(int(server.targets().size()), before);
}

TEST_F(FileDownload, CancelReportsOnceAndKeepsNothing)
{
    testing_https::Reply stall;
    stall.neverAnswer = true;
    serve("/g/varno_2.0_amd64.deb", "x");
    files["/g/varno_2.0_amd64.deb"] = stall;
    KVMTFileDownload download(url("/g/varno_2.0_amd64.deb"), QString(), QString(), QString(), &recorder, &ui);
    download.startDownload();
    // Waits until the request has arrived, so that the cancel meets a transfer under way.
    ASSERT_TRUE(testing_https::waitUntil([&] { return server.requestCount("/g/varno_2.0_amd64.deb") == 1; }));
    download.onClickCancelButton();
    // The second click must not add a second report.
    download.onClickCancelButton();
    // The condition is never true: this just keeps the event loop turning, so that a late report
    // could still arrive.
    testing_https::waitUntil([] { return false; }, 200);
    EXPECT_EQ(recorder.results, std::vector<int>{KVMTDownloadCancelled});
    EXPECT_TRUE(ui.alerts.empty());
    EXPECT_EQ(filesIn(folder.path()), QStringList());
}

TEST_F(FileDownload, ArchivesUnpackBesideThemselvesAndHostileEntriesAreRefused)
{
    QTemporaryDir work;
    // The mode 0104755 is an executable with the setuid bit, and __MACOSX is an entry that the
    // unpacking leaves out.
    const QByteArray good = makeZip(QDir(work.path()), {{QStringLiteral("Pack/readme.txt"), "hello", 0100644},
                                                        {QStringLiteral("tool"), "#!/bin/sh\n", 0104755},
                                                        {QStringLiteral("__MACOSX/._x"), "junk", 0100644}});
    ASSERT_FALSE(good.isEmpty());
    serve("/z/Pack.zip", good);
    ui.savePath = folder.filePath(QStringLiteral("Pack.zip"));
    EXPECT_EQ(run(url("/z/Pack.zip")), KVMTDownloadDone);
    const QString unpacked = folder.filePath(QStringLiteral("Pack"));
    EXPECT_EQ(ui.opened, std::vector<QString>{unpacked});
    // The target folder takes its name from Pack.zip, and the archive's own Pack folder stays
    // inside it, hence Pack/Pack/readme.txt on disk.
    EXPECT_EQ(filesIn(unpacked), (QStringList{QStringLiteral("Pack"), QStringLiteral("Pack/readme.txt"), QStringLiteral("tool")}));
    EXPECT_EQ(readFile(unpacked + QStringLiteral("/Pack/readme.txt")), QByteArray("hello"));
    // Stored modes are not applied: no setuid, nothing made runnable.
    EXPECT_FALSE(QFileInfo(unpacked + QStringLiteral("/tool")).permissions() & QFileDevice::ExeOwner);

    // The link case is an entry of mode 0120777, a symbolic link whose content is its target. In
    // the dot-dot case a harmless entry comes first, and it must not stay behind either.
    const struct {
        const char *name;
        QList<std::tuple<QString, QByteArray, int>> entries;
    } hostile[] = {
        {"dot-dot", {{QStringLiteral("ok.txt"), "a", 0100644}, {QStringLiteral("../escaped.txt"), "evil", 0100644}}},
        {"absolute", {{QStringLiteral("/tmp/kvmt-absolute.txt"), "evil", 0100644}}},
        {"link", {{QStringLiteral("link"), "/etc/passwd", 0120777}}},
    };
    for (const auto &h : hostile) {
        // A folder for each case: ../escaped.txt, taken from the unpack folder Evil, would land
        // right here and show in the listing below.
        QTemporaryDir target;
        recorder.results.clear();
        ui.alerts.clear();
        ui.opened.clear();
        serve("/h/Evil.zip", makeZip(QDir(work.path()), h.entries));
        ui.savePath = target.filePath(QStringLiteral("Evil.zip"));
        EXPECT_EQ(run(url("/h/Evil.zip")), KVMTDownloadFailed) << h.name;
        EXPECT_EQ(ui.alerts, std::vector<KVMTDownloadAlert>{KVMTDownloadAlert::UnzipFailed}) << h.name;
        EXPECT_TRUE(ui.opened.empty()) << h.name;
        // The downloaded archive itself is kept; only what was unpacked is gone.
        EXPECT_EQ(filesIn(target.path()), QStringList{QStringLiteral("Evil.zip")}) << h.name;
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/kvmt-absolute.txt")));
    }

    // An archive that unpacks to more than the cap.
    KVMTFileDownload::setUnpackLimitBytes(1000);
    QTemporaryDir big;
    recorder.results.clear();
    ui.alerts.clear();
    // One entry of 5000 bytes against the cap of 1000 set above.
    serve("/i/Big.zip", makeZip(QDir(work.path()), {{QStringLiteral("big"), QByteArray(5000, 'x'), 0100644}}));
    ui.savePath = big.filePath(QStringLiteral("Big.zip"));
    EXPECT_EQ(run(url("/i/Big.zip")), KVMTDownloadFailed);
    EXPECT_EQ(filesIn(big.path()), QStringList{QStringLiteral("Big.zip")});
    // Back to 512 MiB for whatever runs later in this program.
    KVMTFileDownload::setUnpackLimitBytes(512 * 1024 * 1024);
}

TEST(KVMTUpdate, QuitsWithoutAHandOffAndReadsOnlyItsFirstLine)
{
    // A hand-off left by an earlier run would give the updater something to do.
    QFile::remove(KVMTUpdateCombinationFile::filePath());
    QProcess updater;
    updater.start(QStringLiteral(VP_KVMTUPDATE), {});
    ASSERT_TRUE(updater.waitForFinished(30000));
    EXPECT_EQ(updater.exitCode(), 1);

    // An address that is not https is refused at once; the hand-off is read and gone.
    KVMTUpdateCombinationFile::saveFile(QStringLiteral("http://127.0.0.1:9/x.deb\nhttps://second.example/y.deb"));
    updater.start(QStringLiteral(VP_KVMTUPDATE), {});
    ASSERT_TRUE(updater.waitForStarted(30000));
    // The failure alert waits for a click: the program is stopped once the file is gone.
    EXPECT_TRUE(testing_https::waitUntil([] { return !QFileInfo::exists(KVMTUpdateCombinationFile::filePath()); }));
    updater.kill();
    // Waits for the killed process to end before the QProcess object is destroyed.
    updater.waitForFinished(30000);
}

} // namespace

int main(int argc, char **argv)
{
    // Both calls come before the application object and before any child process, which inherits
    // the environment as it is when it starts.
    testing_env::applyDefaults();
    kit_test::applyEnvironment();
    // Must exist before the tests run, since the downloads and waits need its event processing.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
