// The buttons of the text inspector that open a picker: the boilerplate
// texts (a popover whose chosen text goes into the inspector's items), the
// shared font panel of the canvas, and the character palette, whose choice
// goes to the caret of the text being edited in the window.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEBoilerPlateDelegate.h"

#include <QPointer>

class KTDESettingViewHost;
class KTDETextInspectorController;
class QHBoxLayout;
class QPushButton;
class QWidget;

class KTDETextInspectorPickers : public KTDEBoilerPlateDelegate {
public:
    KTDETextInspectorPickers(KTDETextInspectorController &inspector, KTDESettingViewHost *host)
        : m_inspector(inspector), m_host(host)
    {
    }
    ~KTDETextInspectorPickers() override;
    KTDETextInspectorPickers(const KTDETextInspectorPickers &) = delete;
    KTDETextInspectorPickers &operator=(const KTDETextInspectorPickers &) = delete;

    // The row of buttons.
    QHBoxLayout *buildButtons(QWidget *parent);

    void templateButtonClicked();
    // Shows the shared font panel of the canvas.
    void fontPanelButtonClicked();
    // Shows the character palette.
    void emojiButtonClicked();
    // A chosen boilerplate goes into every item (one "Read Template" step).
    void didSubmitString(const QString &text) override;
    void didCancel() override;

    QPushButton *boilerPlateButton() const { return m_boilerPlate; }
    QPushButton *emojiButton() const { return m_emojiButton; }
    QWidget *boilerPlatePopover() const { return m_boilerPlatePopover; }

private:
    KTDETextInspectorController &m_inspector;
    KTDESettingViewHost *m_host;
    QPushButton *m_boilerPlate = nullptr;
    QPushButton *m_fontPanelButton = nullptr;
    QPushButton *m_emojiButton = nullptr;
    QPointer<QWidget> m_boilerPlatePopover;
};
