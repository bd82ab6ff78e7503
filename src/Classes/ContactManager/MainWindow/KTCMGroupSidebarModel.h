// The rows of the group sidebar as an item model: the three header rows
// ("グループ", "タグ", "スマートグループ") over the book's groups in sidebar
// order (all contacts, the folders, unclassified, duplicates; the tags; the
// smart groups and the search group). Each row stands for its header or its
// group object (group numbers change when groups move), so a reload reaches the view as inserted, removed and moved rows and
// changed data: its selection, editor and scroll position stay where they are.
#pragma once

#include "Platform/UI/ArrayTableModel.h"

#include <QHash>
#include <QIcon>

#include <functional>

class GroupInfItem;
class KTCMAddressBook;
namespace vp {
class KeyValueCoding;
}

class KTCMGroupSidebarModel : public vp::ArrayTableModel {
    Q_OBJECT
public:
    // rename stores a name edited in place; false when the group may not take it.
    using RenameFunction = std::function<bool(GroupInfItem *group, const QString &name)>;
    KTCMGroupSidebarModel(KTCMAddressBook *book, RenameFunction rename, QObject *parent = nullptr);

    // Reads the book's groups again and reports what differs. A reload that
    // would add more than FillBatch group rows at once shows the first of
    // them now and the rest a batch a turn of the event loop (fillStepDue
    // asks for each next reload), so a book of thousands of groups opens a
    // window that answers at once.
    void reload();
    static constexpr int FillBatch = 500;
    // Whether rows of the book's groups are still to come.
    bool isFilling() const { return m_shownGroups >= 0; }

    int groupLabelRow() const { return m_headerRows[0]; }
    int userGroupLabelRow() const { return m_headerRows[1]; }
    int smartGroupLabelRow() const { return m_headerRows[2]; }
    bool isLabelRow(int row) const;
    // The group of a row, looked up in the book (none for a header).
    GroupInfItem *groupAtRow(int row) const;
    int rowOfGroup(const GroupInfItem *group) const;

    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The next batch of rows may be shown: the receiver reloads (the model
    // reloads itself when no receiver did).
    void fillStepDue();

private:
    // What a row shows, read from its group when the rows were last read.
    struct Row {
        QString name;
        QIcon icon;
        int kind = 0;
        qint64 groupID = -1;
        bool indented = false;
        Qt::ItemFlags flags;
    };
    // Reads every row from the book's groups; shows them (while filling, the
    // headers and the rows that have come).
    void readRows();
    void showRows();
    QVariant rowData(const QVariant &key, int role) const;
    bool renameRow(const QVariant &key, const QVariant &value);
    QMimeData *dragData(const QVariantList &keys) const;

    KTCMAddressBook *m_book;
    RenameFunction m_rename;
    QHash<QString, Row> m_rows;
    QVariantList m_allKeys; // every row's key, headers included, as last read
    // The stored groups of the rows by their row object, so that finding a
    // row's group costs no search of the book's groups.
    QHash<const vp::KeyValueCoding *, GroupInfItem *> m_groups;
    int m_headerRows[3] = {0, 0, 0};
    // While filling: how many group rows are shown; -1 when all are.
    int m_shownGroups = -1;
    bool m_stepDue = false;
    bool m_stepScheduled = false;
};
