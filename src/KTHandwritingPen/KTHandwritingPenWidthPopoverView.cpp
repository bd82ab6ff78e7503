/*
 * Builds a popup with one clickable row per pen width and passes a row's choice on as
 * penWidthChosen. The rows hold their own width but ask the shared pen state for colour and
 * current width at each paint. The popup neither changes that state nor hides itself on a choice;
 * both are left to the receiver of the signal.
 */
#include "KTHandwritingPen/KTHandwritingPenWidthPopoverView.h"

#include "KTHandwritingPen/KTHandwritingPenPenState.h"

#include <QMouseEvent>
#include <QPainter>

const QList<float> &KTHandwritingPenWidthPopoverViewModel::penWidthInfos()
{
    static const QList<float> widths = {1.0f, 3.25f, 5.5f, 7.75f, 10.0f};
    return widths;
}

KTHandwritingPenSelectWidthView::KTHandwritingPenSelectWidthView(double lineWidth, const KTHandwritingPenPenState *state,
                                                                 QWidget *parent)
    : QWidget(parent), m_lineWidth(lineWidth), m_state(state)
{
}

// Exact comparison works because each listed width, such as 3.25 or 7.75, has an exact float value
// that widens to double unchanged. Without a state no row is framed.
bool KTHandwritingPenSelectWidthView::isFramed() const { return m_state && m_state->currentPenWidth() == m_lineWidth; }

void KTHandwritingPenSelectWidthView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(m_state ? m_state->currentPenColor() : QColor(Qt::black), m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(5, height() / 2.0), QPointF(width() - 5, height() / 2.0));
    p.restore();
    if (isFramed()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 3));
        // The 3-wide pen is centred on the rectangle's edge, so an inset of 1.5 keeps the whole
        // frame inside the row.
        p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

void KTHandwritingPenSelectWidthView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT selectWidth(m_lineWidth);
}

KTHandwritingPenWidthPopoverView::KTHandwritingPenWidthPopoverView(const KTHandwritingPenPenState *state, QWidget *parent)
    : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("KTHandwritingPenWidthPopoverView"));
    setAttribute(Qt::WA_StyledBackground);
    int y = 5;
    for (float width : KTHandwritingPenWidthPopoverViewModel::penWidthInfos()) {
        auto *row = new KTHandwritingPenSelectWidthView(width, state, this);
        row->setGeometry(10, y, 80, 20);
        connect(row, &KTHandwritingPenSelectWidthView::selectWidth, this, &KTHandwritingPenWidthPopoverView::penWidthChosen);
        m_selectWidthViews.append(row);
        y += 25;
    }
    const int n = int(m_selectWidthViews.size());
    // Five rows start at y = 5, 30, 55, 80 and 105; the height is 6 * 5 + 5 * 20 = 130, leaving 5
    // below the last.
    setFixedSize(100, (n + 1) * 5 + n * 20);
}
