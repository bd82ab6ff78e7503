// The content tree the build writes (make_content_tree), served as it is by
// a loopback HTTPS server the test starts, to the program installed into a
// prefix of the test's own (its resources are the installed ones): the
// template selector lists the served catalogue and opens a template it
// downloads, the clip-art browser lists the served clip art, a newer
// dictionary is offered and installed by the dictionary command, and with
// the server stopped each of them, the contents update and the update check
// say so in Japanese.
#include "Classes/Common/KTContentUpdateController.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/ContactManager/Document/KTCMDictionaryDownloader.h"
#include "Classes/Common/KTDownloadWindowController.h"
#include "Classes/Util/KTContentsPathManager.h"
#include "Classes/Util/KTPanel.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTImageBrowser/KTCategoryTreeDataSource.h"
#include "KTImageBrowser/KTNewIBWindowController.h"
#include "KTTemplateSelector/KTTemplateSelectorWindowController.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"

#include <QAbstractItemView>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "KTBackgroundDownloader/LoopbackHttpsServer.h"
#include "KTCommon/TestEnvironment.h"
#include "InstalledKitFixture.h"
#include "Classes/Common/AppMenuBar.h"

#include <functional>
#include <memory>

namespace {

const QString kTree = QStringLiteral(VP_CONTENT_TREE);
// The installed resources and the content server, set up by main.
QString g_resources;
QString g_prefix;
testing_https::LoopbackHttpsServer *g_server = nullptr;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isJapanese(const QString &text)
{
    static const QRegularExpression kana(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"));
    return text.contains(kana);
}

QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC); }

// The content tree as static files: a path below the tree answers with the
// file, anything else (or a path that would leave the tree) with 404.
testing_https::Reply serveTree(const QByteArray &target)
{
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(target.split('?').first()));
    testing_https::Reply reply;
    if (path.contains(QLatin1String("..")) || !QFileInfo(kTree + path).isFile()) {
        reply.status = 404;
        return reply;
    }
    reply.body = readAll(kTree + path);
    reply.contentType = path.endsWith(QLatin1String(".csv")) ? "text/csv"
                        : path.endsWith(QLatin1String(".png")) ? "image/png"
                                                               : "application/octet-stream";
    return reply;
}

// Runs step on every turn of the event loop until it answers true.
void untilDone(std::function<bool()> step, int turns = 6000)
{
    QTimer::singleShot(5, [step, turns] {
        if (!step() && turns > 0)
            untilDone(step, turns - 1);
    });
}

struct Chosen : KTTemplateSelectorWindowDelegate {
    QStringList designs;
    void readDesignDocument(const QString &path, bool) override { designs.append(path); }
    void openWhitePaper(bool) override {}
};

struct NoClipArtDelegate : KTNewIBWindowControllerDelegate {
    void doubleClickImage(const QString &) override {}
};

// The dictionary command with the desktop's parts recorded instead of shown.
class RecordingController : public KTContentUpdateController {
public:
    QStringList bodies, messages, errors;
    int asked = 0;

protected:
    uint deliverNotification(const QString &, const QString &body, const QString &, const QVariantMap &) override
    {
        bodies << body;
        return uint(bodies.size());
    }
    void removeNotification(uint) override {}
    bool isModalWindowUp() const override { return false; }
    long askDownload() override
    {
        ++asked;
        return 1000;
    }
    void showMessage(const QString &m, const QString &) override { messages << m; }
    void showError(const vp::Error &e) override { errors << e.localizedDescription(); }
};

