// The design window's quick help: the overlay page, run modally.
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Classes/DesignEditor/Window/KTDEQuickHelpViewController.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/Util/KTWindowControllerUtil.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/UI/ModalSession.h"

#include <QMainWindow>
#include <QStackedWidget>
#include <QTimer>

KTDEQuickHelpViewController *KTDEDesignWindowController::quickHelpViewController() const { return m_quickHelp; }

bool KTDEDesignWindowController::isInQuickHelp() const
{
    return m_tabView && m_quickHelp && m_tabView->currentWidget() == m_quickHelp;
}

void KTDEDesignWindowController::showQuickHelp()
{
    if (isInQuickHelp() || !m_tabView)
        return;
    KTDEUsageReport::send(kHelpQuickHelpFunctionNo, QString::fromLatin1(KTDEUsageReport::kClickActionID), QString(),
                          KTWindowControllerUtil::activeFrontWindow());
    m_tabView->setCurrentWidget(m_quickHelp);
    if (m_toolbarController)
        m_toolbarController->validateToolbarItems();
    // The modal run starts on the next pass of the event loop, so this returns first.
    QTimer::singleShot(0, this, [this] { runModalForQuickHelp(); });
}

void KTDEDesignWindowController::runModalForQuickHelp()
{
    if (!isInQuickHelp() || m_quickHelpSession)
        return;
    m_quickHelp->selectHideButton();
    const QPointer<QMainWindow> w = window();
    const Qt::WindowFlags flags = w->windowFlags();
    w->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    const QPointer<vp::ModalSession> session = new vp::ModalSession(w, this);
    m_quickHelpSession = session;
    session->run(); // until hidden, or the window closes
    delete session.data();
    if (isInQuickHelp())
        m_tabView->setCurrentIndex(0); // closed while showing: back to editing
    if (m_toolbarController)
        m_toolbarController->validateToolbarItems();
    if (w && w->windowFlags() != flags) {
        const bool visible = w->isVisible();
        w->setWindowFlags(flags);
        if (visible)
            w->show();
    }
}

void KTDEDesignWindowController::hideQuickHelp()
{
    if (m_tabView)
        m_tabView->setCurrentIndex(0);
    if (m_toolbarController)
        m_toolbarController->validateToolbarItems();
    if (m_quickHelpSession)
        m_quickHelpSession->abort();
}
