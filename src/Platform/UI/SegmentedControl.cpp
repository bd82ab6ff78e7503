// The segmented control: checkable buttons in a button group, one per
// segment, with per-segment tags, tips and enabled states, and the key segment
// moved by the arrow keys and marked only while the control has the focus.

#include "SegmentedControl.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace vp {

// The selection, the key segment and the buttons are kept in step by index: a segment's number is
// its place in m_segments and also its button's id in the group. Mouse clicks arrive through the
// group and the space bar through keyPressEvent(), and both end in click(), which selects and then
// emits. Calls that take a segment check it with valid(), so a number out of range changes no
// button. Moving the key segment leaves the selection alone.
SegmentedControl::SegmentedControl(QWidget *parent) : QWidget(parent), m_group(new QButtonGroup(this))
{
    setFocusPolicy(Qt::TabFocus);
    m_group->setExclusive(false); // the control keeps the selection itself
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // idClicked follows clicks and not setChecked(), so the checks set by setSelectedSegment() do
    // not lead back into click().
    connect(m_group, &QButtonGroup::idClicked, this, [this](int segment) { click(segment); });
}

void SegmentedControl::setTrackingMode(TrackingMode mode)
{
    m_trackingMode = mode;
    if (mode == Momentary)
        setSelectedSegment(-1);
}

// Segments are added and removed only at the end, so the remaining ones keep their numbers, labels
// and tags. Shrinking from 4 to 2 with segment 3 selected and key leaves no selection and makes
// segment 0 the key.
void SegmentedControl::setSegmentCount(int count)
{
    count = qMax(0, count);
    while (m_segments.size() > count) {
        QAbstractButton *b = m_segments.takeLast();
        m_group->removeButton(b);
        delete b;
    }
    while (m_segments.size() < count) {
        auto *b = new QToolButton(this);
        b->setFocusPolicy(Qt::NoFocus); // the control takes the keyboard as a whole
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The size is read before the append: with three segments present, the new one gets 3 as
        // both default tag and id.
        b->setProperty("tag", int(m_segments.size()));
        m_group->addButton(b, int(m_segments.size()));
        layout()->addWidget(b);
        m_segments.append(b);
    }
    if (!valid(m_selected))
        m_selected = -1;
    if (!valid(m_keySegment))
        m_keySegment = 0;
    setSelectedSegment(m_selected);
}

void SegmentedControl::setLabel(const QString &label, int segment)
{
    if (valid(segment))
        m_segments[segment]->setText(label);
}

QString SegmentedControl::labelForSegment(int segment) const
{
    return valid(segment) ? m_segments[segment]->text() : QString();
}

void SegmentedControl::setTag(int tag, int segment)
{
    if (valid(segment))
        m_segments[segment]->setProperty("tag", tag);
}

int SegmentedControl::tagForSegment(int segment) const
{
    return valid(segment) ? m_segments[segment]->property("tag").toInt() : -1;
}

void SegmentedControl::setEnabled(bool enabled, int segment)
{
    if (valid(segment))
        m_segments[segment]->setEnabled(enabled);
}

bool SegmentedControl::isEnabledForSegment(int segment) const
{
    // isEnabledTo() leaves the control itself out, so a segment's own state is reported even while
    // the whole control is disabled.
    return valid(segment) && m_segments[segment]->isEnabledTo(const_cast<SegmentedControl *>(this));
}

void SegmentedControl::setToolTip(const QString &tip, int segment)
{
    if (valid(segment))
        m_segments[segment]->setToolTip(tip);
}

void SegmentedControl::setSelectedSegment(int segment)
{
    m_selected = valid(segment) ? segment : -1;
    // Every button is set, since a click has already toggled its checkable button: clicking the
    // selected segment unchecks it, and this checks it again.
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setChecked(i == m_selected);
}

bool SegmentedControl::selectSegmentWithTag(int tag)
{
    // With duplicate tags the lowest segment wins; without a match the selection stays.
    for (int i = 0; i < m_segments.size(); ++i)
        if (tagForSegment(i) == tag) {
            setSelectedSegment(i);
            return true;
        }
    return false;
}

QAbstractButton *SegmentedControl::segmentButton(int segment) const
{
    return valid(segment) ? m_segments[segment] : nullptr;
}

void SegmentedControl::setKeySegment(int segment)
{
    if (!valid(segment))
        return;
    m_keySegment = segment;
    updateKeyMark();
}

void SegmentedControl::makeNextSegmentKey()
{
    // Of three segments, key 2 stays at min(3, 2) = 2. With no segments the result is -1, which
    // setKeySegment() ignores. Disabled segments are not skipped here.
    setKeySegment(qMin(m_keySegment + 1, int(m_segments.size()) - 1));
}

void SegmentedControl::makePreviousSegmentKey()
{
    setKeySegment(qMax(m_keySegment - 1, 0));
}

int SegmentedControl::firstEnabledSegment() const
{
    for (int i = 0; i < m_segments.size(); ++i)
        if (isEnabledForSegment(i))
            return i;
    return -1;
}

int SegmentedControl::lastEnabledSegment() const
{
    for (int i = int(m_segments.size()) - 1; i >= 0; --i)
        if (isEnabledForSegment(i))
            return i;
    return -1;
}

void SegmentedControl::click(int segment)
{
    if (!isEnabledForSegment(segment))
        return;
    // Selected before the signal, so that handlers can read selectedSegment(); a momentary control
    // clears it only after they return.
    setSelectedSegment(segment);
    emit segmentClicked(segment);
    if (m_trackingMode == Momentary)
        setSelectedSegment(-1);
}

void SegmentedControl::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        makePreviousSegmentKey();
        break;
    case Qt::Key_Right:
        makeNextSegmentKey();
        break;
    case Qt::Key_Space:
        click(m_keySegment);
        break;
    default:
        // The base class ignores keys it does not use, which lets them go on to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SegmentedControl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    updateKeyMark();
}

void SegmentedControl::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    updateKeyMark();
}

void SegmentedControl::updateKeyMark()
{
    // The key segment is marked while the control has the keyboard.
    for (int i = 0; i < m_segments.size(); ++i) {
        QFont f = m_segments[i]->font();
        f.setUnderline(hasFocus() && i == m_keySegment);
        m_segments[i]->setFont(f);
    }
}

} // namespace vp
