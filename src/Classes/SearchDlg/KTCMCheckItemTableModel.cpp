/*
 * Serves a flat two-column table in which one column shows names and the other ticks, their order
 * set by the name column given at construction. The view reads through data and flags; a user's
 * tick comes in through setData, which updates the row, tells the views and then calls the
 * chooser's callback.
 */
#include "KTCMCheckItemTableModel.h"

KTCMCheckItemTableModel::KTCMCheckItemTableModel(int nameColumn, const QStringList &titles, QObject *parent)
    : QAbstractTableModel(parent), m_nameColumn(nameColumn), m_titles(titles)
{
}

void KTCMCheckItemTableModel::setRows(const QList<Row> &rows)
{
    // Filled as the chooser opens: a new set of rows.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int KTCMCheckItemTableModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent yields 0, as Qt expects of a table.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int KTCMCheckItemTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

QVariant KTCMCheckItemTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Row &row = m_rows.at(index.row());
    if (index.column() == m_nameColumn) {
        if (role == Qt::DisplayRole)
            return row.name;
        if (role == Qt::ForegroundRole && row.nameColor.isValid())
            return row.nameColor;
        return {};
    }
    if (role == Qt::CheckStateRole)
        return row.checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool KTCMCheckItemTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.column() == m_nameColumn
        || !index.isValid())
        return false;
    Row &row = m_rows[index.row()];
    // Locked rows are refused here too, so a direct call cannot get round what flags reports.
    if (!row.checkable)
        return false;
    // Only Qt::Checked counts as ticked; a partial state is taken as unticked.
    const bool checked = value.toInt() == Qt::Checked;
    // An unchanged tick counts as success but causes no signal and no callback.
    if (checked == row.checked)
        return true;
    row.checked = checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    if (m_checkChanged)
        m_checkChanged(index.row(), checked);
    return true;
}

QVariant KTCMCheckItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
        return m_titles.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags KTCMCheckItemTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == m_nameColumn)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Qt::ItemFlags f = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    // Without ItemIsEnabled the tick of a locked row is still drawn but cannot be toggled; its
    // name cell stays enabled.
    if (m_rows.at(index.row()).checkable)
        f |= Qt::ItemIsEnabled;
    return f;
}
