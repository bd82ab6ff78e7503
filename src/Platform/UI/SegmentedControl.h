// A segmented control: a row of segments, each with a label, a tag and its
// own enabled state, one of them selected (or none for a momentary control).
// The keyboard reaches it as one control: its key segment is the one that
// the space bar chooses and the arrows move, and the window's Tab handling
// walks the key segment through the enabled segments before the focus
// leaves the control (makeNextSegmentKey, makePreviousSegmentKey).
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QMenu;

namespace vp {

class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    // SelectOne keeps one segment selected; Momentary selects a segment
    // only while its click is handled.
    enum TrackingMode { SelectOne, Momentary };

    explicit SegmentedControl(QWidget *parent = nullptr);

    void setTrackingMode(TrackingMode mode);
    TrackingMode trackingMode() const { return m_trackingMode; }

    int segmentCount() const { return int(m_segments.size()); }
    void setSegmentCount(int count);
    void setLabel(const QString &label, int segment);
    QString labelForSegment(int segment) const;
    void setTag(int tag, int segment);
    int tagForSegment(int segment) const;
    void setEnabled(bool enabled, int segment);
    bool isEnabledForSegment(int segment) const;
    void setToolTip(const QString &tip, int segment);
    // -1: none.
    int selectedSegment() const { return m_selected; }
    void setSelectedSegment(int segment);
    // The segment whose tag is the given one; false when none has it.
    bool selectSegmentWithTag(int tag);
    // The segment's button (tests click it).
    QAbstractButton *segmentButton(int segment) const;

    // Keyboard: the key segment and its moves; each move wraps at neither end.
    int keySegment() const { return m_keySegment; }
    void setKeySegment(int segment);
    void makeNextSegmentKey();
    void makePreviousSegmentKey();
    // First and last enabled segments; -1 when none is enabled.
    int firstEnabledSegment() const;
    int lastEnabledSegment() const;
    bool hasEnabledSegment() const { return firstEnabledSegment() >= 0; }

signals:
    // A segment was clicked (or chosen with the space bar); it is selected now.
    void segmentClicked(int segment);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool valid(int segment) const { return segment >= 0 && segment < m_segments.size(); }
    void click(int segment);
    void updateKeyMark();

    QList<QAbstractButton *> m_segments;
    QButtonGroup *m_group;
    TrackingMode m_trackingMode = SelectOne;
    int m_selected = -1;
    int m_keySegment = 0;
};

} // namespace vp
