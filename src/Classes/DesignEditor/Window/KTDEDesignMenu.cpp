// The design window's menus, as one table of commands and titles.
#include "Classes/DesignEditor/Window/KTDEDesignMenu.h"

#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/MenuIds.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// Builds the design window's menus from rows of literals: fill finds or makes the five menus of
// the bar and hands them to the fill helpers. Entries with a command of their own take the shared
// router's action, while entries that share one command get an action each and differ by a tag. A
// row like this one without a command becomes a separator, and its title is not read. Once filled,
// the menus are watched by the router, and each opening then greys the submenus in which nothing
// can run.
struct Entry {
    const char *command; // none: a separator
    const char *title;
    QKeySequence shortcut = {};
};

// One entry of a submenu whose entries share a command. A tag has meaning only together with its
// command: 1 is テキスト under selectDesignMenu: but 線 under maskItem:.
struct Tagged {
    int tag;
    const char *title;
};

void addShared(QMenu *menu, std::initializer_list<Entry> entries)
{
    vp::CommandRouter &router = vp::CommandRouter::shared();
    for (const Entry &e : entries) {
        if (!e.command)
            menu->addSeparator();
        else
            menu->addAction(router.action(QString::fromLatin1(e.command), QString::fromUtf8(e.title), e.shortcut));
    }
}

// Appends a submenu in which the entries all perform the same command, told apart by the tag that
// each action carries as its data.
QMenu *addTaggedMenu(QMenu *parent, const char *title, const char *command, std::initializer_list<Tagged> entries)
{
    QMenu *menu = parent->addMenu(QString::fromUtf8(title));
    for (const Tagged &t : entries)
        KTDEDesignMenu::addTaggedCommand(menu, QString::fromLatin1(command), QString::fromUtf8(t.title), t.tag);
    vp::CommandRouter::shared().watchMenu(menu);
    return menu;
}

// The entry after which the file menu's print entries go: after the save entries.
QAction *afterSaveEntries(QMenu *file)
{
    // Works on a copy of the action list and returns the entry behind saveDocumentAs:. With Save
    // As at index 2 of four entries, that is the one at index 3. If Save As is last or absent the
    // answer is null, which Qt's insertActions takes as "append at the end".
    const QList<QAction *> entries = file->actions();
    for (int i = 0; i < entries.size(); ++i)
        if (vp::CommandRouter::shared().commandOf(entries.at(i)) == QLatin1String("saveDocumentAs:"))
            return i + 1 < entries.size() ? entries.at(i + 1) : nullptr;
    return nullptr;
}

// A submenu none of whose entries can run is itself disabled and says why
// with the reason of its first entry; the entries were validated just before,
// when the menu that holds it opened.
void followEntries(QMenu *submenu)
{
    // The first entry that is disabled and has a command; its tool tip becomes the submenu's
    // reason if nothing else can run.
    QAction *held = nullptr;
    for (QAction *a : submenu->actions()) {
        if (a->isSeparator())
            continue;
        // One enabled entry, or one the router has no command for, is enough to keep the submenu
        // open to the user. The title is put back as tool tip because an earlier opening may have
        // left a reason there.
        if (a->isEnabled() || vp::CommandRouter::shared().commandOf(a).isEmpty()) {
            submenu->menuAction()->setEnabled(true);
            submenu->menuAction()->setToolTip(submenu->title());
            return;
        }
        if (!held)
            held = a;
    }
    // A submenu that is empty or holds only separators keeps the state it had.
    if (!held)
        return;
    submenu->menuAction()->setEnabled(false);
    submenu->menuAction()->setToolTip(held->toolTip());
}

