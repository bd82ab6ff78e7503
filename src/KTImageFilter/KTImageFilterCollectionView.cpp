/*
 * Shows the available filters as a grid of named previews with one selected. setImage() lists the
 * names at once and fills in the pictures when the workers deliver them. The selection is stored
 * as a filter id, not a row, so it survives each rebuild of the list. Changes made by code are
 * kept apart from the user's by m_updating, and only the user's lead to didSelectFilterItem.
 */
#include "KTImageFilter/KTImageFilterCollectionView.h"

#include <QPixmap>
#include <QSignalBlocker>

namespace {

// Entry id that means no filter; outside the list this is held as a null string.
const QString kNone = QStringLiteral("none");
constexpr int kIdRole = Qt::UserRole;

} // namespace

KTImageFilterCollectionView::KTImageFilterCollectionView(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("filterThumbnailCollectionView"));
    setViewMode(QListView::IconMode);
    setIconSize(QSize(64, 48));
    setGridSize(QSize(84, 76));
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(true);
    connect(this, &QListWidget::itemSelectionChanged, this, &KTImageFilterCollectionView::selectionDidChange);
}

void KTImageFilterCollectionView::setImage(const QImage &image)
{
    // An equal cacheKey means the same picture, so the previews are kept. A null stored image
    // never matches, so the first call always fills the list.
    if (!m_originalImage.isNull() && image.cacheKey() == m_originalImage.cacheKey())
        return;
    m_originalImage = image;
    QList<KTImageFilterThumbnail> entries;
    for (const KTImageFilterDefinition &d : KTImageFilterCore::loadFilters())
        entries.append({d.id, d.name, d.filters, QImage()});
    m_hasThumbnails = false;
    setContent(entries);
    updateSelection();
    // Only the previews of the latest picture are shown, whatever order the
    // workers finish in.
    const quint64 generation = ++m_generation;
    KTImageFilterCore::createThumbnailAsyncByImage(image, this, [this, generation](const QList<KTImageFilterThumbnail> &list) {
        if (generation != m_generation)
            return;
        m_hasThumbnails = true;
        setContent(list);
        updateSelection();
        Q_EMIT thumbnailsArrived();
    });
}

void KTImageFilterCollectionView::setContent(const QList<KTImageFilterThumbnail> &entries)
{
    // clear() would otherwise report a selection change and reach selectionDidChange(). Callers
    // run updateSelection() afterwards to select the stored id again.
    const QSignalBlocker blocker(this);
    clear();
    m_lastIndex = -1;
    for (const KTImageFilterThumbnail &t : entries) {
        auto *item = new QListWidgetItem(t.name, this);
        item->setData(kIdRole, t.id);
        if (!t.image.isNull())
            item->setIcon(QPixmap::fromImage(t.image.scaled(iconSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}

int KTImageFilterCollectionView::findItemIndexByID(const QString &id) const
{
    // A null id means row 0, so the first entry has to be the one for no filter. An empty list
    // gives -1.
    if (id.isNull() && count() > 0)
        return 0;
    for (int i = 0; i < count(); ++i)
        if (item(i)->data(kIdRole).toString() == id)
            return i;
    return -1;
}

void KTImageFilterCollectionView::setSelectionItemID(const QString &id)
{
    m_selectItemID = id == kNone ? QString() : id;
    updateSelection();
}

void KTImageFilterCollectionView::updateSelection()
{
    if (count() == 0)
        return;
    const int index = findItemIndexByID(m_selectItemID);
    // Keeps selectionDidChange() from taking this change for a click.
    m_updating = true;
    if (index < 0) {
        clearSelection();
        setCurrentItem(nullptr, QItemSelectionModel::NoUpdate);
    } else {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
    m_lastIndex = index;
    m_updating = false;
}

void KTImageFilterCollectionView::selectionDidChange()
{
    const QList<QListWidgetItem *> selected = selectedItems();
    if (m_updating)
        return;
    if (!selected.isEmpty()) {
        const int index = row(selected.first());
        m_lastIndex = index;
        didChangeSelection(index);
        return;
    }
    // A click on empty space keeps the entry of the stored id.
    if (findItemIndexByID(m_selectItemID) >= 0 && m_lastIndex >= 0 && m_lastIndex < count()) {
        m_updating = true;
        setCurrentRow(m_lastIndex, QItemSelectionModel::ClearAndSelect);
        m_updating = false;
    } else {
        m_lastIndex = -1;
    }
}

void KTImageFilterCollectionView::didChangeSelection(int index)
{
    if (index < 0 || index >= count())
        return;
    const QString id = item(index)->data(kIdRole).toString();
    // The stored form of "none" is null, so that pair needs its own test. Choosing "none" again is
    // silent; choosing it after another filter emits a null id.
    if ((id == kNone && m_selectItemID.isNull()) || id == m_selectItemID)
        return;
    // Stored before the signal, so a listener that passes the id back through setSelectionItemID()
    // finds it already set.
    m_selectItemID = id == kNone ? QString() : id;
    Q_EMIT didSelectFilterItem(m_selectItemID);
}

void KTImageFilterCollectionView::ensureVisible()
{
    const QList<QListWidgetItem *> selected = selectedItems();
    if (selected.isEmpty()) {
        // With nothing selected the list scrolls to its start.
        if (count() > 0)
            scrollToItem(item(0));
        return;
    }
    scrollToItem(selected.first());
}

void KTImageFilterCollectionView::setSelectable(bool on)
{
    // Affects the user's clicks only: updateSelection() gives the selection model an explicit
    // command and can still mark an entry.
    setSelectionMode(on ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
}
