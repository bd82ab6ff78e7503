#include "KTCMMainWindowController.h"

#include "KTCMContactNameTable.h"
#include "KTCMGroupSidebar.h"
#include "KTCMMainWindow.h"
#include "KTCMPaneFactory.h"
#include "KTCMQuickHelpViewController.h"
#include "KTCMSearchOptionMenuController.h"
#include "KTCMSelectCardWindowDisplayWindowController.h"
#include "KTCMUpdateAddressVerificationController.h"
#include "KTCMViewSelectorBarController.h"

#include "Classes/ContactManager/Document/KTCMDictionaryDownloader.h"

#include "Classes/ContactManager/Card/KTCMCardPanelController.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/Util/KTSharing.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "Classes/SearchCore/KTCMPredicUtil.h"
#include "Classes/SearchCore/KTCMSearchMgr.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "KTCommon/KTCommonConfig.h"
#include "Platform/UI/Commands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString uniqueIDsKey()
{
    return QStringLiteral("selectedUniqueIDs");
}

KTCMMainWindowController::CardDisplayChooser g_cardDisplayChooser;

} // namespace

KTCMMainWindowController::KTCMMainWindowController(KTCMMainWindow *document) : m_document(document)
{
    setDocument(document);
}

KTCMMainWindowController::~KTCMMainWindowController()
{
    // The observations registered with this controller as owner go with it.
    vp::NotificationCenter::defaultCenter().removeObserver(this);
    if (KTCMAddressBook *book = addressBook(); book && book->undoManager() &&
                                               book->undoManager()->viewStateProvider() == this)
        book->undoManager()->setViewStateProvider(nullptr);
}

KTCMAddressBook *KTCMMainWindowController::addressBook() const
{
    return m_document ? m_document->addressBook() : nullptr;
}

QMainWindow *KTCMMainWindowController::makeWindow()
{
    auto *w = new QMainWindow;
    w->setObjectName(QStringLiteral("KTCMListWindow"));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

bool KTCMMainWindowController::windowShouldClose()
{
    if (m_document && !m_document->shouldCloseWithChanges())
        return false;
    auto &center = vp::NotificationCenter::defaultCenter();
    center.postNotification(QStringLiteral("changeKTCMWindow"), this,
                            {{QStringLiteral("Type"), QStringLiteral("closeKTCMWindow")}});
    center.postNotification(QStringLiteral("KTCMDocumentWillClose"), this);
    return true;
}

bool KTCMMainWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window()) {
        const char *type = nullptr;
        if (event->type() == QEvent::WindowActivate)
            type = "becomeKTCMWindow";
        else if (event->type() == QEvent::WindowStateChange && window()->isMinimized())
            type = "miniaturizeKTCMWindow";
        if (type)
            vp::NotificationCenter::defaultCenter().postNotification(
                QStringLiteral("changeKTCMWindow"), this, {{QStringLiteral("Type"), QString::fromLatin1(type)}});
    }
    return vp::WindowController::eventFilter(watched, event);
}

