// The application's own menu commands, answered at the end of the
// responder chain: the web pages, the update checks, the settings and
// input panels, the photo panel and the clip-art browser, the wizard and
// the start panel, new and open, About, Quit, and the window and document
// commands that fall through to the application (Close, Save, Save As).
#pragma once

#include "Platform/UI/Commands.h"

class KTAppDelegate;

// The application's target at the end of the responder chain, on the
// delegate's behalf.
class KTAppCommands : public vp::CommandTarget {
public:
    explicit KTAppCommands(KTAppDelegate &app) : m_app(app) {}

    vp::CommandResponse validateCommand(const QString &command, QAction *action) override;
    bool performCommand(const QString &command, QAction *action) override;

    // The item sits in a menu of the menu bar (not a toolbar or a window's button).
    static bool fromMenuBar(QAction *action);

private:
    void saveCurrentDocument(bool saveAs);

    KTAppDelegate &m_app;
};
