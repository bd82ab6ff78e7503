// The toolbar's items are made from the default identifier list, each a
// command action or a widget (search field, segmented controls, pop-up
// menus), with tool tips by identifier and validation that applies the
// switching-off rules on every state change.

#include "KTCMToolBarController.h"

#include "KTCMCommandReasons.h"
#include "KTCMMainMenu.h"
#include "KTCMMainWindowController.h"
#include "KTCMMainWindowListModes.h"
#include "KTCMWindowPlacement.h"
#include "KTCMWindowUsageReport.h"

#include "Classes/ContactManager/Card/KTCMGroupBarViewController.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/Util/KTSharing.h"
#include "KTCommon/KTToolbarCustomizationPalette.h"
#include "KTOperation/KTOperationAPIConstants.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/SegmentedControl.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// Identifiers are saved in the user's toolbar configuration. Changing one makes
// applyConfiguration() drop that item from every set stored under the old name.
constexpr const char *kAddVarno = "KTCMToolbarAddVarnoIdentifier";
constexpr const char *kEditTag = "editTag";
constexpr const char *kShowOption = "KTCMToolbarShowOptionIdentifier";
constexpr const char *kShowCardView = "KTCMToolbarShowCardViewIdentifier";
constexpr const char *kCardVisibility = "KTCMToolbarCardVisibilityIdentifier";
constexpr const char *kSort = "KTCMToolbarSortIdentifier";
constexpr const char *kShare = "KTCMToolbarShareIdentifier";
constexpr const char *kSearch = "KTCMToolbarSearchIdentifier";

QString id(const char *identifier)
{
    return QString::fromLatin1(identifier);
}

} // namespace

// Returns a localisation key, not the text itself. An empty result means the item has no tip of
// its own, and validateButton() then shows the button's text instead.
QString KTCMToolBarController::toolTipKeyForIdentifier(const QString &identifier, bool cardVisible)
{
    static const struct {
        const char *identifier, *key;
    } keys[] = {
        {kAddVarno, "KTCMToolbarAddToolTip"},
        {"KTCMToolbarPrintIndentifier", "KTCMToolbarPrintToolTip"},
        {kEditTag, "KTCMToolbarEditTagToolTip"},
        {"KTCMToolbarSynchronizeIdentifier", "KTCMToolbarSynchronizeTemplateToolTip"},
        {"KTCMToolbarOtherAddressBookIndentifier", "KTCMToolbarOtherAddressBookToolTip"},
        {"KTCMToolbarDictionaryToolIdentifier", "KTCMToolbarDictionaryToolToolTip"},
        {kShare, "KTCMToolbarShareToolTip"},
        {kSort, "KTCMToolbarSortToolTip"},
        {"KTCMToolbarAdvancedSearchIdentifier", "KTCMToolbarAdvancedSearchToolTip"},
    };
    // This tip depends on whether the card is visible, so it is decided before the fixed table is
    // searched.
    if (identifier == QLatin1String(kShowOption))
        return cardVisible ? QStringLiteral("KTCMToolbarShowOptionForCardViewToolTip")
                           : QStringLiteral("KTCMToolbarShowOptionToolTip");
    for (const auto &k : keys)
        if (identifier == QLatin1String(k.identifier))
            return QString::fromLatin1(k.key);
    return {};
}

QStringList KTCMToolBarController::defaultItemIdentifiers()
{
    // What fits a new window beside the search field; the rest is a
    // customisation away (and in the menus).
    return {id(kAddVarno),
            id(kEditTag),
            QStringLiteral("KTCMToolbarPrintIndentifier"),
            QStringLiteral("KTCMToolbarExportIdentifier"),
            QStringLiteral("KTCMToolbarSynchronizeIdentifier"),
            QStringLiteral("KTCMToolbarOtherAddressBookIndentifier"),
            id(kShowOption),
            id(kSort),
            id(kCardVisibility),
            id(kShare),
            id(kSearch)};
}

