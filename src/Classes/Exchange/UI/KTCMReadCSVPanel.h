// The import panel of CSV and tab text: for the file chosen, the user picks
// the delimiter and the text encoding, says whether the first record holds
// column titles, and assigns each column of the file to an item. Columns
// whose title names an item are assigned automatically. Assignments can be
// saved under a name and chosen again; the list used last ("CSV_ASSIGNLIST")
// is chosen again the next time.
#pragma once

#include "Classes/Exchange/KTCSV.h"
#include "Platform/Foundation/TextEncoding.h"

#include <QDialog>

class KTCMEncodingPopUpButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

class KTCMReadCSVPanel : public QDialog {
public:
    enum State { Open = 0, Run = 128, Cancel = 129 };

    explicit KTCMReadCSVPanel(QWidget *parent = nullptr);

    // Reads the file and assigns its columns; the type follows the extension
    // (".txt" and ".tsv" are tab text).
    void setReadCSVFilePath(const QString &path);
    const QString &readCSVFilePath() const { return m_path; }

    int state() const { return m_state; }
    bool isCSV() const;
    // Comma (true) or tab (false) as the delimiter; the file is read again.
    void setIsCSV(bool csv);
    bool isSkipFirstRec() const;
    vp::Encoding encoding() const;
    // The encoding the file was read in (the one settled for it when the
    // choice was left to the program).
    vp::Encoding usedEncoding() const { return m_usedEncoding; }
    // Item key -> 1-based columns, from the column table.
    KTCSV::Assignment assignDic() const;
    // The decoding or splitting fault of the file; empty when it reads.
    const QString &problem() const { return m_problem; }

    // Assigns the column (1-based) to the item key (empty: to nothing).
    void assignColumn(int column, const QString &key);
    // The auto-assign button: empties the table and assigns the columns by
    // their titles and by what they hold.
    void KoumokuAutoAssign();
    void run();

    // Saved assignments: the chosen list's name (empty: none), choosing one,
    // saving the table under a name (asks before replacing one) and deleting
    // the chosen list (asks first).
    QString chosenList() const;
    void chooseList(const QString &name);
    bool saveList(const QString &name);
    void deleteChosenList();

private:
    void reload();
    void fillLists(const QString &choose);
    void applyList(const KTCSV::Assignment &assignment);
    void askAndSaveList();
    void markDirty();
    bool m_dirty = false;
    bool m_applying = false;
    QComboBox *m_lists;
    QPushButton *m_deleteList;

    QString m_path;
    vp::Encoding m_usedEncoding = vp::Encoding::Invalid;
    // The leading records of the file (samples and automatic assignment).
    QList<QStringList> m_records;
    QString m_problem;
    int m_state = Open;
    QLabel *m_fileName;
    QRadioButton *m_comma;
    QRadioButton *m_tab;
    KTCMEncodingPopUpButton *m_encoding;
    QCheckBox *m_skipFirst;
    QTableWidget *m_columns;
    QLabel *m_message;
    QPushButton *m_run;
};