class ServedContent : public ::testing::Test {
protected:
    QStringList alerts; // "text|informative text" of every alert shown
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(kTree + QStringLiteral("/VARNO29/_server_ts.plist")));
        ASSERT_TRUE(server.isListening());
        // As the program does at launch: the content server's release folder
        // from the installed information property list.
        KTCommonConfig *config = KTCommonConfig::sharedKTCommonConfig();
        config->setCommonDirectoryPath(QStringLiteral("TESSARO/VARNO29"));
        config->setVersion(QStringLiteral("VARNO29"));
        config->setContentsServerPath(
            vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("KTAWSURL")).toString() +
            QStringLiteral("VARNO29"));
        KTTemplateSelectorWindowController::setThumbnailRetryDelay(0);
        KTNewIBWindowController::setThumbnailRetryDelay(0);
        KTDownloadWindowController::sharedProgressPanelController()->setShowsErrors(false);
        // Alerts (the end-of-service check's among them) are recorded and
        // answered with their default button, so that none waits on a person.
        KTPanel::setModalRunner([this](QMessageBox &box) -> QAbstractButton * {
            alerts << box.text() + QLatin1Char('|') + box.informativeText();
            return box.defaultButton();
        });
    }
    void TearDown() override
    {
        KTPanel::setModalRunner({});
        KTTemplateSelectorWindowController::releaseShared();
        KTNewIBWindowController::releaseShared();
    }

    // Opens the selector on a category, lets look run once the catalogue is
    // in and closes it; the items shown and the status line's text.
    struct Shown {
        QStringList names;
        QString status;
    };
    Shown openSelector(const QString &category, const std::function<bool(KTTemplateSelectorWindowController *)> &look = {})
    {
        auto *selector = KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController();
        selector->setDelegate(&chosen);
        selector->setCategoryType(category);
        Shown shown;
        untilDone([&] {
            if (selector->csvDownloadState() != 2)
                return false;
            auto *view = selector->findChild<QAbstractItemView *>(QStringLiteral("collectionView"));
            for (int r = 0; r < view->model()->rowCount(); ++r)
                if (!view->model()->index(r, 0).data(KTThumbnailIsHeaderRole).toBool())
                    shown.names << view->model()->index(r, 0).data().toString();
            auto *label = selector->findChild<QLabel *>(QStringLiteral("statusLabel"));
            shown.status = label && label->isVisible() ? label->text() : QString();
            if (!look || !look(selector))
                selector->findChild<QPushButton *>(QStringLiteral("closeButtonAction:"))->click();
            return true;
        });
        lastResult = selector->runModal();
        return shown;
    }

    // Shows the clip-art browser until its catalogue is in.
    KTNewIBWindowController *showClipArt()
    {
        KTNewIBWindowController::releaseShared();
        auto *browser = KTNewIBWindowController::sharedKTNewIBWindowController();
        browser->setDelegate(&noClipArt, &guard);
        browser->toggleImageBrowser();
        EXPECT_TRUE(testing_https::waitUntil([browser] { return browser->isCatalogueLoaded(); }));
        return browser;
    }

    // The launch's release checks for an installation whose local release
    // list holds these dates: the texts of the notifications offered.
    static QStringList offered(RecordingController &c, const QDateTime &dictionaries, const QDateTime &contents)
    {
        EXPECT_TRUE(KTContentUpdateController::writeLocalContentDic(
            {{QStringLiteral("release_dic"), dictionaries}, {QStringLiteral("release_ts"), contents}}));
        c.checkContentsUpdate();
        EXPECT_TRUE(testing_https::waitUntil([&] { return !c.bodies.isEmpty(); }));
        return c.bodies;
    }

    // Waits for the end of the download run the controller started: it asked
    // once, and the run ends with the completion message once the release
    // is recorded.
    static void expectFinishedRun(const RecordingController &c)
    {
        KTDownloadWindowController *window = KTDownloadWindowController::sharedProgressPanelController();
        ASSERT_TRUE(testing_https::waitUntil([&] {
            return window->downloadStatus() == KTDownloadWindowController::Failed || !c.messages.isEmpty() ||
                   !c.errors.isEmpty();
        }, 120000));
        EXPECT_EQ(c.asked, 1);
        EXPECT_EQ(c.errors, QStringList());
        EXPECT_EQ(c.messages, QStringList{QStringLiteral("Update Contents Download Message Completed")});
        EXPECT_EQ(window->downloadStatus(), KTDownloadWindowController::Finished)
            << window->lastError().localizedDescription().toStdString();
    }

    static QStringList treeTitles(KTNewIBWindowController *browser)
    {
        QStringList titles;
        QAbstractItemModel *tree = browser->categoryOutlineView()->model();
        for (int i = 0; i < tree->rowCount(); ++i)
            titles << tree->index(i, 0).data().toString();
        return titles;
    }

    testing_https::LoopbackHttpsServer &server = *g_server;
    Chosen chosen;
    NoClipArtDelegate noClipArt;
    QObject guard;
    int lastResult = -1;
};

