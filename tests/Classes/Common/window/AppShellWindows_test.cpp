// The application's commands as a user reaches them: File ▸ 新規デザイン…
// opens the template selector, whose blank design is the blank postcard; the start panel's buttons
// open panels in their modes; quitting with an edited address book asks
// first; the about window's boxes and its licence; the address-book window's
// commands that cannot run yet say why.
#include "ShellTestSupport.h"

#include "Classes/Common/KTAboutWindowController.h"
#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTAppMenu.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/Common/KTOpenPanelAccessoryView.h"
#include "Classes/Common/KTQuickStartWindowController.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"
#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowRegistration.h"
#include "Classes/DesignEditor/Window/KTDEDesignDocument.h"
#include "KTStartPanel/KTPushTransition.h"
#include "KTStartPanel/KTStartPanelDocumentSearch.h"
#include "KTStartPanel/KTStartPanelManagerViewController.h"
#include "KTStartPanel/KTStartPanel.h"
#include "KTTemplateSelector/KTTemplateSelectorWindowController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/Document.h"
#include "Platform/UI/WindowController.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

using shell_test::menuAction;
using shell_test::ShellDelegate;

// Runs `act` on the next application-modal widget of the class once it is up.
template <typename W>
void whenModal(std::function<void(W *)> act, int tries = 200)
{
    QTimer::singleShot(10, [act, tries] {
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget())) {
            act(w);
            return;
        }
        if (tries > 0)
            whenModal<W>(act, tries - 1);
    });
}

class AppShell : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const shell_test::Shell shell = shell_test::launch(VP_RESOURCES);
        controller = shell.controller;
        delegate = shell.delegate;
    }
    void TearDown() override
    {
        for (vp::Document *d : controller->documents()) {
            d->updateChangeCount(vp::Document::ChangeCleared);
            d->close();
        }
        QCoreApplication::processEvents();
    }
    static QMainWindow *startPanelWindow() { return shell_test::startPanelWindow(); }
    // The start panel, shown first when it is not on screen.
    QMainWindow *shownStartPanel()
    {
        if (QMainWindow *panel = startPanelWindow())
            return panel;
        delegate->showStartPanelProc(0);
        return startPanelWindow();
    }
    static inline KTDocumentController *controller = nullptr;
    static inline ShellDelegate *delegate = nullptr;
};

} // namespace

TEST_F(AppShell, NewDesignFromTheFileMenuOpensTheBlankPostcard)
{
    QMainWindow *panel = startPanelWindow();
    ASSERT_TRUE(panel) << "the start panel shows after launch";
    QAction *item = menuAction(panel->menuBar(), QStringLiteral("ファイル"), QStringLiteral("新規デザイン…"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled()) << item->toolTip().toStdString();
    bool selectorShown = false;
    whenModal<KTTemplateSelectorWindowController>([&](KTTemplateSelectorWindowController *selector) {
        selectorShown = true;
        auto *blank = selector->findChild<QPushButton *>(QStringLiteral("openWhitePaper:"));
        ASSERT_TRUE(blank);
        QTest::mouseClick(blank, Qt::LeftButton);
    });
    item->trigger();
    EXPECT_TRUE(selectorShown);
    QCoreApplication::processEvents();

    ASSERT_EQ(controller->documents().size(), 1);
    vp::Document *design = controller->documents().first();
    EXPECT_EQ(design->className(), QStringLiteral("KTDEDocument"));
    // A new design: no file of its own, nothing to save yet, in a window of its own.
    EXPECT_TRUE(design->filePath().isEmpty());
    EXPECT_FALSE(design->isDocumentEdited());
    ASSERT_FALSE(design->windowControllers().isEmpty());
    EXPECT_TRUE(design->windowControllers().first()->window()->isVisible());
    auto *kind = dynamic_cast<KTDEDesignDocument *>(design);
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->design().layoutSize(), QSizeF(100, 148));
    // The start panel made way for it.
    EXPECT_FALSE(startPanelWindow());
    // The blank design itself was not touched.
    const QString blank = KTDocumentController::blankTemplateDirectory() + QStringLiteral("/BlankDesign.vrd29");
    EXPECT_NE(design->filePath(), blank);
}

