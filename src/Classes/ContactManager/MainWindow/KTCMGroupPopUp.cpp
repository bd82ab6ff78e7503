// The pop-up is refilled from the sidebar's rows when the window asks, with
// the book's selected group current, and choosing an entry selects that group
// in the sidebar, so both agree.

#include "KTCMGroupPopUp.h"

#include "KTCMGroupSidebar.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "GroupInfItem.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QIcon>

KTCMGroupPopUp::KTCMGroupPopUp(KTCMAddressBook *book, KTCMGroupSidebar *sidebar, QWidget *parent)
    : QWidget(parent), m_book(book), m_sidebar(sidebar), m_label(new QLabel(QStringLiteral("グループ:"), this)),
      m_button(new QComboBox(this))
{
    setObjectName(QStringLiteral("groupPopUp"));
    m_label->setObjectName(QStringLiteral("groupPopUpLabel"));
    m_button->setObjectName(QStringLiteral("groupPopUpButton"));
    m_button->setIconSize(QSize(14, 14));
    m_button->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_button->setMaximumWidth(240);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_button);
    connect(m_button, &QComboBox::activated, this, &KTCMGroupPopUp::selectGroupPopUpMenu);
}

void KTCMGroupPopUp::updateGroupPopUpMenu()
{
    if (!m_sidebar || !m_book)
        return;
    m_updating = true;
    m_button->clear();
    const GroupInfItem *selected = m_book->selectedGroup();
    int current = -1;
    for (int row = 0; row < m_sidebar->model()->rowCount(); ++row) {
        const GroupInfItem *group = m_sidebar->groupAtRow(row);
        if (!group)
            continue;
        m_button->addItem(m_sidebar->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>(), group->groupNameFilledYear(),
                          qint64(group->groupIDValue()));
        if (group == selected)
            current = m_button->count() - 1;
    }
    m_button->setCurrentIndex(current);
    m_updating = false;
}

void KTCMGroupPopUp::selectGroupPopUpMenu(int index)
{
    if (m_updating || !m_sidebar || index < 0)
        return;
    m_sidebar->selectGroupID(m_button->itemData(index).toLongLong());
}
