// The input-settings, input-lists, account and other-settings tabs of the
// settings window, opened from the application's command, edited with the
// mouse and keys, and what reaches the user defaults when it closes.
#include "SettingWindowTestSupport.h"

#include "Classes/SettingWindow/KTCMSettingAccountTab.h"
#include "Classes/SettingWindow/KTCMSettingDefaults.h"
#include "Classes/SettingWindow/KTCMSettingEtcTab.h"
#include "Classes/SettingWindow/KTCMSettingInputListTab.h"
#include "Classes/SettingWindow/KTCMSettingInputTab.h"
#include "Classes/SettingWindow/KTCMSettingWindowController.h"
#include "Classes/Util/KTCMUserDefaultsUtil.h"
#include "Classes/Util/KTFontUtil.h"
#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/SecretStore.h"
#include "TestSupport/SecretsNow.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Paths.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QAbstractItemModelTester>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Operates the settings window's tabs as a user would and then reads what was stored. A test first
// prepares the user defaults and any replacement callbacks, opens a tab with openOn(), edits it,
// and closes the window before it looks at the stored dictionaries. The callbacks belong to the
// tab classes and not to a window, so they outlive a test unless they are taken out again. The
// fixture does this for the account checker, and the tests do it for the file choosers.
class SettingTabs : public settingtest::Fixture {
protected:
    void SetUp() override
    {
        settingtest::Fixture::SetUp();
        vp::SecretStore::setBackend(vp::SecretStore::Backend::Memory);
        vp::SecretStore::clearMemory();
        KTCMSettingAccountTab::setAccountChecker({});
    }
    void TearDown() override
    {
        settingtest::Fixture::TearDown();
        // The account test's checker refers to that test's local variables, so it must not stay
        // installed once the test has returned.
        KTCMSettingAccountTab::setAccountChecker({});
    }

    // The name serves twice: as the object name of the toolbar action and as the identifier
    // currentTab() reports. Nothing here waits for an account check, so a test with a stored key
    // has to wait for the answer itself.
    KTCMSettingWindowController *openOn(const QString &tab)
    {
        KTCMSettingWindowController *settings = open();
        QApplication::setActiveWindow(settings->window());
        QToolBar *bar = settings->toolbar();
        QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction *>(tab)), Qt::LeftButton);
        EXPECT_EQ(settings->currentTab(), tab);
        return settings;
    }

    // Clicks six pixels from the left edge at half height. A check box reacts on its indicator and
    // label, not on the empty space beside them, so the centre of a wide box could miss.
    static void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }

    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so it is emitted by hand. An unknown title ends this helper, but not the test that called
    // it.
    static void chooseList(QComboBox *popUp, const QString &title)
    {
        const int i = popUp->findText(title);
        ASSERT_GE(i, 0);
        popUp->setCurrentIndex(i);
        emit popUp->activated(i);
    }

};

// A key that is missing and a list without entries both come back as an empty list.
QStringList storedList(const char *key)
{
    return vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputLists")).value(QString::fromLatin1(key)).toStringList();
}

} // namespace