TEST_F(AppShell, TheSelectorOpensAShippedTemplateWithoutAServer)
{
    QMainWindow *panel = shownStartPanel();
    ASSERT_TRUE(panel);
    struct Case {
        const char *category;
        const char *choose; // a template's name, or nullptr for the blank design
        QSizeF layout;
    } const cases[] = {{"", "白紙封筒（横）", QSizeF(235, 120)}, {"", "白紙はがき（横）", QSizeF(148, 100)}};
    for (const Case &c : cases) {
        KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController()->setCategoryType(
            QString::fromUtf8(c.category));
        whenModal<KTTemplateSelectorWindowController>([&](KTTemplateSelectorWindowController *selector) {
            if (!c.choose) {
                QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("openWhitePaper:")), Qt::LeftButton);
                return;
            }
            auto *view = selector->findChild<QAbstractItemView *>(QStringLiteral("collectionView"));
            for (int r = 0; r < view->model()->rowCount(); ++r)
                if (view->model()->index(r, 0).data().toString() == QString::fromUtf8(c.choose))
                    view->setCurrentIndex(view->model()->index(r, 0));
            QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("selectButtonAction:")), Qt::LeftButton);
        });
        QAction *item = menuAction(panel->menuBar(), QStringLiteral("ファイル"), QStringLiteral("新規デザイン…"));
        ASSERT_TRUE(item);
        item->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(controller->documents().size(), 1) << c.category;
        auto *kind = dynamic_cast<KTDEDesignDocument *>(controller->documents().first());
        ASSERT_TRUE(kind);
        EXPECT_EQ(kind->design().labelSheet().isLabelDesign(), !c.choose) << c.category;
        if (c.choose)
            EXPECT_EQ(kind->design().layoutSize(), c.layout) << c.category;
        EXPECT_TRUE(kind->filePath().isEmpty());
        for (vp::Document *d : controller->documents())
            d->close();
        QCoreApplication::processEvents();
        panel = shownStartPanel();
        ASSERT_TRUE(panel);
    }
    KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController()->setCategoryType(QString());
}

