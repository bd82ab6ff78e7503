// The picture inspector's rows of tabs and its page stack.
#include "Classes/DesignEditor/Inspector/KTDEImageInspectorPages.h"

#include "Classes/DesignEditor/Inspector/KTDEImageInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorTabs.h"
#include "KTCommon/KTTabSegmentedControl.h"
#include "Platform/Foundation/Bundle.h"

#include <QFrame>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace KTDEInspectorTabs;

// Builds three rows of tabs and a stack of four pages, and keeps the rows and the page shown in
// step. A click in a row goes to selectSegment(), which clears the competing row and then brings
// up the page carrying the clicked label. Rows and pages are matched by label text, so both sides
// take these constants. updateImageSelectionTabItem() swaps the rows by the number of selected
// items. buildTabs() and buildPages() have to run before a segment or the mask tab is selected, as
// those methods use the widgets unchecked.
const QString KTDEImageInspectorPages::kSelectTab = QStringLiteral("画像");
const QString KTDEImageInspectorPages::kMaskTab = QStringLiteral("マスク");
const QString KTDEImageInspectorPages::kAdjustTab = QStringLiteral("調整");
const QString KTDEImageInspectorPages::kFilterTab = QStringLiteral("フィルタ");

// Runs while the inspector's members are destroyed, before its QWidget base deletes the child
// widgets, so the stack can still be asked here. The null test covers an inspector whose pages
// were never built.
KTDEImageInspectorPages::~KTDEImageInspectorPages()
{
    // The selection page is owned here while it is out of the tab view.
    if (m_imageSelectionTabItem && m_tabView->indexOf(m_imageSelectionTabItem) < 0)
        delete m_imageSelectionTabItem;
}

void KTDEImageInspectorPages::buildTabs(QVBoxLayout *content)
{
    QWidget *owner = &m_inspector;
    m_tabSegmentedControl = newSegments(owner, {kSelectTab, kMaskTab, kAdjustTab, kFilterTab}, "tabSegmentedControl");
    m_tabSegmentedControl->setSelectedSegment(0);
    // Without the picture tab the positions shift: the mask tab is segment 1 in the first row and
    // segment 0 here. Pages are therefore looked up by label, not by index.
    m_tabSegmentedControlForMultipleSelection =
        newSegments(owner, {kMaskTab, kAdjustTab, kFilterTab}, "tabSegmentedControlForMultipleSelection");
    m_tabSegmentedControlForMultipleSelection->setSelectedSegment(0);
    m_tabSegmentedControlForMultipleSelection->hide();
    content->addWidget(m_tabSegmentedControl);
    content->addWidget(m_tabSegmentedControlForMultipleSelection);
    m_maskHorizontalLine = new QFrame(owner);
    m_maskHorizontalLine->setObjectName(QStringLiteral("maskHorizontalLine"));
    m_maskHorizontalLine->setFrameShape(QFrame::HLine);
    m_maskHorizontalLine->hide();
    content->addWidget(m_maskHorizontalLine);
    // The second row of tabs, for the mask inspector.
    m_lowerSegmentedControl =
        newSegments(owner, {kAdjustTab, kFilterTab, vp::localizedString(QStringLiteral("ShapeLabelInMaskInspector"))},
                    "lowerSegmentedControl");
    // Stays hidden until its user shows it through lowerSegmentedControl(). Its third label has no
    // page among the four that buildPages() adds.
    m_lowerSegmentedControl->hide();
    content->addWidget(m_lowerSegmentedControl);
    for (KTTabSegmentedControl *c :
         {m_tabSegmentedControl, m_tabSegmentedControlForMultipleSelection, m_lowerSegmentedControl})
        QObject::connect(c, &KTTabSegmentedControl::action, owner, [this, c] { selectSegment(c); });
}

void KTDEImageInspectorPages::buildPages(QVBoxLayout *content, QWidget *select, QWidget *mask, QWidget *adjust,
                                         QWidget *filter)
{
    m_tabView = new QStackedWidget(&m_inspector);
    m_tabView->setObjectName(QStringLiteral("tabView"));
    m_imageSelectionTabItem = labelPage(select, kSelectTab, QStringLiteral("select"));
    m_tabView->addWidget(m_imageSelectionTabItem);
    m_tabView->addWidget(labelPage(mask, kMaskTab));
    m_tabView->addWidget(labelPage(adjust, kAdjustTab));
    m_tabView->addWidget(labelPage(filter, kFilterTab));
    // Remembered so that the page can return to its old place after a multiple selection; added
    // first, it has index 0.
    m_imageSelectionTabItemIndex = m_tabView->indexOf(m_imageSelectionTabItem);
    content->addWidget(m_tabView);
}

bool KTDEImageInspectorPages::hasImageSelectionTabItem() const
{
    return m_imageSelectionTabItem && m_tabView->indexOf(m_imageSelectionTabItem) >= 0;
}

void KTDEImageInspectorPages::updateImageSelectionTabItem()
{
    if (!m_imageSelectionTabItem)
        return;
    // Counts the items as selected, so a mask group is one item; an empty selection is treated
    // like a single one.
    if (m_inspector.originalItems().size() < 2) {
        if (!hasImageSelectionTabItem())
            m_tabView->insertWidget(std::min(m_imageSelectionTabItemIndex, int(m_tabView->count())),
                                    m_imageSelectionTabItem);
        m_tabSegmentedControl->show();
        m_tabSegmentedControlForMultipleSelection->hide();
        // A segment chosen in the lower row wins; only when that row has none does the upper row
        // decide the page.
        const QString lower = selectedLabel(m_lowerSegmentedControl);
        selectPageWithLabel(m_tabView, lower.isEmpty() ? selectedLabel(m_tabSegmentedControl) : lower);
    } else {
        // removeWidget() takes the page out without deleting it, so the pointer stays good for the
        // later insertWidget().
        if (hasImageSelectionTabItem())
            m_tabView->removeWidget(m_imageSelectionTabItem);
        m_tabSegmentedControl->hide();
        m_tabSegmentedControlForMultipleSelection->show();
        selectPageWithLabel(m_tabView, selectedLabel(m_tabSegmentedControlForMultipleSelection));
    }
}

void KTDEImageInspectorPages::selectSegment(KTTabSegmentedControl *sender)
{
    // isHidden() tells the row's own state; isVisible() would also be false while a parent is not
    // shown. Segment -1 means no selection, which leaves one chosen tab across the two rows.
    if ((sender == m_tabSegmentedControl || sender == m_tabSegmentedControlForMultipleSelection) &&
        !m_lowerSegmentedControl->isHidden())
        m_lowerSegmentedControl->setSelectedSegment(-1);
    else if (sender == m_lowerSegmentedControl)
        m_tabSegmentedControl->setSelectedSegment(-1);
    selectPageWithLabel(m_tabView, selectedLabel(sender));
}

void KTDEImageInspectorPages::selectMaskTab()
{
    if (m_inspector.originalItems().size() < 2) {
        selectLabel(m_tabSegmentedControl, kMaskTab);
        m_lowerSegmentedControl->setSelectedSegment(-1);
    } else {
        selectLabel(m_tabSegmentedControlForMultipleSelection, kMaskTab);
    }
    // Both rows carry this label, so one call serves both branches, and the page changes without
    // waiting for a click.
    selectPageWithLabel(m_tabView, kMaskTab);
}