// Selects the item of that name and presses 選択.
bool choose(KTTemplateSelectorWindowController *selector, const QString &name)
{
    auto *view = selector->findChild<QAbstractItemView *>(QStringLiteral("collectionView"));
    for (int r = 0; r < view->model()->rowCount(); ++r)
        if (view->model()->index(r, 0).data().toString() == name) {
            view->setCurrentIndex(view->model()->index(r, 0));
            QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("selectButtonAction:")), Qt::LeftButton);
            return true;
        }
    return false;
}

// The order matters: a catalogue once fetched is kept for later runs, so the
// stopped server comes last.
TEST_F(ServedContent, TheSelectorListsTheServedCatalogueAndOpensADownloadedTemplate)
{
    const struct {
        const char *category;
        QStringList names;
    } cases[] = {
        {"年賀状裏面", {QStringLiteral("年賀状 うま"), QStringLiteral("年賀状 富士山"), QStringLiteral("年賀状 うめ"),
                       QStringLiteral("年賀状 だるま")}},
        {"ラベル", {QStringLiteral("A4 10面"), QStringLiteral("A4 12面"), QStringLiteral("A4 18面"), QStringLiteral("A4 21面"),
                    QStringLiteral("A4 24面"), QStringLiteral("A4 44面")}},
        {"封筒:はがき", {QStringLiteral("宛名面（縦）"), QStringLiteral("宛名面（横）"), QStringLiteral("長形3号（縦）"),
                        QStringLiteral("長形4号（縦）"), QStringLiteral("角形2号（縦）"), QStringLiteral("洋形2号（横）")}},
    };
    for (const auto &c : cases) {
        const Shown shown = openSelector(QString::fromUtf8(c.category));
        QStringList names = shown.names;
        QStringList expected = c.names;
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected) << c.category;
        EXPECT_EQ(shown.status, QString()) << c.category;
    }
    EXPECT_EQ(server.requestCount("/VARNO29/contents/template.csv"), 1);

    // A greeting front is only on the server: chosen, it is downloaded and
    // handed over as the tree holds it.
    openSelector(QStringLiteral("挨拶状"),
                 [](KTTemplateSelectorWindowController *s) { return choose(s, QStringLiteral("暑中見舞い ひまわり")); });
    EXPECT_EQ(lastResult, KTTemplateSelectorWindowController::ResultDesign);
    ASSERT_EQ(chosen.designs.size(), 1);
    EXPECT_EQ(server.requestCount("/VARNO29/contents/greeting/card0007.vrd29"), 1);
    const QByteArray served = readAll(kTree + QStringLiteral("/VARNO29/contents/greeting/card0007.vrd29"));
    ASSERT_FALSE(served.isEmpty());
    EXPECT_EQ(readAll(chosen.designs.first()), served);
    // It reads as a postcard with its picture and its greeting.
    KTDEDocument design;
    vp::Error error;
    ASSERT_TRUE(design.store().readFromURL(chosen.designs.first(), QStringLiteral("KTDEDocument"), &error))
        << error.localizedDescription().toStdString();
    EXPECT_EQ(design.layoutSize(), QSizeF(100, 148));
    QStringList kinds;
    for (const KTDEObjectRef &item : design.graphics())
        kinds << item->className();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("KTDEImage"), QStringLiteral("KTDETextArea")}));
}

