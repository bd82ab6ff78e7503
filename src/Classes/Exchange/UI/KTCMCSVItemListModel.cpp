/*
 * Keeps item keys and their displayed numbers in two parallel lists that must stay the same length
 * and order. Edits change both lists between the begin and end calls Qt requires, then renumber
 * the rows that follow. Names and dimming are asked from callbacks at display time, so a change in
 * their outcome needs refreshAll.
 */
#include "Classes/Exchange/UI/KTCMCSVItemListModel.h"

#include <algorithm>
#include <numeric>

KTCMCSVItemListModel::KTCMCSVItemListModel(bool numbered, QObject *parent)
    : QAbstractListModel(parent), m_numbered(numbered)
{
}

void KTCMCSVItemListModel::setNameOf(std::function<QString(const QString &)> nameOf)
{
    m_nameOf = std::move(nameOf);
    refreshAll();
}

void KTCMCSVItemListModel::setDimmed(std::function<bool(const QString &)> dimmed, const QColor &color)
{
    m_dimmed = std::move(dimmed);
    m_dimmedColor = color;
    refreshAll();
}

void KTCMCSVItemListModel::setKeys(const QStringList &keys)
{
    beginResetModel();
    m_keys = keys;
    m_numbers.resize(keys.size());
    std::iota(m_numbers.begin(), m_numbers.end(), 1);
    endResetModel();
}

void KTCMCSVItemListModel::insertKeys(int at, const QStringList &keys)
{
    if (keys.isEmpty())
        return;
    // An index out of range is pulled in, not refused: -1 inserts at the top, one past the end
    // appends.
    at = std::clamp(at, 0, int(m_keys.size()));
    beginInsertRows({}, at, at + int(keys.size()) - 1);
    for (int i = 0; i < keys.size(); ++i) {
        m_keys.insert(at + i, keys[i]);
        // With A and B, inserting X at 1 gives the numbers 1, 2, 2 until renumberFrom(2) turns the
        // last into 3.
        m_numbers.insert(at + i, at + i + 1);
    }
    endInsertRows();
    renumberFrom(at + int(keys.size()));
}

void KTCMCSVItemListModel::removeKey(int row)
{
    if (row < 0 || row >= m_keys.size())
        return;
    beginRemoveRows({}, row, row);
    m_keys.removeAt(row);
    m_numbers.removeAt(row);
    endRemoveRows();
    // After the last row is removed, row equals the new size, so nothing is renumbered or
    // signalled.
    renumberFrom(row);
}

void KTCMCSVItemListModel::removeAllKeys()
{
    if (m_keys.isEmpty())
        return;
    // The last row is inclusive, so an empty list would give the invalid range 0 to -1; hence the
    // early return.
    beginRemoveRows({}, 0, int(m_keys.size()) - 1);
    m_keys.clear();
    m_numbers.clear();
    endRemoveRows();
}

void KTCMCSVItemListModel::moveKey(int from, int to)
{
    if (from < 0 || from >= m_keys.size() || to < 0 || to >= m_keys.size() || from == to)
        return;
    // The view's move takes the row before which it lands.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // Here to is the final index: moving 0 to 2 turns A, B, C into B, C, A, while the view was
    // told row 3.
    m_keys.move(from, to);
    m_numbers.move(from, to);
    endMoveRows();
    renumberFrom(std::min(from, to));
}

void KTCMCSVItemListModel::refreshAll()
{
    if (!m_keys.isEmpty())
        emit dataChanged(index(0), index(int(m_keys.size()) - 1));
}

void KTCMCSVItemListModel::renumberFrom(int row)
{
    row = std::max(row, 0);
    for (int r = row; r < m_numbers.size(); ++r)
        m_numbers[r] = r + 1;
    // The numbers are kept up even in an unnumbered list, but no signal is sent because its text
    // does not change.
    if (m_numbered && row < m_keys.size())
        emit dataChanged(index(row), index(int(m_keys.size()) - 1), {Qt::DisplayRole});
}

int KTCMCSVItemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_keys.size());
}

QVariant KTCMCSVItemListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QString &key = m_keys.at(index.row());
    if (role == Qt::DisplayRole) {
        const QString name = m_nameOf ? m_nameOf(key) : key;
        // The number is filled in first, so a percent sequence inside a name is not taken for a
        // placeholder.
        return m_numbered ? QStringLiteral("%1. %2").arg(m_numbers.at(index.row())).arg(name) : name;
    }
    if (role == Qt::ForegroundRole && m_dimmed && m_dimmed(key))
        return m_dimmedColor;
    return {};
}
