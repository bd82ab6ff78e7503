// Cells of the lists' columns.
#include "Classes/Util/ImageAndTextCell.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <cmath>

namespace {
// The gap lies only to the left of the image: with a 16 wide image in a cell at x 0, the image
// covers 3 to 19 and the text frame starts at 19.
constexpr int kImageInset = 3;

// Saving and restoring matters because the image-less cell goes on painting its text with the same
// painter, which must not inherit the grey half-width pen.
void drawMiddleLine(QPainter *painter, const QRectF &frame)
{
    painter->save();
    QPen pen{QColor(Qt::gray)};
    pen.setWidthF(0.5);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(frame.x(), frame.y() + frame.height() / 2, frame.width(), 0.5));
    painter->restore();
}
} // namespace

// Without a parent the caller owns the new cell and must delete it.
ImageAndTextCell *ImageAndTextCell::copy(QObject *parent) const
{
    auto *c = new ImageAndTextCell(parent);
    c->setImage(m_image);
    return c;
}

// The image is never scaled. A 15 high image in a 20 high cell starts ceil(2.5) = 3 below the top;
// a 23 high one gives ceil(-1.5) = -1 and so begins above the cell.
QRectF ImageAndTextCell::imageFrameForCellFrame(const QRectF &cellFrame) const
{
    if (m_image.isNull())
        return QRectF();
    return QRectF(cellFrame.x() + kImageInset,
                  cellFrame.y() + std::ceil((cellFrame.height() - m_image.height()) / 2.0), m_image.width(),
                  m_image.height());
}

// Painting and editor placement both take their text area from here, so the two stay aligned.
// Without an image the whole frame is text.
QRectF ImageAndTextCell::textFrameForCellFrame(const QRectF &cellFrame) const
{
    const double strip = m_image.isNull() ? 0 : m_image.width() + kImageInset;
    return cellFrame.adjusted(strip, 0, 0, 0);
}

QSize ImageAndTextCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Only the width grows; the height stays the text's, so an image taller than the text does not
    // enlarge the row.
    s.rwidth() += (m_image.isNull() ? 0 : m_image.width()) + kImageInset;
    return s;
}

void ImageAndTextCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRectF frame = option.rect;
    if (m_image.isNull()) {
        drawMiddleLine(painter, frame);
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The base delegate later paints only the narrowed text part, so the model's background has to
    // be filled behind the image here. The strip ends exactly where the text frame begins.
    const QRectF imagePart(frame.x(), frame.y(), m_image.width() + kImageInset, frame.height());
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QBrush>())
        painter->fillRect(imagePart, background.value<QBrush>());
    // Qt's views draw top-down, so the top of the image lies half the free height down.
    painter->drawImage(imageFrameForCellFrame(frame).topLeft(), m_image);
    QStyleOptionViewItem rest = option;
    rest.rect = textFrameForCellFrame(frame).toRect();
    QStyledItemDelegate::paint(painter, rest, index);
}

// Keeps the editor off the image, which stays visible during editing.
void ImageAndTextCell::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    QStyleOptionViewItem rest = option;
    rest.rect = textFrameForCellFrame(option.rect).toRect();
    QStyledItemDelegate::updateEditorGeometry(editor, rest, index);
}

void KTTextOrLineCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A line cell ignores the index altogether: no text and no selection background is painted.
    if (m_isLine) {
        drawMiddleLine(painter, option.rect);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

QString KTMultipleStateCell::stringForDisplayTitle(qint64 state) const
{
    // Tested before the titles, so the exceptional title shows even when the title list is empty.
    if (state == -1)
        return m_exceptionalTitle;
    if (m_titleArray.isEmpty() || state < 0 || state >= m_titleArray.size())
        return QString();
    return m_titleArray.at(state);
}

// The second modulo keeps negative states in range. With three titles, 2 gives 0, -1 gives 0, and
// -5 gives (-4 % 3 + 3) % 3 = 2. An empty list returns the state unchanged, which also avoids
// dividing by zero.
qint64 KTMultipleStateCell::nextState(qint64 state) const
{
    if (m_titleArray.isEmpty())
        return state;
    return ((state + 1) % m_titleArray.size() + m_titleArray.size()) % m_titleArray.size();
}

QVariantMap KTMultipleStateCell::encode() const
{
    return {{QStringLiteral("titleArray"), m_titleArray}};
}

// An archive without the key leaves an empty title list; the exceptional title keeps its present
// value.
void KTMultipleStateCell::decode(const QVariantMap &archive)
{
    m_titleArray = archive.value(QStringLiteral("titleArray")).toStringList();
    m_isPressed = false;
}

void KTMultipleStateCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setClipRect(option.rect);
    // The row's own background (its selection) first, without a text of its own.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget *widget = option.widget;
    (widget ? widget->style() : QApplication::style())
        ->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);
    // Filled after the row background and before the title, so the pressed tint hides the
    // selection but not the text.
    if (m_isPressed)
        painter->fillRect(option.rect, QColor::fromRgbF(0.9, 0.9, 0.9, 1.0));
    const QVariant value = index.data(Qt::EditRole);
    if (value.isValid()) {
        const QString title = stringForDisplayTitle(value.toLongLong());
        // Null, not merely empty, marks a state that has no title.
        if (!title.isNull()) {
            painter->setFont(option.font);
            const bool selected = option.state & QStyle::State_Selected;
            painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            painter->drawText(option.rect, Qt::AlignCenter, title);
        }
    }
    painter->restore();
}

bool KTMultipleStateCell::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    if (!(index.flags() & Qt::ItemIsEnabled))
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        m_isPressed = true;
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // The flag is read and cleared before the position check, so releasing outside the cell
        // cancels the click, and a release without a preceding press changes nothing.
        const bool wasPressed = m_isPressed;
        m_isPressed = false;
        const auto *me = static_cast<QMouseEvent *>(event);
        if (wasPressed && option.rect.contains(me->position().toPoint()) && !m_titleArray.isEmpty()) {
            model->setData(index, nextState(index.data(Qt::EditRole).toLongLong()), Qt::EditRole);
            return true;
        }
    }
    return false;
}

void KTColumnHeaderPopUpButtonCell::drawWithFrame(QPainter *painter, const QRectF &frame, const QString &title,
                                                  const QWidget *header)
{
    QStyleOptionComboBox opt;
    if (header)
        opt.initFrom(header);
    // Must follow initFrom, which sets the rectangle to that of the whole header widget. A frame
    // at x 100 and 80 wide gives a button at 103, 70 wide.
    opt.rect = popUpFrameForHeaderFrame(frame).toRect();
    opt.currentText = title;
    opt.frame = false;
    QStyle *style = header ? header->style() : QApplication::style();
    // The complex control draws the button and its arrow but no text; the label call adds the
    // title on top.
    style->drawComplexControl(QStyle::CC_ComboBox, &opt, painter, header);
    style->drawControl(QStyle::CE_ComboBoxLabel, &opt, painter, header);
}
