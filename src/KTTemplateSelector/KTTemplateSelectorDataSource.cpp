/*
 * Flattens the sections into rows and answers a view's questions about them. setSections builds a
 * row-to-path table and a list of section starts; indexPathForRow reads the first, rowForIndexPath
 * the second. data, setData and flags all turn the row into a path first, and a negative item
 * there marks a header. Edits go to the shared template object itself, not to a copy held by the
 * model.
 */
#include "KTTemplateSelectorDataSource.h"

#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"

void KTTemplateSelectorDataSource::setSections(const KTTemplateSections &sections)
{
    // The sections and both lookup tables must change together between begin and end of the reset,
    // since a view may hold indexes into the old rows. Sections of 2 and 3 items give headers at
    // rows 0 and 3, items at 1, 2 and 4 to 6, and section starts 0 and 3.
    beginResetModel();
    m_sections = sections;
    m_rows.clear();
    m_sectionStart.clear();
    for (int s = 0; s < sections.size(); ++s) {
        m_sectionStart.append(int(m_rows.size()));
        m_rows.append(KTIndexPath{s, -1});
        for (int i = 0; i < sections.at(s).size(); ++i)
            m_rows.append(KTIndexPath{s, i});
    }
    endResetModel();
}

int KTTemplateSelectorDataSource::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

KTIndexPath KTTemplateSelectorDataSource::indexPathForRow(int row) const
{
    // Callers recognise a row outside the list by the negative section or item of the default
    // path.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : KTIndexPath{};
}

int KTTemplateSelectorDataSource::rowForIndexPath(const KTIndexPath &path) const
{
    // Headers have no path of their own here, so a negative item gives -1 just as an index past
    // the end does.
    if (path.section < 0 || path.section >= m_sections.size() || path.item < 0
        || path.item >= m_sections.at(path.section).size())
        return -1;
    // The 1 steps over the header: with starts 0 and 3, section 1 item 2 is row 3 + 1 + 2 = 6.
    return m_sectionStart.at(path.section) + 1 + path.item;
}

std::shared_ptr<KTTemplateData> KTTemplateSelectorDataSource::itemForRow(int row) const
{
    const KTIndexPath path = indexPathForRow(row);
    return path.item < 0 ? nullptr : KTCollectionViewWindowController::itemAt(m_sections, path);
}

QVariant KTTemplateSelectorDataSource::data(const QModelIndex &index, int role) const
{
    const KTIndexPath path = indexPathForRow(index.row());
    if (path.section < 0)
        return {};
    if (path.item < 0) {
        switch (role) {
        case Qt::DisplayRole:
            // The title is taken from the section's first item, so items grouped in one section
            // are expected to share a subcategory.
            return m_sections.at(path.section).isEmpty() ? QString() : m_sections.at(path.section).first()->subCategory();
        case KTThumbnailIsHeaderRole:
            return true;
        default:
            return {};
        }
    }
    const auto item = KTCollectionViewWindowController::itemAt(m_sections, path);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return item->displayName();
    case KTThumbnailIsHeaderRole:
        return false;
    case KTThumbnailIsFavoriteRole:
        return item->isFavorite();
    case KTThumbnailImagePathRole:
        // The provider is asked anew on each call, so a finished thumbnail shows at the next
        // repaint; without a provider the path is empty.
        return m_imageProvider ? m_imageProvider(item).path : QString();
    case KTThumbnailShowsFavoriteButtonRole:
        return m_imageProvider ? m_imageProvider(item).showsFavoriteButton : false;
    default:
        return {};
    }
}

bool KTTemplateSelectorDataSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Null for headers and rows out of range, which are therefore never edited.
    const auto item = itemForRow(index.row());
    if (!item)
        return false;
    if (role == KTThumbnailIsFavoriteRole)
        item->setIsFavorite(value.toBool());
    else if (role == Qt::EditRole && !value.toString().trimmed().isEmpty())
        item->setDisplayName(value.toString());
    else
        return false;
    // No roles are named, so views refresh everything about the cell.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags KTTemplateSelectorDataSource::flags(const QModelIndex &index) const
{
    const KTIndexPath path = indexPathForRow(index.row());
    if (path.section < 0)
        return Qt::NoItemFlags;
    if (path.item < 0)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

