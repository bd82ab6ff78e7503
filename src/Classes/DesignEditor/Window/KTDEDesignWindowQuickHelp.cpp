// The design window's quick help: the overlay page, run modally.
#include "Classes/DesignEditor/Window/KTDEDesignWindowQuickHelp.h"

#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEQuickHelpViewController.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "Classes/Util/KTWindowControllerUtil.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ModalSession.h"

#include <QMainWindow>
#include <QStackedWidget>
#include <QTimer>

KTDEDesignWindowQuickHelp::KTDEDesignWindowQuickHelp(KTDEDesignWindowController &window) : m_window(window) {}

KTDEDesignWindowQuickHelp::~KTDEDesignWindowQuickHelp() = default;

void KTDEDesignWindowQuickHelp::buildPages(QMainWindow *window, QWidget *editView)
{
    m_tabView = new QStackedWidget(window);
    editView->setObjectName(QStringLiteral("editView"));
    m_tabView->addWidget(editView);
    m_quickHelp = new KTDEQuickHelpViewController(m_tabView);
    m_tabView->addWidget(m_quickHelp);
    connect(m_quickHelp, &KTDEQuickHelpViewController::hideRequested, this, [this] { hideQuickHelp(); });
    window->setCentralWidget(m_tabView);
}

void KTDEDesignWindowQuickHelp::revalidateToolbar()
{
    if (KTDEToolBarController *toolbar = m_window.toolbarController())
        toolbar->validateToolbarItems();
}

KTDEQuickHelpViewController *KTDEDesignWindowQuickHelp::quickHelpViewController() const { return m_quickHelp; }

bool KTDEDesignWindowQuickHelp::isInQuickHelp() const
{
    return m_tabView && m_quickHelp && m_tabView->currentWidget() == m_quickHelp;
}

void KTDEDesignWindowQuickHelp::showQuickHelp()
{
    if (isInQuickHelp() || !m_tabView)
        return;
    KTDEUsageReport::send(kHelpQuickHelpFunctionNo, QString::fromLatin1(KTDEUsageReport::kClickActionID), QString(),
                          KTWindowControllerUtil::activeFrontWindow());
    m_tabView->setCurrentWidget(m_quickHelp);
    revalidateToolbar();
    // The modal run starts on the next pass of the event loop, so this returns first.
    QTimer::singleShot(0, this, [this] { runModalForQuickHelp(); });
}

void KTDEDesignWindowQuickHelp::runModalForQuickHelp()
{
    if (!isInQuickHelp() || m_quickHelpSession)
        return;
    m_quickHelp->selectHideButton();
    const QPointer<QMainWindow> w = m_window.window();
    const Qt::WindowFlags flags = w->windowFlags();
    // Changing the flags hides the window; it comes back once the help ends.
    const bool shown = w->isVisible();
    w->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    auto *session = new vp::ModalSession(w, this);
    m_quickHelpSession = session;
    // The session lasts until the help is hidden, or the window closes; one
    // ended because this goes away (its parent) finds nothing left to restore.
    connect(session, &vp::ModalSession::finished, this, [self = QPointer(this), session, w, flags, shown](int code) {
        session->deleteLater();
        if (!self)
            return;
        KTDEDesignWindowQuickHelp *const h = self.data();
        h->m_quickHelpSession = nullptr;
        if (h->isInQuickHelp())
            h->m_tabView->setCurrentIndex(0); // closed while showing: back to editing
        h->revalidateToolbar();
        if (!w)
            return;
        const bool visible = w->isVisible();
        if (w->windowFlags() != flags)
            w->setWindowFlags(flags);
        // A window closed while the help showed stays closed.
        if (visible || (shown && code != vp::ModalResponseStop))
            w->show();
    });
    session->begin();
}

void KTDEDesignWindowQuickHelp::hideQuickHelp()
{
    if (m_tabView)
        m_tabView->setCurrentIndex(0);
    revalidateToolbar();
    if (m_quickHelpSession)
        m_quickHelpSession->abort();
}
