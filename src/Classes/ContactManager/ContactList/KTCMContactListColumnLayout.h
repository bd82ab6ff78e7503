// The columns of the contact list: which columns a view mode shows and in
// which order, their widths (stored, fitted, undoable), moves of columns,
// and sorting by a header click in the canonical order stored per view mode.
#pragma once

#include "KTCMContactListPart.h"

#include "Platform/Store/SortDescriptor.h"

#include <QHash>
#include <QStringList>

class KTCMSortDescriptorFactory;

class QPoint;

class KTCMContactListColumnLayout : public KTCMContactListPart {
public:
    explicit KTCMContactListColumnLayout(KTCMListTableView &list);
    ~KTCMContactListColumnLayout();

    QString viewModeIdentifier() const;
    // The stored order of the view mode in canonical form.
    QList<vp::SortDescriptor> listSortDescriptors() const;
    // The display items of the view mode (the book's stored list, else the default).
    QStringList currentDispItems() const;
    // The columns of the view mode: "index", the hidden record number, the
    // duplicate name (shown in the duplicates group only), then the view
    // mode's display items (the fax columns only beside their phone column
    // and while the fax option is on).
    void addAllTypeColumn();
    // The columns of a set: 0 the view mode's display items, 1 the address
    // set, 2 the home set, 3 the office set (the template pop-up's choice).
    void setColumnSetType(int type);
    // Shows the duplicate-name column, second, exactly in the duplicates group.
    void synchronizeColumnVisibilityWithSelectedGroup();
    void applyColumnWidths();
    // Column widths: stored by identifier through the host.
    void saveSettings();
    // A column moved from one shown position to another: the view mode's
    // column list is stored in the new order; one undo step moves it back.
    void columnDidMove(int from, int to);
    void registerColumnMove(int from, int to);
    int appropriateColumnWidth(int column) const;
    // Fits one column, or every shown column, to its contents: one undo step.
    void adjustColumnWidth(int column);
    void adjustAllColumnWidth();
    // Sets a column's width as one undoable change (undo and redo toggle).
    void setColumnWidthUndoably(int column, int width);
    void updateSortIndicator();
    // A header click: sorts by the column and stores the canonical order.
    void sortByColumn(const QString &identifier, bool ascending);
    // The ascending sort prototype of a sortable column, from the list's cache:
    // one key text per column, so that the same column gets the same descriptor.
    const vp::SortDescriptor *sortPrototype(const QString &identifier);
    bool isAdjustingColumns() const { return m_adjustingColumns; }

    // The header's menu at the point: fitting widths, the display options,
    // and the greeting marks of a greeting column.
    void showHeaderMenu(const QPoint &p);

private:
    void setModelColumns(const QStringList &identifiers);

    bool m_adjustingColumns = false; // the list itself moves, hides or sizes columns
    std::unique_ptr<KTCMSortDescriptorFactory> m_sortDescriptorFactory;
    QHash<QString, QString> m_sortKeys; // column identifier -> its sort key
};
