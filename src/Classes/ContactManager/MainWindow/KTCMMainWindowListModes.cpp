/*
 * Reads and sets how the window's contact list pane is arranged, and ties two of the settings to
 * menu commands. No setting is stored here: each call asks the shared pane factory about the
 * window's present pane, and either may be absent. The readers then answer -1 or false, and the
 * changers return without touching anything.
 */
#include "KTCMMainWindowListModes.h"

#include "KTCMMainWindowController.h"
#include "KTCMPaneFactory.h"

#include "Platform/UI/Commands.h"

#include <QAction>

void KTCMMainWindowListModes::registerCommands(vp::CommandHandlers &c)
{
    auto hasSections = [this] { return sectionMode() >= 0; };
    // The action's data carries its mode: one holding 3 is checked while sectionMode() is 3. An
    // action without data reads as 0.
    c.add(QStringLiteral("changeSectionMode:"), [this](QAction *action) {
        if (action)
            changeSectionMode(action->data().toLongLong());
    }, [this, hasSections](QAction *action) {
        if (action) {
            action->setCheckable(true);
            action->setChecked(action->data().toLongLong() == sectionMode());
        }
        return hasSections();
    });
    // The new value is the opposite of the pane's flag; the action's own check mark is not
    // consulted.
    c.add(QStringLiteral("changeOrganizationMode:"), [this](QAction *) { changeOrganizationMode(!organizesByOrganization()); },
          [this, hasSections](QAction *action) {
              if (action) {
                  action->setCheckable(true);
                  action->setChecked(organizesByOrganization());
              }
              return hasSections();
          });
}

qint64 KTCMMainWindowListModes::sectionMode() const
{
    KTCMPaneFactory *factory = KTCMPaneFactory::shared();
    QWidget *pane = m_window.contactListPane();
    return factory && pane ? factory->sectionMode(pane) : -1;
}

void KTCMMainWindowListModes::changeSectionMode(qint64 mode)
{
    KTCMPaneFactory *factory = KTCMPaneFactory::shared();
    QWidget *pane = m_window.contactListPane();
    // Tested before commitEditing(), so a refused mode such as -1 or 7 leaves the edit in progress
    // open.
    if (!factory || !pane || mode < 0 || mode > 6)
        return;
    m_window.commitEditing();
    factory->setSectionMode(pane, mode);
}

bool KTCMMainWindowListModes::organizesByOrganization() const
{
    KTCMPaneFactory *factory = KTCMPaneFactory::shared();
    QWidget *pane = m_window.contactListPane();
    return factory && pane && factory->organizesByOrganization(pane);
}

void KTCMMainWindowListModes::changeOrganizationMode(bool organizes)
{
    KTCMPaneFactory *factory = KTCMPaneFactory::shared();
    QWidget *pane = m_window.contactListPane();
    if (!factory || !pane)
        return;
    m_window.commitEditing();
    factory->setOrganizesByOrganization(pane, organizes);
}

void KTCMMainWindowListModes::selectColumnSet(int type)
{
    KTCMPaneFactory *factory = KTCMPaneFactory::shared();
    QWidget *pane = m_window.contactListPane();
    if (!factory || !pane || type < 0 || type > 3)
        return;
    m_window.commitEditing();
    factory->setColumnSetType(pane, type);
}