TEST_F(SettingTabs, InputSettingsShowAndStoreTheHelpsAddressAndHonorifics)
{
    QVariantMap input = KTCMSettingDefaults::factoryInputSettings();
    // AutoRuby is left out on purpose: the tab must show it as on and write it as true when the
    // window closes.
    input.insert(QStringLiteral("CardWindowSettings"), QVariantMap{{"AutoPostCode", false}, {"AutoIME", true}});
    // This value matches none of the tab's address buttons, so no button is checked and
    // checkedId() gives -1.
    input.insert(QStringLiteral("DefaultAddress"), QStringLiteral("別荘"));
    // A key the tab has no control for, to show that saving changes the stored dictionary and does
    // not replace it.
    input.insert(QStringLiteral("KeepMe"), 7);
    vp::UserDefaults::standard().setObject(input, QStringLiteral("KTInputSettings"));
    KTCMSettingWindowController *settings = openOn(QStringLiteral("inputSetting"));
    KTCMSettingInputTab *tab = settings->inputTab();
    // A missing automatic reading shows on.
    EXPECT_TRUE(tab->checkBox(QStringLiteral("autoRubyOnCardButton"))->isChecked());
    EXPECT_FALSE(tab->checkBox(QStringLiteral("AutoInvokePostCodeDictForCardWindow"))->isChecked());
    EXPECT_EQ(tab->defaultAddress()->checkedId(), -1);
    click(tab->checkBox(QStringLiteral("EnableImeControlForListWindow")));
    click(tab->checkBox(QStringLiteral("AutoInvokePostCodeDictForSettingWindow")));
    QLineEdit *company = tab->honorificField(QStringLiteral("OfficeHonorific"));
    company->setFocus();
    company->selectAll();
    // Seven characters are typed over the selected text. The first six, 御中御中御中, are stored and the
    // last one, 様, is dropped.
    settingtest::typeInto(company, QStringLiteral("御中御中御中様"));
    QDoubleSpinBox *size = tab->listFontSizeField();
    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("10.25"));
    // The focus stays in the field and Return is not pressed, so the end of editing is signalled
    // by hand. The field keeps one decimal: 10.25 becomes 10.3, and the same value is stored.
    emit size->editingFinished();
    EXPECT_DOUBLE_EQ(size->value(), 10.3);
    closeWindow(settings);

    const QVariantMap stored = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputSettings"));
    // The two values given at the start are unchanged, and the missing AutoRuby has been filled in
    // with what the tab showed.
    EXPECT_EQ(stored.value(QStringLiteral("CardWindowSettings")).toMap(),
              (QVariantMap{{"AutoPostCode", false}, {"AutoIME", true}, {"AutoRuby", true}}));
    // AutoIME is false because of the one click on the list window's box. The other two values
    // were not touched.
    EXPECT_EQ(stored.value(QStringLiteral("ListWindowSettings")).toMap(),
              (QVariantMap{{"AutoPostCode", true}, {"AutoIME", false}, {"AutoRuby", true}}));
    EXPECT_EQ(stored.value(QStringLiteral("SettingWindowSettings")).toMap(), (QVariantMap{{"AutoPostCode", false}}));
    // An address the tab does not know is left as stored.
    EXPECT_EQ(stored.value(QStringLiteral("DefaultAddress")).toString(), QStringLiteral("別荘"));
    EXPECT_EQ(stored.value(QStringLiteral("HonorificCompany")).toString(), QStringLiteral("御中御中御中"));
    EXPECT_EQ(stored.value(QStringLiteral("HonorificName")).toString(), QStringLiteral("様"));
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("ListFontSize")).toDouble(), 10.3);
    EXPECT_EQ(stored.value(QStringLiteral("KeepMe")).toInt(), 7);
}

