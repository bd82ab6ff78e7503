// The wizard's confirmation step: the planned changes before anything is
// written. The record list shows the items in up to four groups (更新する,
// 更新しない, データを追加, データを削除) with a count badge each; the list
// beside it what the selected item will change, with both sides' last
// change dates and two check boxes: keep the data instead of deleting it,
// and merge the two records' entries. Update ends the wizard so that the run
// applies the changes (after a warning when something is to be deleted);
// cancel abandons the run.
#pragma once

#include "Classes/KTSync/KTSyncItemList.h"

#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QWidget>

class KTCMSyncAddressBookWindowController;
class KTSyncAddressBook;
class QCheckBox;
class QLabel;
class QPushButton;

// The record list: group headings with a blue count badge, item rows with
// picture, name and reading; the first column spans the whole row.
class KTCMSyncRecordOutlineView : public QTreeWidget {
    Q_OBJECT
public:
    explicit KTCMSyncRecordOutlineView(QWidget *parent = nullptr);
    // The badge of a count: 7 points per digit plus 13, ending 15 points
    // before the heading's right edge.
    static QRect countBadgeRect(const QRect &heading, qint64 count);
};

class KTCMSyncConfirmViewController : public QWidget {
    Q_OBJECT
public:
    explicit KTCMSyncConfirmViewController(KTCMSyncAddressBookWindowController *window);

    void setSyncAddressBook(KTSyncAddressBook *driver);
    // Rebuilds the groups, sorts the buckets, reloads and expands the list.
    void reload();
    void refreshSyncRecords();

    void clickUpdateButton();
    void clickCancelButton();
    void clickRetainDataButton();
    void clickMergeContactsButton();

    // The group headings shown, in order, with their counts.
    struct Group {
        QString label;
        qint64 count = 0;
        const QList<KTSyncItemPtr> *items = nullptr;
    };
    const QList<Group> &syncRecords() const { return m_syncRecords; }
    KTSyncItemPtr selectedItem() const;
    // Selects an item's row (alone); false when it is not listed.
    bool selectItem(const KTSyncItemPtr &item);

    KTCMSyncRecordOutlineView *syncRecordListView() const { return m_syncRecordListView; }
    QTreeWidget *updateInfoView() const { return m_updateInfoView; }
    QCheckBox *retainDataButton() const { return m_retainDataButton; }
    QCheckBox *mergeContactsButton() const { return m_mergeContactsButton; }
    QLabel *vrUpdateDateLabel() const { return m_vrUpdateDateLabel; }
    QLabel *abUpdateDateLabel() const { return m_abUpdateDateLabel; }
    // How many fields and values the selected pair writes to each side.
    QLabel *vrGainsLabel() const { return m_vrGainsLabel; }
    QLabel *abGainsLabel() const { return m_abGainsLabel; }
    QPushButton *updateButton() const { return m_updateButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

private:
    void selectionDidChange();
    void reloadUpdateInfo();

    KTCMSyncAddressBookWindowController *m_window;
    KTSyncAddressBook *m_syncAddressBook = nullptr;
    QVariantList m_syncUpdateInfo;
    QList<KTSyncItemPtr> m_orgRemoveItems;
    QList<Group> m_syncRecords;
    KTCMSyncRecordOutlineView *m_syncRecordListView = nullptr;
    QTreeWidget *m_updateInfoView = nullptr;
    QLabel *m_vrGainsLabel = nullptr;
    QLabel *m_abGainsLabel = nullptr;
    QCheckBox *m_retainDataButton = nullptr;
    QCheckBox *m_mergeContactsButton = nullptr;
    QLabel *m_vrUpdateDateLabel = nullptr;
    QLabel *m_abUpdateDateLabel = nullptr;
    QPushButton *m_updateButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_reloading = false;
};
