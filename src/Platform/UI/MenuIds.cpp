// Menu ids: a property of the menu, read back from the bar's top-level entries.
#include "Platform/UI/MenuIds.h"

#include <QMenu>
#include <QMenuBar>

namespace vp {

namespace {

constexpr const char *IdProperty = "vpMenuId";

} // namespace

// The id is kept as a dynamic property, so it goes with the menu.
void setMenuId(QMenu *menu, const char *id)
{
    if (menu)
        menu->setProperty(IdProperty, QString::fromLatin1(id));
}

QString menuId(const QMenu *menu)
{
    return menu ? menu->property(IdProperty).toString() : QString();
}

// Looks only at the bar's own entries, not into submenus; entries without a menu are skipped, and
// the first match in bar order wins.
QMenu *menuWithId(const QMenuBar *bar, const char *id)
{
    if (!bar)
        return nullptr;
    const QString wanted = QString::fromLatin1(id);
    for (QAction *top : bar->actions())
        if (QMenu *menu = top->menu(); menu && menuId(menu) == wanted)
            return menu;
    return nullptr;
}

// A menu that is found comes back untouched, so title and before count only when one is made.
QMenu *ensureMenuWithId(QMenuBar *bar, const char *id, const QString &title, QAction *before)
{
    if (QMenu *menu = menuWithId(bar, id))
        return menu;
    // insertMenu() does not take ownership; the bar as parent deletes the menu.
    auto *menu = new QMenu(title, bar);
    setMenuId(menu, id);
    bar->insertMenu(before, menu);
    return menu;
}

} // namespace vp