// Every item is made here, shown or not, and kept in m_items; applyConfiguration() then puts the
// chosen ones into the toolbar. The stored set therefore has to be applied after the last item is
// added, or the missing ones would be dropped as unknown. As a child of the toolbar, the
// controller is deleted with it.
KTCMToolBarController::KTCMToolBarController(KTCMMainWindowController *owner, QToolBar *toolbar)
    : QObject(toolbar), m_owner(owner), m_toolbar(toolbar)
{
    auto &router = vp::CommandRouter::shared();
    toolbar->setWindowTitle(QStringLiteral("ツールバー"));
    // Its own menu: hide it, or choose its items.
    toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(toolbar, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(m_toolbar);
        menu.setObjectName(QStringLiteral("KTCMToolbarContextMenu"));
        KTCMMainMenu::addItems(&menu, {{"toggleToolbarShown:", "ツールバーを隠す", {}},
                                       {"customizeToolbar:", "ツールバーをカスタマイズ…", {}}});
        vp::CommandRouter::shared().validateMenu(&menu);
        menu.exec(m_toolbar->mapToGlobal(at));
    });
    router.action(QStringLiteral("addAction:"), QStringLiteral("新規連絡先"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    // The add item adds; its menu starts with an add of its own (the shared
    // action keeps the menus' title), then the other additions.
    QToolButton *add = addMenuItem(id(kAddVarno), "addAction:", "新規連絡先", {});
    KTCMMainMenu::addTaggedItem(add->menu(), "addAction:", QStringLiteral("新規住所録データ"), 0);
    KTCMMainMenu::addItems(add->menu(), {{"addEventRecord:", "履歴を追加", {}}});
    // The button's default action runs the command; this connection only reports the use. Entries
    // picked from the button's menu do not emit clicked() and are not reported here.
    connect(add, &QToolButton::clicked, this,
            [] { KTCMWindowUsageReport::send(kAddressBookWindowAddVarnoFunctionNo); });
    addCommandItem(QStringLiteral("KTCMToolbarDeleteIdentifier"), "deleteAction:", "削除");

    // The tag item opens the tag editor below itself.
    auto *editTag = new QToolButton(toolbar);
    editTag->setText(QStringLiteral("タグ"));
    // The button has no default action, so validateToolbarItems() keeps it up to date even while
    // its window is not the active one.
    connect(editTag, &QToolButton::clicked, this, [this, editTag] { editTagClicked(editTag); });
    addWidgetItem(id(kEditTag), editTag->text(), editTag);

    addCommandItem(QStringLiteral("KTCMToolbarAddTagIdentifier"), "newUserGroup:", "新規タグ");
    addCommandItem(QStringLiteral("KTCMToolbarAddFolderIdentifier"), "newFolderGroup:", "新規フォルダ");
    addMenuItem(QStringLiteral("KTCMToolbarPrintIndentifier"), "printFromToolBar:", "プリント",
                {{"openPrintPanel:", "デザインを選んで印刷…", {}},
                 {"openNetPrintStartPanel:", "ネットプリントを注文…", {}},
                 {"printContactList:", "連絡先リストをプリント…", {}}});
    addCommandItem(QStringLiteral("KTCMToolbarExportIdentifier"), "exportDocument:", "書き出す…");
    addCommandItem(QStringLiteral("KTCMToolbarSynchronizeIdentifier"), "Synchro:", "連絡先と同期");
    addMenuItem(QStringLiteral("KTCMToolbarAddressUpdateIdentifier"), "updateOldAddress:", "旧住所の更新",
                {{"updateOldAddress:", "旧住所の更新…", {}}, {"updateDictionary:", "住所辞書の更新…", {}}});
    addMenuItem(QStringLiteral("KTCMToolbarOtherAddressBookIndentifier"), "importDocument:", "他の住所録",
                {{"importDocument:", "読み込む…", {}},
                 {"exportDocument:", "書き出す…", {}},
                 {nullptr, nullptr, {}},
                 {"openDocument:", "住所録を開く…", {}}});
    addMenuItem(QStringLiteral("KTCMToolbarDictionaryToolIdentifier"), "performNameDictionary:", "入力支援",
                {{"performNameDictionary:", "人名辞書…", {}}, {"performStringPalette:", "外字パレット…", {}}});
    addMenuItem(QStringLiteral("KTCMToolbarAdvancedSearchIdentifier"), "searchWithCondition:", "詳細検索",
                {{"searchWithCondition:", "条件を指定して検索…", {}}, {"replaceInDocument:", "検索と置換…", {}}});
    addCommandItem(id(kShowOption), "atesakiListViewOption:", "表示オプション");

    // The section pop-up: the same modes as the 表示 menu's.
    auto *sections = new QToolButton(toolbar);
    sections->setText(QStringLiteral("セクション"));
    KTCMMainMenu::fillSectionMenu(menuFor(sections, {}));
    // Has to follow menuFor(), which sets the split-button mode. With InstantPopup the whole
    // button opens the menu.
    sections->setPopupMode(QToolButton::InstantPopup);
    addWidgetItem(id(kSort), sections->text(), sections);

    addCommandItem(QStringLiteral("KTCMToolbarShowGroupViewIdentifier"), "showGroupViewAction:", "グループ");
    // List only or with the card.
    m_cardVisibility = new vp::SegmentedControl(toolbar);
    m_cardVisibility->setSegmentCount(2);
    m_cardVisibility->setLabel(QStringLiteral("リスト"), 0);
    m_cardVisibility->setLabel(QStringLiteral("カード"), 1);
    m_cardVisibility->setToolTip(QStringLiteral("リストだけを表示します"), 0);
    m_cardVisibility->setToolTip(QStringLiteral("リストとカードを表示します"), 1);
    connect(m_cardVisibility, &vp::SegmentedControl::segmentClicked, this,
            [this](int segment) { cardPanelVisilitySegmentControlClicked(m_cardVisibility->tagForSegment(segment)); });
    addWidgetItem(id(kCardVisibility), QStringLiteral("カードの表示"), m_cardVisibility);
    addCommandItem(id(kShowCardView), "showCardViewAction:", "カードを隠す");

    auto *share = new QToolButton(toolbar);
    share->setDefaultAction(router.action(QStringLiteral("chooseFromSharingServicePicker:")));
    // Has to follow setDefaultAction(), which copies the action's own text onto the button.
    share->setText(QStringLiteral("共有"));
    makeShareMenu(share);
    addWidgetItem(id(kShare), QStringLiteral("共有"), share);

    // A pure menu without a command of its own: the button gets no default action and opens its
    // menu on any click.
    addMenuItem(QStringLiteral("KTCMToolbarToolMenuIdentifier"), nullptr, "ツール",
                {{"performNameDictionary:", "人名辞書…", {}},
                 {"performStringPalette:", "外字パレット…", {}},
                 {nullptr, nullptr, {}},
                 {"updateOldAddress:", "旧住所の更新…", {}},
                 {"updateDictionary:", "住所辞書の更新…", {}},
                 {nullptr, nullptr, {}},
                 {"customizeToolbar:", "ツールバーをカスタマイズ…", {}}},
                true);

    auto *spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *spacerAction = new QWidgetAction(toolbar);
    spacerAction->setDefaultWidget(spacer);
    // The spacer is kept out of m_items, so the customisation palette does not list it and it
    // cannot be stored. applyConfiguration() adds it just before the search field.
    m_spacer = spacerAction;
    m_search = new QLineEdit(toolbar);
    m_search->setObjectName(QStringLiteral("SearchField"));
    m_search->setPlaceholderText(QStringLiteral("検索"));
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(120);
    m_search->setMaximumWidth(240);
    addWidgetItem(id(kSearch), QStringLiteral("検索"), m_search);

    // The user's set of items, else the default set; every window follows a change.
    const QVariantMap stored = vp::UserDefaults::standard().dictionaryForKey(configurationKey());
    // With nothing stored this is 0, which setDisplayMode() maps to the system's own button style.
    m_displayMode = stored.value(QStringLiteral("TB Display Mode")).toInt();
    // Testing for the key keeps two cases apart: a stored empty list is a toolbar the user has
    // emptied and stays empty, while a missing key gives the default set.
    m_visible = stored.contains(QStringLiteral("TB Item Identifiers"))
                    ? stored.value(QStringLiteral("TB Item Identifiers")).toStringList()
                    : defaultItemIdentifiers();
    applyConfiguration();
    m_configurationObserver = vp::NotificationCenter::defaultCenter().observe(
        QStringLiteral("KTCMToolbarConfigurationDidChange"), nullptr, [this](const vp::Notification &) {
            // The new set is read from the defaults, not from the notification, so whoever posts
            // it must have stored the set before. The window that made the change is updated by
            // this same path.
            const QVariantMap c = vp::UserDefaults::standard().dictionaryForKey(configurationKey());
            m_displayMode = c.value(QStringLiteral("TB Display Mode")).toInt();
            m_visible = c.value(QStringLiteral("TB Item Identifiers")).toStringList();
            applyConfiguration();
        });
}

void KTCMToolBarController::registerCommands(vp::CommandHandlers &commands)
{
    auto &router = vp::CommandRouter::shared();
    // Printing from the toolbar chooses a design to print (the application's
    // command); where the program has none it prints the contact list.
    const auto printCommand = [&router] {
        // The choice is made anew on each call. If openPrintPanel: validates as enabled it is
        // used, otherwise printContactList: is.
        const QString design = QStringLiteral("openPrintPanel:");
        return router.validate(design) == vp::CommandResponse::Enabled ? design : QStringLiteral("printContactList:");
    };
    // The command is enabled exactly when the one it would pass on to is, so the print item
    // follows whichever command is chosen at that moment.
    commands.add(QStringLiteral("printFromToolBar:"), [&router, printCommand] {
        KTCMWindowUsageReport::send(kAddressBookWindowPrintPrintingFunctionNo);
        router.perform(printCommand());
    }, [&router, printCommand] { return router.validate(printCommand()) == vp::CommandResponse::Enabled; });
    // Hiding the toolbar takes its height off the window, showing it adds it back.
    commands.add(QStringLiteral("toggleToolbarShown:"), [this](QAction *) {
        // isHidden() is the toolbar's own setting and serves directly as the new visibility:
        // hidden gives true and shows it. isVisible() would also be false whenever the window
        // itself is not on screen.
        if (m_toolbar)
            KTCMWindowPlacement::setToolbarVisible(m_toolbar->window(), m_toolbar->isHidden());
    }, [this](QAction *action) {
        // The title names what the next click will do. The action can be null when the command is
        // validated without an entry, and then only the result counts.
        if (action && m_toolbar)
            action->setText(m_toolbar->isHidden() ? QStringLiteral("ツールバーを表示") : QStringLiteral("ツールバーを隠す"));
        return m_toolbar != nullptr;
    });
    commands.add(QStringLiteral("customizeToolbar:"), [this] {
        KTCMWindowUsageReport::send(kDisplayCustomizeToolbarFunctionNo, kOperationAPIActiveWindowAddressBook);
        customizeToolbar();
    });
}

vp::SegmentedControl *KTCMToolBarController::cardVisibilitySegmentControl() const
{
    return m_cardVisibility;
}

// Null until the tag item is first clicked, since editTagClicked() makes the editor on demand.
KTCMEditTagViewController *KTCMToolBarController::editTagViewController() const
{
    return m_editTagViewController;
}

QMenu *KTCMToolBarController::shareMenu() const
{
    return m_shareMenu;
}

KTCMToolBarController::~KTCMToolBarController()
{
    // The editor is created with the main window and not with this controller as its second
    // argument, so it is deleted explicitly. If the tag item was never clicked the pointer is null
    // and nothing happens.
    delete m_editTagViewController.data();
}

// The item has no widget: the toolbar builds a button for the action whenever the item is shown.
// The returned reference is good only until the next item is added, because the list may move its
// elements when it grows.
KTCMToolBarController::Item &KTCMToolBarController::addCommandItem(const QString &identifier, const char *command,
                                                                    const char *title)
{
    m_items.append({identifier, QString::fromUtf8(title),
                    vp::CommandRouter::shared().action(QString::fromLatin1(command), QString::fromUtf8(title)), {}});
    return m_items.last();
}

KTCMToolBarController::Item &KTCMToolBarController::addWidgetItem(const QString &identifier, const QString &label,
                                                                   QWidget *widget)
{
    // The search field keeps the name it was given before; every other widget is named after its
    // identifier.
    widget->setObjectName(identifier == QLatin1String(kSearch) ? widget->objectName() : identifier);
    auto *action = new QWidgetAction(m_toolbar);
    action->setObjectName(identifier);
    action->setText(label);
    // The action takes ownership of the widget. That lets an item be taken out of the toolbar and
    // put back later with the same widget, its menu and its connections intact.
    action->setDefaultWidget(widget);
    if (auto *button = qobject_cast<QToolButton *>(widget)) {
        // As the toolbar's own buttons: clicked, not tabbed to.
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        // The toolbar passes its style on only to buttons it makes itself. Without this connection
        // the widget buttons would ignore a change of display mode.
        connect(m_toolbar, &QToolBar::toolButtonStyleChanged, button, &QToolButton::setToolButtonStyle);
    }
    m_items.append({identifier, label, action, widget});
    return m_items.last();
}

// By default this makes a split button: the face runs the command and the arrow opens the menu. A
// null command leaves the face with nothing to run, so such a call passes instantPopup.
QToolButton *KTCMToolBarController::addMenuItem(const QString &identifier, const char *command, const char *title,
                                                std::initializer_list<KTCMMainMenu::Item> items, bool instantPopup)
{
    auto *button = new QToolButton(m_toolbar);
    if (command) {
        // A command the menus do not name yet takes the item's title.
        auto &router = vp::CommandRouter::shared();
        const QString name = QString::fromLatin1(command);
        button->setDefaultAction(router.existingAction(name) ? router.existingAction(name)
                                                             : router.action(name, QString::fromUtf8(title)));
    }
    // Replaces the text that setDefaultAction() copied from the shared action, so the toolbar can
    // show a shorter title than the menus.
    button->setText(QString::fromUtf8(title));
    menuFor(button, items);
    // Set after menuFor(), which would otherwise put the mode back to MenuButtonPopup.
    button->setPopupMode(instantPopup ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
    addWidgetItem(identifier, QString::fromUtf8(title), button);
    return button;
}

QMenu *KTCMToolBarController::menuFor(QToolButton *button, std::initializer_list<KTCMMainMenu::Item> items)
{
    // The button is the menu's parent because QToolButton::setMenu() does not take ownership.
    auto *menu = new QMenu(button);
    menu->setToolTipsVisible(true);
    KTCMMainMenu::addItems(menu, items);
    vp::CommandRouter::shared().watchMenu(menu);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return menu;
}

void KTCMToolBarController::makeShareMenu(QToolButton *share)
{
    m_shareMenu = menuFor(share, {});
    // In this mode a click opens the menu and does not trigger the button's default action. The
    // service picker is therefore offered again as the menu's last entry, while the default action
    // still gives validateButton() a command to check.
    share->setPopupMode(QToolButton::InstantPopup);
    const struct {
        const char *command, *title, *icon;
        int tag;
    } services[] = {
        {"shareByMail:", "メールで送る", "mail-message-new", 1},
        {"shareByMessage:", "メッセージで送る", "internet-group-chat", 2},
        {"shareByAirDrop:", "AirDrop", "network-wireless", 3},
        {"shareByNotes:", "メモに追加", "accessories-text-editor", 4},
    };
    auto &router = vp::CommandRouter::shared();
    for (const auto &s : services) {
        // An entry of its own (the menus keep the shared action's look).
        QAction *a = KTCMMainMenu::addTaggedItem(m_shareMenu, s.command, QString::fromUtf8(s.title), s.tag);
        // The notes entry (tag 4) gets its icon only once the service turns out to be offered,
        // when the menu opens.
        if (s.tag != 4)
            a->setIcon(QIcon::fromTheme(QString::fromLatin1(s.icon)));
    }
    m_shareMenu->addSeparator();
    m_shareMenu->addAction(router.action(QStringLiteral("chooseFromSharingServicePicker:")));
    // Notes only where this desktop offers a notes service.
    connect(m_shareMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction *a : m_shareMenu->actions())
            if (a->data().toInt() == 4 && a->property("vpCommand").toString() == QLatin1String("shareByNotes:")) {
                // Asked at each opening, so the entry appears or disappears with the service while
                // the program runs.
                const bool offered = KTSharing::designSharingServiceNames().contains(QStringLiteral("notes"));
                a->setVisible(offered);
                // The icon is looked up only while there is none, so later openings keep the one
                // already found.
                if (offered && a->icon().isNull())
                    a->setIcon(QIcon::fromTheme(QStringLiteral("accessories-text-editor")));
            }
    });
}