TEST_F(AppShell, StartPanelButtonsOpenPanelsForTheirKind)
{
    delegate->showStartPanelProc(0);
    QMainWindow *panel = startPanelWindow();
    ASSERT_TRUE(panel);
    KTPushAnimator::setDuration(0);
    struct Case {
        const char *page;
        const char *button;
        int selectedTag;
        int disabledTag;
    } const cases[] = {{"addressButton", "openAddressDocument:", 0, 1}, {"designButton", "openDesignDocument:", 1, 0}};
    for (const Case &c : cases) {
        // The first page's button slides in the list page that holds the open button.
        auto *pageButton = panel->findChild<QPushButton *>(QString::fromLatin1(c.page));
        ASSERT_TRUE(pageButton) << c.page;
        QTest::mouseClick(pageButton, Qt::LeftButton);
        auto *button = panel->findChild<QPushButton *>(QString::fromLatin1(c.button));
        ASSERT_TRUE(button) << c.button;
        int selected = -1;
        bool disabledTagEnabled = true;
        whenModal<QFileDialog>([&](QFileDialog *dialog) {
            KTOpenPanelAccessoryView *accessory = controller->openPanelOptionView();
            selected = accessory->fileTypeIndex();
            disabledTagEnabled = accessory->isTagEnabled(c.disabledTag);
            dialog->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(selected, c.selectedTag) << c.button;
        EXPECT_FALSE(disabledTagEnabled) << c.button;
        // After the panel every kind is offered again.
        EXPECT_TRUE(controller->openPanelOptionView()->isTagEnabled(c.disabledTag)) << c.button;
        QTest::mouseClick(button->parentWidget()->findChild<QPushButton *>(QStringLiteral("backButton")), Qt::LeftButton);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(pageButton->isEnabled()) << c.page;
    }
    EXPECT_EQ(controller->methodOpenDialog(), 2);
}

TEST_F(AppShell, ADesignFoundOnDiskOpensFromTheStartPanelWhichThenCloses)
{
    QTemporaryDir folder;
    const QString card = folder.path() + QStringLiteral("/年賀状.vrd29");
    ASSERT_TRUE(QFile::copy(KTDocumentController::blankTemplateDirectory() + QStringLiteral("/BlankDesign.vrd29"), card));
    QFile(card).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    KTStartPanelDocumentSearch::setRootsOverride({folder.path()});
    KTPushAnimator::setDuration(0);
    QMainWindow *panel = shownStartPanel();
    ASSERT_TRUE(panel);
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("designButton")), Qt::LeftButton);
    auto *page = panel->findChild<KTStartPanelManagerViewController *>();
    ASSERT_TRUE(page);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isSearching(), 20000);
    ASSERT_EQ(page->filePaths(), QStringList{QFileInfo(card).canonicalFilePath()});
    page->tableView()->setFocus();
    QTest::keyClick(page->tableView(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(controller->documents().size() == 1, 10000);
    vp::Document *design = controller->documents().first();
    EXPECT_EQ(design->className(), QStringLiteral("KTDEDocument"));
    EXPECT_EQ(QFileInfo(design->filePath()).canonicalFilePath(), QFileInfo(card).canonicalFilePath());
    EXPECT_FALSE(startPanelWindow()) << "the panel closes once the design opened";
    KTStartPanelDocumentSearch::setRootsOverride({});
}

TEST_F(AppShell, ACategoryButtonOpensTheTemplateSelectorOnItsCategory)
{
    KTPushAnimator::setDuration(0);
    QMainWindow *panel = shownStartPanel();
    ASSERT_TRUE(panel);
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("designButton")), Qt::LeftButton);
    auto *page = panel->findChild<KTStartPanelManagerViewController *>();
    ASSERT_TRUE(page);
    // Closed without a choice: the panel stays on the design list.
    QString category;
    whenModal<KTTemplateSelectorWindowController>([&](KTTemplateSelectorWindowController *selector) {
        category = selector->categoryType();
        selector->closeButtonAction();
    });
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("Meishi")), Qt::LeftButton);
    EXPECT_EQ(category, QStringLiteral("名刺"));
    EXPECT_TRUE(controller->documents().isEmpty());
    EXPECT_EQ(startPanelWindow(), panel);
    // Blank paper chosen there opens a design, and the panel makes way.
    whenModal<KTTemplateSelectorWindowController>([&](KTTemplateSelectorWindowController *selector) {
        category = selector->categoryType();
        QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("openWhitePaper:")), Qt::LeftButton);
    });
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("Nengazyo_Rimen")), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(category, QStringLiteral("年賀状裏面"));
    EXPECT_EQ(controller->documents().size(), 1);
    EXPECT_FALSE(startPanelWindow());
}

