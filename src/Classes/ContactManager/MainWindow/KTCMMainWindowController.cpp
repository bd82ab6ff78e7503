// The window's build-up (windowDidLoad: splits, panes, toolbar, menus and
// notifications), its command handlers and the card panel, committing or
// abandoning the open cell editor; the view modes, the list modes and the
// layout are its parts'.

#include "KTCMMainWindowController.h"

#include "KTCMCommandReasons.h"
#include "KTCMContactListPrinting.h"
#include "KTCMContactsSync.h"
#include "KTCMContactNameTable.h"
#include "KTCMGroupPopUp.h"
#include "KTCMGroupSidebar.h"
#include "KTCMListWindow.h"
#include "KTCMSharedPanels.h"
#include "KTCMSwipeGestures.h"
#include "KTCMOldAddressProgress.h"
#include "KTCMProgressPanelController.h"
#include "KTCMUpdateAddressPanelController.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowBookCommands.h"
#include "KTCMMainWindowBottomBar.h"
#include "KTCMMainWindowCardCommands.h"
#include "KTCMMainWindowLayout.h"
#include "KTCMMainWindowListModes.h"
#include "KTCMMainWindowSearch.h"
#include "KTCMMainWindowViewModes.h"
#include "KTCMMainWindowViewState.h"
#include "KTCMMainWindowViewTypes.h"
#include "KTCMPaneFactory.h"
#include "KTCMQuickHelpViewController.h"
#include "KTCMSearchOptionMenuController.h"
#include "KTCMSelectCardWindowDisplayWindowController.h"
#include "KTCMUpdateAddressVerificationController.h"
#include "KTCMViewSelectorBarController.h"
#include "Classes/ContactManager/History/ViewController/KTCMAbstractHistoryViewController.h"
#include "Classes/ContactManager/History/ViewController/KTCMHistoryViewManager.h"
#include "KTCMMainMenu.h"
#include "KTCMToolBarController.h"
#include "KTCMWindowPlacement.h"
#include "KTCMWindowUsageReport.h"

#include "KTOperation/KTOperationAPIConstants.h"

#include "Classes/ContactManager/Document/KTCMDictionaryDownloader.h"

#include "Classes/ContactManager/Card/KTCMCardPanelController.h"
#include "Classes/ContactManager/Card/KTCMNameInfoViewController.h"
#include "Classes/ContactManager/Card/KTCMTextField.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/Util/KTSharing.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "Classes/SearchCore/KTCMPredicUtil.h"
#include "Classes/SearchCore/KTCMSearchMgr.h"
#include "Classes/SearchDlg/KTCMSearchRuleDlgController.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "Classes/ContactManager/Document/KTCMBookSearchGroup.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTCommon/KTFileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/Document.h"
#include "Platform/UI/DocumentController.h"

#include <QAbstractItemDelegate>
#include <memory>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QTimer>
#include <QTextEdit>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The window goes: an edit in progress in it is dropped, not written.
void abortEditing(QMainWindow *w)
{
    QWidget *focus = w ? w->focusWidget() : nullptr;
    if (!focus || QCoreApplication::closingDown())
        return;
    // A cell editor closes without writing back; a card field keeps quiet
    // while it goes. What the user meant to keep was committed before
    // (closing and saving commit first).
    for (QWidget *p = focus->parentWidget(); p && p != w; p = p->parentWidget())
        if (auto *view = qobject_cast<QAbstractItemView *>(p)) {
            QWidget *editor = focus;
            while (editor->parentWidget() && editor->parentWidget() != view->viewport())
                editor = editor->parentWidget();
            QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
            return;
        }
    focus->blockSignals(true);
}

} // namespace

KTCMMainWindowController::KTCMMainWindowController(KTCMMainWindow *document)
    : m_document(document), m_searchPart(std::make_unique<KTCMMainWindowSearch>(*this)),
      m_bottomBar(std::make_unique<KTCMMainWindowBottomBar>(*this)),
      m_bookCommands(std::make_unique<KTCMMainWindowBookCommands>(*this)),
      m_viewTypes(std::make_unique<KTCMMainWindowViewTypes>(*this)),
      m_cardCommands(std::make_unique<KTCMMainWindowCardCommands>(*this)),
      m_viewState(std::make_unique<KTCMMainWindowViewState>(*this)),
      m_layout(std::make_unique<KTCMMainWindowLayout>(*this)),
      m_viewModes(std::make_unique<KTCMMainWindowViewModes>(*this)),
      m_listModes(std::make_unique<KTCMMainWindowListModes>(*this))
{
    setDocument(document);
}

