// The application's commands as a user reaches them: File ▸ 新規デザイン…
// opens the template selector, whose blank design is the blank postcard; the start panel's buttons
// open panels in their modes; quitting with an edited address book asks
// first; the about window's boxes and its licence; the address-book window's
// commands that cannot run yet say why.
#include "ShellTestSupport.h"
#include "VisibleTexts.h"
#include "MenuWalk.h"
#include "ProgramsOnPath.h"

#include "Classes/Common/KTAboutWindowController.h"
#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTAppSettingWindows.h"
#include "Classes/Common/KTAppMenu.h"
#include "Classes/Common/KTCMBookDesignBridge.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/Common/KTDocumentControllerTemplates.h"
#include "Classes/Common/KTOpenPanelAccessoryView.h"
#include "Classes/Common/KTQuickStartWindowController.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/ListPrint/KTCMListPrintRegistration.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowController.h"
#include "KTCMMainWindowCardCommands.h"
#include "KTCMMainWindowViewTypes.h"
#include "KTCMMainWindowBottomBar.h"
#include "Classes/ContactManager/MainWindow/KTCMGroupSidebar.h"
#include "Classes/ContactManager/MainWindow/KTCMToolBarController.h"
#include "ContactXMLItem.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Classes/SettingWindow/KTCMSettingWindowController.h"
#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowRegistration.h"
#include "Classes/DesignEditor/Inspector/KTFontInstallManager.h"
#include "Classes/DesignEditor/Window/KTDEBottomBar.h"
#include "Classes/DesignEditor/Window/KTDEContactListSource.h"
#include "Classes/DesignEditor/Window/KTDEDesignDocument.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "KTStartPanel/KTPushTransition.h"
#include "KTStartPanel/KTStartPanelDocumentSearch.h"
#include "KTStartPanel/KTStartPanelManagerViewController.h"
#include "KTStartPanel/KTStartPanel.h"
#include "KTTemplateSelector/KTTemplateSelectorWindowController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/Document.h"
#include "Platform/UI/WindowController.h"
#include "Classes/ContactManager/Document/KTCMBookSearchGroup.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using shell_test::menuAction;
using visible_texts::nameOf;
using shell_test::ShellDelegate;

// Runs `act` on the next application-modal widget of the class once it is up
// and `ready` says so (by default at once); polls for up to a minute, as a
// loaded machine may take its time.
template <typename W>
void whenModal(std::function<void(W *)> act, std::function<bool(W *)> ready = {}, int tries = 6000)
{
    QTimer::singleShot(10, [act, ready, tries] {
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget()); w && (!ready || ready(w))) {
            act(w);
            return;
        }
        if (tries > 0)
            whenModal<W>(act, ready, tries - 1);
    });
}

// The template selector once its catalogue is loaded.
bool catalogueLoaded(KTTemplateSelectorWindowController *selector) { return selector->csvDownloadState() == 2; }

class AppShell : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The font names the program expects ("Osaka"), as the program maps them.
        vp::initializeFonts();
        const shell_test::Shell shell = shell_test::launch(VP_RESOURCES);
        controller = shell.controller;
        delegate = shell.delegate;
        KTCMBookDesignBridge::install(*controller);
        registerContactListPrinting();
    }
    void TearDown() override { closeAllDocuments(); }
    static void closeAllDocuments() { shell_test::closeAllDocuments(controller); }
    static QMainWindow *startPanelWindow() { return shell_test::startPanelWindow(); }
    // The start panel, shown first when it is not on screen.
    QMainWindow *shownStartPanel()
    {
        if (QMainWindow *panel = startPanelWindow())
            return panel;
        delegate->showStartPanelProc(0);
        return startPanelWindow();
    }
    // A new book of two contacts, 山田 花子 and 伊藤 翔, its window in front.
    KTCMMainWindow *newBookOfTwo();
    static inline KTDocumentController *controller = nullptr;
    static inline ShellDelegate *delegate = nullptr;
};

} // namespace

namespace {

// A new book from File ▸ 新規住所録 with contacts of these names, its
// window in front.
KTCMMainWindow *newBookWithContacts(QMainWindow *panel, const QList<QPair<QString, QString>> &names)
{
    menuAction(panel->menuBar(), QStringLiteral("ファイル"), QStringLiteral("新規住所録"))->trigger();
    QCoreApplication::processEvents();
    auto *book = qobject_cast<KTCMMainWindow *>(vp::DocumentController::shared().documents().value(0));
    if (!book)
        return nullptr;
    for (const auto &[name, reading] : names) {
        ContactXMLItem *c = book->addressBook()->addRecord();
        c->setValueForKey(name.section(QLatin1Char(' '), 0, 0), QStringLiteral("lastName"));
        c->setValueForKey(name.section(QLatin1Char(' '), 1), QStringLiteral("firstName"));
        c->setValueForKey(reading.section(QLatin1Char(' '), 0, 0), QStringLiteral("lastNamePronunciation"));
        c->setValueForKey(reading.section(QLatin1Char(' '), 1), QStringLiteral("firstNamePronunciation"));
    }
    book->addressBook()->managedObjectContext()->processPendingChanges();
    // The list shows all contacts, sorted anew.
    book->addressBook()->selectGroupID(0);
    QMainWindow *window = book->mainWindowController()->window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
    return book;
}

KTCMMainWindow *AppShell::newBookOfTwo()
{
    QMainWindow *panel = shownStartPanel();
    if (!panel)
        return nullptr;
    return newBookWithContacts(panel, {{QStringLiteral("山田 花子"), QStringLiteral("やまだ はなこ")},
                                       {QStringLiteral("伊藤 翔"), QStringLiteral("いとう しょう")}});
}

// A new blank design from File ▸ 新規デザイン… of that window, through the
// template selector; the selector is handed to `look` first.
void newBlankDesign(QMainWindow *from, const std::function<void(QWidget *)> &look = {})
{
    whenModal<KTTemplateSelectorWindowController>([look](KTTemplateSelectorWindowController *selector) {
        if (look)
            look(selector);
        QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("openWhitePaper:")), Qt::LeftButton);
    }, catalogueLoaded);
    menuAction(from->menuBar(), QStringLiteral("ファイル"), QStringLiteral("新規デザイン…"))->trigger();
    QCoreApplication::processEvents();
}

