/*
 * Drives the local update window and checks the result that leaving it by a button or by closing
 * writes to the output file. A test first writes a fresh kit directory whose property lists hold
 * the server address and the product's data, then opens a window by name through the controller
 * and reads the result back. The page itself comes from a loopback https server. The last test
 * also starts the real program, to check its exit code when it has no window to show.
 */
#include "Common/KVMTHandOffFiles.h"
#include "KVMTView/LocalWindowController.h"
#include "Platform/Foundation/PropertyList.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "Common/KitTestEnvironment.h"
#include "KTCommon/TestEnvironment.h"

namespace {

using kit_test::kitDir;
using kit_test::writeFile;

// Removes the whole directory first, so that no file of an earlier test is read along with the new
// ones. Both value() calls need a list that can be written.
void writeKit(const QString &server)
{
    QDir(kitDir()).removeRecursively();
    QDir().mkpath(kitDir());
    writeFile(kitDir() + QStringLiteral("/KVMTDAT.plist"),
              vp::PropertyList::write(QVariantMap{{QStringLiteral("UpdateServerUrl"), server}}).value());
    writeFile(kitDir() + QStringLiteral("/ProductInfo.plist"),
              vp::PropertyList::write(QVariantMap{{QStringLiteral("Suite"), QStringLiteral("S1")},
                                                  {QStringLiteral("ProductCode"), QStringLiteral("AB-12")},
                                                  {QStringLiteral("DisplayVersion"), QStringLiteral("1.0.2")}})
                  .value());
}

// Looks the button up by object name at any depth; a name that is not there gives nullptr, which
// the callers pass straight to the click.
QPushButton *button(QWidget *window, const char *name)
{
    return window->findChild<QPushButton *>(QLatin1String(name));
}

TEST(LocalUpdateWindow, ShowsTheServersPageForTheProductAndUpdateWritesTen)
{
    testing_https::LoopbackHttpsServer server;
    ASSERT_TRUE(server.isListening());
    server.handler = [](const QByteArray &) {
        testing_https::Reply r;
        r.body = "<html><body><h1>Version 2.0</h1><script>alert(1)</script></body></html>";
        r.contentType = "text/html";
        return r;
    };
    // The address is known only once the server listens, so the kit is written after it has
    // started.
    writeKit(server.baseURL() + QStringLiteral("/info"));
    // The return value is dropped: the call is here so that a result left from before is not taken
    // for this window's.
    KVMTViewOutputFile::loadOutputFile();
    LocalWindowController controller;
    ASSERT_TRUE(controller.showLocalWindow({QStringLiteral("LocalUpdateWindow"), QStringLiteral("x"), QStringLiteral("y")}));
    ASSERT_TRUE(controller.webView());
    // The page loads while events run, so the text has to be waited for.
    EXPECT_TRUE(testing_https::waitUntil([&] { return controller.webView()->toPlainText().contains(QStringLiteral("Version 2.0")); }));
    // Escaped once: the URL layer writes the unreserved "-" and "." plainly, which means the same.
    EXPECT_EQ(server.targets().value(0), QByteArray("/info?ProductCode=AB-12&Suite=S1&DisplayVersion=1.0.2&ScanMode=0"));
    QTest::mouseClick(button(controller.localWindow(), "updateButton"), Qt::LeftButton);
    EXPECT_EQ(KVMTViewOutputFile::loadOutputFile(), QStringLiteral("10"));
    EXPECT_FALSE(controller.localWindow()->isVisible());
}

TEST(LocalUpdateWindow, CancelAndClosingWriteTwoAndUnknownWindowsShowNothing)
{
    // No server is started for this address. The simple window has no web view, so nothing waits
    // for a page.
    writeKit(QStringLiteral("https://127.0.0.1:9/info"));
    {
        LocalWindowController controller;
        ASSERT_TRUE(controller.showLocalWindow({QStringLiteral("SimpleLocalUpdateWindow")}));
        EXPECT_EQ(controller.webView(), nullptr);
        QTest::mouseClick(button(controller.localWindow(), "cancelButton"), Qt::LeftButton);
        EXPECT_EQ(KVMTViewOutputFile::loadOutputFile(), QStringLiteral("2"));
    }
    {
        LocalWindowController controller;
        ASSERT_TRUE(controller.showLocalWindow({QStringLiteral("SimpleLocalUpdateWindow")}));
        controller.localWindow()->close();
        EXPECT_EQ(KVMTViewOutputFile::loadOutputFile(), QStringLiteral("2"));
    }
    LocalWindowController unknown;
    EXPECT_FALSE(unknown.showLocalWindow({QStringLiteral("NoSuchWindow")}));
    // Links are judged by their scheme here: file is refused, https is accepted.
    EXPECT_FALSE(LocalWindowController::isOpenableLink(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_TRUE(LocalWindowController::isOpenableLink(QUrl(QStringLiteral("https://example.jp/x"))));

    // The program itself ends at once, without a result, when it has nothing to show.
    for (const QStringList &arguments : {QStringList(), QStringList{QStringLiteral("NoSuchWindow")}}) {
        QProcess program;
        program.start(QStringLiteral(VP_KVMTVIEW), arguments);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), 1);
        // The last window's result was "2"; the empty string shows that neither that one nor a new
        // one is left.
        EXPECT_EQ(KVMTViewOutputFile::loadOutputFile(), QStringLiteral(""));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Both calls come before QApplication, which reads the environment as it is built; a started
    // QProcess inherits it too.
    testing_env::applyDefaults();
    kit_test::applyEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
