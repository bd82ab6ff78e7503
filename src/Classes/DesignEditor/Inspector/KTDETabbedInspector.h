// The base of the text and address inspectors: a caption, a segmented
// control whose segments name the tabs, the tab pages, and the placement
// pane below them. Choosing a segment shows the page labelled like it.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEPlacementHostingInspector.h"

class KTDEMultipleTextTypesInspectorFontSettingsController;
class KTDEMultipleTextTypesInspectorTextAttributeSettingsController;
class KTTabSegmentedControl;
class QStackedWidget;

class KTDETabbedInspector : public KTDEPlacementHostingInspector {
    Q_OBJECT
public:
    KTDETabbedInspector(KTDESettingViewHost *host, const QString &caption, QWidget *parent = nullptr);

    KTTabSegmentedControl *tabSegmentedControl() const { return m_tabSegments; }
    QStackedWidget *tabView() const { return m_tabView; }
    // Shows the tab whose label the selected segment has.
    void selectSegment();
    // Selects the segment and the page with the label; false when none has it.
    bool selectTab(const QString &label);

protected:
    // Adds a page with its segment; the first added is shown.
    void addTab(const QString &label, QWidget *page);
    // A new empty page with a vertical layout, ready to fill.
    QWidget *newPage();
    // A tab holding the font settings of several text items with the size
    // controls given (KTDEMultipleTextTypesInspectorFontSettingsController).
    KTDEMultipleTextTypesInspectorFontSettingsController *addFontSettingsTab(int sizeControls,
                                                                           const QString &label);
    // A tab holding the direction, alignment and kerning of several items.
    KTDEMultipleTextTypesInspectorTextAttributeSettingsController *addTextAttributeTab(const QString &label);
    // Hands the items and the undo manager to the settings controllers
    // (either may be none) and refreshes their controls.
    void refreshSettings(KTDEMultipleTextTypesInspectorFontSettingsController *fonts,
                         KTDEMultipleTextTypesInspectorTextAttributeSettingsController *attributes);
    // While the undo manager undoes or redoes: one refresh after it, and true.
    bool deferWhileUndoing();

private:
    KTTabSegmentedControl *m_tabSegments;
    QStackedWidget *m_tabView;
};
