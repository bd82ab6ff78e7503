// The menu bar every window of the program carries: the shared actions by
// command name, in the program's menus, and the recent-documents submenu
// ("最近使ったファイル") rebuilt each time it opens.
#pragma once

class QMenuBar;

class KTAppMenu {
public:
    // Makes the shared actions and sets the menu bar factory of the command router.
    static void install();
    static void fill(QMenuBar *bar);
};