void fillDesignMenu(QMenu *design)
{
    // New items by tool identifier (the toolbar's numbers).
    addTaggedMenu(design, "追加", "selectDesignMenu:",
                  {{1, "テキスト"}, {13, "項目"}, {5, "日付"}, {14, "宛先の郵便番号"}, {15, "宛先の住所"},
                   {16, "宛名"}, {19, "カスタマバーコード"}, {18, "差出人の郵便番号"}, {3, "差出人"},
                   {4, "QRコード"}, {6, "線"}, {9, "四角形"}, {10, "角丸四角形"}, {11, "楕円"}, {21, "矢印"},
                   {22, "吹き出し（楕円）"}, {23, "吹き出し（四角）"}, {24, "星"}, {8, "多角形"}, {7, "ペン"},
                   {20, "コメント"}});
    addShared(design, {{"selectAddPhotoMenu:", "写真を追加…"}, {"templateButtonClicked:", "文例…"}, {nullptr, ""}});
    // These tags are a numbering of their own, not the tool identifiers above: 四角形 is 2 here and 9
    // under 追加.
    addTaggedMenu(design, "マスク", "maskItem:",
                  {{1, "線"}, {2, "四角形"}, {3, "角丸四角形"}, {4, "楕円"}, {5, "矢印"}, {6, "吹き出し（楕円）"},
                   {7, "吹き出し（四角）"}, {8, "星"}, {9, "多角形"}, {10, "ペン"}});
    addShared(design, {{"maskOffItem:", "マスクを解除"},
                       {nullptr, ""},
                       {"lockItemMenu:", "ロック", QKeySequence(Qt::CTRL | Qt::Key_L)},
                       {"unLockItemMenu:", "ロックを解除", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)},
                       {nullptr, ""},
                       {"makeSameWidth:", "同じ幅にする"},
                       {"makeSameHeight:", "同じ高さにする"},
                       {"makeNaturalSize:", "元のサイズに戻す"},
                       {"editPath:", "パスを編集"},
                       {nullptr, ""},
                       {"createGroupItemMenu:", "グループ化", QKeySequence(Qt::CTRL | Qt::Key_G)},
                       {"removeGroupItemMenu:", "グループ解除", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)}});
    // Built by hand because each entry has its own command and shortcut instead of a shared
    // command with tags; the submenu therefore has to be given to the router here as well.
    QMenu *order = design->addMenu(QStringLiteral("重ね順"));
    addShared(order, {{"bringToFullFrontMenu:", "最前面へ", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight)},
                      {"bringToFrontMenu:", "前面へ", QKeySequence(Qt::CTRL | Qt::Key_BracketRight)},
                      {"sendToBackMenu:", "背面へ", QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)},
                      {"sendToFullBackMenu:", "最背面へ", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft)}});
    vp::CommandRouter::shared().watchMenu(order);
    // The tags do not carry over to the paper submenu below: 1 centres vertically here, but means
    // the bottom edge of the paper under moveItemToMenu:.
    addTaggedMenu(design, "整列", "alignItemToMenu:",
                  {{0, "上揃え"}, {1, "上下中央揃え"}, {2, "下揃え"}, {3, "縦に均等配置"}, {7, "左揃え"},
                   {8, "左右中央揃え"}, {9, "右揃え"}, {10, "横に均等配置"}});
    addTaggedMenu(design, "用紙に揃える", "moveItemToMenu:",
                  {{0, "用紙の上端"}, {1, "用紙の下端"}, {2, "用紙の上下中央"}, {7, "用紙の左端"},
                   {8, "用紙の右端"}, {9, "用紙の左右中央"}});
    addShared(design, {{"ClickFlipVerticalMenu:", "上下反転"},
                       {"ClickFlipHrizonalMenu:", "左右反転"},
                       {nullptr, ""},
                       {"changePaperSize:", "用紙の設定"},
                       {"changeMultiLayoutSetting:", "ラベル用紙の設定"},
                       {nullptr, ""},
                       {"MoveUpRecord:", "前の宛先", QKeySequence(Qt::CTRL | Qt::Key_Up)},
                       {"MoveDownRecord:", "次の宛先", QKeySequence(Qt::CTRL | Qt::Key_Down)}});
}

