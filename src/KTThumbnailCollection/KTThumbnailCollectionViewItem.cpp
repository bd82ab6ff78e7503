/*
 * Lays out, paints and edits the cells of the thumbnail grid, and turns the user's input on the
 * grid into notifications. The delegate computes the places of picture, title and star from the
 * cell's rectangle alone, and painting, hit testing and the title editor share these functions, so
 * they must stay in step. The model supplies path, mark and header flag through the roles; a click
 * on the star starts the fade in the favourite button and then writes the mark back to the model.
 * The view handles keys and clicks itself where a listener is to decide, and passes the rest to
 * its base class.
 */
#include "KTThumbnailCollectionViewItem.h"

#include "KTThumbnailCollectionCommonUtil.h"
#include "KTThumbnailCollectionFavoriteButton.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cstdlib>

KTThumbnailCollectionViewItem::KTThumbnailCollectionViewItem(QListView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_favoriteButton(new KTThumbnailCollectionFavoriteButton(view))
{
}

int KTThumbnailCollectionViewItem::titleHeight()
{
    // With a line spacing of 16 this is 2 * 16 + 4 = 36.
    return kTitleLines * QFontMetrics(QApplication::font()).lineSpacing() + 4;
}

QRect KTThumbnailCollectionViewItem::imageRect(const QRect &cell)
{
    // For a side of 160 and a title height of 36 the cell is 160 x 196 and the picture gets 148 x
    // 150, from (6, 6). The height taken off at the bottom must match titleRect, or picture and
    // title overlap.
    return cell.adjusted(6, 6, -6, -titleHeight() - 4);
}

QRect KTThumbnailCollectionViewItem::titleRect(const QRect &cell)
{
    // In the same 160 x 196 cell, bottom() is 195, so the title starts at 157, just under the
    // picture's last row at 155.
    return QRect(cell.left() + 4, cell.bottom() - titleHeight() - 2, cell.width() - 8, titleHeight());
}

QStringList KTThumbnailCollectionViewItem::titleLines(const QString &title, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    if (title.isEmpty() || width <= 0 || maxLines <= 0)
        return lines;
    QTextLayout layout(title, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the line's length is read; until then the layout has not
        // decided where the line breaks.
        line.setLineWidth(width);
        // With maxLines 1 this holds for the first line already, so the whole title is elided at
        // once.
        if (lines.size() == maxLines - 1) {
            // The last line takes the rest, cut only when it does not fit.
            const QString rest = title.mid(line.textStart());
            lines << QFontMetrics(font).elidedText(rest.trimmed(), Qt::ElideRight, width);
            break;
        }
        // Trimming drops the space left at the break, which would push the centred line off its
        // middle.
        lines << title.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QRect KTThumbnailCollectionViewItem::favoriteButtonRect(const QRect &cell)
{
    const QRect image = imageRect(cell);
    // Used for drawing and for the click test alike, so the place that reacts is the place where
    // the star is seen.
    return QRect(image.right() - 24, image.top() + 2, 24, 24);
}

QSize KTThumbnailCollectionViewItem::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // A header takes nearly the whole viewport width, so no cell fits beside it: 800 wide with a
    // spacing of 4 gives 790. The lower bound of 1 keeps the size valid in a very narrow view.
    if (index.data(KTThumbnailIsHeaderRole).toBool())
        return QSize(std::max(1, m_view->viewport()->width() - 2 * m_view->spacing() - 2), kHeaderHeight);
    return QSize(m_side, m_side + titleHeight());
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
        // The size is taken in logical units: 296 x 300 pixels at a ratio of 2 count as 148 x 150.
        const qreal ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
        QSizeF size = QSizeF(image.size()) / ratio;
        // Fits the picture into its area, enlarging or shrinking it: 400 x 200 in 148 x 150
        // becomes 148 x 74.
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
    // A cell whose mark was just taken away still needs its star drawn until the click's fade
    // ends, even if the pointer has left.
    const bool fading = m_favoriteButton->fadeProgress(index) < 1.0;
    // On the selection colour the star shows its highlighted variant.
    if (index.data(KTThumbnailShowsFavoriteButtonRole).toBool() && (favorite || hovered || fading))
        m_favoriteButton->draw(*painter, favoriteButtonRect(r), index, favorite, selected, m_images);
    painter->setPen(selected ? QColor(Qt::white) : option.palette.color(QPalette::Text));
    const QRect title = titleRect(r);
    const int lineHeight = option.fontMetrics.lineSpacing();
    // The area is measured in the application's font but drawn in the view's. Of a height of 36, a
    // line height of 16 gives two lines and one of 24 gives one.
    const int fitting = std::clamp(title.height() / std::max(1, lineHeight), 1, int(kTitleLines));
    const QStringList lines = titleLines(index.data().toString(), option.font, title.width(), fitting);
    // Centres the block of lines in the title area: a single line of 16 in a height of 36 starts
    // 10 below the top, two lines start 2 below.
    QRect line(title.left(), title.top() + (title.height() - int(lines.size()) * lineHeight) / 2, title.width(), lineHeight);
    for (const QString &text : lines) {
        painter->drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, text);
        line.translate(0, lineHeight);
    }
    painter->restore();
}

bool KTThumbnailCollectionViewItem::editorEvent(QEvent *event, QAbstractItemModel *model,
                                                const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && !index.data(KTThumbnailIsHeaderRole).toBool()
        && index.data(KTThumbnailShowsFavoriteButtonRole).toBool()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && favoriteButtonRect(option.rect).contains(mouse->position().toPoint())) {
            // The fade starts first, so a redraw caused by the model's change already finds it
            // running.
            m_favoriteButton->sendAction(index);
            model->setData(index, !index.data(KTThumbnailIsFavoriteRole).toBool(), KTThumbnailIsFavoriteRole);
            // Ends the release here, so the base delegate does not handle it as well.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void KTThumbnailCollectionViewItem::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                 const QModelIndex &index) const
{
    // The base writes the text to the model first, so a listener that reads the row gets the
    // edited title.
    QStyledItemDelegate::setModelData(editor, model, index);
    vp::NotificationCenter::defaultCenter().postNotification(
        KTThumbnailCollectionViewItemTextDidEndEditingNotification, m_view,
        {{KTThumbnailCollectionViewItemUserInfoKeyItem, index.row()}});
}

void KTThumbnailCollectionViewItem::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                         const QModelIndex &) const
{
    const QRect title = titleRect(option.rect);
    // The editor keeps its own height when that is smaller than the title area and is centred in
    // it, otherwise it is cut to the area.
    const int height = std::min(title.height(), editor->sizeHint().height());
    editor->setGeometry(title.left() - 2, title.top() + (title.height() - height) / 2, title.width() + 4, height);
}

KTCollectionView::KTCollectionView(QWidget *parent)
    : KTNotMultipleSelectKeyDownCollectionView(parent)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    // Headers and thumbnails differ in size, so the view must ask sizeHint for each item instead
    // of reusing the first answer.
    setUniformItemSizes(false);
    // sizeHint subtracts this spacing when it computes the header width.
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
    // Clicks on headers and on empty ground take the normal path. A right click on a cell does not
    // reach the base, so it leaves the selection and the current item as they are.
    if (!rightClick || !index.isValid() || index.data(KTThumbnailIsHeaderRole).toBool()) {
        KTNotMultipleSelectKeyDownCollectionView::mousePressEvent(event);
        return;
    }
    vp::NotificationCenter::defaultCenter().postNotification(
        KTThumbnailCollectionViewItemRightClickNotification, this,
        {{KTThumbnailCollectionViewItemUserInfoKeyItem, index.row()},
         {KTThumbnailCollectionViewItemUserInfoKeyGlobalPosition, event->globalPosition().toPoint()}});
}

