// The item context menu of the canvas: one table of the canvas's commands
// (title, command, tag), validated by the canvas's own rules each time it
// opens; a disabled entry tells why in its tooltip.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemMenu.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"

#include <QAction>
#include <algorithm>
#include <QMenu>

namespace {

struct Entry {
    const char *title; // nullptr: a separator; a title without command opens a submenu
    const char *command;
    int tag;
};

// Alignment tags of the item controller: 7 left, 8 centre, 9 right, 10
// spread across; 0 top, 1 middle, 2 bottom, 3 spread down.
const Entry alignEntries[] = {
    {"左揃え", "alignItemToMenu:", 7},        {"左右中央揃え", "alignItemToMenu:", 8},
    {"右揃え", "alignItemToMenu:", 9},        {"左右に均等配置", "alignItemToMenu:", 10},
    {nullptr, nullptr, 0},                    {"上揃え", "alignItemToMenu:", 0},
    {"上下中央揃え", "alignItemToMenu:", 1},  {"下揃え", "alignItemToMenu:", 2},
    {"上下に均等配置", "alignItemToMenu:", 3},
};

// Moves to the sheet: 7 left, 9 centre, 8 right; 0 top, 2 middle, 1 bottom.
const Entry moveEntries[] = {
    {"用紙の左端へ", "moveItemToMenu:", 7},     {"用紙の左右中央へ", "moveItemToMenu:", 9},
    {"用紙の右端へ", "moveItemToMenu:", 8},     {nullptr, nullptr, 0},
    {"用紙の上端へ", "moveItemToMenu:", 0},     {"用紙の上下中央へ", "moveItemToMenu:", 2},
    {"用紙の下端へ", "moveItemToMenu:", 1},
};

const Entry itemEntries[] = {
    {"カット", "cut:", 0},
    {"コピー", "copy:", 0},
    {"ペースト", "paste:", 0},
    {"削除", "delete:", 0},
    {nullptr, nullptr, 0},
    {"すべてを選択", "selectAll:", 0},
    {"すべての選択を解除", "deselectAll:", 0},
    {nullptr, nullptr, 0},
    {"最前面へ", "bringToFullFrontMenu:", 0},
    {"前面へ", "bringToFrontMenu:", 0},
    {"背面へ", "sendToBackMenu:", 0},
    {"最背面へ", "sendToFullBackMenu:", 0},
    {nullptr, nullptr, 0},
    {"整列", nullptr, 0},
    {"用紙に合わせて移動", nullptr, 1},
    {"同じ幅にする", "makeSameWidth:", 0},
    {"同じ高さにする", "makeSameHeight:", 0},
    {"元のサイズにする", "makeNaturalSize:", 0},
    {nullptr, nullptr, 0},
    {"上下反転", "ClickFlipVerticalMenu:", 0},
    {"左右反転", "ClickFlipHrizonalMenu:", 0},
    {nullptr, nullptr, 0},
    {"グループ化", "createGroupItemMenu:", 0},
    {"グループ解除", "removeGroupItemMenu:", 0},
    {"ロック", "lockItemMenu:", 0},
    {"ロック解除", "unLockItemMenu:", 0},
    {nullptr, nullptr, 0},
    {"パスを編集", "editPath:", 0},
    {"マスクを解除", "removeMask:", 0},
    {nullptr, nullptr, 0},
    {"フォント…", "orderFrontFontPanel:", 0},
    {"文字の色…", "orderFrontColorPanel:", 0},
    {"背景色…", "orderFrontBackgroundColorPanel:", 0},
};

template <size_t N>
void fill(QMenu *menu, KTDEDesignView *view, const Entry (&entries)[N])
{
    for (const Entry &e : entries) {
        if (!e.title) {
            menu->addSeparator();
            continue;
        }
        const QString title = QString::fromUtf8(e.title);
        if (!e.command) {
            QMenu *sub = menu->addMenu(title);
            if (e.tag == 0)
                fill(sub, view, alignEntries);
            else
                fill(sub, view, moveEntries);
            continue;
        }
        QAction *a = menu->addAction(title);
        a->setObjectName(QString::fromLatin1(e.command));
        a->setData(e.tag);
        const QString command = QString::fromLatin1(e.command);
        const int tag = e.tag;
        QObject::connect(a, &QAction::triggered, view, [view, command, tag] { view->commands().performAction(command, tag); });
    }
}

// Enables each entry by the canvas's rules; a submenu is enabled when one of its entries is.
bool validate(QMenu *menu, KTDEDesignView *view)
{
    bool any = false;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (QMenu *sub = a->menu()) {
            const bool on = validate(sub, view);
            a->setEnabled(on);
            // A closed submenu says why with the reason its entries share.
            const QList<QAction *> entries = sub->actions();
            const auto first = std::find_if(entries.begin(), entries.end(), [](QAction *e) { return !e->isSeparator(); });
            const QString reason = on || first == entries.end() ? QString() : (*first)->statusTip();
            a->setToolTip(reason.isEmpty() ? a->text() : reason);
            a->setStatusTip(reason);
            any |= on;
            continue;
        }
        const QString command = a->objectName();
        const bool on = view->commands().validateAction(command, a->data().toInt());
        const QString reason = on ? QString() : view->commands().disabledReason(command);
        a->setEnabled(on);
        a->setToolTip(reason.isEmpty() ? a->text() : reason);
        a->setStatusTip(reason);
        any |= on;
    }
    return any;
}

} // namespace

KTDEDesignViewItemMenu::~KTDEDesignViewItemMenu() { delete m_menu; }

QMenu *KTDEDesignViewItemMenu::menu()
{
    if (!m_menu) {
        m_menu = new QMenu(&m_view);
        m_menu->setObjectName(QStringLiteral("KTDEItemMenu"));
        m_menu->setToolTipsVisible(true);
        fill(m_menu, &m_view, itemEntries);
        QObject::connect(m_menu, &QMenu::aboutToShow, &m_view, [this] { validate(m_menu, &m_view); });
        QObject::connect(m_menu, &QMenu::aboutToHide, &m_view, [this] { m_isShowing = false; });
    }
    return m_menu;
}

void KTDEDesignViewItemMenu::show(KTDEObject *item, QPoint globalPos)
{
    emit m_view.contextMenuRequested(item, globalPos);
    // Shown without an event loop of its own: the choice arrives as a signal.
    QMenu *shown = menu();
    m_isShowing = true;
    shown->popup(globalPos);
}
