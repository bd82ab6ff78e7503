// The content updates against a loopback server started here: release
// checks and their notifications, clicks, the download of a contents tree
// (checked names and checksums, staged, nothing left behind on failure), the
// dictionary update command and the release dates recorded after a run.
#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTAppMenu.h"
#include "Classes/Common/KTContentUpdateController.h"
#include "Classes/ContactManager/Document/KTCMDictionaryDownloader.h"
#include "Classes/Network/KTArchive.h"
#include "Classes/Util/KTContentsPathManager.h"
#include "Classes/Util/KTPanel.h"
#include "Classes/Network/KTDownloadItem.h"
#include "Classes/Common/KTDownloadAlerts.h"
#include "Classes/Network/KTDownloadUtil.h"
#include "Classes/Common/KTDownloadWindowController.h"
#include "KTCommon/KTCommonConfig.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Commands.h"

#include "../../Platform/Net/LoopbackHttpServer.h"
#include "../../Platform/UI/PrivateBus.h"
#include "../../TestSupport/OneFileZip.h"
#include "AppMenuBar.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QThread>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QSet>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslKey>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Gives the checksum as 64 lower-case hexadecimal digits, the form the served lists carry under
// "sha256".
QString sha(const QByteArray &b) { return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex()); }

// Midnight in UTC, so that dates written to a list, read back and compared do not shift with the
// time zone of the machine.
QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC); }

// The result is unwrapped without a test, so pass only values that a property list can hold.
QByteArray plist(const QVariant &v) { return *vp::PropertyList::write(v); }

QByteArray makeZip(const QByteArray &name, const QByteArray &data) { return test_support::oneFileZip(name, data); }

// Resources without the shipped release list, for as long as it lives.
struct NoShippedReleaseList {
    QTemporaryDir empty;
    // Member initialisers run before the constructor's body, so this takes the old value before
    // the body replaces it.
    QByteArray saved = qgetenv("VARNO_RESOURCES");
    // The bundle is read again from the folders in use, before and after.
    NoShippedReleaseList()
    {
        // The variable must change before the bundle is reset, because the bundle is read anew
        // from the folder the variable names at that time.
        qputenv("VARNO_RESOURCES", empty.path().toLocal8Bit());
        vp::Bundle::resetMainBundle();
    }
    // Restoring in the destructor also covers a test that leaves the block early through a failed
    // assertion, so later tests find the shipped list again.
    ~NoShippedReleaseList()
    {
        qputenv("VARNO_RESOURCES", saved);
        vp::Bundle::resetMainBundle();
    }
};

// The controller with the desktop's parts recorded instead of shown.
class RecordingController : public KTContentUpdateController {
public:
    struct Delivered {
        QString title, body;
        QVariantMap info;
    };
    QList<Delivered> delivered;
    QList<uint> removed;
    QStringList messages;
    QStringList errors;
    QList<QUrl> opened;
    // Answers isModalWindowUp(). While it is true, a click must neither ask nor remove anything.
    bool modal = false;
    // What askDownload() returns: 1000 accepts the download, and the tests set 1001 to decline it.
    long answer = 1000;
    // Counts the questions over the life of the controller and is never reset, so tests compare it
    // with a running total.
    int asked = 0;

protected:
    // The returned id is the length of the list after adding, so the first notification gets 1 and
    // the second 2. Tests rely on this when they look for the removed id.
    uint deliverNotification(const QString &title, const QString &body, const QString &, const QVariantMap &info) override
    {
        delivered << Delivered{title, body, info};
        return uint(delivered.size());
    }
    void removeNotification(uint id) override { removed << id; }
    bool isModalWindowUp() const override { return modal; }
    long askDownload() override
    {
        ++asked;
        return answer;
    }
    // The text is recorded as the controller passes it, before any translation. That is why the
    // tests compare with names such as "LatestDictionaryMessage" and not with Japanese text.
    void showMessage(const QString &m, const QString &) override { messages << m; }
    // Keeps errors out of the alerts. A test that wants the real alert has to call the base class
    // again, as AlertingController does.
    void showError(const vp::Error &e) override { errors << e.localizedDescription(); }
    bool openURL(const QUrl &u) override
    {
        opened << u;
        return true;
    }
};

// Runs each test against its own loopback server and its own temporary folders. Tests describe the
// server by filling the fields at the end, start a command on a controller, wait in the event
// loop, and then look at the recorded calls, the download window and the files on disk. The window
// is a shared object, so its status can still be that of an earlier run when a test begins.
class ContentUpdates : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both folders are set before the defaults are reset, so that the defaults opened
        // afterwards belong to this test's folder and not to the user or an earlier test.
        qputenv("VARNO_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("VARNO_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
        vp::UserDefaults::resetStandardUserDefaults();
        vp::UserDefaults &d = vp::UserDefaults::standard();
        // Dictionaries and contents have separate server settings. Both are pointed at the
        // loopback server here, the dictionary address with a closing slash and the contents path,
        // set further down, without one.
        d.setObject(QString::fromLatin1(http.baseURL() + "/VARNO29/"), QString::fromLatin1(KTCMDictionaryDownloader::BaseURLKey));
        // The loopback server speaks plain HTTP, so it has to be allowed for both kinds of
        // download.
        d.setBool(true, QString::fromLatin1(KTCMDictionaryDownloader::AllowsHTTPKey));
        d.setBool(true, QString::fromLatin1(KTDownloadUtil::AllowsHTTPKey));
        KTCommonConfig::sharedKTCommonConfig()->setContentsServerPath(QString::fromLatin1(http.baseURL() + "/VARNO29"));
        // The handler reads the fields at each request, so a test can change an answer between two
        // runs, or during one, without installing a new handler. The later settings win: a target
        // named in broken gets status 500 even when its content is present in files.
        http.handler = [this](const QByteArray &target) {
            testing_http::Reply r;
            if (target == "/VARNO29/_eosl.plist" && !files.contains(target)) {
                // The service runs unless a test ends it.
                r.body = plist(QVariantMap{});
                // Returns early, so the holding, breaking and stalling below do not touch this
                // default answer. A test that puts its own list under this target goes through the
                // normal path instead.
                return r;
            }
            // Sends the given number of bytes and then nothing more, which keeps a file half
            // fetched for as long as a test needs to look at the window.
            if (held.contains(target))
                r.holdAfter = held.value(target);
            r.withoutLength = unannounced.contains(target);
            if (files.contains(target))
                r.body = files.value(target);
            else
                r.status = 404;
            // Comes after the lookup, so it replaces the status of a file that would otherwise be
            // served with success.
            if (target == broken)
                r.status = 500;
            if (target == stalled)
                r.neverAnswer = true;
            return r;
        };
        // Alerts are recorded and answered with their first button.
        KTPanel::setModalRunner([this](QMessageBox &box) -> QAbstractButton * {
            // Joins the two texts of the alert with a bar. An alert without an informative text
            // therefore ends in the bar, as in "サービス終了|".
            alerts << box.text() + QLatin1Char('|') + box.informativeText();
            // Nothing is shown and nothing blocks: the default button is returned as if the user
            // had pressed it. For the question about new contents this means the download is
            // accepted.
            return box.defaultButton();
        });
        window = KTDownloadWindowController::sharedProgressPanelController();
        // A failed run is then read from the window's status and lastError(), with no alert from
        // the window mixed into the recorded ones.
        window->setShowsErrors(false);
    }
    void TearDown() override
    {
        // The runner captures this fixture, so it must be taken out before the fixture is
        // destroyed, or a later alert would reach into a dead object.
        KTPanel::setModalRunner({});
        // The panel may not exist yet when no run of this process has needed it, so it is tested
        // before hiding.
        if (window->window())
            window->window()->hide();
        KTCommonConfig::sharedKTCommonConfig()->setContentsServerPath({});
        vp::UserDefaults::resetStandardUserDefaults();
    }
    void writeLocal(const QVariantMap &list) { ASSERT_TRUE(KTContentUpdateController::writeLocalContentDic(list)); }
    // No list at all reads as an empty map, and the dates looked up in it are then invalid instead
    // of stopping the test.
    QVariantMap local() const { return KTContentUpdateController::getLocalContentDic().value_or(QVariantMap()); }
    // Builds the release entry shared by both server lists. The text becomes the body of the
    // notification. The key's spelling has to stay as it is here, since it is looked up by that
    // name.
    static QVariantMap release(const QDateTime &date, const QString &text = QStringLiteral("新しい辞書"))
    {
        return {{QStringLiteral("releaseDate"), date}, {QStringLiteral("nortificationInformativeText"), text}};
    }
    // Serves the template list. Its name is also the folder on the server that holds the files, so
    // a file "stamp.png" in newContents is fetched from /VARNO29/new2027/stamp.png. The default
    // date, 10 January 2027, is later than the local date of 1 December 2026 that most tests
    // write.
    void serveTemplates(const QVariantList &newContents, const QDateTime &date = day(2027, 1, 10))
    {
        files.insert("/VARNO29/_server_ts.plist",
                     plist(QVariantMap{{QStringLiteral("release"), release(date, QStringLiteral("新しいデザイン"))},
                                       {QStringLiteral("name"), QStringLiteral("new2027")},
                                       {QStringLiteral("newContents"), newContents}}));
    }
    // The checksum is taken from the bytes given here, not from what the server sends. Passing
    // other bytes than those served makes an entry whose check must fail.
    static QVariantMap file(const QString &name, const QByteArray &body)
    {
        return {{QStringLiteral("name"), name}, {QStringLiteral("sha256"), sha(body)}};
    }
    // An entry with "children" is a folder, one with "sha256" a file. Nesting these calls gives a
    // tree of any depth.
    static QVariantMap folder(const QString &name, const QVariantList &children)
    {
        return {{QStringLiteral("name"), name}, {QStringLiteral("children"), children}};
    }
    // True after success or failure, but not after a cancel. The window keeps the result of the
    // previous run, so this alone does not prove that the current run is over; where one may have
    // gone before, combine it with a sign of the new run such as a request seen by the server.
    bool runEnded() const { return window->downloadStatus() == KTDownloadWindowController::Finished
                                   || window->downloadStatus() == KTDownloadWindowController::Failed; }
    // The relative name is appended directly, so the contents directory has to end in a slash. An
    // empty name gives the folder itself.
    QString contents(const QString &rel) const { return KTContentsPathManager::sandboxContentsDirectory() + rel; }

    QTemporaryDir dir;
    testing_http::LoopbackHttpServer http;
    QHash<QByteArray, QByteArray> files;
    // Each holds one target at a time: broken is answered with status 500, stalled is never
    // answered.
    QByteArray broken, stalled;
    QHash<QByteArray, qsizetype> held; // targets whose body stops after so many bytes
    QSet<QByteArray> unannounced;      // targets answered without a length
    QStringList alerts;                // "message|informative" of each alert shown
    KTDownloadWindowController *window = nullptr;
};

} // namespace

