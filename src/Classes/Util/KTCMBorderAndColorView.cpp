// Views with backgrounds and borders, coloured views and the disabling container.
#include "Classes/Util/KTCMBorderAndColorView.h"

#include "KTCommon/KTSystemUtil.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QTextEdit>

#include <functional>

namespace {
// Paints backgrounds and edge lines, and switches groups of controls on or off. The first view
// asks isDarkMode() at each paint and picks its colours from that answer, so a changed appearance
// shows at the next repaint. The provider behind isDarkMode() is one function shared by the whole
// process. The single-colour view takes no part in this and uses the same colours in either mode.
std::function<bool()> &darkProvider()
{
    static std::function<bool()> p;
    return p;
}

QColor gridColor()
{
    return QColor(0xcc, 0xcc, 0xcc);
}
} // namespace

KTCMBorderAndColorView::KTCMBorderAndColorView(QWidget *parent)
    : QWidget(parent), m_lightBorder(Qt::gray), m_darkBorder(Qt::gray)
{
}

void KTCMBorderAndColorView::awakeFromNib()
{
    if (!m_lightBorder.isValid())
        m_lightBorder = QColor(Qt::gray);
    if (!m_darkBorder.isValid())
        m_darkBorder = QColor(Qt::gray);
}

void KTCMBorderAndColorView::setDarkModeProvider(std::function<bool()> provider)
{
    darkProvider() = std::move(provider);
}

bool KTCMBorderAndColorView::isDarkMode()
{
    // An empty provider means the system setting decides, so passing an empty function to
    // setDarkModeProvider restores the default.
    return darkProvider() ? darkProvider()() : KTSystemUtil::isSystemDarkMode();
}

void KTCMBorderAndColorView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Background first, since the fill covers the whole rectangle and would paint over the
    // borders.
    drawBackgroundWithFrame(p, rect());
    drawBorderWithFrame(p, rect());
}

void KTCMBorderAndColorView::drawBackgroundWithFrame(QPainter &painter, const QRectF &frame) const
{
    const QColor c = isDarkMode() ? m_darkBackground : m_lightBackground;
    if (c.isValid())
        painter.fillRect(frame, c);
}

void KTCMBorderAndColorView::drawBorderWithFrame(QPainter &painter, const QRectF &frame) const
{
    // An invalid dark border colour falls back to the light one; the background above has no such
    // fallback and is then left unpainted.
    const QColor c = isDarkMode() && m_darkBorder.isValid() ? m_darkBorder : m_lightBorder;
    if (!c.isValid())
        return;
    // A pen stroke is centred on its line, so each line is moved inwards by half the width to keep
    // the whole stroke in the frame. With width 2 the top line runs at y = 1 and covers 0 to 2.
    QPen pen(c);
    pen.setWidthF(m_borderWidth);
    painter.save();
    painter.setPen(pen);
    // Qt draws top-down: the top edge on screen is the frame's top.
    const double half = m_borderWidth / 2;
    if (m_top)
        painter.drawLine(QPointF(frame.left(), frame.top() + half), QPointF(frame.right(), frame.top() + half));
    if (m_bottom)
        painter.drawLine(QPointF(frame.left(), frame.bottom() - half), QPointF(frame.right(), frame.bottom() - half));
    if (m_left)
        painter.drawLine(QPointF(frame.left() + half, frame.top()), QPointF(frame.left() + half, frame.bottom()));
    if (m_right)
        painter.drawLine(QPointF(frame.right() - half, frame.top()), QPointF(frame.right() - half, frame.bottom()));
    painter.restore();
}

KTMonochromeView::KTMonochromeView(QWidget *parent) : QWidget(parent), m_borderColor(gridColor()) {}

void KTMonochromeView::paintEvent(QPaintEvent *event)
{
    if (!m_color.isValid())
        return;
    QPainter p(this);
    p.fillRect(event->rect(), m_color);
    drawBordersInRect(p, event->rect());
}

void KTMonochromeView::drawBordersInRect(QPainter &painter, const QRectF &rect) const
{
    painter.save();
    // Drawing is limited to the part of the rectangle that lies in the widget, which also trims
    // line ends reaching past the edges.
    painter.setClipRect(rect.intersected(QRectF(QWidget::rect())));
    const double half = m_borderWidth / 2;
    // The edges of the bounds; lines of the default width lie just inside them.
    const QRectF b = QRectF(QWidget::rect()).adjusted(-half, -half, half, half);
    QPen pen(m_borderColor);
    pen.setWidthF(1.0);
    painter.setPen(pen);
    // The outward shift of b is taken back here, so the lines run half a pixel inside the widget
    // for any border width: in a view 100 wide, left is 0.5 and right 99.5. A pen of width 1 then
    // fills exactly the outermost pixel column.
    const double left = b.left() + 0.5 + half, right = b.right() - 0.5 - half;
    const double top = b.top() + 0.5 + half, bottom = b.bottom() - 0.5 - half;
    // Order: left, right, bottom, top (as seen on screen, flipped or not).
    if (m_borderMask & KTMonochromeBorderLeft)
        painter.drawLine(QPointF(left, b.top()), QPointF(left, b.bottom()));
    if (m_borderMask & KTMonochromeBorderRight)
        painter.drawLine(QPointF(right, b.top()), QPointF(right, b.bottom()));
    if (m_borderMask & KTMonochromeBorderBottom)
        painter.drawLine(QPointF(b.left(), bottom), QPointF(b.right(), bottom));
    if (m_borderMask & KTMonochromeBorderTop)
        painter.drawLine(QPointF(b.left(), top), QPointF(b.right(), top));
    painter.restore();
}

// QWidget::setEnabled is not virtual, so a call through a QWidget pointer reaches the base method
// and disables the view itself.
void KTCMDisableView::setEnabled(bool enabled)
{
    // Children are touched only when the state changes. A control added later keeps its own state
    // until the next change, and awakeFromNib must have run for a first setEnabled(false) to count
    // as one.
    if (enabled != m_enabled) {
        for (QObject *child : children()) {
            auto *w = qobject_cast<QWidget *>(child);
            // Dialogs and other windows parented to this view are also in children(), but are not
            // part of its content.
            if (!w || w->isWindow())
                continue;
            const bool isControl = qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractSlider *>(w)
                || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
                || qobject_cast<QLabel *>(w) || qobject_cast<QTextEdit *>(w);
            if (isControl)
                w->setEnabled(enabled);
        }
    }
    m_enabled = enabled;
}