void KTCMMainWindowController::windowDidLoad()
{
    KTCMAddressBook *book = addressBook();
    QMainWindow *w = window();
    buildToolbar();
    buildMenu();

    m_mainSplit = new QSplitter(Qt::Horizontal, w);
    m_mainSplit->setObjectName(QStringLiteral("MainSplitView"));
    m_sidebar = new KTCMGroupSidebar(book, m_mainSplit);
    auto *right = new QWidget(m_mainSplit);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    m_viewSelector = new KTCMViewSelectorBarController(right);
    rightLayout->addWidget(m_viewSelector);
    m_listCardSplit = new QSplitter(Qt::Horizontal, right);
    m_listCardSplit->setObjectName(QStringLiteral("ListCardSplitView"));
    rightLayout->addWidget(m_listCardSplit, 1);
    connect(m_viewSelector, &KTCMViewSelectorBarController::viewSelectorBarSelectionDidChange, this, [this](int type) {
        if (KTCMPaneFactory *factory = KTCMPaneFactory::shared())
            factory->setViewType(m_listPane, type);
        vp::NotificationCenter::defaultCenter().postNotification(
            QStringLiteral("KTCMViewSelectorBarSelectionDidChange"), this, {{QStringLiteral("viewType"), type}});
    });
    if (KTCMPaneFactory *factory = KTCMPaneFactory::shared())
        m_listPane = factory->makeContactListPane(book, m_listCardSplit);
    if (!m_listPane)
        m_listPane = new KTCMContactNameTable(book, m_listCardSplit);
    m_listPane->setObjectName(QStringLiteral("TableView"));
    // The card edits the selected contacts beside the list.
    auto *card = new KTCMCardPanelController(m_listCardSplit);
    card->setCurrentDoc(book);
    if (KTCMPaneFactory *factory = KTCMPaneFactory::shared())
        factory->attachOrganizationView(m_listPane, card);
    m_cardPane = card;
    m_cardPane->setMinimumWidth(280);
    // The sidebar keeps 158 to 230 points and may collapse; the list keeps 234.
    m_sidebar->setMinimumWidth(158);
    m_sidebar->setMaximumWidth(230);
    m_mainSplit->setCollapsible(0, true);
    m_mainSplit->setCollapsible(1, false);
    m_listPane->setMinimumWidth(234);
    if (KTCMPaneFactory *factory = KTCMPaneFactory::shared())
        factory->setCardPanelActive(m_listPane, !m_cardPane->isHidden());
    m_listCardSplit->setCollapsible(0, false);
    m_mainSplit->setStretchFactor(1, 1);
    // The mode tab view: edit, (contact-list print preview), quick help.
    m_modes = new QStackedWidget(w);
    m_modes->setObjectName(QStringLiteral("ModeTabView"));
    m_modes->addWidget(m_mainSplit);
    m_modes->addWidget(new QWidget(m_modes));
    m_quickHelp = new KTCMQuickHelpViewController(m_modes);
    m_modes->addWidget(m_quickHelp);
    connect(m_quickHelp, &KTCMQuickHelpViewController::done, this, [this] { setViewMode(0); });
    connect(m_quickHelp, &KTCMQuickHelpViewController::addRecordRequested, this, [this] {
        setViewMode(0);
        if (KTCMAddressBook *b = addressBook())
            b->addRecord();
    });
    w->setCentralWidget(m_modes);
    m_statusField = new QLabel(w);
    m_statusField->setObjectName(QStringLiteral("statusField"));
    w->statusBar()->addWidget(m_statusField, 1);

    registerCommands();
    book->undoManager()->setViewStateProvider(this);
    if (const ContactXML *root = book->root()) {
        const QString folder = KTCMAddressBook::commonFolderPath(
            KTCommonConfig::sharedKTCommonConfig()->varnoCommonPath(), root->uniqueID());
        if (!folder.isEmpty())
            QDir().mkpath(folder);
    }
    applyLayout();
    // Once after the set-up, as if the window had become main.
    vp::NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("changeKTCMWindow"), this, {{QStringLiteral("Type"), QStringLiteral("becomeKTCMWindow")}});
    vp::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(KTCMDocumentArrangedContactsChangedNotification), book,
        [this](const vp::Notification &) { synchronizeWindowTitleWithDocumentName(); });
    // The status line follows the selection and the shown contacts.
    for (const char *name : {KTCMDocumentAddressSelectionChangedNotification, KTCMDocumentArrangedContactsChangedNotification})
        vp::NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(name), book,
                                                            [this](const vp::Notification &) { updateViews(); });
    // While a search runs in this window (the main one), the status line says so.
    vp::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(KTCMStartSearchNotification), nullptr, [this](const vp::Notification &) {
            if (!m_statusField || !window() || !window()->isActiveWindow() || m_searchShown)
                return;
            m_searchShown = true;
            m_lastStatusFieldText = m_statusField->text();
            m_statusField->setText(vp::localizedString(QStringLiteral("isSearching")));
            m_statusField->repaint();
        });
    vp::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(KTCMEndSearchNotification), nullptr, [this](const vp::Notification &) {
            if (!m_searchShown || !m_statusField)
                return; // this window did not show the search
            m_searchShown = false;
            if (m_statusField->text() == vp::localizedString(QStringLiteral("isSearching")))
                m_statusField->setText(m_lastStatusFieldText);
            m_lastStatusFieldText.clear();
        });
    updateViews();
    // A search that ended elsewhere (another group chosen, undo) empties the field.
    vp::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(KTCMDocumentGroupsChangedNotification), book, [this](const vp::Notification &) {
            KTCMAddressBook *b = addressBook();
            if (b && !b->searchGroup() && m_search && !m_search->text().isEmpty())
                deselectSeek();
        });
}

