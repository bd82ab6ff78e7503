// The photo strip.
#include "KTCollage/ImageView/KTCollageImageViewController.h"

#include "Platform/Foundation/Background.h"

#include "KTCollage/Common/KTCollageAlert.h"
#include "KTCollage/Common/KTCollageAssets.h"
#include "KTCollage/Common/KTCollageImageLoader.h"
#include "KTCollage/Common/KTCollageStrings.h"
#include "KTCollage/Common/KTCollageUndoManager.h"
#include "KTCollage/EditViwe/ViewController/KTCollageEditViewController.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/PropertyList.h"

#include <QBuffer>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Shows the photos as a grid of thumbnails and turns clicks, drops and the add button into calls
// on a delegate. The list view emits rows and URLs, which the controller connects to its own
// actions. Reloading reads the photos from the data source and writes path, placed flag and
// picture into item data roles; the painter and the drag code read them back. Added files are
// decoded in the background before the delegate hears of them. Undo and redo notifications refresh
// the check marks, and rebuild the items if their number no longer fits.
constexpr int kPathRole = Qt::UserRole + 1;
// UserRole + 3 is taken as well: reloadImageCollectionView() stores the photo's QImage there and
// mimeData() reads it, so a further role has to start at + 4.
constexpr int kPlacedRole = Qt::UserRole + 2;
constexpr int kItemSize = 100;

// Paints the thumbnail, the check mark of a placed photo and the delete
// badge of the item under the pointer.
class StripItemDelegate : public QStyledItemDelegate {
public:
    explicit StripItemDelegate(KTCollageImageCollectionView *view) : QStyledItemDelegate(view), m_view(view) {}
    // Does not call the base class, so selection, picture, mark and badge are drawn here or not at
    // all, in that order from back to front. save() and restore() keep pen, brush and antialiasing
    // from leaking into the next item, which shares the painter.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect.adjusted(2, 2, -2, -2);
        if (option.state & QStyle::State_Selected)
            p->fillRect(option.rect, option.palette.highlight());
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        icon.paint(p, r, Qt::AlignCenter);
        if (index.data(kPlacedRole).toBool()) {
            // With an item rect from 0 to 99, r runs from 2 to 97 and the disc covers 75 to 95
            // both ways; the tick then goes from (80, 85) over (84, 90) to (91, 80).
            const QRectF mark(r.right() - 22, r.bottom() - 22, 20, 20);
            p->setBrush(KTCollageAssetsColor::collageImageCollectionViewPlacedMarkColor());
            p->setPen(Qt::NoPen);
            p->drawEllipse(mark);
            p->setPen(QPen(Qt::white, 2.5));
            QPainterPath tick;
            tick.moveTo(mark.left() + 5, mark.center().y());
            tick.lineTo(mark.left() + 9, mark.bottom() - 5);
            tick.lineTo(mark.right() - 4, mark.top() + 5);
            p->drawPath(tick);
        }
        if (m_view->hoveredRow() == index.row()) {
            const QRectF badge = m_view->deleteBadgeRect(index);
            p->setBrush(QColor(60, 60, 60, 220));
            p->setPen(Qt::NoPen);
            p->drawEllipse(badge);
            p->setPen(QPen(Qt::white, 2));
            p->drawLine(badge.topLeft() + QPointF(5, 5), badge.bottomRight() - QPointF(5, 5));
            p->drawLine(badge.topRight() + QPointF(-5, 5), badge.bottomLeft() + QPointF(5, -5));
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {kItemSize, kItemSize}; }

private:
    KTCollageImageCollectionView *m_view;
};

} // namespace

// ---- collection view

KTCollageImageCollectionView::KTCollageImageCollectionView(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("KTCollageImageCollectionView"));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setGridSize(QSize(kItemSize + 8, kItemSize + 8));
    setIconSize(QSize(kItemSize - 4, kItemSize - 4));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Must follow setMovement(Static), which itself switches item dragging off.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    // A static list view refuses drops on its viewport, where files dragged
    // from another program arrive; the strip takes them.
    viewport()->setAcceptDrops(true);
    // Without tracking, move events arrive only while a button is held, and the badge would not
    // follow the pointer.
    setMouseTracking(true);
    setMinimumWidth(2 * (kItemSize + 8) + 24);
    setItemDelegate(new StripItemDelegate(this));
}

