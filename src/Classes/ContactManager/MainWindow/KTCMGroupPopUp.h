// The group chooser of the bottom bar, shown in place of the group sidebar
// while the sidebar is collapsed: the sidebar's groups in its order, with
// their icons, the selected group chosen; choosing one selects it in the
// sidebar.
#pragma once

#include <QPointer>
#include <QWidget>

class KTCMAddressBook;
class KTCMGroupSidebar;
class QComboBox;
class QLabel;

class KTCMGroupPopUp : public QWidget {
    Q_OBJECT
public:
    KTCMGroupPopUp(KTCMAddressBook *book, KTCMGroupSidebar *sidebar, QWidget *parent = nullptr);

    // Rebuilds the menu from the sidebar's rows.
    void updateGroupPopUpMenu();
    QComboBox *popUpButton() const { return m_button; }

private:
    void selectGroupPopUpMenu(int index);
    KTCMAddressBook *m_book;
    QPointer<KTCMGroupSidebar> m_sidebar;
    QLabel *m_label;
    QComboBox *m_button;
    bool m_updating = false;
};