TEST_F(SettingTabs, InputListsAreEditedCutAndLimitedToTwentyEntries)
{
    KTCMSettingWindowController *settings = openOn(QStringLiteral("inputList"));
    KTCMSettingInputListTab *tab = settings->inputListTab();
    QTableView *table = tab->inputListView();
    QAbstractItemModel *rows = table->model();
    // Edits, additions and removals are reported row by row; only choosing
    // another list replaces the rows.
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Compared with 0 before another list is chosen, because that choice may replace all the rows.
    int resets = 0;
    QObject::connect(rows, &QAbstractItemModel::modelReset, [&] { ++resets; });
    EXPECT_EQ(tab->inputListkey(), QStringLiteral("honorificNameList"));
    ASSERT_EQ(rows->rowCount(), 7);
    // Nothing is selected yet, so there is no row to remove.
    EXPECT_FALSE(tab->removeButton()->isEnabled());

    // A seven-character honorific keeps six.
    settingtest::editCell(table, 1, QStringLiteral("ごしんせきの"));
    // The text entered just before has six characters and fits. This one has seven, and the cut
    // takes the last, へ.
    settingtest::editCell(table, 1, QStringLiteral("ご親戚の皆様へ"));
    EXPECT_EQ(settingtest::cellText(table, 1), QStringLiteral("ご親戚の皆様"));

    // Up to twenty entries: then adding is disabled; removing enables it again.
    for (int i = 0; i < 13; ++i)
        click(tab->addButton());
    // Seven entries to begin with and thirteen added make twenty.
    EXPECT_EQ(rows->rowCount(), 20);
    // Lets pending events run before the state of the button is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(tab->addButton()->isEnabled());
    settingtest::clickCell(table, 0);
    click(tab->removeButton());
    EXPECT_EQ(rows->rowCount(), 19);
    EXPECT_TRUE(tab->addButton()->isEnabled());
    // The row below moves up and becomes the current one. The text edited in row 1 is therefore
    // found in row 0, and another click on the remove button would take that entry.
    EXPECT_EQ(table->currentIndex().row(), 0);
    EXPECT_EQ(settingtest::cellText(table, 0), QStringLiteral("ご親戚の皆様"));
    EXPECT_EQ(resets, 0);

    // A 61-character organization entry keeps 60; an edit pending when the
    // list changes goes into the list shown before.
    chooseList(tab->inputListName(), QStringLiteral("会社名"));
    EXPECT_EQ(tab->inputListkey(), QStringLiteral("organizationNameList"));
    settingtest::editCell(table, 0, QString(61, QChar(u'社')));
    // The editor is left open with its text not yet committed, to see where the text goes when the
    // list changes.
    QLineEdit *editor = settingtest::startEditing(table, 1);
    ASSERT_TRUE(editor);
    editor->selectAll();
    settingtest::typeInto(editor, QStringLiteral("合同会社"));
    // A real mouse click on the pop-up comes first, as chooseList() sends no mouse event. The
    // opened menu is then hidden again, because the choice itself is made by index.
    QTest::mouseClick(tab->inputListName(), Qt::LeftButton);
    tab->inputListName()->hidePopup();
    chooseList(tab->inputListName(), QStringLiteral("メモ２"));
    // The rows shown are those of the new list, which has none, so the pending text has not landed
    // here.
    EXPECT_EQ(rows->rowCount(), 0);
    click(tab->addButton());
    EXPECT_EQ(rows->rowCount(), 1);
    closeWindow(settings);

    const QStringList honorifics = storedList("honorificNameList");
    // Seven entries, thirteen added and one removed leave nineteen. The empty ones that were added
    // are stored too.
    EXPECT_EQ(honorifics.size(), 19);
    EXPECT_EQ(honorifics.first(), QStringLiteral("ご親戚の皆様"));
    const QStringList companies = storedList("organizationNameList");
    EXPECT_EQ(companies.value(0), QString(60, QChar(u'社')));
    // The text still being edited when the list changed was saved under the list it was typed in,
    // in row 1.
    EXPECT_EQ(companies.value(1), QStringLiteral("合同会社"));
    // An added row that was never filled in is stored as one empty string, not left out.
    EXPECT_EQ(storedList("memoLine2List"), QStringList{QString()});
}

TEST_F(SettingTabs, RemovingTheOnlyEntryLeavesAnEmptyList)
{
    QVariantMap lists = KTCMSettingDefaults::factoryInputLists();
    lists.insert(QStringLiteral("hobbyList"), QStringList{QStringLiteral("釣り")});
    vp::UserDefaults::standard().setObject(lists, QStringLiteral("KTInputLists"));
    KTCMSettingWindowController *settings = openOn(QStringLiteral("inputList"));
    KTCMSettingInputListTab *tab = settings->inputListTab();
    chooseList(tab->inputListName(), QStringLiteral("趣味"));
    ASSERT_EQ(tab->inputListView()->model()->rowCount(), 1);
    settingtest::clickCell(tab->inputListView(), 0);
    click(tab->removeButton());
    EXPECT_EQ(tab->inputListView()->model()->rowCount(), 0);
    EXPECT_FALSE(tab->removeButton()->isEnabled());
    closeWindow(settings);
    EXPECT_EQ(storedList("hobbyList"), QStringList());
    // This title has a half-width 1. It is answered with honorificNameList, the key of the list
    // the tab also starts with, and not with an empty key.
    EXPECT_EQ(KTCMSettingInputListTab::keyForTitle(QStringLiteral("メモ1")), QStringLiteral("honorificNameList"));
}