TEST_F(ContentUpdates, ReleaseChecksNotifyOnlyForALaterServerDate)
{
    RecordingController c;
    {
        // No local release list: no request at all.
        NoShippedReleaseList none;
        c.checkContentsUpdate();
        // That something does not happen cannot be waited for, so the event loop is turned a few
        // times to let a wrongly sent request reach the server.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(http.targets.isEmpty());
    }

    // Dictionaries a month newer on the server; the local list has no template date.
    writeLocal({{QStringLiteral("release_dic"), day(2026, 12, 1)}});
    files.insert("/VARNO29/_server_dic.plist", plist(QVariantMap{{QStringLiteral("release"), release(day(2027, 1, 1))}}));
    // The template list is served with a later date on purpose. The local list has no "release_ts"
    // to compare with, so no notification may come of it.
    serveTemplates({});
    c.checkContentsUpdate();
    // Both lists are waited for, not just the first notification. Otherwise a notification from
    // the template list could arrive after the count was checked.
    ASSERT_TRUE(testing_http::waitUntil([&] { return http.targets.size() == 2 && !c.delivered.isEmpty(); }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(c.delivered.size(), 1);
    EXPECT_EQ(c.delivered[0].body, QStringLiteral("新しい辞書"));
    // Type 2 stands for the dictionaries and type 4 for the templates. A click later reads the
    // type from this map to choose the download.
    EXPECT_EQ(c.delivered[0].info.value(QStringLiteral("type")).toInt(), 2);
    EXPECT_EQ(c.delivered[0].info.value(QStringLiteral("releaseDate")).toDateTime(), day(2027, 1, 1));

    // The same date on both sides, a missing date, malformed answers: nothing.
    EXPECT_FALSE(c.createUpdateNotification(2, release(day(2026, 12, 1)), day(2026, 12, 1)));
    EXPECT_FALSE(c.createUpdateNotification(2, QVariantMap{}, day(2026, 12, 1)));
    // An invalid local date gives no notification either, although the server's date is present.
    // Unknown is not treated as old.
    EXPECT_FALSE(c.createUpdateNotification(4, release(day(2027, 1, 1)), QDateTime()));
    files.insert("/VARNO29/_server_dic.plist", "<plist><dict><key>release</");
    files.insert("/VARNO29/_server_ts.plist", "not a property list");
    // The server's record grows through the whole test, so new requests are counted from here.
    const qsizetype before = http.targets.size();
    c.checkContentsUpdate();
    ASSERT_TRUE(testing_http::waitUntil([&] { return http.targets.size() == before + 2; }));
    // The malformed bodies have been sent by now, but the answers still have to be read. These
    // turns give the controller time to react to them.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    // The one notification is the one from the first check.
    EXPECT_EQ(c.delivered.size(), 1);
    EXPECT_TRUE(c.errors.isEmpty()); // the checks at launch are silent
}

TEST_F(ContentUpdates, ClicksWhileAModalWindowIsUpDoNothing)
{
    RecordingController c;
    EXPECT_TRUE(c.createUpdateNotification(2, release(day(2027, 1, 1)), day(2026, 12, 1)));
    c.modal = true;
    c.didActivateNotification(c.delivered[0].info);
    EXPECT_EQ(c.asked, 0);
    EXPECT_TRUE(c.removed.isEmpty());
    // Being ignored differs from being handled: the notification stays, so the user can click it
    // again when the modal window is gone.
    EXPECT_EQ(c.deliveredNotifications().size(), 1);
    // Declined: the notification stays too.
    c.modal = false;
    c.answer = 1001;
    c.didActivateNotification(c.delivered[0].info);
    EXPECT_EQ(c.asked, 1);
    EXPECT_TRUE(c.removed.isEmpty());
    // A web-page notification opens only web addresses.
    c.didActivateNotification({{QStringLiteral("type"), 1}, {QStringLiteral("url"), QStringLiteral("file:///etc/passwd")}});
    c.didActivateNotification({{QStringLiteral("type"), 1}, {QStringLiteral("url"), QStringLiteral("https://www.tessaro.invalid/n")}});
    // An unknown type falls through without asking, opening or removing anything, so of these
    // three clicks one alone leaves an address in opened.
    c.didActivateNotification({{QStringLiteral("type"), 9}});
    ASSERT_EQ(c.opened.size(), 1);
    EXPECT_EQ(c.opened[0].scheme(), QStringLiteral("https"));
}

TEST_F(ContentUpdates, ATemplateRunInstallsCheckedFilesAndRecordsTheRelease)
{
    // Both dates start equal, so that the end of the test can tell that the template run moved its
    // own date and left the dictionaries' date alone.
    writeLocal({{QStringLiteral("release_dic"), day(2026, 12, 1)}, {QStringLiteral("release_ts"), day(2026, 12, 1)}});
    const QByteArray design = "design bytes", image = "\x89PNG image";
    serveTemplates({folder(QStringLiteral("Designs"), {file(QStringLiteral("年賀状.vrd29"), design)}),
                    file(QStringLiteral("stamp.png"), image)});
    // The server sees the request with the name percent-encoded, so the key must be encoded too.
    // The file on disk further down has the plain name.
    files.insert("/VARNO29/new2027/Designs/" + QUrl::toPercentEncoding(QStringLiteral("年賀状.vrd29")), design);
    files.insert("/VARNO29/new2027/stamp.png", image);
    // A file already there is replaced.
    QDir().mkpath(contents(QString()));
    QFile old(contents(QStringLiteral("stamp.png")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    RecordingController c;
    // The two notifications get the ids 1 and 2 in this order, and the click below uses the first.
    // The removed list must then hold 1 and not 2.
    ASSERT_TRUE(c.createUpdateNotification(4, release(day(2027, 1, 10)), day(2026, 12, 1)));
    c.createUpdateNotification(2, release(day(2027, 1, 10)), day(2026, 12, 1));
    c.didActivateNotification(c.delivered[0].info);
    // Waits for a message or an error, so a run that fails ends the wait at once and its text is
    // printed by the next check.
    ASSERT_TRUE(testing_http::waitUntil([&] { return !c.messages.isEmpty() || !c.errors.isEmpty(); }));
    EXPECT_TRUE(c.errors.isEmpty()) << c.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->downloadStatus(), KTDownloadWindowController::Finished);
    EXPECT_EQ(c.messages, QStringList{QStringLiteral("Update Contents Download Message Completed")});
    QFile d(contents(QStringLiteral("Designs/年賀状.vrd29")));
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    EXPECT_EQ(d.readAll(), design);
    QFile s(contents(QStringLiteral("stamp.png")));
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_EQ(s.readAll(), image);
    EXPECT_EQ(local().value(QStringLiteral("release_ts")).toDateTime(), day(2027, 1, 10));
    EXPECT_EQ(local().value(QStringLiteral("release_dic")).toDateTime(), day(2026, 12, 1));
    // Only the template notification went; no staging folder is left.
    EXPECT_EQ(c.removed, QList<uint>{1});
    // The staging folders begin with a dot, so without the Hidden filter the listing would be
    // empty even if one were left.
    EXPECT_TRUE(QDir(contents(QString())).entryList({QStringLiteral(".staging-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// The alert of a list the program refuses says what it refused, not that
// the server could not be reached.
TEST_F(ContentUpdates, ARefusedListIsToldAsSuchNotAsAnUnreachableServer)
{
    class AlertingController : public RecordingController {
    protected:
        // Undoes the recording for errors alone, so that the real alert is built and reaches the
        // modal runner, where its text is kept.
        void showError(const vp::Error &e) override { KTContentUpdateController::showError(e); }
    };
    const QByteArray body = "content";
    const struct {
        const char *what;
        QVariantList tree;
        QString reason; // what the informative text says, %1 the refused name
        QString name;
    } cases[] = {
        {"parent folder", {file(QStringLiteral(".."), body)}, QStringLiteral("保存先のフォルダの外を指すファイル名（%1）"), QStringLiteral("..")},
        {"slash in a name", {file(QStringLiteral("../../evil"), body)}, QStringLiteral("保存先のフォルダの外を指すファイル名（%1）"),
         QStringLiteral("../../evil")},
        {"absolute name", {folder(QStringLiteral("/tmp"), {file(QStringLiteral("evil"), body)})},
         QStringLiteral("保存先のフォルダの外を指すファイル名（%1）"), QStringLiteral("/tmp")},
        {"hidden name", {file(QStringLiteral(".hidden"), body)}, QStringLiteral("ファイルに使えない名前（%1）"), QStringLiteral(".hidden")},
        {"children not a list", {QVariantMap{{QStringLiteral("name"), QStringLiteral("x")}, {QStringLiteral("children"), 3}}},
         QStringLiteral("一覧の形式が正しくないため（%1）"), QStringLiteral("x")},
    };
    const QString server = vp::localizedString(QStringLiteral("KTIBDownloadErrorMessageTextServer"));
    const QString refused = vp::localizedString(QStringLiteral("KTIBDownloadErrorMessageTextRefused"));
    // An untranslated text would come back as its own key. Without this check the comparison below
    // would pass with a key shown to the user.
    ASSERT_NE(refused, QStringLiteral("KTIBDownloadErrorMessageTextRefused"));
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        writeLocal({{QStringLiteral("release_ts"), day(2026, 12, 1)}});
        serveTemplates(k.tree);
        alerts.clear();
        AlertingController c;
        // Starts the run directly, with no notification before it, so the case depends on nothing
        // but the served tree.
        c.execContentDownloadAction(4, day(2027, 1, 10));
        ASSERT_TRUE(testing_http::waitUntil([&] { return !alerts.isEmpty(); }));
        ASSERT_EQ(alerts.size(), 1);
        const QString message = alerts.first().section(QLatin1Char('|'), 0, 0);
        // Takes everything after the first bar, so a bar inside the informative text would not cut
        // it short.
        const QString informative = alerts.first().section(QLatin1Char('|'), 1);
        EXPECT_EQ(message, refused);
        EXPECT_NE(message, server);
        // The refused name is put into the expected sentence, so the alert has to name the very
        // entry, for example "../../evil", and not just give the kind of mistake.
        EXPECT_TRUE(informative.contains(k.reason.arg(k.name))) << informative.toStdString();
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/evil")));
        window->setDownloadType(0);
    }
    // A server that answers no list at all is still the server's failure.
    files.remove("/VARNO29/_server_ts.plist");
    alerts.clear();
    AlertingController c;
    // With the template list gone the handler answers 404. The message must be the one for server
    // trouble, which shows that the refusal text is kept for lists that did arrive.
    c.execContentDownloadAction(4, day(2027, 1, 10));
    ASSERT_TRUE(testing_http::waitUntil([&] { return !alerts.isEmpty(); }));
    EXPECT_EQ(alerts.first().section(QLatin1Char('|'), 0, 0), server);
}

TEST_F(ContentUpdates, HostileOrBrokenTreesInstallNothing)
{
    const QByteArray body = "content";
    // The last member chooses how the end of a case is recognised. A refused tree reports an error
    // to the controller before any file is asked for, while a tree that passes is downloaded and
    // fails in the window.
    struct Case {
        const char *what;
        QVariantList tree;
        QByteArray brokenTarget;
        bool refusedBeforeDownload;
    };
    QVariantMap noChecksum{{QStringLiteral("name"), QStringLiteral("a.png")}};
    // The entry carries the checksum of "other", but the server sends "content" for a.png, so the
    // name passes and the comparison of the bytes fails.
    QVariantMap badChecksum = file(QStringLiteral("a.png"), "other");
    const QList<Case> cases = {
        {"parent folder", {file(QStringLiteral(".."), body)}, {}, true},
        {"escaping folder", {folder(QStringLiteral(".."), {file(QStringLiteral("evil"), body)})}, {}, true},
        {"slash in a name", {file(QStringLiteral("../../evil"), body)}, {}, true},
        {"absolute name", {file(QStringLiteral("/tmp/evil"), body)}, {}, true},
        {"no checksum", {noChecksum}, {}, true},
        {"children not a list", {QVariantMap{{QStringLiteral("name"), QStringLiteral("x")}, {QStringLiteral("children"), 3}}}, {}, true},
        {"wrong checksum", {file(QStringLiteral("ok.png"), body), badChecksum}, {}, false},
        {"server error on the second file", {file(QStringLiteral("ok.png"), body), file(QStringLiteral("b.png"), body)}, "/VARNO29/new2027/b.png", false},
        {"missing file", {file(QStringLiteral("ok.png"), body), file(QStringLiteral("gone.png"), body)}, {}, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        writeLocal({{QStringLiteral("release_ts"), day(2026, 12, 1)}});
        // Removes the lists and files of the previous case, so that each case sees just what is
        // served below.
        files.clear();
        serveTemplates(k.tree);
        // All three files are served in all cases. A case fails because of its tree or its broken
        // target, not because a file is absent by accident; the file gone.png is the one left out
        // on purpose.
        files.insert("/VARNO29/new2027/ok.png", body);
        files.insert("/VARNO29/new2027/a.png", body);
        files.insert("/VARNO29/new2027/b.png", body);
        broken = k.brokenTarget;
        RecordingController c;
        const qsizetype before = http.targets.size();
        c.execContentDownloadAction(4, day(2027, 1, 10));
        if (k.refusedBeforeDownload) {
            // A list that is refused never becomes a run of the window, so its status would tell
            // nothing here and the controller's error is awaited instead.
            ASSERT_TRUE(testing_http::waitUntil([&] { return !c.errors.isEmpty(); }));
        } else {
            // The list and two files asked for: this run (not the last case's) has ended.
            ASSERT_TRUE(testing_http::waitUntil([&] { return http.targets.size() >= before + 3 && runEnded(); }));
            EXPECT_EQ(window->downloadStatus(), KTDownloadWindowController::Failed);
        }
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        // Neither the message of success nor a new release date may appear. A date recorded for a
        // failed run would make the next check believe that the contents were installed.
        EXPECT_TRUE(c.messages.isEmpty());
        EXPECT_EQ(local().value(QStringLiteral("release_ts")).toDateTime(), day(2026, 12, 1));
        // In the last three cases ok.png is valid and comes first in the tree. It must still be
        // missing, because a run installs all of its files or none.
        EXPECT_FALSE(QFile::exists(contents(QStringLiteral("ok.png"))));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("data/TESSARO/evil"))));
        // The names with parent steps or an absolute path point out of the contents folder, so
        // places outside it are looked at as well.
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/evil")));
        // Only the release list, which lives in the contents folder, is there.
        QStringList left = QDir(contents(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // writeLocal() put this file there at the start of the case, so it says nothing about the
        // run.
        left.removeAll(QStringLiteral("localRelease.plist"));
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
        window->setDownloadType(0);
    }
    broken.clear();
}

// A 278-byte binary list whose folders share their children: walked as a tree
// it has 65,536 files; the tree is refused before it grows.
TEST(DownloadTree, AListWhoseNodesShareChildrenIsRefusedBeforeItGrows)
{
    auto list = vp::PropertyList::readFile(QStringLiteral(VP_COMMON_TEST_DATA "/tree-dag-4-8.plist"));
    ASSERT_TRUE(list.ok());
    vp::Error error;
    const auto tree = KTDownloadItem::downloadItemWithServerPath(QStringLiteral("http://127.0.0.1/x"), QStringLiteral("/tmp/x"),
                                                                 list->toMap(), &error);
    // The refusal comes back as an empty result together with an error, so a caller can tell the
    // user why. The count of 65,536 is 4 to the power of 8, which is how fast shared children
    // multiply when they are walked as a tree.
    EXPECT_FALSE(tree);
    EXPECT_FALSE(error.isNull());
}

// A list whose top is a file, not a folder, would write that file over the
// target folder itself.
TEST(DownloadTree, AListWhoseTopIsAFileIsRefused)
{
    // The checksum has the right length and digits, so the refusal can come only from the place of
    // the entry in the tree.
    const QVariantMap file{{QStringLiteral("name"), QStringLiteral("ok.vrd29")},
                           {QStringLiteral("sha256"), QString(64, QLatin1Char('a'))}};
    vp::Error error;
    EXPECT_FALSE(KTDownloadItem::downloadItemWithServerPath(QStringLiteral("http://127.0.0.1/x"), QStringLiteral("/tmp/x"),
                                                            file, &error));
    EXPECT_FALSE(error.isNull());
    const QVariantMap folder{{QStringLiteral("name"), QStringLiteral("top")},
                             {QStringLiteral("children"), QVariantList{file}}};
    // The same file is accepted once a folder holds it. The error of the first call is still in
    // the variable, so success is read from the returned tree.
    const auto tree = KTDownloadItem::downloadItemWithServerPath(QStringLiteral("http://127.0.0.1/x"),
                                                                 QStringLiteral("/tmp/x"), folder, &error);
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->fileItems().size(), 1);
    // The name of the top folder does not become part of the local path: its children go straight
    // into the target, giving /tmp/x/ok.vrd29 and not /tmp/x/top/ok.vrd29.
    EXPECT_EQ(tree->fileItems().first().localPath, QStringLiteral("/tmp/x/ok.vrd29"));
}

TEST_F(ContentUpdates, TheDictionaryCommandComparesDatesAndRecordsAFinishedRun)
{
    RecordingController c;
    {
        // No local release list: nothing, not even a request.
        NoShippedReleaseList none;
        c.updateDictionary();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(http.targets.isEmpty());
        EXPECT_TRUE(c.messages.isEmpty());
    }

    const QByteArray dic = "address dictionary";
    const QByteArray zip = makeZip("postal-address.dic", dic);
    // Serves an archive together with its own matching checksum. An archive with a bad entry name
    // therefore passes the checksum, and it has to be refused for what it contains.
    auto serveList = [&](const QByteArray &archive) {
        files.insert("/VARNO29/_server_dic.plist",
                     plist(QVariantMap{{QStringLiteral("release"), release(day(2027, 2, 1))},
                                       {QStringLiteral("zipdic"), QStringLiteral("dic/zipdic.1.20270201.zip")},
                                       {QStringLiteral("checksums"), QVariantMap{{QStringLiteral("zipdic"), sha(archive)}}}}));
        files.insert("/VARNO29/dic/zipdic.1.20270201.zip", archive);
    };
    serveList(zip);
    // Without an installed date the dictionaries count as the latest.
    writeLocal({{QStringLiteral("release_ts"), day(2026, 12, 1)}});
    // The list on the server is dated, but there is no "release_dic" to compare it with. The
    // command then answers that all is current instead of offering a download, and asked stays at
    // 0.
    c.updateDictionary();
    ASSERT_TRUE(testing_http::waitUntil([&] { return !c.messages.isEmpty(); }));
    EXPECT_EQ(c.messages, QStringList{QStringLiteral("LatestDictionaryMessage")});

    // A hostile archive (an entry leaving its folder): refused, nothing recorded.
    const QByteArray hostile = makeZip("../postal-address.dic", dic);
    serveList(hostile);
    writeLocal({{QStringLiteral("release_dic"), day(2026, 12, 1)}});
    c.messages.clear();
    c.updateDictionary();
    // The question shows that this command got as far as a download, and the status shows that the
    // download is over.
    ASSERT_TRUE(testing_http::waitUntil([&] { return c.asked == 1 && runEnded(); }));
    EXPECT_EQ(window->downloadStatus(), KTDownloadWindowController::Failed);
    EXPECT_TRUE(c.messages.isEmpty());
    // The old date stays, so the next call still finds the dictionaries out of date and offers
    // them again.
    EXPECT_EQ(local().value(QStringLiteral("release_dic")).toDateTime(), day(2026, 12, 1));
    // The entry "../postal-address.dic" would land one level above the install folder, so that is
    // where the file is looked for.
    EXPECT_FALSE(QFile::exists(QFileInfo(KTCMDictionaryDownloader::installFolder()).absolutePath() + QStringLiteral("/postal-address.dic")));

    // An older installed date: asked, downloaded, recorded, told.
    serveList(zip);
    c.updateDictionary();
    ASSERT_TRUE(testing_http::waitUntil([&] { return !c.messages.isEmpty(); }));
    // The count runs on from the refused archive, so this is the second question and the first one
    // answered by a finished download.
    EXPECT_EQ(c.asked, 2);
    EXPECT_EQ(window->downloadStatus(), KTDownloadWindowController::Finished);
    EXPECT_EQ(c.messages, QStringList{QStringLiteral("Update Contents Download Message Completed")});
    EXPECT_EQ(local().value(QStringLiteral("release_dic")).toDateTime(), day(2027, 2, 1));
    // The installed file is found by the same key, "zipdic", that names the archive and its
    // checksum in the server's list. It holds the unpacked entry, not the archive.
    QFile installed(KTCMDictionaryDownloader::localFilePathWithKey(QStringLiteral("zipdic")));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), dic);
    // Now the latest: the command says so.
    c.messages.clear();
    // The recorded date now equals the server's 1 February 2027. Equal dates are not newer, so the
    // command reports the latest dictionaries without asking.
    c.updateDictionary();
    ASSERT_TRUE(testing_http::waitUntil([&] { return !c.messages.isEmpty(); }));
    EXPECT_EQ(c.messages, QStringList{QStringLiteral("LatestDictionaryMessage")});
}

TEST_F(ContentUpdates, TheShippedReleaseListIsCopiedOnceAndTheUsersCopyWins)
{
    // The rest of the test needs a shipped list to copy, so a missing one ends the test here.
    ASSERT_FALSE(KTContentUpdateController::applicationLocalReleasePath().isEmpty());
    EXPECT_FALSE(QFile::exists(KTContentUpdateController::userLocalReleasePath()));
    // Before the copy the shipped list answers.
    EXPECT_TRUE(local().value(QStringLiteral("release_dic")).toDateTime().isValid());
    KTContentUpdateController::copyFilesInAppBundleToSandboxIfNeeded();
    ASSERT_TRUE(QFile::exists(KTContentUpdateController::userLocalReleasePath()));
    // The date 2030 stands for what the user's own list has gained since the first copy. The
    // second call must see that the file exists and leave it alone, or recorded releases would be
    // forgotten.
    writeLocal({{QStringLiteral("release_dic"), day(2030, 1, 1)}});
    KTContentUpdateController::copyFilesInAppBundleToSandboxIfNeeded();
    EXPECT_EQ(local().value(QStringLiteral("release_dic")).toDateTime(), day(2030, 1, 1));
    // Both parts bring a slash and the result has one between them.
    EXPECT_EQ(KTDownloadUtil::urlString(QStringLiteral("https://a.invalid/X/"), QStringLiteral("/y")),
              QStringLiteral("https://a.invalid/X/y"));
    // An empty path adds nothing, not even a closing slash.
    EXPECT_EQ(KTDownloadUtil::urlString(QStringLiteral("https://a.invalid/X"), QString()), QStringLiteral("https://a.invalid/X"));
}

TEST_F(ContentUpdates, ARunWithNothingToDownloadFinishesAtOnceAndRecordsTheRelease)
{
    writeLocal({{QStringLiteral("release_ts"), day(2026, 12, 1)}});
    // A folder without children is a valid tree with no files. The run has nothing to fetch, yet
    // it counts as finished, shows its message and records the date, so the same release is not
    // offered again.
    serveTemplates({folder(QStringLiteral("Empty"), {})}, day(2027, 3, 3));
    RecordingController c;
    c.execContentDownloadAction(4, day(2027, 3, 3));
    ASSERT_TRUE(testing_http::waitUntil([&] { return !c.messages.isEmpty() || !c.errors.isEmpty(); }));
    EXPECT_TRUE(c.errors.isEmpty());
    EXPECT_EQ(window->downloadStatus(), KTDownloadWindowController::Finished);
    EXPECT_EQ(local().value(QStringLiteral("release_ts")).toDateTime(), day(2027, 3, 3));
    // A list without "newContents" downloads nothing and records nothing.
    files.insert("/VARNO29/_server_ts.plist", plist(QVariantMap{{QStringLiteral("name"), QStringLiteral("x")}}));
    // Puts the old date back, because the first half of the test has just recorded a newer one.
    writeLocal({{QStringLiteral("release_ts"), day(2026, 12, 1)}});
    c.messages.clear();
    const qsizetype before = http.targets.size();
    c.execContentDownloadAction(4, day(2027, 3, 3));
    // The end-of-service list, then the contents list.
    ASSERT_TRUE(testing_http::waitUntil([&] { return http.targets.size() == before + 2; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(c.messages.isEmpty());
    // Without "newContents" there was no run, so recording the release would hide contents that
    // were never fetched.
    EXPECT_EQ(local().value(QStringLiteral("release_ts")).toDateTime(), day(2026, 12, 1));
}

namespace {

// A notification server on its own thread (the program's call waits for its answer).
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Notify() changes this on the server's thread, while the object itself is made and deleted on
    // the test's thread, so the counters are atomic.
    std::atomic<int> notified{0};
    std::atomic<int> closedId{0};
public slots:
    // The slots are exported by their types, so the order and types of these parameters form the
    // signature that callers on the bus use. Change them and the call is no longer found.
    uint Notify(const QString &, uint, const QString &, const QString &, const QString &, const QStringList &,
                const QVariantMap &, int)
    {
        // Ids start at 41 and not at 1, so a controller that numbered its notifications itself
        // instead of keeping the returned id would fail the test.
        return uint(40 + ++notified);
    }
    void CloseNotification(uint id) { closedId = int(id); }
};

// The controller as the program runs it, with only the question answered.
class BusController : public KTContentUpdateController {
public:
    // The entries are empty maps, and their number is all that matters: one for each question.
    QList<QVariantMap> asked;

protected:
    bool isModalWindowUp() const override { return false; }
    long askDownload() override
    {
        asked << QVariantMap();
        return 1001; // declined: nothing is downloaded
    }
};

} // namespace

TEST_F(ContentUpdates, AClickOnTheDeliveredNotificationAsksForItsDownload)
{
    PrivateBus bus;
    // The test needs a bus of its own. Where none can be started it is skipped instead of failing.
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon cannot start here";
    {
        // Server and controller use two separate connections to the same private bus, so calls and
        // signals really travel over it. The inner block ends before the connections are closed by
        // name at the bottom, so this handle is gone by then.
        QDBusConnection server = QDBusConnection::connectToBus(bus.address(), QStringLiteral("notify-server"));
        // The returned handle is not kept. The connection stays registered under its name, and the
        // controller finds it by that name.
        QDBusConnection::connectToBus(bus.address(), QStringLiteral("notify-client"));
        QThread thread;
        // It has no parent, since an object with a parent cannot be moved to another thread. It is
        // therefore deleted by hand at the end.
        auto *fake = new FakeNotificationServer;
        // Its slots then run on the other thread. On this one they would wait for an event loop
        // that is blocked inside the controller's own call.
        fake->moveToThread(&thread);
        thread.start();
        ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), fake,
                                          QDBusConnection::ExportAllSlots));
        // The object is registered before the service name, so whoever finds the name also finds
        // the object behind it.
        ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.Notifications")));

        BusController c;
        // Must come before the notification is created, because that is the call that goes out
        // over the connection.
        c.setNotificationConnectionName(QStringLiteral("notify-client"));
        ASSERT_TRUE(c.createUpdateNotification(2, release(day(2027, 1, 1)), day(2026, 12, 1)));
        ASSERT_EQ(c.deliveredNotifications().size(), 1);
        EXPECT_EQ(c.deliveredNotifications().keys(), QList<uint>{41});
        // An action on another program's notification is not ours.
        auto invoke = [&](uint id) {
            QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                             QStringLiteral("org.freedesktop.Notifications"),
                                                             QStringLiteral("ActionInvoked"));
            signal << id << QStringLiteral("default");
            server.send(signal);
        };
        // Sent first. A bus keeps the order of signals from one sender, so by the time 41 is
        // answered, 99 has been dealt with, and a question it caused would show in the count.
        invoke(99);
        invoke(41);
        ASSERT_TRUE(testing_http::waitUntil([&] { return !c.asked.isEmpty(); }, 5000));
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(c.asked.size(), 1);
        // Declined: the notification stays.
        EXPECT_EQ(c.deliveredNotifications().size(), 1);
        // The object leaves the bus first, then its thread stops, and then it is deleted. In this
        // order no call can reach it while it is being destroyed.
        server.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        thread.quit();
        thread.wait();
        delete fake;
    }
    // The named connections would otherwise stay in the process after their bus has gone.
    QDBusConnection::disconnectFromBus(QStringLiteral("notify-server"));
    QDBusConnection::disconnectFromBus(QStringLiteral("notify-client"));
}

#include "KTContentUpdates_test.moc"

// Content already installed stays whole when a later run fails part-way or
// is cancelled from the window: nothing of the run is installed or left.
TEST_F(ContentUpdates, PreviousContentStaysWholeWhenARunFailsOrIsCancelled)
{
    QDir().mkpath(contents(QString()));
    auto putOld = [&](const char *name) {
        QFile f(contents(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    };
    // A missing file reads as empty, which differs from "old", so a run that removed a file
    // without replacing it is caught too.
    auto readBack = [&](const char *name) {
        QFile f(contents(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray fresh = "new content";
    putOld("ok.png");
    putOld("b.png");

    // A 404 on the second file.
    writeLocal({{QStringLiteral("release_ts"), day(2026, 12, 1)}});
    // Both files are in the list but ok.png alone is served, so the run fetches one file well
    // before the second one fails.
    serveTemplates({file(QStringLiteral("ok.png"), fresh), file(QStringLiteral("b.png"), fresh)});
    files.insert("/VARNO29/new2027/ok.png", fresh);
    RecordingController c;
    c.execContentDownloadAction(4, day(2027, 1, 10));
    // This run's end: the second file was asked for.
    ASSERT_TRUE(testing_http::waitUntil([&] { return http.targets.contains("/VARNO29/new2027/b.png") && runEnded(); }));
    EXPECT_EQ(window->downloadStatus(), KTDownloadWindowController::Failed);
    // A 404 has the code -1100 of its own, and the status itself is kept under "statusCode" for
    // the alert.
    EXPECT_EQ(window->lastError().code(), -1100);
    EXPECT_EQ(window->lastError().userInfo().value(QStringLiteral("statusCode")).toInt(), 404);
    // The new ok.png had arrived in full, but it was only staged. The file in use changes after
    // the whole run has succeeded.
    EXPECT_EQ(readBack("ok.png"), QByteArrayLiteral("old"));
    EXPECT_EQ(readBack("b.png"), QByteArrayLiteral("old"));
    EXPECT_EQ(local().value(QStringLiteral("release_ts")).toDateTime(), day(2026, 12, 1));

    // Cancelled with the window's button while the second file stalls.
    files.insert("/VARNO29/new2027/b.png", fresh);
    // The first file is already fetched when this request is made, so the cancel comes in the
    // middle of a run with something staged.
    stalled = "/VARNO29/new2027/b.png";
    // The first run asked for the same file. Without clearing, the wait below would end before the
    // new run had started its download.
    http.targets.clear();
    RecordingController again;
    again.execContentDownloadAction(4, day(2027, 1, 10));
    ASSERT_TRUE(testing_http::waitUntil([&] { return http.targets.contains(stalled); }));
    ASSERT_TRUE(window->cancelButton()->isVisible());
    window->cancelButton()->click();
    // Checked without waiting: the click itself changes the status, before the event loop turns
    // again.
    EXPECT_EQ(window->downloadStatus(), KTDownloadWindowController::Cancelled);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // Cancelling is the user's own choice, so it is neither an error nor a completed download and
    // nothing is said.
    EXPECT_TRUE(again.errors.isEmpty());
    EXPECT_TRUE(again.messages.isEmpty());
    EXPECT_EQ(readBack("ok.png"), QByteArrayLiteral("old"));
    EXPECT_EQ(local().value(QStringLiteral("release_ts")).toDateTime(), day(2026, 12, 1));
    EXPECT_TRUE(QDir(contents(QString())).entryList({QStringLiteral(".staging-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    stalled.clear();
}

// The server may send its lists gzip-compressed; an endless or huge body is cut off.
TEST_F(ContentUpdates, ACompressedListIsReadAndABombIsRefused)
{
    const QVariantMap list{{QStringLiteral("name"), QStringLiteral("new2027")}};
    files.insert("/VARNO29/list.plist", *KTArchive::gzipDeflate(plist(list)));
    // 64 MiB of one repeated character compress to a small body. The size of what arrives is
    // therefore no measure, and the limit has to apply while it is unpacked.
    files.insert("/VARNO29/bomb.plist", *KTArchive::gzipDeflate(QByteArray(64 * 1024 * 1024, ' ')));
    QVariant got;
    vp::Error error;
    bool done = false;
    // Clears the flag, starts a request and waits for its callback. The callback writes to local
    // variables by reference, so each request has to finish before the test goes on.
    auto fetch = [&](const char *name) {
        done = false;
        KTDownloadUtil::fetchPropertyList(QUrl(QString::fromLatin1(http.baseURL() + "/VARNO29/" + name)),
                                          [&](const QVariant &l, const vp::Error &e) {
                                              got = l;
                                              error = e;
                                              done = true;
                                          });
        return testing_http::waitUntil([&] { return done; });
    };
    ASSERT_TRUE(fetch("list.plist"));
    EXPECT_TRUE(error.isNull());
    EXPECT_EQ(got.toMap(), list);
    ASSERT_TRUE(fetch("bomb.plist"));
    EXPECT_FALSE(error.isNull());
    ASSERT_TRUE(fetch("missing.plist"));
    // The handler does not know this name and answers 404, which takes the same path to an error
    // as a failed file.
    EXPECT_EQ(error.code(), -1100);
    EXPECT_EQ(error.domain(), QStringLiteral("kCFErrorDomainCFNetwork"));
}

TEST(DownloadUtil, StatusesErrorsAndProgressTexts)
{
    const struct {
        int status;
        bool ok;
        long code;
    } statuses[] = {{0, true, 0}, {200, true, 0}, {399, true, 0}, {400, false, -998}, {404, false, -1100}, {500, false, -998}};
    for (const auto &c : statuses) {
        vp::Error error;
        EXPECT_EQ(KTDownloadUtil::isSuccessfulCommunication(c.status, &error), c.ok) << c.status;
        EXPECT_EQ(error.code(), c.code) << c.status;
        if (!c.ok) {
            EXPECT_EQ(error.userInfo().value(QStringLiteral("statusCode")).toInt(), c.status);
        }
    }
    // An error already there fails the test and stays.
    vp::Error earlier(QStringLiteral("NSURLErrorDomain"), -1001);
    // The error is an input as well as an output: with one already set, even status 200 counts as
    // failure, and the first cause is not overwritten.
    EXPECT_FALSE(KTDownloadUtil::isSuccessfulCommunication(200, &earlier));
    EXPECT_EQ(earlier.code(), -1001);

    auto t = [](const char *key) { return vp::localizedString(QString::fromLatin1(key)); };
    // The reachable flag matters as well as the code. With -1004 and no network the user is told
    // about the connection, the same text that -1009 gives even when the flag is true. Codes
    // without a text of their own get the default text with the number added, as in ":7".
    const struct {
        vp::Error error;
        bool reachable;
        QString message, informative;
    } alerts[] = {
        {vp::Error(QStringLiteral("x"), -1009), true, t("KTIBDownloadErrorMessageTextNotConnectedToInternet"),
         t("KTIBDownloadErrorInformativeTextNotConnectedToInternet")},
        {vp::Error(QStringLiteral("x"), -1003), true, t("KTIBDownloadErrorMessageTextCannotFindHost"), t("KTIBDownloadErrorInformativeTextAbort")},
        {vp::Error(QStringLiteral("x"), -1004), false, t("KTIBDownloadErrorMessageTextNotConnectedToInternet"),
         t("KTIBDownloadErrorInformativeTextNotConnectedToInternet")},
        {vp::Error(QStringLiteral("x"), -1001), true, t("KTIBDownloadErrorMessageTextTimedOut"), t("KTIBDownloadErrorInformativeTextTimedOut")},
        {vp::Error(QStringLiteral("x"), -1100, QString(), {{QStringLiteral("statusCode"), 404}}), true,
         t("KTIBDownloadErrorMessageTextInvalidStatusCode") + QStringLiteral(":404"), t("KTIBDownloadErrorInformativeTextDefault")},
        {vp::Error(QStringLiteral("x"), 7), true, t("KTIBDownloadErrorMessageTextDefault") + QStringLiteral(":7"),
         t("KTIBDownloadErrorInformativeTextDefault")},
    };
    for (const auto &a : alerts) {
        const auto texts = KTDownloadUtil::alertTextsForDownloadRelatedError(a.error, a.reachable);
        EXPECT_EQ(texts.first, a.message) << a.error.code();
        EXPECT_EQ(texts.second, a.informative) << a.error.code();
    }
    // An unpacking's English finding never reaches the alert; a Japanese text of its own does.
    vp::Error unpacked;
    // 64 bytes of "x" are no archive, so this fails and fills the error with a genuine finding of
    // the unpacker for the next check.
    ASSERT_FALSE(KTArchive::unarchiverWithData(QByteArray(64, 'x'), QStringLiteral("pw"), &unpacked));
    EXPECT_EQ(KTDownloadUtil::alertTextsForDownloadRelatedError(unpacked, true).first,
              QStringLiteral("ダウンロードしたデータの形式が正しくありません。"));
    const vp::Error worded(QStringLiteral("x"), 9, QStringLiteral("保存先のディスクに空きがありません。"));
    EXPECT_EQ(KTDownloadUtil::alertTextsForDownloadRelatedError(worded, true).first, worded.localizedDescription());

    // Units step by 1000, not 1024: 1234 bytes are 1.234 KB, shown with one decimal as 1.2KB.
    EXPECT_EQ(KTDownloadUtil::formattedBytes(1234, 1), QStringLiteral("1.2KB"));
    EXPECT_EQ(KTDownloadUtil::formattedBytes(999, 1), QStringLiteral("999.0B"));
    // 20,000,999 / 1,000,000 is 20.000999, and one decimal leaves 20.0.
    EXPECT_EQ(KTDownloadUtil::formattedBytes(20 * 1000 * 1000 + 999, 1), QStringLiteral("20.0MB"));
    // A number too large for the units is given as plain digits, without decimals or a unit.
    EXPECT_EQ(KTDownloadUtil::formattedBytes(1234567890123456LL, 1), QStringLiteral("1234567890123456"));
    const QString h = t("KTIBDownloadHours"), m = t("KTIBDownloadMinutes"), sec = t("KTIBDownloadSeconds");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Two units are shown at most, so the 5
    // seconds are dropped.
    EXPECT_EQ(KTDownloadUtil::formattedTime(3725), QStringLiteral("1") + h + QStringLiteral(" 2") + m);
    EXPECT_EQ(KTDownloadUtil::formattedTime(120), QStringLiteral("2") + m + QStringLiteral(" 0") + sec);
    // No zero minutes follow a full hour, whereas the case above keeps the zero seconds after full
    // minutes.
    EXPECT_EQ(KTDownloadUtil::formattedTime(3600), QStringLiteral("1") + h);
    EXPECT_EQ(KTDownloadUtil::formattedTime(59), QStringLiteral("59") + sec);
    // A total of -1 means that the length is unknown. No rate is worth showing without it, so the
    // estimating text replaces the whole line.
    EXPECT_EQ(KTDownloadUtil::formattedStringWithBytesRead(500, -1, 3), t("KTIBDownloadIsEstimating"));
    // 2000 bytes in 2 seconds are 1000 per second. The 8000 bytes left then take 8 seconds.
    EXPECT_EQ(KTDownloadUtil::formattedStringWithBytesRead(2000, 10000, 2),
              QStringLiteral("2.0KB / 10.0KB (1.0KB / ") + sec + QStringLiteral(") ") + t("KTIBDownloadTimeLeft") + QStringLiteral("8") + sec);

    // Folders are compared by whole components.
    EXPECT_TRUE(KTDownloadUtil::isChildAtPath(QStringLiteral("/a/b/c"), QStringLiteral("/a/b")));
    // A slash at the end of the folder makes no difference.
    EXPECT_TRUE(KTDownloadUtil::isChildAtPath(QStringLiteral("/a/b/c"), QStringLiteral("/a/b/")));
    EXPECT_FALSE(KTDownloadUtil::isChildAtPath(QStringLiteral("/a/bc/d"), QStringLiteral("/a/b")));
    // A folder is not its own child.
    EXPECT_FALSE(KTDownloadUtil::isChildAtPath(QStringLiteral("/a/b"), QStringLiteral("/a/b")));
    // The parent steps are resolved before comparing: /a/b/../../etc is /etc, although its text
    // begins with /a/b.
    EXPECT_FALSE(KTDownloadUtil::isChildAtPath(QStringLiteral("/a/b/../../etc"), QStringLiteral("/a/b")));
    EXPECT_FALSE(KTDownloadUtil::isChildAtPath(QStringLiteral("/x/a/b/c"), QStringLiteral("/a/b")));
}

// The content server over HTTPS, with a certificate made here that the test
// trusts: plain HTTP stays off, and the checked files arrive.
TEST(ContentOverHttps, ARunOverHttpsInstallsTheCheckedFiles)
{
    QTemporaryDir dir;
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                   dir.filePath(QStringLiteral("cert.pem"))});
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(dir.filePath(QStringLiteral("cert.pem")));
    ASSERT_EQ(certs.size(), 1);
    QFile keyFile(dir.filePath(QStringLiteral("key.pem")));
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    QSslConfiguration server = QSslConfiguration::defaultConfiguration();
    server.setLocalCertificate(certs.first());
    server.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    // The default configuration applies to the whole process, so it is kept here and put back at
    // the end. The copy for the test adds the new certificate to the trusted ones and leaves peer
    // checking on.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificates(certs);
    QSslConfiguration::setDefaultConfiguration(trusting);

    qputenv("VARNO_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("VARNO_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    // The defaults are new and nothing here allows plain HTTP, unlike in the fixture above. The
    // run can therefore succeed only over HTTPS.
    vp::UserDefaults::resetStandardUserDefaults();
    testing_http::LoopbackHttpServer https(server);
    ASSERT_TRUE(https.baseURL().startsWith("https://"));
    const QByteArray design = "design over tls";
    https.handler = [&](const QByteArray &target) {
        testing_http::Reply r;
        if (target == "/VARNO29/new/a.vrd29")
            r.body = design;
        else
            r.status = 404;
        return r;
    };
    const QVariantMap tree{{QStringLiteral("name"), QStringLiteral("new")},
                           {QStringLiteral("children"),
                            QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("a.vrd29")},
                                                     {QStringLiteral("sha256"), sha(design)}}}}};
    const QString root = KTContentsPathManager::sandboxContentsDirectory();
    vp::Error error;
    const auto items = KTDownloadItem::downloadItemWithServerPath(QString::fromLatin1(https.baseURL() + "/VARNO29/new"), root,
                                                                  tree, &error);
    ASSERT_TRUE(items);
    KTDownloadWindowController *window = KTDownloadWindowController::sharedProgressPanelController();
    window->setShowsErrors(false);
    // Hands the files to the window directly, without a controller, so no release list is asked
    // for or recorded.
    window->downloadingAllContents(*items, root);
    EXPECT_TRUE(testing_http::waitUntil([&] { return window->downloadStatus() != KTDownloadWindowController::Running; }));
    EXPECT_EQ(window->downloadStatus(), KTDownloadWindowController::Finished)
        << window->lastError().localizedDescription().toStdString();
    // The file lies directly in the contents folder. The top name "new" belongs to the address on
    // the server and not to the local path.
    QFile installed(root + QStringLiteral("a.vrd29"));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), design);
    QSslConfiguration::setDefaultConfiguration(saved);
    vp::UserDefaults::resetStandardUserDefaults();
}

TEST_F(ContentUpdates, TheEndOfServiceListDecidesWhetherTheServiceRuns)
{
    const QString ended = QStringLiteral("コンテンツの配信は終了しました。");
    // An absent text and an empty one both mean that the service runs. A list that cannot be
    // fetched or read counts as not available, but it gives an error text instead of the end text.
    const struct {
        const char *what;
        QByteArray body;
        int status;
        bool available;
        QString alertStartsWith;
    } cases[] = {
        {"no end text", plist(QVariantMap{}), 200, true, {}},
        {"empty end text", plist(QVariantMap{{QStringLiteral("eosl"), QString()}}), 200, true, {}},
        {"end text", plist(QVariantMap{{QStringLiteral("eosl"), ended}}), 200, false, ended + QLatin1Char('|')},
        {"missing list", {}, 404, false, QStringLiteral("サーバーがエラーを返しました:404|")},
        {"no property list", "<html>maintenance</html>", 200, false, QStringLiteral("サーバーに接続できませんでした。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        files.insert("/VARNO29/_eosl.plist", c.body);
        // Replaces the fixture's handler, whose default answer would turn a missing list into a
        // running service. This one can answer with the status of the case.
        http.handler = [this, &c](const QByteArray &target) {
            testing_http::Reply r;
            r.status = target == "/VARNO29/_eosl.plist" ? c.status : 404;
            r.body = files.value(target);
            return r;
        };
        // Starts empty, so that "not answered yet" and "answered with false" stay apart while
        // waiting.
        std::optional<bool> silent;
        QString endText;
        KTDownloadUtil::isAWSServiceAvailableWithoutAlert([&](bool available, const QString &end, const vp::Error &) {
            silent = available;
            endText = end;
        });
        ASSERT_TRUE(testing_http::waitUntil([&] { return silent.has_value(); }));
        EXPECT_EQ(*silent, c.available);
        // The end text is passed on only when the list carries one. After a failed request it is
        // empty, so a caller can tell an ended service from a server in trouble.
        EXPECT_EQ(endText, c.alertStartsWith.startsWith(ended) ? ended : QString());
        EXPECT_TRUE(alerts.isEmpty());

        std::optional<bool> alerting;
        // Asks the same question again through the form that tells the user. It must come to the
        // same answer and add one alert if the service is not available.
        KTDownloadAlerts::isAWSServiceAvailable([&](bool available) { alerting = available; });
        ASSERT_TRUE(testing_http::waitUntil([&] { return alerting.has_value(); }));
        EXPECT_EQ(*alerting, c.available);
        if (c.available) {
            EXPECT_TRUE(alerts.isEmpty());
        } else {
            ASSERT_EQ(alerts.size(), 1);
            EXPECT_TRUE(alerts.first().startsWith(c.alertStartsWith)) << alerts.first().toStdString();
        }
        alerts.clear();
    }
    // Two requests for each of the five cases make ten, so neither form reuses an earlier answer.
    EXPECT_EQ(http.targets.count("/VARNO29/_eosl.plist"), 2 * qsizetype(std::size(cases)));
}

TEST_F(ContentUpdates, AnEndedServiceStopsTheCommandsBeforeTheirLists)
{
    // Both local dates are older than the served ones, so each command would have something to
    // offer. It is the end text that stops them.
    writeLocal({{QStringLiteral("release_dic"), day(2026, 12, 1)}, {QStringLiteral("release_ts"), day(2026, 12, 1)}});
    files.insert("/VARNO29/_server_dic.plist", plist(QVariantMap{{QStringLiteral("release"), release(day(2027, 1, 1))}}));
    serveTemplates({});
    files.insert("/VARNO29/_eosl.plist", plist(QVariantMap{{QStringLiteral("eosl"), QStringLiteral("サービス終了")}}));
    RecordingController c;
    c.updateDictionary();
    ASSERT_TRUE(testing_http::waitUntil([&] { return !alerts.isEmpty(); }));
    c.updateContents();
    // Each command is started after the alert of the one before it, so every alert can be matched
    // to its command.
    ASSERT_TRUE(testing_http::waitUntil([&] { return alerts.size() == 2; }));
    c.didActivateNotification({{QStringLiteral("type"), 4}});
    ASSERT_TRUE(testing_http::waitUntil([&] { return alerts.size() == 3; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList(3, QStringLiteral("サービス終了|")));
    // Neither list was asked for, nothing ran and nothing else was said.
    EXPECT_EQ(http.targets, QList<QByteArray>(3, "/VARNO29/_eosl.plist"));
    EXPECT_TRUE(c.messages.isEmpty());
    EXPECT_TRUE(c.errors.isEmpty());
    EXPECT_FALSE(window->window() && window->window()->isVisible());

    // Running again, the contents command offers the newer contents.
    files.remove("/VARNO29/_eosl.plist");
    // Declining is enough here: the question proves that the command got past the service check,
    // and no download has to be cleaned up.
    c.answer = 1001;
    const int asked = c.asked;
    c.updateContents();
    ASSERT_TRUE(testing_http::waitUntil([&] { return c.asked == asked + 1; }));
    // Contents already current are not offered.
    writeLocal({{QStringLiteral("release_ts"), day(2027, 1, 10)}});
    // The local date now equals the served 10 January 2027, so the command reports current
    // contents and the number of questions stays the same.
    c.updateContents();
    ASSERT_TRUE(testing_http::waitUntil([&] { return !c.messages.isEmpty(); }));
    EXPECT_EQ(c.messages, QStringList{QStringLiteral("LatestContentsMessage")});
    EXPECT_EQ(c.asked, asked + 1);
}

TEST_F(ContentUpdates, TheDownloadWindowShowsTheRateAndTimeLeftOfTheFileByTheClock)
{
    // The program's clock stands still until the test moves it, so the rates and times below are
    // exact however slow the machine is.
    vp::Clock::Override clock(day(2027, 1, 10));
    writeLocal({{QStringLiteral("release_ts"), day(2026, 12, 1)}});
    const QByteArray big(4000, 'x');
    serveTemplates({file(QStringLiteral("big.png"), big)});
    files.insert("/VARNO29/new2027/big.png", big);
    // The server announces 4000 bytes, sends 1000 and waits, which freezes the window at a quarter
    // of the file.
    held.insert("/VARNO29/new2027/big.png", 1000);
    RecordingController c;
    c.execContentDownloadAction(4, {});
    QLabel *text = nullptr;
    // The label is fetched anew at each try, since it may not exist before the window is first
    // built. The pointer is used again after the wait.
    ASSERT_TRUE(testing_http::waitUntil([&] {
        text = window->progressTextField();
        return text && text->text().startsWith(QStringLiteral("1.0KB / 4.0KB"));
    })) << (text ? text->text().toStdString() : std::string());
    EXPECT_TRUE(window->window()->isVisible());
    // Less than a second counts as one.
    EXPECT_EQ(text->text(), QStringLiteral("1.0KB / 4.0KB (1.0KB / 秒) 残り約3秒"));
    // Four seconds on and nothing more arrived: the rate falls, the time left grows.
    vp::Clock::advance(4000);
    // Called by hand because the real timer follows real time and not the clock that was just
    // moved.
    window->timerFired();
    // At first the elapsed time counts as 1 second: 1000 bytes per second, and 3000 bytes left
    // take 3 seconds. After 4 seconds the rate is 1000 / 4 = 250, and 3000 / 250 gives 12.
    EXPECT_EQ(text->text(), QStringLiteral("1.0KB / 4.0KB (250.0B / 秒) 残り約12秒"));
    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(window->downloadStatus(), KTDownloadWindowController::Cancelled);
    EXPECT_FALSE(window->window()->isVisible());
    // The 1000 bytes that did arrive must not remain under the final name.
    EXPECT_FALSE(QFile::exists(contents(QStringLiteral("big.png"))));
}

TEST(DownloadUtil, URLsFromPlainTextsArePrecomposedAndEncoded)
{
    // A space, "#" and "%" inside a path are encoded, but a "?" still begins the query. Without
    // this the text after "#" would be cut off as a fragment, and "%c?" would be read as a damaged
    // escape.
    const struct {
        QString text;
        QByteArray encoded;
    } cases[] = {
        {QStringLiteral("https://h.example/VARNO29/年賀 状.vrd29"),
         "https://h.example/VARNO29/%E5%B9%B4%E8%B3%80%20%E7%8A%B6.vrd29"},
        // が written as か and its combining mark is sent precomposed.
        {QStringLiteral("https://h.example/") + QChar(0x304B) + QChar(0x3099), "https://h.example/%E3%81%8C"},
        {QStringLiteral("https://h.example/a#b%c?d=1"), "https://h.example/a%23b%25c?d=1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KTDownloadUtil::urlFromUnescapedString(c.text).toEncoded(), c.encoded) << c.text.toStdString();
    // The progress text of a start date counts by the program's clock.
    vp::Clock::Override clock(day(2027, 1, 10));
    // Taken from the program's clock after the override, so the start is exactly 10 seconds ago:
    // 5000 / 10 = 500 bytes per second, and the 5000 left take 10 seconds.
    const QDateTime start = vp::Clock::now().addSecs(-10);
    EXPECT_EQ(KTDownloadUtil::formattedStringWithBytesRead(5000, 10000, start),
              QStringLiteral("5.0KB / 10.0KB (500.0B / 秒) 残り約10秒"));
}

namespace {

// Has the form in which the fixture records alerts, the message, a bar and the informative text,
// so a comparison with it covers both texts.
const QString NoServerAlert = QStringLiteral("コンテンツサーバーが設定されていません。|"
                                             "この版にはコンテンツの配信元が設定されていないため、コンテンツを更新できません。");

} // namespace

TEST_F(ContentUpdates, TheFileMenusContentsCommandSaysWhenNoServerIsSetAndElseRunsTheDownload)
{
    AppMenuBar menus;
    QAction *command = menus.fileItem(QStringLiteral("コンテンツの更新…"));
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->isEnabled());

    // The shipped placeholder server is never looked up; the command says why.
    KTCommonConfig::sharedKTCommonConfig()->setContentsServerPath(QStringLiteral("https://contents.tessaro.invalid/VARNO29"));
    // The alert is checked right after this call, without turning the event loop, so the command
    // has to decide from the setting alone and before any request.
    command->trigger();
    EXPECT_EQ(alerts, QStringList{NoServerAlert});
    EXPECT_TRUE(http.targets.isEmpty());

    // Against a content server: asked, downloaded in the window, recorded.
    alerts.clear();
    KTCommonConfig::sharedKTCommonConfig()->setContentsServerPath(QString::fromLatin1(http.baseURL() + "/VARNO29"));
    writeLocal({{QStringLiteral("release_ts"), day(2026, 12, 1)}});
    const QByteArray design = "design bytes";
    serveTemplates({folder(QStringLiteral("Designs"), {file(QStringLiteral("年賀状.vrd29"), design)})});
    files.insert("/VARNO29/new2027/Designs/" + QUrl::toPercentEncoding(QStringLiteral("年賀状.vrd29")), design);
    command->trigger();
    // Two alerts are expected, the offer and the completion. The runner answers the offer with its
    // default button, which starts the download.
    ASSERT_TRUE(testing_http::waitUntil([&] { return alerts.size() == 2; })) << alerts.join(u'\n').toStdString();
    EXPECT_TRUE(alerts.at(0).startsWith(QStringLiteral("新しいコンテンツがあります|")));
    EXPECT_TRUE(alerts.at(1).startsWith(QStringLiteral("ダウンロードが完了しました。|")));
    EXPECT_EQ(window->downloadStatus(), KTDownloadWindowController::Finished);
    QFile d(contents(QStringLiteral("Designs/年賀状.vrd29")));
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    EXPECT_EQ(d.readAll(), design);
    EXPECT_EQ(local().value(QStringLiteral("release_ts")).toDateTime(), day(2027, 1, 10));
}

// The dictionary command: the shipped placeholder servers are never asked,
// the user is told that none is set; a server that does not answer is
// explained in Japanese at once.
TEST_F(ContentUpdates, TheFileMenusDictionaryCommandSaysWhenNoServerIsSetOrItCannotBeReached)
{
    AppMenuBar menus;
    QAction *command = menus.fileItem(QStringLiteral("住所辞書の更新…"));
    ASSERT_TRUE(command);
    ASSERT_TRUE(command->isEnabled());
    writeLocal({{QStringLiteral("release_dic"), day(2026, 12, 1)}});
    vp::UserDefaults &d = vp::UserDefaults::standard();
    const QString dictionaryKey = QString::fromLatin1(KTCMDictionaryDownloader::BaseURLKey);
    // The dictionary setting takes its address with a closing slash, the contents path takes
    // either form here.
    const QString live = QString::fromLatin1(http.baseURL() + "/VARNO29/");
    const QString placeholder = QStringLiteral("https://contents.tessaro.invalid/VARNO29");
    struct Case {
        const char *what;
        QString contents, dictionaries;
    };
    // Each case puts the placeholder in one of the two settings and a working server in the other,
    // so one missing server is enough to stop the command.
    for (const Case &c : {Case{"the content server", placeholder, live},
                          Case{"the dictionary server", live, placeholder + QLatin1Char('/')}}) {
        alerts.clear();
        KTCommonConfig::sharedKTCommonConfig()->setContentsServerPath(c.contents);
        d.setObject(c.dictionaries, dictionaryKey);
        command->trigger();
        EXPECT_EQ(alerts, QStringList{NoServerAlert}) << c.what;
    }
    EXPECT_TRUE(http.targets.isEmpty());

    // A server that was there and is gone: the port refuses at once.
    QByteArray gone;
    {
        // Lives just long enough to be given a free port. When the block ends the port is closed,
        // and a connection to it is refused instead of running into a timeout.
        testing_http::LoopbackHttpServer stopped;
        gone = stopped.baseURL() + "/VARNO29";
    }
    alerts.clear();
    KTCommonConfig::sharedKTCommonConfig()->setContentsServerPath(QString::fromLatin1(gone));
    // Both settings name the stopped server, so neither of them is taken for a placeholder and the
    // command does try to connect.
    d.setObject(QString::fromLatin1(gone + '/'), dictionaryKey);
    command->trigger();
    ASSERT_TRUE(testing_http::waitUntil([&] { return !alerts.isEmpty(); }, 5000));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first(), QStringLiteral("サーバーが見つかりませんでした。|ダウンロードを中止しました。"));
}

// The bar of the file being fetched: by the bytes read of its announced
// length, moving without a value while the server sends none.
TEST_F(ContentUpdates, TheDownloadBarIsIndeterminateWhileTheFilesLengthIsUnknown)
{
    // The expected bar: 1000 of 4000 bytes give 25 of 100. Without a length the maximum is 0,
    // equal to the minimum, which is how a QProgressBar shows that it is busy without a value.
    struct Case {
        bool announced;
        int maximum, value;
        QString text;
    };
    const QByteArray big(4000, 'x');
    for (const Case &c : {Case{true, 100, 25, QStringLiteral("1.0KB / 4.0KB")},
                          Case{false, 0, 0, QStringLiteral("残り時間を計算しています…")}}) {
        vp::Clock::Override clock(day(2027, 1, 10));
        writeLocal({{QStringLiteral("release_ts"), day(2026, 12, 1)}});
        serveTemplates({file(QStringLiteral("big.png"), big)});
        files.insert("/VARNO29/new2027/big.png", big);
        held.insert("/VARNO29/new2027/big.png", 1000);
        // The set belongs to the fixture, so a target left from another case would hide the
        // announced length.
        unannounced.clear();
        if (!c.announced)
            unannounced.insert("/VARNO29/new2027/big.png");
        RecordingController r;
        r.execContentDownloadAction(4, {});
        QProgressBar *bar = nullptr;
        // All conditions have to hold at the same moment, because the bar and the text may change
        // one after the other. The request is part of it, so that a window not yet fetching the
        // file does not pass.
        const auto settled = [&] {
            bar = window->progressIndicator();
            return bar && window->window()->isVisible() && bar->maximum() == c.maximum && bar->value() == c.value
                && window->progressTextField()->text().startsWith(c.text)
                && http.targets.contains(QByteArray("/VARNO29/new2027/big.png"));
        };
        EXPECT_TRUE(testing_http::waitUntil(settled, 5000))
            << c.announced << " " << (bar ? bar->maximum() : -1) << " " << (bar ? bar->value() : -1) << " "
            << window->progressTextField()->text().toStdString();
        // The time going on changes the text, not what the bar knows.
        vp::Clock::advance(2000);
        window->timerFired();
        EXPECT_EQ(bar->maximum(), c.maximum);
        // Two seconds later the rate in the text differs, but no byte has arrived, so the bar
        // keeps its value.
        EXPECT_EQ(bar->value(), c.value);
        QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        EXPECT_EQ(window->downloadStatus(), KTDownloadWindowController::Cancelled);
        // Otherwise the next case would find the request of this one and could settle on the old
        // state of the window.
        http.targets.clear();
    }
}

// The File menu's update check: the kit's tool asks the update server of the
// kit configuration; the shipped placeholder is never asked and the user is
// told that none is set, a server that is gone is explained at once.
TEST_F(ContentUpdates, TheFileMenusUpdateCheckSaysWhenNoServerIsSetOrItCannotBeReached)
{
    QTemporaryDir kit;
    ASSERT_TRUE(kit.isValid());
    // Builds a kit folder from a link to the tool and the lists written below, so the test decides
    // what configuration the tool finds there.
    ASSERT_TRUE(QFile::link(QStringLiteral(VP_KVMT_AGENT), kit.filePath(QStringLiteral("KVMTAgent"))));
    // Gives false if the file cannot be opened or nothing is written. An existing file is
    // replaced, which lets the cases below change the server.
    const auto writePlist = [&](const QString &name, const QVariantMap &values) {
        QFile f(kit.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(vp::PropertyList::write(values).value()) > 0;
    };
    ASSERT_TRUE(writePlist(QStringLiteral("ProductInfo.plist"),
                           {{QStringLiteral("Suite"), QStringLiteral("VARNO")},
                            {QStringLiteral("ProductCode"), QStringLiteral("VP-29")},
                            {QStringLiteral("DisplayVersion"), QStringLiteral("29.0.0")}}));
    // Reads as empty when the variable was not set, which the destructor below uses to choose
    // between removing it and restoring it.
    const QByteArray kitBefore = qgetenv("VARNO_KIT_DIR");
    qputenv("VARNO_KIT_DIR", kit.path().toUtf8());
    struct Restore {
        QByteArray value;
        // Runs on every way out of the test, a failed assertion included, so later tests do not
        // look for the deleted kit folder.
        ~Restore()
        {
            if (value.isEmpty())
                qunsetenv("VARNO_KIT_DIR");
            else
                qputenv("VARNO_KIT_DIR", value);
        }
    } restore{kitBefore};

    AppMenuBar menus;
    QAction *command = menus.fileItem(QStringLiteral("アップデートの確認…"));
    ASSERT_TRUE(command);
    // If the command is disabled, its tool tip is printed to give the reason.
    ASSERT_TRUE(command->isEnabled()) << command->toolTip().toStdString();

    QByteArray gone;
    {
        testing_http::LoopbackHttpServer stopped;
        // Again the port of a server that has stopped, this time under https. The text must stay
        // alive as long as the cases, because they keep a pointer into it.
        gone = "https://127.0.0.1:" + QByteArray::number(stopped.port()) + "/varnopellik/check";
    }
    const struct {
        const char *server;
        QString alert;
    } cases[] = {
        {"https://update.tessaro.invalid/varnopellik/check",
         QStringLiteral("アップデートサーバーが設定されていません。|"
                        "この版にはアップデートの配信元が設定されていないため、アップデートを確認できません。")},
        {gone.constData(), QStringLiteral("アップデートサーバーに接続できませんでした。|"
                                          "インターネットへの接続を確認して、しばらくしてからもう一度お試しください。")},
    };
    for (const auto &c : cases) {
        // The configuration is rewritten between two uses of the same menu command, so it has to
        // be read at each check and not once when the menu is built.
        ASSERT_TRUE(writePlist(QStringLiteral("KVMTDAT.plist"), {{QStringLiteral("AppID"), QStringLiteral("VARNO29")},
                                                                 {QStringLiteral("UpdateServerUrl"), QString::fromLatin1(c.server)}}));
        alerts.clear();
        command->trigger();
        ASSERT_TRUE(testing_http::waitUntil([&] { return !alerts.isEmpty(); }, 8000)) << c.server;
        EXPECT_EQ(alerts, QStringList{c.alert}) << c.server;
    }
    // A kit without its configuration: the check could not run, and says so.
    QFile::remove(kit.filePath(QStringLiteral("KVMTDAT.plist")));
    alerts.clear();
    command->trigger();
    ASSERT_TRUE(testing_http::waitUntil([&] { return !alerts.isEmpty(); }, 8000));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("アップデートを確認できませんでした。|しばらくしてからもう一度お試しください。")});
}

// The bar and the text under it tell the same progress of the file being
// fetched, whether it is the first of the run or one after a finished file.
TEST_F(ContentUpdates, TheDownloadBarAndItsTextAgreeAsTheRunProceeds)
{
    vp::Clock::Override clock(day(2027, 1, 10));
    const QByteArray first(79000, 'a'), second(40000, 'b');
    files.insert("/VARNO29/new2027/first.png", first);
    files.insert("/VARNO29/new2027/second.png", second);
    // The first case stops in the first file: 65536 / 79000 is 82.96 per cent, rounded down to 82.
    // The second stops after a finished file: 10000 / 40000 is 25. Counted over the whole run it
    // would be 89000 of 119000, about 74, so the bar has to start again with each file.
    const struct {
        const char *stoppedFile;
        qsizetype stopsAfter;
        QString text;
        int percent;
    } cases[] = {
        {"/VARNO29/new2027/first.png", 65536, QStringLiteral("65.5KB / 79.0KB"), 82},
        {"/VARNO29/new2027/second.png", 10000, QStringLiteral("10.0KB / 40.0KB"), 25},
    };
    for (const auto &c : cases) {
        writeLocal({{QStringLiteral("release_ts"), day(2026, 12, 1)}});
        serveTemplates({file(QStringLiteral("first.png"), first), file(QStringLiteral("second.png"), second)});
        // Lets the first file arrive in full in the second case, which needs it finished.
        held.clear();
        held.insert(c.stoppedFile, c.stopsAfter);
        RecordingController controller;
        controller.execContentDownloadAction(4, {});
        QLabel *text = nullptr;
        ASSERT_TRUE(testing_http::waitUntil([&] {
            text = window->progressTextField();
            return text && text->text().startsWith(c.text);
        })) << (text ? text->text().toStdString() : std::string());
        QProgressBar *bar = window->progressIndicator();
        EXPECT_EQ(bar->minimum(), 0) << c.stoppedFile;
        EXPECT_EQ(bar->maximum(), 100) << c.stoppedFile;
        EXPECT_EQ(bar->value(), c.percent) << c.stoppedFile;
        // The bar writes its own percentage, and this has to agree with the value it was given.
        EXPECT_EQ(bar->text(), QString::number(c.percent) + QLatin1Char('%')) << c.stoppedFile;
        // A tick of the text leaves the two in step.
        vp::Clock::advance(1000);
        window->timerFired();
        EXPECT_TRUE(text->text().startsWith(c.text)) << text->text().toStdString();
        // The tick recalculates the rate and the time left. It must not move the bar, as no byte
        // has arrived since.
        EXPECT_EQ(bar->value(), c.percent);
        // Ends the held run, which would never finish by itself, before the next case starts one
        // in the same window.
        QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        EXPECT_EQ(window->downloadStatus(), KTDownloadWindowController::Cancelled);
    }
}
