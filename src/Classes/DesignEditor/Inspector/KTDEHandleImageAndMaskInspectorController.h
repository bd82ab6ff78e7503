// The inspector of pictures selected together with mask groups: the picture
// inspector, editing the plain pictures and the mask groups' pictures alike.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEImageInspectorController.h"

class KTDEHandleImageAndMaskInspectorController : public KTDEImageInspectorController {
    Q_OBJECT
public:
    explicit KTDEHandleImageAndMaskInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);

    // Only pictures and mask groups (exactly those classes), at least one of each.
    static bool acceptsList(const Items &items);

protected:
    bool isValidObject(KTDEObject *) const override { return false; }
    bool isValidList(const Items &items) const override { return acceptsList(items); }
};