void KTCMMainWindowController::buildToolbar()
{
    auto &router = vp::CommandRouter::shared();
    m_toolbar = window()->addToolBar(QStringLiteral("KTCMMainWindowToolbar"));
    m_toolbar->setObjectName(QStringLiteral("KTCMMainWindowToolbar"));
    m_toolbar->addAction(router.action(QStringLiteral("addAction:"), QStringLiteral("新規連絡先"),
                                       QKeySequence(Qt::CTRL | Qt::Key_N | Qt::SHIFT)));
    m_toolbar->addAction(router.action(QStringLiteral("deleteAction:"), QStringLiteral("削除")));
    m_toolbar->addSeparator();
    m_toolbar->addAction(router.action(QStringLiteral("newUserGroup:"), QStringLiteral("新規タグ")));
    m_toolbar->addAction(router.action(QStringLiteral("newFolderGroup:"), QStringLiteral("新規フォルダ")));
    m_toolbar->addSeparator();
    // Printing, export and the Contacts sync belong to their own parts of the
    // program; until they are there the commands stay disabled.
    m_toolbar->addAction(router.action(QStringLiteral("print:"), QStringLiteral("プリント…"), QKeySequence::Print));
    m_toolbar->addAction(router.action(QStringLiteral("exportDocument:"), QStringLiteral("書き出す…")));
    m_toolbar->addAction(router.action(QStringLiteral("syncContacts:"), QStringLiteral("連絡先と同期")));
    m_toolbar->addAction(router.action(QStringLiteral("showCardWindow:"), QStringLiteral("カード")));
    m_toolbar->addAction(router.action(QStringLiteral("chooseFromSharingServicePicker:"), QStringLiteral("共有")));
    auto *spacer = new QWidget(m_toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spacer);
    m_search = new QLineEdit(m_toolbar);
    m_search->setObjectName(QStringLiteral("SearchField"));
    m_search->setPlaceholderText(QStringLiteral("検索"));
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(240);
    m_toolbar->addWidget(m_search);
    // The switches of the last search-field search carry over; every window
    // starts with the first option.
    m_searchOptions = new KTCMSearchOptionMenuController(this);
    m_searchOptions->setSearchField(m_search);
    if (const auto last = KTCMSearchMgr::getUserDefault(KTCMSearchMgr::Sender::SearchField))
        if (const KTCMPredicateUnit *first = last->getPredicateUnitAtIndex(0)) {
            m_searchOptions->setIsCaseSensitive(first->getCaseSensitive());
            m_searchOptions->setIsCompanyCaseSensitive(first->getCompanySensitive());
        }
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        if (!m_settingSearchText)
            selectSeek();
    });
}

void KTCMMainWindowController::buildMenu()
{
    // The address book's own menu, before Help, on this window's menu bar.
    QMenuBar *bar = window()->menuBar();
    auto &router = vp::CommandRouter::shared();
    auto *menu = new QMenu(QStringLiteral("住所録"), bar);
    menu->setObjectName(QStringLiteral("KTCMAddressBookMenu"));
    const struct {
        const char *command, *title;
        QKeySequence shortcut;
    } items[] = {
        {"addAction:", "新規連絡先", {}},
        {"deleteAction:", "連絡先を削除", {}},
        {nullptr, nullptr, {}},
        {"searchInDocument:", "検索", QKeySequence::Find},
        {"saveAsSmartGroup:", "検索結果をスマートグループとして保存", {}},
        {nullptr, nullptr, {}},
        {"newUserGroup:", "新規タグ", {}},
        {"newFolderGroup:", "新規フォルダ", {}},
        {"newGroupFromSelection:", "選択した連絡先から新規タグ", {}},
        {"newFolderFromSelection:", "選択した連絡先から新規フォルダ", {}},
        {"editGroupName:", "グループ名を変更", {}},
        {"deleteGroup:", "グループを削除", {}},
        {nullptr, nullptr, {}},
        {"changePrintStatusPrint:", "印刷する", {}},
        {"changePrintStatusNotPrint:", "印刷しない", {}},
        {"changePrintStatusPrinted:", "印刷済み", {}},
        {"clearAllPrintStatusPrinted:", "印刷済みをすべて解除…", {}},
        {nullptr, nullptr, {}},
        {"excangeHomeAddress:", "自宅と会社の住所を入れ替え", {}},
        {"excangeOfficeAddress:", "会社とその他の住所を入れ替え", {}},
        {"excangeEtcAddress:", "その他と自宅の住所を入れ替え", {}},
        {"updateOldAddress:", "旧住所の更新…", {}},
        {nullptr, nullptr, {}},
        {"setPassword:", "パスワードを設定…", {}},
        {"changePassword:", "パスワードを変更…", {}},
        {nullptr, nullptr, {}},
        {"duplicateDocument:", "複製", {}},
        {"revertDocumentToSaved:", "保存した状態に戻す", {}},
        {"browseDocumentVersions:", "以前の版を表示…", {}},
        {nullptr, nullptr, {}},
        {"chooseFromSharingServicePicker:", "共有…", {}},
        {"shareByMail:", "メールで送る", {}},
        {nullptr, nullptr, {}},
        {"showQuickHelp:", "クイックヘルプ", {}},
        {"hideQuickHelp:", "クイックヘルプを閉じる", {}},
    };
    for (const auto &i : items) {
        if (!i.command)
            menu->addSeparator();
        else
            menu->addAction(router.action(QString::fromLatin1(i.command), QString::fromUtf8(i.title), i.shortcut));
    }
    router.watchMenu(menu);
    QAction *before = nullptr;
    for (QAction *top : bar->actions())
        if (top->text() == QStringLiteral("ヘルプ"))
            before = top;
    bar->insertMenu(before, menu);
}

