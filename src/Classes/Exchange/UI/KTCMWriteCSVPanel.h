// The column panel of a CSV or tab-text export: the user builds the ordered
// list of columns from the 61 items and chooses a title record and quoting.
// The choices are kept in the user defaults "CSV_WRITE_TOPLINE",
// "CSV_WRITE_DBLQUOTE" and "CSV_WRITE_ITEMLIST" and offered again next time.
#pragma once

#include <QDialog>
#include <QHash>
#include <QStringList>

class QCheckBox;
class QLabel;
class KTCMCSVItemListModel;
class QListView;
class QPushButton;

class KTCMWriteCSVPanel : public QDialog {
public:
    enum State { Open = 0, Run = 128, Cancel = 129 };

    explicit KTCMWriteCSVPanel(QWidget *parent = nullptr);

    void setCustomNameDict(const QHash<QString, QString> &names);
    // Shows the file's name and loads the saved choices.
    void setWriteCSVFilePath(const QString &path);

    int state() const { return m_state; }
    bool isWriteHeaderRec() const;
    bool isAppendQuotation() const;
    const QStringList &outputItemList() const;

    // The actions of the panel's buttons.
    void addSelected(bool insert);
    void addAll();
    void removeSelected();
    void removeAll();
    void moveSelected(int delta);
    void run();

private:
    QString nameOf(const QString &key) const;
    void showOutputRow(int row);
    void validate();

    QStringList m_items;
    QHash<QString, QString> m_customNames;
    int m_state = Open;
    KTCMCSVItemListModel *m_inModel;
    KTCMCSVItemListModel *m_outModel;
    QListView *m_in;
    QListView *m_out;
    QLabel *m_fileName;
    QCheckBox *m_header;
    QCheckBox *m_quote;
    QPushButton *m_add, *m_insert, *m_addAll, *m_remove, *m_removeAll, *m_up, *m_down, *m_run;
};
