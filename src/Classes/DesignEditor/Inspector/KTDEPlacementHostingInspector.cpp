// Inspectors with an embedded placement pane.
#include "Classes/DesignEditor/Inspector/KTDEPlacementHostingInspector.h"

#include "Classes/DesignEditor/Inspector/KTDEPlacementInspectorController.h"

#include <QVBoxLayout>

// Builds a column with the subclass's own layout on top, the placement controls below it and a
// stretch at the end. The pane object handles the logic while its inspectorView() is shown here,
// so items, document and refreshes have to be passed on to it by hand.
KTDEPlacementHostingInspector::KTDEPlacementHostingInspector(KTDESettingViewHost *host, QWidget *parent)
    : KTDEAbstractInspectorController(host, parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_content = new QVBoxLayout;
    outer->addLayout(m_content);
    m_placementView = new QWidget(this);
    m_placementView->setObjectName(QStringLiteral("placementView"));
    auto *placementLayout = new QVBoxLayout(m_placementView);
    placementLayout->setContentsMargins(0, 0, 0, 0);
    // The pane object lives with this inspector; only its controls are shown.
    m_placement = new KTDEPlacementInspectorController(host, this);
    // The pane is a child in no layout, so if visible it would lie over the other controls.
    m_placement->hide();
    // Adding the view to this layout moves it from the pane to m_placementView; its signals still
    // reach the pane.
    placementLayout->addWidget(m_placement->inspectorView());
    outer->addWidget(m_placementView);
    outer->addStretch(1);
}

void KTDEPlacementHostingInspector::setItems(const std::optional<Items> &items)
{
    m_placement->setItems(items);
    KTDEAbstractInspectorController::setItems(items);
}

void KTDEPlacementHostingInspector::setDocument(KTDEDocument *document)
{
    m_placement->setDocument(document);
    KTDEAbstractInspectorController::setDocument(document);
}

void KTDEPlacementHostingInspector::updatePlacement()
{
    m_placement->updateView();
}