// Returns null for an unknown identifier, which a stored configuration can contain. The pointer
// refers into m_items and must not be kept while items are still being added.
const KTCMToolBarController::Item *KTCMToolBarController::itemFor(const QString &identifier) const
{
    for (const Item &item : m_items)
        if (item.identifier == identifier)
            return &item;
    return nullptr;
}

// A widget item has its button at all times, or none if the widget is something else, such as the
// search field. A command item has one only while its action is in the toolbar, since the toolbar
// makes it.
QToolButton *KTCMToolBarController::buttonOf(const Item &item) const
{
    if (item.widget)
        return qobject_cast<QToolButton *>(item.widget.data());
    return m_toolbar && item.action ? qobject_cast<QToolButton *>(m_toolbar->widgetForAction(item.action)) : nullptr;
}

QToolButton *KTCMToolBarController::itemWithIdentifier(const QString &identifier) const
{
    const Item *item = itemFor(identifier);
    // The test against m_visible is needed because a widget item keeps its button even when it is
    // left out of the toolbar.
    return item && m_visible.contains(identifier) ? buttonOf(*item) : nullptr;
}

bool KTCMToolBarController::isSearchFieldVisible() const
{
    // True only if the field is really on screen: a hidden toolbar, a window not shown or a set
    // without the search item all give false.
    return m_toolbar && m_search && m_toolbar->isVisible() && m_search->isVisible();
}

