// The print address-selection dialog: a pop-up of the bound address book's
// groups, the print target (every address of the group, only those marked to
// print, or rows ticked by hand), the list of addressees with name and
// address, the number to print, Next and Cancel. It shows only what its data
// source answers and hands the chosen addressees, in order, to its delegate;
// it never closes itself.
#pragma once
#include "KTPrintSelectDialog/KTPSDDataSource.h"

#include <QWidget>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

class KTPSDViewController : public QWidget {
    Q_OBJECT
public:
    // Print-target cell identifiers.
    static constexpr const char *PrintAddress = "PrintAddress";
    static constexpr const char *SelectList = "SelectList";
    static constexpr const char *AllAddress = "AllAddress";
    // Address table columns.
    static constexpr const char *CheckBoxCell = "CheckBoxCell";
    static constexpr const char *CompNameCell = "CompNameCell";
    static constexpr const char *AddressCell = "AddressCell";

    explicit KTPSDViewController(QWidget *parent = nullptr);
    ~KTPSDViewController() override;

    // Takes the data source (owned) and fills the dialog; none is ignored.
    void setupDataSource(std::unique_ptr<KTPSDDataSource> dataSource);
    KTPSDDataSource *datasource() const { return m_datasource.get(); }
    void setDelegate(KTPSDViewControllerDelegate *delegate) { m_delegate = delegate; }
    KTPSDViewControllerDelegate *delegate() const { return m_delegate; }

    // The addressees handed over by the last Next.
    const QList<ContactXMLItem *> &printAddressItemList() const { return m_printAddressItemList; }

    // State, for the host and tests.
    QString selectedPrintTarget() const;
    void selectPrintTarget(const QString &identifier); // as if the user chose it
    const QList<ContactXMLItem *> &addressItemList() const { return m_addressItemList; }
    const QList<ContactXMLItem *> &checkedItems() const { return m_addressCheckBoxStateSet; }
    const QList<GroupInfItem *> &groupItemList() const { return m_groupItemList; }

    // Actions.
    void selectedPopupItemAction(int index);
    void selectedPrintTargetMatrixAction();
    void switchAllCheckBoxButtonAction();
    void nextButtonAction();
    void cancelButtonAction();

    // Table contents (both the address list and the notice).
    int numberOfRows() const;
    QVariant objectValue(const QString &column, int row) const;
    void setObjectValue(const QVariant &value, const QString &column, int row);

    // Widgets, for the host's layout and tests.
    QComboBox *groupListPopUpButton() const { return m_groupPopUp; }
    QLineEdit *printCountTextField() const { return m_countField; }
    QCheckBox *allCheckBoxButton() const { return m_allCheckBox; }
    QPushButton *nextButton() const { return m_nextButton; }
    QTableView *addressListTableView() const { return m_addressTable; }
    bool isShowingNotice() const;

private:
    class TableModel;
    void fillGroupPopUp();
    void updatePSDViewControllerContents(const QVariant &groupID);
    void updateNextButton();
    void showCount(qsizetype count);
    bool isSelectListMode() const { return selectedPrintTarget() == QLatin1String(SelectList); }

    std::unique_ptr<KTPSDDataSource> m_datasource;
    KTPSDViewControllerDelegate *m_delegate = nullptr;
    QList<ContactXMLItem *> m_printAddressItemList;
    QList<GroupInfItem *> m_groupItemList;
    QList<ContactXMLItem *> m_addressItemList;
    bool m_hasAddressList = false;
    QList<ContactXMLItem *> m_addressCheckBoxStateSet; // ordered, no duplicates
    QVariant m_currentSelectedGroupID;                 // at most one group

    QComboBox *m_groupPopUp = nullptr;
    QButtonGroup *m_printTargetMatrix = nullptr;
    QStackedWidget *m_tables = nullptr;
    QTableView *m_addressTable = nullptr;
    QLabel *m_notice = nullptr;
    TableModel *m_model = nullptr;
    QCheckBox *m_allCheckBox = nullptr;
    QLineEdit *m_countField = nullptr;
    QPushButton *m_nextButton = nullptr;
};
