// The print address-selection dialog and the table model of its list.
#include "KTPrintSelectDialog/KTPSDViewController.h"

#include "ContactXMLItem.h"
#include "ContactPrintLocation.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/Bundle.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString kTable = QStringLiteral("KTPrintSelectDialog");
QString text(const char *key) { return vp::localizedString(QString::fromLatin1(key), kTable); }
// Indexed by the model's column number, so the order must agree with the header keys in
// headerData() and with column 0 being the check box.
const char *const kColumns[] = {KTPSDViewController::CheckBoxCell, KTPSDViewController::CompNameCell,
                                KTPSDViewController::AddressCell};
}

// The address list as a Qt table; every answer comes from the controller.
class KTPSDViewController::TableModel : public QAbstractTableModel {
public:
    explicit TableModel(KTPSDViewController *owner) : QAbstractTableModel(owner), m_owner(owner) {}
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A table has no rows beneath its cells, hence 0 for a valid parent. For an empty list the
        // controller still reports one row, which is why data() and flags() test the list itself.
        return parent.isValid() ? 0 : m_owner->numberOfRows();
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QString column = QString::fromLatin1(kColumns[index.column()]);
        if (index.column() == 0) {
            // The check column answers the check state and nothing else, so no text appears beside
            // the box, and the placeholder row of an empty list gets no box.
            if (role != Qt::CheckStateRole || m_owner->m_addressItemList.isEmpty())
                return {};
            return m_owner->objectValue(column, index.row()).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        }
        if (role != Qt::DisplayRole)
            return {};
        return m_owner->objectValue(column, index.row());
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole)
            return false;
        // Qt::Checked has the value 2 while the controller works with 1 and 0, so the state is
        // translated here and back again in data().
        const int on = value.toInt() == Qt::Checked ? 1 : 0;
        m_owner->setObjectValue(on, QString::fromLatin1(kColumns[index.column()]), index.row());
        // One cell is enough to repaint: the count, the box for all rows and the Next button were
        // already brought up to date by setObjectValue().
        emit dataChanged(index, index);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == 0 && !m_owner->m_addressItemList.isEmpty())
            f |= Qt::ItemIsUserCheckable;
        return f;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char *keys[] = {"PSD Column Print", "PSD Column Name", "PSD Column Address"};
        return text(keys[section]);
    }
    void reload()
    {
        // The controller's lists are replaced before this is called, so the reset holds no work of
        // its own; it makes the view ask again for the row count and all cells.
        beginResetModel();
        endResetModel();
    }

private:
    KTPSDViewController *m_owner;
};

