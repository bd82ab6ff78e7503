// The base of the inspectors that show a placement pane below their own
// controls: it makes the pane, hands it the document and the items before
// taking them itself, and keeps the pane's view in placementView().
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEAbstractInspectorController.h"

class KTDEPlacementInspectorController;
class QVBoxLayout;

class KTDEPlacementHostingInspector : public KTDEAbstractInspectorController {
    Q_OBJECT
public:
    explicit KTDEPlacementHostingInspector(KTDESettingViewHost *host, QWidget *parent = nullptr);

    void setItems(const std::optional<Items> &items) override;
    void setDocument(KTDEDocument *document) override;

    KTDEPlacementInspectorController *placementInspectorController() const { return m_placement; }
    QWidget *placementView() const { return m_placementView; }

protected:
    // The layout above the placement pane that the inspector fills.
    QVBoxLayout *contentLayout() const { return m_content; }
    void updatePlacement();

private:
    KTDEPlacementInspectorController *m_placement;
    QWidget *m_placementView;
    QVBoxLayout *m_content;
};