void KTCMMainWindowController::registerCommands()
{
    KTCMAddressBook *book = addressBook();
    vp::CommandHandlers &c = commands();
    c.add(QStringLiteral("addAction:"), [this, book] {
        if (KTCMPaneFactory *f = KTCMPaneFactory::shared(); !f || !f->addContact(m_listPane))
            book->addRecord();
    }, [this] {
        KTCMPaneFactory *f = KTCMPaneFactory::shared();
        return !f || f->canAddContact(m_listPane);
    });
    c.add(QStringLiteral("deleteAction:"), [this] { deleteSelectedContacts(); },
          [book] { return !book->selectedContacts().isEmpty(); });
    // A group made by a command is selected with its name in editing; the
    // rename is a change of its own.
    c.add(QStringLiteral("newUserGroup:"), [this] {
        if (m_sidebar->addUserGroup())
            m_sidebar->editSelectedGroupName();
    });
    c.add(QStringLiteral("newFolderGroup:"), [this] {
        if (m_sidebar->addFolder())
            m_sidebar->editSelectedGroupName();
    });
    c.add(QStringLiteral("editGroupName:"), [this] { m_sidebar->editSelectedGroupName(); },
          [this] { return m_sidebar->canEditSelectedGroupName(); });
    c.add(QStringLiteral("deleteGroup:"), [this] { m_sidebar->deleteSelectedGroup(); },
          [this] { return m_sidebar->canDeleteSelectedGroup(); });
    c.add(QStringLiteral("clearAllPrintStatus:"), [book] { book->clearAllPrintStatus(); });
    // Commands on the selected contacts.
    auto selected = [book] { return !book->selectedContacts().isEmpty(); };
    const struct {
        const char *command, *key;
        QVariant value;
    } setters[] = {
        {"changeDefaultHome:", "defaultPrintTargetLocation", QStringLiteral("自宅")},
        {"changeDefaultOffice:", "defaultPrintTargetLocation", QStringLiteral("会社")},
        {"changeDefaultEtc:", "defaultPrintTargetLocation", QStringLiteral("その他")},
        {"changeCheckMarkOn:", "checkMark", true},
        {"changeCheckMarkOff:", "checkMark", false},
        {"changePrintStatusPrint:", "printStatus", 1},
        {"changePrintStatusNotPrint:", "printStatus", 2},
        {"changePrintStatusPrinted:", "printStatus", 3},
    };
    for (const auto &s : setters) {
        const QString key = QString::fromLatin1(s.key);
        const QVariant value = s.value;
        c.add(QString::fromLatin1(s.command), [this, book, key, value] {
            commitEditing();
            book->setValueOnContacts(book->selectedContacts(), key, value);
        }, selected);
    }
    c.add(QStringLiteral("clearAllPrintStatusPrinted:"), [book] {
        if (KTCMMainWindow::confirm(vp::localizedString(QStringLiteral("All Clear Printed Status Message Text"))))
            book->clearAllPrintStatus();
    }, [book] { return book->validateClearAllPrintStatusPrinted(); });
    const struct {
        const char *command;
        int a, b;
    } exchanges[] = {{"excangeHomeAddress:", 0, 1}, {"excangeOfficeAddress:", 1, 2}, {"excangeEtcAddress:", 2, 0}};
    for (const auto &x : exchanges) {
        const int a = x.a, b = x.b;
        c.add(QString::fromLatin1(x.command), [this, book, a, b] {
            commitEditing();
            book->exchangeAddresses(book->selectedContacts(), a, b);
        }, selected);
    }
    c.add(QStringLiteral("showGroupView:"), [this] { setGroupViewCollapsed(!isGroupViewCollapsed()); });
    c.add(QStringLiteral("upItem:"), [this] { m_sidebar->moveSelectedGroup(-1); },
          [this] { return m_sidebar->canMoveSelectedGroup(-1); });
    c.add(QStringLiteral("downItem:"), [this] { m_sidebar->moveSelectedGroup(1); },
          [this] { return m_sidebar->canMoveSelectedGroup(1); });
    c.add(QStringLiteral("addGroup:"), [this] {
        if (m_sidebar->addUserGroup())
            m_sidebar->editSelectedGroupName();
    });
    c.add(QStringLiteral("addFolder:"), [this] {
        if (m_sidebar->addFolder())
            m_sidebar->editSelectedGroupName();
    });
    c.add(QStringLiteral("newGroupFromSelection:"), [this, book] { m_sidebar->addUserGroup(book->selectedContacts()); },
          selected);
    c.add(QStringLiteral("newFolderFromSelection:"), [this, book] { m_sidebar->addFolder(book->selectedContacts()); },
          selected);
    c.add(QStringLiteral("updateOldAddress:"), [this] { updateOldAddress(); },
          [book] { return !book->contacts().isEmpty(); });
    c.add(QStringLiteral("showCardWindow:"), [this](QAction *) { setCardViewVisible(!isCardPanelActive()); },
          [this](QAction *action) {
              if (action) {
                  action->setCheckable(true);
                  action->setChecked(isCardPanelActive());
              }
              return true;
          });
    // Searches.
    c.add(QStringLiteral("searchInDocument:"), [this] {
        if (m_search && m_toolbar && m_toolbar->isVisible())
            m_search->setFocus(Qt::ShortcutFocusReason);
    });
    c.add(QStringLiteral("saveAsSmartGroup:"), [this] { saveAsSmartGroup(); },
          [book] { return book->isSearchGroupSelected(); });
    // Sharing the selected contacts: a new mail with the vCard file, or the
    // file opened in the user's program for vCards. Message, AirDrop and
    // Notes are services this desktop does not have.
    auto canShare = [book] { return !book->selectedContacts().isEmpty(); };
    c.add(QStringLiteral("shareByMail:"), [this] {
        vp::Error error;
        if (!performShareService(QStringLiteral("mail"), &error))
            KTCMMainWindow::confirm(error.localizedDescription());
    }, [canShare] { return canShare() && KTSharing::designSharingServiceNames().contains(QStringLiteral("mail")); });
    c.add(QStringLiteral("chooseFromSharingServicePicker:"), [this] {
        QMenu picker(window());
        for (const QString &service : KTSharing::designSharingServiceNames())
            picker.addAction(service == QLatin1String("mail") ? QStringLiteral("メールで送る")
                                                              : QStringLiteral("ほかのアプリケーションで開く"))
                ->setData(service);
        if (QAction *chosen = picker.exec(QCursor::pos())) {
            vp::Error error;
            if (!performShareService(chosen->data().toString(), &error))
                KTCMMainWindow::confirm(error.localizedDescription());
        }
    }, canShare);
    for (const char *off : {"shareByAirDrop:", "shareByMessage:", "shareByNotes:"})
        c.add(QString::fromLatin1(off), [] {}, [] { return false; });
    // Display options: with the card shown, the card's display; the list's
    // display items belong to contact-list printing, not part of the program yet.
    auto cardShown = [this] { return isCardPanelActive(); };
    c.add(QStringLiteral("atesakiListViewOption:"), [this] { displayOptionActionForCardPanel(); }, cardShown);
    c.add(QStringLiteral("displayOptionActionForCardPanel:"), [this] { displayOptionActionForCardPanel(); }, cardShown);
    // Quick help.
    c.add(QStringLiteral("showQuickHelp:"), [this] { setViewMode(2); }, [this] { return viewMode() == 0; });
    c.add(QStringLiteral("hideQuickHelp:"), [this] { setViewMode(0); }, [this] { return viewMode() == 2; });
    // Contact-list printing and its preview, export, the Contacts sync, the
    // search-rule dialog and find-and-replace belong to parts of the program
    // that are not there yet; until they are, their commands stay disabled.
    // Renaming is never offered.
    for (const char *off : {"print:", "printDocument:", "runPageLayout:", "showPrintView:", "printContactList:",
                            "renameDocument:", "exportDocument:", "syncContacts:", "synchronizeAddressBook:",
                            "searchWithCondition:", "addSmartGroup:", "editSearchCondition:", "replaceInDocument:"})
        c.add(QString::fromLatin1(off), [] {}, [] { return false; });
}