KTCMMainWindowController::~KTCMMainWindowController()
{
    // Nothing calls back into this controller once it goes.
    m_observers.clear();
    if (KTCMAddressBook *book = addressBook(); book && book->undoManager() &&
                                               book->undoManager()->viewStateProvider() == m_viewState.get())
        book->undoManager()->setViewStateProvider(nullptr);
    abortEditing(m_ownWindow);
    // The views (card, lists, sidebar) go now, while the book they observe
    // is still there; a window that close() handed to deleteLater included.
    // Once the application object itself is going, widgets can no longer be
    // taken down: the window is let go with the process.
    if (QCoreApplication::closingDown())
        close();
    else
        delete m_ownWindow.data();
}

KTCMAddressBook *KTCMMainWindowController::addressBook() const
{
    return m_document ? m_document->addressBook() : nullptr;
}

QMainWindow *KTCMMainWindowController::makeWindow()
{
    auto *w = new KTCMListWindow;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    m_ownWindow = w;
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
    // The card's stand-in is painted with the window's first picture: the
    // card is built after it.
    if (event->type() == QEvent::Paint && m_cardTabs && !m_cardPane && watched == m_cardTabs->widget(0)) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { buildCardAreaLater(); });
    }
    if (watched == window()) {
        const char *type = nullptr;
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Move)
            KTCMWindowPlacement::windowDidMove(window());
        if (event->type() == QEvent::WindowActivate) {
            type = "becomeKTCMWindow";
            validateToolbar();
        }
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
    m_toolbar = w->addToolBar(QStringLiteral("KTCMMainWindowToolbar"));
    m_toolbar->setObjectName(QStringLiteral("KTCMMainWindowToolbar"));
    m_toolbarController = new KTCMToolBarController(this, m_toolbar);
    m_searchPart->setSearchField(m_toolbarController->searchField());
    // The buttons share their actions with every window: once the keyboard
    // comes back into this window (a dialog or another window closed, an
    // edit ended), they show what this one can do.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (now && now->window() == window() && (!old || old->window() != window()))
            validateToolbar();
    });
    KTCMMainMenu::install(w->menuBar());

    m_mainSplit = new QSplitter(Qt::Horizontal, w);
    m_mainSplit->setObjectName(QStringLiteral("MainSplitView"));
    m_sidebar = new KTCMGroupSidebar(book, m_mainSplit);
    auto *right = new QWidget(m_mainSplit);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    // The view selector bars over the lists.
    m_viewTypes->build(right, rightLayout);
    m_listCardSplit = new QSplitter(Qt::Horizontal, right);
    m_listCardSplit->setObjectName(QStringLiteral("ListCardSplitView"));
    rightLayout->addWidget(m_listCardSplit, 1);
    if (KTCMPaneFactory *factory = KTCMPaneFactory::shared())
        m_listPane = factory->makeContactListPane(book, m_listCardSplit);
    if (!m_listPane)
        m_listPane = new KTCMContactNameTable(book, m_listCardSplit);
    m_listPane->setObjectName(QStringLiteral("TableView"));
    // The card, the group and the stored layout each ask the pane for a new
    // detail list while the window builds: it makes one, after the layout.
    if (KTCMPaneFactory *factory = KTCMPaneFactory::shared())
        factory->beginDetailReloadBatch(m_listPane);
    // The card area beside the list: the card that edits the selected
    // contacts (tab 0), or the organization view while only organizations
    // are selected (tab 1).
    m_cardTabs = new QStackedWidget(m_listCardSplit);
    m_cardTabs->setObjectName(QStringLiteral("cardTabView"));
    m_cardTabs->setMinimumWidth(280);
    // Horizontal swipes over the lists and the card step through the contacts.
    m_gestures = new KTCMSwipeGestures(this);
    if (KTCMPaneFactory *factory = KTCMPaneFactory::shared())
        for (QAbstractItemView *view : factory->contactViews(m_listPane))
            m_gestures->watch(view);
    connect(m_gestures, &KTCMSwipeGestures::swiped, this, [this](double delta) { m_cardCommands->swipeWithDelta(delta); });
    connect(m_gestures, &KTCMSwipeGestures::pageSwiped, this,
            [this](double amount) { m_cardCommands->pageSwipedInView(amount); });
    // The card's form is the largest part of the window to build: a window
    // whose contacts come after it shows first and builds its card after.
    if (book->isLoadingContacts()) {
        auto *standIn = new QWidget(m_cardTabs);
        m_cardTabs->addWidget(standIn);
        standIn->installEventFilter(this);
    } else {
        buildCardArea();
    }
    // The sidebar keeps 158 to 230 points and may collapse; the list keeps 234.
    m_sidebar->setMinimumWidth(158);
    m_sidebar->setMaximumWidth(230);
    m_mainSplit->setCollapsible(0, true);
    m_mainSplit->setCollapsible(1, false);
    m_listPane->setMinimumWidth(234);
    if (KTCMPaneFactory *factory = KTCMPaneFactory::shared())
        factory->setCardPanelActive(m_listPane, !m_cardTabs->isHidden());
    m_listCardSplit->setCollapsible(0, false);
    m_mainSplit->setStretchFactor(1, 1);
    m_viewModes->build(w, m_mainSplit);
    // The bottom bar: the group chooser of a collapsed sidebar, the status
    // line with its sum, and the indicator of a running search.
    m_bottomBar->build();
    // Ctrl+1 to Ctrl+3: the card's home, office and other address tabs.
    for (int tag = 1; tag <= 3; ++tag) {
        auto *key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + tag)), w);
        key->setObjectName(QStringLiteral("addressTabShortcut%1").arg(tag));
        connect(key, &QShortcut::activated, this, [this, tag] {
            if (auto *card = qobject_cast<KTCMCardPanelController *>(m_cardPane.data()))
                card->selectAddressTabWithTag(tag);
        });
    }
    if (KTCMPaneFactory *factory = KTCMPaneFactory::shared())
        for (QAbstractItemView *view : factory->contactViews(m_listPane))
            connect(view, &QAbstractItemView::doubleClicked, this,
                    [this] { m_cardCommands->contactListWasDoubleClicked(); });

    registerCommands();
    book->undoManager()->setViewStateProvider(m_viewState.get());
    if (const ContactXML *root = book->root()) {
        const QString folder = KTCMAddressBook::commonFolderPath(
            KTCommonConfig::sharedKTCommonConfig()->varnoCommonPath(), root->uniqueID());
        // The window opens without the book's shared folder; the failure is
        // reported.
        if (!folder.isEmpty() && !KTFileManager::createDirectory(folder))
            qWarning("The book's folder %s could not be made", qUtf8Printable(folder));
    }
    m_layout->applyLayout();
    if (KTCMPaneFactory *factory = KTCMPaneFactory::shared())
        factory->endDetailReloadBatch(m_listPane);
    // The window opens with the keyboard in the contact list, not in a
    // toolbar control.
    if (m_listPane)
        m_listPane->setFocus(Qt::OtherFocusReason);
    // Once after the set-up, as if the window had become main.
    vp::NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("changeKTCMWindow"), this, {{QStringLiteral("Type"), QStringLiteral("becomeKTCMWindow")}});
    observeNotifications();
    updateViews();
}

