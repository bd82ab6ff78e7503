// The first-run wizard: the address page's controls, the backup settings it
// writes, the new address book saved at once, completing and closing, and
// the files asked for while it runs, which open when it ends.
#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/Common/KTQuickStartUtil.h"
#include "Classes/Common/KTQuickStartWindowController.h"
#include "Classes/Common/KTUserDefaultsUtil.h"
#include "Classes/SettingWindow/KTCMSettingSenderTab.h"
#include "Classes/SettingWindow/KTCMSettingWindowController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Document.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

// A book without contents, enough for the wizard to create, save and open. Reading succeeds if the
// file exists, whatever is in it, so a test must create a file before asking for it to be opened.
class FakeBook : public vp::Document {
public:
    bool readFromFile(const QString &path, const QString &, vp::Error *) override { return QFile::exists(path); }
    bool writeToFile(const QString &path, const QString &, SaveOperation, vp::Error *) override
    {
        // Opening for writing creates the file or empties it, and the destructor closes it; the
        // file's existence is then the proof that a save took place.
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    }
};

// Counts the start panels in place of showing them and leaves out the release check, so the tests
// can tell whether the end of the wizard led to a start panel or to a file.
class Delegate : public KTAppDelegate {
public:
    int startPanels = 0;

protected:
    void showStartPanel(int) override { ++startPanels; }
    void checkNewVersionRelease() override {}
};

// Gives each test fresh defaults, a fresh document controller and the shared wizard, with fake
// books behind it. The tests drive the wizard by its methods or its real widgets, then read back
// the page, the documents and the stored defaults.
class Wizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable is set ahead of the reset, so that defaults created from here on can find
        // this test's own folder.
        qputenv("VARNO_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        vp::UserDefaults::resetStandardUserDefaults();
        vp::DocumentController::resetShared();
        controller = new KTDocumentController;
        // Books made under this class name are FakeBook objects; the registration stands before
        // the setup and before the wizard is fetched.
        vp::DocumentController::registerDocumentClass(QStringLiteral("KTCMMainWindow"), [] { return new FakeBook; });
        controller->setupCtrl(&delegate);
        wizard = KTQuickStartWindowController::shared();
        wizard->setupBeforeOpeningWindow();
        // Answers in place of the save panel. It captures the fixture, not the path, so a test can
        // change savePath between two clicks; an empty path counts as cancelled.
        wizard->setSavePathChooser([this](const QString &) { return savePath; });
    }
    void TearDown() override
    {
        // The wizard goes first, while the controller and the delegate it worked with still exist;
        // the delegate and the folder are members and outlast this function.
        KTQuickStartWindowController::releaseShared();
        vp::DocumentController::resetShared();
        vp::UserDefaults::resetStandardUserDefaults();
    }
    // Reads the stored dictionary anew at each call, so a copy taken before a click does not show
    // what the click wrote.
    QVariantMap etc() { return vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTEtcSettings")); }
    QTemporaryDir dir;
    Delegate delegate;
    KTDocumentController *controller = nullptr;
    KTQuickStartWindowController *wizard = nullptr;
    QString savePath;
};

} // namespace

// Next needs two things at once: a way of making the book, and a backup folder if the backup goes
// to a folder of one's own. The steps change one of them at a time.
TEST_F(Wizard, TheAddressPageEnablesNextOnlyWithAWayAndAFolder)
{
    wizard->showAddressView();
    EXPECT_EQ(wizard->currentPage(), QStringLiteral("address"));
    EXPECT_FALSE(wizard->isNextEnabled()); // no way chosen
    wizard->setAction(3);
    wizard->setBackup(true);
    wizard->setBackupLocation(1);
    EXPECT_FALSE(wizard->isNextEnabled()); // a folder of one's own, none chosen
    // Location 0 needs no chosen folder, so the same action and backup switch are now enough.
    wizard->setBackupLocation(0);
    EXPECT_TRUE(wizard->isNextEnabled());
    wizard->setBackupLocation(1);
    // The folder is never created. Setting it falls back to a folder that can be used, which also
    // satisfies the condition that failed for location 1 above.
    wizard->setDirectoryPath(dir.filePath(QStringLiteral("gone")));
    EXPECT_EQ(wizard->directoryPath(), vp::Paths::documentsDirectory()); // a vanished folder: the documents folder
    EXPECT_TRUE(wizard->isNextEnabled());
    // The backup side is still complete here, so it is the missing action alone that disables the
    // button.
    wizard->setAction(0);
    EXPECT_FALSE(wizard->isNextEnabled());
}

