// Menus walked as a user reads them: the titles in order, separators, which
// entries cannot run and whether those say why; the entry of a window's menu
// bar that runs a command.
#pragma once

#include "Platform/UI/Commands.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace menutest {

// A menu's entries as the user reads them: each title in order, "—" for a
// separator, " ×" after an entry that cannot run. A disabled entry whose tip
// is only its own title (no reason given) goes into `untold`.
inline QStringList entriesOf(QMenu *menu, QStringList *untold)
{
    QStringList out;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator()) {
            out << QStringLiteral("—");
            continue;
        }
        out << (a->isEnabled() ? a->text() : a->text() + QStringLiteral(" ×"));
        // An action without a tip of its own answers its title.
        if (!a->isEnabled() && untold && a->toolTip() == QAction(a->text()).toolTip())
            *untold << a->text();
    }
    return out;
}

// The entries of the menu that pops up while `open` runs; it is then closed.
inline QStringList entriesOfPopup(const std::function<void()> &open, QStringList *untold)
{
    auto seen = std::make_shared<std::optional<QStringList>>();
    auto tries = std::make_shared<int>(500);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [seen, tries, poll, untold] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            *seen = entriesOf(menu, untold);
            menu->close();
            return;
        }
        if (--*tries > 0)
            QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
    open();
    *tries = 0;
    *poll = nullptr; // the poll held itself; a copy still pending stops at tries
    return seen->value_or(QStringList {QStringLiteral("(no menu)")});
}

// The entry of the window's menu bar that runs this command (its object
// name), validated as before its menu shows; none when no menu has it.
inline QAction *commandEntry(QMainWindow *window, const QString &command)
{
    for (QAction *top : window->menuBar()->actions()) {
        if (!top->menu())
            continue;
        vp::CommandRouter::shared().validateMenu(top->menu());
        for (QAction *a : top->menu()->actions())
            if (a->objectName() == command)
                return a;
    }
    return nullptr;
}

} // namespace menutest