// Deselecting all goes after selecting all in the edit menu.
void fillEditMenu(QMenu *edit)
{
    vp::CommandRouter &router = vp::CommandRouter::shared();
    const QList<QAction *> entries = edit->actions();
    // Stays null when selectAll: is last or absent, and insertAction then appends the entry at the
    // end.
    QAction *before = nullptr;
    for (int i = 0; i < entries.size(); ++i)
        if (router.commandOf(entries.at(i)) == QLatin1String("selectAll:"))
            before = i + 1 < entries.size() ? entries.at(i + 1) : nullptr;
    edit->insertAction(before, router.action(QStringLiteral("deselectAll:"), QStringLiteral("すべての選択を解除")));
}

void fillFormatMenu(QMenu *format)
{
    addShared(format, {{"orderFrontFontPanel:", "フォント…", QKeySequence(Qt::CTRL | Qt::Key_T)},
                       {"orderFrontColorPanel:", "文字の色…"},
                       {"orderFrontBackgroundColorPanel:", "背景色…"},
                       {nullptr, ""},
                       {"underline:", "下線", QKeySequence(Qt::CTRL | Qt::Key_U)},
                       {"outline:", "アウトライン"}});
}

void fillViewMenu(QMenu *view)
{
    view->addSeparator();
    addShared(view, {{"showRuler:", "定規を表示", QKeySequence(Qt::CTRL | Qt::Key_R)},
                     {"toggleShowPrintableArea:", "印刷可能範囲を表示"}});
    QMenu *zoom = view->addMenu(QStringLiteral("拡大／縮小"));
    // Zoom in and out by step (tags 1 and 2), a step by its title (tag 0).
    QAction *in = KTDEDesignMenu::addTaggedCommand(zoom, QStringLiteral("changeViewScale:"), QStringLiteral("拡大"), 1);
    // The standard zoom key depends on the platform, so Ctrl with plus is set beside it.
    in->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    QAction *out = KTDEDesignMenu::addTaggedCommand(zoom, QStringLiteral("changeViewScale:"), QStringLiteral("縮小"), 2);
    out->setShortcut(QKeySequence::ZoomOut);
    zoom->addSeparator();
    // All of these carry tag 0, so the title is what tells one step from another; it has to stay
    // the text magnifyValueToString gives. The 0 at the end gets its title the same way. They are
    // checkable so that an entry can show a tick.
    for (qint64 percent : {50, 75, 100, 125, 150, 200, 300, 400, 0})
        KTDEDesignMenu::addTaggedCommand(zoom, QStringLiteral("changeViewScale:"),
                                         KTDEUtil::magnifyValueToString(percent), 0)
            ->setCheckable(true);
    vp::CommandRouter::shared().watchMenu(zoom);
    addShared(view, {{nullptr, ""},
                     {"customizeToolbar:", "ツールバーをカスタマイズ…"},
                     {"showQuickHelp:", "クイックヘルプ"}});
}

} // namespace

