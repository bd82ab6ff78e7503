/*
 * Paints a stamp scaled and centred in a fixed square, under a child frame that is shown or hidden
 * with the selection.
 */
#include "KTKorokoroStamp/KTKorokoroStampPreviewCollectionViewItem.h"

#include <QFrame>
#include <QPainter>

KTKorokoroStampPreviewCollectionViewItem::KTKorokoroStampPreviewCollectionViewItem(QWidget *parent)
    : QWidget(parent), m_itemViewBox(new QFrame(this))
{
    // The size must be fixed before the frame takes rect() below; since it does not change
    // afterwards, the frame needs no resize handling.
    setFixedSize(kItemSide, kItemSide);
    // Clicks go to the grid, which knows the cells.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The #itemViewBox selector in the style sheet matches this object name; the two must change
    // together or the border is lost.
    m_itemViewBox->setObjectName(QStringLiteral("itemViewBox"));
    m_itemViewBox->setGeometry(rect());
    m_itemViewBox->setStyleSheet(QStringLiteral("#itemViewBox { border: 2px solid palette(highlight); border-radius: 6px; }"));
    m_itemViewBox->setVisible(false);
}

void KTKorokoroStampPreviewCollectionViewItem::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void KTKorokoroStampPreviewCollectionViewItem::setSelected(bool selected)
{
    m_selected = selected;
    m_itemViewBox->setVisible(selected);
}

void KTKorokoroStampPreviewCollectionViewItem::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture gets 42 × 42, which leaves 4 on each side for the frame: 256 × 128 becomes 42 ×
    // 21, drawn at (4, 14.5).
    const QSizeF size = QSizeF(m_image.size()).scaled(QSizeF(kItemSide - 8, kItemSide - 8), Qt::KeepAspectRatio);
    p.drawImage(QRectF(QPointF((kItemSide - size.width()) / 2, (kItemSide - size.height()) / 2), size), m_image);
}
