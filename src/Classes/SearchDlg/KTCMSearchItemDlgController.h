// The item chooser: every listed search item with a "frequently used" tick;
// the user picks one item for a rule row. Ticks are stored at once in the
// user defaults ("FUSI_<name>"); fixed items show their tick on and locked.
#pragma once

#include "KTCMSearchItem.h"

#include <QDialog>

class KTCMCheckItemTableModel;
class QTableView;
class QPushButton;

class KTCMSearchItemDlgController : public QDialog {
    Q_OBJECT
public:
    explicit KTCMSearchItemDlgController(QWidget *parent = nullptr);

    void setDocYear(int year) { m_DocYear = year; }
    // Runs the chooser for a pop-up's items: 1 confirmed, 0 cancelled. The
    // frequently used list is rebuilt afterwards.
    int runModal(const QList<KTCMSearchItem> &popupItems);
    std::optional<KTCMSearchItem> selectedItem() const;
    QString stringSelectedItemKey() const;
    // True when the row's item is not in the pop-up yet (-1: the selected row).
    bool isEnableItemAtIndex(int row) const;
    void setSearchItemPopupList(const QList<KTCMSearchItem> &items) { m_RefPopupList = items; }

    QTableView *tableView() const { return m_tableView; }
    QPushButton *okButton() const { return m_okButton; }

    void okDlg();
    void cancelDlg();

    // Tests answer the modal run from here instead of an event loop.
    static void setModalResponder(std::function<void(KTCMSearchItemDlgController *)> responder);

private:
    void fillTable();

    KTCMCheckItemTableModel *m_model = nullptr;
    QTableView *m_tableView = nullptr;
    int selectedRow() const;
    QPushButton *m_okButton = nullptr;
    int m_SelIndex = -1;
    QList<KTCMSearchItem> m_RefPopupList;
    int m_DocYear = 0;
};