void KTCMToolBarController::setIsNowSearching(bool searching)
{
    m_isNowSearching = searching;
    validateToolbarItems();
}

void KTCMToolBarController::setDisabled(bool disabled)
{
    m_disabled = disabled;
    validateToolbarItems();
}

// Works out one button's state and tip. The router's answer for the command comes first, and the
// rules after it can only switch the button off, not on again. Among them sharing goes before
// searching, and both go before the rules of single items, so the tip names the most general
// reason.
void KTCMToolBarController::validateButton(QToolButton *button, const QString &identifier, bool cardVisible)
{
    auto &router = vp::CommandRouter::shared();
    QAction *a = button->defaultAction();
    const QString command = a ? router.commandOf(a) : QString();
    bool enabled = true;
    QString reason;
    if (!command.isEmpty()) {
        enabled = router.validate(command, a) == vp::CommandResponse::Enabled;
        // Read after validate() was called with this action, so the tip belongs to the answer just
        // given.
        reason = enabled ? QString() : a->toolTip();
    }
    const KTCMAddressBook *book = m_owner ? m_owner->addressBook() : nullptr;
    if (m_disabled) {
        enabled = false;
        reason = QStringLiteral("共有しています。");
    } else if (m_isNowSearching && identifier != QLatin1String(kShowOption)) {
        // The display options are the one item left out of this rule, so they can still be opened
        // during a search. Sharing, tested before, switches them off too.
        enabled = false;
        reason = vp::localizedString(QStringLiteral("isSearching"));
    } else if (identifier == QLatin1String(kEditTag)) {
        // Tags go to the selected contacts, from a toolbar that shows its images.
        if (m_displayMode == 3) {
            // Mode 3 is the text-only style in setDisplayMode()'s table.
            enabled = false;
            reason = QStringLiteral("ツールバーがテキストのみの表示では使えません。");
        } else if (!book || book->selectedContacts().isEmpty()) {
            enabled = false;
            reason = KTCMCommandReasons::disabledReason(QStringLiteral("deleteAction:"));
        }
    } else if (identifier == QLatin1String(kShowCardView) && !cardVisible) {
        enabled = false;
        reason = KTCMCommandReasons::disabledReason(QStringLiteral("displayOptionActionForCardPanel:"));
    } else if (identifier == QLatin1String(kSort) && (!m_owner || m_owner->listModes().sectionMode() < 0)) {
        // No reason is set here, so the disabled section item keeps its ordinary tip.
        enabled = false;
    }
    // The action is set before the button because a QToolButton copies state, text and tip from
    // its default action whenever that changes. In the other order the values set on the button
    // below could be overwritten.
    if (a && !command.isEmpty())
        a->setEnabled(enabled);
    button->setEnabled(enabled);
    // Enabled: the item's own tip; disabled: why.
    const QString key = toolTipKeyForIdentifier(identifier, cardVisible);
    // A disabled button with a known reason shows the reason. Otherwise it shows its localised
    // tip, or its own text if it has no key: the export item has none in the table and shows its
    // title.
    button->setToolTip(!enabled && !reason.isEmpty() ? reason
                       : key.isEmpty()                 ? button->text()
                                                       : vp::localizedString(key));
}

