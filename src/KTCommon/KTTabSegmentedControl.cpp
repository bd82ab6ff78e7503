// The tab-row segmented control.
#include "KTCommon/KTTabSegmentedControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

KTTabSegmentedControl::KTTabSegmentedControl(QWidget *parent) : QWidget(parent)
{
    commonInit();
}

void KTTabSegmentedControl::commonInit()
{
    setFocusPolicy(Qt::StrongFocus);
    m_mouseDownSegment = -1;
    m_mouseDraggedSegment = -1;
    m_focusSegment = 0;
}

void KTTabSegmentedControl::awakeFromNib()
{
    resize(width(), qRound(m_viewHeight));
}

void KTTabSegmentedControl::setSegmentCount(int count)
{
    count = std::max(0, count);
    while (m_labels.size() > count) {
        m_labels.removeLast();
        m_widths.removeLast();
    }
    while (m_labels.size() < count) {
        m_labels.append(QString());
        m_widths.append(0);
    }
    if (m_selectedSegment >= count)
        m_selectedSegment = -1;
    if (m_focusSegment >= count)
        m_focusSegment = 0;
    setupWidthForSegment();
    setupSegmentedRects();
    update();
}

QString KTTabSegmentedControl::labelForSegment(int segment) const
{
    return segment >= 0 && segment < m_labels.size() ? m_labels.at(segment) : QString();
}

void KTTabSegmentedControl::setLabelForSegment(const QString &label, int segment)
{
    if (segment < 0 || segment >= m_labels.size())
        return;
    m_labels[segment] = label;
    update();
}

double KTTabSegmentedControl::widthForSegment(int segment) const
{
    return segment >= 0 && segment < m_widths.size() ? m_widths.at(segment) : 0;
}

void KTTabSegmentedControl::setWidthForSegment(double w, int segment)
{
    if (segment < 0 || segment >= m_widths.size())
        return;
    m_widths[segment] = w;
}

void KTTabSegmentedControl::setSelectedSegment(int segment)
{
    m_selectedSegment = segment >= 0 && segment < m_labels.size() ? segment : -1;
    update();
}

void KTTabSegmentedControl::setupWidthForSegment()
{
    const int count = segmentCount();
    if (count == 0)
        return;
    const double each = double(width()) / count;
    for (int i = 0; i < count; ++i)
        setWidthForSegment(each, i);
}

const std::optional<QList<QRectF>> &KTTabSegmentedControl::segmentRects() const
{
    followSize();
    return m_segmentRects;
}

void KTTabSegmentedControl::followSize() const
{
    if (!m_segmentRects || m_layoutSize == size())
        return;
    auto *self = const_cast<KTTabSegmentedControl *>(this);
    self->setupWidthForSegment();
    self->setupSegmentedRects();
}

void KTTabSegmentedControl::setupSegmentedRects()
{
    m_layoutSize = size();
    QList<QRectF> rects;
    double x = 0;
    for (int i = 0; i < segmentCount(); ++i) {
        rects.append(QRectF(x, 0, m_widths.at(i), height()));
        x += m_widths.at(i);
    }
    m_segmentRects = rects;
}

int KTTabSegmentedControl::segmentAtPoint(const QPointF &p) const
{
    followSize();
    if (!m_segmentRects)
        return -1;
    for (int i = 0; i < m_segmentRects->size(); ++i) {
        const QRectF &r = m_segmentRects->at(i);
        if (p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom())
            return i;
    }
    return -1;
}

void KTTabSegmentedControl::incrementFocusRingSegment()
{
    const int count = segmentCount();
    if (count == 0)
        return;
    m_focusSegment = (m_focusSegment + 1 + count) % count;
    update();
}

void KTTabSegmentedControl::decrementFocusRingSegment()
{
    const int count = segmentCount();
    if (count == 0)
        return;
    m_focusSegment = (m_focusSegment - 1 + count) % count;
    update();
}

void KTTabSegmentedControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setupWidthForSegment();
    setupSegmentedRects();
    update();
}

void KTTabSegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    if (!m_segmentRects)
        setupSegmentedRects();
    followSize();
    if (m_shouldDrawFocusRing)
        drawFocusRingMask(painter);
    for (int i = 0; i < segmentCount(); ++i) {
        drawSegmentBackground(painter, i);
        drawSegmentLabel(painter, i);
        drawSeparator(painter, i);
    }
    drawBorder(painter);
    painter.restore();
}

