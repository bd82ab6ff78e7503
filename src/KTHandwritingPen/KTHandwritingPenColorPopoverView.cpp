/*
 * Builds a popup grid of colour swatches and reports a click on one as the chosen colour. The
 * popover makes one child swatch per colour and places it by its index; a swatch paints itself,
 * follows the mouse and emits selectColor, which the popover passes on as penColorChosen. Popover
 * and swatches share one pen state that they do not own. It is read at each paint, so it must
 * outlive them.
 */
#include "KTHandwritingPen/KTHandwritingPenColorPopoverView.h"

#include "KTHandwritingPen/KTHandwritingPenColor.h"
#include "KTHandwritingPen/KTHandwritingPenPenState.h"

#include <QMouseEvent>
#include <QPainter>

KTHandwritingPenSelectColorView::KTHandwritingPenSelectColorView(const QColor &fillColor,
                                                                 const KTHandwritingPenPenState *state, QWidget *parent)
    : QWidget(parent), m_fillColor(fillColor), m_state(state)
{
    setFixedSize(kSide, kSide);
}

bool KTHandwritingPenSelectColorView::isFramed() const
{
    // Without a state the swatch is framed by the mouse alone.
    return m_mouseOver || (m_state && KTHandwritingPenColor::compareCalibratedRGB(m_fillColor, m_state->currentPenColor()));
}

void KTHandwritingPenSelectColorView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (isFramed())
        p.fillRect(rect(), QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3));
    // The colour leaves a margin of 2 on each side: of a 20 by 20 swatch 16 by 16 is colour, and
    // the grey beneath shows around it as the frame.
    p.fillRect(QRect(2, 2, width() - 4, height() - 4), m_fillColor);
}

void KTHandwritingPenSelectColorView::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that took the press, even when the pointer has left it,
    // so dragging off a swatch before letting go chooses nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT selectColor(m_fillColor);
}

void KTHandwritingPenSelectColorView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_mouseOver = true;
    update();
}

void KTHandwritingPenSelectColorView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_mouseOver = false;
    update();
}

KTHandwritingPenColorPopoverView::KTHandwritingPenColorPopoverView(const KTHandwritingPenPenState *state, QWidget *parent)
    : QWidget(parent, Qt::Popup), m_state(state)
{
    setObjectName(QStringLiteral("KTHandwritingPenColorPopoverView"));
    setAttribute(Qt::WA_StyledBackground);
    using namespace KTHandwritingPenColorPopoverViewModel;
    const QList<QColor> &regular = regularColors();
    for (int i = 0; i < regular.size(); ++i)
        addSwatch(regular.at(i), QPoint(5 + i * KTHandwritingPenSelectColorView::kSide, 5));
    const QList<QList<QColor>> &families = selectColors();
    qsizetype largest = 0;
    for (int f = 0; f < families.size(); ++f) {
        largest = qMax(largest, families.at(f).size());
        for (int s = 0; s < families.at(f).size(); ++s)
            addSwatch(families.at(f).at(s),
                      QPoint(5 + f * KTHandwritingPenSelectColorView::kSide, 30 + s * KTHandwritingPenSelectColorView::kSide));
    }
    const int m = int(qMax(regular.size(), families.size()));
    // Twelve columns give a width of 12 * 20 + 10 = 250. With twelve shades the height is 13 * 20
    // + 15 = 275: the last row starts at 30 + 11 * 20 = 250 and ends at 270, which leaves 5 below
    // it.
    setFixedSize(m * 20 + 10, int(largest + 1) * 20 + 10 + 5);
}

void KTHandwritingPenColorPopoverView::addSwatch(const QColor &color, QPoint at)
{
    auto *swatch = new KTHandwritingPenSelectColorView(color, m_state, this);
    swatch->move(at);
    connect(swatch, &KTHandwritingPenSelectColorView::selectColor, this, &KTHandwritingPenColorPopoverView::penColorChosen);
    m_selectColorViews.append(swatch);
}
