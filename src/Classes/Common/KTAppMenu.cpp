/*
 * Builds a menu bar from literal tables of command name, title and shortcut. install() hands
 * fill() to the command router as its bar factory; fill() turns the tables into menus through
 * addItems(), which takes its actions from the router, and ends with setupMenuDelegate(), which
 * drops a doubled help menu and hooks up the pruning. Work that depends on the moment hangs on
 * aboutToShow: the recent-documents submenu is rebuilt and sharing items are hidden just before a
 * menu appears. The menu ids set in fill() must be in place before setupMenuDelegate() runs,
 * because it finds its menus by them.
 */
#include "Classes/Common/KTAppMenu.h"

#include "Classes/Common/KTAppDelegate.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/MenuIds.h"
#include "Platform/UI/DocumentController.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// One row of a menu table. A null command stands for a separator, whose title and shortcut are
// ignored; an empty key sequence means no shortcut.
struct Item {
    const char *command;
    const char *title;
    QKeySequence shortcut;
};

void addItems(QMenu *menu, std::initializer_list<Item> items)
{
    vp::CommandRouter &router = vp::CommandRouter::shared();
    // A disabled command says why when hovered.
    menu->setToolTipsVisible(true);
    for (const Item &i : items) {
        if (!i.command) {
            menu->addSeparator();
            continue;
        }
        // The title is decoded as UTF-8 because the tables hold Japanese text; the command names
        // are plain ASCII, so Latin-1 is enough.
        menu->addAction(router.action(QString::fromLatin1(i.command), QString::fromUtf8(i.title), i.shortcut));
    }
}

void fillRecent(QMenu *menu)
{
    // clear() deletes the actions this menu owns, and with them their connections, so reopening
    // the menu does not pile up items or handlers.
    menu->clear();
    menu->setToolTipsVisible(true);
    const QStringList paths = vp::DocumentController::shared().recentDocumentPaths();
    // The recent documents wait while a modal window is up or the wizard runs.
    vp::Application *app = vp::Application::instance();
    KTAppDelegate *delegate = KTAppDelegate::shared();
    // A missing application or delegate counts as nothing in the way, so the items stay enabled.
    const bool enabled = !(app && app->modalWindow()) && !(delegate && delegate->isInQuickStart());
    for (const QString &path : paths) {
        QAction *a = menu->addAction(QFileInfo(path).fileName());
        a->setEnabled(enabled);
        a->setToolTip(path);
        a->setData(path);
        // The path is captured by value because the list it came from is gone when the item is
        // clicked, and the delegate is looked up again at that moment.
        QObject::connect(a, &QAction::triggered, a, [path] {
            if (KTAppDelegate *d = KTAppDelegate::shared())
                d->openRecentDocument(path);
        });
    }
    menu->addSeparator();
    // The last item clears the list (the command router validates it).
    menu->addAction(vp::CommandRouter::shared().action(QStringLiteral("clearRecentDocuments:"), QStringLiteral("メニューを消去")));
}

} // namespace

void KTAppMenu::install()
{
    vp::CommandRouter::shared().setMenuBarFactory(&KTAppMenu::fill);
}

