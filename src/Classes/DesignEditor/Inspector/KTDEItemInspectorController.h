// The inspector of one single-field item: the field chosen from the list
// of seven categories, the font with its size mode, direction, and the
// options that apply to the chosen field (automatic honorific, hidden last
// line, company only, company-type conversion, number and hyphen notation,
// the field name printed in front), each enabled only where it applies.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEAutoItemPane.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"

#include <QVariantList>

#include <memory>
#include <optional>

class KTDESubitem;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;

class KTDEItemInspectorController : public KTDEAutoItemPane {
    Q_OBJECT
public:
    enum Option { AutoHonorific, LastLineHidden, OnlyOfficeName, ConvertOfficeName, ConvertNumber, ConvertHyphen,
                  AddItemName, ItemName, OptionCount };
    // The most user-visible characters of a field name.
    static constexpr int kItemNameLength = 6;

    explicit KTDEItemInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);
    ~KTDEItemInspectorController() override;
    static bool acceptsItem(KTDEObject *item);
    // The field list: seven categories of {"id", "name", "title"} entries.
    static const QVariantList &subitems();
    // The category of a field identifier (its thousands), -1 outside 1000-7999.
    static int categoryOfField(qint64 identifier);
    // Whether an option's control is enabled for the field in the category.
    static bool isOptionEnabled(Option option, qint64 identifier, int category, bool addItemNameOn);

    void itemTypeSelected(int category);
    void itemSelected(int row);
    void itemNameChanged(const QString &text);
    // The kerning or line spacing typed into its field or set by its
    // stepper; text that is no number inside the limits shows the item's
    // value again.
    void kernChanged(const QString &text);
    void lineMarginChanged(const QString &text);
    // The paragraph alignment of the clicked button (0 left, 1 right,
    // 2 centre, 3 justified).
    void alignmentClicked(qint64 alignment);

    QComboBox *itemType() const { return m_itemType; }
    QListWidget *itemList() const { return m_itemList; }
    QCheckBox *optionBox(Option option) const;
    KTDEInspectorMultipleValues::RadioGroup *convertNumber() const { return m_convertNumber.get(); }
    KTDEInspectorMultipleValues::RadioGroup *convertHyphen() const { return m_convertHyphen.get(); }
    KTDEInspectorMultipleValues::RadioGroup *fontSizeType() const { return m_fontSizeType.get(); }
    KTDEInspectorMultipleValues::RadioGroup *direction() const { return m_direction.get(); }
    KTDEInspectorMultipleValues::RadioGroup *alignment() const { return m_alignment.get(); }
    QLineEdit *kernField() const { return m_kern; }
    QDoubleSpinBox *kernStepper() const { return m_kernStepper; }
    QLineEdit *lineMarginField() const { return m_lineMargin; }
    QDoubleSpinBox *lineMarginStepper() const { return m_lineMarginStepper; }
    QLineEdit *itemName() const { return m_itemName; }

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }
    void updateControls(KTDEObject *item) override;

private:
    KTDESubitem *subitem() const;
    void fillItemList(int category);
    void chooseField(const QVariantMap &field);
    void updateOptions(const KTDESubitem &item);
    void writeItem(const QString &undoKey, const std::function<void(KTDESubitem &)> &write);
    void showNumber(QLineEdit *field, QDoubleSpinBox *stepper, double value);
    // The number of the text for a field of the limit, after showing it;
    // nothing (and the item's values shown again) for a refused text.
    std::optional<double> takeNumber(const QString &text, double limit, QLineEdit *field, QDoubleSpinBox *stepper);

    QComboBox *m_itemType = nullptr;
    QListWidget *m_itemList = nullptr;
    QCheckBox *m_boxes[OptionCount] = {};
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_convertNumber;
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_convertHyphen;
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_fontSizeType;
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_direction;
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_alignment;
    QLineEdit *m_kern = nullptr;
    QDoubleSpinBox *m_kernStepper = nullptr;
    QLineEdit *m_lineMargin = nullptr;
    QDoubleSpinBox *m_lineMarginStepper = nullptr;
    QLineEdit *m_itemName = nullptr;
    bool m_settingControls = false;
    // The stepper whose click is being applied (nullptr for a typed value).
    const void *m_stepperRunKey = nullptr;
};
