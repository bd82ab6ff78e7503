// The modes of an address-book window: 0 edit, 2 quick help (an overlay that
// explains the window and leaves every other command disabled until it is
// closed). Mode 1, the contact-list print preview, is not offered:
// contact-list printing is not part of this program yet. The window
// controller owns it; it answers "showQuickHelp:" and "hideQuickHelp:".
#pragma once

#include "Platform/UI/Commands.h"

#include <QPointer>

class KTCMMainWindowController;
class KTCMQuickHelpViewController;
class QMainWindow;
class QStackedWidget;
class QWidget;

class KTCMMainWindowViewModes {
public:
    explicit KTCMMainWindowViewModes(KTCMMainWindowController &window) : m_window(window) {}

    // The mode tab view of the window with the edit view as its first tab.
    void build(QMainWindow *window, QWidget *editView);
    void registerCommands(vp::CommandHandlers &commands);

    // Other values than 0 and 2 are ignored.
    int viewMode() const;
    void setViewMode(int mode);
    KTCMQuickHelpViewController *quickHelpViewController() const { return m_quickHelp; }

    // Outside the edit mode the window's and the document's commands are off.
    vp::CommandResponse validateInMode(const QString &command, QAction *action);
    // True when the command is one of the window's or the document's and is
    // off in this mode: it is swallowed, not passed on.
    bool swallowsCommand(const QString &command, QAction *action);

private:
    // What the window or its document answers for the command, mode aside.
    vp::CommandResponse windowResponse(const QString &command, QAction *action);

    KTCMMainWindowController &m_window;
    QPointer<QStackedWidget> m_modes;
    QPointer<KTCMQuickHelpViewController> m_quickHelp;
};
