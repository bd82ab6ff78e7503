// The reverse panel: looks up the postal code of an address or of a large
// business office's name and lets the user choose among the candidates,
// modally. The search and the candidates are those of LUReverseSearch; the
// panel adds the window, its fields to search again and the table that says
// which candidate is chosen.
#pragma once

#include "Classes/JapaneseText/PostalReverseSearch.h"

class QCheckBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QTableView;

namespace postal {
class PanelDialog;
class PanelTableModel;
}

class LUReverse : public LUReverseSearch {
public:
    LUReverse();
    ~LUReverse() override;

    // As the search's, and puts the texts into the fields once they are there.
    void setAddrOfficeDic(const QString &addr, const QString &office, LUDic *service);

    QDialog *window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    // Shows the window (which searches with the fields' texts) and runs it as
    // the application's modal window until it closes.
    void runModal();
    void showWindow();
    void closeReversePanel(int senderTag);
    // Tag 100 searches again with the fields, 200 puts the first texts back.
    void doAction(int tag);

    QTableView *table() const { return r_table; }
    QLineEdit *addressField() const { return r_addr; }
    QLineEdit *officeField() const { return r_office; }
    QCheckBox *officeOnlyCheck() const { return r_officeOnlyCheck; }
    QPushButton *okButton() const { return r_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *searchButton() const { return m_searchButton; }
    QPushButton *resetButton() const { return m_resetButton; }

protected:
    int selectedRow() const override;
    // An empty result while the window shows is told to the user.
    void candidatesChanged() override;

private:
    void windowDidLoad();
    void reloadTable();

    postal::PanelDialog *m_window = nullptr;
    postal::PanelTableModel *m_model = nullptr;
    QTableView *r_table = nullptr;
    QLineEdit *r_addr = nullptr;
    QLineEdit *r_office = nullptr;
    QCheckBox *r_officeOnlyCheck = nullptr;
    QPushButton *r_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    bool m_closeRequested = false;
};
