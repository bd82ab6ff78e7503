// The code panel: lists the candidates of a postal code (addresses and large
// business offices) and lets the user choose one, modally. A silent look-up
// uses the same object without ever loading its window and takes the first
// candidate.
#pragma once

#include "Classes/JapaneseText/PostalLUDic.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QDialog;
class QPushButton;
class QTableView;

namespace postal {
class PanelDialog;
class PanelTableModel;
}

class LUZipdic {
public:
    LUZipdic();
    ~LUZipdic();
    LUZipdic(const LUZipdic &) = delete;
    LUZipdic &operator=(const LUZipdic &) = delete;

    // Searches (fewer digits, down to three, while nothing is found) and
    // returns the status: 0 candidates found, -1 none.
    int setZipDic(const QString &digits, LUDic *service);
    // Hands out the chosen candidate into the out-strings that are given.
    int statusWithZipAddrOffice(QString *zip, QString *addr, QString *office);
    LUCandidateList lookup(const QString &digits);

    QString zipAtIndex(int row) const;
    QString addrAtIndex(int row) const;
    QString officeAtIndex(int row) const;
    bool isSeireiKey(const QString &address, const QString &prefecture) const;

    // Table data source; columns "addr", "majoroffice", any other the code.
    int numberOfRowsInTableView() const { return int(m_array.size()); }
    QString tableViewObjectValueForTableColumnRow(const QString &column, int row) const;

    // The window, loaded on first use.
    QDialog *window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    // Shows the window as the application's modal window until it closes.
    void runModal();
    // Closes the panel; the tag -1 (Cancel) means nothing was chosen.
    void closeZipPanel(int senderTag);
    void keyDown();          // Return: as with OK
    void flagsChanged();     // modifier keys: the table is drawn again

    const LUCandidateList &candidates() const { return m_array; }
    int lookupStatus() const { return m_lookupStatus; }
    QTableView *table() const { return r_table; }
    QButtonGroup *prefectureGroup() const { return r_fkenRadio; }
    QButtonGroup *buildingGroup() const { return r_buildingRadio; }
    QButtonGroup *majorOfficeGroup() const { return r_majorOfficeRadio; }
    QCheckBox *outOfficeCheck() const { return r_outOfficeCheck; }
    QPushButton *okButton() const { return r_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

private:
    void windowDidLoad();
    void doAction(QObject *sender);
    void reloadTable();
    int selectedRow() const;

    postal::PanelDialog *m_window = nullptr;
    postal::PanelTableModel *m_model = nullptr;
    QTableView *r_table = nullptr;
    QButtonGroup *r_fkenRadio = nullptr;
    QButtonGroup *r_buildingRadio = nullptr;
    QButtonGroup *r_majorOfficeRadio = nullptr;
    QCheckBox *r_outOfficeCheck = nullptr;
    QPushButton *r_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    LUCandidateList m_array;
    QString m_inputZip;
    int m_lookupStatus = -1;
    LUDic *m_dic = nullptr;
    QVariantMap m_cities;
};
