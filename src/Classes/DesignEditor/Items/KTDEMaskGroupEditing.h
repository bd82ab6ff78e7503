// The editing session of a mask group: which member a click chooses, the
// mask's pen tool, the end of a member's edit, deleting the chosen member
// (the other one stays on the design), and leaving the edit once the canvas
// selects something else.
#pragma once
#include "Classes/DesignEditor/Items/KTDEItemEditing.h"
#include "Platform/Foundation/NotificationCenter.h"

class KTDEMaskGroup;

class KTDEMaskGroupEditing : public KTDEItemEditing {
public:
    explicit KTDEMaskGroupEditing(KTDEMaskGroup &group);
    ~KTDEMaskGroupEditing() override;

    // A new mask group keeps its first box until its members are set.
    bool createWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view) override;
    void startEditingWithEvent(const KTDEEvent *event, KTDEDesignViewInterface *view) override;
    void endEditingInView(KTDEDesignViewInterface *view) override;
    bool editWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view) override;
    // Deletes the chosen member (points of a path mask while it is edited).
    void deleteForEditingInViewIsCut(KTDEDesignViewInterface *view, bool isCut) override;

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
    vp::ScopedObserver m_selectionObserver;
};