void KTCMMainWindowController::selectFirstShownContact()
{
    KTCMAddressBook *book = addressBook();
    if (!book)
        return;
    KTCMPaneFactory *factory = KTCMPaneFactory::shared();
    if (factory)
        factory->finishFilling(m_listPane);
    const QList<ContactXMLItem *> shown = factory ? factory->displayedContacts(m_listPane).value_or(book->arrangedContacts())
                                                  : book->arrangedContacts();
    if (!shown.isEmpty())
        book->setSelectedContacts({shown.first()});
}

void KTCMMainWindowController::buildCardArea()
{
    KTCMAddressBook *book = addressBook();
    auto *card = new KTCMCardPanelController(m_cardTabs);
    card->setCurrentDoc(book);
    // Previous and next on the card follow the rows of the list beside it.
    card->setShownContactsProvider([this, book] {
        KTCMPaneFactory *factory = KTCMPaneFactory::shared();
        return factory ? factory->displayedContacts(m_listPane).value_or(book->arrangedContacts())
                       : book->arrangedContacts();
    });
    m_cardPane = card;
    m_cardTabs->insertWidget(0, card);
    if (KTCMPaneFactory *factory = KTCMPaneFactory::shared())
        m_organizationView = factory->makeOrganizationView(m_listPane, m_cardTabs);
    if (m_organizationView) {
        m_cardTabs->insertWidget(1, m_organizationView);
        // Choosing organization rows in the detail list need not change the
        // book's selection: the pane says so itself.
        if (m_listPane->metaObject()->indexOfSignal("organizationSelectionChanged(bool)") >= 0)
            connect(m_listPane, SIGNAL(organizationSelectionChanged(bool)), this, SLOT(organizationSelectionDidChange()));
    }
    m_gestures->watch(m_cardPane);
}

