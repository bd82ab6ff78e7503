// The inspector of sender blocks and sender postal codes selected
// together: one sender pop-up for all of them, their fonts and writing
// direction, and the placement pane.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDETabbedInspector.h"

class KTDEMultipleTextTypesInspectorFontSettingsController;
class KTDEMultipleTextTypesInspectorTextAttributeSettingsController;
class QComboBox;
class QPushButton;

class KTDEMultipleTypesSenderInspectorController : public KTDETabbedInspector {
    Q_OBJECT
public:
    explicit KTDEMultipleTypesSenderInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);
    ~KTDEMultipleTypesSenderInspectorController() override;
    static bool acceptsList(const Items &items);

    void updateView() override;
    // The sender to show: the selected contacts', else the items' common
    // sender, else -1 (no entry).
    qint64 senderFromSelectedItems() const;
    bool isAllSameSenderID() const;
    void senderPopUpButtonAction(qint64 tag);

    QComboBox *senderPopUpButton() const { return m_senderPopup; }
    KTDEMultipleTextTypesInspectorFontSettingsController *fontSettingsController() const { return m_fontSettings; }

protected:
    bool isValidObject(KTDEObject *) const override { return false; }
    bool isValidList(const Items &items) const override { return acceptsList(items); }

private:
    QComboBox *m_senderPopup = nullptr;
    QPushButton *m_senderEdit = nullptr;
    KTDEMultipleTextTypesInspectorFontSettingsController *m_fontSettings = nullptr;
    KTDEMultipleTextTypesInspectorTextAttributeSettingsController *m_textAttributes = nullptr;
};