TEST_F(SettingTabs, OtherSettingsKeepTheDoubleClicksApartAndStoreBackupAndSnapping)
{
    QString chosenStart;
    // Takes the place of the folder dialog, which would wait for a user. It refers to local
    // variables of this test and is therefore removed at the end.
    KTCMSettingEtcTab::setFolderChooser([&](QWidget *, const QString &start) {
        chosenStart = start;
        return dir.filePath(QStringLiteral("backups"));
    });
    // The path starts with a tilde to show that the tab replaces it with the home folder before
    // showing and storing it.
    KTCMSettingEtcTab::setDesignFileChooser([&](QWidget *, const QString &) { return QStringLiteral("~/年賀状.vpd"); });
    KTCMSettingWindowController *settings = openOn(QStringLiteral("etc"));
    KTCMSettingEtcTab *tab = settings->etcTab();
    // The factory values: backup on into the documents, card panel on plain double click.
    EXPECT_TRUE(tab->doBackupContactFileButton()->isChecked());
    // Backup is on, but into the documents, so the folder's field and button have nothing to set
    // and are disabled.
    EXPECT_FALSE(tab->backupPathSelectButton()->isEnabled());
    EXPECT_FALSE(tab->backupPathTextField()->isEnabled());
    EXPECT_FALSE(tab->howToShowDesignWindowPopup()->isEnabled());

    // Option + double click for the card panel moves the design to the plain one, and back.
    click(tab->showDesignWindowButton());
    QComboBox *card = tab->howToShowCardWindowPopup(), *design = tab->howToShowDesignWindowPopup();
    EXPECT_TRUE(design->isEnabled());
    // Choosing 0 in one pop-up moves the other to 1. First the card takes 0 and the design goes to
    // 1, then the design takes 0 and the card goes to 1. These last values, card 1 and design 0,
    // are the ones stored. As in chooseList(), activated() has to be emitted by hand.
    card->setCurrentIndex(0);
    emit card->activated(0);
    EXPECT_EQ(design->currentData().toInt(), 1);
    design->setCurrentIndex(0);
    emit design->activated(0);
    EXPECT_EQ(card->currentData().toInt(), 1);

    // The backup folder.
    click(qobject_cast<QAbstractButton *>(tab->backupLocationMatrix()->button(1)));
    // Button 1 of the group stands for a folder of the user's own, and 1 is also what is stored as
    // backupLocation.
    EXPECT_TRUE(tab->backupPathSelectButton()->isEnabled());
    click(tab->backupPathSelectButton());
    EXPECT_EQ(tab->backupPathTextField()->text(), dir.filePath(QStringLiteral("backups")));
    // Comes before backup is switched off, because a disabled box ignores the click. It turns the
    // limit off, stored as backupLimit false.
    click(tab->dontLimitBackupCountButton());
    click(tab->doBackupContactFileButton());
    // With backup off, the controls that depend on it are disabled. The click that follows
    // switches it on again, and the folder, location and limit chosen before must still be there
    // when the window closes.
    EXPECT_FALSE(tab->backupPathSelectButton()->isEnabled());
    EXPECT_FALSE(tab->dontLimitBackupCountButton()->isEnabled());
    click(tab->doBackupContactFileButton());

    click(tab->openDesignSelectButton());
    EXPECT_EQ(tab->designPathTextField()->text(), QDir::homePath() + QStringLiteral("/年賀状.vpd"));

    // Snapping off disables the haptic box without changing it.
    click(tab->snapModeButton());
    EXPECT_FALSE(tab->hapticButton()->isEnabled());
    EXPECT_TRUE(tab->hapticButton()->isChecked());
    closeWindow(settings);
    // SetUp resets the account checker but not these two choosers, so they are cleared here for
    // the tests that follow.
    KTCMSettingEtcTab::setFolderChooser({});
    KTCMSettingEtcTab::setDesignFileChooser({});

    const QVariantMap etc = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTEtcSettings"));
    EXPECT_EQ(etc.value(QStringLiteral("backup")), QVariant(true));
    EXPECT_EQ(etc.value(QStringLiteral("backupLocation")).toInt(), 1);
    EXPECT_EQ(etc.value(QStringLiteral("backupPath")).toString(), dir.filePath(QStringLiteral("backups")));
    EXPECT_EQ(etc.value(QStringLiteral("backupLimit")), QVariant(false));
    EXPECT_EQ(etc.value(QStringLiteral("showCardPanel")), QVariant(true));
    EXPECT_EQ(etc.value(QStringLiteral("showDesignDocument")), QVariant(true));
    EXPECT_EQ(etc.value(QStringLiteral("showCardPanelAction")).toInt(), 1);
    EXPECT_EQ(etc.value(QStringLiteral("showDesignDocumentAction")).toInt(), 0);
    EXPECT_EQ(etc.value(QStringLiteral("usuallyUsedDesignFileAtPath")).toString(),
              QDir::homePath() + QStringLiteral("/年賀状.vpd"));
    EXPECT_EQ(etc.value(QStringLiteral("receiveUPDInfo")).toInt(), 0); // other keys survive
    EXPECT_FALSE(KTCMUserDefaultsUtil::loadEtcSettingsUseSnapMode());
    // The haptic setting is stored as ticked although its box was disabled when the window closed.
    EXPECT_TRUE(KTCMUserDefaultsUtil::loadEtcSettingsUseHapticFeedback());
}