void KTCMMainWindowController::buildCardAreaLater()
{
    if (m_cardPane || !m_cardTabs)
        return;
    KTCMAddressBook *book = addressBook();
    QWidget *standIn = m_cardTabs->widget(0);
    {
        // What the card reads of the book now is what is read so far.
        const vp::ManagedObjectContext::DeferredLoadHold hold(book->isLoadingContacts() ? book->managedObjectContext()
                                                                                         : nullptr);
        const bool focusWasThere = standIn && standIn->hasFocus();
        const QList<int> sizes = m_listCardSplit->sizes();
        buildCardArea();
        // The split as the window would have made it with the card there:
        // the width shared in the measure of what each part would take.
        if (sizes.size() == 2 && !m_cardTabs->isHidden()) {
            const int listWants = std::max(m_listPane->minimumWidth(), m_listPane->sizeHint().width());
            const int cardWants = std::max(m_cardTabs->minimumWidth(), m_cardTabs->sizeHint().width());
            const int whole = sizes[0] + sizes[1];
            const int list = std::max(m_listPane->minimumWidth(), whole * listWants / std::max(1, listWants + cardWants));
            if (whole > list)
                m_listCardSplit->setSizes({list, whole - list});
        }
        m_layout->applyCardLayout();
        if (standIn) {
            m_cardTabs->removeWidget(standIn);
            standIn->deleteLater();
        }
        if (focusWasThere)
            m_cardPane->setFocus(Qt::OtherFocusReason);
    }
    updateCardView();
    updateViews();
}

void KTCMMainWindowController::observeNotifications()
{
    KTCMAddressBook *book = addressBook();
    auto &center = vp::NotificationCenter::defaultCenter();
    auto observe = [&](const char *name, const void *sender, vp::NotificationCenter::Callback callback) {
        m_observers.push_back(center.observe(QString::fromLatin1(name), sender, std::move(callback)));
    };
    observe(KTCMDocumentArrangedContactsChangedNotification, book,
            [this](const vp::Notification &) { synchronizeWindowTitleWithDocumentName(); });
    // The list's columns follow every save, undo and redo of the book's display items.
    observe("KTCMDisplayItemDidSave", book, [this](const vp::Notification &) {
        if (KTCMPaneFactory *panes = KTCMPaneFactory::shared(); panes && m_listPane)
            panes->setColumnSetType(m_listPane, 0);
    });
    // The card area follows the selection: the card, or the organization view.
    observe(KTCMDocumentAddressSelectionChangedNotification, book, [this](const vp::Notification &) { updateCardView(); });
    // The status line follows the selection and the shown contacts.
    for (const char *name : {KTCMDocumentAddressSelectionChangedNotification, KTCMDocumentArrangedContactsChangedNotification})
        observe(name, book, [this](const vp::Notification &) { updateViews(); });
    // A search that ended elsewhere (another group chosen, undo) empties the field.
    // The group chooser of a collapsed sidebar follows the groups and the choice.
    for (const char *name : {KTCMDocumentGroupsChangedNotification, KTCMDocumentArrangedContactsChangedNotification})
        observe(name, book, [this](const vp::Notification &) { m_bottomBar->updateGroupPopUpButton(); });
    observe(KTCMDocumentGroupsChangedNotification, book, [this](const vp::Notification &) {
        KTCMAddressBook *b = addressBook();
        if (b && !b->searchGroups().searchGroup() && m_searchPart->searchField() && !m_searchPart->searchField()->text().isEmpty())
            m_searchPart->deselectSeek();
    });
}

