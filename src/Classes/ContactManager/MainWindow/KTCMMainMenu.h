// The address-book window's own menus on its menu bar: the 住所録 menu of
// contact, group and document commands, and the window's items of the 表示
// menu (view types, card and group sidebar, sections, organizations, quick
// help, display options).
#pragma once

class QMenuBar;

namespace KTCMMainMenu {

void install(QMenuBar *bar);

} // namespace KTCMMainMenu