void KTAppMenu::fill(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(QStringLiteral("ファイル"));
    vp::setMenuId(file, vp::MenuId::File);
    addItems(file, {{"newDocument:", "新規住所録", QKeySequence::New},
                    {"newDesignDocument:", "新規デザイン…", {}},
                    {"openDocument:", "開く…", QKeySequence::Open}});
    QMenu *recent = file->addMenu(QStringLiteral("最近使ったファイル"));
    QObject::connect(recent, &QMenu::aboutToShow, recent, [recent] { fillRecent(recent); });
    // Filled once now so that the submenu is not empty before its first opening.
    fillRecent(recent);
    addItems(file, {{nullptr, "", {}},
                    {"performClose:", "閉じる", QKeySequence::Close},
                    {"saveDocument:", "保存", QKeySequence::Save},
                    {"saveDocumentAs:", "別名で保存…", QKeySequence::SaveAs},
                    {nullptr, "", {}},
                    {"openStartPanel:", "スタートパネル", {}},
                    {"openPrintPanel:", "デザインを選んで印刷…", {}},
                    {"openNetPrintStartPanel:", "ネットプリントを注文…", {}},
                    {nullptr, "", {}},
                    {"editSenderSetting:", "差出人の設定…", {}},
                    {"showSettingWindow:", "設定…", QKeySequence::Preferences},
                    {"updateDictionary:", "住所辞書の更新…", {}},
                    {"updateContents:", "コンテンツの更新…", {}},
                    {"updateApplication:", "アップデートの確認…", {}},
                    {nullptr, "", {}},
                    {"terminate:", "VarnoPellik を終了", QKeySequence::Quit}});
    QMenu *edit = bar->addMenu(QStringLiteral("編集"));
    vp::setMenuId(edit, vp::MenuId::Edit);
    addItems(edit, {{"undo:", "取り消す", QKeySequence::Undo},
                    {"redo:", "やり直す", QKeySequence::Redo},
                    {nullptr, "", {}},
                    {"cut:", "カット", QKeySequence::Cut},
                    {"copy:", "コピー", QKeySequence::Copy},
                    {"paste:", "ペースト", QKeySequence::Paste},
                    {"selectAll:", "すべてを選択", QKeySequence::SelectAll},
                    {nullptr, "", {}},
                    {"performNameDictionary:", "人名辞書…", {}},
                    {"performStringPalette:", "外字パレット…", {}}});
    QMenu *view = bar->addMenu(QStringLiteral("表示"));
    vp::setMenuId(view, vp::MenuId::View);
    addItems(view, {{"toggleImageBrowser:", "スタンプ", {}}});
    QMenu *help = bar->addMenu(QStringLiteral("ヘルプ"));
    vp::setMenuId(help, vp::MenuId::Help);
    addItems(help, {{"showHtmlHelp:", "VarnoPellik ヘルプ", QKeySequence::HelpContents},
                    {"perfomeFAQ:", "よくある質問", {}},
                    {"showQuickStart:", "クイックスタート", {}},
                    {"openVarnoPellikHomeURL:", "VarnoPellik ホームページ", {}},
                    {"showVoxulonWindow:", "ご意見・ご要望…", {}},
                    {nullptr, "", {}},
                    {"orderFrontStandardAboutPanel:", "VarnoPellik について", {}}});
    // A disabled item says why when the pointer rests on it.
    for (QMenu *menu : {file, edit, view, help})
        menu->setToolTipsVisible(true);
    setupMenuDelegate(bar);
}

void KTAppMenu::setupMenuDelegate(QMenuBar *bar)
{
    if (!bar)
        return;
    removeDuplicateHelpMenu(bar);
    // The design menu is listed although fill() does not make one, so a bar that carries it is
    // pruned as well; the edit and help menus are left alone.
    static const QStringList pruned = {QString::fromLatin1(vp::MenuId::Design), QString::fromLatin1(vp::MenuId::File),
                                       QString::fromLatin1(vp::MenuId::View)};
    for (QAction *top : bar->actions()) {
        QMenu *menu = top->menu();
        if (!menu || !pruned.contains(vp::menuId(menu)) || menu->property("vpPruned").toBool())
            continue;
        // The property marks a menu that is already hooked, so calling this again on the same bar
        // does not connect the pruning twice.
        menu->setProperty("vpPruned", true);
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { deleteShareMenu(menu); });
    }
}

void KTAppMenu::deleteShareMenu(QMenu *menu)
{
    if (!menu)
        return;
    for (QAction *a : menu->actions())
        if (a->text().contains(QStringLiteral("共有")))
            a->setVisible(false);
}

void KTAppMenu::removeDuplicateHelpMenu(QMenuBar *bar)
{
    if (!bar)
        return;
    // The program's own help menu carries its id; another one (added by
    // other code) is known only by the title it shows.
    QList<QAction *> help;
    for (QAction *a : bar->actions())
        if (a->menu() && (vp::menuId(a->menu()) == QLatin1String(vp::MenuId::Help) || a->text() == QStringLiteral("ヘルプ")))
            help << a;
    if (help.size() < 2)
        return;
    // With two menus, the first known by title and the second by id, the loop moves the choice to
    // the second and the first is removed; when none has the id, the first stays.
    QAction *kept = help.first();
    for (QAction *a : std::as_const(help))
        if (vp::menuId(a->menu()) == QLatin1String(vp::MenuId::Help)) {
            kept = a;
            break;
        }
    // removeAction() takes the entry off the bar but does not delete the menu behind it.
    for (QAction *a : std::as_const(help))
        if (a != kept)
            bar->removeAction(a);
}
