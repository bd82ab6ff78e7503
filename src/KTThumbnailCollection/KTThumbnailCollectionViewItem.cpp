#include "KTThumbnailCollectionViewItem.h"

#include "KTThumbnailCollectionCommonUtil.h"
#include "KTThumbnailCollectionFavoriteButton.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

KTThumbnailCollectionViewItem::KTThumbnailCollectionViewItem(QListView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_favoriteButton(new KTThumbnailCollectionFavoriteButton(view))
{
}

QRect KTThumbnailCollectionViewItem::imageRect(const QRect &cell)
{
    return cell.adjusted(6, 6, -6, -kTitleHeight - 4);
}

QRect KTThumbnailCollectionViewItem::favoriteButtonRect(const QRect &cell)
{
    const QRect image = imageRect(cell);
    return QRect(image.right() - 24, image.top() + 2, 24, 24);
}

QSize KTThumbnailCollectionViewItem::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (index.data(KTThumbnailIsHeaderRole).toBool())
        return QSize(std::max(1, m_view->viewport()->width() - 2 * m_view->spacing() - 2), kHeaderHeight);
    return QSize(m_side, m_side + kTitleHeight);
}

void KTThumbnailCollectionViewItem::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    painter->save();
    const QRect r = option.rect;
    if (index.data(KTThumbnailIsHeaderRole).toBool()) {
        painter->fillRect(r, QColor(0xe8, 0xe8, 0xe8));
        QFont f = option.font;
        f.setBold(true);
        painter->setFont(f);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(r.adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
        painter->restore();
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        const bool focused = m_view->hasFocus();
        painter->fillRect(r, focused ? option.palette.color(QPalette::Highlight) : QColor(0xb0, 0xb0, 0xb0));
    }
    const QRect imageArea = imageRect(r);
    const QImage image = m_images.imageForPath(index.data(KTThumbnailImagePathRole).toString(), imageArea.size(),
                                               m_view->viewport());
    if (!image.isNull()) {
        const qreal ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
        QSizeF size = QSizeF(image.size()) / ratio;
        size.scale(imageArea.size(), Qt::KeepAspectRatio);
        const QRectF target(imageArea.center().x() - size.width() / 2.0 + 0.5,
                            imageArea.center().y() - size.height() / 2.0 + 0.5, size.width(), size.height());
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, image);
        painter->setPen(QColor(0xcc, 0xcc, 0xcc));
        painter->drawRect(target.adjusted(0, 0, -1, -1));
    }
    const bool favorite = index.data(KTThumbnailIsFavoriteRole).toBool();
    const bool hovered = m_favoriteButton->hoverOpacity(index) > 0.0;
    const bool fading = m_favoriteButton->fadeProgress(index) < 1.0;
    // On the selection colour the star shows its highlighted variant.
    if (index.data(KTThumbnailShowsFavoriteButtonRole).toBool() && (favorite || hovered || fading))
        m_favoriteButton->draw(*painter, favoriteButtonRect(r), index, favorite, selected, m_images);
    painter->setPen(selected ? QColor(Qt::white) : option.palette.color(QPalette::Text));
    const QRect title(r.left() + 4, r.bottom() - kTitleHeight - 2, r.width() - 8, kTitleHeight);
    painter->drawText(title, Qt::AlignCenter,
                      option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, title.width()));
    painter->restore();
}

bool KTThumbnailCollectionViewItem::editorEvent(QEvent *event, QAbstractItemModel *model,
                                                const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && !index.data(KTThumbnailIsHeaderRole).toBool()
        && index.data(KTThumbnailShowsFavoriteButtonRole).toBool()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && favoriteButtonRect(option.rect).contains(mouse->position().toPoint())) {
            m_favoriteButton->sendAction(index);
            model->setData(index, !index.data(KTThumbnailIsFavoriteRole).toBool(), KTThumbnailIsFavoriteRole);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void KTThumbnailCollectionViewItem::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                 const QModelIndex &index) const
{
    QStyledItemDelegate::setModelData(editor, model, index);
    vp::NotificationCenter::defaultCenter().postNotification(
        KTThumbnailCollectionViewItemTextDidEndEditingNotification, m_view,
        {{KTThumbnailCollectionViewItemUserInfoKeyItem, index.row()}});
}

void KTThumbnailCollectionViewItem::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                         const QModelIndex &) const
{
    const QRect r = option.rect;
    editor->setGeometry(r.left() + 2, r.bottom() - kTitleHeight - 2, r.width() - 4, kTitleHeight);
}

KTCollectionView::KTCollectionView(QWidget *parent)
    : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(false);
    setSpacing(4);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Right clicks are told to the listeners; no menu of the view or its parents.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void KTCollectionView::mousePressEvent(QMouseEvent *event)
{
    const bool rightClick = event->button() == Qt::RightButton ||
                            (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier));
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!rightClick || !index.isValid() || index.data(KTThumbnailIsHeaderRole).toBool()) {
        QListView::mousePressEvent(event);
        return;
    }
    vp::NotificationCenter::defaultCenter().postNotification(
        KTThumbnailCollectionViewItemRightClickNotification, this,
        {{KTThumbnailCollectionViewItemUserInfoKeyItem, index.row()},
         {KTThumbnailCollectionViewItemUserInfoKeyGlobalPosition, event->globalPosition().toPoint()}});
}

void KTCollectionView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        vp::NotificationCenter::defaultCenter().postNotification(KTCollectionViewReturnKeyNotificationName, this);
        return;
    }
    const bool arrow = event->key() >= Qt::Key_Left && event->key() <= Qt::Key_Down;
    if (arrow && (event->modifiers() & Qt::ShiftModifier))
        return;
    QListView::keyPressEvent(event);
}

void KTCollectionView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && !index.data(KTThumbnailIsHeaderRole).toBool()) {
        setCurrentIndex(index);
        vp::NotificationCenter::defaultCenter().postNotification(
            KTThumbnailCollectionViewItemDoubleClick, this, {{KTThumbnailCollectionViewItemUserInfoKeyItem, index.row()}});
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void KTCollectionView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // Header rows span the new width.
    scheduleDelayedItemsLayout();
}
