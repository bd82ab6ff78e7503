// The display-item sheet of an address-book window: the items a view of
// the contact list can show, by category, beside the items it shows, which
// the user adds, removes, orders and renames. OK saves them (one undo
// step), Cancel leaves the book as it was.
#pragma once

#include "KTCMDispItemSetting.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;

class KTCMDispItemSettingSheet : public QDialog {
    Q_OBJECT
public:
    KTCMDispItemSettingSheet(KTCMAddressBook *book, int viewType, QWidget *parent);

    KTCMDispItemSetting &setting() { return m_setting; }
    QListWidget *availableList() const { return m_available; }
    QListWidget *displayedList() const { return m_displayed; }
    QComboBox *categoryPopUp() const { return m_category; }

    void addSelected();
    void removeSelected();
    void moveSelected(int step);
    void accept() override;

private:
    void fillAvailable();
    void fillDisplayed();
    QList<KTCMDispItem> availableItems() const;

    KTCMDispItemSetting m_setting;
    QComboBox *m_category;
    QListWidget *m_available;
    QListWidget *m_displayed;
};
