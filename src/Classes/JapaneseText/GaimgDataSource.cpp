// Radical image list model.
#include "Classes/JapaneseText/GaimgDataSource.h"

#include "Classes/JapaneseText/KTTextResources.h"

// Serves radical images to a Qt item view as a one-column table. setImageCodes replaces the rows,
// and data answers the decoration role from a cache that loads an image when its row is first
// asked for.
GaimgDataSource::GaimgDataSource(QObject *parent) : QAbstractTableModel(parent) {}

void GaimgDataSource::setImageCodes(const QStringList &codes)
{
    beginResetModel();
    // m_cache can outlive the reset because it is keyed by code, not by row.
    m_ImageCodes = codes;
    endResetModel();
}

QString GaimgDataSource::imageCode(int row) const
{
    return m_ImageCodes.value(row);
}

QImage GaimgDataSource::radicalImage(const QString &code)
{
    const QString path = KTTextResources::pathForResource(QStringLiteral("cd_efrad") + code, QStringLiteral("png"));
    return path.isEmpty() ? QImage() : QImage(path);
}

QImage GaimgDataSource::tableViewObjectValueForRow(int row) const
{
    if (row < 0 || row >= m_ImageCodes.size())
        return {};
    const QString &code = m_ImageCodes.at(row);
    auto it = m_cache.find(code);
    // A missing image is cached as a null QImage too, so the resource is not looked up again at
    // each repaint.
    if (it == m_cache.end())
        it = m_cache.insert(code, radicalImage(code));
    return it.value();
}

int GaimgDataSource::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent must answer 0.
    return parent.isValid() ? 0 : numberOfRowsInTableView();
}

int GaimgDataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant GaimgDataSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() != 0)
        return {};
    if (role == Qt::DecorationRole)
        return tableViewObjectValueForRow(index.row());
    if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
        return imageCode(index.row());
    return {};
}

Qt::ItemFlags GaimgDataSource::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | (tableViewShouldSelectRow(index.row()) ? Qt::ItemIsSelectable : Qt::NoItemFlags);
}
