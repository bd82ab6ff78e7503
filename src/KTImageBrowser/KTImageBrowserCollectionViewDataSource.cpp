/*
 * Presents the first section of a sectioned item list as a flat model for a grid. Cell data, flags
 * and drags turn a row into a shared item through itemForRow, then ask the image provider through
 * imageOf whether its real picture is there. That answer is fetched anew each time, and no signal
 * is sent from here when a picture changes.
 */
#include "KTImageBrowserCollectionViewDataSource.h"

#include "KTIBPasteBoard.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"
#include "Platform/UI/Pasteboard.h"

#include <QMimeData>

void KTImageBrowserCollectionViewDataSource::setDisplayList(const QVector<KTTemplateDataList> &sections)
{
    // The reset makes attached views drop their selection and indexes, which would otherwise point
    // into the previous list.
    beginResetModel();
    m_displayList = sections;
    endResetModel();
}

std::shared_ptr<KTTemplateData> KTImageBrowserCollectionViewDataSource::itemForRow(int row) const
{
    return KTCollectionViewWindowController::itemAt(m_displayList, KTIndexPath{0, row});
}

int KTImageBrowserCollectionViewDataSource::rowForIndexPath(const KTIndexPath &path) const
{
    // Only section 0 maps to rows: (0, 3) gives 3 when that item exists, (1, 3) gives -1.
    return path.section == 0 && KTCollectionViewWindowController::itemAt(m_displayList, path) ? path.item : -1;
}


int KTImageBrowserCollectionViewDataSource::rowCount(const QModelIndex &parent) const
{
    // List items have no children, so a valid parent yields 0. The empty check must come before
    // first(), which needs an element.
    if (parent.isValid() || m_displayList.isEmpty())
        return 0;
    return int(m_displayList.first().size());
}

KTImageBrowserCollectionViewDataSource::CellImage
KTImageBrowserCollectionViewDataSource::imageOf(const std::shared_ptr<KTTemplateData> &item) const
{
    // Without a provider the default result has isThumbnail false, so there is no star and no
    // drag.
    return m_imageProvider ? m_imageProvider(item) : CellImage{};
}

QVariant KTImageBrowserCollectionViewDataSource::data(const QModelIndex &index, int role) const
{
    const auto item = itemForRow(index.row());
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return item->displayName();
    case KTThumbnailImagePathRole:
        return imageOf(item).path;
    case KTThumbnailShowsFavoriteButtonRole:
        return imageOf(item).isThumbnail;
    case KTThumbnailIsFavoriteRole:
        return item->isFavorite();
    case KTThumbnailIsHeaderRole:
        return false;
    default:
        return {};
    }
}

bool KTImageBrowserCollectionViewDataSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const auto item = itemForRow(index.row());
    if (!item || role != KTThumbnailIsFavoriteRole)
        return false;
    // The mark is written to the shared item, so other lists holding that item see it too.
    item->setIsFavorite(value.toBool());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags KTImageBrowserCollectionViewDataSource::flags(const QModelIndex &index) const
{
    const auto item = itemForRow(index.row());
    if (!item)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A cell that still shows a placeholder cannot be dragged.
    if (imageOf(item).isThumbnail)
        f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList KTImageBrowserCollectionViewDataSource::mimeTypes() const
{
    return {vp::Pasteboard::mimeTypeForType(QString::fromLatin1(KTIBPboardType))};
}

QMimeData *KTImageBrowserCollectionViewDataSource::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    const auto item = itemForRow(indexes.first().row());
    // Checked again because the picture may have changed since flags() was asked. On null, Qt's
    // item views start no drag.
    if (!item || item->uniqueId().isEmpty() || !imageOf(item).isThumbnail)
        return nullptr;
    auto *data = new QMimeData;
    KTIBPasteBoard::writeItem(data, item->uniqueId(), item->displayName());
    return data;
}