void KTCMMainWindowController::updateOldAddress()
{
    KTCMAddressBook *book = addressBook();
    if (!KTCMMainWindow::confirm(KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("pmconv caption")),
                                                            m_document->displayName())))
        return;
    KTCMUpdateAddressVerificationController chooser(window());
    KTCMOldAddressUpdater::Result result;
    vp::Error error;
    const QString dictionary = KTCMDictionaryDownloader::localFilePathWithKey(QStringLiteral("pmconv"));
    if (!KTCMOldAddressUpdater::run(book, dictionary, true, &chooser, &result, &error)) {
        KTCMMainWindow::confirm(vp::localizedString(QStringLiteral("pmconv dic not found1")) + QLatin1Char('\n') +
                                vp::localizedString(QStringLiteral("pmconv dic not found2")));
        return;
    }
    if (result.written > 0)
        KTCMMainWindow::confirm(vp::localizedString(QStringLiteral("pmconv update ok")));
    else if (!result.cancelled)
        KTCMMainWindow::confirm(vp::localizedString(QStringLiteral("pmconv not update")));
}

void KTCMMainWindowController::selectSeek()
{
    KTCMAddressBook *book = addressBook();
    if (!book || !m_search)
        return;
    const QString text = m_search->text();
    if (text.isEmpty()) {
        // Ending the search is one undo step that leaves the book unedited.
        if (book->isSearchGroupSelected())
            book->deleteSearchGroup(0);
        return;
    }
    auto rules = KTCMPredicUtil::predicateWithTemplate(
        KTCMPredicUtil::predicateTemplatePath(), text, m_searchOptions->searchOption(),
        m_searchOptions->isCaseSensitive(), m_searchOptions->isCompanyCaseSensitive());
    if (!rules)
        return;
    rules->makePredicate();
    book->addSearchGroup(*rules);
    KTCMSearchMgr::setUserDefault(*rules, KTCMSearchMgr::Sender::SearchField);
    m_search->setFocus(Qt::OtherFocusReason);
}