TEST_F(AppShell, QuitWithAnEditedAddressBookAsksFirst)
{
    QMainWindow *panel = shownStartPanel();
    ASSERT_TRUE(panel);
    menuAction(panel->menuBar(), QStringLiteral("ファイル"), QStringLiteral("新規住所録"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(controller->documents().size(), 1);
    vp::Document *book = controller->documents().first();
    book->updateChangeCount(vp::Document::ChangeDone);
    QMainWindow *window = book->windowControllers().first()->window();
    window->activateWindow();

    for (const char *answer : {"キャンセル", "保存しない"}) {
        QString question;
        whenModal<QMessageBox>([&](QMessageBox *box) {
            question = box->text();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QString::fromUtf8(answer))
                    b->click();
        });
        const int before = delegate->quitAsked;
        menuAction(window->menuBar(), QStringLiteral("ファイル"), QStringLiteral("VarnoPellik を終了"))->trigger();
        // The quit runs after the menu's event, then asks.
        QTRY_VERIFY_WITH_TIMEOUT(!question.isEmpty(), 5000);
        QCoreApplication::processEvents();
        EXPECT_TRUE(question.contains(book->displayName())) << question.toStdString();
        // キャンセル keeps the program; 保存しない lets the quit go on.
        EXPECT_EQ(delegate->quitAsked - before, std::string(answer) == "キャンセル" ? 0 : 1) << answer;
        EXPECT_TRUE(book->isDocumentEdited());
        EXPECT_FALSE(book->isClosed());
    }
}

TEST_F(AppShell, AddressBookCommandsThatCannotRunSayWhy)
{
    vp::Error error;
    vp::Document *book = controller->openUntitledDocument(true, &error);
    ASSERT_TRUE(book) << error.localizedDescription().toStdString();
    QMainWindow *window = book->windowControllers().first()->window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    for (const char *command : {"printDocument:", "synchronizeAddressBook:", "runPageLayout:"}) {
        QAction *action = vp::CommandRouter::shared().existingAction(QString::fromLatin1(command));
        if (!action)
            action = vp::CommandRouter::shared().action(QString::fromLatin1(command));
        EXPECT_EQ(vp::CommandRouter::shared().validate(QString::fromLatin1(command), action), vp::CommandResponse::Disabled)
            << command;
        EXPECT_FALSE(action->toolTip().isEmpty()) << command;
        EXPECT_TRUE(action->toolTip().contains(QStringLiteral("まだ"))) << command << action->toolTip().toStdString();
    }
}

TEST_F(AppShell, AboutWindowHasItsBoxesAndOpensTheLicence)
{
    delegate->performCommand(QStringLiteral("orderFrontStandardAboutPanel:"), nullptr);
    KTAboutWindowController *about = KTAboutWindowController::shared();
    ASSERT_TRUE(about->window() && about->window()->isVisible());
    for (const char *box : {"topBox", "sepalaterBox", "bottomBox"})
        EXPECT_TRUE(about->window()->findChild<QFrame *>(QString::fromLatin1(box))) << box;
    EXPECT_TRUE(about->window()->findChild<QWidget *>(QStringLiteral("MorvekLogoImage")));
    // The licence is a PDF of the program's own, opened with the desktop's viewer.
    const QString licence = KTAboutWindowController::licensePath();
    ASSERT_FALSE(licence.isEmpty());
    QFile f(licence);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    QList<QUrl> opened;
    about->setURLOpener([&](const QUrl &u) { opened << u; });
    auto *eula = about->window()->findChild<QPushButton *>(QStringLiteral("eulaButton"));
    ASSERT_TRUE(eula);
    QTest::mouseClick(eula, Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(licence)});
    about->setURLOpener({});
    about->close();
}

// The wizard's new address book saves itself through the book's own save
// panel, and once the wizard is done the book shows its quick help.
TEST_F(AppShell, TheWizardsNewBookIsSavedByTheBookAndOpensWithQuickHelp)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("最初の住所録.vrb29"));
    KTCMMainWindow::setSavePathPrompt([path](const QString &) { return path; });
    KTQuickStartWindowController *wizard = KTQuickStartWindowController::shared();
    wizard->setupBeforeOpeningWindow();
    delegate->setIsInQuickStart(true);
    wizard->window()->show();
    wizard->showAddressView();
    wizard->setAction(3);
    wizard->setBackup(false);
    wizard->clickGoNextButton();
    EXPECT_EQ(wizard->currentPage(), QStringLiteral("complete"));
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_EQ(controller->documents().size(), 1);
    vp::Document *book = controller->documents().first();
    EXPECT_EQ(book->filePath(), path);

    auto *done = wizard->window()->findChild<QPushButton *>(QStringLiteral("completeButton"));
    ASSERT_TRUE(done);
    done->click();
    QMainWindow *window = book->windowControllers().first()->window();
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QWidget *>(QStringLiteral("KTCMQuickHelpView")) &&
                                 window->findChild<QWidget *>(QStringLiteral("KTCMQuickHelpView"))->isVisible(),
                             5000);
    KTCMMainWindow::setSavePathPrompt({});
    delegate->setIsInQuickStart(false);
}
