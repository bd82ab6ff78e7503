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

class KTDESubitem;
class QCheckBox;
class QComboBox;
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

    QComboBox *itemType() const { return m_itemType; }
    QListWidget *itemList() const { return m_itemList; }
    QCheckBox *optionBox(Option option) const;
    KTDEInspectorMultipleValues::RadioGroup *convertNumber() const { return m_convertNumber.get(); }
    KTDEInspectorMultipleValues::RadioGroup *convertHyphen() const { return m_convertHyphen.get(); }
    KTDEInspectorMultipleValues::RadioGroup *fontSizeType() const { return m_fontSizeType.get(); }
    KTDEInspectorMultipleValues::RadioGroup *direction() const { return m_direction.get(); }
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

    QComboBox *m_itemType = nullptr;
    QListWidget *m_itemList = nullptr;
    QCheckBox *m_boxes[OptionCount] = {};
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_convertNumber;
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_convertHyphen;
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_fontSizeType;
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_direction;
    QLineEdit *m_itemName = nullptr;
    bool m_settingControls = false;
};
