#include "KTCMToolBarController.h"

#include "KTCMMainMenu.h"
#include "KTCMMainWindowController.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Commands.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr const char *kShowOption = "KTCMToolbarShowOptionIdentifier";

} // namespace

QString KTCMToolBarController::toolTipKeyForIdentifier(const QString &identifier, bool cardVisible)
{
    static const struct {
        const char *identifier, *key;
    } keys[] = {
        {"KTCMToolbarAddVarnoIdentifier", "KTCMToolbarAddToolTip"},
        {"KTCMToolbarPrintIndentifier", "KTCMToolbarPrintToolTip"},
        {"editTag", "KTCMToolbarEditTagToolTip"},
        {"KTCMToolbarSynchronizeIdentifier", "KTCMToolbarSynchronizeTemplateToolTip"},
        {"KTCMToolbarOtherAddressBookIndentifier", "KTCMToolbarOtherAddressBookToolTip"},
        {"KTCMToolbarDictionaryToolIdentifier", "KTCMToolbarDictionaryToolToolTip"},
        {"KTCMToolbarShareIdentifier", "KTCMToolbarShareToolTip"},
        {"KTCMToolbarSortIdentifier", "KTCMToolbarSortToolTip"},
        {"KTCMToolbarAdvancedSearchIdentifier", "KTCMToolbarAdvancedSearchToolTip"},
    };
    if (identifier == QLatin1String(kShowOption))
        return cardVisible ? QStringLiteral("KTCMToolbarShowOptionForCardViewToolTip")
                           : QStringLiteral("KTCMToolbarShowOptionToolTip");
    for (const auto &k : keys)
        if (identifier == QLatin1String(k.identifier))
            return QString::fromLatin1(k.key);
    return {};
}

KTCMToolBarController::KTCMToolBarController(KTCMMainWindowController *owner, QToolBar *toolbar)
    : QObject(toolbar), m_owner(owner), m_toolbar(toolbar)
{
    using KTCMMainMenu::addItems;
    auto &router = vp::CommandRouter::shared();
    QToolButton *add = addItem(QStringLiteral("KTCMToolbarAddVarnoIdentifier"), "addAction:", "新規連絡先");
    router.action(QStringLiteral("addAction:"))->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    // The button adds; its menu holds the other additions. Its first item is
    // an action of its own: the shared one keeps the title of the menus.
    QMenu *addMenu = addMenuTo(add, {});
    KTCMMainMenu::addTaggedItem(addMenu, "addAction:", QStringLiteral("新規住所録データ"), 0);
    addItems(addMenu, {{"addEventRecord:", "履歴を追加", {}}});
    addItem(QStringLiteral("KTCMToolbarDeleteIdentifier"), "deleteAction:", "削除");
    toolbar->addSeparator();
    addItem(QStringLiteral("KTCMToolbarAddTagIdentifier"), "newUserGroup:", "新規タグ");
    addItem(QStringLiteral("KTCMToolbarAddFolderIdentifier"), "newFolderGroup:", "新規フォルダ");
    toolbar->addSeparator();
    addItem(QStringLiteral("KTCMToolbarPrintIndentifier"), "print:", "プリント…");
    addItem(QStringLiteral("KTCMToolbarExportIdentifier"), "exportDocument:", "書き出す…");
    addItem(QStringLiteral("KTCMToolbarSynchronizeIdentifier"), "syncContacts:", "連絡先と同期");
    addItem(QStringLiteral("KTCMToolbarAddressUpdateIdentifier"), "updateOldAddress:", "旧住所の更新…");
    addMenuTo(addItem(QStringLiteral("KTCMToolbarDictionaryToolIdentifier"), "performNameDictionary:", "入力支援"),
              {{"performNameDictionary:", "人名辞書…", {}}, {"performStringPalette:", "外字パレット…", {}}});
    addMenuTo(addItem(QStringLiteral("KTCMToolbarAdvancedSearchIdentifier"), "searchWithCondition:", "詳細検索"),
              {{"searchWithCondition:", "条件を指定して検索…", {}}, {"replaceInDocument:", "検索と置換…", {}}});
    toolbar->addSeparator();
    addItem(QString::fromLatin1(kShowOption), "atesakiListViewOption:", "表示オプション");
    // The section pop-up: the same modes as the 表示 menu's.
    auto *sections = new QToolButton(toolbar);
    sections->setObjectName(QStringLiteral("KTCMToolbarSortIdentifier"));
    sections->setText(QStringLiteral("セクション"));
    KTCMMainMenu::fillSectionMenu(addMenuTo(sections, {}));
    sections->setPopupMode(QToolButton::InstantPopup);
    toolbar->addWidget(sections);
    addItem(QStringLiteral("KTCMToolbarShowGroupViewIdentifier"), "showGroupViewAction:", "グループ");
    addItem(QStringLiteral("KTCMToolbarCardVisibilityIdentifier"), "showCardWindow:", "カード");
    addItem(QStringLiteral("KTCMToolbarShareIdentifier"), "chooseFromSharingServicePicker:", "共有");

    auto *spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    m_search = new QLineEdit(toolbar);
    m_search->setObjectName(QStringLiteral("SearchField"));
    m_search->setPlaceholderText(QStringLiteral("検索"));
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(240);
    toolbar->addWidget(m_search);
}