QModelIndex KTCollectionView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    QAbstractItemModel *m = model();
    if (!m || !current.isValid())
        return KTNotMultipleSelectKeyDownCollectionView::moveCursor(action, modifiers);
    const auto isCell = [m](int row) { return !m->index(row, 0).data(KTThumbnailIsHeaderRole).toBool(); };
    switch (action) {
    case MoveLeft:
    case MoveRight: {
        // In a right-to-left layout the next row lies to the left, so the step is reversed there.
        const int step = (action == MoveRight) != isRightToLeft() ? 1 : -1;
        // Header rows are stepped over: with headers at rows 0 and 3, Right from row 2 goes to row
        // 4, and Left from row 1 finds no cell and stays.
        for (int row = current.row() + step; row >= 0 && row < m->rowCount(); row += step)
            if (isCell(row))
                return m->index(row, 0);
        return current;
    }
    case MoveUp:
    case MoveDown: {
        const QRect here = visualRect(current);
        QModelIndex best;
        int bestDy = 0, bestDx = 0;
        // Compares the actual rectangles, because headers and partly filled lines rule out
        // counting a fixed number of columns. The smallest vertical distance wins, then the
        // smallest horizontal one; in a full tie the earlier row stays. From a centre at x 500 to
        // a line with centres at 80 and 250, the cell at 250 is taken.
        for (int row = 0; row < m->rowCount(); ++row) {
            if (!isCell(row))
                continue;
            const QRect r = visualRect(m->index(row, 0));
            const int dy = action == MoveDown ? r.top() - here.top() : here.top() - r.top();
            if (dy <= 0)
                continue;
            const int dx = std::abs(r.center().x() - here.center().x());
            if (!best.isValid() || dy < bestDy || (dy == bestDy && dx < bestDx)) {
                best = m->index(row, 0);
                bestDy = dy;
                bestDx = dx;
            }
        }
        return best.isValid() ? best : current;
    }
    default:
        return KTNotMultipleSelectKeyDownCollectionView::moveCursor(action, modifiers);
    }
}

void KTCollectionView::keyPressEvent(QKeyEvent *event)
{
    // While a title is being edited, Return goes to the base class instead of being posted.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        vp::NotificationCenter::defaultCenter().postNotification(KTCollectionViewReturnKeyNotificationName, this);
        return;
    }
    KTNotMultipleSelectKeyDownCollectionView::keyPressEvent(event);
}

void KTCollectionView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && !index.data(KTThumbnailIsHeaderRole).toBool()) {
        // Made current before the post, so a listener that asks the view finds the clicked cell.
        setCurrentIndex(index);
        vp::NotificationCenter::defaultCenter().postNotification(
            KTThumbnailCollectionViewItemDoubleClick, this, {{KTThumbnailCollectionViewItemUserInfoKeyItem, index.row()}});
        return;
    }
    KTNotMultipleSelectKeyDownCollectionView::mouseDoubleClickEvent(event);
}

// Dropping this new layout would leave the headers at their old width, since sizeHint takes it
// from the viewport. It is delayed, so several resizes in a row can share one layout.
void KTCollectionView::resizeEvent(QResizeEvent *event)
{
    KTNotMultipleSelectKeyDownCollectionView::resizeEvent(event);
    // Header rows span the new width.
    scheduleDelayedItemsLayout();
}