// Clicks Next twice with the same choices, first with a cancelled save and then with a path, to
// show that the page and the settings move on only with a saved book.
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
    // Qt keeps deferred deletions for the event loop, and none is running here; they are sent by
    // hand so that a book closed that way is gone before the documents are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(controller->documents().isEmpty());
    // The backup path is still unwritten after the cancel, though the page already holds it.
    EXPECT_FALSE(etc().contains(QStringLiteral("backupPath")));

    savePath = dir.filePath(QStringLiteral("自分の住所録.vrb29"));
    // The chooser now returns the new path, so the same button saves through
    // FakeBook::writeToFile, which makes the file checked below.
    wizard->clickGoNextButton();
    EXPECT_EQ(wizard->currentPage(), QStringLiteral("complete"));
    EXPECT_TRUE(QFile::exists(savePath));
    // Has to hold before first() is called, which must not be used on an empty list.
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
    // Compared with QVariant(false) and not by toBool(): a missing key would give an invalid
    // variant, which toBool() also turns into false. The switch must really be stored.
    EXPECT_EQ(settings.value(QStringLiteral("backup")), QVariant(false));
    EXPECT_FALSE(settings.contains(QStringLiteral("backupLocation")));
    EXPECT_FALSE(settings.contains(QStringLiteral("backupPath")));
}

