// The mask inspector: the picture inspector plus a shape tab.
#include "Classes/DesignEditor/Inspector/KTDEMaskInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorTabs.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDEShapeInspectorController.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "KTCommon/KTTabSegmentedControl.h"
#include "Platform/Foundation/Bundle.h"

#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace KTDEInspectorTabs;

// Extends the picture inspector with an embedded shape inspector, shown as one more page of the
// same tab view. Selection, document and change notices go to both controllers, the shape
// inspector first, so the two stay on the same items. The constructor builds the shape page before
// anything uses it, then trims the upper row of tabs and refreshes. Each refresh ends by fitting
// the tab rows to one selected item or to several.
KTDEMaskInspectorController::KTDEMaskInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDEImageInspectorController(host, parent)
{
    setObjectName(QStringLiteral("KTDEMaskInspector"));
    captionLabel()->setText(vp::localizedString(QStringLiteral("MaskInspectorCaption")));
    // Must come before the page is added below, since this call fills m_shapeTabItem.
    createShapeTabIfNeeded();
    pages().tabView()->addWidget(m_shapeTabItem);
    appendSegment(pages().tabSegmentedControlForMultipleSelection(), shapeLabel());
    // One item selects its mask tab above; several select it in the row
    // for several.
    selectLabel(pages().tabSegmentedControl(), QStringLiteral("マスク"));
    selectLabel(pages().tabSegmentedControlForMultipleSelection(), QStringLiteral("マスク"));
    // The upper row keeps the picture and mask tabs; the lower row holds
    // the adjustments, the filter and the shape.
    pages().tabSegmentedControl()->setSegmentCount(std::max(0, pages().tabSegmentedControl()->segmentCount() - 2));
    pages().tabSegmentedControl()->setMinimumWidth(0);
    // Runs this class's own override, so the shape inspector and the tab layout are refreshed
    // along with the picture panes.
    updateView();
}

QString KTDEMaskInspectorController::shapeLabel()
{
    return vp::localizedString(QStringLiteral("ShapeLabelInMaskInspector"));
}

bool KTDEMaskInspectorController::acceptsItem(KTDEObject *item)
{
    // Anything that is not a mask group has mode 0 and is refused, as is a mask group whose mask
    // shape or picture alone is being edited.
    return KTDEItemKinds::maskGroupMode(item) == KTDEMaskGroup::ModeGroup;
}

void KTDEMaskInspectorController::createShapeTabIfNeeded()
{
    // The constructor, setItems and setDocument all call this; the test keeps one shape inspector
    // however often they do.
    if (m_shapeInspectorController)
        return;
    m_shapeInspectorController = new KTDEShapeInspectorController(host(), this);
    // The picture inspector's placement pane serves the whole group.
    m_shapeInspectorController->placementView()->hide();
    m_shapeTabItem = labelPage(m_shapeInspectorController, shapeLabel(), QStringLiteral("shape"));
}

void KTDEMaskInspectorController::setItems(const std::optional<Items> &list)
{
    if (list && !list->isEmpty())
        createShapeTabIfNeeded();
    // No list at all clears the shape inspector. An empty list, or one whose first item is no mask
    // group, leaves its items as they were, while the picture inspector below receives every list.
    if (!list)
        m_shapeInspectorController->setItems(std::nullopt);
    else if (!list->isEmpty() && KTDEItemKinds::isKindOf<KTDEMaskGroup>(list->first()))
        m_shapeInspectorController->setItems(list);
    KTDEImageInspectorController::setItems(list);
}

void KTDEMaskInspectorController::setDocument(KTDEDocument *document)
{
    if (document)
        createShapeTabIfNeeded();
    KTDEImageInspectorController::setDocument(document);
    m_shapeInspectorController->setDocument(document);
}

void KTDEMaskInspectorController::updateView()
{
    KTDEImageInspectorController::updateView();
    if (!m_shapeInspectorController)
        return;
    m_shapeInspectorController->updateView();
    updateTabLayout();
}

void KTDEMaskInspectorController::updateTabLayout()
{
    // One group shows the second row of tabs under a line; several do not.
    const bool several = originalItems().size() >= 2;
    pages().lowerSegmentedControl()->setVisible(!several);
    pages().maskHorizontalLine()->setVisible(!several);
    // With several items the shared row of tabs decides: if it stands on the shape label, the page
    // view is brought to the shape page. Another label leaves the current page alone.
    if (several && selectedLabel(pages().tabSegmentedControlForMultipleSelection()) == shapeLabel())
        selectPageWithLabel(pages().tabView(), shapeLabel());
}

bool KTDEMaskInspectorController::doPreSetItems(const Items &list)
{
    // The shape inspector answers first; if it returns false, the picture inspector's step is not
    // run and the result is false. The four notices below follow the same order.
    return m_shapeInspectorController->doPreSetItems(list) && KTDEImageInspectorController::doPreSetItems(list);
}

bool KTDEMaskInspectorController::doPostSetItems(const Items &list)
{
    return m_shapeInspectorController->doPostSetItems(list) && KTDEImageInspectorController::doPostSetItems(list);
}

bool KTDEMaskInspectorController::doPreGraphicChanged(KTDEObject *item)
{
    return m_shapeInspectorController->doPreGraphicChanged(item) && KTDEImageInspectorController::doPreGraphicChanged(item);
}

bool KTDEMaskInspectorController::doGraphicChanged(KTDEObject *item)
{
    return m_shapeInspectorController->doGraphicChanged(item) && KTDEImageInspectorController::doGraphicChanged(item);
}

bool KTDEMaskInspectorController::doPostGraphicChanged(KTDEObject *item)
{
    return m_shapeInspectorController->doPostGraphicChanged(item) &&
           KTDEImageInspectorController::doPostGraphicChanged(item);
}

void KTDEMaskInspectorController::doAddObservers()
{
    if (m_shapeInspectorController)
        m_shapeInspectorController->doAddObservers();
    KTDEImageInspectorController::doAddObservers();
}

void KTDEMaskInspectorController::doRemoveObservers()
{
    if (m_shapeInspectorController)
        m_shapeInspectorController->doRemoveObservers();
    KTDEImageInspectorController::doRemoveObservers();
}
