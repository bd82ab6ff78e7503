// The menus are built from tables of items (command, title, tag), each a
// shared action of the command router, so the window's command handlers
// enable and run them.

#include "KTCMMainMenu.h"

#include "KTCMCommandReasons.h"
#include "KTCMViewSelectorBarController.h"

#include "Platform/UI/Commands.h"
#include "Platform/UI/MenuIds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using KTCMMainMenu::addItems;

namespace {

// Fills the menu from a single table through addItems, so the order of the rows is the order on
// screen and a row with a null command becomes a separator.
void fillAddressBookMenu(QMenu *menu)
{
    // The third value is the shortcut. An empty one gives the item none, and only the search row
    // carries one, the platform's own Find key.
    addItems(menu, {
        {"addAction:", "新規連絡先", {}},
        {"addEventRecord:", "履歴を追加", {}},
        {"deleteAction:", "連絡先を削除", {}},
        {"addMiddleName:", "ミドルネームを表示", {}},
        {"MoveUpRecord:", "前の連絡先", {}},
        {"MoveDownRecord:", "次の連絡先", {}},
        {"SelectDesign_Varno:", "新規デザイン…", {}},
        {nullptr, nullptr, {}},
        {"searchInDocument:", "検索", QKeySequence::Find},
        {"searchWithCondition:", "条件を指定して検索…", {}},
        {"replaceInDocument:", "検索と置換…", {}},
        {"saveAsSmartGroup:", "検索結果をスマートグループとして保存", {}},
        {nullptr, nullptr, {}},
        {"newUserGroup:", "新規タグ", {}},
        {"newFolderGroup:", "新規フォルダ", {}},
        {"newGroupFromSelection:", "選択した連絡先から新規タグ", {}},
        {"newFolderFromSelection:", "選択した連絡先から新規フォルダ", {}},
        {"editGroupName:", "グループ名を変更", {}},
        {"deleteGroup:", "グループを削除", {}},
        // The selected group, or the focused item row of the card, one place on.
        {"upItem:", "上へ移動", {}},
        {"downItem:", "下へ移動", {}},
        {nullptr, nullptr, {}},
        {"changePrintStatusPrintMenu:", "印刷する", {}},
        {"changePrintStatusNotPrintMenu:", "印刷しない", {}},
        {"changePrintStatusPrintedMenu:", "印刷済", {}},
        {"clearAllPrintStatusPrinted:", "印刷済みをすべて解除…", {}},
        {nullptr, nullptr, {}},
        {"changeDefaultHomeMenu:", "自宅の住所に印刷", {}},
        {"changeDefaultOfficeMenu:", "会社の住所に印刷", {}},
        {"changeDefaultEtcMenu:", "その他の住所に印刷", {}},
        {nullptr, nullptr, {}},
        {"changeCheckMarkOn:", "チェックマークを付ける", {}},
        {"changeCheckMarkOff:", "チェックマークを外す", {}},
        {nullptr, nullptr, {}},
        {"excangeHomeAddress:", "自宅と会社の住所を入れ替え", {}},
        {"excangeOfficeAddress:", "会社とその他の住所を入れ替え", {}},
        {"excangeEtcAddress:", "その他と自宅の住所を入れ替え", {}},
        {"updateOldAddress:", "旧住所の更新…", {}},
        {nullptr, nullptr, {}},
        {"Synchro:", "連絡先と同期", {}},
        {"importDocument:", "読み込む…", {}},
        {"exportDocument:", "書き出す…", {}},
        {"printContactList:", "連絡先リストをプリント…", {}},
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
    });
}

// Puts the window's items ahead of what the menu already holds by taking the present actions out,
// appending the new ones and adding the old ones back at the end.
void fillViewMenu(QMenu *view)
{
    // The window's items come first; the application's own items follow.
    const QList<QAction *> application = view->actions();
    // removeAction takes an action off the menu without deleting it, so the pointers kept in the
    // list stay valid for addActions at the end.
    for (QAction *a : application)
        view->removeAction(a);
    // The view type doubles as the item's tag: type 2 gets the title for 2 and the object name
    // "selectViewType:2".
    for (int type = 0; type <= 5; ++type)
        KTCMMainMenu::addTaggedItem(view, "selectViewType:", KTCMViewSelectorBarController::titleForViewType(type), type);
    addItems(view, {{nullptr, nullptr, {}},
                    {"CardPanelOpen:", "カードを表示", {}},
                    {"showGroupViewAction:", "グループを表示", {}},
                    {"showCardViewAction:", "カードエリアを表示", {}},
                    {nullptr, nullptr, {}}});
    // The submenu is created between two addItems calls because a table row can only stand for a
    // command or a separator.
    QMenu *sections = view->addMenu(QStringLiteral("セクション"));
    sections->setObjectName(QStringLiteral("KTCMSectionMenu"));
    // Tooltip visibility is set menu by menu, so the setting on the parent menu does not cover
    // this one.
    sections->setToolTipsVisible(true);
    KTCMMainMenu::fillSectionMenu(sections);
    addItems(view, {{"changeOrganizationMode:", "組織ごとに表示", {}},
                    {nullptr, nullptr, {}},
                    {"atesakiListViewOption:", "表示オプション…", {}},
                    {"toggleToolbarShown:", "ツールバーを隠す", {}},
                    {"customizeToolbar:", "ツールバーをカスタマイズ…", {}},
                    {nullptr, nullptr, {}},
                    {"showQuickHelp:", "クイックヘルプ", {}},
                    {"hideQuickHelp:", "クイックヘルプを閉じる", {}}});
    // The separator is needed only when older items follow it.
    if (!application.isEmpty())
        view->addSeparator();
    view->addActions(application);
}

} // namespace