void KTCMToolBarController::validateToolbarItems()
{
    if (!m_toolbar || !m_owner)
        return;
    const bool cardVisible = m_owner->isCardPanelActive();
    if (m_cardVisibility) {
        // Both segments go on or off together, under the same two conditions that apply to the
        // buttons.
        const bool on = !m_disabled && !m_isNowSearching;
        m_cardVisibility->setEnabled(on, 0);
        m_cardVisibility->setEnabled(on, 1);
        // The selection is taken from the panel's actual state and not from the last click, so it
        // is also right when the card was shown or hidden by another command.
        setSelectedCardVisibilityToolbarItem(cardVisible ? 1 : 0);
    }
    // The shared actions show what the front window can do; the items of
    // this toolbar alone follow their window at any time.
    QMainWindow *w = m_owner->window();
    const bool active = w && w->isActiveWindow();
    // Left-out items and items without a button are skipped. In a window that is not active the
    // print button, which has a default action, is left alone, while the tag button, which has
    // none, is still validated.
    for (const Item &item : std::as_const(m_items))
        if (m_visible.contains(item.identifier))
            if (QToolButton *button = buttonOf(item); button && (active || !button->defaultAction()))
                validateButton(button, item.identifier, cardVisible);
}

void KTCMToolBarController::setSelectedCardVisibilityToolbarItem(int tag)
{
    if (m_cardVisibility)
        m_cardVisibility->selectSegmentWithTag(tag);
}

