// The first-run wizard: the address page's controls, the backup settings it
// writes, the new address book saved at once, completing and closing.
#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/Common/KTQuickStartWindowController.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Document.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class FakeBook : public vp::Document {
public:
    bool writeToFile(const QString &path, const QString &, SaveOperation, vp::Error *) override
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    }
};

class Delegate : public KTAppDelegate {
public:
    int startPanels = 0;

protected:
    void showStartPanel(int) override { ++startPanels; }
    void checkNewVersionRelease() override {}
};

class Wizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VARNO_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        vp::UserDefaults::resetStandardUserDefaults();
        vp::DocumentController::resetShared();
        controller = new KTDocumentController;
        vp::DocumentController::registerDocumentClass(QStringLiteral("KTCMMainWindow"), [] { return new FakeBook; });
        controller->setupCtrl(&delegate);
        wizard = KTQuickStartWindowController::shared();
        wizard->setupBeforeOpeningWindow();
        wizard->setSavePathChooser([this](const QString &) { return savePath; });
    }
    void TearDown() override
    {
        KTQuickStartWindowController::releaseShared();
        vp::DocumentController::resetShared();
        vp::UserDefaults::resetStandardUserDefaults();
    }
    QVariantMap etc() { return vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTEtcSettings")); }
    QTemporaryDir dir;
    Delegate delegate;
    KTDocumentController *controller = nullptr;
    KTQuickStartWindowController *wizard = nullptr;
    QString savePath;
};

} // namespace

TEST_F(Wizard, TheAddressPageEnablesNextOnlyWithAWayAndAFolder)
{
    wizard->showAddressView();
    EXPECT_EQ(wizard->currentPage(), QStringLiteral("address"));
    EXPECT_FALSE(wizard->isNextEnabled()); // no way chosen
    wizard->setAction(3);
    wizard->setBackup(true);
    wizard->setBackupLocation(1);
    EXPECT_FALSE(wizard->isNextEnabled()); // a folder of one's own, none chosen
    wizard->setBackupLocation(0);
    EXPECT_TRUE(wizard->isNextEnabled());
    wizard->setBackupLocation(1);
    wizard->setDirectoryPath(dir.filePath(QStringLiteral("gone")));
    EXPECT_EQ(wizard->directoryPath(), vp::Paths::documentsDirectory()); // a vanished folder: the documents folder
    EXPECT_TRUE(wizard->isNextEnabled());
    wizard->setAction(0);
    EXPECT_FALSE(wizard->isNextEnabled());
}

TEST_F(Wizard, ANewAddressBookIsSavedAndTheBackupSettingsWritten)
{
    delegate.setIsInQuickStart(true);
    wizard->showAddressView();
    wizard->setAction(3);
    wizard->setBackup(true);
    wizard->setBackupLocation(1);
    wizard->setDirectoryPath(dir.path());
    wizard->setBackupLimit(true);

    // A cancelled save panel closes the new book and stays on the page.
    savePath.clear();
    wizard->clickGoNextButton();
    EXPECT_EQ(wizard->currentPage(), QStringLiteral("address"));
    EXPECT_EQ(wizard->lastDocument(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(controller->documents().isEmpty());
    EXPECT_FALSE(etc().contains(QStringLiteral("backupPath")));

    savePath = dir.filePath(QStringLiteral("自分の住所録.vrb29"));
    wizard->clickGoNextButton();
    EXPECT_EQ(wizard->currentPage(), QStringLiteral("complete"));
    EXPECT_TRUE(QFile::exists(savePath));
    ASSERT_EQ(controller->documents().size(), 1);
    EXPECT_EQ(controller->documents().first()->filePath(), savePath);
    const QVariantMap settings = etc();
    EXPECT_TRUE(settings.value(QStringLiteral("backup")).toBool());
    EXPECT_EQ(settings.value(QStringLiteral("backupLocation")).toInt(), 1);
    EXPECT_EQ(settings.value(QStringLiteral("backupPath")).toString(), dir.path());
    EXPECT_TRUE(settings.value(QStringLiteral("backupLimit")).toBool());
}

TEST_F(Wizard, BackupOffWritesOnlyTheSwitch)
{
    wizard->showAddressView();
    wizard->setAction(3);
    wizard->setBackup(false);
    savePath = dir.filePath(QStringLiteral("b.vrb29"));
    wizard->clickGoNextButton();
    const QVariantMap settings = etc();
    EXPECT_EQ(settings.value(QStringLiteral("backup")), QVariant(false));
    EXPECT_FALSE(settings.contains(QStringLiteral("backupLocation")));
    EXPECT_FALSE(settings.contains(QStringLiteral("backupPath")));
}

TEST_F(Wizard, CompletingMarksItAndClosingWithoutABookShowsTheStartPanel)
{
    vp::Application *app = vp::Application::instance();
    // Closed with its close button: not completed, the start panel follows.
    delegate.setIsInQuickStart(true);
    QTimer::singleShot(0, [this] { wizard->window()->close(); });
    app->runModalForWindow(wizard->window());
    QCoreApplication::processEvents();
    EXPECT_FALSE(delegate.isInQuickStart());
    EXPECT_FALSE(vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTQuickStartSettings")).value(QStringLiteral("IsCompleted")).toBool());
    EXPECT_EQ(delegate.startPanels, 1);

    // Completed from the last page.
    delegate.setIsInQuickStart(true);
    QTimer::singleShot(0, [this] {
        wizard->showCompleteView();
        wizard->clickCompleteButton();
    });
    app->runModalForWindow(wizard->window());
    EXPECT_TRUE(vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTQuickStartSettings")).value(QStringLiteral("IsCompleted")).toBool());
}