// Makes a new action on each call instead of taking the router's shared one, because several items
// run the same command and differ only in their tag. The menu is the action's parent and deletes
// it.
QAction *KTCMMainMenu::addTaggedItem(QMenu *menu, const char *command, const QString &title, int tag)
{
    auto *a = new QAction(title, menu);
    const QString name = QString::fromLatin1(command);
    // The tag keeps object names apart within one command, as in "changeSectionMode:3", while
    // vpCommand holds the bare command name.
    a->setObjectName(name + QString::number(tag));
    a->setProperty("vpCommand", name);
    a->setData(tag);
    // The action is passed along with the command, so the tag in its data can be read to tell
    // which item was chosen.
    QObject::connect(a, &QAction::triggered, menu, [a, name] { vp::CommandRouter::shared().perform(name, a); });
    menu->addAction(a);
    return a;
}

// The command is tested before the title is read, so a separator row may leave both null. Titles
// are decoded as UTF-8 because they hold Japanese text.
void KTCMMainMenu::addItems(QMenu *menu, std::initializer_list<Item> items)
{
    auto &router = vp::CommandRouter::shared();
    for (const Item &i : items) {
        if (!i.command)
            menu->addSeparator();
        else
            menu->addAction(router.action(QString::fromLatin1(i.command), QString::fromUtf8(i.title), i.shortcut));
    }
}

// Appends without clearing the menu first, so filling the same menu twice would list each mode
// twice.
void KTCMMainMenu::fillSectionMenu(QMenu *menu)
{
    // The position in this array is the mode sent as the tag: "市区町村" at index 3 sends 3. A new
    // title needs the loop's bound raised with it, and reordering changes what each item sends.
    const char *titles[] = {"読みがな", "会社名", "都道府県", "市区町村", "作成日", "更新日", "なし"};
    for (int mode = 0; mode <= 6; ++mode)
        addTaggedItem(menu, "changeSectionMode:", QString::fromUtf8(titles[mode]), mode);
}

// Does nothing without a menu bar. The address-book menu has to exist before the view menu, whose
// position is given by the former's menu action.
void KTCMMainMenu::install(QMenuBar *bar)
{
    if (!bar)
        return;
    auto &router = vp::CommandRouter::shared();
    // Before the help menu, which the program's menus put last.
    QMenu *help = vp::menuWithId(bar, vp::MenuId::Help);
    // Without a help menu the position passed is null.
    QMenu *book = vp::ensureMenuWithId(bar, vp::MenuId::AddressBook, QStringLiteral("住所録"),
                                       help ? help->menuAction() : nullptr);
    book->setObjectName(QStringLiteral("KTCMAddressBookMenu"));
    fillAddressBookMenu(book);
    router.watchMenu(book);
    // A disabled item says why when the pointer rests on it.
    book->setToolTipsVisible(true);
    // The reasons are worked out at each opening, since which items are disabled can change in
    // between. With the menu as context, the connection ends when the menu is deleted.
    QObject::connect(book, &QMenu::aboutToShow, book, [book] { KTCMCommandReasons::explainDisabledEntries(book); });

    QMenu *view = vp::ensureMenuWithId(bar, vp::MenuId::View, QStringLiteral("表示"), book->menuAction());
    view->setObjectName(QStringLiteral("KTCMViewMenu"));
    fillViewMenu(view);
    router.watchMenu(view);
    view->setToolTipsVisible(true);
    QObject::connect(view, &QMenu::aboutToShow, view, [view] { KTCMCommandReasons::explainDisabledEntries(view); });
}