void KTCMMainWindowController::registerCommands()
{
    KTCMAddressBook *book = addressBook();
    vp::CommandHandlers &c = commands();
    c.add(QStringLiteral("addAction:"), [this] { addRecord(); }, [this] {
        KTCMPaneFactory *f = KTCMPaneFactory::shared();
        return !f || f->canAddContact(m_listPane);
    });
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
        const QString *functionID; // the use reported, when the command reports one
    } setters[] = {
        {"changeDefaultHome:", "defaultPrintTargetLocation", QStringLiteral("自宅"), nullptr},
        {"changeDefaultOffice:", "defaultPrintTargetLocation", QStringLiteral("会社"), nullptr},
        {"changeDefaultEtc:", "defaultPrintTargetLocation", QStringLiteral("その他"), nullptr},
        {"changeCheckMarkOn:", "checkMark", true, &kAddressBookCheckMarkOnFunctionNo},
        {"changeCheckMarkOff:", "checkMark", false, &kAddressBookCheckMarkOffFunctionNo},
        {"changePrintStatusPrint:", "printStatus", 1, nullptr},
        {"changePrintStatusNotPrint:", "printStatus", 2, nullptr},
        {"changePrintStatusPrinted:", "printStatus", 3, nullptr},
    };
    for (const auto &s : setters) {
        const QString key = QString::fromLatin1(s.key);
        const QVariant value = s.value;
        const QString functionID = s.functionID ? *s.functionID : QString();
        c.add(QString::fromLatin1(s.command), [this, book, key, value, functionID] {
            if (!functionID.isEmpty())
                KTCMWindowUsageReport::send(functionID);
            commitEditing();
            book->setValueOnContacts(book->selectedContacts(), key, value);
        }, selected);
    }
    // The menu flavours: the use is reported, then the plain command runs.
    const struct {
        const char *command, *plain;
        const QString &functionID;
    } flavours[] = {
        {"changeDefaultHomeMenu:", "changeDefaultHome:", kAddressBookChangeAddressHomeFunctionNo},
        {"changeDefaultOfficeMenu:", "changeDefaultOffice:", kAddressBookChangeAddressOfficeFunctionNo},
        {"changeDefaultEtcMenu:", "changeDefaultEtc:", kAddressBookChangeAddressEtcFunctionNo},
        {"changePrintStatusPrintMenu:", "changePrintStatusPrint:", kAddressBookPrintStatusPrintFunctionNo},
        {"changePrintStatusNotPrintMenu:", "changePrintStatusNotPrint:", kAddressBookPrintStatusNotPrintFunctionNo},
        {"changePrintStatusPrintedMenu:", "changePrintStatusPrinted:", kAddressBookPrintStatusPrintedFunctionNo},
    };
    for (const auto &f : flavours) {
        const QString plain = QString::fromLatin1(f.plain), functionID = f.functionID;
        c.add(QString::fromLatin1(f.command), [&c, plain, functionID] {
            KTCMWindowUsageReport::send(functionID);
            c.performCommand(plain, nullptr);
        }, selected);
    }
    c.add(QStringLiteral("clearAllPrintStatusPrinted:"), [book] {
        if (KTCMMainWindow::confirm(vp::localizedString(QStringLiteral("All Clear Printed Status Message Text"))))
            book->clearAllPrintStatus();
    }, [book] { return book->validateClearAllPrintStatusPrinted(); });
    const struct {
        const char *command;
        int a, b;
        const QString &functionID;
    } exchanges[] = {{"excangeHomeAddress:", 0, 1, kAddressBookExchangeHomeToOfficeFunctionNo},
                     {"excangeOfficeAddress:", 1, 2, kAddressBookExchangeOfficeToEtcFunctionNo},
                     {"excangeEtcAddress:", 2, 0, kAddressBookExchangeEtcToHomeFunctionNo}};
    for (const auto &x : exchanges) {
        const int a = x.a, b = x.b;
        const QString functionID = x.functionID;
        c.add(QString::fromLatin1(x.command), [this, book, a, b, functionID] {
            KTCMWindowUsageReport::send(functionID);
            commitEditing();
            book->exchangeAddresses(book->selectedContacts(), a, b);
        }, selected);
    }
    c.add(QStringLiteral("showGroupView:"), [this] { m_layout->setGroupViewCollapsed(!m_layout->isGroupViewCollapsed()); });
    // A new design: the application's command, with its own rules.
    c.add(QStringLiteral("SelectDesign_Varno:"),
          [](QAction *) { vp::CommandRouter::shared().perform(QStringLiteral("newDesignDocument:")); }, [](QAction *action) {
              return vp::CommandRouter::shared().validate(QStringLiteral("newDesignDocument:"), action) ==
                     vp::CommandResponse::Enabled;
          });
    // Undo and redo go the list's way wherever the keyboard is (the menu bar
    // a menu closed with Escape leaves it on, the sidebar, the toolbar): the
    // list holds its rows over the step, so the selection the step brings
    // back shows, and a step too big for one turn goes in turns under its
    // sheet. A window without the list's commands leaves them to the book.
    for (const QString &command : {QStringLiteral("undo:"), QStringLiteral("redo:")}) {
        const auto list = [this, command]() -> vp::CommandTarget * {
            vp::CommandTarget *t = vp::CommandRouter::commandTarget(m_listPane);
            return t && t->validateCommand(command, nullptr) != vp::CommandResponse::NotHandled ? t : document();
        };
        c.add(command, [list, command](QAction *action) {
            if (vp::CommandTarget *t = list())
                t->performCommand(command, action);
        }, [list, command](QAction *action) {
            vp::CommandTarget *t = list();
            return t && t->validateCommand(command, action) == vp::CommandResponse::Enabled;
        });
    }
    c.add(QStringLiteral("addEventRecord:"), [this] {
        if (!m_viewTypes->canAddEventRecord())
            return;
        if (KTCMAbstractHistoryViewController *history = m_viewTypes->cardHistoryViewController())
            history->addItem();
        else if (KTCMPaneFactory *factory = KTCMPaneFactory::shared())
            factory->addHistoryItems(m_listPane);
    }, [this] { return m_viewTypes->canAddEventRecord(); });
    // The selected group moves, but not while the contact list has the
    // focus (the card's item rows answer first while the card has it).
    const auto listHasFocus = [this] {
        QWidget *focus = QApplication::focusWidget();
        return m_listPane && focus && m_listPane->isAncestorOf(focus);
    };
    c.add(QStringLiteral("upItem:"), [this] { m_sidebar->moveSelectedGroup(-1); },
          [this, listHasFocus] { return !listHasFocus() && m_sidebar->canMoveSelectedGroup(-1); });
    c.add(QStringLiteral("downItem:"), [this] { m_sidebar->moveSelectedGroup(1); },
          [this, listHasFocus] { return !listHasFocus() && m_sidebar->canMoveSelectedGroup(1); });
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
    m_searchPart->registerCommands(c);
    m_cardCommands->registerCommands(c);
    m_bookCommands->registerCommands(c);
    // Display options: with the card shown, the card's display; else the
    // list's display items, through the sheet of list printing.
    c.add(QStringLiteral("atesakiListViewOption:"), [this] {
        if (isCardPanelActive()) {
            m_cardCommands->displayOptionActionForCardPanel();
            return;
        }
        const int viewType = m_viewTypes->shownViewSelector() ? m_viewTypes->shownViewSelector()->selectedViewType() : 0;
        // A save tells the book's windows, which rebuild their columns.
        KTCMContactListPrinting::displayItemsEditor()(addressBook(), window(), viewType);
    }, [this] { return isCardPanelActive() || KTCMContactListPrinting::displayItemsEditor() != nullptr; });
    m_viewModes->registerCommands(c);
    // The view menu.
    // Checked while the card area shows.
    c.add(QStringLiteral("showCardViewAction:"), [this](QAction *) { setCardViewVisible(!isCardPanelActive()); },
          [this](QAction *action) {
              if (action) {
                  action->setCheckable(true);
                  action->setChecked(isCardPanelActive());
              }
              return true;
          });
    c.add(QStringLiteral("showGroupViewAction:"), [this](QAction *) { m_layout->setGroupViewCollapsed(!m_layout->isGroupViewCollapsed()); },
          [this](QAction *action) {
              if (action)
                  action->setText(m_layout->isGroupViewCollapsed() ? QStringLiteral("グループを表示")
                                                         : QStringLiteral("グループを隠す"));
              return true;
          });
    // The view types: the menu item's tag is the type.
    c.add(QStringLiteral("selectViewType:"), [this](QAction *action) {
        if (action)
            m_viewTypes->setCardViewType(action->data().toInt());
    }, [this](QAction *action) {
        if (action) {
            action->setCheckable(true);
            action->setChecked(action->data().toInt() == m_viewTypes->cardViewType());
        }
        return true;
    });
    m_listModes->registerCommands(c);
    m_toolbarController->registerCommands(c);
    // The contact list prints through its preview, when the program has list printing.
    if (KTCMContactListPrinting::opener())
        c.add(QStringLiteral("printContactList:"),
              [this] { KTCMContactListPrinting::opener()(addressBook(), window()); });
    // The sync with the desktop's address book, when the program has its windows.
    if (KTCMContactsSync::runner())
        c.add(QStringLiteral("Synchro:"), [this] { KTCMContactsSync::runner()(addressBook(), window()); });
    // What this version does not offer yet stays disabled, with the reason.
    for (const char *off : {"print:", "printDocument:", "runPageLayout:", "showPrintView:", "printContactList:",
                            "renameDocument:", "syncContacts:", "synchronizeAddressBook:",
                            "Synchro:", "shareByAirDrop:", "shareByMessage:", "shareByNotes:"})
        if (!(KTCMContactListPrinting::opener() && QLatin1String(off) == QLatin1String("printContactList:")) &&
            !(KTCMContactsSync::runner() && QLatin1String(off) == QLatin1String("Synchro:")))
            c.addUnavailable(QString::fromLatin1(off), KTCMCommandReasons::unavailableReason(QString::fromLatin1(off)));
}

