// The entries of a window's menu bar, found by their titles as a user reads
// them, each menu validated on the way as it is before it opens.
#pragma once

#include "Platform/UI/Commands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace menutest {

// The entry at the path of titles (menu, submenu, ..., entry); none when a
// title is missing.
inline QAction *entry(QMainWindow *window, const QStringList &path)
{
    QList<QAction *> actions = window->menuBar()->actions();
    QAction *found = nullptr;
    for (const QString &title : path) {
        found = nullptr;
        for (QAction *a : actions)
            if (a->text() == title)
                found = a;
        if (!found)
            return nullptr;
        if (found->menu()) {
            vp::CommandRouter::shared().validateMenu(found->menu());
            actions = found->menu()->actions();
        }
    }
    return found;
}

} // namespace menutest
