// The program's menu bar on a window of the test's own, routed to an
// application delegate as the program routes it, for tests that choose the
// File menu's commands as a user does.
#pragma once

#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTAppMenu.h"
#include "Platform/UI/Commands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

struct AppMenuBar {
    AppMenuBar()
    {
        vp::CommandRouter::shared().addApplicationTarget(&delegate.commandTarget());
        KTAppMenu::fill(main.menuBar());
    }
    ~AppMenuBar() { vp::CommandRouter::shared().removeApplicationTarget(&delegate.commandTarget()); }
    // The item of the File menu with this title, validated as when the menu opens.
    QAction *fileItem(const QString &title)
    {
        for (QAction *top : main.menuBar()->actions())
            if (top->text() == QStringLiteral("ファイル")) {
                vp::CommandRouter::shared().validateMenu(top->menu());
                for (QAction *a : top->menu()->actions())
                    if (a->text() == title)
                        return a;
            }
        return nullptr;
    }
    KTAppDelegate delegate;
    QMainWindow main;
};
