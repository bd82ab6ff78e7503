// The pop-up's entries are the sidebar's group rows through a filter that
// leaves out the header rows and names each group as the chooser shows it;
// the window asks it to follow the book's selected group, and choosing an
// entry selects that group in the sidebar, so both agree.

#include "KTCMGroupPopUp.h"

#include "KTCMGroupListTableCellView.h"
#include "KTCMGroupSidebar.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "GroupInfItem.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSortFilterProxyModel>

namespace {

using Cell = KTCMGroupListTableCellView;

// The sidebar's rows without its headers, each named by its group's name
// with the year filled in.
class GroupEntries : public QSortFilterProxyModel {
public:
    GroupEntries(KTCMGroupSidebar *sidebar, QObject *parent) : QSortFilterProxyModel(parent), m_sidebar(sidebar)
    {
        setSourceModel(sidebar->model());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && m_sidebar) {
            const GroupInfItem *g = m_sidebar->groupAtRow(mapToSource(index).row());
            return g ? g->groupNameFilledYear() : QVariant();
        }
        return QSortFilterProxyModel::data(index, role);
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override
    {
        return sourceModel()->index(sourceRow, 0, sourceParent).data(Cell::KindRole).toInt() != Cell::HeaderKind;
    }

private:
    QPointer<KTCMGroupSidebar> m_sidebar;
};

} // namespace

KTCMGroupPopUp::KTCMGroupPopUp(KTCMAddressBook *book, KTCMGroupSidebar *sidebar, QWidget *parent)
    : QWidget(parent), m_book(book), m_sidebar(sidebar), m_label(new QLabel(QStringLiteral("グループ:"), this)),
      m_button(new QComboBox(this))
{
    setObjectName(QStringLiteral("groupPopUp"));
    m_label->setObjectName(QStringLiteral("groupPopUpLabel"));
    m_button->setObjectName(QStringLiteral("groupPopUpButton"));
    m_button->setIconSize(QSize(14, 14));
    // Sized by a length, not by every entry: a book may have thousands.
    m_button->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_button->setMinimumContentsLength(12);
    m_button->setMaximumWidth(240);
    if (sidebar) {
        m_entries = new GroupEntries(sidebar, this);
        m_button->setModel(m_entries);
        m_button->setModelColumn(0);
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_button);
    connect(m_button, &QComboBox::activated, this, &KTCMGroupPopUp::selectGroupPopUpMenu);
}

void KTCMGroupPopUp::updateGroupPopUpMenu()
{
    if (!m_sidebar || !m_book || !m_entries)
        return;
    m_updating = true;
    const int row = m_sidebar->rowOfGroup(m_book->selectedGroup());
    const QModelIndex entry = row < 0 ? QModelIndex() : m_entries->mapFromSource(m_sidebar->model()->index(row, 0));
    m_button->setCurrentIndex(entry.isValid() ? entry.row() : -1);
    m_updating = false;
}

void KTCMGroupPopUp::selectGroupPopUpMenu(int index)
{
    if (m_updating || !m_sidebar || !m_entries || index < 0)
        return;
    const QModelIndex source = m_entries->mapToSource(m_entries->index(index, 0));
    if (const GroupInfItem *g = m_sidebar->groupAtRow(source.row()))
        m_sidebar->selectGroupID(g->groupIDValue());
}
