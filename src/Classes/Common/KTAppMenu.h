// The menu bar every window of the program carries: the shared actions by
// command name, in the program's menus, and the recent-documents submenu
// ("最近使ったファイル") rebuilt each time it opens.
//
// Each top-level menu carries its id (Platform/UI/MenuIds.h), by which the
// windows find it. The menus "ファイル", "表示" and "デザイン" are pruned each
// time they open: an item whose title contains "共有" is hidden (not
// removed). A bar keeps one top-level "ヘルプ" menu, the program's own.
#pragma once

class QMenu;
class QMenuBar;

class KTAppMenu {
public:
    // Makes the shared actions and sets the menu bar factory of the command router.
    static void install();
    static void fill(QMenuBar *bar);

    // Prunes the menus of the bar as they open, and removes a second Help menu.
    static void setupMenuDelegate(QMenuBar *bar);
    // Hides the sharing items of the menu.
    static void deleteShareMenu(QMenu *menu);
    // Removes every top-level "ヘルプ" menu but the program's own (the first when none is).
    static void removeDuplicateHelpMenu(QMenuBar *bar);
};