void KTCMMainWindowController::validateToolbar()
{
    // The buttons share their actions with the menus: they show what the
    // front window can do now, with the reason when they cannot.
    if (m_toolbarController)
        m_toolbarController->validateToolbarItems();
}

void KTCMMainWindowController::updateViews()
{
    validateToolbar();
    m_bottomBar->updateStatusFields();
}

vp::CommandResponse KTCMMainWindowController::validateCommand(const QString &command, QAction *action)
{
    // Menus and the toolbar are worked out over what is read so far; a
    // command that runs reads the rest first.
    KTCMAddressBook *book = addressBook();
    const vp::ManagedObjectContext::DeferredLoadHold hold(book && book->isLoadingContacts() ? book->managedObjectContext()
                                                                                            : nullptr);
    const vp::CommandResponse r = m_viewModes->validateInMode(command, action);
    if (r != vp::CommandResponse::NotHandled)
        KTCMCommandReasons::applyReason(action, command, r == vp::CommandResponse::Enabled);
    return r;
}

bool KTCMMainWindowController::performCommand(const QString &command, QAction *action)
{
    if (m_viewModes->swallowsCommand(command, action))
        return true; // the command is off in this mode
    // A command runs over every contact: while they load it waits for them.
    if (m_document && !m_document->contactsAreInFor(command))
        return false;
    const bool performed = vp::WindowController::performCommand(command, action);
    // The panels and wizards a command runs are gone when it returns: the
    // keyboard comes back to this window when no other window took it, so
    // that its shortcuts answer again (not every window manager gives it
    // back, none does offscreen).
    if (isWindowLoaded() && window() && window()->isVisible() && !QApplication::activeWindow())
        window()->activateWindow();
    return performed;
}

