/*
 * Gives a control an arrow picture that shows while the mouse is over it, and the means to draw a
 * border with rounded ends. Resizing places the arrow, entering and leaving show and hide it, and
 * drawBorder strokes the path that controlOutline builds.
 */
#include "KTHandwritingPen/KTHandwritingPenHaveDownImageView.h"

#include "KTHandwritingPen/KTHandwritingPenColor.h"
#include "KTHandwritingPen/KTHandwritingPenPenState.h"
#include "KTHandwritingPenBundle.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

KTHandwritingPenHaveDownImageView::KTHandwritingPenHaveDownImageView(QWidget *parent)
    : QWidget(parent), m_downImageView(new QLabel(this))
{
    m_downImageView->setObjectName(QStringLiteral("downImageView"));
    m_downImageView->setScaledContents(true);
    m_downImageView->setPixmap(QPixmap::fromImage(KTHandwritingPenBundle::imageNamed(QStringLiteral("DropDownImage"))));
    // Mouse events pass through the arrow, so a click on it lands on the control itself.
    m_downImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_downImageView->hide();
    setFocusPolicy(Qt::ClickFocus);
}

void KTHandwritingPenHaveDownImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A square of the height less 4, 4 from the right edge, 2 from the top.
    const int side = qMax(0, height() - 4);
    // A control 60 wide and 24 high gets an arrow 20 square at x = 36. The clamp above keeps a
    // control lower than 4 from asking for a negative size.
    m_downImageView->setGeometry(width() - side - 4, 2, side, side);
}

void KTHandwritingPenHaveDownImageView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_downImageView->show();
}

void KTHandwritingPenHaveDownImageView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_downImageView->hide();
}

QPainterPath KTHandwritingPenHaveDownImageView::controlOutline(const QRectF &b, bool roundLeft, bool roundRight)
{
    const double r = KTHandwritingPenButtonViewRoundRadius;
    QPainterPath path;
    // The path runs clockwise from the top left. At a square corner the offset is 0 and the two
    // edges meet; at a rounded one they stop r short of it, and a curve with the corner as its
    // control point bridges the gap.
    path.moveTo(b.left() + (roundLeft ? r : 0), b.top());
    path.lineTo(b.right() - (roundRight ? r : 0), b.top());
    if (roundRight)
        path.quadTo(b.topRight(), QPointF(b.right(), b.top() + r));
    path.lineTo(b.right(), b.bottom() - (roundRight ? r : 0));
    if (roundRight)
        path.quadTo(b.bottomRight(), QPointF(b.right() - r, b.bottom()));
    path.lineTo(b.left() + (roundLeft ? r : 0), b.bottom());
    if (roundLeft)
        path.quadTo(b.bottomLeft(), QPointF(b.left(), b.bottom() - r));
    path.lineTo(b.left(), b.top() + (roundLeft ? r : 0));
    if (roundLeft)
        path.quadTo(b.topLeft(), QPointF(b.left() + r, b.top()));
    path.closeSubpath();
    return path;
}

void KTHandwritingPenHaveDownImageView::drawBorder(QPainter &painter, bool roundLeft, bool roundRight) const
{
    const double w = KTHandwritingPenButtonViewBorderWidth;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KTHandwritingPenColor::downImageViewBorderColor(), qMax(w, 1.0)));
    painter.setBrush(Qt::NoBrush);
    // A line is centred on its path, so the path is inset by half the border width: with w = 2 it
    // lies 1 inside the edges and the outer half of the line is not cut off.
    painter.drawPath(controlOutline(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), roundLeft, roundRight));
    painter.restore();
}
