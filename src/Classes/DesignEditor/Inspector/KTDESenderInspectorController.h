// The inspector of one sender block: which stored sender it prints, its
// style (layout pattern, organization, readings, postcode placement and
// form, contact lines), fonts and writing direction, the address notation,
// the company and joint-name options, and the placement pane. Each change
// goes to the item as one named step that refreshes the pane when undone.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEAutoItemPane.h"

#include <memory>

class ContactXMLItem;
class KTDEOptionControls;
class KTDESender;
class KTDESenderFontControls;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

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
    // The company-type length threshold typed into its field or stepper.
    void organizationNameThresholdChanged(const QString &text, bool fromStepper);
    // 0 when no selected contact has a sender of its own (or none is
    // selected), 1 when every one has, -1 (mixed) when they differ.
    static int individualSenderState(const QList<ContactXMLItem *> &contacts);
    // The titles of the four contact lines of the stored sender, with the
    // usual titles where it has none.
    static QStringList contactTitles(const KTDESender &sender);

    QComboBox *senderPopUpButton() const { return m_senderPopup; }
    QComboBox *styleFormatHome() const { return m_layout; }
    KTDEOptionControls *styleControls() const { return m_style.get(); }
    KTDEOptionControls *addressControls() const { return m_address.get(); }
    KTDEOptionControls *nameControls() const { return m_name.get(); }
    KTDESenderFontControls *fontControls() const { return m_fonts.get(); }
    QCheckBox *individualSender() const { return m_individualSender; }
    QLabel *contactTitleLabel(int line) const { return line >= 0 && line < 4 ? m_contactTitles[line] : nullptr; }
    QLineEdit *companyNormalitySize() const { return m_thresholdField; }
    QSpinBox *companyNormalitySizeStepper() const { return m_thresholdStepper; }

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }
    void updateControls(KTDEObject *item) override;

private:
    KTDESender *sender() const;
    void updateEnabling(const KTDESender &s);
    void updateCompanyThreshold(const KTDESender &s);
    void updateIndividualSender();

    QComboBox *m_senderPopup = nullptr;
    QPushButton *m_senderEdit = nullptr;
    QComboBox *m_layout = nullptr;
    std::unique_ptr<KTDEOptionControls> m_style;
    std::unique_ptr<KTDEOptionControls> m_address;
    std::unique_ptr<KTDEOptionControls> m_name;
    std::unique_ptr<KTDESenderFontControls> m_fonts;
    QCheckBox *m_individualSender = nullptr;
    QLabel *m_contactTitles[4] = {};
    QLineEdit *m_thresholdField = nullptr;
    QSpinBox *m_thresholdStepper = nullptr;
};
