// The base of the panes of one automatic item (recipient address, postal
// code, customer barcode): they edit the first item directly, each change
// one "Set Property" step that refreshes the pane when undone or redone,
// with the font settings of the item on a tab of their own where the item
// has a font.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDETabbedInspector.h"

#include <functional>

class KTDEMultipleTextTypesInspectorFontSettingsController;

class KTDEAutoItemPane : public KTDETabbedInspector {
    Q_OBJECT
public:
    KTDEAutoItemPane(KTDESettingViewHost *host, const QString &caption, QWidget *parent = nullptr);

    void updateView() override;
    KTDEMultipleTextTypesInspectorFontSettingsController *fontSettings() const { return m_fontSettings; }

protected:
    // The font settings of the item, on a tab after the pane's own.
    // sizeControls: KTDEMultipleTextTypesInspectorFontSettingsController's
    // size controls (the item's own size percentage on a slider unless given).
    void addFontTab(int sizeControls = 4);
    KTDEObject *firstItem() const;
    // Sets the pane's own controls from the first item.
    virtual void updateControls(KTDEObject *item) = 0;
    // Writes the first item as one step; undoKey empty leaves the step
    // unnamed and registers no refresh.
    void writeFirstItem(const QString &undoKey, const std::function<void(KTDEObject *)> &write);

private:
    KTDEMultipleTextTypesInspectorFontSettingsController *m_fontSettings = nullptr;
};