void KTCMMainWindowController::setSearchTextSilently(const QString &text)
{
    if (!m_search || m_search->text() == text)
        return;
    m_settingSearchText = true;
    m_search->setText(text);
    m_settingSearchText = false;
}

void KTCMMainWindowController::deselectSeek()
{
    setSearchTextSilently(QString());
}

void KTCMMainWindowController::saveAsSmartGroup()
{
    KTCMAddressBook *book = addressBook();
    if (!book || !book->isSearchGroupSelected())
        return;
    commitEditing();
    const bool made = book->saveSearchGroupAsSmartGroup();
    deselectSeek();
    if (made && m_sidebar)
        m_sidebar->editSelectedGroupName();
}

QString KTCMMainWindowController::shareItemsForSharingService(vp::Error *error)
{
    KTCMAddressBook *book = addressBook();
    if (!book || book->selectedContacts().isEmpty())
        return {};
    QList<const ContactXMLItem *> contacts;
    for (ContactXMLItem *contact : book->selectedContacts())
        contacts << contact;
    QString text = KTVCardConverter::textFromContacts(contacts);
    // Every line ends in CR LF, however the converter ended it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QString name = m_document ? QFileInfo(m_document->displayName()).completeBaseName() : QString();
    if (m_document && name.isEmpty())
        name = m_document->displayName();
    if (name.isEmpty())
        name = QStringLiteral("名称未設定");
    return KTSharing::saveVCard(text, name, error);
}

bool KTCMMainWindowController::performShareService(const QString &serviceName, vp::Error *error)
{
    if (!KTSharing::designSharingServiceNames().contains(serviceName)) {
        qWarning("%s: Failed to init Sharing Service %s", "performShareService", qUtf8Printable(serviceName));
        return true; // nothing to share with: no error to show
    }
    const QString path = shareItemsForSharingService(error);
    return !path.isEmpty() && KTSharing::shareFile(serviceName, path, error);
}

void KTCMMainWindowController::setCardDisplayChooser(CardDisplayChooser chooser)
{
    g_cardDisplayChooser = std::move(chooser);
}

void KTCMMainWindowController::displayOptionActionForCardPanel()
{
    auto *card = qobject_cast<KTCMCardPanelController *>(m_cardPane.data());
    if (!card)
        return;
    commitEditing();
    const int current = card->isSimpleCardWindowDisplay() ? 0 : 1;
    std::optional<int> chosen;
    if (g_cardDisplayChooser) {
        chosen = g_cardDisplayChooser(current);
    } else {
        KTCMSelectCardWindowDisplayWindowController sheet(current, window());
        if (sheet.exec() == QDialog::Accepted)
            chosen = sheet.selectedDisplayType();
    }
    if (chosen)
        changeCardPanelDisplayType(*chosen);
}

void KTCMMainWindowController::changeCardPanelDisplayType(int displayType)
{
    auto *card = qobject_cast<KTCMCardPanelController *>(m_cardPane.data());
    KTCMAddressBook *book = addressBook();
    if (!card || !book)
        return;
    const int previous = card->isSimpleCardWindowDisplay() ? 0 : 1;
    if (previous == (displayType == 0 ? 0 : 1))
        return;
    KTCMUndoManager *undo = book->undoManager();
    const bool replaying = undo->isUndoing() || undo->isRedoing();
    if (!replaying)
        undo->beginUndoGrouping();
    card->setDisplayType(displayType);
    // The step calls back only while this window is there.
    QPointer<KTCMMainWindowController> self(this);
    undo->registerUndo(this, [self, previous] {
        if (self)
            self->changeCardPanelDisplayType(previous);
    });
    if (!replaying)
        undo->endUndoGrouping();
}

QString KTCMMainWindowController::statusText() const
{
    return m_statusField ? m_statusField->text() : QString();
}