void KTCMToolBarController::cardPanelVisilitySegmentControlClicked(int segment)
{
    // Tag 0 is the list alone and 1 the list with the card; any other value is ignored.
    if (!m_owner || (segment != 0 && segment != 1))
        return;
    // Editing is committed before the card changes, so that no field is still being edited when
    // its panel is hidden.
    m_owner->commitEditing();
    m_owner->setCardViewVisible(segment == 1);
    KTCMWindowUsageReport::send(segment == 1 ? kAddressBookWindowDisplayVarnoDetailFunctionNo
                                             : kAddressBookWindowDisplayVarnoListFunctionNo);
}

void KTCMToolBarController::editTagClicked(QWidget *view)
{
    if (!m_owner)
        return;
    // Made at the first click and reused afterwards, with the address book the owner had at that
    // moment.
    if (!m_editTagViewController)
        m_editTagViewController = new KTCMEditTagViewController(m_owner->addressBook(), m_owner->window());
    m_editTagViewController->showBelow(view);
}

void KTCMToolBarController::setDisplayMode(int mode)
{
    // The clamp keeps the index within the four styles below, whatever was stored: 7 becomes 3 and
    // -1 becomes 0.
    m_displayMode = qBound(0, mode, 3);
    if (!m_toolbar)
        return;
    static const Qt::ToolButtonStyle styles[] = {Qt::ToolButtonFollowStyle, Qt::ToolButtonTextUnderIcon,
                                                 Qt::ToolButtonIconOnly, Qt::ToolButtonTextOnly};
    // This also reaches the widget buttons, through the connection made in addWidgetItem(). The
    // items are not validated here; applyConfiguration() does that next.
    m_toolbar->setToolButtonStyle(styles[m_displayMode]);
}