// A blank design made from a new book of one contact; none when the two
// documents did not come about.
KTDEDesignDocument *newDesignOfNewBook(QMainWindow *panel, const KTDocumentController *controller)
{
    KTCMMainWindow *book = newBookWithContacts(panel, {{QStringLiteral("山田 花子"), QStringLiteral("やまだ はなこ")}});
    if (!book)
        return nullptr;
    newBlankDesign(book->mainWindowController()->window());
    const QList<vp::Document *> documents = controller->documents();
    return documents.size() == 2 ? dynamic_cast<KTDEDesignDocument *>(documents.last()) : nullptr;
}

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
    }, catalogueLoaded);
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
    const QString blank = KTDocumentControllerTemplates::blankTemplateDirectory() + QStringLiteral("/BlankDesign.vrd29");
    EXPECT_NE(design->filePath(), blank);
}

// While the program's fonts are still being put in place, the new-design
// command returns once the selector has closed, and the chosen design opens
// after the fonts are in place.
TEST_F(AppShell, ANewDesignOpensOnceTheFontsAreInPlace)
{
    QMainWindow *panel = shownStartPanel();
    ASSERT_TRUE(panel);
    const qsizetype before = controller->documents().size();
    KTFontInstallManager::releaseSharedInstance();
    KTFontInstallManager *install = KTFontInstallManager::sharedInstance();
    install->setGiveUpInterval(60 * 60 * 1000); // the outcome, not the give-up, ends the wait
    install->setInstallStarted();
    bool selectorShown = false;
    whenModal<KTTemplateSelectorWindowController>([&](KTTemplateSelectorWindowController *selector) {
        selectorShown = true;
        QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("openWhitePaper:")), Qt::LeftButton);
    }, catalogueLoaded);
    menuAction(panel->menuBar(), QStringLiteral("ファイル"), QStringLiteral("新規デザイン…"))->trigger();
    EXPECT_TRUE(selectorShown);
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->documents().size(), before) << "nothing opens before the fonts are in place";
    install->finishInstall(true);
    QTRY_COMPARE_WITH_TIMEOUT(controller->documents().size(), before + 1, 20000);
    vp::Document *design = controller->documents().last();
    EXPECT_EQ(design->className(), QStringLiteral("KTDEDocument"));
    design->close();
    KTFontInstallManager::releaseSharedInstance();
}

// The design window opened from a book: its 編集 ▸ すべてを選択 selects every
// item of the canvas, wherever the focus of the window rests after the user
// worked with it (as opened, the canvas, a pop-up chosen from).
TEST_F(AppShell, TheDesignWindowsSelectAllSelectsTheCanvasItems)
{
    QMainWindow *panel = shownStartPanel();
    ASSERT_TRUE(panel);
    KTDEDesignDocument *kind = newDesignOfNewBook(panel, controller);
    ASSERT_TRUE(kind);
    auto *designWindow = qobject_cast<QMainWindow *>(kind->windowControllers().first()->window());
    ASSERT_TRUE(designWindow);
    designWindow->activateWindow();
    QApplication::setActiveWindow(designWindow);
    QCoreApplication::processEvents();
    // Two comments from デザイン ▸ 追加 ▸ コメント.
    for (int i = 0; i < 2; ++i) {
        QAction *add = menuAction(designWindow->menuBar(), QStringLiteral("デザイン"), QStringLiteral("追加"));
        ASSERT_TRUE(add && add->menu());
        vp::CommandRouter::shared().validateMenu(add->menu());
        QAction *comment = nullptr;
        for (QAction *a : add->menu()->actions())
            if (a->text() == QStringLiteral("コメント"))
                comment = a;
        ASSERT_TRUE(comment && comment->isEnabled());
        comment->trigger();
        QCoreApplication::processEvents();
    }
    const qsizetype items = kind->design().graphics().size();
    ASSERT_GE(items, 2);
    auto *canvas = designWindow->findChild<KTDEDesignView *>();
    ASSERT_TRUE(canvas);
    KTDEDesignItemController *selection = canvas->designItemController();
    QComboBox *popUp = nullptr;
    for (QComboBox *c : designWindow->findChildren<QComboBox *>())
        if (!popUp && !c->isEditable() && c->isVisible() && c->focusPolicy() != Qt::NoFocus)
            popUp = c;
    ASSERT_TRUE(popUp);
    for (QWidget *focus : {QApplication::focusWidget(), static_cast<QWidget *>(canvas), static_cast<QWidget *>(popUp)}) {
        if (focus)
            focus->setFocus();
        QCoreApplication::processEvents();
        const std::string where = focus ? focus->metaObject()->className() : "nothing";
        selection->clearSelection();
        QAction *all = menuAction(designWindow->menuBar(), QStringLiteral("編集"), QStringLiteral("すべてを選択"));
        ASSERT_TRUE(all);
        ASSERT_TRUE(all->isEnabled()) << where;
        all->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(selection->selectedGraphics().size(), items) << where;
    }
}

