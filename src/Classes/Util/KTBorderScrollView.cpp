// A scroll view with an appearance-following border, and a vertically centred text cell.
#include "Classes/Util/KTBorderScrollView.h"
#include "Classes/Util/KTItemViewPainting.h"

#include "Classes/Util/KTCMBorderAndColorView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

QColor KTBorderScrollView::currentBorderColor() const
{
    return KTCMBorderAndColorView::isDarkMode() ? m_dark : m_light;
}

// Replaces the widget's entire style sheet, so rules set on it elsewhere are lost. With no valid
// colour the sheet leaves border-color out.
void KTBorderScrollView::drawBorder()
{
    const QColor c = currentBorderColor();
    QString sheet = QStringLiteral("KTBorderScrollView { border-width: %1px; border-style: solid;").arg(m_borderWidth);
    if (c.isValid())
        sheet += QStringLiteral(" border-color: %1;").arg(c.name(QColor::HexArgb));
    sheet += QLatin1Char('}');
    // Applying a sheet restyles the widget and may raise further change events that lead back
    // here; the comparison ends that cycle.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

void KTBorderScrollView::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        drawBorder();
}

// Picks up an appearance change before the view becomes visible, even if no setter has run.
void KTBorderScrollView::showEvent(QShowEvent *event)
{
    drawBorder();
    QScrollArea::showEvent(event);
}

// For bounds at y 0 and 20 high with text 14 high, y is -0.5 + 3 = 2.5.
QRectF KTDEMiddleAlignedTextFieldCell::titleRectForBounds(const QRectF &bounds, double textHeight)
{
    return QRectF(bounds.x() + 2, bounds.y() - 0.5 + (bounds.height() - textHeight) / 2, bounds.width() - 2,
                  textHeight);
}

void KTDEMiddleAlignedTextFieldCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    KTItemViewPainting::drawBackground(painter, opt);
    // The rectangle is exactly one font height tall, so top alignment inside it yields vertically
    // centred text. The base paint is not called, as it would place the text itself.
    const QRectF r = titleRectForBounds(option.rect, QFontMetricsF(opt.font).height());
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(r, Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}
