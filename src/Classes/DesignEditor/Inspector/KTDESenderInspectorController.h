// The inspector of one sender block: which stored sender it prints, its
// style (layout pattern, organization, readings, postcode placement and
// form, contact lines), fonts and writing direction, the address notation,
// the company and joint-name options, and the placement pane. Each change
// goes to the item as one named step that refreshes the pane when undone.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEAutoItemPane.h"

#include <memory>

class KTDEOptionControls;
class KTDESender;
class QComboBox;
class QPushButton;

class KTDESenderInspectorController : public KTDEAutoItemPane {
    Q_OBJECT
public:
    // The style and other options kept under the block's setting keys.
    enum StyleOption {
        SenderLayout,
        PrintOrganization,
        PrintPronunciation,
        PostCodePlaced,
        PostCodePlacedAboveAddress,
        PostCodeType,
        PostCodeMark,
        SideArrange1,
        SideArrange2,
        SideArrange3,
        SideArrange4,
        ContactLine12Join,
        ContactLine34Join,
        Vertical,
        ContactConvertType,
        PrintFamilyRelation,
        FamilyRelationPrintNextLine,
        StyleOptionCount
    };

    explicit KTDESenderInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);
    ~KTDESenderInspectorController() override;
    static bool acceptsItem(KTDEObject *item);

    // The setting key of a style option.
    static QString settingKey(StyleOption option);
    void setStyleOption(StyleOption option, qint64 value);
    // Chooses the stored sender with this tag, as the pop-up does.
    void senderSelected(qint64 tag);

    QComboBox *senderPopUpButton() const { return m_senderPopup; }
    QComboBox *styleFormatHome() const { return m_layout; }
    KTDEOptionControls *styleControls() const { return m_style.get(); }
    KTDEOptionControls *addressControls() const { return m_address.get(); }
    KTDEOptionControls *nameControls() const { return m_name.get(); }

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }
    void updateControls(KTDEObject *item) override;

private:
    KTDESender *sender() const;
    void updateEnabling(const KTDESender &s);

    QComboBox *m_senderPopup = nullptr;
    QPushButton *m_senderEdit = nullptr;
    QComboBox *m_layout = nullptr;
    std::unique_ptr<KTDEOptionControls> m_style;
    std::unique_ptr<KTDEOptionControls> m_address;
    std::unique_ptr<KTDEOptionControls> m_name;
};