namespace KTDEDesignMenu {

// Makes a new action on every call, owned by the menu, since a shared action could hold only one
// tag and one title. The action passes itself to the router when triggered, which lets the
// command's handler read the tag from its data. The action is also the context of the connection,
// so the connection ends with it.
QAction *addTaggedCommand(QMenu *menu, const QString &command, const QString &title, int tag)
{
    auto *a = new QAction(title, menu);
    a->setData(tag);
    a->setProperty("vpCommand", command); // the router validates the entry by its command
    QObject::connect(a, &QAction::triggered, a, [a, command] { vp::CommandRouter::shared().perform(command, a); });
    menu->addAction(a);
    return a;
}

// Entries are added without a look for ones from an earlier call, so a bar is to be filled once. A
// null bar is left alone.
void fill(QMenuBar *bar)
{
    if (!bar)
        return;
    // Help may be missing from the bar; the position handed on for the other menus is then null.
    QMenu *helpMenu = vp::menuWithId(bar, vp::MenuId::Help);
    QAction *help = helpMenu ? helpMenu->menuAction() : nullptr;
    QMenu *file = vp::ensureMenuWithId(bar, vp::MenuId::File, QStringLiteral("ファイル"));
    QAction *before = afterSaveEntries(file);
    vp::CommandRouter &router = vp::CommandRouter::shared();
    // An action appears only once in a menu, so each separator needs an object of its own; the
    // file menu owns them.
    auto separator = [file] {
        auto *s = new QAction(file);
        s->setSeparator(true);
        return s;
    };
    QAction *revert = router.action(QStringLiteral("revertDocumentToSaved:"), QStringLiteral("保存した状態に戻す"));
    // QAction answers with its text when no tool tip was set, so a tool tip equal to the text
    // counts as none. A reason already put on this shared action, as the document's validation
    // does, is kept.
    if (revert->toolTip().isEmpty() || revert->toolTip() == revert->text())
        revert->setToolTip(QStringLiteral("保存した後の変更がないため、戻せません。"));
    QAction *versions = router.action(QStringLiteral("browseDocumentVersions:"), QStringLiteral("以前の版を表示…"));
    if (versions->toolTip().isEmpty() || versions->toolTip() == versions->text())
        versions->setToolTip(QStringLiteral("まだ保存していないデザインです。"));
    // The entries land in the order of this list, ahead of the one found behind Save As.
    file->insertActions(before,
                        {revert,
                         versions,
                         separator(),
                         router.action(QStringLiteral("runPageLayout:"), QStringLiteral("用紙設定…"),
                                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)),
                         router.action(QStringLiteral("printOne:"), QStringLiteral("一枚印刷…")),
                         router.action(QStringLiteral("printDocument:"), QStringLiteral("プリント…"), QKeySequence::Print),
                         router.action(QStringLiteral("netPrintDocument:"), QStringLiteral("印刷注文…")),
                         separator(),
                         router.action(QStringLiteral("saveJpegFile:"), QStringLiteral("JPEG ファイルに書き出す…"))});
    QMenu *edit = vp::ensureMenuWithId(bar, vp::MenuId::Edit, QStringLiteral("編集"), help);
    fillEditMenu(edit);
    QMenu *design = vp::ensureMenuWithId(bar, vp::MenuId::Design, QStringLiteral("デザイン"), help);
    fillDesignMenu(design);
    QMenu *format = vp::ensureMenuWithId(bar, vp::MenuId::Format, QStringLiteral("書式"), help);
    fillFormatMenu(format);
    // Comes after the design menu is there, because that menu's action, not Help's, is handed over
    // as the position.
    QMenu *view = vp::ensureMenuWithId(bar, vp::MenuId::View, QStringLiteral("表示"), design->menuAction());
    fillViewMenu(view);
    for (QMenu *m : {file, edit, design, format, view}) {
        // Has to precede the connection below: Qt runs the slots of a signal in the order they
        // were connected, and followEntries reads the enabled states and tool tips that the
        // validation leaves behind.
        vp::CommandRouter::shared().watchMenu(m);
        // After the router has validated the entries of the menu and its submenus.
        QObject::connect(m, &QMenu::aboutToShow, m, [m] {
            for (QAction *a : m->actions())
                if (a->menu())
                    followEntries(a->menu());
        });
        // A disabled entry says why when the pointer rests on it.
        m->setToolTipsVisible(true);
        // Qt keeps this setting for each menu separately and has it off at first. The search goes
        // through all levels, but finds only submenus that exist by now, so it follows the
        // filling.
        for (QMenu *sub : m->findChildren<QMenu *>())
            sub->setToolTipsVisible(true);
    }
}

} // namespace KTDEDesignMenu
