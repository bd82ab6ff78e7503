// The code panel: lists the candidates of a postal code (addresses and large
// business offices) and lets the user choose one, modally. The search and the
// candidates are those of LUZipSearch; the panel adds the window, whose table
// says which candidate is chosen.
#pragma once

#include "Classes/JapaneseText/PostalZipSearch.h"

class QButtonGroup;
class QCheckBox;
class QDialog;
class QObject;
class QPushButton;
class QTableView;

namespace postal {
class PanelDialog;
class PanelTableModel;
}

class LUZipdic : public LUZipSearch {
public:
    LUZipdic();
    ~LUZipdic() override;

    // The window, loaded on first use.
    QDialog *window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    // Shows the window as the application's modal window until it closes.
    void runModal();
    // Closes the panel; the tag -1 (Cancel) means nothing was chosen.
    void closeZipPanel(int senderTag);
    void keyDown();          // Return: as with OK
    void flagsChanged();     // modifier keys: the table is drawn again

    QTableView *table() const { return r_table; }
    QButtonGroup *prefectureGroup() const { return r_fkenRadio; }
    QButtonGroup *buildingGroup() const { return r_buildingRadio; }
    QButtonGroup *majorOfficeGroup() const { return r_majorOfficeRadio; }
    QCheckBox *outOfficeCheck() const { return r_outOfficeCheck; }
    QPushButton *okButton() const { return r_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

protected:
    int selectedRow() const override;

private:
    void windowDidLoad();
    void doAction(QObject *sender);
    void reloadTable();

    postal::PanelDialog *m_window = nullptr;
    postal::PanelTableModel *m_model = nullptr;
    QTableView *r_table = nullptr;
    QButtonGroup *r_fkenRadio = nullptr;
    QButtonGroup *r_buildingRadio = nullptr;
    QButtonGroup *r_majorOfficeRadio = nullptr;
    QCheckBox *r_outOfficeCheck = nullptr;
    QPushButton *r_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