TEST_F(ServedContent, TheClipArtBrowserListsTheServedClipArt)
{
    KTNewIBWindowController *browser = showClipArt();
    EXPECT_TRUE(browser->isCatalogueFromServer());
    EXPECT_EQ(browser->catalogue().allList().size(), 96);
    EXPECT_EQ(treeTitles(browser), (QStringList{QStringLiteral("お気に入り"), QStringLiteral("干支"), QStringLiteral("花"),
                                                QStringLiteral("季節・行事")}));
    EXPECT_TRUE(browser->statusLabel()->isHidden());
    // The first item's thumbnail comes from the tree.
    EXPECT_TRUE(testing_https::waitUntil([&] {
        browser->collectionView()->viewport()->repaint();
        return server.requestCount("/VARNO29/contents/clipart/thumb/clip0001.png") == 1;
    }));
}

// The contents tree of the served list: every file arrives with the digest
// the list gives and lies in the user's contents folder as the tree holds it.
TEST_F(ServedContent, ANewerContentsTreeIsOfferedAndEveryListedFileInstalled)
{
    // An installation whose contents are older than the served release.
    RecordingController c;
    EXPECT_EQ(offered(c, day(2026, 12, 1), day(2026, 1, 1)),
              QStringList{QStringLiteral("新しいテンプレートとイラストがあります。")});

    c.execContentDownloadAction(KTContentUpdateController::NewTemplates, day(2026, 12, 1));
    KTDownloadWindowController *window = KTDownloadWindowController::sharedProgressPanelController();
    expectFinishedRun(c);
    const QString served = kTree + QStringLiteral("/VARNO29/contents");
    const QString local = KTContentsPathManager::sandboxContentsDirectory();
    int files = 0;
    QDirIterator it(served, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".csv")))
            continue;
        ++files;
        const QString relative = QDir(served).relativeFilePath(path);
        EXPECT_EQ(readAll(local + relative), readAll(path)) << relative.toStdString();
    }
    // The twelve shipped address sides and four blank designs, ten greeting
    // fronts and 96 clip-art pictures, each with its thumbnail.
    EXPECT_EQ(files, 24 + 8 + 20 + 192);
    EXPECT_EQ(KTContentUpdateController::getLocalContentDic()->value(QStringLiteral("release_ts")).toDateTime(),
              day(2026, 12, 1));
    window->window()->hide();
}

TEST_F(ServedContent, ANewerDictionaryIsOfferedAndInstalled)
{
    // An installation whose dictionaries are older than the served release.
    RecordingController c;
    EXPECT_EQ(offered(c, day(2026, 1, 1), day(2026, 12, 1)), QStringList{QStringLiteral("新しい住所辞書があります。")});

    c.updateDictionary();
    KTDownloadWindowController *window = KTDownloadWindowController::sharedProgressPanelController();
    expectFinishedRun(c);
    const struct {
        const char *key;
        const char *file;
    } installed[] = {{"zipdic", "postal-address.dic"}, {"modic", "postal-office.dic"}, {"city", "postal-designated-cities.plist"}};
    const QString shipped = g_resources;
    for (const auto &i : installed) {
        const QString path = KTCMDictionaryDownloader::localFilePathWithKey(QLatin1String(i.key));
        const QByteArray bytes = readAll(path);
        EXPECT_FALSE(bytes.isEmpty()) << i.key;
        EXPECT_EQ(bytes, readAll(shipped + QLatin1Char('/') + QLatin1String(i.file))) << i.key;
    }
    EXPECT_EQ(KTContentUpdateController::getLocalContentDic()->value(QStringLiteral("release_dic")).toDateTime(),
              day(2026, 12, 1));
    window->window()->hide();
}