// An item from 0 to 99 gets a badge from x 77 and y 2, 20 pixels square. Painting and hit test
// both use this method, so a change here moves the two together.
QRect KTCollageImageCollectionView::deleteBadgeRect(const QModelIndex &index) const
{
    const QRect r = visualRect(index);
    return QRect(r.right() - 22, r.top() + 2, 20, 20);
}

QStringList KTCollageImageCollectionView::mimeTypes() const
{
    return {QString::fromLatin1(KTCollageImageViewPasteboardType), QStringLiteral("text/uri-list")};
}

// Packs path and PNG data into a binary property list for a single item. Another number of items,
// or a failed write, gives null, which startDrag() takes as no drag. The caller owns the result.
QMimeData *KTCollageImageCollectionView::mimeData(const QList<QListWidgetItem *> &items) const
{
    if (items.size() != 1)
        return nullptr;
    const QString path = items.first()->data(kPathRole).toString();
    const QImage image = items.first()->data(Qt::UserRole + 3).value<QImage>();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 100); // 100: fastest, the data lives for one drag
    const QVariantMap entry{{KTCollageImageViewPasteboardPropertyListImagePathKey, path},
                            {KTCollageImageViewPasteboardPropertyListImageKey, png}};
    auto bytes = vp::PropertyList::write(entry, vp::PropertyList::Format::Binary);
    if (!bytes)
        return nullptr;
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(KTCollageImageViewPasteboardType), *bytes);
    return mime;
}

// Replaces the base class's drag so that a photo is only copied out; the requested actions are
// ignored. Once mimeData() has returned an object there is exactly one selected item, so
// items.first() exists.
void KTCollageImageCollectionView::startDrag(Qt::DropActions)
{
    const QList<QListWidgetItem *> items = selectedItems();
    QMimeData *mime = mimeData(items);
    if (!mime)
        return;
    // Makes the strip the drag's source, by which dragMoveEvent() and dropEvent() recognise its
    // own drags.
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    const QIcon icon = items.first()->icon();
    drag->setPixmap(icon.pixmap(iconSize()));
    drag->setHotSpot(QPoint(iconSize().width() / 2, iconSize().height() / 2));
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

// Looks through the files and folders for an image on entry. The move handler, which runs again
// and again as the pointer moves, tests only cheap conditions.
void KTCollageImageCollectionView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls()
        && KTCollageDraggingOperation::hasImageFileInURLsShouldSearchDirectory(event->mimeData()->urls(), true))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KTCollageImageCollectionView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls() && event->source() != this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void KTCollageImageCollectionView::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls() || event->source() == this) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit droppedURLs(event->mimeData()->urls());
}

void KTCollageImageCollectionView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press on the badge deletes at once and skips the base class, so it neither selects the
    // item nor starts a drag.
    if (index.isValid() && event->button() == Qt::LeftButton
        && deleteBadgeRect(index).contains(event->position().toPoint())) {
        // The receiver may rebuild the list and leave index stale, so it is not used after the
        // signal.
        emit deleteButtonClicked(index.row());
        return;
    }
    QListWidget::mousePressEvent(event);
}

void KTCollageImageCollectionView::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() : -1;
    if (row != m_hoveredRow) {
        m_hoveredRow = row;
        // The whole viewport is updated because both the old and the new item change.
        viewport()->update();
    }
    QListWidget::mouseMoveEvent(event);
}

void KTCollageImageCollectionView::leaveEvent(QEvent *event)
{
    m_hoveredRow = -1;
    viewport()->update();
    QListWidget::leaveEvent(event);
}

// ---- controller

