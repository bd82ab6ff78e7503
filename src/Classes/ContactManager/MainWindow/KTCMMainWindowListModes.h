// How the lists of an address-book window are arranged: the section mode
// (0..6), the organize-by-organization flag and the full list's column set.
// Each change ends the edit in progress first. The window controller owns
// it; it answers "changeSectionMode:" and "changeOrganizationMode:".
#pragma once

#include <QtGlobal>

class KTCMMainWindowController;
namespace vp {
class CommandHandlers;
}

class KTCMMainWindowListModes {
public:
    explicit KTCMMainWindowListModes(KTCMMainWindowController &window) : m_window(window) {}

    void registerCommands(vp::CommandHandlers &commands);

    // The section mode and the organize flag; -1 and false while the list
    // pane has no sections.
    qint64 sectionMode() const;
    void changeSectionMode(qint64 mode);
    bool organizesByOrganization() const;
    void changeOrganizationMode(bool organizes);
    // The full list's columns: 0 the view's display items, 1 the address
    // set, 2 the home set, 3 the office set (the bottom bar's pop-up).
    void selectColumnSet(int type);

private:
    KTCMMainWindowController &m_window;
};