KTPSDViewController::KTPSDViewController(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KTPSDViewController"));
    auto *layout = new QVBoxLayout(this);
    m_groupPopUp = new QComboBox(this);
    layout->addWidget(m_groupPopUp);
    // activated is sent for a choice by the user and not for setCurrentIndex(), so filling the
    // pop-up doesn't trigger a fetch.
    connect(m_groupPopUp, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { selectedPopupItemAction(index); });

    auto *targets = new QHBoxLayout;
    m_printTargetMatrix = new QButtonGroup(this);
    // The first entry becomes the default target, because the first button of the group is checked
    // below.
    const QPair<const char *, const char *> cells[] = {
        {AllAddress, "PSD Target All"}, {PrintAddress, "PSD Target Marked"}, {SelectList, "PSD Target Select"}};
    for (const auto &cell : cells) {
        auto *button = new QRadioButton(text(cell.second), this);
        // The object name carries the target's identifier; selectedPrintTarget() reads it back and
        // selectPrintTarget() searches by it, so it must not be changed for other purposes.
        button->setObjectName(QString::fromLatin1(cell.first));
        m_printTargetMatrix->addButton(button);
        targets->addWidget(button);
    }
    m_printTargetMatrix->buttons().first()->setChecked(true);
    connect(m_printTargetMatrix, &QButtonGroup::buttonClicked, this, [this] { selectedPrintTargetMatrixAction(); });
    layout->addLayout(targets);

    m_allCheckBox = new QCheckBox(text("PSD Check All"), this);
    // clicked comes from the user alone, so the setCheckState() calls elsewhere in this class
    // don't run the action again.
    connect(m_allCheckBox, &QCheckBox::clicked, this, [this] { switchAllCheckBoxButtonAction(); });
    layout->addWidget(m_allCheckBox);

    m_tables = new QStackedWidget(this);
    m_model = new TableModel(this);
    m_addressTable = new QTableView(m_tables);
    m_addressTable->setModel(m_model);
    m_addressTable->verticalHeader()->hide();
    m_addressTable->horizontalHeader()->setStretchLastSection(true);
    m_addressTable->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab leaves the table for the next control; the arrows walk its cells.
    m_addressTable->setTabKeyNavigation(false);
    m_notice = new QLabel(text("PSD No Address"), m_tables);
    m_notice->setAlignment(Qt::AlignCenter);
    m_tables->addWidget(m_addressTable);
    m_tables->addWidget(m_notice);
    m_tables->setCurrentWidget(m_notice);
    layout->addWidget(m_tables, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(text("PSD Count"), this));
    m_countField = new QLineEdit(QStringLiteral("0"), this);
    m_countField->setReadOnly(true);
    bottom->addWidget(m_countField);
    bottom->addStretch(1);
    auto *cancel = new QPushButton(text("Cancel"), this);
    m_nextButton = new QPushButton(text("PSD Next"), this);
    m_nextButton->setDefault(true);
    m_nextButton->setEnabled(false);
    connect(cancel, &QPushButton::clicked, this, [this] { cancelButtonAction(); });
    connect(m_nextButton, &QPushButton::clicked, this, [this] { nextButtonAction(); });
    bottom->addWidget(cancel);
    bottom->addWidget(m_nextButton);
    layout->addLayout(bottom);
    m_allCheckBox->hide();
    // The check column belongs to the SelectList target, which isn't the default;
    // updatePSDViewControllerContents() shows or hides it from then on.
    m_addressTable->setColumnHidden(0, true);
}

KTPSDViewController::~KTPSDViewController() = default;

QString KTPSDViewController::selectedPrintTarget() const
{
    QAbstractButton *b = m_printTargetMatrix->checkedButton();
    return b ? b->objectName() : QString();
}

void KTPSDViewController::selectPrintTarget(const QString &identifier)
{
    for (QAbstractButton *b : m_printTargetMatrix->buttons())
        if (b->objectName() == identifier) {
            b->setChecked(true);
            // setChecked() doesn't emit buttonClicked, so the action has to be called by hand. An
            // identifier that matches no button changes nothing.
            selectedPrintTargetMatrixAction();
            return;
        }
}

bool KTPSDViewController::isShowingNotice() const { return m_tables->currentWidget() == m_notice; }

void KTPSDViewController::setupDataSource(std::unique_ptr<KTPSDDataSource> dataSource)
{
    if (!dataSource)
        return;
    m_datasource = std::move(dataSource);
    m_addressCheckBoxStateSet.clear();
    // If the first fetch yields no list, the ID stays invalid, and a later choice in the pop-up
    // isn't mistaken for the group already shown.
    m_currentSelectedGroupID = QVariant();
    fillGroupPopUp();
    // This runs after the pop-up is filled and does the first fetch; the pop-up's own selection
    // only marks the matching entry.
    updatePSDViewControllerContents(m_datasource->selectedGroupId());
    m_groupPopUp->setEnabled(!m_datasource->isSelectedSearchGroup());
}

