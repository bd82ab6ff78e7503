// The program's shell for window tests: the delegate with its quit only
// recorded, the launch with the address-book and design document kinds
// registered, the start panel and the menu items a user clicks.
#pragma once

#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTAppMenu.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowRegistration.h"
#include "Classes/DesignEditor/Window/KTDEContactListSource.h"
#include "Classes/DesignEditor/Window/KTDEContactListSourceWindow.h"
#include "Classes/DesignEditor/Inspector/KTFontInstallManager.h"
#include "Classes/DesignEditor/Window/KTDEDesignDocument.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/DocumentController.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QThread>

namespace shell_test {

// The program's delegate with a quit that is only recorded.
class ShellDelegate : public KTAppDelegate {
public:
    int quitAsked = 0;
    TerminateReply applicationShouldTerminate() override
    {
        ++quitAsked;
        return TerminateReply::Cancel;
    }

protected:
    void report(const QString &, const QString &, const QString &, const QString &) override {}
};

struct Shell {
    KTDocumentController *controller = nullptr;
    ShellDelegate *delegate = nullptr;
};

// Launches the program's shell over the resources given (a colon-separated
// list), past the first-run wizard and the putting in place of its fonts.
inline Shell launch(const char *resources)
{
    qputenv("VARNO_RESOURCES", resources);
    qputenv("VARNO_NO_UPDATER", "1");
    vp::Bundle::resetMainBundle();
    vp::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("IsCompleted"), true}},
                                           QStringLiteral("KTQuickStartSettings"));
    vp::DocumentController::resetShared();
    Shell shell;
    shell.controller = new KTDocumentController(qApp);
    registerKTCMDocumentClass();
    registerContactListPane();
    registerKTDEDocumentClass();
    KTAppMenu::install();
    shell.delegate = new ShellDelegate;
    vp::Application::instance()->setDelegate(shell.delegate);
    shell.delegate->awakeFromNib();
    shell.delegate->applicationWillFinishLaunching();
    shell.delegate->applicationDidFinishLaunching();
    // The launch puts the program's fonts in place on a worker, and opens
    // wait for that as they do for a user; the tests start once it is done.
    const KTFontInstallManager *fonts = KTFontInstallManager::sharedInstance();
    while (fonts->isInstallStarted() && !fonts->isWaitOver()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return shell;
}

// Every document of the controller closed unsaved, as each test ends.
inline void closeAllDocuments(KTDocumentController *controller)
{
    for (vp::Document *d : controller->documents()) {
        d->updateChangeCount(vp::Document::ChangeCleared);
        d->close();
    }
    QCoreApplication::processEvents();
}

// The start panel while it is shown, or none.
inline QMainWindow *startPanelWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("KTStartPanel") && w->isVisible())
            return qobject_cast<QMainWindow *>(w);
    return nullptr;
}

// The item of that title in the menu of that title, validated as before the
// menu shows.
inline QAction *menuAction(QMenuBar *bar, const QString &menuTitle, const QString &itemTitle)
{
    for (QAction *top : bar->actions())
        if (top->text() == menuTitle && top->menu()) {
            vp::CommandRouter::shared().validateMenu(top->menu());
            for (QAction *a : top->menu()->actions())
                if (a->text() == itemTitle)
                    return a;
        }
    return nullptr;
}

// The contact-list source the design windows get for an address-book
// window (closed books of earlier tests may still be going).
inline KTDEContactListSource *sourceOfWindow(QWidget *bookWindow)
{
    for (KTDEContactListSource *s : KTDEContactListSource::openSources())
        if (KTDEContactListSourceWindow::windowOf(s) == bookWindow)
            return s;
    return nullptr;
}

} // namespace shell_test