TEST_F(SettingTabs, TheAccountTabShowsTheServicesAnswerAndLogsOut)
{
    const QString key = KTCMSettingAccountTab::certKeyName;
    vp::SecretStore &secrets = vp::SecretStore::shared();
    auto message = [](KTCMSettingWindowController *s) { return s->accountTab()->messageTextField()->text(); };

    // Not logged in.
    KTCMSettingWindowController *settings = openOn(QStringLiteral("Account"));
    EXPECT_FALSE(settings->accountTab()->loginView()->isVisible());
    // The store was emptied in SetUp, so there is no key to ask about and the tab says at once
    // that nobody is logged in.
    EXPECT_EQ(message(settings), vp::localizedString(QStringLiteral("NotLoginKVAccount")));
    closeWindow(settings);

    // The answers come on the print client's own thread.
    KTCMAccountAnswer answer;
    QString askedKey;
    std::vector<std::thread> client;
    // The answer is copied into the thread when the tab asks. A test can therefore change it
    // afterwards for the next question without touching one already on its way.
    KTCMSettingAccountTab::setAccountChecker([&](const QString &certKey, std::function<void(KTCMAccountAnswer)> done) {
        askedKey = certKey;
        client.emplace_back([done, answer] { done(answer); });
    });
    // Until the answer reached the tab.
    auto answered = [&](KTCMSettingWindowController *s) {
        // The wait runs the event loop, which an answer from another thread needs to reach the
        // tab. The result is kept until the threads have been joined, so a timeout does not skip
        // the join.
        const bool shown = QTest::qWaitFor([s] { return s->accountTab()->accoutProgress()->isHidden(); }, 5000);
        for (std::thread &t : client)
            t.join();
        // Has to follow the joins: destroying a thread that is still joinable ends the program.
        client.clear();
        return shown;
    };
    // Rejected is the one kind that removes the key. Failed and Unreachable say nothing about the
    // key itself, so it stays.
    const struct {
        KTCMAccountAnswer::Kind kind;
        const char *messageKey; // null: logged in
        bool keyKept;
    } cases[] = {
        {KTCMAccountAnswer::LoggedIn, nullptr, true},
        {KTCMAccountAnswer::Failed, "ErrorGetAcountInformation", true},
        {KTCMAccountAnswer::Unreachable, "ErrorOfflineGetAccountInfo", true},
        {KTCMAccountAnswer::Rejected, "NotLoginKVAccount", false},
    };
    for (const auto &c : cases) {
        test_support::writeSecretNow(secrets, key, QStringLiteral("cert-123"));
        // Set before the tab opens, as opening it asks the question. Address and names are filled
        // in for the refusals too, so the kind alone decides which view appears.
        answer = {c.kind, QStringLiteral("taro@example.jp"), QStringLiteral("山田"), QStringLiteral("太郎")};
        settings = openOn(QStringLiteral("Account"));
        ASSERT_TRUE(answered(settings));
        EXPECT_EQ(askedKey, QStringLiteral("cert-123"));
        if (!c.messageKey) {
            EXPECT_TRUE(settings->accountTab()->loginView()->isVisible());
            EXPECT_EQ(settings->accountTab()->idTextField()->text(), QStringLiteral("taro@example.jp"));
            EXPECT_EQ(settings->accountTab()->nameTextField()->text(), QStringLiteral("山田 太郎"));
        } else {
            EXPECT_FALSE(settings->accountTab()->loginView()->isVisible());
            EXPECT_EQ(message(settings), vp::localizedString(QString::fromLatin1(c.messageKey)));
        }
        EXPECT_EQ(test_support::readSecretNow(secrets, key).has_value(), c.keyKept) << int(c.kind);
        closeWindow(settings);
    }

    // Logging out while the service cannot be reached still removes the key.
    test_support::writeSecretNow(secrets, key, QStringLiteral("cert-123"));
    // The address and names are still those of the last case above. Only the kind is changed, so
    // the tab starts out logged in.
    answer.kind = KTCMAccountAnswer::LoggedIn;
    settings = openOn(QStringLiteral("Account"));
    ASSERT_TRUE(answered(settings));
    // Changed after the first answer has arrived, so a question asked during logout would find the
    // service unreachable.
    answer.kind = KTCMAccountAnswer::Unreachable;
    click(settings->accountTab()->logoutButton());
    // Holds whether or not logout asks again: without a question there are no threads to join and
    // the indicator is already hidden.
    ASSERT_TRUE(answered(settings));
    EXPECT_FALSE(test_support::readSecretNow(secrets, key).has_value());
    // The message is the one for nobody logged in, not the one for an unreachable service.
    EXPECT_EQ(message(settings), vp::localizedString(QStringLiteral("NotLoginKVAccount")));
    // The key never reaches the user defaults' files.
    closeWindow(settings);
    // Searched after the window has closed, so that whatever closing writes is included. The walk
    // covers the subfolders and compares the raw bytes of the files.
    QDirIterator files(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("cert-123")) << f.fileName().toStdString();
    }
}

