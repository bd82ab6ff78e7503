// The design window's own menus on its menu bar: page setup, print and
// export in "ファイル"; the "デザイン" menu (new items, masks, lock, sizes,
// path editing, groups, stacking order, alignment, paper settings and
// stepping through the bound address book's contacts); rulers, printable
// area, zoom, toolbar customisation and quick help in "表示".
//
// Every entry sends a command through the command router: the design window
// controller and its canvas answer and validate them. Entries that share a
// command and differ by tag (alignment, zoom steps, mask shapes, new items)
// carry the tag as the action's data.
#pragma once

#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace KTDEDesignMenu {

// Adds the design menus to the bar of a design window, joining its
// "ファイル" and "表示" menus when they exist (making them otherwise).
void fill(QMenuBar *bar);

// A menu entry for a command that differs from its siblings by tag.
QAction *addTaggedCommand(QMenu *menu, const QString &command, const QString &title, int tag);

} // namespace KTDEDesignMenu
