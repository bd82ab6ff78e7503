// The top-level menus of a menu bar are found by an id of their own, kept
// on the menu, never by the titles they show: the program, the address-book
// window and the design window each add to the same menus by id.
#pragma once

#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace vp {

namespace MenuId {
inline constexpr const char *File = "file";
inline constexpr const char *Edit = "edit";
inline constexpr const char *View = "view";
inline constexpr const char *Help = "help";
inline constexpr const char *Design = "design";
inline constexpr const char *Format = "format";
inline constexpr const char *AddressBook = "addressBook";
} // namespace MenuId

// Gives a menu its id.
void setMenuId(QMenu *menu, const char *id);
// The id of a menu (empty for a menu without one).
QString menuId(const QMenu *menu);
// The bar's top-level menu with the id, or null.
QMenu *menuWithId(const QMenuBar *bar, const char *id);
// The bar's top-level menu with the id; made with the title (inserted before
// `before`, at the end when null) when the bar has none.
QMenu *ensureMenuWithId(QMenuBar *bar, const char *id, const QString &title, QAction *before = nullptr);

} // namespace vp