QToolButton *KTCMToolBarController::addItem(const QString &identifier, const char *command, const char *title)
{
    QAction *a = vp::CommandRouter::shared().action(QString::fromLatin1(command), QString::fromUtf8(title));
    m_toolbar->addAction(a);
    auto *button = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(a));
    if (button)
        button->setObjectName(identifier);
    return button;
}

QMenu *KTCMToolBarController::addMenuTo(QToolButton *button, std::initializer_list<KTCMMainMenu::Item> items)
{
    auto *menu = new QMenu(button);
    menu->setToolTipsVisible(true);
    KTCMMainMenu::addItems(menu, items);
    vp::CommandRouter::shared().watchMenu(menu);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return menu;
}

QToolButton *KTCMToolBarController::itemWithIdentifier(const QString &identifier) const
{
    return m_toolbar ? m_toolbar->findChild<QToolButton *>(identifier) : nullptr;
}

bool KTCMToolBarController::isSearchFieldVisible() const
{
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

void KTCMToolBarController::validateToolbarItems()
{
    if (!m_toolbar || !m_owner)
        return;
    QMainWindow *w = m_owner->window();
    // The shared actions show what the front window can do.
    if (!w || !w->isActiveWindow())
        return;
    auto &router = vp::CommandRouter::shared();
    const bool cardVisible = m_owner->isCardPanelActive();
    for (QAction *a : m_toolbar->actions()) {
        auto *button = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(a));
        const QString command = router.commandOf(a);
        const QString identifier = button ? button->objectName() : QString();
        bool enabled = command.isEmpty() || router.validate(command, a) == vp::CommandResponse::Enabled;
        QString reason = enabled ? QString() : a->toolTip();
        const bool showOption = identifier == QLatin1String(kShowOption);
        if (m_disabled) {
            enabled = false;
            reason = QStringLiteral("共有しています。");
        } else if (m_isNowSearching && !showOption) {
            enabled = false;
            reason = vp::localizedString(QStringLiteral("isSearching"));
        }
        if (command.isEmpty())
            continue;
        a->setEnabled(enabled);
        if (!button)
            continue;
        // Enabled: the item's own tip; disabled: why.
        const QString key = toolTipKeyForIdentifier(identifier, cardVisible);
        button->setToolTip(!enabled && !reason.isEmpty() ? reason
                           : key.isEmpty()                 ? a->text()
                                                           : vp::localizedString(key));
    }
    if (QToolButton *sections = itemWithIdentifier(QStringLiteral("KTCMToolbarSortIdentifier"))) {
        sections->setEnabled(!m_disabled && !m_isNowSearching && m_owner->sectionMode() >= 0);
        sections->setToolTip(vp::localizedString(QStringLiteral("KTCMToolbarSortToolTip")));
    }
}