void KTCMMainWindowController::updateViews()
{
    KTCMAddressBook *book = addressBook();
    if (!m_statusField || !book || m_searchShown)
        return;
    const qsizetype selected = book->selectedContacts().size();
    m_statusField->setText(selected == 0 ? QString()
                                         : QStringLiteral("%1 件中の %2 件を選択")
                                               .arg(book->arrangedContacts().size())
                                               .arg(selected));
}

int KTCMMainWindowController::viewMode() const
{
    return m_modes ? m_modes->currentIndex() : 0;
}

void KTCMMainWindowController::setViewMode(int mode)
{
    if (!m_modes || (mode != 0 && mode != 2) || mode == viewMode())
        return;
    if (mode == 2) {
        commitEditing();
        // The overlay's add-contact button stands where the toolbar's is.
        if (m_toolbar) {
            if (QAction *add = vp::CommandRouter::shared().existingAction(QStringLiteral("addAction:")))
                if (QWidget *button = m_toolbar->widgetForAction(add))
                    m_quickHelp->setAddRecordButtonFrame(
                        QRect(button->mapTo(window(), QPoint(0, 0)) - m_modes->mapTo(window(), QPoint(0, 0)),
                              button->size()));
            m_toolbar->setEnabled(false);
        }
        m_modes->setCurrentIndex(2);
        m_quickHelp->makeDefaultButtonFirstResponder();
    } else {
        if (m_toolbar)
            m_toolbar->setEnabled(true);
        m_modes->setCurrentIndex(0);
        if (m_sidebar)
            m_sidebar->setFocus(Qt::OtherFocusReason);
    }
    vp::CommandRouter::shared().validateAll();
}

vp::CommandResponse KTCMMainWindowController::validateCommand(const QString &command, QAction *action)
{
    if (viewMode() == 0 || command == QLatin1String("hideQuickHelp:"))
        return vp::WindowController::validateCommand(command, action);
    // Outside the edit mode nothing of the window or its document runs.
    vp::CommandResponse r = vp::WindowController::validateCommand(command, action);
    if (r == vp::CommandResponse::NotHandled && m_document)
        r = m_document->validateCommand(command, action);
    return r == vp::CommandResponse::NotHandled ? r : vp::CommandResponse::Disabled;
}

bool KTCMMainWindowController::performCommand(const QString &command, QAction *action)
{
    if (viewMode() != 0 && command != QLatin1String("hideQuickHelp:")) {
        vp::CommandResponse r = vp::WindowController::validateCommand(command, action);
        if (r == vp::CommandResponse::NotHandled && m_document)
            r = m_document->validateCommand(command, action);
        if (r != vp::CommandResponse::NotHandled)
            return true; // swallowed: the command is off in this mode
    }
    return vp::WindowController::performCommand(command, action);
}

void KTCMMainWindowController::deleteSelectedContacts()
{
    if (KTCMPaneFactory *f = KTCMPaneFactory::shared(); f && f->deleteSelectedContacts(m_listPane))
        return;
    KTCMAddressBook *book = addressBook();
    book->deleteContacts(book->selectedContacts());
    book->setSelectedContacts({});
}

bool KTCMMainWindowController::isCardPanelActive() const
{
    QMainWindow *w = const_cast<KTCMMainWindowController *>(this)->window();
    return m_cardPane && m_cardPane->isVisibleTo(w);
}

void KTCMMainWindowController::setCardViewVisible(bool visible)
{
    if (!m_cardPane || visible == isCardPanelActive())
        return;
    auto &center = vp::NotificationCenter::defaultCenter();
    const QVariantMap info{{QStringLiteral("visibility"), visible}};
    center.postNotification(QStringLiteral("KTCMSplitViewWillChangeCardVisibilityNotificaiton"), this, info);
    m_cardPane->setVisible(visible);
    if (KTCMPaneFactory *factory = KTCMPaneFactory::shared())
        factory->setCardPanelActive(m_listPane, visible);
    center.postNotification(QStringLiteral("KTCMSplitViewDidChangeCardVisibilityNotificaiton"), this, info);
}

bool KTCMMainWindowController::isGroupViewCollapsed() const
{
    return m_mainSplit && !m_mainSplit->sizes().isEmpty() && m_mainSplit->sizes().first() == 0;
}

void KTCMMainWindowController::setGroupViewCollapsed(bool collapsed)
{
    if (!m_mainSplit || collapsed == isGroupViewCollapsed())
        return;
    const int total = m_mainSplit->width();
    const int sidebar = collapsed ? 0 : qBound(158, m_sidebarWidthBeforeCollapse, 230);
    if (collapsed)
        m_sidebarWidthBeforeCollapse = m_mainSplit->sizes().first();
    m_mainSplit->setSizes({sidebar, qMax(1, total - sidebar)});
}