QStringList KTCMToolBarController::itemIdentifiers() const
{
    // All items in the order they were made, including those not in the toolbar at present.
    QStringList out;
    for (const Item &item : m_items)
        out << item.identifier;
    return out;
}

QString KTCMToolBarController::configurationKey()
{
    // The key names no particular window, so all address-book windows share one stored set.
    return QStringLiteral("KTCMToolbar Configuration KTCMMainWindowToolbar");
}

void KTCMToolBarController::setVisibleItemIdentifiers(const QStringList &identifiers)
{
    // Changes this window only: nothing is stored and no other window is told, so the next
    // customisation replaces it.
    m_visible = identifiers;
    applyConfiguration();
}

void KTCMToolBarController::applyConfiguration()
{
    if (!m_toolbar)
        return;
    // Unknown and repeated identifiers are dropped: a, x, a, b with x unknown becomes a, b. The
    // loop below and customizeToolbar() use itemFor() without a null check and depend on this.
    QStringList shown;
    for (const QString &identifier : std::as_const(m_visible))
        if (itemFor(identifier) && !shown.contains(identifier))
            shown << identifier;
    m_visible = shown;
    // The toolbar takes the items anew in their order; a widget left out
    // stays with its item, hidden.
    for (QAction *a : m_toolbar->actions())
        m_toolbar->removeAction(a);
    // The search field keeps the right end, beyond a flexible space.
    if (m_visible.removeAll(id(kSearch)))
        m_visible.append(id(kSearch));
    // Stored as search, print, the set ends up as print, spacer, search. Without the search item
    // no spacer is added.
    for (const QString &identifier : std::as_const(m_visible)) {
        const Item *item = itemFor(identifier);
        if (identifier == QLatin1String(kSearch))
            m_toolbar->addAction(m_spacer);
        m_toolbar->addAction(item->action);
        // The toolbar makes a new button each time a command action is added, so its name has to
        // be given again.
        if (QToolButton *button = buttonOf(*item))
            button->setObjectName(identifier);
    }
    // The mode is set before validation because validateButton() tests it for the tag item.
    // Validation comes last, as the buttons just made have neither the right state nor their tips
    // yet.
    setDisplayMode(m_displayMode);
    validateToolbarItems();
}

void KTCMToolBarController::customizeToolbar()
{
    if (!m_toolbar)
        return;
    // The palette gets the shown items first, in toolbar order, then the remaining ones in the
    // order they were made.
    QList<KTToolbarPaletteItem> items;
    for (const QString &identifier : std::as_const(m_visible))
        items.append({identifier, itemFor(identifier)->label, true});
    for (const Item &item : std::as_const(m_items))
        if (!m_visible.contains(item.identifier))
            items.append({item.identifier, item.label, false});
    const auto choice = KTToolbarCustomizationPalette::run(m_toolbar->window(),
                                                           QStringLiteral("KTCMToolbarCustomizationPalette"), items,
                                                           m_displayMode, false, false);
    // No choice means the palette was left without a result; the toolbar and the stored set stay
    // as they were.
    if (!choice)
        return;
    // Stored before the notification is posted, because every observer reads the set back from the
    // defaults. This window does not apply the choice directly either.
    vp::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("TB Item Identifiers"), choice->visibleIdentifiers},
                                                       {QStringLiteral("TB Display Mode"), choice->displayMode}},
                                           configurationKey());
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMToolbarConfigurationDidChange"));
}
