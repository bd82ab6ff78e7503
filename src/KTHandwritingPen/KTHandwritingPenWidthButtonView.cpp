/*
 * Previews the current pen stroke on a button and opens a popup of widths when the left button is
 * released over it. Width and colour are read from the pen state at paint time and not kept here,
 * so updateView() must follow a change of state. A width picked in the popup goes out as
 * selectPenWidth; this code does not write it to the state.
 */
#include "KTHandwritingPen/KTHandwritingPenWidthButtonView.h"

#include "KTHandwritingPen/KTHandwritingPenPenState.h"
#include "KTHandwritingPen/KTHandwritingPenWidthPopoverView.h"

#include <QMouseEvent>
#include <QPainter>

KTHandwritingPenWidthButtonView::KTHandwritingPenWidthButtonView(const KTHandwritingPenPenState *state, QWidget *parent)
    : KTHandwritingPenHaveDownImageView(parent), m_state(state), m_popover(new KTHandwritingPenWidthPopoverView(state, this))
{
    setObjectName(QStringLiteral("handwritingPenWidthButtonView"));
    setToolTip(QStringLiteral("ペンの太さを選択するには、ここをクリックします。"));
    setFixedSize(90, 24);
    // The popup is hidden before the width is sent on.
    connect(m_popover, &KTHandwritingPenWidthPopoverView::penWidthChosen, this, [this](double width) {
        m_popover->hide();
        Q_EMIT selectPenWidth(width);
    });
}

KTHandwritingPenWidthButtonView::~KTHandwritingPenWidthButtonView() = default;

// The popup's rows also read the state only when painted, so they are repainted too.
void KTHandwritingPenWidthButtonView::updateView()
{
    update();
    if (m_popover)
        for (QWidget *row : m_popover->findChildren<QWidget *>())
            row->update();
}

void KTHandwritingPenWidthButtonView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_state) {
        p.setPen(QPen(m_state->currentPenColor(), m_state->currentPenWidth(), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(5, height() / 2.0), QPointF(width() - 5, height() / 2.0));
    }
    drawBorder(p, true, true);
}

void KTHandwritingPenWidthButtonView::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that ends outside the button opens nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !m_popover)
        return;
    // The popup is a window of its own and is placed in screen coordinates.
    m_popover->move(mapToGlobal(QPoint(0, height())));
    m_popover->show();
}
