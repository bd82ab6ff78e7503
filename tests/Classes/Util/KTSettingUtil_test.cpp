// Versions, the offline flag, the edit marker, senders, quick-look types,
// relative paths inside the application folder and security-scoped URLs.
#include "Classes/Util/KTSettingUtil.h"
#include "Classes/Util/KTWindowControllerUtil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <QElapsedTimer>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct Record {
    qint64 sender = 0; // 0 is the blank sender
    void setSenderNumber(qint64 n) { sender = n; }
};

struct Selection {
    std::vector<std::shared_ptr<Record>> selected;
    bool hasSelectedItem() const { return !selected.empty(); }
    bool isSelectedItemsContainsBlankSender() const
    {
        return std::any_of(selected.begin(), selected.end(), [](const auto &r) { return r->sender == 0; });
    }
    bool isSelectedItemsSenderAllBlank() const
    {
        return std::all_of(selected.begin(), selected.end(), [](const auto &r) { return r->sender == 0; });
    }
    const std::vector<std::shared_ptr<Record>> &selectedItems() const { return selected; }
};

std::shared_ptr<Record> record(qint64 sender)
{
    auto r = std::make_shared<Record>();
    r->sender = sender;
    return r;
}

} // namespace

TEST(KTSettingUtil, Versions)
{
    struct Case {
        const char *version;
        int major;
    } cases[] = {{"29.1.0", 29}, {"9.1", 9}, {"100.0", 10}, {"7", 7}, {"", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(KTSettingUtil::majorVersionOf(QString::fromLatin1(c.version)), c.major) << c.version;
    EXPECT_FALSE(KTSettingUtil::versionString().isEmpty());
    EXPECT_EQ(KTSettingUtil::majorVersion(), KTSettingUtil::majorVersionOf(KTSettingUtil::versionString()));
    EXPECT_GE(KTSettingUtil::osMajorVersion(), 0);
    EXPECT_EQ(KTSettingUtil::strippedVarnoVersion(QStringLiteral("29.1.0")), QStringLiteral("2910"));
    EXPECT_TRUE(KTSettingUtil::strippedVarnoVersion(QString()).isNull());
    EXPECT_EQ(KTSettingUtil::varnoVersionOfMetadata({{QStringLiteral("SavedVarnoVersion"), QStringLiteral("28.0.1")}}),
              QStringLiteral("28.0.1"));
    EXPECT_TRUE(KTSettingUtil::varnoVersionOfMetadata({}).isNull());
    // A file that is no store has no version.
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("junk.vrb29")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a store");
    junk.close();
    EXPECT_TRUE(KTSettingUtil::varnoVersionOfFileURL(QUrl::fromLocalFile(junk.fileName())).isNull());
    EXPECT_TRUE(KTSettingUtil::strippedVarnoVersionOfFileURL(QUrl::fromLocalFile(dir.filePath(QStringLiteral("none")))).isNull());
}

TEST(KTSettingUtil, OfflineFlagOnlyGoesOn)
{
    EXPECT_FALSE(KTSettingUtil::isOfflineMode());
    KTSettingUtil::makeOfflineMode();
    EXPECT_TRUE(KTSettingUtil::isOfflineMode());
}

TEST(KTSettingUtil, EditTestMarkerBesideTheApplicationFolder)
{
    QTemporaryDir dir;
    const QString app = dir.filePath(QStringLiteral("VarnoPellik"));
    ASSERT_TRUE(QDir().mkpath(app));
    KTSettingUtil::setApplicationBundlePath(app);
    EXPECT_FALSE(KTSettingUtil::isEditTestMode());
    QFile marker(dir.filePath(QStringLiteral("__edit_mode__")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_TRUE(KTSettingUtil::isEditTestMode());
    KTSettingUtil::setApplicationBundlePath(QString());
}

TEST(KTSettingUtil, SenderAssignment)
{
    Selection none;
    EXPECT_TRUE(KTSettingUtil::isSetSender(none, 3));

    Selection own{{record(1), record(2)}};
    EXPECT_FALSE(KTSettingUtil::isSetSender(own, 5));
    EXPECT_EQ(own.selected[0]->sender, 5);
    EXPECT_EQ(own.selected[1]->sender, 5);

    Selection mixed{{record(0), record(2)}};
    EXPECT_TRUE(KTSettingUtil::isSetSender(mixed, 5));
    EXPECT_EQ(mixed.selected[0]->sender, 5);
    EXPECT_EQ(mixed.selected[1]->sender, 5);

    Selection blank{{record(0), record(0)}};
    EXPECT_TRUE(KTSettingUtil::isSetSender(blank, 5));
    EXPECT_EQ(blank.selected[0]->sender, 0);
}

TEST(KTDETSUtil, QuickLookTypes)
{
    const QStringList types = KTDETSUtil::fileTypesQuickLookAvailable();
    ASSERT_EQ(types.size(), 13);
    EXPECT_EQ(types.first(), QStringLiteral("vrd29"));
    EXPECT_EQ(types.last(), QStringLiteral("vrd17"));
    EXPECT_TRUE(KTDETSUtil::isQuickLookAvailableAtPath(QStringLiteral("/a/Card.VRD29")));
    EXPECT_FALSE(KTDETSUtil::isQuickLookAvailableAtPath(QStringLiteral("/a/Card.vrd16")));
    EXPECT_FALSE(KTDETSUtil::isQuickLookAvailableAtPath(QStringLiteral("/a/vrd29")));
}

TEST(KTRelativePathManager, ChangesIntoTheApplicationFolderAndBack)
{
    QTemporaryDir dir;
    const QString app = QDir(dir.path()).canonicalPath() + QStringLiteral("/VarnoPellik");
    ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/resources")));
    KTSettingUtil::setApplicationBundlePath(app);
    const QString before = QDir::currentPath();
    {
        KTRelativePathManager m;
        EXPECT_EQ(m.convertAndChangeCurrentDirectory(app + QStringLiteral("/resources/seimei.dic")),
                  QStringLiteral("resources/seimei.dic"));
        EXPECT_EQ(QDir::currentPath(), app);
        EXPECT_TRUE(m.convertAndChangeCurrentDirectory(dir.path() + QStringLiteral("/other/x.dic")).isNull());
        EXPECT_TRUE(m.convertAndChangeCurrentDirectory(app + QStringLiteral("2/x.dic")).isNull());
        EXPECT_TRUE(m.convertAndChangeCurrentDirectory(app).isNull());
    }
    EXPECT_EQ(QDir::currentPath(), before);
    KTSettingUtil::setApplicationBundlePath(QString());
}

TEST(KTWindowControllerUtil, FrontWindowValues)
{
    if (!qApp) {
        static int argc = 1;
        static char arg0[] = "test";
        static char *argv[] = {arg0, nullptr};
        new QApplication(argc, argv);
    }
    EXPECT_EQ(KTWindowControllerUtil::activeFrontWindow(), QStringLiteral("003"));
    auto *stray = new QWidget;
    stray->setAttribute(Qt::WA_DeleteOnClose);
    stray->show();
    auto *kept = new QWidget;
    kept->setProperty("ktWindowController", true);
    kept->show();
    QPointer<QWidget> strayWatch(stray);
    KTWindowControllerUtil::closeFaultWindowByVirsionBrowser(&QWidget::staticMetaObject);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(strayWatch.isNull());
    EXPECT_TRUE(kept->isVisible());
    delete kept;
}

TEST(KTDocumentUtil, CloseRequestIsAnsweredNo)
{
    int document = 7;
    int context = 9;
    bool called = false;
    std::function<void(int *, bool, void *)> cb = [&](int *doc, bool shouldClose, void *ctx) {
        called = true;
        EXPECT_EQ(doc, &document);
        EXPECT_FALSE(shouldClose);
        EXPECT_EQ(ctx, &context);
    };
    KTDocumentUtil::invokeShouldCloseSelectorWithCancel(&document, cb, &context);
    EXPECT_TRUE(called);
}

TEST(KTIsSecureURL, QueryPrefixWithExactCase)
{
    EXPECT_TRUE(KTIsSecureURL(QUrl(QStringLiteral("file:///a/b.vrb29?applesecurityscope=abc"))));
    EXPECT_FALSE(KTIsSecureURL(QUrl(QStringLiteral("file:///a/b.vrb29"))));
    EXPECT_FALSE(KTIsSecureURL(QUrl(QStringLiteral("file:///a/b.vrb29?AppleSecurityScope=abc"))));
}

namespace {

// A one-shot HTTP server on 127.0.0.1 answering every request with one reply.
class OneReplyServer {
public:
    explicit OneReplyServer(QByteArray reply) : m_reply(std::move(reply))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket *s = m_server.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                m_request += s->readAll();
                if (m_request.contains("\r\n\r\n")) {
                    s->write(m_reply);
                    s->disconnectFromHost();
                }
            });
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/contents").arg(m_server.serverPort()); }
    QByteArray request() const { return m_request; }

private:
    QTcpServer m_server;
    QByteArray m_reply;
    QByteArray m_request;
};

QByteArray httpReply(int status, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

// Runs the check and waits for the handler (or a time-out); answers whether it was called.
bool check(OneReplyServer &server, QVariant *result)
{
    std::atomic<bool> called{false};
    QVariant value;
    QMutex lock;
    KTDETSUtil::asyncCheckServerContents(server.base(), [&](const QVariant &v) {
        QMutexLocker l(&lock);
        value = v;
        called = true;
    });
    QElapsedTimer t;
    t.start();
    while (!called && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QMutexLocker l(&lock);
    *result = value;
    return called;
}

} // namespace

TEST(KTDETSUtil, AsyncCheckOfTheTemplateServerList)
{
    if (!qApp) {
        static int argc = 1;
        static char arg0[] = "test";
        static char *argv[] = {arg0, nullptr};
        new QApplication(argc, argv);
    }
    OneReplyServer ok(httpReply(200, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>dirs</key>"
                                     "<array><string>nenga</string></array></dict></plist>"));
    QVariant result;
    ASSERT_TRUE(check(ok, &result));
    EXPECT_TRUE(ok.request().startsWith("GET /contents/_server_ts.plist "));
    EXPECT_EQ(result.toMap().value(QStringLiteral("dirs")).toStringList(), QStringList{QStringLiteral("nenga")});

    OneReplyServer notPlist(httpReply(200, "not a property list"));
    ASSERT_TRUE(check(notPlist, &result));
    EXPECT_FALSE(result.isValid());

    OneReplyServer missing(httpReply(404, "gone"));
    EXPECT_FALSE(check(missing, &result));
}