KTCMWindowState KTCMMainWindowController::currentWindowState() const
{
    KTCMWindowState s;
    QMainWindow *w = const_cast<KTCMMainWindowController *>(this)->window();
    if (w)
        s.frame = QRectF(w->geometry());
    if (m_mainSplit && m_mainSplit->sizes().size() > 0 && m_mainSplit->sizes().first() > 0)
        s.groupListViewWidth = m_mainSplit->sizes().first();
    // The search group is not kept: a book saved while searching reopens on all contacts.
    if (const KTCMAddressBook *book = addressBook())
        if (const GroupInfItem *g = book->selectedGroup())
            s.selectedGroupID = book->isSearchGroupSelected() ? 0 : g->groupIDValue();
    if (m_toolbar) {
        s.isToolbarVisible = m_toolbar->isVisibleTo(w);
        s.toolbarDisplayMode = m_toolbar->toolButtonStyle() == Qt::ToolButtonTextOnly ? 2 : 0;
    }
    s.cardVisible = isCardPanelActive();
    s.groupViewCollapsed = isGroupViewCollapsed();
    if (s.groupViewCollapsed)
        s.groupListViewWidth = m_sidebarWidthBeforeCollapse;
    return s;
}

void KTCMMainWindowController::applyLayout()
{
    KTCMAddressBook *book = addressBook();
    QMainWindow *w = window();
    KTCMListWindowLayout list;
    if (KTCMWindowStatus::loadListWindowStatus(book->managedObjectContext(), &list)) {
        if (list.width > 0 && list.height > 0)
            w->resize(int(list.width), int(list.height));
        if (list.hasOrigin)
            w->move(int(list.originX), int(list.originY));
        const int sidebar = list.groupListViewWidth > 0 ? int(list.groupListViewWidth) : 215;
        m_mainSplit->setSizes({sidebar, qMax(100, w->width() - sidebar)});
        if (m_toolbar)
            m_toolbar->setVisible(list.isToolbarVisible);
        m_sidebar->selectGroupID(list.selectedGroupID);
    }
    KTCMCardWindowLayout card;
    const bool cardVisible = KTCMWindowStatus::loadCardWindowStatus(book->managedObjectContext(), &card) &&
                             card.isWindowVisible;
    m_cardPane->setVisible(cardVisible);
    if (const vp::ManagedObject *status = KTCMWindowStatus::cardStatus(book->managedObjectContext(), false))
        if (status->valueForKey(QStringLiteral("isGroupViewCollapsed")).toBool())
            setGroupViewCollapsed(true);
}

void KTCMMainWindowController::commitEditing()
{
    // Moving the focus ends an edit in progress, which writes it into the context.
    if (QWidget *focus = QApplication::focusWidget(); focus && window() && window()->isAncestorOf(focus))
        focus->clearFocus();
}

QVariantMap KTCMMainWindowController::captureViewState()
{
    QVariantMap state;
    KTCMAddressBook *book = addressBook();
    if (!book)
        return state;
    if (const GroupInfItem *g = book->selectedGroup())
        state.insert(QStringLiteral("selectedGroupID"), qint64(g->groupIDValue()));
    QStringList ids;
    for (ContactXMLItem *c : book->selectedContacts())
        ids << c->uniqueID();
    state.insert(uniqueIDsKey(), ids);
    state.insert(QStringLiteral("cardPanelVisiblity"), isCardPanelActive());
    if (m_search)
        state.insert(QStringLiteral("searchText"), m_search->text());
    if (m_viewSelector)
        state.insert(QStringLiteral("viewType"), m_viewSelector->selectedViewType());
    return state;
}

void KTCMMainWindowController::restoreViewState(const QVariantMap &state)
{
    KTCMAddressBook *book = addressBook();
    if (!book || !window())
        return;
    // Held by value (identifiers and numbers), so a snapshot never points at
    // a view or contact that went away.
    // The field shows the search that is shown after the undo or redo,
    // without searching again; no search, no text.
    QString text;
    if (GroupInfItem *search = book->searchGroup()) {
        text = state.value(QStringLiteral("searchText")).toString();
        if (const auto rules = KTCMPredicate::fromVariant(search->groupPredicate()); text.isEmpty() && rules)
            if (const KTCMPredicateUnit *first = rules->getPredicateUnitAtIndex(0))
                text = first->value1.toString();
    }
    setSearchTextSilently(text);
    setCardViewVisible(state.value(QStringLiteral("cardPanelVisiblity")).toBool());
    if (state.contains(QStringLiteral("selectedGroupID")))
        m_sidebar->selectGroupID(state.value(QStringLiteral("selectedGroupID")).toLongLong());
    const QStringList ids = state.value(uniqueIDsKey()).toStringList();
    QList<ContactXMLItem *> selection;
    for (ContactXMLItem *c : book->arrangedContacts())
        if (ids.contains(c->uniqueID()))
            selection << c;
    book->setSelectedContacts(selection);
}
