// The inspector of shapes selected together with mask groups: the shape
// inspector, editing the outlines of the shapes and of the mask shapes.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEShapeInspectorController.h"

class KTDEHandleShapeAndMaskInspectorController : public KTDEShapeInspectorController {
    Q_OBJECT
public:
    explicit KTDEHandleShapeAndMaskInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);

    // Only shapes and exactly mask groups, with at least one of each.
    static bool acceptsList(const Items &items);

protected:
    bool isValidObject(KTDEObject *) const override { return false; }
    bool isValidList(const Items &items) const override { return acceptsList(items); }
};
