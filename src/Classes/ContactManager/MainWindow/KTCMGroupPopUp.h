// The group chooser of the bottom bar, shown in place of the group sidebar
// while the sidebar is collapsed: the sidebar's groups in its order, with
// their icons, the selected group chosen; choosing one selects it in the
// sidebar. Its entries are a view over the sidebar's rows (the header rows
// left out), so a book of many groups fills no menu item by item: the
// pop-up's list shows the rows it scrolls to when it opens.
#pragma once

#include <QPointer>
#include <QWidget>

class KTCMAddressBook;
class KTCMGroupSidebar;
class QComboBox;
class QLabel;
class QSortFilterProxyModel;

class KTCMGroupPopUp : public QWidget {
    Q_OBJECT
public:
    KTCMGroupPopUp(KTCMAddressBook *book, KTCMGroupSidebar *sidebar, QWidget *parent = nullptr);

    // Shows the book's selected group as the chosen entry.
    void updateGroupPopUpMenu();
    QComboBox *popUpButton() const { return m_button; }

private:
    void selectGroupPopUpMenu(int index);
    KTCMAddressBook *m_book;
    QPointer<KTCMGroupSidebar> m_sidebar;
    QLabel *m_label;
    QComboBox *m_button;
    QSortFilterProxyModel *m_entries = nullptr;
    bool m_updating = false;
};
