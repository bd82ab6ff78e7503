// The floating section header of the contact list and the history views.
#include "Classes/ContactManager/Common/KTCMFloatingOutlineRowView.h"

#include "KTCommon/KTCommonColorUtil.h"

#include <QPainter>
#include <QScrollBar>
#include <QTreeView>

// Lays a section title over the top of a tree view and shrinks it as the next section arrives.
// updateFrame is the entry point: it computes the height from the top row and the one below, then
// hides or places the widget, and painting follows. The constructor connects to no signals, so the
// owner has to call updateFrame after scrolling, resizing or a change of data. calculateViewHeight
// also records the top row, which drawForeGround uses to find the header whose font and colour it
// copies.
QModelIndex KTCMFloatingOutlineRowViewUtil::topRow(const QTreeView *outline)
{
    return outline->indexAt(QPoint(1, 0)).siblingAtColumn(0);
}

QModelIndex KTCMFloatingOutlineRowViewUtil::nextTopRow(const QTreeView *outline)
{
    const QModelIndex top = topRow(outline);
    return top.isValid() ? outline->indexBelow(top) : QModelIndex();
}

bool KTCMFloatingOutlineRowViewUtil::isIntersectTopBorder(const QTreeView *outline, const QModelIndex &row)
{
    const QModelIndex top = topRow(outline);
    // visualRect is in viewport coordinates: a 20-pixel row scrolled up by 5 has its top at -5 and
    // is cut, while one at 0 is wholly visible.
    return top.isValid() && row.siblingAtColumn(0) == top && outline->visualRect(top).top() < 0;
}

KTCMFloatingOutlineRowView::KTCMFloatingOutlineRowView(QTreeView *outline, KTCMFloatingSectionSource *source)
    : QWidget(outline->viewport()), m_outline(outline), m_source(source)
{
    setObjectName(QStringLiteral("floatingSectionView"));
    // Clicks pass through to the rows underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

QString KTCMFloatingOutlineRowView::title() const
{
    const QModelIndex top = KTCMFloatingOutlineRowViewUtil::topRow(m_outline);
    return top.isValid() && m_source ? m_source->titleForSectionHeaderOfItem(top) : QString();
}

int KTCMFloatingOutlineRowView::calculateViewHeight()
{
    const QModelIndex top = KTCMFloatingOutlineRowViewUtil::topRow(m_outline);
    // Stored before the early returns, so an empty list leaves an invalid index and not a stale
    // row.
    m_lastTopRow = top;
    if (!top.isValid() || !m_source)
        return 0;
    // At the very top the first section's own header row is in sight.
    if (m_outline->verticalScrollBar()->value() <= 0)
        return 0;
    const QRect topRect = m_outline->visualRect(top);
    const QModelIndex next = KTCMFloatingOutlineRowViewUtil::nextTopRow(m_outline);
    const int fullHeight = topRect.height();
    // With 20-pixel rows and the top one at -8, the next header starts at 12, so the view is 12
    // high and ends where that header begins. The clamp keeps the result between 0 and one full
    // row.
    if (next.isValid() && m_source->isHeader(next))
        return std::clamp(m_outline->visualRect(next).top(), 0, fullHeight);
    return fullHeight;
}

void KTCMFloatingOutlineRowView::updateFrame()
{
    // Without sections the height is not computed, so m_lastTopRow keeps its earlier value while
    // the view is hidden.
    const int height = m_source && m_source->hasSection() ? calculateViewHeight() : 0;
    if (height <= 0 || title().isEmpty()) {
        hide();
        return;
    }
    setGeometry(0, 0, m_outline->viewport()->width(), height);
    show();
    raise();
    update();
}

void KTCMFloatingOutlineRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawBackGround(painter);
    drawForeGround(painter);
}

void KTCMFloatingOutlineRowView::drawBackGround(QPainter &painter)
{
    QColor fill = KTCommonColorUtil::contactFloatingSectionViewColor();
    fill.setAlphaF(0.8f);
    painter.fillRect(rect(), fill);
    painter.setPen(QPen(palette().color(QPalette::Mid), 2));
    // A 2-wide pen centred on height() - 1 fills the last two pixels; centred on the bottom edge,
    // half of it would fall outside the widget.
    painter.drawLine(QPointF(0, height() - 1), QPointF(width(), height() - 1));
}

void KTCMFloatingOutlineRowView::drawForeGround(QPainter &painter)
{
    const QString text = title();
    if (text.isEmpty())
        return;
    // Drawn as the section's own header row draws its title.
    QModelIndex section = m_lastTopRow;
    // The top row may lie deep in a section, so the walk goes up the parents until a header is
    // met. m_source needs no check here: title() is empty without a source, and that case has
    // already returned.
    while (section.isValid() && !m_source->isHeader(section))
        section = section.parent();
    const QFont font = section.isValid() ? section.data(Qt::FontRole).value<QFont>() : m_outline->font();
    const QVariant colour = section.isValid() ? section.data(Qt::ForegroundRole) : QVariant();
    painter.save();
    // A header without a font of its own gives a default QFont above, so the role is tested again
    // and the outline's font used instead.
    painter.setFont(section.isValid() && section.data(Qt::FontRole).isValid() ? font : m_outline->font());
    painter.setPen(colour.isValid() ? colour.value<QColor>() : palette().color(QPalette::Text));
    // The box does not depend on height(), so the title stays put while the view shrinks and is
    // cut from below.
    const QRectF box(m_offset.width(), m_offset.height(), width() - m_offset.width(),
                     QFontMetricsF(painter.font()).height());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}
