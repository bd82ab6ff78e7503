/*
 * Presents sender names as a two-column table: a check mark on the default row and an editable
 * name. setSenders() replaces everything under a model reset, while setDefaultRow() only moves the
 * mark. An edited name passes through the function given at construction, which can change or
 * refuse it before it is stored in m_names and announced with dataChanged.
 */
#include "Classes/SettingWindow/KTCMSenderListModel.h"

#include "Platform/Foundation/Bundle.h"

KTCMSenderListModel::KTCMSenderListModel(std::function<QString(const QString &)> labelFromEdit, QObject *parent)
    : QAbstractTableModel(parent), m_labelFromEdit(std::move(labelFromEdit))
{
}

void KTCMSenderListModel::setSenders(const QStringList &names, int defaultRow)
{
    beginResetModel();
    m_names = names;
    m_defaultRow = defaultRow;
    endResetModel();
}

// Only the two mark cells are announced. With three names, moving from 0 to 2 updates rows 0 and
// 2; moving from -1 to 2 updates row 2 alone, as the range test skips -1.
void KTCMSenderListModel::setDefaultRow(int row)
{
    if (row == m_defaultRow)
        return;
    const int old = m_defaultRow;
    m_defaultRow = row;
    for (int r : {old, row})
        if (r >= 0 && r < m_names.size())
            emit dataChanged(index(r, MarkColumn), index(r, MarkColumn));
}

// The table is flat, so a valid parent, meaning a cell, has no rows below it.
int KTCMSenderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

int KTCMSenderListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

QVariant KTCMSenderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const bool isDefault = index.row() == m_defaultRow;
    if (index.column() == MarkColumn) {
        if (role == Qt::DisplayRole)
            return isDefault ? QStringLiteral("✓") : QString();
        // Gives the mark as a bool, for callers that should not compare the check-mark text.
        if (role == Qt::UserRole)
            return isDefault;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_names.at(index.row());
    return {};
}

bool KTCMSenderListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != NameColumn
        || !index.isValid())
        return false;
    // A null string refuses the edit, while an empty but non-null one is stored. An unchanged
    // label counts as success but sends no signal.
    const QString label = m_labelFromEdit ? m_labelFromEdit(value.toString()) : value.toString();
    if (label.isNull())
        return false;
    if (label != m_names.at(index.row())) {
        m_names[index.row()] = label;
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    }
    return true;
}

QVariant KTCMSenderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 1)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == NameColumn ? vp::localizedString(QStringLiteral("SenderListName")) : QString();
}

Qt::ItemFlags KTCMSenderListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == NameColumn)
        f |= Qt::ItemIsEditable;
    return f;
}
