// The list pane used until the contact list is registered: the shown
// contacts' names, readings and addresses, with the selection kept in the
// book and rows draggable onto the sidebar's groups.
#pragma once

#include "Platform/Foundation/NotificationCenter.h"

#include <QTableView>

#include <vector>

class KTCMAddressBook;

namespace vp {
class ArrayController;
class ArrayTableModel;
}

class KTCMContactNameTable : public QTableView {
    Q_OBJECT
public:
    explicit KTCMContactNameTable(KTCMAddressBook *book, QWidget *parent = nullptr);
    ~KTCMContactNameTable() override;

    void reload();

private:
    KTCMAddressBook *m_book;
    vp::ArrayController *m_controller;
    vp::ArrayTableModel *m_model;
    bool m_syncing = false;
    std::vector<vp::ScopedObserver> m_observers;
};