bool KTCMMainWindowController::isCardPanelActive() const
{
    QMainWindow *w = const_cast<KTCMMainWindowController *>(this)->window();
    return m_cardTabs && m_cardTabs->isVisibleTo(w);
}

void KTCMMainWindowController::setCardViewVisible(bool visible)
{
    if (!m_cardTabs || visible == isCardPanelActive())
        return;
    auto &center = vp::NotificationCenter::defaultCenter();
    const QVariantMap info{{QStringLiteral("visibility"), visible}};
    center.postNotification(QStringLiteral("KTCMSplitViewWillChangeCardVisibilityNotificaiton"), this, info);
    // A card coming back shows the selection as it is now: what the list
    // changed meanwhile (a contact added and named there) included. Done
    // before it shows, the card has nothing left to refresh as it does.
    if (visible)
        if (auto *card = qobject_cast<KTCMCardPanelController *>(m_cardPane.data()))
            card->synchronizeViews();
    m_cardTabs->setVisible(visible);
    syncListWithCardVisibility();
    updateCardView();
    center.postNotification(QStringLiteral("KTCMSplitViewDidChangeCardVisibilityNotificaiton"), this, info);
    updateViews();
}

void KTCMMainWindowController::syncListWithCardVisibility()
{
    const bool card = isCardPanelActive();
    m_viewTypes->showBarsForCard(card);
    // The column sets belong to the full list.
    m_bottomBar->setColumnSetPopUpVisible(!card);
    if (KTCMPaneFactory *factory = KTCMPaneFactory::shared())
        factory->setCardPanelActive(m_listPane, isCardPanelActive());
    if (QAction *toggle = vp::CommandRouter::shared().existingAction(QStringLiteral("showCardWindow:")))
        toggle->setChecked(isCardPanelActive());
    m_viewTypes->applyEventFilter();
}

