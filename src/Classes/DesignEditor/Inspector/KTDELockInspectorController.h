// The inspector of a mixed selection of shapes, pictures, mask groups and
// groups: the placement pane alone, with its lock and unlock commands.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEPlacementHostingInspector.h"

class KTDELockInspectorController : public KTDEPlacementHostingInspector {
    Q_OBJECT
public:
    explicit KTDELockInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);

    // Only shapes, exactly pictures, exactly mask groups and exactly groups,
    // with at least two of these four present.
    static bool acceptsList(const Items &items);
    void updateView() override { updatePlacement(); }

protected:
    bool isValidObject(KTDEObject *) const override { return false; }
    bool isValidList(const Items &items) const override { return acceptsList(items); }
};