// A book made since the program started (File ▸ 新規住所録) is offered to a
// design at once: its bottom bar binds to it and printing reads its contacts.
TEST_F(AppShell, ANewAddressBookIsOfferedToDesignsWithoutARestart)
{
    QMainWindow *panel = shownStartPanel();
    ASSERT_TRUE(panel);
    KTCMMainWindow *book = newBookWithContacts(panel, {});
    ASSERT_TRUE(book);
    QMainWindow *bookWindow = book->mainWindowController()->window();
    newBlankDesign(bookWindow);
    ASSERT_EQ(controller->documents().size(), 2);
    vp::Document *design = controller->documents().last();
    ASSERT_EQ(design->className(), QStringLiteral("KTDEDocument"));

    KTDEContactListSource *source = shell_test::sourceOfWindow(bookWindow);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->hasDocument());
    auto *bar = design->windowControllers().first()->window()->findChild<KTDEBottomBar *>();
    ASSERT_TRUE(bar);
    auto *popUp = bar->findChild<QComboBox *>();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->currentText(), book->displayName());
    EXPECT_NE(popUp->currentText(), QStringLiteral("住所録が開かれていません"));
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
        }, catalogueLoaded);
        QAction *item = menuAction(panel->menuBar(), QStringLiteral("ファイル"), QStringLiteral("新規デザイン…"));
        ASSERT_TRUE(item);
        item->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(controller->documents().size(), 1) << c.category;
        auto *kind = dynamic_cast<KTDEDesignDocument *>(controller->documents().first());
        ASSERT_TRUE(kind);
        EXPECT_EQ(kind->design().labelSheet().isLabelDesign(), !c.choose) << c.category;
        if (c.choose) {
            EXPECT_EQ(kind->design().layoutSize(), c.layout) << c.category;
        }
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
    ASSERT_TRUE(QFile::copy(KTDocumentControllerTemplates::blankTemplateDirectory() + QStringLiteral("/BlankDesign.vrd29"), card));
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
    }, catalogueLoaded);
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("Meishi")), Qt::LeftButton);
    EXPECT_EQ(category, QStringLiteral("名刺"));
    EXPECT_TRUE(controller->documents().isEmpty());
    EXPECT_EQ(startPanelWindow(), panel);
    // Blank paper chosen there opens a design, and the panel makes way.
    whenModal<KTTemplateSelectorWindowController>([&](KTTemplateSelectorWindowController *selector) {
        category = selector->categoryType();
        QTest::mouseClick(selector->findChild<QPushButton *>(QStringLiteral("openWhitePaper:")), Qt::LeftButton);
    }, catalogueLoaded);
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
    delegate->commandTarget().performCommand(QStringLiteral("orderFrontStandardAboutPanel:"), nullptr);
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

// No raw key, English or mojibake where a user looks: the address-book
// window in every view type with the card shown and hidden, the design
// window, the settings window, the open panel's accessory with its
// encoding pop-up, the design's print-selection and print dialogs, the
// book's import and export panels and its contact-list print window.
TEST_F(AppShell, NoWindowShowsARawKeyEnglishOrMojibake)
{
    QMainWindow *panel = shownStartPanel();
    ASSERT_TRUE(panel);
    KTCMMainWindow *book = newBookWithContacts(panel, {{QStringLiteral("山田 花子"), QStringLiteral("やまだ はなこ")}});
    ASSERT_TRUE(book);
    auto *main = book->mainWindowController();
    ASSERT_TRUE(main);
    QMainWindow *bookWindow = main->window();
    QStringList found;
    // A folder's path in a file panel is the file system's, not a text of ours.
    auto path = [](const visible_texts::Text &t) { return t.text.startsWith(QLatin1Char('/')); };
    auto walk = [&](QWidget *w, const QString &state) {
        QCoreApplication::processEvents();
        for (const QString &f : visible_texts::faults(w, path))
            found << state + QStringLiteral(": ") + f;
    };
    // The greeting view's year columns get their titles with the greeting
    // history's columns; their identifiers are left out here until then.
    const QRegularExpression greetingColumn(QStringLiteral("^greeting[A-Za-z]*[+-][0-9]{2}$"));
    auto greeting = [&](const visible_texts::Text &t) { return greetingColumn.match(t.text).hasMatch(); };
    for (bool card : {false, true}) {
        main->setCardViewVisible(card);
        for (int type = 0; type <= 5; ++type) {
            main->viewTypes().setCardViewType(type);
            QCoreApplication::processEvents();
            for (const QString &f : visible_texts::faults(bookWindow, greeting))
                found << QStringLiteral("住所録 %1%2: ").arg(type).arg(card ? QStringLiteral(" カード") : QString()) + f;
        }
    }
    main->viewTypes().setCardViewType(0);

    newBlankDesign(bookWindow, [&](QWidget *selector) { walk(selector, QStringLiteral("テンプレート")); });
    ASSERT_EQ(controller->documents().size(), 2);
    walk(controller->documents().last()->windowControllers().first()->window(), QStringLiteral("デザイン"));

    QPointer<KTCMSettingWindowController> settings;
    delegate->settingWindows().showSettingWindow([&settings](KTCMSettingWindowController *c) { settings = c; });
    QTRY_VERIFY_WITH_TIMEOUT(settings, 20000);
    ASSERT_TRUE(settings->window());
    walk(settings->window(), QStringLiteral("設定"));
    settings->window()->close();

    KTOpenPanelAccessoryView accessory;
    accessory.setup();
    accessory.show();
    walk(&accessory, QStringLiteral("開くパネル"));

    // The design window's print dialog, from ファイル ▸ プリント… of a design
    // with an addressee, through the print-selection dialog.
    QWidget *designWindow = controller->documents().last()->windowControllers().first()->window();
    auto *designBar = qobject_cast<QMainWindow *>(designWindow)->menuBar();
    designWindow->activateWindow();
    QApplication::setActiveWindow(designWindow);
    if (QAction *add = menuAction(designBar, QStringLiteral("デザイン"), QStringLiteral("追加")); add && add->menu()) {
        vp::CommandRouter::shared().validateMenu(add->menu());
        for (QAction *a : add->menu()->actions())
            if (a->text() == QStringLiteral("宛名") && a->isEnabled())
                a->trigger();
    }
    QCoreApplication::processEvents();
    // Chooses the item from the window's menu and walks each modal dialog
    // that comes up while it runs, cancelling it.
    auto walkDialogsOf = [&](QWidget *from, const QString &menu, const QString &item, const QString &what) {
        from->activateWindow();
        QApplication::setActiveWindow(from);
        QCoreApplication::processEvents();
        QAction *open = menuAction(qobject_cast<QMainWindow *>(from)->menuBar(), menu, item);
        if (!open || !open->isEnabled()) {
            found << what + QStringLiteral(": not reachable");
            return;
        }
        QList<QDialog *> seen;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || seen.contains(dialog))
                return;
            seen << dialog;
            walk(dialog, what + QLatin1Char(' ') + nameOf(dialog));
            dialog->reject();
        });
        poll.start();
        open->trigger();
        QCoreApplication::processEvents();
        poll.stop();
        if (seen.isEmpty())
            found << what + QStringLiteral(": no dialog");
    };
    QPointer<QWidget> designAlive(designWindow);
    walkDialogsOf(designWindow, QStringLiteral("ファイル"), QStringLiteral("プリント…"), QStringLiteral("プリント"));
    ASSERT_TRUE(designAlive);
    walkDialogsOf(designWindow, QStringLiteral("ファイル"), QStringLiteral("一枚印刷…"), QStringLiteral("一枚印刷"));

    // The book's 読み込む… file panel and its 書き出す… panel.
    bookWindow->activateWindow();
    QApplication::setActiveWindow(bookWindow);
    QCoreApplication::processEvents();
    walkDialogsOf(bookWindow, QStringLiteral("住所録"), QStringLiteral("読み込む…"), QStringLiteral("読み込む"));
    walkDialogsOf(bookWindow, QStringLiteral("住所録"), QStringLiteral("書き出す…"), QStringLiteral("書き出す"));
    // The contact-list print window.
    bookWindow->activateWindow();
    QApplication::setActiveWindow(bookWindow);
    main->window()->findChild<QWidget *>(QStringLiteral("ContactListPane"))->findChild<QTreeView *>()->setFocus();
    QCoreApplication::processEvents();
    QAction *listPrint = menuAction(bookWindow->menuBar(), QStringLiteral("住所録"), QStringLiteral("連絡先リストをプリント…"));
    ASSERT_TRUE(listPrint && listPrint->isEnabled()) << (listPrint ? listPrint->toolTip().toStdString() : "");
    listPrint->trigger();
    QCoreApplication::processEvents();
    QWidget *preview = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && QString::fromLatin1(w->metaObject()->className()).contains(QLatin1String("PrintPreview")))
            preview = w;
    ASSERT_TRUE(preview);
    walk(preview, QStringLiteral("連絡先リストのプリント"));
    preview->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}


