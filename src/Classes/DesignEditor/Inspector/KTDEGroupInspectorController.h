// The inspector of one or several groups: a lock check box (mixed when the
// groups differ) above the placement pane.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEPlacementHostingInspector.h"

class QCheckBox;

class KTDEGroupInspectorController : public KTDEPlacementHostingInspector {
    Q_OBJECT
public:
    explicit KTDEGroupInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);

    static bool acceptsItem(KTDEObject *item);
    void updateView() override;
    bool isAllSameLockState() const;
    QCheckBox *lockCheckBox() const { return m_lockCheckBox; }

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }

private:
    void prv_updateLockState();
    void lockStatusChange();

    QCheckBox *m_lockCheckBox;
};