// The other-settings tab as this desktop offers it: the double click's
// modifier is named as the key on this keyboard, and the haptic feedback,
// which this desktop cannot give, is not shown but keeps following snapping.
TEST_F(SettingTabs, OtherSettingsNameTheAltKeyAndHideTheHapticFeedback)
{
    KTCMSettingWindowController *settings = openOn(QStringLiteral("etc"));
    KTCMSettingEtcTab *tab = settings->etcTab();
    for (QComboBox *popUp : {tab->howToShowCardWindowPopup(), tab->howToShowDesignWindowPopup()}) {
        QStringList titles;
        for (int i = 0; i < popUp->count(); ++i)
            titles << popUp->itemText(i);
        // Compares the whole list, so the order counts as well: the plain double click first, the
        // one with the Alt key second.
        EXPECT_EQ(titles, (QStringList{QStringLiteral("ダブルクリック"), QStringLiteral("Altキー＋ダブルクリック")}));
    }
    EXPECT_TRUE(tab->snapModeButton()->isVisible());
    // isVisibleTo() tells whether the box would appear if the window is shown, so the result
    // depends on the box being hidden and not on the state of the window.
    EXPECT_FALSE(tab->hapticButton()->isVisibleTo(settings->window()));
    click(tab->snapModeButton());
    EXPECT_FALSE(tab->hapticButton()->isEnabled());
    click(tab->snapModeButton());
    EXPECT_TRUE(tab->hapticButton()->isEnabled());
    closeWindow(settings);
    // The box starts ticked and has no place on screen to change it, so closing the window must
    // leave the setting on. The two clicks on snapping cancel each other.
    EXPECT_TRUE(KTCMUserDefaultsUtil::loadEtcSettingsUseHapticFeedback());
}

