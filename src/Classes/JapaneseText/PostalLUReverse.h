// The reverse panel: looks up the postal code of an address or of a large
// business office's name and lets the user choose among the candidates,
// modally. A silent look-up searches without loading the window and takes the
// first candidate.
#pragma once

#include "Classes/JapaneseText/PostalLUDic.h"

#include <QString>

class QCheckBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QTableView;

namespace postal {
class PanelDialog;
class PanelTableModel;
}

class LUReverse {
public:
    LUReverse();
    ~LUReverse();
    LUReverse(const LUReverse &) = delete;
    LUReverse &operator=(const LUReverse &) = delete;

    void setAddrOfficeDic(const QString &addr, const QString &office, LUDic *service);
    void lookupReverseOffice(const QString &addr, const QString &office);
    // The status of the look-up; the chosen code into zip when given.
    int statusWithZip(QString *zip);

    QString zipAtIndex(int row) const;
    QString addrAtIndex(int row) const;
    QString officeAtIndex(int row) const;

    // Text clean-up before a search.
    static QString filterSJIS(const QString &text);
    static QString delSpace(const QString &text);
    QString hanToZen(const QString &text) const;

    int numberOfRowsInTableView() const { return int(m_array.size()); }
    QString tableViewObjectValueForTableColumnRow(const QString &column, int row) const;

    QDialog *window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    // Shows the window (which searches with the fields' texts) and runs it as
    // the application's modal window until it closes.
    void runModal();
    void showWindow();
    void closeReversePanel(int senderTag);
    // Tag 100 searches again with the fields, 200 puts the first texts back.
    void doAction(int tag);

    const LUCandidateList &candidates() const { return m_array; }
    int revStatus() const { return m_revStatus; }
    QTableView *table() const { return r_table; }
    QLineEdit *addressField() const { return r_addr; }
    QLineEdit *officeField() const { return r_office; }
    QCheckBox *officeOnlyCheck() const { return r_officeOnlyCheck; }
    QPushButton *okButton() const { return r_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *searchButton() const { return m_searchButton; }
    QPushButton *resetButton() const { return m_resetButton; }

private:
    void windowDidLoad();
    void reloadTable();
    int selectedRow() const;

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
    LUCandidateList m_array;
    QString m_inputAddr;
    QString m_inputOffice;
    int m_revStatus = -1;
    LUDic *m_dic = nullptr;
    QString m_han;
    QString m_zen;
    bool m_closeRequested = false;
};