KTCollageImageViewController::KTCollageImageViewController() : m_view(new QWidget)
{
    m_view->setObjectName(QStringLiteral("KTCollageImageView"));
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_collectionView = new KTCollageImageCollectionView(m_view);
    // On the viewport, so that a drop on the hint reaches the strip.
    m_dropHereLabel =
        new QLabel(KTCollageLocalizedString("KTCollageImageViewNotImageRegistedToolTip"), m_collectionView->viewport());
    m_dropHereLabel->setWordWrap(true);
    m_dropHereLabel->setAlignment(Qt::AlignCenter);
    m_dropHereLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // No layout manages the hint, so its place is fixed: 206 pixels wide from x 10, inside the 216
    // of the first two columns.
    m_dropHereLabel->setGeometry(10, 40, 2 * (kItemSize + 8) - 10, 120);
    layout->addWidget(m_collectionView, 1);
    auto *bar = new QHBoxLayout;
    m_addButton = new QPushButton(QStringLiteral("写真を追加…"), m_view);
    m_addButton->setObjectName(QStringLiteral("KTCollageAddImageButton"));
    m_imageCountLabel = new QLabel(m_view);
    m_imageCountLabel->setObjectName(QStringLiteral("KTCollageImageCountLabel"));
    bar->addWidget(m_addButton);
    bar->addStretch();
    bar->addWidget(m_imageCountLabel);
    layout->addLayout(bar);
    QObject::connect(m_addButton, &QPushButton::clicked, this, [this] { addImageButtonAction(); });
    QObject::connect(m_collectionView, &KTCollageImageCollectionView::droppedURLs, this,
                     [this](const QList<QUrl> &urls) { collectionViewDroppedURLs(urls); });
    QObject::connect(m_collectionView, &KTCollageImageCollectionView::deleteButtonClicked, this,
                     [this](int row) { deleteButtonAction(row); });
    KTCollageUndoManager &undo = KTCollageUndoManager::shared();
    const auto refresh = [this](const vp::Notification &) { updatePlacedCheckMarks(); };
    m_didUndoObserver = undo.notificationCenter().observe(vp::UndoManagerDidUndoChangeNotification, &undo, refresh);
    m_didRedoObserver = undo.notificationCenter().observe(vp::UndoManagerDidRedoChangeNotification, &undo, refresh);
    updateImageCountLabel();
}

KTCollageImageViewController::~KTCollageImageViewController()
{
    // The registered undo steps capture this, so they must go before the object does.
    KTCollageUndoManager::shared().removeAllActionsWithTarget(this);
    delete m_view.data();
}