// Runs the wizard's window modally twice, ended once by closing the window and once by the last
// page's button, and compares the completion mark each leaves in the defaults.
TEST_F(Wizard, CompletingMarksItAndClosingWithoutABookShowsTheStartPanel)
{
    vp::Application *app = vp::Application::instance();
    // Closed with its close button: not completed, the start panel follows.
    delegate.setIsInQuickStart(true);
    bool ended = false;
    // The call is not relied on to block: its handler sets the flag, and the test then turns the
    // event loop until the flag is set.
    app->beginModalForWindow(wizard->window(), [&ended](int) { ended = true; });
    // A zero timer fires from the event loop, so the window closes when the modal session is
    // already under way.
    QTimer::singleShot(0, [this] { wizard->window()->close(); });
    QTRY_VERIFY_WITH_TIMEOUT(ended, 20000);
    // Gives work queued by the ending its turn before the flag and the panel count are read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(delegate.isInQuickStart());
    // A key never written reads as false too, so this holds whether the mark is absent or stored
    // as false.
    EXPECT_FALSE(vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTQuickStartSettings")).value(QStringLiteral("IsCompleted")).toBool());
    EXPECT_EQ(delegate.startPanels, 1);

    // Completed from the last page.
    delegate.setIsInQuickStart(true);
    // Armed before the modal session begins, but it cannot fire until the loop turns in the wait
    // below, when the session exists.
    QTimer::singleShot(0, [this] {
        wizard->showCompleteView();
        wizard->clickCompleteButton();
    });
    ended = false;
    app->beginModalForWindow(wizard->window(), [&ended](int) { ended = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ended, 20000);
    EXPECT_TRUE(vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTQuickStartSettings")).value(QStringLiteral("IsCompleted")).toBool());
}

// A file asked for while the wizard runs (a book named on the command line
// of a first run, or handed over by a second start) is held, and opens in
// place of the start panel once the wizard has ended, completed or closed.
TEST_F(Wizard, AFileAskedForWhileItRunsOpensWhenItEnds)
{
    vp::Application *app = vp::Application::instance();
    // Presses a real button, found by its object name. ASSERT_TRUE returns from the lambda only,
    // so a missing button is reported by name and the test itself goes on.
    auto click = [this](const char *name) {
        auto *button = wizard->window()->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    };
    // The two ways out: skipping from the start page to the completion page and pressing its
    // button, or closing the window. The first holds click by reference, so it has to be used
    // within this test.
    const struct {
        const char *ending;
        std::function<void()> end;
    } endings[] = {
        {"設定をとばす, 完了", [&] { click("startSkip"); click("completeButton"); }},
        {"close button", [this] { wizard->window()->close(); }},
    };
    int n = 0;
    for (const auto &e : endings) {
        SCOPED_TRACE(e.ending);
        // Each round has its own file, numbered 1 and 2, so a book from the first round cannot be
        // taken for that of the second.
        const QString path = dir.filePath(QStringLiteral("住所録%1.vrb29").arg(++n));
        // The temporary QFile closes at the end of the statement and leaves an empty file, which
        // is all that FakeBook::readFromFile asks for.
        ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
        delegate.setIsInQuickStart(true);
        bool ended = false;
        app->beginModalForWindow(wizard->window(), [&ended](int) { ended = true; });
        // The first round ends on the completion page; each round is put on the start page again,
        // where startSkip belongs.
        wizard->showStartView();
        delegate.openFiles({path});
        QCoreApplication::processEvents();
        // Checked after the pending events have run, which shows that the file is held back and
        // not merely waiting for its turn.
        EXPECT_EQ(controller->documentForPath(path), nullptr);
        e.end();
        QTRY_VERIFY_WITH_TIMEOUT(ended, 20000);
        // The opening may come some turns after the modal end, so it has a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(controller->documentForPath(path), 5000);
        EXPECT_FALSE(delegate.isInQuickStart());
        // Stays 0 through both rounds, as the opened file takes the place of the start panel.
        EXPECT_EQ(delegate.startPanels, 0);
        // Closed so that the next round, and the last check for an empty document list, do not
        // meet this book.
        controller->documentForPath(path)->close();
    }
    // Held once: a later end of the wizard opens nothing again and shows the start panel.
    delegate.setIsInQuickStart(true);
    bool ended = false;
    app->beginModalForWindow(wizard->window(), [&ended](int) { ended = true; });
    QTimer::singleShot(0, [this] { wizard->window()->close(); });
    QTRY_VERIFY_WITH_TIMEOUT(ended, 20000);
    // Waits for the count to go from 0 to 1: with no file held, the same close now ends in the
    // start panel.
    QTRY_COMPARE_WITH_TIMEOUT(delegate.startPanels, 1, 5000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(controller->documents().isEmpty());
}

// Follows the sender step from the opening of the sheet to the stored senders: fields of two
// senders are edited, one is made the default, and the guide's button ends the sheet and moves the
// wizard on.
TEST_F(Wizard, TheSenderStepRecordsTheSenderInASheetWithItsGuide)
{
    // Writes the ten default senders first; the edits are later looked for among their other keys.
    KTUserDefaultsUtil::createDefaultUserDefaults();
    KTCMSettingWindowController *settings = nullptr;
    wizard->window()->show();
    wizard->showSenderView();
    settings = wizard->settingWindowController();
    ASSERT_NE(settings, nullptr);
    vp::Application *app = vp::Application::instance();
    EXPECT_EQ(app->attachedSheet(wizard->window()), settings->window());
    // isVisibleTo asks whether the guide would show with its window, so the answer does not depend
    // on the window itself being on screen.
    EXPECT_TRUE(settings->guideView()->isVisibleTo(settings->window()));
    // Asked again while it runs: still the one sheet.
    wizard->showSenderView();
    EXPECT_EQ(wizard->settingWindowController(), settings);

    int announced = 0;
    // Counts the announcements from any sender. The counter is declared first and so outlives the
    // observer that writes to it.
    vp::ScopedObserver observer(QStringLiteral("KTCMSettingDidChange"), nullptr,
                                [&](const vp::Notification &) { ++announced; });
    settings->field(QStringLiteral("LastName"))->setText(QStringLiteral("山田"));
    settings->field(QStringLiteral("PostCode"))->setText(QStringLiteral("100-0001"));
    // What was typed so far belongs to sender 0. The switch must keep it, as the guide's button is
    // pressed with sender 2 selected and both are expected in the defaults.
    settings->selectSender(2);
    settings->field(QStringLiteral("FirstName"))->setText(QStringLiteral("花子"));
    // Makes the selected sender the default; KTDefaultSender is therefore expected to be 2, the
    // index and not a count from one.
    settings->senderTab()->defaultButton()->click();
    settings->guideToNextButton()->click();
    // Two passes, so that events posted during the first are handled as well before the results
    // are read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    // Three edited fields and a new default give one announcement, not one for each change.
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(app->attachedSheet(wizard->window()), nullptr);
    // The wizard has let go of the sheet's controller, so the settings pointer must not be used
    // from here on.
    EXPECT_EQ(wizard->settingWindowController(), nullptr);
    EXPECT_EQ(wizard->currentPage(), QStringLiteral("address"));
    vp::UserDefaults &d = vp::UserDefaults::standard();
    const QVariantList senders = d.arrayForKey(QStringLiteral("KTSenders"));
    // Stops the test if the list is short, since the entries 0 and 2 are taken by index next.
    ASSERT_EQ(senders.size(), 10);
    const QVariantMap first = senders[0].toMap(), third = senders[2].toMap();
    EXPECT_EQ(first.value(QStringLiteral("LastName")).toString(), QStringLiteral("山田"));
    EXPECT_EQ(first.value(QStringLiteral("PostCode")).toString(), QStringLiteral("100-0001"));
    EXPECT_EQ(third.value(QStringLiteral("FirstName")).toString(), QStringLiteral("花子"));
    // The keys the page does not edit keep their values.
    EXPECT_EQ(first.value(QStringLiteral("name")).toString(), QStringLiteral("差出人1"));
    EXPECT_EQ(first.value(QStringLiteral("ContactTitle2")).toString(), QStringLiteral("ファクス"));
    // The whole entry still has its 35 keys: the edited fields are merged into the stored sender
    // and do not replace it.
    EXPECT_EQ(first.size(), 35);
    EXPECT_EQ(d.integerForKey(QStringLiteral("KTDefaultSender")), 2);
    EXPECT_EQ(d.stringForKey(QStringLiteral("KTInitialSettingTab")), QStringLiteral("sender"));
    wizard->window()->hide();
}

// The sender sheet of the wizard looks postal codes up both ways, as the
// settings window from the menu does.
TEST_F(Wizard, TheSenderSheetLooksUpPostalCodes)
{
    KTUserDefaultsUtil::createDefaultUserDefaults();
    // The dictionary is expected on the delegate after this call, so it comes before the sheet is
    // opened.
    delegate.awakeFromNib();
    ASSERT_NE(delegate.zipDic(), nullptr);
    wizard->window()->show();
    wizard->showSenderView();
    KTCMSettingWindowController *settings = wizard->settingWindowController();
    ASSERT_NE(settings, nullptr);
    QLineEdit *zip = settings->field(QStringLiteral("PostCode"));
    QLineEdit *address = settings->field(QStringLiteral("Address1"));
    // A list of candidates, should one come up, is answered with its first.
    QTimer candidates;
    // A modal dialog opened by click() would hold the test inside that call. The timer still fires
    // in the dialog's own event loop and accepts it from there.
    QObject::connect(&candidates, &QTimer::timeout, [] {
        if (auto *panel = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            panel->accept();
    });
    candidates.start(20);
    // Typed as seven digits; the lookup fills in the address and also rewrites the code as
    // 060-0042.
    zip->setText(QStringLiteral("0600042"));
    auto *toAddress = settings->window()->findChild<QPushButton *>(QStringLiteral("PostCodeToAddress"));
    ASSERT_TRUE(toAddress);
    toAddress->click();
    EXPECT_EQ(address->text(), QStringLiteral("北海道札幌市中央区大通西"));
    EXPECT_EQ(zip->text(), QStringLiteral("060-0042"));

    // Emptied so that the code found below can come only from the address.
    zip->clear();
    auto *toCode = settings->window()->findChild<QPushButton *>(QStringLiteral("AddressToPostCodeButton"));
    ASSERT_TRUE(toCode);
    toCode->click();
    // Only the first three digits are checked, because a list of candidates is answered with its
    // first entry, which need not be the code typed before.
    EXPECT_TRUE(zip->text().startsWith(QStringLiteral("060-"))) << zip->text().toStdString();
    // Stopped before the sheet is ended, so that the timer accepts no dialog from here on.
    candidates.stop();
    settings->guideToNextButton()->click();
    QCoreApplication::processEvents();
    wizard->window()->hide();
}

// The address page's 戻る leads back to the sender step (the settings sheet),
// its 設定をとばす to the completion page.
TEST_F(Wizard, TheAddressPageGoesBackToTheSenderOrOnToTheEnd)
{
    wizard->window()->show();
    wizard->showAddressView();
    auto *back = wizard->window()->findChild<QPushButton *>(QStringLiteral("addressBack"));
    auto *skip = wizard->window()->findChild<QPushButton *>(QStringLiteral("addressSkip"));
    ASSERT_TRUE(back && skip);
    back->click();
    // Checked before its window is used: without a sheet the controller would be null, as it is
    // after the sender step has ended.
    ASSERT_TRUE(wizard->settingWindowController());
    EXPECT_TRUE(wizard->settingWindowController()->window()->isVisible());
    // Calls the wizard's own handler and not the sheet's button; the wait after it allows for a
    // sheet that ends some turns later.
    wizard->clickGuideToNextButton();
    QTRY_COMPARE_WITH_TIMEOUT(wizard->currentPage(), QStringLiteral("address"), 5000);
    skip->click();
    EXPECT_EQ(wizard->currentPage(), QStringLiteral("complete"));
    wizard->window()->hide();
}

// The wizard finished with the keys alone: Tab leaves the sender list for
// the sender's fields and on to the guide's 次へ, Space presses it; on the
// address page Tab and Space choose a new book and go on, and 完了 ends it.
TEST_F(Wizard, TheKeysAloneFinishTheWizard)
{
    KTUserDefaultsUtil::createDefaultUserDefaults();
    savePath = dir.filePath(QStringLiteral("keys.vrb29"));
    wizard->window()->show();
    // Qt gives keyboard focus only within the active window; without this focusWidget() could be
    // null. It is repeated for the sheet, and again for the wizard once the sheet has gone.
    QApplication::setActiveWindow(wizard->window());
    wizard->showSenderView();
    KTCMSettingWindowController *settings = wizard->settingWindowController();
    ASSERT_NE(settings, nullptr);
    QWidget *sheet = settings->window();
    QApplication::setActiveWindow(sheet);
    QCoreApplication::processEvents();
    QWidget *list = settings->senderTab()->senderList();
    list->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), list);
    // Walks with Tab (Shift+Tab backwards) until target has the focus.
    const auto tabTo = [](QWidget *target, bool forward = true) {
        for (int i = 0; i < 80 && QApplication::focusWidget() != target; ++i) {
            QWidget *focus = QApplication::focusWidget();
            if (!focus)
                return false;
            // The backward step is Key_Backtab together with Shift, the form in which Qt reports
            // Shift+Tab.
            QTest::keyClick(focus, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        }
        return QApplication::focusWidget() == target;
    };
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), list) << "Tab stayed in the sender list";
    EXPECT_TRUE(tabTo(settings->field(QStringLiteral("LastName")))) << "Tab never reached the sender's name";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("yamada"));
    // The way back is tested from the name field, after typing, and the walk to the guide then
    // starts from the list again.
    EXPECT_TRUE(tabTo(list, false)) << "Shift+Tab never came back to the sender list";
    ASSERT_TRUE(tabTo(settings->guideToNextButton())) << "Tab never reached the guide's 次へ";
    QTest::keyClick(settings->guideToNextButton(), Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(wizard->currentPage(), QStringLiteral("address"), 5000);
    // value(0) gives an empty variant if no senders are stored, so a failed save shows up as a
    // failed comparison and not as a bad index.
    EXPECT_EQ(vp::UserDefaults::standard().arrayForKey(QStringLiteral("KTSenders")).value(0).toMap()
                  .value(QStringLiteral("LastName")).toString(),
              QStringLiteral("yamada"));

    QWidget *window = wizard->window();
    QApplication::setActiveWindow(window);
    // The button for the way that the other tests choose with setAction(3); it is needed only as a
    // widget that takes the focus and keys.
    auto *create = window->findChild<QWidget *>(QStringLiteral("action3"));
    auto *next = window->findChild<QPushButton *>(QStringLiteral("addressNext"));
    ASSERT_TRUE(create && next);
    // Starts from a known widget, so the walk does not depend on where the focus was when the
    // sheet closed.
    window->findChild<QWidget *>(QStringLiteral("addressBack"))->setFocus(Qt::MouseFocusReason);
    // Tab enters the group of ways; the arrows move within it.
    for (int i = 0; i < 20 && !QApplication::focusWidget()->objectName().startsWith(QStringLiteral("action")); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(QApplication::focusWidget()->objectName().startsWith(QStringLiteral("action")))
        << "Tab never reached the ways of making a book";
    for (int i = 0; i < 3 && QApplication::focusWidget() != create; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), create) << "the arrows never reached 新しい住所録を作る";
    QTest::keyClick(create, Qt::Key_Space);
    // The way alone enables Next here, with the backup settings left as they were.
    ASSERT_TRUE(next->isEnabled());
    ASSERT_TRUE(tabTo(next)) << "Tab never reached 次へ";
    // Saves to the path set at the start, which the chooser returns without a panel; the wizard
    // can therefore move to the completion page by keys alone.
    QTest::keyClick(next, Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(wizard->currentPage(), QStringLiteral("complete"), 5000);
    auto *complete = window->findChild<QPushButton *>(QStringLiteral("completeButton"));
    ASSERT_TRUE(complete);
    ASSERT_TRUE(tabTo(complete)) << "Tab never reached 完了";
    QTest::keyClick(complete, Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFile::exists(savePath));
    EXPECT_TRUE(vp::UserDefaults::standard()
                    .dictionaryForKey(QStringLiteral("KTQuickStartSettings"))
                    .value(QStringLiteral("IsCompleted"))
                    .toBool());
    window->hide();
}

// Checks the path helpers, the test for a readable folder and the completion mark, without a
// wizard or a controller.
TEST(QuickStartUtil, PathsAndChecks)
{
    EXPECT_EQ(KTQuickStartUtil::replaceExtensionOfPath(QStringLiteral("/a/b.vrb28"), QStringLiteral("vrb29")),
              QStringLiteral("/a/b.vrb29"));
    // The dot in the folder's name is not taken for an extension: /a.d/b has none, so the new one
    // is appended.
    EXPECT_EQ(KTQuickStartUtil::replaceExtensionOfPath(QStringLiteral("/a.d/b"), QStringLiteral("vrb29")),
              QStringLiteral("/a.d/b.vrb29"));
    EXPECT_TRUE(KTQuickStartUtil::defaultFileName().endsWith(QStringLiteral("の住所録")));
    EXPECT_TRUE(KTQuickStartUtil::fullPathOfDefaultFile().startsWith(KTQuickStartUtil::defaultDirectoryPath() + QLatin1Char('/')));
    QTemporaryDir dir;
    // A new, empty folder passes; what counts is whether its contents could be listed, not whether
    // it has any.
    EXPECT_TRUE(KTQuickStartUtil::isVisibleContentsInDirectoryAtPath(dir.path()));
    EXPECT_FALSE(KTQuickStartUtil::isVisibleContentsInDirectoryAtPath(dir.filePath(QStringLiteral("missing"))));
    QFile::setPermissions(dir.path(), QFile::WriteOwner);
    // The superuser can read a folder whatever its permission bits say, so the refusal is expected
    // only of other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(KTQuickStartUtil::isVisibleContentsInDirectoryAtPath(dir.path()));
    }
    // Gives the owner full access again, so that QTemporaryDir can remove the folder at the end.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    vp::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("IsCompleted"), false}}, QStringLiteral("KTQuickStartSettings"));
    EXPECT_FALSE(KTQuickStartUtil::quickStartHasAlreadyBeenCompleted());
    vp::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("IsCompleted"), true}}, QStringLiteral("KTQuickStartSettings"));
    EXPECT_TRUE(KTQuickStartUtil::quickStartHasAlreadyBeenCompleted());
}
