// The input-lists tab of the settings window ("KTInputLists"): the named
// pick lists that the card and the sender tab offer, edited in a table
// (at most 20 entries a list, each cut to its list's longest entry) and
// stored when the window closes.
#pragma once

#include <QObject>
#include <QVariantMap>

class QComboBox;
class QPushButton;
class QStringListModel;
class QTableView;
class QWidget;

class KTCMSettingInputListTab : public QObject {
    Q_OBJECT
public:
    explicit KTCMSettingInputListTab(QWidget *parent);

    QWidget *page() const { return m_page; }
    QWidget *firstField() const;
    QComboBox *inputListName() const { return m_listName; }
    QTableView *inputListView() const { return m_table; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }

    // The key of a list by its title; an unknown title gives "honorificNameList".
    static QString keyForTitle(const QString &title);
    static int prv_maxLengthFromKey(const QString &key);
    static constexpr int maxEntries = 20;

    QString inputListkey() const;
    // The entries of the list the table shows.
    QStringList currentList() const;
    void changeInputListName();
    void addInputList();
    void removeInputList();
    // Ends a pending entry edit into the list shown.
    void commitEditing();
    // The buttons' state as the window updates.
    void updateButtons();
    void saveInputList();

private:
    void keepShownList();
    void reload();
    void moveEntry(int from, int to);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *m_page = nullptr;
    QComboBox *m_listName = nullptr;
    QTableView *m_table = nullptr;
    QStringListModel *m_entries = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QVariantMap m_tempInputlists;
    // The key of the list the table shows (the pop-up may already show the next).
    QString m_shownKey;
    bool m_reloading = false;
};
