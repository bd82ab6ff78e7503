// The tab-row segmented control.
#include "KTCommon/KTTabSegmentedControl.h"

#include "KTCommon/KTTabSegmentedPainter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

KTTabSegmentedControl::KTTabSegmentedControl(QWidget *parent) : QWidget(parent)
{
    commonInit();
}

void KTTabSegmentedControl::commonInit()
{
    // Accepts focus by Tab and by click; without it the key handling below would get no events.
    setFocusPolicy(Qt::StrongFocus);
    m_mouseDownSegment = -1;
    m_mouseDraggedSegment = -1;
    m_focusSegment = 0;
}

void KTTabSegmentedControl::awakeFromNib()
{
    // Only the height changes. setViewHeight() just stores its value, so it has to be set before
    // this call to count.
    resize(width(), qRound(m_style.viewHeight));
}

void KTTabSegmentedControl::setSegmentCount(int count)
{
    count = std::max(0, count);
    // Labels and widths grow and shrink together, so one index is valid for both lists. Segments
    // go from the end, and the remaining ones keep their labels.
    while (m_labels.size() > count) {
        m_labels.removeLast();
        m_widths.removeLast();
    }
    while (m_labels.size() < count) {
        m_labels.append(QString());
        m_widths.append(0);
    }
    // A selection past the new end is cleared, while the focus falls back to the first segment:
    // going from 4 to 2 segments with 3 selected and focused gives -1 and 0.
    if (m_selectedSegment >= count)
        m_selectedSegment = -1;
    if (m_focusSegment >= count)
        m_focusSegment = 0;
    // Widths come first, because the rectangles are summed up from them.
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
    // Only stores the width: the rectangles keep the old one until setupSegmentedRects() runs, and
    // the next setupWidthForSegment() overwrites it with an equal share.
    m_widths[segment] = w;
}

void KTTabSegmentedControl::setSelectedSegment(int segment)
{
    // An index out of range clears the selection. Setting it from code sends no action().
    m_selectedSegment = segment >= 0 && segment < m_labels.size() ? segment : -1;
    update();
}

void KTTabSegmentedControl::setupWidthForSegment()
{
    const int count = segmentCount();
    if (count == 0)
        return;
    // Divided as double, so no pixels are lost to rounding: a width of 100 with 3 segments gives
    // 33.33 each.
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
    // Does nothing before the first layout, so the rectangles can still be empty afterwards and
    // callers must check.
    if (!m_segmentRects || m_layoutSize == size())
        return;
    // Lets const readers refresh the cached layout. setupSegmentedRects() records the size, so the
    // next call returns early.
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
        // Each rectangle starts where the previous one ends: widths of 75 put the left edges at 0,
        // 75, 150 and so on.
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
        // QRectF::contains() would count both edges, so a point at x = 75 would match the first
        // segment; here it belongs to the second.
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
    // Adding count keeps the left operand from going negative, as % in C++ would then give a
    // negative result: with 3 segments, focus 0 becomes (0 - 1 + 3) % 3 = 2.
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
    // followSize() never makes the first layout, and the painter call below dereferences the
    // optional, so it must be filled here.
    if (!m_segmentRects)
        setupSegmentedRects();
    followSize();
    KTTabSegmentedPainter(painter, *this, m_style, *m_segmentRects).paint();
}

void KTTabSegmentedControl::mousePressEvent(QMouseEvent *event)
{
    const int segment = segmentAtPoint(event->position());
    // Remembered until the release, which chooses only if it lands on the same segment; -1 when
    // the press hit none.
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
    // The test against -1 is needed because a press and a release that both miss the segments
    // would otherwise compare equal.
    const bool chosen = segment != -1 && segment == m_mouseDownSegment;
    // Cleared before the signal, so a slot already sees the press as ended.
    m_mouseDownSegment = -1;
    if (chosen) {
        m_selectedSegment = segment;
        m_focusSegment = segment;
        // Sent after selection and focus are stored, so a slot reads the new values; it is also
        // sent when the segment was already selected.
        emit action();
    }
    update();
}

void KTTabSegmentedControl::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        // setFocusSegment() stores any value and an empty control has focus 0, so the range is
        // checked before selecting.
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
        // The base class ignores keys it does not use, which lets the parent widget have them.
        QWidget::keyPressEvent(event);
    }
}