void KTCMMainWindowController::organizationSelectionDidChange()
{
    const vp::UndoManager *undo = addressBook() ? addressBook()->undoManager() : nullptr;
    if (undo && (undo->isUndoing() || undo->isRedoing()))
        return;
    updateCardView();
}

void KTCMMainWindowController::updateCardView()
{
    if (!m_cardTabs || !isCardPanelActive())
        return;
    KTCMPaneFactory *factory = KTCMPaneFactory::shared();
    const bool organizations = m_organizationView && factory && m_viewTypes->cardViewType() == 0 &&
                               factory->updateOrganizationView(m_listPane, m_organizationView,
                                                               addressBook() ? addressBook()->undoManager() : nullptr);
    QWidget *history = m_viewTypes->cardHistoryViewController();
    m_cardTabs->setCurrentWidget(history ? history : organizations ? m_organizationView.data() : m_cardPane.data());
    vp::NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("KTCMMainWindowCardTabViewSelectionDidChangeNotification"));
}

int KTCMMainWindowController::cardTabIndex() const
{
    return m_cardTabs ? m_cardTabs->currentIndex() : 0;
}

ContactXMLItem *KTCMMainWindowController::addRecord()
{
    KTCMAddressBook *book = addressBook();
    if (!book)
        return nullptr;
    commitEditing();
    KTCMPaneFactory *factory = KTCMPaneFactory::shared();
    const bool listAdds = factory && m_listPane && !qobject_cast<KTCMContactNameTable *>(m_listPane.data());
    // The contact list adds, selects and opens the new contact's first cell
    // itself; without it the book adds the contact.
    ContactXMLItem *contact = listAdds ? factory->addContact(m_listPane) : book->addRecord();
    if (!contact)
        return nullptr;
    if (book->selectedContacts() != QList<ContactXMLItem *>{contact})
        book->setSelectedContacts({contact});
    // The card follows additions: it shows the new contact's fields.
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(KTCMAddContactXMLItemNotification), contact);
    if (isCardPanelActive()) {
        if (auto *card = qobject_cast<KTCMCardPanelController *>(m_cardPane.data()))
            if (QWidget *first = card->nameInfoViewController() ? card->nameInfoViewController()->getInitActiveField() : nullptr)
                first->setFocus(Qt::OtherFocusReason);
    }
    return contact;
}

bool KTCMMainWindowController::isEditing() const
{
    QMainWindow *w = m_ownWindow;
    QWidget *focus = w ? w->focusWidget() : nullptr;
    if (!focus || focus == m_searchPart->searchField())
        return false;
    // An editor open in a cell of a list: a child of the list's viewport.
    for (QWidget *p = focus->parentWidget(); p && p != w; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p))
            return true;
    // A text field of the card.
    if (m_cardPane && m_cardPane->isAncestorOf(focus)) {
        if (auto *combo = qobject_cast<QComboBox *>(focus))
            return combo->isEditable();
        return qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus) ||
               qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QAbstractSpinBox *>(focus);
    }
    return false;
}

void KTCMMainWindowController::commitEditing()
{
    // Moving the focus ends an edit in progress, which writes it into the
    // context. A list with the focus has none (an open cell editor holds the
    // focus itself): it keeps the keyboard, so the arrow keys and the next
    // 取り消す still reach it after an undo.
    if (QWidget *focus = QApplication::focusWidget();
        focus && window() && window()->isAncestorOf(focus) && !qobject_cast<QAbstractItemView *>(focus))
        focus->clearFocus();
}


void KTCMMainWindowController::disableEventFilter()
{
    m_viewTypes->disableEventFilter();
}
