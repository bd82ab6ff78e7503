// The editing session of a mask group: which member a click chooses, the
// mask's pen tool, the end of a member's edit, deleting the chosen member
// (the other one stays on the design), and leaving the edit once the canvas
// selects something else.
#pragma once
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Platform/Foundation/NotificationCenter.h"

class KTDEMaskGroup;

class KTDEMaskGroupEditing {
public:
    explicit KTDEMaskGroupEditing(KTDEMaskGroup &group) : m_group(group) {}
    ~KTDEMaskGroupEditing();
    KTDEMaskGroupEditing(const KTDEMaskGroupEditing &) = delete;
    KTDEMaskGroupEditing &operator=(const KTDEMaskGroupEditing &) = delete;

    // The group's startEditingWithEvent, endEditingInView, editWithEvent
    // and deleteForEditingInViewIsCut after the base item's part.
    void start(KTDEDesignViewInterface *view);
    void end(KTDEDesignViewInterface *view);
    bool edit(const KTDEEvent &event, KTDEDesignViewInterface *view);
    void deleteChosen(KTDEDesignViewInterface *view);

    // The pen tool draws the mask path (a shape mask becomes a path first).
    bool isPenToolMode() const;
    void startPenTool(const KTDEEvent *event, KTDEDesignViewInterface *view);
    void endPenTool(KTDEDesignViewInterface *view);

private:
    void editMask(const KTDEEvent &e, KTDEDesignViewInterface *view);
    void editImage(const KTDEEvent &e, KTDEDesignViewInterface *view);
    void endMaskEditing(KTDEDesignViewInterface *view);
    void endImageEditing(KTDEDesignViewInterface *view);

    KTDEMaskGroup &m_group;
    vp::ObserverToken m_selectionToken;
};