// Each toolbar item shows its picture, drawn (not blank) at the toolbar's
// size, and a click on it opens its tab.
TEST_F(SettingTabs, TheToolbarItemsShowTheirPictures)
{
    KTCMSettingWindowController *settings = open();
    QApplication::setActiveWindow(settings->window());
    QToolBar *bar = settings->toolbar();
    // The identifiers are also the object names of the toolbar actions, so one string finds the
    // button and names the tab it must open.
    for (const QString &id : KTCMSettingWindowController::tabIdentifiers()) {
        SCOPED_TRACE(id.toStdString());
        QAction *item = bar->findChild<QAction *>(id);
        ASSERT_TRUE(item);
        const QString image = item->property("imageName").toString();
        // Looks for the picture file itself, so a missing file is reported by name before the icon
        // made from it is examined.
        EXPECT_FALSE(vp::Paths::findResource(QStringLiteral("images/%1.svg").arg(image)).isEmpty()) << image.toStdString();
        ASSERT_FALSE(item->icon().isNull());
        const QImage picture = item->icon().pixmap(bar->iconSize()).toImage();
        ASSERT_FALSE(picture.isNull());
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 128 ? 1 : 0;
        // A pixel counts when its alpha is above 128, and more than a twentieth must count. At 32
        // by 32 pixels the limit is 1024 / 20 = 51, so at least 52 are needed. An icon that is not
        // null can still be fully transparent, which the checks before would let through.
        EXPECT_GT(drawn, picture.width() * picture.height() / 20) << "a blank picture";
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(item));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(settings->currentTab(), id);
    }
    closeWindow(settings);
}

// With 日本語フォントのみ表示する ticked, the font menu lists the Japanese
// families and none of the Korean or Chinese pan-CJK ones, which draw the
// Japanese sample too; unticked, they are there.
TEST_F(SettingTabs, OnlyJapaneseFontsLeaveOutKoreanAndChineseFamilies)
{
    // Opens the window once with the given setting and returns the titles in its font menu. The
    // setting is stored first, then the list of families is rebuilt, then the window is opened, so
    // the new value is in place for both.
    auto menuTitles = [this](bool onlyJapanese) {
        // Starts from the stored dictionary and changes one key, so the other input settings keep
        // their values.
        QVariantMap input = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputSettings"));
        input.insert(QStringLiteral("OnlyJpFont"), onlyJapanese);
        vp::UserDefaults::standard().setObject(input, QStringLiteral("KTInputSettings"));
        KTFontUtil::refreshAvailableFontFamilyList();
        KTCMSettingWindowController *settings = openOn(QStringLiteral("inputSetting"));
        EXPECT_EQ(settings->inputTab()->onlyJpFontCheckBox()->isChecked(), onlyJapanese);
        QStringList titles;
        QComboBox *menu = settings->listFontPopUp();
        for (int i = 0; i < menu->count(); ++i)
            titles << menu->itemText(i);
        closeWindow(settings);
        return titles;
    };
    // Picks out titles by the region in the family name: "Noto Sans CJK KR" is returned, "Noto
    // Sans CJK JP" is not.
    const auto foreign = [](const QStringList &titles) {
        QStringList out;
        for (const QString &t : titles)
            for (const char *mark : {"CJK KR", "CJK SC", "CJK TC", "CJK HK"})
                if (t.contains(QLatin1String(mark)))
                    out << t;
        return out;
    };
    const QStringList japanese = menuTitles(true);
    EXPECT_TRUE(foreign(japanese).isEmpty()) << foreign(japanese).join(QLatin1Char(',')).toStdString();
    // An empty menu would pass the check above, so two Japanese families must be present. The
    // second is a pan-CJK family too, which shows that the filter goes by region and not by the
    // family as a whole.
    EXPECT_TRUE(japanese.contains(QStringLiteral("IPA明朝"))) << japanese.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(japanese.contains(QStringLiteral("Noto Sans CJK JP"))) << japanese.join(QLatin1Char(',')).toStdString();
    const QStringList all = menuTitles(false);
    // Gives the first check its meaning: if the system had no Korean or Chinese fonts, the
    // filtered menu would lack them without any filtering.
    EXPECT_FALSE(foreign(all).isEmpty()) << "the system's Korean and Chinese fonts are missing from the fixture";
}