void KTPSDViewController::fillGroupPopUp()
{
    m_groupItemList = m_datasource->groupList();
    const QVariant current = m_datasource->selectedGroupId();
    if (m_groupItemList.isEmpty())
        return;
    const QString fileName = m_datasource->addressFileName();
    m_groupPopUp->clear();
    for (int i = 0; i < m_groupItemList.size(); ++i) {
        GroupInfItem *g = m_groupItemList.at(i);
        // The entry's data is its position in m_groupItemList, written as a string;
        // selectedPopupItemAction() turns it back into a number to find the group.
        m_groupPopUp->addItem(QStringLiteral("%1 - %2").arg(fileName, g->groupName()), QString::number(i));
        // An invalid QVariant converts to 0, so without the two validity tests a missing ID would
        // match a group whose ID is 0.
        if (current.isValid() && g->groupID().isValid() && g->groupID().toLongLong() == current.toLongLong())
            m_groupPopUp->setCurrentIndex(i);
    }
}

// Fetches a group for the current target and rebuilds everything that depends on it: list, ticks,
// count, visible page and Next button. Changes of source, group or target all come through here,
// and ticks never survive it.
void KTPSDViewController::updatePSDViewControllerContents(const QVariant &groupID)
{
    if (!m_datasource)
        return;
    const bool selectList = isSelectListMode();
    // True for AllAddress and also for SelectList, where the user ticks from the full group;
    // PrintAddress alone asks for the reduced list.
    const bool all = selectedPrintTarget() != QLatin1String(PrintAddress);
    const auto list = m_datasource->fetchAddressListByGroup(groupID, all);
    m_hasAddressList = list.has_value();
    m_addressItemList = list.value_or(QList<ContactXMLItem *>());
    const bool hadChecks = !m_addressCheckBoxStateSet.isEmpty();
    m_addressCheckBoxStateSet.clear();
    if (hadChecks) {
        // Ticking a row made the box three-state, so that is undone together with the ticks.
        m_allCheckBox->setTristate(false);
        m_allCheckBox->setCheckState(Qt::Unchecked);
    }
    qsizetype count = 0;
    // Without a list, the shown group's ID and the column's visibility stay as they were, while
    // the list becomes empty and the notice appears.
    if (list) {
        m_addressTable->setColumnHidden(0, !selectList);
        // The ticks have just been dropped, so hand selection starts at 0: a group of 12 shows 12
        // under AllAddress and 0 under SelectList.
        count = selectList ? 0 : m_addressItemList.size();
        m_currentSelectedGroupID = groupID;
    }
    showCount(count);
    m_tables->setCurrentWidget(m_addressItemList.isEmpty() ? static_cast<QWidget *>(m_notice) : m_addressTable);
    // Must follow the replacement of both lists, since the model reads them directly.
    m_model->reload();
    m_allCheckBox->setVisible(selectList);
    updateNextButton();
}

void KTPSDViewController::updateNextButton()
{
    // Next needs something to hand over: a tick in hand selection, otherwise a list that isn't
    // empty. Call this after any change to either list.
    m_nextButton->setEnabled(isSelectListMode() ? !m_addressCheckBoxStateSet.isEmpty()
                                                : !m_addressItemList.isEmpty());
}

void KTPSDViewController::showCount(qsizetype count) { m_countField->setText(QString::number(count)); }

void KTPSDViewController::selectedPopupItemAction(int index)
{
    if (!m_datasource || index < 0 || m_groupItemList.isEmpty())
        return;
    bool ok = false;
    const int i = m_groupPopUp->itemData(index).toString().toInt(&ok);
    if (!ok || i < 0 || i >= m_groupItemList.size())
        return;
    const QVariant id = m_groupItemList.at(i)->groupID();
    // Choosing the shown group again returns here, which keeps the ticks made so far instead of
    // fetching anew.
    if (m_currentSelectedGroupID.isValid() && m_currentSelectedGroupID.toLongLong() == id.toLongLong())
        return;
    updatePSDViewControllerContents(id);
}

void KTPSDViewController::selectedPrintTargetMatrixAction()
{
    if (m_datasource)
        updatePSDViewControllerContents(m_datasource->selectedGroupId());
}

