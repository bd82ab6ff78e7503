// Tabs of the text and address inspectors.
#include "Classes/DesignEditor/Inspector/KTDETabbedInspector.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorTabs.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorFontSettingsController.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorTextAttributeSettingsController.h"
#include "Platform/Foundation/UndoManager.h"
#include "KTCommon/KTTabSegmentedControl.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

// Builds a captioned inspector whose segments and stacked pages are tied together by their label
// text, not by index. Subclasses create tabs through addTab or the two helpers that wrap a
// settings controller in a fresh page. A click on a segment runs selectSegment, which looks up the
// page by the selected label, while selectTab moves both from code. On a refresh,
// deferWhileUndoing is meant to be asked first, and refreshSettings then passes the current
// selection to the controllers.
KTDETabbedInspector::KTDETabbedInspector(KTDESettingViewHost *host, const QString &caption, QWidget *parent)
    : KTDEPlacementHostingInspector(host, parent)
{
    auto *title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("captionLabel"));
    contentLayout()->addWidget(title);
    m_tabSegments = KTDEInspectorTabs::newSegments(this, {}, "tabSegmentedControl");
    contentLayout()->addWidget(m_tabSegments);
    connect(m_tabSegments, &KTTabSegmentedControl::action, this, [this] { selectSegment(); });
    m_tabView = new QStackedWidget(this);
    m_tabView->setObjectName(QStringLiteral("tabView"));
    contentLayout()->addWidget(m_tabView);
}

void KTDETabbedInspector::addTab(const QString &label, QWidget *page)
{
    KTDEInspectorTabs::appendSegment(m_tabSegments, label);
    m_tabView->addWidget(KTDEInspectorTabs::labelPage(page, label));
    // The count is 1 only just after the first page went in. QStackedWidget makes that page
    // current by itself, so only the segment has to be selected to match; later tabs leave the
    // selection alone.
    if (m_tabView->count() == 1)
        m_tabSegments->setSelectedSegment(0);
}

QWidget *KTDETabbedInspector::newPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return page;
}

void KTDETabbedInspector::selectSegment()
{
    KTDEInspectorTabs::selectPageWithLabel(m_tabView, KTDEInspectorTabs::selectedLabel(m_tabSegments));
}

bool KTDETabbedInspector::selectTab(const QString &label)
{
    const int segment = KTDEInspectorTabs::segmentWithLabel(m_tabSegments, label);
    // An unknown label returns before anything changes, so the segment and page shown so far stay
    // in step.
    if (segment < 0)
        return false;
    m_tabSegments->setSelectedSegment(segment);
    return KTDEInspectorTabs::selectPageWithLabel(m_tabView, label);
}

KTDEMultipleTextTypesInspectorFontSettingsController *KTDETabbedInspector::addFontSettingsTab(int sizeControls,
                                                                                          const QString &label)
{
    QWidget *page = newPage();
    auto *fonts = new KTDEMultipleTextTypesInspectorFontSettingsController(sizeControls, page);
    page->layout()->addWidget(fonts);
    // The cast relies on newPage having installed a QVBoxLayout, since addStretch is not part of
    // QLayout. The stretch takes the spare height and keeps the controls at the top.
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    addTab(label, page);
    return fonts;
}

KTDEMultipleTextTypesInspectorTextAttributeSettingsController *KTDETabbedInspector::addTextAttributeTab(const QString &label)
{
    QWidget *page = newPage();
    auto *attributes = new KTDEMultipleTextTypesInspectorTextAttributeSettingsController(page);
    page->layout()->addWidget(attributes);
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    addTab(label, page);
    return attributes;
}

void KTDETabbedInspector::refreshSettings(KTDEMultipleTextTypesInspectorFontSettingsController *fonts,
                                          KTDEMultipleTextTypesInspectorTextAttributeSettingsController *attributes)
{
    const Items list = items();
    if (fonts) {
        // Items and undo manager are handed over before updateControls, so the controls are
        // refreshed for the current selection rather than the previous one.
        fonts->setItems(list);
        fonts->setUndoManager(undoManager());
        fonts->updateControls();
    }
    if (attributes) {
        attributes->setItems(list);
        attributes->setUndoManager(undoManager());
        attributes->updateControls();
    }
}

bool KTDETabbedInspector::deferWhileUndoing()
{
    vp::UndoManager *um = undoManager();
    // Without an undo manager nothing can be in progress, so the caller goes on and refreshes at
    // once.
    if (!um || !(um->isUndoing() || um->isRedoing()))
        return false;
    promiseAfterUpdateView();
    return true;
}
