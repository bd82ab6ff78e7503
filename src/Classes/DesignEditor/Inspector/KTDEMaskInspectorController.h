// The inspector of a mask group edited as a whole: the picture inspector
// with one more tab that holds a shape inspector for the mask shape's line
// and fill. The picture tabs edit the groups' pictures, the shape tab the
// mask shapes; one placement pane serves both.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEImageInspectorController.h"

class KTDEShapeInspectorController;

class KTDEMaskInspectorController : public KTDEImageInspectorController {
    Q_OBJECT
public:
    explicit KTDEMaskInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);

    // Mask groups edited as a whole.
    static bool acceptsItem(KTDEObject *item);

    void setItems(const std::optional<Items> &items) override;
    void setDocument(KTDEDocument *document) override;
    void updateView() override;

    KTDEShapeInspectorController *shapeInspectorController() const { return m_shapeInspectorController; }
    QWidget *shapeTabItem() const { return m_shapeTabItem; }
    static QString shapeLabel();

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }
    bool doPreSetItems(const Items &items) override;
    bool doPostSetItems(const Items &items) override;
    bool doPreGraphicChanged(KTDEObject *item) override;
    bool doGraphicChanged(KTDEObject *item) override;
    bool doPostGraphicChanged(KTDEObject *item) override;
    void doAddObservers() override;
    void doRemoveObservers() override;

private:
    void createShapeTabIfNeeded();
    void updateTabLayout();

    KTDEShapeInspectorController *m_shapeInspectorController = nullptr;
    QWidget *m_shapeTabItem = nullptr;
};
