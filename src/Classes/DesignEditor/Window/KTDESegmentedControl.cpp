/*
 * Takes buttons out of a container and runs them as one control, keeping the selected index and
 * the buttons' checked states in step. awakeFromNib must run after setSubview and setTag, since it
 * reads both just once. User clicks pass through performClick, which updates the selection and
 * then emits activated; setSelectedSegment changes the selection without emitting it. Calls for a
 * single segment look it up through segment(), whose null answer makes a bad index harmless.
 */
#include "Classes/DesignEditor/Window/KTDESegmentedControl.h"

#include <QAbstractButton>

#include <cmath>

namespace {
constexpr const char *AltImageProperty = "altImage";
}

KTDESegmentedControl::KTDESegmentedControl(QWidget *parent) : QWidget(parent) {}

void KTDESegmentedControl::awakeFromNib()
{
    if (m_setupCompleted)
        return;
    m_selectedSegment = -1;
    if (m_subview) {
        const QList<QAbstractButton *> buttons =
            m_subview->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
        for (QAbstractButton *b : buttons) {
            // setParent moves a widget to the new parent's origin and hides it, so the geometry is
            // saved first, then put back and the button shown again.
            const QRect frame = b->geometry();
            b->setParent(this);
            b->setGeometry(frame);
            b->show();
            connect(b, &QAbstractButton::clicked, this, [this, b] { performClick(b); });
            m_segments.append(b);
        }
    }
    // Set-up replaces a mode given earlier through setTrackingMode, and a tag changed later no
    // longer affects it.
    m_trackingMode = m_tag == 1 ? SelectOne : Momentary;
    m_setupCompleted = true;
}

QAbstractButton *KTDESegmentedControl::segment(int index) const
{
    return validIndex(index) ? m_segments.at(index) : nullptr;
}

void KTDESegmentedControl::showChecked(int index, bool on)
{
    if (QAbstractButton *b = segment(index)) {
        b->setCheckable(true);
        b->setChecked(on);
    }
}

void KTDESegmentedControl::setSelectedSegment(int index)
{
    // Set-up resets the selection and picks the mode, so it has to happen before either is used
    // below.
    awakeFromNib();
    if (m_trackingMode == Momentary || index == m_selectedSegment)
        return;
    // With nothing selected the index is -1 and this does nothing; likewise, passing -1 as the new
    // index clears the selection.
    showChecked(m_selectedSegment, false);
    showChecked(index, true);
    m_selectedSegment = index;
}

void KTDESegmentedControl::setEnabled(bool enabled)
{
    for (QAbstractButton *b : std::as_const(m_segments))
        b->setEnabled(enabled);
}

void KTDESegmentedControl::setEnabled(bool enabled, int segment)
{
    if (QAbstractButton *b = this->segment(segment))
        b->setEnabled(enabled);
}

void KTDESegmentedControl::setWidth(double width, int segment)
{
    QAbstractButton *b = this->segment(segment);
    if (!b)
        return;
    b->resize(int(std::lround(width)), b->height());
    layoutSegments();
}

double KTDESegmentedControl::widthForSegment(int segment) const
{
    const QAbstractButton *b = this->segment(segment);
    return b ? b->width() : 0;
}

void KTDESegmentedControl::layoutSegments()
{
    // Neighbours share a one-point border.
    for (int i = 1; i < m_segments.size(); ++i) {
        const QRect prev = m_segments.at(i - 1)->geometry();
        // The first segment stays put and each next one starts on its neighbour's last column:
        // after x 10 and width 30 comes x 39. It also takes over the neighbour's y.
        m_segments.at(i)->move(prev.x() + prev.width() - 1, prev.y());
    }
}

void KTDESegmentedControl::setImage(const QIcon &image, int segment)
{
    if (QAbstractButton *b = this->segment(segment))
        b->setIcon(image);
}

void KTDESegmentedControl::setAltImage(const QIcon &image, int segment)
{
    if (QAbstractButton *b = this->segment(segment))
        b->setProperty(AltImageProperty, QVariant::fromValue(image));
}

QIcon KTDESegmentedControl::altImageForSegment(int segment) const
{
    const QAbstractButton *b = this->segment(segment);
    return b ? b->property(AltImageProperty).value<QIcon>() : QIcon();
}

int KTDESegmentedControl::tagForSegment(int segment) const
{
    const QAbstractButton *b = this->segment(segment);
    // A button without the property answers 0, the same as an index out of range.
    return b ? b->property("tag").toInt() : 0;
}

void KTDESegmentedControl::setFrameSize(const QSize &size)
{
    resize(size);
    for (QAbstractButton *b : std::as_const(m_segments))
        b->resize(b->width(), size.height());
}

void KTDESegmentedControl::performClick(QAbstractButton *button)
{
    const int i = int(m_segments.indexOf(button));
    if (i < 0)
        return;
    if (m_trackingMode == SelectOne) {
        // A checkable button has already toggled itself off when clicked arrives, so it must be
        // checked again.
        if (i == m_selectedSegment)
            showChecked(i, true); // a click on the selected segment keeps it selected
        else {
            showChecked(m_selectedSegment, false);
            showChecked(i, true);
        }
    }
    // Stored before the signal, so a receiver can read the clicked index from selectedSegment(); a
    // momentary control drops it once the receivers called directly have returned.
    m_selectedSegment = i;
    emit activated(this);
    if (m_trackingMode == Momentary)
        m_selectedSegment = -1;
}