TEST_F(ServedContent, WithTheServerStoppedEachSaysSoInJapanese)
{
    server.close();
    const Shown shown = openSelector(QStringLiteral("ラベル"));
    EXPECT_EQ(shown.status, vp::localizedString(QStringLiteral("KTTemplateSelectorServerUnreachable")));
    EXPECT_TRUE(isJapanese(shown.status)) << shown.status.toStdString();

    KTNewIBWindowController *browser = showClipArt();
    EXPECT_FALSE(browser->isCatalogueFromServer());
    EXPECT_FALSE(browser->statusLabel()->isHidden());
    // The clip art saved by an earlier run is shown, or, with none, the
    // browser says that it has no list.
    const QString said = browser->statusLabel()->text();
    EXPECT_TRUE(said == vp::localizedString(QStringLiteral("KTImageBrowserServerUnreachable")) ||
                said == vp::localizedString(QStringLiteral("KTImageBrowserNoCatalogue")))
        << said.toStdString();
    EXPECT_TRUE(isJapanese(said)) << said.toStdString();

    // The File menu's commands that ask a server: each explains in Japanese
    // within a few seconds that it cannot reach it. The update check runs the
    // installed kit's tool, configured for the stopped server.
    QFile kit(g_prefix + QStringLiteral("/share/VarnoPellik/KVMTDAT.plist"));
    ASSERT_TRUE(kit.open(QIODevice::WriteOnly));
    kit.write(vp::PropertyList::write(QVariantMap{{QStringLiteral("AppID"), QStringLiteral("VARNO29")},
                                                  {QStringLiteral("UpdateServerUrl"), server.baseURL() + QStringLiteral("/update")}})
                  .value());
    kit.close();
    qputenv("VARNO_KIT_DIR", (g_prefix + QStringLiteral("/libexec/VarnoPellik")).toLocal8Bit());
    AppMenuBar menus;
    for (const char *title : {"住所辞書の更新…", "コンテンツの更新…", "アップデートの確認…"}) {
        QAction *command = menus.fileItem(QString::fromUtf8(title));
        ASSERT_TRUE(command) << title;
        ASSERT_TRUE(command->isEnabled()) << title;
        alerts.clear();
        command->trigger();
        EXPECT_TRUE(testing_https::waitUntil([&] { return !alerts.isEmpty(); }, 8000)) << title;
        for (const QString &said : alerts)
            EXPECT_TRUE(isJapanese(said)) << title << ": " << said.toStdString();
        if (QWidget *window = KTDownloadWindowController::sharedProgressPanelController()->window())
            window->hide();
    }
    qunsetenv("VARNO_KIT_DIR");
    kit.remove();
}

} // namespace

// The build is installed into a prefix of this test's own before the
// application starts, and the program's resources are the installed ones.
int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    const QString prefix = home.filePath(QStringLiteral("prefix"));
    if (!installed_kit::installBuild(prefix))
        return 1;
    for (const char *folder : {"config", "data", "state", "documents", "tmp"})
        QDir().mkpath(home.filePath(QLatin1String(folder)));
    qputenv("VARNO_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("VARNO_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("VARNO_STATE_HOME", home.filePath(QStringLiteral("state")).toLocal8Bit());
    qputenv("VARNO_DOCUMENTS", home.filePath(QStringLiteral("documents")).toLocal8Bit());
    qputenv("TMPDIR", home.filePath(QStringLiteral("tmp")).toLocal8Bit());
    g_prefix = prefix;
    g_resources = prefix + QStringLiteral("/share/VarnoPellik/resources");
    qputenv("VARNO_RESOURCES", g_resources.toLocal8Bit());
    vp::Application app(argc, argv);
    testing_https::LoopbackHttpsServer server;
    server.handler = serveTree;
    g_server = &server;
    // The installation is pointed at the served tree by the three keys of
    // its information property list, as a deployment sets them.
    const QString infoPath = g_resources + QStringLiteral("/Info.plist");
    const auto read = vp::PropertyList::readFile(infoPath);
    QVariantMap info = read ? read->toMap() : QVariantMap();
    if (info.isEmpty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(infoPath));
        return 1;
    }
    const QString root = server.baseURL() + QLatin1Char('/');
    info.insert(QStringLiteral("KTAWSURL"), root);
    info.insert(QStringLiteral("KTDictionaryServerBaseURL"), root + QStringLiteral("VARNO29/"));
    info.insert(QStringLiteral("KTContentServerURL"), root + QStringLiteral("VARNO29/contents"));
    if (!vp::PropertyList::writeFile(infoPath, info)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(infoPath));
        return 1;
    }
    vp::Bundle::resetMainBundle();
    return RUN_ALL_TESTS();
}