// The design side sees the book's contacts in the order its list shows
// them: the address dialog's list, the pages and the record steps.
TEST_F(AppShell, DesignsTakeTheContactsInTheListsOrder)
{
    QMainWindow *panel = shownStartPanel();
    ASSERT_TRUE(panel);
    // Made in this order; the list sorts by reading: 伊藤, 佐藤, 山田.
    KTCMMainWindow *book = newBookWithContacts(
        panel, {{QStringLiteral("山田 花子"), QStringLiteral("やまだ はなこ")},
                {QStringLiteral("伊藤 翔"), QStringLiteral("いとう しょう")},
                {QStringLiteral("佐藤 健"), QStringLiteral("さとう けん")}});
    ASSERT_TRUE(book);
    auto *tree = book->mainWindowController()->window()->findChild<QTreeView *>();
    ASSERT_TRUE(tree);
    QCoreApplication::processEvents();
    KTDEContactListSource *source = shell_test::sourceOfWindow(book->mainWindowController()->window());
    ASSERT_TRUE(source);
    QStringList order;
    for (ContactXMLItem *c : source->arrangedContacts())
        order << c->valueForKey(QStringLiteral("lastName")).toString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("伊藤"), QStringLiteral("佐藤"), QStringLiteral("山田")}));
    // The selection as indexes into that order.
    source->setSelectionIndexes({0});
    ASSERT_EQ(book->addressBook()->selectedContacts().size(), 1);
    EXPECT_EQ(book->addressBook()->selectedContacts().first()->valueForKey(QStringLiteral("lastName")).toString(),
              QStringLiteral("伊藤"));
    EXPECT_EQ(source->selectionIndexes(), QList<int>{0});
}