void KTCollageImageViewController::reloadImageCollectionView()
{
    // Registered before the early return, so the step exists even without a data source. Replaying
    // it comes through here again and registers the counterpart for the other direction.
    KTCollageUndoManager::shared().registerUndo(this, [this] { reloadImageCollectionView(); });
    if (!m_dataSource || !m_view)
        return;
    const KTCollageImageViewDataList &images = m_dataSource->displayImages();
    m_collectionView->clear();
    for (qsizetype i = 0; i < images.size(); ++i) {
        // The constructor appends the item to the list, so row i stands for photo i. The delete
        // action and updatePlacedCheckMarks() depend on that match.
        auto *item = new QListWidgetItem(m_collectionView);
        const QImage &image = images[i]->image();
        // Scaled to twice the 96 pixel icon box so that it stays sharp on high-density screens:
        // 1200 x 800 becomes 192 x 128.
        item->setIcon(QIcon(QPixmap::fromImage(
            image.scaled(QSize(kItemSize - 4, kItemSize - 4) * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
        item->setData(kPathRole, images[i]->filePath());
        item->setData(kPlacedRole, m_dataSource->needDisplayPlacedCheckMarkAtIndex(i));
        item->setData(Qt::UserRole + 3, image);
        item->setToolTip(images[i]->filePath());
        item->setSizeHint(QSize(kItemSize, kItemSize));
    }
    updateImageCountLabel();
    updateHiddenOfDropHereImageView();
}

void KTCollageImageViewController::updatePlacedCheckMarks()
{
    if (!m_dataSource || !m_view)
        return;
    // With differing counts the rows no longer match the photos, so the items are rebuilt. That
    // happens without an undo step, because this also runs in answer to undo and redo.
    if (m_collectionView->count() != m_dataSource->displayImages().size()) {
        reloadImageCollectionViewNoUndo();
        return;
    }
    for (int i = 0; i < m_collectionView->count(); ++i)
        m_collectionView->item(i)->setData(kPlacedRole, m_dataSource->needDisplayPlacedCheckMarkAtIndex(i));
}

void KTCollageImageViewController::reloadImageCollectionViewNoUndo()
{
    // Works until the end of the scope, so it needs a name and must come before the call that
    // registers.
    KTCollageUndoRegistrationOff off;
    reloadImageCollectionView();
}

void KTCollageImageViewController::scrollImageViewToBottom()
{
    if (m_collectionView->count() > 0)
        m_collectionView->scrollToItem(m_collectionView->item(m_collectionView->count() - 1),
                                       QAbstractItemView::PositionAtBottom);
}

void KTCollageImageViewController::scrollImageViewToItemAtIndex(qsizetype index)
{
    if (index >= 0 && index < m_collectionView->count())
        m_collectionView->scrollToItem(m_collectionView->item(static_cast<int>(index)), QAbstractItemView::PositionAtTop);
}

void KTCollageImageViewController::updateImageCountLabel()
{
    const qsizetype n = m_dataSource ? m_dataSource->displayImages().size() : 0;
    m_imageCountLabel->setText(QString::number(n) + KTCollageLocalizedString("KTCollageImageViewImageCountLabelText"));
}

void KTCollageImageViewController::updateHiddenOfDropHereImageView()
{
    const qsizetype n = m_dataSource ? m_dataSource->displayImages().size() : 0;
    m_dropHereLabel->setHidden(n > 0);
    m_collectionView->setToolTip(KTCollageLocalizedString(n > 0 ? "KTCollageImageViewImageRegistedToolTip"
                                                                : "KTCollageImageViewNotImageRegistedToolTip"));
}

void KTCollageImageViewController::addImageButtonAction()
{
    if (!m_dataSource)
        return;
    const QList<QUrl> urls = m_dataSource->imageViewControllerChooseImageFiles(this);
    // An empty choice stops here, or a cancelled panel would bring up the alert that no image was
    // found.
    if (urls.isEmpty())
        return;
    addImagesFromURLs(urls);
}

void KTCollageImageViewController::collectionViewDroppedURLs(const QList<QUrl> &urls)
{
    addImagesFromURLs(urls);
}

void KTCollageImageViewController::addImagesFromURLs(const QList<QUrl> &urls)
{
    const QList<QUrl> photos = KTCollageDraggingOperation::onlyImageURLsShouldSearchDirectory(urls, true);
    if (photos.isEmpty()) {
        KTCollageAlert::showSheet(KTCollageAlert::notFoundImageAlert(), m_view ? m_view->window() : nullptr);
        return;
    }
    // Each photo is read once, on a worker thread so that the window stays
    // responsive while large photos decode; what cannot be decoded is
    // reported once all are read.
    ++m_pendingLoads;
    // The worker touches only photos and the two lists. Members are left to the function it
    // returns, which runs after the decoding.
    vp::runInBackground(this, [this, photos]() -> std::function<void()> {
        auto images = std::make_shared<KTCollageImageViewDataList>();
        auto unreadable = std::make_shared<QList<QUrl>>();
        for (const QUrl &u : photos) {
            auto data = std::make_shared<KTCollageImageViewData>(u.toLocalFile());
            if (data->image().isNull())
                unreadable->append(u);
            else
                images->append(data);
        }
        return [this, images, unreadable] {
            // Counted down before the early return, so the counter also falls when nothing was
            // readable.
            --m_pendingLoads;
            // Of five files with two broken, one alert names the first broken one and the other
            // three are still added.
            if (!unreadable->isEmpty())
                KTCollageAlert::showSheet(KTCollageAlert::unreadableImageAlert(unreadable->first()),
                                          m_view ? m_view->window() : nullptr);
            // The delegate is tested here and not before the load, since it may have changed while
            // the photos were decoding.
            if (images->isEmpty() || !m_delegate)
                return;
            KTCollageUndoGroup group;
            m_delegate->imageViewControllerAddedImages(this, *images);
        };
    });
}

void KTCollageImageViewController::deleteButtonAction(int row)
{
    if (!m_delegate || row < 0)
        return;
    // Takes no item out of the list itself: the row disappears when the strip is reloaded from the
    // data source.
    KTCollageUndoGroup group;
    m_delegate->imageViewControllerShouldRemoveImageAtIndex(row);
}
