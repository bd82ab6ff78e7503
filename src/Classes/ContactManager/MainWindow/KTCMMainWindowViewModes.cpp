/*
 * Switches the window between its edit page and the quick help, and holds back commands while the
 * help shows. The page index of the stacked widget is the mode, so no second copy can disagree
 * with it. setViewMode() moves focus and the toolbar along with the page, then has the commands
 * validated again; validateInMode() and swallowsCommand() read the same mode to disable or stop
 * what belongs to the window or its document.
 */
#include "KTCMMainWindowViewModes.h"

#include "KTCMMainWindowController.h"
#include "KTCMQuickHelpViewController.h"
#include "KTCMWindowUsageReport.h"

#include "KTOperation/KTOperationAPIConstants.h"

#include <QMainWindow>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>

void KTCMMainWindowViewModes::build(QMainWindow *window, QWidget *editView)
{
    // The mode tab view: edit, (contact-list print preview), quick help.
    m_modes = new QStackedWidget(window);
    m_modes->setObjectName(QStringLiteral("ModeTabView"));
    m_modes->addWidget(editView);
    // An empty page holds index 1, so that quick help is page 2, the number setViewMode() and the
    // commands use.
    m_modes->addWidget(new QWidget(m_modes));
    m_quickHelp = new KTCMQuickHelpViewController(m_modes);
    m_modes->addWidget(m_quickHelp);
    QObject::connect(m_quickHelp, &KTCMQuickHelpViewController::done, &m_window, [this] { setViewMode(0); });
    QObject::connect(m_quickHelp, &KTCMQuickHelpViewController::addRecordRequested, &m_window, [this] {
        // Back to the edit page first, so the record is added with the toolbar enabled and the
        // edit view showing.
        setViewMode(0);
        m_window.addRecord();
    });
    window->setCentralWidget(m_modes);
}

void KTCMMainWindowViewModes::registerCommands(vp::CommandHandlers &c)
{
    c.add(QStringLiteral("showQuickHelp:"), [this] {
        KTCMWindowUsageReport::send(kHelpQuickHelpFunctionNo, kOperationAPIActiveWindowAddressBook);
        setViewMode(2);
    }, [this] { return viewMode() == 0; });
    c.add(QStringLiteral("hideQuickHelp:"), [this] { setViewMode(0); }, [this] { return viewMode() == 2; });
}

int KTCMMainWindowViewModes::viewMode() const
{
    return m_modes ? m_modes->currentIndex() : 0;
}

void KTCMMainWindowViewModes::setViewMode(int mode)
{
    // Mode 1 is refused, and so is the present mode, which keeps a repeated call from moving the
    // focus.
    if (!m_modes || (mode != 0 && mode != 2) || mode == viewMode())
        return;
    QToolBar *toolbar = m_window.toolbar();
    if (mode == 2) {
        m_window.commitEditing();
        // The overlay's add-contact button stands where the toolbar's is.
        if (toolbar) {
            const QString add = QStringLiteral("KTCMToolbarAddVarnoIdentifier");
            KTCMToolBarController *items = m_window.toolBarController();
            QMainWindow *window = m_window.window();
            // Both origins are mapped to the window and subtracted, giving the button's place
            // inside the stack: a button at (200, 10) over a stack at (0, 60) gives (200, -50).
            if (QWidget *button = items ? items->itemWithIdentifier(add) : nullptr)
                m_quickHelp->setAddRecordButtonFrame(
                    QRect(button->mapTo(window, QPoint(0, 0)) - m_modes->mapTo(window, QPoint(0, 0)), button->size()));
            toolbar->setEnabled(false);
        }
        m_modes->setCurrentIndex(2);
        m_quickHelp->makeDefaultButtonFirstResponder();
    } else {
        if (toolbar)
            toolbar->setEnabled(true);
        m_modes->setCurrentIndex(0);
        if (QWidget *sidebar = m_window.groupList())
            sidebar->setFocus(Qt::OtherFocusReason);
    }
    // The validators depend on viewMode(), so this has to come after the page has changed.
    vp::CommandRouter::shared().validateAll();
}

vp::CommandResponse KTCMMainWindowViewModes::windowResponse(const QString &command, QAction *action)
{
    // The qualified name calls the base class's version, past any override in the controller. The
    // document is asked only if the window does not handle the command.
    vp::CommandResponse r = m_window.vp::WindowController::validateCommand(command, action);
    if (r == vp::CommandResponse::NotHandled && m_window.document())
        r = m_window.document()->validateCommand(command, action);
    return r;
}

vp::CommandResponse KTCMMainWindowViewModes::validateInMode(const QString &command, QAction *action)
{
    if (viewMode() == 0 || command == QLatin1String("hideQuickHelp:"))
        return m_window.vp::WindowController::validateCommand(command, action);
    // Outside the edit mode nothing of the window or its document runs.
    const vp::CommandResponse r = windowResponse(command, action);
    // NotHandled is passed on, so the command can still be answered elsewhere; any other answer,
    // even an enabled one, becomes Disabled.
    return r == vp::CommandResponse::NotHandled ? r : vp::CommandResponse::Disabled;
}

bool KTCMMainWindowViewModes::swallowsCommand(const QString &command, QAction *action)
{
    if (viewMode() == 0 || command == QLatin1String("hideQuickHelp:"))
        return false;
    // A command that the window or document knows but has disabled is swallowed too.
    return windowResponse(command, action) != vp::CommandResponse::NotHandled;
}