void KTTabSegmentedControl::drawFocusRingMask(QPainter &painter)
{
    if (!m_segmentRects || m_focusSegment < 0 || m_focusSegment >= m_segmentRects->size())
        return;
    painter.fillRect(m_segmentRects->at(m_focusSegment), palette().color(QPalette::Highlight));
}

void KTTabSegmentedControl::drawSegmentBackground(QPainter &painter, int segment)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF r = m_segmentRects->at(segment).adjusted(m_segmentXMargin, m_segmentYMargin, -m_segmentXMargin,
                                                          -m_segmentYMargin);
    QColor color = segment == m_selectedSegment ? m_selectSegmentedBackgroundColor : m_notSelectSegmentedBackgroundColor;
    if (segment == m_mouseDownSegment && segment == m_mouseDraggedSegment && color.isValid())
        color = color.darker(120); // the pressed look
    if (color.isValid()) {
        QPainterPath path;
        path.addRoundedRect(r, m_segmentCornerRadius, m_segmentCornerRadius);
        painter.fillPath(path, color);
    }
    painter.restore();
}

void KTTabSegmentedControl::drawSegmentLabel(QPainter &painter, int segment)
{
    const QString label = m_labels.at(segment);
    if (label.isEmpty())
        return;
    painter.save();
    const QColor color = segment == m_selectedSegment ? QColor(Qt::white)
                                                      : (m_labelColor.isValid() ? m_labelColor : palette().color(QPalette::WindowText));
    painter.setPen(color);
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const QSizeF size(metrics.horizontalAdvance(label), metrics.height());
    const QRectF &r = m_segmentRects->at(segment);
    const QPointF origin(r.x() + (r.width() - size.width()) / 2, (height() - size.height()) / 2);
    painter.drawText(QRectF(origin, size), Qt::AlignLeft | Qt::AlignTop, label);
    painter.restore();
}

void KTTabSegmentedControl::drawSeparator(QPainter &painter, int segment)
{
    if (!m_shouldDrawSeparator || segment == segmentCount() - 1)
        return;
    painter.save();
    QColor color = palette().color(QPalette::WindowText);
    color.setAlphaF(0.1f); // the quaternary label colour
    painter.setPen(QPen(color, 1));
    const QRectF &r = m_segmentRects->at(segment);
    painter.drawLine(QPointF(r.right(), r.top() + m_segmentSeparatorYMargin),
                     QPointF(r.right(), r.bottom() - m_segmentSeparatorYMargin));
    painter.restore();
}

void KTTabSegmentedControl::drawBorder(QPainter &painter)
{
    if (m_borderWidth <= 0 || !m_borderColor.isValid())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(rect());
    painter.setPen(QPen(m_borderColor, 2 * m_borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()));
    QPen divider(m_borderColor, m_borderWidth);
    divider.setCapStyle(Qt::FlatCap);
    painter.setPen(divider);
    for (int i = 1; m_segmentRects && i < m_segmentRects->size(); ++i) {
        const QRectF &r = m_segmentRects->at(i);
        painter.drawLine(QPointF(r.left(), r.top() + m_borderWidth), QPointF(r.left(), r.bottom() - m_borderWidth));
    }
    painter.restore();
}

void KTTabSegmentedControl::mousePressEvent(QMouseEvent *event)
{
    const int segment = segmentAtPoint(event->position());
    m_mouseDownSegment = segment;
    m_mouseDraggedSegment = segment;
    update();
}

void KTTabSegmentedControl::mouseMoveEvent(QMouseEvent *event)
{
    m_mouseDraggedSegment = segmentAtPoint(event->position());
    update();
}

void KTTabSegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    const int segment = segmentAtPoint(event->position());
    const bool chosen = segment != -1 && segment == m_mouseDownSegment;
    m_mouseDownSegment = -1;
    if (chosen) {
        m_selectedSegment = segment;
        m_focusSegment = segment;
        emit action();
    }
    update();
}

void KTTabSegmentedControl::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        if (m_focusSegment >= 0 && m_focusSegment < segmentCount()) {
            m_selectedSegment = m_focusSegment;
            update();
            emit action();
        }
        break;
    case Qt::Key_Right:
        incrementFocusRingSegment();
        break;
    case Qt::Key_Left:
        decrementFocusRingSegment();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
