// A segmented control made of ordinary buttons, so that each segment can have
// its own images, alternate images, tag and enabled state. The buttons start
// as the children of a container widget (in segment order) and are taken
// over by the control at set-up; segment i is then the control's i-th button.
// A control whose tag is 1 keeps one segment selected; any other is
// momentary (each click selects the segment only while the action runs).
#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractButton;

class KTDESegmentedControl : public QWidget {
    Q_OBJECT
public:
    enum TrackingMode { SelectOne = 0, SelectAny = 1, Momentary = 2 };

    explicit KTDESegmentedControl(QWidget *parent = nullptr);

    // The container whose child buttons become the segments, and the tag
    // that chooses the tracking mode at set-up.
    void setSubview(QWidget *container) { m_subview = container; }
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    // Takes the buttons over (once).
    void awakeFromNib();

    int segmentCount() const { return int(m_segments.size()); }
    QAbstractButton *segment(int index) const;
    int selectedSegment() const { return m_selectedSegment; }
    void setSelectedSegment(int index);
    // Every segment, or one (an index out of range changes nothing).
    void setEnabled(bool enabled);
    void setEnabled(bool enabled, int segment);
    void setWidth(double width, int segment);
    double widthForSegment(int segment) const;
    void setImage(const QIcon &image, int segment);
    void setAltImage(const QIcon &image, int segment);
    QIcon altImageForSegment(int segment) const;
    // The segment button's tag (its "tag" property).
    int tagForSegment(int segment) const;
    void setTrackingMode(int mode) { m_trackingMode = mode; }
    int trackingMode() const { return m_trackingMode; }
    // The control's size; every segment keeps its width and takes the height.
    void setFrameSize(const QSize &size);
    // A click on a segment button (each button's action).
    void performClick(QAbstractButton *button);

signals:
    // The control's own action, sent on every click with the clicked segment selected.
    void activated(KTDESegmentedControl *control);

protected:
    void paintEvent(QPaintEvent *) override {} // only the segment buttons draw

private:
    bool validIndex(int i) const { return i >= 0 && i < m_segments.size(); }
    void layoutSegments();
    void showChecked(int index, bool on);

    QPointer<QWidget> m_subview;
    QList<QAbstractButton *> m_segments;
    int m_selectedSegment = -1;
    int m_trackingMode = SelectOne;
    int m_tag = 0;
    bool m_setupCompleted = false;
};
