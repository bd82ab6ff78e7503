// The address-book window's own menus on its menu bar: the 住所録 menu of
// contact, group and document commands, and the window's items of the 表示
// menu (view types, card and group sidebar, sections, organizations, quick
// help, display options).
#pragma once

#include <QKeySequence>

#include <initializer_list>

class QAction;
class QMenu;
class QMenuBar;
class QString;

namespace KTCMMainMenu {

void install(QMenuBar *bar);

struct Item {
    const char *command; // null: a separator
    const char *title;
    QKeySequence shortcut;
};
// Items of shared, routed commands.
void addItems(QMenu *menu, std::initializer_list<Item> items);
// An item of a command that tells its variants apart by the item's tag
// (the view type, the section mode): an action of its own, routed and
// validated like the shared ones.
QAction *addTaggedItem(QMenu *menu, const char *command, const QString &title, int tag);
// The section modes 0 to 6 ("changeSectionMode:" with the mode as tag).
void fillSectionMenu(QMenu *menu);

} // namespace KTCMMainMenu