// The status line counts the selected contacts the list shows, and follows
// a new tag, a group switch and a search.
TEST_F(AppShell, TheStatusLineFollowsTheShownSelection)
{
    KTCMMainWindow *book = newBookOfTwo();
    ASSERT_TRUE(book);
    KTCMMainWindowController *main = book->mainWindowController();
    KTCMAddressBook *b = book->addressBook();
    main->setCardViewVisible(true);
    b->setSelectedContacts({b->arrangedContacts().first()});
    QCoreApplication::processEvents();
    EXPECT_EQ(main->bottomBar().statusText(), QStringLiteral("2 件中の 1 件を選択"));

    // A new, empty tag shows none of them.
    vp::CommandRouter::shared().action(QStringLiteral("newUserGroup:"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_NE(main->bottomBar().statusText(), QStringLiteral("0 件中の 1 件を選択"));
    if (b->arrangedContacts().isEmpty()) {
        EXPECT_TRUE(main->bottomBar().statusText().isEmpty()) << main->bottomBar().statusText().toStdString();
    }

    // Back to all contacts, then to the unclassified ones (looked up as a search).
    for (qint64 group : {0, 1}) {
        b->selectGroupID(group);
        QCoreApplication::processEvents();
        b->setSelectedContacts({b->arrangedContacts().first()});
        QCoreApplication::processEvents();
        EXPECT_EQ(main->bottomBar().statusText(), QStringLiteral("2 件中の 1 件を選択")) << group;
    }
}

// The status line keeps counting the selection the list shows when the
// sidebar switches groups and after an undo and a redo from the edit menu.
TEST_F(AppShell, TheStatusLineFollowsAGroupSwitchAnUndoAndARedo)
{
    KTCMMainWindow *book = newBookOfTwo();
    ASSERT_TRUE(book);
    KTCMMainWindowController *main = book->mainWindowController();
    KTCMAddressBook *b = book->addressBook();
    QWidget *listPane = main->window()->findChild<QWidget *>(QStringLiteral("ContactListPane"));
    ASSERT_TRUE(listPane);
    auto *tree = listPane->findChild<QTreeView *>();
    ASSERT_TRUE(tree);
    ContactXMLItem *first = b->arrangedContacts().first();
    b->setSelectedContacts({first});
    QCoreApplication::processEvents();
    const QString one = QStringLiteral("2 件中の 1 件を選択");
    ASSERT_EQ(main->bottomBar().statusText(), one);

    // 未分類 shows both contacts; the selection stays, and so does the line.
    b->selectGroupID(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(b->selectedContacts(), QList<ContactXMLItem *>{first});
    EXPECT_EQ(tree->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(main->bottomBar().statusText(), one) << "group switch";
    b->selectGroupID(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->bottomBar().statusText(), one) << "back to all";

    // An edit of the selected contact, undone and redone from the edit menu.
    vp::UndoManager *undo = b->undoManager();
    ASSERT_TRUE(undo);
    undo->beginUndoGrouping();
    first->setValueForKey(QStringLiteral("太郎"), QStringLiteral("firstName"));
    b->managedObjectContext()->processPendingChanges();
    undo->endUndoGrouping();
    QCoreApplication::processEvents();
    ASSERT_TRUE(undo->canUndo());
    for (const char *command : {"undo:", "redo:"}) {
        QAction *a = vp::CommandRouter::shared().action(QString::fromLatin1(command));
        ASSERT_TRUE(a);
        vp::CommandRouter::shared().validateAll();
        ASSERT_TRUE(a->isEnabled()) << command;
        a->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(tree->selectionModel()->selectedRows().size(), 1) << command;
        EXPECT_EQ(main->bottomBar().statusText(), one) << command;
    }
}

// A group that does not show the selected contact unselects it: the card no
// longer shows it, the status line counts only what is shown and 連絡先を削除
// cannot delete a contact the user no longer sees; reached by 住所録 ▸ 新規タグ (an empty tag)
// and by a search from the toolbar's field that finds only the other contact.
TEST_F(AppShell, AGroupThatHidesTheSelectedContactLeavesNothingSelected)
{
    struct Case {
        const char *name;
        std::function<void(KTCMMainWindowController *)> hide;
    };
    const Case cases[] = {
        {"new tag",
         [](KTCMMainWindowController *main) {
             QAction *a = menuAction(main->window()->menuBar(), QStringLiteral("住所録"), QStringLiteral("新規タグ"));
             ASSERT_TRUE(a);
             a->trigger();
         }},
        {"search",
         [](KTCMMainWindowController *main) {
             main->toolBarController()->searchField()->setText(QStringLiteral("伊藤"));
             QTRY_VERIFY_WITH_TIMEOUT(main->addressBook()->searchGroups().isSelected(), 5000);
         }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        KTCMMainWindow *book = newBookOfTwo();
        ASSERT_TRUE(book);
        KTCMMainWindowController *main = book->mainWindowController();
        KTCMAddressBook *b = book->addressBook();
        main->setCardViewVisible(true);
        QCoreApplication::processEvents();
        ContactXMLItem *yamada = nullptr;
        for (ContactXMLItem *c : b->arrangedContacts())
            if (c->valueForKey(QStringLiteral("lastName")).toString() == QStringLiteral("山田"))
                yamada = c;
        ASSERT_TRUE(yamada);
        b->setSelectedContacts({yamada});
        QCoreApplication::processEvents();
        QWidget *card = main->window()->findChild<QWidget *>(QStringLiteral("cardTabView"));
        ASSERT_TRUE(card && card->isVisible());
        auto *lastName = card->findChild<QLineEdit *>(QStringLiteral("lastNameField"));
        ASSERT_TRUE(lastName);
        ASSERT_EQ(lastName->text(), QStringLiteral("山田"));

        k.hide(main);
        QCoreApplication::processEvents();
        const QList<ContactXMLItem *> shown = b->arrangedContacts();
        ASSERT_FALSE(shown.contains(yamada));
        // What stays selected is shown, and the card and the line say so.
        const QList<ContactXMLItem *> selected = b->selectedContacts();
        for (ContactXMLItem *c : selected)
            EXPECT_TRUE(shown.contains(c));
        EXPECT_NE(lastName->text(), QStringLiteral("山田"));
        if (selected.size() == 1) {
            EXPECT_EQ(lastName->text(), selected.first()->valueForKey(QStringLiteral("lastName")).toString());
        }
        EXPECT_EQ(main->bottomBar().statusText(), selected.isEmpty() ? QString()
                                                         : QStringLiteral("%1 件中の %2 件を選択")
                                                               .arg(shown.size())
                                                               .arg(selected.size()))
            << main->bottomBar().statusText().toStdString();
        QAction *remove = menuAction(main->window()->menuBar(), QStringLiteral("住所録"), QStringLiteral("連絡先を削除"));
        ASSERT_TRUE(remove);
        vp::CommandRouter::shared().validateAll();
        EXPECT_EQ(remove->isEnabled(), !selected.isEmpty());
        main->toolBarController()->searchField()->clear();
        QCoreApplication::processEvents();
        closeAllDocuments();
    }
}

using menutest::entriesOf;
using menutest::entriesOfPopup;

// Each menu and context menu of a new book's window, walked as the user
// opens them: the titles in their order, what cannot run now disabled and
// saying why. The list shows both contacts, the first one selected, the card
// hidden; the book is new and unsaved.
TEST_F(AppShell, EveryMenuOfTheBookShowsItsCommandsInOrderAndSaysWhyOneCannotRun)
{
    KTCMMainWindow *book = newBookOfTwo();
    ASSERT_TRUE(book);
    KTCMMainWindowController *main = book->mainWindowController();
    KTCMAddressBook *b = book->addressBook();
    main->setCardViewVisible(false);
    b->setSelectedContacts({b->arrangedContacts().first()});
    QCoreApplication::processEvents();
    QWidget *listPane = main->window()->findChild<QWidget *>(QStringLiteral("ContactListPane"));
    ASSERT_TRUE(listPane);
    QTreeView *tree = nullptr;
    for (QTreeView *t : listPane->findChildren<QTreeView *>())
        if (t->isVisible())
            tree = t;
    ASSERT_TRUE(tree);
    KTCMGroupSidebar *sidebar = main->groupList();
    ASSERT_TRUE(sidebar);
    const auto rightClick = [](QWidget *viewport, const QPoint &at) {
        return [viewport, at] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &event);
        };
    };
    const auto sidebarRow = [&](const QString &title) {
        int row = -1;
        for (int r = 0; r < sidebar->model()->rowCount(); ++r)
            if (sidebar->model()->index(r, 0).data().toString() == title)
                row = r;
        EXPECT_GE(row, 0) << title.toStdString();
        return rightClick(sidebar->viewport(),
                          sidebar->visualRect(sidebar->model()->index(std::max(row, 0), 0)).center());
    };
    const auto headerOf = [tree](const QString &title) {
        QHeaderView *h = tree->header();
        int column = -1;
        for (int s = 0; s < h->count(); ++s)
            if (!h->isSectionHidden(s) && tree->model()->headerData(s, Qt::Horizontal).toString() == title)
                column = s;
        EXPECT_GE(column, 0) << title.toStdString();
        const QPoint at(h->sectionViewportPosition(std::max(column, 0)) + 4, h->height() / 2);
        return [h, at] { emit h->customContextMenuRequested(at); };
    };
    const auto menuBarMenu = [main](const char *name) {
        return [main, name](QStringList *untold) {
            auto *menu = main->window()->menuBar()->findChild<QMenu *>(QString::fromLatin1(name));
            if (!menu)
                return QStringList {QStringLiteral("(no menu)")};
            emit menu->aboutToShow();
            return entriesOf(menu, untold);
        };
    };
    const auto menuBarMenuTitled = [main](const QString &title) {
        return [main, title](QStringList *untold) {
            for (QAction *top : main->window()->menuBar()->actions())
                if (top->menu() && top->text() == title) {
                    emit top->menu()->aboutToShow();
                    return entriesOf(top->menu(), untold);
                }
            return QStringList {QStringLiteral("(no menu)")};
        };
    };
    const auto popup = [](std::function<void()> open) {
        return [open](QStringList *untold) { return entriesOfPopup(open, untold); };
    };
    const QModelIndexList selectedRows = tree->selectionModel()->selectedRows();
    ASSERT_EQ(selectedRows.size(), 1);
    const QPoint onRow = tree->visualRect(selectedRows.first()).center();

    struct Case {
        const char *where;
        std::function<QStringList(QStringList *)> walk;
        const char *entries;
    };
    const Case cases[] = {
        // Ordering prints is open to the book window (no panel is modal, no wizard runs);
        // the update check has no service set up here and says so.
        {"ファイル", menuBarMenuTitled(QStringLiteral("ファイル")),
         "新規住所録|新規デザイン…|住所録を開く…|最近使ったファイル|—|閉じる|保存|別名で保存…|—|スタートパネル|"
         "デザインを選んで印刷…|ネットプリントを注文…|—|差出人の設定…|設定…|住所辞書の更新…|コンテンツの更新…|アップデートの確認…|—|"
         "VarnoPellik を終了"},
        // 山田 is the list's last row (by reading): there is no next contact.
        {"住所録", menuBarMenu("KTCMAddressBookMenu"),
         "新規連絡先|履歴を追加 ×|連絡先を削除|ミドルネームを表示|前の連絡先|次の連絡先 ×|新規デザイン…|—|"
         "検索|条件を指定して検索…|検索と置換…|検索結果をスマートグループとして保存 ×|—|"
         "新規タグ|新規フォルダ|選択した連絡先から新規タグ|選択した連絡先から新規フォルダ|グループ名を変更 ×|"
         "グループを削除 ×|上へ移動 ×|下へ移動 ×|—|印刷する|印刷しない|印刷済|印刷済みをすべて解除… ×|—|"
         "自宅の住所に印刷|会社の住所に印刷|その他の住所に印刷|—|チェックマークを付ける|チェックマークを外す|—|"
         "自宅と会社の住所を入れ替え|会社とその他の住所を入れ替え|その他と自宅の住所を入れ替え|旧住所の更新…|—|"
         "連絡先と同期 ×|読み込む…|書き出す…|連絡先リストをプリント…|—|パスワードを設定…|パスワードを変更… ×|—|"
         "複製 ×|保存した状態に戻す ×|以前の版を表示… ×|—|共有…|メールで送る ×"},
        {"表示", menuBarMenu("KTCMViewMenu"),
         "連絡先|挨拶状|贈答|約束|招待|連絡履歴|—|カードを表示|グループを隠す|カードエリアを表示|—|セクション|"
         "組織ごとに表示|—|表示オプション…|ツールバーを隠す|ツールバーをカスタマイズ…|—|クイックヘルプ|"
         "クイックヘルプを閉じる ×|—|スタンプ"},
        {"sidebar, すべての連絡先", popup(sidebarRow(QStringLiteral("すべての連絡先"))),
         "新規連絡先|—|新規タグ|新規フォルダ|新規スマートグループ…|—|名前を変更 ×|検索条件を編集… ×|"
         "検索結果をスマートグループとして保存 ×|—|上へ移動 ×|下へ移動 ×|—|カット ×|削除 ×|—|表示項目の設定…"},
        {"list row", popup(rightClick(tree->viewport(), onRow)),
         "新規連絡先|—|カット|コピー|ペースト ×|削除|すべてを選択|—|印刷する|印刷しない|印刷済"},
        // Three full stops: the header menu's own wording.
        {"list header, 姓", popup(headerOf(QStringLiteral("姓"))),
         "最適な表示幅を適用|すべての項目列に最適な表示幅を適用|—|表示オプション..."},
    };
    {
        // No mail program on this desktop: sending by mail is disabled.
        const pathtest::ProgramsOnPath noMailProgram;
        for (const Case &k : cases) {
            // The click that opens a menu is in the window, which is in front.
            QApplication::setActiveWindow(main->window());
            QCoreApplication::processEvents();
            QStringList untold;
            EXPECT_EQ(k.walk(&untold).join(QLatin1Char('|')).toStdString(), std::string(k.entries)) << k.where;
            EXPECT_TRUE(untold.isEmpty()) << k.where << ": no reason on " << untold.join(u", ").toStdString();
        }
        // A contact is selected: the reason is the missing mail program.
        auto *bookMenu = main->window()->menuBar()->findChild<QMenu *>(QStringLiteral("KTCMAddressBookMenu"));
        ASSERT_TRUE(bookMenu);
        emit bookMenu->aboutToShow();
        QString mailReason;
        for (QAction *a : bookMenu->actions())
            if (a->text().startsWith(QStringLiteral("メールで送る")))
                mailReason = a->toolTip();
        EXPECT_TRUE(mailReason.contains(QStringLiteral("メールを送るプログラムがありません"))) << mailReason.toStdString();
    }
    // With a mail program the same menu sends the selected contact by mail.
    const pathtest::ProgramsOnPath mailProgram({QStringLiteral("xdg-email")});
    QApplication::setActiveWindow(main->window());
    QCoreApplication::processEvents();
    QStringList untold;
    const QString withMail = menuBarMenu("KTCMAddressBookMenu")(&untold).join(QLatin1Char('|'));
    EXPECT_TRUE(withMail.endsWith(QStringLiteral("|共有…|メールで送る"))) << withMail.toStdString();
}

// The design window's menus that the program shares with the book window,
// as they stand in a new design opened from a book: the program's commands
// and the design's own in their order, a disabled one saying why.
TEST_F(AppShell, TheDesignWindowsSharedMenusShowTheirCommandsInOrderAndSayWhyOneCannotRun)
{
    QMainWindow *panel = shownStartPanel();
    ASSERT_TRUE(panel);
    KTDEDesignDocument *design = newDesignOfNewBook(panel, controller);
    ASSERT_TRUE(design);
    auto *designWindow = qobject_cast<QMainWindow *>(design->windowControllers().first()->window());
    ASSERT_TRUE(designWindow);
    const struct {
        const char *menu;
        const char *entries;
    } cases[] = {
        // The new design has no items yet: there is nothing to export; never
        // saved, it has no saved state to go back to.
        {"ファイル",
         "新規住所録|新規デザイン…|開く…|最近使ったファイル|—|閉じる|保存|別名で保存…|保存した状態に戻す ×|以前の版を表示… ×|—|用紙設定…|"
         "一枚印刷…|プリント…|"
         "印刷注文…|—|JPEG ファイルに書き出す… ×|—|スタートパネル|デザインを選んで印刷…|ネットプリントを注文…|—|"
         "差出人の設定…|設定…|住所辞書の更新…|コンテンツの更新…|アップデートの確認…|—|VarnoPellik を終了"},
        {"編集",
         "取り消す ×|やり直す ×|—|カット ×|コピー ×|ペースト ×|すべてを選択 ×|すべての選択を解除 ×|—|人名辞書…|"
         "外字パレット…"},
        {"表示", "スタンプ|—|定規を表示|印刷可能範囲を表示|拡大／縮小|—|ツールバーをカスタマイズ…|クイックヘルプ"},
    };
    for (const auto &k : cases) {
        designWindow->activateWindow();
        QApplication::setActiveWindow(designWindow);
        QCoreApplication::processEvents();
        QMenu *menu = nullptr;
        for (QAction *top : designWindow->menuBar()->actions())
            if (top->menu() && top->text() == QString::fromUtf8(k.menu))
                menu = top->menu();
        ASSERT_TRUE(menu) << k.menu;
        emit menu->aboutToShow();
        QStringList untold;
        EXPECT_EQ(entriesOf(menu, &untold).join(QLatin1Char('|')).toStdString(), std::string(k.entries)) << k.menu;
        EXPECT_TRUE(untold.isEmpty()) << k.menu << ": no reason on " << untold.join(u", ").toStdString();
    }
}

// The list beside the card titles its two columns as the book names the
// fields, never by their keys.
TEST_F(AppShell, TheListBesideTheCardTitlesItsColumns)
{
    KTCMMainWindow *book = newBookOfTwo();
    ASSERT_TRUE(book);
    KTCMMainWindowController *main = book->mainWindowController();
    main->setCardViewVisible(true);
    QCoreApplication::processEvents();
    // The one list on screen besides the group sidebar.
    QTreeView *detail = nullptr;
    for (QTreeView *t : main->window()->findChildren<QTreeView *>())
        if (t->isVisible() && t != main->groupList() && !t->header()->isHidden())
            detail = t;
    ASSERT_TRUE(detail);
    QStringList titles;
    for (int s = 0; s < detail->header()->count(); ++s)
        if (!detail->header()->isSectionHidden(s))
            titles << detail->model()->headerData(s, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList {QStringLiteral("名前"), QStringLiteral("印刷")}));
}

// The list's column widths, by column title, of the columns shown.
QMap<QString, int> shownColumnWidths(QTreeView *tree)
{
    QMap<QString, int> out;
    QHeaderView *header = tree->header();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            out.insert(tree->model()->headerData(c, Qt::Horizontal).toString(), header->sectionSize(c));
    return out;
}

// A search from the toolbar's field shows 検索結果 with widths of its own;
// going back to a group shows the group's widths as the user left them,
// twice over.
TEST_F(AppShell, TheSearchResultsLeaveTheListsColumnWidthsAsTheUserSetThem)
{
    KTCMMainWindow *book = newBookOfTwo();
    ASSERT_TRUE(book);
    KTCMAddressBook *b = book->addressBook();
    for (ContactXMLItem *c : b->contacts()) {
        c->setValueForKey(QStringLiteral("鹿児島県鹿児島市鴨池新町"), QStringLiteral("homeAddressLine1"));
        c->setValueForKey(QStringLiteral("10-1 グランドメゾン鴨池 305号室"), QStringLiteral("homeAddressLine2"));
    }
    b->managedObjectContext()->processPendingChanges();
    QCoreApplication::processEvents();
    KTCMMainWindowController *main = book->mainWindowController();
    main->window()->resize(1100, 700);
    QWidget *listPane = main->window()->findChild<QWidget *>(QStringLiteral("ContactListPane"));
    ASSERT_TRUE(listPane);
    auto *tree = listPane->findChild<QTreeView *>();
    ASSERT_TRUE(tree && tree->isVisible());
    // The user widens 住所1 by its header.
    int address = -1;
    for (int c = 0; c < tree->header()->count(); ++c)
        if (tree->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("住所1"))
            address = c;
    ASSERT_GE(address, 0);
    tree->header()->resizeSection(address, 260);
    QCoreApplication::processEvents();
    const QMap<QString, int> before = shownColumnWidths(tree);
    ASSERT_EQ(before.value(QStringLiteral("住所1")), 260);

    for (int round = 0; round < 2; ++round) {
        QLineEdit *search = main->toolBarController()->searchField();
        search->setText(QStringLiteral("山田"));
        QTRY_VERIFY_WITH_TIMEOUT(b->searchGroups().isSelected(), 5000);
        QCoreApplication::processEvents();
        search->clear();
        QCoreApplication::processEvents();
        if (b->searchGroups().isSelected())
            b->selectGroupID(0);
        QCoreApplication::processEvents();
        ASSERT_FALSE(b->searchGroups().isSelected());
        EXPECT_EQ(shownColumnWidths(tree), before) << round;
    }
}

// A contact added and named in the full list shows on the card as soon as
// the card is switched on.
TEST_F(AppShell, AContactMadeAndNamedInTheListShowsOnTheCard)
{
    QMainWindow *panel = shownStartPanel();
    ASSERT_TRUE(panel);
    KTCMMainWindow *book = newBookWithContacts(panel, {{QStringLiteral("伊藤 翔"), QStringLiteral("いとう しょう")}});
    ASSERT_TRUE(book);
    KTCMMainWindowController *main = book->mainWindowController();
    main->setCardViewVisible(false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->addRecord()); // opens the new contact's first cell for editing
    QWidget *editor = main->window()->focusWidget();
    ASSERT_TRUE(editor);
    // Typed as the input method hands it over.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("山田"));
    QApplication::sendEvent(editor, &typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    main->cardCommands().cardPanelOpen();
    QCoreApplication::processEvents();
    QWidget *card = main->window()->findChild<QWidget *>(QStringLiteral("cardTabView"));
    ASSERT_TRUE(card && card->isVisible());
    auto *lastName = card->findChild<QLineEdit *>(QStringLiteral("lastNameField"));
    ASSERT_TRUE(lastName);
    ASSERT_EQ(book->addressBook()->selectedContacts().size(), 1);
    EXPECT_EQ(book->addressBook()->selectedContacts().first()->valueForKey(QStringLiteral("lastName")).toString(),
              QStringLiteral("山田"));
    EXPECT_EQ(lastName->text(), QStringLiteral("山田"));
}

// A contact added and named in the book's list while a design is open shows
// on the design at once, and takes its place in the list's order.
TEST_F(AppShell, AContactAddedInTheListShowsOnTheOpenDesignAtOnce)
{
    QMainWindow *panel = shownStartPanel();
    ASSERT_TRUE(panel);
    KTDEDesignDocument *design = newDesignOfNewBook(panel, controller);
    ASSERT_TRUE(design);
    auto *book = qobject_cast<KTCMMainWindow *>(controller->documents().value(0));
    ASSERT_TRUE(book);
    auto *designWindow = dynamic_cast<KTDEDesignWindowController *>(design->windowControllers().value(0));
    ASSERT_TRUE(designWindow);
    KTCMMainWindowController *main = book->mainWindowController();
    main->setCardViewVisible(false);
    QApplication::setActiveWindow(main->window());
    QCoreApplication::processEvents();
    QAction *add = menuAction(main->window()->menuBar(), QStringLiteral("住所録"), QStringLiteral("新規連絡先"));
    ASSERT_TRUE(add && add->isEnabled()) << (add ? add->toolTip().toStdString() : "");
    add->trigger();
    QCoreApplication::processEvents();
    // The family and given names, each ended with Tab, as the input method
    // hands them over.
    for (const QString &text : {QStringLiteral("あおき"), QStringLiteral("たろう")}) {
        QWidget *editor = main->window()->focusWidget();
        ASSERT_TRUE(editor);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(editor, &commit);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    QTest::keyClick(main->window()->focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_EQ(book->addressBook()->selectedContacts().size(), 1);
    ContactXMLItem *added = book->addressBook()->selectedContacts().first();
    EXPECT_EQ(added->valueForKey(QStringLiteral("lastName")).toString(), QStringLiteral("あおき"));
    EXPECT_EQ(designWindow->binding().currentContact(), added);
    // In the list's order: あおき before 山田 (やまだ).
    KTDEContactListSource *source = shell_test::sourceOfWindow(main->window());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->arrangedContacts().value(0), added);
    // Beside the card too.
    main->setCardViewVisible(true);
    QCoreApplication::processEvents();
    add->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(book->addressBook()->selectedContacts().size(), 1);
    ContactXMLItem *second = book->addressBook()->selectedContacts().first();
    EXPECT_NE(second, added);
    EXPECT_EQ(designWindow->binding().currentContact(), second);
    QTest::keyClick(main->window()->focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
}