void KTPSDViewController::switchAllCheckBoxButtonAction()
{
    // The state is read before the box goes back to two states. A click on a partly checked box
    // arrives here as checked and ticks all rows; a partial state arriving here counts as
    // unchecked and clears the ticks.
    const Qt::CheckState state = m_allCheckBox->checkState();
    m_allCheckBox->setTristate(false);
    m_allCheckBox->setCheckState(state == Qt::Checked ? Qt::Checked : Qt::Unchecked);
    if (state == Qt::Checked && !m_addressItemList.isEmpty()) {
        for (ContactXMLItem *c : std::as_const(m_addressItemList))
            if (!m_addressCheckBoxStateSet.contains(c))
                m_addressCheckBoxStateSet.append(c);
    } else {
        m_addressCheckBoxStateSet.clear();
    }
    m_model->reload();
    showCount(m_addressCheckBoxStateSet.size());
    updateNextButton();
}

void KTPSDViewController::nextButtonAction()
{
    if (!m_delegate)
        return;
    // The list is copied before the delegate is called, so printAddressItemList() is current
    // during the call and later ticks don't alter it. The contacts themselves are still shared
    // pointers to the same objects.
    m_printAddressItemList = isSelectListMode() ? m_addressCheckBoxStateSet : m_addressItemList;
    m_delegate->nextFromPrintSelectDialog();
}

void KTPSDViewController::cancelButtonAction()
{
    if (m_delegate)
        m_delegate->cancelFromPrintSelectDialog();
}

int KTPSDViewController::numberOfRows() const
{
    // An empty list counts as one row, for which objectValue() returns an empty string.
    return m_addressItemList.isEmpty() ? 1 : int(m_addressItemList.size());
}

QVariant KTPSDViewController::objectValue(const QString &column, int row) const
{
    // Covers the placeholder row of an empty list as well as rows outside the list.
    if (m_addressItemList.isEmpty() || row < 0 || row >= m_addressItemList.size())
        return QString();
    ContactXMLItem *item = m_addressItemList.at(row);
    if (column == QLatin1String(CheckBoxCell))
        return m_addressCheckBoxStateSet.contains(item) ? 1 : 0;
    if (column == QLatin1String(CompNameCell))
        return item->names().compName();
    if (column == QLatin1String(AddressCell)) {
        // The contact's own location type picks which of its three addresses is shown; any other
        // type leaves the cell empty.
        switch (item->printLocation().locationType()) {
        case 0: return item->printLocation().homeAddress();
        case 1: return item->printLocation().officeAddress();
        case 2: return item->printLocation().etcAddress();
        default: return QString();
        }
    }
    return QString();
}

// The column is not looked at: a value of 1 ticks the row's contact and any other value unticks
// it.
void KTPSDViewController::setObjectValue(const QVariant &value, const QString &, int row)
{
    if (!m_addressItemList.isEmpty() && row >= 0 && row < m_addressItemList.size()) {
        ContactXMLItem *item = m_addressItemList.at(row);
        if (value.toInt() == 1 && value.canConvert<int>()) {
            if (!m_addressCheckBoxStateSet.contains(item)) {
                // Keep list order: insert before the first checked row below this one.
                qsizetype p = 0;
                // Counts the ticked contacts that stand above this row; that number is the insert
                // position. With rows 1 and 4 ticked, ticking row 3 gives p = 1 and the order 1,
                // 3, 4.
                for (ContactXMLItem *c : std::as_const(m_addressCheckBoxStateSet))
                    if (m_addressItemList.indexOf(c) < row)
                        ++p;
                m_addressCheckBoxStateSet.insert(p, item);
            }
        } else {
            m_addressCheckBoxStateSet.removeAll(item);
        }
        showCount(m_addressCheckBoxStateSet.size());
        m_allCheckBox->setTristate(true);
        // The box mirrors the ticks: of three rows, none ticked gives unchecked, one or two give
        // partial and three give checked.
        if (m_addressCheckBoxStateSet.isEmpty())
            m_allCheckBox->setCheckState(Qt::Unchecked);
        else if (m_addressCheckBoxStateSet.size() < m_addressItemList.size())
            m_allCheckBox->setCheckState(Qt::PartiallyChecked);
        else
            m_allCheckBox->setCheckState(Qt::Checked);
    }
    updateNextButton();
}
